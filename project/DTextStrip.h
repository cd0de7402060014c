#pragma once
#include "docmodel/ObjectKinds.h"
// A text strip: the printed label of one position of the terminal's front
// panel (beside its function keys and LEDs), with its number, a text of one
// or more lines, its font, colours and alignment. The project's strip list
// keeps only strips that differ from an empty one. Supported on every
// model; its check always passes.

#include "docmodel/DBase.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFLOGFONT.h"
#include "docmodel/DFRgb.h"

class DTextStrip : public DBase {
    DECLARE_SERIAL(DTextStrip)
public:
    static constexpr int KIND = kKindTextStrip;
    enum : int { Top = 1, Middle = 2, Bottom = 3 };

    struct NoField : DFNo {};
    struct AdjustField : DFTextAdjust {};
    struct TextLOGFONTField : DFLOGFONT {
        const char* GetKeyword() const override { return "TextLOGFONT"; }
    };
    struct ColorTextField : DFRgb {
        const char* GetKeyword() const override { return "ColorText"; }
    };
    struct ColorBgField : DFRgb {
        ColorBgField() : DFRgb("255,255,255") {}
        const char* GetKeyword() const override { return "ColorBg"; }
    };
    struct TextField : DFMultiString {
        const char* GetKeyword() const override { return "Text"; }
    };
    struct VertAdjustField : DEnumerated {
        const char* GetKeyword() const override { return "VertAdjust"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 3; }
        mutable int m_value = Top;
    };

    DTextStrip() { SetDefaults(); }
    explicit DTextStrip(int number);
    DTextStrip(const DTextStrip& other) : DTextStrip() { CopyFrom(&other); }

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    // No field at all while the difference report is on.
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void Serialize(CArchive& ar) override;
    void Reset() override;
    // The fields; the size is not computed again.
    void CopyFrom(const DBase* source) override;
    int GetTypeId() const override { return KIND; }
    // Same kind and equal fields; nothing goes to the verification list.
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DTextStrip; }

    // Number 0, left-aligned, black on white, no text; the font and the
    // vertical alignment keep their field defaults.
    void SetDefaults();
    // No text on a white background.
    int IsEmpty() const;

    NoField m_No;
    AdjustField m_Adjust;
    TextLOGFONTField m_TextLOGFONT;
    ColorTextField m_ColorText;
    ColorBgField m_ColorBg;
    TextField m_Text;
    VertAdjustField m_VertAdjust;
};
