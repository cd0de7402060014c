// The graphic objects' property sheets on their objects: every sheet's
// binding table as its pages show it (field, page, control, kind,
// callbacks, radios, labels, limits, filters), and the particular
// behaviour of the message, numeric table, command prompt, rectangle,
// static text, digital clock and bar graph sheets; Return on a refused
// value, and in a dialog over a sheet.
#include "ui/sheets/GraphicSheets.h"
#include "docmodel/CharacterChecks.h"
#include "docmodel/DDataField.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAnaSlide.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrClocks.h"
#include "screenobjects/DGrDigFill.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/Terminal.h"
#include "tests/support/PageSheet.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CIOControls.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/DiaLibTextInput.h"
#include "ui/sheets/GraphicShapeSheets.h"
#include "ui/sheets/GraphicTextSheets.h"
#include "ui/sheets/ObjectSheet.h"
#include "ui/sheets/SheetCallbacks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The callback families by name.
std::string graphicSheetsFamily(BindingValueMap toValue)
{
    const std::pair<BindingValueMap, const char*> families[] = {
        {FrameIndexToValue, "frame"},    {Adjust3IndexToValue, "adjust3"},  {Adjust2IndexToValue, "adjust2"},
        {TwoWayIndexToValue, "two-way"}, {FourWayIndexToValue, "four-way"}, {BarIndicatorIndexToValue, "indicator"},
    };
    for (const auto& [map, name] : families)
        if (map == toValue)
            return name;
    return "?";
}

std::string graphicSheetsKind(const DiaCtrlBinding& b)
{
    const int field = b.GetFieldKind();
    const int member = b.GetMemberKind();
    using B = DiaCtrlBinding;
    if (field == B::kBooleanField && member == B::kMemberShort)
        return "check";
    if (field == B::kUnsignedField && member == B::kMemberUShort)
        return "number";
    if (field == B::kUnsignedField && member == B::kMemberShort)
        return "number(signed)";
    if (field == B::kUnsignedField && member == B::kMemberString)
        return "combo(number)";
    if (field == B::kDoubleField && member == B::kMemberDouble)
        return "real";
    if (field == B::kColorField && member == B::kMemberColor)
        return "colour";
    if (field == B::kEnumField && member == B::kMemberShort)
        return "radio";
    if (field == B::kEnumField && member == B::kMemberString)
        return "combo(enum)";
    if (field == B::kMultiLangField && (member == B::kMemberString || member == B::kMemberWideString))
        return "text";
    if (field == B::kStringField && member == B::kMemberString)
        return "text8";
    if (field == B::kFontField && member == B::kMemberString)
        return "font";
    return "?" + std::to_string(field) + "/" + std::to_string(member);
}

int graphicSheetsId(const CWnd* window) { return window && window->IsWindow() ? window->GetDlgCtrlID() : 0; }

// One binding as the table writes it: field, page, control, kind, then
// the callbacks, the radios, the labels, a limit other than the field's
// usual one, the filter.
std::string graphicSheetsRow(const DiaCtrlBinding& b)
{
    std::string row = b.GetField() ? b.GetField()->GetKeyword() : "?";
    auto* page = dynamic_cast<CPropertyPage*>(b.GetPage());
    row += std::string(" ") + (page ? page->GetCaption().c_str() : "-");
    row += " " + std::to_string(graphicSheetsId(b.GetControl()));
    row += " " + graphicSheetsKind(b);
    if (b.GetIndexToValue())
        row += " cb:" + graphicSheetsFamily(b.GetIndexToValue());
    std::string ids, deps;
    for (int i = 0; b.GetDependentId(i); ++i)
        ids += (ids.empty() ? "" : ",") + std::to_string(b.GetDependentId(i));
    for (int i = 0; b.GetDependentWindow(i); ++i)
        deps += (deps.empty() ? "" : ",") + std::to_string(graphicSheetsId(b.GetDependentWindow(i)));
    if (!ids.empty())
        row += " ids:" + ids;
    if (!deps.empty())
        row += " deps:" + deps;
    const int usual = b.GetFieldKind() == DiaCtrlBinding::kUnsignedField ? 5
                      : b.GetFieldKind() == DiaCtrlBinding::kDoubleField ? 25
                                                                         : 0;
    if (b.GetTextLimit() != usual || b.GetCharFilter())
        row += " limit:" + std::to_string(b.GetTextLimit());
    if (b.GetCharFilter() == IsDigitOrBlank)
        row += " filter:digits";
    else if (b.GetCharFilter() == IsPrintable)
        row += " filter:printable";
    else if (b.GetCharFilter())
        row += " filter:?";
    return row;
}

