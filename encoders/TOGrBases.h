#pragma once
// The encoders behind the abstract graphic bases: the text geometry that
// sizes and fits every text object from its font, its character cells and
// its frame as the terminal draws it, and the encoder of the free-size
// instruments' font.

#include "encoders/DifferenceSize.h"
#include "encoders/TOGrObject.h"
#include "project/Globals.h"

#include <string>

class DDataField;
class DFFixedFont;
class DFFont;
class DGrDynText;
class DGrDynTextFixedFont;
class DGrObject;
struct DRect;

// Kind 44, no record of its own. The first graphic models lay text out in
// whole cells: a frame adds 12 pixels less the font's width (height) class.
class TOGrDynText : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int IsFieldApplicable(const DDataField*) override { return 1; }

    virtual int CheckFixedFont(const DFFixedFont& font);
    virtual int CheckFont(const DFFont& font);
    // Places the object at r's top-left corner with the largest valid font
    // whose text fits r and the display width ("5x5" when none does), then
    // keeps it on the display.
    virtual void FitRectFixedFont(DGrDynTextFixedFont* object, const DRect& r);
    virtual void FitRect(DGrDynText* object, const DRect& r);
    virtual int GetWidthFixedFont(const DGrDynTextFixedFont* object);
    virtual int GetWidth(const DGrDynText* object);
    virtual int GetHeightFixedFont(const DGrDynTextFixedFont* object);
    virtual int GetHeight(const DGrDynText* object);
    // GetWidth and GetHeight at once.
    virtual void Measure(const DGrDynText* object, int& width, int& height)
    {
        width = GetWidth(object);
        height = GetHeight(object);
    }
    // Distance from the object's corner to its first character, where the
    // editor puts the caret.
    virtual int GetTextOffsetX(const DGrDynText*) { return 0; }
    virtual int GetTextOffsetY(const DGrDynText*) { return 0; }

protected:
    // Moves the object's drawing back onto the display where it passes an
    // edge.
    static void KeepOnDisplay(DGrObject* object);
};

// The K-series geometry: the text box the terminal's drawing library
// measures (with the 10-pixel frame margin, taken off again unframed); a
// resizable font is the text area itself.
class TOGrDynText_K700 : public TOGrDynText {
public:
    using TOGrDynText::TOGrDynText;

    // A resizable font takes r's size (less the frame); otherwise the
    // largest valid fixed size that fits, else the smallest valid one.
    void FitRect(DGrDynText* object, const DRect& r) override;
    int GetWidth(const DGrDynText* object) override;
    int GetHeight(const DGrDynText* object) override;
    // The text counted and measured once: the width does not change with
    // the rows.
    void Measure(const DGrDynText* object, int& width, int& height) override;
    // 5 inside a frame.
    int GetTextOffsetX(const DGrDynText* object) override;
    int GetTextOffsetY(const DGrDynText* object) override;

protected:
    // The box of one line of cells in the model's font number, measured
    // from pixel (1, 1) with the frame margin: x2 and y2 are its size.
    virtual void MeasureBox(int font, int cells, int& width, int& height);
    // The object's width and height in its font for cells characters on
    // rows lines (GetWidth: one row).
    void MeasureObject(const DGrDynText* object, int cells, int rows, int& width, int& height);
    // The same for a text in the font, framed or not.
    void MeasureFont(const DFFont& font, bool framed, int cells, int rows, int& width, int& height);
};

// Measured with drawing library A.
class TOGrDynText_K300 : public TOGrDynText_K700 {
public:
    using TOGrDynText_K700::TOGrDynText_K700;

protected:
    void MeasureBox(int font, int cells, int& width, int& height) override;
};

TOGrDynText* GetCurrentDynTextEncoder();
TOGrDynFontFreeSize* GetCurrentDynFontFreeSizeEncoder();

// ----- what the K-series records of the text objects share

class DBase;
class DFColor;
class DFSecurityLevel;
class DIOValue;
class DMultiLangString;
class KeepingReader;

