/*
 * Checks, sizes, sends and receives alarms in the record layouts of several terminal models.
 * Sending opens a TC_AO message, writes the fields in a fixed order and, on models that send text
 * objects, adds their records before the final flush. Receiving sets defaults, overwrites them
 * with what arrived, then splits the text into static pieces whose '#' placeholders are replaced
 * by the received objects. WriteFields and ReadFields of a class must agree on order and on the
 * Has... queries that make fields optional, because a field is known only by its position.
 */
#include "encoders/TOAlarm.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TOTxObject.h"
#include "project/DAlarm.h"
#include "project/DMain.h"
#include "project/DSetup.h"
#include "project/DSetupNetServices.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

template class RecordOf<DAlarm>;

TOAlarm* GetCurrentAlarmEncoder() { return GetCurrentEncoderOf<TOAlarm>(TOAlarm::kKind); }

namespace {

// The flag values of the alarm message on the older models.
const char* flagText(const DBoolean& flag) { return flag.GetValue() ? "Y" : "N"; }
// Only the first character counts, and an empty text reads as no.
bool isYes(const CString& text) { return text.c_str()[0] == 'Y' || text.c_str()[0] == 'y'; }

void alarmSetAddress(DIOValue& io, const CString& text)
{
    CString ignored;
    // TextToIOAddress undoes the IOAddressToText used when writing; what AssignText puts into
    // ignored is not looked at.
    io.AssignText(ignored, TextToIOAddress(text.c_str()));
}

void readFlag(TransferMessage* message, DBoolean& flag)
{
    int32_t value = 0;
    // A nonzero number of whatever size sets the flag; a field the reader does not deliver leaves
    // it as it was.
    if (KeepingReader(message).Signed(value))
        flag.SetValue(value != 0);
}

void alarmReadAddress(TransferMessage* message, DIOValue& io)
{
    CString text;
    if (KeepingReader(message).Text(text))
        alarmSetAddress(io, text);
}

// The printer, acknowledge and history flags.
void readAlarmFlags(TransferMessage* message, DAlarm& alarm)
{
    readFlag(message, alarm.m_Printer);
    readFlag(message, alarm.m_Acknowledge);
    readFlag(message, alarm.m_History);
}

// The alarm's text into text and, where it arrived with one, the alarm;
// false when the field is missing.
bool readAlarmText(TransferMessage* message, DAlarm& alarm, CString& text)
{
    if (!message->ReadString(text))
        return false;
    // An empty field still counts as received: the function returns true, and the alarm keeps the
    // text it had.
    if (!message->LastFieldEmpty())
        alarm.m_Text.SetText(text.c_str());
    return true;
}

// A received comparison value: a whole number in its decimal form, any
// other text as it came.
std::string conditionValueText(const CString& text)
{
    const char* begin = text.c_str();
    char* rest = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number look too large.
    errno = 0;
    const long long number = std::strtoll(begin, &rest, 10);
    // "007" becomes "7", while "1.5" stops at the point and is kept as it came, as are an empty
    // text and a number too large for long long.
    if (rest == begin || *rest != 0 || errno == ERANGE)
        return begin;
    return std::to_string(number);
}

// The column order of an alarm's text objects.
int byColumn(const void* a, const void* b)
{
    // The sort passes pointers to the list's DBase pointers, hence the double indirection. An
    // object that is not a text object counts as column 0. The columns are compared, not
    // subtracted, because an unsigned difference would wrap.
    auto* x = dynamic_cast<const DTxObject*>(*static_cast<DBase* const*>(a));
    auto* y = dynamic_cast<const DTxObject*>(*static_cast<DBase* const*>(b));
    const unsigned cx = x ? x->GetCol() : 0, cy = y ? y->GetCol() : 0;
    return cx < cy ? -1 : cx > cy ? 1 : 0;
}

bool isStaticKind(int kind) { return kind == kKindTxStaticChar || kind == kKindTxStaticString; }

// The alarm's text objects that travel as records of their own.
std::vector<DBase*> dynamicObjects(const DAlarm& alarm)
{
    std::vector<DBase*> objects;
    POSITION p;
    for (DBase* o = alarm.GetFirst(p); o; o = alarm.GetNext(p))
        if (!isStaticKind(o->GetTypeId()))
            objects.push_back(o);
    return objects;
}

int objectSize(Terminal* t, DBase* object)
{
    TObject* e = t ? t->GetEncoder(object->GetTypeId()) : nullptr;
    // An object without an encoder on this terminal adds nothing to the byte count.
    return e ? e->GetSize(object) : 0;
}

} // namespace

