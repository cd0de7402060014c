// A project in English (8-bit), Greek and Russian (Unicode scripts) used
// through its views: the lists and boxes show the texts of the language
// the tool bar shows, and a text typed after switching between a Unicode
// language and English is stored in the language the box shows.
#include "docmodel/DocPrintOptions.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "encoders/TOGrStaticText.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "project/DUnicodeCharacters.h"
#include "project/LanguageDialogs.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LanguageTexts.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaLrmGrpDeletion.h"
#include "ui/editors/CViewGraph.h"
#include "ui/framework/UnicodeTextFont.h"
#include "ui/sheets/ObjectSheet.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CLangXref.h"
#include "ui/views/CTextLibraryFormView.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewIOXReference.h"
#include "ui/views/CViewTest.h"
#include "ui/views/CViewTextLanguageLibrary.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTextLibraryTable.h"
#include "ui/views/CViewTimeCh.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The texts of a row in English, Greek and Russian.
using UnicodeProjectTexts = std::vector<std::string>;

// A project opened with the program, its views opened from the menus.
class UnicodeProjectViews : public ::testing::Test {
protected:
    // Opens a copy of the project file; with a font, the font of the
    // 16-bit texts was chosen before.
    void OpenCopy(const fs::path& source, const char* font)
    {
        InstallSampleDriver(drivers_.Dir());
        fs::copy_file(source, file_);
        ASSERT_TRUE(run_.Start());
        if (font)
            WriteProfileString("General", "UnicodeFontFaceName", font);
        Open();
    }
    void TearDown() override { InvalidateDriverCache(); }

    void Open()
    {
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
    }
    void SaveAndReopen()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PumpWindowMessages();
        doc_->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        Open();
    }
    DProject* Project() { return doc_->GetProject(); }
    // The first static text of the main block (null without one).
    DGrStaticText* FirstStaticText()
    {
        DBlock* main = Project()->GetBlockContainer()->FindBlock(0);
        POSITION p = nullptr;
        for (DBase* b = main ? main->GetFirst(p) : nullptr; b; b = main->GetNext(p))
            if (auto* text = dynamic_cast<DGrStaticText*>(b))
                return text;
        return nullptr;
    }
    // The documentation as the print options stand, printed into a PDF file
    // of that name: the text of its pages.
    std::string Printed(const char* name)
    {
        const fs::path pdf = folder_.Dir() / name;
        PrintDocumentationToPdf(pdf);
        std::string all;
        for (const std::string& page : PdfPageTexts(pdf))
            all += page;
        return all;
    }
    DTextLibraryTable* Language(const char* name)
    {
        for (int slot = 0; slot < Project()->GetLanguageCount(); ++slot) {
            CString named;
            if (DTextLibraryTable* table = Project()->GetUserLanguageName(slot, named); table && named == name)
                return table;
        }
        return nullptr;
    }

    CViewAlarm* OpenAlarms()
    {
        PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
        return dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    }
    CViewAlarmGroup* OpenAlarmGroups()
    {
        PickProjectMenu({"&Functions", "Alarm &groups..."});
        return dynamic_cast<CViewAlarmGroup*>(FindView(VIEW_ALARM_GROUPS, 0));
    }
    CViewTimeCh* OpenTimeChannels()
    {
        PickProjectMenu({"&Functions", "Time &channels...\tCtrl+T"});
        return dynamic_cast<CViewTimeCh*>(FindView(VIEW_TIME_CHANNELS, 0));
    }
    CViewTextLibraryTable* OpenMessageTable()
    {
        PickProjectMenu({"&Functions", "&Message library..."});
        auto* library = dynamic_cast<CViewTextLibrary*>(FindView(VIEW_MESSAGE_LIBRARY, 0));
        if (!library)
            return nullptr;
        library->GetListCtrl()->ClickRow(0);
        PumpWindowMessages();
        QTest::mouseClick(FindControl(library, CTextLibraryFormView::IDC_EDIT_TABLE), Qt::LeftButton);
        PumpWindowMessages();
        return dynamic_cast<CViewTextLibraryTable*>(FindView(VIEW_MESSAGE_LIBRARY_TABLE, 1));
    }

    // The texts a list shows in a column, row by row.
    static std::vector<std::string> Column(CTableFormView* view, int subItem)
    {
        auto* list = dynamic_cast<COEListCtrlUni*>(view->GetListCtrl());
        std::vector<std::string> shown;
        for (int row = 0; list && row < list->GetItemCount(); ++row)
            shown.push_back(ShownCellText(*list, row, subItem));
        return shown;
    }

    // Clicks the row, types over the text of the field the user sees
    // there (the 16-bit field laid over the 8-bit one while it exists) and
    // updates the row.
    static void RetypeRow(CTableFormView* view, int row, int field, const char* text)
    {
        view->GetListCtrl()->ClickRow(row);
        PumpWindowMessages();
        SelectShownField(view, field);
        TypeUtf8AtFocus(text);
        QTest::mouseClick(FindControl(view, CTableFormView::IDC_UPDATE), Qt::LeftButton);
        PumpWindowMessages();
    }
    // A click on the field the user sees at a control's place (the 16-bit
    // field laid over an 8-bit one while it exists), its text selected.
    static void SelectShownField(CWnd* parent, int field)
    {
        QWidget* control = FindControl(parent, field);
        ASSERT_NE(control, nullptr);
        QWidget* seen = control->parentWidget()->childAt(control->geometry().center());
        ASSERT_NE(seen, nullptr);
        QTest::mouseClick(seen, Qt::LeftButton);
        QTest::keyClick(seen, Qt::Key_A, Qt::ControlModifier);
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-unicode-project-drivers"};
    ScratchFolder folder_{"pnf-unicode-project"};
    fs::path file_ = folder_.Dir() / "project.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

// The fixture: English (8-bit), Greek and Russian (Unicode scripts).
class UnicodeProjectTest : public UnicodeProjectViews {
protected:
    void SetUp() override
    {
        OpenCopy(fs::path(PNF_FIXTURE_DIR) / "project" / "unicode.zpa", "DejaVu Sans");
        ASSERT_EQ(Project()->GetLanguageCount(), 3);
    }
};

// The sample: English and German, both 8-bit, and no font chosen yet.
class UnicodeFontAskedTest : public UnicodeProjectViews {
protected:
    void SetUp() override
    {
        OpenCopy(fs::path(PNF_FIXTURE_DIR) / ".." / ".." / "docs" / "sample" / "plant.zpa", nullptr);
    }
};

// While it is installed: the windows that come up or go while a paint
// runs, and the keys and the messages that reach it, each with whether a
// paint ran then.
class UnicodePaintWatch : public CWnd {
public:
    UnicodePaintWatch()
    {
        Create(nullptr, "", 0, CRect(0, 0, 10, 10), nullptr, 0);
        qApp->installEventFilter(&filter_);
    }
    ~UnicodePaintWatch() override
    {
        qApp->removeEventFilter(&filter_);
        DestroyWindow();
    }
    // A key the user pressed and a message posted, both waiting.
    void PostKeyAndMessage()
    {
        PostMessage(WM_USER + 7);
        QCoreApplication::postEvent(&filter_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_USER + 7)
            return CWnd::WindowProc(message, wParam, lParam);
        messages.push_back(IsPaintActive());
        return 0;
    }

    // The windows that came up, outside and inside a paint, and the titles
    // windows were given, with whether a paint ran.
    int shown = 0, shownInPaint = 0, goneInPaint = 0;
    std::vector<std::pair<std::string, bool>> titled;
    std::vector<bool> keys, messages;

private:
    struct Filter : QObject {
        explicit Filter(UnicodePaintWatch& w) : watch(w) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
            if (w && e->type() == QEvent::Show && w->isWindow())
                ++(IsPaintActive() ? watch.shownInPaint : watch.shown);
            if (w && e->type() == QEvent::WindowTitleChange && w->isWindow())
                watch.titled.emplace_back(w->windowTitle().toStdString(), IsPaintActive());
            if (w && e->type() == QEvent::Hide && IsPaintActive())
                ++watch.goneInPaint;
            return false;
        }
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress)
                return QObject::event(e);
            watch.keys.push_back(IsPaintActive());
            return true;
        }
        UnicodePaintWatch& watch;
    } filter_{*this};
};

