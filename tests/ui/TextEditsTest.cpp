// The edits and combo boxes of terminal texts: terminal-font mode of the
// OEM edit and combo box (font, typed characters, the text handed out),
// the 16-bit edit laid over the OEM edit, the 16-bit items of the Unicode
// combo box, the list width of the wide-list combo box, the alignment of
// the text strip edit and the combo fill functions.
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "platform/base/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingRendering.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/CTextStripEdit.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/framework/OemText.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>

namespace {

// SetUp of the rendering copies this into lfFaceName with strcpy, so it has to fit there with its
// terminator: 23 characters plus one, against the 32 of a Win32 face name. The font tests compare
// window fonts with it.
const char kTerminalFace[] = "Ostrel Terminal 6x8_850";

// A rendering whose terminal fonts exist (or not, with noFonts).
class TextEditsRendering : public RecordingRendering {
public:
    // Read at each GetFont call, so a test can set it after SetUp as long as it does so before the
    // window asks for its font.
    bool noFonts = false;
    CFont font;
    TextEditsRendering()
    {
        LOGFONT lf;
        lf.lfHeight = 8;
        lf.lfCharSet = 255;
        std::strcpy(lf.lfFaceName, kTerminalFace);
        font.CreateFontIndirect(&lf);
    }
    // Every file, face and charset gets the same font. The base class still runs for each call,
    // but its result is dropped. The pointer returned is to a member, so the rendering has to
    // outlive the windows that use the font.
    CFont* GetFont(const char* file, const char* face, int charset) override
    {
        RecordingRendering::GetFont(file, face, charset);
        return noFonts ? nullptr : &font;
    }
};

class TextEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the project and the windows, which may ask for fonts as soon as they
        // exist. It is a global pointer to a member, hence the matching nullptr in TearDown.
        SetTerminalRendering(&rendering_);
        // Static, so the array stays valid after SetUp returns; nullptr ends it. The symbol name
        // test expects these two names after the project's own symbols.
        static const char* const kBuiltIn[] = {"ARROW", "STAR", nullptr};
        GraphicTerminal::Options options;
        options.builtInSymbols = kBuiltIn;
        // Takes effect for the project made on the next line. A derived fixture must therefore set
        // resizable_ before it calls this SetUp.
        options.resizableFonts = resizable_;
        project_ = std::make_unique<GraphicProject>(options);
        ASSERT_TRUE(host_.Create(nullptr, "Host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
        CFont plain;
        plain.CreatePointFont(90, "DejaVu Sans");
        host_.SetFont(&plain);
        // Read back from the window instead of repeating the name asked for, so the tests compare
        // with what the window itself reports.
        hostFace_ = WindowFontFace(host_);
    }
    void TearDown() override
    {
        // The window goes before the project, and the rendering is withdrawn last. The OEM font
        // mode belongs to the process and not to the fixture, so it is put back to 0 for the next
        // test.
        host_.DestroyWindow();
        project_.reset();
        SetUseOemFont(0);
        SetTerminalRendering(nullptr);
    }

    // Declared first and so destroyed last, after the project and the host window.
    TextEditsRendering rendering_;
    bool resizable_ = false;
    std::unique_ptr<GraphicProject> project_;
    CWnd host_;
    CString hostFace_;
};

TEST_F(TextEditsTest, OemEditInTerminalFontModeHoldsAndTakesOemText)
{
    // Set before Create: the edit is expected to have the terminal font right after creation, with
    // no call of ApplyTerminalFont.
    SetUseOemFont(1);
    CVOXEditOem edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &host_, 101));
    EXPECT_EQ(WindowFontFace(edit), kTerminalFace);
    EXPECT_TRUE(edit.IsTerminalFontShown());

    // Typed as a message and by the keyboard: the OEM code of "Ä" (0x8E).
    edit.SendMessage(WM_CHAR, 0xC4);
    // The bytes C3 84 are UTF-8 for U+00C4, the character WM_CHAR carried as the single ANSI byte
    // 0xC4. Both ways of typing must end in the same conversion, giving two 0x8E.
    QTest::keyClicks(WidgetOf(&edit), QString::fromUtf8("\xC3\x84"));
    CString text;
    // The window text is OEM already in this mode, so GetText has to pass it on unchanged;
    // converting it again would alter it. With the mode off the same call converts, so callers get
    // OEM text either way.
    edit.GetText(text);
    EXPECT_EQ(text, "\x8E\x8E");
    EXPECT_EQ(edit.GetWindowText(), "\x8E\x8E");

    // A name filter installed later still sees the typed ANSI character
    // and the edit still gets the OEM one.
    ASSERT_TRUE(SubclassEditFilter(&edit, IsOemUpperNameChar));
    edit.SetWindowText("");
    QTest::keyClicks(WidgetOf(&edit), QString::fromUtf8("\xC3\x84 x"));
    // The hex escape ends before the X, which is no hex digit, so this is the two characters 0x8E
    // and X.
    EXPECT_EQ(edit.GetWindowText(), "\x8EX") << "x upper-cased, Ä converted, the space refused";

    // Mode off: the edit's own font comes back and typing stays ANSI,
    // converted on the way out.
    SetUseOemFont(0);
    // SetUseOemFont changes the mode only; a window that exists already changes its font on this
    // call. It answers 1 for a change in either direction and 0 when the model has no terminal
    // font.
    EXPECT_EQ(edit.ApplyTerminalFont(), 1);
    EXPECT_FALSE(edit.IsTerminalFontShown());
    EXPECT_EQ(WindowFontFace(edit), hostFace_);
    edit.SetWindowText("");
    edit.SendMessage(WM_CHAR, 0xC4);
    QTest::keyClicks(WidgetOf(&edit), QString::fromUtf8("\xC3\x84"));
    EXPECT_EQ(edit.GetWindowText(), "\xC4\xC4");
    edit.GetText(text);
    EXPECT_EQ(text, "\x8E\x8E");

    // The ANSI edit always converts.
    SetUseOemFont(1);
    // Created with the mode on, to show that this class does not take the mode as a sign that its
    // text is OEM.
    CVOXEditAnsi ansi;
    ASSERT_TRUE(ansi.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 64), &host_, 102));
    ansi.SetWindowText("\xC4");
    ansi.GetText(text);
    EXPECT_EQ(text, "\x8E");
}

