/*
 * Builds the property sheets of the text objects out of pages and binders. Each constructor passes
 * its caption and traits to ObjectSheet, which has made the copy by the time the constructor body
 * runs, then adds its pages and appends binders that tie page controls to the copy's fields.
 * InitControls and OnPageActivated add what a binder does not cover: the scaling windows of the
 * I/O group and controls that depend on the alarm or on another page. TextSheetTable offers the
 * sheets by name.
 */
#include "ui/sheets/TextSheets.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/ObjectKinds.h"
#include "project/DBlock.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/DiaLibTextInput.h"
#include "ui/sheets/DiaTxGeneral.h"
#include "ui/sheets/ObjectSheetTable.h"

#include "strings/sheets.h"
#include "strings/textobjects.h"

#include <initializer_list>

// Each sheet class needs its line here to match the DECLARE_DYNAMIC in its class; the second
// argument has to be its direct base.
IMPLEMENT_DYNAMIC(DiaTxAnaBarGraph, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxAnaNumeric, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxDateTime, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxDigText, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxJump, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxLibText, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxMultipleChoiceAnaIO, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaTxText, ObjectSheet)

namespace {

// Row n of a General page, bound on the sheet's copy.
template <class Page, class Object>
ObjectSheet::Binder textSheetsRow(Page* page, Object* object, int row)
{
    // The binder is stored and outlives this call, so it captures the pointers and the row by
    // value. The page and the copy must still exist whenever it runs.
    return [=](DiaCtrlBinding& b) { page->GetGeneralBinding(row, *object, b); };
}

// The security level of an Access page: its level combo, with the label
// and the user-name combo enabled with it.
ObjectSheet::Binder textSheetsLevel(DiaInputMini* page, DUnsigned* field)
{
    return [=](DiaCtrlBinding& b) {
        b.SetPage(page);
        // The member is a string although the field is a number: the page holds the level as the
        // combo's text.
        b.SetMemberString(&page->m_levelText);
        b.SetUnsignedField(field);
        b.SetControl(&page->GetLevelCombo());
        b.AddDependentWindow(&page->GetLevelLabel());
        b.AddDependentWindow(&page->GetNameCombo());
    };
}

// A real of an Access page's input range.
ObjectSheet::Binder textSheetsRange(DiaInputMini* page, double* member, CWnd* edit, CWnd* label, DDouble* field)
{
    return [=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(member);
        b.SetDoubleField(field);
        b.SetControl(edit);
        b.AddDependentWindow(label);
    };
}

// A dynamic field of an alarm text: its owner is the alarm.
bool textSheetsInAlarm(const DBase* copy)
{
    // This works on the sheet's copy because the copy is given the document object's parent. No
    // copy or no parent counts as not in an alarm.
    const DBase* owner = copy ? copy->GetParent() : nullptr;
    return owner && owner->GetTypeId() == kKindAlarm;
}

void textSheetsDisable(CWnd& page, std::initializer_list<int> ids)
{
    // An id without a control on the page is skipped, so a list may name controls that a page
    // lacks.
    for (int id : ids)
        if (CWnd* control = page.GetDlgItem(id))
            control->EnableWindow(FALSE);
}

// Fills in only what the bar graph and the analog numeric have in common; the callers add the
// range and other edits afterwards.
CIOControls::ScalingControls textSheetsScaling(CPropertyPageGeneral* page, CWnd* offset, CWnd* gain)
{
    CIOControls::ScalingControls scaling;
    scaling.offsetEdit = offset;
    scaling.gainEdit = gain;
    scaling.page = page;
    scaling.pageWindow = page;
    return scaling;
}

} // namespace

// ---- bar graph ----

DiaTxAnaBarGraph::DiaTxAnaBarGraph(DBase* object) : ObjectSheet(IDS_TX_BAR_GRAPH, object, kIOGroup)
{
    // copy() is an unchecked static_cast, so the class named here must be the one the sheet is
    // opened on.
    auto* bar = copy<DTxAnaBar>();
    AddPage(general = new DiaTxAnaBarGraphGeneral);
    // The page numbers its own rows; 0 to 5 are bound in that order, which is also their order in
    // the binding table.
    for (int row = 0; row < 6; ++row)
        bind(textSheetsRow(general, bar, row));
}

