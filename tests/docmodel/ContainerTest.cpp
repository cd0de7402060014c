/*
 * Exercises the table of object kinds and the containers built on it: lists, keyed maps and the
 * container of object functions. Most tests push a small section text through
 * containerReadSection, look at the children as plain numbers through counts, and take the text
 * back with containerWritten, so that a whole tree can be compared as a string. Others go through
 * the binary archive, sort, or compute sizes. The current terminal, the current progress reporter,
 * the size accounting and the verify list are shared settings outside the objects under test. A
 * test that installs a local terminal or reporter puts the earlier setting back before that local
 * goes away.
 */
#include "tests/docmodel/DocObjects.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/TextArchive.h"
#include "drivers/DIONamingContainer.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "tests/support/RecordingEncoder.h"
#include "tests/support/TestTerminal.h"

#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Fills an object from the text of its own section. The text has to begin with the object's header
// line: two line steps and one level are taken before ReadText is called, so the object starts
// with the first line of its body. The header's name is not looked at here, which is why a list
// can be read from any heading.
void containerReadSection(DBase& object, const std::string& text)
{
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    object.ReadText(ar);
}

// Returns the object's text as written at the outermost level. A failed write is recorded with
// EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
// value.
std::string containerWritten(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Reduces a list to numbers, in list order: a child of kind 6 gives its count, any other child
// gives its kind negated. Things counted 1 and 4 with a child of kind 139 between them give {1,
// -139, 4}, so a child that should not be there shows up in the comparison instead of being cast
// wrongly.
std::vector<int> counts(DContainer& list)
{
    std::vector<int> out;
    POSITION p;
    for (DBase* c = list.GetFirst(p); c; c = list.GetNext(p))
        out.push_back(c->GetTypeId() == 6 ? static_cast<DThing*>(c)->m_Count.GetValue() : -c->GetTypeId());
    return out;
}

// Makes a child on the heap with the given count. The caller gets the only pointer to it and has
// to hand it to a list or map, which then owns it.
DThing* thing(int count)
{
    auto* t = new DThing;
    t->m_Count.SetValue(count);
    return t;
}

} // namespace

TEST(ObjectTypeTableTest, KeywordsKindsAndFactories)
{
    int rows = 0;
    const ObjectTypeRow* table = GetObjectTypeRows(&rows);
    EXPECT_EQ(rows, 138);
    std::set<int> kinds;
    std::set<std::string> keywords;
    for (int i = 0; i < rows; ++i) {
        kinds.insert(table[i].kind);
        std::string k = table[i].keyword;
        // Lower case makes two keywords that differ only in their letters' case collide in the
        // set, and the size check below then fails.
        for (char& c : k)
            c = char(tolower(c));
        keywords.insert(k);
    }
    EXPECT_EQ(kinds.size(), 138u);    // codes are unique
    EXPECT_EQ(keywords.size(), 138u); // and keywords, ignoring case

    struct Case {
        const char* keyword;
        int kind;
    };
    // Lookup ignores letter case but wants the spaces of the keyword. An unknown and an empty
    // keyword both give 0, so 0 must stay free and cannot become the code of a kind.
    for (const Case& c : {Case{"FuncContainer", 139}, Case{"funccontainer", 139}, Case{"FUNCCONTAINER", 139},
                          Case{"Text library table", 106}, Case{"graphicblock", 3}, Case{"Logger", 145},
                          Case{"NoSuchThing", 0}, Case{"", 0}})
        EXPECT_EQ(GetTypeIdFromKeyword(c.keyword), c.kind) << c.keyword;
    EXPECT_STREQ(GetKeywordOfType(139), "FuncContainer");
    EXPECT_EQ(GetKeywordOfType(0), nullptr);
    EXPECT_EQ(GetKeywordOfType(2), nullptr);

    // The result tells whether the kind has a row, not whether it has a name: kind 2 has none and
    // gives 0 with "Undefined", while kind 93 has a row with an empty name and gives 1. The
    // display name is also separate from the keyword, as "Dynamics" for FuncContainer shows.
    CString name;
    EXPECT_EQ(GetTypeDisplayName(2, name), 0);
    EXPECT_EQ(name, "Undefined");
    EXPECT_EQ(GetTypeDisplayName(93, name), 1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(GetTypeDisplayName(139, name), 1);
    EXPECT_EQ(name, "Dynamics");
    EXPECT_EQ(GetTypeDisplayName(106, name), 1);
    EXPECT_EQ(name, "Message library");

    // Null has two causes here: kind 93 has a row but cannot be created, kind 2 has no row at all.
    // Registering a factory for 93 is refused, and asking again shows that the refusal left
    // nothing behind.
    EXPECT_EQ(CreateObjectByTypeId(93), nullptr);
    EXPECT_EQ(CreateObjectByTypeId(2), nullptr);
    EXPECT_FALSE(RegisterObjectFactory(93, []() -> DBase* { return new DContainer; }));
    EXPECT_EQ(CreateObjectByTypeId(93), nullptr);
    // The created object belongs to the caller, so it goes straight into a unique_ptr.
    std::unique_ptr<DBase> dyn(CreateObjectByTypeId(139));
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(dyn->GetTypeId(), 139);
    EXPECT_NE(dynamic_cast<DFuncContainer*>(dyn.get()), nullptr);
    std::unique_ptr<DBase> plain(CreateObjectByTypeId(18));
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetKeyword(), "Container");
}

