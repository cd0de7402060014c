/*
 * Exercises an alarm's text from project file to print-out: reading and writing sections, the
 * encoder's checks, drawing the text, cursor and clip editing, and the printed lines. Apart from
 * the character check, the tests build a TextObjectProject before the alarm, because its options
 * decide how long the text may be and whether conditions exist. Alarms are filled with text
 * objects placed by column, and the results are compared as drawn strings, where a number shows as
 * # followed by dashes. Code pages, the sheet runner and the verifying state are shared by the
 * whole process, so the order of setting them around a test matters.
 */
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOAlarm.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "project/DAlarm.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestTextIndex.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The width of 38 is repeated in shown() and in the capacity and too-long checks, so a change here
// has to be made there too. Conditions are off unless a test asks for them.
TextObjectTerminal::Options alarmModel(bool conditions = false)
{
    TextObjectTerminal::Options options;
    options.alarmTextLength = 38;
    options.alarmConditions = conditions;
    return options;
}

std::string alarmS(const CString& text) { return std::string(text.c_str()); }

// Makes a string that starts at column col. The object is created with new and handed to fill();
// no test deletes it afterwards.
DTxObject* str(const char* text, unsigned col) { return new DTxStaticString(text, 0, col); }

// Makes a number that covers the given count of columns, so num(4, 6) takes columns 4 to 9 and is
// drawn as "#-----". The other settings keep the values of a new object.
DTxObject* num(unsigned col, int positions)
{
    auto* n = new DTxAnaNumeric;
    n->SetCol(col);
    n->m_Positions.SetValue(positions);
    return n;
}

// Appends the objects in the order given and then updates the length, which AddTail is not relied
// on to do. A second call adds to what the alarm already holds, and the paste cases build their
// texts that way.
void fill(DAlarm& alarm, std::initializer_list<DTxObject*> objects)
{
    for (DTxObject* o : objects)
        alarm.AddTail(o);
    alarm.UpdateLength();
}

std::string shown(DAlarm& alarm) { return alarmS(alarm.RenderText(38)); }

// Lists the start columns in list order without sorting, so a comparison also checks the order of
// the objects. The cast relies on the alarm holding nothing but text objects.
std::vector<unsigned> columns(const DAlarm& alarm)
{
    std::vector<unsigned> list;
    POSITION p = nullptr;
    for (DBase* o = alarm.GetFirst(p); o; o = alarm.GetNext(p))
        list.push_back(static_cast<DTxObject*>(o)->GetCol());
    return list;
}

// Reads an alarm section; the archive stands on its first key line.
bool alarmReadSection(DAlarm& alarm, const std::string& text)
{
    TextArchive in;
    in.OpenText(text);
    // The first NextLine reaches the section header and the second the first key line. EnterLevel
    // then opens the section's level, and ReadText goes on from there; with one step fewer it
    // would start on the header.
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    return alarm.ReadText(in) != 0;
}

// Writes the alarm into memory instead of a file. The archive is closed before its text is
// fetched, so that the text is complete.
std::string alarmWritten(DAlarm& alarm)
{
    TextArchive out;
    out.OpenMemory();
    alarm.WriteText(out);
    out.Close();
    return out.GetWrittenText();
}

// Pairs the encoder's result code with the keyword of the field it blames. The field starts as
// null and gives an empty keyword if the encoder sets none, so an accepted alarm compares equal to
// {0, ""}.
std::pair<int, std::string> checked(DAlarm& alarm)
{
    DDataField* field = nullptr;
    const int code = GetCurrentAlarmEncoder()->Verify(&alarm, field);
    return {code, field ? field->GetKeyword() : ""};
}

} // namespace

// ----- the project file

