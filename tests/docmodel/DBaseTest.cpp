/*
 * Tests how document objects hold, list, read, write, compare, copy, size, transfer and print
 * their fields. Small object types built on DBase supply the fields through static EnumFields
 * functions, which map an index to a field and report 0 past the end; the text, printing and
 * comparing tests observe the result of those lists. Sections go out and in through TextArchive,
 * the binary form through CArchive, and downloads through recording encoders. The current
 * terminal, document context, conversion terminal and verify list are global state, so a test that
 * sets one puts it back before the local object behind it is destroyed.
 */
#include "tests/docmodel/DocObjects.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/FieldKeyTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "terminals/Hardware.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingEncoder.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestTerminal.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(DThing, DBase, 0)
IMPLEMENT_FIELD_LEVEL(DThing, DBase)
int DThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    // The list has six entries: indices 0 to 3 are the single fields and 4 and 5 are the array
    // elements. Index 5, for example, gives m_Arr[1] with arrayIndex 1, which is what makes its
    // key Arr_1 in text and Arr[1] in print.
    auto* s = static_cast<DThing*>(o);
    if (i == 4 || i == 5) {
        // The reference is reused from call to call, so what the previous field left in it is
        // cleared before the array element is filled in.
        r.Reset();
        r.field = &s->m_Arr[i - 4];
        r.arrayIndex = i - 4;
        return 1;
    }
    return PickField(r, i, {&s->m_Name, &s->m_Count, &s->m_Color, &s->m_Opt});
}
// No field list is defined here for the key box; the tests set and reset DThing's fields on it.
IMPLEMENT_SERIAL(DKeyBoxThing, DThing, 0)
IMPLEMENT_SERIAL(DEventThing, DBase, 0)
IMPLEMENT_FIELD_LEVEL(DEventThing, DBase)
int DEventThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    return PickField(r, i, {&static_cast<DEventThing*>(o)->m_Action});
}
IMPLEMENT_SERIAL(DThingList, DContainer, 0)
IMPLEMENT_SERIAL(DThingMap, DMapContainer, 0)

namespace {

std::string dBaseWritten(DBase& object)
{
    // Writes into memory and hands back the text. The level must be back at 0 after WriteText, so
    // an object that enters a level for its dynamics has to leave it again.
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    EXPECT_EQ(ar.GetLevel(), 0);
    ar.Close();
    return ar.GetWrittenText();
}

// Reads one object section the way a container does: header consumed,
// one level entered.
void dBaseReadSection(DBase& object, const std::string& text)
{
    // The header only has to be a section line; its name is not compared with the object's type.
    // That is why a type with id 7 can also be read from a section headed [Alarm].
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
    // object that was never read.
    ASSERT_TRUE(ar.IsSection());
    ar.NextLine();
    ar.EnterLevel();
    object.ReadText(ar);
}

std::vector<unsigned char> dBaseStore(DBase& object)
{
    // The archive buffers its output, so it is closed before the bytes are detached from the file.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&object);
    ar.Close();
    return file.Detach();
}

DBase* dBaseLoad(const std::vector<unsigned char>& bytes)
{
    // The file reads straight from the caller's bytes, which must stay alive until ReadObject
    // returns. The caller owns the object that comes back.
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    return static_cast<DBase*>(ar.ReadObject(RUNTIME_CLASS(DBase)));
}

// Document context that hands out the numbers 1, 2, 3 and so on, and whose scheme knows one
// colour: kind 6 with key "Color" gives index 12. For other requests it returns 0 and leaves index
// untouched.
struct Counter : DocumentContext {
    int counter = 0;
    int NextDynamicsNumber() override { return ++counter; }
    int GetSchemeColor(int kind, const char* key, int& index) override
    {
        if (kind == 6 && std::string(key) == "Color") {
            index = 12;
            return 1;
        }
        return 0;
    }
    int HasColorScheme() override { return 1; }
};

// A terminal with encoders for things, events and dynamics containers.
struct ThingTerminal {
    ThingTerminal()
    {
        // The encoders are in place before the terminal becomes current, so no object can ask a
        // half-equipped terminal.
        things = GiveRecordingEncoder(terminal, Terminal::ENC_Alarm);
        events = GiveRecordingEncoder(terminal, Terminal::ENC_Event);
        dynamics = GiveRecordingEncoder(terminal, Terminal::ENC_FuncContainer);
        previous = SetCurrentTerminal(&terminal);
    }
    // The destructor body runs before the members are destroyed, so the global pointer has left
    // this terminal by the time the terminal itself goes away.
    ~ThingTerminal() { SetCurrentTerminal(previous); }

    TestTerminal terminal;
    std::shared_ptr<EncoderScript> things, events, dynamics;
    Terminal* previous;
};

std::string today(FakeClock& clock)
{
    (void)clock;
    // The text comes from the global Today(), not from the argument. It is copied into a
    // std::string, so a later change of the clock does not alter it.
    return DFTimeStamp::Today().c_str();
}

} // namespace

