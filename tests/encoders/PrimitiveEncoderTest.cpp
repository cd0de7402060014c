// The rectangle, line, ellipse and arc encoders of the three generations:
// records, readers, checks, sizes, fitting and the preview calls.

#include "docmodel/ErrorRecord.h"
#include "encoders/TOGrShapes.h"
#include "project/Globals.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/Terminal.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using PrimitiveEncoderCalls = std::vector<std::string>;

// The suffix picks the encoder generation through shapeFamily: "" for the base family, "_K700" or
// "_K300" for the others. Options not set here keep their defaults, so a test that needs another
// one changes the returned copy.
GraphicTerminal::Options primitiveEncoderFamily(const char* suffix, bool color = true)
{
    GraphicTerminal::Options o;
    o.shapeFamily = suffix;
    o.color = color;
    return o;
}

// GetRect fills an out parameter; returning the rectangle by value lets it stand inside an
// EXPECT_EQ. Right and bottom are inclusive: a shape at 10 with width 20 ends at 29.
DRect primitiveEncoderRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

// The drawn area can differ from GetRect, since it takes in line width and fill.
DRect drawRectOf(const DGrObject& o)
{
    DRect r;
    o.GetDrawRect(r);
    return r;
}

// Looks the encoder up in the current terminal by the object's own type id, so a GraphicProject
// must be alive when this is called. The result is the plain record text, in which a newline ends
// each field, empty ones included.
std::string primitiveEncoderWritten(DBase& o)
{
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    TransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(e->Write(&m, &o), 1);
    return SentText(m);
}

// The function has to return void because ASSERT_TRUE leaves it with a plain return. That return
// ends only this helper: the calling test goes on with an object that was not read, so later
// expectations can fail as a consequence.
void primitiveEncoderReadInto(DBase& o, const std::string& record)
{
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, record));
    EXPECT_EQ(e->Read(&m, &o), 1);
}

// Maps "no field reported" to an empty string, so the case tables can hold a plain keyword or "".
std::string offendingOf(const DDataField* f) { return f ? f->GetKeyword() : ""; }

} // namespace

TEST(PrimitiveEncoders, K700RecordsTravelAndComeBack)
{
    GraphicProject project(primitiveEncoderFamily("_K700"));
    DGrEllipse ellipse(10, 20, 21, 11);
    ellipse.m_FgColor.SetValue(0);
    ellipse.m_ObjectId.SetValue(0);
    // The third and fourth fields are half sizes, vertical first: height 11 gives 5 and width 21
    // gives 10. Line width 1, colour 0, fill 0 and object number 0 follow.
    EXPECT_EQ(primitiveEncoderWritten(ellipse), "10\n20\n5\n10\n1\n0\n0\n0\n");
    DGrEllipse ellipseBack;
    primitiveEncoderReadInto(ellipseBack, primitiveEncoderWritten(ellipse));
    // The reader doubles the half sizes and adds them to the corner: 10 + 2 * 10 = 30 and 20 + 2 *
    // 5 = 30. With odd sizes this is exactly the rectangle that was written.
    EXPECT_EQ(primitiveEncoderRectOf(ellipseBack), DRect(10, 20, 30, 30));

    DGrArc arc(10, 20, 20, 10);
    arc.m_ObjectId.SetValue(7);
    // An arc's record starts one pixel before its corner, so 10,20 travels as 9,19. The six
    // characters compared cover the first two fields and the first digit of the third.
    EXPECT_EQ(primitiveEncoderWritten(arc).substr(0, 6), "9\n19\n5");
    DGrArc arcBack;
    primitiveEncoderReadInto(arcBack, primitiveEncoderWritten(arc));
    // Reading adds the pixel back. The size of 20 by 10 ends at 29,29, so the even-sized arc also
    // returns to its own rectangle.
    EXPECT_EQ(primitiveEncoderRectOf(arcBack), DRect(10, 20, 29, 29));
    EXPECT_EQ(arcBack.m_ObjectId.GetValue(), 7);

    DGrRectangle rect(10, 20, 30, 40);
    rect.m_FgColor.SetValue(3);
    rect.m_Frame.SetValue(DFFrame::Inset);
    rect.m_ObjectId.SetValue(4);
    // The second corner is inclusive: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59. After the corners
    // come line width 1, colour 3, fill 0, frame 2 for Inset and object number 4.
    EXPECT_EQ(primitiveEncoderWritten(rect), "10\n20\n39\n59\n1\n3\n0\n2\n4\n");
    EXPECT_EQ(std::string(GetTerminal()->GetObjectRecordCode(&rect)), "SQ");
    DGrRectangle rectBack;
    primitiveEncoderReadInto(rectBack, primitiveEncoderWritten(rect));
    EXPECT_EQ(primitiveEncoderRectOf(rectBack), primitiveEncoderRectOf(rect));
    EXPECT_EQ(rectBack.m_Frame.GetValue(), DFFrame::Inset);
    EXPECT_EQ(rectBack.m_FgColor.GetValue(), 3);

    // A negative width runs the line to the left. Both end points count, so x ends at 50 - 11 + 1
    // = 40 and y at 10 + 3 - 1 = 12.
    DGrLine line(50, 10, -11, 3);
    line.m_LineWidth.SetValue(2);
    line.m_FgColor.SetValue(5);
    EXPECT_EQ(primitiveEncoderWritten(line), "50\n10\n40\n12\n2\n5\n0\n");
    DGrLine lineBack;
    primitiveEncoderReadInto(lineBack, primitiveEncoderWritten(line));
    DPoint a, b;
    // The corners come back in drawing order, start point first, even though the start lies to the
    // right of the end. A reader that sorted them would turn the line round.
    lineBack.GetCorners(a, b);
    EXPECT_EQ(a, DPoint(50, 10));
    EXPECT_EQ(b, DPoint(40, 12));
    EXPECT_EQ(lineBack.m_FgColor.GetValue(), 5);

    // A filled ellipse still travels as "CI": the fill is a field.
    ellipse.m_Filled.SetValue(1);
    EXPECT_EQ(std::string(GetTerminal()->GetObjectRecordCode(&ellipse)), "CI");
}

