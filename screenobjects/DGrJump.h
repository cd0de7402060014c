#pragma once
// The jump button of graphic blocks: touched or selected on the terminal it
// switches the display to another block, named by its number, and shows a
// text in a terminal font. It carries no controller address. Its width
// follows from the font, the character count and the frame; defaults,
// limits and checks come from the current terminal's jump encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/textgraphics.h"

class DGrJump : public DGrDynText {
    DECLARE_SERIAL(DGrJump)
    DECLARE_FIELD_LEVEL(DGrJump, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrJump.cpp.

    // The target block; every number is accepted, an absent block too.
    ASKED_MEMBER(BlockNo, DFBlockNo);
    // The fewest character positions of the button.
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    ASKED_MEMBER(Frame, DFFrame);
    // Its length is checked by the object's verification.
    ASKED_MEMBER(Text, DFMultiLangText);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);

    DGrJump();
    DGrJump(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: the encoder's check and the check result; there is no address.
    DECLARE_ENCODED_KIND(DGrJump, kKindGrJump, "DiaGrJump")
    // The jump from the holding graphic block to BlockNo (reference kind 1).
    int CollectBlockRefs(BlockDiagram* diagram) override;

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_GR_JUMP; }

    // ----- text geometry
    // The longest of the text and the "TEXT" property texts, at least the
    // positions (and 1), at most the encoder's text limit.
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }
    // The count the model sends with the object; 0 where it sends none.
    int GetTransferCharCount() const;
    // The digits of a target number the property sheet takes; 0 without
    // the encoder.
    int GetMaxBlockNoLength() const;

    PositionField m_Positions;

private:
    void ApplyDefaults();
    // The "Name" of block BlockNo; empty when there is none.
    CString GetTargetName() const;
};
