// The system monitor and the TCP/IP command prompt.

#include "docmodel/ErrorRecord.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "tests/screenobjects/ConsoleProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The defaults name the base encoders, so a test passes only what it varies. An empty name leaves
// that kind without an encoder.
ConsoleOptions display(int width, int height, const char* monitor = "TestGrSysMonitor",
                       const char* prompt = "TestGrTCPIPCmdPrompt")
{
    ConsoleOptions o;
    o.width = width;
    o.height = height;
    o.sysMonitor = monitor;
    o.prompt = prompt;
    return o;
}

// Puts the error code and the keyword of the offending field into one string, such as "1003 Rows",
// so one comparison checks both. The pointer starts as null, and a plain "0" means that nothing
// was found.
std::string consoleObjectsFinding(DGrTCPIPCmdPrompt& prompt)
{
    const DDataField* offending = nullptr;
    const int code = GetCurrentTCPIPCmdPromptEncoder()->Verify(&prompt, offending);
    return std::to_string(code) + (offending ? std::string(" ") + offending->GetKeyword() : std::string());
}

} // namespace

TEST(SysMonitorTest, ANewMonitorFillsTheDisplayLessTheKeyColumn)
{
    struct Case {
        const char* encoder;
        int width, height;
    };
    // On the 320 x 240 display the base encoder leaves 320 - 28 = 292 by 240 - 1 = 239 pixels, the
    // K910 variant 320 - 43 = 277 by the full 240.
    for (const Case& c : {Case{"TestGrSysMonitor", 292, 239}, Case{"TestGrSysMonitor_K910_400", 277, 240}}) {
        ConsoleProject project(display(320, 240, c.encoder));
        DGrSysMonitor monitor;
        EXPECT_EQ(monitor.GetX(), 0) << c.encoder;
        EXPECT_EQ(monitor.GetY(), 0) << c.encoder;
        EXPECT_EQ(monitor.GetWidth(), c.width) << c.encoder;
        EXPECT_EQ(monitor.GetHeight(), c.height) << c.encoder;
        EXPECT_EQ(monitor.m_BgColor.GetValue(), 9) << c.encoder;
        EXPECT_EQ(monitor.m_TextColor.GetValue(), 4) << c.encoder;
        monitor.SetWidth(10);
        EXPECT_EQ(monitor.GetWidth(), c.width) << "the user cannot size it";
    }
}

TEST(SysMonitorTest, TheColoursAreCheckedAndTheCompactPrintOutIsOneRow)
{
    ConsoleProject project;
    DGrSysMonitor monitor;
    // Shows that the default colours pass, so the failure below is due to the text colour alone.
    EXPECT_EQ(monitor.Verify(nullptr), 1);
    monitor.m_TextColor.SetValue(16);
    EXPECT_EQ(monitor.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrIllegalColor);
    EXPECT_FALSE(monitor.m_BgColor.IsValidText("20"));

    monitor.SetX(3);
    LinePrinter compact(1);
    ASSERT_TRUE(monitor.PrintContents(&compact, nullptr, nullptr));
    // Coordinates are padded to three places, so x 3 and y 0 print as "[  3,  0]".
    EXPECT_EQ(compact.lines, std::vector<std::string>{"SYSTEM MONITOR\t[  3,  0]\t\t\t"});

    ConsoleOptions none;
    none.sysMonitor = "";
    // This second project is now the current one. The monitor created next therefore finds no
    // encoder: it has no width and fails its check.
    ConsoleProject without(none);
    DGrSysMonitor unsupported;
    EXPECT_FALSE(unsupported.IsSupportedByTerminal());
    EXPECT_EQ(unsupported.GetWidth(), 0);
    EXPECT_EQ(unsupported.Verify(nullptr), 0);
}

TEST(TCPIPCmdPromptTest, ANewPromptTakesTheFontOfTheDisplaysSizeClass)
{
    struct Case {
        int width;
        const char* encoder;
        const char* font;
        int rows, columns;
    };
    // The first two cases differ only in display width, which changes the font. The last two
    // differ only in the encoder, which changes the font and the cell counts.
    const Case cases[] = {
        {320, "TestGrTCPIPCmdPrompt", "6x8", 10, 40},
        {640, "TestGrTCPIPCmdPrompt", "8x8", 10, 40},
        {640, "TestGrTCPIPCmdPrompt_K300", "6x8", 5, 20},
    };
    for (const Case& c : cases) {
        // The project is created anew for each case, ahead of the prompt, whose constructor
        // already picks font and cell counts from it.
        ConsoleProject project(display(c.width, 240, "", c.encoder));
        DGrTCPIPCmdPrompt prompt;
        EXPECT_EQ(prompt.m_Font.GetSizeText(), c.font) << c.width << " " << c.encoder;
        EXPECT_EQ(prompt.m_Rows.GetValue(), c.rows) << c.encoder;
        EXPECT_EQ(prompt.m_Columns.GetValue(), c.columns) << c.encoder;
        EXPECT_EQ(prompt.m_Frame.GetValue(), int(DFFrame::Raised));
        EXPECT_EQ(prompt.m_EnableAccKeys.GetValue(), 1);
        EXPECT_EQ(prompt.GetFrame(), 1);
    }
}