class GraphicSheetsTest : public PageSheetTest {
protected:
    void TearDown() override
    {
        sheet_.reset();
        PageSheetTest::TearDown();
    }
    // The object's sheet as the launcher makes it, shown, every page
    // visited once and the first one active again.
    CPropertySheetGeneral* Open(const char* name, DBase* object)
    {
        ObjectSheetFactory make = FindObjectSheet(name);
        EXPECT_NE(make, nullptr) << name;
        if (!make)
            return nullptr;
        sheet_ = make(object);
        auto* sheet = dynamic_cast<CPropertySheetGeneral*>(sheet_.get());
        EXPECT_NE(sheet, nullptr);
        if (!sheet || !sheet->Create())
            return nullptr;
        ActivateDialog(sheet);
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }
    template <class Object>
    Object* Add(Object* object)
    {
        block_->AddTail(object);
        return object;
    }
    static std::vector<std::string> Items(CWnd* page, int id)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        std::vector<std::string> items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    static std::string ComboText(CWnd* page, int id)
    {
        return qobject_cast<QComboBox*>(FindControl(page, id))->currentText().toStdString();
    }
    static void Choose(CWnd* page, int id, int index)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(page, id));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    std::string LastMessage()
    {
        return user_.Shown().empty() ? std::string() : std::string(user_.Shown().back().text.c_str());
    }

    std::unique_ptr<CDialog> sheet_;
};

// The I/O address edit of the sheet's first page.
CWnd* AddressEdit(CPropertySheetGeneral& sheet)
{
    CIOControls* io = sheet.GetIOControls();
    return io ? io->GetAddressEdit() : nullptr;
}

} // namespace