// Each kind name stands for the row whose keyword it spells (without spaces,
// ignoring letter case).
TEST(ObjectTypeTableTest, KindNamesMatchTheirRows)
{
// Takes the constant and its spelling from one token, so the two cannot drift apart: KIND(Alarm)
// becomes the pair of kKindAlarm and "Alarm".
#define KIND(name) std::pair<int, std::string>(kKind##name, #name)
    for (const auto& [kind, name] : {KIND(Main),
                                     KIND(GraphicBlock),
                                     KIND(SystemBlock),
                                     KIND(TextBlock),
                                     KIND(Alarm),
                                     KIND(AlarmGroup),
                                     KIND(Key),
                                     KIND(LED),
                                     KIND(Password),
                                     KIND(DriverDataExchange),
                                     KIND(DriverDataExchangeContainer),
                                     KIND(Kkey),
                                     KIND(KkeyContainer),
                                     KIND(Project),
                                     KIND(Symbol),
                                     KIND(TimeChannel),
                                     KIND(Container),
                                     KIND(AlarmContainer),
                                     KIND(AlarmGroupContainer),
                                     KIND(BlockContainer),
                                     KIND(KeyContainer),
                                     KIND(LEDContainer),
                                     KIND(SymbolContainer),
                                     KIND(TimeChContainer),
                                     KIND(MacrosContainer),
                                     KIND(MacroEventContainer),
                                     KIND(GrAlarmBanner),
                                     KIND(GrAnaBar),
                                     KIND(GrAnaFill),
                                     KIND(GrAnaNumeric),
                                     KIND(GrAnaSlide),
                                     KIND(GrAnaSMeter),
                                     KIND(GrAnaVU),
                                     KIND(GrArc),
                                     KIND(GrAscii),
                                     KIND(GrClockAnalog),
                                     KIND(GrClockDigital),
                                     KIND(GrDiagram),
                                     KIND(GrDigFill),
                                     KIND(GrDigSymbol),
                                     KIND(GrDigText),
                                     KIND(GrEllipse),
                                     KIND(GrJump),
                                     KIND(GrGroup),
                                     KIND(GrGroupObject),
                                     KIND(GrKeyBox),
                                     KIND(GrLine),
                                     KIND(GrMultipleChoice),
                                     KIND(GrMultiSymbol),
                                     KIND(GrNumericTable),
                                     KIND(GrOPC),
                                     KIND(GrRectangle),
                                     KIND(GrStaticSymbol),
                                     KIND(GrStaticText),
                                     KIND(GrTouchKey),
                                     KIND(GrSysMonitor),
                                     KIND(GrTrend),
                                     KIND(GrTCPIPCmdPrompt),
                                     KIND(TxAnaNumeric),
                                     KIND(TxAnaBar),
                                     KIND(TxDateTime),
                                     KIND(TxDigText),
                                     KIND(TxEndOfBlock),
                                     KIND(TxJump),
                                     KIND(TxMultipleChoice),
                                     KIND(TxStaticChar),
                                     KIND(TxStaticString),
                                     KIND(TxText),
                                     KIND(Setup),
                                     KIND(SetupAlarm),
                                     KIND(SetupClock),
                                     KIND(SetupCountry),
                                     KIND(SetupDataBuffert),
                                     KIND(SetupDisk),
                                     KIND(SetupIndex),
                                     KIND(SetupModem),
                                     KIND(SetupOnline),
                                     KIND(SetupPrinter),
                                     KIND(SetupSystemSignals),
                                     KIND(SetupRecipeSignals),
                                     KIND(SetupTransparentCfg),
                                     KIND(SetupUI),
                                     KIND(SetupExpansionPorts),
                                     KIND(SetupCardPBDP),
                                     KIND(SetupCardXPC128E),
                                     KIND(SetupCardXPC64E),
                                     KIND(SetupCardMemory),
                                     KIND(SetupNoProt),
                                     KIND(DocHeader),
                                     KIND(ZPPrinterSetup),
                                     KIND(NetPort),
                                     KIND(PLCPort),
                                     KIND(PTNPort),
                                     KIND(KeyField),
                                     KIND(GrLibText),
                                     KIND(TxLibText),
                                     KIND(TextLibrary),
                                     KIND(TextLibraryTable),
                                     KIND(TextLibraryText),
                                     KIND(TextLanguageLibraryText),
                                     KIND(BlockDiagramSettings),
                                     KIND(TextStrip),
                                     KIND(TextStripContainer),
                                     KIND(Driver),
                                     KIND(IONaming),
                                     KIND(IONamingContainer),
                                     KIND(AlarmImportProject),
                                     KIND(AlarmImportProjectContainer),
                                     KIND(RS232),
                                     KIND(RS422),
                                     KIND(PortSel),
                                     KIND(NetServices),
                                     KIND(NetServiceAPLTR),
                                     KIND(NetServiceDHCPSvr),
                                     KIND(NetServiceTSNPSvr),
                                     KIND(NetServiceTSNPClnt),
                                     KIND(NetServiceTerminalCtl),
                                     KIND(NetServiceTransparentMode),
                                     KIND(NetServiceFTPSvr),
                                     KIND(NetServiceSMTPSvr),
                                     KIND(NetServiceSMTPClnt),
                                     KIND(NetServicePOP3Clnt),
                                     KIND(NetServiceWWWSvr),
                                     KIND(NetConnections),
                                     KIND(NetConn),
                                     KIND(NetAccounts),
                                     KIND(NetAccount),
                                     KIND(Event),
                                     KIND(DigitalProperty),
                                     KIND(AnalogProperty),
                                     KIND(FuncContainer),
                                     KIND(SizeFunc),
                                     KIND(MoveFunc),
                                     KIND(SetupMultiLanguage),
                                     KIND(MacroKey),
                                     KIND(LoggerContainer),
                                     KIND(Logger)}) {
        const char* keyword = GetKeywordOfType(kind);
        // Has to stop the test, since building a std::string from a null keyword is undefined.
        ASSERT_NE(keyword, nullptr) << name;
        std::string spelled(keyword);
        // Names of constants cannot hold spaces but keywords can: "Text library table" becomes
        // "Textlibrarytable", which equals TextLibraryTable once case is ignored.
        std::erase(spelled, ' ');
        EXPECT_EQ(strcasecmp(spelled.c_str(), name.c_str()), 0) << name << " is kind " << kind << ", " << keyword;
    }
#undef KIND
}

