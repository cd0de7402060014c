// The control binding descriptor: the member and field kinds it joins, its
// text limits and enabling, and the character filters it attaches.
#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DProject.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/BindingWalks.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/DiaCtrlBinding.h"
#include "ui/framework/OemText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A field that adds nothing but its keyword, so the storage, comparison and text form under test
// are those of the docmodel base. The wide, number, count, flag and real fields below are built
// the same way.
struct TextField : DString {
    const char* GetKeyword() const override { return "Text"; }
};
struct WideField : DWString {
    const char* GetKeyword() const override { return "TextW"; }
};
struct NumberField : DInteger {
    const char* GetKeyword() const override { return "Number"; }
};
// An unsigned field with an upper limit of 100 and a support switch. The limit lets a test hold a
// member that fails validation, such as 150, and the switch plays a terminal that lacks the
// setting.
struct ControlBindingLevelField : DUnsigned {
    // Open to the tests, which flip it between two UpdateEnable calls on the same binding.
    int supported = 1;
    const char* GetKeyword() const override { return "Level"; }
    int IsSupportedByTerminal() const override { return supported; }
    int GetMax() const override { return 100; }
};
struct CountField : DUnsignedLong {
    const char* GetKeyword() const override { return "Count"; }
};
struct FlagField : DBoolean {
    const char* GetKeyword() const override { return "Flag"; }
};
struct RealField : DDouble {
    const char* GetKeyword() const override { return "Real"; }
};
// Parity without "Even" on this terminal.
struct ControlBindingParityField : DFParity {
    int supported = 1;
    // Refuses 0 as well as Even. The tests map a member index to its value by adding 1, so index 0
    // is None, 1 is Odd and 2 is Even, the one that must be refused.
    int IsAllowed(int value) const override { return value != Even && value != 0; }
    int IsSupportedByTerminal() const override { return supported; }
};

// One field of each kind, made with value a (0) or b (1).
std::unique_ptr<DDataField> makeField(int kind, int which)
{
    // The case numbers are the kinds that GetFieldKind reports once setField has joined the field,
    // and the type made here must be the one setField casts to for the same number. Values a and b
    // have to differ, or the matrix test could not tell a store from doing nothing.
    switch (kind) {
    case 0: {
        auto f = std::make_unique<DIOValue>();
        f->SetDriverSlot(1);
        f->SetAddress(which ? "D200" : "D100");
        return f;
    }
    case 1: {
        auto f = std::make_unique<ControlBindingParityField>();
        // Both values must pass IsAllowed, since the matrix test expects Validate to accept them;
        // Even would fail there.
        f->SetValue(which ? DFParity::Odd : DFParity::None);
        return f;
    }
    case 2: {
        auto f = std::make_unique<NumberField>();
        // Members are loaded from b, so 2 has to fit signed, unsigned and real members alike. The
        // -1 of a is there to be compared with and overwritten.
        f->SetValue(which ? 2 : -1);
        return f;
    }
    case 3: {
        auto f = std::make_unique<ControlBindingLevelField>();
        f->SetValue(which ? 2 : 1);
        return f;
    }
    case 4: {
        auto f = std::make_unique<FlagField>();
        f->SetValue(which);
        return f;
    }
    case 5: {
        auto f = std::make_unique<CountField>();
        f->SetValue(which ? 2 : 1);
        return f;
    }
    case 6: {
        auto f = std::make_unique<TextField>();
        f->SetText(which ? "xyz" : "abc");
        return f;
    }
    case 7: {
        auto f = std::make_unique<TextField>(); // stands in below through SetFieldKind7
        return f;
    }
    case 8: {
        auto f = std::make_unique<RealField>();
        // Value b is a whole number on purpose: an integer member takes 2.0 as 2 and stores it
        // back equal. With 1.5 the fraction would be lost on the way and the stored field would no
        // longer equal b.
        f->SetValue(which ? 2.0 : 1.5);
        return f;
    }
    case 9:
        return std::make_unique<DFColor>(which ? 2 : 1);
    case 10: {
        auto f = std::make_unique<WideField>();
        f->SetValue(which ? CStringW(u"xyz") : CStringW(u"abc"));
        return f;
    }
    case 11: {
        auto f = std::make_unique<DFMultiLangText>();
        f->SetText(which ? "xyz" : "abc", 1);
        return f;
    }
    default:
        return nullptr;
    }
}

