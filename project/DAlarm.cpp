/*
 * Holds one alarm's fields together with its message line, which is a list of text objects placed
 * by column. m_Text keeps a plain copy of that line, while RenderLine and RenderTextW draw it from
 * the objects. The editing methods work from m_cursor and from a selection between m_anchor and
 * m_selEnd; they use ShiftObjects to move what lies behind a change and track the end of the text
 * in m_length. New objects enter through InsertObject or AppendObject, which settle who owns them.
 * Field support, capacity and defaults come from the current alarm encoder, so they depend on the
 * selected terminal.
 */
#include "project/DAlarm.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOAlarm.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DTxStatic.h"
#include "strings/alarms.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

IMPLEMENT_SERIAL(DAlarm, DContainer, 0)
REGISTER_OBJECT_FACTORY(DAlarm, kKindAlarm);

namespace {

// The end is exclusive: an object at column 3 with length 4 covers columns 3 to 6 and ends at 7,
// which is where a direct neighbour begins.
unsigned endOf(const DTxObject* o) { return o->GetCol() + o->GetLength(); }

bool isValueObject(const DTxObject* o)
{
    return o && (o->GetTypeId() == kKindTxAnaNumeric || o->GetTypeId() == kKindTxDigText);
}

// Null passes through as null, so the result of a failed lookup can be handed in directly.
DTxStaticString* asString(DTxObject* o)
{
    return o && o->IsStaticString() ? static_cast<DTxStaticString*>(o) : nullptr;
}

// The object as a text object; any other kind is destroyed.
std::unique_ptr<DTxObject> asTextObject(std::unique_ptr<DBase> object)
{
    // The cast comes before any change of ownership. If it fails, the parameter still owns the
    // object and destroys it on return.
    auto* text = dynamic_cast<DTxObject*>(object.get());
    if (!text)
        return nullptr;
    // Ownership is dropped here and taken up again as the text type on the next line, so the
    // object has one owner throughout.
    static_cast<void>(object.release());
    return std::unique_ptr<DTxObject>(text);
}

// The list takes the object when `add` places it; one it refuses is
// destroyed here.
template <class Add>
auto handOver(std::unique_ptr<DTxObject> object, Add add)
{
    // The result may be a list position or an int; both count as "placed" when nonzero. It also
    // decides ownership, so `add` must not keep an object it reports as refused.
    const auto placed = add(object.get());
    if (placed)
        static_cast<void>(object.release());
    return placed;
}

// The cells an object shows in the editors and, for dynamic objects, on
// the terminal: its placeholder or its characters.
std::string displayText(const DTxObject* o)
{
    // Room for the characters and the terminating zero either way a kind
    // counts its buffer.
    std::vector<char> buffer(size_t(o->GetLength()) + 2, 0);
    const int n = o->GetDisplayText(buffer.data(), int(o->GetLength()) + 1);
    // The reported count is not trusted as a length: a negative count gives an empty string, and
    // one beyond the object's cells is cut to them.
    return std::string(buffer.data(), size_t(std::clamp(n, 0, int(o->GetLength()))));
}

// What the terminal receives for a text: in text-library mode the number
// of its library entry ("" without one), otherwise the text.
std::string terminalText(const DMultiLangString& text)
{
    DocumentContext* c = GetDocumentContext();
    // Entry 12 is sent as "@12". Index 0 means no entry.
    if (c && c->IsTextLibraryMode())
        return text.GetLibIndex() ? CFormat("@%u", unsigned(text.GetLibIndex())) : std::string();
    return text.GetText().str();
}

// Writes text into the line from col on, never past its end.
void put(std::string& line, size_t col, const std::string& text)
{
    // The bound is the line's present size, so the line does not grow and a column behind its end
    // writes nothing.
    for (size_t i = 0; i < text.size() && col + i < line.size(); ++i)
        line[col + i] = text[i];
}

// Decides for RenderText whether drawing may correct the columns of overlapping objects. Without a
// project or a language tool the answer is no.
bool languageEditing()
{
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    return tool && tool->IsLanguageEditingOn();
}

EnumEntry g_conditions[] = {{DAlarm::ConditionField::Equal, "Equal to", "=", 0, 0},
                            {DAlarm::ConditionField::NotEqual, "Not equal to", "!", 0, 0},
                            {DAlarm::ConditionField::Less, "Less than", "<", 0, 0},
                            {DAlarm::ConditionField::Greater, "Greater than", ">", 0, 0}};
// The count is taken from the table's size, so a condition added above is seen by GetCount and
// ReadText without further changes.
const EnumArray g_conditionArray(g_conditions, int(sizeof g_conditions / sizeof g_conditions[0]));

// Without a current alarm encoder the field counts as unsupported.
int alarmApplies(const DDataField* field)
{
    TOAlarm* e = GetCurrentAlarmEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

} // namespace

// ===== fields

int DAlarm::IOActiveField::IsSupportedByTerminal() const { return alarmApplies(this); }
int DAlarm::IOActiveField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarm, DIOValue>(&TOAlarm::ValidateIOActive, candidate);
}
int DAlarm::IOAckField::IsSupportedByTerminal() const { return alarmApplies(this); }
int DAlarm::IOAckField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarm, DIOValue>(&TOAlarm::ValidateIOAck, candidate);
}
int DAlarm::IORemoteAckField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasRemoteAck); }
int DAlarm::IORemoteAckField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarm, DIOValue>(&TOAlarm::ValidateIORemoteAck, candidate);
}
int DAlarm::FlagField::IsSupportedByTerminal() const { return alarmApplies(this); }
int DAlarm::GroupNameField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasGroupName); }
int DAlarm::GroupNameField::ReadText(TextArchive& ar, int arrayIndex)
{
    // An empty value on this field's own line counts as read and leaves the present group name
    // alone, since the base reader is not called.
    if (IsMyLine(ar, arrayIndex) && ar.GetValueText().IsEmpty())
        return 1;
    if (!DFGroupName::ReadText(ar, arrayIndex))
        return 0;
    // Runs after the base reader has stored the name, because it works on the field itself and not
    // on the archive's text.
    KeepGroupNameInCapitals(*this);
    return 1;
}
int DAlarm::BlockNoField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasBlockNo); }
int DAlarm::AlarmOnFallingField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasAlarmOnFalling); }
int DAlarm::MailToField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasMailTo); }
int DAlarm::RepeatField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasRepeat); }
int DAlarm::ConditionField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasCondition); }
const EnumArray& DAlarm::ConditionField::GetEnumArray() const { return PrepareEnumArray(g_conditionArray); }
int DAlarm::ConditionField::GetCount() const { return g_conditionArray.GetCount(); }
int DAlarm::ConditionField::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    const CString value = ar.GetValueText();
    // A keyword that matches no table entry ends as None. The line still counts as read, so an
    // unknown condition replaces the old value instead of leaving it in place.
    int found = None;
    for (int i = 0; i < g_conditionArray.GetCount(); ++i)
        if (value.CompareNoCase(g_conditionArray.GetItem(i).keyword) == 0)
            found = g_conditionArray.GetItem(i).value;
    SetValue(found);
    return 1;
}
int DAlarm::ConditionValueField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarm::HasConditionValue); }
int DAlarm::TextField::IsSupportedByTerminal() const { return alarmApplies(this); }
int DAlarm::TextField::IsValidText(const char* text) const
{
    // The encoder's rule replaces the general one when there is an encoder; the base check serves
    // only as the fallback.
    if (TOAlarm* e = GetCurrentAlarmEncoder())
        return AcceptedBy(e, [&](TOAlarm* a) { return a->ValidateText(CString(text)); });
    return DFText::IsValidText(text);
}