TEST_F(GraphicSheetsTest, EverySheetBindsItsTableInOrder)
{
    struct Case {
        const char* sheet;
        std::function<DBase*()> make;
        std::vector<std::string> rows;
    };
    const std::string frame = " 404 radio cb:frame ids:196,553,554";
    const std::string adjust3 = "Adjust General 410 radio cb:adjust3 ids:411,412,566";
    const std::string level = "SecurityLevel Access 608 combo(number) deps:573,609";
    const std::string input = "Man Access 336 check";
    const Case cases[] = {
        {"DiaGrAnaBar",
         [&] { return Add(new DGrAnaBar); },
         {"Box General 396 check", "Scale General 397 check", "Pattern General 415 combo(enum) deps:157",
          "Gain General 227 real deps:156", "MaxValue General 225 real deps:154", "MinValue General 224 real deps:153",
          "Offset General 226 real deps:155", "ScaleDiv General 228 real deps:158",
          "ScaleTic General 229 real deps:161", "Direction General 348 radio cb:four-way ids:413,414,354,355",
          "Indicator General 349 radio cb:indicator ids:416,417,356,357", "ScaleColor General 571 colour",
          "FillColor General 585 colour", "BgColor General 570 colour", "Frame General" + frame}},
        {"DiaGrAnaFill", [&] { return Add(new DGrAnaFill); }, {}},
        {"DiaGrAnaNumeric",
         [&] { return Add(new DGrAnaNumeric); },
         {input, "ZeroFill General 21073 check", "Decimals General 223 number deps:152",
          "Gain General 227 real deps:156", "MaxValue Access 225 real deps:154", "MinValue Access 224 real deps:153",
          "Offset General 226 real deps:155", "Positions General 222 number deps:151",
          "Adjust General 410 radio cb:adjust2 ids:566,412", "TextColor General 572 colour",
          "BgColor General 570 colour", level, "Frame General" + frame}},
        {"DiaGrAnaSlide",
         [&] { return Add(new DGrAnaSlide); },
         {input, "Gain General 227 real deps:156", "MaxValue General 225 real deps:154",
          "MinValue General 224 real deps:153", "Offset General 226 real deps:155",
          "ScaleDiv General 228 real deps:157", "ScaleTic General 229 real deps:158",
          "Direction General 348 radio cb:two-way ids:413,354", "ScaleColor General 571 colour",
          "ButtonColor General 583 colour", "BgColor General 570 colour", level, "Frame General" + frame}},
        {"DiaGrAnaSMeter",
         [&] { return Add(new DGrAnaSMeter); },
         {"Angle General 234 number deps:161", "Gain General 227 real deps:156", "MaxValue General 225 real deps:154",
          "MinValue General 224 real deps:153", "Offset General 226 real deps:155",
          "ScaleDiv General 228 real deps:157", "ScaleTic General 229 real deps:158", "ScaleColor General 571 colour",
          "NeedleColor General 576 colour", "BgColor General 570 colour", "Frame General" + frame,
          "ShowBar General 1500 check", "BarColor1 General 577 colour", "BarColor2 General 578 colour",
          "BarColor3 General 579 colour", "BarValue1 General 230 real deps:159", "BarValue2 General 231 real deps:160",
          "Indicator General 349 radio cb:frame ids:197,548,549"}},
        {"DiaGrAnaVU",
         [&] { return Add(new DGrAnaVU); },
         {"Gain General 227 real", "MaxValue General 225 real deps:154", "MinValue General 224 real deps:153",
          "Offset General 226 real deps:155", "ScaleDiv General 228 real deps:157",
          "ScaleTic General 229 real deps:158", "ScaleColor General 571 colour", "NeedleColor General 576 colour",
          "BgColor General 570 colour", "Frame General" + frame}},
        {"DiaGrArc",
         [&] { return Add(new DGrArc); },
         {"Pattern General 425 combo(enum) deps:424", "LineWidth General 222 number deps:158",
          "EndAngle General 224 number deps:162", "StartAngle General 223 number deps:161",
          "FgColor General 567 colour"}},
        {"DiaGrAscii",
         [&] { return Add(new DGrAscii); },
         {input, "Positions General 222 number deps:151", adjust3, "TextColor General 572 colour",
          "BgColor General 570 colour", level, "Frame General" + frame}},
        {"DiaGrClockAnalog",
         [&] { return Add(new DGrClockAnalog); },
         {"Seconds General 396 check", "ScaleColor General 571 colour", "HandColor General 584 colour",
          "BgColor General 570 colour", "Frame General" + frame}},
        {"DiaGrClockDigital",
         [&] { return Add(new DGrClockDigital); },
         {"Date General 347 check", input, "Time General 346 check", "Weekday General 345 check", level,
          "TextColor General 572 colour", "BgColor General 570 colour", "AMPM General 197 check",
          "Frame General" + frame}},
        {"DiaGrDigFill",
         [&] { return Add(new DGrDigFill); },
         {input, "Pattern General 415 combo(enum) deps:157", "OnColor General 575 colour",
          "OffColor General 574 colour", level}},
        {"DiaGrDigText",
         [&] { return Add(new DGrDigText); },
         {input, "TextOff General 343 text deps:341 limit:LIMIT filter:printable",
          "TextOn General 344 text deps:342 limit:LIMIT filter:printable", adjust3, "TextColor General 572 colour",
          "BgColor General 570 colour", level, "Frame General" + frame}},
        {"DiaGrEllipse",
         [&] { return Add(new DGrEllipse); },
         {"Filled General 395 check", "Pattern General 415 combo(enum) deps:157",
          "LineWidth General 222 number deps:158", "FgColor General 567 colour"}},
        {"DiaGrKeyBox",
         [&] { return Add(new DGrKeyBox); },
         {"BgColor General 570 colour", "Positions General 625 number deps:626"}},
        {"DiaGrLibText",
         [&] { return Add(new DGrLibText); },
         {adjust3, "TextColor General 572 colour", "BgColor General 570 colour", "Frame General" + frame,
          "No General 721 combo(number) deps:719 limit:3 filter:digits",
          "Positions General 222 number(signed) deps:151 limit:3 filter:digits", level,
          "StartIndex Access 223 number deps:1083 limit:5 filter:digits",
          "EndIndex Access 224 number deps:1084 limit:5 filter:digits"}},
        {"DiaGrLine",
         [&] { return Add(new DGrLine); },
         {"Pattern General 425 combo(enum) deps:424", "LineWidth General 222 number deps:158",
          "FgColor General 567 colour"}},
        {"DiaGrNumericTable",
         [&] { return Add(new DGrNumericTable); },
         {input, "ZeroFill General 21073 check", "Decimals General 223 number deps:152",
          "Gain General 227 real deps:156", "MaxValue Access 225 real deps:154", "MinValue Access 224 real deps:153",
          "Offset General 226 real deps:155", "Positions General 222 number deps:151",
          "Adjust General 410 radio cb:adjust2 ids:566,412", "TextColor General 572 colour",
          "BgColor General 570 colour", level, "TableFrame General 884 radio cb:frame ids:886,887,888",
          "ItemFrame General 885 radio cb:frame ids:197,555,556", "Direction Access 348 radio cb:two-way ids:567,413",
          "Columns General 228 number deps:158", "Rows General 229 number deps:159"}},
        {"DiaGrRect",
         [&] { return Add(new DGrRectangle); },
         {"Filled General 395 check", "Pattern General 415 combo(enum) deps:157",
          "LineWidth General 222 number deps:158", "FgColor General 567 colour", "Frame General" + frame}},
        {"DiaGrText",
         [&] { return Add(new DGrStaticText); },
         {"Text General 296 text deps:304 limit:LIMIT filter:printable", "TextColor General 572 colour",
          "Font Font 422 font", adjust3, "BgColor General 570 colour", "Frame General" + frame}},
        {"CDiaGrTCPIPCmdPrompt",
         [&] { return Add(new DGrTCPIPCmdPrompt); },
         {"TextColor General 572 colour", "BgColor General 570 colour",
          "Frame General 404 radio cb:frame ids:1074,1075,1076", "Columns General 228 number deps:158",
          "Rows General 229 number deps:159", "EnableAccKeys General 1077 check",
          "AccTextField General 1080 text8 deps:1079", "AccTextField General 1082 text8 deps:1081",
          "AccTextField General 1084 text8 deps:1083", "AccTextField General 1086 text8 deps:1085"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        DBase* object = c.make();
        CPropertySheetGeneral* sheet = Open(c.sheet, object);
        ASSERT_NE(sheet, nullptr);
        std::vector<std::string> rows;
        DiaCtrlBinding b;
        int limit = 0;
        for (int i = 0; sheet->GetBinding(i, b); ++i) {
            if (b.GetFieldKind() == DiaCtrlBinding::kMultiLangField)
                limit = b.GetTextLimit();
            rows.push_back(graphicSheetsRow(b));
        }
        EXPECT_EQ(sheet->GetBinding(int(rows.size()), b), 0);
        std::vector<std::string> expected = c.rows;
        for (std::string& row : expected)
            if (size_t at = row.find("LIMIT"); at != std::string::npos)
                row.replace(at, 5, std::to_string(limit));
        EXPECT_EQ(rows, expected);
        // The limit of a text is the field's, for the static text what the
        // object can show.
        if (auto* text = dynamic_cast<DGrStaticText*>(object))
            EXPECT_EQ(limit, text->GetMaxTextLength());
        else if (auto* digital = dynamic_cast<DGrDigText*>(object))
            EXPECT_EQ(limit, digital->m_TextOff.GetMaxLength());
        sheet_.reset();
    }
}

TEST_F(GraphicSheetsTest, TheMessagePagesChooseTheTableByNumberOrNameAndStoreTheUsersLevel)
{
    DTextLibrary* library = doc_->GetProject()->GetTextLibrary();
    ASSERT_NE(library, nullptr);
    struct Table {
        unsigned no;
        const char* name;
    };
    for (const Table& t : {Table{3, "Alarms"}, Table{12, "Recipes"}, Table{20, ""}, Table{1005, "Late"}}) {
        DTextLibraryTable table;
        table.m_No.SetValue(int(t.no));
        table.m_Descr.FromString(t.name);
        ASSERT_NE(library->FindOrInsertTable(&table), nullptr);
    }
    DPassword* password = doc_->GetProject()->GetPassword();
    ASSERT_NE(password, nullptr);
    password->m_Name[2].SetText("Shift lead");
    auto* message = Add(new DGrLibText);
    message->m_No.SetValue(12);
    auto* sheet = dynamic_cast<DiaGrLibText*>(Open("DiaGrLibText", message));
    ASSERT_NE(sheet, nullptr);
    CWnd* general = sheet->general;
    using Page = DiaGrLibTextGeneral;
    EXPECT_EQ(Items(general, Page::IDC_NUMBER), (std::vector<std::string>{"3", "12", "20"}));
    EXPECT_EQ(Items(general, Page::IDC_NAME), (std::vector<std::string>{"Alarms", "Recipes"}))
        << "a nameless table only by its number";
    EXPECT_EQ(ComboText(general, Page::IDC_NAME), "Recipes");

    TypeInto(general, Page::IDC_NUMBER, " 3");
    EXPECT_EQ(ComboText(general, Page::IDC_NAME), "Alarms") << "leading blanks find the same table";
    Choose(general, Page::IDC_NAME, 1);
    EXPECT_EQ(ComboText(general, Page::IDC_NUMBER), "12");
    TypeInto(general, Page::IDC_NUMBER, "77");
    EXPECT_EQ(ComboText(general, Page::IDC_NAME), "") << "no table 77";

    ASSERT_TRUE(message->m_SecurityLevel.IsSupportedByTerminal());
    ASSERT_TRUE(sheet->SetActivePage(sheet->access));
    EXPECT_EQ(static_cast<DGrLibText*>(sheet->GetEditedObject())->m_No.GetValue(), 77)
        << "the unknown number is stored in the copy";
    Choose(sheet->access, DiaLibTextInput::IDC_NAME, 3);
    EXPECT_EQ(ComboText(sheet->access, DiaLibTextInput::IDC_LEVEL), "3");
    TypeInto(sheet->access, DiaLibTextInput::IDC_END, "40");
    // The object itself refuses a table the library does not hold.
    user_.Answer(IDOK);
    sheet->PressButton(IDOK);
    EXPECT_FALSE(sheet->IsEnded());
    EXPECT_EQ(LastMessage(), "Reference to undefined message library");
    EXPECT_EQ(message->m_No.GetValue(), 12);
    TypeInto(general, Page::IDC_NUMBER, "20");
    sheet->PressButton(IDOK);
    ASSERT_TRUE(sheet->IsEnded());
    EXPECT_EQ(message->m_No.GetValue(), 20);
    EXPECT_EQ(message->m_SecurityLevel.GetValue(), 3u);
    EXPECT_EQ(message->m_EndIndex.GetValue(), 40);
}

TEST_F(GraphicSheetsTest, TheMessagesDataTypeComboJoinsOnlyWhereTheTerminalOffersTheChoice)
{
    for (int download : {0, 1}) {
        SCOPED_TRACE(download);
        ProjectTestTerminal::driverDownload = download;
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_100"));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        auto* sheet = dynamic_cast<DiaGrLibText*>(Open("DiaGrLibText", Add(new DGrLibText)));
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(0));
        EXPECT_EQ(FindControl(sheet->general, DiaGrGeneralPage::IDC_DATATYPE)->isVisible(), download == 1);
        sheet_.reset();
    }
    ProjectTestTerminal::driverDownload = 1;
}

TEST_F(GraphicSheetsTest, TheNumericTableAlignsDirectsAndCalculatesFromItsAccessPage)
{
    auto* table = Add(new DGrNumericTable);
    table->m_Adjust.SetValue(2);
    table->m_Man.SetValue(1);
    table->m_SecurityLevel.SetValue(5);
    table->m_MinValue.SetValue(-50.0);
    table->m_MaxValue.SetValue(150.0);
    auto* sheet = dynamic_cast<DiaGrNumericTable*>(Open("DiaGrNumericTable", table));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    CWnd* general = sheet->general;
    EXPECT_FALSE(Checked(general, 566));
    EXPECT_FALSE(Checked(general, 412)) << "left has no radio";
    Click(general, 566);

    std::string lower, upper;
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaOffsetGainCalc::IDD, IDCANCEL, [&](CDialog& calc) {
        lower = calc.GetDlgItem(CDiaOffsetGainCalc::IDC_PANEL_LOWER)->GetWindowText().c_str();
        upper = calc.GetDlgItem(CDiaOffsetGainCalc::IDC_PANEL_UPPER)->GetWindowText().c_str();
    });
    Click(general, DiaGrGeneralPage::IDC_CALC);
    EXPECT_EQ(lower, "-50");
    EXPECT_EQ(upper, "150");

    ASSERT_TRUE(sheet->SetActivePage(sheet->access));
    CWnd* access = sheet->access;
    ASSERT_TRUE(table->m_SecurityLevel.IsSupportedByTerminal());
    EXPECT_EQ(ComboText(access, DiaInputMini::IDC_LEVEL), "5");
    Click(access, DiaInputMini::IDC_INPUT);
    EXPECT_EQ(ComboText(access, DiaInputMini::IDC_LEVEL), "0");
    EXPECT_EQ(ComboText(access, DiaInputMini::IDC_NAME), Items(access, DiaInputMini::IDC_NAME)[0]);
    Click(access, DiaGrDiagramInput::IDC_HORIZONTAL);
    sheet->PressButton(IDOK);
    ASSERT_TRUE(sheet->IsEnded());
    EXPECT_EQ(table->m_Adjust.GetValue(), 1) << "\"&Right\"";
    EXPECT_EQ(table->m_Man.GetValue(), 0);
    EXPECT_EQ(table->m_SecurityLevel.GetValue(), 0u);
    EXPECT_EQ(table->m_Direction.GetValue(), int(DGrNumericTable::Horizontal));
}

