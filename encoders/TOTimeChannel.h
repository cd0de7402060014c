#pragma once
// The time-channel encoders: the defaults of a new channel, the checks of
// its text, its address and its four intervals, its download record and
// its size in terminal memory. Each channel travels in a "TO" message of
// its own: the address, the text, then per interval the start and end day
// codes and the start hour, end hour, start minute and end minute.
//
//   TOTimeChannel        VOX50: 18 characters, 67 bytes
//   TOTimeChannel_10     VOX10, VOX12: 15 characters, 63 bytes
//   TOTimeChannel_90     VOX90_100: 27 characters, 75 bytes
//   TOTimeChannel_90_11  VOX90_110: an interval may end at 2400
//   TOTimeChannel_K700   K-series: 37 characters, library texts, size by
//                        what differs from a new channel
//   TOTimeChannel_K200   K200 group: 17 characters

#include "encoders/TObject.h"

class DDataField;
class DMultiLangString;
class DTimeChannel;

class TOTimeChannel : public RecordOf<DTimeChannel> {
public:
    static constexpr int kKind = 17;
    using RecordOf::RecordOf;

    // Begins a "TO" message, writes the fields and flushes the message with
    // the channel's size; 0 when a field did not fit or the send failed.
    int WriteObject(TransferMessage* message, DTimeChannel& channel) override;
    // Reads one received channel (transfer state 9, 41 on failure) and
    // counts its size as received.
    int ReadObject(TransferMessage* message, DTimeChannel& channel) override;
    int GetSize(const DBase*) override { return 67; }

    // Empty address, empty text, four empty intervals.
    virtual void SetDefaults(DTimeChannel* channel);
    // The text, then the address, then each interval in order: the first
    // error code with its field, 0 when everything passes.
    virtual int Verify(DTimeChannel* channel, const DDataField*& offending);
    // Longer than GetMaxTextLength kErrStringTooLong, empty kErrMustNotBeBlank, and a character the
    // terminal cannot show (below 32) kErrInvalidCharacter.
    virtual int CheckText(const DMultiLangString& text);
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io);
    // Both days 0 and both times empty: an empty interval, valid. Otherwise
    // the start day must be set and both times given and below 2400, else
    // kErrInvalidInterval.
    virtual int CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime);
    virtual int GetMaxTextLength() { return 18; }
    virtual int WriteFields(TransferMessage* message, DTimeChannel* channel);
    // Stores the fields as they arrive; an empty day field is no day, a
    // time whose two fields are empty no time.
    virtual int ReadFields(TransferMessage* message, DTimeChannel* channel);

    // The terminal's day codes: Monday 1 to Saturday 6, Sunday 0 (any other
    // day gives 0); back, any code outside 1 to 6 is Sunday.
    static int DayToCode(int day);
    static int CodeToDay(int code);

protected:
    // Whether the text travels in its download form ("@" and the library
    // index in text-library mode) rather than as the current language's.
    virtual int SendsDownloadText() { return 0; }
    // The intervals the model keeps per channel.
    int GetIntervalCount();
};

class TOTimeChannel_10 : public TOTimeChannel {
public:
    using TOTimeChannel::TOTimeChannel;
    int GetSize(const DBase*) override { return 63; }
    int GetMaxTextLength() override { return 15; }
};

class TOTimeChannel_90 : public TOTimeChannel {
public:
    using TOTimeChannel::TOTimeChannel;
    int GetSize(const DBase*) override { return 75; }
    int GetMaxTextLength() override { return 27; }
};

// An interval may end at 2400 (the end of the day).
class TOTimeChannel_90_11 : public TOTimeChannel_90 {
public:
    using TOTimeChannel_90::TOTimeChannel_90;
    int CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime) override;
};

class TOTimeChannel_K700 : public TOTimeChannel_90_11 {
public:
    using TOTimeChannel_90_11::TOTimeChannel_90_11;
    // 1, 83 once the text is set, the address, 5 for any start day and 5
    // for any end day set, 9 each for any start hour, start minute, end
    // hour and end minute that differ from a new channel's, and the two
    // object sizes and 1.
    int GetSize(const DBase* object) override;
    int GetMaxTextLength() override { return 37; }

protected:
    int SendsDownloadText() override { return 1; }
};

class TOTimeChannel_K200 : public TOTimeChannel_K700 {
public:
    using TOTimeChannel_K700::TOTimeChannel_K700;
    int GetMaxTextLength() override { return 17; }
};
