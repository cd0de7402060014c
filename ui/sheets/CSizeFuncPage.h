#pragma once
// The "Size" tab of an object's dynamics: the object's width and height
// follow two signals, and one corner, the origin, stays in place. While
// the object also moves, the origin is the upper-left corner: shown, the
// page then checks "UpperLeft" and disables the other three corners.

#include "ui/sheets/CSignalPairFuncPage.h"

class DMoveFunc;
class DSizeFunc;

class CSizeFuncPage : public CSignalPairFuncPage {
    DECLARE_DYNAMIC(CSizeFuncPage)
public:
    enum : UINT { IDD = 564 };
    // The number edits, in the order of the function's fields, and the
    // origin radios, lower left, upper left, upper right and lower right
    // (radio index 0 to 3, Origin 1 to 4).
    enum : int {
        IDC_MIN_X = IDC_NUMBER_FIRST,
        IDC_MIN_Y,
        IDC_MAX_X,
        IDC_MAX_Y,
        IDC_VAL_LOW_X,
        IDC_VAL_HIGH_X,
        IDC_VAL_LOW_Y,
        IDC_VAL_HIGH_Y,
        IDC_ORIGIN_LOWER_LEFT = 1670,
        IDC_ORIGIN_UPPER_LEFT,
        IDC_ORIGIN_UPPER_RIGHT,
        IDC_ORIGIN_LOWER_RIGHT,
    };

    CSizeFuncPage(UINT tabTextId, DBase* edited);

    void DoDataExchange(CDataExchange* dx) override;
    // 10: the origin.
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void LoadFunction() override;
    void OnShowWindow(BOOL show, UINT status) override;

    DSizeFunc* GetSizeFunction() const;
    // The container's move function; with one, the size function (if
    // any) is locked to the upper-left origin.
    DMoveFunc* FindMoveFunction();
    // The checked origin radio, -1 for none.
    int GetOriginIndex() const { return m_origin; }

protected:
    int canHaveFunction() const override;
    int isPageFunction(const DBase* child) const override;
    DFunc* createFunction() const override;
    DUnsigned* numberField(int index) const override;
    DIOValue* signalField(int axis) const override;
    int verifyFunction(DDataField*& offending) override;
    void setDefaults() override;
    void functionDeleted() override { setDefaults(); }
    bool isHorizontalButton(int id) const override;

private:
    int m_origin = 0;
    int m_lastOriginLock = 0;
};
