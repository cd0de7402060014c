// The "General" pages of the graphic objects in a small sheet on a copy
// of the object: the bar graph and the slide turning their size with
// their direction, the meter's bar controls following "Sho&w bar", the
// digital clock's AM/PM radio, the analog numeric page's address check
// and calculator, a radio value without a radio, and a page driven to
// the object through Apply, Cancel and OK.
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAnaSlide.h"
#include "screenobjects/DGrClocks.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/PageSheet.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaFont.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/SheetCallbacks.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class GeneralPagesTest : public PageSheetTest {
protected:
    // A radio group of the page bound to an enumeration of the copy.
    static void BindRadios(PageTestSheet& sheet, DiaGrGeneralPage* page, int firstId, DEnumerated* field,
                           BindingValueMap toValue, BindingValueMap toIndex)
    {
        // The lambda captures by value, so it can still run after BindRadios() has returned. The
        // first radio's id names both the stored choice and the control, and the two maps
        // translate between a radio's position and the enumeration's value. Callers pass a field
        // of the sheet's copy, so a click leaves the object alone until Apply or OK.
        sheet.Bind([=](DiaCtrlBinding& b) {
            b.SetPage(page);
            b.SetMemberShort(&page->RadioValue(firstId));
            b.SetEnumField(field);
            b.SetControl(page->GetControl(firstId));
            b.SetIndexToValue(toValue);
            b.SetValueToIndex(toIndex);
        });
    }
};

} // namespace

