#pragma once
// A terminal for the tests of blocks and screen objects: a 320 x 240 display
// of 16 colours (or another), a key set and a block-local key set, and the
// block and key-field encoders of the base family (their download records
// are empty; kTextBlockWithText names one whose records are not). Installing it makes it the current terminal; the
// destructor puts the previous one back.

#include "encoders/TOBlock.h"
#include "terminals/Hardware.h"
#include "tests/support/TestTerminal.h"

#include <memory>

class ContentTerminal : public TestTerminal {
public:
    // colours 2 makes a two-colour display.
    explicit ContentTerminal(int width = 320, int height = 240, int colors = 16);
    ~ContentTerminal() override;

    TKey* GetKeys() override { return m_keys.get(); }
    TFKey* GetFunctionKeys2() override { return m_localKeys.get(); }

    void SetKeys(int first, int count) { m_keys = count ? std::make_unique<TKey>(first, count, 0) : nullptr; }
    void SetLocalKeys(int first, int count)
    {
        m_localKeys = count ? std::make_unique<TFKey>(first, count, 0, 0) : nullptr;
    }
    // Without a key-field encoder the model has no key fields.
    void DropKeyFieldEncoder();

    // Registers the encoder classes (once per process-state reset).
    static void RegisterEncoders();
    // The text-block encoder class whose records carry the block's header
    // and text, for tests that send blocks and read them back.
    static constexpr const char* kTextBlockWithText = "TestTextBlockWithText";

private:
    std::unique_ptr<TKey> m_keys;
    std::unique_ptr<TFKey> m_localKeys;
};

// Makes a terminal current for the lifetime of the guard.
class CurrentTerminalGuard {
public:
    explicit CurrentTerminalGuard(Terminal* terminal);
    ~CurrentTerminalGuard();
    CurrentTerminalGuard(const CurrentTerminalGuard&) = delete;
    CurrentTerminalGuard& operator=(const CurrentTerminalGuard&) = delete;

private:
    Terminal* m_previous;
};
