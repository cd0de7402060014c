// The text strips of the front panel and of the key panels: kept in number
// order, empty strips not kept, and their print-out headings.

#include "docmodel/DocPrintOptions.h"
#include "project/DKkey.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Numbers(const DTextStripContainer& strips)
{
    std::vector<int> numbers;
    POSITION p = nullptr;
    for (DBase* child = strips.GetFirst(p); child; child = strips.GetNext(p))
        numbers.push_back(static_cast<DTextStrip*>(child)->m_No.GetValue());
    return numbers;
}

DTextStrip Labelled(const char* text, int number = 0)
{
    DTextStrip strip(number);
    strip.m_Text.SetText(text);
    return strip;
}

} // namespace

TEST(TextStripTest, StripsStandInNumberOrderAndTakeTheNumberTheyAreStoredUnder)
{
    DTextStripContainer strips;
    for (int number : {5, 2, 9})
        ASSERT_TRUE(strips.SetStrip(number, Labelled("Pump")));
    EXPECT_EQ(Numbers(strips), (std::vector<int>{2, 5, 9}));
    ASSERT_TRUE(strips.SetStrip(7, Labelled("Valve", 3)));
    EXPECT_EQ(Numbers(strips), (std::vector<int>{2, 5, 7, 9}));
    ASSERT_NE(strips.FindStrip(7), nullptr);
    EXPECT_EQ(strips.FindStrip(7)->m_Text.GetString(), CString("Valve"));
    EXPECT_EQ(strips.FindStrip(3), nullptr);
    EXPECT_EQ(strips.FindStrip(10), nullptr);
    // Storing again replaces the text in place.
    ASSERT_TRUE(strips.SetStrip(5, Labelled("Fan")));
    EXPECT_EQ(strips.GetCount(), 4);
    EXPECT_EQ(strips.FindStrip(5)->m_Text.GetString(), CString("Fan"));
}

TEST(TextStripTest, AnEmptyStripIsNeverKept)
{
    DTextStripContainer strips;
    ASSERT_TRUE(strips.SetStrip(4, Labelled("Start")));
    // Nothing to store for a free number.
    EXPECT_TRUE(strips.SetStrip(6, DTextStrip()));
    EXPECT_EQ(Numbers(strips), (std::vector<int>{4}));
    // An empty strip removes a stored one.
    EXPECT_TRUE(strips.SetStrip(4, DTextStrip()));
    EXPECT_EQ(strips.GetCount(), 0);
    EXPECT_FALSE(strips.RemoveStrip(4));
    // A coloured strip without text is kept, and so is a text on white.
    DTextStrip coloured;
    coloured.m_ColorBg.SetText("255,0,0");
    EXPECT_TRUE(strips.SetStrip(1, coloured));
    EXPECT_TRUE(strips.SetStrip(2, Labelled("Stop")));
    EXPECT_EQ(Numbers(strips), (std::vector<int>{1, 2}));
}

TEST(TextStripTest, TheProjectsStripsAndAKeyPanelsHaveTheirOwnHeadings)
{
    DocPrintOptions options;
    {
        DTextStripContainer strips;
        LinePrinter printer;
        EXPECT_TRUE(strips.PrintContents(&printer, nullptr, &options));
        EXPECT_EQ(printer.lines, (std::vector<std::string>{"Text strips"}));
        EXPECT_TRUE(strips.NeedsNewPage(&printer, &options));
    }
    {
        DKkey panel;
        panel.m_Station.SetValue(3);
        LinePrinter printer;
        EXPECT_TRUE(panel.GetTextStrips()->PrintContents(&printer, nullptr, &options));
        ASSERT_EQ(printer.lines.size(), 1u);
        EXPECT_EQ(printer.lines[0], std::string((panel.GetTypeName() + " - Text strips\t").c_str()));
        // Below other lines, a panel's strips begin a page of their own.
        printer.PrintLine("above");
        const int page = printer.GetPageNo();
        panel.GetTextStrips()->PrintContents(&printer, nullptr, &options);
        EXPECT_EQ(printer.GetPageNo(), page + 1);
    }
    options.PrintTextStrips = 0;
    EXPECT_FALSE(DTextStripContainer().IsSelectedForPrint(nullptr, &options));
}
