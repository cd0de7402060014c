#pragma once
// The two graphic text objects whose text the controller chooses. The
// ASCII object shows a string held in consecutive registers, two characters
// a register, and when maneuverable lets the operator type a new one. The
// message shows one text of a table of the project's message library, the
// text whose index a register holds. Both are sized from their font and
// character count; defaults, limits and checks come from the current
// terminal's encoders.

#include "docmodel/AskedField.h"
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
    // The fields that ask the model's encoder: rows of kAsks (DGrAscii.cpp).
    enum AskRow : int { AskIO, AskPosition, AskMan, AskFrame, AskAdjust, AskTextColor, AskBgColor, AskCount };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAscii, Row, Key, Final>;

    // The first register of the string.
    using IOField = Asked<DisplayedAddress<DIOValue>, AskIO>;
    using PositionField = Asked<DFPosition, AskPosition>;
    using ManField = Asked<DFMan, AskMan>;
    using FrameField = Asked<DFFrame, AskFrame>;
    using AdjustField = Asked<DFTextAdjust, AskAdjust>;
    // Also the object's foreground colour.
    using TextColorField = Asked<DFTextColor, AskTextColor>;
    using BgColorField = Asked<DFBgColor, AskBgColor>;

    DGrAscii();
    DGrAscii(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesAll; }
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrAscii, kKindGrAscii, "DiaGrAscii")
    int RemoveUnsupported(int apply) override;
    // The address as every object gives it; where the cross reference asks
    // for every register an object spans, also the string's further
    // registers, as uses of IO.
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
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
    // The fields that ask the model's encoder: rows of kAsks (DGrAscii.cpp).
    enum AskRow : int {
        AskIO,
        AskAdjust,
        AskFrame,
        AskTextColor,
        AskBgColor,
        AskNo,
        AskPosition,
        AskSecurityLevel,
        AskStartIndex,
        AskEndIndex,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrLibText, Row, Key, Final>;

    // The register whose value picks the text.
    using IOField = Asked<DisplayedAddress<DIOValueSystem>, AskIO>;
    using AdjustField = Asked<DFTextAdjust, AskAdjust>;
    using FrameField = Asked<DFFrame, AskFrame>;
    // Also the object's foreground colour.
    using TextColorField = Asked<DFTextColor, AskTextColor>;
    using BgColorField = Asked<DFBgColor, AskBgColor>;
    // The number of the library table.
    using NoField = Asked<DFNo, AskNo>;
    // 0: as long as the table's longest text.
    using PositionField = Asked<DFPosition, AskPosition>;
    using SecurityLevelField = Asked<DFSecurityLevel, AskSecurityLevel>;
    // The range of text numbers the operator may choose from.
    using StartIndexField = Asked<DUnsigned, AskStartIndex, "StartIndex">;
    using EndIndexField = Asked<DUnsigned, AskEndIndex, "EndIndex">;

    DGrLibText();
    DGrLibText(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesAll; }
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrLibText, kKindGrLibText, "DiaGrLibText")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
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
