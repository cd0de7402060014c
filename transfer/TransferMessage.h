#pragma once
// The message object of one transfer: the send and receive frames of the
// download protocol, the field writers and readers that the encoders use,
// the send-and-wait engine with its counters, and the link it owns.
//
// The terminal model creates the message and alone chooses the variant; the
// variants differ only in their frame format (buffer size, frame-number
// width, record end), which each passes to the constructor.

#include "docmodel/DMultiLangString.h"
#include "platform/base/CString.h"
#include "transfer/BaseIO.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DBase;
class DProject;
class CFile;

// The window that shows the progress of a transfer (the transfer dialog):
// the message's idle step refreshes it while a walk waits for the terminal.
class TransferProgressView {
public:
    virtual ~TransferProgressView() = default;
    virtual void RefreshProgress() = 0;
};

// Result codes of a send or receive.
enum TransferResult {
    TR_ACK = 0,       // acknowledged (receive: a valid frame arrived and was acknowledged)
    TR_NO_REPLY = 1,  // nothing within the time-out
    TR_NAK = 2,       // negative acknowledgement
    TR_BAD_REPLY = 3, // something arrived that is not a valid frame
    TR_WRITE_FAILED = 4,
    TR_STOPPED = 5, // stopped by the user, link read failure, or (receive) nothing arrived
};

// Transfer state codes shared by the message, the project walks and the dialog.
enum TransferState {
    TS_IDLE = 0,
    TS_SET_SPEED = 1,
    TS_RUN_MODE = 2,
    TS_TRANSFER_MODE = 3,
    TS_INIT_SEND = 4,
    TS_PROJECT_INFO = 5,
    TS_SETUP = 6,
    TS_BLOCK = 7,   // the item number is the block's
    TS_SYMBOL = 15, // the item text is the symbol's name
    TS_CHECK_DRIVER = 19,
    TS_DRIVER_LOAD = 20,
    TS_DRIVER_CONFIG = 21,
    TS_SET_CLOCK = 23,
    TS_UNICODE = 30,   // the sub-percent counts the characters
    TS_WALK_LAST = 33, // the walk is through; the message ends it
    TS_SORTING = 34,
    TS_RUNNING_LAST = 35, // states 4 to 35: a transfer is running
    TS_READY = 36,
    TS_ABORTED = 37,
    TS_ERROR = 38,
    TS_TIMEOUT = 39,
    TS_PORT_FAILED = 40,
    TS_MEMORY_FAILED = 41,
    TS_CONNECTING = 42,
    TS_LOGGING_IN = 43,
    TS_WAIT_CONNECT = 44,
};

// Command types of the frames.
enum TransferCommand {
    TC_NONE = 0,
    TC_ACK = 1,
    TC_NAK = 2,
    TC_EOT = 3,
    TC_VQ = 4,
    TC_VS = 5, // the program's identity
    TC_PM = 6, // a complete project follows
    TC_MP = 7, // send the project back
    TC_ML = 9, // send the message library back
    TC_PR = 10,
    TC_SU = 11,
    TC_SN = 12,
    TC_TX = 14,
    TC_AO = 15,
    TC_TO = 16,
    TC_FK = 17,
    TC_EK = 18,
    TC_LD = 19,
    TC_MO = 20,
    TC_DL = 21, // data-buffer setup
    TC_SY = 22,
    TC_ET = 23, // erase trend data
    TC_ER = 24, // erase recipe data
    TC_TF = 25, // switch to transfer mode
    TC_RU = 26, // switch to run mode
    TC_AG = 27,
    TC_PW = 28,
    TC_BS = 29, // set transfer speed
    TC_AD = 30, // alarms follow (partial send)
    TC_SD = 31, // symbols follow (partial send)
    TC_TL = 32,
    TC_DL_DRIVER = 33, // driver download header
    TC_DD = 34,        // which drivers does the terminal hold?
    TC_DR = 35,        // the terminal's driver records
    TC_DS = 38,        // driver slot
    TC_DC = 39,        // driver configuration
    TC_EX = 40,
    TC_SC = 41, // set the terminal clock
    TC_MC = 42,
    TC_RS = 43,
    TC_DX = 44,
    TC_NC = 45,
    TC_NS = 46,
    TC_NA = 47,
    TC_KE = 49,
    TC_LG = 50,
    TC_LAST = 50,
};