void DiaTxAnaBarGraph::InitControls()
{
    using Page = DiaTxAnaBarGraphGeneral;
    CIOControls::ScalingControls scaling =
        textSheetsScaling(general, general->GetDlgItem(Page::IDC_OFFSET), general->GetDlgItem(Page::IDC_GAIN));
    scaling.minimumEdit = general->GetDlgItem(Page::IDC_MINIMUM);
    scaling.maximumEdit = general->GetDlgItem(Page::IDC_MAXIMUM);
    // GetIOControls gives null without kIOGroup, so this unchecked call relies on the trait passed
    // in the constructor.
    GetIOControls()->SetExtraControls(scaling);
}

// ---- analog numeric ----

DiaTxAnaNumeric::DiaTxAnaNumeric(DBase* object) : ObjectSheet(IDS_ANALOG_NUMERIC, object, kIOGroup)
{
    auto* numeric = copy<DTxAnaNumeric>();
    AddPage(general = new DiaTxAnaNumericGeneral);
    AddPage(access = new DiaGrAnaNumericInput(IDS_ACCESS_PAGE));
    DiaGrAnaNumericInput* a = access;
    // One binding table serves both pages, so the order here runs across them. The row numbers
    // belong to the General page alone: row 2, the offset, comes after both range limits of the
    // Access page.
    bindCheck(a, &a->m_input, &a->GetInputCheck(), &numeric->m_Man);
    bind(textSheetsRow(general, numeric, 0)); // decimals
    bind(textSheetsRow(general, numeric, 1)); // gain
    bind(textSheetsRange(a, &a->m_max, &a->GetMaxEdit(), &a->GetMaxLabel(), &numeric->m_MaxValue));
    bind(textSheetsRange(a, &a->m_min, &a->GetMinEdit(), &a->GetMinLabel(), &numeric->m_MinValue));
    bind(textSheetsRow(general, numeric, 2)); // offset
    bind(textSheetsRow(general, numeric, 3)); // positions
    bind(textSheetsLevel(a, &numeric->m_SecurityLevel));
    bind(textSheetsRow(general, numeric, 4)); // zero fill
}

void DiaTxAnaNumeric::InitControls()
{
    using Page = DiaTxAnaNumericGeneral;
    // Asked of the copy, whose gain field answers for the terminal in use.
    const bool scaled = copy<DTxAnaNumeric>()->m_Gain.IsSupportedByTerminal() != 0;
    CIOControls::ScalingControls scaling;
    if (scaled) {
        scaling =
            textSheetsScaling(general, general->GetDlgItem(Page::IDC_OFFSET), general->GetDlgItem(Page::IDC_GAIN));
        scaling.third = general->GetDlgItem(Page::IDC_CALC);
        scaling.decimalsEdit = general->GetDlgItem(Page::IDC_DECIMALS);
        scaling.widthEdit = general->GetDlgItem(Page::IDC_POSITIONS);
        scaling.minimumEdit = &access->GetMinEdit();
        scaling.maximumEdit = &access->GetMaxEdit();
    }
    // Called in both cases: without a gain the group receives a default-constructed set instead of
    // the page's windows.
    GetIOControls()->SetExtraControls(scaling);
    // Hands over the addresses of the Access page's members, not their present values, so that
    // page has to live as long as General uses them.
    general->SetCalcRealRange(access, &access->m_min, &access->m_max);
    if (CWnd* calc = general->GetDlgItem(Page::IDC_CALC))
        calc->EnableWindow(scaled ? TRUE : FALSE);
}

