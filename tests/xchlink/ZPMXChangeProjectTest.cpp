// The link as a project's slot meets it: a link section that names this
// computer's tag store brings the link online by itself, and the store's
// tags of the controller arrive in the slot's name list at the poll; the
// naming source dialog's "Configure..." sets the slot's link up, and the
// project file keeps its settings without the password.
#include "xchlink/ZPMXChange.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverSelection.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CViewNameList.h"
#include "drivers/ui/IONamingDialogs.h"
#include "platform/base/CodePage.h"
#include "platform/base/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DProject.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "tests/xchlink/TagServer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/DiaMXChangeConfiguration.h"
#include "xchlink/DiaMXChangeSelectTagProject.h"

#include <QAbstractButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The configuration record of a link that connects the first account to
// the store's designer project "Line" on the controller.
CStringW ZPMXChangeProjectOnStore(const TagServerBackend& backend, int32_t controller)
{
    CString config;
    AppendConfigText(config, "USERNAME", backend.first.user.c_str());
    AppendConfigText(config, "SERVER", backend.server.c_str());
    AppendConfigText(config, "ZPPROJECT", "Line");
    AppendConfigText(config, "DATABASNAME", backend.database.c_str());
    AppendConfigInt(config, "SHOULDBECONNECTED", 1);
    AppendConfigInt(config, "PLCID", controller);
    return MultiByteToWide(1252, config.view());
}

// A new project of the started program, the test driver on controller 1;
// null when it could not be made.
DProject* ZPMXChangeProjectNew(ProgramRun& run)
{
    if (!run.Start())
        return nullptr;
    run.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    DProject* project = doc ? doc->GetProject() : nullptr;
    return project && project->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1) ? project
                                                                                                       : nullptr;
}

// View > Name list.
CViewNameList* ZPMXChangeProjectNameList()
{
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_NAME_LIST);
    PumpWindowMessages();
    return dynamic_cast<CViewNameList*>(FindView(VIEW_NAME_LIST, 0));
}

TEST(ZPMXChangeProject, ALinkSectionOfThisComputersStoreComesOnlineWithItsTags)
{
    ScratchFolder scratch("zpmxchangeproject");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    int32_t press = 0;
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press1", 200, &press));
        const int32_t line = admin.MakeProject("Line", press).first;
        std::vector<unsigned char> records(3 * CDE_TAG_RECORD_SIZE, 0);
        int at = 0;
        for (auto [name, address] : {std::pair{"Pump1", 100}, std::pair{"Valve2", 102}}) {
            unsigned char* r = records.data() + at;
            CDEWriteText(r, kCDETagName, 70, name);
            CDEWriteInt32(r + kCDETagControllerId, press);
            CDEWriteInt16(r + kCDETagTypeCode, 30);
            CDEWriteText(r, kCDETagDevice, 8, "D");
            CDEWriteInt32(r + kCDETagAddress, address);
            CDEWriteInt16(r + kCDETagBit, -1);
            CDEWriteInt16(r + kCDETagOne, 1);
            CDEWriteText(r, kCDETagDescription, 268, "from the store");
            at += CDE_TAG_RECORD_SIZE;
        }
        const int32_t projects[] = {line, 0};
        ASSERT_EQ(CDE_OK, admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr));
    }
    ASSERT_EQ(S_OK, DllRegisterServer());

    DIONamingContainer list{1};
    IONamingDrvInt naming{nullptr, 1};
    naming.SetNameList(&list);
    SetDocModifiedHandler([](int) {});
    ASSERT_TRUE(naming.PrepareLinkSection());
    ASSERT_EQ(S_OK, naming.GetLink()->PutString(MXC_RECORD_CONFIG, ZPMXChangeProjectOnStore(backend, press)));

    std::set<std::string> names;
    TagServerEventually([&] {
        naming.PollChanges();
        names.clear();
        for (int i = 0; i < list.GetCount(); ++i)
            names.insert(std::string(list.GetAtIndex(i)->GetMXChangeName()));
        return names.size() >= 2 && naming.IsConnected();
    });
    EXPECT_EQ(1, naming.IsConnected());
    EXPECT_EQ((std::set<std::string>{"Pump1", "Valve2"}), names);
    naming.ReleaseLink();
    SetDocModifiedHandler(nullptr);
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