// Starts each case upright at 30 by 120. A direction on the other axis must give 120 by 30, and
// one on the same axis must leave the size as it is.
TEST_F(GeneralPagesTest, TheBarGraphTurnsItsSizeWhenLeftBetweenVerticalAndHorizontal)
{
    struct Case {
        const char* change;
        int radios[2]; // clicked in this order before leaving (0: none)
        bool swapped;
    };
    // The ids of this group do not run in one row: 413 is Up, 414 Down, 354 Right and 355 Left. In
    // the last case the direction differs in between but not when the page is left, so the size
    // must stay.
    const Case cases[] = {
        {"Up to Right", {354, 0}, true},
        {"Up to Left", {355, 0}, true},
        {"Up to Down", {414, 0}, false},
        {"Up to Right and back", {354, 413}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        DGrAnaBar bar;
        bar.SetWidth(30);
        bar.SetHeight(120);
        bar.m_Direction.SetValue(DGrAnaBar::Up);
        PageTestSheet& sheet = NewSheet(&bar);
        auto* page = sheet.Add(new DiaGrAnaBarGeneral(21155));
        sheet.Add(new DiaFont(21165));
        BindRadios(sheet, page, 413, &sheet.Copy<DGrAnaBar>()->m_Direction, FourWayIndexToValue, FourWayValueToIndex);
        // A fatal failure inside Show() leaves only Show() itself. The wrapper ends the test as
        // well, before it works on a sheet that did not come up.
        ASSERT_NO_FATAL_FAILURE(Show());
        EXPECT_TRUE(Checked(page, 413));
        for (int radio : c.radios)
            if (radio)
                Click(page, radio);
        // Left for the font page: the copy turns at once.
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto* copy = sheet.Copy<DGrAnaBar>();
        EXPECT_EQ(copy->GetWidth(), c.swapped ? 120 : 30);
        EXPECT_EQ(copy->GetHeight(), c.swapped ? 30 : 120);
        // Back and left again without a change: no second turn.
        ASSERT_TRUE(sheet.SetActivePage(0));
        // OK leaves the page a second time. Were the turn repeated, the 120 by 30 bar would be
        // back at 30 by 120 and the checks below would fail.
        sheet.PressButton(IDOK);
        ASSERT_TRUE(sheet.IsEnded());
        EXPECT_EQ(bar.GetWidth(), c.swapped ? 120 : 30);
        EXPECT_EQ(bar.GetHeight(), c.swapped ? 30 : 120);
        // The sheet is dropped while the bar it was given is still there, as the bar ends with
        // this pass of the loop.
        pageSheet_.reset();
    }
}

// With just two directions, a change is always a change of axis, so 20 by 90 becomes 90 by 20.
// Here the page is left by OK alone, without turning to another page first, and the size must
// still be turned.
TEST_F(GeneralPagesTest, TheSlideTurnsOnAnyDirectionChange)
{
    DGrAnaSlide slide;
    slide.SetWidth(20);
    slide.SetHeight(90);
    slide.m_Direction.SetValue(1);
    PageTestSheet& sheet = NewSheet(&slide);
    auto* page = sheet.Add(new DiaGrAnaSlideGeneral(21155));
    sheet.Add(new DiaFont(21165));
    BindRadios(sheet, page, 413, &sheet.Copy<DGrAnaSlide>()->m_Direction, TwoWayIndexToValue, TwoWayValueToIndex);
    ASSERT_NO_FATAL_FAILURE(Show());
    Click(page, 354);
    sheet.PressButton(IDOK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(slide.m_Direction.GetValue(), 2);
    EXPECT_EQ(slide.GetWidth(), 90);
    EXPECT_EQ(slide.GetHeight(), 20);
}

TEST_F(GeneralPagesTest, AValueWithoutARadioChecksNoneAndStoresNothingUntilChosen)
{
    DGrAnaBar bar;
    // 7 has no radio among the four of this group, so it stands for a stored value the page cannot
    // show.
    bar.m_Indicator.SetValue(7);
    PageTestSheet& sheet = NewSheet(&bar);
    auto* page = sheet.Add(new DiaGrAnaBarGeneral(21155));
    sheet.Add(new DiaFont(21165));
    BindRadios(sheet, page, 416, &sheet.Copy<DGrAnaBar>()->m_Indicator, BarIndicatorIndexToValue,
               BarIndicatorValueToIndex);
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int id : {416, 417, 356, 357})
        EXPECT_FALSE(Checked(page, id)) << id;
    // Left and shown again: the copy keeps its value.
    ASSERT_TRUE(sheet.SetActivePage(1));
    // Leaving the page with nothing checked must not write a position such as 0 or -1 over the 7.
    EXPECT_EQ(sheet.Copy<DGrAnaBar>()->m_Indicator.GetValue(), 7);
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Once a radio is chosen, its value does replace the 7, first in the copy and with OK in the
    // bar.
    Click(page, 356);
    sheet.PressButton(IDOK);
    EXPECT_EQ(bar.m_Indicator.GetValue(), DGrAnaBar::Max) << "\"&High\" is 3";
}

// Both bindings point at the copy's fields, while the checks read the original bar. They therefore
// show when the sheet hands its edits over.
TEST_F(GeneralPagesTest, ThePageEditsTheCopyAndApplyOkAndCancelDecideTheObject)
{
    DGrAnaBar bar;
    bar.m_Box.SetValue(0);
    bar.m_MaxValue.SetValue(100.0);
    PageTestSheet& sheet = NewSheet(&bar);
    auto* page = sheet.Add(new DiaGrAnaBarGeneral(21155));
    auto* copy = sheet.Copy<DGrAnaBar>();
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberShort(&page->CheckValue(396));
        b.SetFieldKind4(&copy->m_Box);
        b.SetControl(page->GetControl(396));
    });
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->DoubleValue(DiaGrGeneralPage::IDC_MAX));
        b.SetDoubleField(&copy->m_MaxValue);
        b.SetControl(page->GetControl(DiaGrGeneralPage::IDC_MAX));
        b.AddDependentWindow(page->GetDlgItem(154));
    });
    ASSERT_NO_FATAL_FAILURE(Show());
    // The double 100.0 is shown without decimals.
    EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(page, DiaGrGeneralPage::IDC_MAX))->text().toStdString(), "100");
    Click(page, 396);
    TypeInto(page, DiaGrGeneralPage::IDC_MAX, "250");
    // Apply writes the check and 250 to the bar and leaves the sheet open for the next edit.
    sheet.PressButton(ID_APPLY_NOW);
    EXPECT_EQ(bar.m_Box.GetValue(), 1);
    EXPECT_EQ(bar.m_MaxValue.GetValue(), 250.0);
    // This edit is never applied, so after Cancel the bar must hold the 250 from Apply, neither
    // 400 nor the 100 it began with.
    TypeInto(page, DiaGrGeneralPage::IDC_MAX, "400");
    sheet.PressButton(IDCANCEL);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(bar.m_MaxValue.GetValue(), 250.0) << "Cancel keeps what was applied";
}

