/*
 * Edits eight option bits of a block's status word through check boxes, with one table tying each
 * box to its encoder option and its bit. The bits are read into m_checked, exchanged with the
 * boxes, and merged back into the status word by Apply. The terminal's encoder for the block's
 * kind decides which boxes are enabled and whether the last two rows are read and written.
 */
#include "ui/dialogs/CDiaBlockOptions.h"

#include "encoders/TOBlock.h"
#include "platform/ui/DataExchange.h"
#include "project/DBlock.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(CDiaBlockOptions, CDiaGeneral)

namespace {

// The boxes in the order of their options (1 to 6, 8, 9) and bits.
struct BlockOptionRow {
    int control;
    // The number the encoder is asked about, not a bit position: option 8 goes with bit 0x40.
    int option;
    unsigned bit;
};
constexpr BlockOptionRow kBlockOptionRows[CDiaBlockOptions::kOptionCount] = {
    {CDiaBlockOptions::IDC_CURSOR_OFF, 1, 0x01},      {CDiaBlockOptions::IDC_CURSOR_FIRST, 2, 0x02},
    {CDiaBlockOptions::IDC_NO_MAIN_MENU, 3, 0x04},    {CDiaBlockOptions::IDC_NO_ALARM_LIST, 4, 0x08},
    {CDiaBlockOptions::IDC_MORE_INDICATION, 5, 0x10}, {CDiaBlockOptions::IDC_AUTO_ENTRY, 6, 0x20},
    {CDiaBlockOptions::IDC_NO_PREV, 8, 0x40},         {CDiaBlockOptions::IDC_NO_ENTER, 9, 0x80},
};
// The first row whose bit is kept only where the encoder allows it.
constexpr int kFirstEncoderRow = 6;

} // namespace

CDiaBlockOptions::CDiaBlockOptions(DBlock* block, bool graphic, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_block(block), m_graphic(graphic)
{
}

// Null without a terminal or block, or when the terminal's encoder is no TOBlock; allowed() then
// refuses every row.
TOBlock* CDiaBlockOptions::blockEncoder() const
{
    Terminal* terminal = GetTerminal();
    if (!terminal || !m_block)
        return nullptr;
    TObject* encoder = m_block->IsGraphicBlock()  ? terminal->GetGraphicBlockEncoder()
                       : m_block->IsSystemBlock() ? terminal->GetSystemBlockEncoder()
                                                  : terminal->GetTextBlockEncoder();
    return dynamic_cast<TOBlock*>(encoder);
}

bool CDiaBlockOptions::allowed(TOBlock* encoder, int row) const
{
    return encoder && encoder->IsStatusOptionAllowed(kBlockOptionRows[row].option, m_block->GetNo());
}

void CDiaBlockOptions::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    if (!m_block)
        return;
    const unsigned status = m_block->m_StatusWord.GetValue();
    TOBlock* encoder = blockEncoder();
    for (int row = 0; row < kOptionCount; ++row) {
        // The first six bits are loaded even where their box will be disabled, so that Apply
        // writes them back unchanged.
        const bool known = row < kFirstEncoderRow || allowed(encoder, row);
        m_checked[row] = known && (status & kBlockOptionRows[row].bit) ? 1 : 0;
    }
}

void CDiaBlockOptions::DoDataExchange(CDataExchange* dx)
{
    for (int row = 0; row < kOptionCount; ++row)
        DDX_Check(dx, kBlockOptionRows[row].control, m_checked[row]);
}

void CDiaBlockOptions::InitControls()
{
    CDiaGeneral::InitControls();
    // The caller's kind decides: a block being made graphic asks the
    // graphic-block encoder before the block itself is one.
    Terminal* terminal = GetTerminal();
    TOBlock* encoder =
        m_graphic && terminal ? dynamic_cast<TOBlock*>(terminal->GetGraphicBlockEncoder()) : blockEncoder();
    for (int row = 0; row < kOptionCount; ++row)
        if (CWnd* box = GetDlgItem(kBlockOptionRows[row].control))
            box->EnableWindow(m_block && allowed(encoder, row) ? TRUE : FALSE);
}

void CDiaBlockOptions::Apply()
{
    CDiaGeneral::Apply();
    if (!m_block)
        return;
    // Starting from the current word keeps the bits outside the table. With 0x141, every box
    // unchecked and row 6 refused, the result is 0x140.
    unsigned status = m_block->m_StatusWord.GetValue();
    TOBlock* encoder = blockEncoder();
    for (int row = 0; row < kOptionCount; ++row) {
        if (row >= kFirstEncoderRow && !allowed(encoder, row))
            continue;
        const unsigned bit = kBlockOptionRows[row].bit;
        status = m_checked[row] ? (status | bit) : (status & ~bit);
    }
    m_block->m_StatusWord.SetValue(status);
}
