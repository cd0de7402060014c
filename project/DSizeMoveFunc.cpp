/*
 * Checks, lists and prints the size and move functions. In both classes Verify wraps a fuller
 * check that returns an error code, names the field at fault and records the code on the object.
 * The size check looks at the registers alone, while the move check also compares the ends of its
 * ranges. Printing takes one of two paths: a single row joined from the field list, or a heading
 * with one labelled line per field.
 */
#include "project/DSizeMoveFunc.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/docmodel.h"
#include "strings/properties.h"
#include "strings/shapesandgroups.h"

IMPLEMENT_SERIAL(DSizeFunc, DFunc, 0)
IMPLEMENT_SERIAL(DMoveFunc, DFunc, 0)
REGISTER_OBJECT_FACTORY(DSizeFunc, kKindSizeFunc);
REGISTER_OBJECT_FACTORY(DMoveFunc, kKindMoveFunc);

IMPLEMENT_FUNCTION_FIELDS(DSizeFunc)
IMPLEMENT_FUNCTION_FIELDS(DMoveFunc)

namespace {

// A register given but not a word register.
bool notWord(const DIOValue& io) { return !io.IsEmpty() && !io.IsAnalog(); }

// The compact print text: every field's text, in field order, joined by
// " ,".
CString compactText(DBase* function, FieldEnumerator enumerator)
{
    // Walks the enumerator from index 0 until it answers 0. The separator goes before each field
    // but the first, so texts 5, empty and 7 give "5 , ,7": an empty field keeps its place and
    // later ones do not shift.
    CString text;
    FieldRef ref;
    for (int i = 0; enumerator(function, i, ref); ++i) {
        if (i > 0)
            text += " ,";
        text += ref.field->GetText();
    }
    return text;
}

struct Line {
    unsigned labelId;
    const DDataField* field;
};

// Stops at the first line the formatter refuses and answers 0; lines already printed stay printed.
// The lines hold pointers to the function's own fields, so they are valid only while that function
// lives.
int printFull(DFunc* function, CPrintFormatter* formatter, unsigned titleId, std::initializer_list<Line> lines)
{
    if (!function->PrintHeadingById(formatter, titleId))
        return 0;
    for (const Line& l : lines)
        if (!formatter->PrintDataFieldById(l.labelId, l.field))
            return 0;
    return 1;
}

EnumEntry g_origins[] = {
    {DSizeFunc::LowerLeft, "LowerLeft", 21209},
    {DSizeFunc::UpperLeft, "UpperLeft", 21210},
    {DSizeFunc::UpperRight, "UpperRight", 21211},
    {DSizeFunc::LowerRight, "LowerRight", 21212},
};

} // namespace

// ----- DSizeFunc

int DSizeFunc::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* f = static_cast<DSizeFunc*>(object);
    // This order is also the order of the texts in the compact print row.
    return PickField(ref, index,
                     {&f->m_IO_X, &f->m_IO_Y, &f->m_MinX, &f->m_MinY, &f->m_MaxX, &f->m_MaxY, &f->m_ValLow_X,
                      &f->m_ValHigh_X, &f->m_ValLow_Y, &f->m_ValHigh_Y, &f->m_Origin});
}

const EnumArray& DSizeFunc::OriginField::GetEnumArray() const
{
    // The entry count is computed from the table, but OriginField::GetCount states 4 on its own,
    // so a new corner needs both changed.
    static const EnumArray a(g_origins, int(sizeof g_origins / sizeof g_origins[0]));
    return PrepareEnumArray(a);
}

// Any non-zero flag is stored as 1. Locking overwrites the chosen corner with UpperLeft, and
// unlocking does not bring the earlier one back: LowerRight, locked and then unlocked, ends as
// UpperLeft.
void DSizeFunc::SetOriginLock(int flag)
{
    m_originLock = flag ? 1 : 0;
    if (m_originLock)
        m_Origin.SetValue(UpperLeft);
}

// Reports one fault at a time, with X before Y. An empty register passes the word test, so one
// register is enough; only when both are empty is a device asked for. On success offending is
// null.
int DSizeFunc::VerifySize(DDataField*& offending)
{
    offending = nullptr;
    int code = 0;
    if (notWord(m_IO_X)) {
        code = kErrIONotWord;
        offending = &m_IO_X;
    } else if (notWord(m_IO_Y)) {
        code = kErrIONotWord;
        offending = &m_IO_Y;
    } else if (m_IO_X.IsEmpty() && m_IO_Y.IsEmpty()) {
        code = kErrDeviceNeeded;
        offending = &m_IO_Y;
    }
    // Set on success as well, so that a 0 replaces the code left by an earlier check.
    SetErrorCode(code);
    return code;
}

