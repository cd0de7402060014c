// The I/O address controls with the test driver: names and addresses
// parsed through the driver, the data-type list, the scaling controls, the
// errors and the colours of the "I/O" button.
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DProject.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class AddressDialog : public CDiaGeneral {
public:
    AddressDialog() : CDiaGeneral(9503) { value.SetDriverSlot(1); }

    void InitControls() override
    {
        // The edit and the button are attached to their dialog items first, so that group.Init
        // receives objects that already stand for real controls.
        m_edit.SubclassDlgItem(301, this);
        m_button.SubclassDlgItem(302, this);
        CIOControls::ScalingControls s;
        s.offsetEdit = GetDlgItem(306);
        s.gainEdit = GetDlgItem(307);
        // The group gets the addresses of gain and offset, not copies, so a change of type can
        // show up in these members before OK is pressed.
        s.gain = &gain;
        s.offset = &offset;
        group.SetExtraControls(s);
        group.Init(GetDlgItem(300), &m_edit, &m_button, static_cast<CComboBox*>(GetDlgItem(303)),
                   static_cast<CComboBox*>(GetDlgItem(304)), GetDlgItem(305), &value);
        CDiaGeneral::InitControls();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The group sees every notification before the base class does; this is how the focus loss
        // sent by Enter reaches it. Its result is not used.
        group.OnCommand(wParam, lParam);
        return CDiaGeneral::OnCommand(wParam, lParam);
    }
    // The group is asked only when the base class has accepted the dialog, because && stops at the
    // first zero.
    int Validate() override { return CDiaGeneral::Validate() && group.ValidateWithFocus(); }
    void Apply() override
    {
        CDiaGeneral::Apply();
        group.UpdateData(1);
    }

    DIOValue value;
    CIOEdit m_edit;
    CIOButton m_button;
    CIOControls group;
    // The start values match the texts "2.5" and "3" of items 307 and 306 in the resource.
    double gain = 2.5;
    double offset = 3;
};

class IOControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // Items 1 and 2 are IDOK and IDCANCEL, so PressButton(IDOK) finds the default button. The
        // other numbers are the ones AddressDialog::InitControls looks up.
        AddResourceText("DIALOG 9503 \"Address\"\n"
                        "  LTEXT 300 \"Address:\"\n"
                        "  EDITTEXT 301 \"\"\n"
                        "  PUSHBUTTON 302 \"I/O\"\n"
                        "  COMBOBOX 303 \"\"\n"
                        "  COMBOBOX 304 \"\"\n"
                        "  EDITTEXT 305 \"\"\n"
                        "  EDITTEXT 306 \"3\"\n"
                        "  EDITTEXT 307 \"2.5\"\n"
                        "  DEFPUSHBUTTON 1 \"OK\"\n"
                        "  PUSHBUTTON 2 \"Cancel\"\n"
                        "END\n");
    }
    void TearDown() override
    {
        if (dialog_)
            dialog_->DestroyWindow();
        FlushDeferredDeletes();
        // The mask is static and outlives the fixture; left set, it would shorten the type list in
        // later tests.
        ProjectTestTerminal::refusedDatatypes = 0;
    }
    void Open(bool secondDriver = false)
    {
        // A test may call Open twice. The old dialog goes before the project whose driver it
        // worked with, and the new project stands before the new dialog is created.
        if (dialog_)
            dialog_->DestroyWindow();
        dialog_.reset();
        project_.reset();
        project_ = env_.NewProject(secondDriver);
        dialog_ = std::make_unique<AddressDialog>();
        ASSERT_TRUE(dialog_->Create(9503));
    }
    std::string text(int id) { return std::string(dialog_->GetDlgItemText(id)); }
    // The user types into the address edit and leaves it.
    void Enter(const char* address)
    {
        TypeInto(dialog_.get(), 301, address);
        // Typing alone does not count as leaving the edit, so the notification is sent by hand:
        // the control's number in the low word of wParam, EN_KILLFOCUS in the high word.
        dialog_->SendMessage(WM_COMMAND, WPARAM(301u | (UINT(EN_KILLFOCUS) << 16)),
                             LPARAM(dialog_->m_edit.GetSafeHwnd()));
    }
    // Reads the data-type list from top to bottom, so that comparing the result also checks the
    // order.
    std::vector<std::string> types()
    {
        std::vector<std::string> out;
        auto* c = static_cast<CComboBox*>(dialog_->GetDlgItem(304));
        for (int i = 0; i < c->GetCount(); ++i)
            out.push_back(std::string(c->GetLBText(i)));
        return out;
    }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    // Declared last and therefore destroyed first, before the project and the environment.
    std::unique_ptr<AddressDialog> dialog_;
};

} // namespace

