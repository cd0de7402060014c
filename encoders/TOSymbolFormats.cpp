// The bitmap formats of the symbol message: one bit per pixel (two-colour
// displays), four bit planes a row (16-colour displays) and LZO1X-1 chunks
// of packed rows (the later colour families).
//
// A symbol message may take several frames. Each format keeps its progress
// in one state of its own for the whole program run; frame 0 of a message
// starts it afresh, so only one symbol message is written or read at a time
// and its frames come in order. The reader of a later frame is handed the
// symbol that took the first frame (or a copy of it): the state never holds
// the symbol itself, and pixels outside the bitmap are ignored.

#include "docmodel/LzoBuffer.h"
#include "docmodel/NumberText.h"
#include "encoders/TObject.h"
#include "encoders/TOSymbol.h"
#include "project/DSymbol.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The mask colour as it travels: 255 for none.
constexpr uint32_t kNoMaskOnWire = 255;

bool IsFirstFrameToSend(TransferMessage* message) { return TransferMessage::GetFrameNumber(message->SendFrame()) == 0; }

bool WriteHexByte(TransferMessage* message, uint8_t value)
{
    char digits[2];
    FormatHexDigits(digits, value, 2);
    return message->WriteBytes(reinterpret_cast<const uint8_t*>(digits), 2);
}

bool ReadHexByte(TransferMessage* message, uint8_t& value)
{
    if (message->GetReadRemaining() < 2)
        return false;
    uint8_t digits[3] = {};
    if (!message->ReadBytes(digits, 2))
        return false;
    value = uint8_t(ParseHexN(reinterpret_cast<const char*>(digits), 2));
    return true;
}

uint32_t MaskToWire(int mask) { return mask == DSymbol::kNoMaskColor ? kNoMaskOnWire : uint32_t(mask); }
int MaskFromWire(uint32_t value) { return value == kNoMaskOnWire ? DSymbol::kNoMaskColor : int(value); }

// A blank bitmap of the received size, or none for a size of 0 or one the
// display refuses. Answers whether the bitmap was made.
bool MakeBitmap(DSymbol* symbol, uint32_t width, uint32_t height, bool fits)
{
    if (fits && width > 0 && height > 0 && symbol->CreateBlankBitmap(int(width), int(height)))
        return true;
    symbol->StoreBitmap(Dib());
    return false;
}

// The head of a K record: the name, the byte count (a long one where
// longCount), the size and the mask colour; a field arriving empty keeps
// the symbol's value. The symbol takes the name and the mask colour; the
// size is answered.
void symbolReadKHead(TransferMessage* message, DSymbol* symbol, bool longCount, uint32_t& width, uint32_t& height)
{
    KeepingReader read(message);
    CString name = symbol->m_Name.GetString();
    read.Text(name);
    uint32_t count = 0;
    if (longCount)
        message->ReadULong(count);
    else
        message->ReadUInt(count);
    width = uint32_t(symbol->m_XSize.GetValue());
    height = uint32_t(symbol->m_YSize.GetValue());
    uint32_t mask = MaskToWire(symbol->m_MaskColor.GetValue());
    read.Unsigned(width);
    read.Unsigned(height);
    read.Unsigned(mask);
    symbol->m_Name.SetText(name);
    symbol->m_MaskColor.SetValue(MaskFromWire(mask));
}

// ----- progress states

struct BitStreamState {
    bool active = false;
    uint32_t width = 0;
    uint64_t pixel = 0; // the next pixel, counted in row order
    uint64_t total = 0;
} g_bits;

struct PlaneState {
    bool active = false;
    uint32_t width = 0;
    uint32_t rowBytes = 0; // bytes of one plane of a row
    uint64_t next = 0;     // the next byte
    uint64_t total = 0;
} g_planes;

struct ChunkState {
    bool active = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowBytes = 0;
    uint32_t chunkRows = 0;
    bool nibbles = false;
    bool compressed = true;
    uint32_t row = 0; // the first row of the current chunk
    // The chunk in progress: its compressed length, whether the length went
    // out (writer) or came in (reader), and the bytes sent or received.
    bool inChunk = false;
    bool lengthDone = false;
    uint32_t length = 0;
    uint32_t done = 0;
    std::vector<uint8_t> received;
    uint64_t rawNext = 0; // uncompressed data: the next byte
    std::unique_ptr<LzoBuffer> lzo;

