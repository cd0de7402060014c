#pragma once
// What the move and the size page share: one function of the edited
// object driven by two signals, a horizontal and a vertical one, each
// with its address group, and eight numbers, four per axis. The function
// lives in the object's working function container only while at least
// one signal is set: the page's check creates it when a signal is given
// and deletes it when both are cleared. The derived page names the
// function kind, its fields and its defaults.

#include "docmodel/DIOValue.h"
#include "ui/framework/CIOControls.h"
#include "ui/sheets/CPropertyPageFunc.h"
#include "ui/sheets/PageValidationResult.h"

class DBase;
class DFunc;
class DFuncContainer;
class DUnsigned;

class CSignalPairFuncPage : public CPropertyPageFunc {
    DECLARE_DYNAMIC(CSignalPairFuncPage)
public:
    // Controls both templates share.
    enum : int {
        IDC_X_GROUP = 1640,
        IDC_X_LABEL = 1641,
        IDC_X_ADDRESS = 1642,
        IDC_X_IO = 1643,
        IDC_X_NAME = 1644,
        IDC_Y_GROUP = 1650,
        IDC_Y_LABEL = 1651,
        IDC_Y_ADDRESS = 1652,
        IDC_Y_IO = 1653,
        IDC_Y_NAME = 1654,
        // The eight number edits, in the order of the function's fields.
        IDC_NUMBER_FIRST = 1660,
    };
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    static constexpr int kNumberCount = 8;

    CSignalPairFuncPage(UINT templateId, UINT tabTextId, DBase* edited);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // 0 and 1 the two signals' address edits, 2-9 the numbers.
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnShowWindow(BOOL show, UINT status) override;

    // Loads (or reloads after Apply) the function from the object's
    // current container; defaults when it has none.
    virtual void LoadFunction() = 0;
    // The page's check before the sheet is applied: creates or deletes
    // the function by its signals, stores the page into it and verifies
    // it; 0 names the failing control in the result. A number the data
    // exchange refuses stops it at once, the user told by the exchange.
    virtual int CheckFunction(PageValidationResult& result);
    // The sheet's OK: the check, whatever it answers, leaves the function
    // as the page shows it.
    void OnOK() override;

    DFunc* GetFunction() const { return m_func; }
    const DIOValue& GetSignal(int axis) const { return m_signals[axis & 1]; }
    unsigned GetNumber(int index) const { return m_numbers[index]; }
    int IsShown() const { return m_shown ? 1 : 0; }

protected:
    // ---- what the derived page gives
    virtual int canHaveFunction() const = 0;
    virtual int isPageFunction(const DBase* child) const = 0;
    virtual DFunc* createFunction() const = 0;
    virtual DUnsigned* numberField(int index) const = 0;
    virtual DIOValue* signalField(int axis) const = 0;
    // The function's own check: 0, or the code with the offending field.
    virtual int verifyFunction(DDataField*& offending) = 0;
    virtual void setDefaults() = 0;
    virtual void functionCreated() {}
    virtual void functionDeleted() {}
    // A click on one of the page's own buttons: whether it is a change of
    // the horizontal group.
    virtual bool isHorizontalButton(int id) const
    {
        (void)id;
        return false;
    }

    // Steps shared by both loads: the container taken, the function (the
    // first of the page's kind) found and read; 0 when the object cannot
    // have the page's function.
    int findFunction();
    // The members and signals into the controls.
    void showMembers();
    // The controls into the members and signals; 0 when the exchange
    // refused a number.
    int takeControls();
    // The signals into the function.
    void giveSignals();
    // The check from step 2 on, once the controls are taken.
    int checkTaken(PageValidationResult& result);
    // Whether the container the page edits is still the object's (the
    // sheet's Cancel gives the object its saved one back).
    bool editsCurrentContainer() const;

    DBase* m_edited;
    DFuncContainer* m_container = nullptr;
    DFunc* m_func = nullptr;
    DIOValue m_signals[2];
    CIOEdit m_addressEdits[2];
    CIOButton m_ioButtons[2];
    CIOControls m_groups[2];
    unsigned m_numbers[kNumberCount] = {};
    bool m_shown = false;
};
