#include "ui/dialogs/CDiaBlockHeader.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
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
#include "ui/shell/ViewManager.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDiaBlockHeader, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaBlockHeaderCreate, CDiaBlockHeader)

namespace {

// The display type of a graphic display.
constexpr int kGraphicDisplay = 2;
// The error code of a block number the terminal does not have.
constexpr int kBlockHeaderInvalidBlockNo = 1048;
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
    if (field && field->GetText() == CString(std::to_string(oldNo).c_str()))
        field->FromString(std::to_string(newNo).c_str());
}

// Every reference an object holds to a block by its number: jumps, keys,
// macro steps and touch keys that jump to a block, an alarm's info block,
// a block's background block.
void retargetObject(DBase* object, unsigned oldNo, unsigned newNo)
{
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
    if (size.GetValue() == DFScreenSize::Report)
        return 2;
    if (d && size.GetRows() == d->GetRows() && size.GetColumns() == d->GetColumns())
        return 0;
    if (d && d->HasAltScreenSize() && size.GetRows() == d->GetAltScreenRows() &&
        size.GetColumns() == d->GetAltScreenColumns())
        return 1;
    return -1;
}

int byNumber(const void* a, const void* b)
{
    unsigned x = static_cast<const DBlock*>(*static_cast<DBase* const*>(a))->GetNo();
    unsigned y = static_cast<const DBlock*>(*static_cast<DBase* const*>(b))->GetNo();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

CDiaBlockHeader::CDiaBlockHeader(DBlock* block, CWnd* parent) : CDiaBlockHeader(IDD, block, parent) {}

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

DBlock* CDiaBlockHeader::GetResultBlock() const
{
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    return blocks ? blocks->FindBlock(m_no) : nullptr;
}

void CDiaBlockHeader::PreInitDialog()
{
    Terminal* terminal = GetTerminal();
    if (m_block) {
        m_oldNo = m_block->GetNo();
        m_graphic = m_block->IsGraphicBlock() != 0;
    } else {
        m_oldNo = FirstFreeBlockNo();
        m_holder = std::make_unique<DBlock>(m_oldNo);
        m_block = m_holder.get();
        TDisplay* d = display();
        m_graphic = d && d->GetType() == kGraphicDisplay && !(terminal && terminal->IsSystemBlockNo(int(m_oldNo)));
    }
    m_keyField = terminal && terminal->GetKeyFieldEncoder() ? m_block->GetKeyField() : nullptr;
    m_no = m_block->GetNo();
    m_name = OemToAnsi(m_block->m_Name.GetText().view());
    m_password = OemToAnsi(m_block->m_Password.GetText().view());
    m_mailTo = m_block->m_MailTo.GetText();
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
    if (m_reduced) {
        Terminal* terminal = GetTerminal();
        DDV_MinMaxUInt(dx, m_no, 0, terminal ? unsigned(terminal->GetMaxUserBlockNo()) : kHighestBlockNo);
    }
    DDX_Text(dx, IDC_NAME, m_name);
    if (!m_reduced)
        DDX_Text(dx, IDC_PASSWORD, m_password);
    DDX_Radio(dx, IDC_EOL, m_widthIndex);
    DDX_Radio(dx, IDC_SCREEN_OWN, m_screenIndex);
}

void CDiaBlockHeader::setKind(bool graphic)
{
    m_graphic = graphic;
    CheckDlgButton(IDC_GRAPHIC, graphic ? 1 : 0);
    CheckDlgButton(IDC_TEXT, graphic ? 0 : 1);
    for (int id : {IDC_WIDTH_GROUP, IDC_EOL, IDC_DISPLAY_WIDTH})
        enable(this, id, !graphic);
    TDisplay* d = display();
    const bool second = d && d->HasAltScreenSize();
    for (int id : {IDC_SCREEN_GROUP, IDC_SCREEN_OWN, IDC_SCREEN_SECOND, IDC_SCREEN_REPORT})
        show(this, id, !graphic && second);
    if (second && d->GetAltScreenRows() == d->GetRows() && d->GetAltScreenColumns() == d->GetColumns())
        show(this, IDC_SCREEN_SECOND, false);
    if (!isGiven())
        setMailAvailable(mailAvailable());
}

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
    setKind(m_graphic);
    // Key fields are the model's; of the system blocks only the alarm
    // block has one.
    enable(this, IDC_KEYFIELD,
           m_keyField && (!m_block->IsSystemBlock() || int(m_block->GetNo()) == terminal->GetAlarmBlockNo()));
    enable(this, IDC_TEMPLATE, !m_templateLoaded && !m_block->IsSystemBlock());
    TFKey* localKeys = terminal ? terminal->GetFunctionKeys2() : nullptr;
    enable(this, IDC_FKEYS, localKeys && localKeys->HasKeys());
    setMailAvailable(mailAvailable());
    if (!isGiven()) {
        const bool graphicAllowed =
            d && d->GetType() == kGraphicDisplay && !(terminal && terminal->IsSystemBlockNo(int(m_oldNo)));
        enable(this, IDC_GRAPHIC, graphicAllowed);
        return;
    }
    enable(this, IDC_GRAPHIC, m_graphic);
    enable(this, IDC_TEXT, !m_graphic);
    if (m_block->IsSystemBlock()) {
        for (int id : {IDC_TYPE_GROUP, IDC_GRAPHIC, IDC_TEXT, IDC_WIDTH_GROUP, IDC_EOL, IDC_DISPLAY_WIDTH,
                       IDC_SCREEN_GROUP, IDC_SCREEN_OWN, IDC_SCREEN_SECOND, IDC_SCREEN_REPORT})
            show(this, id, false);
        enable(this, IDC_NUMBER, false);
        enable(this, IDC_NAME, false);
        return;
    }
    // The width of an existing text block is fixed.
    enable(this, IDC_EOL, !m_graphic && m_widthIndex == 0);
    enable(this, IDC_DISPLAY_WIDTH, !m_graphic && m_widthIndex == 1);
}

