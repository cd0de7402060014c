#pragma once
// The alarm encoders: each alarm travels as an "AO" message of its own,
// checked against the model and sized in terminal memory. The family
// answers which alarm fields a model uses, checks them, gives the longest
// alarm text, and writes and reads the message:
//   TOAlarm               VOX50: "Y"/"N" flags, 18 characters, 33 bytes
//   TOAlarm_90            VOX90: as VOX50, 27 characters, 39 bytes
//   TOAlarm_K700          0/1 flags, alarm groups, dynamic text objects
//   TOAlarm_K700_200      + block number (TOAlarm_K900: 78 characters)
//   TOAlarm_K700_400      + falling edge, remote acknowledge (K900_400)
//   TOAlarm_K700_500      + e-mail recipients (K900_500)
//   TOAlarm_K700_600      + comparison, value and repeat (K900_600)
//   TOAlarm_K200          no groups, no text objects, display-wide texts
//   TOAlarm_TALVEN20      + remote acknowledge
//   TOAlarm_K200_400      + falling edge

#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class CString;
class DAlarm;
class DDataField;
class DIOValue;
class DMultiLangString;

// 0 when every number of the comma list names an address of the SMTP
// client service of the current project; kErrUndefinedEmail otherwise.
int CheckMailRecipients(const CString& list);

// What a model's alarms hold: the fields it uses beyond those of the first
// models (TOAlarm::Field flags) and its longest text. Each model's class
// hands its row to the root, which answers the field questions from it.
struct AlarmModel {
    int maxTextLength = 18;
    unsigned fields = 0;
    constexpr AlarmModel With(unsigned more) const { return {maxTextLength, fields | more}; }
    constexpr AlarmModel WithTextLength(int length) const { return {length, fields}; }
};

class TOAlarm : public RecordOf<DAlarm> {
public:
    static constexpr int kKind = kKindAlarm;

    // The alarm fields a model uses beyond those of the first models.
    enum Field : unsigned {
        GroupName = 1,
        // The dynamic text objects in the alarm text, sent as records.
        TextObjects = 2,
        BlockNo = 4,
        AlarmOnFalling = 8,
        RemoteAck = 16,
        MailTo = 32,
        // The comparison of a word signal: condition, value and repeat.
        Comparison = 64,
    };
    static constexpr AlarmModel kModel{};

    explicit TOAlarm(Terminal* t, const AlarmModel& m = kModel) : RecordOf(t), m_model(m) {}

    // One "AO" message per alarm; 0 when a field did not fit or the
    // terminal refused the message.
    int WriteObject(TransferMessage* m, DAlarm& a) override;
    // Fills the alarm from a received message; 0 (state 41) when the
    // message does not hold the alarm's fields.
    int ReadObject(TransferMessage* m, DAlarm& a) override;
    int GetSize(const DBase* object) override;
    // Alarms are messages of their own, never records of a block.
    const char* GetRecordCode() override { return ""; }

    // ----- the fields the model uses
    virtual int HasConditionValue() { return Holds(Comparison); }
    virtual int HasCondition() { return Holds(Comparison); }
    virtual int HasRepeat() { return Holds(Comparison); }
    virtual int HasMailTo() { return Holds(MailTo); }
    virtual int HasAlarmOnFalling() { return Holds(AlarmOnFalling); }
    virtual int HasRemoteAck() { return Holds(RemoteAck); }
    virtual int HasBlockNo() { return Holds(BlockNo); }
    virtual int HasGroupName() { return Holds(GroupName); }
    // Dynamic text objects of a kind in the alarm text.
    virtual int AllowsTextObjectKind(int kind)
    {
        (void)kind;
        return 0;
    }
    // The alarm's dynamic text objects follow its fields as records.
    virtual int SendsTextObjects() { return Holds(TextObjects); }
    virtual int GetMaxTextLength() { return m_model.maxTextLength; }

