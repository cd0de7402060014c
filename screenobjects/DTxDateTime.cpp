/*
 * Implements the text-block objects for the clock and for a text read from an address. The
 * date/time object keeps its length in m_length, worked out by UpdateSize from the parts switched
 * on and the clock format. Construction, reset, reading a field, loading and an accepted edit
 * recompute it, and a copy takes it over from its source. The text object stores no length and
 * derives it from its positions when asked. Both take defaults and checks from the current encoder
 * of their kind and read sections of the older format key by key.
 */
#include "screenobjects/DTxDateTime.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/KeywordTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOTxDateTime.h"
#include "encoders/TOTxText.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/SetupLookups.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/textobjects.h"

IMPLEMENT_SERIAL(DTxDateTime, DTxDynamic, 0)
IMPLEMENT_SERIAL(DTxText, DTxDynamic, 0)
IMPLEMENT_OBJECT_KIND_LEVEL(DTxText, DTxDynamic)
REGISTER_OBJECT_FACTORY(DTxDateTime, kKindTxDateTime);
REGISTER_OBJECT_FACTORY(DTxText, kKindTxText);

namespace {

using txDateTimeAsk = EncoderAsks<&GetCurrentTxDateTimeEncoder>;

using txTextAsk = EncoderAsks<&GetCurrentTxTextEncoder>;

} // namespace

// ===== date/time

int DTxDateTime::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // m_length is not listed, so it is neither written nor compared as a field; whoever reads the
    // fields back has to work it out again.
    auto* o = static_cast<DTxDateTime*>(object);
    return PickField(ref, index, {&o->m_Weekday, &o->m_Time, &o->m_Date, &o->m_Man, &o->m_SecurityLevel});
}

const FieldAsk DTxDateTime::AskWeekday = txDateTimeAsk::Listed<>();
const FieldAsk DTxDateTime::AskTime = txDateTimeAsk::Listed<>();
const FieldAsk DTxDateTime::AskDate = txDateTimeAsk::Listed<>();
const FieldAsk DTxDateTime::AskMan = txDateTimeAsk::Row<&TOTxDateTime::IsManApplicable>();
const FieldAsk DTxDateTime::AskSecurityLevel = txDateTimeAsk::Row<&TOTxDateTime::IsSecurityLevelApplicable>();

DTxDateTime::DTxDateTime()
{
    // The defaults must be in place first, because the length depends on which parts they switch
    // on.
    ApplyDefaults();
    UpdateSize();
}

void DTxDateTime::ApplyDefaults() { ByEncoder<&GetCurrentTxDateTimeEncoder, &TOTxDateTime::SetDefaults>(this); }

void DTxDateTime::Reset()
{
    DBase::Reset();
    ApplyDefaults();
    UpdateSize();
}

// Adds the cells of the parts shown and one cell between neighbours. With all three on, a date of
// 8 and a time of 5 cells, the length is 2 + 8 + 5 + 2 = 17.
void DTxDateTime::UpdateSize()
{
    m_length = 0;
    int dateLength = 0, timeLength = 0;
    // Without a clock format the length stays 0, even if only the weekday is on.
    if (!GetClockFormatLengths(dateLength, timeLength))
        return;
    unsigned parts = 0;
    if (m_Weekday.GetValue()) {
        m_length += 2;
        ++parts;
    }
    if (m_Date.GetValue()) {
        m_length += unsigned(dateLength);
        ++parts;
    }
    if (m_Time.GetValue()) {
        m_length += unsigned(timeLength);
        ++parts;
    }
    // The guard matters because parts is unsigned: with no part on, parts - 1 would wrap to a huge
    // number.
    if (parts > 0)
        m_length += parts - 1;
}

void DTxDateTime::CopyFrom(const DBase* source)
{
    // Copying from nothing or from itself leaves the object untouched.
    if (!source || source == this)
        return;
    DTxDynamic::CopyFrom(source);
    CopyFieldsWith(this, source, &DTxDateTime::EnumFields);
    // The field copy does not cover the length, so it is taken over separately, and only from a
    // source that really is a date/time object.
    if (auto* s = dynamic_cast<const DTxDateTime*>(source))
        m_length = s->m_length;
    // Comes last, when the fields and the length are those of the source.
    ComputeSize();
}

