// The command button and the K-series variants of the key box, the
// numeric table, the TCP/IP command prompt and the message text: the class
// each model hands out, the records both ways, the checks, the sizes in
// terminal memory, the rectangle rules and the previews, on the real
// models.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrNumericTable.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"

#include "docmodel/DFFont.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/Hardware.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/SectionText.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the fields into the object through its encoder; the reader's
// answer.
int kSeriesReadInto(DBase& o, const Fields& fields)
{
    // Each field gets its own line end, the last one too, so an empty trailing field still counts:
    // {"1", "2", "", ""} becomes "1\n2\n\n\n", four fields.
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    EXPECT_TRUE(ReceiveText(m, record));
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    EXPECT_NE(e, nullptr);
    // EXPECT_NE does not leave the function, so the null test is needed here. The -1 cannot be
    // taken for the 1 of a complete record or the 0 of a short one.
    return e ? e->Read(&m, &o) : -1;
}

// A failing ASSERT_TRUE returns from this helper only; the calling test carries on with the
// address not set.
void kSeriesSetAddress(DIOValue& io, const char* text)
{
    CString ignored;
    ASSERT_TRUE(io.AssignText(ignored, text)) << text;
}

std::string s(const CString& text) { return std::string(text.c_str()); }

// Asks the current terminal, so a CurrentModel must be in place before the call, and the sum
// belongs to that model alone.
int kSeriesOverheads()
{
    Terminal* t = GetTerminal();
    return t->GetObjectOverheadA() + t->GetObjectOverheadB();
}

} // namespace

// ===== the classes of the models

