#include "terminals/Terminal.h"
#include "docmodel/ErrorCodes.h"

#include "encoders/TOSymbol.h"

#include "docmodel/DBase.h"
#include "docmodel/DFScreenSize.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/ResourceStrings.h"

#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRendering.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/RecordingRendering.h"
#include "tests/support/TestEncoder.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every family gets an encoder class named after its slot.
void ConfigureAllEncoders(TestTerminal& t)
{
    // The slot number is part of the class name, so the class name of a returned encoder tells
    // which slot answered.
    for (int slot = 0; slot < Terminal::ENC_COUNT; ++slot) {
        const std::string name = "TOSlot" + std::to_string(slot);
        RegisterTestEncoder(name.c_str(), "??");
        t.SetEncoderClass(static_cast<Terminal::EncoderSlot>(slot), name.c_str());
    }
}

// Pins the mapping from object kind to encoder slot. Some slots serve two kinds: 107 and 108 share
// the library text encoder, and the pairs 130/131 and 132/133 share theirs. The second part lists
// kinds that must stay without an encoder even though all slots are configured.
TEST(Terminal, EncoderOfEachKind)
{
    TestTerminal t;
    ConfigureAllEncoders(t);

    struct Case {
        int kind;
        Terminal::EncoderSlot slot;
    } cases[] = {
        {2, Terminal::ENC_Kind2},
        {3, Terminal::ENC_GraphicBlock},
        {4, Terminal::ENC_SystemBlock},
        {5, Terminal::ENC_TextBlock},
        {6, Terminal::ENC_Alarm},
        {13, Terminal::ENC_Kkey},
        {28, Terminal::ENC_GrDynFontFreeSize},
        {29, Terminal::ENC_GrAlarmBanner},
        {43, Terminal::ENC_GrDigText},
        {44, Terminal::ENC_GrDynText},
        {49, Terminal::ENC_GrKeyBox},
        {61, Terminal::ENC_GrTCPIPCmdPrompt},
        {62, Terminal::ENC_TxAnaNumeric},
        {63, Terminal::ENC_TxAnaBar},
        {71, Terminal::ENC_TxText},
        {84, Terminal::ENC_SetupSlave},
        {87, Terminal::ENC_SetupTranspCfg},
        {90, Terminal::ENC_SetupCardPBDP},
        {91, Terminal::ENC_SetupCardXP128E},
        {94, Terminal::ENC_SetupCardMemory},
        {97, Terminal::ENC_ZPPort},
        {99, Terminal::ENC_NetPort},
        {102, Terminal::ENC_KeyField},
        {103, Terminal::ENC_GrLibText},
        {104, Terminal::ENC_TxLibText},
        {106, Terminal::ENC_TextLibraryTable},
        {107, Terminal::ENC_TextLibraryText},
        {108, Terminal::ENC_TextLibraryText},
        {117, Terminal::ENC_PortSel},
        {130, Terminal::ENC_SetupNetConnection},
        {131, Terminal::ENC_SetupNetConnection},
        {132, Terminal::ENC_SetupNetAccount},
        {133, Terminal::ENC_SetupNetAccount},
        {139, Terminal::ENC_FuncContainer},
        {142, Terminal::ENC_SetupMultiLanguage},
        {145, Terminal::ENC_Logger},
    };
    for (const Case& c : cases) {
        // The cast gives null both for a missing encoder and for one of another class, and the
        // assertion stops before the class name is read.
        auto* e = dynamic_cast<TestEncoder*>(t.GetEncoder(c.kind));
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->GetClassName(), "TOSlot" + std::to_string(c.slot)) << c.kind;
    }

    // Kinds without an encoder, including those whose encoders are only
    // reached through their own accessors (disk 77, no-protocol mode 95,
    // network services 118-129).
    for (int kind : {0,   1,   12,  14,  15,  18,  47,  48,  66,  77,  93,  95,  96,  98,
                     105, 109, 112, 113, 114, 118, 122, 127, 129, 134, 135, 144, 146, -1})
        EXPECT_EQ(t.GetEncoder(kind), nullptr) << kind;
}

