/*
 * Tests two text objects: one that shows a string held in registers and one that shows a message
 * chosen from the project's text library. Each test makes a GraphicProject first, since the
 * terminal's encoders supply defaults and limits, and some tests then add a library and its
 * tables. Checks go either through a single field, through the encoder, which names the offending
 * field, or through the object itself. The string tests rest on two characters per register and on
 * D9999 as the last register.
 */
#include "screenobjects/DGrAscii.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrLibText.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One text to try on one field. The field is only pointed to, so the object holding it must
// outlive the row.
struct Case {
    DDataField* field;
    const char* text;
    int code; // 0: accepted
};

void expectChecks(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // The last error code is global, so it is cleared for each row; otherwise a refusal that
        // set no code could pass on the code of the row before.
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
}

// The registers the cross reference lists for the object.
std::vector<std::string> referencedRegisters(DGrAscii& ascii, int span)
{
    IORefRange range;
    // Has to be set before the references are added, because it decides whether a string enters
    // all its registers or just the first one.
    range.SetSpanRegisters(span);
    ascii.AddIOReferences(&range);
    std::vector<std::string> list;
    for (IORefEntry* e = range.GetFirstEntry(); e; e = range.GetNextEntry())
        list.emplace_back(e->GetAddress().c_str());
    return list;
}

// A project made by GraphicProject has no message library until its
// contents are made.
void makeLibrary(GraphicProject& project)
{
    // The library is reached through a global accessor. Contents are made only if there is no
    // library yet, so an existing one is kept.
    if (!GetTextLibrary())
        project.Get()->CreateContents(1);
    ASSERT_TRUE(GetTextLibrary());
}

// Adds a table to the current library, so makeLibrary must have run before. The description "Table
// n" is what the print-outs show for table n.
DTextLibraryTable* addTable(unsigned number, std::initializer_list<const char*> texts)
{
    auto* table = new DTextLibraryTable;
    table->m_No.SetValue(int(number));
    table->m_Descr.SetText(CString("Table ") + CString(std::to_string(number)));
    uint32_t index = 1;
    for (const char* text : texts) {
        auto* entry = new DTextLibraryText;
        // Indexes start at 1 and follow the order of the list.
        entry->SetIndex(index++);
        entry->m_Text.SetText(text, 1);
        table->Add(entry);
    }
    // The table is handed to the library, and the returned pointer is only for further access;
    // callers must not delete it.
    GetTextLibrary()->AddTail(table);
    return table;
}

} // namespace

TEST(GrAsciiTest, ANewObjectHasEightLeftAlignedPositions)
{
    {
        // The inner scope ends this project before the one without text objects is made, so the
        // two never compete for being current.
        GraphicProject project;
        DGrAscii ascii(3, 4);
        EXPECT_TRUE(ascii.IsSupportedByTerminal());
        EXPECT_EQ(ascii.m_Positions.GetValue(), 8);
        EXPECT_EQ(ascii.m_Adjust.GetValue(), int(DFTextAdjust::Left));
        EXPECT_EQ(ascii.m_Frame.GetValue(), int(DFFrame::NoFrame));
        EXPECT_EQ(ascii.GetCharCount(), 8);
        // Zero positions still count as one character, so the object never has an empty text
        // width.
        ascii.m_Positions.SetValue(0);
        EXPECT_EQ(ascii.GetCharCount(), 1);
        EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(37))->GetTypeId(), kKindGrAscii);
    }
    GraphicTerminal::Options none;
    none.textObjects = false;
    // Without the encoder the object can still be built, but its positions stay at 0, no text is
    // accepted for them, and the check fails.
    GraphicProject project(none);
    DGrAscii ascii;
    EXPECT_FALSE(ascii.IsSupportedByTerminal());
    EXPECT_EQ(ascii.m_Positions.GetValue(), 0);
    EXPECT_FALSE(ascii.m_Positions.IsValidText("8"));
    EXPECT_EQ(ascii.Verify(nullptr), 0);
}

