#pragma once
// The "Event" tab of an object's dynamics: when the object's input value
// meets a condition, the terminal writes a value to a controller signal
// (digital or analog) or runs a macro. The page lists the object's events
// and changes the working function container at once on "&Add",
// "&Update" and "&Delete", so the sheet's OK has nothing left to do here.

#include "docmodel/DIOValue.h"
#include "platform/ui/COEListCtrl.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/sheets/CTabCtrlDialogGeneral.h"

class DBase;
class DEvent;
class DFuncContainer;

class CEventPage : public CTabCtrlDialogGeneral {
    DECLARE_DYNAMIC(CEventPage)
public:
    enum : UINT { IDD = 560 };
    enum : int {
        IDC_EVENT_NAME = 1460,
        IDC_CONDITION = 1461,
        IDC_CONDITION_VALUE = 1462,
        IDC_ACTION = 1463,
        IDC_SIGNAL_LABEL = 1464,
        IDC_ADDRESS = 1465,
        IDC_IO = 1466,
        IDC_DATATYPE = 1467,
        IDC_IO_NAME = 1468,
        IDC_MACRO = 1469,
        IDC_EDIT_MACROS = 1470,
        IDC_VALUE_LABEL = 1471,
        IDC_VALUE = 1472,
        IDC_LIST = 1473,
        IDC_UPDATE = 1474,
        IDC_ADD = 1475,
        IDC_DELETE = 1476,
    };

    CEventPage(UINT tabTextId, DBase* edited);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnShowWindow(BOOL show, UINT status) override;
    // The sheet's OK: every change is in the container already.
    void OnOK() override {}

    // Lists the events of the object's current function container (on
    // initialisation and after Apply).
    void Load();

    COEListCtrl& GetList() { return m_list; }
    // The event a row shows.
    DEvent* GetRowEvent(int row) const;

private:
    // The controls into the event; false when the exchange refused them.
    int columnWidth() const;
    bool controlsToEvent(DEvent& event);
    // The event's check; shows the error and answers false on failure.
    bool checkEvent(DEvent& event);
    void fillRow(int row, DEvent& event);
    void fillMacroList();
    void updateControls();
    void showRowEvent();
    void onAdd();
    void onUpdate();
    void onDelete();
    void onEditMacros();
    void actionLostFocus();
    bool isMacroActionShown();
    void fillCombos();

    DBase* m_edited;
    DFuncContainer* m_container = nullptr;
    DEvent* m_current = nullptr;
    bool m_ioAction = true;
    DIOValue m_io;

    CString m_eventName;
    CString m_action;
    CString m_condition;
    CString m_conditionValue;
    CString m_value;
    // The value of the event shown, as the project holds it.
    CString m_valueShown;
    CString m_signal;

    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CComboBox m_typeCombo;
    CComboBox m_eventNameCombo;
    CComboBox m_conditionCombo;
    CComboBox m_actionCombo;
    CComboBox m_macroCombo;
    CVOXEditOem m_valueEdit;
    COEListCtrl m_list;
    CIOControls m_group;
    bool m_loading = false;
};