TEST(Terminal, EncodersReachedOnlyThroughTheirAccessors)
{
    TestTerminal t;
    ConfigureAllEncoders(t);
    // A set, because two kinds may return the same object; 107 and 108 add one entry between them.
    std::set<TObject*> viaKinds;
    for (int kind = -1; kind < 200; ++kind)
        if (TObject* e = t.GetEncoder(kind))
            viaKinds.insert(e);
    for (TObject* e : {t.GetBlockEncoder(), t.GetGrPrimitiveEncoder(), t.GetSetupNoProtEncoder(),
                       t.GetSetupDiskEncoder(), t.GetSetupNetServiceEncoder()}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(viaKinds.count(e), 0u);
    }
    // 104 families, five of them reached only directly.
    EXPECT_EQ(viaKinds.size(), static_cast<size_t>(Terminal::ENC_COUNT - 5));
}

// Follows encoders through their whole life. A request before configuration gives null, and that
// answer is not remembered, since the same terminal delivers encoders once its slots have been
// set.
TEST(Terminal, BaseHasNoEncodersAndEachAccessorCreatesOnce)
{
    // The counter covers all test encoders, so the test compares against its value at the start
    // instead of against 0.
    const int liveBefore = TestEncoder::LiveCount();
    {
        TestTerminal t;
        // Nothing configured: the base answers null for every kind.
        for (int kind = 0; kind < 150; ++kind)
            EXPECT_EQ(t.GetEncoder(kind), nullptr) << kind;
        // The answer depends on the touch key encoder: it is 0 here and becomes 1 further down,
        // once that slot has a class that can be made.
        EXPECT_EQ(t.HasTouchScreen(), 0);

        RegisterTestEncoder("TOGrTouchKey_K700", "TK");
        RegisterTestEncoder("TOAlarm_K700", "AO");
        t.SetEncoderClass(Terminal::ENC_GrTouchKey, "TOGrTouchKey_K700");
        t.SetEncoderClass(Terminal::ENC_Alarm, "TOAlarm_K700");
        t.SetEncoderClass(Terminal::ENC_GrTrend, "TOGrTrend_NotBuiltYet");

        TObject* touch = t.GetGrTouchKeyEncoder();
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(t.GetGrTouchKeyEncoder(), touch);
        // The lookup by kind and the accessor must lead to the same object; otherwise state held
        // in an encoder would be split between two.
        EXPECT_EQ(t.GetEncoder(58), touch);
        EXPECT_EQ(touch->GetTerminal(), &t);
        EXPECT_EQ(t.HasTouchScreen(), 1);
        EXPECT_EQ(t.GetEncoder(6), t.GetAlarmEncoder());
        // A class no factory makes leaves the family unsupported.
        EXPECT_EQ(t.GetGrTrendEncoder(), nullptr);
        // Touch key and alarm make two. The repeated requests and the failed attempt for the trend
        // class add nothing.
        EXPECT_EQ(TestEncoder::CreatedCount(), 2);
        EXPECT_EQ(TestEncoder::LiveCount(), liveBefore + 2);
    }
    // The closing brace destroyed the terminal, and its two encoders had to go with it.
    EXPECT_EQ(TestEncoder::LiveCount(), liveBefore);
}

// The code is the one that the encoder was registered with. A kind whose slot has no class gives
// null rather than an empty string.
TEST(Terminal, RecordCodeOfAKindComesFromItsEncoder)
{
    TestTerminal t;
    RegisterTestEncoder("TOAlarm_K700", "AO");
    t.SetEncoderClass(Terminal::ENC_Alarm, "TOAlarm_K700");
    EXPECT_STREQ(t.GetKindRecordCode(6), "AO");
    EXPECT_EQ(t.GetKindRecordCode(7), nullptr);
}

// The smallest object that counts as kind 6, the kind served by the alarm slot.
struct AlarmObject : DBase {
    int GetTypeId() const override { return 6; }
};

