#pragma once
// The TCP/IP command prompt of graphic blocks: a console of Columns x Rows
// character cells in a fixed terminal font, optionally framed, in which the
// terminal's operator types network commands; on touch terminals a row of
// four accelerator keys with the project's texts may follow. Its pixel size
// comes from the font, the cell counts, the frame and the key row; the user
// resizes it by choosing a rectangle, which chooses the font. Defaults, the
// fields a model has and every check come from the current terminal's
// prompt encoder. It has no I/O of its own.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/diagramtables.h"

class DGrTCPIPCmdPrompt : public DGrDynTextFixedFont {
    DECLARE_SERIAL(DGrTCPIPCmdPrompt)
    DECLARE_FIELD_LEVEL(DGrTCPIPCmdPrompt, DGrDynTextFixedFont)
public:
    static constexpr int kAccKeys = 4;

    // The fields that ask the model's encoder; their rows are in DGrTCPIPCmdPrompt.cpp.

    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);
    ASKED_MEMBER(Rows, DUnsigned, "Rows");
    ASKED_MEMBER(Columns, DUnsigned, "Columns");
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(EnableAccKeys, DBoolean, "EnableAccKeys");
    // The text of one accelerator key; "AccTextField_n" in the file.
    ASKED_TYPE(AccText, DString, "AccTextField");

    DGrTCPIPCmdPrompt();

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    // The encoder's check, then the check result.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrTCPIPCmdPrompt, kKindGrTCPIPCmdPrompt, "CDiaGrTCPIPCmdPrompt")
    int RemoveUnsupported(int apply) override;
    // The prompt is left out of the documentation.
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    // ----- graphic object operations
    int GetWidth() const override;
    int GetHeight() const override;
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    int GetNameId() const override { return IDS_TCPIP_CMD_PROMPT; }
    int GetFrame() const override { return m_Frame.GetValue(); }

    AccTextField m_AccText[kAccKeys];
};
