/*
 * Exercises an event, which joins a condition on a value to an action, through checking, text and
 * binary storage, copying, table lookups and printing. The action is the key to most cases: it
 * decides whether the I/O address or the parameter counts, and storage, copies and comparisons all
 * follow it. When an event is read from text, the action therefore has to come before the field it
 * governs. Two helpers write and read the text form in memory, so these cases need no files.
 */
#include "project/DFunc.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestEncoder.h"

#include <gtest/gtest.h>

namespace {

// Writes the fields without a section line around them. The archive is closed before its text is
// fetched.
std::string fieldsText(DBase& o)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(o.WriteFields(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Wraps the given key lines in a section of their own, then moves the archive past the section
// line and one level down, where ReadText expects to start. Each line passed in must end with a
// line break.
void eventReadLines(DBase& o, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[Event]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

// The parameter is filled but no address is set. DIGIO then misses a bit address and ANAIO a word
// address, while a macro action and an empty action need none.
TEST(EventTest, IoActionsNeedAnAddressOfTheRightKind)
{
    struct Case {
        const char* action;
        int code;
    };
    for (const Case& c :
         {Case{"DIGIO", kErrIONotBit}, Case{"ANAIO", kErrIONotWord}, Case{"RUNMACRO", 0}, Case{"", 0}}) {
        DEvent event;
        event.m_Action.SetText(c.action);
        event.m_Parameter.SetText("anything");
        DDataField* offending = nullptr;
        EXPECT_EQ(event.VerifyEvent(offending), c.code) << c.action;
        EXPECT_EQ(GetErrorCode(), c.code) << c.action;
        // The field reported for a bad address is m_Parameter. The cast gives both branches of the
        // choice the same pointer type.
        EXPECT_EQ(offending, c.code ? static_cast<DDataField*>(&event.m_Parameter) : nullptr) << c.action;
        // The two checks count in opposite ways: VerifyEvent gives 0 for a good event and an error
        // code otherwise, Verify gives 1 for good and 0 for bad.
        EXPECT_EQ(event.Verify(nullptr), c.code ? 0 : 1) << c.action;
    }
}

TEST(EventTest, TheActionDecidesWhetherIoOrParameterIsKept)
{
    DEvent event;
    event.m_EventName.SetText("INPVAL");
    event.m_ConditionValue.SetText("=5");
    event.m_Action.SetText("DIGIO");
    // Address and parameter are both filled, so the action alone explains which of them is
    // written.
    event.m_IO.SetAddress("M20");
    event.m_Parameter.SetText("P");
    event.m_Parameter2.SetText("1");
    std::string text = fieldsText(event);
    EXPECT_TRUE(has(text, "IO=M20"));
    EXPECT_FALSE(has(text, "Parameter=P"));
    EXPECT_TRUE(has(text, "ConditionValue==5")); // two equals signs

    event.SetMacroAction();
    text = fieldsText(event);
    EXPECT_FALSE(has(text, "IO=M20"));
    EXPECT_TRUE(has(text, "Parameter=P"));
    EXPECT_EQ(std::string(event.m_IO.GetAddress().c_str()), "M20"); // kept in memory

    // Copies and comparisons follow the action too.
    DEvent copy;
    // For a macro action the address is left behind in copying. The copy still equals its source,
    // since the comparison skips the address as well: M99 changes nothing, parameter Q does.
    copy.CopyFrom(&event);
    EXPECT_TRUE(copy.m_IO.GetAddress().IsEmpty());
    EXPECT_TRUE(copy.IsEqual(&event));
    copy.m_IO.SetAddress("M99");
    EXPECT_TRUE(copy.IsEqual(&event));
    copy.m_Parameter.SetText("Q");
    EXPECT_FALSE(copy.IsEqual(&event));

    CMemFile file;
    {
        // The inner block destroys the archive, which flushes its buffer into the file, before the
        // file is rewound for reading.
        CArchive ar(&file, CArchive::store);
        event.Serialize(ar);
    }
    file.SeekToBegin();
    DEvent back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_TRUE(back.IsMacroAction());
    EXPECT_EQ(std::string(back.m_Parameter.GetString().c_str()), "P");
    EXPECT_TRUE(back.m_IO.GetAddress().IsEmpty());
}

TEST(EventTest, ReadingTakesTheFourthFieldByTheActionReadBefore)
{
    DEvent analog;
    // The action is known by the time the other lines arrive, so Parameter=7 is dropped and IO=D10
    // kept. Parameter2 is read whatever the action is. The macro below turns the choice round.
    eventReadLines(analog, "Action=ANAIO\nParameter=7\nIO=D10\nParameter2=3\n");
    EXPECT_TRUE(analog.m_Parameter.GetString().IsEmpty());
    EXPECT_EQ(std::string(analog.m_IO.GetAddress().c_str()), "D10");
    EXPECT_EQ(std::string(analog.m_Parameter2.GetString().c_str()), "3");

    DEvent macro;
    eventReadLines(macro, "Action=RUNMACRO\nIO=D10\nParameter=7\n");
    EXPECT_TRUE(macro.m_IO.GetAddress().IsEmpty());
    EXPECT_EQ(std::string(macro.m_Parameter.GetString().c_str()), "7");
}

TEST(EventTest, AZeroByteAfterAHighCharacterIsPartOfThePlainValue)
{
    // The value ends with its line, whatever bytes it holds; the next key
    // line is read as its own.
    DEvent event;
    // The length is given because the text holds a zero byte, where a plain literal would end: 18
    // bytes for the first line and 16 for each of the other two make 50.
    eventReadLines(event, std::string("Parameter2=\x89\0tail\nAction=RUNMACRO\nParameter=after\n", 50));
    EXPECT_EQ(event.m_Parameter2.GetString(), CString(std::string("\x89\0tail", 6)));
    EXPECT_EQ(event.m_Action.GetString(), "RUNMACRO");
    EXPECT_EQ(event.m_Parameter.GetString(), "after");
    // As the last bytes of the file, without a line end.
    DEvent last;
    TextArchive ar;
    // Built without eventReadLines, which would add an end line after the value. The 21 bytes are
    // 8 for the section line, 11 for the key and 2 for the value.
    ar.OpenText(std::string("[Event]\nParameter2=\x89\0", 21));
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    last.ReadText(ar);
    EXPECT_EQ(last.m_Parameter2.GetString(), CString(std::string("\x89\0", 2)));
}

// The text is cut after a known operator: "<12" gives "Less than" and "12". An operator alone
// counts as found with an empty value; without an operator the whole text becomes the value and
// the title is empty.
TEST(EventTest, ConditionsSplitIntoTitleAndValue)
{
    struct Case {
        const char* text;
        const char* title;
        const char* value;
        bool found;
    };
    for (const Case& c : {Case{"", "", "", false}, Case{"=", "Equal to", "", true}, Case{"7", "", "7", false},
                          Case{"<12", "Less than", "12", true}, Case{"!x", "Not equal to", "x", true}}) {
        // Both outputs start with old text to show that they are overwritten even when no operator
        // is found.
        CString title("old"), value("old");
        EXPECT_EQ(DEvent::SplitCondition(title, value, c.text), c.found) << c.text;
        EXPECT_EQ(std::string(title.c_str()), c.title) << c.text;
        EXPECT_EQ(std::string(value.c_str()), c.value) << c.text;
    }
}

TEST(EventTest, TableLookupsBothWays)
{
    CString text;
    int actions = 0;
    // The index runs from 0 until the table reports its end, so the counter finally holds the
    // number of entries.
    while (DEvent::GetActionTitle(text, actions))
        ++actions;
    int conditions = 0;
    while (DEvent::GetConditionTitle(text, conditions))
        ++conditions;
    int names = 0;
    while (DEvent::GetEventNameTitle(text, names))
        ++names;
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(conditions, 4);
    EXPECT_EQ(names, 1);

    EXPECT_TRUE(DEvent::ActionTitleOf(text, "ANAIO"));
    EXPECT_EQ(text, "Analog I/O");
    EXPECT_FALSE(DEvent::ActionTitleOf(text, "anaio")); // exact letter case
    // A keyword that is not in the table comes back as its own title. The opposite direction, from
    // title to keyword, leaves the output as it was when it finds nothing.
    EXPECT_EQ(text, "anaio");
    CString keyword("kept");
    EXPECT_TRUE(DEvent::EventNameOfTitle("Input value", keyword));
    EXPECT_EQ(keyword, "INPVAL");
    keyword = "kept";
    EXPECT_FALSE(DEvent::ConditionOfTitle("Equal", keyword));
    EXPECT_EQ(keyword, "kept");
    EXPECT_TRUE(DEvent::ActionOfTitle("Run macro", keyword));
    EXPECT_EQ(keyword, "RUNMACRO");
}

TEST(EventTest, SupportAndDescriptionFollowTheTerminalAndOwner)
{
    ContentTerminal terminal;
    CurrentTerminalGuard guard(&terminal);
    DEvent plain;
    EXPECT_EQ(plain.IsSupportedByTerminal(), 0); // no event encoder
    // Support takes two steps: a factory registered under a name, and a terminal whose event
    // encoder class is that name. Before both are done the answer is 0.
    RegisterEncoderFactory("TOEvent", [](Terminal* t) -> TObject* { return new TestEncoder(t, "TOEvent", "EV"); });
    terminal.SetEncoderClass(Terminal::ENC_Event, "TOEvent");
    EXPECT_EQ(plain.IsSupportedByTerminal(), 1);
    EXPECT_EQ(TerminalSupportsFunctionKind(136), 1);
    EXPECT_EQ(TerminalSupportsFunctionKind(141), 0);

    DEvent* event = new DEvent;
    DContainer owner; // any object may own the dynamics
    auto* dynamics = new DFuncContainer;
    owner.SetDynamics(dynamics);
    dynamics->AddTail(event);
    // The qualified call picks the DBase version, which adds the owner's type name when the event
    // sits in a dynamics list that has an owner. The loose event below gets the bare text.
    EXPECT_EQ(event->DBase::GetTypeName(), CString("Dynamics; Event; ") + owner.GetTypeName());
    DEvent loose;
    EXPECT_EQ(loose.DBase::GetTypeName(), "Dynamics; Event");
}

TEST(EventTest, PrintsCompactRowOrFullLines)
{
    ContentTerminal terminal;
    CurrentTerminalGuard guard(&terminal);
    DEvent event;
    event.m_EventName.SetText("INPVAL");
    event.m_ConditionValue.SetText(">3");
    event.m_Action.SetText("RUNMACRO");
    event.m_Parameter2.SetText("4");
    {
        LinePrinter compact(1);
        EXPECT_TRUE(event.PrintContents(&compact, nullptr, nullptr));
        ASSERT_EQ(compact.lines.size(), 1u);
        // The empty m_Parameter still has its place in the row, hence the two blanks before the 4.
        // The full print-out has no line for it; its one parameter line shows m_Parameter2.
        EXPECT_EQ(compact.lines[0], "EVENT\tINPVAL >3 0 - RUNMACRO  4\t\t");
    }
    LinePrinter full;
    EXPECT_TRUE(event.PrintContents(&full, nullptr, nullptr));
    EXPECT_EQ(full.lines, (std::vector<std::string>{"EVENT\t", "\tEvent\t:INPVAL", "\tCondition\t:>3",
                                                    "\tObject id\t:0", "\tAction\t:RUNMACRO", "\tParameter\t:4"}));
}
