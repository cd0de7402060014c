/*
 * Implements the General pages of the graphic object sheets from tables: a page's constructor
 * lists its control ids with a Kind, and the common base makes the fitting window object and value
 * for each. DoDataExchange attaches those windows and moves values between them and the page's
 * maps; InitControls then sets up the bindings, the signal group and the pattern lists. The parts
 * flags say whether a page has a signal, a data type and a range calculation, and the base skips
 * what is not flagged. Derived pages add what a table cannot express: swapping width and height on
 * a turn, enabling controls by a check box, or pairing library numbers with names.
 */
#include "ui/sheets/DiaGrGeneralPages.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Terminal.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/PageFields.h"

#include <cstdlib>

// The second name must be the C++ base of the class, because run-time class tests walk this chain.
// The bar and slide pages therefore name DiaGrTurningGeneralPage and are recognised as turning
// pages too.
IMPLEMENT_DYNAMIC(DiaGrGeneralPage, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrTurningGeneralPage, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaBarGeneral, DiaGrTurningGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaSlideGeneral, DiaGrTurningGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaFillGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaNumericGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaSMeterGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrAnaVUGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrArcGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrASCIIGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrClockAnalogGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrClockDigitalGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrDigFillGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrDigTextGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrEllipseGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrKeyBoxGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrLineGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrRectGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrTextGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrTCPIPCmdPromptGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrNumericTableGeneral, DiaGrGeneralPage)
IMPLEMENT_DYNAMIC(DiaGrLibTextGeneral, DiaGrGeneralPage)

namespace {

using K = DiaGrGeneralPage::Kind;

// Null without a project; the callers then show empty lists and find no table.
DTextLibrary* diaGrGeneralLibrary()
{
    DProject* project = GetProject();
    return project ? project->GetTextLibrary() : nullptr;
}

} // namespace

// ---- the common page ----

DiaGrGeneralPage::DiaGrGeneralPage(UINT templateId, UINT captionId, std::initializer_list<Control> controls,
                                   unsigned parts)
    : CPropertyPageGeneral(templateId, captionId), m_controls(controls), m_parts(parts)
{
    // The kind fixes the class of the window object, and later code relies on it: Pattern and
    // Combo controls are cast to CComboBox, Check to CButton and Text to CUniCodeEdit without a
    // test. An id may stand only once in a page's list, because the windows are kept by id and a
    // second entry would replace the first.
    for (const Control& c : m_controls) {
        std::unique_ptr<CWnd> window;
        switch (c.kind) {
        case Kind::Check:
        case Kind::Radio:
        case Kind::RadioItem:
            window = std::make_unique<CButton>();
            break;
        case Kind::Unsigned:
        case Kind::Double:
            window = std::make_unique<CEdit>();
            break;
        case Kind::Pattern:
            window = std::make_unique<CComboBox>();
            break;
        case Kind::Color:
            window = std::make_unique<CColorSelectButton>();
            break;
        case Kind::Text:
            window = std::make_unique<CUniCodeEdit>();
            break;
        case Kind::Plain:
            window = std::make_unique<CWnd>();
            break;
        case Kind::Int:
        case Kind::String:
            window = std::make_unique<CEdit>();
            break;
        case Kind::Combo:
            window = std::make_unique<CComboBox>();
            break;
        }
        m_windows[c.id] = std::move(window);
        // A radio group starts at -1, which means no button checked, while 0 would stand for its
        // first button. RadioItem and Plain controls carry no value of their own.
        switch (c.kind) {
        case Kind::Check:
        case Kind::Int:
            m_ints[c.id] = 0;
            break;
        case Kind::Radio:
            m_ints[c.id] = -1;
            break;
        case Kind::Unsigned:
            m_unsigneds[c.id] = 0;
            break;
        case Kind::Double:
            m_doubles[c.id] = 0.0;
            break;
        default:
            break;
        }
    }
}

DiaGrGeneralPage::~DiaGrGeneralPage() = default;

// Gives the flag or 0, so that a constructor can combine it with other parts. It is called while
// the arguments of a page's base constructor are worked out, when the page does not exist yet, and
// so must not rely on page members.
unsigned DiaGrGeneralPage::DataTypeChoice()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->SupportsDriverDownload() ? kDataType : 0u;
}

