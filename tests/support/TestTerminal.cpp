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
    std::string& name = m_classes[slot];
    name = className ? className : "";
    m_table.Apply({slot, name.c_str()});
}
