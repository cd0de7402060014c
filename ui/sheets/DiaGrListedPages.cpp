/*
 * Builds three property pages, for the alarm banner, the jump and the multiple choice, on a common
 * base that holds one value per described control. Each InitControls runs the base version first
 * and then adds what the base does not cover. The banner page fills its own index and group
 * combos, and the sheet takes their selections through StoreSelections, before a store and during
 * validation. The jump page keeps a combo of block numbers and a combo of block names in step,
 * whichever of the two the user changes. The multiple choice page relies on the base and only
 * decides whether the data-type combo is visible.
 */
#include "ui/sheets/DiaGrListedPages.h"

#include "docmodel/DBase.h"
#include "docmodel/DMultiLangString.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/FunctionKeyControls.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/GraphicListedSheets.h"

#include "strings/sheets.h"

#include <string>

IMPLEMENT_DYNAMIC(DiaGrAlarmBannerGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrJumpGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrMultiChoiceGeneral, DiaGrGeneralPage)

namespace {

using K = DiaGrGeneralPage::Kind;

// WM_COMMAND packs the notification code into the high word of wParam and the control id into the
// low word.
UINT listedPagesCode(WPARAM wParam) { return UINT((wParam >> 16) & 0xFFFF); }
int listedPagesId(WPARAM wParam) { return int(wParam & 0xFFFF); }

void listedPagesEnable(CWnd* page, int id, bool on)
{
    // An id that is absent from the dialog is skipped silently.
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

// ---- the alarm banner ----

DiaGrAlarmBannerGeneral::DiaGrAlarmBannerGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{IDC_LIST_LINE, K::Unsigned},
                        {IDC_POSITIONS, K::Unsigned},
                        {345, K::Check},
                        {347, K::Check},
                        {346, K::Check},
                        {556, K::Check},
                        {IDC_ACTIVE_ONLY, K::Check},
                        {IDC_REPEAT_COUNT, K::Check},
                        {IDC_DESCENDING, K::Check},
                        {404, K::Plain},
                        {196, K::Radio},
                        {554, K::RadioItem},
                        {555, K::RadioItem},
                        {570, K::Color}},
                       0)
{
}

// Null when the page sits in a sheet of another class, so callers test the result.
DiaGrAlarmBanner* DiaGrAlarmBannerGeneral::sheet() const { return dynamic_cast<DiaGrAlarmBanner*>(GetSheetGeneral()); }

void DiaGrAlarmBannerGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrGeneralPage::DoDataExchange(dx);
    // Both combos have to be attached before the code below asks the group combo for its mode and
    // selection.
    DDX_Control(dx, IDC_INDEX, m_indexCombo);
    DDX_Control(dx, IDC_GROUP, m_groupCombo);
    // The group is taken from the selected entry and shown by an exact
    // match: a prefix would show another group. With no entry selected
    // the text stays what it was, and in multi-language mode the sheet
    // stores the entry's library index itself (a text stored into the
    // banner's entry would rename the group it refers to).
    DProject* project = GetProject();
    const bool multiLanguage = project && project->IsMultiLanguageEnabled();
    if (m_groupCombo.GetUnicodeMode()) {
        if (dx->m_bSaveAndValidate && (multiLanguage || m_groupCombo.GetCurSel() < 0))
            return;
        DDX_UniCBString(dx, IDC_GROUP, WideTextValue(IDC_GROUP), m_groupCombo);
        return;
    }
    CString& text = TextValue(IDC_GROUP);
    if (dx->m_bSaveAndValidate) {
        if (!multiLanguage && m_groupCombo.GetCurSel() >= 0)
            text = m_groupCombo.GetLBText(m_groupCombo.GetCurSel());
    } else if (const int index = m_groupCombo.FindStringExact(-1, text); index >= 0) {
        // Without an exact match the current selection is left alone; it is not cleared here.
        m_groupCombo.SetCurSel(index);
    }
}

void DiaGrAlarmBannerGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    fillIndexCombo();
    fillGroupCombo();
    // Comes last because it reads the controls back through UpdateData(TRUE), and the exchange
    // looks at the selection the group combo has just been given.
    UpdateControls();
}

