// The sheets of the alarm banner, the jump and the multiple choice on the
// program's terminal: their binding tables, the lists their General pages
// fill from the project (index registers, alarm groups, blocks), what the
// user's choices store, and the checks of OK.
#include "docmodel/DDataField.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrAlarmBanner.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "tests/support/PageSheet.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/DiaGrListedPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/GraphicListedSheets.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A binding as "Field Page control", the page by its caption.
std::string listedSheetsRow(const DiaCtrlBinding& b)
{
    // A missing field, page or control gives "?", "-" or 0 instead of a crash, so a broken binding
    // appears as a readable difference in the compared rows.
    std::string row = b.GetField() ? b.GetField()->GetKeyword() : "?";
    auto* page = dynamic_cast<CPropertyPage*>(b.GetPage());
    row += std::string(" ") + (page ? page->GetCaption().c_str() : "-");
    const CWnd* control = b.GetControl();
    row += " " + std::to_string(control && control->IsWindow() ? control->GetDlgCtrlID() : 0);
    return row;
}

// A banner encoder of the 6.20 K700 family that takes the index registers
// 0 to 3 only.
class ListedSheetsNarrowIndex : public TOGrAlarmBanner_K700_620 {
public:
    using TOGrAlarmBanner_K700_620::TOGrAlarmBanner_K700_620;
    // Register 3 passes and 4 is refused, which the last test uses as its pair of neighbouring
    // values.
    int CheckIndex(unsigned index) override { return index > 3 ? kErrValueOutOfRange : 0; }
};

// Opens sheets by name through the same lookup the launcher uses and keeps one at a time in
// sheet_. The objects edited are added to block_ of the current project, so UseTerminal, which
// makes a new project, has to come before Add.
class ListedSheetsTest : public PageSheetTest {
protected:
    void TearDown() override
    {
        // The sheet edits objects of the project, so it is destroyed before the base class takes
        // down what it refers to.
        sheet_.reset();
        PageSheetTest::TearDown();
    }
    // The sheet as the launcher makes it, shown, on its first page.
    template <class Sheet>
    Sheet* Open(const char* name, DBase* object)
    {
        ObjectSheetFactory make = FindObjectSheet(name);
        EXPECT_NE(make, nullptr) << name;
        // ASSERT macros return without a value and cannot stand in a function that returns a
        // pointer, hence an EXPECT followed by an explicit return of null.
        if (!make)
            return nullptr;
        // The sheet made before, if one is still held, is destroyed by this assignment, so
        // pointers to it or to its pages end here.
        sheet_ = make(object);
        auto* sheet = dynamic_cast<Sheet*>(sheet_.get());
        EXPECT_NE(sheet, nullptr);
        if (!sheet || !sheet->Create())
            return nullptr;
        // Makes the sheet the active window, which the later check of the focused control depends
        // on.
        ActivateDialog(sheet);
        return sheet;
    }
    template <class Object>
    Object* Add(Object* object)
    {
        // The object joins the block before its sheet opens, so the sheet finds a project around
        // it: the jump's page shows the number of the block that holds it.
        block_->AddTail(object);
        return object;
    }
    static std::vector<std::string> Items(CWnd* page, int id)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        std::vector<std::string> items;
        // A control that is missing or no combo box gives an empty list just as an empty combo
        // does, so an empty result alone does not prove that the combo exists.
        for (int i = 0; combo && i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    static std::vector<std::string> PageCaptions(CPropertySheet& sheet)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions.push_back(sheet.GetPage(i)->GetCaption().c_str());
        return captions;
    }
    // A new project on the named terminal model.
    void UseTerminal(const char* model)
    {
        // The model is chosen through the profile entry, so it has to be written before the new
        // project is made.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", model));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // The former pointer belonged to the previous project; objects added from here on land in
        // block 1 of the new one.
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
    }
    DAlarmGroupContainer* Groups() { return doc_->GetProject()->GetAlarmGroupContainer(); }
    void AddGroup(const char* name)
    {
        DAlarmGroup group;
        group.m_GroupName.SetText(name, 1);
        // The container keeps a copy, so the local group may go out of scope.
        ASSERT_NE(Groups()->AddGroupCopy(&group), nullptr) << name;
    }
    DBlock* NamedBlock(unsigned no, const char* name)
    {
        DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(no, 1);
        block->m_Name.FromString(name);
        return block;
    }

