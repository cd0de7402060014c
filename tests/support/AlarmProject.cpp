/*
 * Builds a project for alarm tests from a terminal whose abilities depend on static options. The
 * project constructor first sets those options, then registers a factory for the terminal model
 * and asks the environment for a project. The terminal's constructor takes no arguments, so it
 * reads the statics while it runs and picks its encoder classes from them. Options changed
 * afterwards do not alter an existing terminal.
 */
#include "tests/support/AlarmProject.h"

#include "docmodel/DBase.h"
#include "docmodel/DFColor.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOAlarm.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TOGrAlarmBanner.h"
#include "project/DAlarmGroup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "transfer/TransferMessage.h"

#include <string>

namespace {

struct GroupAlarmEncoder : TOAlarm {
    using TOAlarm::TOAlarm;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int GetMaxTextLength() override { return 38; }
    int HasGroupName() override { return 1; }
    // Gives 0 for every name, so this encoder makes no distinction between group names.
    int ValidateGroupName(const DMultiLangString&) override { return 0; }
};

struct CapacityGroupEncoder : TOAlarmGroup {
    CapacityGroupEncoder(Terminal* t, int limit) : TOAlarmGroup(t), most(limit) {}
    int Write(TransferMessage*, DBase*) override { return 1; }
    // The name in the first field; an empty field fails.
    int Read(TransferMessage* message, DBase* object) override
    {
        CString name;
        if (!message->ReadString(name) || name.IsEmpty())
            return 0;
        // The cast is unchecked, so the caller must pass a DAlarmGroup. The name goes in only
        // after the read succeeded and gave some text; on failure the object keeps its old name.
        static_cast<DAlarmGroup*>(object)->m_GroupName.SetText(name, 0);
        return 1;
    }
    int GetMaxGroups() override { return most; }
    int most;
};

struct BaseBanner : TOGrAlarmBanner {
    using TOGrAlarmBanner::TOGrAlarmBanner;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// The form of the models with alarm groups.
struct GroupBanner : BaseBanner {
    using BaseBanner::BaseBanner;
    int IsGroupNameSupported() override { return 1; }
    int IsFrameSupported() override { return 1; }
    int IsBgColorSupported() override { return 1; }
    int CheckGroupName(const DMultiLangString& name) override { return CheckGroupReference(name); }
    int CheckFrame(const DEnumerated& frame) override { return GetTerminal()->ValidateFrameType(frame); }
    int CheckBgColor(const DFColor& color) override { return GetTerminal()->ValidateColor(color); }
};

// The alarm settings with the field the banners read.
struct AlarmSettings : DBase {
    DECLARE_FIELD_LEVEL(AlarmSettings, DBase)
    struct ListLengthField : DUnsigned {
        const char* GetKeyword() const override { return "ListLength"; }
    };
    // The same number is the key under which the AlarmProject constructor swaps the factory, so
    // the two must change together.
    int GetTypeId() const override { return 73; }
    ListLengthField m_ListLength;
};
IMPLEMENT_FIELD_LEVEL(AlarmSettings, DBase)
int AlarmSettings::EnumFields(DBase* o, int i, FieldRef& r)
{
    return PickField(r, i, {&static_cast<AlarmSettings*>(o)->m_ListLength});
}

DBase* makeAlarmSettings()
{
    auto* settings = new AlarmSettings;
    // Read from the static options when the object is made, so the options must already be set by
    // then.
    settings->m_ListLength.SetValue(AlarmTerminal::options.listLength);
    return settings;
}

} // namespace

AlarmTerminal::AlarmTerminal()
{
    RegisterEncoderFactory("TestGroupAlarm", [](Terminal* t) -> TObject* { return new GroupAlarmEncoder(t); });
    SetEncoderClass(ENC_Alarm, "TestGroupAlarm");
    // One class name per form: models of two forms live side by side
    // during a terminal change.
    if (options.groups > 0) {
        // A local copy for the lambda to capture by value: the static may hold another model's
        // options by the time an encoder is made.
        const int most = options.groups;
        // With groups = 16 the name is "TestAlarmGroup_16", so a model with 4 groups registers
        // beside it and does not share its limit.
        const std::string name = "TestAlarmGroup_" + std::to_string(most);
        RegisterEncoderFactory(name.c_str(),
                               [most](Terminal* t) -> TObject* { return new CapacityGroupEncoder(t, most); });
        SetEncoderClass(ENC_AlarmGroup, name.c_str());
    }
    RegisterEncoderFactory("TestBaseAlarmBanner", [](Terminal* t) -> TObject* { return new BaseBanner(t); });
    RegisterEncoderFactory("TestGroupAlarmBanner", [](Terminal* t) -> TObject* { return new GroupBanner(t); });
    // 0 sets no banner class, 2 takes the group form and any other positive value the base form.
    if (options.banner > 0)
        SetEncoderClass(ENC_GrAlarmBanner, options.banner == 2 ? "TestGroupAlarmBanner" : "TestBaseAlarmBanner");
}

std::unique_ptr<AlarmTerminal> AlarmTerminal::Make(const Options& made)
{
    // The constructor sees only the statics, so they are swapped in around it and then put back.
    // The project's own options thus stay as they were for whatever reads them next.
    const Options kept = options;
    const bool color = GraphicTerminal::options.color;
    options = made;
    GraphicTerminal::options.color = made.color;
    auto terminal = std::make_unique<AlarmTerminal>();
    options = kept;
    GraphicTerminal::options.color = color;
    return terminal;
}

AlarmProject::AlarmProject(AlarmTerminal::Options options)
{
    AlarmTerminal::options = options;
    // Back to the defaults first, so that settings left by an earlier test do not carry over; only
    // the colour is then taken from this project's options.
    GraphicTerminal::options = {};
    GraphicTerminal::options.color = options.color;
    ProjectTestTerminal::graphicDisplay = 1;
    TerminalRegistry::RegisterModelClass(
        TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
        []() -> std::unique_ptr<Terminal> { return std::make_unique<AlarmTerminal>(); });
    m_project = m_env.NewProject();
    // An empty block list, and the setup with the alarm settings asked for.
    const ObjectFactory settings = ReplaceObjectFactory(73, options.listLength >= 0 ? &makeAlarmSettings : nullptr);
    m_project->CreateContents(1);
    ReplaceObjectFactory(73, settings);
}

AlarmProject::~AlarmProject()
{
    // Cleared before the project is destroyed, so that the current-project pointer does not
    // outlast the object.
    SetCurrentProject(nullptr);
    m_project.reset();
}
