// The project's symbol library: look-up, usage, download and upload,
// comparison, the case adaptation, the project file and the print-out.

#include "tests/project/Symbols.h"

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DocPrintOptions.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbolContainer.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestEncoder.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An object of a chosen kind that names symbols as the symbol objects do.
class NamingObject : public DBase {
public:
    // The kind decides how the usage count treats the object, so a test can place the same two
    // names as a kind that counts (56, 42) or one that does not (54).
    explicit NamingObject(int kind, const char* off, const char* on = "") : m_kind(kind)
    {
        m_off.SetText(off);
        m_on.SetText(on);
    }
    int GetTypeId() const override { return m_kind; }
    FieldEnumerator GetFieldEnumerator(short level) const override
    {
        // Level 0 gives this class's own fields and a higher level is passed to the base with one
        // taken off, so level 1 here is the base's level 0. A negative level has no enumerator.
        return level == 0 ? &Fields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
    }
    static int Fields(DBase* o, int i, FieldRef& r)
    {
        auto* n = static_cast<NamingObject*>(o);
        return PickField(r, i, {&n->m_off, &n->m_on});
    }
    // Adds a property function of kind 137 or 138 to the dynamics.
    void AddProperty(int kind, const char* property, const char* off = "", const char* on = "");

    DFSymbolOff m_off;
    DFSymbolOn m_on;
    int m_kind;
};

// A property function reduced to its kind and three texts. The nested field types exist to give
// each text its keyword; AddProperty fills them and hangs the object into the dynamics of a
// NamingObject.
class Property : public DBase {
public:
    explicit Property(int kind) : m_kind(kind) {}
    int GetTypeId() const override { return m_kind; }
    FieldEnumerator GetFieldEnumerator(short level) const override
    {
        return level == 0 ? &Fields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
    }
    static int Fields(DBase* o, int i, FieldRef& r)
    {
        auto* p = static_cast<Property*>(o);
        return PickField(r, i, {&p->m_name, &p->m_off, &p->m_on});
    }
    struct NameField : DString {
        const char* GetKeyword() const override { return "PropertyName"; }
    } m_name;
    struct OffField : DString {
        const char* GetKeyword() const override { return "OffValue"; }
    } m_off;
    struct OnField : DString {
        const char* GetKeyword() const override { return "OnValue"; }
    } m_on;
    int m_kind;
};

// The dynamics container is made at the first property and reused for later ones, so an object can
// carry several. ASSERT_TRUE leaves the function on failure, which is why this returns nothing.
void NamingObject::AddProperty(int kind, const char* property, const char* off, const char* on)
{
    if (!GetDynamics())
        SetDynamics(new DFuncContainer);
    auto* p = new Property(kind);
    p->m_name.SetText(property);
    p->m_off.SetText(off);
    p->m_on.SetText(on);
    ASSERT_TRUE(GetDynamics()->AddTail(p));
}

// A message that keeps every frame it sends (number and data) and answers
// each with an acknowledgement, or a refusal at a chosen frame.
struct SymbolLibrarySendingMessage : TransferMessage {
    // The frame is recorded before the answer is chosen, so refuseAt counts from 1: with 1 the
    // first frame is refused, and the default of -1 matches no frame. A refusal shows in the
    // received command alone; the return value is TR_ACK either way.
    int SendAndWait() override
    {
        frames.emplace_back(SendFrame().frameNumber, SentText(*this));
        ReceivedFrame().command = int(frames.size()) == refuseAt ? TC_NAK : TC_ACK;
        return TR_ACK;
    }
    int OnIdle() override { return 0; }
    std::vector<std::pair<int, std::string>> frames;
    int refuseAt = -1;
};