TEST_F(DocObjectTest, ContainerReadsKnownChildrenAndKeepsTheRest)
{
    DThingList list;
    list.AddTail(thing(100)); // replaced by what is read
    // Two children come out of this text. The alarm with count 50 lies inside the unknown section
    // and stays part of it, the one with count 3 lies behind [Next], where the list's section has
    // ended, and [[alarm]] in lower case is taken like any other.
    containerReadSection(list, "[AlarmContainer]\nDoc=list\n"
                               "    [[Mystery]]\n    A=1\n\n        [[[Alarm]]]\n        Count=50\n"
                               "    [[Alarm]]\n    Count=1\n"
                               "    [[Event]]\n    Action=x\n"
                               "    [[alarm]]\n    Count=2\n"
                               "[Next]\n    [[Alarm]]\n    Count=3\n");
    EXPECT_EQ(list.m_Doc.GetString(), "list");
    EXPECT_EQ(counts(list), (std::vector<int>{1, 2}));

    // What the list cannot take (an unknown kind with its subsection, a kind
    // it does not accept) goes back where it stood.
    ASSERT_EQ(list.GetKeptSections().GetCount(), 2);
    // A kept section holds its lines as they stood, with indentation, inner blank line and
    // subsection, but without the line break at its end.
    EXPECT_EQ(list.GetKeptSections().GetText(0), "    [[Mystery]]\n    A=1\n\n        [[[Alarm]]]\n        Count=50");
    const std::string text = containerWritten(list);
    // Each part is searched from where the one before was found, so the loop checks the order as
    // well as the presence. The child read as [[alarm]] comes back as [[Alarm]], because a known
    // child is written with its proper keyword, while the kept sections keep their own text.
    const char* order[] = {"\n\n    [[Mystery]]\n    A=1\n\n        [[[Alarm]]]\n        Count=50\n\n    [[Alarm]]",
                           "Count=1\n", "\n\n    [[Event]]\n    Action=x\n\n    [[Alarm]]", "Count=2\n"};
    size_t at = 0;
    for (const char* part : order) {
        at = text.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in\n" << text;
    }
    // Written one level deeper (the list inside another owner), they move
    // with it.
    TextArchive deeper;
    deeper.OpenMemory();
    // One level more means one more bracket on each side and four more spaces, for the kept lines
    // too: [[Mystery]] behind 4 spaces becomes [[[Mystery]]] behind 8, and its inner alarm moves
    // from 8 to 12.
    deeper.EnterLevel();
    ASSERT_TRUE(list.WriteText(deeper));
    EXPECT_NE(deeper.GetWrittenText().find("\n        [[[Mystery]]]\n        A=1\n\n            [[[[Alarm]]]]\n"),
              std::string::npos)
        << deeper.GetWrittenText();

    // Written, read, copied and compared in order.
    DThingList copy;
    copy.CopyFrom(&list);
    EXPECT_EQ(counts(copy), (std::vector<int>{1, 2}));
    EXPECT_TRUE(copy.IsEqual(&list));
    DThingList reread;
    containerReadSection(reread, containerWritten(list));
    EXPECT_EQ(counts(reread), (std::vector<int>{1, 2}));
    EXPECT_TRUE(reread.IsEqual(&list));
    // Comparing the texts covers the kept sections as well, which counts does not show.
    EXPECT_EQ(containerWritten(reread), containerWritten(list));

    // Order matters, and so does the count.
    DThingList swapped;
    swapped.AddTail(thing(2));
    swapped.AddTail(thing(1));
    EXPECT_FALSE(swapped.IsEqual(&list));
    // Comparing reports differences as verify points only while the report is switched on, and the
    // points need a started list to go to.
    StartVerifyList();
    SetVerifyDiffReport(1);
    // Leaves one child, count 2, against two, so that the comparison fails on the number of
    // children. The verify point names the list IsEqual was called on, not the one passed in.
    swapped.DeleteAt(swapped.Find(swapped.Last()));
    EXPECT_FALSE(swapped.IsEqual(&list));
    CString description, message;
    DBase* object = nullptr;
    ASSERT_GE(GetVerifyPointCount(GetVerifyList()), 1);
    GetVerifyPoint(GetVerifyList(), 0, description, message, object);
    EXPECT_EQ(message, "Different number of objects");
    EXPECT_EQ(object, &swapped);
    // Both settings outlast the test's objects, so they are undone here before later comparisons
    // run.
    SetVerifyDiffReport(0);
    EndVerifyList();
}