const DiaGrGeneralPage::Control* DiaGrGeneralPage::find(int id) const
{
    for (const Control& c : m_controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The wrapper exists from the constructor on, whether or not the dialog window does. A non-null
// result therefore does not mean a live control, and callers that read its state ask IsWindow
// first. The page keeps ownership.
CWnd* DiaGrGeneralPage::GetControl(int id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// Null while the page has no sheet; what is built on it has to allow for that.
DBase* DiaGrGeneralPage::editedObject() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? sheet->GetEditedObject() : nullptr;
}

// Null also on a page without kSignal, even if its sheet holds a signal group, so the signal
// handling of the base falls away on such pages.
CIOControls* DiaGrGeneralPage::ioControls() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet && (m_parts & kSignal) ? sheet->GetIOControls() : nullptr;
}

void DiaGrGeneralPage::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    // The data type combo counts as part of the signal controls: kDataType without kSignal has no
    // effect here.
    if (m_parts & kSignal) {
        DDX_Control(dx, IDC_SIGNAL_LABEL, m_signalLabel);
        DDX_Control(dx, IDC_ADDRESS, m_addressEdit);
        DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
        DDX_Control(dx, IDC_INDEX, m_indexCombo);
        if (m_parts & kDataType)
            DDX_Control(dx, IDC_DATATYPE, m_typeCombo);
        DDX_Control(dx, IDC_IO_NAME, m_nameEdit);
    }
    for (const Control& c : m_controls) {
        // The window is attached before its value is exchanged, because the code below works on
        // the wrapper, as where a Text edit is asked for its mode.
        DDX_Control(dx, c.id, *m_windows[c.id]);
        switch (c.kind) {
        case Kind::Check:
            DDX_Check(dx, c.id, m_ints[c.id]);
            break;
        // One number stands for the whole group, and the exchange runs on its first button. In a
        // group of 196, 553 and 554 in that order, a checked 553 gives 1. The other buttons are
        // listed as RadioItem so that they get a window but no exchange.
        case Kind::Radio:
            DDX_Radio(dx, c.id, m_ints[c.id]);
            break;
        case Kind::RadioItem:
        case Kind::Plain:
            break;
        case Kind::Int:
            DDX_Text(dx, c.id, m_ints[c.id]);
            break;
        case Kind::Combo:
        case Kind::String:
            DDX_Text(dx, c.id, m_texts[c.id]);
            break;
        case Kind::Unsigned:
            DDX_Text(dx, c.id, m_unsigneds[c.id]);
            break;
        case Kind::Double:
            DDX_Text(dx, c.id, m_doubles[c.id]);
            break;
        case Kind::Pattern:
            DDX_CBString(dx, c.id, m_texts[c.id]);
            break;
        case Kind::Color:
            DDX_ColorSelect(dx, c.id, m_colors[c.id]);
            break;
        // The edit's mode picks the map: wide text in one case, narrow text in the other. Code
        // that reads the value has to ask for the same mode, or it gets the map this exchange did
        // not fill.
        case Kind::Text: {
            auto& edit = static_cast<CUniCodeEdit&>(*m_windows[c.id]);
            if (edit.GetUnicodeMode())
                DDX_UniText(dx, c.id, m_wideTexts[c.id], edit);
            else
                DDX_Text(dx, c.id, m_texts[c.id]);
            break;
        }
        }
    }
}

void DiaGrGeneralPage::InitControls()
{
    // Sets up the bindings first; derived pages that look up a binding do so after this method has
    // returned.
    InitBindings(this);
    DBase* edited = editedObject();
    if (CIOControls* io = ioControls()) {
        // The cast relies on the field kind: a field found as IOValue is taken to be a DIOValue.
        // If none is found, the null pointer is passed on to Init.
        auto* address = static_cast<DIOValue*>(FindFieldOfKind(edited, FieldKind::IOValue));
        io->Init(&m_signalLabel, &m_addressEdit, &m_ioButton, &m_indexCombo,
                 (m_parts & kDataType) ? &m_typeCombo : nullptr, &m_nameEdit, address);
    }
    // Each Pattern combo is filled from the pattern field found in the object. Clearing it first
    // keeps entries from doubling when the page is set up again, and without such a field the list
    // stays empty.
    for (const Control& c : m_controls) {
        if (c.kind != Kind::Pattern)
            continue;
        auto* combo = static_cast<CComboBox*>(m_windows[c.id].get());
        combo->ResetContent();
        if (DDataField* pattern = FindFieldOfKind(edited, FieldKind::Pattern))
            FillAndSelectEnumCombo(combo, *pattern);
    }
}

