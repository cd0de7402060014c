// The character validators the drivers export: window procedures that
// filter what reaches an edit control or the edit field of a combo box.

#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "tests/driverdlls/LoadedDriver.h"

#include <gtest/gtest.h>

#include <QtCore/Qt>

#include <string>

namespace {

using WindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// These are the exact export names that the last test looks up in the drivers. Another validator
// needs an entry here and a row of its own in the table of accepted and refused characters, as
// nothing ties the two lists together.
const char* const kValidators[] = {
    "EditProcValidChar",
    "EditProcValidTextChar",
    "EditProcValidAlarmTextChar",
    "EditProcValidTimeChannelTextChar",
    "CmbProcValidChar",
    "CmbProcValidTextChar",
    "EditProcValidIntegerChar",
    "EditProcValidUnsignedChar",
    "EditProcValidFloatChar",
    "EditProcValidSetupDateFormatChar",
    "EditProcValidSetupTimeFormatChar",
    "EditProcValidSymbolNameChar",
    "CmbProcValidSymbolNameChar",
    "EditProcValidTimeFieldChar",
    "EditProcValidSymbolNameCharInsensitive",
    "CmbProcValidSymbolNameCharInsensitive",
};

// A dialog with an edit (100) and a combo box with an edit field (101).
class CharacterValidators : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Create finds the template by its number, so the text has to be registered first.
        AddResourceText("DIALOG 64100 \"Validators\"\n"
                        "  EDITTEXT 100 \"\"\n"
                        "  COMBOBOX 101 \"\" dropdown\n"
                        "END\n");
        ASSERT_TRUE(dialog_.Create(64100));
        edit_ = dialog_.GetDlgItem(100);
        combo_ = dialog_.GetDlgItem(101);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both pointers
        // without checking them again.
        ASSERT_NE(edit_, nullptr);
        ASSERT_NE(combo_, nullptr);
    }
    // The paste test leaves Ctrl set. Without this reset, characters typed by a later test would
    // count as Ctrl keys and pass unjudged.
    void TearDown() override { SetInputModifiers(0); }

    WindowProc Proc(const char* name) const { return driver_.Fn<WindowProc>(name); }

    // Types each character through the validator; answers the control's
    // text and how many were refused with a beep.
    std::string Type(const char* validator, const char* typed, int* refused = nullptr)
    {
        // The first letter of the export name picks the control: "CmbProc..." gets the combo box,
        // "EditProc..." the edit.
        CWnd* control = validator[0] == 'C' ? combo_ : edit_;
        control->SetWindowText("");
        // The beep count is a running total, so only the difference from this start value belongs
        // to this call.
        unsigned long beeps = GetMessageBeepCount();
        for (const char* p = typed; *p; ++p)
            Proc(validator)(control->GetSafeHwnd(), WM_CHAR, WPARAM(static_cast<unsigned char>(*p)), 0);
        if (refused)
            *refused = int(GetMessageBeepCount() - beeps);
        return std::string(control->GetWindowText().view());
    }

    // Members are destroyed in reverse order, so the dialog goes before the driver whose
    // procedures worked on its controls.
    LoadedDriver driver_{PNF_SERVOLINK};
    CDialog dialog_;
    CWnd* edit_ = nullptr;
    CWnd* combo_ = nullptr;
};