// Gives each test projects with a symbol library and helpers to fill it, to place objects that
// name symbols and to list the names. A test may call Open more than once: the earlier projects
// stay alive in projects_, so pointers into their libraries remain usable.
class SymbolLibraryTest : public ::testing::Test {
protected:
    // A project on a graphic display of so many colours with a symbol
    // encoder of the family; it becomes the current project.
    DProject* Open(int colors = 16, const char* family = "TestSymbol_K700")
    {
        RegisterTestSymbolEncoders();
        RegisterTestEncoder("TestObject", "OB");
        // These settings are static members of the terminal class, so they are set before the
        // project and its contents are created, and each call of Open sets them anew.
        ProjectTestTerminal::graphicDisplay = 1;
        ProjectTestTerminal::displayColors = colors;
        ProjectTestTerminal::symbolEncoder = family;
        projects_.push_back(env_.NewProject());
        DProject* project = projects_.back().get();
        EXPECT_TRUE(project->CreateContents(0));
        auto* terminal = static_cast<TestTerminal*>(project->GetTerminal());
        // The terminal is taken from the project, so its encoder slots can be filled only after
        // the contents exist.
        for (int slot : {Terminal::ENC_GrStaticSymbol, Terminal::ENC_GrDigSymbol, Terminal::ENC_GrOPC})
            terminal->SetEncoderClass(slot, "TestObject");
        return project;
    }
    // Symbols of those names, 4 x 2 pixels each.
    static void AddSymbols(DSymbolContainer* library, std::initializer_list<const char*> names)
    {
        // The library keeps a copy, so a local symbol per name is enough. A name that is already
        // taken gives null and fails the test here.
        for (const char* name : names) {
            DSymbol s;
            s.m_Name.SetText(name);
            s.CreateBlankBitmap(4, 2);
            ASSERT_NE(library->AddSymbol(&s), nullptr) << name;
        }
    }
    // Puts the object into a fixed block of the project and hands the pointer back, so that a test
    // can still add properties to it after it is placed.
    static NamingObject* Place(DProject* project, NamingObject* object)
    {
        DBlock* block = project->GetBlockContainer()->GetOrCreateBlock(7, 1);
        EXPECT_TRUE(block->AddTail(object));
        return object;
    }
    static std::vector<std::string> Names(DSymbolContainer* library)
    {
        std::vector<std::string> names;
        // The walk relies on GetAtIndex giving null behind the last symbol.
        for (int i = 0; DSymbol* s = library->GetAtIndex(i); ++i)
            names.emplace_back(s->m_Name.GetString().c_str());
        return names;
    }

    // Members are destroyed in reverse order, so the projects go before the environment that made
    // them. Keep this order.
    TestProjectEnvironment env_;
    std::vector<std::unique_ptr<DProject>> projects_;
};

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps line ends as they are, which the byte comparison of two project files
    // needs.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(SymbolLibraryTest, SymbolsAreFoundAddedAndDeletedByTheModelsCaseRule)
{
    DSymbolContainer* library = Open()->GetSymbolContainer();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetSymbolContainer(), library);
    AddSymbols(library, {"PUMP", "VALVE"});
    EXPECT_EQ(library->FindSymbol("pump"), library->GetAtIndex(0));
    EXPECT_TRUE(SymbolExists("Valve"));
    EXPECT_FALSE(SymbolExists("TANK"));
    // The model uses no long names.
    EXPECT_EQ(library->FindSymbolByLongName("PUMP"), nullptr);

    DSymbol same;
    same.m_Name.SetText("Pump");
    // Pump differs from PUMP in case alone, so under this model's rule the name is taken: the
    // result is null and the library stays as it was.
    EXPECT_EQ(library->AddSymbol(&same), nullptr);
    EXPECT_EQ(Names(library), (std::vector<std::string>{"PUMP", "VALVE"}));

    EXPECT_TRUE(library->DeleteSymbol(library->FindSymbol("PUMP")));
    DSymbol stranger;
    // A symbol that is not in the library is refused, and the list keeps its remaining entry.
    EXPECT_FALSE(library->DeleteSymbol(&stranger));
    EXPECT_EQ(Names(library), std::vector<std::string>{"VALVE"});
    // A copy added gets its own bitmap.
    EXPECT_EQ(library->GetAtIndex(0)->m_XSize.GetValue(), 4);
    EXPECT_EQ(library->GetAtIndex(1), nullptr);

    // Where names are exact, case matters.
    DSymbolContainer* exact = Open(2, "TestSymbol")->GetSymbolContainer();
    AddSymbols(exact, {"pump", "PUMP"});
    EXPECT_EQ(exact->FindSymbol("PUMP"), exact->GetAtIndex(1));
}

TEST_F(SymbolLibraryTest, LongNamesAndBuiltInSymbolsAnswerTheirDisplayTexts)
{
    DSymbolContainer* library = Open(256, "TestSymbol_K700_620")->GetSymbolContainer();
    DSymbol s;
    s.m_Name.SetText("PMP1");
    s.m_LongName.SetText("Main pump");
    s.CreateBlankBitmap(2, 2);
    library->AddSymbol(&s);
    EXPECT_EQ(library->FindSymbolByLongName("MAIN PUMP"), library->GetAtIndex(0));
    EXPECT_EQ(library->GetSymbolDisplayText("pmp1"), "Main pump");
    EXPECT_EQ(library->GetSymbolName("Main pump"), "PMP1");
    // The look-up by display text does not accept the short name: PMP1 has the text Main pump, so
    // asking for PMP1 gives an empty string.
    EXPECT_EQ(library->GetSymbolName("PMP1"), "");
    EXPECT_EQ(library->GetSymbolDisplayText("NONE"), "");
}

