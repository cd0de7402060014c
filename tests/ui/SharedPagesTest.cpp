// The pages many object sheets share, each in a small sheet on a copy of
// a graphic object: the font page over terminals with and without
// resizable fonts and with two or more colours, the access pages (input
// check box, security level and user name in step, the input range), and
// the index callbacks of the radio groups both ways.
#include "docmodel/DFFont.h"
#include "project/DBlock.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/Terminal.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/PageSheet.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/DiaFont.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/SheetCallbacks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts one page at a time into a small sheet over a screen object, works its controls as a user
// would and then looks at the object after Apply, OK or Cancel. The sheet edits a copy, so the
// object itself changes only when Apply or OK writes back. A test makes the sheet, adds the page,
// binds it where needed and only then calls Show. Tests that loop over cases drop the sheet before
// the next round, since the object under it may be local to the loop. The index callbacks are
// plain functions and are checked from a table without a window.
class SharedPagesTest : public PageSheetTest {
protected:
    static std::vector<std::string> Items(CWnd* page, int id)
    {
        // The id has to name a combo box of this page, as the cast result is used without a check.
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    static std::string ComboText(CWnd* page, int id)
    {
        return qobject_cast<QComboBox*>(FindControl(page, id))->currentText().toStdString();
    }
    static void Choose(CWnd* page, int id, int index)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not count as a user's choice in Qt, so activated is emitted
        // as well; the pages' reaction to a choice is what the tests want to see.
        emit combo->activated(index);
    }
};

// The order matters: the names a terminal accepts are picked from here in turn and compared entry
// by entry with the font page's list.
const std::vector<std::string> kSharedPagesSizes = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};

} // namespace

