/*
 * Tests an object that holds an upper and a lower label for each function key: its defaults, text
 * form, length check, print-out and reduction to fewer keys. The fixture makes a ContentTerminal
 * current before a test body runs, and a field takes its size from the encoder of the terminal
 * that is current when it is created. A test that needs another terminal therefore has to make it
 * current first and create the field afterwards. Writing goes through an archive in memory, whose
 * text the tests search or read back.
 */
#include "screenobjects/DKeyField.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "project/Globals.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

namespace {

class KeyFieldTest : public ::testing::Test {
protected:
    ContentTerminal terminal;
    // Declared after the terminal, so it is destroyed first and the terminal is still alive when
    // the guard lets go of it.
    CurrentTerminalGuard guard{&terminal};
};

std::string keyFieldWritten(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    // The archive is closed before its text is fetched. A failed WriteText is recorded by the
    // EXPECT but does not stop the helper.
    ar.Close();
    return ar.GetWrittenText();
}

} // namespace

TEST_F(KeyFieldTest, DefaultsComeFromTheEncoder)
{
    DKeyField field;
    EXPECT_EQ(field.m_Size.GetValue(), 1);
    EXPECT_EQ(field.IsSupportedByTerminal(), 1);

    ContentTerminal bare;
    bare.DropKeyFieldEncoder();
    // Puts the terminal without an encoder in place of the fixture's one until the test ends. The
    // field created next gets size 0, where the first one got 1.
    CurrentTerminalGuard other(&bare);
    DKeyField without;
    EXPECT_EQ(without.m_Size.GetValue(), 0);
    EXPECT_EQ(without.IsSupportedByTerminal(), 0);
    EXPECT_EQ(without.Verify(nullptr), 0); // no encoder: the check fails
}

TEST_F(KeyFieldTest, LabelsAreWrittenInterleavedByKeyAndReadBack)
{
    DKeyField field;
    field.m_Size.SetValue(2);
    field.m_Upper[0] = "UP0";
    field.m_Lower[0] = "LO0";
    field.m_Lower[1] = "LO1";
    const std::string text = keyFieldWritten(field);
    // Upper_1 was left empty and still has to have its line. The order is key by key, upper before
    // lower, and not all upper labels first.
    const size_t size = text.find("Size=2"), show = text.find("ShowEmpty="), up0 = text.find("Upper_0=UP0"),
                 lo0 = text.find("Lower_0=LO0"), up1 = text.find("Upper_1="), lo1 = text.find("Lower_1=LO1");
    // A line that is not found gives npos, the largest size_t, and fails one of the comparisons
    // below as the smaller side. The last position is never on that side, so it is tested by
    // itself.
    ASSERT_NE(lo1, std::string::npos) << text;
    EXPECT_LT(size, show);
    EXPECT_LT(show, up0);
    EXPECT_LT(up0, lo0);
    EXPECT_LT(lo0, up1);
    EXPECT_LT(up1, lo1);

    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    DKeyField back;
    back.ReadText(in);
    EXPECT_TRUE(back.IsEqual(&field));
    EXPECT_EQ(std::string(back.m_Lower[1].GetString().c_str()), "LO1");
}

TEST_F(KeyFieldTest, LabelLongerThanTheEncodersMaximumIsInvalid)
{
    DKeyField field;
    // The limit is six characters: SIXSIX just fits and SEVENSS has seven. The assignment takes
    // both, and the length is judged in IsValid.
    field.m_Upper[3] = "SIXSIX";
    EXPECT_TRUE(field.m_Upper[3].IsValid());
    field.m_Upper[3] = "SEVENSS";
    EXPECT_FALSE(field.m_Upper[3].IsValid());
}

TEST_F(KeyFieldTest, PrintShowsKeyNumbersAndTheLabelLines)
{
    terminal.SetKeys(1, 3);
    DKeyField field;
    field.m_Upper[0] = "U1";
    field.m_Lower[0] = "L1";
    field.m_Lower[2] = "L3";
    {
        LinePrinter p;
        EXPECT_TRUE(field.PrintContents(&p, nullptr, nullptr));
        // With size 1 the upper label U1 is set but not printed.
        ASSERT_EQ(p.lines.size(), 2u); // numbers and lower labels
        EXPECT_EQ(p.lines[0], "\tF1\tF2\tF3\t");
        EXPECT_EQ(p.lines[1], "\tL1\t\tL3\t");
    }
    field.m_Size.SetValue(2);
    {
        LinePrinter p;
        EXPECT_TRUE(field.PrintContents(&p, nullptr, nullptr));
        ASSERT_EQ(p.lines.size(), 3u);
        // With size 2 the upper labels come between the key numbers and the lower labels. Keys
        // with an empty label keep their tab, so the columns stay aligned.
        EXPECT_EQ(p.lines[1], "\tU1\t\t\t");
    }
    // With size 0 even the line of key numbers is left out, and printing still succeeds.
    field.m_Size.SetValue(0);
    LinePrinter p;
    EXPECT_TRUE(field.PrintContents(&p, nullptr, nullptr));
    EXPECT_TRUE(p.lines.empty());
}

TEST_F(KeyFieldTest, ChangingToATerminalWithFewerKeysEmptiesTheirLabels)
{
    DKeyField field;
    for (int i = 0; i < DKeyField::kLabels; ++i) {
        field.m_Upper[i] = "U";
        field.m_Lower[i] = "L";
    }
    // The labels were filled while the fixture's own key range applied. Index i belongs to key i +
    // 1, so with keys 1 to 8 the indexes 0 to 7 keep their texts and the rest become empty.
    terminal.SetKeys(1, 8);
    field.RemoveUnsupported(1);
    for (int i = 0; i < DKeyField::kLabels; ++i) {
        const bool kept = i < 8;
        EXPECT_EQ(field.m_Upper[i].GetString().IsEmpty(), !kept) << i;
        EXPECT_EQ(field.m_Lower[i].GetString().IsEmpty(), !kept) << i;
    }
}

TEST_F(KeyFieldTest, LabelsReferToLibraryEntries)
{
    TestTextIndex index;
    index.Put(9, "START");
    DKeyField field;
    // The label stores the entry's number. The file gets "@9" in place of the text, while GetText
    // looks the entry up and gives START.
    field.m_Lower[0].SetLibIndex(9);
    EXPECT_NE(keyFieldWritten(field).find("Lower_0=@9\n"), std::string::npos) << keyFieldWritten(field);
    EXPECT_EQ(std::string(field.m_Lower[0].GetText().c_str()), "START");
}