// The name is put in upper case, other characters become underscores, and a number is added if the
// name is taken. PUMPSTATION is too long and gets a number at once: six characters are kept and _1
// makes eight. SanitizeName alone keeps the case. The symbol asking is not in the library itself;
// the names are compared with the current project's library.
TEST_F(SymbolLibraryTest, UniqueNamesAvoidTheLibraryAndTheLengthLimit)
{
    DSymbolContainer* library = Open()->GetSymbolContainer();
    DSymbol maker;
    EXPECT_EQ(maker.MakeUniqueName("a b"), "A_B");
    EXPECT_EQ(maker.SanitizeName("x.y-z"), "x_y_z");
    AddSymbols(library, {"A_B"});
    EXPECT_EQ(maker.MakeUniqueName("a b"), "A_B_1");
    EXPECT_EQ(maker.MakeUniqueName("PUMPSTATION"), "PUMPST_1");
    AddSymbols(library, {"PUMPST_1"});
    EXPECT_EQ(maker.MakeUniqueName("PUMPSTATION"), "PUMPST_2");
}

TEST_F(SymbolLibraryTest, UsageFollowsTheSymbolObjectsAndTheirSymbolProperties)
{
    DProject* project = Open();
    DSymbolContainer* library = project->GetSymbolContainer();
    AddSymbols(library, {"A", "B", "C", "D", "E"});
    EXPECT_EQ(library->CountUsedSymbols(), 0);

    Place(project, new NamingObject(56, "A"));
    Place(project, new NamingObject(42, "", "C"));
    // A command button's symbols are not counted.
    Place(project, new NamingObject(54, "B"));
    NamingObject* digital = Place(project, new NamingObject(56, ""));
    digital->AddProperty(137, "SYMBOLON", "D", "");
    digital->AddProperty(137, "COLOR", "E", "E");
    // A comes from the first object, C from the on name of the second and D from the SYMBOLON
    // property. The COLOR property holds E as a value, but that is not a symbol name, so E does
    // not count.
    EXPECT_EQ(library->CountUsedSymbols(), 3);
    std::vector<int> used;
    for (int i = 0; DSymbol* s = library->GetAtIndex(i); ++i)
        used.push_back(s->IsUsed());
    EXPECT_EQ(used, (std::vector<int>{1, 0, 1, 1, 0}));

    // An analog property that picks the symbol makes every symbol used.
    digital->AddProperty(138, "SYMBOL");
    EXPECT_EQ(library->CountUsedSymbols(), 5);
}

TEST_F(SymbolLibraryTest, TheUsedSymbolsAreSentLastFirstWithOnePackageCounter)
{
    DProject* project = Open();
    DSymbolContainer* library = project->GetSymbolContainer();
    AddSymbols(library, {"A", "B", "C"});
    SymbolLibrarySendingMessage message;
    EXPECT_TRUE(library->Download(&message));
    EXPECT_TRUE(message.frames.empty()); // nothing used, nothing sent

    Place(project, new NamingObject(56, "A", "C"));
    // Two packages per symbol are the least that show the counter running on from one symbol to
    // the next.
    TestSymbolEncoder<TOSymbol_K700>::packages = 2;
    // A starting value other than 0 shows that the download adds to the byte count instead of
    // setting it.
    message.m_bytesSent = 100;
    EXPECT_TRUE(library->Download(&message));
    EXPECT_EQ(message.m_state, 15);
    ASSERT_EQ(message.frames.size(), 4u);
    // C first; its second package is 2, A's is 3.
    EXPECT_EQ(message.frames[0].first, 0);
    EXPECT_EQ(message.frames[0].second.substr(0, 2), "C\n");
    EXPECT_EQ(message.frames[1].first, 2);
    EXPECT_EQ(message.frames[2].first, 0);
    EXPECT_EQ(message.frames[2].second.substr(0, 2), "A\n");
    EXPECT_EQ(message.frames[3].first, 3);
    EXPECT_EQ(message.frames[3].second.back(), char(message.GetEndMarkChar()));
    // A and C have the same dimensions, so twice the size of A stands for both.
    EXPECT_EQ(message.m_bytesSent, 100u + 2 * uint32_t(library->GetAtIndex(0)->GetSize()));

    // A refused frame ends the download with a transmission error.
    SymbolLibrarySendingMessage refused;
    refused.refuseAt = 1;
    EXPECT_FALSE(library->Download(&refused));
    EXPECT_EQ(refused.m_state, 38);
}

