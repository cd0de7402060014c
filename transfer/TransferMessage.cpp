/*
 * Builds and takes apart the text frames of a transfer in fixed buffers whose sizes come from the
 * frame format. To send, BeginMessage resets the send frame, the writers append fields behind the
 * header, and BuildFrame has to run again afterwards, because the length and checksum depend on
 * the finished data. To receive, ParseFrame checks the received buffer and points a shared read
 * position at its data, which the readers then consume from front to back. Writers report a full
 * frame and readers a missing field by returning false, so encoders and decoders can use them as
 * loop conditions.
 */
#include "transfer/TransferMessage.h"

#include "docmodel/DocTerminal.h"
#include "platform/base/CLocale.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by command type minus 4, so the order must match TransferCommand. "DL" stands at both 21
// and 33, which makes the letters alone ambiguous.
const char* const kTransferMessageCommandNames[] = {
    "VQ", "VS", "PM", "MP", "LM", "ML", "PR", "SU", "SN", "CM", "TX", "AO", // 4..15
    "TO", "FK", "EK", "LD", "MO", "DL", "SY", "ET", "ER", "TF", "RU", "AG", // 16..27
    "PW", "BS", "AD", "SD", "TL", "DL", "DD", "DR", "DZ", "DE", "DS", "DC", // 28..39
    "EX", "SC", "MC", "RS", "DX", "NC", "NS", "NA", "UC", "KE", "LG",       // 40..50
};

// Writes value as exactly width decimal digits (its lowest digits).
void PutDigits(uint8_t* p, uint32_t value, int width)
{
    // Filling from the right drops the high digits that do not fit: 1234 in width 3 becomes "234",
    // and 7 becomes "007".
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    }
}

// Decimal digits without validation, as the terminal sends them.
int32_t GetDigits(const uint8_t* p, int width)
{
    // Other characters give meaningless and even negative values (a space counts as -16), so
    // callers must check the range of a result they rely on.
    int32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

void PutHex2(uint8_t* p, int value)
{
    static const char hex[] = "0123456789ABCDEF";
    p[0] = static_cast<uint8_t>(hex[(value >> 4) & 0xF]);
    p[1] = static_cast<uint8_t>(hex[value & 0xF]);
}

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gives the read position a valid address when there is no data, so it is never null once the
// buffers are allocated.
const uint8_t kEmpty[1] = {0};

} // namespace

// The buffer and data pointers survive a reset. The zero first byte makes FrameLength report the
// frame as empty.
void TransferFrame::Reset()
{
    if (buffer)
        buffer[0] = 0;
    number1 = 1;
    frameNumber = 0;
    command = 0;
    dataLength = 0;
    frameLength = 0;
    endFound = false;
    checksumValid = false;
}

TransferMessage::TransferMessage() : TransferMessage(TransferFrameFormat{}) {}

TransferMessage::TransferMessage(const TransferFrameFormat& format) : m_format(format) { AllocateBuffers(); }

TransferMessage::~TransferMessage() = default;

VOX90_TransferMessage::VOX90_TransferMessage() : VOX90_TransferMessage(256) {}
// The four-digit frame number makes the header 12 bytes long instead of 10, so 256 bytes leave 241
// for data after the 3 bytes of checksum and end byte.
VOX90_TransferMessage::VOX90_TransferMessage(int bufferSize) : TransferMessage({bufferSize, 4, 0x01}) {}
// 1015 bytes less 12 of header and 3 of trailer leave 1000 for data. GetAvailable holds back 4 of
// them, so appended data stops at 996 and its length fits the three-digit field.
TransferMessage4k::TransferMessage4k() : VOX90_TransferMessage(1015) {}
K300_TransferMessage::K300_TransferMessage() : VOX90_TransferMessage(512) {}
K50_TransferMessage::K50_TransferMessage() : VOX90_TransferMessage(100) {}

