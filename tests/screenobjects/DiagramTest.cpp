/*
 * Exercises the diagram object against console projects whose terminal offers one curve, two
 * curves or no diagram at all. Each test creates its ConsoleProject before the diagram, because
 * the current diagram encoder decides the defaults, which fields exist and which values are
 * accepted. The checks then follow a diagram through text input and output, copying, verification,
 * the cross reference and both print-outs. Tests that verify inside a run switch global state on
 * and must switch it off again before they end.
 */
#include "screenobjects/DGrDiagram.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectTypeTable.h"
#include "project/DProp.h"
#include "tests/screenobjects/ConsoleProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SectionText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Options for a terminal whose diagram encoder handles two curves. A ConsoleProject made without
// options has the one-curve model, which the tests below rely on just as much.
ConsoleOptions twoCurves()
{
    ConsoleOptions o;
    o.diagram = "TestGrDiagram_TwoCurves";
    return o;
}

// The registers the cross reference lists, with the field each is
// entered for.
std::vector<std::string> diagramReferences(DBase& object)
{
    IORefRange range;
    object.AddIOReferences(&range);
    std::vector<std::string> list;
    // The range, the entry and the reference each keep their own walk position, so the three loops
    // can nest. An address used by several fields gives one line per field, for example "D100
    // XIO".
    for (IORefEntry* e = range.GetFirstEntry(); e; e = range.GetNextEntry())
        for (IORefObject* o = e->GetFirstRef(); o; o = e->GetNextRef())
            for (DIOValue* field = o->GetFirstField(); field; field = o->GetNextField())
                list.push_back(std::string(e->GetAddress().c_str()) + " " + field->GetKeyword());
    return list;
}

// A diagram model on which the X addresses are not used.
struct NoXDiagram : RecordlessEncoder<TOGrDiagram> {
    using RecordlessEncoder::RecordlessEncoder;
    // The keyword carries no curve index (both curves answer "XIO"), so this one comparison takes
    // the X address away from each curve. The other fields stay applicable.
    int IsFieldApplicable(const DDataField* field) override
    {
        return std::string(field->GetKeyword()) == "XIO" ? 0 : 1;
    }
};

} // namespace

TEST(DiagramTest, ANewDiagramTakesTheEncodersDefaultsAndTheFactoryMakesIt)
{
    ConsoleProject project;
    // Has to come after the project: the constructor takes its starting values from the current
    // encoder. Without one the register count would be 0 instead of 10, as the end of this test
    // shows.
    DGrDiagram diagram;
    EXPECT_TRUE(diagram.IsSupportedByTerminal());
    EXPECT_EQ(diagram.m_RegCount[0].GetValue(), 10);
    EXPECT_EQ(diagram.m_YMaxValue.GetValue(), 100.0);
    EXPECT_EQ(diagram.m_XScaleDiv.GetValue(), 20.0);
    EXPECT_EQ(diagram.m_XScaleTic.GetValue(), 10.0);
    EXPECT_EQ(diagram.m_ValueForm[0].GetValue(), int(DGrDiagram::Line));
    GetCurrentDiagramEncoder()->SetDefaultSize(&diagram);
    EXPECT_EQ(diagram.GetWidth(), 100);
    EXPECT_EQ(diagram.GetHeight(), 50);
    // The diagram has no addresses yet and still passes, because missing connections are only
    // reported during a verify run.
    EXPECT_EQ(diagram.Verify(nullptr), 1);
    // The factory hands over a new object through a base pointer. The smart pointer deletes it,
    // and the cast below proves that the type id leads to the diagram class.
    std::unique_ptr<DBase> made(CreateObjectByTypeId(kKindGrDiagram));
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<DGrDiagram*>(made.get()), nullptr);

    ConsoleOptions none;
    none.diagram = "";
    // The second project becomes the current one although the first is still alive, so the diagram
    // constructed next sees a terminal without a diagram encoder.
    ConsoleProject without(none);
    DGrDiagram unsupported;
    EXPECT_FALSE(unsupported.IsSupportedByTerminal());
    EXPECT_EQ(unsupported.m_RegCount[0].GetValue(), 0);
    EXPECT_FALSE(unsupported.m_RegCount[0].IsValidText("5"));
    EXPECT_FALSE(unsupported.m_XIO[0].IsSupportedByTerminal());
    // Unlike a missing address, a missing encoder fails the check even outside a verify run.
    EXPECT_EQ(unsupported.Verify(nullptr), 0);
}

