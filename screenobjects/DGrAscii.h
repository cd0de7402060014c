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
    // The fields that ask the model's encoder; their rows are in DGrAscii.cpp.

    // The first register of the string.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);

    DGrAscii();
    DGrAscii(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAscii, kKindGrAscii, "DiaGrAscii")
    // The address as every object gives it; where the cross reference asks
    // for every register an object spans, also the string's further
    // registers, as uses of IO.
    int AddIOReferences(IORefRange* range) override;

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_GR_ASCII; }

    // ----- text geometry: the positions, at least one
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    PositionField m_Positions;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};

class DGrLibText : public DGrDynText {
    DECLARE_SERIAL(DGrLibText)
    DECLARE_FIELD_LEVEL(DGrLibText, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrAscii.cpp.

    // The register whose value picks the text.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValueSystem>);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    ASKED_MEMBER(Frame, DFFrame);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);
    // The number of the library table.
    ASKED_MEMBER(No, DFNo);
    // 0: as long as the table's longest text.
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);
    // The range of text numbers the operator may choose from.
    ASKED_MEMBER(StartIndex, DUnsigned, "StartIndex");
    ASKED_MEMBER(EndIndex, DUnsigned, "EndIndex");

    DGrLibText();
    DGrLibText(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrLibText, kKindGrLibText, "DiaGrLibText")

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

    PositionField m_Positions;

private:
    void ApplyDefaults();
    // The description of table No of the project's message library; empty
    // without one.
    CString GetTableDescription() const;
};
