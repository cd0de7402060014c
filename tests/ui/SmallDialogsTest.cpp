// The small dialogs of the framework: the new file name and its checks,
// the colour conversion and rebind choices, the question about an existing
// symbol, and the symbol name with its checks against the terminal and the
// project's symbol library.
#include "platform/base/CodePage.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaColorRes.h"
#include "ui/framework/CDiaNewFilename.h"
#include "ui/framework/CRebind.h"
#include "ui/framework/CSymbolAlreadyExistDlg.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/framework/InputState.h"
#include "ui/framework/OemText.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the framework's small modal dialogs through scripted handlers. A case queues an
// expectation with the dialog's id, the button that ends it and a handler, then DoModal runs and
// the handler inspects and works the controls. A ScriptedUser answers and records the message
// boxes that a refusal raises. The expectation has to be queued before DoModal, and the answer
// before the button that raises the box. SymbolNameDlgTest adds a project with known symbols,
// against which names are checked.
QLineEdit* smallDialogEdit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(FindControl(&d, id)); }

// The edit's whole text is selected (as after a refusal or at start).
void expectWholeTextSelected(CDialog& d, int id)
{
    QLineEdit* e = smallDialogEdit(d, id);
    // A failed ASSERT returns from this helper only, so the calling handler carries on.
    ASSERT_NE(e, nullptr);
    // Holds for an empty edit too, where both texts are empty; the refusal of an empty name relies
    // on that.
    EXPECT_EQ(e->selectedText(), e->text());
}

class SmallDialogsTest : public ::testing::Test {
protected:
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(SmallDialogsTest, NewFilenameShowsItsTextsAndTheNameSelected)
{
    // SetTexts is not called here, so the caption and the label are the dialog's own defaults.
    CDiaNewFilename plain;
    dialogs_.Expect(CDiaNewFilename::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "New name");
        EXPECT_EQ(d.GetDlgItemText(CDiaNewFilename::IDC_LABEL), "New name");
    });
    plain.DoModal();

    CDiaNewFilename dlg;
    dlg.SetName("Blue");
    dlg.SetTexts("Copy scheme", "Name of the copy");
    dialogs_.Expect(CDiaNewFilename::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Copy scheme");
        EXPECT_EQ(d.GetDlgItemText(CDiaNewFilename::IDC_LABEL), "Name of the copy");
        EXPECT_EQ(d.GetDlgItemText(CDiaNewFilename::IDC_NAME), "Blue");
        expectWholeTextSelected(d, CDiaNewFilename::IDC_NAME);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "Blue");
}