// With 0, RemoveUnsupported answers whether there is anything to remove and deletes nothing; with
// 1 it deletes. Its answer is a flag and not a number: two children are unsupported here and it
// still gives 1.
TEST_F(DocObjectTest, RemoveUnsupportedDeletesExactlyTheUnsupportedChildren)
{
    TestTerminal terminal;
    GiveRecordingEncoder(terminal, Terminal::ENC_Alarm); // kind 6 only
    Terminal* previous = SetCurrentTerminal(&terminal);
    DThingList list;
    list.AddTail(thing(1));
    // The two unsupported children stand side by side on purpose. A walk that deletes a child and
    // then steps on from it would miss the second one.
    list.AddTail(new DKeyBoxThing);
    list.AddTail(new DKeyBoxThing);
    list.AddTail(thing(4));
    EXPECT_EQ(list.RemoveUnsupported(0), 1);
    EXPECT_EQ(list.GetCount(), 4);
    list.RemoveUnsupported(1);
    EXPECT_EQ(counts(list), (std::vector<int>{1, 4}));
    EXPECT_EQ(list.RemoveUnsupported(0), 0);
    SetCurrentTerminal(previous);
}

// Follows a size through two nested lists. While accounting is on, adding or deleting a child
// changes the size of its list and of the list around that. While it is off, the sizes stay as
// they were until ComputeSize builds them anew.
TEST_F(DocObjectTest, SizesPropagateWhileAccountingIsOn)
{
    TestTerminal terminal;
    GiveRecordingEncoder(terminal, Terminal::ENC_Alarm)->size = 100;
    Terminal* previous = SetCurrentTerminal(&terminal);
    DThingList outer;
    auto* inner = new DThingList;
    outer.AddTail(inner);
    auto* t = thing(1);
    // The size is computed before the child is added, since adding passes on the size the child
    // already has.
    t->ComputeSize();
    ASSERT_EQ(t->GetSize(), 100);

    SetSizeAccounting(1);
    inner->AddTail(t);
    EXPECT_EQ(inner->GetSize(), 100);
    EXPECT_EQ(outer.GetSize(), 100);
    // Deleting takes the child's 100 off both lists; t must not be used after this.
    inner->DeleteAt(inner->Find(t));
    EXPECT_EQ(outer.GetSize(), 0);

    // With accounting off the new child's size is not passed on, so both lists stay at 0 although
    // the child is there. The totals are then out of date on purpose, to give ComputeSize below
    // something to mend.
    SetSizeAccounting(0);
    auto* u = thing(2);
    u->ComputeSize();
    inner->AddTail(u);
    EXPECT_EQ(inner->GetSize(), 0);
    EXPECT_EQ(outer.GetSize(), 0);
    SetSizeAccounting(1);
    outer.ComputeSize(); // recomputing takes every child again
    EXPECT_EQ(outer.GetSize(), 100);
    SetCurrentTerminal(previous);
}