TEST(SheetCallbacksTest, EveryFamilyMapsBothWaysWithItsFallbacks)
{
    struct Case {
        const char* family;
        int (*toValue)(unsigned);
        int (*toIndex)(unsigned);
        std::vector<int> values; // of index 0, 1, ...
    };
    // The position in values is the radio's index. For the three alignment radios, index 0 gives
    // 2, 1 gives 3 and 2 gives 1, and value 2 leads back to index 0.
    const Case cases[] = {
        {"border", FrameIndexToValue, FrameValueToIndex, {0, 1, 2}},
        {"alignment, three radios", Adjust3IndexToValue, Adjust3ValueToIndex, {2, 3, 1}},
        {"alignment, two radios", Adjust2IndexToValue, Adjust2ValueToIndex, {1, 3}},
        {"two-way", TwoWayIndexToValue, TwoWayValueToIndex, {1, 2}},
        {"four-way (bar direction)", FourWayIndexToValue, FourWayValueToIndex, {1, 2, 3, 4}},
        {"bar indicators", BarIndicatorIndexToValue, BarIndicatorValueToIndex, {1, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(c.toValue(unsigned(i)), c.values[i]);
            EXPECT_EQ(c.toIndex(unsigned(c.values[i])), int(i));
        }
        // Past the family: the first value, and no radio.
        EXPECT_EQ(c.toValue(unsigned(c.values.size())), c.values[0]);
        // The largest family has four entries, so index 5 lies beyond each of them and falls back
        // to the first value, for example 2 for the three alignment radios.
        EXPECT_EQ(c.toValue(5), c.values[0]);
        EXPECT_EQ(c.toIndex(99), -1);
    }
    EXPECT_EQ(Adjust3ValueToIndex(0), -1) << "alignment 0 has no radio";
    // Border values end at 2, so 3 is the first one without a radio.
    EXPECT_EQ(FrameValueToIndex(3), -1);
}

TEST_F(SharedPagesTest, FontSizesAndControlsFollowTheTerminal)
{
    struct Case {
        const char* model;
        Terminal* terminal;
        bool resizableFonts;
        bool effects; // more than two colours
    };
    Current<VOXK700_600> k700;
    Current<VOXK300_600> k300;
    Current<VOXK700_500> k700old;
    // k700 was set up first, so its previous is the terminal from before all three. Each round
    // below then sets its own model and puts the old one back.
    SetCurrentTerminal(k700.previous);
    const Case cases[] = {
        {"K700 6.00", &k700, true, true},
        {"K300 6.00", &k300, true, false},
        {"K700 5.00", &k700old, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Terminal* before = SetCurrentTerminal(c.terminal);
        ASSERT_EQ(c.terminal->SupportsResizableFonts() != 0, c.resizableFonts);
        // Colour indices start at 0, so a highest index of 1 means two colours, and effects need
        // more than that.
        ASSERT_EQ(c.terminal->GetMaxColorIndex() > 1, c.effects) << c.terminal->GetMaxColorIndex();
        DGrAnaNumeric bar;
        bar.m_Font.SetSize("8x16");
        PageTestSheet& sheet = NewSheet(&bar);
        DiaFont* font = sheet.Add(new DiaFont(21165));
        ASSERT_NO_FATAL_FAILURE(Show());
        ASSERT_TRUE(bar.m_Font.IsSupportedByTerminal());

        // The expected list is built from what the font itself accepts on this terminal, so it
        // need not be spelled out for each model.
        std::vector<std::string> accepted;
        for (const std::string& name : kSharedPagesSizes)
            if (bar.m_Font.IsValidText(name.c_str()))
                accepted.push_back(name);
        EXPECT_FALSE(accepted.empty());
        EXPECT_EQ(Items(font, DiaFont::IDC_SIZE), accepted) << "only accepted names, never \"Resizable\"";
        EXPECT_EQ(ComboText(font, DiaFont::IDC_SIZE), "8x16");
        EXPECT_TRUE(Checked(font, DiaFont::IDC_FIXED));
        EXPECT_EQ(Enabled(font, DiaFont::IDC_RESIZABLE), c.resizableFonts);
        EXPECT_FALSE(Enabled(font, DiaFont::IDC_ITALIC)) << "style belongs to resizable fonts";

        if (c.resizableFonts) {
            // Resizable has to come first: it enables the italic box, and a click on a disabled
            // box would do nothing.
            Click(font, DiaFont::IDC_RESIZABLE);
            EXPECT_FALSE(Enabled(font, DiaFont::IDC_SIZE));
            EXPECT_TRUE(Enabled(font, DiaFont::IDC_ITALIC));
            // The effect and shadow radios have consecutive ids, so one loop covers both groups. A
            // two-colour model keeps them disabled even for a resizable font.
            for (int id = DiaFont::IDC_3D_NONE; id <= DiaFont::IDC_SHADOW_DOWN; ++id)
                EXPECT_EQ(Enabled(font, id), c.effects) << id;
            Click(font, DiaFont::IDC_ITALIC);
            // Apply must write the font to the object and still leave the sheet open, hence the
            // check of IsEnded.
            sheet.PressButton(ID_APPLY_NOW);
            EXPECT_EQ(std::string(bar.m_Font.GetSizeText().c_str()), "Resizable");
            EXPECT_TRUE(bar.m_Font.IsItalic());
            EXPECT_FALSE(sheet.IsEnded());
        }
        sheet.PressButton(IDCANCEL);
        // The sheet goes before bar leaves scope at the end of the round, and while the model it
        // was opened under is still the current one.
        pageSheet_.reset();
        SetCurrentTerminal(before);
    }
}

TEST_F(SharedPagesTest, FixedAfterResizableWithoutASizeTakes8x8)
{
    DGrAnaNumeric bar;
    bar.m_Font.SetSize("Resizable");
    ASSERT_TRUE(bar.m_Font.IsResizable());
    PageTestSheet& sheet = NewSheet(&bar);
    DiaFont* font = sheet.Add(new DiaFont(21165));
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Checked(font, DiaFont::IDC_RESIZABLE));
    EXPECT_FALSE(Enabled(font, DiaFont::IDC_SIZE));
    // A resizable font has no fixed size, so the box starts empty. That is the case in which
    // choosing Fixed must supply a size itself.
    EXPECT_EQ(ComboText(font, DiaFont::IDC_SIZE), "");
    Click(font, DiaFont::IDC_FIXED);
    EXPECT_TRUE(Enabled(font, DiaFont::IDC_SIZE));
    // 8x8 already shows after the click, before OK stores it.
    EXPECT_EQ(ComboText(font, DiaFont::IDC_SIZE), "8x8");
    sheet.PressButton(IDOK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(std::string(bar.m_Font.GetSizeText().c_str()), "8x8");
}

TEST_F(SharedPagesTest, EffectAndShadowRadiosStoreTheirCodesAndAnUncheckedGroupKeepsItsPart)
{
    struct Case {
        int radio;
        int effect;
        int shadow;
    };
    // The font starts raised with a shadow down (effect 1, shadow 4).
    const Case cases[] = {
        {DiaFont::IDC_3D_NONE, 0, 4},     {DiaFont::IDC_3D_RAISED, 1, 4}, {DiaFont::IDC_3D_SUNKEN, 2, 4},
        {DiaFont::IDC_SHADOW_NONE, 1, 0}, {DiaFont::IDC_SHADOW_UP, 1, 3}, {DiaFont::IDC_SHADOW_DOWN, 1, 4},
    };
    // Each round clicks one radio and expects the other group to keep its start code: shadow up,
    // for instance, gives effect 1 as before and shadow 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        DGrAnaNumeric bar;
        bar.m_Font.SetSize("Resizable");
        bar.m_Font.Set3DEffect(1);
        bar.m_Font.SetShadow(4);
        PageTestSheet& sheet = NewSheet(&bar);
        DiaFont* font = sheet.Add(new DiaFont(21165));
        ASSERT_NO_FATAL_FAILURE(Show());
        EXPECT_TRUE(Checked(font, DiaFont::IDC_3D_RAISED));
        EXPECT_TRUE(Checked(font, DiaFont::IDC_SHADOW_DOWN));
        Click(font, c.radio);
        sheet.PressButton(IDOK);
        EXPECT_EQ(bar.m_Font.Get3DEffect(), c.effect);
        EXPECT_EQ(bar.m_Font.GetShadow(), c.shadow);
        // bar is made anew in each round, so the sheet over it has to go first.
        pageSheet_.reset();
    }
    // No radio of a group checked: that part stays as it was.
    DGrAnaNumeric bar;
    bar.m_Font.SetSize("Resizable");
    // Neither code is 0, the code of the "none" radios, so a page that took an unchecked group for
    // "none" would fail below.
    bar.m_Font.Set3DEffect(2);
    bar.m_Font.SetShadow(3);
    PageTestSheet& sheet = NewSheet(&bar);
    DiaFont* font = sheet.Add(new DiaFont(21165));
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int id = DiaFont::IDC_3D_NONE; id <= DiaFont::IDC_SHADOW_DOWN; ++id)
        static_cast<CButton*>(font->GetDlgItem(id))->SetCheck(0);
    sheet.PressButton(IDOK);
    EXPECT_EQ(bar.m_Font.Get3DEffect(), 2);
    EXPECT_EQ(bar.m_Font.GetShadow(), 3);
}

