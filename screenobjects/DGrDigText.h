#pragma once
// The digital text of graphic blocks: one of two texts in a terminal font,
// the off text while its bit is 0 and the on text while it is 1; when
// maneuverable the operator switches the bit through it. Its size follows
// from the font, the longer text and the frame; defaults, limits and checks
// come from the current terminal's digital text encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/textgraphics.h"

class DGrDigText : public DGrDynText {
    DECLARE_SERIAL(DGrDigText)
    DECLARE_FIELD_LEVEL(DGrDigText, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrDigText.cpp.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_MEMBER(TextOff, DFMultiTextOff);
    ASKED_MEMBER(TextOn, DFMultiTextOn);
    ASKED_MEMBER(Man, DFMan);
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);

    DGrDigText();
    DGrDigText(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrDigText, kKindGrDigText, "DiaGrDigText")

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_GR_DIGITAL_TEXT; }

    // ----- text geometry
    // The longest of the two texts and the "TEXT_OFF"/"TEXT_ON" property
    // texts, at most the encoder's limit; 5 (the placeholder "DIGTX") when
    // all are empty.
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }
    // The count the model sends with the object; 0 where it sends none.
    int GetTransferCharCount() const;

    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