TEST_F(GraphicSheetsTest, TheCommandPromptsKeyTextsFollowTheirSwitch)
{
    auto* prompt = Add(new DGrTCPIPCmdPrompt);
    prompt->m_EnableAccKeys.SetValue(1);
    prompt->m_AccText[1].SetText("ping");
    auto* sheet = dynamic_cast<CDiaGrTCPIPCmdPrompt*>(Open("CDiaGrTCPIPCmdPrompt", prompt));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    using Page = DiaGrTCPIPCmdPromptGeneral;
    CWnd* page = sheet->general;
    Terminal* terminal = GetTerminal();
    ASSERT_NE(terminal, nullptr);
    const bool touch = terminal->HasTouchScreen() != 0;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(std::string(page->GetDlgItem(Page::kKeyLabels[i])->GetWindowText().c_str()),
                  touch ? "&" + n + ":" : "F&" + n + ":");
    }
    std::vector<int> keys(std::begin(Page::kKeyEdits), std::end(Page::kKeyEdits));
    keys.insert(keys.end(), std::begin(Page::kKeyLabels), std::end(Page::kKeyLabels));
    keys.push_back(Page::IDC_KEYS_GROUP);
    for (int id : keys)
        EXPECT_TRUE(Enabled(page, id)) << id;
    Click(page, Page::IDC_ENABLE_KEYS);
    for (int id : keys)
        EXPECT_FALSE(Enabled(page, id)) << id;
    TypeInto(page, 228, "30");
    sheet->PressButton(IDOK);
    ASSERT_TRUE(sheet->IsEnded());
    EXPECT_EQ(prompt->m_EnableAccKeys.GetValue(), 0);
    EXPECT_EQ(prompt->m_Columns.GetValue(), 30);
    EXPECT_EQ(std::string(prompt->m_AccText[1].GetString().c_str()), "ping");
}