TEST_F(DocObjectTest, NewObjectStateAndLiveness)
{
    FakeClock clock;
    auto* thing = new DThing;
    EXPECT_EQ(thing->GetStatus(), 0x2u);
    EXPECT_EQ(thing->GetMagic(), 0xABCDu);
    EXPECT_EQ(thing->m_CreateTime.GetString(), today(clock));
    EXPECT_EQ(thing->m_ModTime.GetString(), today(clock));
    // A stamp is a date of eight characters, such as 20240101, without a time of day.
    EXPECT_EQ(std::string(thing->m_CreateTime.GetString()).size(), 8u);
    EXPECT_EQ(thing->m_Doc.GetString(), "");
    EXPECT_EQ(thing->m_ObjectId.GetValue(), 0);
    EXPECT_EQ(thing->GetDynamics(), nullptr);
    EXPECT_EQ(thing->GetParent(), nullptr);
    EXPECT_TRUE(IsLiveObject(thing));
    delete thing;
    EXPECT_FALSE(IsLiveObject(thing)); // asked without reading freed memory
}

TEST_F(DocObjectTest, OnlyTheStartOfALiveObjectIsLive)
{
    // Objects made one after another, half of them deleted again: each is
    // told apart from its neighbours, from addresses inside an object and
    // from objects that are not document objects.
    std::vector<DThing*> things;
    // Indices 0, 2, 4 and so on are deleted, which leaves 2500 live objects with freed blocks
    // between them. A check that only looked at address ranges would confuse the two kinds.
    for (int i = 0; i < 5000; ++i)
        things.push_back(new DThing);
    for (size_t i = 0; i < things.size(); i += 2) {
        delete things[i];
        things[i] = nullptr;
    }
    for (size_t i = 1; i < things.size(); i += 2) {
        ASSERT_TRUE(IsLiveObject(things[i])) << i;
        // Offset 8 is a plausible pointer position within the object and offset 1 is a misaligned
        // one; neither may count as an object.
        const auto* inside = reinterpret_cast<const char*>(things[i]);
        EXPECT_FALSE(IsLiveObject(reinterpret_cast<const DBase*>(inside + 8))) << i;
        EXPECT_FALSE(IsLiveObject(reinterpret_cast<const DBase*>(inside + 1))) << i;
    }
    DThing onTheStack;
    EXPECT_TRUE(IsLiveObject(&onTheStack));
    int notAnObject = 0;
    EXPECT_FALSE(IsLiveObject(reinterpret_cast<const DBase*>(&notAnObject)));
    EXPECT_FALSE(IsLiveObject(nullptr));
    // The deleted entries were set to nullptr, and deleting a null pointer does nothing, so the
    // loop needs no test.
    for (DThing* t : things)
        delete t;
}

TEST_F(DocObjectTest, SetModifiedMarksAndStampsEveryAncestor)
{
    FakeClock clock;
    DThingList root;
    auto* middle = new DThingList;
    auto* leaf = new DThing;
    root.AddTail(middle);
    middle->AddTail(leaf);
    // Taken as a copy, because the stamp in root is about to be overwritten.
    const CString before = root.m_ModTime.GetString();
    // Three days in milliseconds. Stamps hold only the date, so a shorter step could leave the
    // text unchanged and the comparison with the old stamp would prove nothing.
    clock.Advance(3 * 86400 * 1000ull);
    leaf->SetModified(1);
    for (DBase* o : {static_cast<DBase*>(leaf), static_cast<DBase*>(middle), static_cast<DBase*>(&root)}) {
        EXPECT_TRUE(o->IsModified());
        EXPECT_EQ(o->m_ModTime.GetString(), DFTimeStamp::Today());
        EXPECT_NE(o->m_ModTime.GetString(), before);
    }
    EXPECT_EQ(leaf->m_CreateTime.GetString(), before);
    // Setting the flag climbs to the ancestors, but clearing it stays with the object: a parent
    // may have other changes.
    leaf->SetModified(0);
    EXPECT_FALSE(leaf->IsModified());
    EXPECT_TRUE(middle->IsModified());
}

