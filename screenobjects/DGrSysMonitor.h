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
    // The fields that ask the model's encoder; their rows are in DGrSysMonitor.cpp.
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);

    DGrSysMonitor();

    // ----- document object operations
    // Verify: the encoder's check of the colours, then the check result.
    // PrintContents: one row with the name and the position, or the heading.
    DECLARE_ENCODED_KIND(DGrSysMonitor, kKindGrSysMonitor, "DiaGrSysMonitor")

    // ----- graphic object operations
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    void Draw() override;
    int GetNameId() const override { return IDS_SYSTEM_MONITOR; }
};
