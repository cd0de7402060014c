// The key field dialog: the keys it labels, the rows each size allows,
// the texts it stores, and the key it gives the focus.
#include "project/DGraphicBlock.h"
#include "project/DTextBlock.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/DiaKeyField.h"

#include <gtest/gtest.h>
#include <QTest>

#include <string>

namespace {

using KeyFieldDia = DiaKeyField;

bool KeyFieldTestEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
// isHidden tells whether the control itself was hidden, even if its dialog is not on screen;
// isVisible would also depend on the parents.
bool KeyFieldTestHidden(CDialog& d, int id) { return FindControl(&d, id)->isHidden(); }
// A real mouse click, so the dialog reacts as it does for a user and enables or disables its rows.
void KeyFieldTestClick(CDialog& d, int id) { QTest::mouseClick(FindControl(&d, id), Qt::LeftButton); }

// The enabled edits of one row as "+" and "-" per position.
std::string KeyFieldTestRow(CDialog& d, const int (&edits)[KeyFieldDia::kPositions])
{
    // The characters follow the positions from left to right: with three keys on a six-position
    // row the result is "+++---".
    std::string out;
    for (int id : edits)
        out += KeyFieldTestEnabled(d, id) ? '+' : '-';
    return out;
}

TEST(KeyFieldDialogTest, LabelsTheKeysOfTheSetAndDisablesThePositionsWithout)
{
    Current<VOXK200_100> model; // keys F2 to F4
    DTextBlock block(1);
    ScriptedDialogs dialogs;
    dialogs.Expect(KeyFieldDia::IDD, IDCANCEL, [](CDialog& d) {
        // Position 0 carries F2 and position 2 carries F4; from position 3 on the label must be
        // empty.
        for (int k = 0; k < KeyFieldDia::kPositions; ++k)
            EXPECT_EQ(d.GetDlgItemText(KeyFieldDia::IDC_KEY_LABEL_FIRST + k),
                      CString(k < 3 ? ("F" + std::to_string(k + 2)).c_str() : ""))
                << k;
        // Two lines would open both rows in full, so any edit still disabled is disabled for want
        // of a key.
        KeyFieldTestClick(d, KeyFieldDia::IDC_TWO_LINES);
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kUpperEdits), "+++---");
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kLowerEdits), "+++---");
        for (int k = 3; k < KeyFieldDia::kPositions; ++k)
            EXPECT_FALSE(KeyFieldTestEnabled(d, KeyFieldDia::IDC_KEY_LABEL_FIRST + k)) << k;
        EXPECT_TRUE(KeyFieldTestHidden(d, KeyFieldDia::IDC_SHOW_EMPTY)) << "the model never shows empty keys";
    });
    KeyFieldDia dialog(block.GetKeyField());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(KeyFieldDialogTest, TheSizeDecidesWhichRowsAreEdited)
{
    Current<VOXK300_100> model; // keys F2 to F7
    DGraphicBlock block(1);
    // The stored size is one the model does not offer; the dialog has to fall back to two lines
    // instead of showing no choice.
    block.GetKeyField()->m_Size.SetValue(3); // "Upper" is not this model's
    ScriptedDialogs dialogs;
    dialogs.Expect(KeyFieldDia::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(KeyFieldDia::IDC_TWO_LINES));
        EXPECT_TRUE(KeyFieldTestHidden(d, KeyFieldDia::IDC_UPPER_ONLY));
        EXPECT_EQ(d.GetDlgItemText(KeyFieldDia::IDC_ONE_LINE), CString("1 line"));
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kUpperEdits), "++++++");
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kLowerEdits), "++++++");
        EXPECT_FALSE(KeyFieldTestHidden(d, KeyFieldDia::IDC_SHOW_EMPTY)) << "a graphic block's choice";

        KeyFieldTestClick(d, KeyFieldDia::IDC_ONE_LINE);
        // The single line is the lower one, so the upper edits close and the lower ones stay open.
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kUpperEdits), "------");
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kLowerEdits), "++++++");
        EXPECT_FALSE(KeyFieldTestEnabled(d, KeyFieldDia::IDC_UPPER_LABEL));

        KeyFieldTestClick(d, KeyFieldDia::IDC_DISABLED);
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kUpperEdits), "------");
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kLowerEdits), "------");
        // The first and the last key label stand for the whole row of labels. The casts give the
        // list's elements one common type.
        for (int id :
             {int(KeyFieldDia::IDC_KEY_LABEL_FIRST), KeyFieldDia::IDC_KEY_LABEL_FIRST + 5,
              int(KeyFieldDia::IDC_LOWER_LABEL), int(KeyFieldDia::IDC_TEXTS_GROUP), int(KeyFieldDia::IDC_SHOW_EMPTY)})
            EXPECT_FALSE(KeyFieldTestEnabled(d, id)) << id;
    });
    KeyFieldDia dialog(block.GetKeyField());
    dialog.DoModal();

    // A text block's key field never offers the empty keys.
    DTextBlock text(2);
    // Stored as 1 beforehand, so that the 0 found after OK must have been written by the dialog
    // even though the control is hidden.
    text.GetKeyField()->m_ShowEmpty.SetValue(1);
    dialogs.Expect(KeyFieldDia::IDD, IDOK,
                   [](CDialog& d) { EXPECT_TRUE(KeyFieldTestHidden(d, KeyFieldDia::IDC_SHOW_EMPTY)); });
    KeyFieldDia textDialog(text.GetKeyField());
    EXPECT_EQ(textDialog.DoModal(), IDOK);
    EXPECT_EQ(text.GetKeyField()->m_ShowEmpty.GetValue(), 0);
}

