/*
 * Edits the header of a block, either one in the project or a new one that lives in m_holder until
 * Apply creates it there. PreInitDialog copies the block's values into members, DoDataExchange and
 * InitControls show them, OnOK refuses a number that is taken, Validate checks the entries and
 * Apply writes them back. A changed number is carried by renumber into the references other
 * objects hold. The controller signals take another path: their groups parse straight into the
 * block, so OnCancel has to restore them. The reduced template works without the password, mail,
 * cursor, background and signal controls.
 */
#include "ui/dialogs/CDiaBlockHeader.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/CLangTool.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DGrTouchKey.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/dialogs/CDiaBlockOptions.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/CDlgBlockTemplates.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/editors/CViewText.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <cstdlib>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaBlockHeader, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaBlockHeaderCreate, CDiaBlockHeader)

const CDiaBlockHeader::SignalIds CDiaBlockHeader::kSignalIds[kSignals] = {
    {150, 159, 162, 141}, // display
    {152, 160, 134, 143}, // print
    {307, 303, 308, 309}, // print completion
    {314, 304, 316, 317}, // send mail
    {326, 305, 327, 328}, // mail completion
};

namespace {

// The display type of a graphic display.
constexpr int kGraphicDisplay = 2;
// The largest number three digits can hold, matching the text limit InitControls sets on the
// number field. Validate tests against it, and the reduced dialog falls back on it when there is
// no terminal to ask.
constexpr unsigned kHighestBlockNo = 999;

DBlockContainer* blockHeaderProjectBlocks()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

TDisplay* display()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// A control the template lacks is passed over, here and in enable(), so the same calls can serve
// both the full and the reduced template.
void show(CWnd* dialog, int id, bool visible)
{
    if (CWnd* c = dialog->GetDlgItem(id))
        c->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void enable(CWnd* dialog, int id, bool on)
{
    if (CWnd* c = dialog->GetDlgItem(id))
        c->EnableWindow(on ? TRUE : FALSE);
}

// Renumbers a block number field that holds the old number.
void retarget(DDataField* field, unsigned oldNo, unsigned newNo)
{
    // The whole text is compared, so renumbering 12 to 15 changes a field holding "12" but leaves
    // "112" alone. A null field is accepted because FindField's result is passed in unchecked.
    if (field && field->GetText() == CString(std::to_string(oldNo).c_str()))
        field->FromString(std::to_string(newNo).c_str());
}

// Every reference an object holds to a block by its number: jumps, keys,
// macro steps and touch keys that jump to a block, an alarm's info block,
// a block's background block.
void retargetObject(DBase* object, unsigned oldNo, unsigned newNo)
{
    // The two jump kinds are told by their type id and reached through the field's name; the other
    // classes are told by a cast. Keys, macro steps and touch keys are changed only while their
    // action is a block jump, so the number field of a key with another action stays as it is.
    const int kind = object->GetTypeId();
    if (kind == kKindGrJump || kind == kKindTxJump || dynamic_cast<DAlarm*>(object)) {
        retarget(object->FindField("BlockNo"), oldNo, newNo);
    } else if (auto* key = dynamic_cast<DKey*>(object)) {
        if (key->m_Type.GetValue() == KeyAction::BlockJump)
            retarget(&key->m_BlockNo, oldNo, newNo);
    } else if (auto* step = dynamic_cast<DMacroKey*>(object)) {
        if (step->m_Type.GetValue() == KeyAction::BlockJump)
            retarget(&step->m_BlockNo, oldNo, newNo);
    } else if (auto* touch = dynamic_cast<DGrTouchKey*>(object)) {
        if (touch->m_Type.GetValue() == TouchKeyAction::BlockJump)
            retarget(&touch->m_BlockNo, oldNo, newNo);
    } else if (auto* block = dynamic_cast<DBlock*>(object)) {
        retarget(&block->m_PreloadBlockNo, oldNo, newNo);
    }
}

// The objects of a container and, at every depth, of the containers among
// them (a graphic block hands in the members of its groups).
void retargetAll(DContainer* container, unsigned oldNo, unsigned newNo)
{
    if (!container)
        return;
    // The children are gathered into a list first and changed afterwards. Each child is retargeted
    // itself before its own children are visited, which matters for objects that are both a block
    // and a container.
    std::vector<DBase*> children;
    container->CollectChildren(children);
    for (DBase* child : children) {
        retargetObject(child, oldNo, newNo);
        if (auto* inner = dynamic_cast<DContainer*>(child))
            retargetAll(inner, oldNo, newNo);
    }
}

// The radio of a text block's screen size: 0 the display's, 1 the second
// size, 2 Report, -1 any other.
int screenIndexOf(const DFScreenSize& size)
{
    TDisplay* d = display();
    // Report is tested before any comparison of rows and columns. With a display of 4x20 and a
    // second size of 8x40, a block of 8x40 gives 1 and one of 6x30 gives -1. If both sizes are
    // equal the result is 0, since the display's own size is compared first.
    if (size.GetValue() == DFScreenSize::Report)
        return 2;
    if (d && size.GetRows() == d->GetRows() && size.GetColumns() == d->GetColumns())
        return 0;
    if (d && d->HasAltScreenSize() && size.GetRows() == d->GetAltScreenRows() &&
        size.GetColumns() == d->GetAltScreenColumns())
        return 1;
    return -1;
}

// The number a whole text is, or -1 (an empty text, letters, a sign).
int blockHeaderParsedNumber(const CString& text)
{
    // Nine digits are the most that surely fit a 32-bit int, so longer texts are turned away
    // before atoi could overflow. "012" gives 12, while "-3" and "12a" give -1.
    if (text.IsEmpty() || text.GetLength() > 9)
        return -1;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return -1;
    return std::atoi(text.c_str());
}

// Compares two blocks for the container's Sort, which hands in pointers to the stored DBase
// pointers. The numbers are unsigned, so they are compared and not subtracted: 3 minus 5 would
// wrap to a large positive value.
int byNumber(const void* a, const void* b)
{
    unsigned x = static_cast<const DBlock*>(*static_cast<DBase* const*>(a))->GetNo();
    unsigned y = static_cast<const DBlock*>(*static_cast<DBase* const*>(b))->GetNo();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

CDiaBlockHeader::CDiaBlockHeader(DBlock* block, CWnd* parent) : CDiaBlockHeader(IDD, block, parent) {}

// Any template other than IDD makes the dialog the reduced one, and a null block makes it create a
// new block. The handler registrations name CWnd because this class's own OnCommand(WPARAM,
// LPARAM) hides the overload that takes an id and a handler.
CDiaBlockHeader::CDiaBlockHeader(UINT templateId, DBlock* block, CWnd* parent)
    : CDiaGeneral(templateId, parent), m_block(block), m_create(block == nullptr), m_reduced(templateId != IDD)
{
    // The type of a new block is chosen; a given block keeps its own.
    CWnd::OnCommand(IDC_GRAPHIC, [this] {
        if (!isGiven())
            setKind(true);
    });
    CWnd::OnCommand(IDC_TEXT, [this] {
        if (!isGiven())
            setKind(false);
    });
    CWnd::OnCommand(IDC_TEMPLATE, [this] { onTemplate(); });
    CWnd::OnCommand(IDC_BACKGROUND, [this] { onBackground(); });
    OnNotify(IDC_BACKGROUND_NO, EN_CHANGE, [this] { onBackgroundNumber(); });
    // Choosing a name only writes the block's number into the number field. That change runs
    // onBackgroundNumber, which updates m_backgroundNo and the selection, so the number field
    // stays the one source for both.
    OnNotify(IDC_BACKGROUND_NAME, CBN_SELCHANGE, [this] {
        const int selected = m_backgroundCombo.GetCurSel();
        if (selected >= 0)
            SetDlgItemText(IDC_BACKGROUND_NO, FormatString("%d", int(m_backgroundCombo.GetItemData(selected))));
    });
    // Level and user are two views of the same list, paired by position. Each combo passes its
    // selection on to the other; setting a selection from code raises no CBN_SELCHANGE, so the two
    // handlers don't call each other in a circle.
    OnNotify(IDC_LEVEL, CBN_SELCHANGE, [this] { m_userCombo.SetCurSel(m_levelCombo.GetCurSel()); });
    OnNotify(IDC_USER, CBN_SELCHANGE, [this] { m_levelCombo.SetCurSel(m_userCombo.GetCurSel()); });
    OnNotify(kSignalIds[CompletionSignal].address, EN_CHANGE,
             [this] { followReset(CompletionSignal, IDC_PRINT_RESET); });
    OnNotify(kSignalIds[MailCompletionSignal].address, EN_CHANGE,
             [this] { followReset(MailCompletionSignal, IDC_MAIL_RESET); });
    // m_mailTo is the working copy of the recipients. The list is filled from it again after a
    // change, and the block receives it only in Apply.
    CWnd::OnCommand(IDC_MAIL_CHOOSE, [this] {
        CChooseEmail choose(m_mailTo, this);
        choose.DoModal();
        if (choose.IsChanged()) {
            SetDirty(1);
            m_mailList.Fill(m_mailTo);
        }
    });
    // The options are written into the block at once: the live block, or
    // the header's own block of a new one.
    CWnd::OnCommand(IDC_STATUS, [this] {
        CDiaBlockOptions options(m_block, m_graphic, this);
        options.DoModal();
    });
    CWnd::OnCommand(IDC_KEYFIELD, [this] {
        if (!m_keyField)
            return;
        DiaKeyField keyField(m_keyField, -1, this);
        keyField.DoModal();
    });
    // The keys are written into the block at once; a change marks the
    // header changed.
    CWnd::OnCommand(IDC_FKEYS, [this] {
        CDiaFKey keys(m_block, nullptr, this);
        keys.DoModal();
        if (keys.IsChanged())
            SetDirty(1);
    });
}

CDiaBlockHeader::~CDiaBlockHeader() = default;

// Looks the block up by its number instead of returning m_block, because for a new block m_block
// is the holder and not the block in the project. The result is null without a project or when no
// block has the number.
DBlock* CDiaBlockHeader::GetResultBlock() const
{
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    return blocks ? blocks->FindBlock(m_no) : nullptr;
}

void CDiaBlockHeader::PreInitDialog()
{
    Terminal* terminal = GetTerminal();
    // m_block is set in both branches, so the code after this can read it without a test.
    // onTemplate calls this method again with m_block pointing to the loaded block, which then
    // goes through the first branch.
    if (m_block) {
        m_oldNo = m_block->GetNo();
        m_graphic = m_block->IsGraphicBlock() != 0;
    } else {
        m_oldNo = FirstFreeBlockNo();
        m_holder = std::make_unique<DBlock>(m_oldNo);
        m_block = m_holder.get();
        TDisplay* d = display();
        // A new block starts as graphic only on a graphic display and only if its number isn't one
        // of the terminal's system block numbers. initNewKind repeats this test and may still
        // settle on text.
        m_graphic = d && d->GetType() == kGraphicDisplay && !(terminal && terminal->IsSystemBlockNo(int(m_oldNo)));
    }
    // The key field is offered only where the terminal has an encoder for it; otherwise the
    // pointer stays null and the key field button does nothing.
    m_keyField = terminal && terminal->GetKeyFieldEncoder() ? m_block->GetKeyField() : nullptr;
    m_no = m_block->GetNo();
    // The texts are shown as their edits need them (see DoDataExchange).
    m_nameOem = m_block->m_Name.GetText();
    m_passwordOem = m_block->m_Password.GetText();
    m_attachOem = m_block->m_MailAttach.GetText();
    m_mailTo = m_block->m_MailTo.GetText();
    m_printReset = m_block->m_PrComplIOReset.GetValue();
    m_mailReset = m_block->m_MailComplIOReset.GetValue();
    m_preload = m_block->m_PreloadBlock.GetValue();
    m_thickness = unsigned(m_block->m_CursorThickness.GetValue());
    // These are the defaults for a block that isn't a text block: width as the display, screen
    // size as the display. For a text block a stored width of 0 means that it runs to its line
    // ends and gives index 0; any other width gives 1.
    m_widthIndex = 1;
    m_screenIndex = 0;
    if (auto* text = dynamic_cast<DTextBlock*>(m_block)) {
        m_widthIndex = text->GetBlockWidth() ? 1 : 0;
        // A given block shows its own screen size (none of the radios when
        // it has another).
        if (isGiven()) {
            m_screenSize = text->m_ScreenSize.GetValue();
            m_screenIndex = screenIndexOf(text->m_ScreenSize);
        }
    }
    if (TDisplay* d = display())
        SetDlgItemText(IDC_DISPLAY_WIDTH, FormatString("%d", d->GetColumns()));
}

void CDiaBlockHeader::DoDataExchange(CDataExchange* dx)
{
    if (!m_reduced)
        DDX_Control(dx, IDC_MAIL_LIST, m_mailList);
    DDX_Text(dx, IDC_NUMBER, m_no);
    // The range check directly follows the exchange of the number, since an MFC DDV routine refers
    // to the control exchanged last. In the full dialog the upper limit is left to Validate.
    if (m_reduced) {
        Terminal* terminal = GetTerminal();
        DDV_MinMaxUInt(dx, m_no, 0, terminal ? unsigned(terminal->GetMaxUserBlockNo()) : kHighestBlockNo);
    }
    // The edit is attached before the text is converted, because the conversion is made for that
    // particular control. Converting happens only on the way to the screen; on the way back m_name
    // keeps the control's text, and Validate and Apply convert it.
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    if (!dx->m_bSaveAndValidate)
        m_name = OemTextForControl(m_nameOem, &m_nameEdit);
    DDX_Text(dx, IDC_NAME, m_name);
    if (!m_reduced) {
        DDX_Control(dx, IDC_PASSWORD, m_passwordEdit);
        if (!dx->m_bSaveAndValidate) {
            m_password = OemTextForControl(m_passwordOem, &m_passwordEdit);
            m_attach = OemTextForControl(m_attachOem, GetDlgItem(IDC_ATTACH));
        }
        DDX_Text(dx, IDC_PASSWORD, m_password);
        DDX_Text(dx, IDC_ATTACH, m_attach);
        DDX_Check(dx, IDC_PRINT_RESET, m_printReset);
        DDX_Check(dx, IDC_MAIL_RESET, m_mailReset);
        DDX_Check(dx, IDC_BACKGROUND, m_preload);
        DDX_Text(dx, IDC_THICKNESS, m_thickness);
    }
    // DDX_Radio is given the first button of a group and exchanges a zero-based index: 0 is the
    // line end button, 1 the display width. An index of -1 leaves the whole group unchecked.
    DDX_Radio(dx, IDC_EOL, m_widthIndex);
    DDX_Radio(dx, IDC_SCREEN_OWN, m_screenIndex);
}

void CDiaBlockHeader::showWidthGroup(bool visible)
{
    for (int id : {IDC_WIDTH_GROUP, IDC_EOL, IDC_DISPLAY_WIDTH})
        show(this, id, visible);
}

void CDiaBlockHeader::showScreenGroup(bool visible)
{
    for (int id : {IDC_SCREEN_GROUP, IDC_SCREEN_OWN, IDC_SCREEN_SECOND, IDC_SCREEN_REPORT})
        show(this, id, visible);
    // The second size is offered only where it differs from the display's.
    TDisplay* d = display();
    if (visible && d && d->GetAltScreenRows() == d->GetRows() && d->GetAltScreenColumns() == d->GetColumns())
        show(this, IDC_SCREEN_SECOND, false);
}

// Both buttons are set one by one because CheckDlgButton doesn't clear the others of a group. An
// index of -1 clears both, as setKind needs for a graphic block. m_widthIndex is kept in step so
// that a later UpdateData(FALSE) shows the same choice.
void CDiaBlockHeader::checkWidth(int index)
{
    CheckDlgButton(IDC_EOL, index == 0 ? 1 : 0);
    CheckDlgButton(IDC_DISPLAY_WIDTH, index == 1 ? 1 : 0);
    m_widthIndex = index;
}

// Switches a new block between graphic and text. m_graphic is set first because enableByKind and
// mailAvailable at the end decide by it, so moving the assignment down would set up the controls
// for the previous type.
void CDiaBlockHeader::setKind(bool graphic)
{
    m_graphic = graphic;
    CheckDlgButton(IDC_GRAPHIC, graphic ? 1 : 0);
    CheckDlgButton(IDC_TEXT, graphic ? 0 : 1);
    TDisplay* d = display();
    const bool second = d && d->HasAltScreenSize();
    if (graphic) {
        checkWidth(-1);
        for (int id : {IDC_WIDTH_GROUP, IDC_EOL, IDC_DISPLAY_WIDTH})
            enable(this, id, false);
        showScreenGroup(false);
    } else {
        // The width is chosen where the model keeps it; otherwise a text
        // block runs to its line ends, and where the model keeps a screen
        // size instead that is what the user chooses.
        Terminal* terminal = GetTerminal();
        TObject* encoder = terminal ? terminal->GetTextBlockEncoder() : nullptr;
        const bool printer = terminal && terminal->GetSetupPrinterEncoder();
        // The encoder is asked about the fields of a temporary text block, because the holder of a
        // new block is a plain DBlock without width and screen size.
        DTextBlock probe;
        enable(this, IDC_WIDTH_GROUP, true);
        if (encoder && encoder->IsFieldApplicable(&probe.m_BlockWidth)) {
            enable(this, IDC_DISPLAY_WIDTH, true);
            // Running to the line ends is on offer only with a printer encoder. The display width
            // is the one checked, so a usable button is selected either way.
            enable(this, IDC_EOL, printer);
            checkWidth(1);
        } else {
            enable(this, IDC_EOL, true);
            enable(this, IDC_DISPLAY_WIDTH, false);
            checkWidth(0);
            if (encoder && encoder->IsFieldApplicable(&probe.m_ScreenSize))
                showWidthGroup(false);
        }
        showScreenGroup(second);
    }
    enableByKind();
    setMailAvailable(mailAvailable());
}

// Picks the starting type of a new block. Where graphic is allowed, setKind makes all the
// settings, for text if the terminal prefers text blocks and for graphic otherwise. Where it
// isn't, the text settings are made here, and both width buttons are treated without asking the
// encoder.
void CDiaBlockHeader::initNewKind()
{
    Terminal* terminal = GetTerminal();
    TDisplay* d = display();
    const bool second = d && d->HasAltScreenSize();
    DProject* project = GetProject();
    CLangTool* lang = project ? project->GetLangTool() : nullptr;
    // A Unicode project's texts cannot go into a text block.
    enable(this, IDC_TEXT, !(lang && lang->IsUnicodeInUse()));
    const bool graphicAllowed =
        d && d->GetType() == kGraphicDisplay && !(terminal && terminal->IsSystemBlockNo(int(m_oldNo)));
    enable(this, IDC_GRAPHIC, graphicAllowed);
    if (graphicAllowed && terminal && terminal->NewBlocksAreText()) {
        setKind(false);
    } else if (graphicAllowed) {
        setKind(true);
        if (second)
            showWidthGroup(false);
    } else {
        m_graphic = false;
        CheckDlgButton(IDC_GRAPHIC, 0);
        CheckDlgButton(IDC_TEXT, 1);
        enable(this, IDC_WIDTH_GROUP, true);
        enable(this, IDC_EOL, terminal && terminal->GetSetupPrinterEncoder());
        enable(this, IDC_DISPLAY_WIDTH, true);
        checkWidth(1);
        // Width and screen size share the place in the dialog: with a second display size the
        // screen group is shown, without one the width group.
        showWidthGroup(!second);
        showScreenGroup(second);
        enableByKind();
        setMailAvailable(mailAvailable());
    }
    // Without a printer a text block cannot run to its line ends.
    if (!(terminal && terminal->GetSetupPrinterEncoder()) && !m_graphic)
        checkWidth(1);
}

void CDiaBlockHeader::initGivenKind()
{
    TDisplay* d = display();
    const bool second = d && d->HasAltScreenSize();
    CheckDlgButton(IDC_GRAPHIC, m_graphic ? 1 : 0);
    CheckDlgButton(IDC_TEXT, m_graphic ? 0 : 1);
    // The type of a given block can't change, so just the button of its own type stays enabled. A
    // system block goes further: its type, width and screen groups are hidden, and number and name
    // are locked.
    enable(this, IDC_GRAPHIC, m_graphic);
    enable(this, IDC_TEXT, !m_graphic);
    if (m_block->IsSystemBlock()) {
        show(this, IDC_TYPE_GROUP, false);
        show(this, IDC_GRAPHIC, false);
        show(this, IDC_TEXT, false);
        showWidthGroup(false);
        showScreenGroup(false);
        enable(this, IDC_NUMBER, false);
        enable(this, IDC_NAME, false);
    } else if (m_graphic) {
        showWidthGroup(false);
        showScreenGroup(false);
    } else {
        // The width of an existing text block is fixed; where the display
        // has a second size the block's screen size is shown instead.
        enable(this, IDC_WIDTH_GROUP, true);
        // The button that applies stays enabled and the other is grey. A block of width 0 leaves
        // the line end button enabled; a block with a width leaves the display width enabled.
        enable(this, IDC_EOL, m_widthIndex == 0);
        enable(this, IDC_DISPLAY_WIDTH, m_widthIndex == 1);
        showWidthGroup(!second);
        showScreenGroup(second);
    }
    enableByKind();
    setMailAvailable(mailAvailable());
}

// The order of the calls matters. initHeaderControls attaches the controls and fills the combos,
// which the kind setup needs through setMailAvailable and onBackground. initPrintSignals comes
// last, so that its disabling isn't undone by the enabling in the steps before. onTemplate runs
// the whole method a second time.
void CDiaBlockHeader::InitControls()
{
    Terminal* terminal = GetTerminal();
    TDisplay* d = display();
    if (d) {
        SetDlgItemText(IDC_DISPLAY_WIDTH, FormatString("%d", d->GetColumns()));
        SetDlgItemText(IDC_SCREEN_OWN, FormatString("%dx%d", d->GetRows(), d->GetColumns()));
        SetDlgItemText(IDC_SCREEN_SECOND, FormatString("%dx%d", d->GetAltScreenRows(), d->GetAltScreenColumns()));
    }
    if (CWnd* number = GetDlgItem(IDC_NUMBER))
        number->SendMessage(EM_LIMITTEXT, 3);
    if (CWnd* name = GetDlgItem(IDC_NAME))
        name->SendMessage(EM_LIMITTEXT, WPARAM(m_block->m_Name.GetMaxLength()));
    if (!m_reduced)
        initHeaderControls();
    if (isGiven())
        initGivenKind();
    else
        initNewKind();
    // Key fields are the model's; of the system blocks only the alarm
    // block has one.
    enable(this, IDC_KEYFIELD,
           m_keyField && (!m_block->IsSystemBlock() || int(m_block->GetNo()) == terminal->GetAlarmBlockNo()));
    // A template can be loaded once per dialog; after that the button stays disabled.
    enable(this, IDC_TEMPLATE, !m_templateLoaded && !m_block->IsSystemBlock());
    TFKey* localKeys = terminal ? terminal->GetFunctionKeys2() : nullptr;
    enable(this, IDC_FKEYS, localKeys && localKeys->HasKeys());
    if (!m_reduced)
        initPrintSignals();
}

void CDiaBlockHeader::initPrintSignals()
{
    Terminal* terminal = GetTerminal();
    const int no = int(m_block->GetNo());
    const bool systemNo = m_block->IsSystemBlock() || (terminal && terminal->IsGraphicSystemBlockNo(no));
    // The rest is for system blocks without print signals. An ordinary block, a missing terminal
    // or a system block that can be printed leaves the signals as initHeaderControls set them.
    if (!systemNo || !terminal || terminal->HasPrintSignals(no))
        return;
    // A system block the model never prints: no print signals to give.
    for (Signal signal : {PrintSignal, CompletionSignal}) {
        m_io[signal].SetControlTexts("", 0, 0, "");
        m_io[signal].Enable(0);
        enable(this, kSignalIds[signal].label, false);
    }
    CheckDlgButton(IDC_PRINT_RESET, 0);
    enable(this, IDC_PRINT_RESET, false);
}

// The checks run in a fixed order and stop at the first failure, which puts the focus on the field
// concerned and returns 0. Nothing from the dialog's text members is stored here, that is left to
// Apply.
int CDiaBlockHeader::Validate()
{
    if (m_no > kHighestBlockNo) {
        SetErrorCode(kErrInvalidBlockNumber);
        if (CWnd* number = GetDlgItem(IDC_NUMBER))
            number->SetFocus();
        return 0;
    }
    // The text is checked in the form in which it will be stored, through the same conversion that
    // Apply uses.
    if (!m_block->m_Name.IsValidText(OemTextFromControl(m_name, &m_nameEdit, m_nameOem))) {
        if (CWnd* name = GetDlgItem(IDC_NAME))
            name->SetFocus();
        return 0;
    }
    if (!m_block->m_StatusWord.IsValid()) {
        if (CWnd* status = GetDlgItem(IDC_STATUS))
            status->SetFocus();
        return 0;
    }
    if (!m_reduced &&
        !m_block->m_Password.IsValidText(OemTextFromControl(m_password, &m_passwordEdit, m_passwordOem))) {
        if (CWnd* password = GetDlgItem(IDC_PASSWORD))
            password->SetFocus();
        return 0;
    }
    if (m_reduced)
        return 1;
    // A number of -1 stands for an empty field and is accepted; Apply then stores 0 for it.
    // Without the background check mark the number isn't tested.
    if (m_preload && m_backgroundNo != -1 &&
        !m_block->m_PreloadBlockNo.IsValidText(std::to_string(m_backgroundNo).c_str())) {
        if (CWnd* number = GetDlgItem(IDC_BACKGROUND_NO))
            number->SetFocus();
        return 0;
    }
    if (m_block->m_CursorThickness.IsSupportedByTerminal() &&
        !m_block->m_CursorThickness.IsValidText(std::to_string(m_thickness).c_str())) {
        if (CWnd* thickness = GetDlgItem(IDC_THICKNESS))
            thickness->SetFocus();
        return 0;
    }
    // The groups are asked one after another, and the first one that fails ends the check, so its
    // focus isn't moved on by a later group.
    for (CIOControls& group : m_io)
        if (!group.ValidateWithFocus())
            return 0;
    return 1;
}

void CDiaBlockHeader::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    DBlock* holder = blocks ? blocks->FindBlock(m_no) : nullptr;
    // A number counts as taken if a block has it and that isn't the edited block itself. Block 5
    // may keep 5, but can't become 7 while a block 7 exists. For a new block any existing holder
    // of the number is a conflict, even under the number first proposed.
    const bool taken = holder && (m_create || m_no != m_oldNo);
    if (taken) {
        MessageBoxWithCaption("Selected block already exists!", "Warning", MB_OK);
        if (CWnd* number = GetDlgItem(IDC_NUMBER))
            number->SetFocus();
        return;
    }
    CDiaGeneral::OnOK();
}

// Mail needs a terminal that supports it, a project without Unicode texts and a text block. Of the
// system blocks only the alarm block qualifies. The answer depends on m_graphic, so it has to be
// asked again after each change of type.
bool CDiaBlockHeader::mailAvailable() const
{
    DProject* project = GetProject();
    CLangTool* lang = project ? project->GetLangTool() : nullptr;
    Terminal* terminal = GetTerminal();
    const bool textOrAlarm =
        m_graphic ? false
                  : !m_block->IsSystemBlock() || (terminal && int(m_block->GetNo()) == terminal->GetAlarmBlockNo());
    return m_block->m_MailToSignal.IsSupportedByTerminal() && !(lang && lang->IsUnicodeInUse()) && textOrAlarm;
}

// Sets up all mail controls at once. Making mail unavailable empties m_mailTo as well, so a new
// block switched from text to graphic and back starts with an empty recipient list.
void CDiaBlockHeader::setMailAvailable(bool available)
{
    if (m_reduced)
        return;
    if (available) {
        m_mailList.Fill(m_mailTo);
    } else {
        // What OK then stores: no recipients.
        m_mailTo.Empty();
        m_mailList.ResetContent();
    }
    show(this, IDC_MAIL_LIST, available);
    for (int id : {IDC_MAIL_LABEL, IDC_MAIL_LIST, IDC_MAIL_CHOOSE, IDC_ATTACH_LABEL, IDC_ATTACH, IDC_MAIL_RESET})
        enable(this, id, available);
    for (Signal signal : {SendMailSignal, MailCompletionSignal}) {
        if (!available)
            m_io[signal].SetControlTexts("", 0, 0, "");
        m_io[signal].Enable(available ? 1 : 0);
    }
    if (!available) {
        SetDlgItemText(IDC_ATTACH, "");
        CheckDlgButton(IDC_MAIL_RESET, 0);
    } else {
        // This has to follow the enabling above. followReset looks at whether the address edit is
        // enabled, and it corrects the reset box, which was enabled there without regard to an
        // address.
        followReset(MailCompletionSignal, IDC_MAIL_RESET);
    }
}

// Writes the header into m_block first and then brings the project up to date in one of three
// ways: create a block from the holder, report the block as replaced, or renumber it. The screen
// size comes last, because for a new block the text block in the project exists only then.
void CDiaBlockHeader::Apply()
{
    m_block->m_Name.FromString(OemTextFromControl(m_name, &m_nameEdit, m_nameOem));
    m_block->m_MailTo.FromString(m_mailTo);
    if (!m_reduced) {
        m_block->m_Password.FromString(OemTextFromControl(m_password, &m_passwordEdit, m_passwordOem));
        // With no level selected the field keeps its value.
        if (m_block->m_SecurityLevel.IsSupportedByTerminal() && m_levelCombo.GetCurSel() >= 0)
            m_block->m_SecurityLevel.FromString(m_levelCombo.GetLBText(m_levelCombo.GetCurSel()));
        m_block->m_PrComplIOReset.SetValue(m_printReset);
        m_block->m_CursorColor.SetValue(m_cursorColor.GetColor().GetValue());
        m_block->m_CursorThickness.SetValue(m_thickness);
        m_block->m_PreloadBlock.SetValue(m_preload);
        // The number is read from the field and not from m_backgroundNo, since that is -1 for an
        // empty field. An empty text becomes 0 through atoi, which onBackground reads as no
        // background block.
        m_block->m_PreloadBlockNo.SetValue(unsigned(std::atoi(GetDlgItemText(IDC_BACKGROUND_NO).c_str())));
        m_block->m_MailComplIOReset.SetValue(m_mailReset);
        m_block->m_MailAttach.FromString(OemTextFromControl(m_attach, GetDlgItem(IDC_ATTACH), m_attachOem));
        // The item data holds the directory number, counted from 1, so 0 is free to mean that no
        // directory is chosen.
        const int directory = m_recipeCombo.GetCurSel();
        m_block->m_RecipeDirectory.SetValue(directory < 0 ? 0 : m_recipeCombo.GetItemData(directory));
        for (CIOControls& group : m_io)
            group.UpdateData(1);
    }
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    if (!blocks)
        return;
    if (m_create) {
        // The new block takes over the entries of the holder's texts (those
        // a template's texts were given), which go with the holder.
        DBlock* created = nullptr;
        {
            LangCopyModeScope header(GetProject(), CLangTool::COPY_KEEP_INDEX);
            created = blocks->GetOrCreateBlockFrom(m_no, m_graphic ? 1 : 0, m_holder.get());
        }
        if (!created) {
            m_create = false;
            return;
        }
        BlockNumberHint hint(m_no);
        UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
        TDisplay* d = display();
        if (m_templateLoaded) {
            // The new block is the template, objects and all.
            m_holder->SetNo(m_no);
            LangCopyModeScope objects(GetProject(), CLangTool::COPY_KEEP_INDEX);
            created->CopyFrom(m_holder.get());
        } else {
            // A text block that runs to its line ends gets width 0, the value PreInitDialog reads
            // back as index 0. Otherwise it gets the display's columns, for example 40 on a
            // display 40 columns wide, unless the terminal keeps a screen size in place of a
            // width.
            if (auto* text = dynamic_cast<DTextBlock*>(created)) {
                if (m_widthIndex == 0)
                    text->SetBlockWidth(0);
                else if (d && !text->m_ScreenSize.IsSupportedByTerminal())
                    text->SetBlockWidth(unsigned(d->GetColumns()));
            }
            created->ApplyColorScheme();
        }
        // The size is computed once the content is final, after the template's objects or the
        // color scheme are in. The views are then told a second time, as the first hint went out
        // before that.
        created->ComputeSize();
        UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
    } else if (m_no == m_oldNo) {
        BlockNumberHint hint(m_no);
        UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    } else {
        renumber(m_oldNo, m_no);
        UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    }
    // The block is looked up under its final number, as m_block is still the holder when a block
    // was created. The cast gives null for a graphic block, which has no screen size to set.
    auto* text = dynamic_cast<DTextBlock*>(blocks->FindBlock(m_no));
    TDisplay* d = display();
    if (text && !text->IsSystemBlock()) {
        const bool second = d && d->HasAltScreenSize();
        // Without a second display size the value -2 leads to the default case, which stores 0
        // whatever the radios say. Cases 0 and 1 may use the display unchecked, because a second
        // size implies that there is one.
        switch (second ? m_screenIndex : -2) {
        case 0:
            text->m_ScreenSize.SetFromRowsColumns(d->GetRows(), d->GetColumns());
            break;
        case 1:
            text->m_ScreenSize.SetFromRowsColumns(d->GetAltScreenRows(), d->GetAltScreenColumns());
            break;
        case 2:
            text->m_ScreenSize.SetValue(DFScreenSize::Report);
            break;
        case -1:
            // No radio showed the block's size: it keeps it.
            text->m_ScreenSize.SetValue(m_screenSize);
            break;
        default:
            text->m_ScreenSize.SetValue(0);
            break;
        }
        // An open editor of the block shows it on its new screen.
        if (auto* editor = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, int(m_no)))) {
            // m_screenSize still holds the value from when the dialog opened, so this compares old
            // and new size. The screen is rebuilt only if rows or columns differ, while the frame
            // is fitted in either case.
            const DFScreenSize opened(m_screenSize);
            if (second && (text->m_ScreenSize.GetRows() != opened.GetRows() ||
                           text->m_ScreenSize.GetColumns() != opened.GetColumns()))
                editor->RebuildScreen();
            editor->FitFrame();
        }
    }
    if (m_create && m_openEditor) {
        if (m_graphic)
            OpenGraphicBlockView(m_no);
        else
            OpenTextBlockView(m_no);
    }
}

