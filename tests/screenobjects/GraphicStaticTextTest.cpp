/*
 * Checks a static text object under several terminal families: continuing a series of texts,
 * verification, character counts, defaults, transfer records and a change of terminal. Each test
 * constructs a GraphicProject before its texts, because a text's defaults, supported fields and
 * length limits depend on the family in force. The expectations then compare values the object
 * computes, the lines it writes and the records it sends or receives.
 */
#include "screenobjects/DGrStaticText.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrStaticText.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

GraphicTerminal::Options graphicStaticTextFamily(const char* name)
{
    GraphicTerminal::Options o;
    o.family = name;
    return o;
}

// Callers give x because the series tests continue the distance between two texts; y has a default
// since those tests do not check it.
std::unique_ptr<DGrStaticText> textAt(const char* text, int x, int y = 10)
{
    auto t = std::make_unique<DGrStaticText>();
    t->m_Text.SetText(CString(text), 0);
    t->SetX(x);
    t->SetY(y);
    return t;
}

std::string textOf(const DGrStaticText& t) { return t.m_Text.GetText().c_str(); }

} // namespace

// The next text keeps the shared prefix and adds the difference of the two trailing numbers to the
// second one: 10 and 20 differ by 10 and give 30. The position continues in the same way, from x
// 10 and 30 to 50.
TEST(GraphicStaticTextTest, SeriesCountOnTheTrailingNumber)
{
    struct Case {
        const char* previous;
        const char* current;
        const char* next; // null: no series
    };
    GraphicProject project;
    for (const Case& c : {Case{"Pump 1", "Pump 2", "Pump 3"}, Case{"Valve 09", "Valve 10", "Valve 11"},
                          Case{"Line 01", "Line 02", "Line 3"}, Case{"10", "20", "30"}, Case{"A-2", "A-1", "A0"},
                          Case{"In 1", "Out 2", nullptr}, Case{"Tank", "Tank", "Tank"}, Case{"Tank", "Tank1", "Tank"},
                          Case{"N2147483647", "N2147483646", "N2147483645"}, Case{"N-2147483648", "N0", "N2147483648"},
                          Case{"N2147483648", "N2147483649", nullptr}, Case{"N1", "N99999999999999999999", nullptr}}) {
        auto previous = textAt(c.previous, 10);
        auto current = textAt(c.current, 30);
        // Both flags start out true, so the checks for false show that the call writes them
        // instead of leaving them alone.
        bool reserved = true, clamped = true;
        std::unique_ptr<DGrObject> next(current->CreateNextInSeries(previous.get(), current.get(), reserved, clamped));
        EXPECT_FALSE(reserved);
        // Without a series only reserved is checked, as there is no object whose position could
        // have been clamped.
        if (!c.next) {
            EXPECT_EQ(next, nullptr) << c.previous << " " << c.current;
            continue;
        }
        auto* text = dynamic_cast<DGrStaticText*>(next.get());
        ASSERT_TRUE(text) << c.previous << " " << c.current;
        EXPECT_EQ(textOf(*text), c.next);
        EXPECT_EQ(text->GetX(), 50);
        EXPECT_FALSE(clamped);
    }
}

TEST(GraphicStaticTextTest, SeriesStaysOnePixelInsideTheRightEdge)
{
    GraphicProject project;
    // The step of 40 would put the next text at x 330, beyond the 320 pixel display. It is moved
    // back to 307, where its 12 pixels cover 307 to 318 and column 319 stays free; clamped reports
    // the move.
    auto previous = textAt("A1", 250);
    auto current = textAt("A2", 290);
    bool reserved = false, clamped = false;
    std::unique_ptr<DGrObject> next(current->CreateNextInSeries(previous.get(), current.get(), reserved, clamped));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetX(), 320 - 12 - 1); // "A3" in the 6x8 font is 12 pixels wide
    EXPECT_TRUE(clamped);

    // Only static texts make a text series.
    DGrStaticText other;
    EXPECT_EQ(other.CreateNextInSeries(nullptr, current.get(), reserved, clamped), nullptr);
}

