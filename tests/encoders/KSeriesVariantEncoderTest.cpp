// The command button and the K-series variants of the key box, the
// numeric table, the TCP/IP command prompt and the message text: the class
// each model hands out, the records both ways, the checks, the sizes in
// terminal memory, the rectangle rules and the previews, on the real
// models.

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
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    EXPECT_TRUE(ReceiveText(m, record));
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    EXPECT_NE(e, nullptr);
    return e ? e->Read(&m, &o) : -1;
}

void kSeriesSetAddress(DIOValue& io, const char* text)
{
    CString ignored;
    ASSERT_TRUE(io.AssignText(ignored, text)) << text;
}

std::string s(const CString& text) { return std::string(text.c_str()); }

int kSeriesOverheads()
{
    Terminal* t = GetTerminal();
    return t->GetObjectOverheadA() + t->GetObjectOverheadB();
}

} // namespace

// ===== command button

TEST(CommandButtonRecord, ValuesOfANewButtonGoAsEmptyFields)
{
    TextObjectProject project;
    {
        CurrentModel model("VOXK700_110"); // symbols keep their size
        DGrOPC button(10, 20);
        Fields expected = {"10", "20"};
        expected.resize(12, "");
        expected.push_back("0");
        EXPECT_EQ(fieldsOf(button), expected);
    }
    CurrentModel model("VOXK700_600"); // symbols scale
    DGrOPC button(10, 20);
    button.m_ObjectId.SetValue(33);
    Fields expected = {"10", "20"};
    expected.resize(12, "");
    expected.insert(expected.end(), {"0", "0", "33"});
    EXPECT_EQ(fieldsOf(button), expected);
    DGrOPC back;
    EXPECT_EQ(kSeriesReadInto(back, expected), 1);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 33u);
    EXPECT_EQ(back.GetX(), 10);

    // A changed button: the address with its type code, the mask as a
    // number, a scaled size as edges.
    kSeriesSetAddress(button.m_IO, "D5");
    button.m_Mask.SetText("00ff");
    button.m_CodeOn.SetValue(54321);
    button.m_SymbolOn.SetText("LAMP");
    button.SetXSize(16);
    button.SetYSize(8);
    const Fields sent = fieldsOf(button);
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent[2], s(IOAddressToText(button.m_IO)));
    EXPECT_EQ(sent[3], std::to_string(GetTerminal()->GetIOType(button.m_IO)));
    EXPECT_EQ(sent[5], "LAMP");
    EXPECT_EQ(sent[8], "255");
    EXPECT_EQ(sent[11], "54321");
    EXPECT_EQ(sent[12], "25");
    EXPECT_EQ(sent[13], "27");
    DGrOPC again;
    EXPECT_EQ(kSeriesReadInto(again, sent), 1);
    EXPECT_EQ(again.m_Mask.GetString(), CString("00FF"));
    EXPECT_EQ(again.GetXSize(), 16);
    EXPECT_EQ(fieldsOf(again), sent);

    // A received mask becomes four upper-case digits; a record that ends
    // early is reported.
    Fields mask = expected;
    mask[8] = "31";
    EXPECT_EQ(kSeriesReadInto(again, mask), 1);
    EXPECT_EQ(again.m_Mask.GetString(), CString("001F"));
    EXPECT_EQ(kSeriesReadInto(again, Fields{"1", "2", "", ""}), 0);
}

TEST(CommandButtonChecks, SymbolsAddressesMaskAndCodes)
{
    TextObjectProject project;
    if (!project.Get()->GetSymbolContainer())
        project.Get()->CreateContents(0);
    DSymbol lamp;
    lamp.m_Name.SetText("LAMP");
    lamp.CreateBlankBitmap(8, 8);
    ASSERT_NE(project.Get()->GetSymbolContainer()->AddSymbol(&lamp), nullptr);
    CurrentModel model("VOXK700_110");
    TOGrOPC* e = GetCurrentGrOPCEncoder();
    ASSERT_NE(e, nullptr);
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
        {"bit status address", "M1", "0000", 1012, "IO"},
        {"five characters", "D1", "00000", 1015, "Mask"},
        {"two characters", "D1", "00", 1016, "Mask"},
        {"a blank", "D1", "00 0", 1043, "Mask"},
        {"not hexadecimal", "D1", "ZZZZ", 1043, "Mask"},
    };
    for (const Case& c : cases) {
        DGrOPC button;
        kSeriesSetAddress(button.m_IO, c.io);
        button.m_Mask.SetText(c.mask);
        button.m_SymbolOff.SetText("LAMP");
        const DDataField* field = nullptr;
        EXPECT_EQ(e->Validate(&button, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
    DGrOPC bare;
    const DDataField* field = nullptr;
    EXPECT_EQ(e->Validate(&bare, field), 1040);
    EXPECT_EQ(field, &bare.m_SymbolOff);
    // The codes travel in five digits.
    EXPECT_EQ(e->ValidateCode(99999), 0);
    EXPECT_EQ(e->ValidateCode(100000), 1004);

    // A file's mask that is not hexadecimal is kept as read and reported.
    DGrOPC loaded;
    ASSERT_TRUE(ReadSection(loaded, "[GrOPC]\nMask=ZZZZ\nSymbolOff=LAMP\n"));
    EXPECT_EQ(loaded.m_Mask.GetString(), CString("ZZZZ"));
    EXPECT_EQ(e->Validate(&loaded, field), 1043);
    EXPECT_EQ(field, &loaded.m_Mask);
}

TEST(CommandButtonSize, OnlyWhatDiffersFromANewButtonCounts)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_110");
    Terminal* t = GetTerminal();
    TObject* e = t->GetEncoder(kKindGrOPC);
    DGrOPC button;
    const int base = 1 + kSeriesOverheads() + 1;
    EXPECT_EQ(e->GetSize(&button), base);
    button.m_SymbolOff.SetText("PUMP");
    button.m_CodeOff.SetValue(7);
    kSeriesSetAddress(button.m_CommandIO, "D3");
    EXPECT_EQ(e->GetSize(&button), base + 4 + 3 + 3 + t->GetIORefSize() + 1);
}