void CDiaBlockHeader::onTemplate()
{
    // For a block of the project the template dialog works on the block itself. The header's
    // entries reach the block only in Apply, so unsaved changes would be missing there and are
    // refused beforehand.
    if (!m_create) {
        if (IsDirty()) {
            AfxMessageBox("Block header has changed. Save it before exporting it.", MB_OK);
            return;
        }
        CDlgBlockTemplates templates(&m_block, this);
        templates.DoModal();
        return;
    }
    // The template dialog gets a pointer to a local copy of the holder's address, so m_holder
    // keeps its ownership until a loaded block is taken over. Any end without a loaded block
    // leaves the dialog as it was.
    DBlock* holder = m_holder.get();
    CDlgBlockTemplates templates(&holder, this);
    if (templates.DoModal() != IDOK || !templates.IsLoaded())
        return;
    // The loaded block takes the holder's place under the number entered,
    // and the dialog shows it as a given block.
    const unsigned firstFree = m_oldNo;
    // The number is read before the fields are filled again, so what the user has typed survives
    // the change of block.
    CString number = GetDlgItemText(IDC_NUMBER);
    m_holder = templates.TakeLoadedBlock();
    m_block = m_holder.get();
    m_block->SetNo(unsigned(atoi(number.c_str())));
    m_templateLoaded = true;
    // The former holder is gone, so everything that was taken from it must be renewed.
    // PreInitDialog reads the texts and the key field of the loaded block, UpdateData shows them,
    // and InitControls ties the signal groups to its values. m_oldNo is put back afterwards, as
    // PreInitDialog has overwritten it with the number entered.
    PreInitDialog();
    UpdateData(FALSE);
    InitControls();
    m_oldNo = firstFree;
    SetDirty(1);
}