// Both texts refer to entries of a shared index. If the new text kept entry 5 from the copy,
// counting on to Pump 3 would also change what current shows, so it has to leave that entry before
// its text is set.
TEST(GraphicStaticTextTest, SeriesGivesASharedLibraryTextAnEntryOfItsOwn)
{
    GraphicProject project;
    TestTextIndex index; // copies keep the entry they refer to
    index.Put(4, "Pump 1");
    index.Put(5, "Pump 2");
    DGrStaticText previous, current;
    previous.m_Text.ParseIndexText("@4");
    current.m_Text.ParseIndexText("@5");
    bool reserved = false, clamped = false;
    std::unique_ptr<DGrObject> next(current.CreateNextInSeries(&previous, &current, reserved, clamped));
    auto* text = dynamic_cast<DGrStaticText*>(next.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(textOf(*text), "Pump 3");
    EXPECT_EQ(std::string(index.TextOf(5).c_str()), "Pump 2");
    EXPECT_EQ(textOf(current), "Pump 2");
    EXPECT_NE(text->m_Text.GetLibIndex(), 5u);
}

TEST(GraphicStaticTextTest, TheCheckFindsTheTextOrItsColour)
{
    struct Case {
        const char* family;
        const char* text;
        int frame;
        int color;
        int code;
        const char* field;
    };
    // The cases hold only c_str pointers, so the strings must outlive the loop. Their lengths sit
    // close to the limits: 63 characters fit _K700_610 without a frame, but not with one, which
    // leaves room for 62.
    const std::string long63(63, 'x'), long65(65, 'x'), long47(47, 'x');
    for (const Case& c : {Case{"_K700", "Level", 0, 4, 0, nullptr}, Case{"_K700", "", 0, 4, kErrFieldBlank, "Text"},
                          Case{"_K700", "A\tB", 0, 4, kErrInvalidCharacter, "Text"},
                          Case{"_K700", long65.c_str(), 0, 4, kErrStringTooLong, "Text"},
                          Case{"_K300", long47.c_str(), 0, 4, kErrStringTooLong, "Text"},
                          Case{"_K700_610", long63.c_str(), 1, 4, kErrStringTooLong, "Text"},
                          Case{"_K700_610", long63.c_str(), 0, 4, 0, nullptr},
                          Case{"_K700", "Level", 0, 16, kErrIllegalColor, "TextColor"},
                          Case{"", "Level", 0, 16, 0, nullptr}}) { // no text colour on the base
        GraphicProject project(graphicStaticTextFamily(c.family));
        DGrStaticText text;
        text.m_Text.SetText(CString(c.text), 0);
        text.m_Frame.SetValue(c.frame);
        text.m_TextColor.SetValue(c.color);
        const DDataField* field = nullptr;
        EXPECT_EQ(GetCurrentStaticTextEncoder()->Verify(&text, field), c.code) << c.family << " " << c.text;
        // Both sides are null when no field is at fault, and EXPECT_STREQ treats two null pointers
        // as equal.
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.family << " " << c.text;
        // The object's own Verify answers the other way round from the encoder: 1 means valid, 0
        // means an error was found.
        EXPECT_EQ(text.Verify(nullptr), c.code ? 0 : 1);
    }
}

TEST(GraphicStaticTextTest, CharacterCountCoversPropertyTextsAndTheFrame)
{
    GraphicProject project(graphicStaticTextFamily("_K700_610"));
    DGrStaticText text;
    text.m_Text.SetText(CString("A"), 0);
    EXPECT_EQ(text.GetCharCount(), 1);

    // The count is the longest of the object's own text and the texts its properties can show
    // instead: A has 1 character, Off has 3 and Running has 7, so 7 wins. The analog property's
    // length of 30 must not count, or the result would be 30.
    auto* dynamics = new DFuncContainer;
    text.SetDynamics(dynamics);
    auto* digital = new DDigProp;
    digital->m_PropertyName.SetText("TEXT");
    digital->m_OffValue.SetText("Off");
    digital->m_OnValue.SetText("Running");
    dynamics->AddTail(digital);
    auto* analog = new DAnaProp; // no address: no text
    analog->m_PropertyName.SetText("TEXT");
    analog->m_Length.SetValue(30);
    dynamics->AddTail(analog);
    EXPECT_EQ(text.GetLongestPropertyText(), 7);
    EXPECT_EQ(text.GetCharCount(), 7);

    text.m_Text.SetText(CString(std::string(70, 'x').c_str()), 0);
    EXPECT_EQ(text.GetCharCount(), 64); // the encoder's limit
    text.m_Frame.SetValue(1);
    EXPECT_EQ(text.GetCharCount(), 62); // 320 / 5 - 2
    EXPECT_EQ(text.GetAlignedCharCount(), 62);
}

TEST(GraphicStaticTextTest, FamiliesDecideFieldsDefaultsAndLimits)
{
    {
        // Each family has its own block, so its project is destroyed before the next one is
        // constructed.
        GraphicProject project(graphicStaticTextFamily(""));
        DGrStaticText text;
        text.m_Text.SetText(CString("Hello"), 0);
        // A value in an unsupported field stays out of the written text: Frame is 1 here, yet no
        // Frame line may appear.
        text.m_Frame.SetValue(1);
        const std::string lines = WrittenFields(text);
        EXPECT_TRUE(Contains(lines, "\nText=Hello\n"));
        for (const char* key : {"TextColor=", "Adjust=", "Frame=", "BgColor="})
            EXPECT_FALSE(Contains(lines, key)) << key;
        EXPECT_EQ(text.GetMaxTextLength(), 40); // the display's columns
        EXPECT_EQ(text.GetAlignedCharCount(), 0);
    }
    {
        GraphicProject project(graphicStaticTextFamily("_K700"));
        DGrStaticText text;
        EXPECT_EQ(text.m_TextColor.GetValue(), 4);
        EXPECT_EQ(text.m_BgColor.GetValue(), 9);
        EXPECT_EQ(std::string(text.m_Font.GetSizeText().c_str()), "6x8");
        EXPECT_EQ(text.GetMaxTextLength(), 53); // 320 pixels of 6-pixel cells
        // An unsupported field still has a value, here the default 9 checked above, so the value
        // alone does not tell whether the terminal uses it.
        EXPECT_EQ(text.m_BgColor.IsSupportedByTerminal(), 0);
    }
    {
        GraphicProject project(graphicStaticTextFamily("_K700_610"));
        DGrStaticText text;
        text.m_Text.SetText(CString("Hello"), 0);
        const std::string lines = WrittenFields(text);
        for (const char* key : {"\nText=Hello\n", "TextColor=4", "Adjust=Left", "Frame=FALSE", "BgColor=9"})
            EXPECT_TRUE(Contains(lines, key)) << key;
    }
    {
        GraphicProject project(graphicStaticTextFamily("_K300_610"));
        DGrStaticText text;
        EXPECT_EQ(text.m_Frame.IsSupportedByTerminal(), 1);
        EXPECT_EQ(text.m_BgColor.IsSupportedByTerminal(), 0);
    }
}

TEST(GraphicStaticTextTest, RecordsOfTheFamilies)
{
    {
        GraphicProject project(graphicStaticTextFamily("_K700_610"));
        DGrStaticText text;
        text.m_Text.SetText(CString("Tank"), 0);
        text.SetX(10);
        text.SetY(20);
        text.m_Adjust.SetValue(DFTextAdjust::Center);
        text.m_Frame.SetValue(1);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(text.Download(&m), 1);
        EXPECT_EQ(SentText(m), "10\n20\nTank\n1\n9\n4\n0\n1\n1\n4\n");

        // The reply has nine values where ten were sent, and the shorter record is accepted. An
        // empty value leaves its field as constructed, so the background stays 9 just as y stays
        // 0, while font number 2 selects 8x8.
        ASSERT_TRUE(ReceiveText(m, "7\n\nPump\n2\n\n\n0\n2\n\n"));
        DGrStaticText back;
        ASSERT_EQ(back.Upload(&m), 1);
        EXPECT_EQ(back.GetX(), 7);
        EXPECT_EQ(back.GetY(), 0); // empty: kept
        EXPECT_EQ(textOf(back), "Pump");
        EXPECT_EQ(std::string(back.m_Font.GetSizeText().c_str()), "8x8");
        EXPECT_EQ(back.m_BgColor.GetValue(), 9);
        EXPECT_EQ(back.m_Adjust.GetValue(), DFTextAdjust::Right);
    }
    {
        GraphicProject project(graphicStaticTextFamily("_K300"));
        DGrStaticText text;
        text.m_Text.SetText(CString("Tank"), 0);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(text.Download(&m), 1);
        EXPECT_EQ(SentText(m), "0\n0\nTank\n1\n0\n"); // no colours
    }
    {
        // The older record gives the font as its fourth or fifth number.
        GraphicProject project(graphicStaticTextFamily(""));
        // A nonzero fourth value is taken as the font; a fourth value of 0 sends the reader on to
        // the fifth. Both records therefore end at font number 3.
        for (const char* record : {"1\n2\nA\n3\n", "1\n2\nA\n0\n3\n"}) {
            TransferMessage m;
            ASSERT_TRUE(ReceiveText(m, record));
            DGrStaticText back;
            ASSERT_EQ(back.Upload(&m), 1);
            EXPECT_EQ(std::string(back.m_Font.GetSizeText().c_str()), "8x16") << record;
        }
    }
}

TEST(GraphicStaticTextTest, ATerminalChangeResetsWhatTheNewModelLacks)
{
    GraphicProject project(graphicStaticTextFamily(""));
    // The options are static, so they are changed only after the project has been set up for the
    // base family. The terminal constructed next gets the old family and serves as the model being
    // converted from.
    GraphicTerminal::options = graphicStaticTextFamily("_K700_610");
    GraphicTerminal before;
    SetConversionTerminal(&before);
    DGrStaticText text;
    text.m_Text.SetText(CString("Level"), 0);
    text.m_Frame.SetValue(1);
    text.m_Adjust.SetValue(DFTextAdjust::Center);
    text.m_BgColor.SetValue(5);
    // With 0 the call only reports that something would change and leaves the fields alone; with 1
    // it resets them. It returns 1 in both cases.
    EXPECT_EQ(text.RemoveUnsupported(0), 1); // would change
    EXPECT_EQ(text.m_Frame.GetValue(), 1);
    EXPECT_EQ(text.RemoveUnsupported(1), 1);
    EXPECT_EQ(text.m_Frame.GetValue(), 0);
    EXPECT_EQ(text.m_Adjust.GetValue(), DFTextAdjust::Left);
    EXPECT_EQ(text.m_BgColor.GetValue(), 0);
    EXPECT_EQ(textOf(text), "Level");
    // The conversion terminal is a local of this test, so it is deregistered before it goes out of
    // scope.
    SetConversionTerminal(nullptr);
}