TEST_F(TextEditsTest, ModelWithoutTerminalFontLeavesTheFont)
{
    // Both windows are created with the mode off and start in the host's font. ApplyTerminalFont
    // then finds no font to set and must leave that one in place.
    rendering_.noFonts = true;
    CVOXEditOem edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &host_, 101));
    CVOXComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 200, 64), &host_, 102));
    SetUseOemFont(1);
    EXPECT_EQ(edit.ApplyTerminalFont(), 0);
    EXPECT_EQ(combo.ApplyTerminalFont(), 0);
    EXPECT_EQ(WindowFontFace(edit), hostFace_);
    EXPECT_EQ(WindowFontFace(combo), hostFace_);
    // The text is terminal text all the same.
    edit.SendMessage(WM_CHAR, 0xC4);
    EXPECT_EQ(edit.GetWindowText(), "\x8E");
}

TEST_F(TextEditsTest, ComboBoxFollowsTerminalFontModeAndBack)
{
    CVOXComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 200, 34), &host_, 101));
    EXPECT_FALSE(combo.HasSavedFont());
    SetUseOemFont(1);
    EXPECT_EQ(combo.ApplyTerminalFont(), 1);
    // The combo box keeps its former font only while the terminal font is shown; going back uses
    // it up, and HasSavedFont is false again.
    EXPECT_TRUE(combo.HasSavedFont());
    EXPECT_EQ(WindowFontFace(combo), kTerminalFace);
    // In terminal-font mode the question depends on the window: the host shows a plain font and
    // needs its text converted, while the combo box holds OEM text already.
    EXPECT_TRUE(NeedsOemConversion(&host_));
    EXPECT_FALSE(NeedsOemConversion(&combo));
    combo.SendMessage(WM_CHAR, 0xD6); // Ö
    EXPECT_EQ(combo.GetWindowText(), "\x99");

    SetUseOemFont(0);
    EXPECT_EQ(combo.ApplyTerminalFont(), 1);
    EXPECT_FALSE(combo.HasSavedFont());
    EXPECT_EQ(WindowFontFace(combo), hostFace_);
    combo.SendMessage(WM_CHAR, 0xD6);
    // Leaving the mode does not convert what the box holds. The first Ö stays 0x99 and only the
    // one typed afterwards is added as ANSI 0xD6.
    EXPECT_EQ(combo.GetWindowText(), "\x99\xD6");
}

