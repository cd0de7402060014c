// Writes the test project of three languages, with the program's own
// classes and its own project writer: a K910 V6.10 terminal with English
// in an 8-bit character set, Greek and Russian as Unicode scripts, two
// drawn screens with static texts, alarms in a group, a time channel and a
// message library, and every text written in every language.
//   makeunicodeproject DRIVER_FOLDER OUTPUT.zpa
#include "docmodel/DIOValue.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "platform/ui/MessageLoop.h"
#include "project/CLangTool.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "project/Globals.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "terminals/TerminalRegistry.h"
#include "tools/sample/SampleTool.h"
#include "ui/shell/CZPWinDoc.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One text in English, Greek and Russian (UTF-8 here).
struct UnicodeProjectText {
    // Doubles as the lookup key: the loop at the end of main finds an entry by comparing this
    // string with the library's English text.
    const char* english;
    const char* greek;
    const char* russian;
};

// Filled by englishOf while the project is built and read once the languages exist. Its size is
// the number of translations main expects, so each English text is entered once.
std::vector<UnicodeProjectText> g_texts;

// Records the text for the later translation pass and hands back its English for the object being
// built. The pointer outlives a temporary argument because the entries point to string literals.
const char* englishOf(const UnicodeProjectText& text)
{
    g_texts.push_back(text);
    return text.english;
}

void staticText(DBlock* block, int x, int y, const UnicodeProjectText& text)
{
    auto* object = new DGrStaticText;
    object->m_Text.SetText(CString(englishOf(text)), 0);
    // The box allows 12 units per English character and is 16 rows high: "Speed" at 16, 40 gets 16
    // to 76 across and 40 to 55 down.
    object->SetRect(DRect(x, y, x + 12 * int(std::string(text.english).size()), y + 15));
    block->AddTail(object);
}

// The group is passed as a plain string, not through englishOf: the group itself has entered that
// name, and a second entry would raise the expected count.
void alarm(DProject& project, const char* signal, const char* group, const UnicodeProjectText& text)
{
    DAlarm a;
    CString assigned;
    a.m_IOActive.AssignText(assigned, signal);
    a.m_GroupName.SetText(group, 1);
    a.AddStaticText(englishOf(text), 0, 0);
    project.GetAlarmContainer()->AddAlarmCopy(&a);
}

} // namespace

