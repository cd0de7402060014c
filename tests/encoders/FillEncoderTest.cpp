// The digital fill and its encoders of the three generations, and the
// analog fill's marker: records, readers, checks, sizes and previews.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrFill.h"
#include "project/DFunc.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrDigFill.h"
#include "terminals/EncoderTable.h"
#include "terminals/Terminal.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FillEncoderCalls = std::vector<std::string>;

// The suffix picks the generation of the encoders; colour stays on unless the caller turns it off,
// as the checks do for "_K300".
GraphicTerminal::Options fillEncoderFamily(const char* suffix, bool color = true)
{
    GraphicTerminal::Options o;
    o.shapeFamily = suffix;
    o.color = color;
    return o;
}

// Goes through the encoder the current terminal has for the object's kind, so the result depends
// on which project was made last. A failed write is noted by EXPECT and the text sent so far still
// comes back for comparison.
std::string fillEncoderWritten(DBase& o)
{
    TransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(GetTerminal()->GetEncoder(o.GetTypeId())->Write(&m, &o), 1);
    return SentText(m);
}

// The record is given without a record code or header. ASSERT_TRUE leaves just this helper, which
// is why it returns void; the calling test then goes on.
void fillEncoderReadInto(DBase& o, const std::string& record)
{
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, record));
    EXPECT_EQ(GetTerminal()->GetEncoder(o.GetTypeId())->Read(&m, &o), 1);
}

