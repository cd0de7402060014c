#pragma once
// The primitive shapes of graphic blocks: the line, the arc, the rectangle
// and the ellipse. They carry no I/O; their encoder gives their defaults,
// checks them, keeps their rectangles to its rules and draws them. None of
// them prints anything in the documentation.
//
// A line keeps its start point in x and y and the signed extent to its end
// point in xSize and ySize, counted inclusively: an end d pixels to the
// right gives d + 1, d pixels to the left -(d + 1), the same column 0. The
// other shapes use the extents as width and height.

#include "docmodel/AskedField.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/shapesandgroups.h"

class DGrLine : public DGrPrimitive {
    DECLARE_SERIAL(DGrLine)
public:
    DGrLine();
    DGrLine(int x, int y, int xSize, int ySize);

    // ----- document object operations
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrLine; }
    // Files of program versions up to "3.12" stored negative extents 2
    // short: they are lengthened when the line width is read.
    int ReadField(TextArchive& ar) override;
    int EditProperties(int page) override { return EditInSheet("DiaGrLine", page); }
    DBase* CreateSameType() const override { return new DGrLine; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    // ----- geometry
    // The left (top) end and the extents without sign.
    int GetX() const override;
    int GetY() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // The rectangle of the two end points, as they are (not normalised).
    void GetRect(DRect& out) const override;
    // p1 becomes the start, p2 the end, both kept on the display with room
    // for the line's width.
    void SetCorners(DPoint p1, DPoint p2) override;
    void GetCorners(DPoint& start, DPoint& end) const override;
    using DGrObject::HitTest;
    // Near the line (within half its width and four pixels) and between
    // its ends.
    bool HitTest(int x, int y) const override;
    // Two handles: the start (kind 1) and the end (kind 2).
    bool GetHandle(int index, int& cursorKind, DPoint& position) const override;
    bool MoveHandle(int kind, const DPoint& p) override;
    void GetDrawRect(DRect& out) const override;
    // The preview, as the terminal draws it.
    void Draw() override;
    int GetNameId() const override { return IDS_LINE; }
    int IsLine() const override { return 1; }

    DPoint GetEnd() const;
};

class DGrArc : public DGrPrimitive {
    DECLARE_SERIAL(DGrArc)
    DECLARE_FIELD_LEVEL(DGrArc, DGrPrimitive)
public:
    // The fields that ask the model's encoder; their rows are in DGrShapes.cpp.

    // Degrees; 0 points to the right.
    ASKED_MEMBER(StartAngle, DUnsigned, "StartAngle");
    ASKED_MEMBER(EndAngle, DUnsigned, "EndAngle");

    DGrArc();
    DGrArc(int x, int y, int width, int height);

    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrArc, kKindGrArc, "DiaGrArc")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    void SetRect(const DRect& r) override;
    void GetDrawRect(DRect& out) const override;
    // The preview, as the terminal draws it.
    void Draw() override;
    int GetNameId() const override { return IDS_ARC; }
};

class DGrRectangle : public DGrShape {
    DECLARE_SERIAL(DGrRectangle)
    DECLARE_FIELD_LEVEL(DGrRectangle, DGrShape)
public:
    // The frame asks the model's encoder; its row is in DGrShapes.cpp.
    ASKED_MEMBER(Frame, DFFrame);

    DGrRectangle();
    DGrRectangle(int x, int y, int width, int height);

    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrRectangle, kKindGrRectangle, "DiaGrRect")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    void SetRect(const DRect& r) override;
    void GetDrawRect(DRect& out) const override;
    // The preview, as the terminal draws it.
    void Draw() override;
    int GetNameId() const override { return IDS_RECTANGLE; }
};

class DGrEllipse : public DGrShape {
    DECLARE_SERIAL(DGrEllipse)
public:
    DGrEllipse();
    DGrEllipse(int x, int y, int width, int height);

    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrEllipse, kKindGrEllipse, "DiaGrEllipse")
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    void SetRect(const DRect& r) override;
    void GetDrawRect(DRect& out) const override;
    // The preview, as the terminal draws it.
    void Draw() override;
    int GetNameId() const override { return IDS_ELLIPSE; }
};