TEST(KeyFieldDialogTest, TheVariantKeySetChoosesLowerBothOrUpper)
{
    Current<VOXK150ET_410> model;
    DTextBlock block(1);
    ScriptedDialogs dialogs;
    dialogs.Expect(KeyFieldDia::IDD, IDOK, [](CDialog& d) {
        // This model names its sizes by row, where the one in the test above says "1 line"; it
        // also offers the upper row alone.
        EXPECT_EQ(d.GetDlgItemText(KeyFieldDia::IDC_ONE_LINE), CString("Lower"));
        EXPECT_EQ(d.GetDlgItemText(KeyFieldDia::IDC_TWO_LINES), CString("Both"));
        EXPECT_FALSE(KeyFieldTestHidden(d, KeyFieldDia::IDC_UPPER_ONLY));
        KeyFieldTestClick(d, KeyFieldDia::IDC_UPPER_ONLY);
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kLowerEdits), "------");
        // Four keys on six positions; choosing the upper row does not open the two positions
        // without a key.
        EXPECT_EQ(KeyFieldTestRow(d, KeyFieldDia::kUpperEdits), "++++--");
        EXPECT_FALSE(KeyFieldTestEnabled(d, KeyFieldDia::IDC_LOWER_LABEL));
        TypeInto(&d, KeyFieldDia::kUpperEdits[1], "Up");
    });
    KeyFieldDia dialog(block.GetKeyField());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // In m_Size 1 is the lower line, 2 both lines and 3 the upper line alone.
    EXPECT_EQ(block.GetKeyField()->m_Size.GetValue(), 3u);
    EXPECT_EQ(block.GetKeyField()->m_Upper[1].GetText(), CString("Up"));
}

TEST(KeyFieldDialogTest, OkStoresTheTextsWithoutLeadingBlanksAndCancelNothing)
{
    Current<VOXK300_100> model;
    DTextBlock block(1);
    DKeyField* field = block.GetKeyField();
    field->m_Lower[0] = "Old";
    ScriptedDialogs dialogs;
    // Both runs make the same entries, so only the button that ends the dialog can account for the
    // different results.
    auto edit = [](CDialog& d) {
        KeyFieldTestClick(d, KeyFieldDia::IDC_TWO_LINES);
        TypeInto(&d, KeyFieldDia::kLowerEdits[0], "  Go");
        TypeInto(&d, KeyFieldDia::kUpperEdits[2], " Stop");
    };
    dialogs.Expect(KeyFieldDia::IDD, IDCANCEL, edit);
    KeyFieldDia cancelled(field);
    cancelled.DoModal();
    // The block's size was 1 before the dialog, and the click on two lines must not have reached
    // the field.
    EXPECT_EQ(field->m_Size.GetValue(), 1u);
    EXPECT_EQ(field->m_Lower[0].GetText(), CString("Old"));

    dialogs.Expect(KeyFieldDia::IDD, IDOK, edit);
    // A new dialog object reads the field again, so nothing typed in the cancelled run carries
    // over.
    KeyFieldDia dialog(field);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(field->m_Size.GetValue(), 2u);
    // The two leading blanks of "  Go" are dropped when the text is stored.
    EXPECT_EQ(field->m_Lower[0].GetText(), CString("Go"));
    EXPECT_EQ(field->m_Upper[2].GetText(), CString("Stop"));
    EXPECT_TRUE(field->IsModified());
}

TEST(KeyFieldDialogTest, TheGivenKeysTextHasTheFocus)
{
    Current<VOXK300_100> model; // first key F2
    DTextBlock block(1);
    block.GetKeyField()->m_Size.SetValue(2);
    // The position is the key less the first key: F4 gives 4 - 2 = 2. With two lines the upper
    // edit gets the focus, with one line the lower. Key 9 would be position 7, beyond the last
    // position 5, and size 0 gives no edit the focus either.
    struct {
        int key;
        int size;
        int focused; // 0: the dialog's default
    } const cases[] = {{4, 2, KeyFieldDia::kUpperEdits[2]}, {4, 1, KeyFieldDia::kLowerEdits[2]}, {9, 2, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        // The cases share one block, so each sets its size before its dialog is built.
        block.GetKeyField()->m_Size.SetValue(unsigned(c.size));
        ScriptedDialogs dialogs;
        dialogs.Expect(KeyFieldDia::IDD, IDCANCEL, [&](CDialog& d) {
            // The dialog must be active before the focused control can be asked for.
            ActivateDialog(&d);
            if (c.focused)
                EXPECT_EQ(FocusedControlId(), c.focused) << c.key << "/" << c.size;
            else
                for (int k = 0; k < KeyFieldDia::kPositions; ++k) {
                    // The default control is not named here; it is enough that none of the text
                    // edits in either row has the focus.
                    EXPECT_NE(FocusedControlId(), KeyFieldDia::kUpperEdits[k]) << c.key << "/" << c.size;
                    EXPECT_NE(FocusedControlId(), KeyFieldDia::kLowerEdits[k]) << c.key << "/" << c.size;
                }
        });
        KeyFieldDia dialog(block.GetKeyField(), c.key);
        dialog.DoModal();
    }
}

} // namespace