TEST_F(GraphicSheetsTest, ShapeAndTextPagesShowTheirFieldsAndRefuseABlankText)
{
    // The rectangle's patterns are the ones its field allows.
    auto* rect = Add(new DGrRectangle);
    auto* rectSheet = dynamic_cast<DiaGrRect*>(Open("DiaGrRect", rect));
    ASSERT_NE(rectSheet, nullptr);
    std::vector<std::string> allowed;
    for (int i = 0; i < rect->m_Pattern.GetItemCount(); ++i)
        if (rect->m_Pattern.IsValidText(rect->m_Pattern.GetItemText(i)))
            allowed.push_back(rect->m_Pattern.GetItemText(i));
    EXPECT_EQ(Items(rectSheet->general, 415), allowed);
    sheet_.reset();

    // Alignment 1 is "&Right"; an emptied text is refused and nothing is
    // written, a text typed again is.
    auto* text = Add(new DGrStaticText);
    text->m_Text.FromString("PUMP");
    text->m_Adjust.SetValue(1);
    auto* sheet = dynamic_cast<DiaGrText*>(Open("DiaGrText", text));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    EXPECT_TRUE(Checked(sheet->general, 566));
    EXPECT_FALSE(Checked(sheet->general, 411));
    TypeInto(sheet->general, 296, "");
    user_.Answer(IDOK);
    sheet->PressButton(IDOK);
    EXPECT_FALSE(sheet->IsEnded());
    EXPECT_EQ(LastMessage(), "Field must not be blank");
    EXPECT_EQ(text->m_Text.GetText(), CString("PUMP"));
    TypeInto(sheet->general, 296, "VALVE");
    sheet->PressButton(IDOK);
    ASSERT_TRUE(sheet->IsEnded());
    EXPECT_EQ(text->m_Text.GetText(), CString("VALVE"));
}