// A window whose paint asks for the font of 16-bit texts.
class UnicodeFontInPaint : public CWnd {
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        faces.push_back(GetUnicodeTextFontFace());
    }
    std::vector<CString> faces;
};

} // namespace

// Each list and the alarm group box show the texts of the language the
// tool bar shows, 16-bit texts in the Unicode languages (a plain "DEFAULT"
// too), whichever language came before.
TEST_F(UnicodeProjectTest, EveryListAndBoxShowsTheTextsOfTheLanguageShown)
{
    CViewAlarm* alarms = OpenAlarms();
    CViewAlarmGroup* groups = OpenAlarmGroups();
    CViewTimeCh* channels = OpenTimeChannels();
    CViewTextLibraryTable* messages = OpenMessageTable();
    ASSERT_TRUE(alarms && groups && channels && messages);
    struct Shown {
        const char* language;
        UnicodeProjectTexts alarmTexts, groupNames, channelTexts, messageTexts;
    };
    const Shown cases[] = {
        {"Ellinika",
         {"Βλάβη αντλίας", "Υψηλή πίεση"},
         {"DEFAULT", "ΑΝΤΛΙΕΣ"},
         {"Πρωί"},
         {"Χαμηλή πίεση", "Κανονική πίεση"}},
        {"Russkij",
         {"Авария насоса", "Высокое давление"},
         {"DEFAULT", "НАСОСЫ"},
         {"Утро"},
         {"Низкое давление", "Нормальное давление"}},
        {"English",
         {"Pump fault", "Pressure high"},
         {"DEFAULT", "PUMPS"},
         {"Morning"},
         {"Low pressure", "Normal pressure"}},
        {"Ellinika",
         {"Βλάβη αντλίας", "Υψηλή πίεση"},
         {"DEFAULT", "ΑΝΤΛΙΕΣ"},
         {"Πρωί"},
         {"Χαμηλή πίεση", "Κανονική πίεση"}},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.language);
        ChooseToolbarLanguage(c.language);
        CString current;
        Project()->GetCurrentUserLanguageName(current);
        EXPECT_STREQ(current.c_str(), c.language);
        for (const auto& shown : user_.Shown())
            ADD_FAILURE() << "asked: " << shown.text.c_str();
        EXPECT_EQ(Column(alarms, 3), c.alarmTexts);
        EXPECT_EQ(Column(groups, 1), c.groupNames);
        EXPECT_EQ(Column(channels, 2), c.channelTexts);
        EXPECT_EQ(Column(messages, 1), c.messageTexts);
        auto* box = dynamic_cast<CUniComboBox*>(alarms->GetDlgItem(CViewAlarm::IDC_GROUP));
        ASSERT_NE(box, nullptr);
        UnicodeProjectTexts boxed;
        for (int i = 0; i < box->GetCount(); ++i)
            boxed.push_back(ShownItemText(*box, i));
        EXPECT_EQ(boxed, c.groupNames);
    }
}

