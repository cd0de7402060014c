// The code pages of a Russian, a Greek, a Polish and a German user: a text
// typed in the user's script into a language of the matching character
// set is stored in the OEM page's bytes, shows as typed when the project
// is opened again, and goes so into the transfer file, whose bytes read
// with the page give the letters typed. A character that the pages lack is
// refused with a word and changes nothing. A text written under another
// system's pages keeps the bytes of the letters an edit leaves.
#include "drivers/DriverManager.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PlantTexts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CSymbolManager.h"
#include "ui/editors/CViewText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewTextLanguageLibrary.h"

#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A user's locale, the character set of the language typed in, a text in
// its script and a letter of another script.
struct LocaleFamily {
    const char* locale;
    const char* language;
    const char* characterSet;
    const char* typed;
    const char* foreign;
};

// The project in English and German opened by the program under the pages
// of the parameter's locale.
template <class Locale>
class PlantTextsUnderLocale : public ::testing::TestWithParam<Locale> {
protected:
    void SetUp() override
    {
        // The pages the program takes from the user's locale.
        const SystemCodePages pages = SystemCodePagesOf(nullptr, this->GetParam().locale, nullptr, nullptr);
        ASSERT_TRUE(SetAnsiCodePage(pages.ansi));
        ASSERT_TRUE(SetOemCodePage(pages.oem));
        InstallSampleDriver(drivers_.Dir());
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_);
        Open();
    }
    void TearDown() override { InvalidateDriverCache(); }

    void Open()
    {
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
    }
    DProject* Project() { return doc_->GetProject(); }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-locale-pages-drivers"};
    ScratchFolder folder_{"pnf-locale-pages"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

class LocaleCodePagesTest : public PlantTextsUnderLocale<LocaleFamily> {
protected:
    void SetUp() override
    {
        PlantTextsUnderLocale::SetUp();
        if (HasFatalFailure())
            return;
        // The second language becomes the user's, in its character set.
        DTextLibraryTable* table = Project()->GetUserLanguageTable(1);
        ASSERT_NE(table, nullptr);
        table->m_Descr.SetText(GetParam().language);
        ASSERT_EQ(Project()->GetMultiLanguageSetup()->SetCharacterSetText(GetParam().characterSet, table), 1);
    }
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[400];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }
    // The text in the OEM page's bytes.
    static std::string OemBytes(const QString& text)
    {
        const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
        return WideToMultiByte(GetOemCodePage(), units).str();
    }
};

} // namespace

TEST_P(LocaleCodePagesTest, ATextTypedInTheUsersScriptIsStoredAndSentInThePagesBytes)
{
    const QString typed = QString::fromUtf8(GetParam().typed);
    const std::string oem = OemBytes(typed);
    ASSERT_EQ(QString::fromUtf16(MultiByteToWide(GetOemCodePage(), oem).view().data(), typed.size()), typed)
        << "the text is one of the page's";
    ChooseToolbarLanguage(GetParam().language);
    ASSERT_TRUE(OpenTextBlockView(20));
    PumpWindowMessages();
    auto* view = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 20));
    ASSERT_NE(view, nullptr);
    QWidget* w = WidgetOf(view);
    view->GetEditor().MoveCaret(3, 0, 0);
    doc_->SetModifiedFlag(FALSE);

    // What the pages lack is refused with a word, and nothing changes.
    const unsigned long beeps = GetMessageBeepCount();
    for (const char* lacking : {"€", GetParam().foreign}) {
        TypeDisplayText(w, QString::fromUtf8(lacking));
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << lacking;
    }
    QToolTip::hideText();
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    EXPECT_EQ(Row(view, 3), "");
    EXPECT_FALSE(doc_->IsModified());

    // Typed, stored in the OEM page's bytes.
    TypeDisplayText(w, typed);
    EXPECT_EQ(Row(view, 3), oem);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    EXPECT_NE(ScratchFolder::Slurp(file_.string()).find("Text=" + oem + "\n"), std::string::npos);

    // Opened again, it shows as typed.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    Open();
    ChooseToolbarLanguage(GetParam().language);
    ASSERT_TRUE(OpenTextBlockView(20));
    PumpWindowMessages();
    view = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 20));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Row(view, 3), oem);
    EXPECT_EQ(ToQString(OemToAnsi(Row(view, 3)).c_str()), typed) << "as the screen shows it";

    // The transfer file holds the page's bytes, which give the letters.
    const fs::path transfer = folder_.Dir() / "plant.dat";
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(transfer.string().c_str()); });
    PickProjectMenu({"&Transfer", "Export project transfer &file..."});
    const std::string sent = ScratchFolder::Slurp(transfer.string());
    const size_t at = sent.find(oem);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(
        QString::fromUtf16(MultiByteToWide(GetOemCodePage(), sent.substr(at, oem.size())).view().data(), typed.size()),
        typed);
}