void DiaTxAnaNumeric::OnPageActivated(CPropertyPageGeneral*)
{
    // The activated page is ignored; what counts is whether the Access page has its window yet,
    // since there are no controls to disable before that. Repeating this at a later activation
    // does no harm.
    if (access->IsWindow() && textSheetsInAlarm(GetEditedObject()))
        textSheetsDisable(*access, {DiaInputMini::IDC_INPUT, DiaInputMini::IDC_MIN_LABEL, DiaInputMini::IDC_MAX_LABEL,
                                    DiaInputMini::IDC_MIN, DiaInputMini::IDC_MAX});
}

// ---- date and time ----

DiaTxDateTime::DiaTxDateTime(DBase* object) : ObjectSheet(IDS_TX_DATE_TIME, object, 0)
{
    // The traits are 0, so this sheet has no I/O group and GetIOControls gives null.
    auto* clock = copy<DTxDateTime>();
    AddPage(general = new DiaTxDateTimeGeneral);
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    bind(textSheetsRow(general, clock, 0)); // date
    bindCheck(access, &access->m_input, &access->GetInputCheck(), &clock->m_Man);
    bind(textSheetsRow(general, clock, 1)); // time
    bind(textSheetsRow(general, clock, 2)); // weekday
    bind(textSheetsLevel(access, &clock->m_SecurityLevel));
}

void DiaTxDateTime::OnPageActivated(CPropertyPageGeneral*)
{
    if (!access->IsWindow())
        return;
    const bool shown = general->ShowsDateOrTime();
    // With neither date nor time shown, a ticked operator input is withdrawn. Member, check box
    // and dependent controls are changed together so that they agree: m_input goes from 1 to 0,
    // the box is cleared and EnableInput(0) follows.
    if (!shown && access->m_input) {
        access->m_input = 0;
        access->GetInputCheck().SetCheck(BST_UNCHECKED);
        access->EnableInput(0);
    }
    // Runs at each activation, so showing the date or time again frees the check box, provided the
    // terminal supports the field. The tick cleared above does not come back by itself.
    const bool input = shown && copy<DTxDateTime>()->m_Man.IsSupportedByTerminal();
    access->GetInputCheck().EnableWindow(input ? TRUE : FALSE);
}

// ---- digital text ----

DiaTxDigText::DiaTxDigText(DBase* object) : ObjectSheet(IDS_DIGITAL_TEXT, object, kIOGroup | kLanguageCopy)
{
    auto* text = copy<DTxDigText>();
    AddPage(general = new DiaTxDigTextGeneral);
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    bindCheck(access, &access->m_input, &access->GetInputCheck(), &text->m_Man);
    bind(textSheetsRow(general, text, 0)); // text off
    bind(textSheetsRow(general, text, 1)); // text on
    bind(textSheetsLevel(access, &text->m_SecurityLevel));
}

void DiaTxDigText::OnPageActivated(CPropertyPageGeneral*)
{
    // Only the operator-input check box is disabled here, as this page has no range edits to bind.
    if (access->IsWindow() && textSheetsInAlarm(GetEditedObject()))
        textSheetsDisable(*access, {DiaInputMini::IDC_INPUT});
}

// ---- jump ----

DiaTxJump::DiaTxJump(DBase* object) : ObjectSheet(IDS_TX_JUMP, object, kLanguageCopy)
{
    AddPage(general = new DiaTxJumpGeneral);
    bind(textSheetsRow(general, copy<DTxJump>(), 0));
}

void DiaTxJump::PreInit()
{
    ObjectSheet::PreInit();
    // The block is looked up from the document object, not the copy. If the parent is missing or
    // is not a block, the cast gives null and the page is not told a number.
    if (auto* block = dynamic_cast<DBlock*>(GetDocumentObject()->GetParent()))
        general->SetCurrentBlock(int(block->GetNo()));
}

// ---- message ----

