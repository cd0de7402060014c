#pragma once
// An RGB colour of the editor's own drawing, held as the text "r,g,b" of
// the three components in decimal. Default "0,0,0".

#include "docmodel/DDataField.h"
#include "platform/base/GdiTypes.h"

class DFRgb : public DString {
public:
    DFRgb() : DString("0,0,0") {}
    explicit DFRgb(const char* text) : DString(text) {}

    int IsKind(int kind) const override { return kind == FieldKind::Rgb || DString::IsKind(kind); }

    // The colour of the text (each component's low byte; missing ones 0).
    COLORREF GetColor() const;
    void SetColor(COLORREF color);
};