// Gives the block its new number and then corrects the references in blocks, keys, macros, alarms
// and key panels. OnOK has already made sure that the new number is free. A field met on two of
// these passes does no harm: after the first change it no longer holds the old number.
void CDiaBlockHeader::renumber(unsigned oldNo, unsigned newNo)
{
    DProject* project = GetProject();
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    DBlock* block = blocks->FindBlock(oldNo);
    if (!block)
        return;
    block->SetNo(newNo);
    POSITION p;
    // The keys that belong to each block are handed to retargetAll on their own, ahead of the pass
    // over the block container itself.
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
        retargetAll(static_cast<DBlock*>(b)->GetLocalKeys(), oldNo, newNo);
    retargetAll(blocks, oldNo, newNo);
    retargetAll(project->GetKeyContainer(), oldNo, newNo);
    retargetAll(project->GetMacrosContainer(), oldNo, newNo);
    retargetAll(project->GetAlarmContainer(), oldNo, newNo);
    if (DSetup* setup = project->GetSetup())
        if (auto* panels = setup->GetMemberAs<DKkeyContainer>(DSetup::KEY_PANELS)) {
            POSITION q;
            for (DBase* panel = panels->GetFirst(q); panel; panel = panels->GetNext(q))
                retargetAll(static_cast<DKkey*>(panel)->GetKeys(), oldNo, newNo);
        }
    // The new number can put the block at another place in the list, so the container is sorted
    // last.
    blocks->Sort(byNumber);
}