// The frames keep raw pointers into these vectors, so resizing one later would leave its frame
// pointing at freed memory. The extra byte leaves room for a terminating zero behind a full frame.
// The assignments come before the Reset calls, which write to the buffers.
void TransferMessage::AllocateBuffers()
{
    const size_t n = static_cast<size_t>(GetBufferSize()) + 1;
    m_sendBuf.assign(std::max(n, static_cast<size_t>(kDriverFrameBytes) + 1), 0);
    m_recvBuf.assign(n, 0);
    m_scratch.assign(n, 0);
    m_send.buffer = m_sendBuf.data();
    m_send.data = m_sendBuf.data() + GetHeaderLength();
    m_received.buffer = m_recvBuf.data();
    m_received.data = m_recvBuf.data() + GetHeaderLength();
    m_send.Reset();
    m_received.Reset();
    SetReaderEmpty();
}

CString TransferMessage::GetCommandName(int type)
{
    switch (type) {
    case TC_ACK:
        return CString(char(0x06));
    case TC_NAK:
        return CString(char(0x15));
    case TC_EOT:
        return CString(char(0x04));
    default:
        break;
    }
    if (type >= 4 && type <= 50)
        return kTransferMessageCommandNames[type - 4];
    return "??";
}

// Not a plain inverse of GetCommandName: "VS" gives 4 instead of 5, and "DL" always gives 21, so
// types 5 and 33 never come out of here.
int TransferMessage::ParseCommand(const char* letters)
{
    if (!letters || !letters[0] || !letters[1])
        return 0;
    const char a = letters[0], b = letters[1];
    if (a == 'V' && b == 'S')
        return 4; // the terminal's answer to a version query
    if (a == 'D' && b == 'L')
        return 21;
    for (int type = 4; type <= 50; ++type) {
        if (type == 29 || type == 30 || type == 31 || type == 48)
            continue; // "BS", "AD", "SD", "UC" are only ever sent by us
        const char* n = kTransferMessageCommandNames[type - 4];
        if (n[0] == a && n[1] == b)
            return type;
    }
    return 0;
}

// Sum of the bytes modulo 256. The first byte is added before count is looked at, so count must be
// at least 1.
int TransferMessage::Checksum(const uint8_t* bytes, int count) const
{
    unsigned sum = 0;
    int i = 0;
    do {
        sum += bytes[i++];
    } while (i < count);
    return static_cast<int>(sum & 0xFF);
}

// Zero bytes after the first do not stop the scan. The result size + 1 is what lets ParseFrame
// tell a missing end byte from a frame that fills the buffer.
int TransferMessage::FrameLength(const uint8_t* text) const
{
    if (!text || text[0] == 0)
        return 0;
    const int size = GetBufferSize();
    for (int i = 0; i < size; ++i)
        if (text[i] == GetEndChar())
            return i + 1;
    return size + 1;
}

// Resetting also puts the frame number back to 0, so SetFrameNumber has to follow this call and
// come before the final BuildFrame.
void TransferMessage::BeginMessage(int type)
{
    m_send.Reset();
    m_send.command = type;
    BuildFrame();
}

