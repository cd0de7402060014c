#pragma once
// The encoders of the primitive shapes in their first generation (the
// VOX90 models): rectangles, lines, ellipses and arcs. Each gives a new
// shape its defaults, says which of its fields the model has, checks
// them, keeps the shape's rectangle to its rules (room for a thick
// outline, odd ellipses, even arcs), tells the rectangle its drawing
// covers, and writes and reads the shape's record: the pattern as a code,
// no colour.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DFLineWidth;
class DGrArc;
class DGrEllipse;
class DGrLine;
class DGrPrimitive;
class DGrRectangle;
struct DRect;

// The checks every shape encoder makes of a primitive's shared fields.
class TOGrShape : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    virtual int IsPatternSupported(const DDataField*) { return 1; }
    virtual int IsFgColorSupported(const DDataField*) { return 0; }
    virtual int ValidatePattern(const DEnumerated&) { return 0; }
    virtual int ValidateFgColor(const DFColor&) { return 1001; }
    // 1032 outside 1 to 10.
    virtual int ValidateLineWidth(const DFLineWidth& width);

protected:
    // Line width, pattern and colour where the model has them, then (as
    // the last step) 1038 for a width other than 1 with a pattern other
    // than solid. A check's code other than 0 ends the walk with its field
    // named (1001 as well: the field then counts as valid).
    int ValidateShared(DGrPrimitive* object, const DDataField*& offending, const DEnumerated* frame);
    virtual int ValidateFrameOf(const DEnumerated&) { return 0; }
};

class TOGrRectangle : public TOGrShape {
public:
    using TOGrShape::TOGrShape;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 7; }
    const char* GetRecordCode() override { return "SQ"; }
    const char* GetRecordCodeOf(const DBase* object) override;

    virtual int IsFrameSupported(const DDataField*) { return 0; }
    virtual int Validate(DGrRectangle* object, const DDataField*& offending);
    virtual int ValidateFrame(const DEnumerated&) { return 1001; }
    virtual const char* GetShapeCode(const DGrRectangle* object) { return GetShapeCodeOf(object); }
    // "FS" for a filled rectangle, else the record code.
    virtual const char* GetShapeCodeOf(const DGrRectangle* object);
    virtual void InitDefaults(DGrRectangle*) {}
    virtual int WriteRecord(TransferMessage* message, DGrRectangle* object);
    virtual int ReadRecord(TransferMessage* message, DGrRectangle* object);
    // The outline is drawn centred on the edges: half the line width stays
    // inside the display, then the object's own rule takes the rectangle.
    virtual void AdjustRect(DGrRectangle* object, const DRect& requested);
    virtual void GetDrawRect(const DGrRectangle* object, DRect& out);

protected:
    int ValidateFrameOf(const DEnumerated& frame) override { return ValidateFrame(frame); }
};

class TOGrLine : public TOGrShape {
public:
    using TOGrShape::TOGrShape;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 7; }
    const char* GetRecordCode() override { return "LI"; }

    virtual int Validate(DGrLine* object, const DDataField*& offending);
    // Line width 1, pattern solid.
    virtual void InitDefaults(DGrLine* object);
    // The end points travel, not the rectangle.
    virtual int WriteRecord(TransferMessage* message, DGrLine* object);
    virtual int ReadRecord(TransferMessage* message, DGrLine* object);
};

class TOGrEllipse : public TOGrShape {
public:
    using TOGrShape::TOGrShape;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 7; }
    const char* GetRecordCode() override { return "CI"; }
    const char* GetRecordCodeOf(const DBase* object) override;

    virtual int Validate(DGrEllipse* object, const DDataField*& offending);
    virtual const char* GetShapeCode(const DGrEllipse* object) { return GetShapeCodeOf(object); }
    // "FC" for a filled ellipse, else "CI".
    virtual const char* GetShapeCodeOf(const DGrEllipse* object);
    virtual void InitDefaults(DGrEllipse*) {}
    // The radii travel: vertical first.
    virtual int WriteRecord(TransferMessage* message, DGrEllipse* object);
    virtual int ReadRecord(TransferMessage* message, DGrEllipse* object);
    // At least as high as a thick outline needs, and an odd number of
    // pixels wide and high.
    virtual void AdjustRect(DGrEllipse* object, const DRect& requested);
    // The outline's extent at 0, 90, 180 and 270 degrees, and the object's
    // top-left pixel.
    virtual void GetDrawRect(const DGrEllipse* object, DRect& out);
    // A point of the ellipse of vertical radius r and the ratio of the
    // vertical to the horizontal radius, as the terminal computes it.
    virtual void PointOnEllipse(int cx, int cy, int r, float aspect, int angle, int& x, int& y);
};

class TOGrArc : public TOGrShape {
public:
    using TOGrShape::TOGrShape;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 11; }
    const char* GetRecordCode() override { return "AR"; }

    virtual int IsEndAngleSupported(const DDataField*) { return 1; }
    virtual int IsStartAngleSupported(const DDataField*) { return 1; }
    // The shared checks, then 1006 when the start angle is not below the
    // end angle (no field named).
    virtual int Validate(DGrArc* object, const DDataField*& offending);
    // From 180 to 360 degrees.
    virtual void InitDefaults(DGrArc* object);
    // The centre and the radii travel.
    virtual int WriteRecord(TransferMessage* message, DGrArc* object);
    virtual int ReadRecord(TransferMessage* message, DGrArc* object);
    // At least as high as a thick outline needs, and an even number of
    // pixels wide and high.
    virtual void AdjustRect(DGrArc* object, const DRect& requested);
    // The arc's ends and every quarter point between them.
    virtual void GetDrawRect(const DGrArc* object, DRect& out);
    virtual void PointOnArc(int cx, int cy, int r, float aspect, int angle, int& x, int& y);
};

// The shape encoders of the current terminal; null without one.
TOGrRectangle* GetCurrentRectangleEncoder();
TOGrLine* GetCurrentLineEncoder();
TOGrEllipse* GetCurrentEllipseEncoder();
TOGrArc* GetCurrentArcEncoder();
