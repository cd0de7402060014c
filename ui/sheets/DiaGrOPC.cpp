/*
 * Edits a DGrOPC through a sheet whose bindings tie page members and controls to the fields of the
 * sheet's copy of the object. The signal and the command signal bypass the bindings: two address
 * groups are handed the copy's IO fields, and a page forwards commands to its group while that
 * group holds the page's address edit. Choosing a symbol draws it and measures a scratch object,
 * so the size shown follows the choice without touching the copy. On the way back the size and the
 * command group are written out, and the mask is rewritten in the document object after the base
 * class has done its part.
 */
#include "ui/sheets/DiaGrOPC.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSymbol.h"
#include "platform/ui/DataExchange.h"
#include "project/DSymbol.h"
#include "screenobjects/DGrOPC.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/ObjectSheetTable.h"

#include "strings/keysandsymbols.h"
#include "strings/sheets.h"

IMPLEMENT_DYNAMIC(DiaGrOBCGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrOBCInput, DiaInputMini)
IMPLEMENT_DYNAMIC(DiaGrOPC, ObjectSheet)

namespace {

// Shared by the mask check and the text limit of the mask edit, so the check reaches as far as a
// user can type.
constexpr int kCommandButtonMaskLength = 4;

// Null when the page has no sheet or the sheet edits another class; the callers test for it.
DGrOPC* commandButtonOf(const CPropertyPageGeneral* page)
{
    CPropertySheetGeneral* sheet = page->GetSheetGeneral();
    return sheet ? dynamic_cast<DGrOPC*>(sheet->GetEditedObject()) : nullptr;
}

// The error of a mask: kErrInvalidCharacter when one of its first four characters is no
// hexadecimal digit (of either case), else 0.
int commandButtonMaskError(const CString& mask)
{
    // Stops at the shorter of the text and four characters: an empty mask passes, "1g" fails at
    // its second character, and a fifth character is not looked at.
    for (int i = 0; i < mask.GetLength() && i < kCommandButtonMaskLength; ++i) {
        // Where char is signed, a character above 0x7F would otherwise be negative.
        auto c = static_cast<unsigned char>(mask[i]);
        // Lower case is folded before the test: 'c' is 'a' + 2 and becomes 'A' + 2, which is 'C'.
        if (c >= 'a' && c <= 'f')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        if (!IsHexDigit(c))
            return kErrInvalidCharacter;
    }
    return 0;
}

// The longest symbol name and the characters a name may hold on the
// current model.
int commandButtonNameLength()
{
    // Eight characters are allowed when there is no symbol encoder to ask.
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    return symbols ? symbols->GetMaxNameLength(0) : 8;
}

// Returns the check as a function for the binding to keep; without an encoder the check for
// mixed-case names applies.
CharacterCheck commandButtonNameCheck()
{
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    return symbols && symbols->UpperCaseNames() ? IsOemUpperNameChar : IsOemNameChar;
}

} // namespace

// ---- General ----

DiaGrOBCGeneral::DiaGrOBCGeneral() : DiaGrSymbolSizePage(IDD, IDS_GENERAL_PAGE, false) {}

DGrOPC* DiaGrOBCGeneral::button() const { return commandButtonOf(this); }

void DiaGrOBCGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrSymbolSizePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
    DDX_Control(dx, IDC_IO_NAME, m_ioName);
    DDX_Control(dx, IDC_MASK, m_maskEdit);
    DDX_Control(dx, IDC_OFF, m_off);
    DDX_Control(dx, IDC_ON, m_on);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    DDX_Text(dx, IDC_MASK, m_mask);
    DDX_Text(dx, IDC_OFF, m_offText);
    DDX_Text(dx, IDC_ON, m_onText);
    exchangeSize(dx);
}