// The alarm view opened while Greek is shown lists the groups by their
// Greek names and shows the first alarm's group, as after a switch.
TEST_F(UnicodeProjectTest, TheAlarmViewOpenedInGreekListsTheGroupsInGreek)
{
    ChooseToolbarLanguage("Ellinika");
    CViewAlarm* alarms = OpenAlarms();
    ASSERT_NE(alarms, nullptr);
    auto* box = dynamic_cast<CUniComboBox*>(alarms->GetDlgItem(CViewAlarm::IDC_GROUP));
    ASSERT_NE(box, nullptr);
    UnicodeProjectTexts boxed;
    for (int i = 0; i < box->GetCount(); ++i)
        boxed.push_back(ShownItemText(*box, i));
    EXPECT_EQ(boxed, UnicodeProjectTexts({"DEFAULT", "ΑΝΤΛΙΕΣ"}));
    ASSERT_GE(box->GetCurSel(), 0);
    EXPECT_EQ(ShownItemText(*box, box->GetCurSel()), "ΑΝΤΛΙΕΣ");
}

// Russian shown, then English: a text typed into each view's field and
// updated is the English text of the row, saved with the project; the
// other languages keep theirs.
TEST_F(UnicodeProjectTest, ATextTypedInEnglishAfterRussianIsStoredInEnglish)
{
    struct Case {
        const char* name;
        std::function<CTableFormView*()> open;
        int row;
        int field;
        const char* typed;
        std::function<const DMultiLangString&()> text;
        UnicodeProjectTexts before;
    };
    auto alarmText = [this]() -> const DMultiLangString& {
        POSITION p = nullptr;
        return static_cast<DTxStaticString*>(Project()->GetAlarmContainer()->GetAlarmAt(0)->GetFirst(p))->m_Text;
    };
    auto messageText = [this]() -> const DMultiLangString& {
        DTextLibrary* library = Project()->GetTextLibrary();
        DTextLibraryTable* table = library->GetTableAt(library->IndexOfTable(1));
        return static_cast<DTextLibraryText*>(table->FindText(0))->m_Text;
    };
    const Case cases[] = {
        {"time channel",
         [this] { return OpenTimeChannels(); },
         0,
         CViewTimeCh::IDC_TEXT,
         "Morning2 EN",
         [this]() -> const DMultiLangString& { return Project()->GetTimeChContainer()->GetAt(0)->m_Text; },
         {"Morning", "Πρωί", "Утро"}},
        {"message",
         [this] { return OpenMessageTable(); },
         0,
         CViewTextLibraryTable::IDC_TEXT,
         "High pressure EN",
         messageText,
         {"Low pressure", "Χαμηλή πίεση", "Низкое давление"}},
        {"alarm",
         [this] { return OpenAlarms(); },
         0,
         CViewAlarm::IDC_TEXT,
         "Pump stopped EN",
         alarmText,
         {"Pump fault", "Βλάβη αντλίας", "Авария насоса"}},
        {"alarm group",
         [this] { return OpenAlarmGroups(); },
         1,
         CViewAlarmGroup::IDC_NAME,
         "MOTORS",
         [this]() -> const DMultiLangString& {
             return Project()->GetAlarmGroupContainer()->GetGroupAt(1)->m_GroupName;
         },
         {"PUMPS", "ΑΝΤΛΙΕΣ", "НАСОСЫ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTableFormView* view = c.open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(LanguageTextsOf(Project(), c.text()), c.before);
        ChooseToolbarLanguage("Russkij");
        ChooseToolbarLanguage("English");
        if (c.field == CViewAlarmGroup::IDC_NAME)
            // The group's alarms move with it to the new name.
            dialogs_.Expect(CDiaLrmGrpDeletion::IDD, 0,
                            [](CDialog& d) { d.SendMessage(WM_COMMAND, WPARAM(CDiaLrmGrpDeletion::IDC_MOVE)); });
        RetypeRow(view, c.row, c.field, c.typed);
        for (const auto& shown : user_.Shown())
            ADD_FAILURE() << "asked: " << shown.text.c_str();
        UnicodeProjectTexts after = c.before;
        after[0] = c.typed;
        EXPECT_EQ(LanguageTextsOf(Project(), c.text()), after);
        SaveAndReopen();
        EXPECT_EQ(LanguageTextsOf(Project(), c.text()), after) << "saved";
    }
}

// A project without a Unicode language never asks for the font of 16-bit
// texts: not when its language changes while its table views are open.
TEST_F(UnicodeFontAskedTest, SwitchingBetweenEightBitLanguagesAsksForNoFont)
{
    ASSERT_NE(OpenAlarms(), nullptr);
    ASSERT_NE(OpenAlarmGroups(), nullptr);
    ASSERT_NE(OpenTimeChannels(), nullptr);
    for (const char* language : {"German", "English", "German"})
        ChooseToolbarLanguage(language);
    for (const auto& shown : user_.Shown())
        ADD_FAILURE() << "asked: " << shown.text.c_str();
    EXPECT_EQ(GetProfileString("General", "UnicodeFontFaceName", ""), "") << "no font dialog either";
}

// A group renamed in Greek: the deletion dialog lists and shows the other
// groups' and the new name in Greek, the new name chosen; Move gives the
// group's alarms the new name.
TEST_F(UnicodeProjectTest, TheGroupDeletionDialogShowsAndMovesToSixteenBitNames)
{
    ChooseToolbarLanguage("Ellinika");
    const CStringW old(Utf8ToUtf16("ΑΝΤΛΙΕΣ").c_str()), renamed(Utf8ToUtf16("ΚΙΝΗΤΗΡΕΣ").c_str());
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, 0, [&](CDialog& d) {
        auto* box = dynamic_cast<CUniComboBox*>(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_GROUPS));
        ASSERT_NE(box, nullptr);
        UnicodeProjectTexts shown;
        for (int i = 0; i < box->GetCount(); ++i)
            shown.push_back(ShownItemText(*box, i));
        EXPECT_EQ(shown, (UnicodeProjectTexts{"DEFAULT", "ΚΙΝΗΤΗΡΕΣ"}));
        ASSERT_GE(box->GetCurSel(), 0);
        EXPECT_EQ(ShownItemText(*box, box->GetCurSel()), "ΚΙΝΗΤΗΡΕΣ");
        d.SendMessage(WM_COMMAND, WPARAM(CDiaLrmGrpDeletion::IDC_MOVE));
    });
    EXPECT_EQ(CDiaLrmGrpDeletion(old, renamed).DoModal(), IDOK);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Utf16ToUtf8(Project()->GetAlarmContainer()->GetAlarmAt(i)->m_GroupName.GetWText().c_str()),
                  "ΚΙΝΗΤΗΡΕΣ");
}

