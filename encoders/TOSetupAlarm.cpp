/*
 * Answers what a terminal model needs to know about its alarm-list setup: whether a setting
 * exists, whether its value is valid, what the defaults are and how much memory the list takes.
 * VerifyObject walks the fields, asks IsFieldApplicable about each and sends those that apply to
 * CheckField, which picks the check. Both lead to small virtual methods such as HasSetting and
 * CheckListLength, so a variant changes the whole walk by overriding one of them.
 */
#include "encoders/TOSetupAlarm.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "project/DSetupAlarm.h"
#include "terminals/Terminal.h"

#include <climits>

template class TOSetupOf<DSetupAlarm>;

namespace {

int rangeCheck(int value, int low, int high)
{
    return value < low ? kErrValueTooSmall : value > high ? kErrValueTooLarge : 0;
}

// The two list signals empty, the symbol and 32 alarms.
void setListDefaults(DSetupAlarm& alarm, int symbol)
{
    CString ignored;
    alarm.m_IOActive.AssignText(ignored, "");
    alarm.m_IOUnAck.AssignText(ignored, "");
    alarm.m_Symbol.SetValue(symbol);
    alarm.m_ListLength.SetValue(32);
}

// A size in bytes, computed wide: a length the model refuses still gives a
// number, the largest an int holds.
int sizeOf(long long bytes) { return bytes > INT_MAX ? INT_MAX : int(bytes); }

// The list length as it is stored (unsigned).
long long lengthOf(const DSetupAlarm& alarm) { return static_cast<unsigned>(alarm.m_ListLength.GetValue()); }

} // namespace

int TOSetupAlarm::GetSize(const DBase*) { return 0; }

int TOSetupAlarm::HasSetting(const char* keyword)
{
    // The nullptr ends the list, which is passed on without a length, so it must stay last.
    static constexpr const char* kSettings[] = {"IOActive", "IOUnAck", "Symbol", nullptr};
    return IsKeywordIn(keyword, kSettings);
}

int TOSetupAlarm::CheckListLength(int length)
{
    // The cast turns a negative length into a huge one: -1 becomes 4294967295 and is refused as
    // too large. A length of 0 passes.
    return static_cast<unsigned>(length) >= 100000u ? kErrValueTooLarge : 0;
}

int TOSetupAlarm::CheckBacklight(const DEnumerated& backlight)
{
    if (!HasSetting("Backlight"))
        return kErrAccepted;
    return backlight.GetValue() >= 1 && backlight.GetValue() <= 3 ? 0 : kErrEntryNotValid;
}

int TOSetupAlarm::CheckIOListClear(const DIOValue&) { return kErrAccepted; }

int TOSetupAlarm::CheckDefaultFont(const DDataField& font)
{
    return CheckTextAmong(font, {"5x5", "6x8", "8x8", "8x16", "16x16"});
}

int TOSetupAlarm::EncodeSymbol(int symbol)
{
    // The codes are the values less one: Both is 4 and gives 3, while None and unknown values give
    // 0.
    return symbol >= DSetupAlarm::SymbolField::Unacknowledged && symbol <= DSetupAlarm::SymbolField::Both ? symbol - 1
                                                                                                          : 0;
}

int TOSetupAlarm::DecodeSymbol(int code, DEnumerated& symbol)
{
    symbol.SetValue(code >= 1 && code <= 3 ? code + 1 : DSetupAlarm::SymbolField::None);
    return symbol.GetValue();
}

int TOSetupAlarm::IsFieldApplicable(const DDataField* field)
{
    if (!field || IsFieldKeyword(field, "ListLength"))
        return 1;
    return HasSetting(field->GetKeyword());
}