// Wraps bare field lines in a section, and the archive has to be moved into that section before
// ReadText can take them. The lines must end with a line feed, or "[End]" would join the last
// field.
void readFields(DBase& o, const char* section, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText(std::string("[") + section + "]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

} // namespace

TEST(DigFillEncoders, RecordsOfTheThreeGenerations)
{
    // The same settings give six, nine and eight fields. Colours 5 and 6 appear in the "_K700"
    // record alone; level 3 and number 9 close both the "_K700" and the "_K300" record and are
    // absent from the first generation's.
    struct Case {
        const char* family;
        const char* record;
    };
    for (const Case& c : {Case{"", "100\n50\nM1\n0\n1\n1\n"}, Case{"_K700", "100\n50\nM1\n0\n1\n5\n6\n3\n9\n"},
                          Case{"_K300", "100\n50\nM1\n0\n1\n1\n3\n9\n"}}) {
        // The project comes before the fill, because a new fill takes its defaults from the
        // project and model that are current.
        GraphicProject project(fillEncoderFamily(c.family));
        DGrDigFill fill;
        fill.SetX(100);
        fill.SetY(50);
        SetAddress(fill.m_IO, "M1");
        fill.m_Pattern.SetValue(DFPattern::Dashed);
        fill.m_Man.SetValue(1);
        fill.m_OnColor.SetValue(5);
        fill.m_OffColor.SetValue(6);
        fill.m_SecurityLevel.SetValue(3);
        fill.m_ObjectId.SetValue(9);
        EXPECT_EQ(std::string(GetTerminal()->GetObjectRecordCode(&fill)), "FI");
        EXPECT_EQ(fillEncoderWritten(fill), c.record) << c.family;

        DGrDigFill back;
        fillEncoderReadInto(back, c.record);
        EXPECT_EQ(back.GetX(), 100) << c.family;
        EXPECT_EQ(back.GetY(), 50) << c.family;
        EXPECT_EQ(back.m_IO, fill.m_IO) << c.family;
        EXPECT_EQ(back.m_Man.GetValue(), 1) << c.family;
        // Writing the fill that was read compares the whole record, which also covers the colours,
        // level and number not compared one by one above.
        EXPECT_EQ(fillEncoderWritten(back), c.record) << c.family;
    }
}

TEST(DigFillEncoders, AK700RecordWithEmptyFieldsKeepsTheDefaults)
{
    GraphicProject project(fillEncoderFamily("_K700"));
    DGrDigFill fill(7, 7);
    fill.m_OnColor.SetValue(9);
    fill.m_OffColor.SetValue(9);
    fill.m_Man.SetValue(1);
    // An empty field does not leave the object's old value in place: Y falls from 7 to 0, the
    // colours from 9 and 9 to 4 and 2, and Man from 1 to 0.
    fillEncoderReadInto(fill, "10\n\nM2\n0\n\n\n\n\n\n");
    EXPECT_EQ(fill.GetX(), 10);
    EXPECT_EQ(fill.GetY(), 0);
    EXPECT_EQ(fill.m_OnColor.GetValue(), 4); // the model's default colours
    EXPECT_EQ(fill.m_OffColor.GetValue(), 2);
    EXPECT_EQ(fill.m_Man.GetValue(), 0);

    // The first generation stores every field as read: an empty address
    // empties the fill's.
    GraphicProject first(fillEncoderFamily(""));
    // Both projects stay alive to the end of the test; the helpers now work with the first
    // generation's encoders, since the later project's terminal is the current one.
    DGrDigFill vox(1, 1);
    SetAddress(vox.m_IO, "M3");
    fillEncoderReadInto(vox, "5\n6\n\n0\n0\n0\n");
    EXPECT_EQ(vox.m_IO.GetText(), CString(""));
}

TEST(DigFillEncoders, ChecksOfTheDigitalFill)
{
    struct Case {
        const char* family;
        bool securityLevels;
        const char* address;
        int onColor, offColor, level;
        int code;
        const char* offending;
    };
    // The limits show in pairs: colour 15 and level 8 pass on "_K700", 16 and 9 do not. When both
    // colours are wrong, OffColor is the one reported. The other two families let 99 and 9
    // through, and an empty address is no error here.
    for (const Case& c : {
             Case{"_K700", true, "D1", 0, 0, 0, kErrIONotBit, "IO"},
             Case{"_K700", true, "M1", 16, 16, 0, kErrIllegalColor, "OffColor"},
             Case{"_K700", true, "M1", 16, 0, 0, kErrIllegalColor, "OnColor"},
             Case{"_K700", true, "M1", 0, 0, 9, kErrIllegalSecurityLevel, "SecurityLevel"},
             Case{"_K700", true, "", 15, 15, 8, 0, ""},
             Case{"", false, "M1", 99, 99, 9, 0, ""},
             Case{"_K300", false, "M1", 99, 99, 9, 0, ""},
         }) {
        // "_K300" runs without colour in this table; with colour on, its OnColor field does refuse
        // 16, as the test of the fields shows.
        GraphicProject project(fillEncoderFamily(c.family, std::string(c.family) != "_K300"));
        if (c.securityLevels)
            project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
        DGrDigFill fill(10, 10);
        SetAddress(fill.m_IO, c.address);
        fill.m_OnColor.SetValue(c.onColor);
        fill.m_OffColor.SetValue(c.offColor);
        fill.m_SecurityLevel.SetValue(c.level);
        const DDataField* offending = nullptr;
        EXPECT_EQ(GetCurrentDigFillEncoder()->Validate(&fill, offending), c.code) << c.family << " " << c.offending;
        // The keyword counts only together with an error code, so a row that passes doesn't depend
        // on what the pointer holds afterwards.
        EXPECT_EQ(std::string(offending && c.code ? offending->GetKeyword() : ""), c.offending) << c.family;
    }

    // An analog fill takes only a word address.
    GraphicProject project(fillEncoderFamily("_K700"));
    DGrAnaFill ana(10, 10);
    SetAddress(ana.m_IO, "M1");
    const DDataField* offending = nullptr;
    EXPECT_EQ(GetCurrentAnaFillEncoder()->Validate(&ana, offending), kErrIONotWord);
    // The field itself accepts an empty address; it is refused, with kErrNoIO, by Verify while a
    // verification run is on.
    DGrDigFill unconnected(10, 10);
    EXPECT_EQ(unconnected.m_IO.IsValid(), 1);
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(unconnected.Verify(nullptr), 0) << "an empty address fails the verification run";
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    // The verification switch outlives this test's objects, so it is turned off again for the
    // tests that follow.
    SetVerifying(0, 1);
}

TEST(DigFillEncoders, FieldsAskTheirGeneration)
{
    struct Case {
        const char* family;
        int pattern, colors;
        int dashedAllowed;
    };
    // "_K300" has both the pattern and the colour fields. Without colour fields, the first
    // generation sets no limit on OnColor, so 16 is in range there.
    for (const Case& c : {Case{"", 1, 0, 1}, Case{"_K700", 0, 1, 1}, Case{"_K300", 1, 1, 1}}) {
        GraphicProject project(fillEncoderFamily(c.family));
        DGrDigFill fill;
        EXPECT_EQ(fill.m_Pattern.IsSupportedByTerminal(), c.pattern) << c.family;
        EXPECT_EQ(fill.m_OnColor.IsSupportedByTerminal(), c.colors) << c.family;
        EXPECT_EQ(fill.m_OffColor.IsSupportedByTerminal(), c.colors) << c.family;
        EXPECT_EQ(fill.m_Pattern.IsAllowed(DFPattern::Dashed), c.dashedAllowed) << c.family; // 1001 passes
        EXPECT_EQ(fill.m_OnColor.IsInRange(16), c.colors ? 0 : 1) << c.family;
    }
}

TEST(DigFillEncoders, ANewFillTakesTheProjectsPatternAndItsModelsColours)
{
    GraphicProject project(fillEncoderFamily("_K700"));
    // Set before the fill is made, since the constructor is what copies the project's pattern. The
    // copy happens even on this model, whose pattern field is not supported.
    project.Get()->m_Pattern.SetValue(DFPattern::Dashed);
    DGrDigFill fill;
    fill.SetX(30);
    fill.SetY(40);
    EXPECT_EQ(fill.m_Pattern.GetValue(), DFPattern::Dashed);
    EXPECT_EQ(fill.GetWidth(), 1);
    EXPECT_EQ(fill.m_OnColor.GetValue(), 4);
    EXPECT_EQ(fill.m_OffColor.GetValue(), 2);
    // The fill is one point wide but is hit up to 2 away on either axis: (32,38) is 2 off both
    // ways, while (33,40) is 3 off in X. The drawing rectangle spans the same 2 around (30,40).
    EXPECT_TRUE(fill.HitTest(32, 38));
    EXPECT_FALSE(fill.HitTest(33, 40));
    DRect d;
    fill.GetDrawRect(d);
    EXPECT_EQ(d, DRect(28, 38, 32, 42));

    GraphicProject first(fillEncoderFamily(""));
    DGrDigFill vox;
    EXPECT_EQ(vox.m_OnColor.GetValue(), 0);
}

TEST(DigFillEncoders, TheK700SizeCountsWhatDiffersFromANewFill)
{
    GraphicProject project(fillEncoderFamily("_K700"));
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    TObject* e = GetTerminal()->GetEncoder(41);
    // A new fill therefore costs 2 + 4 = 6, and a null object is sized like a new one.
    const int overheads = 2 + 2;
    DGrDigFill fill;
    EXPECT_EQ(e->GetSize(&fill), 2 + overheads);
    EXPECT_EQ(e->GetSize(nullptr), 2 + overheads);
    fill.SetX(5);
    EXPECT_EQ(e->GetSize(&fill), 2 + overheads + 3); // coordinate size + 1
    fill.SetY(5);
    EXPECT_EQ(e->GetSize(&fill), 2 + overheads + 6);
    SetAddress(fill.m_IO, "M1");
    fill.m_Man.SetValue(1);
    fill.m_OnColor.SetValue(9);
    fill.m_Pattern.SetValue(DFPattern::Dashed); // no pattern on this model
    fill.m_SecurityLevel.SetValue(2);
    // The address, Man, OnColor and the level together add 4 + 2 + 2 + 2 to the 12 of the moved
    // fill, which makes 22. The pattern adds nothing.
    EXPECT_EQ(e->GetSize(&fill), 2 + overheads + 6 + 4 + 2 + 2 + 2);

    GraphicProject first(fillEncoderFamily(""));
    DGrDigFill vox(5, 5);
    EXPECT_EQ(GetTerminal()->GetEncoder(41)->GetSize(&vox), 9);
}

TEST(DigFillEncoders, TheMarkerLeavesThePointOpen)
{
    // Around the point (10,20) each stroke starts one step off diagonally and ends two steps off.
    // The order of the calls matters, as the lists are compared whole, and "_K700" first puts a
    // pixel at the point itself.
    const FillEncoderCalls strokes[] = {
        {"DrawLineB(9,19,8,18)", "DrawLineB(9,21,8,22)", "DrawLineB(11,19,12,18)", "DrawLineB(11,21,12,22)"},
        {"ScrPutPixel(10,20,0)", "DrawLine(9,19,8,18,0)", "DrawLine(9,21,8,22,0)", "DrawLine(11,19,12,18,0)",
         "DrawLine(11,21,12,22,0)"},
        {"DrawLineA(9,19,8,18,0)", "DrawLineA(9,21,8,22,0)", "DrawLineA(11,19,12,18,0)", "DrawLineA(11,21,12,22,0)"},
    };
    const char* families[] = {"", "_K700", "_K300"};
    for (int i = 0; i < 3; ++i) {
        GraphicProject project(fillEncoderFamily(families[i]));
        DGrDigFill fill;
        fill.SetX(10);
        fill.SetY(20);
        // Made anew in each pass, before Draw, so that its list holds the calls of this one fill.
        RecordingDrawing drawing;
        fill.Draw();
        EXPECT_EQ(drawing.calls, strokes[i]) << families[i];
    }
    GraphicProject project(fillEncoderFamily("_K700"));
    DGrAnaFill ana;
    ana.SetX(10);
    ana.SetY(20);
    RecordingDrawing drawing;
    ana.Draw();
    // The analog fill draws exactly the calls of the digital one on the same model.
    EXPECT_EQ(drawing.calls, strokes[1]);
}

TEST(DigFillEncoders, PrintOutsAndTheFile)
{
    GraphicProject project(fillEncoderFamily(""));
    DGrDigFill fill(10, 20);
    SetAddress(fill.m_IO, "M1");
    fill.m_Man.SetValue(1);
    // A value set on a field this model lacks: it must not reach the file, and it must not matter
    // to IsEqual either, for the fill read back has not received the 3.
    fill.m_OnColor.SetValue(3);
    const std::string text = WrittenFields(fill);
    EXPECT_TRUE(Contains(text, "Pattern=Solid\nMan=TRUE\n")) << text;
    EXPECT_FALSE(Contains(text, "OnColor=")) << "no colours on this model";
    DGrDigFill back;
    readFields(back, "GrDigFill", text);
    EXPECT_EQ(back.IsEqual(&fill), 1);
    EXPECT_EQ(WrittenFields(back), text);
}