void DiaGrAlarmBannerGeneral::fillIndexCombo()
{
    // Position 0: no index register; position k: register k.
    m_indexCombo.ResetContent();
    auto* banner = dynamic_cast<DGrAlarmBanner*>(editedObject());
    Terminal* terminal = GetTerminal();
    TIndexFunction* registers = terminal ? terminal->GetIndexFunction() : nullptr;
    // No terminal, no register function or a disabled one all count as zero registers; the combo
    // then stays empty, without even the blank entry.
    const int count = registers && registers->IsEnabled() ? registers->GetValue() : 0;
    if (count <= 0 || !banner)
        return;
    const bool convert = NeedsOemConversion(&m_indexCombo);
    // The blank entry makes list position and register number equal. With three registers the list
    // is blank, I1, I2, I3, so a stored index of 2 selects I2.
    m_indexCombo.AddString("");
    for (int i = 1; i <= count; ++i) {
        const CString name(("I" + std::to_string(i)).c_str());
        m_indexCombo.AddString(convert ? OemToAnsi(name.view()) : name);
    }
    const int index = int(banner->m_Index.GetValue());
    // A negative stored index is shown as the blank entry, the same as 0.
    m_indexCombo.SetCurSel(index < 0 ? 0 : index);
}

void DiaGrAlarmBannerGeneral::fillGroupCombo()
{
    m_groupCombo.ResetContent();
    auto* banner = dynamic_cast<DGrAlarmBanner*>(editedObject());
    DProject* project = GetProject();
    DAlarmGroupContainer* groups = project ? project->GetAlarmGroupContainer() : nullptr;
    if (!banner || !banner->m_GroupName.IsSupportedByTerminal())
        return;
    // Done before the list is walked, so that a group added here is listed too.
    if (groups)
        groups->AddDefaultGroup();
    const bool unicode = m_groupCombo.GetUnicodeMode() != 0;
    const bool convert = NeedsOemConversion(&m_groupCombo);
    const CString all = LoadResString(IDS_ALL_ALARM_GROUPS);
    int at =
        unicode ? m_groupCombo.AddStringW(MultiByteToWide(GetAnsiCodePage(), all.view())) : m_groupCombo.AddString(all);
    // Item data carries the library index of an entry's name; the entry for all groups has no such
    // name and carries 0.
    m_groupCombo.SetItemData(at, 0);
    POSITION p;
    // GetFirst sets p before GetNext reads it; without a container the loop body is never entered
    // and p stays unused. Objects that are not alarm groups are skipped, but the walk goes on.
    for (DBase* o = groups ? groups->GetFirst(p) : nullptr; o; o = groups->GetNext(p)) {
        auto* group = dynamic_cast<DAlarmGroup*>(o);
        if (!group)
            continue;
        const DMultiLangString& name = group->m_GroupName;
        if (unicode)
            at = m_groupCombo.AddStringW(name.GetWText());
        else
            at = m_groupCombo.AddString(convert ? OemToAnsi(name.GetText().view()) : name.GetText());
        m_groupCombo.SetItemData(at, name.GetLibIndex());
    }
    // An empty group is "ALL"; a name no entry has selects nothing.
    int selected = 0;
    if (unicode) {
        const CStringW& name = banner->m_GroupName.GetWText();
        if (!name.IsEmpty())
            selected = m_groupCombo.FindStringExactW(-1, name);
    } else {
        const CString& name = banner->m_GroupName.GetText();
        // The stored name needs the same conversion as the entries got above, otherwise a name
        // with converted characters would not match its own entry.
        if (!name.IsEmpty())
            selected = m_groupCombo.FindStringExact(-1, convert ? OemToAnsi(name.view()) : name);
    }
    m_groupCombo.SetCurSel(selected);
}