TEST_F(SymbolLibraryTest, ReceivedSymbolsEnterTheLibraryOnceByName)
{
    DSymbolContainer* library = Open()->GetSymbolContainer();
    RecordingTransferMessage message;
    // The lines are the name, the width and the height, as the check of m_XSize against 6 shows
    // for the second.
    ASSERT_TRUE(ReceiveText(message, "TANK\n6\n3\n"));
    EXPECT_TRUE(library->Upload(&message));
    ASSERT_EQ(Names(library), std::vector<std::string>{"TANK"});
    EXPECT_EQ(library->GetAtIndex(0)->m_XSize.GetValue(), 6);
    EXPECT_EQ(message.m_currentObject, library->GetAtIndex(0));
    // A further package goes to the symbol being received.
    message.ReceivedFrame().frameNumber = 2;
    EXPECT_TRUE(library->Upload(&message));
    EXPECT_EQ(message.m_itemText, "TANK package 2");

    // The case rule applies to received names too: tank meets TANK, the upload fails and the
    // library keeps its one symbol.
    ASSERT_TRUE(ReceiveText(message, "tank\n6\n3\n"));
    EXPECT_FALSE(library->Upload(&message));
    EXPECT_EQ(message.m_state, 41);
    EXPECT_EQ(library->GetCount(), 1);

    // A first package the model refuses: the symbol does not enter the
    // library and its further packages find no symbol.
    ASSERT_TRUE(ReceiveText(message, "CUT\n"));
    EXPECT_FALSE(library->Upload(&message));
    EXPECT_EQ(library->GetCount(), 1);
    EXPECT_EQ(message.m_currentObject, nullptr);
    message.ReceivedFrame().frameNumber = 2;
    EXPECT_FALSE(library->Upload(&message));
    EXPECT_EQ(library->GetCount(), 1);
}

TEST_F(SymbolLibraryTest, ALibraryLackingAUsedSymbolIsNotEqual)
{
    DProject* project = Open();
    DSymbolContainer* library = project->GetSymbolContainer();
    AddSymbols(library, {"A", "B"});
    // Every symbol counts as used.
    Place(project, new NamingObject(56, ""))->AddProperty(138, "SYMBOL");

    DSymbolContainer same, other;
    // The same names in reverse order: symbols are matched by name and not by position.
    AddSymbols(&same, {"B", "A"});
    AddSymbols(&other, {"A", "C"});
    EXPECT_TRUE(library->IsEqual(&same));
    EXPECT_FALSE(library->IsEqual(&other));

    SetVerifyDiffReport(1);
    StartVerifyList();
    EXPECT_FALSE(library->IsEqual(&other));
    CString description, message;
    DBase* object = nullptr;
    ASSERT_GE(GetVerifyPointCount(GetVerifyList()), 1);
    GetVerifyPoint(GetVerifyList(), 0, description, message, object);
    // The finding points at B in the library that was asked, the symbol for which the other has no
    // partner.
    EXPECT_EQ(object, library->GetAtIndex(1));
    // The list and the report switch outlive this test's objects, so both are put back for the
    // tests that follow.
    EndVerifyList();
    SetVerifyDiffReport(0);
}

TEST_F(SymbolLibraryTest, CaseInsensitiveModelsGetUniqueUpperCaseNames)
{
    DSymbolContainer* library = Open()->GetSymbolContainer();
    // As an exact model would have left them.
    for (const char* name : {"abc", "ABC", "Tank", "PUMP", "tankmixr", "TANKMIXR"}) {
        // AddTail goes past the name check of AddSymbol, which would refuse ABC after abc. The
        // flag is cleared after the insertion, so a modified symbol below can only come from the
        // adaptation.
        auto* s = new DSymbol;
        s->m_Name.SetText(name);
        ASSERT_TRUE(library->AddTail(s));
        s->SetModified(0);
    }
    EXPECT_TRUE(library->RemoveUnsupported(1));
    // The first holder of a name keeps it and a later one gets a number, even if the later one was
    // in upper case already: abc becomes ABC and the old ABC becomes ABC1. At eight characters the
    // number replaces the last one, so the second TANKMIXR becomes TANKMIX1.
    EXPECT_EQ(Names(library), (std::vector<std::string>{"ABC", "ABC1", "TANK", "PUMP", "TANKMIXR", "TANKMIX1"}));
    for (int i : {0, 1, 2, 4, 5})
        EXPECT_TRUE(library->GetAtIndex(i)->IsModified()) << i;
    // A name that was already as it must be is left alone.
    EXPECT_FALSE(library->GetAtIndex(3)->IsModified());
}