TEST_F(CharacterValidators, EachClassTakesItsCharactersAndBeepsAtTheOthers)
{
    struct Case {
        const char* validator;
        const char* accepted; // all typed in, all kept
        const char* refused;  // each refused with a beep
    };
    // Characters are judged one at a time, not as a whole value: "-1.5E+3 e" is no number, yet
    // each of its characters belongs to the float class. For "a+.x" the integer validator has to
    // beep four times and leave the control empty.
    const Case cases[] = {
        {"EditProcValidChar", "a Z~!\xe9", "\x01\x1f"},
        {"EditProcValidTextChar", "Text 1", "\x07"},
        {"EditProcValidAlarmTextChar", "Alarm 2!", "\x1b"},
        {"EditProcValidTimeChannelTextChar", "T 3", "\x02"},
        {"CmbProcValidChar", "c d", "\x03"},
        {"CmbProcValidTextChar", "e f", "\x04"},
        {"EditProcValidIntegerChar", "-12 3", "a+.x"},
        {"EditProcValidUnsignedChar", "12 3", "a-+."},
        {"EditProcValidFloatChar", "-1.5E+3 e", "x,a"},
        {"EditProcValidSetupDateFormatChar", "dDmMyY-/. ", "1hHsx"},
        {"EditProcValidSetupTimeFormatChar", "hHmMsS:. ", "9dDyx"},
        {"EditProcValidSymbolNameChar", "a.b_C1", " "},
        {"CmbProcValidSymbolNameChar", "x.y", " "},
        {"EditProcValidTimeFieldChar", "12:30 ", "a.-"},
        {"EditProcValidSymbolNameCharInsensitive", "A_B1", " ."},
        {"CmbProcValidSymbolNameCharInsensitive", "C_D2", " ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.validator);
        int refused = -1;
        EXPECT_EQ(Type(c.validator, c.accepted, &refused), c.accepted);
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(Type(c.validator, c.refused, &refused), "");
        EXPECT_EQ(refused, int(std::string(c.refused).size()));
    }
}

TEST_F(CharacterValidators, InsensitiveNamesBecomeCapitalsAndBackspacePasses)
{
    // The full stop is refused and the other letters are raised, so the text kept differs from the
    // text typed.
    EXPECT_EQ(Type("EditProcValidSymbolNameCharInsensitive", "xy.z"), "XYZ");
    EXPECT_EQ(Type("CmbProcValidSymbolNameCharInsensitive", "ab"), "AB");
    // Backspace is outside the digits but still reaches the control: it deletes the 2, and the 3
    // then follows the 1.
    EXPECT_EQ(Type("EditProcValidUnsignedChar", "12\b3"), "13");
}

TEST_F(CharacterValidators, APasteIsCleanedOfTheCharactersOutsideTheClass)
{
    ASSERT_TRUE(SetClipboardText("12a3"));
    edit_->SetWindowText("");
    // A paste sent directly is answered with 0, and the "a" in "12a3" is dropped while the digits
    // around it stay.
    EXPECT_EQ(Proc("EditProcValidIntegerChar")(edit_->GetSafeHwnd(), WM_PASTE, 0, 0), 0);
    EXPECT_EQ(edit_->GetWindowText(), "123");

    // Ctrl+V typed: the control pastes, then the text is cleaned.
    ASSERT_TRUE(SetClipboardText("ab.c d"));
    combo_->SetWindowText("");
    SetInputModifiers(Qt::ControlModifier);
    // 22 is the control code of Ctrl+V. The full stop and the space of "ab.c d" are removed and
    // the letters raised, which leaves ABCD.
    Proc("CmbProcValidSymbolNameCharInsensitive")(combo_->GetSafeHwnd(), WM_CHAR, 22, 0);
    EXPECT_EQ(combo_->GetWindowText(), "ABCD");
    // Other characters typed with Ctrl pass unjudged.
    unsigned long beeps = GetMessageBeepCount();
    // Ctrl is still set from above, so code 1, which is no digit, must not raise the beep count.
    Proc("EditProcValidUnsignedChar")(edit_->GetSafeHwnd(), WM_CHAR, 1, 0);
    EXPECT_EQ(GetMessageBeepCount(), beeps);
}

TEST_F(CharacterValidators, WhatIsNoControlOrNoCharacterIsRefusedCleanly)
{
    WindowProc proc = Proc("EditProcValidUnsignedChar");
    EXPECT_EQ(proc(nullptr, WM_CHAR, '1', 0), 0);
    EXPECT_EQ(proc(nullptr, WM_PASTE, 0, 0), 0);
    // An arbitrary number that did not come from a window has to be turned down like null.
    EXPECT_EQ(proc(reinterpret_cast<HWND>(std::intptr_t(0x7777)), WM_CHAR, '1', 0), 0);
    // A window that is gone: its handle is never reused.
    HWND gone = nullptr;
    {
        // The inner block destroys the dialog and its edit, while the handle value lives on in
        // gone.
        CDialog other;
        ASSERT_TRUE(other.Create(64100));
        gone = other.GetDlgItem(100)->GetSafeHwnd();
    }
    EXPECT_EQ(proc(gone, WM_CHAR, '1', 0), 0);

    int refused = 0;
    edit_->SetWindowText("");
    unsigned long beeps = GetMessageBeepCount();
    // 0x131 does not fit a byte and its low byte is 0x31, the digit '1'. A validator that cut the
    // code to eight bits would accept it, so the beep shows that the full value is judged.
    proc(edit_->GetSafeHwnd(), WM_CHAR, 0x131, 0);
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    EXPECT_EQ(Type("EditProcValidUnsignedChar", "", &refused), "");
    // Other messages go to the control unchanged.
    EXPECT_EQ(proc(edit_->GetSafeHwnd(), EM_LIMITTEXT, 2, 0), 0);
    // The limit of 2 set through the validator is still in force, so 3 and 4 are lost although
    // they are valid digits.
    EXPECT_EQ(Type("EditProcValidUnsignedChar", "1234"), "12");
}

TEST(CharacterValidatorExports, FourDriversExportTheSixteenAndTheFxDriverNone)
{
    // EXPECT rather than ASSERT lets the loops run on, so one run lists every missing name in all
    // four libraries.
    for (const char* path : {PNF_SERVOLINK, PNF_INVLINK, PNF_LANLINK, PNF_BUSLINK}) {
        LoadedDriver d(path);
        for (const char* name : kValidators)
            EXPECT_TRUE(d.Has(name)) << path << " " << name;
    }
    LoadedDriver fx(PNF_CPULINK);
    for (const char* name : kValidators)
        EXPECT_FALSE(fx.Has(name)) << name;
}

} // namespace