TEST_F(SharedPagesTest, AFixedFontOnlyChecksFixedAndNoFontDisablesEverything)
{
    DGrTCPIPCmdPrompt prompt;
    // This part runs only if the current terminal gives the command prompt a font.
    if (prompt.m_Font.IsSupportedByTerminal()) {
        prompt.m_Font.SetSize("8x16");
        PageTestSheet& sheet = NewSheet(&prompt);
        DiaFont* font = sheet.Add(new DiaFont(21165));
        ASSERT_NO_FATAL_FAILURE(Show());
        EXPECT_TRUE(Checked(font, DiaFont::IDC_FIXED));
        EXPECT_TRUE(Enabled(font, DiaFont::IDC_FIXED));
        EXPECT_FALSE(Enabled(font, DiaFont::IDC_RESIZABLE));
        EXPECT_EQ(ComboText(font, DiaFont::IDC_SIZE), "8x16");
        // 32x32 as the last entry shows that the list ends with the fixed sizes and has no
        // "Resizable" after them.
        EXPECT_EQ(Items(font, DiaFont::IDC_SIZE).back(), "32x32");
        pageSheet_.reset();
    }
    // The line offers the page no font to edit, so sizes, styles and effects must all be off.
    DGrLine line;
    PageTestSheet& sheet = NewSheet(&line);
    DiaFont* font = sheet.Add(new DiaFont(21165));
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int id :
         {int(DiaFont::IDC_SIZE), int(DiaFont::IDC_FIXED), int(DiaFont::IDC_RESIZABLE), int(DiaFont::IDC_ITALIC),
          int(DiaFont::IDC_UNDERLINE), int(DiaFont::IDC_3D_NONE), int(DiaFont::IDC_SHADOW_DOWN)})
        EXPECT_FALSE(Enabled(font, id)) << id;
}