TEST(PrimitiveEncoders, K300RecordsCarryThePatternAndTheObjectNumber)
{
    GraphicProject project(primitiveEncoderFamily("_K300", false));
    // The K300 arc record holds angles 180 and 360 after the half sizes, then pattern 1 for
    // Dashed, line width 1 and object number 12. It has no colour field.
    DGrArc arc(10, 20, 20, 10);
    arc.m_Pattern.SetValue(DFPattern::Dashed);
    arc.m_ObjectId.SetValue(12);
    const std::string record = primitiveEncoderWritten(arc);
    EXPECT_EQ(record, "9\n19\n5\n10\n180\n360\n1\n1\n12\n"); // nine fields
    DGrArc back;
    primitiveEncoderReadInto(back, record);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 12);
    EXPECT_EQ(back.m_Pattern.GetValue(), DFPattern::Dashed);

    DGrRectangle rect(1, 2, 3, 4);
    rect.m_Filled.SetValue(1);
    // The pattern stands before the line width here: Solid 0, width 1, then fill 1 and object
    // number 0. The corner is 1 + 3 - 1 = 3 and 2 + 4 - 1 = 5.
    EXPECT_EQ(primitiveEncoderWritten(rect), "1\n2\n3\n5\n0\n1\n1\n0\n");
    DGrEllipse ellipse(0, 0, 1, 1);
    // Half of 1 would round down to 0; both half sizes are written as 1 instead.
    EXPECT_EQ(primitiveEncoderWritten(ellipse), "0\n0\n1\n1\n0\n1\n0\n0\n"); // rx at least 1
    DGrLine line(5, 5, 3, 0);
    // A height of 0 keeps the end on the starting row, y = 5, while the width of 3 ends at 5 + 3 -
    // 1 = 7.
    EXPECT_EQ(primitiveEncoderWritten(line), "5\n5\n7\n5\n0\n1\n0\n");
}