// An encoder with two record codes for its kind, told apart by the object.
struct TwoCodeEncoder : TestEncoder {
    using TestEncoder::TestEncoder;
    const char* GetRecordCodeOf(const DBase* object) override
    {
        return object->GetTypeId() == 6 ? "A2" : GetRecordCode();
    }
};

// Shows that the two queries use different encoder calls. With an object the terminal asks
// GetRecordCodeOf and gets A2; with a bare kind it gets the general code AO from the same encoder.
TEST(Terminal, RecordCodeOfAnObjectComesFromItsKindsEncoder)
{
    TestTerminal t;
    AlarmObject alarm;
    // Neither a kind without an encoder nor a null object is an error; both simply have no record
    // code.
    EXPECT_EQ(t.GetObjectRecordCode(&alarm), nullptr); // no alarm encoder
    EXPECT_EQ(t.GetObjectRecordCode(nullptr), nullptr);
    RegisterEncoderFactory("TOAlarm_Two",
                           [](Terminal* owner) -> TObject* { return new TwoCodeEncoder(owner, "TOAlarm_Two", "AO"); });
    t.SetEncoderClass(Terminal::ENC_Alarm, "TOAlarm_Two");
    EXPECT_STREQ(t.GetObjectRecordCode(&alarm), "A2");
    EXPECT_STREQ(t.GetKindRecordCode(6), "AO");
}

TEST(Terminal, ObjectsCreatedForReceivedRecordCodes)
{
    // The object factory table is shared, so the previous entry is kept here and put back at the
    // end of the test.
    const ObjectFactory previous = ReplaceObjectFactory(6, []() -> DBase* { return new AlarmObject; });
    TestTerminal t;
    t.recordCodeKinds = {{"AO", 6}, {"ZZ", 0}, {"XX", 12}};
    // The new object belongs to the caller, so it goes straight into a unique_ptr.
    std::unique_ptr<DBase> alarm(t.CreateObjectForRecordCode("AO"));
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetTypeId(), 6);
    // A code can be known and still create nothing: ZZ maps to kind 0, which gives the same null
    // as an unknown or null code.
    EXPECT_EQ(t.CreateObjectForRecordCode("ZZ"), nullptr); // kind 0
    EXPECT_EQ(t.CreateObjectForRecordCode("QQ"), nullptr); // unknown code
    EXPECT_EQ(t.CreateObjectForRecordCode(nullptr), nullptr);
    ReplaceObjectFactory(6, previous);
}

// Kinds 1 and 2 take their text from string resources and the others are fixed. Kinds without a
// text must give an empty string.
TEST(Terminal, ExpansionSlotTexts)
{
    TestTerminal t;
    struct Case {
        int kind;
        CString text;
    } cases[] = {
        {1, LoadResString(679)},
        {2, LoadResString(678) + CString(" 1")},
        {3, "XPC ETTP"},
        {4, "XPC ETTP"},
        {0, ""},
        {5, ""},
    };
    // The table above is built from the same resources that the terminal reads, so these two lines
    // compare it with literal text. Otherwise a changed resource would alter both sides and go
    // unnoticed.
    EXPECT_EQ(cases[0].text, "Expansion slots");
    EXPECT_EQ(cases[1].text, "Slot 1");
    for (const Case& c : cases) {
        // The old content shows that the call replaces the string: for kinds 0 and 5 the result
        // must be empty, not "previous".
        CString text = "previous";
        t.GetExpansionSlotText(text, c.kind);
        EXPECT_EQ(text, c.text) << c.kind;
    }
}

// Its sole variable part is the answer to UpperCaseNames, which decides how a terminal compares
// symbol names.
struct SymbolEncoder : TOSymbol {
    SymbolEncoder(Terminal* t, int upperCase) : TOSymbol(t), upper(upperCase) {}
    int Encode(TransferMessage*, DSymbol*) override { return 1; }
    int Decode(TransferMessage*, DSymbol*) override { return 1; }
    int UpperCaseNames() override { return upper; }
    int upper;
};