TEST(KSeriesVariantModels, EachModelHandsOutItsVariant)
{
    // "none" stands for a model without an encoder of that kind. The answer can differ within one
    // series: VOXK700_100 has no command button, VOXK700_110 has one. It can also cross series:
    // VOXK600T_610 takes the K300 diagram but the K600 key box.
    struct Case {
        const char* model;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {"VOXK700_100", kKindGrDiagram, "TOGrDiagram_K700"},
        {"VOXK710_200", kKindGrDiagram, "TOGrDiagram_K700"},
        {"VOXK300_100", kKindGrDiagram, "TOGrDiagram_K300"},
        {"TALVEN30_100", kKindGrDiagram, "TOGrDiagram_K300"},
        {"VOXK600T_610", kKindGrDiagram, "TOGrDiagram_K300"},
        {"VOX90_110", kKindGrDiagram, "TOGrDiagram"},
        {"VOXK700_100", kKindGrOPC, "none"},
        {"VOXK700_110", kKindGrOPC, "TOGrOPC"},
        {"VOXK300_100", kKindGrOPC, "TOGrOPC"},
        {"VOX90_110", kKindGrOPC, "none"},
        {"VOXK600_400", kKindGrKeyBox, "TOGrKeyBox_K600"},
        {"VOXK600T_610", kKindGrKeyBox, "TOGrKeyBox_K600"},
        {"VOXK300_400", kKindGrKeyBox, "none"},
        {"VOXK600_500", kKindGrNumericTable, "TOGrNumericTable_K600"},
        {"VOXK300_510", kKindGrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt_K300"},
        {"VOXK600_610", kKindGrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt_K300"},
        {"VOXK700_120z", kKindGrLibText, "TOGrLibText_K700_120z"},
        {"VOXK900_100", kKindGrLibText, "TOGrLibText_K700_120z"},
        {"VOXK700_110", kKindGrLibText, "none"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> t = ModelOfClass(c.model);
        // A model name that yields no terminal ends the test here, as the next line dereferences
        // the pointer.
        ASSERT_NE(t, nullptr) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, c.kind), c.expected) << c.model << " kind " << c.kind;
    }
}

// ===== command button

TEST(CommandButtonRecord, ValuesOfANewButtonGoAsEmptyFields)
{
    TextObjectProject project;
    {
        // The model decides the form of the record, so this one lives in its own block and is gone
        // before the next model is set up.
        CurrentModel model("VOXK700_110"); // symbols keep their size
        DGrOPC button(10, 20);
        Fields expected = {"10", "20"};
        // The resize fills positions 2 to 11 with empty fields. With the closing "0" the record
        // has 13 fields, two fewer than on the scaling model below.
        expected.resize(12, "");
        expected.push_back("0");
        EXPECT_EQ(fieldsOf(button), expected);
    }
    CurrentModel model("VOXK700_600"); // symbols scale
    DGrOPC button(10, 20);
    button.m_ObjectId.SetValue(33);
    Fields expected = {"10", "20"};
    expected.resize(12, "");
    // After the twelve leading fields come the right and bottom edges and the object id, 15 fields
    // in all. A button without a scaled size sends 0 for both edges.
    expected.insert(expected.end(), {"0", "0", "33"});
    EXPECT_EQ(fieldsOf(button), expected);
    DGrOPC back;
    EXPECT_EQ(kSeriesReadInto(back, expected), 1);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 33u);
    EXPECT_EQ(back.GetX(), 10);

    // A changed button: the address with its type code, the mask as a
    // number, a scaled size as edges.
    kSeriesSetAddress(button.m_IO, "D5");
    // Hexadecimal 00ff is 255, which is what position 8 of the record must show in decimal.
    button.m_Mask.SetText("00ff");
    button.m_CodeOn.SetValue(54321);
    button.m_SymbolOn.SetText("LAMP");
    button.SetXSize(16);
    button.SetYSize(8);
    const Fields sent = fieldsOf(button);
    // The fixed positions read below are valid only with all 15 fields present, so a wrong count
    // has to stop the test.
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent[2], s(IOAddressToText(button.m_IO)));
    EXPECT_EQ(sent[3], std::to_string(GetTerminal()->GetIOType(button.m_IO)));
    EXPECT_EQ(sent[5], "LAMP");
    EXPECT_EQ(sent[8], "255");
    EXPECT_EQ(sent[11], "54321");
    // Edges are inclusive: x 10 with width 16 ends at 10 + 16 - 1 = 25, and y 20 with height 8
    // ends at 20 + 8 - 1 = 27.
    EXPECT_EQ(sent[12], "25");
    EXPECT_EQ(sent[13], "27");
    DGrOPC again;
    EXPECT_EQ(kSeriesReadInto(again, sent), 1);
    // The mask was entered as "00ff" and returns as "00FF", because the record carries the number
    // and not the spelling. Comparing the records below is therefore the stricter round trip, with
    // no difference left by the letter case.
    EXPECT_EQ(again.m_Mask.GetString(), CString("00FF"));
    EXPECT_EQ(again.GetXSize(), 16);
    EXPECT_EQ(fieldsOf(again), sent);

    // A received mask becomes four upper-case digits; a record that ends
    // early is reported.
    Fields mask = expected;
    // 31 is hexadecimal 1F, filled up with zeros to "001F". The object still holds "00FF" from the
    // previous read, so the new mask must replace it.
    mask[8] = "31";
    EXPECT_EQ(kSeriesReadInto(again, mask), 1);
    EXPECT_EQ(again.m_Mask.GetString(), CString("001F"));
    // Four of the 15 fields are there. The two coordinates are readable, yet the answer is 0
    // because the rest of the record is missing.
    EXPECT_EQ(kSeriesReadInto(again, Fields{"1", "2", "", ""}), 0);
}

