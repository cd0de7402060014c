/*
 * Checks, sizes, sends and receives the alarm groups of a project for the current terminal.
 * WriteObject sends the group's fields as one message and then downloads the alarms that name the
 * group; ReadObject fills a group from such a message, starting from SetDefaults so that fields
 * without a value keep a usable one. kColorOrder ties the colour fields to their defaults and
 * fixes their place in the message, and SetDefaults, WriteFields, ReadFields and GetSize share it.
 * HasColors decides whether colours take part, so both directions must run against the same
 * terminal model, or the name is looked for in the wrong place.
 */
#include "encoders/TOAlarmGroup.h"

#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/TOTxObject.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>

template class RecordOf<DAlarmGroup>;

TOAlarmGroup* GetCurrentAlarmGroupEncoder() { return GetCurrentEncoderOf<TOAlarmGroup>(TOAlarmGroup::kKind); }

int TOAlarmGroup::HasColors()
{
    // Without a terminal the answer is 0, so colours are neither checked nor written nor read.
    Terminal* t = GetTerminal();
    return t && t->IsColor() ? 1 : 0;
}

int TOAlarmGroup::ValidateColor(const DFColor& color)
{
    // kErrAccepted is not 0 yet counts as a pass, so a caller must not take a nonzero result for a
    // failure.
    Terminal* t = GetTerminal();
    return t ? t->ValidateColor(color) : kErrAccepted;
}

int TOAlarmGroup::ValidateGroupName(const DMultiLangString& name)
{
    const CString& text = name.GetText();
    // Length is settled first: a name that is too long and also holds a full stop is reported for
    // its length.
    if (const int code = CheckNameLength(text, GetMaxNameLength()))
        return code;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The cast keeps characters above 127 positive where char is signed. Without it 0xE4 would
        // be -28, fall below 32 and be refused.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == '.' || c == '\\')
            return kErrInvalidCharacter;
    }
    return 0;
}

namespace {

// The colour fields in their message order, each with the place of its
// default in GetDefaultColors (background and foreground of active,
// acknowledged, inactive and normal alarms).
struct ColorSlot {
    DAlarmGroup::ColorField DAlarmGroup::*field;
    size_t value;
};
// Within each pair the foreground goes first, while GetDefaultColors lists the background first,
// hence the indices 1, 0, 3, 2 and so on. Moving a row changes the message layout for sending and
// receiving alike.
constexpr ColorSlot kColorOrder[] = {
    {&DAlarmGroup::m_ActiveFgColor, 1}, {&DAlarmGroup::m_ActiveBgColor, 0},   {&DAlarmGroup::m_AckFgColor, 3},
    {&DAlarmGroup::m_AckBgColor, 2},    {&DAlarmGroup::m_InactiveFgColor, 5}, {&DAlarmGroup::m_InactiveBgColor, 4},
    {&DAlarmGroup::m_NormalFgColor, 7}, {&DAlarmGroup::m_NormalBgColor, 6},
};

constexpr int kNoColor = 0xFFFF;

// Counterpart of the IOAddressToText call in WriteFields: received text has to be converted before
// the field takes it.
void alarmGroupSetAddress(DIOValue& io, const CString& text)
{
    CString ignored;
    io.AssignText(ignored, TextToIOAddress(text.c_str()));
}

} // namespace

void TOAlarmGroup::SetDefaults(DAlarmGroup* g)
{
    CString ignored;
    g->m_IOActive.AssignText(ignored, "");
    g->m_IOUnAck.AssignText(ignored, "");
    g->m_IOGrpAck.AssignText(ignored, "");
    g->m_GroupName.SetDefaultText("DEFAULT");
    const bool colors = HasColors() != 0;
    // The call is virtual, so a model changes its colours by overriding GetDefaultColors alone.
    // With the base values m_ActiveFgColor takes index 1, which is 15, and m_ActiveBgColor index
    // 0, which is 4.
    const std::array<int, 8> values = GetDefaultColors();
    for (const ColorSlot& slot : kColorOrder)
        (g->*slot.field).SetValue(colors ? values[slot.value] : kNoColor);
}