// For each display, a project with two symbols is saved, loaded into a new project and saved
// again. Equal files show that loading and saving lose nothing, and the expected bitmap line shows
// that the symbols were written in the form of that display.
TEST_F(SymbolLibraryTest, ProjectFilesWithSymbolsOfEachDisplayLoadAndSaveByteIdentically)
{
    struct Case {
        int colors;
        const char* family;
        const char* line; // a bitmap line the file must hold
    };
    // The lines follow from the top row of symbol A. With two colours it is 20 set pixels, five
    // hex digits F, and a 0 fills up the third byte. With 16 colours the five pixels are 1 to 5,
    // one digit each, again with a 0 to fill the byte.
    const Case cases[] = {{2, "TestSymbol", "Scanline0=FFFFF0"},
                          {16, "TestSymbol_K700", "Scanline0=123450"},
                          {256, "TestSymbol_K700_620", "CS,0,"}};
    // The process number keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("pnf-symbols-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        DProject* project = Open(c.colors, c.family);
        const int values = c.colors == 2 ? 2 : 7;
        DSymbol a, b;
        a.m_Name.SetText("A");
        a.m_LongName.SetText("A");
        a.m_Comment.SetText("first");
        ASSERT_TRUE(a.SetBitmap(IndexedBitmap(c.colors == 2 ? 20 : 5, 2, [&](int x, int y) {
            return c.colors == 2 ? (y == 0) : (x + 1 + y) % c.colors;
        })));
        b.m_Name.SetText("B");
        b.m_LongName.SetText("Second");
        ASSERT_TRUE(b.SetBitmap(IndexedBitmap(60, 90, [&](int x, int y) { return (x * y) % values; })));
        project->GetSymbolContainer()->AddSymbol(&a);
        project->GetSymbolContainer()->AddSymbol(&b);
        const fs::path first = dir / "first.zpa", second = dir / "second.zpa";
        ASSERT_EQ(project->SaveToFile(first.string().c_str()), PROJECT_SAVED);

        auto loaded = std::make_unique<DProject>();
        loaded->CreateContents(0);
        ASSERT_TRUE(loaded->LoadFromFile(first.string().c_str())) << c.colors;
        ASSERT_EQ(loaded->GetSymbolContainer()->GetCount(), 2) << c.colors;
        // The last pixel shows that the whole bitmap was read: 59 * 89 is 5251, which leaves 1 for
        // 2 values as well as for 7, so a blank bitmap would fail.
        EXPECT_EQ(loaded->GetSymbolContainer()->GetAtIndex(1)->GetPixel(59, 89), (59 * 89) % values) << c.colors;
        ASSERT_EQ(loaded->SaveToFile(second.string().c_str()), PROJECT_SAVED);
        const std::string text = ReadFile(first);
        EXPECT_EQ(text, ReadFile(second)) << c.colors;
        EXPECT_NE(text.find("    [[SymbolContainer]]\n"), std::string::npos) << c.colors;
        EXPECT_NE(text.find("        " + std::string(c.line)), std::string::npos) << c.colors;
        // The loaded project ends with this round, so the current project is cleared before that.
        SetCurrentProject(nullptr);
    }
    fs::remove_all(dir);
}

TEST_F(SymbolLibraryTest, PrintOutHeadsTheSymbolsAndObeysItsSwitch)
{
    DSymbolContainer* library = Open()->GetSymbolContainer();
    AddSymbols(library, {"LAMP"});
    LinePrinter printer;
    CPageData page;
    DocPrintOptions options;
    EXPECT_TRUE(library->IsSelectedForPrint(&printer, &options));
    EXPECT_TRUE(library->PrintContents(&printer, &page, &options));
    EXPECT_TRUE(printer.Has("GRAPHIC SYMBOLS"));
    EXPECT_TRUE(printer.Has("LAMP\t"));
    // A full print-out starts the symbols on a new page, while the compact form below runs on.
    EXPECT_TRUE(library->NeedsNewPage(&printer, &options));
    options.PrintSymbol = 0;
    EXPECT_FALSE(library->IsSelectedForPrint(&printer, &options));
    LinePrinter compact(1);
    EXPECT_FALSE(library->NeedsNewPage(&compact, &options));
}
