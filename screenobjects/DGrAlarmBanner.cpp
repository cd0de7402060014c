/*
 * Implements the alarm banner, an object that leaves its defaults, drawing and verification to the
 * alarm banner encoder of the current model. The static ask rows tie its fields to that encoder's
 * support tests and value checks. One field list, EnumFields, drives copying, comparing, both
 * kinds of archive and the reset of unsupported fields, while the DGrDynText functions handle the
 * inherited fields. A group that arrives as a number stays pending until TakeReceivedGroup turns
 * it into a name.
 */
#include "screenobjects/DGrAlarmBanner.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAlarmBanner.h"
#include "platform/base/Archive.h"
#include "project/DAlarmGroup.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/alarmlists.h"

IMPLEMENT_SERIAL(DGrAlarmBanner, DGrDynText, 0)
REGISTER_OBJECT_FACTORY(DGrAlarmBanner, kKindGrAlarmBanner);

namespace {

using grAlarmBannerAsk = EncoderAsks<&GetCurrentAlarmBannerEncoder>;

} // namespace

// ----- fields

int DGrAlarmBanner::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAlarmBanner*>(object);
    // Copy, compare, read, write, serialize and reset are all handed this list, so a new field
    // that is not entered here is missed by each of them.
    return PickField(ref, index,
                     {&o->m_ListLineNo, &o->m_Index, &o->m_Positions, &o->m_ShowSymbol, &o->m_ShowDayOfWeek,
                      &o->m_ShowDate, &o->m_ShowTime, &o->m_Ack, &o->m_BgColor, &o->m_SecurityLevel, &o->m_Frame,
                      &o->m_GroupName, &o->m_ShowActiveOnly, &o->m_ShowRepeatCount, &o->m_SortDescending});
}

const FieldAsk DGrAlarmBanner::AskListLineNo = grAlarmBannerAsk::Listed<&TOGrAlarmBanner::CheckListLineNo>();
const FieldAsk DGrAlarmBanner::AskIndex = grAlarmBannerAsk::Listed<&TOGrAlarmBanner::CheckIndex>();
const FieldAsk DGrAlarmBanner::AskPositions = grAlarmBannerAsk::Listed<&TOGrAlarmBanner::CheckPositions>();
// This row names no check function, unlike the three above it.
const FieldAsk DGrAlarmBanner::AskFlag = grAlarmBannerAsk::Listed<>();
// A Row takes the encoder's support test first and then, where there is one, the check of the
// value; the group name and the three rows after it have the support test only.
const FieldAsk DGrAlarmBanner::AskBgColor =
    grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsBgColorSupported, &TOGrAlarmBanner::CheckBgColor>();
const FieldAsk DGrAlarmBanner::AskFrame =
    grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsFrameSupported, &TOGrAlarmBanner::CheckFrame>();
const FieldAsk DGrAlarmBanner::AskGroupName = grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsGroupNameSupported>();
const FieldAsk DGrAlarmBanner::AskShowActiveOnly = grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsShowActiveOnlySupported>();
const FieldAsk DGrAlarmBanner::AskShowRepeatCount =
    grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsShowRepeatCountSupported>();
const FieldAsk DGrAlarmBanner::AskSortDescending = grAlarmBannerAsk::Row<&TOGrAlarmBanner::IsSortDescendingSupported>();

// ----- the field level; the group name's line upper-cases the name

void DGrAlarmBanner::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DGrDynText::CopyFrom(source);
    CopyFieldsWith(this, source, &DGrAlarmBanner::EnumFields);
    // The size is computed last, when the fields of both levels have their new values.
    ComputeSize();
}

int DGrAlarmBanner::IsEqual(const DBase* other)
{
    int result = DGrDynText::IsEqual(other);
    // After a difference in the base the own fields are still compared if differences are being
    // reported and the types match. The compare stands left of && result so that it runs even
    // then, while the base's 0 still decides the answer.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DGrAlarmBanner::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DGrAlarmBanner::WriteFields(TextArchive& ar)
{
    // The base's fields are written first, and a failure there stops the writing.
    return DGrDynText::WriteFields(ar) && WriteFieldsWith(ar, this, &DGrAlarmBanner::EnumFields);
}

int DGrAlarmBanner::ReadField(TextArchive& ar)
{
    // The banner's own fields are tried first; the base gets its turn only when none of them took
    // the entry.
    return ReadFieldWith(ar, this, &DGrAlarmBanner::EnumFields) || DGrDynText::ReadField(ar);
}

int DGrAlarmBanner::GroupNameField::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!Asked<AskGroupName, DFGroupName, "", GroupNameField>::ReadText(ar, arrayIndex))
        return 0;
    // Reached only after a successful read, so a failed one does not touch the name's case.
    KeepGroupNameInCapitals(*this);
    return 1;
}

