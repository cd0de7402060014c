#pragma once
// The I/O browser: the names of one controller in a table (name, address,
// comment and, with the tag server, data type and server name) beside an
// address group of its own. Typing an address or a name searches the
// table; OK writes the chosen address, index register, data type and name
// back into the address group that opened the browser. Every address
// group's "I/O" button opens it (RunIOBrowser, installed at start-up).
//
// The sort order and the column widths are shared by all browsers for the
// run of the program; the window's place is kept in the profile.

#include "docmodel/DIOValue.h"
#include "drivers/ui/IONameRows.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"
#include "ui/framework/CIOControls.h"

#include <memory>

class UIRubberBandDlgMgr;

class CDiaIOBrowser : public CDialog {
    DECLARE_DYNAMIC(CDiaIOBrowser)
public:
    enum : UINT { IDD = 104 };
    enum : int {
        IDC_CONTROLLER1 = 1455,
        IDC_CONTROLLER2 = 1456,
        IDC_INTERNAL = 1457,
        IDC_PROPERTIES = 1321,
        IDC_LIST = 984,
        IDC_NAME = 328,
        IDC_ADDRESS = 338,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_NAME_LABEL = 1459,
        IDC_ADDRESS_LABEL = 1460,
    };

    CDiaIOBrowser(CIOControls& caller, CWnd* parent);
    ~CDiaIOBrowser() override;

    // The slot of the controller choice (1, 2 or 8).
    int GetSlot() const;
    COEListCtrl& GetList() { return m_list; }
    // Whether OK wrote a choice into the caller's group.
    bool WroteBack() const { return m_wroteBack; }

    // Selects the first row whose cell of that column equals the text,
    // else the first that begins with it in any case, else the first that
    // holds it in any case; the row, or -1 (nothing selected).
    int Search(const CString& text, int column);
    // Shows the single selected row in the address and name fields.
    void ShowSelected();
    void ChooseController(int index);
    void OnColumnClick(int column);
    void Fill();

    // The sort key all browsers share (1 name, 2 address, 3 comment).
    static int GetSharedSortKey();

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void checkControllerChoices();
    void setControllerCaptions();
    // The typed text of an edit searched in its column.
    void searchEdit(int id);
    // A name the user typed for an address the slot's list does not name
    // is added to the list; false (after a message) when the list cannot
    // take it.
    bool takeTypedName();

    CIOControls& m_caller;
    // The value the browser's own controls edit: a copy of the caller's,
    // so that Cancel leaves the caller as it was.
    DIOValue m_value;
    CIOControls m_own;
    CIOEdit m_addressEdit;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CIOButton m_propertiesButton;
    COEListCtrl m_list;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;

    int m_controller = 0;
    bool m_controller2Available = false;
    bool m_internalAvailable = false;
    int m_columns[IONameRows::kColumns] = {-1, -1, -1, -1, -1};
    bool m_inSelectionChange = false;
    bool m_wroteBack = false;
    // The user typed into the name field since a row was last shown.
    bool m_nameTyped = false;
};

// The browser run modally for a group: true when OK wrote a choice back.
bool RunIOBrowser(CIOControls& group, CWnd* parent);