// Serialising, text reading and writing, copying, comparing and resetting unsupported fields all
// walk this list. A new field must be added to both lists below, or it is missing from these
// operations in one of the two modes.
int DAlarm::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* a = static_cast<DAlarm*>(object);
    // The text is what the objects make of it: a difference report names
    // the objects instead.
    if (IsVerifyDiffReport())
        return PickField(ref, index,
                         {&a->m_IOActive, &a->m_IOAck, &a->m_IORemoteAck, &a->m_Printer, &a->m_Acknowledge,
                          &a->m_History, &a->m_AckIOReset, &a->m_GroupName, &a->m_BlockNo, &a->m_AlarmOnFalling,
                          &a->m_MailTo, &a->m_TagID, &a->m_Repeat, &a->m_Condition, &a->m_ConditionValue});
    return PickField(ref, index,
                     {&a->m_IOActive, &a->m_IOAck, &a->m_IORemoteAck, &a->m_Printer, &a->m_Acknowledge, &a->m_History,
                      &a->m_AckIOReset, &a->m_GroupName, &a->m_BlockNo, &a->m_AlarmOnFalling, &a->m_MailTo, &a->m_TagID,
                      &a->m_Repeat, &a->m_Condition, &a->m_ConditionValue, &a->m_Text});
}

FieldEnumerator DAlarm::GetFieldEnumerator(short level) const
{
    // Level 0 gives the alarm's own fields and level 1 those of DBase; null tells the caller there
    // are no further levels.
    return level == 0 ? &DAlarm::EnumFields : level == 1 ? &DBase::EnumFields : nullptr;
}

// ===== life

DAlarm::DAlarm()
{
    ApplyDefaults();
    InitEditState();
}

// The base is default-constructed on purpose, because CopyFromAlarm brings over the objects and
// fields afterwards. It sets m_length but no cursor or selection members, so InitEditState has to
// give those their starting values.
DAlarm::DAlarm(const DAlarm& other) : DContainer()
{
    ApplyDefaults();
    InitEditState();
    CopyFromAlarm(&other);
}

DAlarm::~DAlarm() = default;

void DAlarm::ApplyDefaults()
{
    if (TOAlarm* e = GetCurrentAlarmEncoder())
        e->SetDefaults(this);
}

void DAlarm::InitEditState()
{
    // The cursor, anchor and selection end must not lie behind m_length, so they are zeroed
    // together with it.
    m_length = m_cursor = m_anchor = m_selEnd = 0;
    m_editing = m_overwrite = m_dragging = m_selecting = m_selectionShown = false;
    // The text line is filled to the encoder's capacity: a capacity of 40 gives 40 characters, and
    // without an encoder the line is empty.
    m_Text.SetText(std::string(GetCapacity(), 'h').c_str());
}

void DAlarm::Reset()
{
    DBase::Reset();
    // The encoder's defaults have to follow the base reset, which could otherwise overwrite them.
    // Cursor and selection are not touched here.
    ApplyDefaults();
}

int DAlarm::IsSupportedByTerminal() const { return GetCurrentAlarmEncoder() ? 1 : 0; }

int DAlarm::AcceptsType(int kind) const
{
    // Static text is accepted without asking the encoder. Other kinds need an encoder that both
    // sends text objects and allows the particular kind.
    if (kind == kKindTxStaticChar || kind == kKindTxStaticString)
        return 1;
    TOAlarm* e = GetCurrentAlarmEncoder();
    return e && e->SendsTextObjects() && e->AllowsTextObjectKind(kind) ? 1 : 0;
}

void DAlarm::GetTypeName(CString& text) const
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    text = name + " " + CurrentText();
}

void DAlarm::GetTypeNameW(CStringW& text) const
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    // The const_cast is harmless because RenderTextW only reads the objects; unlike RenderText, it
    // does not correct columns.
    CStringW shown = const_cast<DAlarm*>(this)->RenderTextW(int(GetCapacity()));
    // An alarm without objects draws as an empty line, so its stored text stands in. That text is
    // in the OEM page and needs its own conversion, whereas the type name below is converted from
    // the ANSI page.
    if (m_list.IsEmpty())
        shown = OemToWide(m_Text.GetString().view());
    text = MultiByteToWide(GetAnsiCodePage(), (name + " ").view()) + shown;
}

// ===== files, copies, comparison

void DAlarm::Serialize(CArchive& ar)
{
    DContainer::Serialize(ar);
    SerializeFieldsWith(ar, this, &DAlarm::EnumFields);
    // m_length is not among the enumerated fields, so after loading it is worked out again from
    // the objects.
    if (ar.IsLoading())
        UpdateLength();
}

int DAlarm::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DAlarm::EnumFields);
}

// The alarm's own fields are tried first, and DBase sees the line only when none of them took it.
int DAlarm::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, &DAlarm::EnumFields) || DBase::ReadField(ar); }

int DAlarm::ReadText(TextArchive& ar)
{
    const int result = DContainer::ReadText(ar);
    // An alarm written without objects holds its text in the Text line.
    const CString text = m_Text.GetString();
    // Objects that were read take precedence: the Text line is turned into a string object only
    // when there are none, otherwise the text would appear twice.
    if (GetCount() == 0 && !text.IsEmpty()) {
        auto string = std::make_unique<DTxStaticString>(text, 0, 0);
        // The parent is set first, because the pointer is given away by the next call.
        string->SetParent(this);
        InsertObject(std::move(string));
    }
    m_length = unsigned(text.GetLength());
    return result;
}

// Works out the text line that goes with a copy. It compares against this alarm's present objects,
// so callers must use it before they replace or change them.
CString DAlarm::TextLineAfterCopy(const DAlarm* source)
{
    // The source's line as its objects draw it, unless this alarm draws
    // the same line already: then its own text line stays as it is.
    auto* from = const_cast<DAlarm*>(source);
    const CString drawn =
        from->m_list.IsEmpty() ? from->m_Text.GetString() : from->RenderText(int(from->GetCapacity()));
    if (!m_list.IsEmpty() && RenderText(int(GetCapacity())) == drawn)
        return m_Text.GetString();
    return drawn;
}

void DAlarm::CopyFromAlarm(const DAlarm* source)
{
    if (!source || source == this)
        return;
    // The text line follows the objects; the source is left as it is.
    const CString line = TextLineAfterCopy(source);
    // From here on the old objects may be gone, which is why the line was worked out beforehand.
    DContainer::CopyFrom(source);
    CopyFieldsWith(this, source, &DAlarm::EnumFields);
    // Has to follow the field copy, since m_Text is normally one of the copied fields and would
    // overwrite the line with the source's stored text.
    m_Text.SetText(line);
    m_length = source->m_length;
    ComputeSize();
}

// Compares the kinds pairwise in list order, so the same kinds in a different order do not match.
// Two alarms without objects do.
int DAlarm::HasSameObjectKinds(const DAlarm* other) const
{
    if (!other || other->GetCount() != GetCount())
        return 0;
    POSITION a = m_list.GetHeadPosition(), b = other->m_list.GetHeadPosition();
    while (a && b)
        if (static_cast<DBase*>(m_list.GetNext(a))->GetTypeId() !=
            static_cast<DBase*>(other->m_list.GetNext(b))->GetTypeId())
            return 0;
    return 1;
}

