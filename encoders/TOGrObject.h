#pragma once
// The encoder base of the objects of graphic blocks, and the free-size font
// encoder that only answers what the font field of the free-size dynamic
// objects asks.

#include "docmodel/ErrorCodes.h"
#include "encoders/TObject.h"

class DBoolean;
class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DFFont;
class DGrObject;
class DMultiLangString;
class KeepingReader;

class TOGrObject : public TObject {
public:
    using TObject::TObject;

    // A new graphic object asks for its default size here; scaled and boxed
    // objects override it.
    virtual void SetDefaultSize(DBase* /*object*/) {}
    virtual void ReservedHook1(DBase* /*object*/) {}
    virtual void ReservedHook2(DBase* /*object*/) {}
    virtual void ReservedHook3(DBase* /*object*/) {}

    // The scale division and tic checks of a scaled object (kErrScaleDivisionTooLarge to kErrTooManyScaleTics,
    // kErrTicksAboveDivision); the offending field is set only on an error. maxCount is the
    // display's width or height in pixels.
    static int CheckScaleRange(const DDouble& division, const DDouble& tic, const DDouble& first, const DDouble& second,
                               const DDataField*& offending, int maxCount);

    // The model's number of a font in a download record, and the font set
    // back from a received number (a number the model does not know
    // changes nothing).
    int GetFontNumber(const DFFont& font) const;
    void SetFontNumber(DFFont& font, int number) const;
    // A colour as a preview draws it: a received value may be anything, so
    // it is kept to the display's palette.
    int PreviewColor(const DFColor& color) const;

    // ----- fields of the graphic records
    // X and Y, the first two fields.
    static int WritePosition(TransferMessage* message, const DGrObject& object);
    // The readers below leave the object's value where a field is missing
    // or arrives empty.
    static void ReadPosition(KeepingReader& read, DGrObject& object);
    // X and Y, then the right and bottom edges.
    static void ReadCorners(KeepingReader& read, DGrObject& object);
    // X and Y as the first models send them, stored as they came.
    static void ReadPositionAsSent(TransferMessage* message, DGrObject& object);

protected:
    // A text's download form, with the bytes that would end a field, the
    // record or the frame sent as blanks.
    int WriteText(TransferMessage* message, const DMultiLangString& text) const;
    static void ReadText(KeepingReader& read, DMultiLangString& text);
    // The model's font number.
    int WriteFont(TransferMessage* message, const DFFont& font) const;
    void ReadFont(KeepingReader& read, DFFont& font) const;
    // The adjust code: Left 0, Center 1, Right 2; an unknown code reads
    // as Left.
    static int WriteAdjust(TransferMessage* message, const DEnumerated& adjust);
    static void ReadAdjust(KeepingReader& read, DEnumerated& adjust);
    // An enumeration or a yes/no flag as a number.
    static int WriteValue(TransferMessage* message, const DEnumerated& value);
    static int WriteValue(TransferMessage* message, const DBoolean& value);
    static void ReadValue(KeepingReader& read, DEnumerated& value);
    static void ReadValue(KeepingReader& read, DBoolean& value);
    // 1 when the text is centred: the previews of the first graphic models
    // know only centred and left.
    static int IsCentred(const DEnumerated& adjust);

    // The colour answers of the colour families: whether the encoder's model
    // has a colour display, and its check of a palette index.
    int ModelHasColor() const;
    int ModelCheckColor(const DFColor& color) const;
};

// The font of the free-size dynamic objects: unsupported on every model,
// any font accepted where the model has this encoder.
class TOGrDynFontFreeSize : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }

    virtual int IsFontApplicable(const DDataField* /*font*/) { return 0; }
    virtual int CheckFont(const DFFont& /*font*/) { return kErrAccepted; }
};
