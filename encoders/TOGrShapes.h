#pragma once
// The encoders of the primitive shapes: rectangles, lines, ellipses and
// arcs, and the encoder that the shared fields of every primitive ask. Each
// gives a new shape its defaults, says which of its fields the model has,
// checks them, keeps the shape's rectangle to its rules (room for a thick
// outline, odd ellipses, even arcs), tells the rectangle its drawing
// covers, draws its preview, and writes and reads the shape's record.
//
// Three generations: the base classes (the VOX90 models: the pattern as a
// code, no colour, no object number, drawing library B), the _K700 classes
// (the colour K models: the colour instead of the pattern, the object
// number last, the colour raster library) and the _K300 classes derived
// from them (the monochrome K models: the pattern code again, drawing
// library A). The K readers start from the encoder's defaults and keep a
// default where a field arrives empty.

#include "docmodel/ErrorCodes.h"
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

// The drawing library of a preview: B on the first models, the colour
// raster on the colour K models, A on the monochrome K models.
enum class ShapeLibrary { B, Raster, A };

// The checks every shape encoder makes of a primitive's shared fields, and
// the preview each shape draws with its generation's library.
class TOGrShape : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // The pattern and the foreground colour follow from the generation,
    // which the preview's library tells: the first models (B) have the
    // pattern and no colour, the colour K models (Raster) the model's
    // colours and no pattern, the monochrome K models (A) both.
    virtual int IsPatternSupported(const DDataField*) { return PreviewLibrary() != ShapeLibrary::Raster; }
    virtual int IsFgColorSupported(const DDataField*)
    {
        return PreviewLibrary() == ShapeLibrary::B ? 0 : ModelHasColor();
    }
    virtual int ValidatePattern(const DEnumerated&)
    {
        return PreviewLibrary() == ShapeLibrary::Raster ? kErrAccepted : 0;
    }
    virtual int ValidateFgColor(const DFColor& color)
    {
        return PreviewLibrary() == ShapeLibrary::B ? kErrAccepted : ModelCheckColor(color);
    }
    // kErrInvalidLineWidth outside 1 to 10.
    virtual int ValidateLineWidth(const DFLineWidth& width);
    // The K records of the monochrome models send the pattern code and the
    // width where the colour models send the width and the colour.
    virtual bool SendsPattern() const { return false; }

protected:
    // The K sizes: four coordinates, the fixed bytes, the colour when
    // asked and the model has one, 2 with digital properties, and the two
    // per-object sizes.
    int GetKSize(int fixed, bool color);
    // What the preview draws with: a received value may be anything, so
    // the width is kept to 1..10 (the colour: TOGrObject::PreviewColor).
    static int PreviewWidth(const DFLineWidth& width);
    // Line width, pattern and colour where the model has them, then (as
    // the last step) kErrLineWidthWithPattern for a width other than 1 with a pattern other
    // than solid. A check's code other than 0 ends the walk with its field
    // named (kErrAccepted as well: the field then counts as valid).
    int ValidateShared(DGrPrimitive* object, const DDataField*& offending, const DEnumerated* frame);
    virtual int ValidateFrameOf(const DEnumerated&) { return 0; }
    virtual ShapeLibrary PreviewLibrary() const { return ShapeLibrary::B; }
    // Calls draw with the pen of the library, set to the shape's line width
    // and its colour or pattern; nothing without a drawing.
    template <class Draw>
    void Preview(const DGrPrimitive* object, Draw draw);
};

// The encoder that the shared fields of every primitive (pattern and
// foreground colour) ask whether the model has them and which values it
// takes. It has no record of its own.
class TOGrPrimitive : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }

    virtual int IsPatternSupported(const DDataField*) { return 1; }
    virtual int IsFgColorSupported(const DDataField*) { return 0; }
    virtual int ValidatePattern(const DEnumerated&) { return 0; }
    virtual int ValidateFgColor(const DFColor&) { return kErrAccepted; }
};

class TOGrPrimitive_K700 : public TOGrPrimitive {
public:
    using TOGrPrimitive::TOGrPrimitive;
    int IsPatternSupported(const DDataField*) override { return 0; }
    int IsFgColorSupported(const DDataField*) override { return ModelHasColor(); }
    int ValidatePattern(const DEnumerated&) override { return kErrAccepted; }
    int ValidateFgColor(const DFColor& color) override { return ModelCheckColor(color); }
};

class TOGrPrimitive_K300 : public TOGrPrimitive_K700 {
public:
    using TOGrPrimitive_K700::TOGrPrimitive_K700;
    int IsPatternSupported(const DDataField*) override { return 1; }
    int ValidatePattern(const DEnumerated&) override { return 0; }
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
    virtual int ValidateFrame(const DEnumerated&) { return kErrAccepted; }
    virtual const char* GetShapeCode(const DGrRectangle* object) { return GetShapeCodeOf(object); }
    // "FS" for a filled rectangle, else the record code.
    virtual const char* GetShapeCodeOf(const DGrRectangle* object);
    virtual void InitDefaults(DGrRectangle*) {}
    virtual int WriteRecord(TransferMessage* message, DGrRectangle* object);
    virtual int ReadRecord(TransferMessage* message, DGrRectangle* object);
    virtual void Draw(const DGrRectangle* object);
    // The outline is drawn centred on the edges: half the line width stays
    // inside the display, then the object's own rule takes the rectangle.
    virtual void AdjustRect(DGrRectangle* object, const DRect& requested);
    virtual void GetDrawRect(const DGrRectangle* object, DRect& out);

protected:
    int ValidateFrameOf(const DEnumerated& frame) override { return ValidateFrame(frame); }
};