int TOAlarmGroup_K710::GetMaxGroups()
{
    // 5 is also the answer without a terminal, because the portrait test needs one.
    Terminal* t = GetTerminal();
    return t && t->IsPortrait() ? 3 : 5;
}

int TOAlarmGroup::Verify(DAlarmGroup* g, DDataField*& out)
{
    // The || chain below stops evaluating at the first failing signal, so out and Code() describe
    // that one and the later checks do not run.
    FirstFinding alarmGroupFailed(out);
    if (alarmGroupFailed(ValidateIOActive(g->m_IOActive), g->m_IOActive) ||
        alarmGroupFailed(ValidateIOUnAck(g->m_IOUnAck), g->m_IOUnAck) ||
        alarmGroupFailed(ValidateIOGrpAck(g->m_IOGrpAck), g->m_IOGrpAck))
        return alarmGroupFailed.Code();
    if (HasColors())
        for (DFColor* color : {&g->m_ActiveBgColor, &g->m_ActiveFgColor, &g->m_AckBgColor, &g->m_AckFgColor,
                               &g->m_InactiveBgColor, &g->m_InactiveFgColor, &g->m_NormalBgColor, &g->m_NormalFgColor})
            if (alarmGroupFailed(ValidateColor(*color), *color))
                return alarmGroupFailed.Code();
    // The result needs no test because nothing follows; Code() hands back whatever this last check
    // left.
    alarmGroupFailed(ValidateGroupName(g->m_GroupName), g->m_GroupName);
    return alarmGroupFailed.Code();
}

int CheckAlarmGroupReference(const DMultiLangString& name)
{
    DocumentContext* context = GetDocumentContext();
    // Emptiness is judged on the text form the document works with, wide or narrow; without a
    // context the narrow text decides.
    const bool unicode = context && context->UseUnicodeTexts();
    if (unicode ? name.GetWText().IsEmpty() : name.GetText().IsEmpty())
        return 0;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // The first null from GetGroupAt ends the search. Without a container the loop does not start,
    // so a name that is not empty counts as undefined.
    for (int i = 0; groups && groups->GetGroupAt(i); ++i)
        if (IsSameGroupName(groups->GetGroupAt(i)->m_GroupName, name))
            return 0;
    return kErrUndefinedAlarmGroup;
}

// ===== the message

namespace {

// The transfer step of the alarm groups, and of a group that failed to read.
constexpr int kAlarmGroupState = 16;

} // namespace

int TOAlarmGroup::WriteFields(TransferMessage* m, DAlarmGroup* g)
{
    // Fields are found by position alone, so this order must stay the same as in ReadFields.
    if (!m->WriteString(IOAddressToText(g->m_IOActive).c_str()) ||
        !m->WriteString(IOAddressToText(g->m_IOUnAck).c_str()) ||
        !m->WriteString(IOAddressToText(g->m_IOGrpAck).c_str()))
        return 0;
    if (HasColors())
        for (const ColorSlot& slot : kColorOrder)
            if (!m->WriteUInt(uint32_t((g->*slot.field).GetValue())))
                return 0;
    return m->WriteString(g->m_GroupName.GetText().c_str()) ? 1 : 0;
}