TEST_F(GraphicSheetsTest, ADigitalClockWithoutDateOrTimeTakesNoOperatorInput)
{
    auto* clock = Add(new DGrClockDigital);
    clock->m_Date.SetValue(1);
    clock->m_Time.SetValue(0);
    clock->m_Man.SetValue(1);
    ASSERT_TRUE(clock->m_Man.IsSupportedByTerminal());
    auto* sheet = dynamic_cast<DiaGrClockDigital*>(Open("DiaGrClockDigital", clock));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(sheet->access));
    EXPECT_TRUE(Checked(sheet->access, DiaInputMini::IDC_INPUT));
    EXPECT_TRUE(Enabled(sheet->access, DiaInputMini::IDC_INPUT));
    ASSERT_TRUE(sheet->SetActivePage(0));
    Click(sheet->general, DiaGrClockDigitalGeneral::IDC_DATE);
    ASSERT_TRUE(sheet->SetActivePage(sheet->access));
    EXPECT_FALSE(Checked(sheet->access, DiaInputMini::IDC_INPUT));
    EXPECT_FALSE(Enabled(sheet->access, DiaInputMini::IDC_INPUT));
    ASSERT_TRUE(sheet->SetActivePage(0));
    Click(sheet->general, DiaGrClockDigitalGeneral::IDC_TIME);
    ASSERT_TRUE(sheet->SetActivePage(sheet->access));
    EXPECT_TRUE(Enabled(sheet->access, DiaInputMini::IDC_INPUT)) << "the time brings the input back";
    EXPECT_FALSE(Checked(sheet->access, DiaInputMini::IDC_INPUT));
    sheet->PressButton(IDOK);
    ASSERT_TRUE(sheet->IsEnded());
    EXPECT_EQ(clock->m_Man.GetValue(), 0);
    EXPECT_EQ(clock->m_Time.GetValue(), 1);
}

TEST_F(GraphicSheetsTest, ANewBarGraphTakesItsDefaultSizeAndEqualLimitsAreRefused)
{
    // Up, then right: the terminal's default size of each direction.
    struct Case {
        int direction;
        int width, height;
    };
    for (const Case& c : {Case{1, 45, 100}, Case{3, 120, 35}}) {
        SCOPED_TRACE(c.direction);
        DGrAnaBar bar;
        bar.SetParent(block_);
        bar.m_Direction.SetValue(c.direction);
        bar.SetWidth(10);
        bar.SetHeight(10);
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDOK);
        EXPECT_EQ(RunPropertySheet("DiaGrAnaBar", &bar, 1), 1);
        EXPECT_EQ(bar.GetWidth(), c.width);
        EXPECT_EQ(bar.GetHeight(), c.height);
        bar.SetParent(nullptr);
    }

    auto* bar = Add(new DGrAnaBar);
    bar->m_MinValue.SetValue(0.0);
    bar->m_MaxValue.SetValue(100.0);
    auto* sheet = dynamic_cast<DiaGrAnaBar*>(Open("DiaGrAnaBar", bar));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    TypeInto(sheet->general, DiaGrGeneralPage::IDC_MIN, "100");
    user_.Answer(IDOK);
    sheet->PressButton(IDOK);
    EXPECT_FALSE(sheet->IsEnded());
    EXPECT_EQ(LastMessage(), "Min value cannot be equal to max value");
    EXPECT_EQ(bar->m_MinValue.GetValue(), 0.0) << "nothing written";
}