TEST_F(TextEditsTest, UnicodeComboKeepsSixteenBitItemTexts)
{
    CUniComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 10, 200, 34), &host_, 101));
    const CStringW beetle(u"\u0416\u0443\u043A\u0438!"); // 5 characters
    // An 8-bit item takes a place in the numbering of the 16-bit texts too, so the next item is 1
    // in both.
    EXPECT_EQ(combo.AddString("plain"), 0);
    EXPECT_EQ(combo.AddStringW(beetle), 1);
    EXPECT_EQ(combo.GetItemText(1), "WWWWW");
    EXPECT_EQ(combo.GetItemText(7), "");
    EXPECT_EQ(combo.GetItemTextW(1), beetle);
    EXPECT_EQ(combo.GetItemTextW(-1), CStringW());
    EXPECT_EQ(combo.GetItemTextW(2), CStringW());
    // As with the 8-bit search, -1 as the start means from the first item, and -1 as the result
    // means not found.
    EXPECT_EQ(combo.FindStringExactW(-1, beetle), 1);
    EXPECT_EQ(combo.FindStringExactW(-1, CStringW(u"x")), -1);
    EXPECT_TRUE(combo.IsUnicodeFontCreated());

    // The item leaves the list but not the text vector: the search stops
    // at the item count.
    combo.CComboBox::DeleteString(1);
    EXPECT_EQ(combo.FindStringExactW(-1, beetle), -1);
    EXPECT_EQ(combo.AddStringW(beetle), 1);
    // The result is the number of items left, 2 - 1 = 1, and not the index removed.
    EXPECT_EQ(combo.DeleteString(0), 1) << "one item is left";
    EXPECT_EQ(combo.GetItemTextW(0), beetle) << "the texts move up with their items";

    // Drawing: a selected item in the highlight colours; nothing past the end.
    combo.SetUnicodeMode(1);
    // Declared before the device context, so the context that has it selected is destroyed first.
    CBitmap drawn;
    drawn.CreateCompatibleBitmap(nullptr, 60, 20);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&drawn);
    DRAWITEMSTRUCT item;
    item.itemID = 0;
    item.itemState = ODS_SELECTED;
    item.pDC = &dc;
    item.rcItem = CRect(0, 0, 60, 20);
    combo.DrawItem(&item);
    // The corner lies outside the text, so it shows the plain background of the item.
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_HIGHLIGHT));
    bool textDrawn = false;
    // Any pixel that is not the background counts as text, which keeps the check independent of
    // the font's glyph shapes. Both loops stop at the first hit.
    for (int x = 2; x < 60 && !textDrawn; ++x)
        for (int y = 1; y < 20 && !textDrawn; ++y)
            textDrawn = dc.GetPixel(x, y) != GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(textDrawn);
    DRAWITEMSTRUCT past;
    past.itemID = 5;
    past.pDC = &dc;
    past.rcItem = CRect(0, 0, 4, 4);
    // A marked pixel inside the 4 by 4 item rectangle: filling the background would already
    // overwrite it. Item 5 does not exist, as the list holds one item.
    dc.SetPixel(1, 1, RGB(1, 2, 3));
    combo.DrawItem(&past);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(1, 2, 3));
}

TEST_F(TextEditsTest, UnicodeDataExchangeOnlyInUnicodeMode)
{
    CUniComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host_, 101));
    CUniCodeEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 40, 200, 64), &host_, 102));
    EXPECT_EQ(combo.GetUnicodeMode(), 0) << "the project has no Unicode texts";
    EXPECT_EQ(edit.GetUnicodeMode(), 0);
    combo.AddStringW(CStringW(u"\u03B1"));
    combo.AddStringW(CStringW(u"\u03B2"));

    // With nothing selected, a load that did work would show as index 1, the place of the text
    // given.
    combo.SetCurSel(-1);
    CStringW text(u"\u03B2");
    CDataExchange load(&host_, FALSE);
    DDX_UniCBString(&load, 101, text, combo);
    DDX_UniText(&load, 102, text, edit);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(edit.GetInnerHandle(), nullptr);
    // TRUE moves data from the controls to the variables. With Unicode mode off the variable must
    // keep its value and not be overwritten with an empty text.
    CDataExchange save(&host_, TRUE);
    DDX_UniText(&save, 102, text, edit);
    EXPECT_EQ(text, CStringW(u"\u03B2"));

    combo.SetUnicodeMode(1);
    edit.SetUnicodeMode(1);
    DDX_UniCBString(&load, 101, text, combo);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CStringW missing(u"\u03B3");
    DDX_UniCBString(&load, 101, missing, combo);
    EXPECT_EQ(combo.GetCurSel(), 1) << "no such item: the selection stays";
    // Moves the selection away from the text loaded before, so the variable can only match if the
    // save really reads the box.
    combo.SetCurSel(0);
    DDX_UniCBString(&save, 101, text, combo);
    EXPECT_EQ(text, CStringW(u"\u03B1"));
    CStringW word(u"\u0416\u0443\u043A");
    DDX_UniText(&load, 102, word, edit);
    EXPECT_NE(edit.GetInnerHandle(), nullptr);
    // Starts empty, so equality shows that the word went into the inner editor and came back.
    CStringW back;
    DDX_UniText(&save, 102, back, edit);
    EXPECT_EQ(back, word);
}