// Can be run repeatedly on the same frame: it rewrites the header and trailer around the data and
// leaves the data bytes in place.
void TransferMessage::BuildFrame()
{
    uint8_t* b = m_send.buffer;
    const int type = m_send.command;
    if (type == TC_NONE) {
        // The leading zero makes FrameLength measure this frame as 0.
        b[0] = 0;
        b[1] = '0';
        b[2] = '0';
        b[3] = GetEndChar();
        return;
    }
    if (type >= TC_ACK && type <= TC_EOT) {
        // Short replies are six bytes: code, two digits, two checksum digits, end byte. An ACK
        // with number 1 sums to 0x06 + 0x30 + 0x31 = 0x67 and so ends in "67" and the end byte.
        b[0] = type == TC_ACK ? GetAckChar() : type == TC_NAK ? GetNakChar() : GetEotChar();
        PutDigits(b + 1, static_cast<uint32_t>(m_send.number1), 2);
        PutHex2(b + 3, Checksum(b, 3));
        b[5] = GetEndChar();
        return;
    }
    const int header = GetHeaderLength();
    // With this limit the end byte lands at the latest on the last byte of the frame size, index
    // GetBufferSize() - 1.
    if (m_send.dataLength > static_cast<uint32_t>(GetMaxDataLength()))
        m_send.dataLength = static_cast<uint32_t>(GetMaxDataLength());
    uint8_t* h = m_scratch.data();
    int p = 0;
    h[p++] = GetStartChar();
    PutDigits(h + p, static_cast<uint32_t>(m_send.number1), GetNumber1Width());
    p += GetNumber1Width();
    // The lowest digits of the frame number go on the wire; a later frame
    // whose digits would all be 0 would read as the first frame of a new
    // message (a new block, a new symbol), so it goes as 1.
    uint32_t frameDigits = static_cast<uint32_t>(m_send.frameNumber);
    // With two digits the modulus is 100: frame 200 would be written as "00" and goes out as "01",
    // while frame 0 keeps its "00".
    uint32_t modulus = 1;
    for (int i = 0; i < GetFrameNumberWidth(); ++i)
        modulus *= 10;
    if (m_send.frameNumber > 0 && frameDigits % modulus == 0)
        frameDigits = 1;
    PutDigits(h + p, frameDigits, GetFrameNumberWidth());
    p += GetFrameNumberWidth();
    const CString name = GetCommandName(type);
    h[p++] = static_cast<uint8_t>(name[0]);
    h[p++] = static_cast<uint8_t>(name[1]);
    PutDigits(h + p, m_send.dataLength, GetLengthWidth());
    p += GetLengthWidth();
    std::memcpy(b, h, static_cast<size_t>(header));
    const int end = header + static_cast<int>(m_send.dataLength);
    // The checksum covers everything from the start byte to the last data byte. Its first digit
    // overwrites the zero that Append left behind the data.
    PutHex2(b + end, Checksum(b, end));
    b[end + 2] = GetEndChar();
}

void TransferMessage::SetReaderEmpty()
{
    m_readPtr = kEmpty;
    m_readRemaining = 0;
}

// Returns true for a well-formed frame, even if its command letters are unknown; the command is
// then 0. Callers must therefore look at the command as well as the result.
bool TransferMessage::ParseFrame()
{
    TransferFrame& f = m_received;
    // In file mode the received buffer is not looked at: each frame counts as acknowledged, so a
    // send loop carries on as if a terminal had answered.
    if (m_fileMode) {
        f.command = TC_ACK;
        f.endFound = true;
        f.checksumValid = true;
        return true;
    }
    uint8_t* b = f.buffer;
    const int size = GetBufferSize();
    const int len = FrameLength(b);
    f.frameLength = len;
    f.endFound = len > 0 && len <= size && b[len - 1] == GetEndChar();
    f.dataLength = 0;
    SetReaderEmpty();
    f.checksumValid = false;
    if (f.endFound && len >= GetMinFrameLength()) {
        // The two checksum digits stand just before the end byte, and lower-case hex is accepted
        // too.
        const int hi = HexDigit(b[len - 3]), lo = HexDigit(b[len - 2]);
        f.checksumValid = hi >= 0 && lo >= 0 && Checksum(b, len - 3) == hi * 16 + lo;
    }
    if (f.endFound && f.checksumValid && len >= GetMinFrameLength()) {
        if (b[0] == GetStartChar()) {
            const int header = GetHeaderLength();
            // Six bytes are enough for a short reply, but a data frame needs its whole header plus
            // trailer: 13 bytes with two-digit frame numbers, 15 with four.
            if (len >= header + 3) {
                int p = 1;
                f.number1 = GetDigits(b + p, GetNumber1Width());
                p += GetNumber1Width();
                f.frameNumber = GetDigits(b + p, GetFrameNumberWidth());
                p += GetFrameNumberWidth();
                const char letters[3] = {char(b[p]), char(b[p + 1]), 0};
                f.command = ParseCommand(letters);
                p += GetCommandLength();
                const int32_t dataLength = GetDigits(b + p, GetLengthWidth());
                // The data must lie inside the measured frame, in front of
                // the checksum; a length that does not fit rejects the frame.
                if (dataLength >= 0 && header + dataLength + 3 <= len) {
                    f.dataLength = static_cast<uint32_t>(dataLength);
                    f.data = b + header;
                    // When the length fits exactly, this zero replaces the first checksum digit.
                    // That is harmless after the check above, but the same buffer would not pass a
                    // second parse.
                    f.data[dataLength] = 0;
                    m_readPtr = f.data;
                    m_readRemaining = f.dataLength;
                    return true;
                }
            }
        } else if (b[0] == GetAckChar() || b[0] == GetNakChar() || b[0] == GetEotChar()) {
            f.number1 = GetDigits(b + 1, 2);
            f.command = b[0] == GetAckChar() ? TC_ACK : b[0] == GetNakChar() ? TC_NAK : TC_EOT;
            return true;
        }
    }
    // Every rejected frame ends here with the same cleared state. frameLength keeps its measured
    // value.
    f.endFound = false;
    f.checksumValid = false;
    f.command = TC_NONE;
    f.dataLength = 0;
    return false;
}