TEST(AlarmFileTest, AHandWrittenAlarmReadsWritesAndCopiesUnchanged)
{
    // Conditions are switched on because the fixture's alarm carries one, Greater, which has to
    // survive reading, writing and copying.
    TextObjectProject project(alarmModel(true));
    std::vector<unsigned char> data = CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/alarm.txt").c_str());
    const std::string text(data.begin(), data.end());
    DAlarm alarm;
    ASSERT_TRUE(alarmReadSection(alarm, text));
    EXPECT_EQ(alarm.GetCount(), 4);
    // The length runs to the end of the last object and includes gaps: "Level " takes 6 columns,
    // the number 6, a blank 1, "high" 4 and "!" 1, which makes 18. The blank belongs to no object,
    // since the third object's text is "high" without it.
    EXPECT_EQ(alarm.GetLength(), 18u);
    EXPECT_EQ(alarm.m_Condition.GetValue(), DAlarm::ConditionField::Greater);
    EXPECT_EQ(shown(alarm), "Level #----- high!");
    EXPECT_EQ(alarmWritten(alarm), text);

    DAlarm copy(alarm);
    EXPECT_TRUE(copy.IsEqual(&alarm));
    EXPECT_EQ(alarmWritten(copy), text);
    // Changing a text in the copy must make the two alarms differ. If the copy constructor shared
    // the objects, both would change together and still compare equal.
    POSITION p = nullptr;
    static_cast<DTxStaticString*>(copy.GetAtIndex(2, p))->SetText("HIGH");
    EXPECT_FALSE(copy.IsEqual(&alarm));
    // Same kinds of objects: the static texts are taken, the others kept.
    static_cast<DTxAnaNumeric*>(copy.GetAtIndex(1, p))->m_Decimals.SetValue(3);
    copy.AssignKeepingObjects(&alarm);
    EXPECT_EQ(alarmS(static_cast<DTxStaticString*>(copy.GetAtIndex(2, p))->GetText()), "high");
    EXPECT_EQ(static_cast<DTxAnaNumeric*>(copy.GetAtIndex(1, p))->m_Decimals.GetValue(), 3);
}

TEST(AlarmFileTest, TheTextLineMakesTheTextOnlyWithoutObjects)
{
    TextObjectProject project(alarmModel());
    DAlarm alone;
    // With no object section, the Text line becomes a single static string at column 0, so "abc"
    // gives one object and a length of 3.
    ASSERT_TRUE(alarmReadSection(alone, "[Alarm]\nIOActive=M1\nText=abc\n"));
    ASSERT_EQ(alone.GetCount(), 1);
    POSITION p = nullptr;
    auto* string = dynamic_cast<DTxStaticString*>(alone.GetFirst(p));
    ASSERT_TRUE(string);
    EXPECT_EQ(alarmS(string->GetText()), "abc");
    EXPECT_EQ(string->GetCol(), 0u);
    EXPECT_EQ(alone.GetLength(), 3u);

    // An object section wins over the Text line: the alarm holds just the "xy" object, while "abc"
    // is still kept in m_Text.
    DAlarm withObjects;
    ASSERT_TRUE(
        alarmReadSection(withObjects, "[Alarm]\nText=abc\n    [[TxStaticString]]\n    Col=4\n    Text=\"xy\"\n"));
    ASSERT_EQ(withObjects.GetCount(), 1);
    EXPECT_EQ(alarmS(static_cast<DTxStaticString*>(withObjects.GetFirst(p))->GetText()), "xy");
    EXPECT_EQ(alarmS(withObjects.m_Text.GetString()), "abc");
}

TEST(AlarmFileTest, ConditionAndGroupNameLines)
{
    TextObjectProject project(alarmModel(true));
    // Each sign stands for one condition value. An unknown word and an empty line both read as 0,
    // no condition, and the section is still accepted.
    const std::pair<const char*, int> conditions[] = {{">", 4}, {"<", 3}, {"!", 2}, {"=", 1}, {"above", 0}, {"", 0}};
    for (auto [line, value] : conditions) {
        DAlarm alarm;
        // Starts from a value other than 0, so the last two rows prove that the line itself sets 0
        // and does not merely leave the field alone.
        alarm.m_Condition.SetValue(1);
        ASSERT_TRUE(alarmReadSection(alarm, std::string("[Alarm]\nCondition=") + line + "\n"));
        EXPECT_EQ(alarm.m_Condition.GetValue(), value) << line;
    }
    DAlarm alarm;
    // The name is turned into capitals while reading, and the empty second GroupName line does not
    // clear the name already read.
    ASSERT_TRUE(alarmReadSection(alarm, "[Alarm]\nGroupName=pumps\nGroupName=\nText=x\n"));
    EXPECT_EQ(alarmS(alarm.m_GroupName.GetText()), "PUMPS");
    // Condition 0 is written by leaving the line out; condition 3 is written as its sign, the same
    // "<" the table above reads as 3.
    alarm.m_Condition.SetValue(0);
    EXPECT_EQ(alarmWritten(alarm).find("Condition="), std::string::npos);
    alarm.m_Condition.SetValue(3);
    EXPECT_NE(alarmWritten(alarm).find("\nCondition=<\n"), std::string::npos);
}