// ===== checks and defaults

void TOAlarm::SetDefaults(DAlarm* a)
{
    // The ReadFields methods start from these values, so a field set here that does not arrive
    // ends up with them. TOAlarm_K700::GetSize counts a flag only where it differs from its value
    // here, so the two must change together.
    CString ignored;
    a->m_IOActive.AssignText(ignored, "");
    a->m_IOAck.AssignText(ignored, "");
    a->m_Text.SetText("");
    a->m_Printer.SetValue(0);
    a->m_Acknowledge.SetValue(1);
    a->m_History.SetValue(1);
    a->m_AckIOReset.SetValue(0);
    a->m_GroupName.SetText(CString(), 0);
    a->m_BlockNo.SetValue(0);
    a->m_AlarmOnFalling.SetValue(0);
}

int TOAlarm::ValidateText(const CString& text)
{
    if (text.GetLength() > GetMaxTextLength())
        return kErrStringTooLong;
    if (text.IsEmpty())
        return kErrMustNotBeBlank;
    // The cast lets characters above 127 pass; as plain char they could be negative and fall below
    // 32.
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            return kErrInvalidCharacter;
    return 0;
}

int TOAlarm::ValidateCondition(int condition, const DIOValue& io)
{
    // Condition 0 means no comparison. A purely digital signal must have 0 and a purely analog one
    // must not; a signal that is both or neither accepts either.
    const int digital = IsDigitalIO(io), analog = IsAnalogIO(io);
    if (condition != 0 && digital && !analog)
        return kErrEntryNotValid;
    if (condition == 0 && analog && !digital)
        return kErrMustNotBeBlank;
    return 0;
}

int TOAlarm::ValidateConditionValue(const CString& value, const DIOValue& io)
{
    // The same rule as for the condition, with an empty value in the place of 0.
    const int digital = IsDigitalIO(io), analog = IsAnalogIO(io);
    if (!value.IsEmpty() && digital && !analog)
        return kErrEntryNotValid;
    if (value.IsEmpty() && analog && !digital)
        return kErrMustNotBeBlank;
    return 0;
}

int TOAlarm::Verify(DAlarm* a, DDataField*& out)
{
    out = nullptr;
    // A finding ends the check with its field; kErrAccepted ends it without one.
    int code = 0;
    auto alarmFailed = [&](int c, DDataField& field) {
        code = c;
        if (c == kErrAccepted) {
            code = 0;
            return true;
        }
        if (c)
            out = &field;
        return c != 0;
    };
    // The chain runs left to right and stops at the first nonzero code, so its order decides which
    // of several findings is reported. The text is tested twice: as entered, then by the length
    // UpdateLength returns.
    if (alarmFailed(ValidateIOActive(a->m_IOActive), a->m_IOActive) ||
        alarmFailed(ValidateText(a->m_Text.GetString()), a->m_Text) ||
        alarmFailed(a->UpdateLength() > unsigned(GetMaxTextLength()) ? kErrStringTooLong : 0, a->m_Text) ||
        alarmFailed(ValidateToPrinter(a->m_Printer.GetValue()), a->m_Printer) ||
        alarmFailed(ValidateAcknowledge(a->m_Acknowledge.GetValue()), a->m_Acknowledge) ||
        alarmFailed(ValidateHistory(a->m_History.GetValue()), a->m_History) ||
        alarmFailed(ValidateAckIOReset(a->m_AckIOReset.GetValue()), a->m_AckIOReset) ||
        alarmFailed(ValidateIOAck(a->m_IOAck), a->m_IOAck) ||
        alarmFailed(ValidateGroupName(a->m_GroupName), a->m_GroupName) ||
        alarmFailed(ValidateBlockNo(unsigned(a->m_BlockNo.GetValue())), a->m_BlockNo))
        return code;
    if (HasRemoteAck() && alarmFailed(ValidateIORemoteAck(a->m_IORemoteAck), a->m_IORemoteAck))
        return code;
    if (HasMailTo() && alarmFailed(ValidateMailTo(a->m_MailTo.GetString()), a->m_MailTo))
        return code;
    // Both are judged against m_IOActive, which was accepted first; changing that signal can make
    // a valid condition invalid.
    if (alarmFailed(ValidateCondition(a->m_Condition.GetValue(), a->m_IOActive), a->m_Condition) ||
        alarmFailed(ValidateConditionValue(a->m_ConditionValue.GetString(), a->m_IOActive), a->m_ConditionValue))
        return code;
    return 0;
}

