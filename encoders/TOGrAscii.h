#pragma once
// The encoder bases of the two graphic text objects whose text the
// controller chooses: the ASCII object (a string held in consecutive
// registers, two characters each) and the message (a text of the project's
// message library picked by a register's value). They give a new object
// its defaults, say which fields the model has and check them one by one
// and as a whole. The records, the terminal sizes, the drawing and the
// K-series forms are added with the encoders' model classes; until then no
// model creates them.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrAscii;
class DGrLibText;
class DIOValue;
class DUnsigned;

class TOGrAscii : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- limits
    // The most characters.
    virtual int GetMaxPositions() { return 45; }
    virtual int SupportsRightAdjust() { return 0; }

    // ----- fields the model has
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, Positions, BgColor, TextColor (each where the model has it), the
    // security level where the model has levels, Adjust, then the string's
    // last register (1068 on IO); the first failure with its field. The
    // frame is not checked.
    virtual int Validate(DGrAscii* object, const DDataField*& offending);
    // The driver's check; 1012 for a set address that is not a register,
    // or whose data type the driver describes as other than 16 bits where
    // the model lets addresses carry data types.
    virtual int CheckIO(const DIOValue& io);
    // 1003 below 1, 1004 above the limit.
    virtual int CheckPositions(const DUnsigned& positions);
    // Left and Center; Right only where the model aligns to the right.
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    // 1068 when the register positions characters on from io cannot be
    // reached or the driver refuses it.
    int CheckEndRegister(const DIOValue& io, int positions);

    // No address, 8 positions, left, not maneuverable, no frame.
    virtual void SetDefaults(DGrAscii* object);
};

class TOGrLibText : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- limits
    virtual int SupportsRightAdjust() { return 0; }

    // ----- fields the model has
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }
    virtual int IsFrameApplicable(const DDataField*) { return 1; }
    virtual int IsPositionsApplicable(const DDataField*) { return 1; }
    virtual int IsSecurityLevelApplicable(const DDataField*) { return 0; }
    virtual int IsStartIndexApplicable(const DDataField*) { return 0; }
    virtual int IsEndIndexApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, BgColor, TextColor, Frame, No, Positions, StartIndex, EndIndex
    // (each where the model has it), Adjust, then the range of text
    // numbers: EndIndex below StartIndex 1006, 64 numbers or more 1002,
    // both on StartIndex; the first failure with its field.
    virtual int Validate(DGrLibText* object, const DDataField*& offending);
    // The driver's check, then 1012 for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);
    // 1002 above 40 (150 where the model has the multi-language setup); 0
    // gives 1073 while the library-index system signal holds an address.
    virtual int CheckPositions(const DUnsigned& positions);
    // 1062 when the project's message library has no table of the number;
    // any number without a library.
    virtual int CheckNo(const DUnsigned& number);
    // 1004 above 65535.
    virtual int CheckStartIndex(const DUnsigned& index);
    virtual int CheckEndIndex(const DUnsigned& index);
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }

    // No address, centred, no frame, table 0, the size-1 font, index range
    // 0 to 0.
    virtual void SetDefaults(DGrLibText* object);

protected:
    virtual int GetMaxPositions();
};

// The encoders of the current terminal; null without one.
TOGrAscii* GetCurrentGrAsciiEncoder();
TOGrLibText* GetCurrentGrLibTextEncoder();
