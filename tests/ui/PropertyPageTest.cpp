// The property tab of a graphic object's dynamics, on a project of a model
// with digital and analog properties: the list of the kind's properties
// and the foreign ones, the commit when another entry is selected, the
// refused signals and lengths with their messages, the sheet's OK, Cancel
// and Apply, and a property typed by the user that survives saving and
// opening the project.
#include "docmodel/DFuncContainer.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "screenobjects/DGrStaticText.h"
#include "tests/support/DynamicsSheet.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/CPropPage.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using PP = CPropPage;

// Adds a static text to the block set up by DynamicsSheetTest and gives the tests short ways to
// work its property tab as a user would. Entries are selected by clicks, because leaving an entry
// is what commits or refuses it; results are read from the edited copy or from the object itself.
class PropertyPageTest : public DynamicsSheetTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base's SetUp only leaves that function. The wrapper passes it on,
        // so that block_ is not used when the base could not set it up.
        ASSERT_NO_FATAL_FAILURE(DynamicsSheetTest::SetUp());
        text_ = new DGrStaticText;
        text_->m_Text.SetText(CString("Tank"), 0);
        block_->AddTail(text_);
    }

    void Open(DBase* object)
    {
        // Must come before the other helpers: Page() follows the pointer checked below without a
        // test of its own, and it holds only until sheet_ is reset.
        ASSERT_NO_FATAL_FAILURE(OpenSheet(object));
        ASSERT_NE(Dynamics().GetPropPage(), nullptr) << "the model offers properties of static texts";
        ASSERT_EQ(Dynamics().GetTabOf(Dynamics().GetPropPage()), 0) << "Property is the first tab";
    }
    PP& Page() { return *Dynamics().GetPropPage(); }
    std::vector<CString> Entries() { return ListTexts(&Page(), PP::IDC_LIST); }
    int IndexOf(const char* text)
    {
        // Compares the shown text exactly and gives the first match. A missing entry is recorded
        // as a failure, not a fatal one, as the function has to return a value; -1 is what the
        // caller then gets.
        std::vector<CString> entries = Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == text)
                return int(i);
        ADD_FAILURE() << "no entry " << text;
        return -1;
    }
    // The entry selected until now is committed during this click. If its signal or length is
    // refused, the selection goes back to it, so the entry asked for here is not always the one
    // selected afterwards.
    void Select(const char* text) { ClickListItem(&Page(), PP::IDC_LIST, IndexOf(text)); }
    int Selected() { return Page().GetList().GetCurSel(); }
    void Mode(int id) { qobject_cast<QRadioButton*>(FindControl(&Page(), id))->click(); }
    std::string Text(int id) { return std::string(Page().GetDlgItemText(id).c_str()); }
    // Asks whether the control would show if its page did. A plain visibility test would also say
    // no when the page or a window around it is hidden, which is not what these tests want to
    // know.
    bool Visible(int id) { return FindControl(&Page(), id)->isVisibleTo(WidgetOf(&Page())); }
    bool Enabled(int id) { return FindControl(&Page(), id)->isEnabled(); }
    // The properties of the object, in container order: "KEYWORD address".
    static std::vector<std::string> Properties(DBase* object)
    {
        // A digital FONT property on M0 reads "FONT M0"; an object without properties gives an
        // empty list. The order is kept because a property committed again moves to the end, which
        // one of the tests checks.
        std::vector<std::string> out;
        for (DProp* property : FunctionsOf<DProp>(object))
            out.push_back(std::string(property->m_PropertyName.GetString().c_str()) + " " +
                          property->m_IO.GetAddress().c_str());
        return out;
    }
    static DProp* PropertyOf(DBase* object, const char* keyword)
    {
        // Gives the first property with exactly this keyword, or null. The pointer is looked up
        // anew after a commit instead of being kept, since a commit may put another object in its
        // place.
        for (DProp* property : FunctionsOf<DProp>(object))
            if (property->m_PropertyName.GetString() == keyword)
                return property;
        return nullptr;
    }

    DGrStaticText* text_ = nullptr;
};

} // namespace