TEST_F(DocObjectTest, SectionWritingSkipsWhatTheTerminalLacks)
{
    ThingTerminal t;
    t.things->unsupportedFields = {"Opt"};
    DThing thing;
    // Fixed stamps keep the expected text independent of the day the test runs.
    thing.m_CreateTime.SetText("20240101");
    thing.m_ModTime.SetText("20240202");
    thing.m_Name.SetText("a=b");
    thing.m_Arr[1].SetValue(-4);
    thing.m_Doc.SetText("two\nlines");
    // The base fields come before the type's own. Opt is missing because the encoder lacks it, the
    // line break in Doc is written as backslash and n so that the value stays on one line, and the
    // equals sign in Name is written as it is.
    EXPECT_EQ(dBaseWritten(thing),
              "[Alarm]\nCreateTime=20240101\nModTime=20240202\nDoc=two\\nlines\nObjectId=0\nName=a=b\nCount=7\n"
              "Color=3\nArr_0=0\nArr_1=-4\n");

    // Dynamics follow the key lines one level deeper.
    auto* dynamics = new DFuncContainer;
    auto* event = new DEventThing;
    event->m_Action.SetText("RUNMACRO");
    event->m_CreateTime.SetText("1");
    event->m_ModTime.SetText("2");
    dynamics->AddTail(event);
    dynamics->m_CreateTime.SetText("3");
    dynamics->m_ModTime.SetText("4");
    thing.SetDynamics(dynamics);
    const std::string text = dBaseWritten(thing);
    // Each level adds four spaces of indentation and one more pair of brackets. The container's
    // own key lines end before the event section begins.
    EXPECT_NE(text.find("Arr_1=-4\n    [[FuncContainer]]\n    CreateTime=3\n    ModTime=4\n    Doc=\n    ObjectId=0\n"
                        "\n        [[[Event]]]\n        CreateTime=1\n"),
              std::string::npos)
        << text;
}

TEST_F(DocObjectTest, SectionReading)
{
    DThing thing;
    // Lines that match no field, such as Unknown, the junk line and the blank one, are passed over
    // without ending the section. Name comes after them and must still be read, with the blank
    // after its equals sign kept.
    dBaseReadSection(
        thing, "[Alarm]\nCreateTime=19990101\nUnknown=1\nObjectId=5\nCnt=9\nArr=3\nArr_1=4\nJunk line\n\nName= x\n"
               "    [[FuncContainer]]\n    Doc=d\n        [[[Event]]]\n        Action=RUNMACRO\n");
    EXPECT_EQ(thing.m_CreateTime.GetString(), "19990101");
    EXPECT_EQ(thing.m_ObjectId.GetValue(), 5);
    EXPECT_EQ(thing.m_Count.GetValue(), 9);  // through the old key
    EXPECT_EQ(thing.m_Arr[0].GetValue(), 3); // a bare key is element 0
    EXPECT_EQ(thing.m_Arr[1].GetValue(), 4);
    EXPECT_EQ(thing.m_Name.GetString(), " x");
    ASSERT_NE(thing.GetDynamics(), nullptr);
    EXPECT_EQ(thing.GetDynamics()->GetParent(), &thing);
    EXPECT_EQ(thing.GetDynamics()->m_Doc.GetString(), "d");
    ASSERT_EQ(thing.GetDynamics()->GetCount(), 1);
    POSITION p;
    EXPECT_EQ(static_cast<DEventThing*>(thing.GetDynamics()->GetFirst(p))->m_Action.GetString(), "RUNMACRO");

    // A dynamics section that does not follow the key lines directly is
    // not the object's: inside a list it is skipped with the other section.
    DThingList list;
    dBaseReadSection(list, "[AlarmContainer]\n    [[Alarm]]\n    Count=1\n        [[[Junk]]]\n"
                           "        [[[FuncContainer]]]\n    [[Alarm]]\n    Count=2\n");
    ASSERT_EQ(list.GetCount(), 2);
    POSITION q;
    // GetFirst returns the head and leaves q ready for the next element, so the GetNext below
    // returns the second object.
    EXPECT_EQ(list.GetFirst(q)->GetDynamics(), nullptr);
    EXPECT_EQ(static_cast<DThing*>(list.GetNext(q))->m_Count.GetValue(), 2);

    // A sibling dynamics section at the object's own depth is not its own.
    DThing alone;
    // The brackets decide: FuncContainer has a single pair here, the same as Alarm, so it begins a
    // new section beside the object and not one inside it.
    dBaseReadSection(alone, "[Alarm]\nCount=3\n[FuncContainer]\n");
    EXPECT_EQ(alone.GetDynamics(), nullptr);
}

TEST_F(DocObjectTest, ComparingWithAndWithoutDifferenceReport)
{
    ThingTerminal t;
    t.things->unsupportedFields = {"Opt"};
    DThing a, b;
    b.m_Count.SetValue(8);
    b.m_Name.SetText("other");
    b.m_Opt.SetValue(1); // the terminal lacks Opt: not compared
    StartVerifyList();

    // With the report off the comparison still answers, but it adds nothing to the verify list.
    SetVerifyDiffReport(0);
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_EQ(GetVerifyPointCount(GetVerifyList()), 0);

    // With the report on, the comparison goes on past the first difference, so Name and Count both
    // get an entry, in the order in which the fields are listed.
    SetVerifyDiffReport(1);
    EXPECT_FALSE(a.IsEqual(&b));
    std::vector<std::string> messages;
    for (int i = 0; i < GetVerifyPointCount(GetVerifyList()); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(GetVerifyList(), i, description, message, object);
        // The entry points to the object on which IsEqual was called, and the message puts that
        // object's value first.
        EXPECT_EQ(object, &a);
        EXPECT_EQ(description, "Alarm");
        messages.push_back(message.c_str());
    }
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "\nVerify failed on Object Alarm, Name:[] != [other]\n");
    EXPECT_EQ(messages[1], "\nVerify failed on Object Alarm, Count:[7] != [8]\n");
    for (const std::string& m : messages)
        EXPECT_EQ(m.find("Opt"), std::string::npos);

    // Only the two reported fields are put back. Opt still differs, and the objects count as equal
    // all the same because the terminal lacks that field.
    b.m_Count.SetValue(7);
    b.m_Name.SetText("");
    EXPECT_TRUE(a.IsEqual(&b));
    DEventThing e;
    EXPECT_FALSE(a.IsEqual(&e));
    SetVerifyDiffReport(0);
    EndVerifyList();
}