BOOL DiaGrGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The signal group belongs to the sheet and can be tied to other controls than this page's, so
    // it gets the command only while it holds this page's address edit. Its answer is not used:
    // the command goes on to the tests below.
    if (CIOControls* io = ioControls(); io && io->GetAddressEdit() == &m_addressEdit)
        io->OnCommand(wParam, lParam);
    // The low word of wParam is the control id and the high word the notification: 0x00010065 is
    // id 0x65 with code 1. Both are compared, since one control sends several notifications.
    if (int(wParam & 0xFFFF) == IDC_CALC && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED && (m_parts & kCalc)) {
        OnCalc();
        return TRUE;
    }
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// Works in two ways. When the sheet names a page with a lower and an upper limit, that page's
// bindings are loaded before the dialog and stored after it, however it was closed. Otherwise the
// limits come from this page's IDC_MIN and IDC_MAX. Offset and gain are this page's controls in
// both cases. The numeric pages have kCalc but list neither limit, so they depend on the first
// way.
void DiaGrGeneralPage::OnCalc()
{
    const CalcRange& range = GetCalcRange();
    if (range.page && range.realLower && range.realUpper) {
        range.page->LoadBindings(range.page);
        CDiaOffsetGainCalc calc(range.realLower, range.realUpper, GetDlgItem(IDC_OFFSET), GetDlgItem(IDC_GAIN), this);
        calc.DoModal();
        range.page->StoreBindings(range.page);
        return;
    }
    CDiaOffsetGainCalc calc(GetDlgItem(IDC_MIN), GetDlgItem(IDC_MAX), GetDlgItem(IDC_OFFSET), GetDlgItem(IDC_GAIN),
                            this);
    calc.DoModal();
}

// ---- turning pages ----

DiaGrTurningGeneralPage::DiaGrTurningGeneralPage(UINT templateId, UINT captionId,
                                                 std::initializer_list<Control> controls, unsigned parts,
                                                 bool anyChange)
    : DiaGrGeneralPage(templateId, captionId, controls, parts), m_anyChange(anyChange)
{
}

// Takes the state that BeforeStore compares with. Size and direction are read separately, so an
// object that lacks one of them still gives the other.
void DiaGrTurningGeneralPage::remember()
{
    DBase* edited = editedObject();
    if (auto* graphic = dynamic_cast<DGrObject*>(edited)) {
        m_width = graphic->GetWidth();
        m_height = graphic->GetHeight();
    }
    if (auto* direction = static_cast<DEnumerated*>(FindFieldOfKind(edited, FieldKind::Direction)))
        m_direction = direction->GetValue();
}

// The state is taken before the base sets up the bindings and controls, so it is what the object
// held when the page opened.
void DiaGrTurningGeneralPage::InitControls()
{
    remember();
    DiaGrGeneralPage::InitControls();
}

// Swaps width and height when the new direction turns the object. An object 100 wide and 40 high
// that goes from direction 1 to 3 becomes 40 wide and 100 high, while 1 to 2 keeps its size unless
// m_anyChange is set. An object without a direction field or a size keeps what the bindings
// stored.
void DiaGrTurningGeneralPage::BeforeStore()
{
    // Has to come first: it brings the chosen direction into the field that is read below.
    StoreBindings(this);
    DBase* edited = editedObject();
    auto* direction = static_cast<DEnumerated*>(FindFieldOfKind(edited, FieldKind::Direction));
    auto* graphic = dynamic_cast<DGrObject*>(edited);
    if (!direction || !graphic)
        return;
    const int now = direction->GetValue();
    auto vertical = [](int d) { return d == 1 || d == 2; };
    auto horizontal = [](int d) { return d == 3 || d == 4; };
    // Without m_anyChange only a step between the pairs 1, 2 and 3, 4 is a turn. A value outside 1
    // to 4 belongs to neither pair, so it causes no swap.
    const bool turned = m_anyChange
                            ? now != m_direction
                            : (vertical(m_direction) && horizontal(now)) || (horizontal(m_direction) && vertical(now));
    // Both new sizes come from the remembered values, not from the object, so setting the width
    // cannot spoil the value meant for the height.
    if (now != m_direction && turned) {
        graphic->SetWidth(m_height);
        graphic->SetHeight(m_width);
    }
    // Makes the stored state the new starting point. Without it, a second Apply with the same
    // direction would compare with the old one and set the sizes again from the old values.
    remember();
}