// The static text sheet in Greek: the 16-bit text field stands where the
// 8-bit one does, beside the "Text:" label, and shows the Greek text.
TEST_F(UnicodeProjectTest, TheStaticTextSheetShowsTheGreekTextBesideItsLabel)
{
    ChooseToolbarLanguage("Ellinika");
    DGrStaticText* text = FirstStaticText();
    ASSERT_NE(text, nullptr);
    std::unique_ptr<CDialog> made = FindObjectSheet("DiaGrText")(text);
    auto* sheet = dynamic_cast<CPropertySheetGeneral*>(made.get());
    ASSERT_TRUE(sheet && sheet->Create());
    ActivateDialog(sheet);
    PumpWindowMessages();
    CPropertyPage* general = sheet->GetPage(0);
    QWidget* field = FindControl(general, 296);
    QWidget* label = FindControl(general, 304);
    ASSERT_TRUE(field && label);
    QLineEdit* wide = nullptr;
    for (QLineEdit* e : field->parentWidget()->findChildren<QLineEdit*>(field->objectName()))
        if (dynamic_cast<CUniEdit*>(WindowFromWidget(e)))
            wide = e;
    ASSERT_NE(wide, nullptr) << "the 16-bit field";
    EXPECT_TRUE(wide->isVisible());
    EXPECT_EQ(wide->text().toStdString(), "Σταθμός πίεσης");
    EXPECT_EQ(wide->geometry(), field->geometry()) << "over the 8-bit field";
    const int labelMiddle = label->geometry().center().y();
    EXPECT_GE(labelMiddle, wide->geometry().top());
    EXPECT_LE(labelMiddle, wide->geometry().bottom()) << "beside its label";
    EXPECT_GT(wide->geometry().left(), label->geometry().left());
    sheet->DestroyWindow();
}

// The static text's field takes as many letters in Greek (its 16-bit field
// laid over the 8-bit one) as in English: more typed on the display stop
// at the object's limit, and OK stores that many.
TEST_F(UnicodeProjectTest, AUnicodeTextFieldStopsAtItsLimitAsTypedOnADisplay)
{
    DGrStaticText* text = FirstStaticText();
    ASSERT_NE(text, nullptr);
    const int limit = text->GetMaxTextLength();
    ASSERT_GT(limit, 0);
    struct Case {
        const char* language;
        size_t slot;
        const char* letter;
    };
    for (const Case& c : {Case{"English", 0, "a"}, Case{"Ellinika", 1, "λ"}}) {
        SCOPED_TRACE(c.language);
        ChooseToolbarLanguage(c.language);
        std::unique_ptr<CDialog> made = FindObjectSheet("DiaGrText")(text);
        auto* sheet = dynamic_cast<CPropertySheetGeneral*>(made.get());
        ASSERT_TRUE(sheet && sheet->Create());
        ActivateDialog(sheet);
        PumpWindowMessages();
        SelectShownField(sheet->GetPage(0), 296);
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr);
        TypeDisplayText(field, QString::fromUtf8(c.letter).repeated(limit + 10));
        const std::string typed = QString::fromUtf8(c.letter).repeated(limit).toStdString();
        EXPECT_EQ(field->text().toStdString(), typed) << "the field stops at the limit";
        sheet->PressButton(IDOK);
        ASSERT_TRUE(sheet->IsEnded());
        EXPECT_EQ(LanguageTextsOf(Project(), text->m_Text).at(c.slot), typed);
    }

    // A Greek text longer than the terminal shows is named by Project test.
    const std::u16string over(size_t(limit) + 1, u'λ');
    ASSERT_TRUE(Project()->SetUserTextW(text->m_Text.GetLibIndex(), CStringW(over.c_str()), 1));
    GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
    PumpWindowMessages();
    auto* findings = dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
    ASSERT_NE(findings, nullptr);
    ASSERT_EQ(findings->GetList().GetItemCount(), 1);
    const std::string finding = findings->GetList().GetItemText(0, 0).c_str();
    EXPECT_NE(finding.find("Static text"), std::string::npos) << finding;
    EXPECT_NE(finding.find("String is too long"), std::string::npos) << finding;
}

