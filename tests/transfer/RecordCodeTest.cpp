/*
 * Checks that WriteRecordCode finds an object's code through the current terminal and the encoder
 * class set there for its kind, and fails when either is absent.
 */
#include "docmodel/DBase.h"
#include "project/Globals.h"
#include "tests/support/TestEncoder.h"
#include "tests/support/TestTerminal.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AlarmObject : DBase {
    int GetTypeId() const override { return 6; }
};

TEST(TransferRecordCode, CodeOfTheCurrentTerminalsEncoder)
{
    TransferMessage m;
    AlarmObject alarm;
    m.BeginMessage(TC_SU);
    EXPECT_FALSE(m.WriteRecordCode(&alarm)); // no terminal

    TestTerminal terminal;
    // The terminal is a local object, so the previous one must be restored before the test ends.
    Terminal* previous = SetCurrentTerminal(&terminal);
    EXPECT_FALSE(m.WriteRecordCode(&alarm)); // no encoder for the kind
    RegisterTestEncoder("TOAlarm_RecordCode", "AO");
    terminal.SetEncoderClass(Terminal::ENC_Alarm, "TOAlarm_RecordCode");
    EXPECT_TRUE(m.WriteRecordCode(&alarm));
    // The exact match also shows that both refused calls wrote nothing.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.SendFrame().data), m.GetDataLength()), "AO\n");
    SetCurrentTerminal(previous);
}

} // namespace
