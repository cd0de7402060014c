// The encoders of the XY diagram, the numeric table, the TCP/IP command
// prompt and the system monitor: the class each model hands out, their
// records written and read back, their sizes in terminal memory, their
// previews, and the fitting of a placed diagram with the rendering's
// layout standing in as a double.

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrDiagram.h"
#include "encoders/TOGrNumericTable.h"
#include "encoders/TOGrSysMonitor.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"
#include "project/DProp.h"
#include "render/ScreenDrawing.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "tests/screenobjects/ConsoleProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/FakeRenderModel.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using Fields = std::vector<std::string>;

namespace {

// The fields an encoder writes for the object into an empty message.
Fields diagramTableEncoderFieldsOf(DBase& o, TObject* e = nullptr)
{
    // Callers pass an encoder only to test one the terminal would not hand out; otherwise the
    // object's own type id picks it from the current terminal, so a project must be in place
    // first.
    e = e ? e : GetTerminal()->GetEncoder(o.GetTypeId());
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_NE(e, nullptr);
    // A missing encoder counts as the answer 0, so the test fails here instead of calling through
    // a null pointer.
    EXPECT_EQ(e ? e->Write(&m, &o) : 0, 1);
    return m.fields;
}

// Reads the fields into the object through its encoder; the reader's
// answer.
int diagramTableEncoderReadInto(DBase& o, const Fields& fields)
{
    // Every field ends in a newline, the last one too, so an empty field still arrives as an empty
    // line and the field count is kept.
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    EXPECT_TRUE(ReceiveText(m, record));
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    EXPECT_NE(e, nullptr);
    // -1 marks a missing encoder and stays distinct from the answers the tests look for, 1 for a
    // record taken and 0 for one refused.
    return e ? e->Read(&m, &o) : -1;
}

// The console project with the program's own encoder classes.
ConsoleOptions realClasses(int width = 320, int height = 240)
{
    // The options only name the encoder classes. They take effect when a ConsoleProject is built
    // from them, so a test changes its copy before that.
    ConsoleOptions o;
    o.width = width;
    o.height = height;
    o.diagram = "TOGrDiagram";
    o.numericTable = "TOGrNumericTable";
    o.sysMonitor = "TOGrSysMonitor";
    o.prompt = "TOGrTCPIPCmdPrompt";
    return o;
}

// The sum of the terminal's two object overheads, which every expected object size below contains.
// It is read from the current terminal on each call, as it belongs to the project in place.
int overheads()
{
    Terminal* t = GetTerminal();
    return t->GetObjectOverheadA() + t->GetObjectOverheadB();
}

} // namespace

// ===== the classes of the models

TEST(DiagramTableModels, EveryModelHandsOutTheClassOfItsTable)
{
    // The registration is checked by itself first, because the comparison per model below accepts
    // "none" for a class that has no factory.
    for (const char* name : {"TOGrDiagram", "TOGrDiagram_K700", "TOGrDiagram_K300", "TOGrNumericTable",
                             "TOGrNumericTable_K600", "TOGrTCPIPCmdPrompt", "TOGrTCPIPCmdPrompt_K300", "TOGrSysMonitor",
                             "TOGrSysMonitor_K910_400", "TOGrSysMonitor_K610_600"})
        EXPECT_TRUE(HasEncoderFactory(name)) << name;
    // A class without a factory is expected as "none", the same text a model gives when it hands
    // out no encoder. A missing registration is thus reported once above and not again for each
    // model.
    auto expected = [](const std::string& name) { return HasEncoderFactory(name.c_str()) ? name : "none"; };

    using Models = std::vector<std::string>;
    // The lists group models by the encoder classes they share, not strictly by name: this one
    // also holds K410 and K615 models.
    const Models k610 = {"VOXK410_620",         "VOXK410PORTRAIT_620", "VOXK610_600", "VOXK610_610",
                         "VOXK610PORTRAIT_600", "VOXK610PORTRAIT_610", "VOXK615_600", "VOXK615_610",
                         "VOXK615PORTRAIT_600", "VOXK615PORTRAIT_610"};
    const Models k700 = {"VOXK700_400", "VOXK700_500", "VOXK700_600", "VOXK700_610"};
    const Models k710 = {"VOXK710_400", "VOXK710_500", "VOXK710_600", "VOXK710_610"};
    const Models k900 = {"VOXK900_400", "VOXK900_410",    "VOXK900_500",    "VOXK900_600",   "VOXK900_610",
                         "VOXK900_VT",  "VOXK900_VT_500", "VOXK900_VT_600", "VOXK900_VT_610"};
    const Models k910 = {"VOXK910_400", "VOXK910_500",     "VOXK910_600",
                         "VOXK910_610", "VOXK910WEMO_600", "VOXK910WEMO_610"};
    const Models k600 = {"VOXK600_400", "VOXK600_500", "VOXK600_600", "VOXK600_610", "VOXK600T_600", "VOXK600T_610"};
    const Models k300 = {"VOXK300_400", "VOXK300_500", "VOXK300_510", "VOXK300_600", "VOXK300_610"};
    // Each argument is a whole list, and a braced set of names can stand among them, which lets a
    // row add single models such as VOXK900_100 to the groups.
    auto join = [](std::initializer_list<Models> lists) {
        Models all;
        for (const Models& l : lists)
            all.insert(all.end(), l.begin(), l.end());
        return all;
    };

    // One object kind with the models expected for each encoder class. A model missing from all
    // its lists is expected to have no encoder of that kind, the diagram excepted.
    struct Kind {
        int kind;
        std::map<std::string, Models> classes;
    };
    const Kind kinds[] = {
        {kKindGrNumericTable,
         {{"TOGrNumericTable", join({k610, k700, k710, k900, k910, {"VOXK700_200", "VOXK710_200", "VOXK900_100"}})},
          {"TOGrNumericTable_K600", k600}}},
        {kKindGrTCPIPCmdPrompt,
         {{"TOGrTCPIPCmdPrompt", join({k610, k700, k710, k900, k910})},
          {"TOGrTCPIPCmdPrompt_K300", join({k300, k600})}}},
        {kKindGrSysMonitor,
         {{"TOGrSysMonitor", join({k700, k900, {"VOXK900_100"}})},
          {"TOGrSysMonitor_K910_400", join({k710, k910})},
          {"TOGrSysMonitor_K610_600", k610}}},
        {kKindGrDiagram,
         {{"TOGrDiagram", {"VOX90_110"}},
          {"TOGrDiagram_K700",
           {"VOXK700_100", "VOXK700_110", "VOXK700_120", "VOXK700_120z", "VOXK700_121p", "VOXK700_200", "VOXK710_110",
            "VOXK710_120", "VOXK710_200"}},
          {"TOGrDiagram_K300", join({k300, k600, {"TALVEN30_100", "VOXK300_100", "VOXK300_110"}})}}},
    };
    const std::vector<std::string> models = EveryModelClass();
    for (const Kind& k : kinds) {
        // The table is turned round, from class to models into model to class, so that the loop
        // over all models can look each one up.
        std::map<std::string, std::string> classOf;
        for (const auto& [name, list] : k.classes)
            for (const std::string& m : list) {
                // The insertion fails when a model stands under two classes of the same kind,
                // which would make the expectation ambiguous.
                EXPECT_TRUE(classOf.emplace(m, name).second) << m;
                // The loop below walks only the known models, so a misspelt name in the table
                // would never be compared if it were not caught here.
                EXPECT_NE(std::find(models.begin(), models.end(), m), models.end()) << m;
            }
        // Walking every model rather than the table also covers the models that must not offer
        // this kind at all.
        for (const std::string& name : models) {
            auto it = classOf.find(name);
            std::unique_ptr<Terminal> t = ModelOfClass(name);
            ASSERT_NE(t, nullptr) << name;
            const std::string got = EncoderClassOf(*t, k.kind);
            if (it != classOf.end()) {
                EXPECT_EQ(got, expected(it->second)) << name << " kind " << k.kind;
            } else if (k.kind != kKindGrDiagram) { // the two-curve diagram classes come later
                EXPECT_EQ(got, "none") << name << " kind " << k.kind;
            }
        }
    }
}