// The print-out holds every text of the Greek and Russian libraries as
// written; with Greek current the alarm section prints the alarms' Greek
// texts and group name, full and compact.
TEST_F(UnicodeProjectTest, ThePrintOutHoldsEveryTextOfEveryLanguage)
{
    ASSERT_FALSE(RunCommandOutput("command -v pdftotext").empty()) << "poppler-utils (scripts/install-deps)";
    DocPrintOptions& o = GetMain()->GetPrintOptions();
    o.Clear();
    o.PrintAlarms = 1;
    o.PrintTextLibrary = 1;
    const std::string whole = Printed("languages.pdf");
    int checked = 0;
    for (int slot : {1, 2}) {
        DTextLibraryTable* table = Project()->GetUserLanguageTable(slot);
        ASSERT_TRUE(table && table->IsUnicode());
        for (int key : table->GetKeys())
            if (auto* text = dynamic_cast<DTextLibraryTextLang*>(table->Lookup(key));
                text && !text->m_TextW.GetValue().IsEmpty()) {
                const std::string written = Utf16ToUtf8(text->m_TextW.GetValue().c_str());
                EXPECT_NE(whole.find(":" + written), std::string::npos) << written;
                ++checked;
            }
    }
    EXPECT_EQ(checked, 2 * 15) << "the fifteen texts of each";

    ChooseToolbarLanguage("Ellinika");
    for (int compact : {0, 1}) {
        SCOPED_TRACE(compact);
        o.PrintCompact = compact;
        const std::string alarms = Printed(compact ? "compact.pdf" : "full.pdf");
        for (const char* shown : {"Βλάβη αντλίας", "Υψηλή πίεση", "ΑΝΤΛΙΕΣ"})
            EXPECT_NE(alarms.find(shown), std::string::npos) << shown << "\n" << alarms;
        EXPECT_EQ(alarms.find(":@"), std::string::npos) << "no library index for a text\n" << alarms;
    }

    // The I/O cross reference names the objects as the view does.
    o.Clear();
    o.PrintXRef = 1;
    const std::string xref = Printed("xref.pdf");
    for (const char* shown : {"Alarm Βλάβη αντλίας", "Alarm Υψηλή πίεση", "Time channel Πρωί"})
        EXPECT_NE(xref.find(shown), std::string::npos) << shown << "\n" << xref;
    EXPECT_EQ(xref.find("Alarm @"), std::string::npos) << xref;
}

// With Greek current, every object's line of the print-out, full and
// compact, shows its text in Greek: the jumps, digital texts and multiple
// choices of the blocks and the time channel; no line of any section (the
// alarm groups' among them) holds a library number in place of a text.
TEST_F(UnicodeProjectTest, EveryObjectPrintsTheTextOfTheLanguageShown)
{
    ASSERT_FALSE(RunCommandOutput("command -v pdftotext").empty()) << "poppler-utils (scripts/install-deps)";
    ChooseToolbarLanguage("Ellinika");
    auto* main = dynamic_cast<DGraphicBlock*>(Project()->GetBlockContainer()->FindBlock(0));
    ASSERT_NE(main, nullptr);
    auto jump = std::make_unique<DGrJump>(10, 10);
    jump->m_Text.SetWText(CStringW(u"Ρυθμίσεις"), 0);
    auto digital = std::make_unique<DGrDigText>(10, 60);
    digital->m_TextOn.SetWText(CStringW(u"Ανοιχτό"), 0);
    digital->m_TextOff.SetWText(CStringW(u"Κλειστό"), 0);
    auto choice = std::make_unique<DGrMultipleChoice>(10, 110);
    choice->m_Text[0].SetWText(CStringW(u"Αργά"), 0);
    choice->m_Text[3].SetWText(CStringW(u"Γρήγορα"), 0);
    for (DBase* object : {static_cast<DBase*>(jump.release()), static_cast<DBase*>(digital.release()),
                          static_cast<DBase*>(choice.release())})
        ASSERT_TRUE(main->AddTail(object));

    DocPrintOptions& o = GetMain()->GetPrintOptions();
    auto expectNoLibraryNumber = [](const std::string& all) {
        for (size_t at = all.find('@'); at != std::string::npos; at = all.find('@', at + 1))
            EXPECT_FALSE(at + 1 < all.size() && std::isdigit(static_cast<unsigned char>(all[at + 1])))
                << "a library number: " << all.substr(at > 60 ? at - 60 : 0, 120);
    };
    for (int compact : {0, 1}) {
        SCOPED_TRACE(compact);
        // The blocks and the time channels alone: the texts come from the
        // objects' lines.
        o.Clear();
        o.PrintAll = 1;
        o.PrintTimeChannels = 1;
        o.PrintCompact = compact;
        const std::string objects = Printed("objects.pdf");
        // The list form holds no jump text, and its choice texts stand
        // past the page's right edge.
        const std::vector<const char*> shown =
            compact ? std::vector<const char*>{"Ανοιχτό", "Κλειστό", "Πρωί"}
                    : std::vector<const char*>{"Ρυθμίσεις", "Ανοιχτό", "Κλειστό", "Αργά", "Γρήγορα", "Πρωί"};
        for (const char* text : shown)
            EXPECT_NE(objects.find(text), std::string::npos) << text;
        expectNoLibraryNumber(objects);
        // Every section.
        o = DocPrintOptions();
        o.PrintAll = 1;
        o.Macros = o.DDX = o.Loggers = 1;
        o.PrintCompact = compact;
        expectNoLibraryNumber(Printed("all.pdf"));
    }
}