    void Reset() { *this = ChunkState(); }
} g_chunks;

void UnpackRow(DSymbol* symbol, const ChunkState& st, uint32_t y, const uint8_t* row)
{
    for (uint32_t x = 0; x < st.width; ++x) {
        const int value = st.nibbles ? (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4) : row[x];
        symbol->SetPixel(int(x), int(y), value);
    }
}

} // namespace

bool TOSymbol::FitsDisplay(uint32_t width, uint32_t height)
{
    TDisplay* display = GetTerminal() ? GetTerminal()->GetDisplay() : nullptr;
    const uint32_t limit = display ? uint32_t(std::max(display->GetWidth(), display->GetHeight())) : 0;
    return display && width <= limit && height <= limit;
}

// ----- one bit per pixel

int TOSymbol::Encode(TransferMessage* message, DSymbol* symbol)
{
    BitStreamState& st = g_bits;
    if (IsFirstFrameToSend(message)) {
        const uint32_t width = uint32_t(symbol->m_XSize.GetValue());
        const uint32_t height = uint32_t(symbol->m_YSize.GetValue());
        st = BitStreamState{true, width, 0, uint64_t(width) * height};
        message->WriteString(symbol->m_Name.GetString());
        message->WriteUInt(uint32_t((uint64_t(width + 7) * height) / 8));
        message->WriteUInt(width);
        message->WriteUInt(height);
        message->WriteStartMark();
    }
    while (st.active && st.pixel < st.total) {
        uint8_t byte = 0;
        for (uint64_t i = 0; i < 8 && st.pixel + i < st.total; ++i) {
            const uint64_t p = st.pixel + i;
            if (symbol->GetPixel(int(p % st.width), int(p / st.width)) & 1)
                byte |= uint8_t(0x80 >> i);
        }
        if (!WriteHexByte(message, byte))
            return 0;
        st.pixel += 8;
    }
    st.active = false;
    return 1;
}

int TOSymbol::Decode(TransferMessage* message, DSymbol* symbol)
{
    BitStreamState& st = g_bits;
    if (message->GetFrameNumber() == 0) {
        st = BitStreamState();
        CString name;
        uint32_t count = 0, width = 0, height = 0;
        message->ReadString(name);
        message->ReadUInt(count);
        message->ReadUInt(width);
        message->ReadUInt(height);
        symbol->m_Name.SetText(name);
        message->SkipToStartMark();
        if (!MakeBitmap(symbol, width, height, FitsDisplay(width, height)))
            return width == 0 || height == 0 ? 1 : 0;
        st = BitStreamState{true, width, 0, uint64_t(width) * height};
    }
    if (!st.active)
        return 0;
    uint8_t byte = 0;
    while (st.pixel < st.total && ReadHexByte(message, byte)) {
        for (uint64_t i = 0; i < 8 && st.pixel + i < st.total; ++i) {
            const uint64_t p = st.pixel + i;
            symbol->SetPixel(int(p % st.width), int(p / st.width), (byte >> (7 - i)) & 1);
        }
        st.pixel += 8;
    }
    return 1;
}

// ----- four bit planes

