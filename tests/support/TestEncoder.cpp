/*
 * Counts test encoders as they are built and destroyed, and registers factories that create them
 * by class name or as the fallback for unknown names.
 */
#include "tests/support/TestEncoder.h"

#include "platform/base/ProcessState.h"
#include "terminals/EncoderFactory.h"

namespace {

int g_live = 0;
int g_created = 0;

// Only the created count is reset; encoders still alive will lower g_live in their destructors.
const bool registered = RegisterStateReset("tests.testEncoder", [] { g_created = 0; });

} // namespace

TestEncoder::TestEncoder(Terminal* terminal, std::string className, std::string recordCode)
    : TObject(terminal), m_className(std::move(className)), m_recordCode(std::move(recordCode))
{
    ++g_live;
    ++g_created;
}

TestEncoder::~TestEncoder() { --g_live; }

int TestEncoder::LiveCount() { return g_live; }
int TestEncoder::CreatedCount() { return g_created; }

void RegisterTestEncoder(const char* className, const char* recordCode)
{
    std::string name = className;
    std::string code = recordCode ? std::string(recordCode) : name.size() >= 4 ? name.substr(2, 2) : std::string("??");
    // The lambda holds its own string copies, so it does not depend on the caller's pointers.
    RegisterEncoderFactory(
        className, [name, code](Terminal* terminal) -> TObject* { return new TestEncoder(terminal, name, code); });
}

void MakeUnknownEncodersAsTestEncoders()
{
    SetFallbackEncoderFactory([](const char* className, Terminal* terminal) -> TObject* {
        const std::string name = className;
        return new TestEncoder(terminal, name, name.size() >= 4 ? name.substr(2, 2) : std::string("??"));
    });
}
