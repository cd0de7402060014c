#pragma once
// The key box of graphic blocks: a column of equal key positions at a fixed
// place of the screen, beside the terminal's keys. Its height is always a
// whole number of positions, each as high as the terminal model makes one
// key. On a terminal with touch keys and no key boxes it turns into a
// column of touch keys. Defaults, limits, the rectangle rule and checks
// come from the current terminal's key-box encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/keysandsymbols.h"

class DGrKeyBox : public DGrDynFreeSize {
    DECLARE_SERIAL(DGrKeyBox)
    DECLARE_FIELD_LEVEL(DGrKeyBox, DGrDynFreeSize)
public:
    // The fields that ask the model's encoder; their rows are in DGrKeyBox.cpp.

    // Where the model has key boxes and a colour display.
    ASKED_MEMBER(BgColor, DFBgColor);
    // The number of key positions.
    ASKED_MEMBER(Positions, DFPosition);

    DGrKeyBox();

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    // The encoder's check and the check result.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrKeyBox, kKindGrKeyBox, "DiaGrKeyBox")
    // On a terminal with touch keys and without key boxes a key box in a
    // block or group leaves a touch key per position as its replacement.
    int RemoveUnsupported(int apply) override;
    // The key box has no documentation lines.
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    // ----- graphic object operations
    // With the encoder the height of the positions, else the stored one.
    int GetHeight() const override;
    void GetRect(DRect& out) const override;
    // Whole positions, at least 10 pixels wide (the encoder's rule).
    void SetRect(const DRect& r) override;
    void Draw() override;
    int IsStatic() const override { return 1; }
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    int GetNameId() const override { return IDS_KEY_BOX; }

    // ----- key positions
    // The height of one position; 0 without the encoder.
    int GetPositionHeight() const;
    // The centre of position n (0 at the top): x + width / 2 and
    // n * position height + y + position height / 2. 0 without the encoder.
    int GetPositionCenter(int n, DPoint& out) const;
    // The graphic object's own rectangle rule, for the encoder's fit.
    void StoreRect(const DRect& r) { DGrDynFreeSize::SetRect(r); }
};