// The slot's configuration record as the link hands it out.
CString ZPMXChangeProjectConfig(IONamingDrvInt* naming)
{
    CStringW text;
    if (!naming || !naming->GetLink() || naming->GetLink()->GetString(MXC_RECORD_CONFIG, 0, text) != S_OK)
        return CString();
    return WideToMultiByte(1252, text.view());
}

void ZPMXChangeProjectClick(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(nullptr, button);
    button->click();
    PumpWindowMessages();
}

TEST(ZPMXChangeProject, ConfigureOfTheNamingDialogSetsUpTheSlotAndTheFileKeepsNoPassword)
{
    ASSERT_TRUE(InitWidgetLayer());
    ScratchFolder scratch("zpmxchangeconfigure");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    int32_t press = 0;
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press1", 200, &press));
        admin.MakeProject("Line", press);
    }
    CRegKey company;
    if (company.Open(HKEY_CURRENT_USER, "Software\\Ostrels"))
        company.RecurseDeleteKey("MXChange");
    ASSERT_EQ(S_OK, DllRegisterServer());
    TestProjectEnvironment environment;
    std::unique_ptr<DProject> project = environment.NewProject();
    IONamingDrvInt* naming = project->GetIONaming(1);
    ASSERT_NE(nullptr, naming);

    // File > MELSEC I/O naming: MXChange, "Configure...", this computer's
    // store, the project on the store, OK.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaMelsecIONaming::IDD, IDOK, [&](CDialog& d) {
        ZPMXChangeProjectClick(d, CDiaMelsecIONaming::IDC_MXCHANGE);
        dialogs.Expect(IDD_MXC_CONFIGURATION, IDOK, [](CDialog& c) {
            QWidget* local = FindControl(&c, IDC_MXC_LOCAL);
            ASSERT_NE(nullptr, local);
            qobject_cast<QAbstractButton*>(local)->click();
            TypeInto(&c, IDC_MXC_USER, "designer1");
            TypeInto(&c, IDC_MXC_PASSWORD, "Pw-4711");
        });
        dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDOK);
        ZPMXChangeProjectClick(d, CDiaMelsecIONaming::IDC_CONFIGURE);
    });
    CDiaMelsecIONaming dialog(*naming, nullptr);
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ((std::vector<UINT>{CDiaMelsecIONaming::IDD, IDD_MXC_CONFIGURATION, IDD_MXC_SELECT_DB_AND_PROJ}),
              dialogs.Shown());
    ASSERT_TRUE(naming->HasLink());
    const CString config = ZPMXChangeProjectConfig(naming);
    EXPECT_EQ("Line", std::string(GetConfigText(config, "ZPPROJECT", "")));
    EXPECT_EQ(press, GetConfigInt(config, "PLCID", 0));
    EXPECT_EQ(1, GetConfigInt(config, "SHOULDBECONNECTED", 0));
    EXPECT_EQ("Pw-4711", std::string(GetConfigText(config, "PASSWORD", "")));

    // Saved, the file holds the settings but no password; opened again,
    // the slot's link has it back.
    const std::string path = scratch.Path("line.zpa");
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(std::string::npos, saved.str().find("ZPPROJECT=Line\x05"));
    EXPECT_EQ(std::string::npos, saved.str().find("PASSWORD"));
    EXPECT_EQ(std::string::npos, saved.str().find("Pw-4711"));
    auto reopened = std::make_unique<DProject>();
    reopened->CreateContents(0);
    ASSERT_EQ(1, reopened->LoadFromFile(path.c_str()));
    const CString again = ZPMXChangeProjectConfig(reopened->GetIONaming(1));
    EXPECT_EQ("Line", std::string(GetConfigText(again, "ZPPROJECT", "")));
    EXPECT_EQ("Pw-4711", std::string(GetConfigText(again, "PASSWORD", "")));
    reopened.reset();
    project.reset();
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