TEST_F(GeneralPagesTest, TheMeterBarControlsFollowShowBar)
{
    // The controls expected to be enabled and disabled together with the "Sho&w bar" check.
    const int bar[] = {349, 197, 548, 549, 350, 577, 578, 579, 159, 230, 160, 231};
    for (int start : {0, 1}) {
        SCOPED_TRACE(start);
        DGrAnaSMeter meter;
        meter.m_ShowBar.SetValue(start);
        PageTestSheet& sheet = NewSheet(&meter);
        auto* page = sheet.Add(new DiaGrAnaSMeterGeneral(21155));
        auto* copy = sheet.Copy<DGrAnaSMeter>();
        sheet.Bind([=](DiaCtrlBinding& b) {
            b.SetPage(page);
            b.SetMemberShort(&page->CheckValue(DiaGrAnaSMeterGeneral::IDC_SHOW_BAR));
            b.SetFieldKind4(&copy->m_ShowBar);
            b.SetControl(page->GetControl(DiaGrAnaSMeterGeneral::IDC_SHOW_BAR));
        });
        ASSERT_NO_FATAL_FAILURE(Show());
        // The check box has to be usable for the clicks below to mean anything, so the terminal
        // must support the field.
        ASSERT_TRUE(meter.m_ShowBar.IsSupportedByTerminal());
        for (int click = 0; click < 3; ++click) {
            // The box is on when start plus clicks is odd. Starting at 0 gives off, on, off;
            // starting at 1 gives on, off, on. The state is checked before the click, so the first
            // pass covers the page as it was opened.
            const bool on = (start + click) % 2 == 1;
            for (int id : bar)
                EXPECT_EQ(Enabled(page, id), on) << id << " after " << click << " clicks";
            Click(page, DiaGrAnaSMeterGeneral::IDC_SHOW_BAR);
        }
        pageSheet_.reset();
    }
}

TEST_F(GeneralPagesTest, AnUnsupportedBarColourStaysDisabledWithItsLabelWhileTheBarShows)
{
    DGrAnaSMeter meter;
    meter.m_ShowBar.SetValue(1);
    PageTestSheet& sheet = NewSheet(&meter);
    auto* page = sheet.Add(new DiaGrAnaSMeterGeneral(21155));
    auto* copy = sheet.Copy<DGrAnaSMeter>();
    // A colour the terminal does not have: the value field of a model
    // without it stands for it.
    struct Missing : DFColor {
        int IsSupportedByTerminal() const override { return 0; }
    };
    // Static, so that the field the sheet is bound to still exists when the fixture is torn down
    // after the test body.
    static Missing missing;
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberColor(&page->ColorValue(577));
        // Control 577 is bound to the unsupported field instead of the copy's own colour. 578 is
        // left as it is and serves as the comparison: it must be enabled whenever the bar shows.
        b.SetColorField(&missing);
        b.SetControl(page->GetControl(577));
    });
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberShort(&page->CheckValue(DiaGrAnaSMeterGeneral::IDC_SHOW_BAR));
        b.SetFieldKind4(&copy->m_ShowBar);
        b.SetControl(page->GetControl(DiaGrAnaSMeterGeneral::IDC_SHOW_BAR));
    });
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(Enabled(page, 577));
    EXPECT_TRUE(Enabled(page, 578));
    // Two clicks hide the bar and show it again. Showing it enables the bar's controls, and this
    // must not bring back the colour the terminal lacks.
    Click(page, DiaGrAnaSMeterGeneral::IDC_SHOW_BAR);
    Click(page, DiaGrAnaSMeterGeneral::IDC_SHOW_BAR);
    EXPECT_FALSE(Enabled(page, 577));
    EXPECT_TRUE(Enabled(page, 578));
}

