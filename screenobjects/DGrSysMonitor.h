#pragma once
// The system monitor of graphic blocks: the area where the terminal shows
// its own system messages at run time. The terminal models put one into
// the system monitor block they make; its size is fixed by the current
// terminal's system monitor encoder, and only its two colours are set by
// the user. It has no I/O and no dynamics.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/diagramtables.h"

class DGrSysMonitor : public DGrDynFixSize {
    DECLARE_SERIAL(DGrSysMonitor)
    DECLARE_FIELD_LEVEL(DGrSysMonitor, DGrDynFixSize)
public:
    // The fields that ask the model's encoder: rows of kAsks (DGrSysMonitor.cpp).
    enum AskRow : int { AskBgColor, AskTextColor, AskCount };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrSysMonitor, Row, Key, Final>;

    using BgColorField = Asked<DFBgColor, AskBgColor>;
    // Also the object's foreground colour.
    using TextColorField = Asked<DFTextColor, AskTextColor>;

    DGrSysMonitor();

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    // The encoder's check of the colours, then the check result.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrSysMonitor, kKindGrSysMonitor, "DiaGrSysMonitor")
    int RemoveUnsupported(int apply) override;
    // One row with the name and the position, or the heading.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    int GetNameId() const override { return IDS_SYSTEM_MONITOR; }

    BgColorField m_BgColor;
    TextColorField m_TextColor;
};