DiaTxLibText::DiaTxLibText(DBase* object) : ObjectSheet(IDS_LIBRARY_TEXT, object, kIOGroup)
{
    auto* text = copy<DTxLibText>();
    AddPage(general = new DiaTxLibTextGeneral);
    AddPage(access = new DiaLibTextInput(IDS_ACCESS_PAGE));
    bind(textSheetsRow(general, text, 0)); // table number
    bind(textSheetsRow(general, text, 1)); // positions
    bind(textSheetsLevel(access, &text->m_SecurityLevel));
    DiaLibTextInput* a = access;
    const struct {
        DUnsigned* field;
        unsigned* member;
        CEdit* edit;
        CWnd* label;
    } range[] = {{&text->m_StartIndex, &a->m_start, &a->GetStartEdit(), &a->GetStartLabel()},
                 {&text->m_EndIndex, &a->m_end, &a->GetEndEdit(), &a->GetEndLabel()}};
    // r refers to an element of the local array, but [=] copies the element itself into the
    // binder, which therefore stays valid after the constructor returns. Capturing by reference
    // would leave it dangling.
    for (const auto& r : range)
        bind([=](DiaCtrlBinding& b) {
            b.SetPage(a);
            b.SetUnsignedField(r.field);
            b.SetMemberUShort(r.member);
            b.SetControl(r.edit);
            b.AddDependentWindow(r.label);
            b.SetTextLimit(5);
            b.SetCharFilter(IsDigitOrBlank);
        });
}

// ---- multiple choice ----

DiaTxMultipleChoiceAnaIO::DiaTxMultipleChoiceAnaIO(DBase* object)
    : ObjectSheet(IDS_MULTIPLE_CHOICE, object, kIOGroup | kLanguageCopy)
{
    auto* choice = copy<DTxMultipleChoice>();
    AddPage(general = new DiaTxMultipleChoiceAnaIOGeneral);
    // If the terminal lacks the level, access keeps the null from its declaration, and the binding
    // below tests for that.
    if (choice->m_SecurityLevel.IsSupportedByTerminal())
        AddPage(access = new DiaInputSecurity(IDS_ACCESS_PAGE));
    addDynamicsPage();
    // Without the Access page the level has no control.
    if (access)
        bind(textSheetsLevel(access, &choice->m_SecurityLevel));
    else
        bind([choice](DiaCtrlBinding& b) { b.SetUnsignedField(&choice->m_SecurityLevel); });
    // Two rows for each choice, hence twice kChoices.
    for (int row = 0; row < 2 * DiaTxMultipleChoiceAnaIOGeneral::kChoices; ++row)
        bind(textSheetsRow(general, choice, row));
}

// ---- text ----

DiaTxText::DiaTxText(DBase* object) : ObjectSheet(IDS_TEXT_FIELD, object, kIOGroup | kLanguageCopy)
{
    auto* text = copy<DTxText>();
    AddPage(general = new DiaTxTextGeneral);
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    bindCheck(access, &access->m_input, &access->GetInputCheck(), &text->m_Man);
    bind(textSheetsRow(general, text, 0)); // positions
    bind(textSheetsLevel(access, &text->m_SecurityLevel));
}

// ---- the launcher's names ----

namespace {

// One instance per sheet class gives the table plain function pointers of a single type; the
// result converts to a CDialog pointer that owns the sheet.
template <class Sheet>
std::unique_ptr<CDialog> textSheetsMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

const std::vector<ObjectSheetEntry>& TextSheetTable()
{
    // Built on the first call and kept, so callers may hold on to the reference. A new sheet needs
    // its entry here to be found by name.
    static const std::vector<ObjectSheetEntry> table = {
        {"DiaTxAnaBarGraph", &textSheetsMake<DiaTxAnaBarGraph>},
        {"DiaTxAnaNumeric", &textSheetsMake<DiaTxAnaNumeric>},
        {"DiaTxDateTime", &textSheetsMake<DiaTxDateTime>},
        {"DiaTxDigText", &textSheetsMake<DiaTxDigText>},
        {"DiaTxJump", &textSheetsMake<DiaTxJump>},
        {"DiaTxLibText", &textSheetsMake<DiaTxLibText>},
        {"DiaTxMultipleChoiceAnaIO", &textSheetsMake<DiaTxMultipleChoiceAnaIO>},
        {"DiaTxText", &textSheetsMake<DiaTxText>},
    };
    return table;
}