// Exits with 2 for wrong arguments and 1 for a failed step. The file is written only by the last
// statement, after every text has been found and translated.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeunicodeproject DRIVER_FOLDER OUTPUT.zpa\n");
        return 2;
    }
    // Settings of its own; questions take their default answer, and the
    // questions of the switch to Unicode are agreed to.
    SampleTool sampleTool("makeunicodeproject", argv[1], [](const MessageBoxRequest& r) {
        // The low four bits select the buttons; masking them keeps icon and other flags out of the
        // comparison.
        return (r.type & 0xF) == MB_OKCANCEL ? IDOK : DefaultMessageBoxAnswer(r.type);
    });
    if (!sampleTool.Ready())
        return 1;

    // Declared after sampleTool, which has set the driver folder by now. Destruction runs in
    // reverse, so the project goes before the settings folder is removed.
    DProject project(TerminalRegistry::FindIdByName("VOXK910_610"),
                     DriverSelection("cpulink", "Melsec FX CPU", "MelsecFXn"));
    SetCurrentProject(&project);
    project.CreateContents(0);
    project.BindDrivers(1);
    CZPWinDoc::SettleNewProject(&project);
    project.m_Doc.SetText("Pressure station in three languages");
    DBlockContainer* blocks = project.GetBlockContainer();

    // Block 0 is looked up, not created, so this has to follow CreateContents.
    DBlock* main = blocks->FindBlock(0);
    staticText(main, 8, 4, {"Pressure station", "Σταθμός πίεσης", "Насосная станция"});
    main->AddTail(new DGrRectangle(4, 28, 300, 120));
    staticText(main, 16, 40, {"Speed", "Ταχύτητα", "Скорость"});
    staticText(main, 16, 70, {"Pressure", "Πίεση", "Давление"});

    DBlock* pumps = blocks->GetOrCreateBlock(10, 1);
    // The block's name bypasses englishOf and so does not count as a text to translate; the static
    // text below does.
    pumps->m_Name.SetText("Pumps");
    staticText(pumps, 8, 4, {"Pumps", "Αντλίες", "Насосы"});

    DAlarmGroup group;
    // Differs from the "Pumps" label only in case, which keeps the two apart as keys with
    // translations of their own.
    group.m_GroupName.SetText(englishOf({"PUMPS", "ΑΝΤΛΙΕΣ", "НАСОСЫ"}), 1);
    project.GetAlarmGroupContainer()->AddGroupCopy(&group);
    alarm(project, "M100", "PUMPS", {"Pump fault", "Βλάβη αντλίας", "Авария насоса"});
    alarm(project, "M101", "PUMPS", {"Pressure high", "Υψηλή πίεση", "Высокое давление"});

    DTimeChannel channel;
    CString assigned;
    channel.m_IO.AssignText(assigned, "M30");
    channel.m_Text.SetText(englishOf({"Morning", "Πρωί", "Утро"}), 1);
    channel.m_Interval[0].m_StartDay.SetValue(TimeChDayField::Monday);
    channel.m_Interval[0].m_EndDay.SetValue(TimeChDayField::Friday);
    channel.m_Interval[0].m_StartTime.FromString("0600");
    channel.m_Interval[0].m_EndTime.FromString("1200");
    project.GetTimeChContainer()->AddCopy(&channel);

    DTextLibraryTable messages;
    messages.m_No.SetValue(1);
    messages.m_Descr.SetText("Pressure");
    // The texts below go into the table returned here; the local one only supplies number and
    // description.
    DTextLibraryTable* table = project.GetTextLibrary()->FindOrInsertTable(&messages);
    const std::array<UnicodeProjectText, 2> states = {{{"Low pressure", "Χαμηλή πίεση", "Низкое давление"},
                                                       {"Normal pressure", "Κανονική πίεση", "Нормальное давление"}}};
    for (uint32_t i = 0; i < states.size(); ++i) {
        DTextLibraryText text;
        text.SetIndex(i);
        text.m_Text.SetText(englishOf(states[i]), 1);
        table->FindOrAddText(&text);
    }

    // English first: every text becomes a text of the language library.
    // Greek and Russian start as copies, become Unicode scripts and take
    // their own texts.
    project.AddUserLanguage(nullptr, "English");
    // The order of these calls fixes the slots used below: English 0, Greek 1, Russian 2.
    project.AddUserLanguage(nullptr, "Ellinika");
    project.AddUserLanguage(nullptr, "Russkij");
    CLangTool* tool = project.GetLangTool();
    const std::array<const char*, 2> scripts = {"Unicode Greek", "Unicode Cyrillic"};
    for (int slot = 1; slot <= 2; ++slot)
        if (!tool->SetCharacterSetByText(scripts[size_t(slot - 1)], project.GetUserLanguageTable(slot))) {
            std::fprintf(stderr, "makeunicodeproject: language %d is not Unicode\n", slot);
            return 1;
        }
    DTextLibraryTable* english = project.GetFirstLanguageTable();
    POSITION p = nullptr;
    size_t translated = 0;
    // Without an English table the loop is skipped, translated stays 0 and the check below ends
    // the run.
    for (DBase* b = english ? english->GetFirstAny(p) : nullptr; b; b = english->GetNextAny(p))
        if (auto* text = dynamic_cast<DTextLibraryTextLang*>(b))
            for (const UnicodeProjectText& t : g_texts)
                if (text->m_Text.GetString() == t.english) {
                    project.SetUserTextW(text->GetIndex(), CStringW(Utf8ToUtf16(t.greek).c_str()), 1);
                    project.SetUserTextW(text->GetIndex(), CStringW(Utf8ToUtf16(t.russian).c_str()), 2);
                    ++translated;
                    // A library text counts once, for the first entry that matches.
                    break;
                }
    // Ten entries are expected: four static texts, one group, two alarms, one time channel and two
    // messages. A text that never reached the library makes the count fall short, and nothing is
    // written.
    if (translated != g_texts.size()) {
        std::fprintf(stderr, "makeunicodeproject: %zu of %zu texts translated\n", translated, g_texts.size());
        return 1;
    }
    // Both calls follow the last text change, so the size is computed with the Greek and Russian
    // texts in place.
    project.SetCurrentUserLanguage(0, 0);
    project.ComputeSize();

    return sampleTool.Save(project, argv[2]);
}