TEST(GrAsciiTest, FieldValuesAreCheckedByTheBaseEncoder)
{
    GraphicProject project;
    DGrAscii ascii;
    // The limits are tested on both sides: 0 is refused and 1 taken, 45 taken and 46 refused. The
    // two refusals carry different codes, so too small and too large stay distinguishable.
    expectChecks({{&ascii.m_Positions, "0", kErrValueTooSmall},
                  {&ascii.m_Positions, "1", 0},
                  {&ascii.m_Positions, "45", 0},
                  {&ascii.m_Positions, "46", kErrValueTooLarge},
                  {&ascii.m_Positions, "81", kErrValueTooLarge},
                  {&ascii.m_Adjust, "Right", kErrNegative},
                  {&ascii.m_Adjust, "Center", 0},
                  {&ascii.m_IO, "M1", kErrIONotWord},
                  {&ascii.m_IO, "D10", 0},
                  // A 32-bit register: the driver's data type is no 16-bit one.
                  {&ascii.m_IO, "LD10", kErrIONotWord}});
}

TEST(GrAsciiTest, TheCheckReportsTheFirstFindingAndAStringPastTheLastRegister)
{
    struct Check {
        const char* what;
        std::function<void(DGrAscii&)> change;
        int code;
        const char* field;
    };
    // Eight positions fill four registers, so a start at D9997 would need D10000 and is refused.
    // Two positions fit into D9999 alone. The rows with two faults show the order: positions and
    // adjustment are judged before the end of the string.
    const Check cases[] = {
        {"valid", [](DGrAscii& a) { SetAddress(a.m_IO, "D100"); }, 0, nullptr},
        // 8 positions from D9996 end at D9999, the driver's last register.
        {"ends on the last register", [](DGrAscii& a) { SetAddress(a.m_IO, "D9996"); }, 0, nullptr},
        {"ends past the last register", [](DGrAscii& a) { SetAddress(a.m_IO, "D9997"); }, kErrEndIOOutOfBounds, "IO"},
        {"one register at the end", [](DGrAscii& a) { SetAddress(a.m_IO, "D9999"), a.m_Positions.SetValue(2); }, 0,
         nullptr},
        {"positions before the end", [](DGrAscii& a) { SetAddress(a.m_IO, "D9999"), a.m_Positions.SetValue(0); },
         kErrValueTooSmall, "Positions"},
        {"adjust before the end",
         [](DGrAscii& a) { SetAddress(a.m_IO, "D9999"), a.m_Adjust.SetValue(DFTextAdjust::Right); }, kErrNegative,
         "Adjust"},
        {"bit address", [](DGrAscii& a) { SetAddress(a.m_IO, "M4"); }, kErrIONotWord, "IO"},
        {"frame not checked", [](DGrAscii& a) { a.m_Frame.SetValue(7); }, 0, nullptr},
    };
    GraphicProject project;
    TOGrAscii* encoder = GetCurrentGrAsciiEncoder();
    ASSERT_TRUE(encoder);
    for (const Check& c : cases) {
        // A new object per row keeps the change of one row from reaching the next.
        DGrAscii ascii;
        c.change(ascii);
        // Starts as null and is set by the encoder only when it has a finding, which the
        // comparison of two null pointers below depends on.
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&ascii, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }

    // An unconnected object passes the encoder and fails the run.
    DGrAscii unconnected;
    StartVerifyList();
    // A missing address is reported only while a run is active, and by the object's own check, not
    // by the encoder.
    SetVerifying(1, 1);
    EXPECT_EQ(unconnected.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    // The run flag is global and has to be cleared for the tests that follow.
    SetVerifying(0, 1);
}

TEST(GrAsciiTest, TheCrossReferenceListsEveryRegisterOfTheStringWhenAsked)
{
    GraphicProject project;
    DGrAscii ascii;
    SetAddress(ascii.m_IO, "D100");
    // The default of 8 positions at two characters per register gives 4 registers, D100 to D103.
    const std::vector<std::string> four = {"D100", "D101", "D102", "D103"};
    EXPECT_EQ(referencedRegisters(ascii, 1), four);
    EXPECT_EQ(referencedRegisters(ascii, 0), std::vector<std::string>{"D100"});
    // Up to two characters fit into one register, and even 0 positions keep the start address in
    // the list.
    for (int positions : {0, 1, 2}) {
        ascii.m_Positions.SetValue(positions);
        EXPECT_EQ(referencedRegisters(ascii, 1), std::vector<std::string>{"D100"}) << positions;
    }
    // The walk ends at the driver's last register.
    ascii.m_Positions.SetValue(8);
    // Four registers from D9998 would end at D10001; the two beyond D9999 are dropped and not
    // reported as an error here.
    SetAddress(ascii.m_IO, "D9998");
    EXPECT_EQ(referencedRegisters(ascii, 1), (std::vector<std::string>{"D9998", "D9999"}));
}

TEST(GrAsciiTest, PrintOuts)
{
    GraphicProject project;
    DGrAscii ascii(5, 6);
    SetAddress(ascii.m_IO, "D10");
    ascii.m_Man.SetValue(1);
    // The argument 1 asks for the compact form, which puts the whole object on one row; the
    // default printer below gives a line per field.
    LinePrinter row(1);
    ASSERT_TRUE(ascii.PrintContents(&row, nullptr, nullptr));
    ASSERT_EQ(row.lines.size(), 1u);
    // Only this part of the row is compared, so columns before and after it may change without
    // breaking the test.
    EXPECT_NE(row.lines[0].find("ASCII\t[  5,  6]\tD10\tMAN\t"), std::string::npos) << row.lines[0];
    LinePrinter full;
    ASSERT_TRUE(ascii.PrintContents(&full, nullptr, nullptr));
    for (const char* line : {"\tPositions\t:8", "\tAdjustment\t:Left", "\tManeuverable\t: YES", "\tFrame\t:None"})
        EXPECT_TRUE(full.Has(line)) << line << " in " << ::testing::PrintToString(full.lines);
}

TEST(GrLibTextTest, ANewMessageIsCentredAndSizedFromItsTable)
{
    GraphicProject project;
    DGrLibText message;
    EXPECT_TRUE(message.IsSupportedByTerminal());
    EXPECT_EQ(message.m_Adjust.GetValue(), int(DFTextAdjust::Center));
    EXPECT_EQ(message.m_Positions.GetValue(), 0);
    EXPECT_EQ(std::string(message.m_Font.GetSizeText().c_str()), "6x8");
    // With 0 positions the length comes from the table's longest text. As long as the library or
    // the table is missing, the count falls back to 1.
    EXPECT_EQ(message.GetCharCount(), 1); // no library
    makeLibrary(project);
    EXPECT_EQ(message.GetCharCount(), 1); // no table 0
    addTable(3, {"Open", "Closed and locked", ""});
    message.m_No.SetValue(3);
    // The longest text decides: "Closed and locked" has 6 + 1 + 3 + 1 + 6 = 17 characters.
    EXPECT_EQ(message.GetCharCount(), 17);
    // A position count other than 0 takes precedence over the table, even if the longest text does
    // not fit.
    message.m_Positions.SetValue(5);
    EXPECT_EQ(message.GetCharCount(), 5);
    addTable(4, {""});
    message.m_No.SetValue(4);
    // Back to 0, so that the length is taken from the table again and not from the 5 set above.
    message.m_Positions.SetValue(0);
    EXPECT_EQ(message.GetCharCount(), 1);
    EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(103))->GetTypeId(), kKindGrLibText);
}

