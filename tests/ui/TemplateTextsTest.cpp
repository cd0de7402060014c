// The texts of block and group templates between projects of other
// languages and other library entries: a template carries each text as
// the text shown, and the project that loads it gives each text an entry
// of its own in every language.
#include "docmodel/DMultiLangString.h"
#include "platform/ui/FileDialog.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DKeyField.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/CDlgBlockTemplates.h"
#include "ui/dialogs/CDlgGrGroupTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The entries of the loading project: other texts under the numbers the
// saving project's texts have.
const char* const kOtherEntries[] = {"ACK",   "AlarmF", "Quit",  "Reset", "Horn",  "Lamp",  "Valve", "Fan",
                                     "Alarm", "Motor",  "Speed", "Level", "Flow",  "Limit", "Mode",  "Stop",
                                     "Start", "Auto",   "Hand",  "Off",   "Ready", "Fault", "Close", "Open"};

// What a field shows in the first and the second language of the current
// project; for a field without an entry, its own text and a mark.
struct Shown {
    std::string first, second;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) { *out << '"' << shown.first << "\" / \"" << shown.second << '"'; }

Shown ShowField(const DMultiLangString& field)
{
    DProject* project = GetProject();
    const std::string shown = field.GetText().str();
    if (field.GetLibIndex() == 0)
        return {shown, "(no entry) " + shown};
    CString text;
    CStringW wide;
    int unicode = 0;
    Shown both{"(none)", "(none)"};
    if (project->GetUserText(field.GetLibIndex(), text, wide, unicode, 0))
        both.first = text.str();
    if (project->GetUserText(field.GetLibIndex(), text, wide, unicode, 1))
        both.second = text.str();
    EXPECT_EQ(shown, both.first) << "the field shows its entry";
    return both;
}

// The texts of the test's text block, by their objects.
std::map<std::string, Shown> ShowTextBlock(DBlock* block)
{
    std::map<std::string, Shown> shown;
    if (!block)
        return shown;
    POSITION p;
    for (DBase* object = block->GetFirst(p); object; object = block->GetNext(p)) {
        if (auto* s = dynamic_cast<DTxStaticString*>(object)) {
            shown["title"] = ShowField(s->m_Text);
        } else if (auto* d = dynamic_cast<DTxDigText*>(object)) {
            shown["off"] = ShowField(d->m_TextOff);
            shown["on"] = ShowField(d->m_TextOn);
        } else if (auto* m = dynamic_cast<DTxMultipleChoice*>(object)) {
            shown["choice 0"] = ShowField(m->m_Text[0]);
            shown["choice 1"] = ShowField(m->m_Text[1]);
        }
    }
    if (DKeyField* keys = block->GetKeyField())
        shown["key"] = ShowField(keys->m_Upper[0]);
    return shown;
}

class TemplateTextsTest : public ::testing::Test {
protected:
    void TearDown() override { SetCurrentProject(nullptr); }