TEST_F(GeneralPagesTest, AmPmIsOfferedOnlyWhereTheTerminalHasIt)
{
    DGrClockDigital clock;
    PageTestSheet& sheet = NewSheet(&clock);
    auto* page = sheet.Add(new DiaGrClockDigitalGeneral(21155));
    ASSERT_NO_FATAL_FAILURE(Show());
    // The expected state is asked from the clock's own field, so the check holds whether or not
    // the terminal in use has AM/PM.
    EXPECT_EQ(Enabled(page, DiaGrClockDigitalGeneral::IDC_AMPM), clock.m_AMPM.IsSupportedByTerminal() != 0);
    // Date and time clicks let the sheet re-judge its controls.
    const int before = sheet.activations;
    // Each of the two clicks must raise the sheet's activation count by one. Comparing with the
    // count taken before leaves out whatever showing the sheet added.
    Click(page, DiaGrClockDigitalGeneral::IDC_DATE);
    Click(page, DiaGrClockDigitalGeneral::IDC_TIME);
    EXPECT_EQ(sheet.activations, before + 2);
}

TEST_F(GeneralPagesTest, TheNumericPageToldOfARefusedAddressIsLeftAnyway)
{
    DGrAnaNumeric number;
    PageTestSheet& sheet = NewSheet(&number);
    auto* page = sheet.Add(new DiaGrAnaNumericGeneral(21155));
    sheet.Add(new DiaGrAnaNumericInput(21163));
    ASSERT_NO_FATAL_FAILURE(Show());
    TypeInto(page, DiaGrGeneralPage::IDC_ADDRESS, "#?!");
    // The answer is queued before the page change, since the message comes up within
    // SetActivePage(). That call must still succeed and end on page 1: the user is told of the
    // address but not held on the page.
    user_.Answer(IDOK);
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_FALSE(user_.Shown().empty()) << "the I/O group's message";
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

TEST_F(GeneralPagesTest, TheNumericCalculatorStartsFromTheAccessPagesRange)
{
    DGrAnaNumeric number;
    number.m_MinValue.SetValue(-50.0);
    number.m_MaxValue.SetValue(150.0);
    PageTestSheet& sheet = NewSheet(&number);
    auto* page = sheet.Add(new DiaGrAnaNumericGeneral(21155));
    auto* access = sheet.Add(new DiaGrAnaNumericInput(21163));
    auto* copy = sheet.Copy<DGrAnaNumeric>();
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(access);
        b.SetMemberDouble(&access->m_max);
        b.SetDoubleField(&copy->m_MaxValue);
        b.SetControl(&access->GetMaxEdit());
    });
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(access);
        b.SetMemberDouble(&access->m_min);
        b.SetDoubleField(&copy->m_MinValue);
        b.SetControl(&access->GetMinEdit());
    });
    // The general page is given pointers to the access page's own members, so the calculator reads
    // what they hold when it opens. The two bindings above fill them from the copy, -50 and 150,
    // though the access page is never turned to here.
    page->SetCalcRealRange(access, &access->m_min, &access->m_max);
    ASSERT_NO_FATAL_FAILURE(Show());
    std::string lower, upper;
    ScriptedDialogs dialogs;
    // The texts are read while the calculator is open, and IDCANCEL then closes it. If it never
    // opened, both strings would stay empty and the checks below would fail.
    dialogs.Expect(CDiaOffsetGainCalc::IDD, IDCANCEL, [&](CDialog& calc) {
        lower = calc.GetDlgItem(CDiaOffsetGainCalc::IDC_PANEL_LOWER)->GetWindowText().c_str();
        upper = calc.GetDlgItem(CDiaOffsetGainCalc::IDC_PANEL_UPPER)->GetWindowText().c_str();
    });
    Click(page, DiaGrGeneralPage::IDC_CALC);
    EXPECT_EQ(lower, "-50");
    EXPECT_EQ(upper, "150");
}