TEST(GrLibTextTest, TheTableAndTheIndexRangeAreChecked)
{
    struct Check {
        const char* what;
        std::function<void(DGrLibText&)> change;
        int code;
        const char* field;
    };
    // The index range counts both ends: 10 to 73 is 73 - 10 + 1 = 64 and passes, 10 to 74 is 65
    // and fails. A range that is too long and a reversed one both name StartIndex, but with
    // different codes.
    const Check cases[] = {
        {"range of 64", [](DGrLibText& m) { m.m_StartIndex.SetValue(10), m.m_EndIndex.SetValue(73); }, 0, nullptr},
        {"range of 65", [](DGrLibText& m) { m.m_StartIndex.SetValue(10), m.m_EndIndex.SetValue(74); },
         kErrValueOutOfRange, "StartIndex"},
        {"reversed range", [](DGrLibText& m) { m.m_StartIndex.SetValue(10), m.m_EndIndex.SetValue(9); },
         kErrMinNotBelowMax, "StartIndex"},
        {"no such table", [](DGrLibText& m) { m.m_No.SetValue(5); }, kErrUndefinedMessageLibrary, "No"},
        {"too many positions", [](DGrLibText& m) { m.m_Positions.SetValue(41); }, kErrValueOutOfRange, "Positions"},
        {"adjust", [](DGrLibText& m) { m.m_Adjust.SetValue(DFTextAdjust::Right); }, kErrNegative, "Adjust"},
        {"word address", [](DGrLibText& m) { SetAddress(m.m_IO, "M1"); }, kErrIONotWord, "IO"},
    };
    GraphicProject project;
    {
        // Without a message library any table number is taken.
        DGrLibText message;
        // Table 5 does not exist in either half of this test. It passes here because there is no
        // library to look it up in, and is refused once one has been made.
        message.m_No.SetValue(5);
        const DDataField* field = nullptr;
        EXPECT_EQ(GetCurrentGrLibTextEncoder()->Verify(&message, field), 0);
    }
    makeLibrary(project);
    addTable(1, {"One"});
    addTable(2, {"Two"});
    TOGrLibText* encoder = GetCurrentGrLibTextEncoder();
    ASSERT_TRUE(encoder);
    for (const Check& c : cases) {
        DGrLibText message;
        // Each row starts from an existing table, so only its own change can cause a finding. The
        // change runs afterwards and may replace the number, as the row with table 5 does.
        message.m_No.SetValue(1);
        c.change(message);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&message, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
    DGrLibText message;
    // The same table rule also applies when a text is entered into the field, not only when the
    // whole object is checked.
    SetErrorCode(0);
    EXPECT_FALSE(message.m_No.IsValidText("5"));
    EXPECT_EQ(GetErrorCode(), kErrUndefinedMessageLibrary);
    EXPECT_TRUE(message.m_No.IsValidText("2"));
}

TEST(GrLibTextTest, PrintOutsNameTheTableOfTheProjectsLibrary)
{
    GraphicProject project;
    // The message stores only the table number. The description comes from the library, so library
    // and table must exist before printing.
    makeLibrary(project);
    addTable(3, {"Open"});
    DGrLibText message(7, 8);
    SetAddress(message.m_IO, "D20");
    message.m_No.SetValue(3);
    LinePrinter row(1);
    ASSERT_TRUE(message.PrintContents(&row, nullptr, nullptr));
    ASSERT_EQ(row.lines.size(), 1u);
    // The compact row shows the description and then the number, while the full print-out below
    // has the number first, as "3 Table 3".
    EXPECT_NE(row.lines[0].find("MESSAGE\t[  7,  8]\tD20\tTable 3\t3"), std::string::npos) << row.lines[0];
    LinePrinter full;
    ASSERT_TRUE(message.PrintContents(&full, nullptr, nullptr));
    // The positions are printed as the stored 0, not as the length of 4 that the table's text
    // "Open" would give.
    for (const char* line : {"\tLibrary number\t:3 Table 3", "\tPositions\t:0", "\tAdjust\t:Center"})
        EXPECT_TRUE(full.Has(line)) << line << " in " << ::testing::PrintToString(full.lines);
}