    // ----- checks: 0 passes; kErrAccepted passes and ends the whole-alarm check
    // Stops at the first finding and names its field in out.
    virtual int Verify(DAlarm* alarm, DDataField*& out);
    // The driver's check, then kErrIONotBit for a set address that is no bit (nor a
    // word where the model compares words).
    virtual int ValidateIOActive(const DIOValue& io);
    virtual int ValidateIOAck(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIORemoteAck(const DIOValue& io) { return HasRemoteAck() ? ValidateBitIO(io) : kErrAccepted; }
    // kErrStringTooLong above GetMaxTextLength, kErrMustNotBeBlank when empty, kErrInvalidCharacter for a character
    // below 32.
    virtual int ValidateText(const CString& text);
    virtual int ValidateToPrinter(int) { return 0; }
    virtual int ValidateAcknowledge(int) { return 0; }
    virtual int ValidateHistory(int) { return 0; }
    virtual int ValidateAckIOReset(int) { return 0; }
    // Models without alarm groups never look at the name.
    virtual int ValidateGroupName(const DMultiLangString&) { return kErrAccepted; }
    virtual int ValidateBlockNo(unsigned) { return HasBlockNo() ? 0 : kErrAccepted; }
    // Models with mail check the numbers against their address book: every
    // number names an address of the SMTP client (kErrUndefinedEmail).
    virtual int ValidateMailTo(const CString& list);
    // A comparison on a bit signal kErrEntryNotValid; none on a word signal kErrMustNotBeBlank.
    virtual int ValidateCondition(int condition, const DIOValue& io);
    // A value on a bit signal kErrEntryNotValid; none on a word signal kErrMustNotBeBlank.
    virtual int ValidateConditionValue(const CString& value, const DIOValue& io);

    // The same for every model.
    virtual void SetDefaults(DAlarm* alarm);
    // The fields of the message, and back; 0 when one did not fit or the
    // message ended before the alarm text.
    virtual int WriteFields(TransferMessage* message, DAlarm* alarm);
    virtual int ReadFields(TransferMessage* message, DAlarm* alarm);

    // Rebuilds the alarm's text objects from its received text: static
    // strings, a placeholder ('#' and its '-' run) for each dynamic object
    // and, on multi-language models, a string from an '@' to the end.
    void SplitText(DAlarm* alarm);

protected:
    // The model has a multi-language setup.
    int HasMultiLanguage();
    // The driver's check, then kErrIONotBit for a set address that is neither a
    // bit nor a word.
    int ValidateBitOrWordIO(const DIOValue& io);

private:
    int Holds(Field field) const { return m_model.fields & field ? 1 : 0; }

    AlarmModel m_model;
};

class TOAlarm_90 : public TOAlarm {
public:
    static constexpr AlarmModel kModel = TOAlarm::kModel.WithTextLength(27);
    explicit TOAlarm_90(Terminal* t, const AlarmModel& m = kModel) : TOAlarm(t, m) {}
    int GetSize(const DBase*) override { return 39; }
};

class TOAlarm_K700 : public TOAlarm_90 {
public:
    static constexpr AlarmModel kModel = TOAlarm_90::kModel.WithTextLength(38).With(GroupName | TextObjects);
    explicit TOAlarm_K700(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_90(t, m) {}
    int WriteObject(TransferMessage* m, DAlarm& a) override;
    int ReadObject(TransferMessage* m, DAlarm& a) override;
    // The fields that differ from a new alarm, the text and the fields the
    // model uses, with the model's object overheads.
    int GetSize(const DBase* object) override;

    int AllowsTextObjectKind(int kind) override;
    // Empty, or the exact name of one of the project's groups (kErrUndefinedAlarmGroup).
    int ValidateGroupName(const DMultiLangString& name) override;

    int WriteFields(TransferMessage* message, DAlarm* alarm) override;
    int ReadFields(TransferMessage* message, DAlarm* alarm) override;

protected:
    // The text as sent: the rendered text objects where the model sends
    // them or has several languages, else the stored text.
    CString TextToSend(DAlarm* alarm);
    // Reads the received text objects into their placeholders.
    int ReadTextObjects(TransferMessage* message, DAlarm* alarm);
    // The group name received last, for models with groups.
    void TakeReceivedGroup(TransferMessage* message, DAlarm* alarm);
};

class TOAlarm_K700_200 : public TOAlarm_K700 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700::kModel.With(BlockNo);
    explicit TOAlarm_K700_200(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700(t, m) {}
    int WriteFields(TransferMessage* message, DAlarm* alarm) override;
    int ReadFields(TransferMessage* message, DAlarm* alarm) override;
};

class TOAlarm_K900 : public TOAlarm_K700_200 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700_200::kModel.WithTextLength(78);
    explicit TOAlarm_K900(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700_200(t, m) {}
};

class TOAlarm_K700_400 : public TOAlarm_K700_200 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700_200::kModel.With(AlarmOnFalling | RemoteAck);
    explicit TOAlarm_K700_400(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700_200(t, m) {}
    int WriteFields(TransferMessage* message, DAlarm* alarm) override;
    int ReadFields(TransferMessage* message, DAlarm* alarm) override;
};

class TOAlarm_K700_500 : public TOAlarm_K700_400 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700_400::kModel.With(MailTo);
    explicit TOAlarm_K700_500(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700_400(t, m) {}
};

class TOAlarm_K700_600 : public TOAlarm_K700_500 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700_500::kModel.With(Comparison);
    explicit TOAlarm_K700_600(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700_500(t, m) {}
};

class TOAlarm_K900_400 : public TOAlarm_K700_400 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K700_400::kModel.WithTextLength(78);
    explicit TOAlarm_K900_400(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700_400(t, m) {}
};

class TOAlarm_K900_500 : public TOAlarm_K900_400 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K900_400::kModel.With(MailTo);
    explicit TOAlarm_K900_500(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K900_400(t, m) {}
};

class TOAlarm_K900_600 : public TOAlarm_K900_500 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K900_500::kModel.With(Comparison);
    explicit TOAlarm_K900_600(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K900_500(t, m) {}
};

// Without groups and text objects; texts of the display's width.
class TOAlarm_K200 : public TOAlarm_K700 {
public:
    static constexpr AlarmModel kModel{};
    explicit TOAlarm_K200(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K700(t, m) {}
    // The display's columns less two.
    int GetMaxTextLength() override;
};

class TOAlarm_TALVEN20 : public TOAlarm_K200 {
public:
    static constexpr AlarmModel kModel = TOAlarm_K200::kModel.With(RemoteAck);
    explicit TOAlarm_TALVEN20(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_K200(t, m) {}
    int WriteFields(TransferMessage* message, DAlarm* alarm) override;
    int ReadFields(TransferMessage* message, DAlarm* alarm) override;
};

class TOAlarm_K200_400 : public TOAlarm_TALVEN20 {
public:
    static constexpr AlarmModel kModel = TOAlarm_TALVEN20::kModel.With(AlarmOnFalling);
    explicit TOAlarm_K200_400(Terminal* t, const AlarmModel& m = kModel) : TOAlarm_TALVEN20(t, m) {}
};

// The current terminal's alarm encoder; null when the model has no alarms.
TOAlarm* GetCurrentAlarmEncoder();
