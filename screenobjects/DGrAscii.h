#pragma once
// The two graphic text objects whose text the controller chooses. The
// ASCII object shows a string held in consecutive registers, two characters
// a register, and when maneuverable lets the operator type a new one. The
// message shows one text of a table of the project's message library, the
// text whose index a register holds. Both are sized from their font and
// character count; defaults, limits and checks come from the current
// terminal's encoders.

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/textgraphics.h"

class DGrAscii : public DGrDynText {
    DECLARE_SERIAL(DGrAscii)
    DECLARE_FIELD_LEVEL(DGrAscii, DGrDynText)
public:
    // The first register of the string.
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
    };
    struct PositionField : DFPosition {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct ManField : DFMan {
        int IsSupportedByTerminal() const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct AdjustField : DFTextAdjust {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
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

    DGrAscii();
    DGrAscii(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveEvent() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAscii; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAscii", page); }
    DBase* CreateSameType() const override { return new DGrAscii; }
    int RemoveUnsupported(int apply) override;
    // The address as every object gives it; where the cross reference asks
    // for every register an object spans, also the string's further
    // registers, as uses of IO.
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_GR_ASCII; }

    // ----- text geometry: the positions, at least one
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    IOField m_IO;
    PositionField m_Positions;
    ManField m_Man;
    FrameField m_Frame;
    AdjustField m_Adjust;
    TextColorField m_TextColor;
    BgColorField m_BgColor;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};

class DGrLibText : public DGrDynText {
    DECLARE_SERIAL(DGrLibText)
    DECLARE_FIELD_LEVEL(DGrLibText, DGrDynText)
public:
    // The register whose value picks the text.
    struct IOField : DIOValueSystem {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
    };
    struct AdjustField : DFTextAdjust {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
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
    // The number of the library table.
    struct NoField : DFNo {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // 0: as long as the table's longest text.
    struct PositionField : DFPosition {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct SecurityLevelField : DFSecurityLevel {
        int IsSupportedByTerminal() const override;
    };
    // The range of text numbers the operator may choose from.
    struct StartIndexField : DUnsigned {
        const char* GetKeyword() const override { return "StartIndex"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct EndIndexField : DUnsigned {
        const char* GetKeyword() const override { return "EndIndex"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };

    DGrLibText();
    DGrLibText(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveEvent() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrLibText; }
    int EditProperties(int page) override { return EditInSheet("DiaGrLibText", page); }
    DBase* CreateSameType() const override { return new DGrLibText; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;

    // ----- text geometry
    // Positions when it is not 0; else the longest text of library table
    // No, and 1 without such a table or with only empty texts.
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    IOField m_IO;
    AdjustField m_Adjust;
    FrameField m_Frame;
    TextColorField m_TextColor;
    BgColorField m_BgColor;
    NoField m_No;
    PositionField m_Positions;
    SecurityLevelField m_SecurityLevel;
    StartIndexField m_StartIndex;
    EndIndexField m_EndIndex;

private:
    void ApplyDefaults();
    // The description of table No of the project's message library; empty
    // without one.
    CString GetTableDescription() const;
};