void CDiaBlockHeader::UpdateViews()
{
    if (DBlock* block = GetResultBlock())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, block);
}

BOOL CDiaBlockHeader::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The signal groups see each command before the general handling does. m_controlsAttached
    // keeps out commands that arrive before the groups are set up, and it stays false in the
    // reduced dialog, which has no groups.
    if (m_controlsAttached)
        for (CIOControls& group : m_io)
            group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaBlockHeader::initHeaderControls()
{
    // A control window is subclassed once. The flag lets this method run again after a template
    // was loaded, when only the contents and the bindings have to be renewed.
    if (!m_controlsAttached) {
        for (int i = 0; i < kSignals; ++i) {
            m_ioEdits[i].SubclassDlgItem(kSignalIds[i].address, this);
            m_ioButtons[i].SubclassDlgItem(kSignalIds[i].button, this);
        }
        m_cursorColor.SubclassDlgItem(IDC_CURSOR_COLOR, this);
        m_levelCombo.SubclassDlgItem(IDC_LEVEL, this);
        m_userCombo.SubclassDlgItem(IDC_USER, this);
        m_backgroundCombo.SubclassDlgItem(IDC_BACKGROUND_NAME, this);
        m_recipeCombo.SubclassDlgItem(IDC_RECIPE, this);
        m_controlsAttached = true;
    }
    // The order must be that of the signals in kSignalIds, since one index picks both the controls
    // and the value. OnCancel has the same list and needs the same order to put each saved value
    // back in its place.
    DIOValue* values[kSignals] = {&m_block->m_IODisplay, &m_block->m_IOPrinter, &m_block->m_IOPrCompl,
                                  &m_block->m_MailToSignal, &m_block->m_IOMailCompl};
    // The groups parse into the block's values as they check them; Cancel
    // puts back what the block held.
    for (int i = 0; i < kSignals; ++i)
        m_ioOpened[i] = *values[i];
    for (int i = 0; i < kSignals; ++i)
        m_io[i].Init(GetDlgItem(kSignalIds[i].label), &m_ioEdits[i], &m_ioButtons[i], nullptr, nullptr,
                     GetDlgItem(kSignalIds[i].name), values[i]);
    m_cursorColor.SetColor(m_block->m_CursorColor);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_THICKNESS_SPIN)))
        spin->SetRange32(1, 3);
    for (int id : {IDC_BACKGROUND_NO, IDC_THICKNESS})
        if (CWnd* edit = GetDlgItem(id))
            edit->SendMessage(EM_LIMITTEXT, 3);
    if (CWnd* attach = GetDlgItem(IDC_ATTACH))
        attach->SendMessage(EM_LIMITTEXT, 8);
    const bool password = m_block->m_Password.IsSupportedByTerminal() != 0;
    show(this, IDC_PASSWORD, password);
    show(this, IDC_PASSWORD_LABEL, password);
    if (CWnd* edit = GetDlgItem(IDC_PASSWORD))
        edit->SendMessage(EM_LIMITTEXT, WPARAM(m_block->m_Password.GetMaxLength()));

    const bool levels = m_block->m_SecurityLevel.IsSupportedByTerminal() != 0;
    for (int id : {IDC_LEVEL_LABEL, IDC_LEVEL, IDC_USER})
        show(this, id, levels);
    m_levelCombo.ResetContent();
    m_userCombo.ResetContent();
    if (levels) {
        DProject* project = GetProject();
        FillSecurityLevelCombos(project ? project->GetPassword() : nullptr, &m_levelCombo, &m_userCombo);
        SelectComboByFieldText(&m_levelCombo, m_block->m_SecurityLevel);
        // The user combo is set by position to match the level just selected, just as the two
        // change handlers do it.
        m_userCombo.SetCurSel(m_levelCombo.GetCurSel());
    }
    // This state has to be set before followReset runs: where the terminal doesn't support the
    // completion signal, followReset leaves the enabling untouched and the box stays disabled.
    enable(this, IDC_PRINT_RESET, m_block->m_IOPrCompl.IsSupportedByTerminal() != 0);
    followReset(CompletionSignal, IDC_PRINT_RESET);
    fillBackgroundCombo();
    fillRecipeCombo();
}