int TOAlarm_K700::AllowsTextObjectKind(int kind) { return kind == kKindTxAnaNumeric || kind == kKindTxDigText ? 1 : 0; }

int TOAlarm_K700::ValidateGroupName(const DMultiLangString& name) { return CheckAlarmGroupReference(name); }

// The list holds numbers of the SMTP client's addresses, separated by commas. For "1, 3" the first
// turn takes "1" and the second " 3", trimmed to "3"; both must name an address that is not empty.
// An empty list passes, but without an SMTP client a list with one item fails.
int CheckMailRecipients(const CString& list)
{
    DSetup* setup = GetSetup();
    auto* services = setup ? setup->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES) : nullptr;
    auto* smtp =
        services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kKindNetServiceSMTPClnt)) : nullptr;
    const std::string text = list.c_str();
    size_t start = 0;
    // With <= a trailing comma gives one last empty item, which is skipped; after the final item
    // start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(start, end - start);
        // For an item of only spaces the search gives npos, which erases the whole item; the npos
        // + 1 below then wraps to 0, a valid position in an empty string.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            char* rest = nullptr;
            const long number = std::strtol(item.c_str(), &rest, 10);
            DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
            // The tests run in this order so that a null smtp is not called and the cast to int
            // sees only 1 to 65535. "3a" fails because rest stops at the letter.
            if (*rest != 0 || number < 1 || number > 0xFFFF || !smtp || !smtp->GetAddress(int(number), entry) ||
                !entry || entry->GetString().IsEmpty())
                return kErrUndefinedEmail;
        }
        start = end + 1;
    }
    return 0;
}

int TOAlarm::ValidateIOActive(const DIOValue& io)
{
    return Holds(Comparison) ? ValidateBitOrWordIO(io) : ValidateBitIO(io);
}

int TOAlarm::ValidateMailTo(const CString& list) { return Holds(MailTo) ? CheckMailRecipients(list) : kErrAccepted; }

// A bit signal, or a word signal compared with a value.
int TOAlarm::ValidateBitOrWordIO(const DIOValue& io)
{
    if (const int error = ValidateIO(io))
        return error;
    // An address that is not set passes once ValidateIO accepts it.
    return IsIOSet(io) && !IsDigitalIO(io) && !IsAnalogIO(io) ? kErrIONotBit : 0;
}

int TOAlarm_K200::GetMaxTextLength()
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    // A display of 20 columns leaves 18 characters. Without a display the limit is 0, so
    // ValidateText finds a nonempty text too long.
    return display ? std::max(0, display->GetColumns() - 2) : 0;
}

// ===== the text

int TOAlarm::HasMultiLanguage()
{
    Terminal* t = GetTerminal();
    // The presence of the encoder decides this, not the project's settings; SplitText and
    // TextToSend both depend on it.
    return t && t->GetEncoder(kKindSetupMultiLanguage) ? 1 : 0;
}

// Rebuilds the alarm's children from m_Text, so earlier ones, including received objects, are
// deleted. "Temp #-- C" gives "Temp " at 0, the placeholder "#--" at 5 and " C" at 8; the offsets
// become the pieces' columns. "##" gives two placeholders, since only '-' extends one.
void TOAlarm::SplitText(DAlarm* a)
{
    a->DeleteAll();
    a->SetLength(0);
    const std::string text = a->m_Text.GetString().c_str();
    const bool languages = HasMultiLanguage() != 0;
    std::string open;
    size_t openAt = 0;
    // Ends the run of plain characters collected so far. An empty run adds no piece, so
    // neighbouring placeholders have nothing between them.
    auto close = [&] {
        if (!open.empty())
            a->AddStaticText(open.c_str(), unsigned(openAt), 0);
        open.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '#') {
            close();
            const size_t at = i++;
            while (i < text.size() && text[i] == '-')
                ++i;
            a->AddStaticText(text.substr(at, i - at).c_str(), unsigned(at), 0);
        } else if (c == '@' && languages) {
            // A text of the message library: the rest of the text is its
            // reference, the string decides what it keeps of it.
            close();
            a->AddStaticText(text.substr(i).c_str(), unsigned(i), 0);
            break;
        } else {
            if (open.empty())
                openAt = i;
            open += c;
            ++i;
        }
    }
    // The characters after the last placeholder are still open here and would be lost without this
    // call.
    close();
    a->UpdateLength();
}

