/*
 * Checks the text records that drawing objects exchange with a terminal, one newline-ended field
 * per value. Sending goes through a helper that opens a message, calls Download and hands back the
 * text, which is compared whole, so field order and defaults count as much as values. Reading
 * fills a message with ReceiveText, calls Upload on an object and checks its members. The last
 * test covers kind codes and computed sizes. A TextObjectProject is set up at the start of each
 * test, ahead of the objects that are encoded.
 */
#include "encoders/TOTxAnaNumeric.h"
#include "project/DProject.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "terminals/Terminal.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string textObjectRecordSent(DBase& object)
{
    // BeginMessage comes before Download, which appends to the opened message. The check is EXPECT
    // because gtest's ASSERT macros need a void function; after a failure the text is still
    // returned and compared.
    TransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(object.Download(&m), 1);
    return SentText(m);
}

} // namespace

TEST(TextObjectRecordTest, BaseModelsWriteTheirRecordsWithoutAPosition)
{
    TextObjectProject project;
    DTxAnaNumeric numeric;
    SetAddress(numeric.m_IO, "D100");
    numeric.m_Positions.SetValue(6);
    numeric.m_Decimals.SetValue(2);
    numeric.m_MinValue.SetValue(0);
    numeric.m_MaxValue.SetValue(123456.7);
    numeric.m_Man.SetValue(1);
    numeric.SetRow(3); // the base models place the record by its cell
    // 123456.7 goes out as 123457, so the fraction is lost in the record. Row 3 appears nowhere in
    // it.
    EXPECT_EQ(textObjectRecordSent(numeric), "D100\n0\n6\n2\nY\n0\n123457\n0\n1\n");

    DTxAnaBar bar;
    bar.m_Direction.SetValue(DTxAnaBar::Left);
    // The last field is the direction, 1 for Left; the 40, 0 and 100 are the positions, minimum
    // and maximum of a new bar.
    EXPECT_EQ(textObjectRecordSent(bar), "\n0\n40\n0\n100\n0\n1\n1\n");

    DTxDateTime clock;
    clock.m_Weekday.SetValue(1);
    EXPECT_EQ(textObjectRecordSent(clock), "Y\nN\nY\nN\n"); // weekday, date, time, man

    DTxDigText digital;
    SetAddress(digital.m_IO, "M1");
    digital.m_TextOn.SetText("ON", 1);
    digital.m_TextOff.SetText("OFF", 1);
    // The off text precedes the on text, whatever order they were set in.
    EXPECT_EQ(textObjectRecordSent(digital), "M1\nN\nOFF\nON\n0\n");

    DTxJump jump;
    jump.m_BlockNo.SetValue(12);
    EXPECT_EQ(textObjectRecordSent(jump), "12\n");

    DTxText text;
    EXPECT_EQ(textObjectRecordSent(text), "\n8\nN\n0\n");

    DTxMultipleChoice choice;
    choice.m_Text[1].SetText("LOW", 1);
    // After three empty lines come eight pairs of text and N. Index 1 is the second pair, so LOW
    // follows the empty text of index 0.
    EXPECT_EQ(textObjectRecordSent(choice), "\n\n\n\nN\nLOW\nN\n\nN\n\nN\n\nN\n\nN\n\nN\n\nN\n0\n0\n0\n");
}