// Copies up to the first zero byte, which after a successful parse is at the latest the one
// ParseFrame put behind the data. The two messages may have different buffer sizes, so the copy is
// bounded by both. The read position of this message does not move.
void TransferMessage::CopyReceived(const TransferMessage& other)
{
    const int size = GetBufferSize();
    const uint8_t* src = other.m_received.buffer;
    int n = 0;
    while (n < size && n <= other.GetBufferSize() && src[n] != 0)
        ++n;
    std::memcpy(m_received.buffer, src, static_cast<size_t>(n));
    m_received.buffer[n] = 0;
    uint8_t* own = m_received.buffer;
    // The assignment also copies the other message's buffer pointer, so the own one is saved
    // before and restored after it.
    m_received = other.m_received;
    m_received.buffer = own;
    // The data is read from this message's own copy of the frame.
    const ptrdiff_t offset = other.m_received.data - other.m_received.buffer;
    m_received.data = own + (offset >= 0 && offset <= n ? offset : GetHeaderLength());
}

// ---- writers ------------------------------------------------------------

int TransferMessage::GetAvailable() const
{
    // ACK, NAK, EOT and the empty frame have no data part, so each append of at least one byte to
    // them fails.
    if (m_send.command >= TC_NONE && m_send.command <= TC_EOT)
        return 0;
    // Four bytes are held back from the maximum: an empty 256-byte frame with a 10-byte header
    // offers 243 - 4 = 239.
    const int left = GetMaxDataLength() - static_cast<int>(m_send.dataLength) - 4;
    return left > 0 ? left : 0;
}

// Takes the bytes completely or not at all. The header and checksum are not updated here.
bool TransferMessage::Append(const uint8_t* bytes, int count)
{
    if (count < 0 || count > GetAvailable())
        return false;
    std::memcpy(m_send.data + m_send.dataLength, bytes, static_cast<size_t>(count));
    m_send.dataLength += static_cast<uint32_t>(count);
    m_send.data[m_send.dataLength] = 0;
    return true;
}

bool TransferMessage::AppendField(const char* text, bool separator)
{
    const int len = text ? static_cast<int>(std::strlen(text)) : 0;
    // Text and separator are checked together, so a field that does not fit leaves no part of
    // itself in the frame.
    if (len + (separator ? 1 : 0) > GetAvailable())
        return false;
    Append(reinterpret_cast<const uint8_t*>(text ? text : ""), len);
    if (separator) {
        const uint8_t sep = GetSeparatorChar();
        Append(&sep, 1);
    }
    return true;
}