TEST_F(SmallDialogsTest, NewFilenameTakesOnlyShortNamesOfFileNameCharacters)
{
    struct Case {
        std::string name; // window code page
        // nullptr where the name is accepted, otherwise the exact text of the message box.
        const char* refusal;
    };
    // The limit lies between the first name, 8 characters and accepted, and ABCDEFGHI, 9
    // characters and refused. The Swedish letters are one byte each in the window code page, so
    // that name counts as 6.
    const Case cases[] = {
        {"Ab_3!#-x", nullptr},
        {"\xC4\xC5\xD6\xE4\xE5\xF6", nullptr}, // the Swedish letters
        {"", "Name cannot be empty."},
        {"ABCDEFGHI", "Please do not enter more than 8 characters."},
        {"a b", "Name contains invalid characters."},
        {"a.b", "Name contains invalid characters."},
        {"\xDC", "Name contains invalid characters."},                // a letter not on the list
        {"12345678x", "Please do not enter more than 8 characters."}, // length before characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh user for each case, so that Shown() starts empty and entry 0 is this case's
        // refusal.
        ScriptedUser user;
        CDiaNewFilename dlg;
        dlg.SetName("old");
        dlg.SetTexts("Scheme", "Name");
        dialogs_.Expect(CDiaNewFilename::IDD, IDOK, [&](CDialog& d) {
            smallDialogEdit(d, CDiaNewFilename::IDC_NAME)->setText(ToQString(c.name.c_str()));
            // An accepted name needs nothing more: the expectation's IDOK ends the dialog after
            // the handler. A refused name has to be tried, checked and cancelled inside the
            // handler.
            if (!c.refusal)
                return;
            // The answer must be waiting before OK is pressed, because the message box opens and
            // closes within PressButton.
            user.Answer(IDOK);
            d.PressButton(IDOK);
            EXPECT_FALSE(d.IsEnded()) << "a refused name keeps the dialog open";
            ASSERT_EQ(user.Shown().size(), 1u);
            EXPECT_EQ(user.Shown()[0].text, c.refusal);
            // The box carries the dialog's own caption, the first argument of SetTexts.
            EXPECT_EQ(user.Shown()[0].caption, "Scheme");
            EXPECT_EQ(user.Shown()[0].type, unsigned(MB_OK));
            expectWholeTextSelected(d, CDiaNewFilename::IDC_NAME);
            // The user gives up.
            d.PressButton(IDCANCEL);
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK);
        EXPECT_EQ(std::string(dlg.m_name.c_str()), c.refusal ? std::string("old") : c.name)
            << "Cancel gives back the name shown at start";
    }
}

TEST_F(SmallDialogsTest, ColorConversionAndRebindAnswerTheCheckedRadioButton)
{
    CDiaColorRes colors;
    // 0 stands for error diffusion, the button found checked at start, and 1 for the nearest
    // colour.
    EXPECT_EQ(colors.m_method, 0);
    dialogs_.Expect(CDiaColorRes::IDD, IDOK, [](CDialog& d) {
        // The question stands above the two ways.
        std::vector<std::string> labels;
        // The question is looked for by its text among all the labels, so its position in the
        // dialog does not matter.
        for (QLabel* label : WidgetOf(&d)->findChildren<QLabel*>())
            labels.push_back(label->text().toStdString());
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Apply palette to image using:"), labels.end());
        EXPECT_EQ(d.IsDlgButtonChecked(CDiaColorRes::IDC_ERROR_DIFFUSION), 1u);
        // The first button is not cleared here, and m_method must still come back as 1.
        d.CheckDlgButton(CDiaColorRes::IDC_NEAREST_COLOR, 1);
    });
    EXPECT_EQ(colors.DoModal(), IDOK);
    EXPECT_EQ(colors.m_method, 1);

    struct Case {
        int click; // 0: none
        int choice;
    };
    // With no button clicked, OK is still accepted and the choice is -1, so a user of the dialog
    // has to allow for that value beside 0 for the address and 1 for the name.
    for (const Case& c : {Case{0, -1}, Case{CRebind::IDC_UPDATE_ADDRESS, 0}, Case{CRebind::IDC_UPDATE_NAME, 1}}) {
        CRebind rebind;
        dialogs_.Expect(CRebind::IDD, IDOK, [&c](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(CRebind::IDC_UPDATE_ADDRESS), 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(CRebind::IDC_UPDATE_NAME), 0u);
            if (c.click)
                d.CheckDlgButton(c.click, 1);
        });
        EXPECT_EQ(rebind.DoModal(), IDOK);
        EXPECT_EQ(rebind.m_choice, c.choice) << c.click;
    }
}

