/*
 * Checks which painter object a terminal model or its key panel encoder hands out, and how the
 * cache counts its users. The fixture installs a rendering that passes painter requests on to the
 * process-wide cache, so the tests can compare pointers between models and read the use count
 * after the models are gone. TearDown resets the process state after each test.
 */
#include "encoders/TOKkey.h"
#include "platform/base/ProcessState.h"
#include "render/PanelPainters.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRendering.h"

#include <gtest/gtest.h>

namespace {

// The rendering's painter part: the process-wide painter cache.
class PanelPainterModelsTestRendering : public TerminalRendering {
public:
    CTextFont* GetTextFont(int, int, int, int, int, int, int, int) override { return nullptr; }
    int HasTextFont(int) override { return 0; }
    CFont* GetFont(const char*, const char*, int) override { return nullptr; }
    TerminalPainter* GetTerminalPainter(const char* name, TerminalPainterFactory factory, Terminal* t) override
    {
        // The leading :: is needed: without it the name would find this method again and the call
        // would never end.
        return ::GetTerminalPainter(name, factory, t);
    }
    int ReleaseTerminalPainter(TerminalPainter* painter) override { return ::ReleaseTerminalPainter(painter); }
};

class PanelPainterModelsTest : public ::testing::Test {
protected:
    void SetUp() override { SetTerminalRendering(&m_rendering); }
    // Runs before the fixture's members are destroyed, so m_rendering is still alive during the
    // reset.
    void TearDown() override { ResetProcessState(); }
    PanelPainterModelsTestRendering m_rendering;
};

TEST_F(PanelPainterModelsTest, ModelsOfOneDesignShareOnePainter)
{
    // Declared outside the block because the pointer is still compared after both models are
    // destroyed.
    TerminalPainter* shared = nullptr;
    {
        VOXK700_100 a;
        VOXK700_400 b;
        shared = a.GetPainter();
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(shared, b.GetPainter());
        EXPECT_EQ(shared, a.GetPainter()); // asked once, kept
        // Two and not three: a asked twice but holds one use, b holds the other.
        EXPECT_EQ(2, GetTerminalPainterUseCount(shared));
        EXPECT_NE(nullptr, dynamic_cast<TerminalPainter_K700*>(shared));
    }
    // The models released it; the cache keeps it for the next one.
    EXPECT_EQ(0, GetTerminalPainterUseCount(shared));
    VOXK700_500 c;
    EXPECT_EQ(shared, c.GetPainter());
}

TEST_F(PanelPainterModelsTest, TheTwoK610OrientationsUseTwoPainters)
{
    VOXK610_600 landscape;
    VOXK610PORTRAIT_600 portrait;
    VOXK615PORTRAIT_600 portrait256;
    TerminalPainter* l = landscape.GetPainter();
    TerminalPainter* p = portrait.GetPainter();
    EXPECT_NE(nullptr, dynamic_cast<TerminalPainter_K610*>(l));
    EXPECT_NE(nullptr, dynamic_cast<TerminalPainter_K610Portrait*>(p));
    EXPECT_NE(l, p);
    EXPECT_EQ(p, portrait256.GetPainter());
}

TEST_F(PanelPainterModelsTest, TheKeyPanelEncoderKeepsItsOwnPainter)
{
    VOXK710_610 terminal;
    auto* encoder = dynamic_cast<TOKkey*>(terminal.GetKkeyEncoder());
    ASSERT_NE(nullptr, encoder);
    TerminalPainter* painter = encoder->GetPainter();
    EXPECT_NE(nullptr, dynamic_cast<TerminalPainter_Kkey16*>(painter));
    EXPECT_EQ(painter, encoder->GetPainter());
    // A cached painter without users gives 0 in the first test; -1 is the answer for a painter the
    // cache does not count.
    EXPECT_EQ(-1, GetTerminalPainterUseCount(painter));
}

} // namespace
