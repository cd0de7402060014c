// The K700 and K300 diagram encoders on the real models: their records
// both ways, the checks, the size against a new diagram, the fitting with
// the rendering's layout standing in as a double, the previews, and the
// K900 record built on the K700 one.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrDiagram.h"

#include "screenobjects/DGrDiagram.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a text
// that does not parse fails the test without stopping the caller.
void kDiagramSetAddress(DIOValue& io, const char* text)
{
    CString ignored;
    ASSERT_TRUE(io.AssignText(ignored, text)) << text;
}

// Reads the current terminal, so a CurrentModel must be in place before the call. The size tests
// add 2 to this sum to get the size of an unchanged diagram.
int kDiagramOverheads()
{
    Terminal* t = GetTerminal();
    return t->GetObjectOverheadA() + t->GetObjectOverheadB();
}

} // namespace

// ===== diagram

TEST(KSeriesDiagram, TheK700RecordCarriesTheLookAndTheK300OneTheObjectNumber)
{
    TextObjectProject project;
    {
        CurrentModel model("VOXK700_100");
        // Built after the model is chosen, because the defaults depend on it: the frame is 1 here
        // and 0 under the K300 below.
        DGrDiagram diagram;
        EXPECT_EQ(diagram.m_Frame.GetValue(), 1);
        EXPECT_EQ(diagram.m_Grid.GetValue(), 1);
        diagram.m_ObjectId.SetValue(77);
        diagram.m_ValueForm[0].SetValue(DGrDiagram::Bar);
        const Fields sent = fieldsOf(diagram);
        ASSERT_EQ(sent.size(), 23u);
        EXPECT_EQ(sent[16], "1") << "Bar";
        EXPECT_EQ(sent[17], "1") << "Frame";
        EXPECT_EQ(sent[21], "1") << "Grid";
        EXPECT_EQ(std::find(sent.begin(), sent.end(), "77"), sent.end()) << "no object number";

        // Read into a changed diagram: every field comes back.
        DGrDiagram back;
        // These values are set first so that the reader has to overwrite them. The grid, for one,
        // is 0 here and 1 in the record, so a field the reader skipped would show in the
        // comparison.
        back.m_Grid.SetValue(0);
        back.m_BgColor.SetValue(3);
        back.SetX(40);
        readInto(back, sent);
        // Both sides are compared as written records, so this covers only what the K700 record
        // carries; the object number 77 is not part of it.
        EXPECT_EQ(fieldsOf(back), sent);
    }
    CurrentModel model("VOXK300_100");
    DGrDiagram diagram;
    EXPECT_EQ(diagram.m_Frame.GetValue(), 0);
    diagram.m_ObjectId.SetValue(77);
    const Fields sent = fieldsOf(diagram);
    ASSERT_EQ(sent.size(), 19u);
    EXPECT_EQ(sent[16], "0") << "Line";
    EXPECT_EQ(sent[17], "0") << "Frame";
    EXPECT_EQ(sent[18], "77");

    // A received form code other than 1 is a line; empty fields keep the
    // defaults.
    Fields received(19, "");
    received[0] = "12";
    received[16] = "5";
    received[18] = "9";
    DGrDiagram back;
    // Bar is set beforehand so that the Line expected below can only come from the reader, not
    // from the new diagram's own default.
    back.m_ValueForm[0].SetValue(DGrDiagram::Bar);
    back.m_RegCount[0].SetValue(3);
    readInto(back, received);
    EXPECT_EQ(back.GetX(), 12);
    // Only x arrives, and the width still equals that of the untouched diagram: the box moves to
    // 12 instead of losing columns on its left.
    EXPECT_EQ(back.GetWidth(), diagram.GetWidth());
    EXPECT_EQ(back.m_ValueForm[0].GetValue(), int(DGrDiagram::Line));
    // The count held 3 before the read; the empty field puts back the default of 10 instead of
    // leaving the old value.
    EXPECT_EQ(back.m_RegCount[0].GetValue(), 10);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 9u);
}

