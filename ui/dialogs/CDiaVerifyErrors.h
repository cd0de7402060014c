#pragma once
// The differences a comparison found (a project read back from the
// terminal, or another open project), one row per entry of the verify
// list: the object and the error. The selected rows can be copied as
// text. The dialog only reads the list.

#include "docmodel/CVerifyPoint.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"

class CDiaVerifyErrors : public CDialog {
    DECLARE_DYNAMIC(CDiaVerifyErrors)
public:
    enum : UINT { IDD = 8100 };
    enum : int { IDC_LIST = 8101, IDC_COPY_SELECTED = 8102 };
    // The list's width in dialog units.
    static constexpr int kListWidthUnits = 345;

    CDiaVerifyErrors(CVerifyPointArray* list, CWnd* parent = nullptr);

    COEListCtrl& GetList() { return m_list; }
    // The selected rows as text, in list order: each as the object, a tab,
    // the error, CR LF.
    CString GetSelectedText();
    void OnCopySelected();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    COEListCtrl m_list;
    CVerifyPointArray* m_points;
    int m_objectColumn = 0;
    int m_errorColumn = 1;
};

// Shows the dialog over a verify list (the program installs this for the
// comparison's result).
void RunVerifyErrorsDialog(CVerifyPointArray& list);