// Enables background and cursor controls by what the encoder of the current type can store. System
// blocks and a missing encoder give no for each field.
void CDiaBlockHeader::enableByKind()
{
    if (m_reduced)
        return;
    Terminal* terminal = GetTerminal();
    TObject* encoder =
        terminal ? (m_graphic ? terminal->GetGraphicBlockEncoder() : terminal->GetTextBlockEncoder()) : nullptr;
    const bool system = m_block->IsSystemBlock() != 0;
    auto applies = [&](const DDataField& field) { return !system && encoder && encoder->IsFieldApplicable(&field); };
    // Graphic system blocks have no cursor of their own.
    const bool graphicSystemNo = m_graphic && terminal && terminal->IsGraphicSystemBlockNo(int(m_block->GetNo()));
    enable(this, IDC_BACKGROUND, applies(m_block->m_PreloadBlock));
    const bool color = !graphicSystemNo && applies(m_block->m_CursorColor);
    for (int id : {IDC_CURSOR_COLOR_LABEL, IDC_CURSOR_COLOR})
        enable(this, id, color);
    const bool thickness = !graphicSystemNo && applies(m_block->m_CursorThickness);
    for (int id : {IDC_THICKNESS_LABEL, IDC_THICKNESS, IDC_THICKNESS_SPIN})
        enable(this, id, thickness);
    // onBackground comes after the check box has been enabled or disabled, because it treats a
    // disabled box like an unchecked one.
    onBackground();
}