TEST(KSeriesDiagram, ChecksOfTheCurveAndTheFieldsTheModelHas)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    TOGrDiagram* e = GetCurrentDiagramEncoder();
    ASSERT_NE(e, nullptr);
    DGrDiagram diagram;
    kDiagramSetAddress(diagram.m_XIO[0], "D10");
    kDiagramSetAddress(diagram.m_YIO[0], "D20");
    // Verify reports through this reference which field failed. The checks below compare
    // addresses, so it must point at the diagram's own member, not at a copy.
    const DDataField* field = nullptr;
    EXPECT_EQ(e->Verify(&diagram, field), 0);

    diagram.m_RegCount[0].SetValue(0);
    EXPECT_EQ(e->Verify(&diagram, field), kErrValueTooSmall);
    EXPECT_EQ(field, &diagram.m_RegCount[0]);
    // A valid count again, so that the next error can only come from the address.
    diagram.m_RegCount[0].SetValue(4);
    kDiagramSetAddress(diagram.m_XIO[0], "LD10");
    EXPECT_EQ(e->Verify(&diagram, field), kErrDoubleWordUnsupported);
    EXPECT_EQ(field, &diagram.m_XIO[0]);

    EXPECT_TRUE(diagram.m_Grid.IsSupportedByTerminal());
    EXPECT_FALSE(diagram.m_Man[0].IsSupportedByTerminal());
    CurrentModel k300("VOXK300_100");
    EXPECT_FALSE(DGrDiagram().m_Grid.IsSupportedByTerminal());
    EXPECT_FALSE(DGrDiagram().m_BgColor.IsSupportedByTerminal());
    EXPECT_TRUE(DGrDiagram().m_Frame.IsSupportedByTerminal());
}

TEST(KSeriesDiagram, TheSizeCountsWhatDiffersFromANewDiagram)
{
    TextObjectProject project;
    for (const char* name : {"VOXK700_100", "VOXK300_100"}) {
        CurrentModel model(name);
        Terminal* t = GetTerminal();
        DGrDiagram diagram;
        TObject* e = t->GetEncoder(kKindGrDiagram);
        EXPECT_EQ(e->GetSize(&diagram), 2 + kDiagramOverheads()) << name;
        // The left edge alone: the right one stays.
        diagram.DGrDynFontFreeSize::SetRect(
            DRect(diagram.GetX() + 5, diagram.GetY(), diagram.GetRight(), diagram.GetBottom()));
        // Moving one edge costs one coordinate plus 1. The rectangle was set through the base
        // class by a qualified call, which bypasses the diagram's own SetRect and its fitting; a
        // fitted rectangle could change other edges too and spoil the sum.
        EXPECT_EQ(e->GetSize(&diagram), 2 + kDiagramOverheads() + t->GetCoordinateSize() + 1) << name;
        diagram.m_YMaxValue.SetValue(50);
        diagram.m_ValueForm[0].SetValue(DGrDiagram::Bar);
        // The maximum goes from 100 to 50 and the form from Line to Bar; these two differences add
        // 5 + 2 on top of the moved edge.
        EXPECT_EQ(e->GetSize(&diagram), 2 + kDiagramOverheads() + t->GetCoordinateSize() + 1 + 5 + 2) << name;
    }
}

TEST(KSeriesDiagram, FittingRaisesTheSizeMovesOntoTheDisplayAndGrowsTheCurveArea)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    const int W = model->GetDisplay()->GetWidth(), H = model->GetDisplay()->GetHeight();
    RecordingDrawing drawing;
    // The plot area is inverted until the rectangle is 40 high.
    drawing.onLayout = [&](int, int y1, int, int y2) {
        // The area is stored as top, left, bottom, right. For rows 5 to 34 this gives top 25 and
        // bottom 14, which is 11 short, so the next try ends at row 45. There top and bottom are
        // both 25, the layout is accepted, and the height is 45 - 5 + 1 = 41.
        drawing.areaAC[0] = y1 + 20, drawing.areaAC[1] = 0, drawing.areaAC[3] = 10;
        drawing.areaAC[2] = y2 - 20;
    };
    DGrDiagram diagram;
    diagram.SetRect(DRect(W - 10, 5, W + 9, 14)); // 20 x 10, past the right edge
    ASSERT_GE(drawing.calls.size(), 2u);
    // 30 x 30 and inside the display before the first layout.
    EXPECT_EQ(drawing.calls[0],
              "LayoutDiagramAC(0,100,20,0,100,20,5," + std::to_string(W - 30) + ",34," + std::to_string(W - 1) + ",1)");
    // Grown by what the area lacked: 11 rows.
    EXPECT_EQ(drawing.calls[1],
              "LayoutDiagramAC(0,100,20,0,100,20,5," + std::to_string(W - 30) + ",45," + std::to_string(W - 1) + ",1)");
    EXPECT_EQ(diagram.GetX(), W - 30);
    EXPECT_EQ(diagram.GetWidth(), 30);
    EXPECT_EQ(diagram.GetHeight(), 41);

    // A layout that never succeeds within the display keeps the diagram.
    drawing.onLayout = [&](int, int, int, int) { drawing.areaAC[0] = 1, drawing.areaAC[2] = 0; };
    diagram.SetRect(DRect(0, H - 40, 50, H - 1));
    // The left edge is still the one from the first fitting, not the 0 just asked for: a failed
    // fitting leaves the old position in place.
    EXPECT_EQ(diagram.GetX(), W - 30);
}