struct WithBuiltInSymbols : TestTerminal {
    // Symbols are numbered from 0 without gaps, and 0 as the result marks an index outside the
    // list. The number and the extra value both depend on the index, so a test can tell which
    // entry was returned.
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override
    {
        static const char* const names[] = {"ROCKER0", "LAMP0", "MAGNIFY"};
        if (index < 0 || index >= 3)
            return 0;
        out.name = names[index];
        out.number = 100 + index;
        out.extra = index;
        return 1;
    }
};

// Finding a symbol needs two things: a model that lists symbols and a symbol encoder that says how
// names compare. If either is absent the result is 0.
TEST(Terminal, FindsBuiltInSymbolsByTheSymbolEncodersCaseRule)
{
    RegisterEncoderFactory("TOSymbol_Exact", [](Terminal* t) -> TObject* { return new SymbolEncoder(t, 0); });
    RegisterEncoderFactory("TOSymbol_Upper", [](Terminal* t) -> TObject* { return new SymbolEncoder(t, 1); });
    TBuiltInSymbol found;

    WithBuiltInSymbols none; // no symbol encoder: nothing is found
    EXPECT_EQ(none.FindBuiltInSymbol("LAMP0", found), 0);

    WithBuiltInSymbols exact;
    exact.SetEncoderClass(Terminal::ENC_Symbol, "TOSymbol_Exact");
    EXPECT_EQ(exact.FindBuiltInSymbol("LAMP0", found), 1);
    EXPECT_EQ(found.name, "LAMP0");
    // LAMP0 has index 1, and 100 + 1 is 101. The part name LAMP is refused below, so names must
    // match in full.
    EXPECT_EQ(found.number, 101);
    EXPECT_EQ(exact.FindBuiltInSymbol("lamp0", found), 0);
    EXPECT_EQ(exact.FindBuiltInSymbol("LAMP", found), 0);
    EXPECT_EQ(exact.FindBuiltInSymbol(nullptr, found), 0);

    WithBuiltInSymbols upper;
    upper.SetEncoderClass(Terminal::ENC_Symbol, "TOSymbol_Upper");
    // With the upper-case rule the lower-case request matches MAGNIFY at index 2. The returned
    // name is the one in the list, not the text that was asked for.
    EXPECT_EQ(upper.FindBuiltInSymbol("magnify", found), 1);
    EXPECT_EQ(found.name, "MAGNIFY");
    EXPECT_EQ(found.extra, 2);

    // The base model has no built-in symbols.
    TestTerminal plain;
    plain.SetEncoderClass(Terminal::ENC_Symbol, "TOSymbol_Upper");
    EXPECT_EQ(plain.FindBuiltInSymbol("ROCKER0", found), 0);
}

// The result is 0 for a matching version, 1 for a newer connected device and -1 for an older one
// or another model. The last digit does not count: against V1.00, V1.05 gives 0 but V1.10 gives 1.
// Leading blanks are ignored, and a terminal whose own text is "Unknown terminal!" accepts V9.99.
TEST(Terminal, CompareVersion)
{
    struct Case {
        const char* own;
        const char* connected;
        int result;
    } cases[] = {
        {"K700 V1.00", "   K700 V1.05", 0},     {"K700 V1.00", "K700 V1.00", 0},
        {"K700 V1.00", "k700 v1.0x", 0}, // the prefix compares without case
        {"K700 V1.00", "K700 V2.00", 1},        {"K700 V1.00", "K700 V1.10", 1},
        {"K700 V1.00", "K710 V1.00", -1},       {"K700 V1.00", "K700 V0.90", -1},
        {"K700 V1.00", "garbage", -1},          {"K700 V1.00", "", -1},
        {"K700 V1.20", "K700 V1.10", -1},       {"k300 v6.10", "K300 V6.20", 1}, // the model's own text is upper-cased
        {"Unknown terminal!", "K700 V9.99", 0},
    };
    for (const Case& c : cases) {
        TestTerminal t;
        t.versionText = c.own;
        EXPECT_EQ(t.CompareVersion(c.connected), c.result) << c.own << " / " << c.connected;
    }

    // The version forms of the current terminal's edition.
    TestTerminal talven;
    talven.edition = 1;
    talven.versionText = "TALVEN 20 V1.00";
    // Makes this terminal the current one, because the comparison takes the expected text form
    // from the current terminal's edition. In that form "K20 V3.00" does not match, and the result
    // is -1 in spite of its higher number.
    CurrentTerminalGuard current(&talven);
    EXPECT_EQ(talven.CompareVersion("TALVEN 20 V1.01"), 0);
    EXPECT_EQ(talven.CompareVersion("TALVEN 20 V3.00"), 1);
    EXPECT_EQ(talven.CompareVersion("K20 V3.00"), -1);
}

