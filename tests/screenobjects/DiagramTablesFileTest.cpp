// The project-file sections of the diagram, the numeric table, the system
// monitor and the TCP/IP command prompt, lines written by hand: read,
// written back unchanged, copied and stored in the binary form without
// losing a field.

#include "docmodel/DContainer.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/EncoderTable.h"
#include "tests/screenobjects/ConsoleProject.h"
#include "tests/support/ObjectRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string diagramTablesFileFixture()
{
    // Reads the fixture as bytes and copies them unchanged, so the written text can be compared
    // with it byte for byte. An empty result is caught by the test.
    std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/screenobjects/diagram_tables.txt").c_str());
    return std::string(data.begin(), data.end());
}

// A diagram model with two curves and every field of the operator side.
struct FullDiagram : RecordlessEncoder<TOGrDiagram> {
    using RecordlessEncoder::RecordlessEncoder;
    // These answers tell the diagram which optional fields the terminal has. All are switched on
    // so that the test covers the optional fields as well.
    int IsGraphNameSupported() override { return 1; }
    int IsYEditStepSupported() override { return 1; }
    int IsXEditStepSupported() override { return 1; }
    int IsCurrentCurveIOSupported() override { return 1; }
    int IsCurrentCursorIOSupported() override { return 1; }
    int IsCurveThicknessSupported() override { return 1; }
    int IsManSupported() override { return 1; }
    int IsGridColorSupported() override { return 1; }
    int IsGridSupported() override { return 1; }
    int IsFrameSupported() override { return 1; }
    int IsCurveColorSupported() override { return 1; }
    int IsScaleColorSupported() override { return 1; }
    int IsBgColorSupported() override { return 1; }
    // Two curves are needed because the test looks at the second entry, index 1, of the register
    // counts and the graph names.
    int GetCurveCount() override { return 2; }
    int GetGraphNameLength() override { return 40; }
};

// A container that takes every kind.
struct DiagramTablesFileObjects : DContainer {
    int AcceptsType(int) const override { return 1; }
};

} // namespace

TEST(DiagramTablesFileTest, EachKindSavesBackByteForByteAndKeepsItsValues)
{
    ConsoleProject project;
    // The factory has to be known under this name before the terminal is told to use it.
    RegisterEncoderFactory("TestGrDiagram_Full", [](Terminal* t) -> TObject* { return new FullDiagram(t); });
    // Replaces the base diagram encoder that the terminal's constructor put into this slot. It has
    // to happen before the section is read, so that the diagram is created and read with all its
    // fields.
    project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrDiagram, "TestGrDiagram_Full");
    // Gives the terminal security levels; the level of the numeric table is among the values
    // checked at the end.
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    const std::string text = diagramTablesFileFixture();
    ASSERT_FALSE(text.empty());
    DiagramTablesFileObjects read;
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(read.ReadText(in));
    // Listed in the order of the fixture. The count check, the copy and archive check and the
    // indexes 0 to 3 below all rely on that order.
    const std::vector<int> kinds = {kKindGrDiagram, kKindGrNumericTable, kKindGrSysMonitor, kKindGrTCPIPCmdPrompt};
    ASSERT_EQ(read.GetCount(), int(kinds.size()));

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(read.WriteText(out));
    out.Close();
    EXPECT_EQ(out.GetWrittenText(), text);

    ExpectEachObjectCopiesAndArchivesWhole(read, kinds);

    POSITION p = nullptr;
    std::vector<DBase*> objects;
    // Collects plain pointers for access by index. They belong to the objects in the container and
    // are valid only while it lives.
    for (DBase* object = read.GetFirst(p); object; object = read.GetNext(p))
        objects.push_back(object);

    // The cast confirms the kind at this position, and the assertion stops the test before a null
    // pointer is used.
    auto* diagram = dynamic_cast<DGrDiagram*>(objects[0]);
    ASSERT_TRUE(diagram);
    // Equal bytes alone would not show that a value reached the right member: two fields swapped
    // on reading and again on writing would still match. These checks compare single members with
    // the values in the file.
    EXPECT_EQ(diagram->m_RegCount[1].GetValue(), 15);
    EXPECT_EQ(diagram->m_XScaleTic.GetValue(), 12.5);
    EXPECT_EQ(diagram->m_CurveThickness.GetValue(), int(DGrDiagram::Thick));
    // Converted to std::string so that the characters are compared and not two pointers.
    EXPECT_EQ(std::string(diagram->m_GraphName[1].GetString().c_str()), "Outlet");
    EXPECT_EQ(std::string(diagram->m_CurrentCurveIO.GetName().c_str()), "Curve");
    auto* table = dynamic_cast<DGrNumericTable*>(objects[1]);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_Direction.GetValue(), int(DGrNumericTable::Vertical));
    EXPECT_EQ(table->m_ItemFrame.GetValue(), int(DFFrame::Inset));
    EXPECT_EQ(table->m_SecurityLevel.GetValue(), 2);
    auto* monitor = dynamic_cast<DGrSysMonitor*>(objects[2]);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->m_TextColor.GetValue(), 14);
    auto* prompt = dynamic_cast<DGrTCPIPCmdPrompt*>(objects[3]);
    ASSERT_TRUE(prompt);
    // Index 2 is the third key text, which the file holds as AccTextField_2.
    EXPECT_EQ(std::string(prompt->m_AccText[2].GetString().c_str()), "netstat");
    EXPECT_EQ(prompt->m_Columns.GetValue(), 30);
}