// One frame (the send frame or the received frame) of a message.
struct TransferFrame {
    uint8_t* buffer = nullptr;
    uint8_t* data = nullptr; // buffer + header length
    int32_t number1 = 1;
    int32_t frameNumber = 0;
    int32_t command = 0;
    uint32_t dataLength = 0;
    int32_t frameLength = 0; // measured length of a received frame, ETX included
    bool endFound = false;
    bool checksumValid = false;

    void Reset();
    int GetCommand() const { return command; }
};

// The constants in which the message variants differ.
struct TransferFrameFormat {
    int bufferSize = 256;
    int frameNumberWidth = 2;
    uint8_t recordEnd = '#';
};

class TransferMessage {
public:
    TransferMessage();
    virtual ~TransferMessage();
    TransferMessage(const TransferMessage&) = delete;
    TransferMessage& operator=(const TransferMessage&) = delete;

    // ---- frames -------------------------------------------------------
    virtual void BeginMessage(int type);
    virtual void CopyReceived(const TransferMessage& other);
    virtual void BuildFrame();
    virtual bool ParseFrame();
    // ---- frame format ------------------------------------------------
    uint8_t GetStartChar() const { return 0x02; }
    uint8_t GetEndChar() const { return 0x03; }
    uint8_t GetStartMarkChar() const { return 0x05; }
    uint8_t GetEndMarkChar() const { return 0x07; }
    uint8_t GetSeparatorChar() const { return 0x0A; }
    uint8_t GetRecordEndChar() const { return m_format.recordEnd; }
    int GetBufferSize() const { return m_format.bufferSize; }
    int GetMaxDataLength() const { return GetBufferSize() - GetHeaderLength() - 3; }
    int GetHeaderLength() const
    {
        return GetCommandLength() + GetLengthWidth() + GetFrameNumberWidth() + GetNumber1Width() + 1;
    }
    int GetNumber1Width() const { return 2; }
    int GetFrameNumberWidth() const { return m_format.frameNumberWidth; }
    int GetLengthWidth() const { return 3; }
    int GetCommandLength() const { return 2; }
    int GetMinFrameLength() const { return 6; }
    virtual bool AppendField(const char* text, bool separator);
    virtual bool ReadField(char* buffer, int size);
    virtual int Checksum(const uint8_t* bytes, int count) const;

    static uint8_t GetAckChar() { return 0x06; }
    static uint8_t GetNakChar() { return 0x15; }
    static uint8_t GetEotChar() { return 0x04; }

    // Two letters of a command type ("??" when unknown; ACK/NAK/EOT for 1-3).
    static CString GetCommandName(int type);
    // Command type of the letters of a received frame (0 when not recognised).
    static int ParseCommand(const char* letters);

    // Length of a frame text: 0 when it starts with 0, else up to and
    // including the first ETX; longer than the buffer when there is none.
    int FrameLength(const uint8_t* text) const;

    void SetFrameNumber(int number) { m_send.frameNumber = number; }
    static int GetFrameNumber(const TransferFrame& frame) { return frame.frameNumber; }
    int GetFrameNumber() const { return m_received.frameNumber; }

    TransferFrame& SendFrame() { return m_send; }
    TransferFrame& ReceivedFrame() { return m_received; }
    const TransferFrame& SendFrame() const { return m_send; }
    const TransferFrame& ReceivedFrame() const { return m_received; }

    // ---- field writers ----------------------------------------------
    bool AppendChar(uint8_t byte, bool separator);
    bool WriteULong(uint32_t value);
    bool WriteLong(int32_t value);
    bool WriteUInt(uint32_t value);
    bool WriteInt(int32_t value);
    bool WriteDouble(double value);
    bool WriteString(const char* text);
    bool WriteText(const char* text) { return WriteString(text); }
    // The record code the current terminal model gives the object, then LF;
    // false without a terminal or a code.
    bool WriteRecordCode(const DBase* object);
    bool WriteBytes(const uint8_t* bytes, int count);
    bool WriteEscapedByte(uint8_t byte);
    bool WriteStartMark();
    bool WriteEndMark();
    bool WriteRecordEnd();
    bool WriteSeparator();
    uint32_t GetDataLength() const { return m_send.dataLength; }
    uint32_t TruncateData(uint32_t length);
    // Room left for fields in the send frame (0 for the short frames).
    int GetAvailable() const;

