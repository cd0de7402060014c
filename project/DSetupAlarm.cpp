/*
 * Holds the alarm settings of a terminal setup and fits them to the terminal model in use. Most
 * model-dependent answers come from the alarm setup encoder, which alarmEncoderOf fetches from a
 * terminal; it can be null, and each caller has its own way to go on then. The constructor sets
 * fixed values first and applies the defaults of the kind after them, and RemoveUnsupported builds
 * a fresh object on another model to borrow its list length. The remaining methods list the fields
 * by index, print them, and translate the font and e-mail settings to and from the terminal's
 * number codes.
 */
#include "project/DSetupAlarm.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOSetupAlarm.h"
#include "platform/base/Archive.h"
#include "project/Globals.h"
#include "strings/alarmlists.h"
#include "strings/setupsettings.h"
#include "terminals/Terminal.h"

#include <memory>

// The setup root fills its member places through the object type registry, so without this factory
// the alarm place would stay empty.
IMPLEMENT_SERIAL(DSetupAlarm, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupAlarm, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupAlarm, kKindSetupAlarm);

namespace {

// N is deduced from the table, so a new entry is counted here by itself. The count given to
// EnumField in the header is written separately and must be changed along with the table.
template <size_t N>
EnumArray setupAlarmMakeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

EnumEntry g_symbols[] = {
    {DSetupAlarm::SymbolField::None, "None", IDS_ALARM_SYMBOL_NO},
    {DSetupAlarm::SymbolField::Unacknowledged, "Unacknowledged", IDS_ALARM_SYMBOL_UNACKNOWLEDGED},
    {DSetupAlarm::SymbolField::Active, "Active", IDS_ALARM_ACTIVE},
    {DSetupAlarm::SymbolField::Both, "Both", IDS_ALARM_SYMBOL_ALL},
};

EnumEntry g_backlights[] = {
    {DSetupAlarm::BacklightField::On, "On", IDS_BACKLIGHT_ON},
    {DSetupAlarm::BacklightField::Off, "Off", IDS_BACKLIGHT_OFF},
    {DSetupAlarm::BacklightField::Timer, "Timer", IDS_BACKLIGHT_TIMER},
};

EnumEntry g_sendEmail[] = {
    {DSetupAlarm::SendEmailField::Always, "Always", IDS_SEND_ALWAYS},
    {DSetupAlarm::SendEmailField::Active, "Active", IDS_ALARM_ACTIVE},
    {DSetupAlarm::SendEmailField::Inactive, "Inactive", IDS_SEND_INACTIVE},
    {DSetupAlarm::SendEmailField::Acknowledge, "Acknowledge", IDS_BANNER_ACKNOWLEDGE},
};

// The terminal's font codes; code 2 is "8x8", also for every text and code
// without an entry.
const struct {
    int code;
    const char* text;
} kFontCodes[] = {{0, "5x5"}, {1, "6x8"}, {3, "8x16"}, {4, "16x8"}, {5, "16x16"}, {6, "32x32"}};
constexpr int kFontCode8x8 = 2;

// Gives null for a null terminal, for a terminal without this encoder and for an encoder of
// another class, so one test of the result covers all three.
TOSetupAlarm* alarmEncoderOf(Terminal* terminal)
{
    return terminal ? dynamic_cast<TOSetupAlarm*>(terminal->GetSetupAlarmEncoder()) : nullptr;
}

} // namespace

const EnumArray& DSetupAlarm::SymbolField::GetEnumArray() const
{
    // The array is built on the first call and shared by all fields of this type; PrepareEnumArray
    // still runs on every call.
    static const EnumArray a = setupAlarmMakeArray(g_symbols);
    return PrepareEnumArray(a);
}

const EnumArray& DSetupAlarm::BacklightField::GetEnumArray() const
{
    static const EnumArray a = setupAlarmMakeArray(g_backlights);
    return PrepareEnumArray(a);
}

const EnumArray& DSetupAlarm::SendEmailField::GetEnumArray() const
{
    static const EnumArray a = setupAlarmMakeArray(g_sendEmail);
    return PrepareEnumArray(a);
}

DDataField* DSetupAlarm::AlarmCursorColorField::Clone() const
{
    // Only the value is carried over to the new field, which is allocated here and handed to the
    // caller.
    auto* copy = new AlarmCursorColorField;
    copy->SetValue(GetValue());
    return copy;
}

DSetupAlarm::DSetupAlarm()
{
    m_ListLength.SetValue(32);
    CString font = "8x8";
    // Without an encoder the font stays "8x8", the same text the code table falls back to.
    if (TOSetupAlarm* setupAlarmEncoder = alarmEncoderOf(GetTerminal()))
        setupAlarmEncoder->GetDefaultFont(font);
    m_DefaultFont.SetText(font);
    ApplyDefaultsOfKind(KIND);
}