TEST(PrimitiveEncoders, KReadersStartFromTheDefaultsAndKeepThemForEmptyFields)
{
    GraphicProject project(primitiveEncoderFamily("_K700"));
    // Fill, frame and line width are given values other than the defaults first. Otherwise a
    // reader that merely left the old state alone would pass as well.
    DGrRectangle rect(5, 5, 10, 10);
    rect.m_Filled.SetValue(1);
    rect.m_Frame.SetValue(DFFrame::Raised);
    rect.m_LineWidth.SetValue(4);
    // The fifth, seventh and eighth fields are empty: line width, fill and frame. Colour 3 and
    // object number 9 are still read from their own positions, so an empty field must not shift
    // the ones after it.
    primitiveEncoderReadInto(rect, "10\n20\n39\n59\n\n3\n\n\n9\n");
    EXPECT_EQ(rect.m_Filled.GetValue(), 0) << "the default, not the earlier state";
    EXPECT_EQ(rect.m_Frame.GetValue(), DFFrame::NoFrame);
    EXPECT_EQ(rect.m_LineWidth.GetValue(), 1);
    EXPECT_EQ(rect.m_FgColor.GetValue(), 3);
    EXPECT_EQ(rect.m_ObjectId.GetValue(), 9);

    DGrLine line(5, 5, 10, 10);
    // Empty coordinates become 0, not the earlier 5 or 14: x of the start and y of the end are
    // missing here, which gives 0,4 and 20,0.
    primitiveEncoderReadInto(line, "\n4\n20\n\n\n\n\n");
    DPoint a, b;
    line.GetCorners(a, b);
    EXPECT_EQ(a, DPoint(0, 4));
    EXPECT_EQ(b, DPoint(20, 0));

    // Values that arrive out of range are kept as they came: the check
    // reports them.
    DGrEllipse ellipse;
    primitiveEncoderReadInto(ellipse, "10\n20\n5\n10\n200\n99\n1\n0\n");
    EXPECT_EQ(ellipse.m_LineWidth.GetValue(), 200);
    EXPECT_EQ(ellipse.m_FgColor.GetValue(), 99);
    // Line width and colour are both wrong now, and Verify stops at the line width. Only after the
    // width is put right does the same call reach colour 99.
    EXPECT_EQ(ellipse.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrInvalidLineWidth);
    ellipse.m_LineWidth.SetValue(1);
    EXPECT_EQ(ellipse.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrIllegalColor);
}

TEST(PrimitiveEncoders, ChecksDifferByGeneration)
{
    struct Case {
        const char* family;
        bool color;
        int kind; // 55 rectangle, 50 line
        int lineWidth, pattern, color_, frame;
        int code;
        const char* offending;
    };
    // The rows fix the limits and the order of the checks. On K700 colour 15 passes and 16 does
    // not, and width 11 is reported before colour 16. K300 refuses a wide dashed line but names no
    // field, as the fault lies in the pair. Without colour K300 ignores colour 99, and the base
    // family ignores colour 99 and frame 7 alike.
    for (const Case& c : {
             Case{"_K300", false, 55, 2, DFPattern::Dashed, 0, 0, kErrLineWidthWithPattern, ""},
             Case{"_K300", false, 55, 2, DFPattern::Solid, 0, 0, 0, ""},
             Case{"_K700", true, 55, 2, DFPattern::Dashed, 0, DFFrame::Inset, 0, ""},
             Case{"_K700", true, 55, 1, DFPattern::Solid, 0, 3, kErrIllegalFrameType, "Frame"},
             Case{"_K700", true, 50, 1, DFPattern::Solid, 16, 0, kErrIllegalColor, "FgColor"},
             Case{"_K700", true, 50, 1, DFPattern::Solid, 15, 0, 0, ""},
             Case{"_K700", true, 50, 11, DFPattern::Solid, 16, 0, kErrInvalidLineWidth, "LineWidth"},
             Case{"_K300", false, 50, 1, DFPattern::Solid, 99, 0, 0, ""},
             Case{"", true, 55, 1, DFPattern::Solid, 99, 7, 0, ""},
         }) {
        // The project has to come before the shapes, because new shapes take their defaults from
        // the current generation.
        GraphicProject project(primitiveEncoderFamily(c.family, c.color));
        const std::string name = std::string(c.family) + " kind " + std::to_string(c.kind);
        const DDataField* offending = nullptr;
        DGrRectangle rect(10, 10, 20, 20);
        DGrLine line(10, 10, 20, 20);
        // The common base lets the same three lines set either shape. The cast gives both branches
        // of the conditional one type.
        DGrPrimitive& shape = c.kind == 55 ? static_cast<DGrPrimitive&>(rect) : line;
        shape.m_LineWidth.SetValue(c.lineWidth);
        shape.m_Pattern.SetValue(c.pattern);
        shape.m_FgColor.SetValue(c.color_);
        rect.m_Frame.SetValue(c.frame);
        // Validate sets the pointer only when it blames a field, so starting from null is what
        // makes the empty keyword in the table meaningful.
        const int code = c.kind == 55 ? GetCurrentRectangleEncoder()->Validate(&rect, offending)
                                      : GetCurrentLineEncoder()->Validate(&line, offending);
        EXPECT_EQ(code, c.code) << name;
        EXPECT_EQ(offendingOf(offending), c.offending) << name;
    }
}