TEST_F(DocObjectTest, CopyTakesFieldsAndDynamics)
{
    DThing source;
    source.m_Name.SetText("n");
    source.m_Arr[1].SetValue(9);
    auto* dyn = new DFuncContainer;
    dyn->AddTail(new DEventThing);
    source.SetDynamics(dyn);
    // CreateSameType gives a fresh object of the same type without the values; CopyFrom then fills
    // it. The caller owns the result.
    std::unique_ptr<DBase> copy(source.CreateSameType());
    ASSERT_NE(copy, nullptr);
    copy->CopyFrom(&source);
    auto* c = static_cast<DThing*>(copy.get());
    EXPECT_EQ(c->m_Name.GetString(), "n");
    EXPECT_EQ(c->m_Arr[1].GetValue(), 9);
    ASSERT_NE(c->GetDynamics(), nullptr);
    // The copy gets its own container. A shared one would belong to two objects at once.
    EXPECT_NE(c->GetDynamics(), source.GetDynamics());
    EXPECT_EQ(c->GetDynamics()->GetCount(), 1);
    EXPECT_TRUE(c->IsEqual(&source));
}

TEST_F(DocObjectTest, DetachedDynamicsOutliveTheirObject)
{
    auto thing = std::make_unique<DThing>();
    auto* dyn = new DFuncContainer;
    dyn->AddTail(new DEventThing);
    thing->SetDynamics(dyn);
    // DetachDynamics passes ownership to the caller and cuts both links: the object forgets the
    // container, and the container has no parent any more.
    std::unique_ptr<DFuncContainer> kept(thing->DetachDynamics());
    EXPECT_EQ(thing->GetDynamics(), nullptr);
    thing.reset();
    EXPECT_EQ(kept->GetParent(), nullptr);
    // A change marks the owners up the chain: the object is gone.
    kept->SetModified(1);
    EXPECT_TRUE(kept->IsModified());
}

