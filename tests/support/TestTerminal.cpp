/*
 * Lets a test assemble a terminal model from encoder class names, function-key sets and LEDs,
 * where setting a part again replaces it.
 */
#include "tests/support/TestTerminal.h"

TestTerminal::~TestTerminal() = default;

int TestTerminal::GetKindOfRecordCode(const char* code)
{
    if (!code)
        return 0;
    auto it = recordCodeKinds.find(code);
    return it == recordCodeKinds.end() ? 0 : it->second;
}

void TestTerminal::SetEncoderClass(int slot, const char* className)
{
    // The table gets a bare character pointer, so the text is kept in a map element, whose address
    // stays put as slots are added. A null name becomes empty.
    std::string& name = m_classes[slot];
    name = className ? className : "";
    m_table.Apply({slot, name.c_str()});
    EncoderTableChanged();
}

void TestTerminal::SetFunctionKeySets(int first, int count, int localFirst, int localCount, int extendedFirst,
                                      int extendedCount)
{
    auto set = [](std::unique_ptr<TFKey>& keys, int from, int n) {
        keys.reset();
        if (n)
            keys = std::make_unique<TFKey>(from, n, from, 0);
    };
    set(m_pFunctionKeys, first, count);
    set(m_pFunctionKeys2, localFirst, localCount);
    set(m_pFunctionKeys3, extendedFirst, extendedCount);
}

void TestTerminal::SetLedCount(int count)
{
    m_pLeds.reset();
    if (count)
        m_pLeds = std::make_unique<TLed>(count);
}