TEST_F(GraphicSheetsTest, EachSheetAppliesCancelsAndWritesBackWhatTheUserChanged)
{
    // Per kind: a General control the user changes (an edit typed, or a
    // check box clicked when no text is given), the field it edits with
    // the value after the first and after the second change, and whether
    // the sheet has an Access page whose user name is chosen.
    struct Case {
        const char* sheet;
        std::function<DBase*()> make;
        int id;
        const char* first;
        const char* second;
        const char* field;
        const char* applied;
        const char* written;
        bool access;
    };
    const Case cases[] = {
        {"DiaGrAnaBar", [&] { return Add(new DGrAnaBar); }, 225, "250", "300", "MaxValue", "250", "300", false},
        {"DiaGrAnaNumeric", [&] { return Add(new DGrAnaNumeric); }, 222, "6", "7", "Positions", "6", "7", true},
        {"DiaGrAnaSlide", [&] { return Add(new DGrAnaSlide); }, 225, "250", "300", "MaxValue", "250", "300", true},
        {"DiaGrAnaSMeter", [&] { return Add(new DGrAnaSMeter); }, 225, "250", "300", "MaxValue", "250", "300", false},
        {"DiaGrAnaVU", [&] { return Add(new DGrAnaVU); }, 225, "250", "300", "MaxValue", "250", "300", false},
        {"DiaGrArc", [&] { return Add(new DGrArc); }, 223, "10", "20", "StartAngle", "10", "20", false},
        {"DiaGrAscii", [&] { return Add(new DGrAscii); }, 222, "10", "12", "Positions", "10", "12", true},
        {"DiaGrClockAnalog", [&] { return Add(new DGrClockAnalog); }, 396, nullptr, nullptr, "Seconds", "?", "?",
         false},
        {"DiaGrClockDigital", [&] { return Add(new DGrClockDigital); }, 345, nullptr, nullptr, "Weekday", "?", "?",
         true},
        {"DiaGrDigText", [&] { return Add(new DGrDigText); }, 343, "OFF", "SHUT", "TextOff", "OFF", "SHUT", true},
        {"DiaGrEllipse", [&] { return Add(new DGrEllipse); }, 222, "2", "3", "LineWidth", "2", "3", false},
        {"DiaGrKeyBox", [&] { return Add(new DGrKeyBox); }, 625, "3", "4", "Positions", "3", "4", false},
        {"DiaGrLine", [&] { return Add(new DGrLine); }, 222, "2", "3", "LineWidth", "2", "3", false},
        {"DiaGrNumericTable", [&] { return Add(new DGrNumericTable); }, 228, "3", "4", "Columns", "3", "4", true},
        {"DiaGrRect", [&] { return Add(new DGrRectangle); }, 222, "2", "3", "LineWidth", "2", "3", false},
        {"DiaGrText", [&] { return Add(new DGrStaticText); }, 296, "IN", "OUT", "Text", "IN", "OUT", false},
        {"CDiaGrTCPIPCmdPrompt", [&] { return Add(new DGrTCPIPCmdPrompt); }, 228, "30", "40", "Columns", "30", "40",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        DBase* object = c.make();
        DDataField* field = object->FindField(c.field);
        ASSERT_NE(field, nullptr);
        DDataField* level = object->FindField("SecurityLevel");
        const std::string before = field->GetText().c_str();
        const std::string levelBefore = level ? level->GetText().c_str() : "";
        auto change = [&](CDialog& d, const char* text) {
            auto& sheet = static_cast<CPropertySheetGeneral&>(d);
            ASSERT_TRUE(sheet.SetActivePage(0));
            CWnd* general = sheet.GetPage(0);
            if (text)
                TypeInto(general, c.id, text);
            else
                Click(general, c.id);
            if (c.access && level && level->IsSupportedByTerminal()) {
                for (int i = 0; i < sheet.GetPageCount(); ++i)
                    if (sheet.GetPage(i)->GetCaption() == CString("Access"))
                        ASSERT_TRUE(sheet.SetActivePage(i));
                CWnd* access = sheet.GetActivePage();
                if (Enabled(access, DiaInputMini::IDC_NAME))
                    Choose(access, DiaInputMini::IDC_NAME, 3);
            }
        };
        std::string applied;
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
            change(d, c.first);
            static_cast<CPropertySheet&>(d).PressButton(ID_APPLY_NOW);
            applied = field->GetText().c_str();
            change(d, c.second);
        });
        EXPECT_EQ(object->EditProperties(0), 0);
        const std::string afterCancel = field->GetText().c_str();
        EXPECT_NE(applied, before) << "Apply writes the change";
        EXPECT_EQ(afterCancel, applied) << "Cancel keeps what Apply wrote";
        if (c.first)
            EXPECT_EQ(applied, c.applied);
        dialogs.Expect(0, IDOK, [&](CDialog& d) { change(d, c.second); });
        EXPECT_EQ(object->EditProperties(0), 1);
        if (c.first)
            EXPECT_EQ(std::string(field->GetText().c_str()), c.written);
        else
            EXPECT_EQ(std::string(field->GetText().c_str()), before) << "clicked twice";
        // Without operator input the level stays as it was.
        if (level)
            EXPECT_EQ(std::string(level->GetText().c_str()), levelBefore);
    }
}

