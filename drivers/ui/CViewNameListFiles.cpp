// The name list view's name files and project-wide rebinding: Export...,
// Import..., Rebind... and Undefined..., with the file, separator and
// rebind dialogs they ask through.
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/IORebind.h"
#include "drivers/NameFileCommands.h"
#include "drivers/ui/CDiaNamefileSeparator.h"
#include "drivers/ui/CViewNameList.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WaitCursor.h"
#include "project/DProject.h"
#include "strings/namefiles.h"
#include "strings/textfiles.h"
#include "ui/framework/CRebind.h"
#include "ui/framework/CYesAllNoDlg.h"
#include "ui/shell/AppVersion.h"

#include <string>

namespace {

// The filter text of the open dialog for the offer's kinds, in its order.
CString nameListFilesFilter(const NameFileOffer& offer)
{
    // Each kind adds a title and a pattern, both closed by a bar, and the bar added at the return
    // ends the whole list. The kinds text and CSV give "<text title>|*.txt|<CSV title>|*.csv||". A
    // kind without a case of its own becomes the all-files entry.
    std::string filter;
    for (int kind : offer.kinds) {
        switch (kind) {
        case NAME_FILE_TEXT:
            filter += LoadResString(IDS_TEXT_FILE).str() + "|*.txt|";
            break;
        case NAME_FILE_OID:
            filter += "OID " + LoadResString(IDS_NAME_FILE_FILE).str() + "|*.oid|";
            break;
        case NAME_FILE_CSV:
            filter += LoadResString(IDS_NAME_FILE_KVWIN_CSV).str() + "|*.csv|";
            break;
        default:
            filter += LoadResString(IDS_ALL_FILES).str() + "|*.*|";
            break;
        }
    }
    return CString((filter + "|").c_str());
}

// The view's dialogs for the name file commands.
class NameListFilesUser : public NameFileUser {
public:
    explicit NameListFilesUser(CViewNameList* view) : m_view(view) {}

    bool ChooseExportFile(CString& path) override
    {
        const std::string filter =
            LoadResString(IDS_TEXT_FILE).str() + "|*.txt|" + LoadResString(IDS_ALL_FILES).str() + "|*.*||";
        CFileDialog save(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), m_view);
        if (save.DoModal() != IDOK)
            return false;
        path = save.GetPathName();
        return true;
    }
    bool ChooseImportFile(const NameFileOffer& offer, CString& path) override
    {
        CFileDialog open(TRUE, offer.defaultExtension, nullptr,
                         OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, nameListFilesFilter(offer), m_view);
        // The dialog counts filters from 1 in the order of the filter text, so nameListFilesFilter
        // must keep the order of the offer's kinds for this index to hit the right one.
        open.m_ofn.nFilterIndex = offer.filterIndex;
        if (open.DoModal() != IDOK)
            return false;
        path = open.GetPathName();
        return true;
    }
    bool ChooseSeparator(NameFileSeparatorChoice& choice) override
    {
        // The separator dialog starts from the caller's choice. The choice is written back only on
        // OK, so a cancel leaves it as it was.
        CDiaNamefileSeparator separator(0, m_view);
        separator.SetChoice(choice);
        if (separator.DoModal() != IDOK)
            return false;
        choice = separator.GetChoice();
        return true;
    }
    void OfferRebind() override
    {
        // The rows are filled again first, so the list behind the modal rebind dialog already
        // shows the current names.
        m_view->Fill();
        m_view->OfferRebind();
    }

private:
    CViewNameList* m_view;
};

} // namespace

void CViewNameList::OfferRebind()
{
    CRebind rebind(this);
    IONamingDrvInt* n = naming();
    // A cancel, the choice of none and a slot without a naming object all end here, before a field
    // is touched or the document is marked as changed.
    if (rebind.DoModal() != IDOK || rebind.m_choice == CRebind::CHOICE_NONE || !n)
        return;
    CWaitCursor wait;
    // The address arrives in OEM and is converted for display only. The answer goes back as the
    // plain button id, which is why IDALL is passed along with the callback.
    auto ask = [this](const CString& address) {
        CYesAllNoDlg question(LoadResString(IDS_REBIND_CAPTION),
                              FormatString("%s: %s", LoadResString(IDS_RESET_ADDRESS_QUESTION).c_str(),
                                           OemToAnsi(address.view()).c_str()),
                              this);
        return int(question.DoModal());
    };
    RebindIOFields(GetCurrentProject(), *n, rebind.m_choice, m_sortKey, ask, CYesAllNoDlg::IDALL);
    SetDocModified(1);
}

void CViewNameList::OnExport()
{
    IONamingDrvInt* n = naming();
    if (!n)
        return;
    NameListFilesUser user(this);
    ExportNameFile(*n, m_sortKey, user, GetProgramVersionText("ProductName"), GetProgramVersionText("ProductVersion"));
}

void CViewNameList::OnImport()
{
    IONamingDrvInt* n = naming();
    if (!n)
        return;
    NameListFilesUser user(this);
    // Only an import that reports success marks the document. The fill below runs in either case,
    // and also after a rebind offered during the import, so the rows end up matching the names.
    if (ImportNameFile(*n, user))
        SetDocModified(1);
    Fill();
    SetDirty(false);
}

void CViewNameList::OnUndefined()
{
    // This needs the project's own name list. Without one the command ends before the question is
    // asked.
    DIONamingContainer* list = nameList();
    if (!GetCurrentProject() || !list)
        return;
    if (AfxMessageBox(LoadResString(IDS_ADD_UNDEFINED_NAMES), MB_YESNO) != IDYES)
        return;
    CWaitCursor wait;
    // An empty result means no name was added, and the document then stays unmarked. The rows and
    // buttons are refreshed either way.
    if (!AddUndefinedIONames(GetCurrentProject(), *list, GetSlot()).empty())
        SetDocModified(1);
    Fill();
    UpdateButtons();
}