// The byte travels as a one-character string, so a zero byte has length 0 and adds nothing except
// the separator, if asked for.
bool TransferMessage::AppendChar(uint8_t byte, bool separator)
{
    const char text[2] = {char(byte), 0};
    return AppendField(text, separator);
}

bool TransferMessage::WriteULong(uint32_t value) { return AppendField(CFormat("%u", value).c_str(), true); }

bool TransferMessage::WriteLong(int32_t value)
{
    // Widened to 64 bits because the magnitude of -2147483648 does not fit in 32.
    const int64_t v = value;
    return AppendField(CFormat("%s%lld", v < 0 ? "-" : "", static_cast<long long>(v < 0 ? -v : v)).c_str(), true);
}

// Keeps the lowest five decimal digits without padding: 123456 is written as "23456" and 100007 as
// "7".
bool TransferMessage::WriteUInt(uint32_t value) { return AppendField(CFormat("%u", value % 100000u).c_str(), true); }

bool TransferMessage::WriteInt(int32_t value)
{
    const int64_t v = value;
    // The sign is kept apart from the five-digit cut: -123456 becomes "-23456".
    const long long magnitude = static_cast<long long>((v < 0 ? -v : v) % 100000);
    return AppendField(CFormat("%s%lld", v < 0 ? "-" : "", magnitude).c_str(), true);
}

// %g keeps six significant digits and may switch to an exponent: 1234567 is written as
// "1.23457e+06".
bool TransferMessage::WriteDouble(double value) { return AppendField(CFormat("%g", value).c_str(), true); }

bool TransferMessage::WriteString(const char* text) { return AppendField(text, true); }

bool TransferMessage::WriteRecordCode(const DBase* object)
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    const char* code = terminal && object ? terminal->GetObjectRecordCode(object) : nullptr;
    return code && WriteString(code);
}

bool TransferMessage::WriteBytes(const uint8_t* bytes, int count)
{
    // Checking the whole count first keeps a block from being cut off halfway when the frame is
    // full.
    if (count < 0 || count > GetAvailable())
        return false;
    for (int i = 0; i < count; ++i)
        AppendChar(bytes[i], false);
    return true;
}

// Keeps frame and mark bytes out of binary data, since an unescaped 0x03 would end the frame
// early. 0x03 becomes 0x80 0x83. Zero already becomes 0x80 0x80, so 0x80 itself needs the separate
// code 0x80 'y'. Each pair goes through one Append and is never split between frames. The
// separator 0x0A is not escaped, so such data must be read with ReadEscapedByte, not as fields.
bool TransferMessage::WriteEscapedByte(uint8_t byte)
{
    if (byte <= 0x07 || byte == 0x15) {
        const uint8_t two[2] = {0x80, static_cast<uint8_t>(byte | 0x80)};
        return Append(two, 2);
    }
    if (byte == 0x80) {
        const uint8_t two[2] = {0x80, 'y'};
        return Append(two, 2);
    }
    return Append(&byte, 1);
}

bool TransferMessage::WriteStartMark() { return AppendChar(GetStartMarkChar(), false); }
bool TransferMessage::WriteEndMark() { return AppendChar(GetEndMarkChar(), false); }
bool TransferMessage::WriteRecordEnd() { return AppendChar(GetRecordEndChar(), false); }
bool TransferMessage::WriteSeparator() { return AppendField("", true); }

// Can only shorten. A caller that noted GetDataLength before a record can pass it back to remove a
// record that did not fit; BuildFrame must then run again.
uint32_t TransferMessage::TruncateData(uint32_t length)
{
    if (length < m_send.dataLength) {
        m_send.dataLength = length;
        m_send.data[length] = 0;
    }
    return m_send.dataLength;
}