TEST_F(DocObjectTest, DynamicsContainerTakesOnlyObjectFunctions)
{
    DThing owner;
    // Of the three sections inside the container just the last one becomes a child. The Logger is
    // not accepted and takes its own nested Event with it, and a FuncContainer inside a
    // FuncContainer neither counts as a child nor becomes the container's own dynamics.
    containerReadSection(owner, "[Alarm]\n    [[FuncContainer]]\n        [[[Logger]]]\n        A=1\n"
                                "            [[[[Event]]]]\n        [[[FuncContainer]]]\n        [[[Event]]]\n"
                                "        Action=go\n");
    ASSERT_NE(owner.GetDynamics(), nullptr);
    EXPECT_EQ(owner.GetDynamics()->GetCount(), 1);
    EXPECT_EQ(owner.GetDynamics()->GetDynamics(), nullptr);
    for (int kind : {136, 137, 138, 140, 141})
        EXPECT_TRUE(owner.GetDynamics()->AcceptsType(kind)) << kind;
    // Kind 139 is the container's own kind and sits in the middle of the accepted codes, so
    // acceptance cannot be written as the plain range 136 to 141.
    for (int kind : {139, 145, 6, 0})
        EXPECT_FALSE(owner.GetDynamics()->AcceptsType(kind)) << kind;

    DFuncContainer empty;
    EXPECT_TRUE(empty.VerifyWithOwner());
    // The two formatters differ in their second argument alone, so the different answers about a
    // new page come from that: 0 for the compact form, 1 for the full one.
    CPrintFormatter compact(CPrintGeometry(), 1, 320, 240);
    CPrintFormatter full(CPrintGeometry(), 0, 320, 240);
    EXPECT_EQ(empty.NeedsNewPage(&compact, nullptr), 0);
    EXPECT_EQ(empty.IsKeptOnOnePage(&compact, nullptr), 0);
    EXPECT_EQ(empty.NeedsNewPage(&full, nullptr), 1);

    // Three functions whose kinds the terminal has no encoder for: size 0.
    TestTerminal terminal;
    Terminal* previous = SetCurrentTerminal(&terminal);
    DFuncContainer three;
    for (int i = 0; i < 3; ++i)
        three.AddTail(new DEventThing);
    three.ComputeSize();
    EXPECT_EQ(three.GetSize(), 0);
    SetCurrentTerminal(previous);
}