int DSetupAlarm::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupAlarm*>(object);
    // The index is a position in this list, so inserting or moving an entry shifts the fields
    // behind it.
    return PickField(ref, index,
                     {&o->m_IOActive, &o->m_IOUnAck, &o->m_Symbol, &o->m_ListLength, &o->m_IOListClear,
                      &o->m_ListClearReset, &o->m_Backlight, &o->m_AlarmCursorColor, &o->m_IOEnableAlarms,
                      &o->m_DefaultFont, &o->m_SendEmail});
}

int DSetupAlarm::RemoveUnsupported(int remove)
{
    int result = DSetupObject::RemoveUnsupported(remove);
    Terminal* target = GetConversionTerminal();
    TOSetupAlarm* current = alarmEncoderOf(GetTerminal());
    TOSetupAlarm* next = alarmEncoderOf(target);
    // Only the step from kilobytes to alarms counts. From alarms to kilobytes, or with either
    // encoder absent, the length is kept and the base class's answer stands.
    if (current && next && current->IsListSizeInKilobytes() && !next->IsListSizeInKilobytes()) {
        // Without the remove flag the conflict is only reported through the result and the length
        // stays as it is.
        if (remove) {
            // A new object of the model the list is for.
            Terminal* previous = SetCurrentTerminal(target);
            // The constructor reads its defaults from the current terminal, so the target has to
            // be current while this object is built and the previous one is put back straight
            // after.
            const DSetupAlarm fresh;
            SetCurrentTerminal(previous);
            m_ListLength.CopyFrom(fresh.m_ListLength);
        }
        result = 1;
    }
    return result;
}

int DSetupAlarm::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The chain stops at the first call that returns 0, and the method then returns 0 as well; the
    // calls stand in the order of the printed lines.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_ALARM_SETTINGS) &&
           PrintIOFieldById(formatter, IDS_ACTIVE_SIGNAL, m_IOActive, "") &&
           PrintIOFieldById(formatter, IDS_UNACK_SIGNAL, m_IOUnAck, "") &&
           formatter->PrintDataFieldById(IDS_LIST_SIZE, &m_ListLength) &&
           formatter->PrintFieldById(IDS_ALARM_SYMBOL, m_Symbol.GetText()) &&
           formatter->PrintFieldById(IDS_BACKLIGHT, m_Backlight.GetText()) &&
           formatter->PrintDataFieldById(IDS_ENABLE_ALARMS_SIGNAL, &m_IOEnableAlarms) &&
           formatter->PrintDataFieldById(IDS_DEFAULT_FONT, &m_DefaultFont) &&
           formatter->PrintDataFieldById(IDS_SEND_EMAIL, &m_SendEmail);
}

int DSetupAlarm::GetDefaultFontCode() const
{
    for (const auto& entry : kFontCodes)
        if (m_DefaultFont.GetString() == entry.text)
            return entry.code;
    return kFontCode8x8;
}

void DSetupAlarm::SetDefaultFontCode(int code)
{
    for (const auto& entry : kFontCodes)
        if (entry.code == code) {
            m_DefaultFont.SetText(entry.text);
            return;
        }
    // An unknown code is not kept: code 9 stores "8x8", which GetDefaultFontCode then reads back
    // as 2.
    m_DefaultFont.SetText("8x8");
}

int DSetupAlarm::GetSendEmailCode() const
{
    // The codes do not follow the order of the enumeration: Inactive is value 3 and code 3, but
    // Acknowledge is value 4 and code 2. SetSendEmailCode holds the reverse mapping, so the two
    // must change together.
    switch (m_SendEmail.GetValue()) {
    case SendEmailField::Active:
        return 1;
    case SendEmailField::Inactive:
        return 3;
    case SendEmailField::Acknowledge:
        return 2;
    default:
        return 0;
    }
}

void DSetupAlarm::SetSendEmailCode(int code)
{
    m_SendEmail.SetValue(code == 1   ? SendEmailField::Active
                         : code == 2 ? SendEmailField::Acknowledge
                         : code == 3 ? SendEmailField::Inactive
                                     : SendEmailField::Always);
}

int DSetupAlarm::CheckDefaultFont(const char* text) const
{
    TOSetupAlarm* setupAlarmEncoder = alarmEncoderOf(GetTerminal());
    if (!setupAlarmEncoder)
        return 0;
    // The text is tried in a temporary field, so m_DefaultFont is untouched whatever the encoder
    // answers.
    DefaultFontField candidate;
    candidate.SetText(text);
    return SetErrorCode(setupAlarmEncoder->CheckDefaultFont(candidate));
}