TEST_F(TextEditsTest, InnerEditorCoversTheEditAndTakesItsWork)
{
    CUniCodeEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 40, 200, 64), &host_, 102));
    EXPECT_EQ(edit.GetWideText(), CStringW()) << "the edit itself answers no 16-bit text";
    edit.SetUnicodeMode(1);
    edit.SetWideText(CStringW(u"\u0416\u0443\u043A\u0438"));
    CUniEdit* inner = edit.GetInnerEditor();
    ASSERT_NE(inner, nullptr);
    CRect outer, covered;
    edit.GetWindowRect(outer);
    inner->GetWindowRect(covered);
    EXPECT_EQ(covered, outer);
    // The inner editor carries the same control id as the edit and takes over its tab stop, so the
    // Tab key stops at one of the two and not at both.
    EXPECT_EQ(inner->GetDlgCtrlID(), 102);
    EXPECT_FALSE(edit.GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(inner->GetStyle() & WS_TABSTOP);

    // Selections are passed on to the inner editor. The range is half open: 1 to 3 covers the
    // second and third of four characters, and deleting it leaves the first and the last.
    edit.SetSel(1, 3);
    int start = 0, end = 0;
    inner->GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    edit.DeleteSelection();
    EXPECT_EQ(edit.GetWideText(), CStringW(u"\u0416\u0438"));
    edit.MoveWindow(CRect(20, 50, 300, 80));
    inner->GetWindowRect(covered);
    edit.GetWindowRect(outer);
    EXPECT_EQ(covered, outer) << "the inner editor follows the edit's size";

    // Leaving the mode removes the inner editor and returns the tab stop. The 16-bit text goes
    // with it.
    edit.SetUnicodeMode(0);
    EXPECT_EQ(edit.GetInnerEditor(), nullptr);
    EXPECT_TRUE(edit.GetStyle() & WS_TABSTOP);
    EXPECT_EQ(edit.GetWideText(), CStringW());
}

TEST_F(TextEditsTest, WideListIsAsWideAsTheWidestItem)
{
    COEComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 60, 34), &host_, 101));
    combo.AddString("ab");
    combo.AddString("a much longer item than the box is wide");
    // Opened once so that the box can size its list, then closed; the width has to outlast the
    // closing, since it is read afterwards.
    combo.ShowDropDown();
    combo.ShowDropDown(FALSE);
    CClientDC dc(&combo);
    // Without the combo box's own font the text would be measured in the context's default one,
    // and the widths would not be comparable.
    dc.SelectObject(combo.GetFont());
    int widest = dc.GetTextExtent("a much longer item than the box is wide").cx;
    EXPECT_GE(combo.GetDroppedWidth(), widest + 2 * GetSystemMetrics(SM_CXEDGE) + 2);
}

TEST_F(TextEditsTest, TextStripAlignmentChangesInPlace)
{
    CTextStripEdit strip;
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &host_, 105));
    strip.SetWindowText("Level");
    CRect before;
    strip.GetWindowRect(before);
    // Style 7 stands for a value outside 0 to 2, which ends up left-aligned.
    const struct {
        int style;
        DWORD bits;
    } cases[] = {{1, ES_CENTER}, {2, ES_RIGHT}, {0, ES_LEFT}, {7, ES_LEFT}};
    for (const auto& c : cases) {
        strip.SetAlignment(c.style);
        EXPECT_EQ(strip.GetStyle() & ES_ALIGNMASK, c.bits) << c.style;
        CRect after;
        strip.GetWindowRect(after);
        // The position, the text and the lookup by control id have to survive each change, however
        // the native control takes on its new alignment.
        EXPECT_EQ(after, before);
        EXPECT_EQ(strip.GetWindowText(), "Level");
        EXPECT_EQ(host_.GetDlgItem(105), &strip);
    }
}