    // ---- field readers ----------------------------------------------
    bool ReadText(char* buffer, int n) { return ReadField(buffer, n + 1); }
    bool ReadString(CString& text);
    bool ReadULong(uint32_t& value);
    bool ReadUInt(uint32_t& value);
    bool ReadInt(int32_t& value);
    bool ReadMagnitude(int32_t& value);
    bool ReadDouble(double& value);
    bool ReadBytes(uint8_t* target, int n);
    bool ReadRawByte(uint8_t& value);
    uint8_t PeekByte() const;
    bool ReadUntilChar(char* buffer, int size, uint8_t stop);
    bool ReadEscapedByte(uint8_t& value);
    bool SkipToRecordEnd();
    bool SkipToStartMark();
    bool LastFieldEmpty() const { return m_lastFieldEmpty; }
    int GetReadRemaining() const { return static_cast<int>(m_readRemaining); }

    // ---- send and receive engine ------------------------------------
    // One idle round of a wait: -1 when the user asked to stop, else Idle(1).
    virtual int OnIdle();
    // Dispatches waiting window messages (at most count pump passes; 0: as
    // long as any wait) and, when none was waiting, refreshes the dialog's
    // figures once they changed or a second passed. A quit message ends the
    // pump at once with 0; a nested call returns 0 at once. -1 when the user
    // asked to stop, else 0.
    virtual int Idle(int count);
    virtual int SendAndWait();
    virtual int ReceiveFrame();
    virtual int ClassifyReply();
    int SendAndWaitEx(uint32_t timeoutMs, bool wakeUp, int pulses);
    bool Flush(uint32_t bytes, bool startNext);
    bool KeepGoing();
    void ResetCounters();
    int GetPercent() const;

    uint32_t GetTimeout() const { return m_timeout; }
    void SetTimeout(uint32_t ms) { m_timeout = ms; }
    int GetRetries() const { return m_retries; }
    void SetRetries(int retries) { m_retries = retries; }
    int GetRepeatCount() const { return m_repeats; }
    int GetErrorCount() const { return m_badReplies + m_timeouts + m_naks; }
    int GetBadReplyCount() const { return m_badReplies; }
    int GetTimeoutCount() const { return m_timeouts; }
    int GetNakCount() const { return m_naks; }
    const CString& GetTerminalVersionText() const { return m_terminalVersion; }
    bool IsFileMode() const { return m_fileMode; }

    // ---- driver download frames --------------------------------------
    int WriteBinaryFrame(uint32_t address, int length, const uint8_t* data, uint32_t timeoutMs);
    int WriteRawFrame(int unused, int length, const uint8_t* data, uint32_t timeoutMs);
    uint16_t Crc16(uint16_t crc, const uint8_t* bytes, int count);
    void BuildCrcTable();

    // ---- links -------------------------------------------------------
    bool OpenSerial(int portIndex, int baudRate, int parity, int dataBits, int stopBits);
    // Opens a TCP/IP link (switching the terminal to transfer mode first
    // when asked): 0 on success, else the link's error code; -1 when the
    // link cannot be created.
    int OpenTCP(const char* host, int transferPort, int controlPort, bool switchMode, const char* userName,
                const char* password);
    // Closes a TCP/IP link, switching the terminal back to run mode when the
    // open switched it; true for any other link.
    bool CloseTCP();
    // A file link (file mode) on the existing file at path, at its end;
    // true when the file already holds something. A file that cannot be
    // opened throws CFileException and leaves the message without a link.
    bool OpenFile(const char* path);
    // A file link into a file the caller keeps open, at its end.
    bool OpenFile(CFile& destination);
    bool CloseLink();
    BaseIO* GetLink() const { return m_link.get(); }
    // Installs a link (taking it over) and sets file mode; used for links
    // that are opened elsewhere.
    void SetLink(std::unique_ptr<BaseIO> link, bool fileMode = false);