TEST(DiagramTest, FieldValuesAreCheckedByTheBaseEncoder)
{
    ConsoleProject project;
    DGrDiagram diagram;
    struct Case {
        DDataField* field;
        const char* text;
        int code; // 0: accepted
    };
    // The field pointers refer to the diagram above, so all rows act on the same object.
    // IsValidText only judges a text here, which is why several rows can name the same field.
    const Case cases[] = {
        {&diagram.m_RegCount[0], "0", kErrValueTooSmall},
        {&diagram.m_RegCount[0], "1", 0},
        {&diagram.m_ValueForm[0], "Bar", 0},
        {&diagram.m_XIO[0], "D10", 0},
        {&diagram.m_XIO[0], "M10", kErrIONotWord},
        // A 32-bit register is refused before the word check.
        {&diagram.m_YIO[0], "LD10", kErrDoubleWordUnsupported},
        // Fields the base model does not have are not judged.
        {&diagram.m_BgColor, "99", 0},
        {&diagram.m_GraphName[0], "anything", 0},
    };
    for (const Case& c : cases) {
        // The error code is global and keeps its last value. Clearing it stops a code left by an
        // earlier row from satisfying the comparison below.
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        // The code is compared for refused texts only; for an accepted text the return value of 1
        // is all that counts.
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
}

// Verify stops at its first finding and names the field. Each row spoils a default diagram in one
// or two places and states which finding has to win.
TEST(DiagramTest, TheCheckComparesTheXAxisFirst)
{
    struct Check {
        const char* what;
        std::function<void(DGrDiagram&)> change;
        int code;
        const char* field;
    };
    const Check cases[] = {
        {"defaults", [](DGrDiagram&) {}, 0, nullptr},
        {"no register pairs", [](DGrDiagram& d) { d.m_RegCount[0].SetValue(0); }, kErrValueTooSmall, "RegCount"},
        {"equal X limits before wrong Y limits",
         [](DGrDiagram& d) {
             // Both axes are wrong here. The X minimum is 0 by default, so a maximum of 0 makes
             // the limits equal, while Y runs from 0 down to -5. The X code must come back, which
             // shows that X is compared before Y.
             d.m_XMaxValue.SetValue(0);
             d.m_YMaxValue.SetValue(-5);
         },
         kErrMinEqualsMax, "XMinValue"},
        {"Y maximum below the minimum", [](DGrDiagram& d) { d.m_YMaxValue.SetValue(-5); }, kErrMinNotBelowMax,
         "YMinValue"},
        {"X division beyond the range", [](DGrDiagram& d) { d.m_XScaleDiv.SetValue(200); }, kErrScaleDivisionTooLarge,
         "XScaleDiv"},
    };
    ConsoleProject project;
    for (const Check& c : cases) {
        DGrDiagram diagram;
        c.change(diagram);
        // Filled by Verify through a reference. It has to start as null, since an accepted diagram
        // is expected to leave it that way.
        const DDataField* offending = nullptr;
        EXPECT_EQ(GetCurrentDiagramEncoder()->Verify(&diagram, offending), c.code) << c.what;
        // EXPECT_STREQ takes two null pointers as equal, so the row without a finding needs no
        // special case.
        EXPECT_STREQ(offending ? offending->GetKeyword() : nullptr, c.field) << c.what;
    }
}

TEST(DiagramTest, OnAOneCurveModelTheSecondCurveIsNeitherReadNorWritten)
{
    // The four limit and scale keywords appear twice without an axis prefix, so only their order
    // tells the axes apart. RegCount has no curve index and belongs to the first curve, while
    // RegCount_1 names a curve this model does not have.
    const std::string section = "[GrDiagram]\n"
                                "x=10\n"
                                "y=20\n"
                                "RegCount=4\n"
                                "YIO_0=D200\n"
                                "MinValue=-5\n"
                                "MaxValue=50\n"
                                "ScaleDiv=5\n"
                                "ScaleTic=1\n"
                                "XIO=D100\n"
                                "MinValue=1\n"
                                "MaxValue=9\n"
                                "ScaleDiv=2\n"
                                "ScaleTic=1\n"
                                "RegCount_1=7\n"
                                "[End]\n";
    ConsoleProject project;
    DGrDiagram diagram;
    ReadSection(diagram, section);
    EXPECT_EQ(diagram.m_RegCount[0].GetValue(), 4);
    EXPECT_EQ(diagram.m_RegCount[1].GetValue(), 0) << "the line matches no field";
    EXPECT_EQ(diagram.m_YIO[0].GetAddress(), "D200");
    EXPECT_EQ(diagram.m_XIO[0].GetAddress(), "D100");
    // The unprefixed keywords fill the Y axis first, then the X axis.
    EXPECT_EQ(diagram.m_YMinValue.GetValue(), -5.0);
    EXPECT_EQ(diagram.m_YScaleTic.GetValue(), 1.0);
    EXPECT_EQ(diagram.m_XMinValue.GetValue(), 1.0);
    EXPECT_EQ(diagram.m_XMaxValue.GetValue(), 9.0);

    // Writing uses the indexed and prefixed keywords whatever form was read: RegCount=4 comes back
    // as RegCount_0=4, and the first MinValue=-5 as YMinValue=-5.
    const std::string written = WrittenFields(diagram);
    EXPECT_TRUE(Contains(written, "RegCount_0=4\n")) << written;
    EXPECT_TRUE(Contains(written, "YMinValue=-5\n")) << written;
    EXPECT_TRUE(Contains(written, "XMaxValue=9\n")) << written;
    EXPECT_FALSE(Contains(written, "_1=")) << written;
    // The line break in the search text matters, because "MinValue" alone would also be found
    // inside "YMinValue".
    EXPECT_FALSE(Contains(written, "\nMinValue")) << written;
    // Fields the base model lacks are not written.
    EXPECT_FALSE(Contains(written, "BgColor")) << written;
    EXPECT_FALSE(Contains(written, "GraphName")) << written;
}

TEST(DiagramTest, OnATwoCurveModelTheSecondCurveFollowsTheFirst)
{
    ConsoleProject project(twoCurves());
    DGrDiagram diagram;
    diagram.m_RegCount[1].SetValue(7);
    SetAddress(diagram.m_XIO[1], "D300");
    diagram.m_Man[1].SetValue(1);
    const std::string written = WrittenFields(diagram);
    // One connected text pins the order as well as the values: the last field of curve 1 is
    // followed directly by the fields of curve 2. Addresses that are not set still get their line.
    EXPECT_TRUE(Contains(written, "Man_0=FALSE\nRegCount_1=7\nYIO_1=\nYIO_Name_1=\nXIO_1=D300\n")) << written;

    DGrDiagram copy;
    copy.CopyFrom(&diagram);
    EXPECT_EQ(copy.m_XIO[1].GetAddress(), "D300");
    EXPECT_TRUE(copy.IsEqual(&diagram));
    // Only a field of the second curve differs now, so the comparison has to reach beyond the
    // first curve.
    copy.m_Man[1].SetValue(0);
    EXPECT_FALSE(copy.IsEqual(&diagram));
    // The property list offers the operator input of a curve where the
    // model's diagram has it.
    CString title;
    EXPECT_TRUE(DProp::TitleOfKeyword(title, "MAN0", kKindGrDiagram));
}

TEST(DiagramTest, ACurveIsConnectedWhereItsUnusedAddressIsEmpty)
{
    ConsoleProject project;
    const char* name = "TestGrDiagram_NoX";
    // The factory is registered under a name of its own and the terminal is then pointed at that
    // name. Both steps must precede the diagram, which works with the encoder current at that
    // time.
    RegisterEncoderFactory(name, [](Terminal* t) -> TObject* { return new NoXDiagram(t); });
    project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrDiagram, name);
    DGrDiagram diagram;
    SetAddress(diagram.m_YIO[0], "D10");
    StartVerifyList();
    // Starts the verify run in which missing addresses are reported. Outside a run this test would
    // pass even if the empty X address counted as missing.
    SetVerifying(1, 1);
    const int before = GetVerifyErrorCount();
    EXPECT_EQ(diagram.Verify(nullptr), 1);
    EXPECT_EQ(GetVerifyErrorCount(), before);
    // The run state is global; left on, it would make later tests report unconnected objects.
    SetVerifying(0, 1);
}