int TOAlarmGroup::ReadFields(TransferMessage* m, DAlarmGroup* g)
{
    // Must come before the first read: a field the reader yields nothing for keeps the value set
    // here.
    SetDefaults(g);
    KeepingReader read(m);
    CString text;
    for (DIOValue* io : {static_cast<DIOValue*>(&g->m_IOActive), static_cast<DIOValue*>(&g->m_IOUnAck),
                         static_cast<DIOValue*>(&g->m_IOGrpAck)})
        if (read.Text(text))
            alarmGroupSetAddress(*io, text);
    if (HasColors())
        for (const ColorSlot& slot : kColorOrder) {
            uint32_t value = 0;
            // A larger number is read past but not stored: 70000 for the active foreground leaves
            // the default, 15 in the base class.
            if (read.Unsigned(value) && value <= 0xFFFF)
                (g->*slot.field).SetValue(int(value));
        }
    if (!m->ReadString(text))
        return 0;
    // An empty name is no error; the group then stays "DEFAULT".
    if (!m->LastFieldEmpty())
        g->m_GroupName.SetText(text, 0);
    return 1;
}

int TOAlarmGroup::WriteObject(TransferMessage* m, DAlarmGroup& g)
{
    m->BeginMessage(TC_AG);
    // The group's own library entry: a copy of it would stay in the
    // library, and travel with it, after every send.
    m->m_currentGroupName.AssignFromField(g.m_GroupName, 1);
    if (!WriteFields(m, &g)) {
        m->m_state = TS_ERROR;
        return 0;
    }
    // The group must go out before the loop, since the alarms write through the same message
    // object.
    if (!m->Flush(uint32_t(GetSize(&g)), false))
        return 0;
    // The alarms travel behind the group they name.
    DAlarmContainer* alarms = GetAlarmContainer();
    for (int i = 0; alarms && alarms->GetAlarmAt(i); ++i) {
        DAlarm* alarm = alarms->GetAlarmAt(i);
        if (!IsSameGroupName(alarm->m_GroupName, g.m_GroupName))
            continue;
        if (!alarm->Download(m))
            return 0;
        m->m_bytesSent += uint32_t(alarm->GetSize());
    }
    return 1;
}

int TOAlarmGroup::ReadObject(TransferMessage* m, DAlarmGroup& g)
{
    m->m_state = kAlarmGroupState;
    if (!ReadFields(m, &g)) {
        m->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    // The count grows by the size in terminal memory, not by the length of the message received.
    m->m_bytesSent += uint32_t(GetSize(&g));
    return 1;
}

// ===== sizes

int TOAlarmGroup::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    // A null object and one of another class both end up null here and cost 0.
    auto* g = dynamic_cast<const DAlarmGroup*>(object);
    if (!t || !g)
        return 0;
    // Without name and signals, and with default colours, the total is the three fixed sizes, the
    // two overheads and 2. A name adds GetMaxNameLength() + 2, so 10 with the base limit, however
    // short it is.
    int n = t->GetFixedSizeC() + t->GetFixedSizeB() + t->GetFixedSizeA() + 1;
    // A new group has no name.
    if (!g->m_GroupName.GetText().IsEmpty())
        n += GetMaxNameLength() + 2;
    for (const DIOValue* io :
         {static_cast<const DIOValue*>(&g->m_IOActive), static_cast<const DIOValue*>(&g->m_IOUnAck),
          static_cast<const DIOValue*>(&g->m_IOGrpAck)})
        if (!io->IsEmpty())
            n += t->GetIORefSize() + 1;
    // A colour other than its default costs its value (compared with the
    // defaults themselves: a group made to compare with would take a
    // library text for its name).
    if (HasColors()) {
        const std::array<int, 8> defaults = GetDefaultColors();
        for (const ColorSlot& slot : kColorOrder)
            if ((g->*slot.field).GetValue() != DFColor(defaults[slot.value]).GetValue())
                n += t->GetColorValueSize() + 1;
    }
    return n + t->GetObjectOverheadA() + t->GetObjectOverheadB() + 1;
}

int TOAlarmGroup_K300::GetSize(const DBase*)
{
    Terminal* t = GetTerminal();
    // The object plays no part. A scale of 1.0, also assumed without a terminal, gives 76; 1.5
    // gives 92. Fractions are cut off, not rounded.
    return int((t ? t->GetScale() : 1.0) * 32 + 44);
}