TEST_F(PropertyPageTest, TheListHoldsTheKindsPropertiesThenTheForeignOnesMarked)
{
    auto* functions = new DFuncContainer;
    // SHOW is the keyword of a property the kind offers and appears in the list under its title,
    // "Visible". WOBBLE is not offered for this kind, so it can only appear under its own keyword.
    auto* visible = new DDigProp;
    visible->m_PropertyName.SetText("SHOW");
    visible->m_IO.SetAddress("M0");
    auto* wobble = new DAnaProp;
    wobble->m_PropertyName.SetText("WOBBLE");
    wobble->m_IO.SetAddress("D100");
    functions->AddTail(visible);
    functions->AddTail(wobble);
    text_->SetDynamics(functions);
    Open(text_);

    std::vector<CString> expected;
    CString title;
    // The loop ends when the call returns false. An empty title is no end: it is skipped and the
    // next number is tried, so gaps in the numbering don't cut the expected list short.
    for (int n = 0; DProp::GetPropertyTitle(title, text_->GetTypeId(), n); ++n)
        if (!title.IsEmpty())
            expected.push_back(title);
    ASSERT_GE(expected.size(), 4u);
    expected.push_back("WOBBLE");
    EXPECT_EQ(Entries(), expected);

    COEListBox& list = Page().GetList();
    const int visibleAt = IndexOf("Visible");
    const int wobbleAt = IndexOf("WOBBLE");
    // FindMark gives a negative number for an entry without a mark. The comparison runs over all
    // entries, so a mark too many fails just as a missing one does.
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.FindMark(i) >= 0, i == visibleAt || i == wobbleAt) << i;
    // The same help id is expected for a name added by hand in special mode, so it belongs to
    // entries outside the predefined list.
    EXPECT_EQ(list.GetItemHelpId(wobbleAt), 868);
    EXPECT_EQ(Page().GetEntryProperty(visibleAt), PropertyOf(Edited(), "SHOW")) << "the working copy's property";

    Select("WOBBLE");
    EXPECT_EQ(Text(PP::IDC_DESCRIPTION), "Not predefined");
    EXPECT_EQ(Text(PP::IDC_ADDRESS), "D100");
    // The mode comes from the stored property: the analog WOBBLE shows the length and hides the
    // OFF value, and the digital SHOW selected next does the reverse.
    EXPECT_EQ(Page().GetMode(), PP::kModeAnalog);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(FindControl(&Page(), PP::IDC_ANALOG))->isChecked());
    EXPECT_FALSE(Visible(PP::IDC_OFF));
    EXPECT_TRUE(Visible(PP::IDC_LENGTH));
    Select("Visible");
    EXPECT_EQ(Text(PP::IDC_DESCRIPTION), "No description") << "the title has no description line";
    EXPECT_EQ(Text(PP::IDC_ADDRESS), "M0");
    EXPECT_EQ(Page().GetMode(), PP::kModeDigital);
    EXPECT_TRUE(Visible(PP::IDC_OFF));
    EXPECT_FALSE(Visible(PP::IDC_LENGTH));
    EXPECT_FALSE(Enabled(PP::IDC_DATATYPE)) << "digital mode";
    EXPECT_FALSE(Visible(PP::IDC_ADD)) << "no special mode";
    EXPECT_TRUE(sheet_->IsDirty()) << "selecting marks the sheet";
}