TEST(DiagramTest, AnUnconnectedDiagramReportsBothAddressesOfCurve1InARun)
{
    ConsoleProject project;
    DGrDiagram diagram;
    SetAddress(diagram.m_XIO[0], "D10"); // the Y address is missing
    EXPECT_EQ(diagram.Verify(nullptr), 1) << "outside a run";
    CString ignored;
    diagram.m_XIO[0].AssignText(ignored, "");
    StartVerifyList();
    SetVerifying(1, 1);
    // Findings are counted relative to this value, so the test does not depend on where the
    // counter stands.
    const int before = GetVerifyErrorCount();
    EXPECT_EQ(diagram.Verify(nullptr), 0);
    EXPECT_EQ(GetVerifyErrorCount(), before + 2);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetVerifying(0, 1);
}

TEST(DiagramTest, EachCurveEntersItsRegisterPairs)
{
    ConsoleProject project(twoCurves());
    DGrDiagram diagram;
    SetAddress(diagram.m_XIO[0], "D100");
    SetAddress(diagram.m_YIO[0], "D200");
    diagram.m_RegCount[0].SetValue(3);
    SetAddress(diagram.m_XIO[1], "D300");
    diagram.m_RegCount[1].SetValue(1);
    // Three pairs from D100 and D200 give D100 to D102 and D200 to D202. Curve 2 has one pair and
    // no Y address, so it adds D300 alone.
    EXPECT_EQ(diagramReferences(diagram), (std::vector<std::string>{"D100 XIO", "D101 XIO", "D102 XIO", "D200 YIO",
                                                                    "D201 YIO", "D202 YIO", "D300 XIO"}));
    // A count of 0 does not drop the connection: the start register of each address is still
    // entered.
    diagram.m_RegCount[0].SetValue(0);
    EXPECT_EQ(diagramReferences(diagram), (std::vector<std::string>{"D100 XIO", "D200 YIO", "D300 XIO"}));
    // The walk ends at the controller's last register.
    SetAddress(diagram.m_XIO[0], "D9998");
    // Five registers from D9998 would reach D10002, but the list stops at D9999. The Y walk is not
    // shortened by this and still gives D200 to D204. The entries come in address order, not X
    // before Y.
    diagram.m_RegCount[0].SetValue(5);
    EXPECT_EQ(diagramReferences(diagram), (std::vector<std::string>{"D200 YIO", "D201 YIO", "D202 YIO", "D203 YIO",
                                                                    "D204 YIO", "D300 XIO", "D9998 XIO", "D9999 XIO"}));
}

