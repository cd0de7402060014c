#pragma once
// The terminal clock of the setup: which clock the terminal uses, copying
// the time into controller registers, the date and time formats, and the
// daylight-saving rule (from the start weekday, its occurrence, month, hour
// and adjustment to the end ones). The model's clock encoder answers which
// settings exist, checks them and gives the defaults.

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

// The field types of a daylight-saving rule. They have no initial value of
// their own: the clock encoder's defaults give it.
class DFWDay : public DEnumerated {
public:
    enum { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override { return 7; }
    // Sunday is a day like the others.
    int GetExcludedValue() const override { return -1; }
    mutable int m_value = Sunday;
};

class DFOrderWDay : public DEnumerated {
public:
    enum { First, Second, Third, Fourth, Last };
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override { return 5; }
    // The first week is a week like the others.
    int GetExcludedValue() const override { return -1; }
    mutable int m_value = First;
};

// 0 is no month (the empty keyword), 1 to 12 January to December.
class DFMonth : public DEnumerated {
public:
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override { return 13; }
    // Every entry, the empty one too, is a value of the type.
    int GetExcludedValue() const override { return -1; }
    mutable int m_value = 0;
};

class DFHour : public DUnsigned {};

// Hours added to the clock.
class DFAdjust : public DDouble {};

class DSetupClock : public DSetupObject {
    DECLARE_SERIAL(DSetupClock)
    DECLARE_FIELD_LEVEL(DSetupClock, DSetupObject)
public:
    static constexpr int KIND = kKindSetupClock;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    // 0 the controller's clock, 1 the terminal's (2 the second
    // controller's where the model takes one).
    struct UseTermClockField : DSetupField<UseTermClockField, DUnsigned, KIND> {
        const char* GetKeyword() const override { return "UseTermClock"; }
        // The controller's clock needs a driver that reads it (driver
        // function 4): without one the terminal's clock is used. Answers 1.
        int AdjustToDriver();
    };
    // A register that receives the time keeps its address when the
    // controller driver changes.
    template <class Self>
    struct DumpRegisterField : DSetupField<Self, DIOValue, KIND, kHooks> {
        int ConvertAddress() override { return 1; }
    };
#define PNF_CLOCK_FIELD(name, base, key, hooks)                                                                        \
    struct name : DSetupField<name, base, KIND, hooks> {                                                               \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_CLOCK_FIELD(DumpToDeviceField, DBoolean, "DumpToDevice", SETUP_SUPPORT);
    PNF_CLOCK_FIELD(DumpToDevice2Field, DBoolean, "DumpToDevice2", SETUP_SUPPORT);
    PNF_CLOCK_FIELD(IntervalField, DInteger, "Interval", kHooks);
    PNF_CLOCK_FIELD(Interval2Field, DInteger, "Interval2", kHooks);
    PNF_CLOCK_FIELD(StartWDayField, DFWDay, "StartWDay", kHooks);
    PNF_CLOCK_FIELD(StartOrderWDayField, DFOrderWDay, "StartOrderWDay", kHooks);
    PNF_CLOCK_FIELD(StartMonthField, DFMonth, "StartMonth", kHooks);
    PNF_CLOCK_FIELD(StartHourField, DFHour, "StartHour", kHooks);
    PNF_CLOCK_FIELD(StartAdjustField, DFAdjust, "StartAdjust", kHooks);
    PNF_CLOCK_FIELD(EndWDayField, DFWDay, "EndWDay", kHooks);
    PNF_CLOCK_FIELD(EndOrderWDayField, DFOrderWDay, "EndOrderWDay", kHooks);
    PNF_CLOCK_FIELD(EndMonthField, DFMonth, "EndMonth", kHooks);
    PNF_CLOCK_FIELD(EndHourField, DFHour, "EndHour", kHooks);
    PNF_CLOCK_FIELD(EndAdjustField, DFAdjust, "EndAdjust", kHooks);
#undef PNF_CLOCK_FIELD
    struct IODumpField : DumpRegisterField<IODumpField> {
        const char* GetKeyword() const override { return "IODump"; }
    };
    struct IODump2Field : DumpRegisterField<IODump2Field> {
        const char* GetKeyword() const override { return "IODump2"; }
    };
    struct DateFormatField : DSetupTextField<DateFormatField, DString, KIND, kHooks | SETUP_LENGTH> {
        const char* GetKeyword() const override { return "DateFormat"; }
    };
    struct TimeFormatField : DSetupTextField<TimeFormatField, DString, KIND, kHooks | SETUP_LENGTH> {
        const char* GetKeyword() const override { return "TimeFormat"; }
    };

    DSetupClock();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupClock; }
    // "DATE/TIME FORMAT", the clock and its copies to the controller, then
    // the daylight-saving rule.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    UseTermClockField m_UseTermClock;
    DumpToDeviceField m_DumpToDevice;
    IODumpField m_IODump;
    IntervalField m_Interval;
    DateFormatField m_DateFormat;
    TimeFormatField m_TimeFormat;
    StartWDayField m_StartWDay;
    StartOrderWDayField m_StartOrderWDay;
    StartMonthField m_StartMonth;
    StartHourField m_StartHour;
    StartAdjustField m_StartAdjust;
    EndWDayField m_EndWDay;
    EndOrderWDayField m_EndOrderWDay;
    EndMonthField m_EndMonth;
    EndHourField m_EndHour;
    EndAdjustField m_EndAdjust;
    DumpToDevice2Field m_DumpToDevice2;
    IODump2Field m_IODump2;
    Interval2Field m_Interval2;
};