int DTxDateTime::IsEqual(const DBase* other)
{
    int result = DTxDynamic::IsEqual(other);
    // After a difference in the base level the own fields are still compared if differences are
    // being reported, so that theirs are reported too. The type test guards that case, as
    // EnumFields casts without checking. The trailing && result keeps the earlier difference in
    // the answer.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DTxDateTime::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DTxDateTime::WriteFields(TextArchive& ar)
{
    return DTxDynamic::WriteFields(ar) && WriteFieldsWith(ar, this, &DTxDateTime::EnumFields);
}

int DTxDateTime::ReadField(TextArchive& ar)
{
    // The object's own fields are tried first, then those of the base; 0 means that neither level
    // took the field.
    if (!ReadFieldWith(ar, this, &DTxDateTime::EnumFields) && !DTxDynamic::ReadField(ar))
        return 0;
    // Runs after each field read, so the length is right whatever order the fields come in and
    // whichever of them are absent.
    UpdateSize();
    return 1;
}

void DTxDateTime::Serialize(CArchive& ar)
{
    // Base level first, then the own fields, both when storing and when loading; the two
    // directions must keep the same order. The length is not in the archive, so loading ends with
    // working it out.
    DTxDynamic::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTxDateTime::EnumFields);
    if (ar.IsLoading())
        UpdateSize();
}

int DTxDateTime::Verify(void*) { return LogCheckResult(EncoderVerifies<TOTxDateTime>(this)); }

int DTxDateTime::EditProperties(int page)
{
    // When the sheet returns 0 the length is left alone; otherwise the parts may have changed and
    // it is worked out anew.
    if (!EditInSheet("DiaTxDateTime", page))
        return 0;
    UpdateSize();
    return 1;
}

int DTxDateTime::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxDateTime::EnumFields) || changed ? 1 : 0;
}

bool DTxDateTime::ReadBlockImport(TextLineStream& in, int& handle)
{
    enum { HANDLE, WEEKDAY, DATE, TIME, MAN };
    KeywordTable keys{{"Handle", HANDLE}, {"WeekDay", WEEKDAY}, {"Date", DATE}, {"Time", TIME}, {"Man", MAN}};
    // Each key line sets one field, and parts without a line keep their state. handle changes only
    // if the section has a Handle line.
    return ReadImportKeys(in, keys, [&](int id) {
        switch (id) {
        case HANDLE:
            handle = in.GetValueBool();
            break;
        case WEEKDAY:
            m_Weekday.SetValue(in.GetValueBool());
            break;
        case DATE:
            m_Date.SetValue(in.GetValueBool());
            break;
        case TIME:
            m_Time.SetValue(in.GetValueBool());
            break;
        case MAN:
            m_Man.SetValue(in.GetValueBool());
            break;
        }
    });
}

int DTxDateTime::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    // The trailing spaces separate the words when the compact row strings them together.
    const CString label = LoadResString(IDS_DATE_AND_TIME) + " ";
    const CString weekday = LoadResString(IDS_DATETIME_DAY_OF_WEEK) + " ",
                  date = LoadResString(IDS_DATETIME_DATE) + " ", time = LoadResString(IDS_DATETIME_TIME) + " ";
    if (f->IsCompact()) {
        CString parts;
        if (m_Weekday.GetValue())
            parts += weekday;
        if (m_Date.GetValue())
            parts += date;
        if (m_Time.GetValue())
            parts += time;
        if (m_Man.GetValue())
            parts += LoadResString(IDS_MAN);
        // A clock has no signal, so the two middle texts of the row stay empty.
        return PrintTableRow(f, label, "", "", parts);
    }
    return PrintHeading(f, label) && f->PrintField(weekday, FormatYesNo(m_Weekday.GetValue())) &&
                   f->PrintField(date, FormatYesNo(m_Date.GetValue())) &&
                   f->PrintField(time, FormatYesNo(m_Time.GetValue())) &&
                   f->PrintFieldById(IDS_DATETIME_MANEUVERABLE, FormatYesNo(m_Man.GetValue())) &&
                   f->PrintDataFieldById(IDS_DATETIME_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}