TEST_F(DocObjectTest, BinaryFormRoundTrip)
{
    DThingList list;
    auto* thing = new DThing;
    thing->m_Name.SetText("bin");
    thing->m_Arr[0].SetValue(-1);
    auto* dyn = new DFuncContainer;
    auto* ev = new DEventThing;
    ev->m_Action.SetText("GO");
    dyn->AddTail(ev);
    thing->SetDynamics(dyn);
    list.AddTail(thing);
    list.AddTail(new DThing);

    std::unique_ptr<DBase> back(dBaseLoad(dBaseStore(list)));
    ASSERT_NE(back, nullptr);
    // The archive recreates the object from its stored class, so the dynamic type must be the list
    // again and not just DBase.
    auto* l = dynamic_cast<DThingList*>(back.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(thing->GetParent(), &list); // parents restored after storing
    ASSERT_EQ(l->GetCount(), 2);
    POSITION p;
    auto* t = static_cast<DThing*>(l->GetFirst(p));
    EXPECT_EQ(t->GetParent(), l);
    EXPECT_EQ(t->m_Name.GetString(), "bin");
    ASSERT_NE(t->GetDynamics(), nullptr);
    // Parents are set again at both levels, list to object and object to dynamics, so that a
    // change in the loaded tree can climb to its root.
    EXPECT_EQ(t->GetDynamics()->GetParent(), t);
    EXPECT_TRUE(list.IsEqual(l));
}

TEST_F(DocObjectTest, DownloadNumbersDynamicsAndWritesThroughEncoders)
{
    ThingTerminal t;
    Counter counter;
    SetDocumentContext(&counter);
    RecordingTransferMessage message;

    DThing plain;
    // An empty container counts as no dynamics when numbers are given out: the old ObjectId 9
    // becomes 0 and the counter is not touched.
    plain.SetDynamics(new DFuncContainer); // empty dynamics
    plain.m_ObjectId.SetValue(9);
    EXPECT_TRUE(plain.Download(&message));
    EXPECT_EQ(plain.m_ObjectId.GetValue(), 0);
    EXPECT_EQ(counter.counter, 0);

    DThing withDyn;
    auto* dyn = new DFuncContainer;
    dyn->AddTail(new DEventThing);
    withDyn.SetDynamics(dyn);
    EXPECT_TRUE(withDyn.Download(&message));
    // One event is enough to draw a number. It is the first one drawn, since the empty container
    // above used none.
    EXPECT_EQ(withDyn.m_ObjectId.GetValue(), 1);
    EXPECT_EQ(t.things->calls, (std::vector<std::string>{"Write 6 0", "Write 6 1"}));
    // Both containers are written, the empty one included. The message shows the order: first the
    // object's record with its number, then the record of its dynamics, with type 139.
    EXPECT_EQ(t.dynamics->calls, (std::vector<std::string>{"Write 139 0", "Write 139 0"}));
    EXPECT_EQ(message.fields, (std::vector<std::string>{"6", "0", "139", "0", "6", "1", "139", "0"}));

    t.things->writeResult = 0; // a failed record: the dynamics are not written
    EXPECT_FALSE(withDyn.Download(&message));
    // The count stays at 2 from the two downloads above, which shows that the container's encoder
    // was not called after the object's record failed.
    EXPECT_EQ(t.dynamics->calls.size(), 2u);
    EXPECT_TRUE(withDyn.Upload(&message));

    // Without an encoder (or a terminal) nothing is written and all is well.
    SetCurrentTerminal(nullptr);
    EXPECT_TRUE(withDyn.Download(&message));
    EXPECT_TRUE(withDyn.Upload(&message));
    // The context is a local object, so the global pointer is cleared before it goes out of scope.
    SetDocumentContext(nullptr);
}

TEST_F(DocObjectTest, SupportAndSizeComeFromTheTerminal)
{
    DThing thing;
    EXPECT_FALSE(thing.IsSupportedByTerminal()); // no terminal
    thing.ComputeSize();
    EXPECT_EQ(thing.GetSize(), 0);

    ThingTerminal t;
    EXPECT_TRUE(thing.IsSupportedByTerminal());
    // The terminal has encoders for things, events and containers only, so support for DThing does
    // not extend to the type derived from it.
    DKeyBoxThing keyBox;
    EXPECT_FALSE(keyBox.IsSupportedByTerminal()); // no encoder of kind 49

    t.things->size = 10;
    t.events->size = 3;
    t.dynamics->size = 1000; // the container's own encoder is not asked
    auto* dyn = new DFuncContainer;
    dyn->AddTail(new DEventThing);
    dyn->AddTail(new DEventThing);
    thing.SetDynamics(dyn);
    thing.ComputeSize();
    // 10 for the object and 3 for each of the two events make 16; the container's 1000 does not
    // enter the sum.
    EXPECT_EQ(thing.GetSize(), 16);
}

TEST_F(DocObjectTest, ResetUnsupportedFieldsDuringATerminalChange)
{
    ThingTerminal current;
    TestTerminal next;
    auto nextThings = GiveRecordingEncoder(next, Terminal::ENC_Alarm);
    // Both terminals get a key box encoder, since a key box counts as unsupported on a terminal
    // without one.
    GiveRecordingEncoder(next, Terminal::ENC_GrKeyBox);
    GiveRecordingEncoder(current.terminal, Terminal::ENC_GrKeyBox);
    nextThings->unsupportedFields = {"Opt", "Color"};

    // Moves the fields away from their defaults, so that a reset can be told from a field that was
    // left alone: Opt goes from 0 to 1 and Color from 3 to 9.
    auto prepare = [](DThing& o) {
        o.m_Opt.SetValue(1);
        o.m_Color.SetValue(9);
        o.m_Count.SetValue(99);
        o.m_Name.SetText("kept");
    };
    DThing thing;
    prepare(thing);
    EXPECT_EQ(thing.RemoveUnsupported(1), 0); // outside a change: nothing
    EXPECT_EQ(thing.m_Opt.GetValue(), 1);

    // From here on a terminal change is under way. Fields are judged by the current terminal and
    // this one together, and the argument decides whether they are really reset.
    SetConversionTerminal(&next);
    thing.RemoveUnsupported(0); // only asks
    EXPECT_EQ(thing.m_Opt.GetValue(), 1);
    thing.RemoveUnsupported(1);
    EXPECT_EQ(thing.m_Opt.GetValue(), 0); // back to a fresh object's default
    EXPECT_EQ(thing.m_Color.GetValue(), 3);
    EXPECT_EQ(thing.m_Count.GetValue(), 99); // supported by both
    EXPECT_EQ(thing.m_Name.GetString(), "kept");

    DKeyBoxThing keyBox;
    prepare(keyBox);
    keyBox.RemoveUnsupported(1);
    EXPECT_EQ(keyBox.m_Opt.GetValue(), 1); // key boxes keep what only the new terminal lacks
    EXPECT_EQ(keyBox.m_Color.GetValue(), 9);

    // On a display with colour schemes every colour field is reset.
    current.terminal.SetDisplay(new TDisplay(2, 40, 16, 0, 320, 240, 16, 0, 1));
    keyBox.RemoveUnsupported(1);
    // Color goes from 9 back to its default 3 because of the display, while Opt, which is no
    // colour field, keeps its value.
    EXPECT_EQ(keyBox.m_Color.GetValue(), 3);
    EXPECT_EQ(keyBox.m_Opt.GetValue(), 1);
    // The next terminal is a local object too, so the change is ended before it is destroyed.
    SetConversionTerminal(nullptr);
}

TEST_F(DocObjectTest, ColorSchemeFillsColourFields)
{
    ThingTerminal t;
    Counter scheme;
    DThing thing;
    // Two things are needed: a display that can show schemes and a document context that has one.
    // They are added one at a time, so each missing condition is seen to refuse.
    EXPECT_FALSE(thing.ApplyColorScheme()); // no display with schemes
    t.terminal.SetDisplay(new TDisplay(2, 40, 16, 0, 320, 240, 16, 0, 1));
    EXPECT_FALSE(thing.ApplyColorScheme()); // no project scheme
    SetDocumentContext(&scheme);
    EXPECT_TRUE(thing.ApplyColorScheme());
    // Count stays at its default 7, because the scheme only answers for the key "Color".
    EXPECT_EQ(thing.m_Color.GetValue(), 12);
    EXPECT_EQ(thing.m_Count.GetValue(), 7);
    SetDocumentContext(nullptr);
}

namespace {

// Formatter that collects the text of each draw call instead of drawing. Page counting is switched
// off, as this test needs the pass that really draws.
struct LinePrinter : CPrintFormatter {
    LinePrinter() : CPrintFormatter(CPrintGeometry(), 0, 320, 240) { SetCountingPages(0); }
    void DrawTextAt(Font, int, int, const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Replaces the printing of contents with the generic field listing, so that Print can be tested on
// it.
struct FieldsPrinter : DThing {
    int PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*) override { return PrintFields(f); }
};

} // namespace

TEST_F(DocObjectTest, GenericFieldDocumentation)
{
    ThingTerminal t;
    t.things->unsupportedFields = {"Opt"};
    FieldsPrinter thing;
    thing.m_CreateTime.SetText("20240101");
    thing.m_ModTime.SetText("20240101");
    thing.m_Arr[1].SetValue(5);
    LinePrinter printer;
    CPageData page;
    EXPECT_TRUE(thing.Print(&printer, &page, nullptr));
    // In print the type's own fields come before the base fields, the reverse of the text form.
    // The empty Name and Doc give no line, while a number of 0 does, and Opt is left out because
    // the terminal lacks it.
    EXPECT_EQ(printer.lines,
              (std::vector<std::string>{"Alarm\t", "\tCount\t: 7", "\tColor\t: 3", "\tArr[0]\t: 0", "\tArr[1]\t: 5",
                                        "\tCreateTime\t: 20240101", "\tModTime\t: 20240101", "\tObjectId\t: 0"}));
    EXPECT_EQ(page.GetStartPage(), 1);
    EXPECT_EQ(page.GetEndPage(), 1);
    EXPECT_EQ(DBase::FormatYesNo(1), "YES");
    EXPECT_EQ(DBase::FormatYesNo(0), "NO");
}

namespace {

// Two fields of one level that take the same key.
class DPairThing : public DBase {
    DECLARE_FIELD_LEVEL(DPairThing, DBase)
public:
    struct PairField : DUnsigned {
        const char* GetKeyword() const override { return "Pair"; }
    };
    int GetTypeId() const override { return 6; }
    PairField m_First, m_Second;
};
// Only the field list is implemented and no serial support, as this type is read from text and
// never goes through the binary archive.
IMPLEMENT_FIELD_LEVEL(DPairThing, DBase)
int DPairThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto* s = static_cast<DPairThing*>(o);
    return PickField(r, i, {&s->m_First, &s->m_Second});
}

// A level with an address field, which also reads its name line, under a
// level whose switch puts a field in front of it.
class DNamedThing : public DBase {
    DECLARE_FIELD_LEVEL(DNamedThing, DBase)
public:
    struct OtherField : DUnsigned {
        const char* GetKeyword() const override { return "Other"; }
    };
    int GetTypeId() const override { return 6; }
    DIOValue m_IO;
    OtherField m_Other;
};
IMPLEMENT_FIELD_LEVEL(DNamedThing, DBase)
int DNamedThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto* s = static_cast<DNamedThing*>(o);
    return PickField(r, i, {&s->m_IO, &s->m_Other});
}

class DSwitchThing : public DNamedThing {
    DECLARE_FIELD_LEVEL(DSwitchThing, DNamedThing)
public:
    struct SwitchField : DBoolean {
        const char* GetKeyword() const override { return "Switch"; }
    };
    struct ExtraField : DUnsigned {
        const char* GetKeyword() const override { return "Extra"; }
    };
    SwitchField m_Switch;
    ExtraField m_Extra;
};
IMPLEMENT_FIELD_LEVEL(DSwitchThing, DNamedThing)
int DSwitchThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto* s = static_cast<DSwitchThing*>(o);
    // The same index means different fields depending on the object: with the switch on, 0 is
    // Extra and 1 is Switch; with it off, 0 is Switch. A reader must therefore not reuse a
    // position learned from another object, and VaryingField wraps the result in both cases.
    if (s->m_Switch.GetValue())
        return VaryingField(r, PickField(r, i, {&s->m_Extra, &s->m_Switch}));
    return VaryingField(r, PickField(r, i, {&s->m_Switch}));
}

