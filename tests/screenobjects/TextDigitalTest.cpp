/*
 * Tests the digital text and the multiple choice: their lengths, the encoder's checks, their
 * order, the project-file and binary forms, the printouts and the property sheet. A choice picks
 * its text either by three bits or by the value of one word, and the current terminal's encoder
 * decides which. That variant governs which signals are kept on reading and how the rows are
 * printed, so a project with the right options must exist before an object is read, checked or
 * printed.
 */
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOTxDigText.h"
#include "encoders/TOTxMultipleChoice.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DProject.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestTextIndex.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pairs the encoder's code with the keyword of the field it blames. The pointer starts as null, so
// an empty keyword means that no field was named.
template <class Encoder, class Object>
std::pair<int, std::string> textDigitalChecked(Encoder* encoder, Object& object)
{
    DDataField* field = nullptr;
    const int code = encoder->Verify(&object, field);
    return {code, field ? field->GetKeyword() : ""};
}

// The choice's answer, with the item of the field it names.
std::pair<int, std::string> checkedChoice(TOTxMultipleChoice* encoder, DTxMultipleChoice& o)
{
    DDataField* field = nullptr;
    const int code = encoder->Verify(&o, field);
    // All items of one array share a keyword, so the index is found by comparing addresses: a
    // pointer to m_Text[7] turns "Text" into "Text_7".
    std::string key = field ? field->GetKeyword() : "";
    // The loop runs to kChoices, but m_IO has only kSignals items, so the bound on i must be
    // tested before m_IO[i] is touched.
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i)
        if (field == &o.m_Text[i] || field == &o.m_Man[i] || (i < DTxMultipleChoice::kSignals && field == &o.m_IO[i]))
            key += "_" + std::to_string(i);
    return {code, key};
}

// Wraps the lines in a section and moves the archive inside it before ReadText is called. The
// lines must end with a newline, or the closing [End] would be glued to the last value.
void textDigitalReadSection(DBase& object, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[Section]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    object.ReadText(ar);
}

} // namespace

TEST(TextDigitalTest, DigitalTextTakesItsLongerTextAndNeedsOne)
{
    TextObjectProject project;
    TOTxDigText* encoder = GetCurrentTxDigTextEncoder();
    ASSERT_TRUE(encoder);
    DTxDigText o;
    // Both texts are empty, yet the object keeps one cell.
    EXPECT_EQ(o.GetLength(), 1u);
    SetAddress(o.m_IO, "M4");
    // An address alone is not enough. With neither text set the encoder blames TextOn, although
    // either text would do.
    EXPECT_EQ(textDigitalChecked(encoder, o), std::make_pair(3, std::string("TextOn")));
    EXPECT_EQ(o.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), 3);

    o.m_TextOn.SetText("RUN", 1);
    EXPECT_EQ(o.GetLength(), 3u);
    EXPECT_EQ(textDigitalChecked(encoder, o).first, 0);
    o.m_TextOff.SetText("STOPPED", 1);
    // The longer text sets the length: STOPPED has 7 characters, RUN has 3.
    EXPECT_EQ(o.GetLength(), 7u);
    EXPECT_TRUE(o.m_TextOff.IsValid());

    // Eight characters, one more than the longest text accepted above. SetText takes it and marks
    // the field as invalid instead of cutting it.
    o.m_TextOff.SetText("STOPPED!", 1);
    EXPECT_FALSE(o.m_TextOff.IsValid());
    EXPECT_EQ(textDigitalChecked(encoder, o), std::make_pair(kErrStringTooLong, std::string("TextOff")));
    o.m_TextOff.SetText("A\tB", 1);
    EXPECT_EQ(textDigitalChecked(encoder, o), std::make_pair(kErrInvalidCharacter, std::string("TextOff")));
    // The text is made good again so that the only thing left to refuse is D4, a word address
    // where a bit is needed.
    o.m_TextOff.SetText("OFF", 1);
    SetAddress(o.m_IO, "D4");
    EXPECT_EQ(textDigitalChecked(encoder, o), std::make_pair(kErrIONotBit, std::string("IO")));
}

TEST(TextDigitalTest, DigitalTextOrderAndPrintOut)
{
    TextObjectProject project;
    DTxDigText a, b;
    // The on text is compared first, and ON sorts before ONE because it is the beginning of it.
    a.m_TextOn.SetText("ON", 1);
    b.m_TextOn.SetText("ONE", 1);
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_TRUE(b.IsGreater(a));
    // With equal on texts the off text decides: empty comes before A.
    b.m_TextOn.SetText("ON", 1);
    b.m_TextOff.SetText("A", 1);
    EXPECT_TRUE(a.IsLess(b));
    a.m_TextOff.SetText("A", 1);
    // Both texts are now equal, so the maneuverable flag is the last to decide, 0 before 1.
    b.m_Man.SetValue(1);
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));

    LinePrinter compact(1);
    ASSERT_TRUE(b.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    // Each text is set to the right in eight cells, so A follows seven spaces and ON follows six.
    // The off text stands under 0, the on text under 1.
    EXPECT_NE(compact.lines[0].find("0[       A] 1[      ON] 1MAN"), std::string::npos) << compact.lines[0];
}

