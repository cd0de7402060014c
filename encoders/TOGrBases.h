#pragma once
// The encoders behind the abstract graphic bases: the text encoder that
// sizes and fits text objects from their font, and the encoder of the
// free-size instruments' font.

#include "encoders/TOGrObject.h"

class DDataField;
class DFFixedFont;
class DFFont;
class DGrDynText;
class DGrDynTextFixedFont;
class DGrObject;
struct DRect;

// Kind 44, no section of its own.
class TOGrDynText : public TObject {
public:
    using TObject::TObject;

    // Places the object at r's top-left with the largest font size valid
    // on the terminal for which the text fits r and the display width (else
    // the smallest valid size), then moves it inside the display.
    virtual void SetRect(DGrDynText* object, const DRect& r);
    virtual void SetFixedRect(DGrDynTextFixedFont* object, const DRect& r);
    // Pixel size from the cell size, the character and row count and the
    // frame.
    virtual int GetWidth(const DGrDynText* object);
    virtual int GetHeight(const DGrDynText* object);
    virtual int GetFixedWidth(const DGrDynTextFixedFont* object);
    virtual int GetFixedHeight(const DGrDynTextFixedFont* object);
    // Distance from the object's corner to its first character.
    virtual int GetTextOffsetX(const DGrObject*) { return 0; }
    virtual int GetTextOffsetY(const DGrObject*) { return 0; }
    virtual int CheckFont(const DFFont& font);
    virtual int CheckFixedFont(const DFFixedFont& font);
    int IsFieldApplicable(const DDataField*) override { return 1; }

protected:
    // Moves an object of the given size inside the display.
    static void MoveInside(DGrObject* object);
};

TOGrDynText* GetCurrentDynTextEncoder();
TOGrDynFontFreeSize* GetCurrentDynFontFreeSizeEncoder();