TEST(KSeriesDiagram, PreviewsInColourAndMonochromeAndZeroStepsDrawNothing)
{
    TextObjectProject project;
    RecordingDrawing drawing;
    // Order is top, left, bottom, right, while the drawing calls take left, top, right, bottom; 5,
    // 25, 40, 90 therefore shows up as 25,5,90,40 in the expected texts.
    drawing.areaAC[0] = 5, drawing.areaAC[1] = 25, drawing.areaAC[2] = 40, drawing.areaAC[3] = 90;
    drawing.layoutFont = 2;
    {
        CurrentModel model("VOXK700_100");
        DGrDiagram diagram;
        // The qualified call sets the box without fitting it, so the two calls counted below, one
        // layout and one drawing, both come from Draw.
        diagram.DGrDynFontFreeSize::SetRect(DRect(0, 0, 99, 49));
        GetCurrentDiagramEncoder()->Draw(&diagram);
        ASSERT_EQ(drawing.calls.size(), 2u);
        EXPECT_EQ(drawing.calls[1], "DrawDiagramAC(0,0,99,49,25,5,90,40,0,100,20,10,0,100,20,10,1," +
                                        std::to_string(diagram.m_BgColor.GetValue()) + "," +
                                        std::to_string(diagram.m_ScaleColor.GetValue()) + ",2,1," +
                                        std::to_string(diagram.m_GridColor.GetValue()) + ")");
        EXPECT_EQ(GetTerminal()->GetFontCode(diagram.m_Font), 2) << "the label font is kept";
    }
    drawing.calls.clear();
    CurrentModel model("VOXK300_100");
    DGrDiagram diagram;
    diagram.DGrDynFontFreeSize::SetRect(DRect(0, 0, 99, 49));
    GetCurrentDiagramEncoder()->Draw(&diagram);
    ASSERT_EQ(drawing.calls.size(), 2u);
    EXPECT_EQ(drawing.calls[0].rfind("LayoutDiagramA(", 0), 0u);
    EXPECT_EQ(drawing.calls[1], "DrawDiagramA(0,0,99,49,25,5,90,40,0,100,20,10,0,100,20,10,0,2)");

    // Ranges and steps the library would divide by: neither the preview
    // nor the fitting asks it.
    const auto zero = [](DGrDiagram& d) { d.m_YScaleDiv.SetValue(0); };
    // The minimum is 0 by default, so a maximum of 0 leaves a range of no length.
    const auto empty = [](DGrDiagram& d) { d.m_XMaxValue.SetValue(0); };
    const auto noTic = [](DGrDiagram& d) { d.m_XScaleTic.SetValue(0); };
    // Not zero, but a range of 100 in steps of 1e-9 would mean 100,000,000,000 tics.
    const auto dense = [](DGrDiagram& d) { d.m_YScaleTic.SetValue(1e-9); };
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // four have different types and the list has no common one to deduce.
    for (auto change : {+zero, +empty, +noTic, +dense}) {
        drawing.calls.clear();
        DGrDiagram bad;
        change(bad);
        GetCurrentDiagramEncoder()->Draw(&bad);
        bad.SetRect(DRect(10, 10, 20, 20));
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(drawing.calls.empty()) << drawing.calls.front();
        // The 11 x 11 rectangle is still raised to the smallest size, though no layout was asked
        // for.
        EXPECT_EQ(bad.GetWidth(), 30);
    }
}

TEST(KSeriesDiagram, TheK900RecordIsTheK700OneWithTheOperatorFields)
{
    TextObjectProject project;
    CurrentModel model("VOXK900_100");
    TOGrDiagram_K900 e(GetTerminal());
    // Both encoders are built on the same K900 terminal, so a difference between the records comes
    // from the encoder class and not from the model.
    TOGrDiagram_K700 k700(GetTerminal());
    DGrDiagram diagram;
    e.SetDefaults(&diagram);
    diagram.m_GraphName[1].SetText("Flow");
    diagram.m_ObjectId.SetValue(12);
    RecordingTransferMessage m, k700m;
    m.BeginMessage(TC_SU);
    k700m.BeginMessage(TC_SU);
    ASSERT_EQ(e.Write(&m, &diagram), 1);
    ASSERT_EQ(k700.Write(&k700m, &diagram), 1);
    ASSERT_EQ(m.fields.size(), 23u + 15u);
    EXPECT_EQ(Fields(m.fields.begin(), m.fields.begin() + 23), k700m.fields);
    // Fields 35 and 36 hold the names of the first and second curve; the object number closes the
    // record at 37.
    EXPECT_EQ(m.fields[36], "Flow");
    EXPECT_EQ(m.fields[37], "12");
}

