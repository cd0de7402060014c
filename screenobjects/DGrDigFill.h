#pragma once
// The digital fill of graphic blocks: a fixed-size point object from which
// the terminal fills the enclosed area, with the off colour (pattern) while
// its bit is 0 and the on colour while it is 1. Its encoder gives its
// defaults, checks its fields and draws its marker.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/graphicobjects.h"

class DGrDigFill : public DGrDynFixSize {
    DECLARE_SERIAL(DGrDigFill)
    DECLARE_FIELD_LEVEL(DGrDigFill, DGrDynFixSize)
public:
    // The fields that ask the model's encoder; their rows are in DGrDigFill.cpp.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_MEMBER(Pattern, DFPattern);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(OffColor, DFColor, "OffColor");
    ASKED_MEMBER(OnColor, DFColor, "OnColor");

    DGrDigFill();
    DGrDigFill(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrDigFill, kKindGrDigFill, "DiaGrDigFill")

    // ----- graphic object operations: the fill point with a 5 x 5 marker
    bool IntersectsRect(const DRect& r) const override;
    bool IntersectsRect(int left, int top, int right, int bottom) const override;
    bool HitTest(const DPoint& p) const override { return HitTest(p.x, p.y); }
    bool HitTest(int x, int y) const override;
    void Draw() override;
    bool GetHandle(int index, int& cursorKind, DPoint& position) const override;
    int GetPattern(DFPattern& out) const override;
    int SetPattern(const DFPattern& pattern) override;
    void GetDrawRect(DRect& out) const override;
    int GetNameId() const override { return IDS_DIGITAL_FILL; }

    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