int TOSetupAlarm::CheckField(const DDataField* candidate)
{
    // IOListClear and Backlight are named ahead of the entries that go by value type alone, which
    // fit their types too.
    return FieldChecks(this, candidate)
        .For("IOListClear", &TOSetupAlarm::CheckIOListClear)
        .For(&TOSetupAlarm::ValidateBitIO) // active, unacknowledged, enable alarms
        .For("Backlight", &TOSetupAlarm::CheckBacklight)
        // Symbol, SendEmail
        .For([](const DEnumerated& value) {
            return value.GetValue() >= 1 && value.GetValue() <= 4 ? 0 : kErrEntryNotValid;
        })
        .For("ListLength", [this](const DUnsigned& length) { return CheckListLength(length.GetValue()); })
        .For("AlarmCursorColor",
             [this](const DFColor& color) {
                 Terminal* terminal = GetTerminal();
                 return terminal ? terminal->ValidateColor(color) : 0;
             })
        .For("DefaultFont", &TOSetupAlarm::CheckDefaultFont);
}

int TOSetupAlarm::VerifyObject(DSetupAlarm& alarm, DDataField*& offending)
{
    // ListClearReset brings its result in the table because CheckField has no entry of that name;
    // the 0 in the other rows is not used.
    const struct {
        DDataField* field;
        int code;
    } steps[] = {
        {&alarm.m_IOActive, 0},
        {&alarm.m_IOUnAck, 0},
        {&alarm.m_ListLength, 0},
        {&alarm.m_IOListClear, 0},
        {&alarm.m_ListClearReset, CheckListClearReset()},
        {&alarm.m_Symbol, 0},
        {&alarm.m_Backlight, 0},
    };
    for (const auto& step : steps) {
        // Must come before the check: for a setting the model lacks, a check may answer
        // kErrAccepted, which would be returned here as an error code.
        if (!IsFieldApplicable(step.field))
            continue;
        const int code = step.field == &alarm.m_ListClearReset ? step.code : CheckField(step.field);
        if (code != 0) {
            offending = step.field;
            return code;
        }
    }
    return 0;
}

void TOSetupAlarm::SetObjectDefaults(DSetupAlarm& alarm)
{
    setListDefaults(alarm, DSetupAlarm::SymbolField::Both);
    CString ignored;
    alarm.m_IOListClear.AssignText(ignored, "");
    alarm.m_ListClearReset.SetValue(0);
    alarm.m_Backlight.SetValue(DSetupAlarm::BacklightField::On);
    alarm.m_AlarmCursorColor.SetValue(0);
}

// ----- variants

int TOSetupAlarm_90_11::GetSize(const DBase* object)
{
    auto* alarm = dynamic_cast<const DSetupAlarm*>(object);
    // 32 alarms take 256 bytes; 300 million would take 2.4 billion and are capped at INT_MAX.
    return alarm ? sizeOf(8 * lengthOf(*alarm)) : 0;
}

void TOSetupAlarm_90_11::SetObjectDefaults(DSetupAlarm& alarm)
{
    setListDefaults(alarm, DSetupAlarm::SymbolField::Unacknowledged);
}

int TOSetupAlarm_K200::CheckListLength(int length) { return rangeCheck(length, 1, 100); }

int TOSetupAlarm_K700::GetSize(const DBase* object)
{
    // A length of 1 gives 2 * (54 + 1024) = 2156 bytes.
    auto* alarm = dynamic_cast<const DSetupAlarm*>(object);
    // Two copies of the list, each with its list, block and record
    // overheads (10, 16 and 28 bytes) and the kilobytes themselves.
    return alarm ? sizeOf(2 * (10 + 16 + 28 + 1024 * lengthOf(*alarm))) : 0;
}

void TOSetupAlarm_K700::SetObjectDefaults(DSetupAlarm& alarm)
{
    TOSetupAlarm_90_11::SetObjectDefaults(alarm);
    // Set after the shared defaults, whose 32 would mean 32 kilobytes here, above the 30 that K300
    // takes.
    alarm.m_ListLength.SetValue(1);
}

int TOSetupAlarm_K300::CheckListLength(int length) { return rangeCheck(length, 1, 30); }