// Takes over the source's values while this alarm's own objects stay in place, so pointers to them
// remain valid. Where the type or the object kinds differ this is impossible, and it falls back to
// a full copy.
void DAlarm::AssignKeepingObjects(const DAlarm* source)
{
    if (!source || source == this)
        return;
    if (typeid(*source) != typeid(*this) || !HasSameObjectKinds(source)) {
        CopyFromAlarm(source);
        return;
    }
    const CString line = TextLineAfterCopy(source);
    // The DBase version is called, not the DContainer one used by CopyFromAlarm, because the
    // object list must survive.
    DBase::CopyFrom(source);
    POSITION a = m_list.GetHeadPosition(), b = source->m_list.GetHeadPosition();
    while (a && b) {
        // Both objects are fetched before GetNext moves the positions on. Pairs that are not
        // static strings on both sides are left as they are.
        auto* mine = asString(TextAt(a));
        auto* theirs = asString(source->TextAt(b));
        m_list.GetNext(a);
        source->m_list.GetNext(b);
        if (mine && theirs)
            mine->m_Text.AssignFrom(theirs->m_Text);
    }
    CopyFieldsWith(this, source, &DAlarm::EnumFields);
    m_Text.SetText(line);
    m_length = source->m_length;
    ComputeSize();
}

int DAlarm::Equals(const DAlarm* other)
{
    if (!other)
        return ReportVerifyFailure(0);
    const int report = IsVerifyDiffReport();
    int result = CompareWith(other);
    // A difference report goes on after the first mismatch so that differing fields are listed
    // too. The comparison stands left of `&&`, so it runs even when result is already 0.
    if (result || report)
        result = CompareFieldsWith(this, other, &DAlarm::EnumFields) && result;
    return ReportVerifyFailure(result && IsSameType(other) ? 1 : 0);
}

// The first difference decides, in the order active signal, acknowledge signal, text, flags, group
// name. Alarms that differ only in other fields, such as the block number, rank as equal, so this
// must not be used as a test for equality.
bool DAlarm::IsLess(const DAlarm& other) const
{
    if (int c = m_IOActive.Compare(other.m_IOActive))
        return c < 0;
    if (int c = m_IOAck.Compare(other.m_IOAck))
        return c < 0;
    if (int c = std::strcmp(m_Text.GetString(), other.m_Text.GetString()))
        return c < 0;
    const std::pair<int, int> flags[] = {{m_Printer.GetValue(), other.m_Printer.GetValue()},
                                         {m_Acknowledge.GetValue(), other.m_Acknowledge.GetValue()},
                                         {m_History.GetValue(), other.m_History.GetValue()},
                                         {m_AckIOReset.GetValue(), other.m_AckIOReset.GetValue()}};
    for (auto [a, b] : flags)
        if (a != b)
            return a < b;
    return std::strcmp(m_GroupName.GetText(), other.m_GroupName.GetText()) < 0;
}

// ===== checks, terminal change, references

int DAlarm::Verify(void* context)
{
    // With IsVerifying set, the checks continue after a failure so that later problems are
    // reported as well; otherwise the first failure ends the method.
    const bool all = IsVerifying() != 0;
    int result = LogCheckResult(EncoderVerifies<TOAlarm>(this));
    if (!result && !all)
        return 0;
    if (!VerifyIOSet(m_IOActive)) {
        result = 0;
        if (!all)
            return 0;
    }
    // The container's check stands first in the expression, so it still runs when an earlier check
    // has failed in the mode that continues.
    return DContainer::Verify(context) && result ? 1 : 0;
}

int DAlarm::RemoveUnsupported(int remove)
{
    const int result = ResetUnsupportedFields(remove, this, &DAlarm::EnumFields);
    // An alarm without a group joins "DEFAULT" (or the first group) on a
    // model with alarm groups.
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // The group is filled in only when changes are asked for, the model has groups and the alarm
    // has no group name yet.
    if (!remove || !groups || !m_GroupName.GetText().IsEmpty())
        return result;
    DAlarmGroup* group = groups->GetGroupForUngrouped();
    if (!group)
        return result;
    m_GroupName.AssignFromField(group->m_GroupName, 1);
    return 1;
}

int DAlarm::AddIOReferences(IORefRange* range)
{
    return DBase::AddIOReferences(range) && DContainer::AddIOReferences(range) ? 1 : 0;
}

int DAlarm::ReadOldSection(TextLineStream& in)
{
    // Returning 0 leaves a section of another kind untouched, so the caller can offer it
    // elsewhere.
    if (in.GetSection().CompareNoCase("Alarm") != 0)
        return 0;
    CString ignored;
    while (in.ReadEntry()) {
        // The header of the next section ends the loop when it has already been read, so it is the
        // stream's current entry when this returns.
        if (in.IsSection())
            break;
        if (!in.HasKey())
            continue;
        const CString& value = in.GetValue();
        if (in.IsKey("No") || in.IsKey("IO"))
            m_IOActive.AssignText(ignored, value);
        else if (in.IsKey("Printer"))
            m_Printer.SetValue(in.GetValueBool() != 0);
        else if (in.IsKey("AckIOReset"))
            m_AckIOReset.FromString(value);
        else if (in.IsKey("Text")) {
            m_Text.SetText(value);
            // UpdateLength gives the present end of the text as the new object's column, so
            // several Text entries line up one after another: "Pump" goes to column 0 and the next
            // entry to column 4.
            if (AppendObject(std::make_unique<DTxStaticString>(value, 0, UpdateLength())))
                UpdateLength();
        } else if (in.IsKey("AckIO"))
            m_IOAck.AssignText(ignored, value);
        else if (in.IsKey("History"))
            m_History.SetValue(in.GetValueBool() != 0);
        else if (in.IsKey("Ack"))
            m_Acknowledge.FromString(value);
    }
    return 1;
}

// ===== print-out