TEST(TextDigitalTest, MultipleChoiceChecksEveryChoice)
{
    TextObjectProject project;
    TOTxMultipleChoice* encoder = GetCurrentTxMultipleChoiceEncoder();
    ASSERT_TRUE(encoder);
    DTxMultipleChoice o;
    EXPECT_EQ(o.GetLength(), 1u);
    // With no text at all the first item is blamed.
    EXPECT_EQ(checkedChoice(encoder, o), std::make_pair(3, std::string("Text_0")));
    // One text is enough, whichever item holds it; here only the seventh is filled, and it also
    // gives the length of 5.
    o.m_Text[6].SetText("FIVE5", 1);
    EXPECT_EQ(o.GetLength(), 5u);
    EXPECT_EQ(checkedChoice(encoder, o).first, 0);
    o.m_Text[7].SetText("EIGHT888", 1);
    EXPECT_EQ(checkedChoice(encoder, o), std::make_pair(kErrStringTooLong, std::string("Text_7")));
    // Item 7 may be emptied again because item 6 still holds a text, which leaves the word address
    // D1 as the only fault.
    o.m_Text[7].SetText("", 1);
    SetAddress(o.m_IO[2], "D1");
    EXPECT_EQ(checkedChoice(encoder, o), std::make_pair(kErrIONotBit, std::string("IO_2")));
}

TEST(TextDigitalTest, ChoiceItemsAreInterleavedInTheFile)
{
    TextObjectProject project;
    DTxMultipleChoice o;
    SetAddress(o.m_IO[0], "M1");
    o.m_Text[0].SetText("LOW", 1);
    o.m_Man[0].SetValue(1);
    o.m_Text[1].SetText("HIGH", 1);
    TextArchive ar;
    ar.OpenMemory();
    ASSERT_TRUE(o.WriteFields(ar));
    ar.Close();
    const std::string text = ar.GetWrittenText();
    const size_t io = text.find("IO_0=M1"), t0 = text.find("Text_0=LOW"), m0 = text.find("Man_0=TRUE"),
                 t1 = text.find("Text_1=HIGH"), m1 = text.find("Man_1=FALSE");
    // Checking m1 alone is enough. npos is the largest size_t, so if an earlier entry were
    // missing, the comparison with its successor below would fail.
    ASSERT_NE(m1, std::string::npos) << text;
    EXPECT_LT(io, t0);
    EXPECT_LT(t0, m0);
    EXPECT_LT(m0, t1);
    EXPECT_LT(t1, m1);
    // On this terminal the security level is not written at all.
    EXPECT_EQ(text.find("SecurityLevel"), std::string::npos) << text;
}

TEST(TextDigitalTest, TheValueVariantKeepsItsSecondAndThirdSignalEmpty)
{
    TextObjectTerminal::Options options;
    options.valueChoice = true;
    TextObjectProject project(options);
    DTxMultipleChoice o;
    EXPECT_TRUE(o.IsAnalogVariant());
    // All three signals are in the lines, but one word selects the text in this variant, so only
    // IO_0 is kept.
    textDigitalReadSection(o, "IO_0=D7\nIO_1=M5\nIO_2=M6\nText_0=A\n");
    EXPECT_EQ(std::string(o.m_IO[0].GetAddress().c_str()), "D7");
    EXPECT_TRUE(o.m_IO[1].IsEmpty());
    EXPECT_TRUE(o.m_IO[2].IsEmpty());

    // Also after the binary form.
    DTxMultipleChoice digital;
    // The second signal is set directly on the field, not through ReadText, so the emptying
    // checked below has to come from the way through Serialize.
    SetAddress(digital.m_IO[1], "M5");
    CMemFile file;
    {
        // The inner scope ends the storing archive before the file is rewound and read.
        CArchive out(&file, CArchive::store);
        digital.Serialize(out);
    }
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    DTxMultipleChoice loaded;
    loaded.Serialize(in);
    EXPECT_TRUE(loaded.m_IO[1].IsEmpty());
}

TEST(TextDigitalTest, TheModelsEncoderChoosesTheVariant)
{
    // The later K700 models select by one word though their security
    // level does not apply.
    const struct {
        const char* encoder;
        bool value;
    } cases[] = {
        {"TOTxMultipleChoice_K700", false},
        {"TOTxMultipleChoice_K300", true},
        {"TOTxMultipleChoice_K700_200", true},
    };
    for (const auto& c : cases) {
        // Each case gets a project of its own, so the encoder class set on one terminal does not
        // carry over. It is set before the object is asked for its variant.
        TextObjectProject project;
        static_cast<TestTerminal*>(project.Get()->GetTerminal())
            ->SetEncoderClass(Terminal::ENC_TxMultipleChoice, c.encoder);
        DTxMultipleChoice o;
        EXPECT_EQ(o.IsAnalogVariant(), c.value) << c.encoder;
        // The same lines for every case: M5 survives where bits select the text and is dropped
        // where a word does.
        textDigitalReadSection(o, "IO_0=D7\nIO_1=M5\n");
        EXPECT_EQ(o.m_IO[1].IsEmpty(), c.value) << c.encoder;
    }
}