// User numbers run from 0 to 989, and the system numbers are 990, 991, 998 and 999. In each row a
// number is valid exactly when it is one or the other. The base refuses 992, so a model that uses
// that block has to bring its own rule.
TEST(Terminal, BlockNumbers)
{
    TestTerminal t;
    struct Case {
        int number;
        int user;
        int system;
        int valid;
    } cases[] = {
        {-1, 0, 0, 0},  {0, 1, 0, 1},   {989, 1, 0, 1}, {990, 0, 1, 1}, {991, 0, 1, 1}, {992, 0, 0, 0},
        {993, 0, 0, 0}, {994, 0, 0, 0}, {997, 0, 0, 0}, {998, 0, 1, 1}, {999, 0, 1, 1}, {1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.IsUserBlockNo(c.number), c.user) << c.number;
        EXPECT_EQ(t.IsSystemBlockNo(c.number), c.system) << c.number;
        EXPECT_EQ(t.IsValidBlockNo(c.number), c.valid) << c.number;
    }

    // The system set follows the block-number accessors of a model.
    struct Moved : TestTerminal {
        // Moving the alarm block to 500 goes together with ending the user range at 499, which
        // keeps the two ranges apart. The old number 990 then loses its meaning, and 600 is no
        // longer valid although the base would accept it as a user block.
        int GetAlarmBlockNo() const override { return 500; }
        int GetMaxUserBlockNo() const override { return 499; }
    } moved;
    EXPECT_EQ(moved.IsSystemBlockNo(500), 1);
    EXPECT_EQ(moved.IsSystemBlockNo(990), 0);
    EXPECT_EQ(moved.IsValidBlockNo(600), 0);
}

// A return of 0 means accepted and other values are error codes. Cells are checked as pairs of
// width and height: 16 and 32 each occur in an accepted size, yet 32x16 is refused.
TEST(Terminal, FontAndFrameRules)
{
    struct Case {
        int w, h, result;
    } cases[] = {
        {5, 5, 0},
        {8, 8, 0},
        {8, 16, 0},
        {16, 8, 0},
        {16, 16, 0},
        {32, 32, 0},
        {6, 8, kErrIllegalFont},
        {12, 16, kErrIllegalFont},
        {0, 0, kErrIllegalFont},
        {5, 8, kErrIllegalFont},
        {32, 16, kErrIllegalFont},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Terminal::CheckFontCell(c.w, c.h), c.result) << c.w << "x" << c.h;
    EXPECT_EQ(Terminal::CheckFrameTypeValue(0), 0);
    EXPECT_EQ(Terminal::CheckFrameTypeValue(1), 0);
    EXPECT_EQ(Terminal::CheckFrameTypeValue(2), kErrIllegalFrameType);
    EXPECT_EQ(Terminal::CheckFrameTypeValue(-1), kErrIllegalFrameType);

    // The frame check reads the value of an enumerated field.
    TestTerminal t;
    // The same limit applies when the value comes wrapped in a field: 0 and 1 pass, 2 and 7 give
    // the frame type error.
    for (int value : {0, 1, 2, 7}) {
        DFScreenSize field(value);
        EXPECT_EQ(t.ValidateFrameType(field), value <= 1 ? 0 : kErrIllegalFrameType) << value;
    }
}