int CDiaBlockHeader::Validate()
{
    if (m_no > kHighestBlockNo) {
        SetErrorCode(kBlockHeaderInvalidBlockNo);
        if (CWnd* number = GetDlgItem(IDC_NUMBER))
            number->SetFocus();
        return 0;
    }
    if (!m_block->m_Name.IsValidText(AnsiToOem(m_name.view()))) {
        if (CWnd* name = GetDlgItem(IDC_NAME))
            name->SetFocus();
        return 0;
    }
    if (!m_block->m_Password.IsValidText(AnsiToOem(m_password.view()))) {
        if (CWnd* password = GetDlgItem(IDC_PASSWORD))
            password->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaBlockHeader::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    DBlock* holder = blocks ? blocks->FindBlock(m_no) : nullptr;
    const bool taken = holder && (m_create || m_no != m_oldNo);
    if (taken) {
        MessageBoxWithCaption("Selected block already exists!", "Warning", MB_OK);
        if (CWnd* number = GetDlgItem(IDC_NUMBER))
            number->SetFocus();
        return;
    }
    CDiaGeneral::OnOK();
}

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
    for (int id : {IDC_MAIL_LABEL, IDC_MAIL_LIST, IDC_MAIL_CHOOSE})
        enable(this, id, available);
}

void CDiaBlockHeader::Apply()
{
    m_block->m_Name.FromString(AnsiToOem(m_name.view()));
    m_block->m_Password.FromString(AnsiToOem(m_password.view()));
    m_block->m_MailTo.FromString(m_mailTo);
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    if (!blocks)
        return;
    if (m_create) {
        DBlock* created = blocks->GetOrCreateBlockFrom(m_no, m_graphic ? 1 : 0, m_holder.get());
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
            created->CopyFrom(m_holder.get());
        } else {
            if (auto* text = dynamic_cast<DTextBlock*>(created)) {
                if (m_widthIndex == 0)
                    text->SetBlockWidth(0);
                else if (d && !text->m_ScreenSize.IsSupportedByTerminal())
                    text->SetBlockWidth(unsigned(d->GetColumns()));
            }
            created->ApplyColorScheme();
        }
        created->ComputeSize();
        UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
    } else if (m_no == m_oldNo) {
        BlockNumberHint hint(m_no);
        UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    } else {
        renumber(m_oldNo, m_no);
        UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    }
    auto* text = dynamic_cast<DTextBlock*>(blocks->FindBlock(m_no));
    TDisplay* d = display();
    if (text && !text->IsSystemBlock()) {
        const bool second = d && d->HasAltScreenSize();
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
    if (!m_create) {
        if (IsDirty()) {
            AfxMessageBox("Block header has changed. Save it before exporting it.", MB_OK);
            return;
        }
        CDlgBlockTemplates templates(&m_block, this);
        templates.DoModal();
        return;
    }
    DBlock* holder = m_holder.get();
    CDlgBlockTemplates templates(&holder, this);
    if (templates.DoModal() != IDOK || !templates.IsLoaded())
        return;
    // The loaded block takes the holder's place under the number entered,
    // and the dialog shows it as a given block.
    const unsigned firstFree = m_oldNo;
    CString number = GetDlgItemText(IDC_NUMBER);
    m_holder = templates.TakeLoadedBlock();
    m_block = m_holder.get();
    m_block->SetNo(unsigned(atoi(number.c_str())));
    m_templateLoaded = true;
    PreInitDialog();
    UpdateData(FALSE);
    InitControls();
    m_oldNo = firstFree;
    SetDirty(1);
}

void CDiaBlockHeader::renumber(unsigned oldNo, unsigned newNo)
{
    DProject* project = GetProject();
    DBlockContainer* blocks = blockHeaderProjectBlocks();
    DBlock* block = blocks->FindBlock(oldNo);
    if (!block)
        return;
    block->SetNo(newNo);
    POSITION p;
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
    blocks->Sort(byNumber);
}

void CDiaBlockHeader::UpdateViews()
{
    if (DBlock* block = GetResultBlock())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, block);
}