TEST_F(DocObjectTest, SortingKeepsSortedListsAndSortsLargeOnes)
{
    // Receives the addresses of two child pointers, as a qsort comparison does, hence the double
    // indirection. It casts without a check, so each child of a list sorted with it has to be a
    // DThing.
    auto byCount = [](const void* a, const void* b) {
        int x = (*static_cast<DThing* const*>(a))->m_Count.GetValue();
        int y = (*static_cast<DThing* const*>(b))->m_Count.GetValue();
        return x < y ? -1 : x > y ? 1 : 0;
    };
    DThingList small;
    for (int c : {3, 1, 2})
        small.AddTail(thing(c));
    small.Sort(byCount);
    EXPECT_EQ(counts(small), (std::vector<int>{1, 2, 3}));

    // Beyond the array path: the order an insertion of every child gives,
    // where each child goes in before the children equal to it.
    DThingList large;
    std::map<DBase*, int> insertedAt;
    for (int i = 0; i < 20000; ++i) {
        // 7919 shares no factor with 20000, so the products modulo 20000 run through 0 to 19999
        // once each in a scattered order, and halving gives each count from 0 to 9999 twice. Count
        // 0, for example, comes from i = 0 and from i = 17679.
        DThing* t = thing(((i * 7919) % 20000) / 2); // every count twice
        insertedAt[t] = i;
        large.AddTail(t);
    }
    large.Sort(byCount);
    std::vector<int> got = counts(large);
    ASSERT_EQ(got.size(), 20000u);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(got.front(), 0);
    EXPECT_EQ(got.back(), 9999);
    std::vector<DBase*> order;
    POSITION p;
    for (DBase* c = large.GetFirst(p); c; c = large.GetNext(p))
        order.push_back(c);
    // Equal counts lie next to each other after sorting, so the list is checked in steps of two.
    // For count 0 the child added at 17679 has to stand before the one added at 0. A stable sort
    // would fail here.
    for (size_t k = 0; k + 1 < order.size(); k += 2)
        ASSERT_GT(insertedAt[order[k]], insertedAt[order[k + 1]])
            << "equal children keep the reverse of their old order";
}

TEST_F(DocObjectTest, KeyedContainer)
{
    DThingMap map;
    for (int k : {9, 2, 5})
        map.Add(thing(k));
    std::vector<int> walk;
    // The map holds the position of the walk itself, which is why no POSITION is passed and
    // GetCurrentKey can tell the key of the child just returned. Starting a second walk inside
    // this one would disturb it.
    for (DBase* c = map.GetFirst(); c; c = map.GetNext())
        walk.push_back(map.GetCurrentKey());
    EXPECT_EQ(walk, (std::vector<int>{2, 5, 9}));

    // Replacing an entry deletes the child it held.
    DThing* old = static_cast<DThing*>(map.Lookup(5));
    auto* replacement = thing(5);
    replacement->m_Name.SetText("new");
    map.Add(replacement);
    EXPECT_FALSE(IsLiveObject(old));
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.Lookup(5), replacement);

    // Children are written in ascending key order.
    const std::string text = containerWritten(map);
    const size_t p2 = text.find("Count=2"), p5 = text.find("Count=5"), p9 = text.find("Count=9");
    EXPECT_TRUE(p2 < p5 && p5 < p9) << text;

    DThingMap other;
    // Added in another order than the first map: the keys decide the order, so the maps still
    // compare equal once the name set on key 5 matches too.
    for (int k : {5, 9, 2})
        other.Add(thing(k));
    static_cast<DThing*>(other.Lookup(5))->m_Name.SetText("new");
    EXPECT_TRUE(map.IsEqual(&other));
    static_cast<DThing*>(other.Lookup(9))->m_Count.SetValue(9);
    // Turns the keys 2, 5, 9 into 3, 5, 9. A comparison that looked at the number of children
    // alone would miss this.
    other.Delete(other.Lookup(2));
    other.Add(thing(3));
    EXPECT_FALSE(map.IsEqual(&other)); // same count, a key the other lacks

    DThingMap reread;
    containerReadSection(reread, text);
    EXPECT_TRUE(reread.IsEqual(&map));
    EXPECT_EQ(reread.FindUnusedKey(), 0);

    // A section it cannot read is kept, copied with the map, and left out
    // of comparisons.
    std::string withUnknown = text;
    // Puts the unknown section before the first child, laid out just as the writer lays out
    // sections, so that the text can be compared character by character after reading, copying and
    // writing.
    withUnknown.insert(withUnknown.find("\n    [[Alarm]]"), "\n    [[Future]]\n    X=1\n");
    DThingMap keeping;
    containerReadSection(keeping, withUnknown);
    EXPECT_TRUE(keeping.IsEqual(&map));
    DThingMap copied;
    copied.CopyFrom(&keeping);
    EXPECT_EQ(containerWritten(copied), withUnknown);

    CMemFile file;
    {
        // The inner block ends the storing archive before the file's buffer is taken away from
        // under it.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&map);
        ar.Close();
    }
    std::vector<unsigned char> bytes = file.Detach();
    CMemFile in(bytes.data(), bytes.size());
    CArchive ar(&in, CArchive::load);
    // The stream itself names the class to create, and the class passed here only sets what is
    // acceptable, so the result is compared through the base class.
    std::unique_ptr<DBase> back(static_cast<DBase*>(ar.ReadObject(RUNTIME_CLASS(DBase))));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(&map));
}