int DAlarm::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The printed number is the position in the parent counted from 1. It stays 1 when the alarm
    // has no container as parent or is not found in it.
    int number = 1;
    if (auto* list = dynamic_cast<DContainer*>(GetParent())) {
        POSITION ignored = nullptr;
        const int index = list->IndexOf(this, ignored);
        if (index >= 0)
            number = index + 1;
    }
    auto mark = [](const DDataField& field, int on, const char* text) {
        return field.IsSupportedByTerminal() && on ? text : "";
    };
    // A language of Unicode texts prints the alarm's text and group as
    // written, in 16 bits.
    DocumentContext* context = GetDocumentContext();
    const bool unicode = context && context->UseUnicodeTexts();
    // Just one of the two texts is filled, depending on the mode; the code below must pick by the
    // same flag.
    const CString text = unicode ? CString() : CurrentText();
    const CStringW wideText = unicode ? RenderTextW(int(GetCapacity())) : CStringW();
    if (formatter->IsCompact()) {
        const CString number4(CFormat("%4d", number).c_str());
        const CString tail = "\t" + FormatIOPrintText(formatter, m_IOActive, "", 0) + "\t";
        const CString rest =
            CString("\t") + mark(m_Printer, m_Printer.GetValue(), " X") + "\t" +
            mark(m_History, m_History.GetValue(), " X") + "\t" + mark(m_Acknowledge, m_Acknowledge.GetValue(), " X") +
            "\t" + FormatIOPrintText(formatter, m_IOAck, "", 0) + "\t" + (m_AckIOReset.GetValue() ? " R" : "") + "\t";
        // The line's texts are the project's (OEM page): the printer gets
        // them as the screen shows them.
        const CStringW shown = unicode ? wideText : OemToWide(text.view());
        // The tab-separated columns are number, text, signal, group, printer, history,
        // acknowledge, acknowledge signal and reset mark. Unsupported or cleared flags give an
        // empty column, so the later ones keep their places.
        return formatter->PrintTextLine(OemToWide((number4 + "\t").view()) + shown + OemToWide(tail.view()) +
                                            CPrintFormatter::PrintedText(m_GroupName) + OemToWide(rest.view()),
                                        2);
    }
    const CString textLabel = LoadResString(IDS_ALARMTEXT) + CFormat("% 4d", number).c_str();
    // The chain stops at the first print call that fails, and the method then returns 0 with the
    // earlier lines already printed.
    if (!formatter->PrintSeparator(0) ||
        (m_Text.IsSupportedByTerminal() &&
         !(unicode ? formatter->PrintFieldW(textLabel, wideText) : formatter->PrintField(textLabel, text))) ||
        !formatter->PrintDataFieldById(IDS_GROUP_NAME, &m_GroupName) ||
        !formatter->PrintDataFieldById(IDS_SIGNAL, &m_IOActive))
        return 0;
    CString when;
    // An analog signal shows its comparison with the value, while any other signal, or none, shows
    // the state that raises the alarm. Without support for condition values the field is printed
    // empty.
    if (m_ConditionValue.IsSupportedByTerminal()) {
        if (!m_IOActive.IsEmpty() && m_IOActive.IsAnalog())
            when = m_Condition.GetKeywordOfValue() + m_ConditionValue.GetString();
        else
            when = LoadResString(m_AlarmOnFalling.GetValue() ? IDS_OFF : IDS_ON);
    }
    if (!formatter->PrintFieldById(IDS_ALARM_WHEN, when))
        return 0;
    if (!formatter->PrintFieldById(IDS_ACKNOWLEDGE_NOTIFY,
                                   m_IOAck.GetAddress() + (m_AckIOReset.GetValue() ? " R" : "")) ||
        !formatter->PrintDataFieldById(IDS_REMOTE_ACK, &m_IORemoteAck))
        return 0;
    // A number with all bits set stands for no block.
    const int blockNo = m_BlockNo.GetValue();
    CString jump = blockNo == m_BlockNo.GetMax() ? CString() : CString(CFormat("%d", blockNo));
    CString name;
    // The lookup is made only for a real block number. A block 12 named Start prints as "12
    // Start"; if no such block exists, the number stands alone.
    DBlockContainer* blocks = GetBlockContainer();
    if (!jump.IsEmpty() && blocks)
        if (DBlock* block = blocks->FindBlock(unsigned(blockNo)))
            name = block->m_Name.GetString();
    if (!formatter->PrintFieldById(IDS_ALARM_JUMP_TO, jump + " " + name))
        return 0;
    CString flags = "\t";
    if (m_Printer.GetValue())
        flags += LoadResString(IDS_TO_PRINTER) + "   ";
    if (m_History.IsSupportedByTerminal() && m_History.GetValue())
        flags += LoadResString(IDS_HISTORY) + "   ";
    if (m_Acknowledge.IsSupportedByTerminal() && m_Acknowledge.GetValue())
        flags += LoadResString(IDS_ACK_REQUIRED) + "   ";
    if (m_Repeat.IsSupportedByTerminal() && m_Repeat.GetValue())
        flags += LoadResString(IDS_REPEAT_COUNT) + "   ";
    return formatter->PrintLine(flags, 0);
}

// ===== the text

DTxObject* DAlarm::TextAt(POSITION position) const { return dynamic_cast<DTxObject*>(GetAt(position)); }

// Accepts null, which lets PasteObjects pass the head of a list without checking it first.
bool DAlarm::IsStaticString(const DTxObject* object) { return object && object->IsStaticString(); }

unsigned DAlarm::GetCapacity() const
{
    TOAlarm* e = GetCurrentAlarmEncoder();
    // A negative limit is raised to 0 before the conversion, as it would otherwise become a huge
    // unsigned number. Without an encoder the capacity is 0, so the insert methods refuse to add
    // anything.
    return e ? unsigned(std::max(0, e->GetMaxTextLength())) : 0;
}

// Takes the furthest end and not the sum of lengths, so gaps count: objects at 0 to 4 and 10 to 12
// with an exclusive end of 13 give length 13. The cursor is pulled back if the text has become
// shorter than its position.
unsigned DAlarm::UpdateLength()
{
    unsigned length = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p))
        if (const DTxObject* o = TextAt(p))
            length = std::max(length, endOf(o));
    m_length = length;
    m_cursor = std::min(m_cursor, m_length);
    return m_length;
}

// Returns the first object in list order that covers the column. In a gap or behind the text both
// the result and the position are null.
DTxObject* DAlarm::ObjectAt(unsigned col, POSITION& position) const
{
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DTxObject* o = TextAt(p);
        if (o && o->GetCol() <= col && col < endOf(o)) {
            position = p;
            return o;
        }
    }
    position = nullptr;
    return nullptr;
}

// In a gap this gives the object to the left. When there is none, the position stays null, because
// ObjectAt has already cleared it.
DTxObject* DAlarm::ObjectAtOrBefore(unsigned col, POSITION& position) const
{
    if (DTxObject* o = ObjectAt(col, position))
        return o;
    DTxObject* found = nullptr;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DTxObject* o = TextAt(p);
        // Later matches replace earlier ones; with the list in column order, the last match is the
        // nearest object.
        if (o && endOf(o) <= col) {
            found = o;
            position = p;
        }
    }
    return found;
}

// A null result means the object has been destroyed, so a raw pointer the caller kept may be used
// only after a successful insert.
POSITION DAlarm::InsertObject(std::unique_ptr<DTxObject> object)
{
    return handOver(std::move(object), [this](DTxObject* o) { return PlaceObject(o); });
}

// Appends without looking at the column, so the caller must pass an object that belongs behind the
// others or the column order is lost.
int DAlarm::AppendObject(std::unique_ptr<DTxObject> object)
{
    return handOver(std::move(object), [this](DTxObject* o) { return AddTail(o); });
}

// Does not take ownership when it fails: null tells handOver to destroy the object.
POSITION DAlarm::PlaceObject(DTxObject* object)
{
    if (!object)
        return nullptr;
    const unsigned col = object->GetCol();
    POSITION before = nullptr;
    // Column 0 goes to the front even if another object already begins there; the caller has to
    // shift that one afterwards.
    if (m_length == 0 || col == 0) {
        if (!AddHead(object))
            return nullptr;
        return m_list.GetHeadPosition();
    }
    // The new object goes right behind the one that covers the cell to its left, even if that one
    // reaches further right. A string must therefore be split at the column first if the object is
    // to land inside it.
    if (ObjectAt(col - 1, before)) {
        if (!InsertAfter(before, object))
            return nullptr;
        return Find(object);
    }
    // In a gap: before the first object behind the column, so the list
    // stays in column order.
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (o && o->GetCol() >= col) {
            if (!InsertBefore(p, object))
                return nullptr;
            return Find(object);
        }
    }
    // No object starts at or behind the column, so the end of the list is the right place.
    if (!AddTail(object))
        return nullptr;
    return m_list.GetTailPosition();
}

