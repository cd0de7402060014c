#pragma once
// The multiple choice of graphic blocks: one of eight texts in a terminal
// font, text i while the register holds i; each choice may be made
// maneuverable so the operator can select it on the terminal. Its size
// follows from the font, the longest text and the frame; defaults, limits
// and checks come from the current terminal's multiple choice encoder.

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

class DGrMultipleChoice : public DGrDynText {
    DECLARE_SERIAL(DGrMultipleChoice)
    DECLARE_FIELD_LEVEL(DGrMultipleChoice, DGrDynText)
public:
    static constexpr int kChoices = 8;

    // The fields that ask the model's encoder; their rows are in DGrMultipleChoice.cpp.

    // The register whose value selects the text.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValueSystem>);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    ASKED_MEMBER(Frame, DFFrame);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);
    ASKED_TYPE(Text, DFMultiLangText);
    ASKED_TYPE(Man, DFMan);

    DGrMultipleChoice();
    DGrMultipleChoice(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    // PrintContents: both forms show all eight choices, empty ones too.
    DECLARE_ENCODED_KIND(DGrMultipleChoice, kKindGrMultipleChoice, "DiaGrMultipleChoice")

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    // The preview through the terminal's drawing, by the model's encoder.
    void Draw() override;
    int GetNameId() const override { return IDS_GR_MULTIPLE_CHOICE; }

    // ----- text geometry
    // The longest of the eight texts and, where the model sends a fixed
    // count, the "TEXT0" to "TEXT7" property texts; at most the encoder's
    // limit; 5 (the placeholder "MULTX") when all are empty.
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }
    // The count the model sends with the object; 0 where it sends none.
    int GetTransferCharCount() const;

    DFSecurityLevel m_SecurityLevel;
    // The list alternates Text_i and Man_i.
    TextField m_Text[kChoices];
    ManField m_Man[kChoices];

private:
    void ApplyDefaults();
};
