#pragma once
// What the terminal-look drawing asks of the current terminal model and
// project: the display's size and palette, its monochrome flag, the
// project's Reverse setting and the model's screen-background mapping. The
// program installs one answer at start-up; without one (or while no model
// is current) the screens draw with a blank palette and no dithering.

#include "platform/base/CString.h"
#include "platform/base/Dib.h"

#include <vector>

class BuiltinSymbol;

class RenderModel {
public:
    virtual ~RenderModel() = default;

    // Whether a terminal model is current; the other answers are only
    // asked while one is.
    virtual bool HasModel() = 0;
    virtual int GetDisplayWidth() = 0;
    virtual int GetDisplayHeight() = 0;
    // Whether the project's texts are 16-bit Unicode; false unless told.
    virtual bool UsesUnicode() { return false; }
    // The 16 x 16 glyph of a Unicode character (32 bytes, two a row from
    // the top, the first byte's bit 7 leftmost); false when the project's
    // glyph set has none.
    virtual bool GetUnicodeGlyph(unsigned code, unsigned char glyph[32])
    {
        (void)code;
        (void)glyph;
        return false;
    }
    // The project's date and time format texts (its clock settings); false
    // when the project has none.
    virtual bool GetDateTimeFormats(CString& dateFormat, CString& timeFormat)
    {
        (void)dateFormat;
        (void)timeFormat;
        return false;
    }
    // The length in characters of the project's message-library text of
    // that number; 0 when there is none.
    virtual int GetLibraryTextLength(int number)
    {
        (void)number;
        return 0;
    }
    // What the project's language tool answers for its current table; -1
    // when it has none.
    virtual int QueryCurrentLanguageTable() { return -1; }
    // 2, 16 or 256.
    virtual int GetDisplayColorCount() = 0;
    // The display's colour table, one entry per colour, in palette order.
    virtual std::vector<RGBQUAD> GetDisplayColors() = 0;
    // Grey shows as a checkerboard of black (0) and white (15).
    virtual bool IsMonochromeDisplay() = 0;
    // The project's Reverse setting: ink and paper swap on a display of at
    // most two colours.
    virtual bool IsReverse() = 0;
    // The palette index a screen of the given background colour shows.
    virtual int MapBackgroundColor(int index) = 0;

    // ----- symbols
    // The model's built-in symbol of that name (names compared as the
    // model's symbol encoder compares them). The record belongs to the
    // model and lives as long as the program; null when the model has no
    // such symbol.
    virtual BuiltinSymbol* FindBuiltinSymbol(const char* name) = 0;
    // The project library's symbol of that name: its bitmap (kept by the
    // library), its size and its mask colour (-1 for none). Null when there
    // is no such symbol or it has no bitmap.
    virtual const Dib* FindLibrarySymbol(const char* name, int& width, int& height, int& maskColor) = 0;
    // A picture made fit for the display the way a library symbol stores
    // it: its top-left part cut to the display's size and mapped to the
    // display's palette at eight bits per pixel, with its size. Null when
    // it cannot be converted.
    virtual Dib ConvertSymbolPicture(const Dib& picture, int& width, int& height) = 0;
};

// The installed answer, or null. The caller keeps ownership.
void SetRenderModel(RenderModel* model);
RenderModel* GetRenderModel();
// The installed answer when a model is current, else null.
RenderModel* GetCurrentRenderModel();