// Return where the user types it: on a property sheet it commits the
// sheet; on the box that refuses a value it closes that box, once, and the
// sheet stays with the focus on the refused field.
TEST_F(GraphicSheetsTest, OneReturnClosesTheBoxAndTheSheetKeepsTheRefusedField)
{
    // Each way a sheet refuses a value: a page's own check, a binding's
    // range, a blank text, the object's check of two fields, the I/O group.
    struct Case {
        const char* sheet;
        std::function<DBase*()> make;
        std::function<CWnd*(CPropertySheetGeneral&)> field;
        const char* text;
    };
    auto onFirstPage = [](int id) {
        return [id](CPropertySheetGeneral& sheet) { return sheet.GetPage(0)->GetDlgItem(id); };
    };
    const Case cases[] = {
        {"DiaGrKeyBox", [&] { return Add(new DGrKeyBox); }, onFirstPage(625), "9"},
        {"DiaGrNumericTable", [&] { return Add(new DGrNumericTable); }, AddressEdit, "Q77"},
        {"DiaGrAnaNumeric", [&] { return Add(new DGrAnaNumeric); }, AddressEdit, "XYZ"},
        {"DiaGrText", [&] { return Add(new DGrStaticText); }, onFirstPage(296), ""},
        {"DiaGrAnaBar",
         [&] {
             auto* bar = Add(new DGrAnaBar);
             bar->m_MinValue.SetValue(0.0);
             bar->m_MaxValue.SetValue(100.0);
             return bar;
         },
         onFirstPage(DiaGrGeneralPage::IDC_MIN), "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        CPropertySheetGeneral* sheet = Open(c.sheet, c.make());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(0));
        CWnd* field = c.field(*sheet);
        ASSERT_NE(field, nullptr);
        CWnd* page = field->GetParent();
        const int id = field->GetDlgCtrlID();
        TypeInto(page, id, c.text);
        {
            MessageBoxesAnsweredByReturn boxes;
            PressEnterIn(page, id);
            EXPECT_EQ(boxes.Shown(), 1) << "one box tells the refusal";
            EXPECT_EQ(boxes.LeftOpen(), 0) << "its Return closes it";
        }
        EXPECT_FALSE(sheet->IsEnded());
        EXPECT_EQ(FocusedControlId(), id) << "the refused field has the focus";
        sheet_.reset();
    }
}

// Return in the calculator that the numeric table's General page opens is
// the calculator's: it closes the calculator, and the sheet stays open.
// Return in the calculator that the numeric table's General page opens is
// the calculator's: it closes the calculator, and the sheet stays open.
TEST_F(GraphicSheetsTest, ReturnInADialogOverASheetIsTheDialogs)
{
    auto* numeric = Add(new DGrAnaNumeric);
    CPropertySheetGeneral* sheet = Open("DiaGrAnaNumeric", numeric);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    bool calculatorEnded = false;
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaOffsetGainCalc::IDD, IDCANCEL, [&](CDialog& calc) {
        ActivateDialog(&calc);
        // A dialog shares the activation of the window under it: wait for
        // its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == WidgetOf(&calc); }));
        PressEnterIn(&calc, CDiaOffsetGainCalc::IDC_CONTROLLER_LOWER);
        calculatorEnded = calc.IsEnded();
        EXPECT_FALSE(sheet->IsEnded()) << "the calculator's Return reached the sheet";
    });
    auto* button = qobject_cast<QAbstractButton*>(FindControl(sheet->GetPage(0), DiaGrGeneralPage::IDC_CALC));
    ASSERT_NE(button, nullptr);
    button->click();
    PumpWindowMessages();
    EXPECT_TRUE(calculatorEnded);
    EXPECT_FALSE(sheet->IsEnded());
}