    // Holds the sheet opened last. Tests that open another one or change the project's lists reset
    // it themselves first.
    std::unique_ptr<CDialog> sheet_;
};

} // namespace

TEST_F(ListedSheetsTest, EachSheetBindsItsTableInOrder)
{
    struct Case {
        const char* sheet;
        // A function instead of a finished object, so each object joins the block only when its
        // own case runs.
        std::function<DBase*()> make;
        std::vector<std::string> rows;
    };
    std::vector<std::string> choices;
    const int texts[] = {343, 344, 398, 400, 402, 404, 406, 408};
    const int checks[] = {395, 397, 399, 401, 403, 405, 407, 409};
    for (int s = 0; s < 8; ++s) {
        // Text and flag alternate: the first round adds "Text General 343" and "Man General 395",
        // the second 344 and 397. Eight rounds give sixteen rows, which follow the five common
        // ones.
        choices.push_back("Text General " + std::to_string(texts[s]));
        choices.push_back("Man General " + std::to_string(checks[s]));
    }
    std::vector<std::string> choiceRows = {"Adjust General 410", "TextColor General 572", "BgColor General 570",
                                           "SecurityLevel Access 608", "Frame General 416"};
    choiceRows.insert(choiceRows.end(), choices.begin(), choices.end());
    const Case cases[] = {
        {"DiaGrAlarmBanner",
         [&] { return Add(new DGrAlarmBanner); },
         {"Ack Access 336", "ShowSymbol General 556", "ShowDate General 347", "ShowTime General 346",
          "ShowDayOfWeek General 345", "Positions General 222", "ListLineNo General 553", "BgColor General 570",
          "SecurityLevel Access 608", "Frame General 404", "ShowActiveOnly General 551", "ShowRepeatCount General 557",
          "GroupName General 610", "SortDescending General 558"}},
        {"DiaGrJump",
         [&] { return Add(new DGrJump); },
         {"BlockNo General 342", "Positions General 222", "Text General 296", "Adjust General 410",
          "TextColor General 572", "BgColor General 570", "Frame General 404"}},
        {"DiaGrMultipleChoice", [&] { return Add(new DGrMultipleChoice); }, choiceRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        auto* sheet = Open<CPropertySheetGeneral>(c.sheet, c.make());
        ASSERT_NE(sheet, nullptr);
        // Each page is shown once so that its controls exist, as a binding without a window would
        // read as control 0. Going backwards leaves the first page active at the end.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        std::vector<std::string> rows;
        DiaCtrlBinding b;
        // GetBinding gives false past the last row, which ends the loop, so rows too many or too
        // few fail the comparison as well.
        for (int i = 0; sheet->GetBinding(i, b); ++i)
            rows.push_back(listedSheetsRow(b));
        EXPECT_EQ(rows, c.rows);
        sheet_.reset();
    }
}

TEST_F(ListedSheetsTest, TheAlarmBannerListsRegistersAndGroupsAndStoresTheChoices)
{
    // A model that sorts its banners.
    UseTerminal("VOXK410_620");
    TIndexFunction* registers = GetTerminal()->GetIndexFunction();
    // Stays 0 when the terminal has no register function or has it switched off, and the assertion
    // below then stops the test with a clear reason.
    const int count = registers && registers->IsEnabled() ? registers->GetValue() : 0;
    // Two registers are the least the test can do with, since it shows I2 and later chooses I1.
    ASSERT_GE(count, 2) << "the terminal has index registers";
    while (Groups()->GetCount() > 0)
        Groups()->DeleteGroupAt(0);
    auto* banner = Add(new DGrAlarmBanner);
    banner->m_Index.SetValue(2);
    // Starts from 0 so that one click on the Access page's check box has to store 1.
    banner->m_Ack.SetValue(0);

    // Without groups the project gets its default group; "ALL" stands for
    // every group and is selected for the empty group.
    auto* sheet = Open<DiaGrAlarmBanner>("DiaGrAlarmBanner", banner);
    ASSERT_NE(sheet, nullptr);
    DiaGrAlarmBannerGeneral* g = sheet->general;
    // The first entry is empty and stands for register 0, so an entry's position equals its
    // register number.
    std::vector<std::string> index = {""};
    for (int i = 1; i <= count; ++i)
        index.push_back("I" + std::to_string(i));
    EXPECT_EQ(Items(g, 334), index);
    EXPECT_EQ(ComboEntryShown(g, 334), "I2");
    EXPECT_EQ(Items(g, DiaGrAlarmBannerGeneral::IDC_GROUP), (std::vector<std::string>{"ALL", "DEFAULT"}));
    EXPECT_EQ(g->GetGroupCombo().GetItemData(0), 0u);
    EXPECT_EQ(ComboEntryShown(g, DiaGrAlarmBannerGeneral::IDC_GROUP), "ALL");
    // Opening the sheet added the default group to the project itself, not just to the combo.
    EXPECT_EQ(Groups()->GetCount(), 1);
    EXPECT_EQ(PageCaptions(*sheet), (std::vector<std::string>{"General", "Font", "Access", "Dynamics"}));

    // "Sort descending" follows "Show A&ctive alarms only".
    const bool activeOnly = Checked(g, DiaGrAlarmBannerGeneral::IDC_ACTIVE_ONLY);
    EXPECT_EQ(Enabled(g, DiaGrAlarmBannerGeneral::IDC_DESCENDING), activeOnly);
    Click(g, DiaGrAlarmBannerGeneral::IDC_ACTIVE_ONLY);
    EXPECT_EQ(Enabled(g, DiaGrAlarmBannerGeneral::IDC_DESCENDING), !activeOnly);
    Click(g, DiaGrAlarmBannerGeneral::IDC_ACTIVE_ONLY);
    EXPECT_EQ(Enabled(g, DiaGrAlarmBannerGeneral::IDC_DESCENDING), activeOnly);

    // The Access page's check box edits the acknowledgement.
    ASSERT_TRUE(sheet->SetActivePage(2));
    EXPECT_EQ(FindControl(sheet->access, 336)->property("text").toString().toStdString(), "Enable acknowledge");
    Click(sheet->access, 336);
    ASSERT_TRUE(sheet->SetActivePage(0));
    ChooseComboEntry(g, 334, "I1");
    ChooseComboEntry(g, DiaGrAlarmBannerGeneral::IDC_GROUP, "DEFAULT");
    // Apply stores and keeps the sheet open, so the same sheet can then be used for the way back
    // to "ALL" and no register.
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(banner->m_Index.GetValue(), 1u);
    EXPECT_EQ(std::string(banner->m_GroupName.GetText().c_str()), "DEFAULT");
    EXPECT_EQ(banner->m_Ack.GetValue(), 1);
    // "ALL" and no register store the empty group and register 0.
    ChooseComboEntry(g, 334, "");
    ChooseComboEntry(g, DiaGrAlarmBannerGeneral::IDC_GROUP, "ALL");
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(banner->m_Index.GetValue(), 0u);
    EXPECT_EQ(std::string(banner->m_GroupName.GetText().c_str()), "");
    sheet_.reset();

    // The groups in their container's order; a group's name selects it
    // exactly, though another begins the same way.
    AddGroup("ALARMS");
    AddGroup("AL");
    banner->m_GroupName.SetText("AL", 1);
    sheet = Open<DiaGrAlarmBanner>("DiaGrAlarmBanner", banner);
    ASSERT_NE(sheet, nullptr);
    g = sheet->general;
    EXPECT_EQ(Items(g, DiaGrAlarmBannerGeneral::IDC_GROUP),
              (std::vector<std::string>{"ALL", "DEFAULT", "ALARMS", "AL"}));
    EXPECT_EQ(ComboEntryShown(g, DiaGrAlarmBannerGeneral::IDC_GROUP), "AL");
    ASSERT_TRUE(sheet->SetActivePage(1));
    // Leaving the page and coming back shows its values again, which must not fall back to an
    // entry that merely begins alike.
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_EQ(ComboEntryShown(g, DiaGrAlarmBannerGeneral::IDC_GROUP), "AL") << "shown again on the page's return";
    sheet->PressButton(IDOK);
    EXPECT_EQ(std::string(banner->m_GroupName.GetText().c_str()), "AL");
}

TEST_F(ListedSheetsTest, TheJumpChoosesItsBlockByNumberOrNameAndFitsItsPositionsToTheText)
{
    NamedBlock(2, "PUMPS");
    NamedBlock(3, "ALARMS");
    NamedBlock(4, "");
    // Shares its name with block 2, so the choice by name is ambiguous, while typing the number 5
    // must still show that name.
    NamedBlock(5, "PUMPS");
    auto* jump = Add(new DGrJump);
    jump->m_BlockNo.SetValue(3);
    jump->m_Positions.SetValue(10);
    auto* sheet = Open<DiaGrJump>("DiaGrJump", jump);
    ASSERT_NE(sheet, nullptr);
    DiaGrJumpGeneral* g = sheet->general;
    std::vector<std::string> numbers, names;
    DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
    POSITION p;
    // The expected lists are taken from the container, so blocks the new project brings along,
    // block 1 among them, are counted too. A block without a name goes into the numbers and not
    // into the names.
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
        if (auto* block = dynamic_cast<DBlock*>(b)) {
            numbers.push_back(std::to_string(block->GetNo()));
            if (!block->m_Name.GetString().IsEmpty())
                names.push_back(block->m_Name.GetString().c_str());
        }
    // Compares without regard to case, and the stable sort keeps equal names in the container's
    // order.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });
    ASSERT_EQ(std::count(names.begin(), names.end(), "PUMPS"), 2);
    EXPECT_EQ(Items(g, DiaGrJumpGeneral::IDC_BLOCK_NO), numbers) << "every block by number";
    EXPECT_EQ(Items(g, DiaGrJumpGeneral::IDC_BLOCK_NAME), names) << "the named ones, sorted";
    EXPECT_EQ(ComboEntryShown(g, DiaGrJumpGeneral::IDC_BLOCK_NAME), "ALARMS");
    // The jump was added to block_, which is block 1, while its target is block 3; the two must
    // not be mixed up.
    EXPECT_EQ(FindControl(g, DiaGrJumpGeneral::IDC_CURRENT)->property("text").toString().toStdString(), "1")
        << "the block holding the jump";

    // A typed number shows its block's name; a number of no block or of a
    // block without a name shows none.
    const std::pair<const char*, const char*> typed[] = {{"2", "PUMPS"}, {"4", ""}, {"99", ""}, {"5", "PUMPS"}};
    for (const auto& [number, name] : typed) {
        TypeInto(g, DiaGrJumpGeneral::IDC_BLOCK_NO, number);
        EXPECT_EQ(ComboEntryShown(g, DiaGrJumpGeneral::IDC_BLOCK_NAME), name) << number;
    }
    // A name two blocks share gives the first block's number.
    TypeInto(g, DiaGrJumpGeneral::IDC_BLOCK_NO, "3");
    ChooseComboEntry(g, DiaGrJumpGeneral::IDC_BLOCK_NAME, "PUMPS");
    EXPECT_EQ(FindControl(g, DiaGrJumpGeneral::IDC_BLOCK_NO)->property("currentText").toString().toStdString(), "2");

    // A text longer than the positions raises them as the edit is left; a
    // shorter one leaves them.
    auto leaveText = [&] {
        // The control's number goes into the low half of the first parameter and the notification
        // into the high half, as a real edit would send it. Sending it directly makes the step
        // independent of where the focus really is.
        g->SendMessage(WM_COMMAND, WPARAM(UINT(DiaGrJumpGeneral::IDC_TEXT) | (UINT(EN_KILLFOCUS) << 16)),
                       LPARAM(g->GetDlgItem(DiaGrJumpGeneral::IDC_TEXT)->GetSafeHwnd()));
    };
    // Twelve characters against the ten positions set at the start raise the positions to 12; the
    // three characters that follow leave 12 standing.
    TypeInto(g, DiaGrJumpGeneral::IDC_TEXT, "ABCDEFGHIJKL");
    leaveText();
    EXPECT_EQ(FindControl(g, DiaGrJumpGeneral::IDC_POSITIONS)->property("text").toString().toStdString(), "12");
    TypeInto(g, DiaGrJumpGeneral::IDC_TEXT, "ABC");
    leaveText();
    EXPECT_EQ(FindControl(g, DiaGrJumpGeneral::IDC_POSITIONS)->property("text").toString().toStdString(), "12");
    // OK never writes positions shorter than the text.
    TypeInto(g, DiaGrJumpGeneral::IDC_TEXT, "ABCDEFGHIJKLMN");
    // Typed after the text and without the leaving notification, so the correction has to come
    // from OK itself: fourteen characters turn the 5 into 14.
    TypeInto(g, DiaGrJumpGeneral::IDC_POSITIONS, "5");
    sheet->PressButton(IDOK);
    // The block chosen by its name was stored as the number 2, the first of the two PUMPS.
    EXPECT_EQ(jump->m_BlockNo.GetValue(), 2u);
    EXPECT_EQ(std::string(jump->m_Text.GetText().c_str()), "ABCDEFGHIJKLMN");
    EXPECT_EQ(jump->m_Positions.GetValue(), 14u);
}

TEST_F(ListedSheetsTest, TheMultipleChoiceStoresEachChoiceAndItsFlag)
{
    auto* choice = Add(new DGrMultipleChoice);
    auto* sheet = Open<DiaGrMultipleChoice>("DiaGrMultipleChoice", choice);
    ASSERT_NE(sheet, nullptr);
    DiaGrMultiChoiceGeneral* g = sheet->general;
    EXPECT_EQ(PageCaptions(*sheet).front(), "General");
    // Each row its own text; the odd rows' flags switched.
    std::vector<int> before;
    for (int s = 0; s < DiaGrMultiChoiceGeneral::kChoices; ++s) {
        const int check = DiaGrMultiChoiceGeneral::kCheckIds[s];
        // The flag's first value is kept because the test switches some flags and has to tell a
        // switched one from one left alone.
        before.push_back(choice->m_Man[s].GetValue());
        ASSERT_TRUE(Enabled(g, check)) << s;
        EXPECT_EQ(Checked(g, check), before.back() == 1) << s;
        TypeInto(g, DiaGrMultiChoiceGeneral::kTextIds[s], ("STATE" + std::to_string(s)).c_str());
        if (s % 2 == 1)
            Click(g, check);
    }
    sheet->PressButton(IDOK);
    for (int s = 0; s < DiaGrMultiChoiceGeneral::kChoices; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(std::string(choice->m_Text[s].GetText().c_str()), "STATE" + std::to_string(s));
        // An odd row was clicked once, so 1 becomes 0 and 0 becomes 1; an even row must still have
        // its first value.
        EXPECT_EQ(choice->m_Man[s].GetValue(), s % 2 == 1 ? 1 - before[size_t(s)] : before[size_t(s)]);
    }
}

TEST_F(ListedSheetsTest, InMultiLanguageModeTheBannerTakesTheGroupsEntryAndRenamesNoGroup)
{
    UseTerminal("VOXK410_620");
    AddGroup("PUMPS");
    AddGroup("TANKS");
    // The first language takes the project's texts, the group names too.
    ASSERT_EQ(0, doc_->GetProject()->AddUserLanguage(nullptr, "English"));
    ASSERT_TRUE(doc_->GetProject()->IsMultiLanguageEnabled());
    DAlarmGroup* pumps = Groups()->FindGroup("PUMPS");
    DAlarmGroup* tanks = Groups()->FindGroup("TANKS");
    ASSERT_NE(pumps, nullptr);
    ASSERT_NE(tanks, nullptr);
    // Index 0 stands for no entry, so a later match with this group would prove nothing if its
    // index were 0.
    ASSERT_NE(tanks->m_GroupName.GetLibIndex(), 0u);
    auto* banner = Add(new DGrAlarmBanner);
    // Only the library index is set, so the combo has to find PUMPS by way of the shared text
    // entry.
    banner->m_GroupName.SetLibIndex(pumps->m_GroupName.GetLibIndex());

    auto* sheet = Open<DiaGrAlarmBanner>("DiaGrAlarmBanner", banner);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ComboEntryShown(sheet->general, DiaGrAlarmBannerGeneral::IDC_GROUP), "PUMPS");
    ChooseComboEntry(sheet->general, DiaGrAlarmBannerGeneral::IDC_GROUP, "TANKS");
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(banner->m_GroupName.GetLibIndex(), tanks->m_GroupName.GetLibIndex());
    // Banner and group share one text entry. Writing the new name into it, instead of pointing the
    // banner at another entry, would have renamed PUMPS to TANKS.
    EXPECT_EQ(std::string(pumps->m_GroupName.GetText().c_str()), "PUMPS") << "the former group keeps its name";
    ChooseComboEntry(sheet->general, DiaGrAlarmBannerGeneral::IDC_GROUP, "ALL");
    sheet->PressButton(IDOK);
    // "ALL" lets go of the entry by setting index 0 and leaves the text of TANKS as it was, which
    // the last line checks.
    EXPECT_EQ(banner->m_GroupName.GetLibIndex(), 0u);
    EXPECT_EQ(std::string(banner->m_GroupName.GetText().c_str()), "");
    EXPECT_EQ(std::string(tanks->m_GroupName.GetText().c_str()), "TANKS");
}