int TOSymbol_K700::Encode(TransferMessage* message, DSymbol* symbol)
{
    PlaneState& st = g_planes;
    if (IsFirstFrameToSend(message)) {
        const uint32_t width = uint32_t(symbol->m_XSize.GetValue());
        const uint32_t height = uint32_t(symbol->m_YSize.GetValue());
        const uint32_t rowBytes = (width + 7) / 8;
        st = PlaneState{true, width, rowBytes, 0, uint64_t(rowBytes) * height * 4};
        message->WriteString(symbol->m_Name.GetString());
        message->WriteUInt(uint32_t(st.total));
        message->WriteUInt(width);
        message->WriteUInt(height);
        message->WriteUInt(MaskToWire(symbol->m_MaskColor.GetValue()));
        message->WriteStartMark();
    }
    while (st.active && st.next < st.total) {
        const uint64_t n = st.next;
        const int y = int(n / (4 * st.rowBytes));
        const int plane = int((n / st.rowBytes) % 4);
        const uint32_t first = uint32_t(n % st.rowBytes) * 8;
        uint8_t byte = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            // Past the row's end the last pixel repeats.
            const uint32_t x = std::min(first + i, st.width - 1);
            if ((symbol->GetPixel(int(x), y) >> plane) & 1)
                byte |= uint8_t(0x80 >> i);
        }
        if (!WriteHexByte(message, byte))
            return 0;
        ++st.next;
    }
    st.active = false;
    return 1;
}

int TOSymbol_K700::Decode(TransferMessage* message, DSymbol* symbol)
{
    PlaneState& st = g_planes;
    if (message->GetFrameNumber() == 0) {
        st = PlaneState();
        SetDefaults(symbol);
        uint32_t width = 0, height = 0;
        symbolReadKHead(message, symbol, false, width, height);
        message->SkipToStartMark();
        if (!MakeBitmap(symbol, width, height, FitsDisplay(width, height)))
            return width == 0 || height == 0 ? 1 : 0;
        const uint32_t rowBytes = (width + 7) / 8;
        st = PlaneState{true, width, rowBytes, 0, uint64_t(rowBytes) * height * 4};
    }
    if (!st.active)
        return 0;
    uint8_t byte = 0;
    while (st.next < st.total && ReadHexByte(message, byte)) {
        const uint64_t n = st.next++;
        const int y = int(n / (4 * st.rowBytes));
        const int bit = 1 << ((n / st.rowBytes) % 4);
        const uint32_t first = uint32_t(n % st.rowBytes) * 8;
        for (uint32_t i = 0; i < 8 && first + i < st.width; ++i) {
            const int x = int(first + i);
            const int pixel = symbol->GetPixel(x, y);
            symbol->SetPixel(x, y, (byte >> (7 - i)) & 1 ? pixel | bit : pixel & ~bit);
        }
    }
    return 1;
}

// ----- LZO chunks

int TOSymbol_K700_200::Encode(TransferMessage* message, DSymbol* symbol)
{
    ChunkState& st = g_chunks;
    if (IsFirstFrameToSend(message)) {
        st.Reset();
        st.width = uint32_t(symbol->m_XSize.GetValue());
        st.height = uint32_t(symbol->m_YSize.GetValue());
        st.nibbles = symbol->GetColorCount() == 16;
        st.rowBytes = uint32_t(GetRowBytes(symbol));
        st.chunkRows = st.rowBytes ? uint32_t(GetChunkSize()) / st.rowBytes : 0;
        message->WriteString(symbol->m_Name.GetString());
        message->WriteULong(st.rowBytes * st.height);
        message->WriteUInt(st.width);
        message->WriteUInt(st.height);
        message->WriteUInt(MaskToWire(symbol->m_MaskColor.GetValue()));
        message->WriteInt(1);
        message->WriteULong(uint32_t(symbol->GetColorCount()));
        if (HasLongName())
            message->WriteString(symbol->m_LongName.GetString());
        message->WriteStartMark();
        // Without pixels the header is all; a row longer than a chunk
        // cannot be sent in this format, and nothing of it is.
        if (st.rowBytes == 0 || st.height == 0 || st.chunkRows == 0)
            return 1;
        st.lzo = std::make_unique<LzoBuffer>(st.chunkRows * st.rowBytes);
        st.active = st.lzo->GetInput() != nullptr;
    }
    if (!st.active)
        return 1;
    if (!st.inChunk) {
        const uint32_t count = std::min(st.chunkRows, st.height - st.row);
        std::vector<uint8_t> packed;
        PackRows(symbol, int(st.row), int(count), packed);
        std::copy(packed.begin(), packed.end(), st.lzo->GetInput());
        if (!st.lzo->Compress(uint32_t(packed.size()), st.length)) {
            st.Reset();
            return 1;
        }
        st.inChunk = true;
        st.lengthDone = false;
        st.done = 0;
    }
    if (!st.lengthDone) {
        if (!message->WriteULong(st.length))
            return 0;
        st.lengthDone = true;
    }
    const uint8_t* data = st.lzo->GetOutput();
    for (; st.done < st.length; ++st.done)
        if (!message->WriteEscapedByte(data[st.done]))
            return 0;
    st.inChunk = false;
    st.row += std::min(st.chunkRows, st.height - st.row);
    if (st.row < st.height)
        return 0; // the next chunk begins a frame of its own
    st.Reset();
    return 1;
}

