/*
 * Answers what a terminal model needs to know about a bitmap symbol: whether its name and size are
 * acceptable, which defaults it starts from and how much terminal memory it takes. The size
 * methods add pixel data to a header, either by arithmetic on the display's colour count or, for
 * the chunked format, by packing and compressing the real rows. Defaults build up along the class
 * chain, with each override running its base first and then replacing the colour count.
 */
#include "encoders/TOSymbol.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DFColor.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/LzoBuffer.h"
#include "platform/base/ResourceStrings.h"
#include "project/DSymbol.h"
#include "render/DibUtilities.h"
#include "strings/symbols.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

// Null for a null object or one of another type; the size methods then count no pixels.
const DSymbol* AsSymbol(const DBase* object) { return dynamic_cast<const DSymbol*>(object); }

} // namespace

// ----- TOSymbol

IMPLEMENT_RECORD_IO(TOSymbol, DSymbol, Encode, Decode)

int TOSymbol::GetDisplayColorCount()
{
    TDisplay* display = GetTerminal() ? GetTerminal()->GetDisplay() : nullptr;
    return display ? display->GetColorCount() : 2;
}

// The display's colour count picks the formula, not the symbol's own. On a two-colour display 10 x
// 3 pixels take (30 + 7) / 8 = 4 bytes.
int TOSymbol::GetPixelSize(const DSymbol* symbol)
{
    if (!symbol)
        return 0;
    const long pixels = long(symbol->m_XSize.GetValue()) * symbol->m_YSize.GetValue();
    return int(GetDisplayColorCount() <= 2 ? (pixels + 7) / 8 : (pixels + 7) / 2);
}

int TOSymbol::GetSize(const DBase* object)
{
    // More than two colours implies a terminal, because GetDisplayColorCount answers 2 without
    // one, so the pointer needs no test here.
    const int header = GetDisplayColorCount() <= 2 ? 16 : int(GetTerminal()->GetScale() * 10);
    return header + GetPixelSize(AsSymbol(object));
}

int TOSymbol::Validate(DSymbol* symbol, DDataField*& out)
{
    out = nullptr;
    if (!symbol)
        return 0;
    if (int code = CheckName(symbol->m_Name.GetString())) {
        out = &symbol->m_Name;
        return code;
    }
    // A size error leaves out null, as no single field is to blame.
    if (symbol->m_XSize.GetValue() == 0 || symbol->m_YSize.GetValue() == 0) {
        SetErrorText(LoadResString(IDS_ILLEGAL_SYMBOL_SIZE));
        return kErrOwnText;
    }
    return 0;
}

int TOSymbol::CheckColorCount(int) { return kErrAccepted; }

int TOSymbol::CheckMaskColor(int) { return kErrAccepted; }

int TOSymbol::CheckName(const char* name) { return ValidateString(name, &IsOemNameChar) ? 0 : kErrInvalidCharacter; }

void TOSymbol::SetDefaults(DSymbol* symbol)
{
    if (!symbol)
        return;
    // The K formats' Decode runs this before reading the head, where an empty field keeps the
    // symbol's value: a missing width or height thus stays 0 and no bitmap is made.
    symbol->m_Source.SetValue(DSymbol::SOURCE_NONE);
    symbol->m_Name.SetText("");
    symbol->m_Filename.SetText("");
    symbol->m_BlockNo.SetValue(0);
    symbol->m_XPos.SetValue(0);
    symbol->m_YPos.SetValue(0);
    symbol->m_XSize.SetValue(0);
    symbol->m_YSize.SetValue(0);
    symbol->m_NbrOfColors.SetValue(DSymbol::COLORS_2);
}

int TOSymbol::GetMaxNameLength(int) { return 7; }

int TOSymbol::GetMaxColorIndex() { return GetTerminal() ? GetTerminal()->GetMaxColorIndex() : -1; }

// ----- TOSymbol_K700

int TOSymbol_K700::GetSize(const DBase* object) { return 10 + GetPixelSize(AsSymbol(object)); }

int TOSymbol_K700::CheckMaskColor(int value)
{
    // Tested first because the no-mask value is not a colour the terminal could check.
    if (value == DSymbol::kNoMaskColor)
        return 0;
    return GetTerminal() ? GetTerminal()->ValidateColor(DFColor(value)) : kErrAccepted;
}

void TOSymbol_K700::SetDefaults(DSymbol* symbol)
{
    TOSymbol::SetDefaults(symbol);
    if (symbol)
        symbol->m_NbrOfColors.SetValue(DSymbol::COLORS_16);
}