// Moves the objects from the position to the end of the list and leaves m_length to the caller. A
// null position, which is what follows the last object, or a zero delta changes nothing and sets
// no modified flag.
void DAlarm::ShiftObjects(POSITION position, int delta)
{
    if (!position || delta == 0)
        return;
    for (POSITION p = position; p; m_list.GetNext(p)) {
        if (DTxObject* o = TextAt(p)) {
            // The sum is formed in signed numbers and held at 0, so column 2 moved by -5 becomes 0
            // and does not wrap around.
            o->SetCol(unsigned(std::max(0, int(o->GetCol()) + delta)));
            o->SetModified(1);
        }
    }
    SetModified(1);
    SetDocModified(1);
}

// Builds the line with the static texts as the terminal receives them, which in text-library mode
// are references instead of the words. RenderLine is the counterpart for display.
CString DAlarm::FormatText(int width)
{
    if (m_list.IsEmpty() || width <= 0)
        return CString();
    std::string line(size_t(width), ' ');
    size_t extra = 0, length = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (!o)
            continue;
        const size_t cells = std::min(size_t(width), size_t(o->GetLength()));
        const size_t at = o->GetCol() + extra;
        if (o->IsStaticText()) {
            const DMultiLangString& value =
                o->IsStaticString()
                    ? static_cast<const DMultiLangString&>(static_cast<const DTxStaticString*>(o)->m_Text)
                    : static_cast<const DTxStaticChar*>(o)->m_Text;
            const std::string text = terminalText(value);
            // The reference is written at full length, not cut to the object's cells. For "@120"
            // in a text of 2 cells, extra grows by 2, so an object at column 2 is written at
            // column 4.
            put(line, at, text);
            // A longer reference pushes the objects after it right.
            if (text.size() > cells)
                extra += text.size() - cells;
        } else {
            // A dynamic object is cut to the cells it has left in the line, so it cannot run into
            // its neighbour.
            put(line, at, displayText(o).substr(0, cells));
        }
        // This is the end by the objects' own columns; the pushed-out cells are added once, in the
        // resize below.
        length = std::min(size_t(width), size_t(endOf(o)));
    }
    line.resize(std::min(size_t(width), length + extra));
    return CString(line);
}

// Although it draws, this can change the alarm: unless language editing is on, overlapping objects
// get new columns. Use CurrentText where nothing may move.
CString DAlarm::RenderText(int width) { return RenderLine(width, languageEditing()); }

CString DAlarm::CurrentText() const
{
    // Drawn with the objects left where they are, so nothing changes.
    return m_list.IsEmpty() ? m_Text.GetString() : const_cast<DAlarm*>(this)->RenderLine(int(GetCapacity()), true);
}

// Draws overlapping objects one behind the other. With one at 0 of length 5 and the next at 3 of
// length 2, the second is drawn at 5 and the line becomes 7 long. keepColumns leaves the second at
// column 3 and carries the 2 cells along; otherwise its column becomes 5.
CString DAlarm::RenderLine(int width, bool keepColumns)
{
    if (m_list.IsEmpty() || width <= 0)
        return CString();
    std::string line(size_t(width), ' ');
    size_t length = 0, carried = 0, drawAt = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        DTxObject* o = TextAt(p);
        // The position moves on before drawing, so that p already stands at the neighbour needed
        // for the overlap test.
        m_list.GetNext(p);
        if (!o)
            continue;
        const size_t end = endOf(o);
        const std::string text = displayText(o);
        const size_t start = std::max(size_t(o->GetCol()), drawAt);
        if (start < size_t(width) && !text.empty()) {
            put(line, start, text);
            length = std::min(size_t(width), end + carried);
        }
        drawAt = start + text.size();
        // The next object begins inside this one: it is drawn behind it.
        DTxObject* next = p ? TextAt(p) : nullptr;
        if (next && next->GetCol() < end) {
            carried += end - next->GetCol();
            if (!keepColumns) {
                next->SetCol(unsigned(end));
                carried = 0;
            }
        } else {
            drawAt = 0;
        }
        // In a full line length equals the line's size, and the check prevents a write behind the
        // end.
        if (length < line.size())
            line[length] = ' ';
    }
    line.resize(std::min(size_t(width), length));
    return CString(line);
}

// Makes the separation permanent. A move can push the following object too: with lengths 5 and 4
// at columns 0 and 3 and a third object at 6, the second goes to 5, ends at 9, and so the third
// goes to 9.
void DAlarm::SeparateTextObjects()
{
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        DTxObject* o = TextAt(p);
        m_list.GetNext(p);
        DTxObject* next = p ? TextAt(p) : nullptr;
        if (o && next && next->GetCol() < endOf(o))
            next->SetCol(endOf(o));
    }
    // Moved objects may end further right than before, so m_length has to be taken anew.
    UpdateLength();
}

CStringW DAlarm::RenderTextW(int width)
{
    std::u16string text;
    if (width <= 0)
        return CStringW();
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (!o)
            continue;
        // Gaps are filled up to the object's column. The text is only ever appended to, so an
        // overlapping object lands behind the earlier one without any column being changed.
        if (text.size() < o->GetCol())
            text.append(o->GetCol() - text.size(), u' ');
        if (o->IsStaticString()) {
            const DMultiLangString& value = static_cast<const DTxStaticString*>(o)->m_Text;
            // The 16-bit text is preferred; a string without one falls back to its ANSI text.
            const CStringW wide = value.GetWText();
            text += wide.IsEmpty() ? MultiByteToWide(GetAnsiCodePage(), value.GetAnsiText().view()).str() : wide.str();
        } else
            text += MultiByteToWide(GetAnsiCodePage(), displayText(o).substr(0, size_t(width))).str();
        if (text.size() >= size_t(width))
            break;
    }
    text.resize(std::min(text.size(), size_t(width)));
    return CStringW(text);
}

// ===== editing: cursor and selection

int DAlarm::ToggleOverwrite()
{
    // Outside editing the overwrite mode is switched off, so it cannot carry over into the next
    // edit.
    if (!m_editing) {
        m_overwrite = false;
        return 0;
    }
    m_overwrite = !m_overwrite;
    return 1;
}

// The arrow, Home and End moves meet here. At a limit the cursor stays, yet a move without extend
// still removes the selection. widenFrom is the column of the cell being crossed, or -1 where no
// object should be covered.
int DAlarm::MoveTo(unsigned col, int extend, bool atLimit, int widenFrom)
{
    if (!m_editing)
        return 0;
    if (atLimit) {
        if (!extend)
            m_selecting = m_selectionShown = false;
        return 0;
    }
    const unsigned old = m_cursor;
    m_cursor = col;
    if (!extend) {
        m_selecting = m_selectionShown = false;
        return 1;
    }
    // The anchor is fixed where the cursor stood when the selection began; later extending moves
    // leave it alone.
    if (!m_selecting)
        m_anchor = old;
    m_selEnd = m_cursor;
    m_selecting = m_selectionShown = true;
    // The end covers a dynamic object it stops in.
    POSITION p = nullptr;
    const DTxObject* o = widenFrom >= 0 ? ObjectAt(unsigned(widenFrom), p) : nullptr;
    // With the anchor at 2 and a value of length 4 at column 4, a step right from 4 puts the
    // cursor at 5 and the selection end at 8. Going left past the anchor, the end becomes the
    // object's first column.
    if (o && !o->IsStaticText())
        m_selEnd = o->GetCol() < m_anchor ? o->GetCol() : endOf(o);
    return 1;
}

