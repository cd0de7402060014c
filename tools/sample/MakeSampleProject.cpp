// Writes the sample project that the README opens, with the program's own
// classes and its own project writer: a K700 V6.00 terminal on the FX
// controllers' CPU port, two drawn screens and a text screen, alarms in
// two groups, and every text in English and German.
//   makesample DRIVER_FOLDER OUTPUT.zpa
#include "docmodel/DIOValue.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "platform/ui/MessageLoop.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DTxAnalog.h"
#include "terminals/TerminalRegistry.h"
#include "tools/sample/SampleTool.h"
#include "ui/shell/CZPWinDoc.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The German of the sample's English texts.
std::map<std::string, std::string> g_german;

void translate(const char* english, const char* german) { g_german[english] = german; }

DGrStaticText* label(DBlock* block, int x, int y, const char* english, const char* german)
{
    auto* text = new DGrStaticText;
    text->m_Text.SetText(CString(english), 0);
    text->SetRect(DRect(x, y, x + 8 * int(std::string(english).size()), y + 15));
    block->AddTail(text);
    translate(english, german);
    return text;
}

// An object bound to a controller address, in the box a user would draw.
template <class T>
T* bound(DBlock* block, T* object, const char* address, int x, int y, int width, int height)
{
    CString assigned;
    object->m_IO.AssignText(assigned, address);
    object->SetRect(DRect(x, y, x + width - 1, y + height - 1));
    block->AddTail(object);
    return object;
}

void alarm(DProject& project, const char* signal, const char* group, const char* english, const char* german)
{
    DAlarm a;
    CString assigned;
    a.m_IOActive.AssignText(assigned, signal);
    a.m_GroupName.SetText(group, 1);
    a.AddStaticText(english, 0, 0);
    project.GetAlarmContainer()->AddAlarmCopy(&a);
    translate(english, german);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makesample DRIVER_FOLDER OUTPUT.zpa\n");
        return 2;
    }
    // Settings of its own; questions take their default answer.
    SampleTool sampleTool("makesample", argv[1],
                          [](const MessageBoxRequest& r) { return DefaultMessageBoxAnswer(r.type); });
    if (!sampleTool.Ready())
        return 1;

    DProject project(TerminalRegistry::FindIdByName("VOXK700_600"),
                     DriverSelection("cpulink", "Melsec FX CPU", "MelsecFXn"));
    SetCurrentProject(&project);
    project.CreateContents(0);
    project.BindDrivers(1);
    // As File > New makes it: the controller's port is the model's.
    CZPWinDoc::SettleNewProject(&project);
    project.m_Doc.SetText("Sample plant: a tank with its pumps");
    DBlockContainer* blocks = project.GetBlockContainer();

    // The main screen: the tank's level as a bar and a number.
    DBlock* main = blocks->FindBlock(0);
    label(main, 8, 4, "Tank plant", "Tankanlage");
    main->AddTail(new DGrRectangle(4, 24, 232, 100));
    label(main, 16, 36, "Level", "Fuellstand");
    bound(main, new DGrAnaBar, "D100", 120, 36, 100, 16);
    bound(main, new DGrAnaNumeric, "D100", 16, 60, 48, 16);

    DBlock* pumps = blocks->GetOrCreateBlock(10, 1);
    pumps->m_Name.SetText("Pumps");
    label(pumps, 8, 4, "Pumps", "Pumpen");
    pumps->AddTail(new DGrEllipse(16, 30, 40, 40));
    label(pumps, 70, 40, "Speed", "Drehzahl");
    bound(pumps, new DGrAnaNumeric, "D110", 150, 40, 48, 16);

    auto* settingsBlock = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(20, 0));
    settingsBlock->m_Name.SetText("Settings");
    unsigned row = 0, col = 0;
    settingsBlock->InsertStaticString(row, col, "High level: ");
    translate("High level:", "Grenzwert:");
    auto* high = new DTxAnaNumeric;
    CString assigned;
    high->m_IO.AssignText(assigned, "D120");
    settingsBlock->InsertObjectAt(row, col, high);

    DAlarmGroup tanks, motors;
    tanks.m_GroupName.SetText("TANKS", 1);
    motors.m_GroupName.SetText("PUMPS", 1);
    project.GetAlarmGroupContainer()->AddGroupCopy(&tanks);
    project.GetAlarmGroupContainer()->AddGroupCopy(&motors);
    alarm(project, "M100", "TANKS", "Tank level high", "Tank voll");
    alarm(project, "M101", "TANKS", "Tank level low", "Tank leer");
    alarm(project, "M102", "PUMPS", "Pump 1 fault", "Pumpe 1 gestoert");

    // English first: every text becomes a text of the message library;
    // German then starts as a copy and takes its own texts.
    project.AddUserLanguage(nullptr, "English");
    project.AddUserLanguage(nullptr, "German");
    DTextLibraryTable* english = project.GetFirstLanguageTable();
    POSITION p = nullptr;
    for (DBase* b = english ? english->GetFirstAny(p) : nullptr; b; b = english->GetNextAny(p))
        if (auto* text = dynamic_cast<DTextLibraryTextLang*>(b)) {
            const auto german = g_german.find(text->m_Text.GetString().c_str());
            if (german != g_german.end())
                project.SetUserText(text->GetIndex(), german->second.c_str(), 1);
        }
    project.SetCurrentUserLanguage(0, 0);
    project.ComputeSize();

    return sampleTool.Save(project, argv[2]);
}