// A reset box makes sense only with an address, so it's cleared and disabled while the address is
// empty or its edit is disabled. The check mark is removed before the test for support, so it goes
// even where the enabling is left alone.
void CDiaBlockHeader::followReset(Signal signal, int resetId)
{
    CWnd* address = GetDlgItem(kSignalIds[signal].address);
    CWnd* reset = GetDlgItem(resetId);
    if (!address || !reset)
        return;
    const bool hasAddress = !address->GetWindowText().IsEmpty() && address->IsWindowEnabled();
    if (!hasAddress)
        CheckDlgButton(resetId, 0);
    if (signal == CompletionSignal && !m_block->m_IOPrCompl.IsSupportedByTerminal())
        return;
    reset->EnableWindow(hasAddress ? TRUE : FALSE);
}

void CDiaBlockHeader::fillBackgroundCombo()
{
    m_backgroundCombo.ResetContent();
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    if (!blocks)
        return;
    const bool convert = NeedsOemConversion(&m_backgroundCombo);
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = dynamic_cast<DBlock*>(b);
        // Block 0 is left out because number 0 stands for no background block, and blocks without
        // a name would give an empty entry.
        if (!block || !block->IsGraphicBlock() || block->GetNo() == 0 || block->m_Name.GetText().IsEmpty())
            continue;
        const CString& name = block->m_Name.GetText();
        const int item = m_backgroundCombo.AddString(convert ? OemToAnsi(name.view()) : name);
        // The number goes with the entry as item data, so it's still found if the position in the
        // combo isn't that in the project.
        m_backgroundCombo.SetItemData(item, block->GetNo());
    }
}