TEST(PrimitiveEncoders, ThePrimitiveFieldsAskTheirGeneration)
{
    struct Case {
        const char* family;
        int patternSupported, colorSupported, patternCheck;
    };
    // K700 has no pattern setting, and its pattern check answers kErrAccepted where the other two
    // answer 0. Callers therefore can't treat a nonzero result as a plain refusal.
    for (const Case& c : {Case{"", 1, 0, 0}, Case{"_K700", 0, 1, kErrAccepted}, Case{"_K300", 1, 1, 0}}) {
        GraphicProject project(primitiveEncoderFamily(c.family));
        TOGrPrimitive* e = GetCurrentPrimitiveEncoder();
        ASSERT_NE(e, nullptr) << c.family;
        DGrLine line;
        EXPECT_EQ(e->IsPatternSupported(&line.m_Pattern), c.patternSupported) << c.family;
        EXPECT_EQ(e->IsFgColorSupported(&line.m_FgColor), c.colorSupported) << c.family;
        EXPECT_EQ(e->ValidatePattern(line.m_Pattern), c.patternCheck) << c.family;
        EXPECT_EQ(line.m_Pattern.IsSupportedByTerminal(), c.patternSupported) << c.family;
        // 16 is one past the last K700 colour. Only the base family, which has no colour setting,
        // lets it pass.
        line.m_FgColor.SetValue(16);
        EXPECT_EQ(line.m_FgColor.IsValid(), c.family == std::string("") ? 1 : 0) << c.family; // 1001 passes
        EXPECT_EQ(e->GetSize(&line), 0);
        EXPECT_EQ(std::string(e->GetRecordCode()), "??");
    }
}

TEST(PrimitiveEncoders, SizesInTerminalMemory)
{
    struct Case {
        const char* family;
        bool color, functions;
        int rectangle, line, ellipse, arc;
    };
    // Coordinate 2, colour 1, per-object sizes 2 and 2.
    for (const Case& c : {Case{"", true, true, 7, 7, 7, 11}, Case{"_K700", true, true, 19, 17, 18, 21},
                          Case{"_K700", true, false, 17, 15, 16, 19}, Case{"_K300", false, true, 18, 17, 18, 21}}) {
        GraphicTerminal::Options options = primitiveEncoderFamily(c.family, c.color);
        options.functions = c.functions;
        GraphicProject project(options);
        Terminal* t = GetTerminal();
        DGrRectangle rect;
        DGrLine line;
        DGrEllipse ellipse;
        DGrArc arc;
        // The encoders are fetched by kind number: 55 rectangle, 50 line, 45 ellipse and 36 arc. A
        // wrong number would hand a shape to another shape's encoder.
        EXPECT_EQ(t->GetEncoder(55)->GetSize(&rect), c.rectangle) << c.family;
        EXPECT_EQ(t->GetEncoder(50)->GetSize(&line), c.line) << c.family;
        EXPECT_EQ(t->GetEncoder(45)->GetSize(&ellipse), c.ellipse) << c.family;
        EXPECT_EQ(t->GetEncoder(36)->GetSize(&arc), c.arc) << c.family;
    }
}

TEST(PrimitiveEncoders, NewShapesTakeTheirGenerationsDefaults)
{
    GraphicProject project(primitiveEncoderFamily("_K700"));
    DGrArc arc;
    // A new arc starts at 1,1 rather than 0,0. As the record holds one less, this travels as 0,0.
    EXPECT_EQ(primitiveEncoderRectOf(arc).TopLeft(), DPoint(1, 1));
    EXPECT_EQ(arc.m_StartAngle.GetValue(), 180);
    DGrEllipse ellipse;
    EXPECT_EQ(primitiveEncoderRectOf(ellipse), DRect(0, 0, 0, 0));
    EXPECT_EQ(ellipse.m_Filled.GetValue(), 0);
    DGrRectangle rect;
    EXPECT_EQ(rect.m_Frame.GetValue(), DFFrame::NoFrame);
    EXPECT_EQ(rect.m_FgColor.GetValue(), GetTerminal()->GetDefaultColor2());
}