// Joins the field through the setter of its kind. The casts are unchecked, so kind must be the
// number the field was made with. The binding works on the caller's object, which therefore has to
// outlive its use; a kind without a case leaves the binding without a field.
void setField(DiaCtrlBinding& b, int kind, DDataField* f)
{
    switch (kind) {
    case 0:
        b.SetIOField(static_cast<DIOValue*>(f));
        break;
    case 1:
        b.SetEnumField(static_cast<DEnumerated*>(f));
        break;
    case 2:
        b.SetFieldKind2(static_cast<DInteger*>(f));
        break;
    case 3:
        b.SetUnsignedField(static_cast<DUnsigned*>(f));
        break;
    case 4:
        b.SetFieldKind4(static_cast<DBoolean*>(f));
        break;
    case 5:
        b.SetUnsignedLongField(static_cast<DUnsignedLong*>(f));
        break;
    case 6:
        b.SetStringField(static_cast<DString*>(f));
        break;
    case 8:
        b.SetDoubleField(static_cast<DDouble*>(f));
        break;
    case 9:
        b.SetColorField(static_cast<DFColor*>(f));
        break;
    case 10:
        b.SetWideTextField(static_cast<DWString*>(f));
        break;
    case 11:
        b.SetMultiLangField(static_cast<DMultiLangString*>(f));
        break;
    default:
        break;
    }
}

// The dialog members of every kind.
struct Members {
    // One object has a variable for every kind, but a test binds one at a time; the others keep
    // their initial values.
    CString text;
    CStringW wide;
    // The short and long members are both plain int, as the two unsigned ones are both unsigned.
    // The setter used in Bind tells the kinds apart, not the C++ type, and the kind decides the
    // text limit: 6 characters for kind 3, 11 for kind 5.
    int s = 0;
    unsigned u = 0;
    int l = 0;
    unsigned ul = 0;
    float f = 0;
    double d = 0;
    DFColor color;

    // Gives the binding the address of one member of this object, so the object must stay where it
    // is while the binding is used. A copy of it is not bound: the matrix test relies on that for
    // its snapshot.
    void Bind(DiaCtrlBinding& b, int kind)
    {
        switch (kind) {
        case 1:
            b.SetMemberString(&text);
            break;
        case 2:
            b.SetMemberWideString(&wide);
            break;
        case 3:
            b.SetMemberShort(&s);
            break;
        case 4:
            b.SetMemberUShort(&u);
            break;
        case 5:
            b.SetMemberLong(&l);
            break;
        case 6:
            b.SetMemberULong(&ul);
            break;
        case 7:
            b.SetMemberFloat(&f);
            break;
        case 8:
            b.SetMemberDouble(&d);
            break;
        case 9:
            b.SetMemberColor(&color);
            break;
        default:
            break;
        }
    }
};

// Gives each test a fresh environment and project.
class ControlBindingTest : public ::testing::Test {
protected:
    void SetUp() override { project_ = env_.NewProject(); }

    // Declared before the project, so it is destroyed after it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

} // namespace

