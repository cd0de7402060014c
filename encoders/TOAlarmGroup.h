#pragma once
// The alarm group encoder: which group fields the model uses, the checks of
// a group, its defaults and how many groups the model holds. The group's
// message and its size in terminal memory are the models' own classes'
// business; this base answers for the models that hold 16 groups.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DAlarmGroup;
class DDataField;
class DFColor;
class DIOValue;
class DMultiLangString;

class TOAlarmGroup : public TObject {
public:
    static constexpr int kKind = kKindAlarmGroup;
    using TObject::TObject;

    const char* GetRecordCode() override { return "AG"; }

    // The eight colours apply where the model has colours.
    virtual int HasColors();

    // ----- checks: 0 passes; 1001 passes too
    // Stops at the first finding and names its field in out: the three
    // signals, the colours (on colour models), the name.
    virtual int Verify(DAlarmGroup* group, DDataField*& out);
    // 1015 above GetMaxNameLength, 1039 when empty, 1043 for a character
    // below 32, a full stop or a backslash.
    virtual int ValidateGroupName(const DMultiLangString& name);
    // The model's colour check.
    virtual int ValidateColor(const DFColor& color);
    virtual int ValidateIOActive(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOUnAck(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOGrpAck(const DIOValue& io) { return ValidateBitIO(io); }

    // No signals and the name "DEFAULT"; the colours of active,
    // acknowledged, inactive and normal alarms (background/foreground
    // 4/15, 4/14, 7/14, 7/0), or 65535 each without colours.
    virtual void SetDefaults(DAlarmGroup* group);
    virtual int GetMaxNameLength() { return 8; }
    virtual int GetMaxGroups() { return 16; }
};

// The current terminal's alarm group encoder; null on models without
// alarm groups.
TOAlarmGroup* GetCurrentAlarmGroupEncoder();