TEST(AlarmFileTest, OlderAlarmSections)
{
    TextObjectProject project(alarmModel());
    // The older form uses the keys IO and AckIO. The blank line and the unknown key Other are
    // passed over, FALSE counts as 0, and reading stops at the next section header without
    // consuming it, so a caller can go on with the next alarm.
    TextLineStream in(
        "[Alarm]\nIO=M3\nPrinter=1\n\nText=Pump fault\nAckIO=M4\nHistory=0\nAck=FALSE\nOther=1\n[Alarm]\n");
    // ReadOldSection looks at the entry the stream stands on, so the header has to be read first.
    ASSERT_TRUE(in.ReadEntry());
    DAlarm alarm;
    EXPECT_EQ(alarm.ReadOldSection(in), 1);
    EXPECT_EQ(alarmS(alarm.m_IOActive.GetAddress()), "M3");
    EXPECT_EQ(alarmS(alarm.m_IOAck.GetAddress()), "M4");
    EXPECT_EQ(alarm.m_Printer.GetValue(), 1);
    EXPECT_EQ(alarm.m_History.GetValue(), 0);
    EXPECT_EQ(alarm.m_Acknowledge.GetValue(), 0);
    EXPECT_EQ(shown(alarm), "Pump fault");
    EXPECT_TRUE(in.IsSection()); // on the next alarm

    // A section of another name is refused before any of its keys are taken, which the empty
    // signal shows.
    TextLineStream other("[AlarmGroup]\nIO=M3\n");
    ASSERT_TRUE(other.ReadEntry());
    DAlarm refused;
    EXPECT_EQ(refused.ReadOldSection(other), 0);
    EXPECT_TRUE(refused.m_IOActive.IsEmpty());
}

// ----- checks and kinds

TEST(AlarmCheckTest, TheEncoderChecksInOrder)
{
    TextObjectProject project(alarmModel(true));
    struct Case {
        const char* io;
        int condition;
        const char* value;
        unsigned col; // of a ten-character text
        int code;
        const char* field;
    };
    // The first row ends exactly at 28 + 10 = 38 and still fits. A D20 signal needs both a
    // condition and a value, and a missing condition or value is blamed on its own field; with M1
    // neither may be set. Each failing row has one thing wrong, so the expected field is
    // unambiguous.
    const Case cases[] = {
        {"M1", 0, "", 28, 0, ""},
        {"M1", 0, "", 30, kErrStringTooLong, "Text"}, // ends at 40 of 38
        {"D20", 3, "100", 0, 0, ""},
        {"D20", 0, "100", 0, kErrMustNotBeBlank, "Condition"},
        {"D20", 3, "", 0, kErrMustNotBeBlank, "ConditionValue"},
        {"M1", 4, "", 0, kErrEntryNotValid, "Condition"},
        {"M1", 0, "5", 0, kErrEntryNotValid, "ConditionValue"},
    };
    for (const Case& c : cases) {
        DAlarm alarm;
        SetAddress(alarm.m_IOActive, c.io);
        alarm.m_Condition.SetValue(c.condition);
        alarm.m_ConditionValue.SetText(c.value);
        // The field text stays at four characters in every row, so the too-long code can come only
        // from the length of the objects that fill() adds.
        alarm.m_Text.SetText("Tank");
        fill(alarm, {str("0123456789", c.col)});
        EXPECT_EQ(checked(alarm), std::make_pair(c.code, std::string(c.field))) << c.io << " " << c.col;
    }
}