// ===== system monitor

TEST(SysMonitorEncoder, TheRecordSendsOnlyWhatDiffersFromANewMonitor)
{
    ConsoleProject project(realClasses());
    DGrSysMonitor monitor;
    // A new monitor still sends all 15 fields, each one empty: the positions in the record are
    // fixed and an unchanged value leaves its place blank.
    EXPECT_EQ(diagramTableEncoderFieldsOf(monitor), Fields(15, ""));
    EXPECT_EQ(GetTerminal()->GetEncoder(kKindGrSysMonitor)->GetSize(&monitor), 1 + overheads() + 1);

    monitor.m_BgColor.SetValue(3);
    monitor.m_TextColor.SetValue(12);
    monitor.SetX(10);
    Fields expected(15, "");
    expected[5] = expected[14] = "3"; // the background twice
    expected[6] = "12";
    expected[10] = "10";
    // The edge is inclusive: x 10 and width 292 give 10 + 292 - 1 = 301. SetX moves the object
    // without changing its width, so the right edge differs from the default as well.
    expected[12] = std::to_string(10 + 292 - 1); // the right edge moved with it
    EXPECT_EQ(diagramTableEncoderFieldsOf(monitor), expected);
    // The sum is four more than for the new monitor above.
    EXPECT_EQ(GetTerminal()->GetEncoder(kKindGrSysMonitor)->GetSize(&monitor), 3 + 2 + overheads() + 1);
}

TEST(SysMonitorEncoder, TheReaderTakesTheColoursOnlyAndNeedsTenFields)
{
    ConsoleProject project(realClasses());
    DGrSysMonitor monitor;
    monitor.SetX(50);
    monitor.m_TextColor.SetValue(1);
    // Field 5 carries the background 6, repeated in field 14, and field 6, the text colour, is
    // empty. Fields 10 to 13 hold a rectangle that the reader must ignore: the monitor ends at 0,0
    // with its default extent, neither at 40,30 nor at the 50 set before.
    Fields received = {"", "", "", "", "", "6", "", "", "", "", "40", "30", "100", "90", "6"};
    EXPECT_EQ(diagramTableEncoderReadInto(monitor, received), 1);
    EXPECT_EQ(monitor.m_BgColor.GetValue(), 6);
    EXPECT_EQ(monitor.m_TextColor.GetValue(), 4) << "an empty field keeps the default";
    EXPECT_EQ(monitor.GetX(), 0);
    EXPECT_EQ(monitor.GetY(), 0);
    EXPECT_EQ(monitor.GetWidth(), 292);
    EXPECT_EQ(monitor.GetHeight(), 239);

    // Ten fields are enough although the writer sends 15, since the colours stand at 5 and 6. With
    // nine the reader answers 0.
    EXPECT_EQ(diagramTableEncoderReadInto(monitor, Fields(10, "")), 1);
    EXPECT_EQ(diagramTableEncoderReadInto(monitor, Fields(9, "")), 0);
}