CString TOAlarm_K700::TextToSend(DAlarm* a)
{
    // Either feature calls for the formatted text, limited to the model's maximum; otherwise the
    // text goes out exactly as stored.
    if (SendsTextObjects() || HasMultiLanguage())
        return a->FormatText(GetMaxTextLength());
    return a->m_Text.GetString();
}

// ===== the messages of the VOX models

int TOAlarm::GetSize(const DBase*) { return 33; }

int TOAlarm::WriteFields(TransferMessage* m, DAlarm* a)
{
    // The order is active signal, printer, reset, text, acknowledge signal, history, acknowledge,
    // which differs from the K models. The && chain stops at the first write that fails.
    return m->WriteString(IOAddressToText(a->m_IOActive).c_str()) && m->WriteString(flagText(a->m_Printer)) &&
                   m->WriteString(flagText(a->m_AckIOReset)) && m->WriteString(a->m_Text.GetString().c_str()) &&
                   m->WriteString(IOAddressToText(a->m_IOAck).c_str()) && m->WriteString(flagText(a->m_History)) &&
                   m->WriteString(flagText(a->m_Acknowledge))
               ? 1
               : 0;
}

int TOAlarm::ReadFields(TransferMessage* m, DAlarm* a)
{
    SetDefaults(a);
    CString io, printer, reset, text, ack, history, acknowledge;
    // The first four fields are required, and without them the alarm is left at its defaults. The
    // last three may be missing, and then keep their defaults.
    if (!m->ReadString(io) || !m->ReadString(printer) || !m->ReadString(reset) || !m->ReadString(text))
        return 0;
    alarmSetAddress(a->m_IOActive, io);
    a->m_Printer.SetValue(isYes(printer));
    a->m_AckIOReset.SetValue(isYes(reset));
    a->m_Text.SetText(text.c_str());
    if (m->ReadString(ack))
        alarmSetAddress(a->m_IOAck, ack);
    if (m->ReadString(history))
        a->m_History.SetValue(isYes(history));
    if (m->ReadString(acknowledge))
        a->m_Acknowledge.SetValue(isYes(acknowledge));
    return 1;
}

int TOAlarm::WriteObject(TransferMessage* m, DAlarm& a)
{
    m->BeginMessage(TC_AO);
    if (!WriteFields(m, &a)) {
        m->m_state = TS_ERROR;
        return 0;
    }
    return m->Flush(uint32_t(GetSize(nullptr)), false) ? 1 : 0;
}

int TOAlarm::ReadObject(TransferMessage* m, DAlarm& a)
{
    if (!ReadFields(m, &a)) {
        m->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    // The pieces are made from m_Text, so this has to follow ReadFields.
    SplitText(&a);
    m->m_bytesSent += uint32_t(GetSize(&a));
    return 1;
}

// ===== the K models

int TOAlarm_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int overheads = t->GetObjectOverheadA() + t->GetObjectOverheadB();
    auto* a = dynamic_cast<DAlarm*>(const_cast<DBase*>(object));
    // The cast gives null both for a null object and for one that is not an alarm; either gets
    // this base size.
    if (!a)
        return overheads + 2;
    const int ref = t->GetIORefSize();
    // What differs from a new alarm (no signals, acknowledged, kept in
    // the history, nothing printed, no reset).
    int n = 1;
    // The assignment replaces the initial 1, so it amounts to adding ref. With ref 4, an active
    // signal, a 10-character text and default flags, n is 5, then 17, and the result is 18 plus
    // the overheads, before optional fields.
    if (!a->m_IOActive.IsEmpty())
        n = ref + 1;
    if (!a->m_IOAck.IsEmpty())
        n += ref;
    n += a->FormatText(GetMaxTextLength()).GetLength() + 2;
    // Each comparison adds 1 when true, so a flag at its default costs nothing.
    n += (a->m_Printer.GetValue() != 0) + (a->m_Acknowledge.GetValue() != 1) + (a->m_History.GetValue() != 1) +
         (a->m_AckIOReset.GetValue() != 0);
    // From here to the repeat flag the cost depends on the model alone and is counted even for an
    // empty field; the condition and its value are counted only when set.
    if (HasBlockNo())
        n += 2;
    if (HasAlarmOnFalling())
        n += 1;
    if (HasRemoteAck())
        n += ref;
    if (HasMailTo())
        n += 8;
    if (HasRepeat())
        n += 1;
    if (HasCondition()) {
        if (!a->m_ConditionValue.GetString().IsEmpty())
            n += 2;
        if (a->m_Condition.GetValue() != 0)
            n += 1;
    }
    return n + overheads + 1;
}

