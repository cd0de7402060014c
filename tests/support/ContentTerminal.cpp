/*
 * Sets up a terminal for block and screen-object tests by registering encoder factories under
 * names and then assigning those names to the encoder slots. Most factories wrap a base encoder so
 * that its transfer methods succeed without touching the message, while its other behaviour stays.
 * A separate guard swaps the current terminal for the length of a scope.
 */
#include "tests/support/ContentTerminal.h"

#include "encoders/TOGraphicBlock.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOKeyField.h"
#include "encoders/TOTextBlock.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"

namespace {

// The base encoders with empty download records.
template <class Base>
struct Quiet : Base {
    using Base::Base;
    // Reports success and leaves both the message and the object untouched, so a read changes
    // nothing.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

} // namespace

void ContentTerminal::RegisterEncoders()
{
    RegisterEncoderFactory("TOBlock", [](Terminal* t) -> TObject* { return new Quiet<TOBlock>(t); });
    RegisterEncoderFactory("TOGraphicBlock", [](Terminal* t) -> TObject* { return new Quiet<TOGraphicBlock>(t); });
    RegisterEncoderFactory("TOTextBlock", [](Terminal* t) -> TObject* { return new Quiet<TOTextBlock>(t); });
    RegisterEncoderFactory("TOSystemBlock", [](Terminal* t) -> TObject* { return new Quiet<TOSystemBlock>(t); });
    // The base text-block encoder whole: a block's header and text go to
    // the terminal and come back.
    RegisterEncoderFactory(kTextBlockWithText, [](Terminal* t) -> TObject* { return new TOTextBlock(t); });
    RegisterEncoderFactory("TestKeyField", [](Terminal* t) -> TObject* { return new Quiet<TOKeyField>(t); });
    RegisterEncoderFactory("TOGrDynText", [](Terminal* t) -> TObject* { return new Quiet<TOGrDynText>(t); });
    RegisterEncoderFactory("TOGrDynFontFreeSize",
                           [](Terminal* t) -> TObject* { return new Quiet<TOGrDynFontFreeSize>(t); });
}

ContentTerminal::ContentTerminal(int width, int height, int colors)
{
    RegisterEncoders();
    // The first two sizes are in units of 8 pixels: 320 x 240 gives 40 x 30, and a remainder is
    // cut off.
    SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, width / 8, height / 8, 0, width, height, colors, 0, 0));
    SetEncoderClass(ENC_Block, "TOBlock");
    SetEncoderClass(ENC_GraphicBlock, "TOGraphicBlock");
    SetEncoderClass(ENC_TextBlock, "TOTextBlock");
    SetEncoderClass(ENC_SystemBlock, "TOSystemBlock");
    SetEncoderClass(ENC_KeyField, "TestKeyField");
    SetEncoderClass(ENC_GrDynText, "TOGrDynText");
    SetEncoderClass(ENC_GrDynFontFreeSize, "TOGrDynFontFreeSize");
    SetEncoderClass(ENC_GrPrimitive, "TOGrPrimitive");
    SetKeys(1, 10);
    SetLocalKeys(1, 8);
}

ContentTerminal::~ContentTerminal() = default;

// RegisterEncoders has no factory for this name, so the slot no longer leads to the key-field
// encoder set in the constructor.
void ContentTerminal::DropKeyFieldEncoder() { SetEncoderClass(ENC_KeyField, "NoSuchEncoder"); }

// SetCurrentTerminal hands back the terminal it replaces, which the destructor reinstates. Nested
// guards must therefore end in reverse order, and the guard does not own either terminal.
CurrentTerminalGuard::CurrentTerminalGuard(Terminal* terminal) : m_previous(SetCurrentTerminal(terminal)) {}

CurrentTerminalGuard::~CurrentTerminalGuard() { SetCurrentTerminal(m_previous); }
