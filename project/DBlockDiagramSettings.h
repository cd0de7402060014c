#pragma once
// How the block manager shows a project's blocks and the jump references
// between them, and how its editing commands behave: fonts and colours of
// the boxes and texts, which references are drawn and how, the zoom, and
// whether key fields and references go with the blocks. Settings of the
// editor kept with the project; nothing of them goes to the terminal.

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DFLOGFONT.h"
#include "docmodel/DFRgb.h"
#include "docmodel/ObjectKinds.h"

class DBlockDiagramSettings : public DBase {
    DECLARE_SERIAL(DBlockDiagramSettings)
public:
    static constexpr int KIND = kKindBlockDiagramSettings;

#define PNF_DIAGRAM_FIELD(name, base, key)                                                                             \
    struct name##Field : base {                                                                                        \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_DIAGRAM_FIELD(BlockNameLOGFONT, DFLOGFONT, "BlockNameLOGFONT");
    PNF_DIAGRAM_FIELD(BlockNoLOGFONT, DFLOGFONT, "BlockNoLOGFONT");
    PNF_DIAGRAM_FIELD(Block3DLook, DBoolean, "Block3DLook");
    PNF_DIAGRAM_FIELD(BlockDrawName, DBoolean, "BlockDrawName");
    PNF_DIAGRAM_FIELD(BlockDrawNo, DBoolean, "BlockDrawNo");
    PNF_DIAGRAM_FIELD(BlockDrawIO, DBoolean, "BlockDrawIO");
    PNF_DIAGRAM_FIELD(ColorBlockGraph, DFRgb, "ColorBlockGraph");
    PNF_DIAGRAM_FIELD(ColorBlockText, DFRgb, "ColorBlockText");
    PNF_DIAGRAM_FIELD(ColorBlockSystem, DFRgb, "ColorBlockSystem");
    PNF_DIAGRAM_FIELD(ColorBlockPseudo, DFRgb, "ColorBlockPseudo");
    PNF_DIAGRAM_FIELD(ColorBlockTextName, DFRgb, "ColorBlockTextName");
    // The number texts' colour is filed under the name texts' key, right
    // after it; the reader gives the second such line to this field.
    PNF_DIAGRAM_FIELD(ColorBlockTextNo, DFRgb, "ColorBlockTextName");
    PNF_DIAGRAM_FIELD(RefDrawToHigher, DBoolean, "RefDrawToHigher");
    PNF_DIAGRAM_FIELD(RefDrawToSame, DBoolean, "RefDrawToSame");
    PNF_DIAGRAM_FIELD(RefDrawToLower, DBoolean, "RefDrawToLower");
    PNF_DIAGRAM_FIELD(Ref3DLook, DBoolean, "Ref3DLook");
    PNF_DIAGRAM_FIELD(RefDrawStraight, DBoolean, "RefDrawStraight");
    PNF_DIAGRAM_FIELD(ColorRefText, DFRgb, "ColorRefText");
    PNF_DIAGRAM_FIELD(EditInsertKeyField, DBoolean, "EditInsertKeyField");
    PNF_DIAGRAM_FIELD(EditDelKeyField, DBoolean, "EditDelKeyField");
    PNF_DIAGRAM_FIELD(EditDelRef, DBoolean, "EditDelRef");
    PNF_DIAGRAM_FIELD(Scale, DUnsigned, "Scale");
    PNF_DIAGRAM_FIELD(OpenNewBlock, DBoolean, "OpenNewBlock");
#undef PNF_DIAGRAM_FIELD

    // The defaults (the current terminal decides whether key fields are
    // inserted; without one they are).
    DBlockDiagramSettings();

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DBlockDiagramSettings; }
    int Verify(void*) override { return 1; }

    // While a comparison reports its differences the settings have no
    // fields: the terminal holds none of them.
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    // Every setting but the two fonts back to its default.
    void Reset() override;
    void SetDefaults();

    BlockNameLOGFONTField m_BlockNameLOGFONT;
    BlockNoLOGFONTField m_BlockNoLOGFONT;
    Block3DLookField m_Block3DLook;
    BlockDrawNameField m_BlockDrawName;
    BlockDrawNoField m_BlockDrawNo;
    BlockDrawIOField m_BlockDrawIO;
    ColorBlockGraphField m_ColorBlockGraph;
    ColorBlockTextField m_ColorBlockText;
    ColorBlockSystemField m_ColorBlockSystem;
    ColorBlockPseudoField m_ColorBlockPseudo;
    ColorBlockTextNameField m_ColorBlockTextName;
    ColorBlockTextNoField m_ColorBlockTextNo;
    RefDrawToHigherField m_RefDrawToHigher;
    RefDrawToSameField m_RefDrawToSame;
    RefDrawToLowerField m_RefDrawToLower;
    Ref3DLookField m_Ref3DLook;
    RefDrawStraightField m_RefDrawStraight;
    ColorRefTextField m_ColorRefText;
    EditInsertKeyFieldField m_EditInsertKeyField;
    EditDelKeyFieldField m_EditDelKeyField;
    EditDelRefField m_EditDelRef;
    ScaleField m_Scale;
    OpenNewBlockField m_OpenNewBlock;
};