// ---- the pages ----

DiaGrAnaBarGeneral::DiaGrAnaBarGeneral(UINT captionId)
    : DiaGrTurningGeneralPage(
          IDD, captionId,
          {{396, K::Check},       {397, K::Check},      {415, K::Pattern},         {228, K::Double},
           {229, K::Double},      {IDC_MIN, K::Double}, {IDC_MAX, K::Double},      {IDC_OFFSET, K::Double},
           {IDC_GAIN, K::Double}, {348, K::Plain},      {IDC_DIRECTION, K::Radio}, {414, K::RadioItem},
           {354, K::RadioItem},   {355, K::RadioItem},  {349, K::Plain},           {416, K::Radio},
           {417, K::RadioItem},   {356, K::RadioItem},  {357, K::RadioItem},       {404, K::Plain},
           {196, K::Radio},       {553, K::RadioItem},  {554, K::RadioItem},       {571, K::Color},
           {585, K::Color},       {570, K::Color}},
          kSignal | kDataType | kCalc, false)
{
}

// The slide page has two direction buttons where the bar page has four, and passes true for
// anyChange: here a change from one button to the other is a turn, whatever the two values are.
DiaGrAnaSlideGeneral::DiaGrAnaSlideGeneral(UINT captionId)
    : DiaGrTurningGeneralPage(IDD, captionId,
                              {{228, K::Double},
                               {229, K::Double},
                               {IDC_MIN, K::Double},
                               {IDC_MAX, K::Double},
                               {IDC_OFFSET, K::Double},
                               {IDC_GAIN, K::Double},
                               {348, K::Plain},
                               {IDC_DIRECTION, K::Radio},
                               {354, K::RadioItem},
                               {404, K::Plain},
                               {196, K::Radio},
                               {553, K::RadioItem},
                               {554, K::RadioItem},
                               {571, K::Color},
                               {583, K::Color},
                               {570, K::Color}},
                              kSignal | kDataType | kCalc, true)
{
}

// The empty list is intended for a page whose controls are those of the signal part; the base
// attaches them through the flags.
DiaGrAnaFillGeneral::DiaGrAnaFillGeneral(UINT captionId) : DiaGrGeneralPage(IDD, captionId, {}, kSignal | kDataType) {}

// The font group starts at 566 here, with 412 second, so index 0 means 566. On pages that list
// 411, 412 and 566 index 0 means 411, and the index conversions of the bindings must fit the page.
DiaGrAnaNumericGeneral::DiaGrAnaNumericGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{222, K::Unsigned},
                        {21073, K::Check},
                        {223, K::Unsigned},
                        {410, K::Plain},
                        {566, K::Radio},
                        {412, K::RadioItem},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {IDC_OFFSET, K::Double},
                        {IDC_GAIN, K::Double},
                        {572, K::Color},
                        {570, K::Color}},
                       kSignal | kDataType | kCalc)
{
}

BOOL DiaGrAnaNumericGeneral::OnKillActive()
{
    // The refused address is told now; the page may still be left. On OK
    // or Apply the sheet's own check tells it, once.
    CIOControls* io = ioControls();
    // The edit is tested for a live window first, since the check may move the focus to it.
    if (io && io->GetAddressEdit() && io->GetAddressEdit()->IsWindow() && !io->ValidateWithFocus()) {
        // While the sheet commits, or without a sheet, the error is cleared here instead of shown,
        // so the user does not get the same message twice.
        CPropertySheetGeneral* sheet = GetSheetGeneral();
        if (sheet && !sheet->IsCommitting())
            sheet->ShowValidationError();
        else
            ClearError();
    }
    // The results of this exchange and of the base call are both dropped and TRUE is returned, so
    // a refused value does not keep the user on the page.
    UpdateData(TRUE);
    DiaGrGeneralPage::OnKillActive();
    return TRUE;
}