namespace {

// The access page of an analog numeric object with its bindings: the
// check box to Man, the level text to SecurityLevel, the range.
DiaInputMini* sharedPagesAccess(PageTestSheet& sheet, DiaInputMini* page)
{
    sheet.Add(page);
    // The bindings below point into the sheet's copy, not the object given to NewSheet; this is
    // why Cancel can leave that object as it was.
    auto* copy = sheet.Copy<DGrAnaNumeric>();
    // The pointers are captured by value, so the function does not depend on the locals of
    // sharedPagesAccess once that has returned.
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberShort(&page->m_input);
        b.SetFieldKind4(&copy->m_Man);
        b.SetControl(&page->GetInputCheck());
    });
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberString(&page->m_levelText);
        b.SetUnsignedField(&copy->m_SecurityLevel);
        b.SetControl(&page->GetLevelCombo());
        // The label and the name box depend on the level field, so they are enabled and disabled
        // together with the level box.
        b.AddDependentWindow(&page->GetLevelLabel());
        b.AddDependentWindow(&page->GetNameCombo());
    });
    // The range has its own bindings with their own labels, apart from the input check box, so
    // clearing that box leaves the range enabled.
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->m_max);
        b.SetDoubleField(&copy->m_MaxValue);
        b.SetControl(&page->GetMaxEdit());
        b.AddDependentWindow(&page->GetMaxLabel());
    });
    sheet.Bind([=](DiaCtrlBinding& b) {
        b.SetPage(page);
        b.SetMemberDouble(&page->m_min);
        b.SetDoubleField(&copy->m_MinValue);
        b.SetControl(&page->GetMinEdit());
        b.AddDependentWindow(&page->GetMinLabel());
    });
    return page;
}

} // namespace