INSTANTIATE_TEST_SUITE_P(Families, LocaleCodePagesTest,
                         ::testing::Values(LocaleFamily{"ru_RU.UTF-8", "Russian", "Russian", "Давление масла", "ä"},
                                           LocaleFamily{"el_GR.UTF-8", "Greek", "Greek", "Πίεση λαδιού", "д"},
                                           LocaleFamily{"pl_PL.UTF-8", "Polish", "Slavic", "Ciśnienie oleju", "д"},
                                           LocaleFamily{"de_DE.UTF-8", "Deutsch", "German", "Öldruck Füllstand", "д"}),
                         [](const ::testing::TestParamInfo<LocaleFamily>& info) {
                             return std::string(info.param.language);
                         });

namespace {

// A text written in one system's OEM page, edited under another locale.
struct ForeignText {
    const char* name;
    const char* text;
    int page;
    const char* locale;
};

void PrintTo(const ForeignText& text, std::ostream* os) { *os << text.name; }

const ForeignText kForeignTexts[] = {
    {"GermanUnderGreek", "Füllstand öl ß", 850, "el_GR.UTF-8"},
    {"PolishUnderRussian", "Żółta lampka", 852, "ru_RU.UTF-8"},
    {"GreekUnderRussian", "Στάθμη λαδιού", 869, "ru_RU.UTF-8"},
};

// The text's bytes in its page, checked to be a text of the page that the
// user's pages cannot show whole.
std::string ForeignBytes(const char* text, int page)
{
    const QString letters = QString::fromUtf8(text);
    const std::u16string units(reinterpret_cast<const char16_t*>(letters.utf16()), size_t(letters.size()));
    const std::string bytes = WideToMultiByte(page, units).str();
    EXPECT_EQ(bytes.find('?'), std::string::npos) << "the text is one of its page's";
    EXPECT_NE(AnsiToOem(OemToAnsi(bytes).view()).str(), bytes) << "the user's pages lack some of its letters";
    return bytes;
}

class ForeignTextEditTest : public PlantTextsUnderLocale<ForeignText> {};

} // namespace