int DAlarm::MoveLeft(int extend)
{
    // At column 0 both the target and the crossed cell are replaced by fixed values, as
    // subtracting from the unsigned cursor would wrap around.
    return MoveTo(m_cursor ? m_cursor - 1 : 0, extend, m_cursor == 0, m_cursor ? int(m_cursor) - 1 : -1);
}

// The cursor may stand on m_length, one cell behind the last character, which is where text is
// appended.
int DAlarm::MoveRight(int extend) { return MoveTo(m_cursor + 1, extend, m_cursor >= m_length, int(m_cursor)); }

int DAlarm::MoveHome(int extend) { return MoveTo(0, extend, m_cursor == 0, -1); }

int DAlarm::MoveEnd(int extend) { return MoveTo(m_length, extend, m_cursor == m_length, -1); }

int DAlarm::MoveCursorBy(int step)
{
    if (!m_editing || int(m_cursor) + step < 0)
        return 0;
    POSITION p = nullptr;
    // Asked before the move, because the object being left decides. The cursor then moves in
    // either case, but inside a value the text's length is not extended.
    const bool inValue = isValueObject(ObjectAt(m_cursor, p));
    m_cursor = unsigned(int(m_cursor) + step);
    if (inValue)
        return 0;
    m_length = std::max(m_length, m_cursor);
    return m_cursor < GetCapacity() ? 1 : 0;
}

int DAlarm::MouseDown(unsigned col, int select)
{
    if (!m_editing)
        return 0;
    // A click behind the text puts the cursor at its end. With select set, the anchor is fixed but
    // no selection is shown yet; that is left to MouseMove and MouseUp.
    m_cursor = std::min(col, m_length);
    if (select) {
        m_anchor = m_cursor;
        m_selecting = m_dragging = true;
    } else {
        m_selecting = m_selectionShown = m_dragging = false;
    }
    return 1;
}

int DAlarm::MouseMove(unsigned col, int buttonDown)
{
    if (!m_editing || !buttonDown)
        return 0;
    m_cursor = std::min(col, m_length);
    m_selecting = m_dragging = true;
    unsigned start = m_anchor, end = m_cursor;
    SnapSelection(start, end);
    m_anchor = start;
    m_selEnd = end;
    m_selectionShown = m_anchor != m_selEnd;
    return 1;
}

int DAlarm::MouseUp(unsigned col)
{
    if (!m_editing)
        return 0;
    m_cursor = std::min(col, m_length);
    // A press with select that is released on the same column ends with both ends equal, so no
    // selection is shown.
    if (m_dragging) {
        m_dragging = false;
        m_selEnd = m_cursor;
        m_selectionShown = m_selEnd != m_anchor;
    }
    m_selecting = false;
    return 1;
}

int DAlarm::EditObjectAtCursor(unsigned col) { return m_editing ? EditObjectAt(col) : 0; }

void DAlarm::ClearSelection() { m_selecting = m_selectionShown = false; }

// Puts the ends in order, since the selection may have been drawn from right to left. The columns
// mean something only while m_selectionShown is set, because ClearSelection leaves them as they
// were.
void DAlarm::GetSelection(unsigned& start, unsigned& end) const
{
    start = std::min(m_anchor, m_selEnd);
    end = std::max(m_anchor, m_selEnd);
}

int DAlarm::IsInSelection(unsigned col) const
{
    unsigned start = 0, end = 0;
    GetSelection(start, end);
    return m_selectionShown && start <= col && col < end ? 1 : 0;
}

// Orders the range and widens it to whole dynamic objects, as these cannot be cut. With a value of
// length 4 at column 4, the range 6 to 7 becomes 4 to 8. An end at column 4 stays, since the end
// is exclusive and does not touch the value.
void DAlarm::SnapSelection(unsigned& start, unsigned& end) const
{
    if (end < start)
        std::swap(start, end);
    POSITION p = nullptr;
    if (const DTxObject* o = ObjectAt(start, p); o && !o->IsStaticText())
        start = o->GetCol();
    if (const DTxObject* o = ObjectAt(end, p); o && !o->IsStaticText() && end != o->GetCol())
        end = endOf(o);
}

// ===== editing: deletions and insertions

int DAlarm::DeleteAtCursor()
{
    POSITION p = nullptr;
    DTxObject* o = ObjectAt(m_cursor, p);
    if (!o)
        return 0;
    // The following position is taken now, because p is no longer usable once its object has been
    // deleted.
    POSITION next = p;
    m_list.GetNext(next);
    if (DTxStaticString* s = asString(o)) {
        ShiftObjects(next, -1);
        m_length = m_length ? m_length - 1 : 0;
        // The last character takes the object with it, so no empty string stays in the list.
        if (s->GetLength() > 1)
            s->DeleteChars(int(m_cursor - s->GetCol()), 1);
        else
            DeleteAt(p);
    } else if (o->IsStaticChar()) {
        ShiftObjects(next, -1);
        m_length = m_length ? m_length - 1 : 0;
        DeleteAt(p);
    } else {
        // A dynamic object goes as a whole, wherever in it the cursor stands; what follows moves
        // by its full length.
        const unsigned length = o->GetLength();
        ShiftObjects(next, -int(length));
        m_length = m_length > length ? m_length - length : 0;
        // Has to come before DeleteAt, which ends the object's life. The cursor goes to where the
        // object began.
        m_cursor = o->GetCol();
        DeleteAt(p);
    }
    SetDocModified(1);
    return 1;
}

void DAlarm::DeleteSelection()
{
    if (!m_selectionShown)
        return;
    unsigned start = 0, end = 0;
    GetSelection(start, end);
    // Widened again here, because extending by keyboard sets the end without treating both sides.
    SnapSelection(start, end);
    // The objects from the first one at or behind the end move left.
    DTxObject* moving = nullptr;
    for (POSITION p = m_list.GetHeadPosition(); p && !moving; m_list.GetNext(p))
        if (DTxObject* o = TextAt(p); o && o->GetCol() >= end)
            moving = o;
    // Cut every object out of start..end: strings lose the characters in
    // it, other objects in it go; a string that reaches into the range from
    // behind now begins at start.
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        // The loop position moves on before the object may be deleted, and the old one is kept for
        // the deletion.
        POSITION here = p;
        DTxObject* o = TextAt(p);
        m_list.GetNext(p);
        if (!o || endOf(o) <= start)
            continue;
        if (o->GetCol() >= end)
            break;
        const unsigned col = o->GetCol(), objectEnd = endOf(o);
        DTxStaticString* s = asString(o);
        if (col < start) {
            // For a string of 8 characters at column 0 and the range 3 to 5, two characters from
            // offset 3 on are removed. The string still begins where it did.
            if (s)
                s->DeleteChars(int(start - col), int(std::min(objectEnd, end) - start));
        } else if (objectEnd <= end || !s) {
            DeleteAt(here);
        } else {
            // A string at 4 with 6 characters and the range 2 to 7 loses its first 3 and begins at
            // 2. It is already in its final place, and `moving` starts behind it, so it is not
            // shifted a second time.
            s->DeleteChars(0, int(end - col));
            s->SetCol(start);
        }
    }
    const unsigned width = end - start;
    m_length = m_length > width ? m_length - width : 0;
    m_cursor = start;
    // The object is looked up again by pointer because deletions may have changed the list. It
    // lies at or behind the end, so the loop above cannot have deleted it.
    ShiftObjects(moving ? Find(moving) : nullptr, -int(width));
    m_selecting = m_selectionShown = false;
    SetModified(1);
    SetDocModified(1);
}