// The outcome of the address check is ignored here; the values are fetched from the controls
// either way. The numeric table page, by contrast, shows the error at this point.
void DiaGrAnaNumericGeneral::OnOK()
{
    if (CIOControls* io = ioControls(); io && io->GetAddressEdit() && io->GetAddressEdit()->IsWindow())
        io->ValidateWithFocus();
    UpdateData(TRUE);
}

// Ids have a meaning within one page only: 234 holds a whole number here, but a floating-point
// value on the diagram's General page. The kind must be chosen anew for each page.
DiaGrAnaSMeterGeneral::DiaGrAnaSMeterGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{228, K::Double},    {229, K::Double},        {IDC_MIN, K::Double},     {IDC_MAX, K::Double},
                        {234, K::Unsigned},  {IDC_OFFSET, K::Double}, {IDC_GAIN, K::Double},    {576, K::Color},
                        {571, K::Color},     {570, K::Color},         {404, K::Plain},          {196, K::Radio},
                        {553, K::RadioItem}, {554, K::RadioItem},     {IDC_SHOW_BAR, K::Check}, {349, K::Plain},
                        {197, K::Radio},     {548, K::RadioItem},     {549, K::RadioItem},      {230, K::Double},
                        {231, K::Double},    {577, K::Color},         {578, K::Color},          {579, K::Color}},
                       kSignal | kDataType | kCalc)
{
}

// The bar controls come last because OnShowBar needs the attached check box and the bindings that
// the base sets up.
void DiaGrAnaSMeterGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    OnShowBar();
}

// A control is enabled when the check box is set and its deciding field is supported by the
// terminal. If the field behind 230 is not supported, its partner 159 is disabled along with it;
// 548 and 549 follow the field of 197, the first button of their group. Disabling leaves the
// values as they are.
void DiaGrAnaSMeterGeneral::OnShowBar()
{
    // Each control with the control whose field decides whether the
    // terminal has it (0: none).
    static constexpr int kBar[][2] = {{349, 0},   {197, 197}, {548, 197}, {549, 197}, {350, 0},   {577, 577},
                                      {578, 578}, {579, 579}, {159, 230}, {230, 230}, {160, 231}, {231, 231}};
    auto* show = static_cast<CButton*>(GetControl(IDC_SHOW_BAR));
    // A box that is not yet a window counts as off, and so does any check state other than 1.
    const bool on = show && show->IsWindow() && show->GetCheck() == 1;
    for (const auto& [id, decider] : kBar) {
        bool supported = true;
        DiaCtrlBinding binding;
        // A control without a decider, a binding or a field counts as supported and then follows
        // the check box alone.
        if (decider && FindBindingByControl(GetControl(decider), binding) && binding.GetField())
            supported = binding.GetField()->IsSupportedByTerminal() != 0;
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on && supported ? TRUE : FALSE);
    }
}

// The base handles the command first and its answer is returned unchanged; the refresh is an
// addition that does not claim the click.
BOOL DiaGrAnaSMeterGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = DiaGrGeneralPage::OnCommand(wParam, lParam);
    if (int(wParam & 0xFFFF) == IDC_SHOW_BAR && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED)
        OnShowBar();
    return handled;
}

DiaGrAnaVUGeneral::DiaGrAnaVUGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{228, K::Double},
                        {229, K::Double},
                        {IDC_MIN, K::Double},
                        {IDC_MAX, K::Double},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {IDC_OFFSET, K::Double},
                        {IDC_GAIN, K::Double},
                        {576, K::Color},
                        {571, K::Color},
                        {570, K::Color}},
                       kSignal | kDataType | kCalc)
{
}

// With parts 0 there is no signal group: the base attaches no address controls, and ioControls()
// gives null. The same holds for the other pages that pass 0.
DiaGrArcGeneral::DiaGrArcGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{425, K::Pattern}, {222, K::Unsigned}, {223, K::Unsigned}, {224, K::Unsigned}, {567, K::Color}},
                       0)
{
}

// kSignal without kDataType: the address controls are attached, but Init gets null in place of the
// type combo.
DiaGrASCIIGeneral::DiaGrASCIIGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{222, K::Unsigned},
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
                       kSignal)
{
}