TEST(CommandButtonChecks, SymbolsAddressesMaskAndCodes)
{
    TextObjectProject project;
    // The symbol below needs a container to go into; the contents are created only if the project
    // has none yet.
    if (!project.Get()->GetSymbolContainer())
        project.Get()->CreateContents(0);
    DSymbol lamp;
    // The cases name this symbol in SymbolOff, so the check of the symbol passes and the address
    // or the mask decides the result.
    lamp.m_Name.SetText("LAMP");
    lamp.CreateBlankBitmap(8, 8);
    ASSERT_NE(project.Get()->GetSymbolContainer()->AddSymbol(&lamp), nullptr);
    CurrentModel model("VOXK700_110");
    TOGrOPC* e = GetCurrentGrOPCEncoder();
    ASSERT_NE(e, nullptr);
    // Each faulty case breaks a single rule. "00 0" for instance has the right four characters, so
    // the blank is what gets reported and not the length. A null field means that nothing is
    // reported.
    struct Case {
        const char* what;
        const char* io;
        const char* mask;
        int code;
        const char* field;
    };
    // SymbolOn is empty in every case; SymbolOff as given below.
    const Case cases[] = {
        {"valid", "D1", "0A0f", 0, nullptr},
        {"bit status address", "M1", "0000", kErrIONotWord, "IO"},
        {"five characters", "D1", "00000", kErrStringTooLong, "Mask"},
        {"two characters", "D1", "00", kErrStringTooShort, "Mask"},
        {"a blank", "D1", "00 0", kErrInvalidCharacter, "Mask"},
        {"not hexadecimal", "D1", "ZZZZ", kErrInvalidCharacter, "Mask"},
    };
    for (const Case& c : cases) {
        DGrOPC button;
        kSeriesSetAddress(button.m_IO, c.io);
        button.m_Mask.SetText(c.mask);
        button.m_SymbolOff.SetText("LAMP");
        // Starts at null for each case, so a field left from the case before cannot be mistaken
        // for a finding. EXPECT_STREQ takes two null pointers as equal, which is how the valid
        // case passes.
        const DDataField* field = nullptr;
        EXPECT_EQ(e->Validate(&button, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
    // Nothing is set on this button, neither address nor symbol nor mask, and the blank SymbolOff
    // is the finding that comes back.
    DGrOPC bare;
    const DDataField* field = nullptr;
    EXPECT_EQ(e->Validate(&bare, field), kErrFieldBlank);
    EXPECT_EQ(field, &bare.m_SymbolOff);
    // The codes travel in five digits.
    EXPECT_EQ(e->ValidateCode(99999), 0);
    // 99999 is the largest number five digits can hold; 100000 would need a sixth.
    EXPECT_EQ(e->ValidateCode(100000), kErrValueTooLarge);

    // A file's mask that is not hexadecimal is kept as read and reported.
    DGrOPC loaded;
    // The section names no address. The finding must still be the mask, so the missing address
    // does not get reported ahead of it.
    ASSERT_TRUE(ReadSection(loaded, "[GrOPC]\nMask=ZZZZ\nSymbolOff=LAMP\n"));
    EXPECT_EQ(loaded.m_Mask.GetString(), CString("ZZZZ"));
    EXPECT_EQ(e->Validate(&loaded, field), kErrInvalidCharacter);
    EXPECT_EQ(field, &loaded.m_Mask);
}

TEST(CommandButtonSize, OnlyWhatDiffersFromANewButtonCounts)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_110");
    Terminal* t = GetTerminal();
    TObject* e = t->GetEncoder(kKindGrOPC);
    DGrOPC button;
    // The size of an unchanged button. The overheads are asked from the terminal because they
    // belong to the model.
    const int base = 1 + kSeriesOverheads() + 1;
    EXPECT_EQ(e->GetSize(&button), base);
    button.m_SymbolOff.SetText("PUMP");
    button.m_CodeOff.SetValue(7);
    kSeriesSetAddress(button.m_CommandIO, "D3");
    // The three changed fields add 11 and the size of one address reference. That last part is
    // asked from the terminal, so the sum follows the model.
    EXPECT_EQ(e->GetSize(&button), base + 4 + 3 + 3 + t->GetIORefSize() + 1);
}

// ===== key box of the K600 models

TEST(KeyBoxK600, RowsAreAQuarterOfTheDisplayAndTheRecordHasNoColour)
{
    TextObjectProject project;
    CurrentModel model("VOXK600_610");
    // The numbers below rest on this height: a quarter of 128 is 32 pixels a row, and a new box
    // with 4 positions fills the whole 128.
    ASSERT_EQ(model->GetDisplay()->GetHeight(), 128);
    DGrKeyBox box;
    EXPECT_EQ(box.m_Positions.GetValue(), 4);
    EXPECT_EQ(box.GetWidth(), 41);
    EXPECT_EQ(box.GetHeight(), 128);
    // The third field is the right edge, 0 + 41 - 1 = 40, and the fourth the number of positions.
    // No bottom edge is sent, as the height follows from the positions.
    EXPECT_EQ(fieldsOf(box), (Fields{"0", "0", "40", "4", "0"}));

    struct Case {
        int width, height;
        int positions, rectWidth, rectHeight;
    };
    // Heights snap to rows of 32: 100 gives 3 rows or 96, 20 is raised to one row, and 500 is held
    // at 4 rows or 128. A width of 6 is raised to 10.
    for (const Case& c :
         {Case{41, 100, 3, 41, 96}, Case{41, 20, 1, 41, 32}, Case{41, 500, 4, 41, 128}, Case{6, 64, 2, 10, 64}}) {
        // DRect takes inclusive edges, so a width of 41 runs from 0 to 40.
        box.SetRect(DRect(0, 0, c.width - 1, c.height - 1));
        DRect r;
        box.GetRect(r);
        EXPECT_EQ(box.m_Positions.GetValue(), c.positions) << c.height;
        EXPECT_EQ(r.Width(), c.rectWidth) << c.width;
        EXPECT_EQ(r.Height(), c.rectHeight) << c.height;
    }

    DGrKeyBox back;
    // From x 20 to the right edge 70 is 70 - 20 + 1 = 51 pixels. The empty y and positions leave
    // the values of the new box.
    EXPECT_EQ(kSeriesReadInto(back, Fields{"20", "", "70", "", "5"}), 1);
    EXPECT_EQ(back.m_Positions.GetValue(), 4) << "an empty field keeps the default";
    EXPECT_EQ(back.GetX(), 20);
    EXPECT_EQ(back.GetWidth(), 51);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 5u);
    EXPECT_EQ(kSeriesReadInto(back, Fields{"20", "0", "70"}), 0);

    // The short record above repeated x 20 and right edge 70, so the expected call is the same
    // whether or not those fields were applied before the read failed.
    RecordingDrawing drawing;
    GetCurrentGrKeyBoxEncoder()->Draw(&back);
    EXPECT_EQ(drawing.calls, (Fields{"DrawKeyBoxA(20,0,70,4,0)"}));
}

// ===== numeric table of the K600 models

TEST(NumericTableK600, SizesFromTheResizableFontOrLibraryAAndTheSmallestAcceptedFont)
{
    TextObjectProject project;
    CurrentModel model("VOXK600_610");
    DGrNumericTable table;
    table.m_Font.SetSize("Resizable");
    table.m_Font.SetResizableSize(unsigned(-1), unsigned(-1));
    table.m_Columns.SetValue(3);
    table.m_Rows.SetValue(2);
    table.m_Positions.SetValue(5);
    table.m_TableFrame.SetValue(1);
    ASSERT_TRUE(table.m_Font.IsResizable());
    TOGrNumericTable* e = GetCurrentNumericTableEncoder();
    EXPECT_EQ(e->GetWidth(&table), 172);
    EXPECT_EQ(e->GetHeight(&table), 54);

    // Fixed fonts: library A's box of a value, three pixels between cells.
    table.m_Font.SetSize("8x8");
    // One cell is measured as a text of 5 characters, the table's m_Positions, in one row. The
    // left edge starts at 1, so the right edge x2 is also the width of the cell, and the factor 3
    // below is the number of columns.
    int x1 = 1, y1 = 0, x2 = 0, y2 = 0;
    GetTextBoxMeasure().MeasureTextA(x1, y1, x2, y2, GetTerminal()->GetFontCode(table.m_Font), 5, 1,
                                     table.m_ItemFrame.GetValue() != 0);
    EXPECT_EQ(e->GetWidth(&table), (x2 + 3) * 3 + 1 + 10);

    // Nothing fits a tiny rectangle or one without a width: the smallest
    // size the model takes.
    std::string smallest;
    // Takes the first size in the list that the model accepts, which relies on the list starting
    // with the smallest. The qualified calls ask DFFixedFont itself and pass by any override in
    // DFFont.
    for (int n = 0; n < table.m_Font.DFFixedFont::GetSizeCount() && smallest.empty(); ++n) {
        DFFont f;
        f.SetSize(table.m_Font.DFFixedFont::GetSizeName(n));
        if (GetTerminal()->ValidateFont(f) == 0)
            smallest = s(f.GetSizeText());
    }
    ASSERT_FALSE(smallest.empty());
    // With inclusive edges a right edge of -1 means a width of 0, while the height of 200 would
    // leave room for larger fonts.
    for (const DRect& r : {DRect(0, 0, 1, 1), DRect(0, 0, -1, 200)}) {
        // Set back before each rectangle, so the second one cannot pass merely on the size the
        // first left behind.
        table.m_Font.SetSize("16x16");
        table.SetRect(r);
        EXPECT_EQ(s(table.m_Font.GetSizeText()), smallest);
    }

    RecordingDrawing drawing;
    table.SetX(4);
    e->Draw(&table);
    ASSERT_EQ(drawing.calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix: the call and x
    // 4. The other arguments are left open.
    EXPECT_EQ(drawing.calls[0].rfind("DrawNumericTableA(4,", 0), 0u) << drawing.calls[0];
}

// ===== command prompt of the K300 models

TEST(CmdPromptK300, FixedCostSmallConsoleAndMonochromePreview)
{
    TextObjectProject project;
    for (const char* name : {"VOXK300_400", "VOXK600T_610"}) {
        CurrentModel model(name);
        DGrTCPIPCmdPrompt prompt;
        TOGrTCPIPCmdPrompt* e = GetCurrentTCPIPCmdPromptEncoder();
        EXPECT_EQ(e->GetSize(&prompt), 30) << name;
        // More columns and a first text must leave the cost at 30, since it does not depend on the
        // contents.
        prompt.m_Columns.SetValue(33);
        prompt.m_AccText[0].SetText("dir");
        EXPECT_EQ(e->GetSize(&prompt), 30) << name;
    }
    CurrentModel model("VOXK300_400");
    // The defaults checked below come from the model, so the prompt has to be constructed after
    // the CurrentModel.
    DGrTCPIPCmdPrompt prompt;
    EXPECT_EQ(prompt.m_Rows.GetValue(), 5);
    EXPECT_EQ(prompt.m_Columns.GetValue(), 20);
    EXPECT_EQ(s(prompt.m_Font.GetSizeText()), "6x8");
    EXPECT_EQ(prompt.m_Frame.GetValue(), 1);

    TOGrTCPIPCmdPrompt* e = GetCurrentTCPIPCmdPromptEncoder();
    int x1 = 1, y1 = 0, x2 = 0, y2 = 0;
    // Measured for 20 columns and 5 rows with the frame. The left edge starts at 1 and the top at
    // 0, so with inclusive edges the width is x2 itself and the height y2 + 1.
    GetTextBoxMeasure().MeasureTextA(x1, y1, x2, y2, GetTerminal()->GetFixedFontCode(prompt.m_Font), 20, 5, 1);
    EXPECT_EQ(e->GetWidth(&prompt), x2);
    EXPECT_EQ(e->GetHeight(&prompt), y2 + 1);

    RecordingDrawing drawing;
    e->Draw(&prompt);
    EXPECT_EQ(drawing.calls, (Fields{"DrawCmdPromptA(0,0,\"ping 192.168.1.1\"," +
                                     std::to_string(GetTerminal()->GetFixedFontCode(prompt.m_Font)) + ",5,20,1,1)"}));
}

// ===== message text in colour

TEST(LibTextK700_120z, NewTextsTakeTheModelColoursAndTheFrame)
{
    TextObjectProject project;
    {
        CurrentModel model("VOXK300_100");
        EXPECT_EQ(DGrLibText().m_Frame.GetValue(), 0);
    }
    // The text must be built after this line: the same class starts without a frame on the K300
    // model above and with one here.
    CurrentModel model("VOXK700_200");
    DGrLibText text;
    EXPECT_EQ(text.m_Frame.GetValue(), 1);
    EXPECT_EQ(text.m_BgColor.GetValue(), 7);
    EXPECT_EQ(text.m_TextColor.GetValue(), 0);

    RecordingDrawing drawing;
    TOGrLibText* e = GetCurrentGrLibTextEncoder();
    // Naming the type in the first pair fixes the type of the whole list. The codes are those the
    // drawing call receives for each adjustment.
    for (auto [adjust, code] :
         {std::pair{DFTextAdjust::Right, 2}, {DFTextAdjust::Left, 0}, {DFTextAdjust::Center, 1}}) {
        // The recorder keeps adding calls, so without the clear the count below would be 2 on the
        // second round.
        drawing.calls.clear();
        text.m_Adjust.SetValue(adjust);
        e->Draw(&text);
        ASSERT_EQ(drawing.calls.size(), 1u);
        const std::string expected =
            "DrawLibTextAC(" + std::to_string(text.GetX()) + "," + std::to_string(text.GetY()) + ",0,0," +
            std::to_string(GetTerminal()->GetFontCode(text.m_Font)) + ",1," + std::to_string(code) + ",7,0,";
        // Compares the beginning up to the colours, background 7 and text 0; what follows them in
        // the call is not checked.
        EXPECT_EQ(drawing.calls[0].substr(0, expected.size()), expected);
    }
}