TEST(PrimitiveEncoders, FilledAndFramedK700RectanglesIgnoreTheLineWidth)
{
    GraphicProject project(primitiveEncoderFamily("_K700"));
    DGrRectangle rect;
    rect.m_LineWidth.SetValue(3);
    // Width 3 keeps 3 / 2 = 1 pixel free at the display's edge: left and top move from 0 to 1 and
    // right from 319 to 318. The bottom at 100 is not at an edge and stays.
    rect.SetRect(DRect(0, 0, 319, 100));
    EXPECT_EQ(primitiveEncoderRectOf(rect), DRect(1, 1, 318, 100)); // an outline keeps half its width on the display
    rect.m_Filled.SetValue(1);
    // The rectangle must be set again, as the first call has already stored the smaller one;
    // filling alone does not bring the old edges back.
    rect.SetRect(DRect(0, 0, 319, 100));
    EXPECT_EQ(primitiveEncoderRectOf(rect), DRect(0, 0, 319, 100));
    EXPECT_EQ(drawRectOf(rect), DRect(0, 0, 319, 100));
    rect.m_Filled.SetValue(0);
    // The line width is still 3 and the fill is off, so it is the frame alone that keeps the drawn
    // area equal to the rectangle.
    rect.m_Frame.SetValue(DFFrame::Raised);
    EXPECT_EQ(drawRectOf(rect), DRect(0, 0, 319, 100));

    // A filled ellipse reaches one pixel lower.
    DGrEllipse ellipse(10, 20, 21, 11);
    // The outline's area is taken before the fill is switched on, as both are measured on the same
    // object.
    const DRect outline = drawRectOf(ellipse);
    ellipse.m_Filled.SetValue(1);
    DRect filled = drawRectOf(ellipse);
    EXPECT_EQ(filled.bottom, outline.bottom + 1);
    // Taking the extra row off again lets one comparison prove that the other three sides did not
    // move.
    filled.bottom -= 1;
    EXPECT_EQ(filled, outline);
}