// Reports success even when there was nothing under the cursor to delete.
int DAlarm::DeleteForward()
{
    if (m_selectionShown)
        DeleteSelection();
    else
        DeleteAtCursor();
    return 1;
}

// Gives the part of a string behind the cursor an object of its own, so that PlaceObject can put
// something between the two. At the edges of a string, or outside one, there is nothing to split.
void DAlarm::SplitAtCursor()
{
    POSITION p = nullptr;
    DTxStaticString* s = asString(ObjectAt(m_cursor, p));
    if (!s || m_cursor <= s->GetCol() || m_cursor >= endOf(s))
        return;
    if (std::unique_ptr<DTxObject> tail{s->SplitAt(int(m_cursor - s->GetCol()))})
        handOver(std::move(tail), [this, p](DTxObject* o) { return InsertAfter(p, o); });
}

void DAlarm::InsertString(const char* text)
{
    // Null is treated like an empty text; neither changes the cursor, the length or the modified
    // flag.
    const CString piece(text ? text : "");
    const int n = piece.GetLength();
    if (n == 0)
        return;
    POSITION p = nullptr;
    // Typing at the end of a string continues it, as the object before the cursor counts too.
    // Behind a dynamic object or at the start of an empty text a new string is made.
    if (DTxStaticString* s = asString(ObjectAtOrBefore(m_cursor, p))) {
        s->InsertText(int(m_cursor - s->GetCol()), piece, n);
    } else {
        auto string = std::make_unique<DTxStaticString>(piece, 0, m_cursor);
        string->SetParent(this);
        if (!InsertObject(std::move(string)))
            return;
    }
    m_cursor += unsigned(n);
    m_length += unsigned(n);
    SetModified(1);
}

void DAlarm::AddStaticText(const char* text, unsigned col, uint32_t libraryIndex)
{
    auto string = std::make_unique<DTxStaticString>();
    string->m_Text.SetLibIndex(libraryIndex);
    string->m_Text.SetText(CString(text ? text : ""), libraryIndex ? 1 : 0);
    AddString(std::move(string), col);
}

void DAlarm::AddStaticTextW(const CStringW& text, unsigned col, uint32_t libraryIndex)
{
    auto string = std::make_unique<DTxStaticString>();
    string->m_Text.SetLibIndex(libraryIndex);
    string->m_Text.SetWText(text, libraryIndex ? 1 : 0);
    AddString(std::move(string), col);
}

void DAlarm::AddString(std::unique_ptr<DTxStaticString> string, unsigned col)
{
    // The column has to be set before the insert, because PlaceObject sorts the string in by it.
    string->SetCol(col);
    string->SetParent(this);
    string->ComputeSize();
    // Stays valid after the move only because the list keeps the object when the insert succeeds;
    // the failure case returns before it is used.
    const DTxStaticString* placed = string.get();
    if (!InsertObject(std::move(string)))
        return;
    m_length = std::max(m_length, endOf(placed));
}

// The object is placed first and edited in the list, since its length is known only after the
// properties have been entered. If that is cancelled or the text would exceed the capacity, the
// object is removed again and null is returned.
DTxObject* DAlarm::InsertDynamic(int kind)
{
    if (m_length >= GetCapacity())
        return nullptr;
    Terminal* t = GetTerminal();
    TObject* e = t ? t->GetEncoder(kind) : nullptr;
    if (!CheckProjectMemory(GetProject(), e ? e->GetSize(nullptr) : 0))
        return nullptr;
    // Must precede the use of m_cursor as a column, because the deletion moves the cursor to the
    // start of the selection.
    if (m_selectionShown)
        DeleteSelection();
    std::unique_ptr<DTxObject> created = asTextObject(CreateObjectByTypeId(kind));
    if (!created)
        return nullptr;
    DTxObject* object = created.get();
    object->SetRow(0);
    object->SetCol(m_cursor);
    object->SetParent(this);
    // Has to happen before the insert, or an object meant for the middle of a string would be
    // listed behind the whole string.
    SplitAtCursor();
    POSITION p = InsertObject(std::move(created));
    if (!p)
        return nullptr;
    if (object->EditProperties(0) && m_length + object->GetLength() <= GetCapacity()) {
        if (object->IsModified())
            SetModified(1);
        POSITION next = p;
        m_list.GetNext(next);
        // The objects behind make room only now, when the final length is known.
        ShiftObjects(next, int(object->GetLength()));
        m_cursor += object->GetLength();
        return object;
    }
    DeleteAt(p);
    return nullptr;
}

DTxObject* DAlarm::InsertAnalogNumeric() { return InsertDynamic(62); }

DTxObject* DAlarm::InsertDigitalText() { return InsertDynamic(65); }

DTxObject* DAlarm::InsertStaticChar()
{
    if (m_length >= GetCapacity())
        return nullptr;
    Terminal* t = GetTerminal();
    TObject* e = t ? t->GetEncoder(69) : nullptr;
    if (!CheckProjectMemory(GetProject(), e ? e->GetSize(nullptr) : 0))
        return nullptr;
    if (m_selectionShown)
        DeleteSelection();
    auto owned = std::make_unique<DTxStaticChar>(0, m_cursor);
    owned->SetParent(this);
    DTxStaticChar* object = owned.get();
    if (!InsertObject(std::move(owned)))
        return nullptr;
    object->SetModified(1);
    SetModified(1);
    return object;
}

int DAlarm::CanInsertObjectAt(unsigned col) const
{
    // An empty text accepts any column, without the capacity being asked.
    if (m_length == 0)
        return 1;
    POSITION p = nullptr;
    const DTxObject* o = ObjectAt(col, p);
    // Allowed places are anywhere in a static string, the first cell of a value, and the end of
    // the text. The inside of a value and a gap are refused.
    const bool place = IsStaticString(o) || (isValueObject(o) && o->GetCol() == col) || col == m_length;
    return place && m_length < GetCapacity() && col <= m_length ? 1 : 0;
}

int DAlarm::IsAllowedChar(int code)
{
    switch (code) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 21:
        return 0;
    // Codes not listed above are accepted from 1 to 255; negative codes, as a signed char can
    // produce, are refused.
    default:
        return code >= 1 && code <= 255 ? 1 : 0;
    }
}

int DAlarm::EditObjectAt(unsigned col)
{
    POSITION p = nullptr;
    DTxObject* o = ObjectAt(col, p);
    if (!o || o->IsStaticText())
        return 0;
    // Kept before the dialog, as the object may change its length there.
    const unsigned before = o->GetLength();
    if (!o->EditProperties(0))
        return 0;
    if (o->IsModified())
        SetModified(1);
    if (o->GetLength() != before) {
        POSITION next = p;
        m_list.GetNext(next);
        // The difference is signed: a value growing from 4 to 6 cells moves what follows right by
        // 2, and one shrinking from 6 to 4 moves it left by 2.
        ShiftObjects(next, int(o->GetLength()) - int(before));
    }
    return o->IsModified();
}

// ===== the clip