// A level whose list grows at its end: the tail only while the switch is
// on.
class DGrowThing : public DBase {
    DECLARE_FIELD_LEVEL(DGrowThing, DBase)
public:
    struct SwitchField : DBoolean {
        const char* GetKeyword() const override { return "Grow"; }
    };
    struct TailField : DUnsigned {
        const char* GetKeyword() const override { return "Tail"; }
    };
    int GetTypeId() const override { return 7; }
    SwitchField m_Switch;
    TailField m_Tail;
};
IMPLEMENT_FIELD_LEVEL(DGrowThing, DBase)
int DGrowThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto* s = static_cast<DGrowThing*>(o);
    // The switch is at index 0 in both lists and the tail is only added behind it, so known
    // positions stay valid. ListingEveryField makes the tail appear for the key table even when
    // this object has it off.
    if (s->m_Switch.GetValue() || ListingEveryField())
        return GrowingListField(r, PickField(r, i, {&s->m_Switch, &s->m_Tail}));
    return GrowingListField(r, PickField(r, i, {&s->m_Switch}));
}

// A level that lists its fields by their places in the object.
class DPlacedThing : public DBase {
    DECLARE_FIELD_LEVEL(DPlacedThing, DBase)
public:
    struct CountField : DUnsigned {
        const char* GetKeyword() const override { return "Count"; }
    };
    int GetTypeId() const override { return 6; }
    CountField m_Count[2];
    DBase::DocField m_Note;
};
IMPLEMENT_FIELD_LEVEL(DPlacedThing, DBase)
int DPlacedThing::EnumFields(DBase* o, int i, FieldRef& r)
{
    auto slotsOf = [](DPlacedThing* t) {
        // Each slot pairs a field with its array index; -1 marks a field that is not part of an
        // array.
        const FieldSlot fields[] = {{&t->m_Count[0], 0}, {&t->m_Count[1], 1}, {&t->m_Note, -1}};
        return FieldPlaces<std::size(fields)>(t, fields);
    };
    // Built once, on the first call, from whichever object is passed then. Later calls apply the
    // same places to their own object, so the list must not depend on an object's state.
    static const auto places = slotsOf(static_cast<DPlacedThing*>(o));
    return places.Pick(static_cast<DPlacedThing*>(o), i, r);
}