TEST(AlarmCheckTest, AnAlarmWithoutSignalFailsAVerificationRun)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    alarm.m_Text.SetText("Tank");
    // Outside a verification run an alarm without a signal is accepted. The same call inside a run
    // returns 0 and leaves kErrNoIO as the error code, until a signal is set.
    EXPECT_EQ(alarm.Verify(nullptr), 1);
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(alarm.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetAddress(alarm.m_IOActive, "M1");
    EXPECT_EQ(alarm.Verify(nullptr), 1);
    // The verifying state is global, so it is switched off again before other tests run.
    SetVerifying(0, 1);
}

TEST(AlarmCheckTest, KindsInTheTextAndNewAlarms)
{
    {
        // The inner scope ends this project before the default one below is built. The default has
        // no alarm text: its capacity is 0, kind 62 is no longer accepted, and kind 70 still is.
        TextObjectProject project(alarmModel());
        DAlarm alarm;
        for (auto [kind, accepted] : {std::pair{69, 1}, {70, 1}, {62, 1}, {65, 1}, {63, 0}, {71, 0}})
            EXPECT_EQ(alarm.AcceptsType(kind), accepted) << kind;
        EXPECT_EQ(alarm.GetCapacity(), 38u);
        // A new alarm does not start with an empty text field: it holds as many h characters as
        // the capacity, here 38.
        EXPECT_EQ(alarmS(alarm.m_Text.GetString()), std::string(38, 'h'));
        EXPECT_EQ(alarm.m_Acknowledge.GetValue(), 1);
        EXPECT_EQ(alarm.m_History.GetValue(), 1);
    }
    TextObjectProject project;
    DAlarm alarm;
    EXPECT_EQ(alarm.IsSupportedByTerminal(), 0);
    EXPECT_EQ(alarm.AcceptsType(70), 1);
    EXPECT_EQ(alarm.AcceptsType(62), 0);
    EXPECT_EQ(alarm.GetCapacity(), 0u);
}

TEST(AlarmCheckTest, TheListOrder)
{
    TextObjectProject project(alarmModel());
    DAlarm a, b;
    SetAddress(a.m_IOActive, "M1");
    SetAddress(b.m_IOActive, "M2");
    a.m_Text.SetText("b");
    b.m_Text.SetText("a");
    // The texts are set the other way round, "b" against "a", so this passes only if the signal is
    // compared before the text. With equal signals the text decides, and with equal texts the
    // printer flag does.
    EXPECT_TRUE(a.IsLess(b)); // the signal decides first
    EXPECT_FALSE(b.IsLess(a));
    SetAddress(b.m_IOActive, "M1");
    EXPECT_TRUE(b.IsLess(a));
    b.m_Text.SetText("b");
    b.m_Printer.SetValue(1);
    EXPECT_TRUE(a.IsLess(b)); // off before on
    b.m_Printer.SetValue(0);
    // Alarms equal in all compared fields are not less than each other in either direction, which
    // sorting by IsLess depends on.
    EXPECT_FALSE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
}

// ----- texts

TEST(AlarmTextTest, TextLibraryModeSendsReferencesAndNothingPassesTheWidth)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    fill(alarm, {num(2, 3), new DTxStaticChar('!', 0, 5)});
    // Added last but drawn first, at column 0 in front of the number at 2 and the "!" at 5. The 12
    // is the text's number in the index, which shows up in the reference further down.
    alarm.AddStaticText("ab", 0, 12);
    EXPECT_EQ(alarmS(alarm.FormatText(38)), "ab#--!");
    EXPECT_EQ(alarmS(alarm.RenderText(38)), "ab#--!");
    EXPECT_EQ(alarm.RenderTextW(38), CStringW(u"ab#--!"));
    EXPECT_EQ(alarmS(alarm.RenderText(4)), "ab#-");
    EXPECT_EQ(alarm.RenderTextW(3), CStringW(u"ab#"));
    POSITION last = nullptr;
    // The last object is the "!" and not the "ab" added after it, as the texts below still have
    // the number and the reference. The list is therefore in column order by now, not in the order
    // of adding.
    alarm.GetLast(last);
    alarm.DeleteAt(last);
    // Until this index exists FormatText gives the plain "ab". With it, the text goes out as
    // "@12", the reference to entry 12.
    TestTextIndex index;
    index.Put(12, "ab");
    // The reference is a character longer than the text: the number moves.
    EXPECT_EQ(alarmS(alarm.FormatText(38)), "@12#--");
    // The width limit applies to the text with the reference in it: four characters hold "@12" and
    // the first column of the number.
    EXPECT_EQ(alarmS(alarm.FormatText(4)), "@12#");
}