// ---- readers ------------------------------------------------------------

bool TransferMessage::ReadField(char* buffer, int size)
{
    // False means no field is left in this record, and nothing is consumed. With '#' as record
    // end, "12", separator, "7#" yields "12", then "7", then false with '#' still waiting for
    // SkipToRecordEnd.
    if (buffer && size > 0)
        buffer[0] = 0;
    // A zero byte ends the data: a garbled frame must not make a reading
    // loop spin on an endless run of empty fields.
    if (m_readRemaining == 0 || *m_readPtr == 0 || *m_readPtr == GetRecordEndChar() ||
        *m_readPtr == GetStartMarkChar() || *m_readPtr == GetEndMarkChar())
        return false;
    const uint8_t sep = GetSeparatorChar();
    int copied = 0;
    if (*m_readPtr == sep) {
        // An empty field also returns true with an empty text; this flag lets the caller tell it
        // from a field with content.
        m_lastFieldEmpty = true;
    } else {
        m_lastFieldEmpty = false;
        while (m_readRemaining > 0 && *m_readPtr != sep && *m_readPtr != GetRecordEndChar() && *m_readPtr != 0) {
            // Text beyond the buffer is dropped but still consumed, so the next read starts at the
            // next field. A null buffer skips the field.
            if (buffer && copied < size - 1)
                buffer[copied++] = static_cast<char>(*m_readPtr);
            ++m_readPtr;
            --m_readRemaining;
        }
    }
    if (buffer && size > 0)
        buffer[copied] = 0;
    if (m_readRemaining > 0 && *m_readPtr == sep) {
        ++m_readPtr;
        --m_readRemaining;
    }
    return true;
}

bool TransferMessage::ReadString(CString& text)
{
    if (m_fileMode)
        return false;
    // As large as a whole frame, so no field is cut short. The caller's text changes only on
    // success.
    std::vector<char> buf(static_cast<size_t>(GetBufferSize()) + 1);
    if (!ReadField(buf.data(), static_cast<int>(buf.size())))
        return false;
    text = buf.data();
    return true;
}

// The C library's decimal conversion of a 32-bit unsigned value: white
// space, an optional sign, digits up to the first other character.
bool TransferMessage::ConvertField(const char* text, int64_t& value, bool magnitude)
{
    // Text without digits gives 0 and still counts as converted.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + uint64_t(*p++ - '0');
        // Clamping at each digit also keeps v small enough that a long run of digits cannot
        // overflow 64 bits.
        if (v > 0xFFFFFFFFull)
            v = 0xFFFFFFFFull + 1; // saturate, reported below as the largest value
    }
    if (v > 0xFFFFFFFFull)
        v = 0xFFFFFFFFull;
    uint32_t u = static_cast<uint32_t>(v);
    // A negative value wraps modulo 2^32: "-5" gives 4294967291, which a cast to int32_t turns
    // back into -5.
    if (negative && !magnitude)
        u = 0u - u;
    value = u;
    return true;
}

// False means the field is missing; a field that is not a number reads as 0. On false the value is
// left untouched, as in the other numeric readers.
bool TransferMessage::ReadULong(uint32_t& value)
{
    char buf[64];
    if (!ReadField(buf, sizeof buf))
        return false;
    int64_t v = 0;
    ConvertField(buf, v, false);
    value = static_cast<uint32_t>(v);
    return true;
}

bool TransferMessage::ReadUInt(uint32_t& value) { return ReadULong(value); }