// Right and bottom (the object's edges) and the font's style byte: the
// group that the models with resizable fonts add to a text record.
int WriteTextEdges(TransferMessage* message, const DGrDynText& object);
// Right and bottom set the rectangle when both are not 0 and the font is
// resizable; with skipOne a field between them and the style byte is
// read and dropped.
void ReadTextEdges(KeepingReader& read, DGrDynText& object, bool skipOne);

// The background and text colours of a text record, where the model has
// colour fields (colors).
int WriteTextColors(TransferMessage* message, const DFColor& background, const DFColor& text, bool colors);
void ReadTextColors(KeepingReader& read, DFColor& background, DFColor& text, bool colors);
// The group that ends a text record: the edges where the model's fonts
// are resizable, then the object id.
int WriteTextRecordEnd(TransferMessage* message, const DGrDynText& object);
// The same for the model of terminal.
int WriteTextRecordEnd(TransferMessage* message, const DGrDynText& object, Terminal* terminal);
void ReadTextRecordEnd(KeepingReader& read, DGrDynText& object);
// The background and text colours, the security level and the end of a
// text record: the tail of the records of the text objects that have them.
int WriteTextTail(TransferMessage* message, const DGrDynText& object, const DFColor& background, const DFColor& text,
                  const DFSecurityLevel& level, bool colors);
void ReadTextTail(KeepingReader& read, DGrDynText& object, DFColor& background, DFColor& text, DFSecurityLevel& level,
                  bool colors);

// The text a K-series preview shows of a field, cut to the drawing
// library's longest line (101 in the colour library, 48 in the other; a
// negative longest keeps it whole), in the form the terminal drawing
// takes: the field's 16-bit text where the project's texts are Unicode,
// else its 8-bit text.
class PreviewText {
public:
    PreviewText() = default;
    PreviewText(const DMultiLangString& text, int longest);
    // A placeholder of the object's kind ("JUMP"), in the same form.
    explicit PreviewText(const char* ascii);

    bool IsEmpty() const { return m_unicode ? m_wide.empty() : m_text.IsEmpty(); }
    // The text for the drawing's text arguments.
    const char* c_str() const
    {
        // An empty text ends at once in either form.
        static const char16_t empty[1] = {0};
        if (IsEmpty())
            return reinterpret_cast<const char*>(empty);
        return m_unicode ? reinterpret_cast<const char*>(m_wide.c_str()) : m_text.c_str();
    }

private:
    bool m_unicode = false;
    CString m_text;
    std::u16string m_wide;
};
// Whether an empty text object previews with its kind's placeholder text:
// always where the project shows Unicode texts, else only unframed.
bool ShowsPlaceholder(int frame);

// The size of a text object in the terminal's memory, counted against a
// new object of its kind: 1, the cost of each field that differs, the
// model's two per-object sizes and 1, so that a new object costs 6.
class TextSizeByDifference : public DifferenceSize {
public:
    using DifferenceSize::DifferenceSize;

    // The length of the download text + 3.
    void Text(const DMultiLangString& text, const DMultiLangString& fresh);
    // The size text: 2.
    void Font(const DFFont& font, const DFFont& fresh);
    void Value(bool differs, int cost = 2) { Add(differs, cost); }
    // With resizable fonts: width and height S + 1 each, the style byte 2,
    // and 2 for text cells sent.
    void Edges(const DGrDynText& object, const DGrDynText& fresh, int sentCells);
};

// The size of a text object of kind Kind against a new one of its kind on
// the current terminal (0 without one; made once for a sizing walk that
// holds new objects): the position, what own(size, object, fresh) counts
// of the kind's fields, then the object functions.
template <class Kind, class Own>
int TextSizeOf(const DBase* object, Own own)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    TextSizeByDifference size(t);
    if (auto* o = dynamic_cast<const Kind*>(object)) {
        std::optional<Kind> made;
        auto make = [](Kind&) {};
        const Kind& fresh = FreshObject<Kind>(t, make, made);
        size.Position(*o, fresh);
        own(size, *o, fresh);
        size.Dynamics(*o);
    }
    return size.Total();
}