void DGrAlarmBanner::Serialize(CArchive& ar)
{
    // The base's part comes first in the archive; swapping the two calls would change the order of
    // the stored data.
    DGrDynText::Serialize(ar);
    SerializeFieldsWith(ar, this, &DGrAlarmBanner::EnumFields);
}

// ----- object

DGrAlarmBanner::DGrAlarmBanner() { ApplyDefaults(); }

DGrAlarmBanner::DGrAlarmBanner(int x, int y) : DGrDynText(x, y)
{
    // The defaults place a new banner at the origin; this one goes where
    // it was asked for.
    ApplyDefaults();
    SetX(x);
    SetY(y);
}

void DGrAlarmBanner::ApplyDefaults() { ByEncoder<&GetCurrentAlarmBannerEncoder, &TOGrAlarmBanner::SetDefaults>(this); }

bool DGrAlarmBanner::TakeReceivedGroup(const DAlarmGroupContainer* groups)
{
    const uint32_t n = m_receivedGroupNumber;
    // 0 means that no number is pending, which counts as success and leaves the group name as it
    // is.
    if (n == 0)
        return true;
    // The number is used up before the lookup, so a failed lookup is not repeated: the next call
    // returns true.
    m_receivedGroupNumber = 0;
    // Group numbers start at 1: with 3 groups, number 3 is index 2 and number 4 finds nothing.
    // Comparing unsigned keeps a number beyond the int range from turning negative and passing the
    // test.
    const DAlarmGroup* group = groups && n <= uint32_t(groups->GetCount()) ? groups->GetGroupAt(int(n - 1)) : nullptr;
    if (!group) {
        // An unknown number empties the name, so the banner does not keep an earlier group.
        m_GroupName.ClearText();
        return false;
    }
    m_GroupName.AssignFrom(group->m_GroupName);
    return true;
}

void DGrAlarmBanner::Draw() { ByEncoder<&GetCurrentAlarmBannerEncoder, &TOGrAlarmBanner::Draw>(this); }

// Having an encoder for the current model is the whole test.
int DGrAlarmBanner::IsSupportedByTerminal() const { return GetCurrentAlarmBannerEncoder() ? 1 : 0; }

int DGrAlarmBanner::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentAlarmBannerEncoder, &TOGrAlarmBanner::Verify>(this));
}

int DGrAlarmBanner::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    if (apply) {
        DocumentContext* context = GetDocumentContext();
        // The name is compared in the form the project's texts use, 8-bit when there is no
        // context. The match is exact, so only "ALL" in capitals is replaced by the empty name.
        const bool all = context && context->UseUnicodeTexts() ? m_GroupName.GetWText() == CStringW(u"ALL")
                                                               : m_GroupName.GetText() == "ALL";
        if (all)
            m_GroupName.ClearText();
    }
    // The reset must stay left of ||: behind changed it would be skipped whenever the base had
    // changed something. || binds tighter than ?:, so either one gives 1.
    return ResetUnsupportedFields(apply, this, &DGrAlarmBanner::EnumFields) || changed ? 1 : 0;
}

int DGrAlarmBanner::GetCharCount() const
{
    // Zero or negative positions count as one character, so the result is at least 1.
    const int positions = m_Positions.GetValue();
    return positions > 0 ? positions : 1;
}

// ----- documentation

int DGrAlarmBanner::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The compact form puts line number, index and positions in one row, for example "1 2 40".
    if (formatter->IsCompact()) {
        const CString numbers = m_ListLineNo.GetText() + " " + m_Index.GetText() + " " + m_Positions.GetText();
        return PrintRow(formatter, IDS_ALARM_BANNER, "", "", numbers);
    }
    auto yesNo = [&](unsigned label, const DBoolean& flag) {
        return formatter->PrintFieldById(label, FormatYesNo(flag.GetValue()));
    };
    // The chain prints in this order and stops at the first call that returns 0, which becomes the
    // result.
    return PrintHeading(formatter, IDS_ALARM_BANNER) &&
           formatter->PrintDataFieldById(IDS_BANNER_GROUP_NAME, &m_GroupName) &&
           formatter->PrintDataFieldById(IDS_BANNER_LINE_NO, &m_ListLineNo) &&
           formatter->PrintDataFieldById(IDS_BANNER_POSITIONS, &m_Positions) &&
           formatter->PrintFieldById(IDS_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
           yesNo(IDS_BANNER_SHOW_SYMBOL, m_ShowSymbol) && yesNo(IDS_BANNER_SHOW_DAY_OF_WEEK, m_ShowDayOfWeek) &&
           yesNo(IDS_BANNER_SHOW_DATE, m_ShowDate) && yesNo(IDS_BANNER_SHOW_TIME, m_ShowTime) &&
           yesNo(IDS_BANNER_ACKNOWLEDGE, m_Ack) && PrintFrameField(formatter, IDS_BANNER_FRAME, m_Frame) &&
           formatter->PrintDataFieldById(IDS_BANNER_SECURITY_LEVEL, &m_SecurityLevel);
}