TEST(AlarmTextTest, OverlappingObjectsAreDrawnBehindEachOther)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    // "Tank" ends before column 4, so the number wanted at 2 moves to 4. It then covers 4 to 6 and
    // pushes the "x" from 4 to 7. The columns read back afterwards are the moved ones.
    fill(alarm, {str("Tank", 0), num(2, 3), str("x", 4)});
    EXPECT_EQ(shown(alarm), "Tank#--x");
    EXPECT_EQ(columns(alarm), (std::vector<unsigned>{0, 4, 7}));
}

// ----- the editing model

TEST(AlarmEditTest, DeletingADynamicObjectPullsTheRestLeft)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    fill(alarm, {str("Tank", 0), num(4, 6), str(" high", 10), new DTxStaticChar('!', 0, 15)});
    // Column 7 lies inside the number, which covers 4 to 9 and goes as a whole. The objects behind
    // it move left by its 6 columns, from 10 to 4 and from 15 to 9. The cursor lands where the
    // number began and the length drops from 16 to 10.
    alarm.SetCursor(7);
    EXPECT_EQ(alarm.DeleteAtCursor(), 1);
    EXPECT_EQ(alarm.GetCursor(), 4u);
    EXPECT_EQ(alarm.GetLength(), 10u);
    EXPECT_EQ(columns(alarm), (std::vector<unsigned>{0, 4, 9}));
    EXPECT_EQ(shown(alarm), "Tank high!");
    alarm.SetCursor(1); // one character of a string
    EXPECT_EQ(alarm.DeleteAtCursor(), 1);
    EXPECT_EQ(shown(alarm), "Tnk high!");
    // Beyond the end of the text there is nothing to delete, and the call reports 0.
    alarm.SetCursor(20);
    EXPECT_EQ(alarm.DeleteAtCursor(), 0);
}

TEST(AlarmEditTest, SelectionsWidenOverDynamicObjects)
{
    TextObjectProject project(alarmModel());
    struct Case {
        unsigned cursor;
        bool right;
        int steps;
        unsigned start, end;
    };
    // The text is "Tank" in columns 0 to 3, a number in 4 to 9 and " high" from 10. Two steps
    // right from 3 stop at 5, inside the number, so the end becomes 10; one step left from 10
    // stops at 9, so the start becomes 4.
    const Case cases[] = {
        {3, true, 1, 3, 4},    // static text is not widened
        {3, true, 2, 3, 10},   // the end stops inside the number: to its end
        {10, false, 1, 4, 10}, // leftwards: to its first column
        {12, false, 1, 11, 12},
    };
    for (const Case& c : cases) {
        DAlarm alarm;
        fill(alarm, {str("Tank", 0), num(4, 6), str(" high", 10)});
        alarm.SetCursor(c.cursor);
        // The refused move must also leave the cursor where it was, or the expected selections
        // below would be off by one.
        EXPECT_EQ(alarm.MoveRight(1), 0); // not while editing is off
        alarm.SetEditingActive(1);
        for (int i = 0; i < c.steps; ++i)
            EXPECT_EQ(c.right ? alarm.MoveRight(1) : alarm.MoveLeft(1), 1);
        unsigned start = 0, end = 0;
        alarm.GetSelection(start, end);
        EXPECT_TRUE(alarm.HasSelection());
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.start, c.end)) << c.cursor << " " << c.steps;
        alarm.MoveRight(0); // a move without the key ends it
        EXPECT_FALSE(alarm.HasSelection());
    }
    DAlarm alarm;
    fill(alarm, {str("Tank", 0), num(4, 6)});
    alarm.SetEditingActive(1);
    // Dragging keeps the raw columns: the end stays at 6 although it lies inside the number that
    // covers 4 to 9. Widening is left to SnapSelection.
    alarm.MouseDown(2, 1);
    alarm.MouseMove(6, 1);
    alarm.MouseUp(6);
    unsigned start = 0, end = 0;
    alarm.GetSelection(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2u, 6u));
    unsigned a = 6, b = 2;
    // The ends may be passed in either order. 6 and 2 are swapped to 2 and 6, and the 6 is then
    // widened to the number's end at 10.
    alarm.SnapSelection(a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(2u, 10u));
}