int TOAlarm_K700::WriteFields(TransferMessage* m, DAlarm* a)
{
    // The reset flag travels as 4 or 0, and reading takes a nonzero number as set.
    return m->WriteString(IOAddressToText(a->m_IOActive).c_str()) && m->WriteInt(a->m_Printer.GetValue()) &&
                   m->WriteInt(a->m_Acknowledge.GetValue()) && m->WriteInt(a->m_History.GetValue()) &&
                   m->WriteString(IOAddressToText(a->m_IOAck).c_str()) &&
                   m->WriteInt(a->m_AckIOReset.GetValue() ? 4 : 0) && m->WriteString(TextToSend(a).c_str())
               ? 1
               : 0;
}

int TOAlarm_K700::ReadFields(TransferMessage* m, DAlarm* a)
{
    SetDefaults(a);
    alarmReadAddress(m, a->m_IOActive);
    readAlarmFlags(m, *a);
    alarmReadAddress(m, a->m_IOAck);
    readFlag(m, a->m_AckIOReset);
    CString text;
    // Only a missing text makes the record fail; the fields before it keep their defaults when
    // absent.
    if (!readAlarmText(m, *a, text))
        return 0;
    return 1;
}

int TOAlarm_K700_200::WriteFields(TransferMessage* m, DAlarm* a)
{
    // The block number follows the complete K700 record, so the base fields must be written, and
    // read, first.
    return TOAlarm_K700::WriteFields(m, a) && m->WriteInt(int32_t(a->m_BlockNo.GetValue())) ? 1 : 0;
}

int TOAlarm_K700_200::ReadFields(TransferMessage* m, DAlarm* a)
{
    if (!TOAlarm_K700::ReadFields(m, a))
        return 0;
    int32_t number = 0;
    // A negative number is ignored, which leaves the 0 from SetDefaults.
    if (KeepingReader(m).Signed(number) && number >= 0)
        a->m_BlockNo.SetValue(number);
    return 1;
}

int TOAlarm_TALVEN20::WriteFields(TransferMessage* m, DAlarm* a)
{
    // With HasAlarmOnFalling the address and the falling flag go through WriteResetIO together.
    // ReadFields makes the same choice; if the two differed, the flag would be lost or the address
    // misread.
    const int active = HasAlarmOnFalling() ? WriteResetIO(m, a->m_IOActive, a->m_AlarmOnFalling)
                                           : int(m->WriteString(IOAddressToText(a->m_IOActive).c_str()));
    return active && m->WriteInt(a->m_Printer.GetValue()) && m->WriteInt(a->m_Acknowledge.GetValue()) &&
                   m->WriteInt(a->m_History.GetValue()) && WriteResetIOPair(m, a->m_IOAck, a->m_AckIOReset) &&
                   m->WriteString(TextToSend(a).c_str()) && m->WriteString(IOAddressToText(a->m_IORemoteAck).c_str())
               ? 1
               : 0;
}

int TOAlarm_TALVEN20::ReadFields(TransferMessage* m, DAlarm* a)
{
    SetDefaults(a);
    if (HasAlarmOnFalling())
        ReadResetIO(m, a->m_IOActive, a->m_AlarmOnFalling);
    else
        alarmReadAddress(m, a->m_IOActive);
    readAlarmFlags(m, *a);
    ReadResetIOPair(m, a->m_IOAck, a->m_AckIOReset);
    CString text;
    if (!readAlarmText(m, *a, text))
        return 0;
    alarmReadAddress(m, a->m_IORemoteAck);
    return 1;
}