TEST(SysMonitorEncoder, EachVariantDrawsItsFrameStyleAndMargin)
{
    struct Case {
        const char* encoder;
        std::string call;
    };
    // Two arguments tell the variants apart, the third and the last: 2 and 28, 1 and 43, 1 and 28.
    // Neither alone would do, because the K610_600 class shares one of them with each of the other
    // two.
    for (const Case& c : {Case{"TOGrSysMonitor", "DrawSystemMonitorFrame(0,0,2,9,4,33,\"Hello\",1,28)"},
                          Case{"TOGrSysMonitor_K910_400", "DrawSystemMonitorFrame(0,0,1,9,4,33,\"Hello\",1,43)"},
                          Case{"TOGrSysMonitor_K610_600", "DrawSystemMonitorFrame(0,0,1,9,4,33,\"Hello\",1,28)"}}) {
        ConsoleOptions options = realClasses();
        options.sysMonitor = c.encoder;
        // The encoder class is fixed when the project is built, so each case needs a project of
        // its own, and the recording has to exist before Draw is called.
        ConsoleProject project(options);
        DGrSysMonitor monitor;
        RecordingDrawing drawing;
        GetCurrentSysMonitorEncoder()->Draw(&monitor);
        EXPECT_EQ(drawing.calls, Fields{c.call}) << c.encoder;
    }
}

// ===== TCP/IP command prompt

TEST(TCPIPCmdPromptEncoder, TheRecordRoundTripsAndEmptyFieldsKeepTheDefaults)
{
    {
        // Without a colour display the colours neither travel nor are read.
        ConsoleOptions mono = realClasses();
        // The project lives in its own block so that it is gone before the colour project below is
        // set up. Its record has 12 fields, two fewer than the 14 with colours.
        mono.color = false;
        ConsoleProject monoProject(mono);
        DGrTCPIPCmdPrompt plain;
        EXPECT_EQ(diagramTableEncoderFieldsOf(plain).size(), 12u);
    }
    ConsoleOptions options = realClasses();
    options.touchScreen = true;
    ConsoleProject project(options);
    DGrTCPIPCmdPrompt prompt;
    prompt.SetX(12);
    prompt.SetY(34);
    prompt.m_Rows.SetValue(6);
    prompt.m_Columns.SetValue(30);
    prompt.m_BgColor.SetValue(2);
    prompt.m_TextColor.SetValue(15);
    prompt.m_AccText[1].SetText("ping");
    const Fields sent = diagramTableEncoderFieldsOf(prompt);
    ASSERT_EQ(sent.size(), 14u);
    // The record opens with x, y, rows and columns.
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 4), (Fields{"12", "34", "6", "30"}));
    EXPECT_EQ(sent[4], "1"); // the 6x8 font of a 320-pixel display
    // Fields 6 and 7 are the background and the text colour, the pair that is left out without a
    // colour display.
    EXPECT_EQ(Fields(sent.begin() + 6, sent.begin() + 9), (Fields{"2", "15", "1"}));
    EXPECT_EQ(sent[10], "ping");

    DGrTCPIPCmdPrompt back;
    back.m_Rows.SetValue(3); // the reader starts from the defaults
    EXPECT_EQ(diagramTableEncoderReadInto(back, sent), 1);
    // Writing the copy again compares all 14 fields at once, including those the test does not set
    // by name.
    EXPECT_EQ(diagramTableEncoderFieldsOf(back), sent);

    Fields blankColours = sent;
    // Field 2 is the row count, 6 and 7 are the colours. After the read the rows are 10 and the
    // colours 9 and 4, the values of a new prompt; the background 1 set beforehand does not
    // survive.
    blankColours[2] = blankColours[6] = blankColours[7] = "";
    DGrTCPIPCmdPrompt partial;
    partial.m_BgColor.SetValue(1);
    EXPECT_EQ(diagramTableEncoderReadInto(partial, blankColours), 1);
    EXPECT_EQ(partial.m_Rows.GetValue(), 10);
    EXPECT_EQ(partial.m_BgColor.GetValue(), 9);
    EXPECT_EQ(partial.m_TextColor.GetValue(), 4);
}

TEST(TCPIPCmdPromptEncoder, TheSizeCountsWhatDiffersAndDrawsWithTheTouchFlag)
{
    ConsoleOptions options = realClasses();
    options.touchScreen = true;
    ConsoleProject project(options);
    TObject* e = GetTerminal()->GetEncoder(kKindGrTCPIPCmdPrompt);
    DGrTCPIPCmdPrompt prompt;
    const int base = e->GetSize(&prompt);
    EXPECT_EQ(base, 1 + overheads() + 1);
    // Asked without an object, the encoder gives the same total as for an unchanged prompt.
    EXPECT_EQ(e->GetSize(nullptr), 2 + overheads());
    prompt.m_AccText[0].SetText("route");
    // The five letters of the text cost eight, three more than its length.
    EXPECT_EQ(e->GetSize(&prompt), base + 8);
    prompt.m_Rows.SetValue(4);
    prompt.SetX(5);
    // The changed row count adds 2, and the changed x adds one coordinate plus 1. The parts simply
    // add up, so base stays the reference for each of them.
    EXPECT_EQ(e->GetSize(&prompt), base + 8 + 2 + GetTerminal()->GetCoordinateSize() + 1);

    RecordingDrawing drawing;
    GetCurrentTCPIPCmdPromptEncoder()->Draw(&prompt);
    EXPECT_EQ(drawing.calls, Fields{"DrawCmdPromptAC(5,0,\"ping 192.168.1.1\",1,4,40,1,1,9,4,1,1)"});
}

