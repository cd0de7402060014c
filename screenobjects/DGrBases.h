#pragma once
// The abstract bases between the graphic object and the graphic kinds. Each
// decides how its subtree holds its size (computed from font and text,
// stored freely, stored but fixed, an optional symbol scaling, square, or
// the signed extent of a primitive shape) and which shared fields it has.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFixedFont.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFKeywordTypes.h"
#include "screenobjects/DGrObject.h"

#include <initializer_list>

// Objects that can be bound to controller I/O. No fields of its own.
class DGrDynamic : public DGrObject {
    DECLARE_DYNAMIC(DGrDynamic)
public:
    DGrDynamic() = default;
    DGrDynamic(int x, int y) : DGrObject(x, y) {}
};

// Text objects: the size follows from the font and the text.
class DGrDynText : public DGrDynamic {
    DECLARE_DYNAMIC(DGrDynText)
    DECLARE_FIELD_LEVEL(DGrDynText, DGrDynamic)
public:
    // The font asks the model's encoder; its row is in DGrBases.cpp.
    ASKED_TYPE(Font, DFFont);

    DGrDynText();
    DGrDynText(int x, int y);

    void SetWidth(int) override {}
    int GetWidth() const override;
    void SetHeight(int) override {}
    int GetHeight() const override;
    // The edges from one measure of the text for width and height alike.
    int GetBottomRight(DPoint& out) const override;
    void GetRect(DRect& out) const override;
    void SetRect(const DRect& r) override;
    void SetCorners(DPoint p1, DPoint p2) override;
    int IsTextObject() const override { return 1; }
    int GetFont(DFFont& out) const override;
    int SetFont(const DFFont& font) override;
    int SetFontNoRefit(const DFFont& font) override;
    int RefitRect() override;

    virtual int GetCharCount() const { return 1; }
    virtual int GetRowCount() const { return 1; }
    virtual int GetFrame() const { return 0; }

    int GetTextOffsetX() const;
    int GetTextOffsetY() const;

    // The longest text that a property of the dynamics named one of names
    // can put in: a digital property's off and on values, an analog
    // property's length where its address is a string register.
    int GetLongestPropertyText(std::initializer_list<const char*> names) const;

    FontField m_Font;

protected:
    // GetWidth and GetHeight at once: the text encoder measures the text
    // once. A kind that measures itself otherwise answers its own two.
    virtual void GetExtent(int& width, int& height) const;
};

// The longest text that a property of the object's dynamics named one of
// names can put in (see DGrDynText::GetLongestPropertyText).
int LongestPropertyText(const DBase* object, std::initializer_list<const char*> names);

// Objects whose size the user sets freely; 50 x 50 when new.
class DGrDynFreeSize : public DGrDynamic {
    DECLARE_DYNAMIC(DGrDynFreeSize)
    DECLARE_FIELD_LEVEL(DGrDynFreeSize, DGrDynamic)
public:
    DGrDynFreeSize();
    DGrDynFreeSize(int x, int y);

    void SetWidth(int w) override { m_xSize.SetValue(w); }
    int GetWidth() const override { return m_xSize.GetValue(); }
    void SetHeight(int h) override { m_ySize.SetValue(h); }
    int GetHeight() const override { return m_ySize.GetValue(); }
    int IsFreeSize() const override { return 1; }

    XSizeField m_xSize;
    YSizeField m_ySize;
};

// The free-size instruments; their font is kept but never used.
class DGrDynFontFreeSize : public DGrDynFreeSize {
    DECLARE_DYNAMIC(DGrDynFontFreeSize)
    DECLARE_FIELD_LEVEL(DGrDynFontFreeSize, DGrDynFreeSize)
public:
    // The font asks the model's encoder; its row is in DGrBases.cpp.
    ASKED_TYPE(Font, DFFont);

    DGrDynFontFreeSize() = default;
    DGrDynFontFreeSize(int x, int y) : DGrDynFreeSize(x, y) {}

    FontField m_Font;
};

// Square objects: either side sets both.
class DGrSquareSize : public DGrDynFreeSize {
    DECLARE_DYNAMIC(DGrSquareSize)
public:
    DGrSquareSize() = default;
    DGrSquareSize(int x, int y) : DGrDynFreeSize(x, y) {}

    void SetWidth(int w) override;
    void SetHeight(int h) override;
    void SetRect(const DRect& r) override;
};

// Objects whose size their kind sets; the user cannot change it.
class DGrDynFixSize : public DGrDynamic {
    DECLARE_DYNAMIC(DGrDynFixSize)
    DECLARE_FIELD_LEVEL(DGrDynFixSize, DGrDynamic)
public:
    DGrDynFixSize() = default;
    DGrDynFixSize(int x, int y) : DGrDynamic(x, y) {}

