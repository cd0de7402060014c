/*
 * Checks the VOXK50_100 model on its own, with no project: the encoder it gives and the profile
 * setting that controls it, its limits and display, its keys, and its version comparison. Encoders
 * come through names registered by the test, so registration precedes the first request. The
 * profile settings and the current terminal live outside the model, and the tests change them
 * between calls to see whether the model follows them.
 */
#include "docmodel/ErrorCodes.h"
#include "terminals/K300BranchModels.h"

#include "docmodel/DFColor.h"
#include "platform/base/Profile.h"
#include "terminals/Hardware.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/TestEncoder.h"

#include <gtest/gtest.h>

namespace {

TEST(K50Model, TextObjectsOnlyWithTheAsciiSetting)
{
    RegisterTestEncoder("TOTxText_K50");
    RegisterTestEncoder("TOTxText_K700"); // what the K700 root would give
    VOXK50_100 k50;
    // The null is not remembered: the same object gives an encoder further down, once the setting
    // has changed, so the setting is read again as long as no encoder exists.
    EXPECT_EQ(k50.GetEncoder(71), nullptr);
    WriteProfileString("General", "K50 Support ASCII", "yes");
    EXPECT_EQ(k50.GetEncoder(71), nullptr); // exactly "YES"
    WriteProfileString("General", "K50 Support ASCII", "YES");
    TObject* text = k50.GetEncoder(71);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(static_cast<TestEncoder*>(text)->GetClassName(), "TOTxText_K50");
    EXPECT_EQ(k50.GetEncoder(71), text);
}

TEST(K50Model, LimitsDataTypesAndDisplay)
{
    VOXK50_100 k50;
    for (unsigned long mask : {1ul, 2ul, 4ul, 8ul, 16ul, 64ul})
        EXPECT_EQ(k50.IsDatatypeSupported(mask), 1) << mask;
    // The value 3 is 1 | 2, two masks that pass singly, yet it is refused. The model compares
    // whole values and does not test bits.
    for (unsigned long mask : {0ul, 32ul, 128ul, 256ul, 3ul})
        EXPECT_EQ(k50.IsDatatypeSupported(mask), 0) << mask;
    for (int n : {0, 990, 991, 997, 999})
        EXPECT_EQ(k50.IsSystemBlockNo(n), 0) << n;
    // Block numbers end one below GetMaxBlocks(): with 50 blocks, 49 passes and 50 does not.
    EXPECT_EQ(k50.IsValidBlockNo(49), 1);
    EXPECT_EQ(k50.IsValidBlockNo(50), 0);
    EXPECT_EQ(k50.GetMemorySize(), 16384);
    EXPECT_EQ(k50.GetReservedMemory(), 512);
    EXPECT_EQ(k50.GetMaxBlocks(), 50);
    EXPECT_EQ(k50.SkipsDriverDownload(), 1);
    EXPECT_EQ(k50.SupportsUpload(), 0);
    EXPECT_EQ(k50.GetDefaultBaudRate(), 9600);
    EXPECT_EQ(k50.GetDriverFamily(), "K50 v1.0");
    EXPECT_EQ(k50.GetIndexFunction(), nullptr);
    ASSERT_NE(k50.GetDisplay(), nullptr);
    EXPECT_EQ(k50.GetDisplay()->GetType(), TDisplay::TYPE_TEXT);
    EXPECT_EQ(k50.GetDisplay()->GetColumns(), 16);
    EXPECT_EQ(k50.GetDisplay()->GetRows(), 2);
    // 96 pixels over 16 columns gives characters 6 wide, and 16 pixels over 2 rows makes them 8
    // high.
    EXPECT_EQ(k50.GetDisplay()->GetWidth(), 96);
    EXPECT_EQ(k50.GetDisplay()->GetHeight(), 16);
    EXPECT_EQ(k50.GetSecurityLevelField(), nullptr);
}

TEST(K50Model, KeysLedsAndColoursOfASmallTextTerminal)
{
    VOXK50_100 k50;
    EXPECT_EQ(k50.GetLeds(), nullptr);
    ASSERT_NE(k50.GetFunctionKeys(), nullptr);
    EXPECT_EQ(k50.GetFunctionKeys()->GetFirst(), 1);
    EXPECT_EQ(k50.GetFunctionKeys()->GetLast(), 4);
    EXPECT_EQ(k50.IsColor(), 0);
    EXPECT_EQ(k50.ValidateColor(DFColor(2)), kErrAccepted);
    EXPECT_EQ(k50.GetAlarmEncoder(), nullptr);
    WriteProfileString("General", "K100 Support Alarm", "YES"); // the K100's switch gives the K50 no alarms
    EXPECT_EQ(k50.GetAlarmEncoder(), nullptr);
}

TEST(K50Model, VersionsCompareInTheMainEditionsFormsAlways)
{
    VOXK50_100 k50;
    struct Case {
        const char* connected;
        int result;
    } cases[] = {{"K50 V1.05", 0}, {"K50 V1.10", 1}, {"K50 V2.00", 1}, {"K50 V0.90", -1}, {"K100 V1.00", -1}};
    // The cases run under both editions and must give the same results. A connected 1.05 still
    // counts as equal while 1.10 is newer, and another model's name gives -1 whatever its version.
    TestTerminal talven; // a terminal of the TALVEN edition made current
    talven.edition = 1;
    // The casts give both list elements one type, without which the list would not compile.
    for (Terminal* current : {static_cast<Terminal*>(&k50), static_cast<Terminal*>(&talven)}) {
        CurrentTerminalGuard guard(current);
        for (const Case& c : cases)
            EXPECT_EQ(k50.CompareVersion(c.connected), c.result) << c.connected;
    }
    // A K-series model follows the forms of the current edition.
    VOXK100_400 k100;
    CurrentTerminalGuard guard(&talven);
    EXPECT_EQ(k100.CompareVersion("K100 V5.00"), 0); // its own text does not parse in those forms
}

} // namespace
