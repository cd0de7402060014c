#pragma once
// The alarm setup encoder: which alarm-list settings a model has, their
// checks and defaults, the terminal's code of the alarm symbol, the memory
// the list takes and whether its size counts alarms or kilobytes. It writes
// no record of its own: the terminal setup record carries the settings.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupObject.h"

#include "platform/base/CString.h"

class DEnumerated;
class DIOValue;
class DSetupAlarm;

// The VOX50 and VOX90_100 families: the two signals and the symbol.
class TOSetupAlarm : public WithoutRecord<TOSetupOf<DSetupAlarm>> {
public:
    using WithoutRecord::WithoutRecord;

    // The memory of the list; 0 for no object.
    int GetSize(const DBase* object) override;
    // By keyword through HasSetting; "ListLength" always.
    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    // "IOActive", "IOUnAck", "ListLength", "IOListClear",
    // "ListClearReset", "Symbol", "Backlight", each where the model has it;
    // the first error with its field.
    int VerifyObject(DSetupAlarm& alarm, DDataField*& offending) override;
    void SetObjectDefaults(DSetupAlarm& alarm) override;

    // "IOActive", "IOUnAck" and "Symbol".
    virtual int HasSetting(const char* keyword);
    // Any length the setup record can carry: its five digits (kErrValueTooLarge from
    // 100000 on).
    virtual int CheckListLength(int length);
    // 1 to 3 where the model has the backlight, else not checked (kErrAccepted).
    virtual int CheckBacklight(const DEnumerated& backlight);
    // Not checked here (kErrAccepted); 0 where the model has the setting.
    virtual int CheckListClearReset() { return kErrAccepted; }
    virtual int CheckIOListClear(const DIOValue& io);
    // "5x5", "6x8", "8x8", "8x16" or "16x16" (kErrEntryNotValid otherwise).
    int CheckDefaultFont(const DDataField& font);
    // The symbol's code: Unacknowledged 1, Active 2, Both 3, else 0; and
    // back (a code without a symbol gives None), answering the value.
    int EncodeSymbol(int symbol);
    int DecodeSymbol(int code, DEnumerated& symbol);
    virtual int IsListSizeInKilobytes() { return 0; }
    void GetDefaultFont(CString& font) { font = "8x16"; }
};

// A branch with more settings on top of its base's.
template <class Base, const char* const* Added>
class WithSettings : public Base {
public:
    using Base::Base;
    int HasSetting(const char* keyword) override { return IsKeywordIn(keyword, Added) || Base::HasSetting(keyword); }
};

inline constexpr const char* kListClearSettings[] = {"ListClearReset", "IOListClear", nullptr};
// The settings of the 600 generation.
inline constexpr const char* kMailFontEnableSettings[] = {"SendEmail", "DefaultFont", "IOEnableAlarms", nullptr};
inline constexpr const char* kBacklightSetting[] = {"Backlight", nullptr};
inline constexpr const char* kAlarmCursorSetting[] = {"AlarmCursorColor", nullptr};

// VOX90_110: list clearing; 8 bytes per alarm.
class TOSetupAlarm_90_11 : public WithSettings<TOSetupAlarm, kListClearSettings> {
public:
    using WithSettings::WithSettings;
    int GetSize(const DBase* object) override;
    int CheckListClearReset() override { return 0; }
    int CheckIOListClear(const DIOValue& io) override { return ValidateBitIO(io); }
    // The signals empty, the unacknowledged symbol, 32 alarms.
    void SetObjectDefaults(DSetupAlarm& alarm) override;
};

// K200: 1 to 100 alarms.
class TOSetupAlarm_K200 : public TOSetupAlarm_90_11 {
public:
    using TOSetupAlarm_90_11::TOSetupAlarm_90_11;
    int CheckListLength(int length) override;
};

// The K700 family: the list size counts kilobytes (default 1).
class TOSetupAlarm_K700 : public TOSetupAlarm_90_11 {
public:
    using TOSetupAlarm_90_11::TOSetupAlarm_90_11;
    int GetSize(const DBase* object) override;
    void SetObjectDefaults(DSetupAlarm& alarm) override;
    int IsListSizeInKilobytes() override { return 1; }
};

// K300: 1 to 30 kilobytes.
class TOSetupAlarm_K300 : public TOSetupAlarm_K700 {
public:
    using TOSetupAlarm_K700::TOSetupAlarm_K700;
    int CheckListLength(int length) override;
};

// K300 from 600 on: e-mail sending, the default font and the enable signal.
class TOSetupAlarm_K300_600 : public WithSettings<TOSetupAlarm_K300, kMailFontEnableSettings> {
public:
    using WithSettings::WithSettings;
};

// K700 from 200 on: the backlight.
class TOSetupAlarm_K700_200 : public WithSettings<TOSetupAlarm_K700, kBacklightSetting> {
public:
    using WithSettings::WithSettings;
};

// K700 from 400 on: the alarm cursor colour.
class TOSetupAlarm_K700_400 : public WithSettings<TOSetupAlarm_K700_200, kAlarmCursorSetting> {
public:
    using WithSettings::WithSettings;
};

// K700 from 600 on: e-mail sending, the default font and the enable signal.
class TOSetupAlarm_K700_600 : public WithSettings<TOSetupAlarm_K700_400, kMailFontEnableSettings> {
public:
    using WithSettings::WithSettings;
};