// The mask is compared as a whole, not bit by bit. 0x10000 and 0x20000 are refused singly, but
// their combination 0x30000 is accepted, and so is a mask of 0.
TEST(Terminal, DatatypesRefusedByTheBase)
{
    TestTerminal t;
    for (unsigned long mask : {0x10000ul, 0x20000ul, 0x80000ul, 0x100000ul})
        EXPECT_EQ(t.IsDatatypeSupported(mask), 0) << std::hex << mask;
    for (unsigned long mask : {0x0ul, 0x1ul, 0x2ul, 0x40000ul, 0x30000ul, 0x200000ul})
        EXPECT_EQ(t.IsDatatypeSupported(mask), 1) << std::hex << mask;
}

// A terminal without an edition has no restriction, and each of the editions 1 to 6 brings one.
TEST(Terminal, EditionAndSwitchingFollowTheirQuestions)
{
    TestTerminal t;
    EXPECT_EQ(t.HasNoRestriction(), 1);
    for (int edition = 1; edition <= 6; ++edition) {
        t.edition = edition;
        EXPECT_EQ(t.HasNoRestriction(), 0) << edition;
    }

    // Overriding the one question is enough to change the default, so a model does not need to
    // override AutoSwitchByDefault itself.
    struct Forcing : TestTerminal {
        int ForcesAutoSwitch() const override { return 1; }
    } forcing;
    EXPECT_EQ(forcing.AutoSwitchByDefault(), 1);
    EXPECT_EQ(TestTerminal().AutoSwitchByDefault(), 0);
}

// The highest index is one less than the 16 in the display's arguments; without a display it is
// -1, so a caller must expect a negative value. Background and foreground are mapped differently:
// colour 0 becomes 1 as a background but 15 as a foreground.
TEST(Terminal, ColoursOfTheDisplay)
{
    TestTerminal t;
    EXPECT_EQ(t.GetMaxColorIndex(), -1); // no display
    t.SetDisplay(new TDisplay(2, 40, 30, 75, 320, 240, 16, 0, 0));
    EXPECT_EQ(t.GetMaxColorIndex(), 15);
    EXPECT_EQ(t.MapBackgroundColor(0), 1);
    EXPECT_EQ(t.MapBackgroundColor(7), 0);
    EXPECT_EQ(t.MapForegroundColor(1), 0);
    EXPECT_EQ(t.MapForegroundColor(0), 15);
}

// The terminal chooses a font by character set and leaves the making to the rendering. The
// recorder keeps each request, which lets the test check the choice without real fonts.
TEST(Terminal, SystemAndFixedFontsAreAskedOfTheRendering)
{
    RecordingRendering r;
    SetTerminalRendering(&r);
    TestTerminal t;

    struct SystemCase {
        // Charsets without a row of their own in the rule fall back to key 441, as 0, 8 and 200
        // show.
        int charset, key;
    } system[] = {{1, 440}, {2, 440}, {7, 443}, {9, 443}, {10, 442}, {12, 544}, {0, 441}, {8, 441}, {200, 441}};
    for (const SystemCase& c : system) {
        // Emptied in each round so that the size check proves one request per call.
        r.textFonts.clear();
        t.GetSystemFont(0, 0, c.charset);
        ASSERT_EQ(r.textFonts.size(), 1u);
        EXPECT_EQ(r.textFonts[0].key, c.key) << c.charset;
        const int expected[6] = {8, 8, 0, 0, 0, 255};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.textFonts[0].metrics[i], expected[i]);
    }
    // Key 440 was asked for in the loop above and is still reported as absent, so an earlier
    // request does not make a font count as available.
    EXPECT_EQ(t.HasSystemFont(441), 1);
    EXPECT_EQ(t.HasSystemFont(440), 0);

    // The fixed fonts follow another grouping than the system fonts: charset 8 has a file of its
    // own here, whereas above it used the fallback. Charsets 3 and 99 share the 850 file as the
    // default.
    struct FixedCase {
        int charset;
        const char* file;
        const char* face;
        int gdi;
    } fixed[] = {
        {1, "6x8_437.fnt", "Ostrel Terminal 6x8_437", 255},       {2, "6x8_437.fnt", "Ostrel Terminal 6x8_437", 255},
        {7, "6x8_866.fnt", "Ostrel Terminal 6x8_866", 204},       {9, "6x8_866.fnt", "Ostrel Terminal 6x8_866", 204},
        {8, "6x8_850Kat.fnt", "Ostrel Terminal 6x8_850Kat", 128}, {10, "6x8_852.fnt", "Ostrel Terminal 6x8_852", 238},
        {12, "6x8_869.fnt", "Ostrel Terminal 6x8_869", 161},      {3, "6x8_850.fnt", "Ostrel Terminal 6x8_850", 255},
        {99, "6x8_850.fnt", "Ostrel Terminal 6x8_850", 255},
    };
    for (const FixedCase& c : fixed) {
        r.fonts.clear();
        t.GetFixedFont(c.charset);
        ASSERT_EQ(r.fonts.size(), 1u);
        EXPECT_EQ(r.fonts[0].file, c.file) << c.charset;
        EXPECT_EQ(r.fonts[0].face, c.face) << c.charset;
        EXPECT_EQ(r.fonts[0].charset, c.gdi) << c.charset;
    }
}