TEST(AlarmEditTest, CharactersTheTextRefuses)
{
    // The check is static and needs no project or alarm. The refused codes are not simply the low
    // ones, since 1, 4 and 8 pass below, and 255 is the highest code accepted here.
    for (int code : {0, 2, 3, 5, 6, 7, 21, 256})
        EXPECT_EQ(DAlarm::IsAllowedChar(code), 0) << code;
    for (int code : {1, 4, 8, 32, 65, 255})
        EXPECT_EQ(DAlarm::IsAllowedChar(code), 1) << code;
}

TEST(AlarmEditTest, CutAndPasteBackRestoresTheText)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    fill(alarm, {str("Tank ", 0), num(5, 6), str(" high", 11)});
    alarm.SetEditingActive(1);
    // The selection runs from 2 to 13, so both strings are split: "nk ", the number and " h" go to
    // the clip as three objects. Those are 3 + 6 + 2 = 11 of the 16 columns, and "Ta" and "igh"
    // remain, 5 long, with the cursor at the cut.
    alarm.MouseDown(2, 1);
    alarm.MouseMove(13, 1);
    alarm.MouseUp(13);
    ASSERT_EQ(alarm.CutToClip(), 1);
    EXPECT_EQ(shown(alarm), "Taigh");
    EXPECT_EQ(alarm.GetCursor(), 2u);
    EXPECT_EQ(alarm.GetLength(), 5u);
    ASSERT_TRUE(alarm.GetClip());
    EXPECT_EQ(alarm.GetClip()->GetCount(), 3);

    // The cursor still stands at the cut, so pasting there gives back the old text.
    EXPECT_EQ(alarm.PasteClip(), 1);
    EXPECT_EQ(shown(alarm), "Tank #----- high");
    EXPECT_EQ(alarm.GetLength(), 16u);
    EXPECT_FALSE(alarm.GetClip());
    EXPECT_EQ(alarm.PasteClip(), 0); // the clip went with the paste
}

TEST(AlarmEditTest, TheFourPasteCases)
{
    TextObjectProject project(alarmModel());
    enum Text { Empty, Tank, TankAndNumber, TankAndGap };
    struct Case {
        const char* name;
        Text before;
        unsigned cursor;
        int result;
        const char* text;
        unsigned cursorAfter;
    };
    // The pasted objects are 5 columns wide. Inside "Tank" they split the string, and the cursor
    // ends at 2 + 2 = 4, in front of the pasted number; at the end it goes behind them, to 4 + 5 =
    // 9. A cursor inside a number refuses the paste. In the gap the call returns 1 while text and
    // cursor stay as they were.
    const Case cases[] = {
        {"into a string", Tank, 2, 1, "Taab#--nk", 4}, // before the last object
        {"into a number", TankAndNumber, 6, 0, "Tank#-----", 6},
        {"into nothing", Empty, 0, 1, "ab#--", 5},
        {"at the end", Tank, 4, 1, "Tankab#--", 9},
        {"into a gap", TankAndGap, 6, 1, "Tank    x", 6},
    };
    for (const Case& c : cases) {
        DAlarm alarm;
        if (c.before != Empty)
            fill(alarm, {str("Tank", 0)});
        if (c.before == TankAndNumber)
            fill(alarm, {num(4, 6)});
        if (c.before == TankAndGap)
            fill(alarm, {str("x", 8)});
        // Built anew for each case, so no case depends on what an earlier paste did with its
        // objects.
        DAlarm source;
        fill(source, {str("ab", 0), num(2, 3)});
        alarm.SetCursor(c.cursor);
        EXPECT_EQ(alarm.PasteObjects(&source), c.result) << c.name;
        EXPECT_EQ(shown(alarm), c.text) << c.name;
        EXPECT_EQ(alarm.GetCursor(), c.cursorAfter) << c.name;
    }
}

