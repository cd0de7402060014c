#pragma once
// The slider of graphic blocks: an analog controller value shown as the
// position of a button on a scaled track, upwards or to the right; when
// maneuverable the operator moves the button to write a new value. A
// free-size object whose defaults, fields on a model, checks and smallest
// size come from the current terminal's slider encoder.

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrAnaSlide : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaSlide)
    DECLARE_FIELD_LEVEL(DGrAnaSlide, DGrDynFontFreeSize)
public:
    enum : int { Up = 1, Right = 2 };

    // The analog signal; printed with its datatype.
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
        int ShowsDatatype() const override { return 1; }
    };
    struct MinValueField : DFMinValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct MaxValueField : DFMaxValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct DirectionField : DFDirection {
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 2; }
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
        mutable int m_value = Up;
    };
    struct ManField : DFMan {
        int IsSupportedByTerminal() const override;
    };
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    struct ScaleDivField : DFScaleDiv {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct ScaleTicField : DFScaleTic {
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
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct BgColorField : DFBgColor {
        DDataField* Clone() const override { return new BgColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // Also the object's foreground colour.
    struct ScaleColorField : DFScaleColor {
        DDataField* Clone() const override { return new ScaleColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct ButtonColorField : DFColor {
        const char* GetKeyword() const override { return "ButtonColor"; }
        DDataField* Clone() const override { return new ButtonColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };

    DGrAnaSlide();
    DGrAnaSlide(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveEvent() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAnaSlide; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAnaSlide", page); }
    DBase* CreateSameType() const override { return new DGrAnaSlide; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    // The encoder draws the preview.
    void Draw() override;
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
    int GetNameId() const override { return IDS_SLIDE; }

    IOField m_IO;
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    DirectionField m_Direction;
    ManField m_Man;
    ScaleDivField m_ScaleDiv;
    ScaleTicField m_ScaleTic;
    OffsetField m_Offset;
    GainField m_Gain;
    FrameField m_Frame;
    BgColorField m_BgColor;
    ScaleColorField m_ScaleColor;
    ButtonColorField m_ButtonColor;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