// Order matters here: emptying a combo and setting its selection to -1 also clear its edit, so
// UpdateData(FALSE) has to write the object's names afterwards.
void DiaGrOBCGeneral::InitControls()
{
    InitBindings(this);
    DGrOPC* b = button();
    if (!b)
        return;
    // The null arguments stand for the label, the index combo and the data-type combo, which this
    // page does not hand over.
    if (CIOControls* io = GetSheetGeneral()->GetIOControls())
        io->Init(nullptr, &m_address, &m_ioButton, nullptr, nullptr, &m_ioName, &b->m_IO);
    for (CVOXComboBox* combo : {&m_off, &m_on}) {
        combo->ResetContent();
        FillSymbolNameCombo(combo, combo == &m_off ? static_cast<const DDataField&>(b->m_SymbolOff)
                                                   : static_cast<const DDataField&>(b->m_SymbolOn));
        // The box shows the object's name, not the list's first entry.
        combo->SetCurSel(-1);
    }
    // The size must be loaded before UpdateData(FALSE) sends it to the controls, and
    // UpdateSizeControls must follow because it reads the state of the check box.
    loadSize();
    UpdateData(FALSE);
    UpdateSizeControls();
    m_previewed = m_offText;
    DrawSymbolPreview(m_previewed.c_str(), &m_preview);
}

CString DiaGrOBCGeneral::comboSymbol(const CVOXComboBox& combo) const
{
    // The combo's reading calls are not const, hence the cast; nothing in the box is changed.
    auto& box = const_cast<CVOXComboBox&>(combo);
    CString shown = box.GetWindowText();
    // While CBN_SELCHANGE is handled, the edit part still holds the previous text, so the chosen
    // list entry has to be read instead.
    if (m_choosing == &combo && box.GetCurSel() >= 0)
        shown = box.GetLBText(box.GetCurSel());
    return OemTextFromControl(shown, &combo);
}

// A scratch object carrying the two names now in the combos. ShowNaturalSize asks it for width and
// height, which leaves the edited object alone.
std::unique_ptr<DGrObject> DiaGrOBCGeneral::makeSizedObject() const
{
    auto sized = std::make_unique<DGrOPC>();
    sized->m_SymbolOff.FromString(comboSymbol(m_off));
    sized->m_SymbolOn.FromString(comboSymbol(m_on));
    return sized;
}

void DiaGrOBCGeneral::onComboNotification(int id, UINT code)
{
    // OnCommand passes just the two combo ids, so whatever is not ON is OFF.
    CVOXComboBox* combo = id == IDC_ON ? &m_on : &m_off;
    switch (code) {
    case CBN_SETFOCUS:
        PreviewSymbolOfComboText(combo, &m_preview, m_previewed);
        break;
    case CBN_KILLFOCUS:
        // Leaving either box shows the OFF symbol again.
        PreviewSymbolOfComboText(&m_off, &m_preview, m_previewed);
        break;
    case CBN_DROPDOWN:
    case CBN_SELCHANGE:
    case CBN_SELENDOK:
        PreviewSymbolOfComboSelection(combo, &m_preview, m_previewed);
        // Set for the length of this call: ShowNaturalSize reaches comboSymbol through
        // makeSizedObject, and there the pointer selects the list entry. Left set, it would make
        // later reads prefer the entry over typed text.
        m_choosing = combo;
        ShowNaturalSize();
        m_choosing = nullptr;
        break;
    case CBN_EDITCHANGE:
    case CBN_SELENDCANCEL:
        PreviewSymbolOfWindowText(combo, &m_preview, m_previewed);
        break;
    default:
        break;
    }
}

// The check reads the edit itself, not m_mask, so it sees text that has not been exchanged yet. It
// runs ahead of the base class, and a page without a window skips it.
BOOL DiaGrOBCGeneral::OnKillActive()
{
    if (IsWindow() && commandButtonMaskError(m_maskEdit.GetWindowText())) {
        SetErrorCode(kErrInvalidCharacter);
        if (CPropertySheetGeneral* sheet = GetSheetGeneral())
            sheet->ShowValidationError();
        m_maskEdit.SetFocus();
        return FALSE;
    }
    return DiaGrSymbolSizePage::OnKillActive();
}