// A filled or framed rectangle draws no outline of the line width.
class TOGrRectangle_K700 : public TOGrRectangle {
public:
    using TOGrRectangle::TOGrRectangle;

    int GetSize(const DBase*) override;
    int IsFrameSupported(const DDataField*) override { return 1; }
    // Every pattern passes.
    int ValidatePattern(const DEnumerated&) override { return 0; }
    int ValidateFrame(const DEnumerated& frame) override;
    const char* GetShapeCodeOf(const DGrRectangle*) override { return "SQ"; }
    // Width 1, the model's foreground colour, unfilled, no frame, at 0.
    void InitDefaults(DGrRectangle* object) override;
    int WriteRecord(TransferMessage* message, DGrRectangle* object) override;
    int ReadRecord(TransferMessage* message, DGrRectangle* object) override;
    void Draw(const DGrRectangle* object) override;
    void AdjustRect(DGrRectangle* object, const DRect& requested) override;
    void GetDrawRect(const DGrRectangle* object, DRect& out) override;

protected:
    ShapeLibrary PreviewLibrary() const override { return SendsPattern() ? ShapeLibrary::A : ShapeLibrary::Raster; }
};

class TOGrRectangle_K300 : public TOGrRectangle_K700 {
public:
    using TOGrRectangle_K700::TOGrRectangle_K700;

    int IsFrameSupported(const DDataField*) override { return 0; }
    bool SendsPattern() const override { return true; }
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
    virtual void Draw(const DGrLine* object);
};

class TOGrLine_K700 : public TOGrLine {
public:
    using TOGrLine::TOGrLine;

    int GetSize(const DBase*) override;
    // Line width 1, colour 0.
    void InitDefaults(DGrLine* object) override;
    int WriteRecord(TransferMessage* message, DGrLine* object) override;
    int ReadRecord(TransferMessage* message, DGrLine* object) override;

protected:
    ShapeLibrary PreviewLibrary() const override { return SendsPattern() ? ShapeLibrary::A : ShapeLibrary::Raster; }
};

class TOGrLine_K300 : public TOGrLine_K700 {
public:
    using TOGrLine_K700::TOGrLine_K700;

    // Line width 1.
    void InitDefaults(DGrLine* object) override;
    bool SendsPattern() const override { return true; }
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
    virtual void Draw(const DGrEllipse* object);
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

// The K models send "CI" for every ellipse: the fill travels in the record.
class TOGrEllipse_K700 : public TOGrEllipse {
public:
    using TOGrEllipse::TOGrEllipse;

    int GetSize(const DBase*) override;
    const char* GetRecordCodeOf(const DBase*) override { return GetRecordCode(); }
    // The model's foreground colour, 1 x 1 at 0, width 1, unfilled.
    void InitDefaults(DGrEllipse* object) override;
    int WriteRecord(TransferMessage* message, DGrEllipse* object) override;
    int ReadRecord(TransferMessage* message, DGrEllipse* object) override;
    // A filled ellipse reaches one pixel lower.
    void GetDrawRect(const DGrEllipse* object, DRect& out) override;

protected:
    ShapeLibrary PreviewLibrary() const override { return SendsPattern() ? ShapeLibrary::A : ShapeLibrary::Raster; }
};

class TOGrEllipse_K300 : public TOGrEllipse_K700 {
public:
    using TOGrEllipse_K700::TOGrEllipse_K700;

    // The ellipse keeps the colour models' answer: no pattern.
    int IsPatternSupported(const DDataField*) override { return 0; }
    int ValidatePattern(const DEnumerated&) override { return kErrAccepted; }
    bool SendsPattern() const override { return true; }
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
    // The shared checks, then kErrMinNotBelowMax when the start angle is not below the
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
    virtual void Draw(const DGrArc* object);
    virtual void PointOnArc(int cx, int cy, int r, float aspect, int angle, int& x, int& y);
};

// The K records carry the pixel before the top-left corner.
class TOGrArc_K700 : public TOGrArc {
public:
    using TOGrArc::TOGrArc;

    int GetSize(const DBase*) override;
    // Width 1, the model's foreground colour, 180 to 360 degrees, at (1, 1).
    void InitDefaults(DGrArc* object) override;
    int WriteRecord(TransferMessage* message, DGrArc* object) override;
    int ReadRecord(TransferMessage* message, DGrArc* object) override;

protected:
    ShapeLibrary PreviewLibrary() const override { return SendsPattern() ? ShapeLibrary::A : ShapeLibrary::Raster; }
};

class TOGrArc_K300 : public TOGrArc_K700 {
public:
    using TOGrArc_K700::TOGrArc_K700;

    bool SendsPattern() const override { return true; }
};

// The shape encoders of the current terminal; null without one.
TOGrPrimitive* GetCurrentPrimitiveEncoder();
TOGrRectangle* GetCurrentRectangleEncoder();
TOGrLine* GetCurrentLineEncoder();
TOGrEllipse* GetCurrentEllipseEncoder();
TOGrArc* GetCurrentArcEncoder();
