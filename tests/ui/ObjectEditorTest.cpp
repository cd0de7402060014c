// The edit-object dispatcher: what it opens for each kind of project object,
// recorded through its shell, and the program's own shell for a logger.
#include "ui/shell/ObjectEditor.h"
#include "docmodel/DFuncContainer.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DLogger.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DKeyField.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CLogger.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes down what the dispatcher asks for, naming objects by the names
// the test gave them.
class RecordingObjectEditorShell : public ObjectEditorShell {
public:
    // Kept in call order and compared whole, so a test fails on a missing, extra or reordered
    // request alike. A test that makes a second request has to clear it first.
    std::vector<std::string> calls;
    // Keyed by address. An object that was not entered here, or a null one, is written as "?".
    std::map<const DBase*, std::string> names;
    // Set by the test alone: OpenView records its call but adds nothing here, so a view the
    // dispatcher has just opened still counts as closed in IsViewOpen.
    std::set<int> openViews;
    bool loggerEndsWithOk = true;

    void OpenView(int kind, unsigned target) override
    {
        add("view " + std::to_string(kind) + " " + std::to_string(target));
    }
    void SetViewObject(int kind, DBase* object) override { add("show " + std::to_string(kind) + " " + name(object)); }
    void SetViewRow(int kind, int row) override { add("row " + std::to_string(kind) + " " + std::to_string(row)); }
    bool IsViewOpen(int kind) override { return openViews.count(kind) != 0; }
    void UpdateViews(int hint, DBase* object) override { add("hint " + std::to_string(hint) + " " + name(object)); }
    void EditBlockHeader(unsigned blockNo) override { add("header " + std::to_string(blockNo)); }
    void EditProperties(DBase* object, int page) override { add("sheet " + name(object) + " " + std::to_string(page)); }
    void EditLocalKeys(DBlock* block, int keyIndex) override
    {
        add("local keys " + std::to_string(block->GetNo()) + " " + std::to_string(keyIndex));
    }
    void EditKeyField(DBlock* block) override { add("key field " + std::to_string(block->GetNo())); }
    // The kind and the name are joined without a space, unlike in the other records.
    void EditNetService(DBase* service, int kind) override { add("service " + std::to_string(kind) + name(service)); }
    bool EditLogger(DLogger* logger) override
    {
        add("logger " + name(logger));
        return loggerEndsWithOk;
    }
    void PostCommand(UINT id) override { add("post " + std::to_string(id)); }

private:
    void add(std::string call) { calls.push_back(std::move(call)); }
    std::string name(const DBase* object) const
    {
        auto it = names.find(object);
        return it == names.end() ? "?" : it->second;
    }
};

class ObjectEditorTest : public ::testing::Test {
protected:
    // Builds one project that holds an example of each kind the tests open. Project contents come
    // first, because the block, key and alarm containers and the setup are all taken from it.
    ObjectEditorTest()
    {
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The shell is a program-wide setting, so the one it replaces is kept for the destructor
        // to put back.
        previous_ = SetObjectEditorShell(&shell_);
        DBlockContainer* blocks = project_->GetBlockContainer();
        graphic_ = blocks->GetOrCreateBlock(5, 1);
        system_ = new DSystemBlock(900);
        blocks->AddTail(system_);
        line_ = new DGrLine(0, 0, 10, 10);
        graphic_->AddTail(line_);
        auto* dynamics = new DFuncContainer;
        line_->SetDynamics(dynamics);
        event_ = new DEvent;
        dynamics->AddTail(event_);
        systemLine_ = new DGrLine(1, 1, 2, 2);
        system_->AddTail(systemLine_);
        // The calls recorded for keys count from 0: key 3 is reported as index 2 in "local keys 5
        // 2", and global key 4 as row 3 in "row 1 3".
        localKey_ = new DKey(3);
        graphic_->GetLocalKeys()->AddTail(localKey_);
        globalKey_ = new DKey(4);
        project_->GetKeyContainer()->AddTail(globalKey_);
        // This alarm is only a pattern and ends with the constructor. The tests must use the copy
        // that AddAlarmCopy returns, since that is the one the container holds.
        DAlarm alarm;
        alarm_ = project_->GetAlarmContainer()->AddAlarmCopy(&alarm);
        DSetup* setup = project_->GetSetup();
        ports_ = setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS);
        shell_.names = {{graphic_, "block 5"},    {line_, "line"},     {event_, "event"}, {systemLine_, "system line"},
                        {localKey_, "local key"}, {globalKey_, "key"}, {alarm_, "alarm"}, {&logger_, "logger"}};
    }
    // Runs before the members are destroyed, so the program never keeps a pointer to a recorder
    // that is gone.
    ~ObjectEditorTest() override { SetObjectEditorShell(previous_); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    // Declared after the environment and therefore destroyed before it, so the project still has
    // its environment while it is taken down.
    std::unique_ptr<DProject> project_;
    RecordingObjectEditorShell shell_;
    ObjectEditorShell* previous_ = nullptr;
    DBlock* graphic_ = nullptr;
    DBlock* system_ = nullptr;
    DBase* line_ = nullptr;
    DBase* event_ = nullptr;
    DBase* systemLine_ = nullptr;
    DKey* localKey_ = nullptr;
    DKey* globalKey_ = nullptr;
    DBase* alarm_ = nullptr;
    DSetupExpansionPorts* ports_ = nullptr;
    DLogger logger_;
};

using Calls = std::vector<std::string>;