int TOAlarm_K700_400::WriteFields(TransferMessage* m, DAlarm* a)
{
    if (!WriteResetIO(m, a->m_IOActive, a->m_AlarmOnFalling) || !m->WriteInt(a->m_Printer.GetValue()) ||
        !m->WriteInt(a->m_Acknowledge.GetValue()) || !m->WriteInt(a->m_History.GetValue()) ||
        !WriteResetIOPair(m, a->m_IOAck, a->m_AckIOReset) || !m->WriteString(TextToSend(a).c_str()) ||
        !m->WriteInt(int32_t(a->m_BlockNo.GetValue())) || !m->WriteString(IOAddressToText(a->m_IORemoteAck).c_str()))
        return 0;
    // The fields from here on exist only on models that have them. Reader and writer must ask the
    // same queries in the same order, or the later fields shift.
    if (HasMailTo() && !m->WriteString(a->m_MailTo.GetString().c_str()))
        return 0;
    if (HasRepeat() && !m->WriteInt(a->m_Repeat.GetValue()))
        return 0;
    // The value travels before the condition, the reverse of the order in which Verify checks
    // them.
    if (HasCondition() && (!m->WriteString(a->m_ConditionValue.GetString().c_str()) ||
                           !m->WriteUInt(uint32_t(a->m_Condition.GetValue()))))
        return 0;
    return 1;
}

int TOAlarm_K700_400::ReadFields(TransferMessage* m, DAlarm* a)
{
    SetDefaults(a);
    ReadResetIO(m, a->m_IOActive, a->m_AlarmOnFalling);
    readAlarmFlags(m, *a);
    ReadResetIOPair(m, a->m_IOAck, a->m_AckIOReset);
    CString text;
    if (!readAlarmText(m, *a, text))
        return 0;
    int32_t number = 0;
    if (KeepingReader(m).Signed(number) && number >= 0)
        a->m_BlockNo.SetValue(number);
    alarmReadAddress(m, a->m_IORemoteAck);
    if (HasMailTo() && KeepingReader(m).Text(text))
        a->m_MailTo.SetText(text.c_str());
    if (HasRepeat())
        readFlag(m, a->m_Repeat);
    if (HasCondition()) {
        // The value keeps the text it travels as ("1.5" stays "1.5"); a
        // whole number takes its plain decimal form.
        if (KeepingReader(m).Text(text))
            a->m_ConditionValue.SetText(conditionValueText(text).c_str());
        uint32_t condition = 0;
        // A code above 4 is ignored and the condition keeps its value.
        if (KeepingReader(m).Unsigned(condition) && condition <= 4)
            a->m_Condition.SetValue(int(condition));
        // A value without a condition compares nothing, so it is cleared; this has to wait until
        // the condition has been read.
        if (a->m_Condition.GetValue() == 0)
            a->m_ConditionValue.SetText("");
    }
    return 1;
}

void TOAlarm_K700::TakeReceivedGroup(TransferMessage* m, DAlarm* a)
{
    // The group name is not one of the alarm's own fields; it comes from the name the message
    // currently holds.
    if (HasGroupName())
        a->m_GroupName.AssignFrom(m->m_currentGroupName);
}

int TOAlarm_K700::WriteObject(TransferMessage* m, DAlarm& a)
{
    // Alarm messages without text objects count their frames on.
    const bool follows = m->SendFrame().command == TC_AO;
    // Both values are taken before BeginMessage starts the new frame. After an alarm frame
    // numbered 4 this one becomes 5, but only on models without text objects, since ReadObject
    // takes a nonzero number on the others as a continuation.
    const int previous = m->SendFrame().frameNumber;
    m->BeginMessage(TC_AO);
    if (!SendsTextObjects() && follows)
        m->SetFrameNumber(previous + 1);
    if (!WriteFields(m, &a)) {
        m->m_state = TS_ERROR;
        return 0;
    }
    if (SendsTextObjects()) {
        // A record never spans two frames: one that does not fit goes
        // whole into the next frame.
        auto fits = [m](auto&& write) {
            // The mark lets a half-written record be cut off again before the frame is sent. The
            // write function can run twice, so it must give the same record both times; if it
            // fails in the fresh frame as well, the transfer stops with an error.
            const uint32_t mark = m->GetDataLength();
            if (write())
                return true;
            m->TruncateData(mark);
            if (!m->Flush(0, true))
                return false;
            if (write())
                return true;
            m->m_state = TS_ERROR; // larger than a frame
            return false;
        };
        // The start and end marks are written even when the alarm has no object to send.
        if (!fits([m] { return m->WriteStartMark(); }))
            return 0;
        Terminal* t = GetTerminal();
        for (DBase* o : dynamicObjects(a)) {
            // Code, content and end mark form one unit, so they are moved to the next frame
            // together.
            if (!fits([m, o] { return m->WriteRecordCode(o) && o->Download(m) && m->WriteRecordEnd(); }))
                return 0;
            m->m_bytesSent += uint32_t(objectSize(t, o));
        }
        if (!fits([m] { return m->WriteEndMark(); }))
            return 0;
    }
    // Behind a group the group's writer counts the alarm.
    const bool counted = GetTerminal() && GetTerminal()->GetEncoder(kKindAlarmGroup);
    // Passing 0 keeps the alarm from being counted twice.
    return m->Flush(counted ? 0 : uint32_t(GetSize(&a)), false) ? 1 : 0;
}