// Turns the result round: error code 0 becomes 1 for valid, and any other code becomes 0. The
// offending field is dropped; callers that need it use VerifySize.
int DSizeFunc::Verify(void*)
{
    DDataField* offending = nullptr;
    return VerifySize(offending) == 0 ? 1 : 0;
}

int DSizeFunc::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The compact form puts the whole function in one row and needs no labels, so it takes its
    // fields from EnumFields instead of the list below.
    if (formatter->IsCompact())
        return PrintRowById(formatter, IDS_SIZE_FUNC, compactText(this, &DSizeFunc::EnumFields), "", "");
    return printFull(this, formatter, IDS_SIZE_FUNC,
                     {{IDS_IO, &m_IO_X},
                      {IDS_IO, &m_IO_Y},
                      {IDS_MIN_X_SIZE, &m_MinX},
                      {IDS_MIN_Y_SIZE, &m_MinY},
                      {IDS_MAX_X_SIZE, &m_MaxX},
                      {IDS_MAX_Y_SIZE, &m_MaxY},
                      {IDS_VALUE_MIN_SIZE, &m_ValLow_X},
                      {IDS_VALUE_MAX_SIZE, &m_ValHigh_X},
                      {IDS_VALUE_MIN_SIZE, &m_ValLow_Y},
                      {IDS_VALUE_MAX_SIZE, &m_ValHigh_Y},
                      {IDS_ORIGIN, &m_Origin}});
}

// ----- DMoveFunc

int DMoveFunc::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* f = static_cast<DMoveFunc*>(object);
    return PickField(ref, index,
                     {&f->m_IO_X, &f->m_IO_Y, &f->m_X1, &f->m_Y1, &f->m_X2, &f->m_Y2, &f->m_ValLow_X, &f->m_ValHigh_X,
                      &f->m_ValLow_Y, &f->m_ValHigh_Y});
}

// The word test comes first, then the ranges, then the missing register. With no register and a
// bad range, the range is therefore what gets reported.
int DMoveFunc::VerifyMove(DDataField*& offending)
{
    struct Range {
        DUnsigned* low;
        DUnsigned* high;
    };
    offending = nullptr;
    int code = 0;
    if (notWord(m_IO_X)) {
        code = kErrIONotWord;
        offending = &m_IO_X;
    } else if (notWord(m_IO_Y)) {
        code = kErrIONotWord;
        offending = &m_IO_Y;
    } else {
        for (const Range& r : {Range{&m_X1, &m_X2}, Range{&m_Y1, &m_Y2}, Range{&m_ValLow_X, &m_ValHigh_X},
                               Range{&m_ValLow_Y, &m_ValHigh_Y}}) {
            // Equal ends fail too: 10 to 200 passes, 100 to 100 does not. The casts make the
            // comparison unsigned, so a value with its top bit set counts as large and not as
            // negative. The first bad range ends the search and its low field is the one named.
            if (unsigned(r.low->GetValue()) >= unsigned(r.high->GetValue())) {
                code = kErrFromNotBelowTo;
                offending = r.low;
                break;
            }
        }
        // Without the test of code, a range error found above would be overwritten here when both
        // registers are empty.
        if (!code && m_IO_X.IsEmpty() && m_IO_Y.IsEmpty()) {
            code = kErrDeviceNeeded;
            offending = &m_IO_Y;
        }
    }
    SetErrorCode(code);
    return code;
}

int DMoveFunc::Verify(void*)
{
    DDataField* offending = nullptr;
    return VerifyMove(offending) == 0 ? 1 : 0;
}

int DMoveFunc::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRowById(formatter, IDS_MOVE_FUNC, compactText(this, &DMoveFunc::EnumFields), "", "");
    return printFull(this, formatter, IDS_MOVE_FUNC,
                     {{IDS_IO, &m_IO_X},
                      {IDS_IO, &m_IO_Y},
                      {IDS_MIN_X_SIZE, &m_X1},
                      {IDS_MIN_Y_SIZE, &m_Y1},
                      {IDS_MAX_X_SIZE, &m_X2},
                      {IDS_MAX_Y_SIZE, &m_Y2},
                      {IDS_VALUE_FROM, &m_ValLow_X},
                      {IDS_VALUE_TO, &m_ValHigh_X},
                      {IDS_VALUE_FROM, &m_ValLow_Y},
                      {IDS_VALUE_TO, &m_ValHigh_Y}});
}