TEST(AlarmEditTest, TypingAndInsertingObjects)
{
    TextObjectProject project(alarmModel());
    DAlarm alarm;
    alarm.InsertString("Tank");
    EXPECT_EQ(shown(alarm), "Tank");
    EXPECT_EQ(alarm.GetCursor(), 4u);
    alarm.SetCursor(2);
    EXPECT_TRUE(alarm.CanInsertObjectAt(2));
    // The sheet's answer, set on every run (the repeats of one process too).
    static int answer;
    answer = 1;
    // Stands in for the dialog that would ask for the object's settings. The runner is global, so
    // the previous one is kept and put back at the end. The lambda captures nothing, which is why
    // the answer is a static variable.
    ObjectSheetRunner previous = SetObjectSheetRunner([](const char*, DBase*, int) -> int { return answer; });
    DTxObject* number = alarm.InsertAnalogNumeric();
    ASSERT_TRUE(number);
    // "Tank" is split at 2 and a new number takes 5 columns: 4 + 5 = 9. The cursor moves behind
    // it, to 7, in front of "nk".
    EXPECT_EQ(alarm.UpdateLength(), 9u);
    EXPECT_EQ(shown(alarm), "Ta#----nk");
    EXPECT_EQ(alarm.GetCursor(), 7u);
    answer = 0; // a cancelled sheet leaves no object, only the split string
    EXPECT_FALSE(alarm.InsertDigitalText());
    EXPECT_EQ(alarm.GetCount(), 3);
    EXPECT_EQ(shown(alarm), "Ta#----nk");
    EXPECT_FALSE(alarm.CanInsertObjectAt(4)); // inside the number
    SetObjectSheetRunner(previous);
}

// ----- print-out

TEST(AlarmPrintTest, CompactAndFullForms)
{
    TextObjectProject project(alarmModel(true));
    DAlarm alarm;
    SetAddress(alarm.m_IOActive, "D20");
    alarm.m_Text.SetText("Level high");
    alarm.m_Printer.SetValue(1);
    alarm.m_Condition.SetValue(DAlarm::ConditionField::Less);
    alarm.m_ConditionValue.SetText("100");
    // The argument 1 asks for the compact form, one line for the alarm with tabs between the
    // columns. Without it the same call prints the full form, one labelled line for each setting.
    LinePrinter compact(1);
    ASSERT_TRUE(alarm.PrintContents(&compact, nullptr, nullptr));
    ASSERT_FALSE(compact.lines.empty());
    EXPECT_EQ(compact.lines[0].rfind("   1\tLevel high\tD20", 0), 0u) << compact.lines[0];
    // The three marks are printer, history and acknowledge. Just the first is set by this test; a
    // new alarm starts with the other two on.
    EXPECT_NE(compact.lines[0].find("\t X\t X\t X\t"), std::string::npos) << compact.lines[0];

    // The block must exist in the project's container under number 12, because the jump line
    // prints its name and the alarm itself holds the number alone.
    DBlock* target = GetBlockContainer()->GetOrCreateBlock(12, 0);
    ASSERT_TRUE(target);
    target->m_Name.SetText("Pumps");
    alarm.m_BlockNo.SetValue(12);
    LinePrinter full;
    ASSERT_TRUE(alarm.PrintContents(&full, nullptr, nullptr));
    EXPECT_TRUE(full.Has("\tAlarm when\t:<100")) << ::testing::PrintToString(full.lines);
    EXPECT_TRUE(full.Has("\tJump->\t:12 Pumps")) << ::testing::PrintToString(full.lines);
    EXPECT_TRUE(full.Has("\tTO PRINTER   HISTORY   ACK. REQUIRED   ")) << ::testing::PrintToString(full.lines);

    alarm.m_BlockNo.SetValue(0xFFFF); // all bits set: no block
    SetAddress(alarm.m_IOActive, "M1");
    // With M1 as the signal the line shows the edge, here Off for falling. The condition and its
    // 100 are still set in the alarm but are no longer printed.
    alarm.m_AlarmOnFalling.SetValue(1);
    LinePrinter none;
    ASSERT_TRUE(alarm.PrintContents(&none, nullptr, nullptr));
    EXPECT_TRUE(none.Has("\tJump->\t: ")) << ::testing::PrintToString(none.lines);
    EXPECT_TRUE(none.Has("\tAlarm when\t:Off")) << ::testing::PrintToString(none.lines);
}

