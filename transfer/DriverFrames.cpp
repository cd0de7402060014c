// Frames of the controller-driver download: binary frames with a 24-bit
// load address and a CRC-16/ARC, and raw frames that wrap one text line.

#include "transfer/TransferMessage.h"

#include <cstring>

// Fills the 256-entry table on the first call and keeps it, so Crc16 can call this each time at
// the cost of one pointer test.
void TransferMessage::BuildCrcTable()
{
    if (m_crcTable)
        return;
    m_crcTable = std::make_unique<uint16_t[]>(256);
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        // Entry 1 shows the eight steps: 0x0001 becomes 0xA001, then 0xF001, 0xD801, 0xCC01,
        // 0xC601, 0xC301, 0xC181 and at last 0xC0C1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1; // 0x8005 reflected
        m_crcTable[i] = static_cast<uint16_t>(crc);
    }
}

// The caller passes the running value in, so a block can be summed in pieces; a new sum starts at
// 0.
uint16_t TransferMessage::Crc16(uint16_t crc, const uint8_t* bytes, int count)
{
    BuildCrcTable();
    for (int i = 0; i < count; ++i)
        crc = static_cast<uint16_t>(m_crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

// The address goes out high byte first and loses its bits above 24; the length must fit one byte.
// Around the data stand eight bytes: start, three of address, length, end and two of CRC.
int TransferMessage::WriteBinaryFrame(uint32_t address, int length, const uint8_t* data, uint32_t timeoutMs)
{
    // A frame that does not fit the send buffer is never built.
    if (length < 0 || length > 255 || length + 8 > GetSendCapacity() || (length > 0 && !data))
        return m_lastResult = TR_WRITE_FAILED;
    uint8_t* b = m_send.buffer;
    b[0] = GetStartChar();
    b[1] = static_cast<uint8_t>(address >> 16);
    b[2] = static_cast<uint8_t>(address >> 8);
    b[3] = static_cast<uint8_t>(address);
    b[4] = static_cast<uint8_t>(length);
    if (length > 0)
        std::memcpy(b + 5, data, static_cast<size_t>(length));
    b[5 + length] = GetEndChar();
    // The sum runs from the address to the last data byte and leaves out the start and end
    // characters: two data bytes make six summed bytes.
    const uint16_t crc = Crc16(0, b + 1, length + 4);
    b[6 + length] = static_cast<uint8_t>(crc >> 8);
    b[7 + length] = static_cast<uint8_t>(crc);
    return SendBuiltFrame(length + 8, timeoutMs, kReplyByte, false, 0);
}

int TransferMessage::WriteRawFrame(int unused, int length, const uint8_t* data, uint32_t timeoutMs)
{
    (void)unused;
    if (length < 0 || length + 4 > GetBufferSize() || (length > 0 && !data))
        return m_lastResult = TR_WRITE_FAILED;
    static const char hex[] = "0123456789ABCDEF";
    uint8_t* b = m_send.buffer;
    b[0] = GetStartChar();
    if (length > 0)
        std::memcpy(b + 1, data, static_cast<size_t>(length));
    // Here the start character is summed too. The sum has to lie in 0..255 to stay inside the
    // digit table; 0x3A goes out as '3' then 'A'.
    const int sum = Checksum(b, length + 1);
    b[1 + length] = static_cast<uint8_t>(hex[sum >> 4]);
    b[2 + length] = static_cast<uint8_t>(hex[sum & 0xF]);
    b[3 + length] = GetEndChar();
    return SendBuiltFrame(length + 4, timeoutMs, kReplyShort, false, 0);
}