// The alarm group view keeps its row across a language switch: the name
// typed then is the row's, Update takes it and nothing asks to discard it.
TEST_F(UnicodeProjectTest, TheAlarmGroupRowStaysSelectedAcrossALanguageSwitch)
{
    CViewAlarmGroup* view = OpenAlarmGroups();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(1);
    PumpWindowMessages();
    ChooseToolbarLanguage("Russkij");
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 1);
    SelectShownField(view, CViewAlarmGroup::IDC_NAME);
    TypeUtf8AtFocus("МОТОРЫ");
    EXPECT_TRUE(FindControl(view, CTableFormView::IDC_UPDATE)->isEnabled());
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, 0,
                    [](CDialog& d) { d.SendMessage(WM_COMMAND, WPARAM(CDiaLrmGrpDeletion::IDC_MOVE)); });
    QTest::mouseClick(FindControl(view, CTableFormView::IDC_UPDATE), Qt::LeftButton);
    PumpWindowMessages();
    for (const auto& shown : user_.Shown())
        ADD_FAILURE() << "asked: " << shown.text.c_str();
    EXPECT_EQ(LanguageTextsOf(Project(), Project()->GetAlarmGroupContainer()->GetGroupAt(1)->m_GroupName),
              (UnicodeProjectTexts{"PUMPS", "ΑΝΤΛΙΕΣ", "МОТОРЫ"}));
}

namespace {

// The choices of a language text import: the file, UTF-16, tabs, and yes
// to every language.
class UnicodeProjectImportChoices : public LanguageDialogs {
public:
    explicit UnicodeProjectImportChoices(std::string path) : path_(std::move(path)), previous_(SetLanguageDialogs(this))
    {
    }
    ~UnicodeProjectImportChoices() override { SetLanguageDialogs(previous_); }
    UnicodeProjectImportChoices(const UnicodeProjectImportChoices&) = delete;
    UnicodeProjectImportChoices& operator=(const UnicodeProjectImportChoices&) = delete;

    bool ChooseTextGroup(bool, bool, int& userTexts) override
    {
        userTexts = 1;
        return true;
    }
    bool ChooseFileAndEncoding(bool, const CString&, const char*, const CString&, CString& path, int& encoding) override
    {
        path = path_.c_str();
        encoding = ENCODING_UNICODE;
        return true;
    }
    bool ChooseSeparator(char& separator) override
    {
        separator = '\t';
        return true;
    }
    int AskYesAllNo(const CString&, const CString&) override { return ANSWER_YES_TO_ALL; }

private:
    std::string path_;
    LanguageDialogs* previous_;
};

} // namespace

// The language view open while another language is picked and texts are
// imported keeps that language and shows the imported texts.
TEST_F(UnicodeProjectTest, TheLanguageViewShowsTheTextsAnImportBrought)
{
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_LANGUAGES);
    PumpWindowMessages();
    auto* view = dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
    ASSERT_NE(view, nullptr);
    COEListCtrlUniCell& grid = view->GetGrid();
    auto greekOf = [&](uint32_t index) {
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetItemData(row) == index)
                return ShownCellText(grid, row, 2);
        return std::string("no row");
    };
    ASSERT_EQ(greekOf(2), "Ταχύτητα");
    // The language picked while the view is open is the one current.
    ChooseToolbarLanguage("Ellinika");
    CString current;
    Project()->GetCurrentUserLanguageName(current);
    EXPECT_STREQ(current.c_str(), "Ellinika");

    // The texts exported to a UTF-16 file, one Greek text changed there,
    // and imported.
    const fs::path file = folder_.Dir() / "texts.txt";
    UnicodeProjectImportChoices choices(file.string());
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_EXPORT);
    PumpWindowMessages();
    std::string bytes = ScratchFolder::Slurp(file.string());
    ASSERT_GT(bytes.size(), 2u);
    std::u16string texts;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        texts += char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    const std::u16string old = u"\"Ταχύτητα\"", changed = u"\"Ταχύτητα κινητήρα\"";
    const size_t at = texts.find(old);
    ASSERT_NE(at, std::u16string::npos);
    texts.replace(at, old.size(), changed);
    bytes.resize(2);
    for (char16_t c : texts) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    std::ofstream(file, std::ios::binary) << bytes;
    // English, an 8-bit language, can hold its column: nothing is said.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_IMPORT);
    PumpWindowMessages();
    EXPECT_EQ(greekOf(2), "Ταχύτητα κινητήρα");
    EXPECT_TRUE(user_.Shown().empty());
}

