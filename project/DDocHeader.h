#pragma once
// The drawing header of the printed project documentation: the texts of its
// box (twelve free texts, drawing number, dates, signature, controller
// program, project data) and the file of the logo drawn in its corner.

#include "docmodel/DBase.h"
#include "docmodel/ObjectKinds.h"

class CPrintFormatter;

class DDocHeader : public DBase {
    DECLARE_SERIAL(DDocHeader)
public:
    static constexpr int KIND = kKindDocHeader;
    static constexpr int kFreeTexts = 12;
    // The box is this many character units wide.
    static constexpr int kBoxUnits = 76;

    // One text of the header under its own key, at most maxLength
    // characters (0: any length).
    class TextField : public DString {
    public:
        TextField(const char* key, int maxLength) : m_key(key), m_maxLength(maxLength) {}
        const char* GetKeyword() const override { return m_key; }
        int GetMaxLength() const override { return m_maxLength; }

    private:
        const char* m_key;
        int m_maxLength;
    };

    DDocHeader() = default;

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DDocHeader; }
    // The terminal does not hold the header: while a comparison reports its
    // differences, the header has no fields to compare.
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    // Every text empty; the logo file stays.
    void Reset() override;

    // Draws the header box on the formatter's current page: the large box
    // of eight lines on the first page, the two-line box on every other.
    void DrawHeader(CPrintFormatter* formatter);

    TextField m_Text[kFreeTexts] = {{"Text1", 16}, {"Text2", 16},  {"Text3", 16},  {"Text4", 16},
                                    {"Text5", 16}, {"Text6", 16},  {"Text7", 16},  {"Text8", 16},
                                    {"Text9", 16}, {"Text10", 16}, {"Text11", 16}, {"Text12", 16}};
    TextField m_DrawNo{"DrawNo", 19};
    TextField m_Date{"Date", 14};
    TextField m_RevDate{"RevDate", 14};
    TextField m_RevNo{"RevNo", 14};
    TextField m_Sign{"Sign", 14};
    TextField m_PLCProgram{"PLCProgram", 16};
    TextField m_Project{"Project", 30};
    TextField m_System{"System", 13};
    TextField m_Type{"Type", 13};
    TextField m_Page{"Page", 13};
    TextField m_Logo{"Logo", 0};

private:
    void DrawLogo(CPrintFormatter* formatter, int left, int top, int right, int bottom);
};
