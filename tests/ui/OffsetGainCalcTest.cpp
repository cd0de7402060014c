// The offset and gain calculator: the scaling from two ranges as the user
// types them, the controller range it starts from, the caller's windows,
// reals or integers written back on OK and left alone on Cancel.
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using Calc = CDiaOffsetGainCalc;

// Each test follows one pattern: Caller() fills four edits that play the calling dialog,
// dialogs_.Expect() queues a script with the button to end on, and DoModal() then runs the
// calculator against that script. Results are read back from the caller's edits, so both sides of
// the exchange are checked.
class OffsetGainCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The ids 1 to 4 are the ones Min(), Max(), Offset() and Gain() look up, so the two must
        // change together.
        AddResourceText("DIALOG 9640 \"Scaling\"\n"
                        "  EDITTEXT 1 \"\"\n"
                        "  EDITTEXT 2 \"\"\n"
                        "  EDITTEXT 3 \"\"\n"
                        "  EDITTEXT 4 \"\"\n"
                        "END\n");
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // caller that was not created.
        ASSERT_TRUE(caller_.Create(9640));
    }
    void TearDown() override { caller_.DestroyWindow(); }

    // The caller's minimum, maximum, offset and gain windows.
    CWnd* Min() { return caller_.GetDlgItem(1); }
    CWnd* Max() { return caller_.GetDlgItem(2); }
    CWnd* Offset() { return caller_.GetDlgItem(3); }
    CWnd* Gain() { return caller_.GetDlgItem(4); }
    void Caller(const char* min, const char* max, const char* offset, const char* gain)
    {
        Min()->SetWindowText(min);
        Max()->SetWindowText(max);
        Offset()->SetWindowText(offset);
        Gain()->SetWindowText(gain);
    }
    // The dialog on screen, so that typing goes to the focused edit.
    static void Show(CDialog& d)
    {
        // A failed ASSERT here leaves only Show(), not the script that called it; the typing that
        // follows would still run.
        QWidget* w = WidgetOf(&d);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The user types into the edit, which has the focus.
    static void Type(CDialog& d, int id, const char* text)
    {
        d.GetDlgItem(id)->SetFocus();
        TypeInto(&d, id, text);
    }
    static std::string Text(CDialog& d, int id) { return std::string(d.GetDlgItemText(id).c_str()); }
    static std::string Text(CWnd* w) { return std::string(w->GetWindowText().c_str()); }

    // Declared ahead of caller_ and dialogs_, so the application object is constructed before them
    // and destroyed after them.
    struct Program : CWinApp {
    } program_;
    CDialog caller_;
    ScriptedDialogs dialogs_;
};

} // namespace

TEST_F(OffsetGainCalcTest, TypedRangesGiveGainAndOffsetAndOkWritesThemBack)
{
    // The controller upper value is typed last; without an expected gain
    // its last character leaves offset and gain as they were.
    struct Case {
        const char* panelLower;
        const char* panelUpper;
        const char* controllerLower;
        const char* controllerUpper;
        const char* gain;
        const char* offset;
    };
    // Gain is panel span over controller span, and offset is the panel lower value less gain times
    // the controller lower value. For 4..20 over 0..100 that is 16 / 100 = 0.16 and 4 - 0.16 * 0 =
    // 4.
    const Case cases[] = {
        {"0", "1000", "0", "4000", "0.25", "0"},    {"4", "20", "0", "100", "0.16", "4"},
        {"4", "20", "50", "50", nullptr, nullptr},  // no controller span
        {"7", "7", "0", "100", nullptr, nullptr},   // no panel span
        {"0", "100", "0", "abc", nullptr, nullptr}, // no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panelLower) + ".." + c.panelUpper + " over " + c.controllerLower + ".." +
                     c.controllerUpper);
        // OK overwrites these windows, so every case has to set them again or it would start from
        // the previous case's result.
        Caller("0", "100", "0", "1");
        std::string gain, offset;
        // The script has to be queued before DoModal(). It captures by reference, which holds
        // because DoModal() runs within the same pass of the loop.
        dialogs_.Expect(Calc::IDD, IDOK, [&](CDialog& d) {
            Show(d);
            Type(d, Calc::IDC_PANEL_LOWER, c.panelLower);
            Type(d, Calc::IDC_PANEL_UPPER, c.panelUpper);
            Type(d, Calc::IDC_CONTROLLER_LOWER, c.controllerLower);
            // All but its last character, then the last one.
            const std::string upper = c.controllerUpper;
            // An intermediate value can already give a scaling: "400" on the way to "4000" makes
            // the gain 1000 / 400 = 2.5, and the last zero brings it to 0.25.
            Type(d, Calc::IDC_CONTROLLER_UPPER, upper.substr(0, upper.size() - 1).c_str());
            // Read after the partial entry, because typing "5" of "50" may itself have changed
            // both results; only the last key must leave them alone.
            const std::string gainBefore = Text(d, Calc::IDC_GAIN), offsetBefore = Text(d, Calc::IDC_OFFSET);
            QTest::keyClicks(FindControl(&d, Calc::IDC_CONTROLLER_UPPER), QString(upper.back()));
            gain = Text(d, Calc::IDC_GAIN);
            offset = Text(d, Calc::IDC_OFFSET);
            EXPECT_EQ(gain, c.gain ? c.gain : gainBefore);
            EXPECT_EQ(offset, c.offset ? c.offset : offsetBefore);
        });
        Calc calc(Min(), Max(), Offset(), Gain());
        ASSERT_EQ(calc.DoModal(), IDOK);
        // Compared with what the dialog showed last, so the cases without a valid scaling also
        // check that OK hands over the values left standing.
        EXPECT_EQ(Text(Gain()), gain);
        EXPECT_EQ(Text(Offset()), offset);
        EXPECT_EQ(Text(Min()), c.panelLower);
        EXPECT_EQ(Text(Max()), c.panelUpper);
    }
}

