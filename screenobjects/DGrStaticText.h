#pragma once
// A fixed line of text on a graphic block: one text in the project's
// languages, in a terminal font, with a text colour and, where the model
// offers them, a background, a frame and an alignment. Its size follows
// from the font and a character count that also covers the longest text a
// "TEXT" property can show. The editor repeats a static text as a numbered
// series by counting on the number at the end of its text.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/graphicobjects.h"

class DGrStaticText : public DGrDynText {
    DECLARE_SERIAL(DGrStaticText)
    DECLARE_FIELD_LEVEL(DGrStaticText, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrStaticText.cpp.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    ASKED_MEMBER(Text, DFMultiLangText);

    DGrStaticText();

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrStaticText, kKindGrStaticText, "DiaGrText")
    int RemoveUnsupported(int apply) override;
    // A static text has no lines of its own in the documentation.
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    // ----- graphic object operations
    int IsStatic() const override { return 1; }
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_STATIC_TEXT; }
    // The position stepped as the rule of every object (one pixel further
    // from the right and bottom edges) and the number at the end of the
    // text counted on; null when the texts' prefixes differ or a number
    // does not fit in 32 bits.
    DGrObject* CreateNextInSeries(DGrObject* previous, DGrObject* current, bool& reserved, bool& clamped) override;

    // ----- text geometry
    // The longer of the text and the longest property text, at most the
    // encoder's limit and, framed, at most what the frame leaves room for.
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    // The character count where the model aligns the text, else 0.
    int GetAlignedCharCount() const;
    // The characters the property sheet lets the user type: the encoder's
    // limit, for a fixed font also no more than fit across the display.
    int GetMaxTextLength() const;
    // The longest text a "TEXT" property of the dynamics can put in.
    int GetLongestPropertyText() const;
};
