#pragma once
// The base of the time-channel encoders: the defaults of a new channel and
// the checks of its name, its address and its four intervals. The channel's
// download record belongs to the model variants.

#include "encoders/TObject.h"

class DDataField;
class DMultiLangString;
class DTimeChannel;

class TOTimeChannel : public TObject {
public:
    static constexpr int kKind = 17;
    using TObject::TObject;

    // Empty address, empty text, four empty intervals.
    virtual void SetDefaults(DTimeChannel* channel);
    // The text, then the address, then each interval in order: the first
    // error code with its field, 0 when everything passes.
    virtual int Verify(DTimeChannel* channel, const DDataField*& offending);
    // At most 18 characters (1015), not empty (1039), and only characters
    // the terminal shows (1043).
    virtual int CheckText(const DMultiLangString& text);
    // The driver's check, then 1010 for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io);
    // Both days 0 and both times empty: an empty interval, valid. Otherwise
    // the start day must be set and both times given and below 2400, else
    // 1047.
    virtual int CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime);
    virtual int GetMaxTextLength() { return 18; }
};