TEST_F(SharedPagesTest, LevelAndUserNameStayInStepAndClearingInputResetsTheLevel)
{
    DPassword* password = doc_->GetProject()->GetPassword();
    ASSERT_NE(password, nullptr);
    // Level 0 has the empty name, so the name at index n of the box is m_Name[n - 1]: m_Name[2]
    // appears at index 3.
    password->m_Name[2].SetText("Shift lead");
    DGrAnaNumeric number;
    // Input starts switched on, so the first click on the check box further down clears it.
    number.m_Man.SetValue(1);
    number.m_SecurityLevel.SetValue(5);
    PageTestSheet& sheet = NewSheet(&number);
    DiaInputMini* page = sharedPagesAccess(sheet, new DiaGrAnaNumericInput(21163));
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(number.m_SecurityLevel.IsSupportedByTerminal());

    EXPECT_EQ(Items(page, DiaInputMini::IDC_LEVEL),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    const std::vector<std::string> names = Items(page, DiaInputMini::IDC_NAME);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "") << "level 0 pairs with the empty name";
    EXPECT_EQ(names[3], "Shift lead");
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_LEVEL), "5");
    EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(page, DiaInputMini::IDC_NAME))->currentIndex(), 5);

    // Choosing by name moves the level, and Apply stores 3. The level box is then used to check
    // the opposite direction.
    Choose(page, DiaInputMini::IDC_NAME, 3);
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_LEVEL), "3");
    sheet.PressButton(ID_APPLY_NOW);
    EXPECT_EQ(number.m_SecurityLevel.GetValue(), 3u);
    Choose(page, DiaInputMini::IDC_LEVEL, 7);
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_NAME), names[7]);

    // Clearing the input sets the level to 0, which brings the empty name with it, and disables
    // both boxes and the level label.
    Click(page, DiaInputMini::IDC_INPUT);
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_LEVEL), "0");
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_NAME), "");
    for (int id : {int(DiaInputMini::IDC_LEVEL), int(DiaInputMini::IDC_NAME), int(DiaInputMini::IDC_LEVEL_LABEL)})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, DiaInputMini::IDC_MIN)) << "the range is not the input's";
    // Switching input on again enables the level box but leaves it at 0; the 7 chosen before is
    // gone.
    Click(page, DiaInputMini::IDC_INPUT);
    EXPECT_TRUE(Enabled(page, DiaInputMini::IDC_LEVEL));
    EXPECT_EQ(ComboText(page, DiaInputMini::IDC_LEVEL), "0") << "the level before is not restored";
    // Input is cleared once more so that OK has both the cleared check box and level 0 to store.
    Click(page, DiaInputMini::IDC_INPUT);
    sheet.PressButton(IDOK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(number.m_Man.GetValue(), 0);
    EXPECT_EQ(number.m_SecurityLevel.GetValue(), 0u);
}

TEST_F(SharedPagesTest, CancelLeavesTheObjectAndAcknowledgeModeRenamesTheCheckBox)
{
    DGrAnaNumeric number;
    number.m_Man.SetValue(1);
    number.m_SecurityLevel.SetValue(2);
    PageTestSheet& sheet = NewSheet(&number);
    auto* page = new DiaInputMini(21163);
    // The mode is set before the page is shown, and the caption is read only afterwards.
    page->AcknowledgeMode = 1;
    sharedPagesAccess(sheet, page);
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(std::string(page->GetDlgItem(DiaInputMini::IDC_INPUT)->GetWindowText().c_str()), "Enable acknowledge");
    // 6 differs from the stored 2, so the check after Cancel would notice a choice that got
    // through to the object.
    Choose(page, DiaInputMini::IDC_LEVEL, 6);
    sheet.PressButton(IDCANCEL);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(number.m_SecurityLevel.GetValue(), 2u);
}

TEST_F(SharedPagesTest, TheSecurityPageEnablesTheRangeByTheObjectsFields)
{
    struct Case {
        const char* kind;
        DBase* object;
        bool range;
    };
    // Both objects are declared outside the loop, so they outlive the sheets opened on them.
    DGrAnaNumeric number;
    DGrAscii ascii;
    const Case cases[] = {{"analog numeric", &number, true}, {"ASCII", &ascii, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PageTestSheet& sheet = NewSheet(c.object);
        // No bindings are added here, so the state of the range controls comes from the page and
        // the object alone.
        auto* page = sheet.Add(new DiaInputSecurity(21163));
        ASSERT_NO_FATAL_FAILURE(Show());
        for (int id : {int(DiaInputMini::IDC_MIN), int(DiaInputMini::IDC_MIN_LABEL), int(DiaInputMini::IDC_MAX),
                       int(DiaInputMini::IDC_MAX_LABEL)})
            EXPECT_EQ(Enabled(page, id), c.range) << id;
        // This page has no input check box, so looking for one must find nothing.
        EXPECT_EQ(FindControl(page, DiaInputMini::IDC_INPUT), nullptr);
        pageSheet_.reset();
    }
}