int TOAlarm_K700::ReadTextObjects(TransferMessage* m, DAlarm* a)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    char code[81] = {};
    while (ReadNextRecordCode(m, code, false)) {
        std::unique_ptr<DBase> object = t->CreateObjectForRecordCode(code);
        if (!object) {
            // A record for which the terminal makes no object is handed to PassUnmadeRecord; when
            // that fails, reading ends.
            if (!PassUnmadeRecord(m, code))
                return 0;
        } else if (!object->Upload(m)) {
            ++m->m_skippedRecords; // a damaged record
        } else {
            // The object takes the place of the first placeholder left.
            POSITION at = nullptr;
            DTxStaticString* placeholder = nullptr;
            for (POSITION p = nullptr, q = nullptr; !placeholder;) {
                DBase* child = q ? a->GetNext(p) : a->GetFirst(p);
                q = p;
                if (!child)
                    break;
                auto* s = dynamic_cast<DTxStaticString*>(child);
                // SplitText starts a new piece at '#', so a first character of '#' marks a
                // placeholder and not plain text.
                if (s && s->GetText().c_str()[0] == '#') {
                    placeholder = s;
                    at = a->Find(s);
                }
            }
            auto* text = dynamic_cast<DTxObject*>(object.get());
            // An object that finds no placeholder, or is not a text object, is not inserted and is
            // destroyed at the end of this turn.
            if (placeholder && text) {
                text->SetRow(0);
                // The object takes over the placeholder's column, which gives it its place in the
                // sort after the loop.
                text->SetCol(placeholder->GetCol());
                object->SetParent(a);
                object->ComputeSize();
                // On success the alarm owns the object, so the unique_ptr must release it. The
                // placeholder is deleted only afterwards, because the insert position refers to
                // it. On failure the object is destroyed and the placeholder stays for the next
                // record.
                if (a->InsertAfter(at, object.get())) {
                    m->m_bytesSent += uint32_t(object->GetSize());
                    object.release();
                    a->DeleteAt(a->Find(placeholder));
                } else {
                    ++m->m_skippedRecords;
                }
            }
        }
        // This runs after skipped records as well as used ones, so the next turn starts at a
        // record boundary.
        m->SkipToRecordEnd();
    }
    a->Sort(byColumn);
    // An object can be longer or shorter than the placeholder it replaced, so the length is
    // computed again.
    a->UpdateLength();
    return 1;
}

int TOAlarm_K700::ReadObject(TransferMessage* m, DAlarm& a)
{
    // Where text objects are sent, only frame 0 carries the fields; later frames bring more
    // records for the same alarm, and splitting again would delete the objects already placed.
    // Without text objects each message is a complete alarm, whatever its frame number.
    if (m->GetFrameNumber() == 0 || !SendsTextObjects()) {
        if (!ReadFields(m, &a)) {
            m->m_state = TS_MEMORY_FAILED;
            return 0;
        }
        TakeReceivedGroup(m, &a);
        if (SendsTextObjects())
            m->SkipToStartMark();
        // This must come before ReadTextObjects, which needs the placeholders made here.
        SplitText(&a);
        m->m_bytesSent += uint32_t(GetSize(&a));
    }
    return SendsTextObjects() ? ReadTextObjects(m, &a) : 1;
}