TEST(DiagramTest, TheFullPrintOutLabelsEveryFieldByItsName)
{
    ConsoleProject project(twoCurves());
    DGrDiagram diagram;
    SetAddress(diagram.m_XIO[0], "D100");
    SetAddress(diagram.m_YIO[0], "D200");
    diagram.m_XMinValue.SetValue(1);
    diagram.m_XMaxValue.SetValue(9);
    diagram.m_XScaleDiv.SetValue(2);
    diagram.m_XScaleTic.SetValue(0.5);
    diagram.m_RegCount[1].SetValue(7);
    diagram.m_ValueForm[1].SetValue(DGrDiagram::Bar);
    LinePrinter printer;
    ASSERT_TRUE(diagram.PrintContents(&printer, nullptr, nullptr));
    // Frame and grid are not fields of the base model.
    const std::vector<std::string> expected = {
        "\tY Scale division\t:20",
        "\tY Scale ticks\t:10",
        "\tY Minimum value\t:0",
        "\tY Maximum value\t:100",
        "\tX Scale divisions\t:2",
        "\tX Scale tics\t:0.5",
        "\tX Minimum value\t:1",
        "\tX Maximum value\t:9",
        "\tRegister pair count curve 1\t:10",
        "\tRegister pair count curve 2\t:7",
        "\tValue form curve 1\t:Line",
        "\tValue form curve 2\t:Bar",
    };
    // The 12 field lines follow a heading and the two addresses of curve 1, which makes 15. The
    // assertion also protects the fixed indexes and the begin() + 3 below. Curve 2 has no address
    // and gets no address line.
    ASSERT_EQ(printer.lines.size(), expected.size() + 3) << testing::PrintToString(printer.lines);
    EXPECT_EQ(printer.lines[0], "DIAGRAM  [0,0]\t");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the rest of the line is left open.
    EXPECT_EQ(printer.lines[1].rfind("\tAnalog signal X, 0\tD100", 0), 0u) << printer.lines[1];
    EXPECT_EQ(printer.lines[2].rfind("\tAnalog signal Y, 0\tD200", 0), 0u) << printer.lines[2];
    EXPECT_EQ(std::vector<std::string>(printer.lines.begin() + 3, printer.lines.end()), expected);
}

TEST(DiagramTest, TheCompactPrintOutHasARowPerCurveAndItsAddresses)
{
    ConsoleProject project(twoCurves());
    DGrDiagram diagram;
    SetAddress(diagram.m_XIO[0], "D100");
    SetAddress(diagram.m_YIO[1], "D250");
    diagram.m_RegCount[1].SetValue(7);
    // The argument 1 selects the compact form; a default LinePrinter, as in the test above, gives
    // the full one.
    LinePrinter printer(1);
    ASSERT_TRUE(diagram.PrintContents(&printer, nullptr, nullptr));
    // The register pairs of each curve, then the Y addresses ("1") and
    // the X addresses ("2") of the curves.
    const std::vector<std::string> expected = {
        "DIAGRAM\t[  0,  0]\t\t10\t",
        "DIAGRAM\t[  0,  0]\t\t7\t",
        "   Analog signal 1\t\t\t\t",
        "   Analog signal 1\t\tD250  \t \t\t",
        "   Analog signal 2\t\tD100  \tSpeed \t\t",
        "   Analog signal 2\t\t\t\t",
    };
    // An unset address keeps its row, so two curves give two rows per address kind: Y is empty
    // then D250, X is D100 then empty.
    EXPECT_EQ(printer.lines, expected);
}