// The current model's preview drawing on a screen 64 rows taller than the
// model's display, laid with a colour that no drawing uses, and the box of
// the pixels a drawing changed.
struct PreviewCanvas : ScreenContext {
    static constexpr int kPaper = 99;
    FakeRenderModel model;
    ScreenDrawing drawing;
    // Taken while the members are initialised, before the constructor body installs the canvas's
    // own drawing, so that the destructor can put the earlier one back.
    TerminalDrawing* previous = GetTerminalDrawing();
    // Declared after model because its size comes from model.width and model.height; members are
    // initialised in the order of declaration.
    ColorScreen screen;

    PreviewCanvas()
        : model(ModelDisplayWidth(GetTerminal()), ModelDisplayHeight(GetTerminal())),
          screen(model.width, model.height + 64, kPaper)
    {
        // From here to the destructor the canvas is the global drawing target, so it must be built
        // after the model is made current, and it must not outlive that model.
        SetTerminalDrawing(&drawing);
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    ~PreviewCanvas() override
    {
        // The global pointers are released in the body, while the members they refer to still
        // exist.
        ScrSetContext(nullptr);
        ScrSetColorScreen(nullptr);
        SetTerminalDrawing(previous);
    }
    ColorScreen* GetScreen() override { return &screen; }
    DRect Drawn(DGrObject& object)
    {
        // Pixels of an earlier drawing would otherwise widen the box.
        screen.Clear();
        object.Draw();
        // The box starts inside out, so the first changed pixel sets all four edges: a lone pixel
        // at (3,4) gives (3,4)-(3,4). Edges are inclusive, and a drawing that changes nothing
        // leaves right and bottom at -1.
        DRect box(model.width, model.height + 64, -1, -1);
        for (int y = 0; y < model.height + 64; ++y)
            for (int x = 0; x < model.width; ++x)
                if (screen.GetPixel(x, y) != kPaper)
                    box = DRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                std::max(box.bottom, y));
        return box;
    }
};