// A terminal must work without a rendering. Each question then gives null or 0 instead of failing,
// so callers have to check a font or painter before using it.
TEST(Terminal, NoRenderingMeansNoFontsAndNoPainter)
{
    TestTerminal t;
    EXPECT_EQ(t.GetSystemFont(0, 0, 1), nullptr);
    EXPECT_EQ(t.GetFixedFont(1), nullptr);
    EXPECT_EQ(t.HasSystemFont(440), 0);
    EXPECT_EQ(t.GetPainter(), nullptr);
}

TEST(Terminal, PainterIsTakenOnceAndReleasedWithTheTerminal)
{
    RecordingRendering r;
    SetTerminalRendering(&r);
    struct Painted : TestTerminal {
        // A model obtains its painter through this helper, which asks the rendering on the first
        // call and returns the kept pointer afterwards.
        TerminalPainter* GetPainter() override { return AcquirePainterOnce("K700", nullptr); }
    };
    {
        Painted t;
        EXPECT_EQ(t.GetPainter(), r.painter);
        EXPECT_EQ(t.GetPainter(), r.painter);
        // Two calls left one entry in the list, so the second did not reach the rendering.
        EXPECT_EQ(r.painters, std::vector<std::string>{"K700"});
        EXPECT_EQ(r.released, 0);
    }
    EXPECT_EQ(r.released, 1);
    {
        // Its destructor must not release a painter it never took, so the count stays at 1 below.
        Painted never; // never asked: nothing to release
    }
    EXPECT_EQ(r.released, 1);
}

TEST(Terminal, DescriptorsAreCreatedOnceAndDeletedWithTheTerminal)
{
    // Static because member functions of a local struct cannot use the automatic variables of the
    // enclosing function.
    static int live = 0;
    struct CountedLed : TLed {
        explicit CountedLed(int n) : TLed(n) { ++live; }
        ~CountedLed() override { --live; }
    };
    struct WithLeds : TestTerminal {
        TLed* GetLeds() override
        {
            // Creates the descriptor at the first request. The terminal's member owns it and
            // callers get a plain pointer, which is valid as long as the terminal lives.
            if (!m_pLeds)
                m_pLeds = std::make_unique<CountedLed>(14);
            return m_pLeds.get();
        }
    };
    {
        WithLeds t;
        EXPECT_EQ(TestTerminal().GetLeds(), nullptr);
        TLed* leds = t.GetLeds();
        ASSERT_NE(leds, nullptr);
        EXPECT_EQ(t.GetLeds(), leds);
        EXPECT_EQ(leds->GetCount(), 14);
        // Two calls gave the same pointer and one object; leaving the block then destroys it
        // together with the terminal.
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

} // namespace