// Alarms are not mailed with Unicode texts: the alarm view offers no mail
// recipients.
TEST_F(UnicodeProjectTest, TheAlarmViewOffersNoMailRecipients)
{
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    PumpWindowMessages();
    for (int id : {int(CViewAlarm::IDC_MAIL_LIST), int(CViewAlarm::IDC_MAIL_LABEL), int(CViewAlarm::IDC_MAIL_BUTTON)}) {
        QWidget* control = FindControl(view, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->isVisible() && control->isEnabled()) << id;
    }
}

// A paint that draws the first Unicode text, unprepared (the language made
// current without telling the views), reads the glyph file silently: no
// window comes up or goes, and neither the user's key nor a posted message
// is served inside the paint; they come after it.
TEST_F(UnicodeProjectTest, TheFirstUnicodeTextDrawnInAPaintOpensNoWindowAndServesNothing)
{
    ASSERT_TRUE(OpenGraphicBlockView(0));
    PumpWindowMessages();
    auto* view = dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, 0));
    ASSERT_NE(view, nullptr);
    QWidget* canvas = WidgetOf(view);
    ASSERT_TRUE(canvas->isVisible());
    ASSERT_FALSE(DUnicodeCharacters::IsGlyphFileLoaded());
    Project()->SelectUserLanguageTable(Language("Ellinika"), 0);
    {
        UnicodePaintWatch watch;
        watch.PostKeyAndMessage();
        canvas->repaint();
        EXPECT_TRUE(DUnicodeCharacters::IsGlyphFileLoaded()) << "read by the paint";
        EXPECT_EQ(DUnicodeCharacters::GetGlyphCount(), 1248u);
        EXPECT_EQ(watch.shownInPaint, 0);
        EXPECT_EQ(watch.goneInPaint, 0);
        EXPECT_TRUE(canvas->isVisible());
        EXPECT_TRUE(watch.keys.empty());
        EXPECT_TRUE(watch.messages.empty());
        PumpWindowMessages();
        EXPECT_EQ(watch.keys, std::vector<bool>{false});
        EXPECT_EQ(watch.messages, std::vector<bool>{false});
    }
    for (const auto& shown : user_.Shown())
        ADD_FAILURE() << "asked: " << shown.text.c_str();
}

// Greek picked in the tool bar's box: the glyph file is read there, with
// its progress window, before the views draw a Greek text.
TEST_F(UnicodeProjectTest, PickingAUnicodeLanguageReadsTheGlyphsBeforeAnyPaint)
{
    ASSERT_TRUE(OpenGraphicBlockView(0));
    PumpWindowMessages();
    ASSERT_NE(FindView(VIEW_GRAPHIC_EDITOR, 0), nullptr);
    UnicodePaintWatch watch;
    ChooseToolbarLanguage("Russkij");
    EXPECT_TRUE(DUnicodeCharacters::IsGlyphFileLoaded());
    EXPECT_EQ(DUnicodeCharacters::GetGlyphCount(), 1248u);
    const std::pair<std::string, bool> progress{"Reading...", false};
    EXPECT_EQ(std::count(watch.titled.begin(), watch.titled.end(), progress), 1)
        << "the progress window of the reading, outside a paint";
    EXPECT_GT(watch.shown, 0);
    EXPECT_EQ(watch.shownInPaint, 0);
    EXPECT_EQ(watch.goneInPaint, 0);
    EXPECT_TRUE(WidgetOf(FindView(VIEW_GRAPHIC_EDITOR, 0))->isVisible()) << "shown again";
}

// The font of 16-bit texts is never asked for from a paint.
TEST_F(UnicodeFontAskedTest, TheFontIsNotAskedForFromAPaint)
{
    UnicodeFontInPaint painted;
    ASSERT_TRUE(painted.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), GetMainFrame(), 1));
    WidgetOf(GetMainFrame())->show();
    for (int i = 0; i < 10 && painted.faces.empty(); ++i)
        WidgetOf(&painted)->repaint();
    ASSERT_FALSE(painted.faces.empty());
    EXPECT_EQ(painted.faces.front(), "Times New Roman");
    for (const auto& shown : user_.Shown())
        ADD_FAILURE() << "asked: " << shown.text.c_str();
    painted.DestroyWindow();
}

