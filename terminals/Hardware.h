#pragma once
// Descriptors of a terminal model's hardware (display, keys, LEDs) and of two
// of its built-in functions (index registers, time channels). A model creates
// each one on first request with its constants; the Terminal owns them.

#include <cstdint>
#include <vector>

class DFColor;

// Kind codes answered by GetKind.
enum {
    HW_KIND_KEYS = 0,
    HW_KIND_FUNCTION_KEYS = 1,
    HW_KIND_DISPLAY = 2,
    HW_KIND_INDEX = 4,
    HW_KIND_TIME_CHANNELS = 5,
    HW_KIND_LEDS = 7,
};

class THardware {
public:
    virtual ~THardware() = default;
    virtual int GetKind() const = 0;

protected:
    int m_reserved = 0;
};

// An RGB colour as the palette gives it.
struct TColorRGB {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const TColorRGB&) const = default;
};

// One entry of the display's logical palette (red, green, blue, flags).
struct TPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// The display's logical palette: version 0x300 and one entry per colour.
struct TLogPalette {
    std::uint16_t version = 0x300;
    std::vector<TPaletteEntry> entries;
};

class TDisplay : public THardware {
public:
    enum { TYPE_NONE = 0, TYPE_TEXT = 1, TYPE_GRAPHIC = 2 };

    TDisplay() = default;
    // type 1 text, 2 graphic; columns x rows is the character grid; the
    // fourth value is kept as given; width x height in pixels; colour count
    // 2, 16 or 256; the grey flag selects the grey palette of 16 colours; the
    // second flag is the model's colour-scheme flag (read by the project for
    // the default screen colours and by the settings dialogs).
    TDisplay(int type, int columns, int rows, int fourthValue, int width, int height, int colorCount, int greyPalette,
             int secondFlag);

    int GetKind() const override { return HW_KIND_DISPLAY; }
    virtual int GetType() const { return m_type; }

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetFourthValue() const { return m_fourthValue; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetColorCount() const { return m_colorCount; }
    int HasGreyPalette() const { return m_greyPalette; }
    int GetSecondFlag() const { return m_secondFlag; }

    // The second text-block screen size a model may declare right after it
    // has created its display.
    void SetAltScreenSize(int columns, int rows);
    int HasAltScreenSize() const { return m_hasAltScreen; }
    int GetAltScreenColumns() const { return m_altColumns; }
    int GetAltScreenRows() const { return m_altRows; }

    // The colour of a palette index; an index outside the palette is black.
    TColorRGB GetPaletteColor(int index) const;
    // The colour of a colour field's index.
    TColorRGB GetColorOf(const DFColor& color) const;

    // The display's bitmap header: a 40-byte BITMAPINFOHEADER (bottom-up,
    // 8 bits per pixel) followed by one BGR0 quad per palette colour, in the
    // little-endian layout of the platform's device-independent bitmaps.
    // Empty for a default-constructed display.
    const std::vector<std::uint8_t>& GetBitmapInfo() const { return m_bitmapInfo; }
    const TLogPalette& GetPalette() const { return m_palette; }

private:
    void BuildBitmapInfo();
    void BuildPalette();

    int m_type = TYPE_NONE;
    int m_columns = 0;
    int m_rows = 0;
    int m_fourthValue = 0;
    int m_width = 0;
    int m_height = 0;
    int m_colorCount = 0;
    int m_greyPalette = 0;
    int m_secondFlag = 0;
    int m_hasAltScreen = 0;
    int m_altColumns = 0;
    int m_altRows = 0;
    std::vector<std::uint8_t> m_bitmapInfo;
    TLogPalette m_palette;
};

// The colour of a palette index for a display of that colour count and
// palette kind (2, 16 colour or grey, 256; any other count uses the 256
// table).
TColorRGB TerminalPaletteColor(int colorCount, bool greyPalette, int index);

class TKey : public THardware {
public:
    TKey() = default;
    TKey(int first, int count, int firstCode) : m_first(first), m_count(count), m_firstCode(firstCode) {}

    int GetKind() const override { return HW_KIND_KEYS; }

    int GetFirst() const { return m_first; }
    int GetCount() const { return m_count; }
    int GetLast() const { return m_first + m_count - 1; }
    int GetFirstCode() const { return m_firstCode; }
    bool HasKeys() const { return m_count != 0; }
    bool Contains(int number) const { return m_first <= number && number < m_first + m_count; }
    bool ContainsCode(int code) const { return m_firstCode <= code && code < m_firstCode + m_count; }

private:
    int m_first = 0;
    int m_count = 0;
    int m_firstCode = 0;
};

class TFKey : public TKey {
public:
    TFKey() = default;
    TFKey(int first, int count, int firstCode, int option) : TKey(first, count, firstCode), m_option(option) {}

    int GetKind() const override { return HW_KIND_FUNCTION_KEYS; }
    virtual int IsVariant() const { return 0; }
    // When non-zero the function-key dialog disables the options that depend
    // on it.
    int GetOption() const { return m_option; }

private:
    int m_option = 0;
};

// The key set of the K150ET: a function-key set that says it is the variant.
class TFKey_K150ET : public TFKey {
public:
    using TFKey::TFKey;
    int IsVariant() const override { return 1; }
};

class TLed : public THardware {
public:
    TLed() = default;
    explicit TLed(int count) : m_present(1), m_count(count) {}

    int GetKind() const override { return HW_KIND_LEDS; }
    int IsPresent() const { return m_present; }
    int GetCount() const { return m_count; }

private:
    int m_present = 0;
    int m_count = 0;
};

class TFunction {
public:
    virtual ~TFunction() = default;
    virtual int GetKind() const = 0;

    int IsEnabled() const { return m_enabled; }
    int GetValue() const { return m_value; }

protected:
    TFunction(int enabled, int value) : m_enabled(enabled), m_value(value) {}

private:
    int m_enabled = 0;
    int m_value = 0;
};

// The number of index registers of the model.
class TIndexFunction : public TFunction {
public:
    TIndexFunction() : TFunction(0, 0) {}
    explicit TIndexFunction(int count) : TFunction(1, count) {}
    int GetKind() const override { return HW_KIND_INDEX; }
};

// The time-channel value read by the time-channel encoders.
class TTimeChFunction : public TFunction {
public:
    TTimeChFunction() : TFunction(0, 4) {}
    explicit TTimeChFunction(int value) : TFunction(1, value) {}
    int GetKind() const override { return HW_KIND_TIME_CHANNELS; }
};
