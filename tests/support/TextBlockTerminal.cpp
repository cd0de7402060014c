/*
 * Gives tests a terminal whose block encoders use simple records and log the traffic. The
 * TextBlockTerminal constructor registers a factory under each class name, then binds that name to
 * an encoder slot. The limits and the log are static, so every encoder shares them and they
 * outlive the terminal; ResetEncoders puts both back between tests.
 */
#include "tests/support/TextBlockTerminal.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGraphicBlock.h"
#include "platform/base/CLocale.h"
#include "project/DBlock.h"
#include "project/DTextBlock.h"
#include "terminals/EncoderFactory.h"
#include "transfer/TransferMessage.h"

TextBlockLimits TestTextBlockEncoder::limits;

std::vector<std::string>& BlockRecordLog()
{
    static std::vector<std::string> log;
    return log;
}

template <class Base>
int LoggingBlockEncoder<Base>::Write(TransferMessage* message, DBase* object)
{
    auto* block = dynamic_cast<DBlock*>(object);
    // Logged before sending, so a failed write leaves a line too, whereas Read logs only once the
    // text has arrived. An object that is no DBlock counts as number 0.
    BlockRecordLog().push_back(CFormat("write %u", block ? block->GetNo() : 0u));
    message->BeginMessage(14);
    return message->WriteUInt(block ? block->GetNo() : 0) ? 1 : 0;
}

template <class Base>
int LoggingBlockEncoder<Base>::Read(TransferMessage* message, DBase* object)
{
    CString text;
    auto* block = dynamic_cast<DBlock*>(object);
    if (!message->ReadString(text))
        return 0;
    BlockRecordLog().push_back(CFormat("read %u %s", block ? block->GetNo() : 0u, text.c_str()));
    return 1;
}

// The member templates are defined in this source file, so a base used elsewhere needs its
// instantiation here to link.
template struct LoggingBlockEncoder<TOTextBlock>;
template struct LoggingBlockEncoder<TOGraphicBlock>;
template struct LoggingBlockEncoder<TOSystemBlock>;

int TestTextBlockEncoder::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    uint32_t no = 0, graphic = 0, width = 0;
    // All three fields are read before anything is stored, so a header cut short leaves block and
    // isGraphic as they were.
    if (!block || !message->ReadUInt(no) || !message->ReadUInt(graphic) || !message->ReadUInt(width))
        return 0;
    block->SetNo(no);
    isGraphic = graphic ? 1 : 0;
    if (auto* text = dynamic_cast<DTextBlock*>(block))
        text->m_BlockWidth.SetValue(int(width));
    return 1;
}

int TestTextBlockEncoder::ValidateBlockWidth(const DDataField& width)
{
    return limits.zeroWidthRefused && static_cast<const DUnsigned&>(width).GetValue() == 0 ? kErrEntryNotValid : 0;
}

TextBlockTerminal::TextBlockTerminal(int columns, int rows, bool graphic)
{
    RegisterEncoderFactory("TestTextBlock", [](Terminal* t) -> TObject* { return new TestTextBlockEncoder(t); });
    RegisterEncoderFactory("TestGraphicBlock",
                           [](Terminal* t) -> TObject* { return new LoggingBlockEncoder<TOGraphicBlock>(t); });
    RegisterEncoderFactory("TestSystemBlock",
                           [](Terminal* t) -> TObject* { return new LoggingBlockEncoder<TOSystemBlock>(t); });
    // At eight units per cell the default 40 x 8 gives 320 x 64.
    if (!graphic)
        SetDisplay(new TDisplay(TDisplay::TYPE_TEXT, columns, rows, 0, columns * 8, rows * 8, 2, 0, 0));
    SetEncoderClass(ENC_TextBlock, "TestTextBlock");
    SetEncoderClass(ENC_GraphicBlock, "TestGraphicBlock");
    SetEncoderClass(ENC_SystemBlock, "TestSystemBlock");
}

void TextBlockTerminal::ResetEncoders()
{
    TestTextBlockEncoder::limits = TextBlockLimits();
    BlockRecordLog().clear();
}