// View > Name list of a slot with the link: a server name the link does
// not take is told where the user typed it, with the link's reason, and
// neither the list nor the saved project keeps it.
TEST(ZPMXChangeProject, ANameTheLinkRefusesIsNeitherListedNorSavedAndTheListTellsWhy)
{
    ScratchFolder scratch("zpmxchangenames");
    TestProjectEnvironment environment;
    ASSERT_EQ(S_OK, DllRegisterServer());
    ScriptedUser user;
    ScriptedDialogs dialogs;
    {
        ProgramRun run;
        DProject* project = ZPMXChangeProjectNew(run);
        ASSERT_NE(nullptr, project);
        IONamingDrvInt* naming = project->GetIONaming(1);
        IZPMXChange* link = naming->CreateLink();
        ASSERT_NE(nullptr, link);
        naming->SetLink(link);
        link->Release();
        CViewNameList* view = ZPMXChangeProjectNameList();
        ASSERT_NE(nullptr, view);
        auto press = [view](int id) {
            qobject_cast<QAbstractButton*>(FindControl(view, id))->click();
            PumpWindowMessages();
        };
        const std::string tooLong(CDE_NAME_LIMIT + 1, 'T');
        const std::string refusal = "The tag server did not take the change; the name list is as it was.\n\nThe tag " +
                                    tooLong +
                                    " was not queued: its name is 70 characters long, the server takes at most 69";
        DIONamingContainer* list = naming->GetNameList();
        // The server name typed, the button pressed: one message, the
        // refusal with its reason.
        auto refusedAt = [&](int button) {
            const size_t shown = user.Shown().size();
            TypeInto(view, CViewNameList::IDC_MXNAME, tooLong.c_str());
            user.Answer(IDOK);
            press(button);
            ASSERT_EQ(shown + 1, user.Shown().size());
            EXPECT_EQ(refusal, std::string(user.Shown().back().text));
        };

        TypeInto(view, CViewNameList::IDC_NAME, "Pump");
        TypeInto(view, CViewNameList::IDC_ADDRESS, "D10");
        refusedAt(CViewNameList::IDC_ADD);
        EXPECT_EQ(0, list->GetCount());
        EXPECT_EQ(0, view->GetListCtrl()->GetItemCount());
        EXPECT_EQ(tooLong, std::string(view->GetDlgItem(CViewNameList::IDC_MXNAME)->GetWindowText()));

        // A name the link takes is listed (offline, no project to choose).
        dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDOK);
        TypeInto(view, CViewNameList::IDC_MXNAME, "Pump1");
        press(CViewNameList::IDC_ADD);
        ASSERT_EQ(1, list->GetCount());
        EXPECT_EQ("Pump1", std::string(list->GetAtIndex(0)->GetMXChangeName()));

        // Changed to one the link refuses, it stays as it was.
        view->GetListCtrl()->ClickRow(0);
        PumpWindowMessages();
        refusedAt(CViewNameList::IDC_UPDATE);
        ASSERT_EQ(1, list->GetCount());
        EXPECT_EQ("Pump1", std::string(list->GetAtIndex(0)->GetMXChangeName()));

        const std::string path = scratch.Path("names.zpa");
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.c_str()));
        std::ifstream file(path, std::ios::binary);
        std::stringstream saved;
        saved << file.rdbuf();
        EXPECT_NE(std::string::npos, saved.str().find("Pump1"));
        EXPECT_EQ(std::string::npos, saved.str().find(tooLong.substr(0, CDE_NAME_LIMIT)));
    }
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

