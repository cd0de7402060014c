/*
 * Plays a user's menu, save and tool bar actions by sending the main frame the messages they would
 * cause, then pumping the queue so that their effects are done before the caller looks. The menu
 * walk and the language choice first have the update handlers run. Both check with gtest
 * assertions, which leave only the helper itself, so the calling test goes on after a failure.
 */
#include "tests/support/MenuPick.h"

#include "platform/ui/DocView.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"

#include <QComboBox>

#include <gtest/gtest.h>

void PickProjectMenu(const std::vector<std::string>& texts)
{
    CMainFrame* frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    CMenu* menu = CMenu::FromHandle(GetActiveChildFrame()->m_hMenuShared);
    // For {"&Functions", "Data e&xchange..."} level 0 finds the popup and steps into it, and level
    // 1, being the last, sends the command.
    for (size_t level = 0; level < texts.size(); ++level) {
        frame->UpdateMenuCmdUI(menu);
        int at = -1;
        for (int i = 0; i < menu->GetMenuItemCount() && at < 0; ++i) {
            CString text;
            menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
            // The text must match exactly, ampersand included; the first match ends the search.
            if (text == texts[level].c_str())
                at = i;
        }
        ASSERT_GE(at, 0) << "no entry " << texts[level];
        // A greyed entry does not open or run; the menu bar's own entries
        // are not updated by the program.
        if (level > 0 || level + 1 == texts.size())
            ASSERT_FALSE(menu->GetMenuState(UINT(at), MF_BYPOSITION) & MF_GRAYED) << texts[level] << " is disabled";
        if (level + 1 < texts.size()) {
            menu = menu->GetSubMenu(at);
            ASSERT_NE(menu, nullptr) << texts[level];
        } else {
            frame->SendMessage(WM_COMMAND, menu->GetMenuItemID(at));
            PumpWindowMessages();
        }
    }
}

CZPWinDoc* SaveCloseAndOpen(ProgramRun& run, CZPWinDoc* doc, const std::string& path, ScriptedDialogs& dialogs)
{
    // Queued before the command is sent, because the file dialog comes up while SendMessage is
    // still running.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    return dynamic_cast<CZPWinDoc*>(run.App().OpenDocumentFile(path.c_str()));
}

void ChooseToolbarLanguage(const char* name)
{
    GetMainFrame()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    auto* box = qobject_cast<QComboBox*>(WidgetOf(&GetMainFrame()->GetLanguageCombo()));
    ASSERT_NE(box, nullptr);
    const int index = box->findText(name);
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    // Setting the index from code does not raise activated in Qt, which reports only a user's
    // pick, so it is emitted by hand.
    emit box->activated(index);
    PumpWindowMessages();
}