bool TransferMessage::ReadInt(int32_t& value)
{
    char buf[64];
    if (!ReadField(buf, sizeof buf))
        return false;
    int64_t v = 0;
    if (buf[0] == '-') {
        ConvertField(buf + 1, v, false);
        // Negating as unsigned lets "-2147483648" through without signed overflow.
        value = static_cast<int32_t>(0u - static_cast<uint32_t>(v));
    } else {
        ConvertField(buf, v, false);
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    return true;
}

bool TransferMessage::ReadMagnitude(int32_t& value)
{
    char buf[64];
    if (!ReadField(buf, sizeof buf))
        return false;
    int64_t v = 0;
    // Stepping over a leading minus drops the sign, so "-42" and "42" both give 42.
    ConvertField(buf[0] == '-' ? buf + 1 : buf, v, false);
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

bool TransferMessage::ReadDouble(double& value)
{
    char buf[128];
    if (!ReadField(buf, sizeof buf))
        return false;
    value = CStrToD(buf);
    return true;
}

// Ignores separators, marks and record ends, and consumes nothing when fewer than n bytes are
// left.
bool TransferMessage::ReadBytes(uint8_t* target, int n)
{
    if (n < 0 || static_cast<uint32_t>(n) > m_readRemaining)
        return false;
    std::memcpy(target, m_readPtr, static_cast<size_t>(n));
    m_readPtr += n;
    m_readRemaining -= static_cast<uint32_t>(n);
    return true;
}

bool TransferMessage::ReadRawByte(uint8_t& value)
{
    if (m_readRemaining == 0) {
        value = 0;
        return false;
    }
    value = *m_readPtr++;
    --m_readRemaining;
    return true;
}

// 0 can mean the end of the data or a real zero byte; GetReadRemaining tells them apart.
uint8_t TransferMessage::PeekByte() const { return m_readRemaining ? *m_readPtr : 0; }

// Unlike ReadField it takes separators and record ends as text, unless one of them is the stop
// byte. The stop byte stays unread, so the caller has to step over it before the next field.
bool TransferMessage::ReadUntilChar(char* buffer, int size, uint8_t stop)
{
    m_lastFieldEmpty = false;
    if (buffer && size > 0)
        buffer[0] = 0;
    if (m_readRemaining == 0 || *m_readPtr == stop)
        return false;
    int copied = 0;
    while (m_readRemaining > 0 && *m_readPtr != stop && *m_readPtr != 0) {
        if (buffer && copied < size - 1)
            buffer[copied++] = static_cast<char>(*m_readPtr);
        ++m_readPtr;
        --m_readRemaining;
    }
    if (buffer && size > 0)
        buffer[copied] = 0;
    return true;
}

bool TransferMessage::ReadEscapedByte(uint8_t& value)
{
    if (m_readRemaining == 0)
        return false;
    if (*m_readPtr != 0x80) {
        value = *m_readPtr++;
        --m_readRemaining;
        return true;
    }
    // An escape byte without its partner is refused and stays unread.
    if (m_readRemaining < 2)
        return false;
    const uint8_t next = m_readPtr[1];
    // Reverses WriteEscapedByte: 0x80 0x83 gives 0x83 - 0x80 = 0x03, and 0x80 'y' gives 0x80.
    value = next == 'y' ? 0x80 : static_cast<uint8_t>(next - 0x80);
    m_readPtr += 2;
    m_readRemaining -= 2;
    return true;
}

// Consumes the record end, but stops in front of a start or end mark so that the caller can still
// see the block boundary.
bool TransferMessage::SkipToRecordEnd()
{
    while (m_readRemaining > 0) {
        const uint8_t c = *m_readPtr;
        if (c == GetStartMarkChar() || c == GetEndMarkChar())
            return false;
        ++m_readPtr;
        --m_readRemaining;
        if (c == GetRecordEndChar())
            return true;
    }
    return false;
}

// Passes over record ends and consumes the start mark, leaving the position on the first byte
// inside the block. An end mark stays unread.
bool TransferMessage::SkipToStartMark()
{
    while (m_readRemaining > 0) {
        const uint8_t c = *m_readPtr;
        if (c == GetEndMarkChar())
            return false;
        ++m_readPtr;
        --m_readRemaining;
        if (c == GetStartMarkChar())
            return true;
    }
    return false;
}