TEST(TCPIPCmdPromptTest, CellCountsAndTheFitOnTheDisplayAreChecked)
{
    ConsoleProject project;
    DGrTCPIPCmdPrompt prompt;
    EXPECT_EQ(consoleObjectsFinding(prompt), "0");
    // Clears the code so that the one read below must come from the refused "0".
    SetErrorCode(0);
    EXPECT_FALSE(prompt.m_Rows.IsValidText("0"));
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
    EXPECT_FALSE(prompt.m_Columns.IsValidText("0"));
    EXPECT_TRUE(prompt.m_Columns.IsValidText("1"));
    EXPECT_TRUE(prompt.m_AccText[2].IsValidText("ping"));
    prompt.m_Columns.SetValue(0);
    EXPECT_EQ(consoleObjectsFinding(prompt), "1003 Columns");
    // Each field is put back to a good value before the next one is spoiled, so only one is wrong
    // at a time.
    prompt.m_Columns.SetValue(40);
    prompt.m_Rows.SetValue(0);
    EXPECT_EQ(consoleObjectsFinding(prompt), "1003 Rows");
    // Even the 5x5 font does not fit 200 columns on 320 pixels.
    prompt.m_Rows.SetValue(10);
    // At 5 pixels a column, 200 columns need 1000 pixels.
    prompt.m_Columns.SetValue(200);
    EXPECT_EQ(consoleObjectsFinding(prompt), "1004 Columns");
    prompt.m_Columns.SetValue(40);
    // The same for the height: 60 rows of 5 pixels make 300, more than the 240 of the display.
    prompt.m_Rows.SetValue(60);
    EXPECT_EQ(consoleObjectsFinding(prompt), "1004 Rows");
    EXPECT_EQ(prompt.Verify(nullptr), 0);
}

TEST(TCPIPCmdPromptTest, TheAcceleratorKeysTakeARowOnTouchScreensOnly)
{
    for (bool touch : {true, false}) {
        ConsoleOptions options;
        options.touchScreen = touch;
        ConsoleProject project(options);
        DGrTCPIPCmdPrompt prompt;
        // 40 columns of 6x8 in a frame, from x 1: 1 + 240 - 1 + 1 + 10.
        EXPECT_EQ(prompt.GetWidth(), 251);
        // The height is taken with the keys on and again with them off, so the difference is the
        // key row alone: 40 pixels with a touch screen, none without.
        const int withKeys = prompt.GetHeight();
        prompt.m_EnableAccKeys.SetValue(0);
        EXPECT_EQ(withKeys - prompt.GetHeight(), touch ? 40 : 0) << touch;
    }
    ConsoleOptions options;
    // The touch screen is on here, so the missing key row is due to the K300 encoder and not to
    // the display.
    options.touchScreen = true;
    options.prompt = "TestGrTCPIPCmdPrompt_K300";
    ConsoleProject project(options);
    DGrTCPIPCmdPrompt prompt;
    const int withKeys = prompt.GetHeight();
    prompt.m_EnableAccKeys.SetValue(0);
    EXPECT_EQ(prompt.GetHeight(), withKeys) << "the K300 prompt has no key row";
}

TEST(TCPIPCmdPromptTest, TheRectangleChoosesTheFontAndKeepsTheCells)
{
    ConsoleProject project;
    DGrTCPIPCmdPrompt prompt;
    prompt.m_Columns.SetValue(10);
    prompt.m_Rows.SetValue(4);
    // 10 columns of 16x16 in a frame need 170 pixels, of 32x32 330.
    prompt.SetRect(DRect(20, 30, 219, 229));
    // The rectangle is 200 pixels wide (20 to 219), enough for the 170 of 16x16 but not for the
    // 330 of 32x32. Four rows of 16 pixels also fit its height.
    EXPECT_EQ(prompt.m_Font.GetSizeText(), "16x16");
    EXPECT_EQ(prompt.GetX(), 20);
    EXPECT_EQ(prompt.GetY(), 30);

    // Three by three pixels is too small for any font. The smallest one is taken and the cell
    // counts stay, so the console ends up larger than the rectangle.
    prompt.SetRect(DRect(20, 30, 22, 32));
    EXPECT_EQ(prompt.m_Font.GetSizeText(), "5x5");
    EXPECT_EQ(prompt.m_Columns.GetValue(), 10);
    EXPECT_EQ(prompt.m_Rows.GetValue(), 4);

    // A rectangle at the display's edge puts the console back inside.
    prompt.SetRect(DRect(300, 230, 319, 239));
    // The rectangle is only 20 by 10 pixels, less than ten columns need in any font. The console
    // therefore moves left and up until its right and bottom edges meet those of the display, 320
    // and 240.
    EXPECT_EQ(prompt.GetX() + prompt.GetWidth(), 320);
    EXPECT_EQ(prompt.GetY() + prompt.GetHeight(), 240);
}

TEST(TCPIPCmdPromptTest, TheKeyTextsAreArrayLinesAndThePromptPrintsNothing)
{
    ConsoleProject project;
    DGrTCPIPCmdPrompt prompt;
    prompt.m_AccText[0].SetText("ping");
    prompt.m_AccText[3].SetText("ipconfig");
    const std::string written = WrittenFields(prompt);
    // Empty texts are written too, so each line's number stays the index of its key.
    EXPECT_TRUE(Contains(written, "EnableAccKeys=TRUE\nAccTextField_0=ping\nAccTextField_1=\nAccTextField_2=\n"
                                  "AccTextField_3=ipconfig\n"))
        << written;
    LinePrinter printer;
    // Returns 1 although no line is printed: having nothing to print counts as success.
    EXPECT_EQ(prompt.PrintContents(&printer, nullptr, nullptr), 1);
    EXPECT_TRUE(printer.lines.empty());
    EXPECT_TRUE(prompt.CanHaveMoveFunc());
    EXPECT_FALSE(prompt.CanHaveEvent());
    EXPECT_FALSE(prompt.CanHaveSizeFunc());
}
