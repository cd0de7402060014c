#pragma once
// The alarm group encoders: each group travels as an "AG" message followed
// by the alarms that name it. The family answers which group fields the
// model uses, checks a group, gives its defaults, its size in terminal
// memory and how many groups the model holds:
//   TOAlarmGroup              16 groups
//   TOAlarmGroup_K710         3 groups on a portrait display, else 5
//   TOAlarmGroup_TALVEN41_420 as K710, with its own default colours
//   TOAlarmGroup_K300         4 groups, a fixed size by the model's scale
//   TOAlarmGroup_K910         11 groups

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

#include <array>

class CString;
class DAlarmGroup;
class DDataField;
class DFColor;
class DIOValue;
class DMultiLangString;

class TOAlarmGroup : public RecordOf<DAlarmGroup> {
public:
    static constexpr int kKind = kKindAlarmGroup;
    using RecordOf::RecordOf;

    const char* GetRecordCode() override { return "AG"; }
    // The group's message, then every alarm of the project that names the
    // group exactly; 0 when a message did not fit or was refused.
    int WriteObject(TransferMessage* m, DAlarmGroup& g) override;
    // Fills the group from a received message; 0 (state 41) when the
    // message ends before the name.
    int ReadObject(TransferMessage* m, DAlarmGroup& g) override;
    // The fields that differ from a new group, with the model's fixed
    // sizes and object overheads.
    int GetSize(const DBase* object) override;

    // The eight colours apply where the model has colours.
    virtual int HasColors();
    virtual int HasNormalFgColor() { return HasColors(); }
    virtual int HasNormalBgColor() { return HasColors(); }
    virtual int HasInactiveFgColor() { return HasColors(); }
    virtual int HasInactiveBgColor() { return HasColors(); }
    virtual int HasAckFgColor() { return HasColors(); }
    virtual int HasAckBgColor() { return HasColors(); }
    virtual int HasActiveFgColor() { return HasColors(); }
    virtual int HasActiveBgColor() { return HasColors(); }

    // ----- checks: 0 passes; kErrAccepted passes too
    // Stops at the first finding and names its field in out: the three
    // signals, the colours (on colour models), the name.
    virtual int Verify(DAlarmGroup* group, DDataField*& out);
    // kErrStringTooLong above GetMaxNameLength, kErrMustNotBeBlank when empty, kErrInvalidCharacter for a character
    // below 32, a full stop or a backslash.
    virtual int ValidateGroupName(const DMultiLangString& name);
    // The model's colour check.
    virtual int ValidateColor(const DFColor& color);
    virtual int ValidateIOActive(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOUnAck(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOGrpAck(const DIOValue& io) { return ValidateBitIO(io); }

    // No signals and the name "DEFAULT"; the model's default colours, or
    // 65535 each without colours.
    virtual void SetDefaults(DAlarmGroup* group);
    // The default colours: background and foreground of active,
    // acknowledged, inactive and normal alarms (4/15, 4/14, 7/14, 7/0).
    virtual std::array<int, 8> GetDefaultColors() { return {4, 15, 4, 14, 7, 14, 7, 0}; }
    virtual int GetMaxNameLength() { return 8; }
    virtual int GetMaxGroups() { return 16; }

    // The three signals, the colours (on colour models) and the name, and
    // back; reading 0 when the message ends before the name.
    virtual int WriteFields(TransferMessage* message, DAlarmGroup* group);
    virtual int ReadFields(TransferMessage* message, DAlarmGroup* group);
};

class TOAlarmGroup_K710 : public TOAlarmGroup {
public:
    using TOAlarmGroup::TOAlarmGroup;
    int GetMaxGroups() override;
};

class TOAlarmGroup_TALVEN41_420 : public TOAlarmGroup_K710 {
public:
    using TOAlarmGroup_K710::TOAlarmGroup_K710;
    // Background/foreground of active 0/15, acknowledged 7/15, inactive
    // 15/0 and normal alarms 15/7.
    std::array<int, 8> GetDefaultColors() override { return {0, 15, 7, 15, 15, 0, 15, 7}; }
};

class TOAlarmGroup_K300 : public TOAlarmGroup {
public:
    using TOAlarmGroup::TOAlarmGroup;
    int GetSize(const DBase* object) override;
    int GetMaxGroups() override { return 4; }
};

class TOAlarmGroup_K910 : public TOAlarmGroup {
public:
    using TOAlarmGroup::TOAlarmGroup;
    int GetMaxGroups() override { return 11; }
};

// The current terminal's alarm group encoder; null on models without
// alarm groups.
TOAlarmGroup* GetCurrentAlarmGroupEncoder();
// 0 for an empty name or the name of one of the project's groups
// (IsSameGroupName), kErrUndefinedAlarmGroup otherwise.
int CheckAlarmGroupReference(const DMultiLangString& name);