// Before the controls are attached there is nothing to set, and initHeaderControls fills the combo
// before the first effective call.
void CDiaBlockHeader::onBackground()
{
    if (m_reduced || !m_controlsAttached)
        return;
    const bool on = IsDlgButtonChecked(IDC_BACKGROUND) && GetDlgItem(IDC_BACKGROUND)->IsWindowEnabled();
    if (!on) {
        SetDlgItemText(IDC_BACKGROUND_NO, "");
        m_backgroundCombo.SetCurSel(-1);
    } else {
        // The number comes from the block and not from an earlier entry, so unchecking and
        // checking the box again brings back the stored number. If that is 0 and the first entry
        // of the combo is block 12, the field shows 12; with an empty combo it stays empty.
        unsigned number = unsigned(m_block->m_PreloadBlockNo.GetValue());
        // Without a background block of its own the first named graphic
        // block is proposed.
        if (number == 0 && m_backgroundCombo.GetCount() > 0)
            number = unsigned(m_backgroundCombo.GetItemData(0));
        SetDlgItemText(IDC_BACKGROUND_NO, number ? FormatString("%u", number) : CString());
    }
    onBackgroundNumber();
    for (int id : {IDC_BACKGROUND_NO, IDC_BACKGROUND_NAME})
        enable(this, id, on);
}