// The alarm's texts are the project's (OEM page): the printed lines show
// the text, the group and the signal's name as the user typed them, once
// converted for the printer, under a German and a Russian user's pages;
// so does the group's own line.
TEST(AlarmPrintTest, TextsPrintAsTyped)
{
    struct Case {
        int ansi;
        int oem;
        const char16_t* text;
        const char16_t* group;
        const char16_t* name;
    };
    // The two pages give the same letter different bytes, Ö being 0x99 in page 850 and 0xD6 in
    // 1252. A text printed unconverted or converted twice would therefore not match.
    for (const Case c : {Case{1252, 850, u"Öldruck hoch", u"GRÜN", u"Pumpe_ä"},
                         Case{1251, 866, u"Давление высокое", u"НАСОСЫ", u"Насос_1"}}) {
        SCOPED_TRACE(c.ansi);
        ASSERT_TRUE(SetAnsiCodePage(c.ansi));
        ASSERT_TRUE(SetOemCodePage(c.oem));
        // Builds the bytes as the project stores them. The shown lambda below gives the bytes
        // expected on paper and hides the helper of the same name within this loop.
        const auto oem = [&](const char16_t* text) { return WideToMultiByte(c.oem, text); };
        const auto shown = [&](const char16_t* text) { return WideToMultiByte(c.ansi, text).str(); };
        TextObjectProject project(alarmModel(true));
        DAlarm alarm;
        SetAddress(alarm.m_IOActive, "D20");
        alarm.m_IOActive.SetName(oem(c.name).c_str());
        alarm.m_Text.SetText(oem(c.text));
        alarm.m_GroupName.SetText(oem(c.group), 1);

        LinePrinter compact(1);
        ASSERT_TRUE(alarm.PrintContents(&compact, nullptr, nullptr));
        ASSERT_FALSE(compact.lines.empty());
        const std::string line = compact.lines[0];
        EXPECT_EQ(line.rfind("   1\t" + shown(c.text) + "\tD20", 0), 0u) << line;
        EXPECT_NE(line.find("\t" + shown(c.name)), std::string::npos) << line;
        EXPECT_NE(line.find("\t" + shown(c.group) + "\t"), std::string::npos) << line;

        LinePrinter full;
        ASSERT_TRUE(alarm.PrintContents(&full, nullptr, nullptr));
        EXPECT_TRUE(full.Has("\tAlarmtext   1\t:" + shown(c.text))) << ::testing::PrintToString(full.lines);
        EXPECT_TRUE(full.Has("\tGroup name\t:" + shown(c.group))) << ::testing::PrintToString(full.lines);

        // The group's own compact line.
        DAlarmGroup group;
        // Here a blank and not a tab follows the running number, so the expected start differs
        // from that of the alarm's line.
        group.m_GroupName.SetText(oem(c.group), 1);
        LinePrinter groups(1);
        ASSERT_TRUE(group.PrintContents(&groups, nullptr, nullptr));
        ASSERT_FALSE(groups.lines.empty());
        EXPECT_EQ(groups.lines[0].rfind("   1 " + shown(c.group) + "\t", 0), 0u) << groups.lines[0];
    }
}
