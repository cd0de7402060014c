#include "tests/support/TestTerminal.h"

TestTerminal::~TestTerminal() = default;

int TestTerminal::GetKindOfRecordCode(const char* code)
{
    if (!code)
        return 0;
    auto it = recordCodeKinds.find(code);
    return it == recordCodeKinds.end() ? 0 : it->second;
}

TObject* TestTerminal::Provide(EncoderSlot slot)
{
    auto it = m_classes.find(slot);
    if (it == m_classes.end())
        return GetCachedEncoder(slot);
    return CreateEncoderOnce(slot, it->second.c_str());
}