// The group gets the command while its address edit is this page's own, that is after InitControls
// has tied them. Its answer is ignored and handling goes on; a click on the resizable box is the
// one case that ends here.
BOOL DiaGrOBCGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CIOControls* io = GetSheetGeneral() ? GetSheetGeneral()->GetIOControls() : nullptr;
        io && io->GetAddressEdit() == &m_address)
        io->OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (id == IDC_OFF || id == IDC_ON)
        onComboNotification(id, code);
    else if (id == IDC_RESIZABLE && code == BN_CLICKED) {
        OnResizableClicked();
        return TRUE;
    }
    return DiaGrSymbolSizePage::OnCommand(wParam, lParam);
}

// ---- Access ----

DiaGrOBCInput::DiaGrOBCInput(CIOControls* command) : DiaInputMini(IDD, IDS_ACCESS_PAGE, 0), m_command(command) {}

DGrOPC* DiaGrOBCInput::button() const { return commandButtonOf(this); }

void DiaGrOBCInput::DoDataExchange(CDataExchange* dx)
{
    DiaInputMini::DoDataExchange(dx);
    DDX_Control(dx, IDC_INPUT, m_inputCheck);
    DDX_Check(dx, IDC_INPUT, m_input);
    DDX_Control(dx, IDC_COMMAND, m_commandEdit);
    DDX_Control(dx, IDC_COMMAND_BUTTON, m_commandButton);
    DDX_Control(dx, IDC_COMMAND_NAME, m_commandName);
    DDX_Control(dx, IDC_CODE_OFF, m_codeOffEdit);
    DDX_Control(dx, IDC_CODE_ON, m_codeOnEdit);
    DDX_Text(dx, IDC_CODE_OFF, m_codeOff);
    DDX_Text(dx, IDC_CODE_ON, m_codeOn);
}

// The command group is tied to the copy's field when there is an object; the bindings and the
// level combos are set up either way.
void DiaGrOBCInput::InitControls()
{
    InitBindings(this);
    if (DGrOPC* b = button())
        m_command->Init(nullptr, &m_commandEdit, &m_commandButton, nullptr, nullptr, &m_commandName, &b->m_CommandIO);
    initLevelCombos();
}

// Returns 1 when the command signal passes and 0 when it fails. A page without a window first
// attaches the group to the field with no controls, so the stored signal can be checked. m_failed
// is cleared before the check, so it tells of the latest run.
int DiaGrOBCInput::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    DGrOPC* b = button();
    if (!IsWindow() && b)
        m_command->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &b->m_CommandIO);
    m_command->UpdateData(1);
    m_failed = false;
    if (m_command->ValidateWithFocus())
        return 1;
    m_command->UpdateData(1);
    m_failed = true;
    result.SetControl(m_command->GetAddressEdit());
    return 0;
}

// Goes by the page's own edit, not the control in the result: a check made before the page had a
// window ran with null controls.
void DiaGrOBCInput::FocusResultControl(PageValidationResult& result)
{
    if (m_failed && m_commandEdit.IsWindow())
        m_commandEdit.SetFocus();
    else
        DiaInputMini::FocusResultControl(result);
}

BOOL DiaGrOBCInput::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The same ownership test as on the General page, here for the command group.
    if (m_command->GetAddressEdit() == &m_commandEdit)
        m_command->OnCommand(wParam, lParam);
    return DiaInputMini::OnCommand(wParam, lParam);
}

// ---- the sheet ----

