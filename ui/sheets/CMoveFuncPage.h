#pragma once
// The "Move" tab of an object's dynamics: the object travels between two
// positions as a horizontal and a vertical signal change. Hidden, the
// page commits, so that the other tabs see the move function as it is
// now (the size page locks the origin while the object moves).

#include "ui/sheets/CSignalPairFuncPage.h"

class DMoveFunc;
class DSizeFunc;

class CMoveFuncPage : public CSignalPairFuncPage {
    DECLARE_DYNAMIC(CMoveFuncPage)
public:
    enum : UINT { IDD = 565 };
    // The number edits, in the order of the function's fields.
    enum : int {
        IDC_X1 = IDC_NUMBER_FIRST,
        IDC_Y1,
        IDC_X2,
        IDC_Y2,
        IDC_VAL_LOW_X,
        IDC_VAL_HIGH_X,
        IDC_VAL_LOW_Y,
        IDC_VAL_HIGH_Y,
    };

    CMoveFuncPage(UINT tabTextId, DBase* edited);

    void LoadFunction() override;
    void OnShowWindow(BOOL show, UINT status) override;

    DMoveFunc* GetMoveFunction() const;
    // The first size function of the container the page edits.
    DSizeFunc* GetSizeFunction() const;

protected:
    int canHaveFunction() const override;
    int isPageFunction(const DBase* child) const override;
    DFunc* createFunction() const override;
    DUnsigned* numberField(int index) const override;
    DIOValue* signalField(int axis) const override;
    int verifyFunction(DDataField*& offending) override;
    void setDefaults() override;
    void functionCreated() override;
    void functionDeleted() override;
};