// The title of the main block (a static text) holds the other system's
// bytes, some of which the user's pages lack; its sheet opened by a double
// click, "X" typed at the end of its text, OK and Save: the file holds
// every byte as it was, and the "X".
TEST_P(ForeignTextEditTest, AnEditUnderOtherPagesKeepsTheUntouchedBytes)
{
    const std::string bytes = ForeignBytes(GetParam().text, GetParam().page);
    ASSERT_TRUE(Project()->SetUserText(1, bytes.c_str(), 0));
    CViewGraph* view = OpenGraphicBlockFromList(0);
    ASSERT_NE(view, nullptr);
    dialogs_.Expect(0, IDOK, [](CDialog& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d);
        ASSERT_TRUE(sheet && sheet->SetActivePage(0));
        QWidget* field = FindControl(sheet->GetPage(0), 296);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        SendDisplayKey(field, Qt::Key_End);
        TypeDisplayText(field, "X");
    });
    DoubleClickTerminalPoint(view, 10, 6);
    PumpWindowMessages();
    ASSERT_EQ(dialogs_.Shown().size(), 1u) << "the sheet";
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    EXPECT_NE(ScratchFolder::Slurp(file_.string()).find("Text=" + bytes + "X\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, ForeignTextEditTest, ::testing::ValuesIn(kForeignTexts),
                         [](const ::testing::TestParamInfo<ForeignText>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// The fields that show a stored text and write it back as edited.
enum class EditedField { AlarmText, LanguageCell, SymbolName };

// A text written in one system's OEM page, in one kind of field, edited
// under another locale.
struct ForeignFieldEdit {
    const char* name;
    EditedField field;
    const char* text;
    int page;
    const char* locale;
};

void PrintTo(const ForeignFieldEdit& edit, std::ostream* os) { *os << edit.name; }

// The alarm of the tests' own signal, added to the project, and the alarms
// view opened on it as the user does: Functions > Alarms, a click on its
// row.
constexpr const char* kSignal = "M77";

DAlarm* AlarmOfSignal(DProject* project)
{
    for (int i = 0; DAlarm* alarm = project->GetAlarmContainer()->GetAlarmAt(i); ++i)
        if (alarm->m_IOActive.GetAddress() == kSignal)
            return alarm;
    return nullptr;
}

void AddAlarmOfSignal(DProject* project, const char* text)
{
    DAlarm alarm;
    alarm.m_IOActive.SetAddress(kSignal);
    alarm.AddTail(new DTxStaticString(text, 0, 0));
    alarm.UpdateLength();
    ASSERT_NE(project->GetAlarmContainer()->AddAlarmCopy(&alarm), nullptr);
}

CViewAlarm* OpenAlarmOfSignal()
{
    PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
    auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    if (!view)
        return nullptr;
    COEListCtrl* list = view->GetListCtrl();
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 1) == kSignal) {
            list->ClickRow(row);
            PumpWindowMessages();
            return view;
        }
    return nullptr;
}

void ClickControl(CWnd* view, int id)
{
    QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
    PumpWindowMessages();
}

class ForeignFieldEditTest : public PlantTextsUnderLocale<ForeignFieldEdit> {
protected:
    // The message library entry the cell edit changes, in German.
    static constexpr uint32_t kEntry = 1;
    static constexpr int kGerman = 1;
    DAlarm* EditedAlarm() { return AlarmOfSignal(Project()); }
    DSymbol* OnlySymbol() { return Project()->GetSymbolContainer()->GetAtIndex(0); }
    // The text put where the field keeps it.
    void Store(const std::string& bytes)
    {
        switch (GetParam().field) {
        case EditedField::AlarmText:
            AddAlarmOfSignal(Project(), bytes.c_str());
            break;
        case EditedField::LanguageCell:
            ASSERT_TRUE(Project()->SetUserText(kEntry, bytes.c_str(), kGerman));
            break;
        case EditedField::SymbolName: {
            DSymbol symbol;
            symbol.CreateBlankBitmap(8, 8);
            symbol.m_Name.AssignText(bytes.c_str());
            symbol.m_LongName.AssignText(bytes.c_str());
            ASSERT_NE(Project()->GetSymbolContainer()->AddSymbol(&symbol), nullptr);
            break;
        }
        }
    }

    // The field opened as the user reaches it, End, the text typed, and
    // the edit taken.
    void AppendAsTheUser(const char* typed)
    {
        const auto append = [&](QWidget* field) {
            ASSERT_NE(field, nullptr);
            field->setFocus();
            SendDisplayKey(field, Qt::Key_End);
            TypeDisplayText(field, typed);
            PumpWindowMessages();
        };
        switch (GetParam().field) {
        case EditedField::AlarmText: {
            CViewAlarm* view = OpenAlarmOfSignal();
            ASSERT_NE(view, nullptr);
            append(FindControl(view, CViewAlarm::IDC_TEXT));
            ClickControl(view, CTableFormView::IDC_UPDATE);
            break;
        }
        case EditedField::LanguageCell:
            GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_LANGUAGES);
            PumpWindowMessages();
            EditLanguageCell(dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0)), kEntry,
                             kGerman, typed, true);
            break;
        case EditedField::SymbolName: {
            PickProjectMenu({"&Functions", "&Symbol manager...\tCtrl+Y"});
            auto* manager = dynamic_cast<CSymbolManager*>(FindView(VIEW_SYMBOL_MANAGER, 0));
            ASSERT_NE(manager, nullptr);
            manager->GetListCtrl()->ClickRow(0);
            PumpWindowMessages();
            append(FindControl(manager, CSymbolManager::IDC_NAME));
            ClickControl(manager, CSymbolManager::IDC_UPDATE);
            break;
        }
        }
    }

    // The text where the field keeps it.
    std::string Stored()
    {
        switch (GetParam().field) {
        case EditedField::AlarmText:
            return EditedAlarm() ? EditedAlarm()->RenderText(int(EditedAlarm()->GetCapacity())).TrimRight().str() : "";
        case EditedField::LanguageCell: {
            CString text;
            CStringW wide;
            int unicode = 0;
            return Project()->GetUserText(kEntry, text, wide, unicode, kGerman) ? text.str() : "";
        }
        case EditedField::SymbolName:
            if (!OnlySymbol())
                return "";
            return OnlySymbol()->m_LongName.IsSupportedByTerminal() ? OnlySymbol()->m_LongName.GetString().str()
                                                                    : OnlySymbol()->m_Name.GetString().str();
        }
        return "";
    }
};

} // namespace