// Puts a bar after each item, the last one included, so an empty item stays visible and an empty
// list gives an empty string.
CString textEditsItems(CComboBox& combo)
{
    CString all;
    for (int i = 0; i < combo.GetCount(); ++i)
        all += combo.GetLBText(i) + "|";
    return all;
}

TEST_F(TextEditsTest, FillsEnumerationsAndSymbolNames)
{
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host_, 101));
    DFFrame frame(DFFrame::Raised);
    FillComboFromEnum(&box, frame);
    EXPECT_EQ(box.GetCount(), frame.GetItemCount() - 1) << "the excluded frame is not offered";
    EXPECT_EQ(box.FindStringExact(-1, frame.GetItemText(0)), CB_ERR);
    box.ResetContent();
    // Entry 2 of the enumeration lands at index 1, because entry 0 is left out of the box and the
    // rest move up by one.
    EXPECT_EQ(FillAndSelectComboText(&box, frame, frame.GetItemText(2)), 1);
    EXPECT_EQ(box.GetCurSel(), 1);
    box.ResetContent();
    EXPECT_EQ(FillAndSelectComboText(&box, frame, "no such"), 0);

    DSymbol pump;
    pump.m_Name.SetText("PUMP\x8E"); // OEM Ä
    pump.CreateBlankBitmap(4, 2);
    // The project may have no symbol container until its contents are created.
    if (!project_->Get()->GetSymbolContainer())
        project_->Get()->CreateContents(0);
    ASSERT_NE(project_->Get()->GetSymbolContainer()->AddSymbol(&pump), nullptr);
    CVOXComboBox names;
    ASSERT_TRUE(names.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 200, 64), &host_, 102));
    // This box is in a plain font, so the OEM byte 0x8E appears as ANSI 0xC4. The project's symbol
    // comes first, then the built-in names set in SetUp.
    EXPECT_EQ(SelectSymbolName(&names, pump.m_Name), 1);
    EXPECT_EQ(textEditsItems(names), "PUMP\xC4|ARROW|STAR|");
    EXPECT_EQ(names.GetCurSel(), 0);
    // A box in the terminal's (OEM) font keeps the OEM names.
    names.ResetContent();
    SetUseOemFont(1);
    names.ApplyTerminalFont();
    FillSymbolNameCombo(&names, pump.m_Name);
    EXPECT_EQ(textEditsItems(names), "PUMP\x8E|ARROW|STAR|");
}

class TextEditsResizableTest : public TextEditsTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base SetUp copies the flag into the options the project is made
        // with, and setting it later would change nothing.
        resizable_ = true;
        TextEditsTest::SetUp();
    }
};

TEST_F(TextEditsTest, FixedFontSizesWithoutResizable)
{
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host_, 101));
    DFFont font;
    font.SetSize("8x16");
    // Returns 1 when the font's size was found in the list and selected.
    EXPECT_EQ(SelectFontSize(&box, font), 1);
    EXPECT_EQ(box.GetLBText(box.GetCurSel()), "8x16");
    EXPECT_EQ(box.FindStringExact(-1, "Resizable"), CB_ERR);
    EXPECT_LE(box.GetCount(), 8);
}

TEST_F(TextEditsResizableTest, FontSizesOfferResizableLast)
{
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 34), &host_, 101));
    DFFont font;
    FillComboWithEnumTexts(&box, font);
    ASSERT_GT(box.GetCount(), 1);
    EXPECT_EQ(box.GetLBText(box.GetCount() - 1), "Resizable");
    CComboBox fixed;
    ASSERT_TRUE(fixed.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 40, 200, 64), &host_, 102));
    DFFixedFont plain;
    // The fixed-font list leaves out the resizable entry even on a model that has it, hence
    // exactly one item fewer than the full list.
    FillFixedFontSizeCombo(&fixed, plain);
    EXPECT_EQ(fixed.FindStringExact(-1, "Resizable"), CB_ERR);
    EXPECT_EQ(fixed.GetCount(), box.GetCount() - 1);
}

} // namespace
