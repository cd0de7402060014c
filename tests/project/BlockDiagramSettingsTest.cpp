// The block manager's settings kept with the project: defaults per model,
// the two colour lines under one key, reset, and the difference report.

#include "docmodel/CVerifyPoint.h"
#include "platform/base/GdiTypes.h"
#include "project/DBlockDiagramSettings.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/SectionText.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Packs red into the low byte, green into the next and blue into the third, so Rgb(10, 20, 30) is
// 10 + 20 * 256 + 30 * 65536 = 0x1E140A. Each part must lie in 0 to 255, or it spills into its
// neighbour.
COLORREF Rgb(int r, int g, int b) { return COLORREF(r | (g << 8) | (b << 16)); }

// A terminal model made current for the test's scope.
struct CurrentModel {
    // The id may have no model behind it. The pointer is then null, and null is what becomes
    // current, so callers check terminal before they use it.
    explicit CurrentModel(int id) : terminal(TerminalRegistry::CreateTerminal(id))
    {
        previous = SetCurrentTerminal(terminal.get());
    }
    // The body of a destructor runs before the members are destroyed, so the former terminal is
    // current again before this one is deleted.
    ~CurrentModel() { SetCurrentTerminal(previous); }
    std::unique_ptr<Terminal> terminal;
    Terminal* previous = nullptr;
};

} // namespace

TEST(BlockDiagramSettingsTest, KeyFieldsAreInsertedExceptOnTheSmallTextModels)
{
    const std::set<std::string> smallModels = {"K50", "K100", "K150", "K150ET"};
    int seen = 0, small = 0;
    for (int id = 1; id < 200; ++id) {
        CurrentModel model(id);
        // Ids need not be contiguous. The gaps are passed over, and the guard still puts the
        // former terminal back at the end of the pass.
        if (!model.terminal)
            continue;
        ++seen;
        const std::string name = model.terminal->GetModelName().c_str();
        const bool isSmall = smallModels.count(name) > 0;
        small += isSmall;
        // Built only after the model is current, because the default under test is chosen from the
        // current terminal at construction.
        DBlockDiagramSettings settings;
        EXPECT_EQ(isSmall ? 0 : 1, settings.m_EditInsertKeyField.GetValue()) << name << " (" << id << ")";
    }
    // Without these two counts the loop would also pass if no model, or no small text model, had
    // been found.
    EXPECT_GT(seen, 10);
    EXPECT_GT(small, 0);

    CurrentModel k100(TerminalRegistry::FindIdByName("VOXK100_400"));
    ASSERT_NE(nullptr, k100.terminal);
    DBlockDiagramSettings settings;
    EXPECT_EQ(0, settings.m_EditInsertKeyField.GetValue());
    // Settings made without a terminal insert key fields.
    SetCurrentTerminal(nullptr);
    EXPECT_EQ(1, DBlockDiagramSettings().m_EditInsertKeyField.GetValue());
}

TEST(BlockDiagramSettingsTest, NameAndNumberColoursShareAKey)
{
    DBlockDiagramSettings settings;
    settings.m_ColorBlockTextName.SetColor(Rgb(10, 20, 30));
    settings.m_ColorBlockTextNo.SetColor(Rgb(40, 50, 60));
    const std::string text = WrittenSection(settings);
    // Both colours are written under the same key, so only their order tells them apart: the
    // name's line comes first, the number's second.
    EXPECT_NE(std::string::npos, text.find("ColorBlockTextName=10,20,30\nColorBlockTextName=40,50,60\n")) << text;

    DBlockDiagramSettings back;
    ASSERT_TRUE(ReadSection(back, text));
    EXPECT_EQ(Rgb(10, 20, 30), back.m_ColorBlockTextName.GetColor());
    EXPECT_EQ(Rgb(40, 50, 60), back.m_ColorBlockTextNo.GetColor());
    EXPECT_TRUE(back.IsEqual(&settings));

    // A single line is the name texts' colour.
    DBlockDiagramSettings single;
    ASSERT_TRUE(ReadSection(single, "[BlockDiagramSettings]\nColorBlockTextName=1,2,3\nScale=150\n"));
    EXPECT_EQ(Rgb(1, 2, 3), single.m_ColorBlockTextName.GetColor());
    // The number's colour has no second line to come from and stays at black.
    EXPECT_EQ(Rgb(0, 0, 0), single.m_ColorBlockTextNo.GetColor());
    EXPECT_EQ(150u, single.m_Scale.GetValue());
}

TEST(BlockDiagramSettingsTest, ResetKeepsTheFonts)
{
    DBlockDiagramSettings settings;
    const DBlockDiagramSettings defaults;
    settings.m_BlockNameLOGFONT.SetText("12,-16,0,0,0,700,0,0,0,0,4,0,0,0,Courier New");
    settings.m_BlockNoLOGFONT.SetText("9,-12,0,0,0,400,1,0,0,0,4,0,0,0,Arial");
    settings.m_Block3DLook.SetValue(0);
    settings.m_ColorBlockGraph.SetColor(Rgb(1, 1, 1));
    settings.m_ColorBlockTextNo.SetColor(Rgb(2, 2, 2));
    settings.m_RefDrawToSame.SetValue(1);
    settings.m_Scale.SetValue(300);
    settings.m_OpenNewBlock.SetValue(0);
    settings.Reset();
    EXPECT_EQ("12,-16,0,0,0,700,0,0,0,0,4,0,0,0,Courier New", std::string(settings.m_BlockNameLOGFONT.GetString()));
    EXPECT_EQ("9,-12,0,0,0,400,1,0,0,0,4,0,0,0,Arial", std::string(settings.m_BlockNoLOGFONT.GetString()));
    // Reset left the two fonts as they were set above. They are levelled with the defaults here so
    // that IsEqual can show that no other field still differs.
    settings.m_BlockNameLOGFONT.CopyFrom(defaults.m_BlockNameLOGFONT);
    settings.m_BlockNoLOGFONT.CopyFrom(defaults.m_BlockNoLOGFONT);
    EXPECT_TRUE(settings.IsEqual(&defaults));
    EXPECT_EQ(Rgb(255, 0, 0), defaults.m_ColorBlockGraph.GetColor());
    EXPECT_EQ(Rgb(255, 255, 255), defaults.m_ColorBlockPseudo.GetColor());
    EXPECT_EQ(100u, defaults.m_Scale.GetValue());
}

TEST(BlockDiagramSettingsTest, TheDifferenceReportSeesNoFields)
{
    DBlockDiagramSettings one, other;
    other.m_ColorBlockText.SetColor(Rgb(9, 9, 9));
    EXPECT_FALSE(one.IsEqual(&other));
    // The switch is global and outlives this test, so it has to be turned off again below. While
    // it is on, the differing colour no longer makes the two unequal.
    SetVerifyDiffReport(1);
    EXPECT_TRUE(one.IsEqual(&other));
    SetVerifyDiffReport(0);
    EXPECT_FALSE(one.IsEqual(&other));
}