// A slot of a new project linked to this computer's store, its project
// "Line" on the controller Press1: the name list's store name typed as a
// display delivers it. Under the Western pages the Cyrillic letters are
// refused with a word and the field keeps what was typed; under the
// Cyrillic pages the name is the list's, the file's and the store's, each
// in its page's bytes.
TEST(ZPMXChangeProject, TheNameListsStoreNameRefusesALetterItsPagesLackAsTypedOnADisplay)
{
    ScratchFolder scratch("zpmxchangecyrillic");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    int32_t press = 0, line = 0;
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press1", 200, &press));
        line = admin.MakeProject("Line", press).second;
    }
    TestProjectEnvironment environment;
    ASSERT_EQ(S_OK, DllRegisterServer());
    ScriptedUser user;
    ScriptedDialogs dialogs;
    const QString typed = QString::fromUtf8("Насос2");
    const std::u16string units(reinterpret_cast<const char16_t*>(typed.utf16()), size_t(typed.size()));
    {
        ProgramRun run;
        DProject* project = ZPMXChangeProjectNew(run);
        ASSERT_NE(nullptr, project);
        IONamingDrvInt* naming = project->GetIONaming(1);
        ASSERT_TRUE(naming->PrepareLinkSection());
        ASSERT_EQ(S_OK, naming->GetLink()->PutString(MXC_RECORD_CONFIG, ZPMXChangeProjectOnStore(backend, press)));
        ASSERT_TRUE(TagServerEventually([&] {
            naming->PollChanges();
            return naming->IsConnected() != 0;
        }));
        CViewNameList* view = ZPMXChangeProjectNameList();
        ASSERT_NE(nullptr, view);
        TypeInto(view, CViewNameList::IDC_NAME, "Pump2");
        TypeInto(view, CViewNameList::IDC_ADDRESS, "D102");
        QWidget* field = FindControl(view, CViewNameList::IDC_MXNAME);
        ASSERT_NE(nullptr, field);

        const unsigned long beeps = GetMessageBeepCount();
        field->setFocus();
        TypeDisplayText(field, typed);
        EXPECT_EQ(GetMessageBeepCount(), beeps + 5) << "each Cyrillic letter";
        EXPECT_TRUE(QToolTip::text().contains(typed.at(4))) << QToolTip::text().toStdString();
        EXPECT_TRUE(QToolTip::text().contains("1252")) << QToolTip::text().toStdString();
        QToolTip::hideText();
        EXPECT_EQ("2", std::string(view->GetDlgItem(CViewNameList::IDC_MXNAME)->GetWindowText()));

        ASSERT_TRUE(SetAnsiCodePage(1251));
        ASSERT_TRUE(SetOemCodePage(866));
        const std::string ansi = WideToMultiByte(1251, units).str();
        const std::string oem = WideToMultiByte(866, units).str();
        TypeInto(view, CViewNameList::IDC_MXNAME, "");
        TypeDisplayText(field, typed);
        EXPECT_EQ(GetMessageBeepCount(), beeps + 5) << "nothing refused";
        // The link asks for the projects of the new tag: its own.
        dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDOK);
        qobject_cast<QAbstractButton*>(FindControl(view, CViewNameList::IDC_ADD))->click();
        PumpWindowMessages();
        EXPECT_EQ(ansi, std::string(view->GetDlgItem(CViewNameList::IDC_MXNAME)->GetWindowText()));
        DIONamingContainer* list = naming->GetNameList();
        ASSERT_EQ(1, list->GetCount());
        EXPECT_EQ(oem, std::string(list->GetAtIndex(0)->GetMXChangeName()));
        EXPECT_EQ(ansi, std::string(view->GetListCtrl()->GetItemText(0, CViewNameList::COL_MXNAME)));

        const std::string path = scratch.Path("names.zpa");
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.c_str()));
        EXPECT_NE(std::string::npos, ScratchFolder::Slurp(path).find("MXChangeName=" + oem + "\n"));
        ASSERT_EQ(1, naming->Commit());
        naming->ReleaseLink();
    }
    TagServerClient admin;
    ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    std::vector<CMXCNode> tags;
    ASSERT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(line), tags));
    std::vector<std::string> names;
    for (const CMXCNode& tag : tags)
        names.emplace_back(tag.GetName());
    EXPECT_EQ(names, std::vector<std::string>{WideToMultiByte(1251, units).str()}) << "the store's name";
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

} // namespace