TEST(TextObjectRecordTest, BaseReadersTakeEveryFieldAsItComes)
{
    TextObjectProject project;
    TransferMessage m;
    // The tenth line, 99, is one more than Download writes for this object; Upload still returns
    // 1.
    ASSERT_TRUE(ReceiveText(m, "D7\n3\n8\n1\nN\n-5\n5\n1\n2\n99\n"));
    DTxAnaNumeric numeric;
    numeric.SetRow(2);
    numeric.m_Man.SetValue(1);
    ASSERT_EQ(numeric.Upload(&m), 1);
    EXPECT_EQ(std::string(numeric.m_IO.GetAddress().c_str()), "D7");
    // The I/O type, the record's second line, is checked through the terminal class's shared
    // lastIOType, so it must be read before another upload can replace it.
    EXPECT_EQ(TextObjectTerminal::lastIOType, 3);
    EXPECT_EQ(numeric.m_Positions.GetValue(), 8);
    EXPECT_EQ(numeric.m_Decimals.GetValue(), 1);
    EXPECT_EQ(numeric.m_Man.GetValue(), 0);
    EXPECT_EQ(numeric.m_MinValue.GetValue(), -5.0);
    EXPECT_EQ(numeric.m_Gain.GetValue(), 2.0);
    EXPECT_EQ(numeric.GetRow(), 2u); // no position in the record

    // A bar record starts from the read defaults; any code but 1 points
    // right.
    ASSERT_TRUE(ReceiveText(m, "\n0\n12\n-1\n1\n0\n1\n2\n"));
    DTxAnaBar bar;
    // Left is set first so that finding Right proves Upload changed it; the record's last field is
    // 2.
    bar.m_Direction.SetValue(DTxAnaBar::Left);
    ASSERT_EQ(bar.Upload(&m), 1);
    EXPECT_EQ(bar.m_Direction.GetValue(), DTxAnaBar::Right);
    EXPECT_EQ(bar.m_Positions.GetValue(), 12);
    EXPECT_EQ(bar.m_MinValue.GetValue(), -1.0);

    // The lowercase y counts as yes: the date flag reads back as 1.
    ASSERT_TRUE(ReceiveText(m, "N\ny\nN\nY\n"));
    DTxDateTime clock;
    ASSERT_EQ(clock.Upload(&m), 1);
    EXPECT_EQ(clock.m_Weekday.GetValue(), 0);
    EXPECT_EQ(clock.m_Date.GetValue(), 1);
    EXPECT_EQ(clock.m_Time.GetValue(), 0);
    EXPECT_EQ(clock.m_Man.GetValue(), 1);
}

TEST(TextObjectRecordTest, TheMessageRecordCarriesItsPosition)
{
    TextObjectProject project;
    DTxLibText o;
    o.SetRow(2);
    o.SetCol(5);
    SetAddress(o.m_IO, "D30");
    o.m_No.SetValue(4);
    // Row and column lead, then address, I/O type, number and positions.
    EXPECT_EQ(textObjectRecordSent(o), "2\n5\nD30\n0\n4\n0\n");

    // Empty fields keep the defaults; the position is read.
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, "7\n\nD31\n0\n\n9\n"));
    DTxLibText back;
    // Column 3 and number 6 are set beforehand to show that an empty field gives 0, not the
    // object's earlier value.
    back.SetCol(3);
    back.m_No.SetValue(6);
    ASSERT_EQ(back.Upload(&m), 1);
    EXPECT_EQ(back.GetRow(), 7u);
    EXPECT_EQ(back.GetCol(), 0u);
    EXPECT_EQ(back.m_No.GetValue(), 0);
    EXPECT_EQ(back.m_Positions.GetValue(), 9);

    // A missing column line fails the upload, whereas the empty column line above was accepted.
    ASSERT_TRUE(ReceiveText(m, "7\n"));
    EXPECT_EQ(back.Upload(&m), 0); // no column
}

TEST(TextObjectRecordTest, RecordCodesAndSizes)
{
    TextObjectProject project;
    Terminal* t = project.Get()->GetTerminal();
    const std::pair<int, const char*> codes[] = {{62, "2"}, {63, "6"}, {64, "5"}, {65, "1"},
                                                 {67, "3"}, {68, "9"}, {71, "8"}, {104, "XT"}};
    for (auto [kind, code] : codes)
        EXPECT_STREQ(t->GetKindRecordCode(kind), code) << kind;

    const std::pair<std::unique_ptr<DBase>, int> sizes[] = {
        {std::make_unique<DTxAnaNumeric>(), 32}, {std::make_unique<DTxAnaBar>(), 31},
        {std::make_unique<DTxDateTime>(), 11},   {std::make_unique<DTxDigText>(), 27},
        {std::make_unique<DTxJump>(), 9},        {std::make_unique<DTxMultipleChoice>(), 88},
        {std::make_unique<DTxText>(), 13},       {std::make_unique<DTxLibText>(), 6},
    };
    // The pairs hold unique_ptr, which can't be copied, so the loop binds by reference.
    for (const auto& [object, size] : sizes) {
        object->ComputeSize();
        EXPECT_EQ(object->GetSize(), size) << object->GetTypeId();
    }

    // The message object counts what differs from a new one.
    DTxLibText o;
    o.SetRow(1);
    o.SetCol(2);
    SetAddress(o.m_IO, "D30");
    o.m_No.SetValue(4);
    o.m_Positions.SetValue(10);
    o.m_StartIndex.SetValue(3); // does not apply on the base model
    o.ComputeSize();
    // This adds up to 18 plus GetIORefSize(), against 6 for a new object. The address is charged
    // at the terminal's reference size, not at the length of D30.
    EXPECT_EQ(o.GetSize(), 7 + (t->GetIORefSize() + 1) + 3 + 2 + 5);
}
