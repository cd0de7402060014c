#pragma once
// The alarm encoder: which alarm fields the model uses, the field checks,
// the longest alarm text and the whole-alarm check. The models' records and
// sizes are their own classes' business; this base answers for the
// smallest model (18 characters, none of the optional fields).

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class CString;
class DAlarm;
class DDataField;
class DIOValue;
class DMultiLangString;

class TOAlarm : public TObject {
public:
    static constexpr int kKind = kKindAlarm;
    using TObject::TObject;

    // ----- the fields the model uses
    virtual int HasConditionValue() { return 0; }
    virtual int HasCondition() { return 0; }
    virtual int HasRepeat() { return 0; }
    virtual int HasMailTo() { return 0; }
    virtual int HasAlarmOnFalling() { return 0; }
    virtual int HasRemoteAck() { return 0; }
    virtual int HasBlockNo() { return 0; }
    virtual int HasGroupName() { return 0; }
    // Dynamic text objects of a kind in the alarm text.
    virtual int AllowsTextObjectKind(int kind)
    {
        (void)kind;
        return 0;
    }
    // The alarm's dynamic text objects follow its fields as records.
    virtual int SendsTextObjects() { return 0; }
    virtual int GetMaxTextLength() { return 18; }

    // ----- checks: 0 passes; 1001 passes and ends the whole-alarm check
    // Stops at the first finding and names its field in out.
    virtual int Verify(DAlarm* alarm, DDataField*& out);
    // The driver's check, then 1010 for a set address that is no bit.
    virtual int ValidateIOActive(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOAck(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIORemoteAck(const DIOValue& io) { return HasRemoteAck() ? ValidateBitIO(io) : 1001; }
    // 1015 above GetMaxTextLength, 1039 when empty, 1043 for a character
    // below 32.
    virtual int ValidateText(const CString& text);
    virtual int ValidateToPrinter(int) { return 0; }
    virtual int ValidateAcknowledge(int) { return 0; }
    virtual int ValidateHistory(int) { return 0; }
    virtual int ValidateAckIOReset(int) { return 0; }
    // Models without alarm groups never look at the name.
    virtual int ValidateGroupName(const DMultiLangString&) { return 1001; }
    virtual int ValidateBlockNo(unsigned) { return HasBlockNo() ? 0 : 1001; }
    // Models with mail check the numbers against their address book.
    virtual int ValidateMailTo(const CString&) { return 1001; }
    // A comparison on a bit signal 1005; none on a word signal 1039.
    virtual int ValidateCondition(int condition, const DIOValue& io);
    // A value on a bit signal 1005; none on a word signal 1039.
    virtual int ValidateConditionValue(const CString& value, const DIOValue& io);

    // The same for every model.
    virtual void SetDefaults(DAlarm* alarm);
};

// The current terminal's alarm encoder; null when the model has no alarms.
TOAlarm* GetCurrentAlarmEncoder();
