/*
 * Builds the property sheets of the alarm banner, the jump and the multiple choice. Each
 * constructor takes a typed pointer to the sheet's object copy, adds the pages and then registers
 * binders that tie a control on a page to a field of that copy. The banner's index register and
 * alarm group need more than a binder, so StoreSelections reads them from the lists when the sheet
 * writes back. ListedSheetTable gives the launcher a maker for each sheet name.
 */
#include "ui/sheets/GraphicListedSheets.h"

#include "docmodel/CharacterChecks.h"
#include "platform/base/CodePage.h"
#include "project/DAlarmGroup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/DiaGrListedPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"
#include "ui/sheets/SheetCallbacks.h"

#include "strings/sheets.h"
#include "strings/textgraphics.h"

IMPLEMENT_DYNAMIC(DiaGrAlarmBanner, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrJump, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrMultipleChoice, ObjectSheet)

namespace {

// The labels of the edits.
enum : int {
    kListedSheetsPositionsLabel = 151,
    kListedSheetsListLineLabel = 552,
    kListedSheetsJumpLabel = 343,
    kListedSheetsTextLabel = 304,
};

// The security level on the Access page, or only its field when the
// sheet has no Access page.
ObjectSheet::Binder listedSheetsLevelField(DUnsigned* field)
{
    // No page and no control are set, so nothing on screen edits the level. The binder keeps a
    // copy of the pointer, so the field must live as long as the binder does.
    return [field](DiaCtrlBinding& b) { b.SetUnsignedField(field); };
}

} // namespace

// ---- the alarm banner