TEST_F(ObjectEditorTest, EachKindOfObjectOpensItsEditor)
{
    ASSERT_NE(ports_, nullptr);
    DSetup* setup = project_->GetSetup();
    struct Case {
        const char* what;
        // A function instead of a pointer, so each row can return its own pointer type (DBlock,
        // DKey and so on) and have it converted to DBase.
        std::function<DBase*()> object;
        BOOL select;
        Calls calls;
    };
    const Case cases[] = {
        {"an event edits the object that owns it", [&] { return event_; }, FALSE, {"sheet line 0"}},
        {"an event shown selects its owner", [&] { return event_; }, TRUE, {"view 7 5", "hint 12 line"}},
        {"a block edits its header", [&] { return graphic_; }, FALSE, {"header 5"}},
        {"a local key", [&] { return localKey_; }, FALSE, {"local keys 5 2"}},
        {"a local key shown", [&] { return localKey_; }, TRUE, {"view 7 5", "local keys 5 2"}},
        {"a key field", [&] { return graphic_->GetKeyField(); }, FALSE, {"key field 5"}},
        {"a system-block object opens no editor", [&] { return systemLine_; }, FALSE, {}},
        {"a system-block object shown is only announced", [&] { return systemLine_; }, TRUE, {"hint 12 system line"}},
        {"a global key", [&] { return globalKey_; }, TRUE, {"row 1 3", "view 1 0"}},
        {"an alarm", [&] { return alarm_; }, TRUE, {"show 3 alarm", "view 3 0", "hint 12 alarm"}},
        {"the clock", [&] { return setup->GetMember(DSetup::CLOCK); }, FALSE, {"post 30011"}},
        {"the passwords", [&] { return project_->GetPassword(); }, FALSE, {"post 30079"}},
        {"a card inside the expansion ports", [&] { return &ports_->m_XP64E; }, FALSE, {"post 30087"}},
        {"the expansion ports themselves", [&] { return ports_; }, FALSE, {}},
        {"the port selection", [&] { return setup->GetMember(DSetup::PORT_SELECTION); }, FALSE, {"post 30161"}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all rows, so each one starts from an empty list.
        shell_.calls.clear();
        DBase* object = c.object();
        ASSERT_NE(object, nullptr) << c.what;
        // TRUE is expected even in the rows that record no call: an object without an editor still
        // counts as handled, and only the list tells the difference.
        EXPECT_TRUE(OpenObjectEditor(object, c.select)) << c.what;
        EXPECT_EQ(shell_.calls, c.calls) << c.what;
    }
}

TEST_F(ObjectEditorTest, NullAnswersFalseAndOpensNothing)
{
    EXPECT_FALSE(OpenObjectEditor(nullptr, TRUE));
    EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(ObjectEditorTest, ALoggerAnswersWhetherItsDialogEndedWithOk)
{
    // With select on, view 18 is opened before the dialog runs. Without it, as in the second half,
    // the dialog is the only call.
    EXPECT_TRUE(OpenObjectEditor(&logger_, TRUE));
    EXPECT_EQ(shell_.calls, (Calls{"view 18 0", "logger logger"}));
    shell_.calls.clear();
    shell_.loggerEndsWithOk = false;
    EXPECT_FALSE(OpenObjectEditor(&logger_, FALSE));
    EXPECT_EQ(shell_.calls, Calls{"logger logger"});
}

TEST_F(ObjectEditorTest, AnOpenCrossReferenceOrTestViewHearsWhatWasOpened)
{
    for (int view : {VIEW_IO_XREF, VIEW_TEST_RESULTS}) {
        shell_.calls.clear();
        // Assigning replaces the whole set, so exactly one view is open in each pass and the hint
        // can only be due to that one.
        shell_.openViews = {view};
        OpenObjectEditor(line_, FALSE);
        EXPECT_EQ(shell_.calls, (Calls{"sheet line 0", "hint 19 line"})) << view;
        // A key's dialog leaves nothing in hand.
        shell_.calls.clear();
        OpenObjectEditor(localKey_, FALSE);
        EXPECT_EQ(shell_.calls, Calls{"local keys 5 2"}) << view;
    }
}

TEST_F(ObjectEditorTest, ContainmentCountsChildrenAndGrandchildren)
{
    DAlarmContainer* alarms = project_->GetAlarmContainer();
    EXPECT_TRUE(ContainsChild(alarms, alarm_));
    // A null child counts as contained, so callers cannot use this answer as a null check.
    EXPECT_TRUE(ContainsChild(alarms, nullptr));
    EXPECT_FALSE(ContainsChild(alarms, globalKey_));
    // The line is two levels below the container: container, block 5, line. It is a grandchild but
    // no child, and the event, which sits in the line's dynamics, is too deep for both functions.
    EXPECT_FALSE(ContainsChild(project_->GetBlockContainer(), line_));
    EXPECT_TRUE(ContainsChildOrGrandchild(project_->GetBlockContainer(), line_));
    EXPECT_FALSE(ContainsChildOrGrandchild(project_->GetBlockContainer(), event_));
}

// The program's shell runs the logger's own dialog: cancelled, it answers
// FALSE.
TEST_F(ObjectEditorTest, TheProgramsShellRunsTheLoggerDialog)
{
    // Passing null brings in the program's own shell in place of the recorder.
    SetObjectEditorShell(nullptr);
    {
        ScriptedDialogs dialogs;
        // The answer has to be queued before the call, because the dialog is run to its end inside
        // OpenObjectEditor.
        dialogs.Expect(CLogger::IDD, IDCANCEL);
        EXPECT_FALSE(OpenObjectEditor(&logger_, FALSE));
    }
    SetObjectEditorShell(&shell_);
}

} // namespace