// Prints a number of lines; kept on one page when asked to.
struct Block : DThing {
    int lines = 0;
    int keep = 0;
    int PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*) override
    {
        for (int i = 0; i < lines; ++i)
            if (!f->PrintLine("line"))
                return 0;
        return 1;
    }
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return keep; }
};

} // namespace

TEST_F(DocObjectTest, FieldsListedByPlaceAreEachObjectsOwn)
{
    // The places are taken from the first object listed and serve every
    // later one.
    auto first = std::make_unique<DPlacedThing>();
    DPlacedThing second;
    dBaseReadSection(*first, "[Alarm]\nCount_0=1\nCount_1=2\nDoc=a\n");
    dBaseReadSection(second, "[Alarm]\nCount_0=3\nCount_1=4\nDoc=b\nObjectId=5\n");
    // The object that supplied the places is deleted before they are used again, so a table that
    // held its addresses would now point into freed memory.
    first.reset();
    FieldRef ref;
    ASSERT_TRUE(DPlacedThing::EnumFields(&second, 1, ref));
    EXPECT_EQ(ref.field, &second.m_Count[1]);
    EXPECT_EQ(ref.arrayIndex, 1);
    // Index 3 is one past the last slot. The call returns 0 and also clears the field that index 1
    // left in the reference.
    EXPECT_FALSE(DPlacedThing::EnumFields(&second, 3, ref));
    EXPECT_EQ(ref.field, nullptr);
    EXPECT_EQ(second.m_Count[0].GetValue(), 3);
    EXPECT_EQ(second.m_Count[1].GetValue(), 4);
    EXPECT_EQ(second.m_Note.GetString(), "b");
    EXPECT_EQ(second.m_ObjectId.GetValue(), 5);
}