void DiaGrAlarmBannerGeneral::UpdateControls()
{
    // Brings the current state of the check boxes into the members, since the test of
    // IDC_ACTIVE_ONLY below reads the member and not the control.
    UpdateData(TRUE);
    auto* banner = dynamic_cast<DGrAlarmBanner*>(editedObject());
    if (!banner)
        return;
    listedPagesEnable(this, IDC_ACTIVE_ONLY, banner->m_ShowActiveOnly.IsSupportedByTerminal());
    listedPagesEnable(this, IDC_REPEAT_COUNT, banner->m_ShowRepeatCount.IsSupportedByTerminal());
    // Descending order can be chosen only while active-only is checked. Clearing active-only
    // disables the box but leaves its check mark and value as they are.
    listedPagesEnable(this, IDC_DESCENDING,
                      CheckValue(IDC_ACTIVE_ONLY) == 1 && banner->m_SortDescending.IsSupportedByTerminal());
}

BOOL DiaGrAlarmBannerGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = DiaGrGeneralPage::OnCommand(wParam, lParam);
    if (listedPagesId(wParam) == IDC_ACTIVE_ONLY && listedPagesCode(wParam) == BN_CLICKED)
        UpdateControls();
    return handled;
}

void DiaGrAlarmBannerGeneral::BeforeStore()
{
    if (DiaGrAlarmBanner* s = sheet())
        s->StoreSelections();
}

// Returns 1 to accept and 0 to refuse, in which case the index combo is named as the control at
// fault. Without a banner or its sheet there is nothing to test and the page passes.
int DiaGrAlarmBannerGeneral::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    auto* banner = dynamic_cast<DGrAlarmBanner*>(editedObject());
    DiaGrAlarmBanner* s = sheet();
    if (!banner || !s)
        return 1;
    // The selections go into the banner first, so that the check below judges what the user sees
    // now. If the combo has no window yet, the index already in the object is judged.
    if (m_indexCombo.IsWindow())
        s->StoreSelections();
    if (banner->m_Index.IsValid())
        return 1;
    result.SetControl(&m_indexCombo);
    return 0;
}

// ---- the jump ----

DiaGrJumpGeneral::DiaGrJumpGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{IDC_BLOCK_NO, K::Combo},
                        {IDC_TEXT, K::Text},
                        {IDC_POSITIONS, K::Unsigned},
                        {410, K::Plain},
                        {411, K::Radio},
                        {412, K::RadioItem},
                        {566, K::RadioItem},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {572, K::Color},
                        {570, K::Color}},
                       0)
{
}

void DiaGrJumpGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrGeneralPage::DoDataExchange(dx);
    // The name combo is only attached here: it is not among the described controls, so it has no
    // value member and is filled and selected by hand.
    DDX_Control(dx, IDC_BLOCK_NAME, m_names);
}

void DiaGrJumpGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    auto* numbers = static_cast<CComboBox*>(GetControl(IDC_BLOCK_NO));
    // Emptying a combo box also clears its edit field, so the text loaded by the base is kept here
    // and put back after the list is filled.
    const CString typed = numbers->GetWindowText();
    numbers->ResetContent();
    m_names.ResetContent();
    FillBlockNumbersAndNames(*numbers, m_names);
    numbers->SetWindowText(typed);
    ShowNameOf(typed);
    auto* graphic = dynamic_cast<DGrObject*>(editedObject());
    DGraphicBlock* block = graphic ? graphic->GetGraphicBlock() : nullptr;
    // Shows the number of the block that holds the object, or nothing when the object is in none.
    SetDlgItemText(IDC_CURRENT, block ? CString(std::to_string(block->GetNo()).c_str()) : CString());
}

// Selects the block name that belongs to the leading number of the text. For example, "  +12abc"
// looks up "12", while "-5", "abc" and an empty text clear the selection.
void DiaGrJumpGeneral::ShowNameOf(const CString& number)
{
    // The number as "%d" reads it: blanks, a sign and the digits, the rest
    // ignored.
    const char* text = number.c_str();
    while (*text == ' ')
        ++text;
    const char* digits = text + (*text == '+' || *text == '-' ? 1 : 0);
    if (*digits < '0' || *digits > '9' || *text == '-') {
        m_names.SetCurSel(-1);
        return;
    }
    const char* end = digits;
    while (*end >= '0' && *end <= '9')
        ++end;
    // Only the digits are passed on, without blanks, plus sign or trailing text; leading zeros
    // stay, so "007" is looked up as "007".
    SelectBlockNameOfNumber(m_names, CString(std::string(digits, size_t(end - digits)).c_str()));
}