    // ---- transfer state, shared with the walks and the dialog --------
    int m_state = TS_IDLE;
    bool m_stopRequested = false;
    int m_lastResult = TR_ACK;
    int m_direction = 0;      // 1 send, 2 receive, 0 none
    uint32_t m_bytesSent = 0; // bytes of objects acknowledged so far
    uint32_t m_expectedBytes = 110000;
    uint32_t m_bytesReceived = 0;
    int m_itemNumber = 0;       // shown after states 7 and 34
    int m_skippedRecords = 0;   // received records nothing could be made of
    int m_unknownGroupRefs = 0; // received banners numbering a group past the last
    CString m_itemText;         // shown after state 15 (terminal code page)
    int m_subPercent = 0;       // shown after state 20 and 30
    int m_projectInfo[4] = {0, 0, 0, 0};
    CString m_currentName;
    DBase* m_currentObject = nullptr; // object the previous received record created
    // While alarm groups are received: the name of the group received last,
    // which the alarms following it take, and the alarm received last, which
    // a continuation frame reaches.
    DFGroupName m_currentGroupName;
    DBase* m_lastAlarm = nullptr;
    CString m_terminalVersion;
    CString m_infoText;
    DProject* m_project = nullptr;
    TransferProgressView* m_dialog = nullptr; // shows the progress; none for an export

protected:
    // A message of a variant's frame format.
    explicit TransferMessage(const TransferFrameFormat& format);
    // Allocates the three buffers for the frame format. The send buffer
    // also holds a whole driver frame (a 248-byte chunk and its 8 bytes of
    // frame), also where text frames are shorter.
    void AllocateBuffers();
    // The longest frame the send buffer holds.
    int GetSendCapacity() const { return int(m_sendBuf.size()) - 1; }
    static constexpr int kDriverFrameBytes = 256;
    // Writes the built send frame to the link; false when the write failed.
    bool WriteSendFrame(int length);
    // Waits until the output queue is empty and input waits or the time-out
    // passes; false on a stop request (state 37 is set). The deadline is
    // when the time-out ends, counted from the start of the wait for input:
    // the whole reply must be in by then.
    bool WaitForReply(uint32_t timeoutMs, uint64_t& deadline);
    // Reads the answer to a sent frame into the received frame, whatever
    // is waiting at a time, until the end byte (one byte for a byte reply),
    // limit bytes or the deadline: the bytes read, or a negative stop code.
    int ReadReply(int limit, bool oneByte, uint64_t deadline);
    // What a send loop reads as the terminal's answer.
    enum { kReplyFrame = 0, kReplyShort = 1, kReplyByte = 2 };
    int SendBuiltFrame(int length, uint32_t timeoutMs, int replyKind, bool wakeUp, int pulses);
    void SetReaderEmpty();
    bool Append(const uint8_t* bytes, int count);
    bool ConvertField(const char* text, int64_t& value, bool magnitude);

    TransferFrameFormat m_format;
    TransferFrame m_send;
    TransferFrame m_received;
    std::vector<uint8_t> m_sendBuf, m_recvBuf, m_scratch;
    std::unique_ptr<BaseIO> m_link;
    std::unique_ptr<uint16_t[]> m_crcTable;

    // reader
    const uint8_t* m_readPtr = nullptr;
    uint32_t m_readRemaining = 0;
    bool m_lastFieldEmpty = false;

    // engine
    bool m_fileMode = false;
    uint32_t m_timeout = 4000;
    int m_retries = 3;
    int m_repeats = 0;
    int m_badReplies = 0;
    int m_timeouts = 0;
    int m_naks = 0;
    bool m_pumpBusy = false;
    uint64_t m_lastRefresh = 0;
    uint32_t m_lastShownBytes = 0;
    int m_lastShownSubPercent = 0;
};

// Four-digit frame numbers and the record end 0x01; frames of 256 bytes.
class VOX90_TransferMessage : public TransferMessage {
public:
    VOX90_TransferMessage();

protected:
    // The VOX90 frame layout with another buffer size.
    explicit VOX90_TransferMessage(int bufferSize);
};

// Frames of 1015 bytes.
class TransferMessage4k : public VOX90_TransferMessage {
public:
    TransferMessage4k();
};

// Frames of 512 bytes.
class K300_TransferMessage : public VOX90_TransferMessage {
public:
    K300_TransferMessage();
};

// Frames of 100 bytes.
class K50_TransferMessage : public VOX90_TransferMessage {
public:
    K50_TransferMessage();
};