TEST_F(DocObjectTest, DamagedBinaryContainerFailsCleanly)
{
    DThingList list;
    list.AddTail(thing(1));
    list.AddTail(thing(2));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&list);
        ar.Close();
    }
    std::vector<unsigned char> bytes = file.Detach();
    // Every truncation ends in an archive exception, never a crash or leak.
    for (size_t n = 0; n < bytes.size(); n += 3) {
        CMemFile in(bytes.data(), n);
        CArchive ar(&in, CArchive::load);
        // Should a read succeed after all, the delete frees the object and the missing exception
        // fails the test.
        EXPECT_THROW(delete static_cast<DBase*>(ar.ReadObject(RUNTIME_CLASS(DBase))), CException) << n;
    }
}

#include "docmodel/ProgressReporter.h"

namespace {

// Cancels once the reading has passed a position.
struct CancelAt : ProgressReporter {
    explicit CancelAt(uint64_t position) : at(position) {}
    void SetPos(uint64_t) override {}
    // Notes the position before it may throw, so last also holds the position that caused the
    // cancel. Throwing is how a cancel leaves the reading, through every nested object under way.
    void SetPosCheckCancel(uint64_t position) override
    {
        last = position;
        if (position >= at)
            AfxThrowFileException(CFileException::genericException);
    }
    void Advance(int delta) override { advanced += delta; }
    uint64_t at;
    uint64_t last = 0;
    int advanced = 0;
};

} // namespace

TEST_F(DocObjectTest, CancelledLoadEndsWithAFileExceptionAndLosesNothing)
{
    const std::string text = "[AlarmContainer]\n    [[Alarm]]\n    Count=1\n    [[Alarm]]\n    Count=2\n"
                             "        [[[FuncContainer]]]\n            [[[[Event]]]]\n            Action=a\n";
    // Moves the cancel through the text in steps of 7, at 1, 8, 15 and so on, so that it strikes
    // between children, within a child and inside the nested function container.
    for (uint64_t at = 1; at <= text.size(); at += 7) {
        CancelAt cancel(at);
        SetCurrentProgress(&cancel);
        DThingList list;
        EXPECT_THROW(containerReadSection(list, text), CFileException) << at;
        // The reporter is local to the loop's body, so the pointer to it is cleared before it goes
        // away.
        SetCurrentProgress(nullptr);
    }
    // The highest 64-bit value is beyond any position in this text, so this reporter records and
    // does not cancel.
    CancelAt never(~0ull);
    SetCurrentProgress(&never);
    DThingList list;
    containerReadSection(list, text);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(never.last, text.size());

    // Saving advances the progress by each object's size.
    TestTerminal terminal;
    GiveRecordingEncoder(terminal, Terminal::ENC_Alarm)->size = 40;
    Terminal* previous = SetCurrentTerminal(&terminal);
    // Saving reports the sizes the objects hold, so they have to be computed first. Two alarms of
    // 40 make 80; the function container inside the second adds nothing, as this terminal has an
    // encoder for alarms alone.
    list.ComputeSize();
    containerWritten(list);
    EXPECT_EQ(never.advanced, 80);
    SetCurrentTerminal(previous);
    SetCurrentProgress(nullptr);
}