// Which member kind meets which field kind: '1' the binding validates,
// stores and loads; '0' every operation answers 0; 'w' a text member on a
// 16-bit text field (accepted, nothing stored, loads as the empty text).
TEST_F(ControlBindingTest, KindMatrixOfValidateStoreAndLoad)
{
    // The row is the member kind less one, the column the field kind from 0 to 11. For example
    // table[0][4] is '0', so a text member does not go with a flag field, while table[2][4] is
    // '1', so an int member does. The six number rows are alike; a new field kind needs a further
    // column in every row.
    const char* const table[] = {
        "1111011110w1", // 1 CString
        "000000000011", // 2 16-bit string
        "011111001000", // 3 int
        "011111001000", // 4 unsigned
        "011111001000", // 5 long
        "011111001000", // 6 unsigned long
        "011111001000", // 7 float
        "011111001000", // 8 double
        "000000000100", // 9 colour
    };
    for (int member = 1; member <= 9; ++member)
        for (int field = 0; field <= 11; ++field) {
            // The font field has a text form of its own; 16-bit texts of
            // multi-language fields exist only in Unicode projects.
            if (field == 7 || (member == 2 && field == 11))
                continue;
            SCOPED_TRACE("member kind " + std::to_string(member) + ", field kind " + std::to_string(field));
            char expect = table[member - 1][field];
            auto a = makeField(field, 0);
            auto b = makeField(field, 1);
            Members m;
            DiaCtrlBinding bind;
            m.Bind(bind, member);
            setField(bind, field, b.get());
            // Both kinds are reported even for pairs marked '0': the setters accept any pair, and
            // it is the operations that refuse.
            EXPECT_EQ(bind.GetMemberKind(), member);
            EXPECT_EQ(bind.GetFieldKind(), field);
            // The member takes value b ...
            EXPECT_EQ(bind.LoadFromField(0), expect == '1' ? 1 : 0);
            // The load above answered 0 for this pair because the field reads as "" and the member
            // was empty already, so nothing changed. The member gets a text by hand here, or the
            // compare below would find no difference either.
            if (expect == 'w') {
                m.text = "xyz"; // a 16-bit text field loads as ""
            }
            // Init drops the member together with the field, so both have to be joined again
            // before the binding can face field a.
            bind.Init();
            m.Bind(bind, member);
            setField(bind, field, a.get());
            // ... which the field holding a accepts and differs from.
            EXPECT_EQ(bind.Validate(), expect == '0' ? 0 : 1);
            // The whole set is copied, since the bound member changes from round to round. The
            // call after it passes 1, which compares without loading; the answer 1 means that
            // member and field differ.
            Members before = m;
            EXPECT_EQ(bind.LoadFromField(1), expect == '0' ? 0 : 1);
            EXPECT_EQ(m.text, before.text) << "compare only never changes the member";
            EXPECT_EQ(m.s, before.s);
            EXPECT_EQ(m.d, before.d);
            // The answer 1 does not prove that the field changed: a 'w' pair answers 1 as well and
            // stores nothing, which the checks below tell apart.
            EXPECT_EQ(bind.StoreToField(1), expect == '0' ? 0 : 1);
            if (expect == '1') {
                EXPECT_TRUE(a->IsEqual(*b)) << "stored: " << a->GetText().c_str();
                // With the value of b now in field a, comparing again finds no difference, which
                // closes the round from field to member to field.
                EXPECT_EQ(bind.LoadFromField(1), 0);
            }
            if (expect == 'w') {
                EXPECT_FALSE(a->IsEqual(*b)) << "nothing is stored from a text member";
            }
        }
}