// Each kind of field (the alarm text editor, a cell of the languages view,
// the symbol manager's name) shows a text of another system's page, some
// of whose letters the user's pages lack; "X" typed at its end and the
// edit taken: every byte stays as it was, and the "X" follows.
TEST_P(ForeignFieldEditTest, TheBytesOfTheLettersLeftAreWrittenBack)
{
    const std::string bytes = ForeignBytes(GetParam().text, GetParam().page);
    Store(bytes);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Stored(), bytes);
    AppendAsTheUser("X");
    EXPECT_EQ(Stored(), bytes + "X");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ForeignFieldEditTest,
    ::testing::Values(ForeignFieldEdit{"AlarmText", EditedField::AlarmText, "Füllstand öl ß", 850, "el_GR.UTF-8"},
                      ForeignFieldEdit{"LanguageCell", EditedField::LanguageCell, "Στάθμη λαδιού", 869, "ru_RU.UTF-8"},
                      ForeignFieldEdit{"SymbolName", EditedField::SymbolName, "Tanköl", 850, "el_GR.UTF-8"}),
    [](const ::testing::TestParamInfo<ForeignFieldEdit>& info) { return std::string(info.param.name); });

namespace {

class ForeignChoiceTest : public PlantTextsUnderLocale<ForeignText> {};

} // namespace

// A block named in another system's page, some of whose letters the
// user's pages lack, chosen by its name as an alarm's information block:
// the alarm takes that block's number.
TEST_P(ForeignChoiceTest, ABlockChosenByItsNameGivesTheAlarmItsNumber)
{
    const std::string bytes = ForeignBytes(GetParam().text, GetParam().page);
    constexpr unsigned kBlock = 990;
    DBlock* block = Project()->GetBlockContainer()->FindBlock(kBlock);
    ASSERT_NE(block, nullptr);
    block->m_Name.FromString(bytes.c_str());
    AddAlarmOfSignal(Project(), "Pump");
    CViewAlarm* view = OpenAlarmOfSignal();
    ASSERT_NE(view, nullptr);
    ChooseComboEntry(view, CViewAlarm::IDC_BLOCK_NAME, ToQString(OemToAnsi(bytes).c_str()).toUtf8().constData());
    EXPECT_EQ(view->GetDlgItem(CViewAlarm::IDC_BLOCK)->GetWindowText().str(), std::to_string(kBlock));
    ClickControl(view, CTableFormView::IDC_UPDATE);
    ASSERT_NE(AlarmOfSignal(Project()), nullptr);
    EXPECT_EQ(AlarmOfSignal(Project())->m_BlockNo.GetValue(), kBlock);
}

INSTANTIATE_TEST_SUITE_P(Texts, ForeignChoiceTest, ::testing::ValuesIn(kForeignTexts),
                         [](const ::testing::TestParamInfo<ForeignText>& info) {
                             return std::string(info.param.name);
                         });