void DiaGrJumpGeneral::ShowNumberOfChosenName()
{
    if (CWnd* numbers = GetControl(IDC_BLOCK_NO))
        SetBlockNumberOfName(m_names, *numbers);
}

// Widens the position count to fit the text when the text edit loses the focus, and never narrows
// it. With 5 positions, a text of 8 characters raises the count to 8, while one of 3 leaves it at
// 5.
void DiaGrJumpGeneral::OnTextKillFocus()
{
    // If the controls cannot be read, the members may not match the screen, so nothing is
    // adjusted.
    if (!UpdateData(TRUE))
        return;
    auto& edit = static_cast<CUniCodeEdit&>(*GetControl(IDC_TEXT));
    const int length = edit.GetUnicodeMode() ? WideTextValue(IDC_TEXT).GetLength() : TextValue(IDC_TEXT).GetLength();
    unsigned& positions = UnsignedValue(IDC_POSITIONS);
    if (unsigned(length) > positions) {
        positions = unsigned(length);
        // Writes all members back to the page; the others were read a moment ago, so only the
        // position count changes on screen.
        UpdateData(FALSE);
    }
}

BOOL DiaGrJumpGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = listedPagesId(wParam);
    const UINT code = listedPagesCode(wParam);
    auto* numbers = static_cast<CComboBox*>(GetControl(IDC_BLOCK_NO));
    if (id == IDC_BLOCK_NAME && code == CBN_SELENDOK) {
        ShowNumberOfChosenName();
    } else if (id == IDC_BLOCK_NO && code == CBN_SELENDOK) {
        const int selected = numbers->GetCurSel();
        // At CBN_SELENDOK the edit field still shows the old text, so the new number is taken from
        // the selected list entry. The window text serves only when nothing is selected.
        ShowNameOf(selected < 0 ? numbers->GetWindowText() : numbers->GetLBText(selected));
    } else if (id == IDC_BLOCK_NO && code == CBN_EDITCHANGE) {
        ShowNameOf(numbers->GetWindowText());
    } else if (id == IDC_TEXT && code == EN_KILLFOCUS) {
        OnTextKillFocus();
    }
    // The base gets the command in every case, also after one of the branches above has acted on
    // it.
    return DiaGrGeneralPage::OnCommand(wParam, lParam);
}

// ---- the multiple choice ----

DiaGrMultiChoiceGeneral::DiaGrMultiChoiceGeneral(UINT captionId)
    : DiaGrGeneralPage(
          IDD, captionId,
          {{kTextIds[0], K::Text}, {kCheckIds[0], K::Check}, {kTextIds[1], K::Text}, {kCheckIds[1], K::Check},
           {kTextIds[2], K::Text}, {kCheckIds[2], K::Check}, {kTextIds[3], K::Text}, {kCheckIds[3], K::Check},
           {kTextIds[4], K::Text}, {kCheckIds[4], K::Check}, {kTextIds[5], K::Text}, {kCheckIds[5], K::Check},
           {kTextIds[6], K::Text}, {kCheckIds[6], K::Check}, {kTextIds[7], K::Text}, {kCheckIds[7], K::Check},
           {410, K::Plain},        {411, K::Radio},          {412, K::RadioItem},    {566, K::RadioItem},
           {416, K::Plain},        {196, K::Radio},          {553, K::RadioItem},    {554, K::RadioItem},
           {572, K::Color},        {570, K::Color}},
          kSignal | DataTypeChoice())
{
}

void DiaGrMultiChoiceGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    // The kDataType part was fixed at construction from DataTypeChoice(), so the combo is hidden
    // where the terminal offers no choice of data types.
    if (CWnd* type = GetDlgItem(IDC_DATATYPE))
        type->ShowWindow((GetParts() & kDataType) ? SW_SHOW : SW_HIDE);
}