// Rectangles are compared as text so that a failed expectation prints both sets of coordinates.
std::string rectText(const DRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(TCPIPCmdPromptEncoder, ThePromptIsDrawnInItsRectangleInEveryFontAndRowCount)
{
    // A touch model (the key row below the console), a colour model
    // without touch, and the monochrome library of the K300 variant, which
    // draws no box around an unframed console; every prompt that fits the
    // display.
    TextObjectProject project;
    for (const char* name : {"VOXK710_600", "VOXK610_600", "VOXK300_510"}) {
        const bool boxed = std::string(name) != "VOXK300_510";
        // The model has to be current before the canvas is built, since the canvas takes its
        // display size from the terminal.
        CurrentModel model(name);
        ASSERT_NE(GetCurrentTCPIPCmdPromptEncoder(), nullptr) << name;
        PreviewCanvas canvas;
        // Counts the combinations really compared. The skips below could otherwise leave the test
        // passing with nothing drawn.
        int drawn = 0;
        for (int size = 0; size < DFFixedFont().GetSizeCount(); ++size)
            for (int rows : {1, 2, 5, 10})
                for (int frame : {0, 1}) {
                    if (!boxed && !frame)
                        continue;
                    DGrTCPIPCmdPrompt prompt;
                    prompt.m_Font.SetSize(prompt.m_Font.GetSizeName(size));
                    // Any answer other than 0 means this model does not accept the font, and the
                    // size is passed over.
                    if (model->ValidateFixedFont(prompt.m_Font) != 0)
                        continue;
                    prompt.m_Rows.SetValue(rows);
                    prompt.m_Columns.SetValue(6);
                    prompt.m_Frame.SetValue(frame);
                    // A place away from the corner, with x and y different, shows a drawing that
                    // ignores its position or swaps the two.
                    prompt.SetX(3);
                    prompt.SetY(4);
                    DRect rect;
                    prompt.GetRect(rect);
                    // Right and bottom are inclusive, so an edge equal to the width or height
                    // already lies one pixel outside the display.
                    if (rect.right >= canvas.model.width || rect.bottom >= canvas.model.height)
                        continue;
                    DRect expected = rect;
                    // The 5x5 font's text background runs one column past
                    // an unframed box, as the terminal draws it.
                    if (size == 0 && rows > 1 && !frame)
                        ++expected.right;
                    EXPECT_EQ(rectText(canvas.Drawn(prompt)), rectText(expected))
                        << name << " " << prompt.m_Font.GetSizeName(size) << " rows " << rows << " frame " << frame;
                    ++drawn;
                }
        EXPECT_GE(drawn, 10) << name;
    }
}

TEST(TCPIPCmdPromptEncoder, APromptPlacedAtTheDisplaysBottomIsDrawnWhole)
{
    TextObjectProject project;
    CurrentModel model("VOXK710_600");
    ASSERT_TRUE(model->HasTouchScreen());
    PreviewCanvas canvas;
    const int W = canvas.model.width, H = canvas.model.height;
    DGrTCPIPCmdPrompt prompt;
    // The key row must be on, otherwise the prompt would have nothing below its console and the
    // case would prove little.
    ASSERT_EQ(prompt.m_EnableAccKeys.GetValue(), 1);
    // The requested rectangle is 20 rows high and ends on the last display row. Whatever height
    // the prompt takes, its bottom must still be H - 1.
    prompt.SetRect(DRect(0, H - 20, W / 2, H - 1));
    DRect rect;
    prompt.GetRect(rect);
    EXPECT_EQ(rect.bottom, H - 1);
    // The canvas goes on for 64 rows below the display, so anything drawn past the bottom edge
    // shows up in the box instead of being lost.
    EXPECT_EQ(rectText(canvas.Drawn(prompt)), rectText(rect));
}

// ===== numeric table

TEST(NumericTableEncoder, TheRecordRoundTripsWithItsConditionalGroups)
{
    // Resizable fonts add a group of three fields to the record, 26 instead of 23, so both forms
    // have to round-trip.
    for (bool resizable : {false, true}) {
        ConsoleOptions options = realClasses();
        options.resizableFonts = resizable;
        ConsoleProject project(options);
        DGrNumericTable table;
        table.SetX(8);
        table.SetY(9);
        SetAddress(table.m_StartIO, "D100");
        table.m_Columns.SetValue(3);
        table.m_Direction.SetValue(DGrNumericTable::Vertical);
        table.m_MinValue.SetValue(-5.5);
        table.m_Adjust.SetValue(DFTextAdjust::Center);
        table.m_BgColor.SetValue(3);
        const Fields sent = diagramTableEncoderFieldsOf(table);
        ASSERT_EQ(sent.size(), resizable ? 26u : 23u) << resizable;
        // The leading fields are the columns 3, then 2, the direction with Vertical as 0, x, y and
        // the start address.
        EXPECT_EQ(Fields(sent.begin(), sent.begin() + 6), (Fields{"3", "2", "0", "8", "9", "D100"})) << resizable;
        EXPECT_EQ(Fields(sent.begin() + 7, sent.begin() + 11), (Fields{"-5.5", "32767", "0", "1"}));
        EXPECT_EQ(sent[14], "1");                                                    // centred
        EXPECT_EQ(Fields(sent.begin() + 18, sent.begin() + 20), (Fields{"3", "4"})); // the colours
        if (resizable) {
            // The first field of the extra group is the inclusive right edge, worked out from x 8
            // and the table's current width.
            EXPECT_EQ(sent[22], std::to_string(8 + table.GetWidth() - 1));
        }

        DGrNumericTable back;
        EXPECT_EQ(diagramTableEncoderReadInto(back, sent), 1);
        EXPECT_EQ(diagramTableEncoderFieldsOf(back), sent) << resizable;
    }
}

TEST(NumericTableEncoder, TheReaderStartsFromTheDefaults)
{
    ConsoleProject project(realClasses());
    DGrNumericTable table;
    // These three values differ from the defaults on purpose. The record is read back into the
    // same table, so a reader that left an empty field alone would keep 1 and 2 as the colours.
    table.m_Adjust.SetValue(DFTextAdjust::Left);
    table.m_BgColor.SetValue(1);
    table.m_TextColor.SetValue(2);
    Fields received = diagramTableEncoderFieldsOf(table);
    // Code 0 stands for Right, as 1 stands for Center in the record of the round trip above.
    received[14] = "0";               // Adjust code 0
    received[18] = received[19] = ""; // both colours empty
    received[2] = "0";                // Vertical
    EXPECT_EQ(diagramTableEncoderReadInto(table, received), 1);
    EXPECT_EQ(table.m_Adjust.GetValue(), int(DFTextAdjust::Right));
    EXPECT_EQ(table.m_BgColor.GetValue(), 9);
    EXPECT_EQ(table.m_TextColor.GetValue(), 4);
    EXPECT_EQ(table.m_Direction.GetValue(), int(DGrNumericTable::Vertical));
}

TEST(NumericTableEncoder, PositionsAreLimitedByTheDisplaysColumns)
{
    struct Case {
        int columns, positions, code;
    };
    // Each display is tried at its limit and one past it: 40 columns take 20 positions and 16
    // columns take 16. The limit is therefore not simply half the columns, which would refuse 16
    // on the narrow display.
    for (const Case& c :
         {Case{40, 20, 0}, Case{40, 21, kErrValueTooLarge}, Case{16, 16, 0}, Case{16, 17, kErrValueTooLarge}}) {
        ConsoleOptions options = realClasses();
        options.columns = c.columns;
        ConsoleProject project(options);
        EXPECT_EQ(GetCurrentNumericTableEncoder()->CheckPositions(DFPosition(c.positions)), c.code)
            << c.columns << " columns, " << c.positions << " positions";
    }
}

TEST(NumericTableEncoder, TheSizeCountsWhatDiffersAndTheTableDrawsItsCells)
{
    ConsoleProject project(realClasses());
    Terminal* t = GetTerminal();
    TObject* e = t->GetEncoder(kKindGrNumericTable);
    DGrNumericTable table;
    const int base = e->GetSize(&table);
    EXPECT_EQ(base, 1 + overheads() + 1);
    EXPECT_EQ(e->GetSize(nullptr), 2 + overheads());
    table.m_Gain.SetValue(2.5);
    table.m_TextColor.SetValue(1);
    // The changed gain costs 5, the changed colour one colour value plus 1.
    EXPECT_EQ(e->GetSize(&table), base + 5 + t->GetColorValueSize() + 1);
    // More columns count as a wider table.
    table.m_Columns.SetValue(3);
    // Three columns make the table wider than a new one, and that width is what is counted: one
    // coordinate plus 1.
    EXPECT_EQ(e->GetSize(&table), base + 5 + t->GetColorValueSize() + 1 + t->GetCoordinateSize() + 1);

    RecordingDrawing drawing;
    GetCurrentNumericTableEncoder()->Draw(&table);
    ASSERT_EQ(drawing.calls.size(), 1u);
    // Taken after the columns were changed, because the drawing call carries the width and height
    // of the table as it is now.
    const std::string size = std::to_string(table.GetWidth()) + "," + std::to_string(table.GetHeight());
    EXPECT_EQ(drawing.calls[0], "DrawNumericTableAC(0,0,1,\"" + std::string(table.m_Font.GetSizeText().c_str()) +
                                    "\"," + size + ",5,0,0,0,-32768,32767,2.5,0,9,1,3,2,1,1,1)");
}

TEST(NumericTableEncoder, AHugeTableIsMeasuredWideAndRefused)
{
    // Columns, rows and positions at their field's limit: the extents are
    // held at the largest coordinate, the size counts them as changed, and
    // the check refuses the table as too large for the display.
    struct Case {
        const char* encoder;
        bool resizable;
        // The keyword of the field the check names first: Columns with fixed fonts, Rows with
        // resizable ones.
        const char* tooLarge;
    };
    for (const Case& c :
         {Case{"TOGrNumericTable", false, "Columns"}, Case{"TOGrNumericTable", true, "Rows"},
          Case{"TOGrNumericTable_K600", false, "Columns"}, Case{"TOGrNumericTable_K600", true, "Rows"}}) {
        ConsoleOptions options = realClasses();
        options.numericTable = c.encoder;
        options.resizableFonts = c.resizable;
        ConsoleProject project(options);
        Terminal* t = GetTerminal();
        TObject* e = t->GetEncoder(kKindGrNumericTable);
        DGrNumericTable table;
        if (c.resizable) {
            // A resizable font whose size is not set yet: the cells give it.
            table.m_Font.SetSize(DFFont::ResizableText());
            table.m_Font.SetResizableSize(unsigned(-1), unsigned(-1));
        }
        // Measured after the font is set, so that the font's own share is part of the base and the
        // difference below comes from the three limits alone.
        const int base = e->GetSize(&table);
        const DGrNumericTable fresh;
        // Counts how many of the two extents still equal a new table's. Only those add to the size
        // when they become 32767; an extent that already differs is part of base. With both equal
        // and a coordinate of 2, say, the addition is 2 * 3 = 6 for fixed fonts and 12 for
        // resizable ones.
        const int sameExtents =
            (table.GetWidth() == fresh.GetWidth() ? 1 : 0) + (table.GetHeight() == fresh.GetHeight() ? 1 : 0);
        table.m_Columns.SetValue(65535);
        table.m_Rows.SetValue(65535);
        table.m_Positions.SetValue(65535);
        // Two such limits multiplied, 65535 * 65535 = 4294836225, exceed a signed 32-bit int, so
        // the extent has to be held at 32767 rather than wrap to a small or negative number.
        EXPECT_EQ(table.GetWidth(), 32767) << c.encoder << " " << c.resizable;
        EXPECT_EQ(table.GetHeight(), 32767) << c.encoder << " " << c.resizable;
        // The positions, and the width and height where they were a new
        // table's until now (counted twice where fonts are resizable).
        const int extents = sameExtents * (t->GetCoordinateSize() + 1) * (c.resizable ? 2 : 1);
        // The 2 is for the positions. Columns and rows add nothing of their own and show only
        // through the width and height.
        EXPECT_EQ(e->GetSize(&table), base + 2 + extents) << c.encoder << " " << c.resizable;
        const DDataField* offending = nullptr;
        EXPECT_EQ(GetCurrentNumericTableEncoder()->Verify(&table, offending), kErrValueTooLarge) << c.encoder;
        // The next line reads through the pointer, so the test must stop here when no field was
        // named.
        ASSERT_NE(offending, nullptr);
        EXPECT_STREQ(offending->GetKeyword(), c.tooLarge) << c.encoder << " " << c.resizable;

        // The placing keeps the least size of such a table within reach.
        table.SetRect(DRect(0, 0, 10, 10));
        EXPECT_LE(table.GetWidth(), 32767);
    }
}

// ===== XY diagram

namespace {

// Sets up the default 320 x 240 display for the diagram tests; the edge numbers they expect, 319
// and 239, follow from it.
struct DiagramProject {
    DiagramProject() : project(realClasses()) {}
    ConsoleProject project;
};

// A layout that leaves a plot area 40 pixels narrower and 20 lower than
// the rectangle.
void plotMargins(RecordingDrawing& d)
{
    // The function is stored in the recording it refers to, so the reference holds as long as the
    // recording stays where it is.
    d.onLayout = [&d](int x1, int y1, int x2, int y2) {
        // For a rectangle (0,0)-(99,49) this gives the area (30,3)-(89,32), 60 x 30 out of 100 x
        // 50.
        d.areaB[0] = x1 + 30, d.areaB[1] = y1 + 3, d.areaB[2] = x2 - 10, d.areaB[3] = y2 - 17;
        // The same area in the other order, with top before left and bottom before right. Both
        // forms are filled so that either layout call gets a matching answer.
        d.areaAC[0] = y1 + 3, d.areaAC[1] = x1 + 30, d.areaAC[2] = y2 - 17, d.areaAC[3] = x2 - 10;
    };
}

} // namespace

TEST(DiagramEncoder, TheRecordCarriesThePlotAreaOfTheLayout)
{
    DiagramProject p;
    RecordingDrawing drawing;
    // A fixed area instead of plotMargins: the record must repeat exactly these four numbers after
    // the rectangle.
    drawing.areaB[0] = 41, drawing.areaB[1] = 23, drawing.areaB[2] = 95, drawing.areaB[3] = 51;
    DGrDiagram diagram;
    // The base class's SetRect is named explicitly to place the rectangle as given. The diagram's
    // own would fit it first and ask for layouts, which would upset the list of calls checked
    // below.
    diagram.DGrDynFontFreeSize::SetRect(DRect(10, 20, 109, 69));
    SetAddress(diagram.m_YIO[0], "D10");
    SetAddress(diagram.m_XIO[0], "D20");
    diagram.m_RegCount[0].SetValue(7);
    diagram.m_YMinValue.SetValue(-12.5);
    diagram.m_ValueForm[0].SetValue(DGrDiagram::Bar);
    const Fields sent = diagramTableEncoderFieldsOf(diagram);
    EXPECT_EQ(sent, (Fields{"10",    "20",  "109", "69", "41",  "23", "95",  "51", "7",  "D10",
                            "-12.5", "100", "20",  "10", "D20", "0",  "100", "20", "10", "1"}));
    // Writing asks for one layout only. The limits go to it as whole numbers, so -12.5 arrives as
    // -12, while the record keeps the fraction.
    EXPECT_EQ(drawing.calls, Fields{"LayoutDiagramB(10,20,109,69,-12,100,0,100)"});

    DGrDiagram back;
    EXPECT_EQ(diagramTableEncoderReadInto(back, sent), 1);
    EXPECT_EQ(back.GetX(), 10);
    EXPECT_EQ(back.GetBottom(), 69);
    EXPECT_EQ(diagramTableEncoderFieldsOf(back), sent);
    EXPECT_EQ(GetTerminal()->GetEncoder(kKindGrDiagram)->GetSize(&back), 50);

    // Drawn around the same plot area, the dash pattern put back.
    drawing.calls.clear();
    // The recording reports 3 as the pattern in force, a value the last call must hand back after
    // the curves are drawn.
    drawing.patternB = 3;
    GetCurrentDiagramEncoder()->Draw(&diagram);
    // The first call is the layout, which Draw asks for again rather than relying on the one made
    // for the record.
    ASSERT_EQ(drawing.calls.size(), 3u);
    EXPECT_EQ(drawing.calls[1], "DrawDiagramB(10,20,109,69,41,23,95,51,7,-12.5,100,20,10,0,100,20,10)");
    EXPECT_EQ(drawing.calls[2], "SetLinePatternB(3)");
}

TEST(DiagramEncoder, FittingGrowsTheRectangleUntilThePlotAreaHasRoom)
{
    DiagramProject p;
    RecordingDrawing drawing;
    plotMargins(drawing);
    DGrDiagram diagram;
    // 20 x 10 leaves no plot area: 42 x 22 is the least that does; at the
    // display's right edge the rectangle grows to the left.
    diagram.SetRect(DRect(300, 100, 319, 109));
    // The rectangle becomes 278 to 319. The layout then leaves 308 to 309; one pixel less would
    // leave 309 to 309, which is not enough.
    EXPECT_EQ(diagram.GetX(), 319 - 41);
    EXPECT_EQ(diagram.GetRight(), 319);
    // Below there is room, so the top stays and the bottom grows from 109 to 121, with an area
    // from 103 to 104.
    EXPECT_EQ(diagram.GetY(), 100);
    EXPECT_EQ(diagram.GetBottom(), 121);
    // A rectangle past the display's edge is moved back, not cut.
    diagram.SetRect(DRect(-20, 230, 79, 279));
    // The width of 100 and the height of 50 are kept: -20 to 79 becomes 0 to 99, and 230 to 279
    // becomes 190 to 239.
    EXPECT_EQ(diagram.GetX(), 0);
    EXPECT_EQ(diagram.GetRight(), 99);
    EXPECT_EQ(diagram.GetBottom(), 239);
    EXPECT_EQ(diagram.GetY(), 190);
}

TEST(DiagramEncoder, FittingEndsAndKeepsThePlaceWhenTheDisplayHasNoRoom)
{
    // A display of 30 x 15 never leaves the 40 x 20 margins a plot area.
    ConsoleOptions options = realClasses(30, 15);
    ConsoleProject project(options);
    RecordingDrawing drawing;
    plotMargins(drawing);
    DGrDiagram diagram;
    // Placed through the base class without fitting, to give a known position that the failed
    // fitting must leave untouched.
    diagram.DGrDynFontFreeSize::SetRect(DRect(2, 3, 12, 8));
    diagram.SetRect(DRect(0, 0, 5, 5));
    EXPECT_EQ(diagram.GetX(), 2);
    EXPECT_EQ(diagram.GetY(), 3);
    EXPECT_EQ(diagram.GetRight(), 12);
    EXPECT_EQ(diagram.GetBottom(), 8);
    // The bound shows that the search ends: growing one pixel at a time over a 30 x 15 display
    // takes at most 45 layouts.
    EXPECT_LE(drawing.calls.size(), size_t(30 + 15)) << "one layout per pixel grown at most";
}

// The K900 form: two curves and the operator's fields.
TEST(DiagramEncoderK900, CurveNamesAreCheckedAfterTheWholeDiagram)
{
    DiagramProject p;
    // Built directly on the terminal, because the project's options name TOGrDiagram as the class
    // the terminal hands out.
    TOGrDiagram_K900 e(GetTerminal());
    DGrDiagram diagram;
    // The edit steps and the second curve's count get valid values so that no other check answers
    // before the names are reached.
    diagram.m_XEditStep.SetValue(1);
    diagram.m_YEditStep.SetValue(1);
    diagram.m_RegCount[1].SetValue(1);
    struct Case {
        int curve;
        size_t length;
        int code;
    };
    for (const Case& c : {Case{0, 40, 0}, Case{0, 41, kErrStringTooLong}, Case{1, 41, kErrStringTooLong}}) {
        // Both names are emptied for each case, otherwise the 41 letters of the case before would
        // still be reported.
        diagram.m_GraphName[0].SetText("");
        diagram.m_GraphName[1].SetText("");
        diagram.m_GraphName[c.curve].SetText(std::string(c.length, 'n').c_str());
        const DDataField* offending = nullptr;
        EXPECT_EQ(e.Verify(&diagram, offending), c.code) << c.curve << " " << c.length;
        // The check returns the address of the field inside this diagram, not a copy, and leaves
        // the pointer null when all is accepted.
        EXPECT_EQ(offending, c.code ? &diagram.m_GraphName[c.curve] : nullptr);
    }
    // The range check still comes first.
    diagram.m_XMaxValue.SetValue(0);
    // The last case left a name of 41 letters in place, so two errors are present. The maximum 0
    // now equals the minimum, and this one must be reported, with the minimum as its field.
    const DDataField* offending = nullptr;
    EXPECT_EQ(e.Verify(&diagram, offending), kErrMinEqualsMax);
    EXPECT_EQ(offending, &diagram.m_XMinValue);

    DGrDiagram::XEditStepField step;
    step.SetValue(0);
    EXPECT_EQ(e.CheckXEditStep(step), kErrValueTooSmall);
    DGrDiagram::CurveThicknessField thickness;
    thickness.SetValue(DGrDiagram::Thick);
    EXPECT_EQ(e.CheckCurveThickness(thickness), 0);
    thickness.SetValue(3);
    // A value beyond the known thicknesses is answered with kErrAccepted, a code of its own and
    // not the 0 of a plain pass.
    EXPECT_EQ(e.CheckCurveThickness(thickness), kErrAccepted);
}

TEST(DiagramEncoderK900, TheOperatorFieldsRoundTripAndEmptyOnesKeepTheValues)
{
    DiagramProject p;
    TOGrDiagram_K900 e(GetTerminal());
    DGrDiagram diagram;
    diagram.m_RegCount[1].SetValue(12);
    SetAddress(diagram.m_YIO[1], "D30");
    diagram.m_ValueForm[1].SetValue(DGrDiagram::Bar);
    diagram.m_CurveThickness.SetValue(DGrDiagram::Thick);
    diagram.m_XEditStep.SetValue(5);
    SetAddress(diagram.m_CurrentCurveIO, "D40");
    diagram.m_Man[1].SetValue(1);
    diagram.m_GraphName[1].SetText("Outlet");

    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    // The operator's fields are written and read by calls of their own here, without the rest of
    // the diagram's record around them.
    ASSERT_EQ(e.WriteOperatorFields(&m, &diagram), 1);
    const Fields sent = m.fields;
    // The first five fields belong to the second curve: count, Y address, X address, form and
    // colour. The thickness and the two edit steps follow, Y before X. Addresses that were not set
    // travel as empty fields.
    EXPECT_EQ(sent,
              (Fields{"12", "D30", "", "1", std::to_string(diagram.m_CurveColor[1].GetValue()), "1",
                      std::to_string(diagram.m_YEditStep.GetValue()), "5", "", "D40", "0", "1", "", "Outlet", "0"}));

    auto read = [&e](DGrDiagram& into, const Fields& fields) {
        std::string record;
        for (const std::string& f : fields)
            record += f + "\n";
        TransferMessage in;
        EXPECT_TRUE(ReceiveText(in, record));
        return e.ReadOperatorFields(&in, &into);
    };
    DGrDiagram back;
    EXPECT_EQ(read(back, sent), 1);
    RecordingTransferMessage again;
    again.BeginMessage(TC_SU);
    e.WriteOperatorFields(&again, &back);
    EXPECT_EQ(again.fields, sent);

    // Curve 2 arriving empty keeps what the object had.
    DGrDiagram kept;
    // These values differ from those in the record, 3 against 12 and D77 against an empty address,
    // so it is clear which side won.
    kept.m_RegCount[1].SetValue(3);
    SetAddress(kept.m_XIO[1], "D77");
    kept.m_ValueForm[1].SetValue(DGrDiagram::Bar);
    Fields blank = sent;
    // Empties the second curve's fields only. Unlike the readers above, which go back to the
    // defaults, this one leaves the object's values alone, while the later fields such as the name
    // are still taken.
    for (int i = 0; i < 5; ++i)
        blank[i] = "";
    EXPECT_EQ(read(kept, blank), 1);
    EXPECT_EQ(kept.m_RegCount[1].GetValue(), 3);
    EXPECT_EQ(std::string(IOAddressToText(kept.m_XIO[1]).c_str()), "D77");
    EXPECT_EQ(kept.m_ValueForm[1].GetValue(), int(DGrDiagram::Bar));
    EXPECT_EQ(std::string(kept.m_GraphName[1].GetString().c_str()), "Outlet");
}

TEST(DiagramEncoderK900, FittingKeepsThirtyPixelsAndGrowsByWhatTheLayoutLacks)
{
    DiagramProject p;
    TOGrDiagram_K900 e(GetTerminal());
    RecordingDrawing drawing;
    plotMargins(drawing);
    DGrDiagram diagram;
    // 30 x 30, then 11 more to the right where the area's right edge lies
    // left of its left edge.
    e.FitRect(&diagram, DRect(10, 10, 15, 15));
    // The request of 6 x 6 is raised to 30 x 30, ending at 39. The layout then puts the area's
    // left at 40 and its right at 29, so 11 pixels are missing and the right edge moves to 50, a
    // width of 41. The height needs no more, since 13 to 22 is already an area.
    EXPECT_EQ(diagram.GetX(), 10);
    EXPECT_EQ(diagram.GetY(), 10);
    EXPECT_EQ(diagram.GetWidth(), 41);
    EXPECT_EQ(diagram.GetHeight(), 30);
    // At the right edge the right side is cut to the display and could
    // only grow past it: the diagram stays where it was.
    e.FitRect(&diagram, DRect(300, -5, 305, 2));
    // Thirty pixels from 300 would end at 329 and are cut to 319. The area would run from 330 to
    // 309, lacking 21 pixels that the display no longer has, so the result of the first call
    // stands.
    EXPECT_EQ(diagram.GetX(), 10);
    EXPECT_EQ(diagram.GetWidth(), 41);
}