TEST(PrimitiveEncoders, PreviewsCallTheirLibraryAndPutItsSettingsBack)
{
    struct Case {
        const char* family;
        int kind;
        bool filled;
        int frame;
        PrimitiveEncoderCalls calls;
    };
    // The shapes cover 10,20 to 29,29. Ellipses and arcs are drawn from the centre, (10 + 29) / 2
    // = 19 and (20 + 29) / 2 = 24, with 5 for half the height and 0.5 for height over width. Calls
    // that change a library setting are undone after drawing, in reverse order; Draw3DFrame takes
    // the width 3 as an argument and changes none. K700 and K300 draw a filled ellipse's outline
    // over the fill, the base family only fills.
    const Case cases[] = {
        {"",
         55,
         false,
         0,
         {"SetLinePatternB(1)", "SetLineWidthB(3)", "DrawRectangleB(10,20,29,29)", "SetLineWidthB(1)",
          "SetLinePatternB(0)"}},
        {"",
         55,
         true,
         0,
         {"SetLinePatternB(1)", "SetLineWidthB(3)", "FillBoxB(10,20,29,29)", "SetLineWidthB(1)", "SetLinePatternB(0)"}},
        {"",
         50,
         false,
         0,
         {"SetLinePatternB(1)", "SetLineWidthB(3)", "DrawLineB(10,20,29,29)", "SetLineWidthB(1)",
          "SetLinePatternB(0)"}},
        {"",
         45,
         true,
         0,
         {"SetLinePatternB(1)", "SetLineWidthB(3)", "FillEllipseB(19,24,5,0.5)", "SetLineWidthB(1)",
          "SetLinePatternB(0)"}},
        {"",
         36,
         false,
         0,
         {"SetLinePatternB(1)", "SetLineWidthB(3)", "DrawArcB(19,24,5,30,200,0.5)", "SetLineWidthB(1)",
          "SetLinePatternB(0)"}},
        {"_K700", 55, false, 0, {"SetLineWidth(3)", "DrawRectOutline(10,20,29,29,6)", "SetLineWidth(1)"}},
        {"_K700", 55, true, 0, {"SetLineWidth(3)", "ScrFillBox(10,20,29,29,6)", "SetLineWidth(1)"}},
        {"_K700", 55, true, DFFrame::Raised, {"Draw3DFrame(10,20,29,29,6,1,3,1)"}},
        {"_K700", 55, false, DFFrame::Inset, {"Draw3DFrame(10,20,29,29,6,0,3,0)"}},
        {"_K700", 50, false, 0, {"SetLineWidth(3)", "DrawLine(10,20,29,29,6)", "SetLineWidth(1)"}},
        {"_K700",
         45,
         true,
         0,
         {"SetLineWidth(3)", "FillEllipseAC(19,24,5,6,0.5)", "DrawEllipseAC(19,24,5,6,0.5)", "SetLineWidth(1)"}},
        {"_K700", 36, false, 0, {"SetLineWidth(3)", "DrawArcAC(19,24,5,30,200,6,0.5)", "SetLineWidth(1)"}},
        {"_K300", 55, true, 0, {"SetLineWidthA(3)", "FillBoxA(10,20,29,29,1)", "SetLineWidthA(1)"}},
        {"_K300", 50, false, 0, {"SetLineWidthA(3)", "DrawLineA(10,20,29,29,1)", "SetLineWidthA(1)"}},
        {"_K300",
         45,
         true,
         0,
         {"SetLineWidthA(3)", "FillEllipseA(19,24,5,0.5,1)", "DrawEllipseA(19,24,5,0.5,1)", "SetLineWidthA(1)"}},
        {"_K300", 36, false, 0, {"SetLineWidthA(3)", "DrawArcA(19,24,5,30,200,0.5,1)", "SetLineWidthA(1)"}},
    };
    for (const Case& c : cases) {
        GraphicProject project(primitiveEncoderFamily(c.family));
        // The fields shared by the shapes are set through this base pointer below. Fill, frame and
        // angles belong to single shapes, so they are set before the pointer is moved in.
        std::unique_ptr<DGrPrimitive> shape;
        switch (c.kind) {
        case 55: {
            auto r = std::make_unique<DGrRectangle>(10, 20, 20, 10);
            r->m_Filled.SetValue(c.filled);
            r->m_Frame.SetValue(c.frame);
            shape = std::move(r);
            break;
        }
        case 50:
            shape = std::make_unique<DGrLine>(10, 20, 20, 10);
            break;
        case 45: {
            auto e = std::make_unique<DGrEllipse>(10, 20, 20, 10);
            e->m_Filled.SetValue(c.filled);
            shape = std::move(e);
            break;
        }
        default: {
            auto a = std::make_unique<DGrArc>(10, 20, 20, 10);
            // 30 and 200 differ from the default angles, so they show up in the calls as the
            // fourth and fifth arguments.
            a->m_StartAngle.SetValue(30);
            a->m_EndAngle.SetValue(200);
            shape = std::move(a);
        }
        }
        shape->m_LineWidth.SetValue(3);
        shape->m_Pattern.SetValue(DFPattern::Dashed);
        shape->m_FgColor.SetValue(6);
        // The recorder must exist before Draw, which takes no drawing argument and finds the
        // installed one itself.
        RecordingDrawing drawing;
        shape->Draw();
        EXPECT_EQ(drawing.calls, c.calls) << c.family << " kind " << c.kind;
    }
}

TEST(PrimitiveEncoders, PreviewsKeepReceivedValuesInsideTheirTables)
{
    GraphicProject project(primitiveEncoderFamily("_K700")); // 16 colours
    DGrRectangle rect(10, 20, 20, 10);
    rect.m_LineWidth.SetValue(200);
    rect.m_FgColor.SetValue(99);
    RecordingDrawing drawing;
    rect.Draw();
    // The preview limits what it draws with: width 200 becomes 10 and colour 99 becomes 15, the
    // last of 16.
    EXPECT_EQ(drawing.calls,
              (PrimitiveEncoderCalls{"SetLineWidth(10)", "DrawRectOutline(10,20,29,29,15)", "SetLineWidth(1)"}));
    // Without clearing, front() would still be the first call of the previous drawing.
    drawing.calls.clear();
    rect.m_LineWidth.SetValue(0);
    rect.Draw();
    // Width 0 is raised to 1. The closing call is SetLineWidth(1) too, so only the first call
    // proves this.
    EXPECT_EQ(drawing.calls.front(), "SetLineWidth(1)");

    SetTerminalDrawing(nullptr);
    rect.Draw(); // nothing installed: nothing drawn, no crash
}