TEST_F(IOControlsTest, ANameBecomesItsAddressAndAnAddressGetsTheDriversType)
{
    Open();
    Enter("Speed");
    EXPECT_EQ(text(301), "D100");
    EXPECT_EQ(text(305), "Speed");
    EXPECT_EQ(text(304), "Signed 16-bit");
    // The value follows as soon as the edit is left; OK has not been pressed yet.
    EXPECT_EQ(std::string(dialog_->value.GetAddress()), "D100");

    Enter("M5");
    EXPECT_EQ(text(301), "M5");
    EXPECT_EQ(text(304), "Bit") << "the driver's default type for the address";
    // "Speed" stood here a moment ago; an address without a name has to clear it.
    EXPECT_EQ(text(305), "");

    Enter("L+D7");
    EXPECT_EQ(text(301), "D7") << "the edit holds the address without its type";
    EXPECT_EQ(text(304), "Unsigned 32-bit");

    // OK stores the group into the value.
    dialog_->PressButton(IDOK);
    EXPECT_TRUE(dialog_->IsEnded());
    // The type prefix that the edit dropped is back in the stored address: "D7" with Unsigned
    // 32-bit gives "L+D7".
    EXPECT_EQ(std::string(dialog_->value.GetAddress()), "L+D7");
}

// The keys as the display delivers them, each with its text: Backspace and
// Delete edit the address and the name; a letter that the code pages lack
// is refused with a word.
TEST_F(IOControlsTest, TheAddressAndTheNameTakeDisplayKeysAndRefuseWhatThePagesLack)
{
    Open();
    ActivateDialog(dialog_.get());
    // The counter runs on across tests, so only the difference is compared.
    const unsigned long beeps = GetMessageBeepCount();
    struct Step {
        int id;
        std::vector<int> keys;
        const char* typed;
        const char* shown;
    };
    // Each step presses its keys, then types, and continues from the text and cursor the last one
    // left. In the second, Backspace makes "D1007" into "D100", Home and Delete leave "100", and
    // the typed D gives "D100". The cursor now stands after the D, so Right and Delete in the
    // third remove the first zero: "D10".
    const Step steps[] = {
        {301, {}, "D1007", "D1007"},
        {301, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete}, "D", "D100"},
        {301, {Qt::Key_Right, Qt::Key_Delete}, "€", "D10"},
        {305, {}, "Füllstand", "Füllstand"},
        {305, {Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete}, "д", "Fllstand"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(TypeDisplayKeysInto(dialog_.get(), step.id, step.keys, step.typed), step.shown)
            << step.id << " " << step.typed;
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2) << "the euro sign and the Cyrillic letter";
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("д")));
    QToolTip::hideText();
}

TEST_F(IOControlsTest, TheTypeListFollowsTheDriversOrderAndTheTerminal)
{
    Open();
    Enter("D100");
    // Sorted by name, "BCD 16-bit" would come first instead of last.
    std::vector<std::string> expected = {"Signed 16-bit",   "Unsigned 16-bit",     "Signed 32-bit",
                                         "Unsigned 32-bit", "Float with exponent", "BCD 16-bit"};
    EXPECT_EQ(types(), expected) << "ordered by the driver's sort key, not by name";

    ProjectTestTerminal::refusedDatatypes = 0x40; // no unsigned 32-bit on this terminal
    Open();
    Enter("D100");
    // Index 3 is "Unsigned 32-bit", the type just refused; the rest keep their order.
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(types(), expected);
    Enter("M1");
    EXPECT_EQ(types(), std::vector<std::string>{"Bit"}) << "an address of bits lists the bit";
}

TEST_F(IOControlsTest, HexadecimalTypesAreNeverScaled)
{
    Open();
    Enter("D100");
    auto* combo = static_cast<CComboBox*>(dialog_->GetDlgItem(304));
    // The driver does not offer this type for D100, so the test adds it to the list itself.
    int hex = combo->AddString("HEX 16-bit");
    combo->SelectAsUser(hex);
    // Offset 0 and gain 1 leave a number unchanged. They replace the 3 and 2.5 the dialog opened
    // with, in the edits and in the variables alike.
    EXPECT_EQ(text(306), "0");
    EXPECT_EQ(text(307), "1");
    EXPECT_FALSE(dialog_->GetDlgItem(306)->IsWindowEnabled());
    EXPECT_FALSE(dialog_->GetDlgItem(307)->IsWindowEnabled());
    EXPECT_EQ(dialog_->gain, 1.0);
    EXPECT_EQ(dialog_->offset, 0.0);

    dialog_->SetDlgItemText(307, "4");
    combo->SelectAsUser(combo->FindStringExact(-1, "Signed 16-bit"));
    EXPECT_TRUE(dialog_->GetDlgItem(306)->IsWindowEnabled());
    EXPECT_TRUE(dialog_->GetDlgItem(307)->IsWindowEnabled());
    EXPECT_EQ(text(307), "4") << "another type leaves the texts alone";
}