    void SetWidth(int) override {}
    int GetWidth() const override { return m_xSize.GetValue(); }
    void SetHeight(int) override {}
    int GetHeight() const override { return m_ySize.GetValue(); }
    int IsFixedSize() const override { return 1; }

    XSizeField m_xSize;
    YSizeField m_ySize;

protected:
    // The point objects (the fills) are handled by the 5 x 5 pixel square
    // round their position: its hit test, its eight handles, its overlap.
    bool HitsPointSquare(int x, int y) const;
    bool GetPointSquareHandle(int index, int& cursorKind, DPoint& position) const;
    bool PointSquareIntersects(const DRect& r) const;
};

// Symbol objects: the size at which the symbol is shown (0 = its own).
class DGrDynResize : public DGrDynamic {
    DECLARE_DYNAMIC(DGrDynResize)
    DECLARE_FIELD_LEVEL(DGrDynResize, DGrDynamic)
public:
    DGrDynResize() = default;
    DGrDynResize(int x, int y) : DGrDynamic(x, y) {}

    // Fixed unless the terminal can show symbols at another size.
    int IsFixedSize() const override;

    virtual void SetXSize(int v) { m_xSize.SetValue(v); }
    virtual int GetXSize() const { return m_xSize.GetValue(); }
    virtual void SetYSize(int v) { m_ySize.SetValue(v); }
    virtual int GetYSize() const { return m_ySize.GetValue(); }

    XSizeField m_xSize;
    YSizeField m_ySize;
};

// Text objects of the fixed terminal fonts.
class DGrDynTextFixedFont : public DGrDynamic {
    DECLARE_DYNAMIC(DGrDynTextFixedFont)
    DECLARE_FIELD_LEVEL(DGrDynTextFixedFont, DGrDynamic)
public:
    // The font asks the model's encoder; its row is in DGrBases.cpp.
    ASKED_TYPE(Font, DFFixedFont);

    DGrDynTextFixedFont();
    DGrDynTextFixedFont(int x, int y);

    int GetWidth() const override;
    int GetHeight() const override;
    void SetRect(const DRect& r) override;
    void SetCorners(DPoint p1, DPoint p2) override;
    int IsTextObject() const override { return 1; }

    virtual int GetCharCount() const { return 1; }
    virtual int GetFrame() const { return 0; }

    const DFFixedFont& GetFixedFont() const { return m_Font; }
    int SetFixedFont(const DFFixedFont& font);

    FontField m_Font;
};

// Lines, rectangles, ellipses and arcs: a signed extent, line width,
// pattern and foreground colour.
class DGrPrimitive : public DGrObject {
    DECLARE_DYNAMIC(DGrPrimitive)
    DECLARE_FIELD_LEVEL(DGrPrimitive, DGrObject)
public:
    // The fields that ask the model's encoder; their rows are in DGrBases.cpp.
    ASKED_MEMBER(Pattern, DFPattern);
    ASKED_MEMBER(FgColor, DFFgColor);

    DGrPrimitive();
    DGrPrimitive(int x, int y, int xSize, int ySize);

    // The argument is the left (top) edge; the stored x of a shape drawn
    // right to left is its start point.
    void SetX(int v) override;
    void SetY(int v) override;
    void SetWidth(int w) override { m_xSize.SetValue(w); }
    int GetWidth() const override { return m_xSize.GetValue(); }
    void SetHeight(int h) override { m_ySize.SetValue(h); }
    int GetHeight() const override { return m_ySize.GetValue(); }
    int IsPrimitive() const override { return 1; }
    int IsStatic() const override { return 1; }
    int GetPattern(DFPattern& out) const override;
    int GetLineWidth(DFLineWidth& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetPattern(const DFPattern& p) override;
    int SetLineWidth(const DFLineWidth& w) override;
    int SetFgColor(const DFColor& c) override;

    virtual int IsShape() const { return 0; }
    virtual int IsLine() const { return 0; }

    XSizeField m_xSize;
    YSizeField m_ySize;
    DFLineWidth m_LineWidth;
};

// Rectangles and ellipses: may be filled.
class DGrShape : public DGrPrimitive {
    DECLARE_DYNAMIC(DGrShape)
    DECLARE_FIELD_LEVEL(DGrShape, DGrPrimitive)
public:
    using FilledField = KeywordField<DBoolean, "Filled">;

    DGrShape();
    DGrShape(int x, int y, int xSize, int ySize);

    int IsShape() const override { return 1; }

    FilledField m_Filled;
};