DiaGrAlarmBanner::DiaGrAlarmBanner(DBase* object) : ObjectSheet(IDS_ALARM_BANNER_SHEET, object, kLanguageCopy)
{
    auto* banner = copy<DGrAlarmBanner>();
    AddPage(general = new DiaGrAlarmBannerGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    // Either field alone brings up the page, and then both are bound to it. With neither, access
    // stays null and the tests further down bind the bare fields instead.
    if (banner->m_SecurityLevel.IsSupportedByTerminal() || banner->m_Ack.IsSupportedByTerminal())
        AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrAlarmBannerGeneral* g = general;
    if (access)
        bindInput(access, &banner->m_Ack);
    else
        bind([banner](DiaCtrlBinding& b) { b.SetFieldKind4(&banner->m_Ack); });
    bindCheck(g, 556, &banner->m_ShowSymbol);
    bindCheck(g, 347, &banner->m_ShowDate);
    bindCheck(g, 346, &banner->m_ShowTime);
    bindCheck(g, 345, &banner->m_ShowDayOfWeek);
    bindNumber(g, DiaGrAlarmBannerGeneral::IDC_POSITIONS, &banner->m_Positions, kListedSheetsPositionsLabel);
    bindNumber(g, DiaGrAlarmBannerGeneral::IDC_LIST_LINE, &banner->m_ListLineNo, kListedSheetsListLineLabel);
    bindColor(g, 570, &banner->m_BgColor);
    if (access)
        bindLevel(access, &banner->m_SecurityLevel);
    else
        bind(listedSheetsLevelField(&banner->m_SecurityLevel));
    bindRadios(g, 404, {196, 554, 555}, &banner->m_Frame, FrameIndexToValue, FrameValueToIndex);
    bindCheck(g, DiaGrAlarmBannerGeneral::IDC_ACTIVE_ONLY, &banner->m_ShowActiveOnly);
    bindCheck(g, DiaGrAlarmBannerGeneral::IDC_REPEAT_COUNT, &banner->m_ShowRepeatCount);
    // The project is asked each time the binder runs, so the text member follows the text mode of
    // that moment; with no project the narrow one is used. The label lookup is in here too because
    // the page has no window yet while the constructor runs.
    bind([g, banner](DiaCtrlBinding& b) {
        b.SetPage(g);
        DProject* project = GetProject();
        if (project && project->UseUnicodeTexts())
            b.SetMemberWideString(&g->WideTextValue(DiaGrAlarmBannerGeneral::IDC_GROUP));
        else
            b.SetMemberString(&g->TextValue(DiaGrAlarmBannerGeneral::IDC_GROUP));
        b.SetMultiLangField(&banner->m_GroupName);
        b.SetControl(&g->GetGroupCombo());
        b.AddDependentWindow(g->GetDlgItem(DiaGrAlarmBannerGeneral::IDC_GROUP_LABEL));
    });
    bindCheck(g, DiaGrAlarmBannerGeneral::IDC_DESCENDING, &banner->m_SortDescending);
}

void DiaGrAlarmBanner::PreInit()
{
    ObjectSheet::PreInit();
    // The page's check box edits acknowledgement on this sheet; access is null on terminals with
    // neither field.
    if (access)
        access->AcknowledgeMode = 1;
}

void DiaGrAlarmBanner::StoreSelections()
{
    // Nothing to take before the page has shown its lists.
    if (!general || !general->IsWindow())
        return;
    auto* banner = copy<DGrAlarmBanner>();
    CComboBox& index = general->GetIndexCombo();
    // GetCurSel gives -1 with nothing selected; that becomes 0, the value for no register, where a
    // plain cast would store 4294967295. Position 3 is stored as 3.
    const int chosen = index.GetCurSel();
    banner->m_Index.SetValue(unsigned(chosen < 0 ? 0 : chosen));

    // The register is already stored at this point, so an empty list leaves only the group as it
    // was.
    CUniComboBox& groups = general->GetGroupCombo();
    if (groups.GetCount() == 0)
        return;
    const int selected = groups.GetCurSel();
    DProject* project = GetProject();
    if (project && project->IsMultiLanguageEnabled()) {
        const auto lib = uint32_t(selected < 0 ? 0 : groups.GetItemData(selected));
        banner->m_GroupName.SetLibIndex(lib);
        if (lib == 0)
            banner->m_GroupName.ClearText();
        // The group's binding stores the page's text into the entry the
        // field refers to: it must be that entry's own text, never the text
        // of the group shown before.
        general->TextValue(DiaGrAlarmBannerGeneral::IDC_GROUP) = banner->m_GroupName.GetText();
        // Both members are refreshed because the group's binder picks the wide or the narrow one
        // by the project's text mode.
        general->WideTextValue(DiaGrAlarmBannerGeneral::IDC_GROUP) = banner->m_GroupName.GetWText();
        return;
    }
    // No entry chosen (the banner's group is not in the list): the group
    // stays. The first entry is "ALL".
    if (selected < 0)
        return;
    if (selected == 0) {
        banner->m_GroupName.SetText(CString(), 1);
    } else if (groups.GetUnicodeMode()) {
        banner->m_GroupName.SetWText(groups.GetItemTextW(selected), 1);
    } else {
        // The group the item shows, by its name as the project holds it.
        const CString text = groups.GetLBText(selected);
        // The loop ends at the first null group, at once when there is no project or container. If
        // no name matches the item, the group is left as it was.
        DAlarmGroupContainer* container = project ? project->GetAlarmGroupContainer() : nullptr;
        for (int i = 0; DAlarmGroup* group = container ? container->GetGroupAt(i) : nullptr; ++i)
            if (ShowsOemText(text, &groups, group->m_GroupName.GetText())) {
                banner->m_GroupName.SetText(group->m_GroupName.GetText(), 1);
                break;
            }
    }
}

// ---- the jump

DiaGrJump::DiaGrJump(DBase* object) : ObjectSheet(IDS_TX_JUMP, object, kLanguageCopy)
{
    auto* jump = copy<DGrJump>();
    AddPage(general = new DiaGrJumpGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    addDynamicsPage();
    DiaGrJumpGeneral* g = general;
    // The page holds the number as text while the field is unsigned, so this row is set up by hand
    // with its own character filter. A maximum length of 0 or less sets no limit.
    bind([g, jump](DiaCtrlBinding& b) {
        b.SetPage(g);
        b.SetMemberString(&g->TextValue(DiaGrJumpGeneral::IDC_BLOCK_NO));
        b.SetUnsignedField(&jump->m_BlockNo);
        b.SetControl(g->GetControl(DiaGrJumpGeneral::IDC_BLOCK_NO));
        if (const int digits = jump->GetMaxBlockNoLength(); digits > 0)
            b.SetTextLimit(digits);
        b.SetCharFilter(IsDigitOrBlank);
        b.AddDependentWindow(g->GetDlgItem(kListedSheetsJumpLabel));
    });
    bindNumber(g, DiaGrJumpGeneral::IDC_POSITIONS, &jump->m_Positions, kListedSheetsPositionsLabel);
    bindText(g, DiaGrJumpGeneral::IDC_TEXT, &jump->m_Text, kListedSheetsTextLabel);
    bindRadios(g, 410, {411, 412, 566}, &jump->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 572, &jump->m_TextColor);
    bindColor(g, 570, &jump->m_BgColor);
    bindRadios(g, 404, {196, 553, 554}, &jump->m_Frame, FrameIndexToValue, FrameValueToIndex);
}

void DiaGrJump::WriteBackExtra()
{
    auto* jump = copy<DGrJump>();
    // A text of 5 characters with 3 positions raises the positions to 5; with 8 positions they
    // stay 8. The cast keeps the comparison signed on both sides.
    const int length = jump->m_Text.GetTextLength();
    if (int(jump->m_Positions.GetValue()) < length)
        jump->m_Positions.SetValue(length);
}

// ---- the multiple choice

DiaGrMultipleChoice::DiaGrMultipleChoice(DBase* object)
    : ObjectSheet(IDS_GR_MULTIPLE_CHOICE, object, kIOGroup | kLanguageCopy)
{
    auto* choice = copy<DGrMultipleChoice>();
    AddPage(general = new DiaGrMultiChoiceGeneral(IDS_GENERAL_PAGE));
    addFontPage();
    if (choice->m_SecurityLevel.IsSupportedByTerminal())
        AddPage(access = new DiaInputSecurity(IDS_ACCESS_PAGE));
    addDynamicsPage();
    DiaGrMultiChoiceGeneral* g = general;
    bindRadios(g, 410, {411, 412, 566}, &choice->m_Adjust, Adjust3IndexToValue, Adjust3ValueToIndex);
    bindColor(g, 572, &choice->m_TextColor);
    bindColor(g, 570, &choice->m_BgColor);
    if (access)
        bindLevel(access, &choice->m_SecurityLevel);
    else
        bind(listedSheetsLevelField(&choice->m_SecurityLevel));
    bindRadios(g, 416, {196, 553, 554}, &choice->m_Frame, FrameIndexToValue, FrameValueToIndex);
    // The three id arrays and the object's two arrays share the index: for s = 2 the third text,
    // its label and its check box go with m_Text[2] and m_Man[2]. Both object arrays must hold at
    // least kChoices entries.
    for (int s = 0; s < DiaGrMultiChoiceGeneral::kChoices; ++s) {
        bindText(g, DiaGrMultiChoiceGeneral::kTextIds[s], &choice->m_Text[s], DiaGrMultiChoiceGeneral::kLabelIds[s]);
        bindCheck(g, DiaGrMultiChoiceGeneral::kCheckIds[s], &choice->m_Man[s]);
    }
}

// ---- the launcher's names

namespace {

// Gives the sheets makers of one signature, so that plain function pointers fit into the table.
// The caller owns the dialog it gets.
template <class Sheet>
std::unique_ptr<CDialog> listedSheetsMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

const std::vector<ObjectSheetEntry>& ListedSheetTable()
{
    // Built once, on the first call, and kept to the end of the program, so the returned reference
    // stays valid.
    static const std::vector<ObjectSheetEntry> table = {
        {"DiaGrAlarmBanner", &listedSheetsMake<DiaGrAlarmBanner>},
        {"DiaGrJump", &listedSheetsMake<DiaGrJump>},
        {"DiaGrMultipleChoice", &listedSheetsMake<DiaGrMultipleChoice>},
    };
    return table;
}