TEST_F(OffsetGainCalcTest, StartsFromTheCallersScalingAndCancelWritesNothing)
{
    Caller("0", "100", "0", "1");
    // The controller range is worked back from the caller's scaling: (0 - 0) / 1 = 0 and (100 - 0)
    // / 1 = 100.
    dialogs_.Expect(Calc::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_LOWER), "0");
        EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_UPPER), "100");
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_UPPER), "100");
        Show(d);
        Type(d, Calc::IDC_CONTROLLER_UPPER, "400");
        EXPECT_EQ(Text(d, Calc::IDC_GAIN), "0.25");
    });
    Calc calc(Min(), Max(), Offset(), Gain());
    EXPECT_EQ(calc.DoModal(), IDCANCEL);
    // The dialog had reached a gain of 0.25, so an unchanged 1 shows that Cancel dropped a real
    // change.
    EXPECT_EQ(Text(Gain()), "1");
    EXPECT_EQ(Text(Max()), "100");

    // Panel 4 to 20 shown with gain 0.16 and offset 4: controller 0 to 100.
    Caller("4", "20", "4", "0.16");
    // The inverse with an offset: (4 - 4) / 0.16 = 0 and (20 - 4) / 0.16 = 100.
    dialogs_.Expect(Calc::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_LOWER), "0");
        EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_UPPER), "100");
    });
    Calc scaled(Min(), Max(), Offset(), Gain());
    EXPECT_EQ(scaled.DoModal(), IDCANCEL);
}

TEST_F(OffsetGainCalcTest, AGainOfZeroOrNoNumberLeavesTheControllerRangeEmpty)
{
    // Working back to the controller range divides by the gain, which none of these texts allows.
    for (const char* gain : {"0", "x1", ""}) {
        SCOPED_TRACE(std::string("gain \"") + gain + "\"");
        Caller("0", "100", "0", gain);
        dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
            EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_LOWER), "");
            EXPECT_EQ(Text(d, Calc::IDC_CONTROLLER_UPPER), "");
            Show(d);
            Type(d, Calc::IDC_CONTROLLER_LOWER, "0");
            EXPECT_EQ(Text(d, Calc::IDC_OFFSET), "0") << "one end of the range is still empty";
            Type(d, Calc::IDC_CONTROLLER_UPPER, "50");
            // With both ends present the scaling is computed again: 100 / 50 = 2.
            EXPECT_EQ(Text(d, Calc::IDC_GAIN), "2");
        });
        Calc calc(Min(), Max(), Offset(), Gain());
        ASSERT_EQ(calc.DoModal(), IDOK);
        EXPECT_EQ(Text(Gain()), "2");
    }
}

TEST_F(OffsetGainCalcTest, ARangeOfRealsIntegersOrNothing)
{
    // The range windows stay empty because the range comes from the variables passed by pointer;
    // offset and gain still go through the caller's windows.
    Caller("", "", "0", "1");
    double realLower = 0.5, realUpper = 10.25;
    dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_LOWER), "0.5");
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_UPPER), "10.25");
        Show(d);
        Type(d, Calc::IDC_PANEL_UPPER, "20.5");
    });
    Calc reals(&realLower, &realUpper, Offset(), Gain());
    ASSERT_EQ(reals.DoModal(), IDOK);
    EXPECT_EQ(realLower, 0.5);
    EXPECT_EQ(realUpper, 20.5);

    // The caller's windows are not reset between the parts of this test, so this dialog starts
    // from the offset and gain the previous one left there.
    int intLower = -5, intUpper = 300;
    dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_LOWER), "-5");
        Show(d);
        Type(d, Calc::IDC_PANEL_LOWER, "-20");
        // Each end is judged by itself: the lower value is still stored although the upper one is
        // no number.
        Type(d, Calc::IDC_PANEL_UPPER, "many");
    });
    Calc integers(&intLower, &intUpper, Offset(), Gain());
    ASSERT_EQ(integers.DoModal(), IDOK);
    EXPECT_EQ(intLower, -20);
    EXPECT_EQ(intUpper, 300) << "a text that is no number is not written back";

    // The touch key's call: offset and gain only, the range starts empty.
    dialogs_.Expect(Calc::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_LOWER), "");
        EXPECT_EQ(Text(d, Calc::IDC_PANEL_UPPER), "");
        Show(d);
        Type(d, Calc::IDC_PANEL_LOWER, "0");
        Type(d, Calc::IDC_PANEL_UPPER, "10");
        Type(d, Calc::IDC_CONTROLLER_LOWER, "0");
        Type(d, Calc::IDC_CONTROLLER_UPPER, "100");
    });
    // The cast selects the window constructor; a plain nullptr would fit the double and int
    // pointers equally well.
    Calc bare(static_cast<CWnd*>(nullptr), nullptr, Offset(), Gain());
    ASSERT_EQ(bare.DoModal(), IDOK);
    // 10 / 100 = 0.1, and a controller range starting at 0 leaves the offset at the panel's lower
    // value, 0.
    EXPECT_EQ(Text(Gain()), "0.1");
    EXPECT_EQ(Text(Offset()), "0");
}