TEST_F(IOControlsTest, ErrorsNameTheirCause)
{
    Open();
    ScriptedUser user;
    Enter("X9");
    EXPECT_EQ(dialog_->group.Validate(0), 0);
    std::string driverText = std::string(project_->GetDriver(1)->GetLastErrorText());
    EXPECT_FALSE(driverText.empty());
    // Validate(0) reports by its result and leaves the reason for GetErrorText, here in the
    // driver's own words.
    EXPECT_EQ(std::string(GetErrorText()), driverText);

    // OK shows it and the dialog stays open.
    user.Answer(IDOK);
    dialog_->PressButton(IDOK);
    // One message in all: neither leaving the edit nor Validate(0) showed one, only OK did.
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text), driverText);
    EXPECT_EQ(std::string(user.Shown()[0].caption), "Entry is not valid");
    EXPECT_FALSE(dialog_->IsEnded());

    // D100 alone is accepted, so it is the station prefix that fails. The edit is not left here;
    // Validate reads the typed text itself.
    TypeInto(dialog_.get(), 301, "3>D100");
    EXPECT_EQ(dialog_->group.Validate(0), 0);
    EXPECT_EQ(std::string(GetErrorText()), "Invalid TSNP station specified");

    // An empty address is no address, and valid; a disabled edit never fails.
    TypeInto(dialog_.get(), 301, "");
    EXPECT_EQ(dialog_->group.Validate(0), 1);
    EXPECT_TRUE(dialog_->value.IsEmpty());
    TypeInto(dialog_.get(), 301, "X9");
    dialog_->group.Enable(0);
    // The same "X9" failed while the group was enabled.
    EXPECT_EQ(dialog_->group.Validate(0), 1);

    // An unknown address typed over a known one is refused; the old address
    // does not come back in its place.
    dialog_->group.Enable(1);
    Enter("M1");
    ASSERT_EQ(text(301), "M1");
    Enter("X9");
    EXPECT_EQ(text(301), "X9");
    EXPECT_EQ(dialog_->group.Validate(0), 0);
}

TEST_F(IOControlsTest, ASecondControllerWithoutItsDriverActsAsTheFirst)
{
    Open();
    dialog_->group.SetDriverIndex(2);
    EXPECT_EQ(dialog_->group.GetDriverIndex(), 1);
    // Colours count from 0 and controllers from 1: controller 1 has colour 0, controller 2 has
    // colour 1.
    EXPECT_EQ(dialog_->m_button.GetColorIndex(), 0);
    auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog_.get(), 301));
    EXPECT_EQ(edit->maxLength(), 7) << "the driver's longest address";

    // Open replaces the dialog, so the edit pointer fetched above must not be used from here on.
    Open(true);
    dialog_->group.SetDriverIndex(2);
    EXPECT_EQ(dialog_->group.GetDriverIndex(), 2);
    EXPECT_EQ(dialog_->m_button.GetColorIndex(), 1);
}

TEST_F(IOControlsTest, TheButtonPaintsTheColourOfItsController)
{
    Open();
    CIOButton& button = dialog_->m_button;
    // The slot is set on the button and not through the group, so no driver is needed for slots 2
    // and 8. The conversion to RGB32 makes every pixel opaque, as qRgb's colours are, so the two
    // compare exactly.
    auto paint = [&](int slot) {
        button.SetDriverIndex(slot);
        CBitmap bitmap;
        button.DrawInto(bitmap);
        return bitmap.Impl()->image.convertToFormat(QImage::Format_RGB32);
    };
    // One pixel of exactly this colour is enough; blended pixels at the edges of letters do not
    // count.
    auto has = [](const QImage& image, COLORREF c) {
        QRgb want = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == want)
                    return true;
        return false;
    };
    auto faceAt = [](const QImage& image) {
        // The sample point has to lie inside the border and clear of the caption.
        QRgb p = image.pixel(3, image.height() / 2);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    QImage navy = paint(2);
    EXPECT_EQ(faceAt(navy), RGB(0, 0, 128));
    EXPECT_TRUE(has(navy, RGB(255, 255, 255))) << "white caption";
    QImage green = paint(8);
    EXPECT_EQ(faceAt(green), RGB(0, 128, 0));
    EXPECT_TRUE(has(green, RGB(255, 255, 255)));

    button.EnableWindow(FALSE);
    // Slot 2 again, which was navy above: the disabled state overrides the controller's colour.
    QImage grey = paint(2);
    EXPECT_EQ(faceAt(grey), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(has(grey, GetSysColor(COLOR_GRAYTEXT)));
}