DiaGrOPC::DiaGrOPC(DBase* object) : ObjectSheet(IDS_GR_OPC, object, kIOGroup)
{
    using G = DiaGrOBCGeneral;
    using A = DiaGrOBCInput;
    // The bindings below keep addresses of this copy's fields, so the copy must live as long as
    // they do.
    auto* b = copy<DGrOPC>();
    AddPage(general = new G());
    AddPage(access = new A(&m_command));
    addDynamicsPage();

    G* g = general;
    A* a = access;
    bindInput(a, &b->m_Man);
    // Builds the binding for one symbol name, so OFF and ON get the same limit and filter.
    // Pointers and ids are captured by value because the inner function may run after the
    // constructor's locals are gone; the controls are looked up when it runs.
    auto symbol = [=](DString* field, CString* member, int id, int label) {
        return [=](DiaCtrlBinding& binding) {
            binding.SetPage(g);
            binding.SetMemberString(member);
            binding.SetStringField(field);
            binding.SetControl(g->GetDlgItem(id));
            // Length and character filter are asked for when the binding is set up, and so follow
            // the encoder in use then.
            binding.SetTextLimit(commandButtonNameLength());
            binding.SetCharFilter(commandButtonNameCheck());
            binding.AddDependentWindow(g->GetDlgItem(label));
        };
    };
    bind(symbol(&b->m_SymbolOff, &g->m_offText, G::IDC_OFF, G::IDC_OFF_LABEL));
    bind(symbol(&b->m_SymbolOn, &g->m_onText, G::IDC_ON, G::IDC_ON_LABEL));
    bindLevel(a, &b->m_SecurityLevel);
    // Like symbol, but for a number: the text member is paired with an unsigned field, and the
    // edit comes as a pointer instead of an id.
    auto code = [=](DUnsigned* field, CString* member, CWnd* edit, int label) {
        return [=](DiaCtrlBinding& binding) {
            binding.SetPage(a);
            binding.SetMemberString(member);
            binding.SetUnsignedField(field);
            binding.SetControl(edit);
            binding.AddDependentWindow(a->GetDlgItem(label));
        };
    };
    bind(code(&b->m_CodeOn, &a->m_codeOn, &a->GetCodeOnEdit(), A::IDC_CODE_ON_LABEL));
    bind(code(&b->m_CodeOff, &a->m_codeOff, &a->GetCodeOffEdit(), A::IDC_CODE_OFF_LABEL));
    bind([=](DiaCtrlBinding& binding) {
        binding.SetPage(g);
        binding.SetMemberString(&g->m_mask);
        binding.SetStringField(&b->m_Mask);
        binding.SetControl(&g->GetMaskEdit());
        // The mask is four digits: a fifth is never taken.
        binding.SetTextLimit(kCommandButtonMaskLength);
        binding.AddDependentWindow(g->GetDlgItem(G::IDC_MASK_LABEL));
    });
}

// C++ destroys m_command before the base destructor runs, so leaving the window to the base would
// let the access page outlive the group it points at.
DiaGrOPC::~DiaGrOPC()
{
    // The pages go with the window, before the group they point at.
    if (IsWindow())
        DestroyWindow();
}

// The size has no binding; it stays in page members until this call puts it into the copy.
void DiaGrOPC::WriteBackFirst() { general->ApplySize(); }

void DiaGrOPC::WriteBackExtra() { m_command.UpdateData(1); }

// Works on the document object after the base class, not on the copy. Setting the mask from its
// own number normalises the text: "1f" becomes "001F" under the four-digit rule given in the
// header.
void DiaGrOPC::BeforeApply()
{
    ObjectSheet::BeforeApply();
    if (auto* b = dynamic_cast<DGrOPC*>(GetDocumentObject()))
        b->m_Mask.SetNumber(b->m_Mask.GetNumber());
}

namespace {

std::unique_ptr<CDialog> commandButtonSheetMake(DBase* object) { return std::make_unique<DiaGrOPC>(object); }

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<ObjectSheetEntry>& CommandButtonSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {{"DiaGrOPC", &commandButtonSheetMake}};
    return table;
}