// Keeps the name selection and m_backgroundNo in line with the number field. The number of a block
// in the combo selects its name; any other number clears the selection but stays in m_backgroundNo
// for Validate.
void CDiaBlockHeader::onBackgroundNumber()
{
    if (!m_controlsAttached)
        return;
    const CString text = GetDlgItemText(IDC_BACKGROUND_NO);
    const int number = blockHeaderParsedNumber(text);
    m_backgroundNo = number;
    // Emptying the field raises EN_CHANGE and so enters this method again. That call finds an
    // empty text and doesn't write, which ends the recursion.
    if (number < 0 && !text.IsEmpty())
        SetDlgItemText(IDC_BACKGROUND_NO, "");
    int selected = -1;
    if (number >= 0 && m_block->m_PreloadBlockNo.IsSupportedByTerminal())
        for (int i = 0; i < m_backgroundCombo.GetCount(); ++i)
            if (int(m_backgroundCombo.GetItemData(i)) == number)
                selected = i;
    m_backgroundCombo.SetCurSel(selected);
}

void CDiaBlockHeader::fillRecipeCombo()
{
    m_recipeCombo.ResetContent();
    DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    if (recipes)
        for (int directory = 1; directory <= DSetupRecipeSignals::kDirectories; ++directory) {
            // Directories count from 1 but the array from 0, so directory 3 is found at index 2.
            // Directories without a name are skipped, which is why the number is kept as item data
            // and not derived from the position.
            const CString& name = recipes->m_Directory[directory - 1].GetText();
            if (name.IsEmpty())
                continue;
            const int item = m_recipeCombo.AddString(name);
            m_recipeCombo.SetItemData(item, unsigned(directory));
            if (directory == int(m_block->m_RecipeDirectory.GetValue()))
                m_recipeCombo.SetCurSel(item);
        }
    Terminal* terminal = GetTerminal();
    // The combo is filled even where it's then disabled, so Apply still finds the stored directory
    // selected and writes it back, provided the directory has a name.
    const bool inUse =
        recipes && recipes->AreDirectoriesEnabled() && !(terminal && terminal->IsSystemBlockNo(int(m_block->GetNo())));
    for (int id : {IDC_RECIPE_LABEL, IDC_RECIPE})
        enable(this, id, inUse);
}

void CDiaBlockHeader::OnCancel()
{
    // Without attached controls nothing was saved in m_ioOpened, and copying it would overwrite
    // the block's signals. The header's texts and reset flags need no such step, since they wait
    // in members until Apply.
    if (m_controlsAttached) {
        DIOValue* values[kSignals] = {&m_block->m_IODisplay, &m_block->m_IOPrinter, &m_block->m_IOPrCompl,
                                      &m_block->m_MailToSignal, &m_block->m_IOMailCompl};
        for (int i = 0; i < kSignals; ++i)
            *values[i] = m_ioOpened[i];
    }
    CDiaGeneral::OnCancel();
}