TEST_F(DocObjectTest, RepeatedKeysGoToTheFieldsInOrder)
{
    // The first round may fill the cache and the second one uses it. In both, the first Pair line
    // must go to m_First, so the place reached in one object must not carry over to the next.
    for (int round = 0; round < 2; ++round) { // the reader's cache is shared by objects
        DPairThing pair;
        dBaseReadSection(pair, "[Alarm]\nPair=1\nPair=2\nObjectId=3\n");
        EXPECT_EQ(pair.m_First.GetValue(), 1);
        EXPECT_EQ(pair.m_Second.GetValue(), 2);
        EXPECT_EQ(pair.m_ObjectId.GetValue(), 3);
    }
}

TEST_F(DocObjectTest, EveryLineReachesTheFieldThatReadsItsKey)
{
    // The first object read has the switch off: the field it leaves out is
    // still read once a later object turns the switch on.
    DSwitchThing off, on;
    // The Extra line comes while the switch is off and is dropped, so m_Extra keeps its 0. The
    // lines after it must still find their fields in the level below and in DBase.
    dBaseReadSection(off, "[Alarm]\nSwitch=0\nExtra=5\nOther=1\nIO_Name=pump\nObjectId=1\n");
    dBaseReadSection(on, "[Alarm]\nSwitch=1\nExtra=5\nOther=2\nIO_Name=valve\nDoc=d\n");
    EXPECT_EQ(off.m_Extra.GetValue(), 0);
    EXPECT_EQ(on.m_Extra.GetValue(), 5);
    EXPECT_EQ(off.m_Other.GetValue(), 1);
    EXPECT_EQ(on.m_Other.GetValue(), 2);
    // The name line of an address belongs to the address field.
    EXPECT_EQ(off.m_IO.GetName(), "pump");
    EXPECT_EQ(on.m_IO.GetName(), "valve");
    EXPECT_EQ(off.m_ObjectId.GetValue(), 1);
    EXPECT_EQ(on.m_Doc.GetString(), "d");
}

// A list that grows at its end reads through its key table, made from an
// object whose tail is off: the tail is read exactly where the object
// lists it when its line comes.
TEST_F(DocObjectTest, AGrowingListReadsItsTailOnlyWhileListed)
{
    struct Case {
        const char* section;
        int tail;
    } cases[] = {
        {"[Alarm]\nGrow=0\nTail=5\nObjectId=1\n", 0},
        {"[Alarm]\nGrow=1\nTail=5\nObjectId=1\n", 5},
        {"[Alarm]\nTail=5\nGrow=1\nObjectId=1\n", 0},
        {"[Alarm]\nGrow=1\nTail=6\nGrow=0\nTail=7\nObjectId=1\n", 6},
    };
    for (const Case& c : cases) {
        DGrowThing thing;
        dBaseReadSection(thing, c.section);
        EXPECT_EQ(int(thing.m_Tail.GetValue()), c.tail) << c.section;
        // ObjectId is in the base level behind the growing list, so it shows that a dropped tail
        // line does not disturb the lines that follow.
        EXPECT_EQ(thing.m_ObjectId.GetValue(), 1) << c.section;
    }
    FieldRef ref;
    DGrowThing off;
    EXPECT_EQ(DGrowThing::EnumFields(&off, 1, ref), 0) << "outside the key table the tail is not listed";
}

TEST_F(DocObjectTest, KeptTogetherObjectMovesToTheNextPageInTheCountingPass)
{
    ThingTerminal t;
    CPrintGeometry g;
    g.drawRect = {0, 0, 1000, 300};
    g.bodyLineHeight = 10;
    g.averageCharWidth = 10;
    CPrintFormatter f(g, 0, 100, 100); // counting; the first body ends at y 200
    // Fifteen lines of height 10 bring the cursor to y 150, which leaves room for five more lines
    // before the body ends at 200.
    for (int i = 0; i < 15; ++i)
        f.PrintLine("filler");
    CPageData loose, kept;
    Block a;
    a.lines = 10;
    EXPECT_TRUE(a.Print(&f, &loose, nullptr));
    // The ten lines would end at 250, so without keeping together the object starts on page 1 and
    // finishes on page 2.
    EXPECT_EQ(loose.GetStartPage(), 1);
    EXPECT_EQ(loose.GetEndPage(), 2);

    // Goes back to the first page, so that the second object starts from the same position as the
    // first.
    f.Restart();
    for (int i = 0; i < 15; ++i)
        f.PrintLine("filler");
    Block b;
    b.lines = 10;
    b.keep = 1;
    EXPECT_TRUE(b.Print(&f, &kept, nullptr));
    EXPECT_EQ(kept.GetStartPage(), 2);
    // The whole object moved: it starts at the top of page 2, and its ten lines of height 10 leave
    // the cursor at 100.
    EXPECT_EQ(kept.GetStartRect().top, 0);
    EXPECT_EQ(kept.GetEndPage(), 2);
    EXPECT_EQ(f.GetCursorRect().top, 100);
}
