#include "project/DSizeMoveFunc.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DSizeFunc, DFunc, 0)
IMPLEMENT_SERIAL(DMoveFunc, DFunc, 0)
REGISTER_OBJECT_FACTORY(DSizeFunc, 140);
REGISTER_OBJECT_FACTORY(DMoveFunc, 141);

IMPLEMENT_FUNCTION_FIELDS(DSizeFunc)
IMPLEMENT_FUNCTION_FIELDS(DMoveFunc)

namespace {

// A register given but not a word register.
bool notWord(const DIOValue& io) { return !io.IsEmpty() && !io.IsAnalog(); }

// The compact print text: every field's text, in field order, joined by
// " ,".
CString compactText(DBase* function, FieldEnumerator enumerator)
{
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
    return PickField(ref, index,
                     {&f->m_IO_X, &f->m_IO_Y, &f->m_MinX, &f->m_MinY, &f->m_MaxX, &f->m_MaxY, &f->m_ValLow_X,
                      &f->m_ValHigh_X, &f->m_ValLow_Y, &f->m_ValHigh_Y, &f->m_Origin});
}

const EnumArray& DSizeFunc::OriginField::GetEnumArray() const
{
    static const EnumArray a(g_origins, int(sizeof g_origins / sizeof g_origins[0]));
    return PrepareEnumArray(a);
}

void DSizeFunc::SetOriginLock(int flag)
{
    m_originLock = flag ? 1 : 0;
    if (m_originLock)
        m_Origin.SetValue(UpperLeft);
}

int DSizeFunc::VerifySize(DDataField*& offending)
{
    offending = nullptr;
    int code = 0;
    if (notWord(m_IO_X)) {
        code = 1012;
        offending = &m_IO_X;
    } else if (notWord(m_IO_Y)) {
        code = 1012;
        offending = &m_IO_Y;
    } else if (m_IO_X.IsEmpty() && m_IO_Y.IsEmpty()) {
        code = 1013;
        offending = &m_IO_Y;
    }
    SetErrorCode(code);
    return code;
}

int DSizeFunc::Verify(void*)
{
    DDataField* offending = nullptr;
    return VerifySize(offending) == 0 ? 1 : 0;
}

int DSizeFunc::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRowById(formatter, 21057, compactText(this, &DSizeFunc::EnumFields), "", "");
    return printFull(this, formatter, 21057,
                     {{581, &m_IO_X},
                      {581, &m_IO_Y},
                      {21043, &m_MinX},
                      {21044, &m_MinY},
                      {21045, &m_MaxX},
                      {21046, &m_MaxY},
                      {21051, &m_ValLow_X},
                      {21052, &m_ValHigh_X},
                      {21051, &m_ValLow_Y},
                      {21052, &m_ValHigh_Y},
                      {21055, &m_Origin}});
}

// ----- DMoveFunc

int DMoveFunc::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* f = static_cast<DMoveFunc*>(object);
    return PickField(ref, index,
                     {&f->m_IO_X, &f->m_IO_Y, &f->m_X1, &f->m_Y1, &f->m_X2, &f->m_Y2, &f->m_ValLow_X, &f->m_ValHigh_X,
                      &f->m_ValLow_Y, &f->m_ValHigh_Y});
}

int DMoveFunc::VerifyMove(DDataField*& offending)
{
    struct Range {
        DUnsigned* low;
        DUnsigned* high;
    };
    offending = nullptr;
    int code = 0;
    if (notWord(m_IO_X)) {
        code = 1012;
        offending = &m_IO_X;
    } else if (notWord(m_IO_Y)) {
        code = 1012;
        offending = &m_IO_Y;
    } else {
        for (const Range& r : {Range{&m_X1, &m_X2}, Range{&m_Y1, &m_Y2}, Range{&m_ValLow_X, &m_ValHigh_X},
                               Range{&m_ValLow_Y, &m_ValHigh_Y}}) {
            if (unsigned(r.low->GetValue()) >= unsigned(r.high->GetValue())) {
                code = 1007;
                offending = r.low;
                break;
            }
        }
        if (!code && m_IO_X.IsEmpty() && m_IO_Y.IsEmpty()) {
            code = 1013;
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
        return PrintRowById(formatter, 21056, compactText(this, &DMoveFunc::EnumFields), "", "");
    return printFull(this, formatter, 21056,
                     {{581, &m_IO_X},
                      {581, &m_IO_Y},
                      {21043, &m_X1},
                      {21044, &m_Y1},
                      {21045, &m_X2},
                      {21046, &m_Y2},
                      {21053, &m_ValLow_X},
                      {21054, &m_ValHigh_X},
                      {21053, &m_ValLow_Y},
                      {21054, &m_ValHigh_Y}});
}