// The language and the I/O cross references name the alarms, the alarm
// groups and the time channel by their texts in the language shown: Greek
// and Russian as written, as English is, never by the texts' numbers.
TEST_F(UnicodeProjectTest, TheCrossReferencesNameObjectsByTheTextsOfTheLanguageShown)
{
    // The labels of the objects named by a text, as the user reads them.
    auto labels = [](CTreeCtrl& tree) {
        UnicodeProjectTexts shown;
        for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
            for (HTREEITEM item = tree.GetChildItem(top); item; item = tree.GetNextSiblingItem(item)) {
                std::string label = Utf16ToUtf8(tree.GetItemTextW(item).c_str());
                label.erase(label.find_last_not_of(' ') + 1);
                EXPECT_EQ(label.find('@'), std::string::npos) << label;
                for (const char* named : {"Alarm ", "Time channel "})
                    if (label.rfind(named, 0) == 0)
                        shown.push_back(label);
            }
        return shown;
    };
    auto languageXref = [&] {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_LANGUAGE_XREF);
        PumpWindowMessages();
        auto* view = dynamic_cast<CLangXref*>(FindView(VIEW_LANGUAGE_XREF, 0));
        UnicodeProjectTexts shown = view ? labels(view->GetTree()) : UnicodeProjectTexts{"no view"};
        // The view builds its tree when it comes to the front again.
        ActivateView(VIEW_BLOCK_LIST, 0, TRUE);
        PumpWindowMessages();
        return shown;
    };
    // The I/O cross reference of every address.
    dialogs_.Expect(CDiaIOXReference::IDD, IDOK);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_IO_XREF);
    PumpWindowMessages();
    auto* io = dynamic_cast<CViewIOXReference*>(FindView(VIEW_IO_XREF, 0));
    ASSERT_NE(io, nullptr);
    struct Case {
        const char* language;
        UnicodeProjectTexts byLanguage, byIO;
    };
    const Case cases[] = {
        {"Ellinika",
         {"Alarm Βλάβη αντλίας", "Alarm Υψηλή πίεση", "Alarm Group ΑΝΤΛΙΕΣ", "Alarm Group DEFAULT",
          "Time channel Πρωί"},
         {"Time channel Πρωί", "Alarm Βλάβη αντλίας", "Alarm Υψηλή πίεση"}},
        {"Russkij",
         {"Alarm Авария насоса", "Alarm Высокое давление", "Alarm Group НАСОСЫ", "Alarm Group DEFAULT",
          "Time channel Утро"},
         {"Time channel Утро", "Alarm Авария насоса", "Alarm Высокое давление"}},
        {"English",
         {"Alarm Pump fault", "Alarm Pressure high", "Alarm Group PUMPS", "Alarm Group DEFAULT",
          "Time channel Morning"},
         {"Time channel Morning", "Alarm Pump fault", "Alarm Pressure high"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ChooseToolbarLanguage(c.language);
        EXPECT_EQ(languageXref(), c.byLanguage);
        EXPECT_EQ(labels(io->GetTree()), c.byIO);
    }
}

// The fixture carried to a K710 of the generations that take Unicode
// tables: Project test names a Greek static text longer than the K710's
// field holds, as it names an English one.
class UnicodeK710Test : public UnicodeProjectViews, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        InstallSampleDriver(drivers_.Dir());
        std::ifstream in(fs::path(PNF_FIXTURE_DIR) / "project" / "unicode.zpa", std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string k910 = "Terminal=VOXK910_610";
        const size_t at = file.find(k910);
        ASSERT_NE(at, std::string::npos);
        file.replace(at, k910.size(), std::string("Terminal=") + GetParam());
        std::ofstream(file_, std::ios::binary) << file;
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans");
        Open();
        ASSERT_EQ(Project()->GetLanguageCount(), 3);
        user_.TolerateMessages(); // "Project is valid"
    }
    // The Project test findings that name a static text too long.
    std::vector<std::string> TooLongStaticTexts()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
        auto* findings = dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
        std::vector<std::string> named;
        for (int i = 0; findings && i < findings->GetList().GetItemCount(); ++i) {
            const std::string finding = findings->GetList().GetItemText(i, 0).c_str();
            if (finding.find("Static text") != std::string::npos &&
                finding.find("String is too long") != std::string::npos)
                named.push_back(finding);
        }
        return named;
    }
};

TEST_P(UnicodeK710Test, ProjectTestNamesAUnicodeTextOverTheTerminalsLimit)
{
    DGrStaticText* text = FirstStaticText();
    ASSERT_NE(text, nullptr);
    // The terminal's limit, which the check holds to; the sheet may stop
    // earlier where the font is wide.
    TOGrStaticText* encoder = GetCurrentStaticTextEncoder();
    ASSERT_NE(encoder, nullptr);
    const int limit = encoder->GetMaxTextLength();
    ASSERT_GT(limit, 0);
    DTextLibraryTable* greek = Project()->GetUserLanguageTable(1);
    ASSERT_TRUE(greek && greek->IsUnicode()) << "the model keeps the Greek table Unicode";
    ASSERT_TRUE(TooLongStaticTexts().empty());

    for (const char* language : {"English", "Ellinika"}) {
        SCOPED_TRACE(language);
        ChooseToolbarLanguage(language);
        ASSERT_TRUE(Project()->SetUserTextW(text->m_Text.GetLibIndex(),
                                            CStringW(std::u16string(size_t(limit), u'λ').c_str()), 1));
        EXPECT_TRUE(TooLongStaticTexts().empty()) << "a text of the limit's length fits";
        ASSERT_TRUE(Project()->SetUserTextW(text->m_Text.GetLibIndex(),
                                            CStringW(std::u16string(size_t(limit) + 1, u'λ').c_str()), 1));
        EXPECT_EQ(TooLongStaticTexts().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, UnicodeK710Test, ::testing::Values("VOXK710_600", "VOXK710_610"));