DAlarm* DAlarm::CopySelection(unsigned start, unsigned end) const
{
    // The first test also rules out an end of 0, so subtracting 1 cannot wrap around.
    if (end <= start || end - 1 > m_length)
        return nullptr;
    // The caller owns the returned alarm; CopyToClip stores it in m_clip.
    auto* clip = static_cast<DAlarm*>(CreateSameType());
    clip->SetModified(1);
    unsigned length = 0;
    // Every object in start..end; strings give their characters in it.
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (!o || endOf(o) <= start)
            continue;
        // Ending here relies on the list being in column order.
        if (o->GetCol() >= end)
            break;
        auto* copy = static_cast<DTxObject*>(o->CreateSameType());
        copy->CopyFrom(o);
        if (auto* s = asString(copy)) {
            const unsigned col = o->GetCol();
            // Offsets count from the string's own start. A string of 6 characters at column 4 and
            // the range 6 to 8 give first 2 and last 4, so two characters are copied.
            const unsigned first = start > col ? start - col : 0;
            const unsigned last = std::min(endOf(o), end) - col;
            s->SetText(s->GetText().Mid(int(first), int(last - first)));
        }
        copy->SetRow(0);
        // The copies are packed from column 0 on, so gaps in the selection are not kept. The
        // length is read after a string has been cut to its selected part.
        copy->SetCol(length);
        length += copy->GetLength();
        clip->AddTail(copy);
    }
    clip->m_length = length;
    return clip;
}

int DAlarm::CopyToClip()
{
    // The old clip is dropped first, so after a copy without a selection there is nothing to
    // paste.
    m_clip.reset();
    if (!m_selectionShown)
        return 0;
    unsigned start = 0, end = 0;
    GetSelection(start, end);
    SnapSelection(start, end);
    m_clip.reset(CopySelection(start, end));
    return m_clip ? 1 : 0;
}

int DAlarm::CutToClip()
{
    if (!CopyToClip())
        return 0;
    // Runs only after a successful copy, so text is not deleted without being in the clip. The
    // selection is still shown, which makes this delete the selection and not a single character.
    DeleteForward();
    return 1;
}

int DAlarm::PasteClip()
{
    if (!m_clip)
        return 0;
    TOAlarm* e = GetCurrentAlarmEncoder();
    // Only the clip's objects add to the project, so the size of a bare alarm is taken off; a
    // negative rest counts as 0.
    const long bytes = long(m_clip->GetSize()) + m_clip->GetChildrenSize() - (e ? e->GetSize(nullptr) : 0);
    if (!CheckProjectMemory(GetProject(), std::max(0L, bytes)))
        return 0;
    // Pasting uses up the clip, since PasteObjects moves the objects out of it. A second paste
    // needs a new copy or cut.
    std::unique_ptr<DAlarm> clip = std::move(m_clip);
    if (m_selectionShown)
        DeleteSelection();
    // Measured after the selection is gone, so text that replaces a selection is checked against
    // the shorter length.
    unsigned width = 0;
    for (POSITION p = clip->m_list.GetHeadPosition(); p; clip->m_list.GetNext(p))
        if (const DTxObject* o = clip->TextAt(p))
            width += o->GetLength();
    if (width + m_length < GetCapacity())
        return PasteObjects(clip.get());
    return 0;
}

// Takes the objects out of source instead of copying them. Pasting "A", a value and "kg" between
// "ab" and "cd" gives the string "abA", the value and the string "kgcd".
int DAlarm::PasteObjects(DAlarm* source)
{
    if (!source)
        return 0;
    auto take = [source]() { return asTextObject(std::unique_ptr<DBase>(source->RemoveHead())); };
    auto peek = [source]() { return source->TextAt(source->m_list.GetHeadPosition()); };
    // Places an object before a list position (at the end without one).
    auto placeBefore = [this](POSITION before, std::unique_ptr<DTxObject> o) {
        handOver(std::move(o), [this, before](DTxObject* x) { return before ? InsertBefore(before, x) : AddTail(x); });
    };
    POSITION p = nullptr;
    DTxObject* at = ObjectAt(m_cursor, p);
    if (at) {
        // Into the static string at the cursor.
        DTxStaticString* s = asString(at);
        // Nothing can be pasted inside an object that is not a static string.
        if (!s)
            return 0;
        unsigned inserted = 0;
        while (IsStaticString(peek())) {
            std::unique_ptr<DTxObject> piece = take();
            const CString text = static_cast<DTxStaticString*>(piece.get())->GetText();
            // Each further string goes in behind those already inserted, so their order is kept.
            s->InsertText(int(m_cursor - s->GetCol() + inserted), text, text.GetLength());
            inserted += unsigned(text.GetLength());
        }
        POSITION after = p;
        m_list.GetNext(after);
        ShiftObjects(after, int(inserted));
        m_cursor += inserted;
        m_length += inserted;
        // The clip held nothing but strings, and these are now part of the string at the cursor,
        // so no split is needed.
        if (!peek()) {
            SetModified(1);
            return 1;
        }
        SplitAtCursor();
        // The split may have put a new object directly behind s, so the position behind it is
        // looked up again.
        after = Find(s);
        m_list.GetNext(after);
        // Every object but the last goes in behind the cursor's string.
        unsigned middle = 0;
        // The last object is held back because it may be joined to the rest of the split string.
        // Each pass removes one object, so the loop ends even when one is not a text object.
        while (source->GetCount() > 1) {
            std::unique_ptr<DTxObject> o = take();
            if (!o)
                continue;
            o->SetRow(0);
            o->SetCol(m_cursor + middle);
            middle += o->GetLength();
            placeBefore(after, std::move(o));
        }
        ShiftObjects(after, int(middle));
        m_cursor += middle;
        m_length += middle;
        // The last one joins the string now at the cursor, or goes in by
        // column.
        std::unique_ptr<DTxObject> last = take();
        if (!last)
            return 1;
        // Kept now, as the object is either destroyed or handed over before the width is needed.
        const unsigned width = last->GetLength();
        POSITION q = nullptr;
        DTxStaticString* target = asString(ObjectAt(m_cursor, q));
        // Joining the string to the front of the one that begins at the cursor avoids two static
        // strings side by side.
        if (target && target->GetCol() == m_cursor && IsStaticString(last.get())) {
            const CString text = static_cast<DTxStaticString*>(last.get())->GetText();
            target->InsertText(0, text, text.GetLength());
            last.reset();
            POSITION next = q;
            m_list.GetNext(next);
            ShiftObjects(next, int(width));
        } else {
            last->SetRow(0);
            last->SetCol(m_cursor);
            last->SetParent(this);
            POSITION placed = InsertObject(std::move(last));
            if (!placed)
                return 1;
            // Steps past the new object, so that only those behind it are moved.
            m_list.GetNext(placed);
            ShiftObjects(placed, int(width));
        }
        m_length += width;
        SetModified(1);
        return 1;
    }
    if (m_length == 0 || m_cursor == m_length) {
        // At the end of the text (or into an empty one): appended; a
        // leading string continues the last string of the text.
        unsigned col = m_length;
        DTxStaticString* lastString = m_length ? asString(TextAt(m_list.GetTailPosition())) : nullptr;
        // The strings are joined only if the last one reaches the end of the text; otherwise the
        // pasted part would not start at m_length.
        if (lastString && endOf(lastString) == m_length && IsStaticString(peek())) {
            std::unique_ptr<DTxObject> piece = take();
            const CString text = static_cast<DTxStaticString*>(piece.get())->GetText();
            lastString->InsertText(int(lastString->GetLength()), text, text.GetLength());
            col += unsigned(text.GetLength());
        }
        while (std::unique_ptr<DTxObject> o = take()) {
            o->SetRow(0);
            o->SetCol(col);
            col += o->GetLength();
            placeBefore(nullptr, std::move(o));
        }
        // col has run along with each appended object, so it is now both the new length and the
        // place for the cursor.
        m_cursor = m_length = col;
        SetModified(1);
        return 1;
    }
    // Nothing is pasted into a gap.
    return 1;
}