TEST_F(ControlBindingTest, IntegersAreStoredUncheckedAndRealsTruncatedTowardsZero)
{
    ControlBindingLevelField level; // 0 .. 100
    // Above the field's maximum of 100, so Validate refuses it. StoreToField does not repeat that
    // check and writes 150 all the same, so a caller must validate first.
    unsigned u = 150;
    DiaCtrlBinding b;
    b.SetMemberUShort(&u);
    b.SetUnsignedField(&level);
    EXPECT_EQ(b.Validate(), 0);
    EXPECT_EQ(b.StoreToField(1), 1);
    EXPECT_EQ(level.GetValue(), 150) << "the bases validate before they store";

    NumberField number;
    // Truncation gives -2, where rounding or taking the floor would give -3.
    double d = -2.9;
    b.Init();
    b.SetMemberDouble(&d);
    b.SetFieldKind2(&number);
    EXPECT_EQ(b.StoreToField(1), 1);
    EXPECT_EQ(number.GetValue(), -2);
    d = 1e300; // no integer: refused, never undefined
    EXPECT_EQ(b.Validate(), 0);

    // A member index maps to the enumeration value and back.
    ControlBindingParityField parity;
    int index = 1;
    b.Init();
    b.SetMemberShort(&index);
    b.SetEnumField(&parity);
    // The two functions must be inverse to each other. Storing index 1 gives value 2, Odd; index 2
    // gives 3, Even, which IsAllowed refuses; loading None, value 1, gives index 0.
    b.SetIndexToValue([](unsigned i) { return int(i) + 1; });
    b.SetValueToIndex([](unsigned v) { return int(v) - 1; });
    EXPECT_EQ(b.StoreToField(1), 1);
    EXPECT_EQ(parity.GetValue(), DFParity::Odd);
    index = 2; // Even is not allowed here
    EXPECT_EQ(b.Validate(), 0);
    parity.SetValue(DFParity::None);
    // Answers 1 because the index really changes, from the refused 2 to 0.
    EXPECT_EQ(b.LoadFromField(0), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(ControlBindingTest, InitClearsAndDependentsStopAtTen)
{
    ControlBindingLevelField level;
    unsigned u = 0;
    // One more than a binding keeps, so that the last one shows what happens at the limit.
    CWnd windows[11];
    DiaCtrlBinding b;
    // Set too early on purpose: SetUnsignedField puts its own limit of 5 in place. A limit of
    // one's own has to be set after the field, as the second call does.
    b.SetTextLimit(3);
    b.SetUnsignedField(&level);
    EXPECT_EQ(b.GetTextLimit(), 5) << "the field setter overwrites an earlier limit";
    b.SetTextLimit(3);
    EXPECT_EQ(b.GetTextLimit(), 3);
    b.SetMemberUShort(&u);
    // Windows and ids are counted separately, ten of each. The eleventh is dropped without a
    // report, and asking for index 10 answers null or 0.
    for (int i = 0; i < 11; ++i) {
        b.AddDependentWindow(&windows[i]);
        b.AddDependentId(100 + i);
    }
    EXPECT_EQ(b.GetDependentWindow(9), &windows[9]);
    EXPECT_EQ(b.GetDependentId(9), 109);
    EXPECT_EQ(b.GetDependentWindow(10), nullptr);
    EXPECT_EQ(b.GetDependentId(10), 0);

    // Leaves the binding as good as new, dependents and text limit included. An empty binding can
    // still be asked: the three operations answer 0.
    b.Init();
    EXPECT_EQ(b.GetField(), nullptr);
    EXPECT_EQ(b.GetMember(), nullptr);
    EXPECT_EQ(b.GetFieldKind(), 0);
    EXPECT_EQ(b.GetMemberKind(), 0);
    EXPECT_EQ(b.GetTextLimit(), 0);
    EXPECT_EQ(b.GetDependentWindow(0), nullptr);
    EXPECT_EQ(b.GetDependentId(0), 0);
    EXPECT_EQ(b.Validate(), 0);
    EXPECT_EQ(b.StoreToField(1), 0);
    EXPECT_EQ(b.LoadFromField(0), 0);
}

// ---- with controls ----

namespace {

// Types ANSI characters one by one as key presses with their text.
void typeAnsi(QWidget* w, const char* text)
{
    for (const char* p = text; *p; ++p) {
        // Makes a one-character string, so that each byte is converted from the ANSI page and sent
        // alone, as a filter would meet it.
        char one[2] = {*p, 0};
        QString t = ToQString(one);
        // Letters a to z get their Qt key. Everything else, such as '-' or \xE4, goes out as an
        // unknown key and is carried by the event's text.
        int key = (*p >= 'a' && *p <= 'z') ? (*p - 'a' + Qt::Key_A) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        // sendEvent delivers at once and does not take the event over, so the local event is
        // enough and the control has handled the character before the next one is made.
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

namespace {

// Adds a real dialog to the project fixture, so that bindings can enable, limit and filter actual
// controls.
class BindingWindowTest : public ControlBindingTest {
protected:
    void SetUp() override
    {
        ControlBindingTest::SetUp();
        ASSERT_TRUE(InitWidgetLayer());
        // The text has to be registered before Create can find dialog 9501. Ids 101, 102 and 107
        // are edits, 103 to 105 the choices of the parity field in index order, and 106 a combo
        // box with an edit line.
        AddResourceText("DIALOG 9501 \"Bindings\"\n"
                        "  LTEXT 100 \"Level:\"\n"
                        "  EDITTEXT 101 \"\"\n"
                        "  EDITTEXT 102 \"\"\n"
                        "  RADIOBUTTON 103 \"None\"\n"
                        "  RADIOBUTTON 104 \"Odd\"\n"
                        "  RADIOBUTTON 105 \"Even\"\n"
                        "  COMBOBOX 106 \"\" dropdown\n"
                        "  EDITTEXT 107 \"\"\n"
                        "END\n");
        ASSERT_TRUE(dialog_.Create(9501));
    }
    void TearDown() override
    {
        // Runs while the project and environment still exist, as TearDown comes before the
        // fixture's members are destroyed. Pending deletes are flushed at once so that they do not
        // reach into the next test.
        dialog_.DestroyWindow();
        FlushDeferredDeletes();
    }

    // Answers null for a control that is no line edit, such as the combo box 106; the callers use
    // the result unchecked.
    QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(FindControl(&dialog_, id)); }

    CDialog dialog_;
};

} // namespace

TEST_F(BindingWindowTest, UnsupportedFieldDisablesControlAndDependentsAndNeverBlocks)
{
    ControlBindingLevelField level;
    level.supported = 0;
    unsigned u = 1000; // out of range
    DiaCtrlBinding b;
    // Needed for dependents given by id: 102 is known to the binding by its number alone, while
    // 100 is handed over as a window.
    b.SetPage(&dialog_);
    b.SetMemberUShort(&u);
    b.SetUnsignedField(&level);
    b.SetControl(dialog_.GetDlgItem(101));
    b.AddDependentWindow(dialog_.GetDlgItem(100));
    b.AddDependentId(102);
    b.UpdateEnable();
    EXPECT_FALSE(dialog_.GetDlgItem(101)->IsWindowEnabled());
    EXPECT_FALSE(dialog_.GetDlgItem(100)->IsWindowEnabled());
    EXPECT_FALSE(dialog_.GetDlgItem(102)->IsWindowEnabled());
    // The 1000 is far above the maximum of 100, yet it passes: a user could not correct a value in
    // a disabled control, so it must not hold up the dialog.
    EXPECT_EQ(b.Validate(), 1);

    level.supported = 1;
    // A change of support does not reach the controls by itself; UpdateEnable has to run again.
    b.UpdateEnable();
    EXPECT_TRUE(dialog_.GetDlgItem(101)->IsWindowEnabled());
    EXPECT_TRUE(dialog_.GetDlgItem(102)->IsWindowEnabled());
    EXPECT_EQ(edit(101)->maxLength(), 5);
}

TEST_F(BindingWindowTest, NumberEditsAndCombosAreLimitedByMemberKind)
{
    struct Case {
        int kind;
        int limit;
        const char* widest;
    };
    // The limit of each integer kind is the length of its longest value: "-32768" has 6
    // characters, "4294967295" has 10. The real kinds have no such text, so their null skips the
    // typing check.
    const Case cases[] = {{3, 6, "-32768"},      {4, 5, "65535"},  {5, 11, "-2147483648"},
                          {6, 10, "4294967295"}, {7, 20, nullptr}, {8, 25, nullptr}};
    auto* combo = qobject_cast<QComboBox*>(FindControl(&dialog_, 106));
    ASSERT_TRUE(combo && combo->lineEdit());
    for (const Case& c : cases) {
        Members m;
        DiaCtrlBinding inEdit, inCombo, inLabel;
        m.Bind(inEdit, c.kind);
        inEdit.SetControl(dialog_.GetDlgItem(101));
        m.Bind(inCombo, c.kind);
        inCombo.SetControl(dialog_.GetDlgItem(106));
        m.Bind(inLabel, c.kind);
        inLabel.SetControl(dialog_.GetDlgItem(100)); // neither edit nor combo box: untouched
        const DiaCtrlBinding* list[] = {&inEdit, &inCombo, &inLabel};
        // The walk asks for one binding after another by index until the callback answers 0. Each
        // is handed over as a copy, which still points at the same member and control.
        InitBindingControls(
            [&](int i, DiaCtrlBinding& b) {
                if (i >= 3)
                    return 0;
                b = *list[i];
                return 1;
            },
            nullptr);
        EXPECT_EQ(edit(101)->maxLength(), c.limit) << "member kind " << c.kind;
        EXPECT_EQ(combo->lineEdit()->maxLength(), c.limit) << "member kind " << c.kind;
        // Types one character too many: "-327689" must stop at "-32768". The edit is cleared first
        // because it still holds the text of the previous kind.
        if (c.widest) {
            edit(101)->clear();
            TypeInto(&dialog_, 101, (std::string(c.widest) + "9").c_str());
            EXPECT_EQ(edit(101)->text().toStdString(), c.widest) << "member kind " << c.kind;
        }
    }
}

TEST_F(BindingWindowTest, EnumerationBindingEnablesTheIdsOfAllowedValues)
{
    ControlBindingParityField parity;
    int index = 0;
    DiaCtrlBinding b;
    b.SetPage(&dialog_);
    b.SetMemberShort(&index);
    b.SetEnumField(&parity);
    b.SetControl(dialog_.GetDlgItem(103));
    // The position of a dependent id is its index: 103 is index 0 and value 1, 104 is value 2, 105
    // is value 3, Even, and so turns grey. Adding the ids in another order would disable the wrong
    // button.
    b.SetIndexToValue([](unsigned i) { return int(i) + 1; });
    for (int id : {103, 104, 105})
        b.AddDependentId(id);
    b.UpdateEnable();
    EXPECT_TRUE(dialog_.GetDlgItem(103)->IsWindowEnabled());
    EXPECT_TRUE(dialog_.GetDlgItem(104)->IsWindowEnabled());
    EXPECT_FALSE(dialog_.GetDlgItem(105)->IsWindowEnabled()) << "Even is not allowed";

    // Lack of support outweighs the allowed values: the buttons of None and Odd go grey too.
    parity.supported = 0;
    b.UpdateEnable();
    for (int id : {103, 104, 105})
        EXPECT_FALSE(dialog_.GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(BindingWindowTest, NumberEditsFilterByMemberKind)
{
    ControlBindingLevelField level;
    RealField real;
    unsigned u = 0;
    double d = 0;
    DiaCtrlBinding b;
    b.SetMemberUShort(&u);
    b.SetUnsignedField(&level);
    b.SetControl(dialog_.GetDlgItem(101));
    b.UpdateEnable();
    // The binding is used again for the second edit. The filter it attached to 101 stays with that
    // control, as the typing below shows.
    b.Init();
    b.SetMemberDouble(&d);
    b.SetDoubleField(&real);
    b.SetControl(dialog_.GetDlgItem(102));
    b.UpdateEnable();

    // The counter keeps running, so the test looks at the difference: '-' and 'a' are refused in
    // "1-a 2", two beeps, while the blank is let through.
    unsigned long beeps = GetMessageBeepCount();
    TypeInto(&dialog_, 101, "1-a 2");
    EXPECT_EQ(edit(101)->text().toStdString(), "1 2");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2) << "each refused character beeps";
    // A real number also takes the point, the exponent letter and the minus sign; the 'x' is
    // dropped.
    TypeInto(&dialog_, 102, "1.5E-3x");
    EXPECT_EQ(edit(102)->text().toStdString(), "1.5E-3");
    EXPECT_EQ(edit(102)->maxLength(), 25);
}

// The keys as the display delivers them, each with its text: Backspace and
// Delete edit a number field and a text field at the start, inside and at
// the end, unasked by the number's filter; the text field, kept in the OEM
// page, refuses a letter that the pages lack with a word, typed or pasted.
TEST_F(BindingWindowTest, DisplayKeysEditNumberAndTextFieldsAndTheTextRefusesWhatThePagesLack)
{
    ControlBindingLevelField level;
    TextField text;
    unsigned u = 0;
    CString member;
    DiaCtrlBinding number;
    number.SetMemberUShort(&u);
    number.SetUnsignedField(&level);
    number.SetControl(dialog_.GetDlgItem(101));
    number.UpdateEnable();
    DiaCtrlBinding words;
    words.SetMemberString(&member);
    words.SetStringField(&text);
    words.SetControl(dialog_.GetDlgItem(102));
    words.UpdateEnable();
    ActivateDialog(&dialog_);

    const unsigned long beeps = GetMessageBeepCount();
    // The keys of a step are sent before its text, and each step goes on from what the one before
    // left in the same field.
    struct Step {
        int id;
        std::vector<int> keys;
        const char* typed;
        const char* shown;
    };
    // In the number field, Home, Backspace, Delete turns "1234" into "234", as Backspace has
    // nothing to remove at the start. Right then moves behind the 2; Backspace takes the 2 and
    // Delete the 3, leaving "4". In the text field "Tank" loses its first and last letter, and the
    // typed a-diaeresis, which the OEM page does have, makes the last text.
    const Step steps[] = {
        {101, {}, "1234", "1234"},
        {101, {Qt::Key_Home, Qt::Key_Backspace, Qt::Key_Delete}, "", "234"},
        {101, {Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete}, "", "4"},
        {101, {Qt::Key_End, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Tab}, "", ""},
        {102, {}, "Tank", "Tank"},
        {102, {Qt::Key_Home, Qt::Key_Delete, Qt::Key_End, Qt::Key_Backspace}, "\xC3\xA4", "an\xC3\xA4"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(TypeDisplayKeysInto(&dialog_, step.id, step.keys, step.typed), step.shown)
            << step.id << " " << step.typed;
    EXPECT_EQ(GetMessageBeepCount(), beeps) << "no key above was refused";

    QWidget* field = FindControl(&dialog_, 102);
    // The euro sign is in the ANSI page 1252 but not in the OEM page 850, the Cyrillic letter in
    // neither. Either gap is enough to refuse the letter.
    for (const char* lacking : {"€", "д"}) {
        TypeDisplayText(field, QString::fromUtf8(lacking));
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << lacking;
    }
    // Byte \x80 is the euro sign in page 1252. The whole paste is refused, "Pumpe" included,
    // instead of losing just the one character.
    SetClipboardText("Pumpe \x80");
    SendDisplayKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit(102)->text().toStdString(), "an\xC3\xA4") << "nothing else changes";
    // Two beeps for the typed letters and one for the paste.
    EXPECT_EQ(GetMessageBeepCount(), beeps + 3);
    QToolTip::hideText();
    // The binding reads the member, not the control, so the shown text has to be brought into the
    // member before validating and storing.
    member = dialog_.GetDlgItem(102)->GetWindowText();
    EXPECT_EQ(words.Validate(), 1);
    EXPECT_EQ(words.StoreToField(1), 1);
    EXPECT_EQ(text.GetString(), "an\x84") << "the OEM page 850 form";
}

TEST_F(BindingWindowTest, TextsConvertToTheOemPageUnlessTheControlHoldsOemText)
{
    // The bytes below hold for these two pages only: A-diaeresis is \xC4 in 1252 and \x8E in 850.
    // With other pages the test stops here.
    ASSERT_EQ(GetAnsiCodePage(), 1252);
    ASSERT_EQ(GetOemCodePage(), 850);
    TextField text;
    CString member = "\xC4"; // A-diaeresis in the ANSI page
    DiaCtrlBinding b;
    b.SetMemberString(&member);
    b.SetStringField(&text);
    b.SetControl(dialog_.GetDlgItem(101));
    EXPECT_EQ(b.Validate(), 1);
    EXPECT_EQ(b.StoreToField(1), 1);
    EXPECT_EQ(text.GetString(), "\x8E") << "the OEM page 850 form";
    // Emptied so that the load has something to change and answers 1.
    member = "";
    EXPECT_EQ(b.LoadFromField(0), 1);
    EXPECT_EQ(member, "\xC4");

    // A control that holds OEM text takes the text unchanged while the
    // terminal font is on, and is converted while it is off.
    struct OemEdit : CEdit, COemTextControl {};
    OemEdit oem;
    EXPECT_TRUE(NeedsOemConversion(&oem));
    SetUseOemFont(1);
    EXPECT_FALSE(NeedsOemConversion(&oem));
    EXPECT_TRUE(NeedsOemConversion(dialog_.GetDlgItem(101))) << "a plain edit always converts";
    // The field still holds \x8E from the store above. Taken unchanged it equals the member, hence
    // 0; a conversion would give \xC4 and report a difference.
    b.SetControl(&oem);
    member = "\x8E";
    EXPECT_EQ(b.LoadFromField(1), 0);
}

// ---- the character filters ----

TEST_F(BindingWindowTest, CharacterFiltersByCheck)
{
    struct Case {
        CharacterCheck check;
        const char* typed;
        const char* shown;
        int beeps;
    };
    const Case cases[] = {
        {IsDateFormatChar, "y-1M", "y-M", 1},
        {IsTimeChar, "12:3a", "12:3", 1},
        {IsOemUpperNameChar, "ab\xE4_", "AB\xC4_", 0}, // typed letters become capitals
        {IsPrintable7Bit, "a\xE4z", "az", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The same edit gets a new filter in each round, which replaces the one before: the date
        // filter would refuse the digits of "12:3".
        ASSERT_TRUE(SubclassEditFilter(dialog_.GetDlgItem(101), c.check));
        unsigned long beeps = GetMessageBeepCount();
        // Clears the text that the previous round left; the new filter stays in place.
        edit(101)->clear();
        typeAnsi(edit(101), c.typed);
        EXPECT_EQ(std::string(FromQString(edit(101)->text())), c.shown);
        EXPECT_EQ(GetMessageBeepCount() - beeps, static_cast<unsigned long>(c.beeps));
    }
    // A check without a filter installs none.
    EXPECT_FALSE(SubclassEditFilter(dialog_.GetDlgItem(102), IsHexDigit));
    EXPECT_EQ(GetCharFilter(dialog_.GetDlgItem(102)), nullptr);
    EXPECT_FALSE(SubclassComboFilter(dialog_.GetDlgItem(106), IsDigitOrBlank)) << "no digit filter on a combo box";
    EXPECT_TRUE(SubclassComboFilter(dialog_.GetDlgItem(106), IsOemUpperNameChar));
    auto* combo = qobject_cast<QComboBox*>(FindControl(&dialog_, 106));
    // The filter works on the edit line of the combo box: the letters become capitals and the '-'
    // is refused.
    QTest::keyClicks(combo, "a-b");
    EXPECT_EQ(combo->currentText().toStdString(), "AB");
}

TEST_F(BindingWindowTest, PasteIsCleanedAndCtrlKeysPass)
{
    ASSERT_TRUE(SubclassEditFilter(dialog_.GetDlgItem(101), IsDigitOrBlank));
    // Here a paste is cleaned character by character, so "a-1b" leaves the "1".
    QApplication::clipboard()->setText("a-1b");
    QLineEdit* e = edit(101);
    e->clear();
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text().toStdString(), "1");

    ASSERT_TRUE(SubclassEditFilter(dialog_.GetDlgItem(107), IsOemUpperNameChar));
    // Pasting differs from typing for this filter: a typed a-diaeresis becomes its capital, a
    // pasted one is removed, while x and y are still raised to capitals.
    QApplication::clipboard()->setText(QString::fromUtf8("x\xC3\xA4y"));
    QLineEdit* name = edit(107);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text().toStdString(), "XY") << "a pasted a-diaeresis is not a capital: removed";

    // Ctrl+C copies, unfiltered.
    name->selectAll();
    unsigned long beeps = GetMessageBeepCount();
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    // The clipboard held the lower-case text of the paste until now, so "XY" proves that the copy
    // took place.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "XY");
    EXPECT_EQ(GetMessageBeepCount(), beeps);
}