DiaGrClockAnalogGeneral::DiaGrClockAnalogGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {396, K::Check},
                        {570, K::Color},
                        {571, K::Color},
                        {584, K::Color}},
                       0)
{
}

// 197 is the first button of its group and IDC_AMPM the second, so the group's value is 0 or 1, or
// -1 with neither checked.
DiaGrClockDigitalGeneral::DiaGrClockDigitalGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{345, K::Check},
                        {IDC_DATE, K::Check},
                        {IDC_TIME, K::Check},
                        {197, K::Radio},
                        {IDC_AMPM, K::RadioItem},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {572, K::Color},
                        {570, K::Color}},
                       0)
{
}

// The button is disabled when there is no object, no field named AMPM, or no support for that
// field on the terminal. The field is looked up by name, so renaming it in the object would
// disable the button without an error.
void DiaGrClockDigitalGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    DBase* edited = editedObject();
    DDataField* ampm = edited ? edited->FindField("AMPM") : nullptr;
    if (CWnd* radio = GetDlgItem(IDC_AMPM))
        radio->EnableWindow(ampm && ampm->IsSupportedByTerminal() ? TRUE : FALSE);
    // The same call follows a click on the date or time box, so the first display and later
    // changes go through one path.
    NotifyPageActivated();
}

// The notice is sent after the base has handled the click, and the base's answer is what the
// caller gets.
BOOL DiaGrClockDigitalGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = DiaGrGeneralPage::OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    if ((id == IDC_DATE || id == IDC_TIME) && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED)
        NotifyPageActivated();
    return handled;
}

DiaGrDigFillGeneral::DiaGrDigFillGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId, {{415, K::Pattern}, {575, K::Color}, {574, K::Color}}, kSignal)
{
}

// The two texts are of kind Text, so each is exchanged as wide or narrow text according to its own
// edit.
DiaGrDigTextGeneral::DiaGrDigTextGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{343, K::Text},
                        {344, K::Text},
                        {410, K::Plain},
                        {411, K::Radio},
                        {412, K::RadioItem},
                        {566, K::RadioItem},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {570, K::Color},
                        {572, K::Color}},
                       kSignal)
{
}

DiaGrEllipseGeneral::DiaGrEllipseGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId, {{415, K::Pattern}, {222, K::Unsigned}, {395, K::Check}, {567, K::Color}}, 0)
{
}

DiaGrKeyBoxGeneral::DiaGrKeyBoxGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId, {{625, K::Unsigned}, {570, K::Color}}, 0)
{
}

DiaGrLineGeneral::DiaGrLineGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId, {{425, K::Pattern}, {222, K::Unsigned}, {567, K::Color}}, 0)
{
}

DiaGrRectGeneral::DiaGrRectGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{415, K::Pattern},
                        {395, K::Check},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {222, K::Unsigned},
                        {567, K::Color}},
                       0)
{
}

DiaGrTextGeneral::DiaGrTextGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{296, K::Text},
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

// 228 and 229 are whole numbers here, unlike on the bar and meter pages. The four key texts are
// plain strings and do not go through the Unicode edit.
DiaGrTCPIPCmdPromptGeneral::DiaGrTCPIPCmdPromptGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{228, K::Unsigned},
                        {229, K::Unsigned},
                        {404, K::Plain},
                        {1074, K::Radio},
                        {1075, K::RadioItem},
                        {1076, K::RadioItem},
                        {IDC_ENABLE_KEYS, K::Check},
                        {1080, K::String},
                        {1082, K::String},
                        {1084, K::String},
                        {1086, K::String},
                        {572, K::Color},
                        {570, K::Color}},
                       0)
{
}

void DiaGrTCPIPCmdPromptGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    Terminal* terminal = GetTerminal();
    // On a touch screen terminal the key labels become the numbers 1 to 4, with & marking the
    // access key; otherwise the template's labels stay.
    if (terminal && terminal->HasTouchScreen()) {
        static const char* const kNumbered[4] = {"&1:", "&2:", "&3:", "&4:"};
        for (int i = 0; i < 4; ++i)
            if (CWnd* label = GetDlgItem(kKeyLabels[i]))
                label->SetWindowText(kNumbered[i]);
    }
    OnEnableKeys();
}

