#pragma once
// A font of the editor's own drawing (block diagram labels), held as text
// of fifteen comma-separated items: size, height, width, escapement,
// orientation, weight, italic, underline, strikeout, character set, output
// precision, clip precision, quality, pitch and family, face name.

#include "docmodel/DDataField.h"
#include "platform/base/GdiTypes.h"

class DFLOGFONT : public DString {
public:
    DFLOGFONT() : DString("8,-11,0,0,0,0,0,0,0,0,4,0,0,0,Arial") {}
    explicit DFLOGFONT(const char* text) : DString(text) {}

    int IsKind(int kind) const override { return kind == FieldKind::LogFont || DString::IsKind(kind); }

    // Fills font from the text (byte members take the low byte; numbers that
    // are missing give 0) and size, when given, with the first item. The
    // face name is the text after the last comma, at most 31 characters.
    // Answers 1 when all fourteen numbers were there.
    int GetLogFont(LOGFONT& font, int* size = nullptr) const;
    void SetLogFont(const LOGFONT& font, int size);
};