TEST(TextDigitalTest, ChoicePrintOutsShowTheSelectingBits)
{
    // The object is filled before any project exists and then printed under two of them, so the
    // form of its rows follows the model that is current while printing.
    DTxMultipleChoice o;
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i)
        o.m_Text[i].SetText(CString("C") + CString(std::to_string(i)), 1);
    o.m_Man[5].SetValue(1);
    {
        TextObjectProject project;
        LinePrinter compact(1);
        ASSERT_TRUE(o.PrintContents(&compact, nullptr, nullptr));
        // The bits stand highest first: item 5 is 4 + 1, printed as 1 0 1, and item 3 is 2 + 1,
        // printed as 0 1 1.
        EXPECT_TRUE(compact.Has("\t\t\t\t1 0 1\tC5\tMAN")) << ::testing::PrintToString(compact.lines);
        EXPECT_TRUE(compact.Has("\t\t\t\t0 1 1\tC3\t")) << ::testing::PrintToString(compact.lines);

        LinePrinter detailed;
        ASSERT_TRUE(o.PrintContents(&detailed, nullptr, nullptr));
        EXPECT_TRUE(detailed.Has("\tDIGITAL SIGNAL\tTEXT\tMANEUVERABLE")) << ::testing::PrintToString(detailed.lines);
        EXPECT_TRUE(detailed.Has("\t   1 0 1\tC5\tYES")) << ::testing::PrintToString(detailed.lines);
    }
    TextObjectTerminal::Options options;
    options.valueChoice = true;
    // The bit-selecting project has ended with its scope, so this one is current, and the same
    // item 5 is now printed under its plain number.
    TextObjectProject valueModel(options);
    LinePrinter value(1);
    ASSERT_TRUE(o.PrintContents(&value, nullptr, nullptr));
    EXPECT_TRUE(value.Has("\t\t\t\t5\tC5\tMAN")) << ::testing::PrintToString(value.lines);
}

// With a language of Unicode texts current, the text objects print their
// texts, full and in the list, and never the library numbers that stand
// for them in 8 bits; both variants of the multiple choice.
TEST(TextDigitalTest, PrintOutsShowUnicodeTextsAndNoLibraryNumbers)
{
    for (bool valueChoice : {false, true}) {
        SCOPED_TRACE(valueChoice);
        TextObjectTerminal::Options options;
        options.valueChoice = valueChoice;
        TextObjectProject project(options);
        TestTextIndex texts;
        texts.unicodeTexts = 1;
        texts.languages[0].unicode = 1;
        DTxDigText digital;
        digital.m_TextOn.SetWText(CStringW(u"Ανοιχτό"), 0);
        digital.m_TextOff.SetWText(CStringW(u"Κλειστό"), 0);
        DTxMultipleChoice choice;
        choice.m_Text[5].SetWText(CStringW(u"Γρήγορα"), 0);
        // Guards the search for "@" at the end: it proves something only if the 8-bit text really
        // holds a library number.
        ASSERT_EQ(std::string(choice.m_Text[5].GetText().c_str()).substr(0, 1), "@") << "8 bits, a library number";
        for (int compact : {0, 1}) {
            SCOPED_TRACE(compact);
            LinePrinter printer(compact);
            ASSERT_TRUE(digital.PrintContents(&printer, nullptr, nullptr));
            ASSERT_TRUE(choice.PrintContents(&printer, nullptr, nullptr));
            // The lines are joined because the two forms may place a text on different lines.
            std::string all;
            for (const std::string& line : printer.lines)
                all += line + "\n";
            for (const char* shown : {"Ανοιχτό", "Κλειστό", "Γρήγορα"})
                EXPECT_NE(all.find(shown), std::string::npos) << shown << "\n" << all;
            EXPECT_EQ(all.find('@'), std::string::npos) << all;
        }
    }
}

TEST(TextDigitalTest, ShortChoiceTextsHaveNoSheet)
{
    TextObjectProject project; // choice texts of 7 characters
    // Static so that the lambda can use it without a capture; a lambda with a capture could not be
    // passed as a plain function.
    static int opened;
    opened = 0; // on every run, repeats in one process included
    ObjectSheetRunner previous = SetObjectSheetRunner([](const char*, DBase*, int) -> int { return ++opened; });
    DTxMultipleChoice o;
    // For the choice no sheet is opened and the answer is 0. The digital text below does open one,
    // and the runner's first answer, 1, is passed back.
    EXPECT_EQ(o.EditProperties(0), 0);
    EXPECT_EQ(opened, 0);
    DTxDigText digital;
    EXPECT_EQ(digital.EditProperties(0), 1);
    EXPECT_EQ(opened, 1);
    // The runner is shared by the whole process, so the earlier one is put back for the tests that
    // follow.
    SetObjectSheetRunner(previous);
}
