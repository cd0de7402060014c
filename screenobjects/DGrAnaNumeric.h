#pragma once
// The analog numeric of graphic blocks: an analog controller value shown as
// Offset + Gain x value in a terminal font, with a fixed number of positions
// and decimals; when maneuverable the operator enters a new value through
// it. Its size follows from its font and its positions. Defaults, the
// fields a model has and every check come from the current terminal's
// analog numeric encoder.

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrAnaNumeric : public DGrDynText {
    DECLARE_SERIAL(DGrAnaNumeric)
    DECLARE_FIELD_LEVEL(DGrAnaNumeric, DGrDynText)
public:
    // The analog signal shown; printed with its datatype.
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
        int ShowsDatatype() const override { return 1; }
    };
    struct PositionField : DFPosition {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct MinValueField : DFMinValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct MaxValueField : DFMaxValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct OffsetField : DFOffset {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct GainField : DFGain {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct DecimalField : DFDecimal {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct ManField : DFMan {
        int IsSupportedByTerminal() const override;
    };
    struct AdjustField : DFTextAdjust {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct ZeroFillField : DBoolean {
        const char* GetKeyword() const override { return "ZeroFill"; }
        int IsSupportedByTerminal() const override;
    };
    // Also the object's foreground colour.
    struct TextColorField : DFTextColor {
        DDataField* Clone() const override { return new TextColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct BgColorField : DFBgColor {
        DDataField* Clone() const override { return new BgColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };

    DGrAnaNumeric();
    DGrAnaNumeric(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveEvent() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAnaNumeric; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAnaNumeric", page); }
    DBase* CreateSameType() const override { return new DGrAnaNumeric; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    void Draw() override;
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
    int GetNameId() const override { return IDS_GRAPHIC_ANALOG_NUMERIC; }

    // ----- text geometry: the positions, at least one
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    IOField m_IO;
    PositionField m_Positions;
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    OffsetField m_Offset;
    GainField m_Gain;
    DecimalField m_Decimals;
    ManField m_Man;
    AdjustField m_Adjust;
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    FrameField m_Frame;
    ZeroFillField m_ZeroFill;
    TextColorField m_TextColor;
    BgColorField m_BgColor;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