// ----- TOSymbol_K300

void TOSymbol_K300::SetDefaults(DSymbol* symbol)
{
    TOSymbol_K700::SetDefaults(symbol);
    if (symbol)
        symbol->m_NbrOfColors.SetValue(DSymbol::COLORS_2);
}

// ----- TOSymbol_K700_200

int TOSymbol_K700_200::CheckColorCount(int value)
{
    return value == DSymbol::COLORS_16 || value == DSymbol::COLORS_256 ? 0 : kErrInvalidChoice;
}

void TOSymbol_K700_200::SetDefaults(DSymbol* symbol)
{
    TOSymbol_K300::SetDefaults(symbol);
    // Replaces the COLORS_2 set by the base, which this class's CheckColorCount would refuse.
    if (symbol)
        symbol->m_NbrOfColors.SetValue(DSymbol::COLORS_256);
}

int TOSymbol_K700_200::GetRowBytes(const DSymbol* symbol)
{
    const int width = symbol->m_XSize.GetValue();
    return symbol->GetColorCount() == 16 ? (width + 1) / 2 : width;
}

int TOSymbol_K700_200::GetChunkRows(const DSymbol* symbol)
{
    const int rowBytes = GetRowBytes(symbol);
    // With chunks of 2500 bytes, rows of 320 bytes go 7 to a chunk. A row longer than a chunk
    // still counts as 1, so the loop in GetSize always advances.
    return rowBytes > 0 ? std::max(1, GetChunkSize() / rowBytes) : 1;
}

void TOSymbol_K700_200::PackRows(const DSymbol* symbol, int first, int count, std::vector<uint8_t>& out)
{
    const int width = symbol->m_XSize.GetValue();
    const bool nibbles = symbol->GetColorCount() == 16;
    const Dib& bitmap = symbol->GetBitmap();
    // Rows are read directly only from an 8-bit bitmap at least as wide as the symbol, or the
    // reads would run past the row; otherwise each pixel goes through GetPixel.
    const bool bytes = bitmap.GetBitCount() == 8 && bitmap.GetWidth() >= width;
    out.clear();
    for (int y = first; y < first + count; ++y) {
        const uint8_t* row = bytes ? GetDibPixelAddress(bitmap, 0, y) : nullptr;
        auto pixel = [&](int x) { return row ? row[x] : symbol->GetPixel(x, y); };
        if (nibbles) {
            // At width 3, pixels 3, 10 and 5 become the bytes 0x3A and 0x50.
            for (int x = 0; x < width; x += 2)
                out.push_back(uint8_t(((pixel(x) & 0x0F) << 4) | (x + 1 < width ? pixel(x + 1) & 0x0F : 0)));
        } else {
            for (int x = 0; x < width; ++x)
                out.push_back(uint8_t(pixel(x)));
        }
    }
}

int TOSymbol_K700_200::GetSize(const DBase* object)
{
    int size = 10;
    const DSymbol* symbol = AsSymbol(object);
    const int rowBytes = symbol ? GetRowBytes(symbol) : 0;
    const int height = symbol ? symbol->m_YSize.GetValue() : 0;
    if (rowBytes > 0 && height > 0) {
        const int rows = GetChunkRows(symbol);
        LzoBuffer lzo(uint32_t(rows) * uint32_t(rowBytes));
        std::vector<uint8_t> chunk;
        // 20 rows at 7 to a chunk give chunks of 7, 7 and 6, each compressed separately as Encode
        // does, since only the resulting lengths matter.
        for (int first = 0; first < height; first += rows) {
            const int count = std::min(rows, height - first);
            PackRows(symbol, first, count, chunk);
            uint32_t compressed = 0;
            // Without a usable buffer, or when compression fails below, the size LzoBuffer gives
            // for output of this many bytes stands in for the real length.
            if (!lzo.GetInput() || chunk.size() > lzo.GetInputSize())
                compressed = uint32_t(LzoBuffer::OutputSizeFor(uint32_t(chunk.size())));
            else {
                std::copy(chunk.begin(), chunk.end(), lzo.GetInput());
                if (!lzo.Compress(uint32_t(chunk.size()), compressed))
                    compressed = uint32_t(LzoBuffer::OutputSizeFor(uint32_t(chunk.size())));
            }
            // This fixed cost is added per chunk, the one at the end once per symbol.
            size += int(compressed) + GetTerminal()->GetFixedSizeB();
        }
    }
    return size + GetTerminal()->GetFixedSizeA();
}