// The frame, labels and edits follow the check box together. A missing check box, or one without a
// window, counts as off. The texts remain in the disabled edits, so switching the keys off and on
// again does not lose them.
void DiaGrTCPIPCmdPromptGeneral::OnEnableKeys()
{
    auto* enable = static_cast<CButton*>(GetControl(IDC_ENABLE_KEYS));
    const BOOL on = enable && enable->IsWindow() && enable->GetCheck() == 1 ? TRUE : FALSE;
    if (CWnd* group = GetDlgItem(IDC_KEYS_GROUP))
        group->EnableWindow(on);
    for (int i = 0; i < 4; ++i) {
        if (CWnd* label = GetDlgItem(kKeyLabels[i]))
            label->EnableWindow(on);
        if (CWnd* edit = GetDlgItem(kKeyEdits[i]))
            edit->EnableWindow(on);
    }
}

// Runs the refresh after the base, so the check box is read once the click has been dealt with
// there.
BOOL DiaGrTCPIPCmdPromptGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = DiaGrGeneralPage::OnCommand(wParam, lParam);
    if (int(wParam & 0xFFFF) == IDC_ENABLE_KEYS && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED)
        OnEnableKeys();
    return handled;
}

// Has four radio groups, starting at 566, 886 and 197 among its Radio entries, so the buttons
// after each must stay RadioItem. IDC_CALC is listed as Plain to give it a window object for
// GetControl; its click is handled in the base through kCalc.
DiaGrNumericTableGeneral::DiaGrNumericTableGeneral(UINT captionId)
    : DiaGrGeneralPage(
          IDD, captionId,
          {{228, K::Unsigned},          {21073, K::Check},    {229, K::Unsigned}, {IDC_POSITIONS, K::Unsigned},
           {IDC_DECIMALS, K::Unsigned}, {IDC_CALC, K::Plain}, {410, K::Plain},    {566, K::Radio},
           {412, K::RadioItem},         {884, K::Plain},      {886, K::Radio},    {887, K::RadioItem},
           {888, K::RadioItem},         {885, K::Plain},      {197, K::Radio},    {555, K::RadioItem},
           {556, K::RadioItem},         {572, K::Color},      {570, K::Color},    {IDC_OFFSET, K::Double},
           {IDC_GAIN, K::Double}},
          kSignal | kDataType | kCalc)
{
}

// A refused address is shown to the user here, but the values are fetched from the controls all
// the same.
void DiaGrNumericTableGeneral::OnOK()
{
    if (CIOControls* io = ioControls(); io && io->GetAddressEdit() && io->GetAddressEdit()->IsWindow())
        if (!io->ValidateWithFocus())
            if (CPropertySheetGeneral* sheet = GetSheetGeneral())
                sheet->ShowValidationError();
    UpdateData(TRUE);
}

// The data type part is settled when the page is made and does not change while it lives. The
// number is a Combo, exchanged as text, so a number that is not in the list can be typed.
DiaGrLibTextGeneral::DiaGrLibTextGeneral(UINT captionId)
    : DiaGrGeneralPage(IDD, captionId,
                       {{410, K::Plain},
                        {411, K::Radio},
                        {412, K::RadioItem},
                        {566, K::RadioItem},
                        {404, K::Plain},
                        {196, K::Radio},
                        {553, K::RadioItem},
                        {554, K::RadioItem},
                        {572, K::Color},
                        {570, K::Color},
                        {IDC_NUMBER, K::Combo},
                        {IDC_POSITIONS, K::Int}},
                       kSignal | DataTypeChoice())
{
}

// The name list is attached but has no value exchanged: it mirrors the number, which is what the
// page stores.
void DiaGrLibTextGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrGeneralPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_names);
}