TEST_F(SmallDialogsTest, SymbolQuestionEndsOnlyThroughItsThreeButtons)
{
    struct Case {
        int button;
        int result;
    };
    // The dialog answers with 1, 2 or 4 and not with the ids of its buttons.
    for (const Case& c : {Case{CSymbolAlreadyExistDlg::IDC_OVERWRITE, 1}, Case{CSymbolAlreadyExistDlg::IDC_SKIP, 2},
                          Case{CSymbolAlreadyExistDlg::IDC_RENAME, 4}}) {
        CSymbolAlreadyExistDlg dlg("Symbol PUMP exists. Overwrite it?");
        dialogs_.Expect(CSymbolAlreadyExistDlg::IDD, c.button, [](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Question");
            EXPECT_EQ(d.GetDlgItemText(CSymbolAlreadyExistDlg::IDC_QUESTION), "Symbol PUMP exists. Overwrite it?");
            QTest::keyClick(WidgetOf(&d), Qt::Key_Escape);
            QTest::keyClick(WidgetOf(&d), Qt::Key_Return);
            d.PressButton(IDOK);
            d.PressButton(IDCANCEL);
            d.OnClose();
            // Checked inside the handler because the result could not tell: IDOK is 1 and IDCANCEL
            // is 2, the same values as the answers for overwrite and skip.
            EXPECT_FALSE(d.IsEnded()) << "Enter, Escape and closing do nothing";
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.button;
    }
}

// A project on a terminal with the symbol encoder of a family, the
// built-in symbol ARROW and the library symbol PUMP (long name "MainPump"
// where the model uses long names).
class SymbolNameDlgTest : public SmallDialogsTest {
protected:
    void Open(const char* encoder)
    {
        // Static, so that the list outlives this call for options that may be read later; nullptr
        // ends it.
        static const char* const kBuiltIn[] = {"ARROW", nullptr};
        GraphicTerminal::Options options;
        options.symbolEncoder = encoder;
        options.builtInSymbols = kBuiltIn;
        // Destroys the old project before the next one is built. The assignment alone would build
        // the new one while the old one still existed.
        project_.reset();
        project_ = std::make_unique<GraphicProject>(options);
        // AddSymbol below needs a symbol container, so the contents are created when the project
        // has none yet.
        if (!project_->Get()->GetSymbolContainer())
            project_->Get()->CreateContents(0);
        DSymbol pump;
        pump.m_Name.SetText("PUMP");
        // Both names are set whatever the encoder, so a case can show which one is compared: with
        // TOSymbol_K700_620 "mainpump" is refused while "PUMP" is free.
        pump.m_LongName.SetText("MainPump");
        pump.CreateBlankBitmap(4, 2);
        ASSERT_NE(project_->Get()->GetSymbolContainer()->AddSymbol(&pump), nullptr);
    }
    // The font mode is shared beyond this fixture, so it is reset here even when a case stops
    // early with the mode at 1.
    void TearDown() override { SetUseOemFont(0); }

    // Runs the dialog: types the name, presses OK and answers the refusal
    // (if any) before giving up; answers the dialog's result.
    int Enter(CSymbolNameDlg& dlg, const char* typed, const char* refusal)
    {
        // The result shows which way the dialog ended: IDOK from the expectation when the name is
        // taken, IDCANCEL from the handler after a refusal.
        dialogs_.Expect(CSymbolNameDlg::IDD, IDOK, [&](CDialog& d) {
            TypeInto(&d, CSymbolNameDlg::IDC_NAME, typed);
            if (!refusal)
                return;
            // Made inside the handler, so its record holds only the box raised by the OK below.
            ScriptedUser user;
            user.Answer(IDOK);
            d.PressButton(IDOK);
            EXPECT_FALSE(d.IsEnded());
            ASSERT_EQ(user.Shown().size(), 1u);
            EXPECT_EQ(user.Shown()[0].text, refusal);
            EXPECT_EQ(user.Shown()[0].caption, "Symbol name");
            EXPECT_EQ(user.Shown()[0].type, unsigned(MB_OK | MB_ICONEXCLAMATION));
            expectWholeTextSelected(d, CSymbolNameDlg::IDC_NAME);
            d.PressButton(IDCANCEL);
        });
        return dlg.DoModal();
    }

    std::unique_ptr<GraphicProject> project_;
};

TEST_F(SymbolNameDlgTest, NamesAreCheckedAgainstTheTerminalAndTheLibrary)
{
    struct Case {
        const char* encoder;
        const char* typed;
        const char* refusal;
        // nullptr for a refused name, whose GetName() is then not compared.
        const char* name; // the name taken
    };
    // With TOSymbol_K700 a blank is dropped and the name cut to 8 characters: "valve 1" gives
    // VALVE1, and the 12 characters of "verylongname" give VERYLONG. With TOSymbol_K700_620 the
    // cut comes at 30, so the last name, 31 characters long, loses its final x.
    const Case cases[] = {
        // Names ignore case and are typed in capitals.
        {"TOSymbol_K700", "", "Symbol name may not be empty.", nullptr},
        {"TOSymbol_K700", "arrow", "Symbol name must not be same as a predefined symbol.", nullptr},
        {"TOSymbol_K700", "pump", "A symbol with that name already exists.", nullptr},
        {"TOSymbol_K700", "valve 1", nullptr, "VALVE1"},
        {"TOSymbol_K700", "verylongname", nullptr, "VERYLONG"},
        // Exact names: another case is another name.
        {"TOSymbol", "Arrow", nullptr, "Arrow"},
        {"TOSymbol", "ARROW", "Symbol name must not be same as a predefined symbol.", nullptr},
        // Long names: found by the long name, typed as they are.
        {"TOSymbol_K700_620", "mainpump", "A symbol with that name already exists.", nullptr},
        {"TOSymbol_K700_620", "PUMP", nullptr, "PUMP"},
        {"TOSymbol_K700_620", "Tank_level_low_alarm_in_hall_3x", nullptr, "Tank_level_low_alarm_in_hall_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoder) + " " + c.typed);
        // A new project for each case, since the encoder decides how case, length and long names
        // are treated.
        Open(c.encoder);
        CSymbolNameDlg dlg("New symbol", "Name of the symbol:", "");
        EXPECT_EQ(Enter(dlg, c.typed, c.refusal), c.refusal ? IDCANCEL : IDOK);
        if (c.name) {
            EXPECT_EQ(dlg.GetName(), c.name);
        }
    }
}

TEST_F(SymbolNameDlgTest, WithoutAProjectAnyNameButAnEmptyOneIsTaken)
{
    CSymbolNameDlg dlg("Rename", "New name:", "OLD");
    dialogs_.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Rename");
        EXPECT_EQ(d.GetDlgItemText(CSymbolNameDlg::IDC_PROMPT), "New name:");
        EXPECT_EQ(d.GetDlgItemText(CSymbolNameDlg::IDC_NAME), "OLD");
        // ARROW is refused as a predefined symbol once Open has run. Open is not called in this
        // case, so there is neither a terminal nor a library to compare with.
        TypeInto(&d, CSymbolNameDlg::IDC_NAME, "ARROW");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetName(), "ARROW");

    CSymbolNameDlg empty("Rename", "New name:", "OLD");
    EXPECT_EQ(Enter(empty, "", "Symbol name may not be empty."), IDCANCEL);
}

TEST_F(SymbolNameDlgTest, TheNameIsHeldInTheOemCodePage)
{
    Open("TOSymbol");
    const CString oem = AnsiToOem("\xE4\xF6"); // "äö"
    // Makes sure the two code pages differ for these letters; otherwise the comparisons below
    // would pass without any conversion.
    ASSERT_NE(oem, CString("\xE4\xF6"));
    for (int oemFont : {0, 1}) {
        SetUseOemFont(oemFont);
        CSymbolNameDlg dlg("Rename", "New name:", oem);
        dialogs_.Expect(CSymbolNameDlg::IDD, IDOK, [&](CDialog& d) {
            // The edit holds window text, or terminal text in terminal-font mode.
            EXPECT_EQ(d.GetDlgItemText(CSymbolNameDlg::IDC_NAME), oemFont ? oem : CString("\xE4\xF6"));
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The name must come back in OEM bytes in both modes: with 0 it goes to window text for
        // the edit and back again, with 1 the edit holds the OEM text itself.
        EXPECT_EQ(dlg.GetName(), oem) << oemFont;
    }
    // Back to the mode in which the edit shows converted text, so that a Cancel could expose a
    // name left in the window code page.
    SetUseOemFont(0);
    CSymbolNameDlg cancelled("Rename", "New name:", oem);
    dialogs_.Expect(CSymbolNameDlg::IDD, IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetName(), oem) << "showing the name leaves it in the OEM code page";
}

} // namespace

TEST_F(SmallDialogsTest, TheInputStateIsThatOfTheLastKeyOrClickAndTheFontTheWindows)
{
    CDiaColorRes colors;
    dialogs_.Expect(CDiaColorRes::IDD, IDCANCEL, [](CDialog& d) {
        QWidget* w = WidgetOf(&d);
        QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
        EXPECT_EQ(IsLeftButtonDown(), 1);
        EXPECT_EQ(IsShiftDown(), 1);
        EXPECT_EQ(IsAltDown(), 0);
        // The shift state follows the modifiers that come with each event. This release carries
        // none, so it clears shift as well as the button.
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(IsLeftButtonDown(), 0);
        EXPECT_EQ(IsShiftDown(), 0);
        QTest::keyPress(w, Qt::Key_A, Qt::AltModifier | Qt::ControlModifier);
        EXPECT_EQ(IsAltDown(), 1);
        EXPECT_EQ(IsCtrlDown(), 1);
        // Sent without modifiers, so Alt counts as released although no event for the Alt key
        // itself was sent.
        QTest::keyRelease(w, Qt::Key_A, {});
        EXPECT_EQ(IsAltDown(), 0);

        CFont* font = GetWindowFont(&d);
        ASSERT_NE(font, nullptr);
        LOGFONT lf{};
        ASSERT_TRUE(font->GetLogFont(&lf));
        EXPECT_EQ(CString(lf.lfFaceName), WindowFontFace(d));
    });
    colors.DoModal();
    // Without a window there is no font to give, and the answer is null.
    EXPECT_EQ(GetWindowFont(nullptr), nullptr);
}