    // A project of the model with two user languages, current, and the
    // first language chosen.
    template <class Model>
    std::unique_ptr<DProject> NewProject(const char* first, const char* second)
    {
        std::unique_ptr<DProject> project = env_.NewProject();
        delete project->SetTerminal(new Model, 0);
        EXPECT_TRUE(project->CreateContents(0));
        SetCurrentProject(project.get());
        EXPECT_EQ(project->AddUserLanguage(nullptr, first), 0);
        EXPECT_EQ(project->AddUserLanguage(nullptr, second), 1);
        project->SetCurrentUserLanguage(0, 0);
        return project;
    }
    // The field takes a new text in the first language and another one in
    // the second (the project is current).
    static void Write(DProject* project, DMultiLangString& field, const char* first, const char* second)
    {
        field.SetText(first, 0);
        ASSERT_NE(field.GetLibIndex(), 0u);
        ASSERT_TRUE(project->SetUserText(field.GetLibIndex(), second, 1));
    }
    // Entries of other texts under every number up to the highest one of
    // the other project.
    static uint32_t FillEntries(DProject* project, DProject* other)
    {
        uint32_t highest = 0;
        for (uint32_t index = 1; index < 64; ++index) {
            CString text;
            CStringW wide;
            int unicode = 0;
            if (other->GetUserText(index, text, wide, unicode, 0))
                highest = index;
        }
        EXPECT_LE(highest, std::size(kOtherEntries));
        highest = std::min<uint32_t>(highest, std::size(kOtherEntries));
        for (uint32_t index = 1; index <= highest; ++index) {
            CString text;
            CStringW wide;
            int unicode = 0;
            if (!project->GetUserText(index, text, wide, unicode, 0))
                EXPECT_EQ(project->AddUserText(kOtherEntries[index - 1], 0), index);
            else
                EXPECT_TRUE(project->SetUserText(index, kOtherEntries[index - 1], 0));
            EXPECT_TRUE(project->SetUserText(index, kOtherEntries[index - 1], 1));
        }
        return highest;
    }
    // The project written and read again as File > Open reads it: its
    // values refer to their entries and hold no text of their own yet.
    std::unique_ptr<DProject> Reopen(DProject* project, const char* name)
    {
        const std::string path = folder_.Path(name);
        SetCurrentProject(project);
        EXPECT_EQ(project->SaveToFile(path.c_str()), PROJECT_SAVED);
        auto read = std::make_unique<DProject>();
        read->CreateContents(0);
        read->GetBlockContainer()->DeleteAll();
        SetCurrentProject(read.get());
        EXPECT_TRUE(read->LoadFromFile(path.c_str()));
        return read;
    }
    // The file dialog of a template dialog, answered with the path.
    void AnswerFile(UINT kind, const std::string& path)
    {
        dialogs_.Expect(kind, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    }
    // Block Manager > Add block: the block made from the template under
    // the number, in the current project; null when none was made.
    DBlock* AddFromTemplate(const std::string& path, const char* number)
    {
        dialogs_.Expect(CDiaBlockHeaderCreate::IDD, IDOK, [&](CDialog& d) {
            TypeInto(&d, CDiaBlockHeaderCreate::IDC_NUMBER, number);
            AnswerFile(AFX_IDD_FILEOPEN, path);
            d.PressButton(CDiaBlockHeaderCreate::IDC_TEMPLATE);
        });
        CDiaBlockHeaderCreate dialog;
        dialog.SetOpenEditor(false);
        if (dialog.DoModal() != IDOK)
            return nullptr;
        return GetProject()->GetBlockContainer()->FindBlock(unsigned(std::stoul(number)));
    }

    TestProjectEnvironment env_;
    ScratchFolder folder_{"template-texts"};
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

// A text block whose texts were written in English and German, in a
// project read from its file, saved as a template and added to a project
// of French and Spanish whose entries of the same numbers hold other
// texts: the block shows the texts written, each an entry of its own
// (the English text in both languages, to be translated), and so after a
// save and a reopen. A project file of its own languages taken as a
// template brings the texts of its entries; an older template that holds
// numbers in place of texts brings those as texts.
TEST_F(TemplateTextsTest, ATextBlockTemplateBringsItsTextsIntoAProjectOfOtherEntries)
{
    std::unique_ptr<DProject> made = NewProject<VOXK300_600>("English", "German");
    // The block is the project's only one but the system blocks.
    DBlockContainer* blocks = made->GetBlockContainer();
    if (DBlock* main = blocks->FindBlock(0))
        blocks->DeleteAt(blocks->Find(main));
    auto* block = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(5, 0));
    ASSERT_NE(block, nullptr);
    auto* title = new DTxStaticString("Tank plant", 0, 0);
    auto* digital = new DTxDigText;
    digital->SetRow(1);
    auto* choice = new DTxMultipleChoice;
    choice->SetRow(2);
    for (DTxObject* object : std::initializer_list<DTxObject*>{title, digital, choice})
        block->AddTail(object);
    Write(made.get(), title->m_Text, "Tank plant", "Tankanlage");
    Write(made.get(), digital->m_TextOff, "DOff", "DAus");
    Write(made.get(), digital->m_TextOn, "DOn", "DEin");
    Write(made.get(), choice->m_Text[0], "Low", "Niedrig");
    Write(made.get(), choice->m_Text[1], "High", "Hoch");
    ASSERT_NE(block->GetKeyField(), nullptr);
    Write(made.get(), block->GetKeyField()->m_Upper[0], "Run", "Lauf");
    const std::map<std::string, Shown> written = {
        {"title", {"Tank plant", "Tankanlage"}}, {"off", {"DOff", "DAus"}},      {"on", {"DOn", "DEin"}},
        {"choice 0", {"Low", "Niedrig"}},        {"choice 1", {"High", "Hoch"}}, {"key", {"Run", "Lauf"}}};
    ASSERT_EQ(ShowTextBlock(block), written);

    std::unique_ptr<DProject> source = Reopen(made.get(), "source.zpa");
    DBlock* opened = source->GetBlockContainer()->FindBlock(5);
    // A template holds the texts of the language chosen, as texts (those
    // of a Unicode language converted), and no number. The last is loaded.
    const std::vector<std::string> english = {"\"Tank plant\"", "DOff", "DOn", "Low", "High", "Run"};
    const std::vector<std::string> german = {"\"Tankanlage\"", "DAus", "DEin", "Niedrig", "Hoch", "Lauf"};
    const struct {
        int slot;
        int unicode;
        const std::vector<std::string>& texts;
        const char* other;
    } saves[] = {{1, 0, german, "DOff"}, {0, 1, english, "DAus"}, {0, 0, english, "DAus"}};
    const std::string path = folder_.Path("Tank.zpt");
    std::string file;
    for (const auto& save : saves) {
        source->SetCurrentUserLanguage(save.slot, 0);
        DTextLibraryTable* table = source->GetUserLanguageTable(save.slot);
        if (table->IsUnicode() != save.unicode)
            table->SetUnicode(save.unicode);
        AnswerFile(AFX_IDD_FILESAVE, path);
        CDlgBlockTemplates saving(&opened);
        ASSERT_TRUE(saving.IsSaveMode());
        saving.DoModal();
        ASSERT_TRUE(saving.IsSaved());
        file = ScratchFolder::Slurp(path);
        for (const std::string& text : save.texts)
            EXPECT_NE(file.find("=" + text + "\n"), std::string::npos) << text << " in language " << save.slot;
        EXPECT_EQ(file.find("=@"), std::string::npos);
        EXPECT_EQ(file.find(save.other), std::string::npos) << "one language";
    }

    std::unique_ptr<DProject> target = NewProject<VOXK300_600>("French", "Spanish");
    const uint32_t highest = FillEntries(target.get(), source.get());
    const size_t entries = target->GetUserLanguageTable(1)->GetKeys().size();
    DBlock* added = AddFromTemplate(path, "7");
    ASSERT_NE(added, nullptr);
    const std::map<std::string, Shown> taken = {{"title", {"Tank plant", "Tank plant"}},
                                                {"off", {"DOff", "DOff"}},
                                                {"on", {"DOn", "DOn"}},
                                                {"choice 0", {"Low", "Low"}},
                                                {"choice 1", {"High", "High"}},
                                                {"key", {"Run", "Run"}}};
    EXPECT_EQ(ShowTextBlock(added), taken);
    // Each text is a new entry of its own: translating it changes no other
    // text and none of what the project had.
    std::vector<DMultiLangString*> fields;
    target->CollectBlockFields(added, fields, nullptr);
    std::set<uint32_t> indexes;
    for (DMultiLangString* field : fields)
        if (field->GetLibIndex() != 0)
            EXPECT_TRUE(indexes.insert(field->GetLibIndex()).second) << field->GetText();
    EXPECT_EQ(indexes.size(), written.size());
    EXPECT_GT(*indexes.begin(), highest);
    EXPECT_EQ(target->GetUserLanguageTable(1)->GetKeys().size(), entries + written.size()) << "and no more";
    std::unique_ptr<DProject> reopened = Reopen(target.get(), "target.zpa");
    EXPECT_EQ(ShowTextBlock(reopened->GetBlockContainer()->FindBlock(7)), taken);

    // A project file taken as a template: its numbers name entries of its
    // own, whose texts in its first language come.
    SetCurrentProject(target.get());
    const std::string projectPath = folder_.Path("Project.zpt");
    ScratchFolder::Spit(projectPath, ScratchFolder::Slurp(folder_.Path("source.zpa")));
    EXPECT_EQ(ShowTextBlock(AddFromTemplate(projectPath, "9")), taken);

    // An older template: the numbers of a library it does not hold.
    std::string older = file;
    const size_t at = older.find("=DOff\n");
    ASSERT_NE(at, std::string::npos);
    older.replace(at, 6, "=@1\n");
    const std::string olderPath = folder_.Path("Older.zpt");
    ScratchFolder::Spit(olderPath, older);
    DBlock* fromOlder = AddFromTemplate(olderPath, "8");
    ASSERT_NE(fromOlder, nullptr);
    std::map<std::string, Shown> asHeld = taken;
    asHeld["off"] = {"@1", "@1"};
    EXPECT_EQ(ShowTextBlock(fromOlder), asHeld) << "not the project's entry 1, \"" << kOtherEntries[0] << '"';
    EXPECT_TRUE(user_.Shown().empty());
}

// A group of a graphic block with a text written in English and German,
// saved as a library from a project read from its file and opened in a
// project of French and Spanish whose entries of the same numbers hold
// other texts: the group's text is the one written, an entry of its own.
TEST_F(TemplateTextsTest, AGroupLibraryBringsItsTextsIntoAProjectOfOtherEntries)
{
    std::unique_ptr<DProject> made = NewProject<VOXK700_600>("English", "German");
    DBlock* block = made->GetBlockContainer()->GetOrCreateBlock(3, 1);
    ASSERT_NE(block, nullptr);
    auto* group = new DGrGroup(20, 20, 60, 20);
    auto* label = new DGrStaticText;
    group->AddMember(label);
    group->AddMember(new DGrRectangle(20, 20, 60, 20));
    block->AddTail(group);
    Write(made.get(), label->m_Text, "Pump", "Pumpe");
    std::unique_ptr<DProject> source = Reopen(made.get(), "source.zpa");
    POSITION p;
    auto* opened = dynamic_cast<DGrGroup*>(source->GetBlockContainer()->FindBlock(3)->GetFirst(p));
    ASSERT_NE(opened, nullptr);
    const std::string path = folder_.Path("pumps.zpl");
    {
        AnswerFile(AFX_IDD_FILESAVE, path);
        CDlgGrGroupTemplates saving(&opened);
        saving.DoModal();
        ASSERT_TRUE(saving.IsSaved());
    }
    EXPECT_NE(ScratchFolder::Slurp(path).find("=Pump\n"), std::string::npos);

    std::unique_ptr<DProject> target = NewProject<VOXK700_600>("French", "Spanish");
    FillEntries(target.get(), source.get());
    DGrGroup empty;
    DGrGroup* none = &empty;
    AnswerFile(AFX_IDD_FILEOPEN, path);
    CDlgGrGroupTemplates loading(&none);
    loading.DoModal();
    ASSERT_TRUE(loading.IsLoaded());
    std::unique_ptr<DBlock> loaded = loading.TakeLoadedBlock();
    auto* members = dynamic_cast<DGrGroup*>(loaded->GetFirst(p));
    ASSERT_NE(members, nullptr);
    std::vector<DBase*> objects;
    loaded->CollectChildren(objects);
    const DGrStaticText* text = nullptr;
    for (DBase* object : objects)
        if (auto* found = dynamic_cast<DGrStaticText*>(object))
            text = found;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ShowField(text->m_Text), (Shown{"Pump", "Pump"}));
    EXPECT_TRUE(user_.Shown().empty());
}

} // namespace