void DiaGrLibTextGeneral::InitControls()
{
    DiaGrGeneralPage::InitControls();
    // The base leaves the type combo unattached without kDataType, so it is fetched from the
    // dialog and hidden here.
    if (CWnd* type = GetDlgItem(IDC_DATATYPE))
        type->ShowWindow((GetParts() & kDataType) ? SW_SHOW : SW_HIDE);
    auto* numbers = static_cast<CComboBox*>(GetControl(IDC_NUMBER));
    // Emptying a combo also clears its edit field, so the number already there is saved first and
    // put back once the list is filled.
    const CString typed = numbers->GetWindowText();
    numbers->ResetContent();
    m_names.ResetContent();
    const bool convert = NeedsOemConversion(&m_names);
    DTextLibrary* library = diaGrGeneralLibrary();
    for (int i = 0; library && i < library->GetCount(); ++i) {
        DTextLibraryTable* table = library->GetTableAt(i);
        // Tables numbered kFirstUnlisted or higher are left out of both lists. Below that, a table
        // without a description gives a number but no name, so positions in the two lists do not
        // match and lookups go by number or text instead.
        if (!table || table->GetNumber() >= kFirstUnlisted)
            continue;
        numbers->AddString(CString(std::to_string(table->GetNumber()).c_str()));
        const CString& name = table->m_Descr.GetString();
        if (!name.IsEmpty())
            m_names.AddString(convert ? OemToAnsi(name.view()) : name);
    }
    numbers->SetWindowText(typed);
    ShowNameOf(typed);
}

// Selects the name that belongs to the number at the start of the text, or clears the selection if
// there is no such table or it has no name. Leading spaces are skipped and trailing text is
// ignored: " 12a" looks up table 12.
void DiaGrLibTextGeneral::ShowNameOf(const CString& number)
{
    DTextLibrary* library = diaGrGeneralLibrary();
    DTextLibraryTable* table = nullptr;
    const char* text = number.c_str();
    while (*text == ' ')
        ++text;
    // The digit test keeps out signs, which strtoul would accept: "-1" would turn into a very
    // large number.
    if (library && *text >= '0' && *text <= '9') {
        const unsigned long no = std::strtoul(text, nullptr, 10);
        // The lookup takes 32 bits, and the range test discards its result if the number was cut.
        // Where unsigned long has 64 bits, 4294967296 would be looked up as 0 and is refused here.
        if (const int index = library->IndexOfTable(uint32_t(no)); no <= 0xFFFFFFFFul && index >= 0)
            table = library->GetTableAt(index);
    }
    const CString name = table ? table->m_Descr.GetString() : CString();
    if (name.IsEmpty()) {
        m_names.SetCurSel(-1);
        return;
    }
    // The name is converted in the same way as when the list was filled, otherwise the exact
    // search would miss names with special characters. A name that is not in the list gives -1,
    // which clears the selection.
    m_names.SetCurSel(m_names.FindStringExact(-1, NeedsOemConversion(&m_names) ? OemToAnsi(name.view()) : name));
}

// The way back from name to number. The list position says nothing about the table, so the library
// is searched for a description that shows as the chosen text. If two tables share a name, the
// first in library order gives the number.
void DiaGrLibTextGeneral::OnNameChosen()
{
    const int selected = m_names.GetCurSel();
    DTextLibrary* library = diaGrGeneralLibrary();
    if (selected < 0 || !library)
        return;
    const CString chosen = m_names.GetLBText(selected);
    for (int i = 0; i < library->GetCount(); ++i) {
        DTextLibraryTable* table = library->GetTableAt(i);
        if (table && ShowsOemText(chosen, &m_names, table->m_Descr.GetString())) {
            GetControl(IDC_NUMBER)->SetWindowText(CString(std::to_string(table->GetNumber()).c_str()));
            return;
        }
    }
}

BOOL DiaGrLibTextGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    auto* numbers = static_cast<CComboBox*>(GetControl(IDC_NUMBER));
    if (id == IDC_NAME && code == CBN_SELENDOK) {
        OnNameChosen();
    } else if (id == IDC_NUMBER && code == CBN_SELENDOK) {
        // At this notification the combo's edit field may still hold the old text, so the number
        // is read from the selected list entry; the window text serves when nothing is selected.
        // While the user types, the edit field is already up to date and is read directly.
        const int selected = numbers->GetCurSel();
        ShowNameOf(selected < 0 ? numbers->GetWindowText() : numbers->GetLBText(selected));
    } else if (id == IDC_NUMBER && code == CBN_EDITCHANGE) {
        ShowNameOf(numbers->GetWindowText());
    }
    // The base gets the command in each case, as the signal controls are served there.
    return DiaGrGeneralPage::OnCommand(wParam, lParam);
}