int TOSymbol_K700_200::Decode(TransferMessage* message, DSymbol* symbol)
{
    ChunkState& st = g_chunks;
    if (message->GetFrameNumber() == 0) {
        st.Reset();
        SetDefaults(symbol);
        uint32_t width = 0, height = 0;
        symbolReadKHead(message, symbol, true, width, height);
        uint32_t compressed = 0;
        uint32_t colors = 16;
        KeepingReader read(message);
        read.Unsigned(compressed);
        read.Unsigned(colors);
        CString longName = symbol->m_LongName.GetString();
        if (HasLongName())
            read.Text(longName);
        symbol->m_LongName.SetText(longName);
        message->SkipToStartMark();
        symbol->SetColorCount(int(colors));
        st.width = width;
        st.height = height;
        st.nibbles = symbol->GetColorCount() == 16;
        st.rowBytes = st.nibbles ? (width + 1) / 2 : width;
        st.chunkRows = st.rowBytes ? uint32_t(GetChunkSize()) / st.rowBytes : 0;
        st.compressed = compressed != 0;
        const bool fits = FitsDisplay(width, height) && (st.chunkRows > 0 || !st.compressed);
        if (!MakeBitmap(symbol, width, height, fits))
            return width == 0 || height == 0 ? 1 : 0;
        if (st.compressed) {
            st.lzo = std::make_unique<LzoBuffer>(st.chunkRows * st.rowBytes);
            if (!st.lzo->GetInput() || !st.lzo->GetOutput())
                return 0;
        }
        st.active = true;
    }
    if (!st.active)
        return 0;

    if (!st.compressed) {
        const uint64_t total = uint64_t(st.rowBytes) * st.height;
        std::vector<uint8_t> row(st.rowBytes);
        uint8_t byte = 0;
        while (st.rawNext < total && message->ReadEscapedByte(byte)) {
            const uint32_t at = uint32_t(st.rawNext % st.rowBytes);
            row[at] = byte;
            if (at + 1 == st.rowBytes)
                UnpackRow(symbol, st, uint32_t(st.rawNext / st.rowBytes), row.data());
            ++st.rawNext;
        }
        if (st.rawNext >= total)
            st.Reset();
        return 1;
    }

    // A chunk starts a frame: its length, then its bytes up to that length;
    // anything after them in the frame (the end mark) is dropped.
    if (!st.inChunk) {
        if (!message->ReadULong(st.length))
            return 1;
        if (st.length == 0 || st.length > st.lzo->GetOutputSize()) {
            st.Reset();
            return 0;
        }
        st.inChunk = true;
        st.received.clear();
    }
    uint8_t byte = 0;
    while (message->ReadEscapedByte(byte))
        if (st.received.size() < st.length)
            st.received.push_back(byte);
    if (st.received.size() < st.length)
        return 1;

    const uint32_t count = std::min(st.chunkRows, st.height - st.row);
    std::copy(st.received.begin(), st.received.end(), st.lzo->GetOutput());
    uint32_t unpacked = 0;
    if (!st.lzo->Decompress(st.length, unpacked) || unpacked != count * st.rowBytes) {
        st.Reset();
        return 0;
    }
    const uint8_t* rows = st.lzo->GetInput();
    for (uint32_t i = 0; i < count; ++i)
        UnpackRow(symbol, st, st.row + i, rows + size_t(i) * st.rowBytes);
    st.row += count;
    st.inChunk = false;
    if (st.row >= st.height)
        st.Reset();
    return 1;
}