TEST_F(ListedSheetsTest, WithoutRegistersFontOrGroupsTheBannerOffersNone)
{
    // The test model: no index registers, no alarm banner encoder.
    UseTerminal("VOXK700_100");
    auto* banner = Add(new DGrAlarmBanner);
    // A register is stored although the terminal has none; the combo must then show no selection
    // instead of a wrong one.
    banner->m_Index.SetValue(2);
    auto* sheet = Open<DiaGrAlarmBanner>("DiaGrAlarmBanner", banner);
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> pages = PageCaptions(*sheet);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "Font"), 0);
    EXPECT_EQ(pages.front(), "General");
    EXPECT_TRUE(Items(sheet->general, 334).empty());
    // Asks the combo itself, as the empty list above would look the same if the control were
    // missing.
    EXPECT_EQ(sheet->general->GetIndexCombo().GetCurSel(), -1);
    EXPECT_TRUE(Items(sheet->general, DiaGrAlarmBannerGeneral::IDC_GROUP).empty());
}

TEST_F(ListedSheetsTest, TheMultipleChoicesDataTypeComboJoinsOnlyWhereTheTerminalOffersTheChoice)
{
    for (int download : {0, 1}) {
        SCOPED_TRACE(download);
        // Set before the project is made, so the terminal and the sheet built next already see the
        // value.
        ProjectTestTerminal::driverDownload = download;
        UseTerminal("VOXK700_100");
        auto* sheet = Open<DiaGrMultipleChoice>("DiaGrMultipleChoice", Add(new DGrMultipleChoice));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(FindControl(sheet->general, DiaGrGeneralPage::IDC_DATATYPE)->isVisible(), download == 1);
        sheet_.reset();
    }
    // The switch is static and outlives this test, so it is left at 1 for the tests that follow.
    ProjectTestTerminal::driverDownload = 1;
}

