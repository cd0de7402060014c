#pragma once
// The I/O name list of one controller of the project (view kind 16): one
// row per named address with its name, comment and, while the slot is
// linked to a tag server, its data type and server name. The user adds,
// changes, deletes and copies entries; the edits of a linked slot go to
// the server as they happen.
//
// Every action first decides the mode afresh: the project's own list of
// the slot (rows carry their entry), or the driver's naming (the driver
// keeps the names, or a name file is attached): rows are read through the
// slot's naming object, carry no entry and cannot be edited.

#include "docmodel/DIOValue.h"
#include "drivers/ui/IONameRows.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/views/CFormViewGeneral.h"

#include <vector>

class DIONaming;
class DIONamingContainer;
class IONamingDrvInt;
class PLCDriver;

class CViewNameList : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewNameList)
public:
    enum : UINT { IDD = 406 };
    enum : int {
        IDC_NAMES = 1330,
        IDC_NAME = 328,
        IDC_ADDRESS = 338,
        IDC_COMMENT = 340,
        IDC_DATATYPE = 335,
        IDC_MXNAME = 908,
        IDC_NAME_LABEL = 1331,
        IDC_ADDRESS_LABEL = 1332,
        IDC_DATATYPE_LABEL = 1333,
        IDC_COMMENT_LABEL = 1334,
        IDC_MXNAME_LABEL = 1335,
        IDC_ADD = 744,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_EXPORT = 469,
        IDC_IMPORT = 468,
        IDC_CONNECT = 472,
        IDC_REBIND = 470,
        IDC_UNDEFINED = 471,
        IDC_TAG_EDITOR = 222,
        IDC_CONTROLLER1 = 1455,
        IDC_CONTROLLER2 = 1456,
        IDC_INTERNAL = 1457,
        IDC_PROPERTIES = 1321,
        IDC_EXIT = 1,
    };
    // The sort keys of the list.
    enum : int {
        SORT_NAME = IONameRows::SORT_NAME,
        SORT_ADDRESS = IONameRows::SORT_ADDRESS,
        SORT_COMMENT = IONameRows::SORT_COMMENT
    };
    // The columns; with the tag server also the last two.
    enum : int {
        COL_NAME = IONameRows::COL_NAME,
        COL_IO = IONameRows::COL_IO,
        COL_COMMENT = IONameRows::COL_COMMENT,
        COL_DATATYPE = IONameRows::COL_DATATYPE,
        COL_MXNAME = IONameRows::COL_MXNAME,
        kColumns = IONameRows::kColumns
    };

    CViewNameList();

    // The slot of the controller choice (1, 2 or 8).
    int GetSlot() const;
    int GetControllerChoice() const { return m_controller; }
    int GetSortKey() const { return m_sortKey; }
    // Whether the names come from the driver or an attached name file.
    bool IsDriverNamingMode();
    bool HasMXChangeColumns();

    // Rebuilds the rows from the list or the driver.
    void Fill();
    void UpdateButtons();
    // Shows the single selected entry in the edits (clears them for
    // several).
    void ShowSelected();
    // Re-checks what controllers are offered (falls back to controller 1).
    void CheckControllerChoices();
    void ChooseController(int index);
    // The sort key of a click on that column, then a refill.
    void OnColumnClick(int column);

    // The commands.
    void OnAdd();
    void OnUpdateEntry();
    void OnDelete();
    void OnConnectFile();
    void OnTagEditor();
    void OnProperties();
    void OnCopy();
    // Name files (Export..., Import...), the rebind choice and its run over
    // the project (Rebind..., and after an import or a moved name), and a
    // name for every unnamed address the project uses (Undefined...).
    void OnExport();
    void OnImport();
    void OfferRebind();
    void OnUndefined();

    void OnEditCopy() override;
    void OnUpdateEditCopy(CCmdUI& ui) override;

    COEListCtrl* GetListCtrl() override { return &m_list; }
    CString GetViewTitle() const override;
    void RegisterResizeControls() override;
    void InitControls() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    using CFormViewGeneral::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitialUpdate() override;

private:
    IONamingDrvInt* naming();
    DIONamingContainer* nameList();
    PLCDriver* driver();
    // The entry a row carries (project list mode only).
    DIONaming* entryOfRow(int row);
    // The edits as the entry they describe (OEM texts), and whether the
    // checks of Add passed (the message shown otherwise).
    struct EditedEntry {
        CString address, name, comment, mxName;
        int16_t indexRegister = 0;
        uint32_t datatype = 0;
    };
    bool takeEdits(EditedEntry& edited);
    // Whether a row other than except shows exactly this name / server
    // name (an empty server name is always unique).
    bool nameTaken(const CString& ansiName, int except) const;
    bool mxNameTaken(const CString& ansiMxName, int except) const;
    int insertPosition(const DIONaming& entry);
    // Inserts the entry into the list and its row at the insert position;
    // the row index (-1 when the list refused it).
    int insertEntry(const EditedEntry& edited);
    void writeRow(int row, const DIONaming& entry, bool insert);
    void clearEdits();
    void clearDeletedNames();
    void setControllerCaptions();
    void message(const char* text);
    // The server did not take a change of the user's: why, where the user
    // made it.
    void refused(const CString& why);

    COEListCtrl m_list;
    CEdit m_nameEdit;
    CIOEdit m_addressEdit;
    CEdit m_commentEdit;
    CComboBox m_datatypeCombo;
    CEdit m_mxNameEdit;
    CIOButton m_propertiesButton;
    CIOControls m_io;
    DIOValue m_value;

    int m_controller = 0;
    int m_sortKey = SORT_NAME;
    int m_columns[kColumns] = {-1, -1, -1, -1, -1};
    std::vector<CString> m_deletedNames;
    bool m_filling = false;
    bool m_inSelectionChange = false;
    bool m_controller2Available = false;
    bool m_internalAvailable = false;
};