// ===== text object

int DTxText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DTxText*>(object);
    return PickField(ref, index, {&o->m_IO, &o->m_Positions, &o->m_Man, &o->m_SecurityLevel});
}

// The address and the positions have a check of their value; the two rows after them only ask
// whether the field applies.
const FieldAsk DTxText::AskIO = txTextAsk::Row<&TOTxText::IsIOApplicable, &TOTxText::CheckIO>();
const FieldAsk DTxText::AskPosition = txTextAsk::Row<&TOTxText::IsPositionsApplicable, &TOTxText::CheckPositions>();
const FieldAsk DTxText::AskMan = txTextAsk::Row<&TOTxText::IsManApplicable>();
const FieldAsk DTxText::AskSecurityLevel = txTextAsk::Row<&TOTxText::IsSecurityLevelApplicable>();

DTxText::DTxText() { ApplyDefaults(); }

void DTxText::ApplyDefaults() { ByEncoder<&GetCurrentTxTextEncoder, &TOTxText::SetDefaults>(this); }

void DTxText::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

// At least one cell is taken: 12 positions give 12, while 0 or a negative number gives 1 and so
// never turns into a huge unsigned length.
unsigned DTxText::GetLength() const
{
    const int positions = m_Positions.GetValue();
    return positions > 1 ? unsigned(positions) : 1;
}

int DTxText::Verify(void*) { return VerifyWithAddress(EncoderVerifies<TOTxText>(this), m_IO); }

int DTxText::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxText::EnumFields) || changed ? 1 : 0;
}

bool DTxText::ReadBlockImport(TextLineStream& in, int& handle)
{
    // Any other section is refused before a key is read, so the object and handle stay unchanged.
    // Case does not matter in the name.
    if (in.GetSection().CompareNoCase("String") != 0)
        return false;
    enum { HANDLE, IO, POSITIONS, MAN, IOINDEX };
    KeywordTable keys{{"Handle", HANDLE}, {"IO", IO}, {"Positions", POSITIONS}, {"Man", MAN}, {"IOIndex", IOINDEX}};
    return ReadImportKeys(in, keys, [&](int id) {
        switch (id) {
        case HANDLE:
            handle = in.GetValueBool();
            break;
        // As with the analog objects, the string filled by the call is dropped; the index register
        // comes from a line of its own.
        case IO: {
            CString ignored;
            m_IO.AssignText(ignored, in.GetValue());
            break;
        }
        case POSITIONS:
            m_Positions.SetValue(in.GetValueBool());
            break;
        case MAN:
            m_Man.SetValue(in.GetValueBool());
            break;
        case IOINDEX:
            m_IO.SetIndexRegister(int16_t(in.GetValueBool()));
            break;
        }
    });
}

int DTxText::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    // The compact row shows the address and the maneuverable mark, or an empty text without it;
    // positions and security level are left to the full listing.
    if (f->IsCompact())
        return PrintTableRowById(f, IDS_TEXT_FIELD, FormatIOPrintText(f, m_IO, "", 0),
                                 m_Man.GetValue() ? LoadResString(IDS_MAN) : CString(), "");
    return PrintHeadingById(f, IDS_TEXT_FIELD) && PrintIOFieldById(f, IDS_TXTEXT_ANALOG_SIGNAL, m_IO, "") &&
                   f->PrintDataFieldById(IDS_TXTEXT_POSITIONS, &m_Positions) &&
                   f->PrintFieldById(IDS_TXTEXT_MANEUVERABLE, FormatYesNo(m_Man.GetValue())) &&
                   f->PrintDataFieldById(IDS_TXTEXT_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