TEST(KSeriesDiagram, EveryModelThatNamesADiagramEncoderGetsIt)
{
    TextObjectProject project;
    // Classes the factory lacks come out as test encoders.
    MakeUnknownEncodersAsTestEncoders();
    int named = 0;
    for (int id : kCreatedIds) {
        auto t = ModelOfId(id);
        ASSERT_NE(t, nullptr) << id;
        TObject* encoder = t->GetGrDiagramEncoder();
        if (!encoder)
            continue;
        ++named;
        // A test encoder is no TOGrDiagram, so the cast fails for a class the factory lacks and
        // the message names it.
        EXPECT_NE(dynamic_cast<TOGrDiagram*>(encoder), nullptr)
            << ModelClassOf(*t) << " names " << EncoderClassOf(encoder) << ", which the factory lacks";
    }
    // The fallback is global state; it is removed here so that later tests do not get test
    // encoders.
    SetFallbackEncoderFactory(nullptr);
    // Models without a diagram are skipped above, so this lower bound keeps the loop from passing
    // without having checked much.
    EXPECT_GT(named, 34);
}

TEST(KSeriesDiagram, TheFourHundredLineHasTwoNamedCurvesWithoutTheOperatorFields)
{
    TextObjectProject project;
    for (const char* model : {"VOXK700_400", "VOXK910_400", "VOXK900_100"}) {
        CurrentModel current(model);
        TOGrDiagram* e = GetCurrentDiagramEncoder();
        ASSERT_NE(e, nullptr) << model;
        // 1 only for the K900. It is an int so that it compares directly with what the encoder's
        // queries return.
        const int operatorFields = std::string(model) == "VOXK900_100";
        EXPECT_EQ(e->IsYEditStepSupported(), operatorFields) << model;
        EXPECT_EQ(e->IsXEditStepSupported(), operatorFields) << model;
        EXPECT_EQ(e->IsCurrentCurveIOSupported(), operatorFields) << model;
        EXPECT_EQ(e->IsCurrentCursorIOSupported(), operatorFields) << model;
        EXPECT_EQ(e->IsManSupported(), operatorFields) << model;
        EXPECT_EQ(e->IsGraphNameSupported(), 1) << model;
        EXPECT_EQ(e->IsCurveThicknessSupported(), 1) << model;
        EXPECT_EQ(e->GetCurveCount(), 2) << model;

        DGrDiagram diagram;
        EXPECT_EQ(diagram.m_Man[0].IsSupportedByTerminal(), operatorFields != 0) << model;
        EXPECT_TRUE(diagram.m_GraphName[1].IsSupportedByTerminal()) << model;
        for (int curve : {0, 1}) {
            kDiagramSetAddress(diagram.m_XIO[curve], "D10");
            kDiagramSetAddress(diagram.m_YIO[curve], "D20");
        }
        diagram.m_RegCount[1].SetValue(5);
        const DDataField* field = nullptr;
        EXPECT_EQ(e->Verify(&diagram, field), 0) << model;
        // The second curve is checked too; the edit step only where the
        // operator fields are.
        diagram.m_XEditStep.SetValue(0);
        EXPECT_EQ(e->Verify(&diagram, field), operatorFields ? kErrValueTooSmall : 0) << model;
        // The edit step is made valid again, since on the K900 it would otherwise still be an
        // error of its own next to the count.
        diagram.m_XEditStep.SetValue(10);
        diagram.m_RegCount[1].SetValue(0);
        EXPECT_EQ(e->Verify(&diagram, field), kErrValueTooSmall) << model;
        EXPECT_EQ(field, &diagram.m_RegCount[1]) << model;
        diagram.m_RegCount[1].SetValue(5);
        diagram.m_GraphName[0].SetText(std::string(41, 'n').c_str());
        EXPECT_EQ(e->Verify(&diagram, field), kErrStringTooLong) << model;
        EXPECT_EQ(field, &diagram.m_GraphName[0]) << model;
        diagram.m_GraphName[0].SetText("Flow");

        // The K700 record with the fifteen operator fields behind it.
        RecordingTransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(e->Write(&m, &diagram), 1) << model;
        // The length is 38 on all three models: the fields a model does not support still take
        // their places, which keeps the names at 35 and 36.
        EXPECT_EQ(m.fields.size(), 23u + 15u) << model;
        EXPECT_EQ(m.fields[36], "");
        EXPECT_EQ(m.fields[35], "Flow");
    }
}