TEST_F(ListedSheetsTest, AnIndexRegisterTheEncoderRefusesFailsWithItsComboFocused)
{
    // Registered under the name of the encoder it derives from and before UseTerminal, so the new
    // project's terminal gets the narrow version without being changed itself.
    RegisterEncoderFactory("TOGrAlarmBanner_K700_620",
                           [](Terminal* t) -> TObject* { return new ListedSheetsNarrowIndex(t); });
    UseTerminal("VOXK410_620");
    auto* banner = Add(new DGrAlarmBanner);
    auto* sheet = Open<DiaGrAlarmBanner>("DiaGrAlarmBanner", banner);
    ASSERT_NE(sheet, nullptr);
    DiaGrAlarmBannerGeneral* g = sheet->general;
    // The empty entry and I1 to I4 make five, and I4 has to be there to be chosen.
    ASSERT_GE(Items(g, 334).size(), 5u);
    const auto before = banner->m_Index.GetValue();
    ChooseComboEntry(g, 334, "I4");
    // The refusal is reported in a message during OK, so its answer is queued beforehand.
    user_.Answer(IDOK);
    sheet->PressButton(IDOK);
    EXPECT_FALSE(sheet->IsEnded());
    EXPECT_EQ(FocusedControlId(), 334);
    // A failed check leaves the object as it was, and the sheet stays open so that the user can
    // correct the value.
    EXPECT_EQ(banner->m_Index.GetValue(), before) << "nothing written";
    ChooseComboEntry(g, 334, "I3");
    // The same sheet ends normally once the register is 3, the highest the encoder takes, so the
    // failure before left nothing behind that blocks OK.
    sheet->PressButton(IDOK);
    EXPECT_TRUE(sheet->IsEnded());
    EXPECT_EQ(banner->m_Index.GetValue(), 3);
}