TEST_F(PropertyPageTest, ASignalOfTheWrongKindIsRefusedAndTheEntryStaysSelected)
{
    struct Case {
        int mode;
        const char* address;
        const char* message;
    };
    // Each case pairs a mode with a signal of the other kind: D100 is a word and is refused as
    // digital, M0 is a bit and is refused as analog.
    const Case cases[] = {
        {PP::IDC_DIGITAL, "D100", "I/O must be of bit type"},
        {PP::IDC_ANALOG, "M0", "I/O must be of word type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Open(text_);
        Select("Text");
        // Kept because the refused change must end on this same index, both as the selection and
        // as the entry the page regards as the one being edited.
        const int textAt = Selected();
        Mode(c.mode);
        EnterAddress(&Page(), c.address);
        // The message box appears inside the click on the next entry, so its answer has to be
        // waiting before that click.
        user_.Answer(IDOK);
        Select("Font");
        ASSERT_EQ(LastMessage(), c.message);
        EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Entry is not valid");
        EXPECT_EQ(Selected(), textAt) << "the entry being edited is selected again";
        EXPECT_EQ(Page().GetPreviousEntry(), textAt);
        EXPECT_TRUE(Properties(Edited()).empty());
        EXPECT_EQ(FocusedControlId(), PP::IDC_ADDRESS);
        // Closes the sheet, so that the next case opens a fresh one and doesn't start from the
        // refused input.
        sheet_.reset();
    }
}

TEST_F(PropertyPageTest, LeavingAnEntryCommitsItAndAnEmptySignalRemovesIt)
{
    Open(text_);
    Select("Text");
    Select("Font");
    EXPECT_TRUE(Properties(Edited()).empty()) << "an entry left without a signal makes nothing";

    // Font is the entry selected at this point, so the mode, signal and values typed here belong
    // to it. Selecting Visible commits them, and selecting Text commits Visible in turn, which
    // gives the order FONT, SHOW.
    Mode(PP::IDC_DIGITAL);
    EnterAddress(&Page(), "M0");
    TypeInto(&Page(), PP::IDC_OFF, "Arial");
    TypeInto(&Page(), PP::IDC_ON, "Courier");
    Select("Visible");
    EnterAddress(&Page(), "M1");
    Select("Text");
    EXPECT_EQ(Properties(Edited()), (std::vector<std::string>{"FONT M0", "SHOW M1"}));
    DProp* font = PropertyOf(Edited(), "FONT");
    ASSERT_NE(font, nullptr);
    // The mode decides the class of the property made: digital gives a DDigProp, which carries the
    // OFF and ON values.
    EXPECT_NE(dynamic_cast<DDigProp*>(font), nullptr);
    EXPECT_EQ(std::string(font->m_OffValue.GetString().c_str()), "Arial");
    EXPECT_EQ(std::string(font->m_OnValue.GetString().c_str()), "Courier");
    EXPECT_GE(Page().GetList().FindMark(IndexOf("Font")), 0);

    // Font again, its ON value changed: committed, it moves to the end.
    Select("Font");
    EXPECT_EQ(Text(PP::IDC_OFF), "Arial");
    TypeInto(&Page(), PP::IDC_ON, "Times");
    Select("Text");
    EXPECT_EQ(Properties(Edited()), (std::vector<std::string>{"SHOW M1", "FONT M0"}));
    EXPECT_EQ(std::string(PropertyOf(Edited(), "FONT")->m_OnValue.GetString().c_str()), "Times");

    // Visible's signal cleared, another entry selected: the property goes.
    Select("Visible");
    EnterAddress(&Page(), "");
    Select("Text");
    EXPECT_EQ(Properties(Edited()), (std::vector<std::string>{"FONT M0"}));
    EXPECT_LT(Page().GetList().FindMark(IndexOf("Visible")), 0);
    EXPECT_EQ(Page().GetEntryProperty(IndexOf("Visible")), nullptr);

    // "&Clear" on Font removes it at once; "&Update" without a signal is
    // refused.
    Select("Font");
    // Clear acts without leaving the entry and empties the input fields too. Font therefore has no
    // signal when Update is pressed next, and a missing signal gets the same message as one of the
    // wrong kind.
    Page().PressButton(PP::IDC_CLEAR);
    EXPECT_TRUE(Properties(Edited()).empty());
    EXPECT_EQ(Text(PP::IDC_ADDRESS), "");
    EXPECT_EQ(Text(PP::IDC_OFF), "");
    user_.Answer(IDOK);
    Page().PressButton(PP::IDC_UPDATE);
    EXPECT_EQ(LastMessage(), "I/O must be of bit type");
    EnterAddress(&Page(), "M5");
    // Update commits the entry while it stays selected, so the property is there without a click
    // on another one.
    Page().PressButton(PP::IDC_UPDATE);
    EXPECT_EQ(Properties(Edited()), (std::vector<std::string>{"FONT M5"}));
    EXPECT_TRUE(Properties(text_).empty()) << "the document's object waits for OK";
}

TEST_F(PropertyPageTest, TheLengthCountsOnlyForArraysAndStrings)
{
    // An analog text property on a 16-bit register that holds a length.
    auto* functions = new DFuncContainer;
    auto* stored = new DAnaProp;
    stored->m_PropertyName.SetText("TEXT");
    stored->m_IO.SetAddress("D100");
    // The length can't apply to D100 as a plain 16-bit register. The field shows 0 and is
    // disabled, and the commit on leaving the entry writes that 0 over the stored 7, although the
    // user typed nothing.
    stored->m_Length.SetValue(7);
    functions->AddTail(stored);
    text_->SetDynamics(functions);
    Open(text_);
    Select("Text");
    EXPECT_TRUE(Visible(PP::IDC_LENGTH));
    EXPECT_FALSE(Visible(PP::IDC_OFF));
    EXPECT_TRUE(Enabled(PP::IDC_DATATYPE));
    EXPECT_FALSE(Enabled(PP::IDC_LENGTH)) << "a 16-bit register";
    EXPECT_EQ(Text(PP::IDC_LENGTH), "0");
    Select("Font");
    DProp* text = PropertyOf(Edited(), "TEXT");
    ASSERT_NE(dynamic_cast<DAnaProp*>(text), nullptr);
    EXPECT_EQ(text->m_Length.GetValue(), 0);

    // A string register: the length must lie between 1 and 65535.
    Select("Text");
    auto* types = static_cast<CComboBox*>(Page().GetDlgItem(PP::IDC_DATATYPE));
    const int string = types->FindStringExact(-1, "String");
    ASSERT_GE(string, 0) << "the driver offers strings";
    // Chosen as a user's pick and not merely set, so that the page reacts to the new type and
    // enables the length field.
    types->SelectAsUser(string);
    ASSERT_TRUE(Enabled(PP::IDC_LENGTH));
    // These are the values just outside the range at either end. After each refusal Text is still
    // selected, so the next value can be typed without selecting it again.
    for (const char* refused : {"0", "65536"}) {
        SCOPED_TRACE(refused);
        TypeInto(&Page(), PP::IDC_LENGTH, refused);
        user_.Answer(IDOK);
        Select("Font");
        EXPECT_EQ(LastMessage(), "Please enter an integer between 1 and 65535.");
        EXPECT_EQ(Selected(), IndexOf("Text"));
    }
    TypeInto(&Page(), PP::IDC_LENGTH, "12");
    Select("Font");
    text = PropertyOf(Edited(), "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Length.GetValue(), 12);
    // The chosen data type becomes part of the address: D100 taken as a string is stored as
    // STD100.
    EXPECT_EQ(std::string(text->m_IO.GetAddress().c_str()), "STD100");
}

// The user opens the static text's sheet (as the graphic block view does
// on a double-click): Cancel leaves the object as it was; a property typed,
// applied and confirmed with OK survives saving and opening the project.
TEST_F(PropertyPageTest, ATypedPropertySurvivesSaveAndOpenAndCancelKeepsNone)
{
    DynamicsSheetRunner runner;
    int answer = IDCANCEL;
    bool dirtyAfterApply = true;
    // Stands in for the user while EditProperties runs its modal sheet: it works the controls, and
    // the value it returns closes the sheet. The variable answer is captured by reference, so one
    // handler serves the Cancel run and then the OK run.
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& dialog) {
        auto& sheet = static_cast<DynamicsTestSheet&>(dialog);
        ActivateDialog(&sheet);
        sheet.SetActivePage(1);
        CPropPage* page = sheet.dynamics->GetPropPage();
        EXPECT_NE(page, nullptr);
        if (!page)
            return int(IDCANCEL);
        // Takes the first entry whatever it is called, so the test doesn't depend on a particular
        // title. Its keyword is read back from the object later on.
        ClickListItem(page, PP::IDC_LIST, 0);
        qobject_cast<QRadioButton*>(FindControl(page, PP::IDC_DIGITAL))->click();
        EnterAddress(page, "M0");
        TypeInto(page, PP::IDC_OFF, "Off");
        TypeInto(page, PP::IDC_ON, "On");
        if (answer == IDOK) {
            sheet.PressButton(ID_APPLY_NOW);
            dirtyAfterApply = sheet.IsDirty();
            // Typed after Apply, so "Running" can reach the object only through the commit that OK
            // makes. If OK relied on what Apply had stored, "On" would remain.
            TypeInto(page, PP::IDC_ON, "Running");
        }
        return answer;
    });
    EXPECT_EQ(text_->EditProperties(0), 0);
    EXPECT_TRUE(Properties(text_).empty()) << "Cancel";
    answer = IDOK;
    EXPECT_EQ(text_->EditProperties(0), 1);
    // Has to happen before the project is opened again: the handler casts any dialog to the
    // dynamics sheet, which the file dialog is not.
    SetModalDialogHandler(std::move(previous));
    EXPECT_FALSE(dirtyAfterApply);
    ASSERT_EQ(Properties(text_).size(), 1u);
    // Properties are listed as "KEYWORD address", so the part before the first space is the
    // keyword.
    const std::string keyword = Properties(text_)[0].substr(0, Properties(text_)[0].find(' '));
    EXPECT_TRUE(doc_->IsModified());

    const CString path((run_.Folder() / "property.zpa").string().c_str());
    ASSERT_TRUE(doc_->DoSave(path, TRUE));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILEOPEN, IDOK, [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    CZPWinDoc* opened = GetActiveChildDocument();
    ASSERT_NE(opened, nullptr);
    DBlock* block = opened->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
    POSITION p;
    DBase* object = block->GetFirst(p);
    ASSERT_NE(object, nullptr);
    // Covers two failures at once: a property that is missing and one that was read back in
    // another class both give null here.
    auto* property = dynamic_cast<DDigProp*>(PropertyOf(object, keyword.c_str()));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(std::string(property->m_IO.GetAddress().c_str()), "M0");
    EXPECT_EQ(std::string(property->m_OffValue.GetString().c_str()), "Off");
    EXPECT_EQ(std::string(property->m_OnValue.GetString().c_str()), "Running") << "committed by OK's check";
}

TEST_F(PropertyPageTest, SpecialModeAddsFreeNamesOnlyForAnExactYes)
{
    // The setting is compared with its case: "yes" must leave the special controls hidden, and
    // only "Yes" shows them. It is written before the sheet opens, and each round opens a sheet of
    // its own.
    for (const char* setting : {"yes", "Yes"}) {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(WriteProfileString("Settings", "SpecialProperty", setting));
        Open(text_);
        const bool special = std::string(setting) == "Yes";
        EXPECT_EQ(Page().IsSpecialMode(), special);
        EXPECT_EQ(Visible(PP::IDC_ADD), special);
        EXPECT_EQ(Visible(PP::IDC_SPECIAL_NAME), special);
        if (special) {
            // The count before the addition is also the index of the new entry, because names are
            // added at the end: with 10 entries before, GLOW is entry 10.
            const size_t before = Entries().size();
            TypeInto(&Page(), PP::IDC_SPECIAL_NAME, "GLOW");
            Page().PressButton(PP::IDC_ADD);
            Page().PressButton(PP::IDC_ADD);
            ASSERT_EQ(Entries().size(), before + 1) << "a name already listed is not added again";
            EXPECT_EQ(Entries().back(), CString("GLOW"));
            EXPECT_EQ(Page().GetList().GetItemHelpId(int(before)), 868);
            Select("GLOW");
            Mode(PP::IDC_ANALOG);
            EnterAddress(&Page(), "D3");
            Select("Text");
            EXPECT_EQ(Properties(Edited()), (std::vector<std::string>{"GLOW D3"}));
        }
        sheet_.reset();
    }
}
