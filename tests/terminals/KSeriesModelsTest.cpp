// The K300, K600, K700, K710, K900, K900VT and K910 models: hardware,
// limits, record codes, symbols and the encoder class of each family.
#include "docmodel/ErrorCodes.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/CRect.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Hardware.h"
#include "tests/support/RecordingRendering.h"
#include "tests/support/ScriptedUser.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Models with the same figures share a row, and the id is printed with a failure to tell them
// apart. Where a later generation differs, its ids move to a row of their own: ids 32 and 45
// differ from 56 and 69 in the highest colour index and in the generation flag, and in nothing
// else.
TEST(KSeriesModels, HardwareAndLimitsOfEachModel)
{
    enum { NO_CARD, CARD_SLOT1, CARD_SLOT1_OR_2 };
    struct Case {
        std::vector<int> ids;
        long memory;
        int card;
        int width, height, colours, maxColourIndex;
        int leds; // -1: none
        int firstKey, keyCount;
        // On the colour models, GetColorCount() is 256 in all rows, but the highest index is 15
        // until the generation flag is set and 255 from then on. The range of a colour index must
        // therefore come from GetMaxColorIndex() and not from the display.
        int ioRefSize, generation6;
    } cases[] = {
        {{16}, 128000, NO_CARD, 240, 64, 2, 1, 16, 1, 8, 6, 0},
        {{18}, 409600, CARD_SLOT1, 240, 64, 2, 1, 16, 1, 8, 18, 0},
        {{54}, 409600, CARD_SLOT1, 240, 64, 2, 1, 16, 1, 8, 18, 1},
        {{21}, 409600, CARD_SLOT1, 240, 128, 2, 1, 16, 1, 16, 18, 0},
        {{55, 63}, 409600, CARD_SLOT1, 240, 128, 2, 1, 16, 1, 16, 18, 1},
        {{31}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 15, 14, 1, 16, 6, 0},
        {{32, 45}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 15, 14, 1, 16, 18, 0},
        {{56, 69}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 255, 14, 1, 16, 18, 1},
        {{35}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 15, 8, 1, 8, 6, 0},
        {{36, 46}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 15, 8, 1, 8, 18, 0},
        {{57, 70}, 409600, CARD_SLOT1_OR_2, 320, 240, 256, 255, 8, 1, 8, 18, 1},
        {{37}, 1638400, CARD_SLOT1_OR_2, 640, 480, 256, 15, 20, 1, 22, 6, 0},
        {{38, 47, 42, 49}, 1638400, CARD_SLOT1_OR_2, 640, 480, 256, 15, 20, 1, 22, 18, 0},
        {{58, 71, 59, 73}, 1638400, CARD_SLOT1_OR_2, 640, 480, 256, 255, 20, 1, 22, 18, 1},
        {{40, 48}, 1638400, CARD_SLOT1_OR_2, 640, 480, 256, 15, -1, 0, 0, 18, 0},
        {{60, 72}, 1638400, CARD_SLOT1_OR_2, 640, 480, 256, 255, -1, 0, 0, 18, 1},
    };
    for (const Case& c : cases)
        for (int id : c.ids) {
            // A new model for each id, so nothing made on demand is carried over to the next.
            auto t = ModelOfId(id);
            ASSERT_NE(t, nullptr) << id;
            EXPECT_EQ(t->GetMemorySize(), c.memory) << id; // without a project no card counts
            TDisplay* d = t->GetDisplay();
            ASSERT_NE(d, nullptr) << id;
            EXPECT_EQ(d->GetWidth(), c.width) << id;
            EXPECT_EQ(d->GetHeight(), c.height) << id;
            EXPECT_EQ(d->GetColorCount(), c.colours) << id;
            EXPECT_EQ(t->GetMaxColorIndex(), c.maxColourIndex) << id;
            if (c.leds < 0) {
                EXPECT_EQ(t->GetLeds(), nullptr) << id;
            } else {
                ASSERT_NE(t->GetLeds(), nullptr) << id;
                EXPECT_EQ(t->GetLeds()->GetCount(), c.leds) << id;
            }
            TFKey* keys = t->GetFunctionKeys();
            ASSERT_NE(keys, nullptr) << id; // the K910's set is empty, not missing
            EXPECT_EQ(keys->GetFirst(), c.firstKey) << id;
            EXPECT_EQ(keys->GetCount(), c.keyCount) << id;
            EXPECT_EQ(t->GetIORefSize(), c.ioRefSize) << id;
            EXPECT_EQ(t->Is600Generation(), c.generation6) << id;
        }
}

// A current project whose terminal is the model under test, with the
// expansion cards that the test sets.
class ProjectWithCards {
public:
    // The constructor takes ownership of the model through the project, so the model must come
    // from new and must not be deleted by the test. The order matters: the default class is
    // cleared before the project is made, and the project holds the model before it becomes the
    // current one.
    explicit ProjectWithCards(Terminal* model)
    {
        // The project's default model is left without a class, so that the
        // new project opens no default driver.
        TerminalModelEntry first;
        GetTerminalModel(0, first);
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(first.modelId), nullptr);
        m_project = std::make_unique<DProject>();
        // SetTerminal gives back the terminal it replaces, and that one is deleted here. Deleting
        // a null pointer does nothing, so an empty place needs no special case.
        delete m_project->SetTerminal(model, 0);
        m_previous = SetCurrentProject(m_project.get());
        // The lambda reads the cards member when it is called, so a test can assign new cards
        // between two calls and the next memory query sees them. For any other project it returns
        // 0 and leaves the output untouched.
        SetExpansionCardSource([this](const DProject& project, ExpansionCardSettings& out) {
            if (&project != m_project.get())
                return 0;
            out = cards;
            return 1;
        });
    }
    // The body runs before the members are destroyed, so the previous project is current again by
    // the time m_project is deleted.
    ~ProjectWithCards() { SetCurrentProject(m_previous); }

    ExpansionCardSettings cards;

private:
    // Declared before m_project and therefore destroyed after it, so it is still there while the
    // project is being closed.
    ScriptedUser m_user;
    std::unique_ptr<DProject> m_project;
    DProject* m_previous = nullptr;
};

// A card adds its size when it is a memory card, is used as memory expansion and sits in a slot
// the model counts. The steps for each model change one of these conditions at a time. The K300
// and K600 models count the first slot, and the K700, K710 and K900 models count both.
TEST(KSeriesModels, AMemoryCardInUseAddsItsSize)
{
    struct Case {
        // Each model is handed to a project in the loop, which deletes it, so a pointer must not
        // appear in two rows.
        Terminal* model;
        long memory;
        bool secondSlotCounts;
    } cases[] = {
        {new VOXK300_400, 409600, false}, {new VOXK300_110, 128000, false}, {new VOXK600_600, 409600, false},
        {new VOXK700_200, 409600, true},  {new VOXK710_610, 409600, true},  {new VOXK900_100, 1638400, true},
    };
    for (const Case& c : cases) {
        const CString name = c.model->GetName();
        ProjectWithCards project(c.model); // the project owns the model
        EXPECT_EQ(c.model->GetMemorySize(), c.memory) << name.c_str();
        // The values are the first slot, the second slot, the use of the memory card and its size.
        // For the VOXK900_100 the sum is 1638400 + 8388608 = 10027008.
        project.cards = {EXPANSION_CARD_MEMORY, 0, 1, 8388608};
        EXPECT_EQ(c.model->GetMemorySize(), c.memory + 8388608) << name.c_str();
        project.cards.memoryCardUse = 2; // backup, not memory expansion
        EXPECT_EQ(c.model->GetMemorySize(), c.memory) << name.c_str();
        // Now the memory card is in the second slot. A VOXK700_200 gives 409600 + 4194304 =
        // 4603904, while a VOXK300_400 stays at 409600. The size differs from the one before, so a
        // stale sum would not pass.
        project.cards = {1, EXPANSION_CARD_MEMORY, 1, 4194304};
        EXPECT_EQ(c.model->GetMemorySize(), c.memory + (c.secondSlotCounts ? 4194304 : 0)) << name.c_str();
    }
    // A model that is not the project's terminal counts no card.
    VOXK300_400 other;
    ProjectWithCards project(new VOXK300_400);
    project.cards = {EXPANSION_CARD_MEMORY, 0, 1, 8388608};
    // What counts is the object and not its class: the project's own terminal is a VOXK300_400 as
    // well.
    EXPECT_EQ(other.GetMemorySize(), 409600);
    EXPECT_EQ(VOXK300_400().GetReservedMemory(), 27648);
    EXPECT_EQ(VOXK700_200().GetReservedMemory(), 30720);
}

// These models do not judge colours, and index 0 maps to background 1, where the colour models
// return the index unchanged. The font checks that follow use another code table than the K700
// models do, so a font code has a meaning only together with its model.
TEST(KSeriesModels, TheK300LineIsMonochromeWithFontTableA)
{
    for (int id : {16, 18, 54, 21, 55, 63}) {
        auto t = ModelOfId(id);
        EXPECT_EQ(t->IsColor(), 0) << id;
        EXPECT_EQ(t->ValidateColor(DFColor(2)), kErrAccepted) << id;
        EXPECT_EQ(t->MapBackgroundColor(0), 1) << id;
        EXPECT_EQ(t->GetDefaultColor2(), 0) << id;
    }
    // The first default colour differs within the line, 15 here and 1 on the VOXK600_400, so it
    // stands outside the loop.
    EXPECT_EQ(VOXK300_100().GetDefaultColor1(), 15);
    EXPECT_EQ(VOXK600_400().GetDefaultColor1(), 1);
    // The contrast to the loop above: a colour model does check the value and answers 0 for a good
    // one.
    EXPECT_EQ(VOXK700_200().ValidateColor(DFColor(2)), 0);

    VOXK300_100 k300;
    // "12x16" takes code 5 here, which moves "16x16" to 6 and "32x32" to 7. The K700 table has 5
    // and 6 for these two and refuses "12x16". An unknown size such as "7x9" again gets code 1,
    // the code of "6x8", and is recognised by the check alone.
    struct FontCase {
        const char* size;
        int code, check;
    } fonts[] = {{"12x16", 5, 0}, {"16x16", 6, 0}, {"32x32", 7, 0}, {"7x9", 1, kErrIllegalFont}, {"6x8", 1, 0}};
    for (const FontCase& f : fonts) {
        DFFont font;
        font.SetSize(f.size);
        EXPECT_EQ(k300.GetFontCode(font), f.code) << f.size;
        EXPECT_EQ(k300.ValidateFont(font), f.check) << f.size;
    }
    CString text = "x";
    EXPECT_EQ(k300.GetFontSizeText(5, text), 1);
    EXPECT_EQ(text, "12x16");
    // Code 8 is one past the last, and the text from the previous call has to survive it.
    EXPECT_EQ(k300.GetFontSizeText(8, text), 0);
    EXPECT_EQ(text, "12x16");

    TBuiltInSymbol symbol;
    // Index 12 is the last symbol of this list and 13 is the first that fails.
    EXPECT_EQ(k300.GetBuiltInSymbol(12, symbol), 1);
    EXPECT_EQ(symbol.name, "A_RIGHT");
    EXPECT_EQ(symbol.number, 195);
    EXPECT_EQ(symbol.extra, -1);
    EXPECT_EQ(k300.GetBuiltInSymbol(13, symbol), 0);
    EXPECT_EQ(symbol.name, "A_RIGHT"); // left as it was

    DFParity frame; // any enumerated field carries the frame type
    frame.SetValue(2);
    EXPECT_EQ(k300.ValidateFrameType(frame), kErrIllegalFrameType);
    EXPECT_EQ(VOXK700_120().ValidateFrameType(frame), 0);
}

// A K600 whose key box has that many positions per side.
struct K600WithKeyBox : VOXK600_400 {
    explicit K600WithKeyBox(int positions) : m_positions(positions) {}
    // The label rule divides the display height by this number, so overriding it lets the test
    // choose the split without setting up a real key box.
    int GetKeyBoxPositionsPerSide() const override { return m_positions; }
    int m_positions;
};

// Side keys share the height and the others share the width. With four positions, a K600 key gets
// 128 / 4 = 32 pixels, so key 5, the first on the right, covers 0 to 31. Keys 10 to 15 get 240 / 6
// = 40 pixels each, so key 15 starts at 5 * 40 = 200. With two positions a key gets 64 pixels, and
// key 8 is the sixth on the right: 5 * 64 = 320.
TEST(KSeriesModels, FunctionKeyLabelAreas)
{
    VOXK300_100 k300;
    K600WithKeyBox k600(4);
    K600WithKeyBox k600Two(2);
    VOXK710_200 k710;
    VOXK700_200 k700;
    VOXK900_100 k900;
    // A refused key is not reported alike on all models. The K300 and K710 return 0 and leave both
    // arguments as they were, whereas the K600 returns 0 and clears them. Result 1 with placement
    // 0 is different again: the key exists but has no label area. Callers should test the result
    // first and then the placement before they use the area.
    struct Case {
        Terminal* model;
        int key;
        int result, placement;
        CRect area;
    } cases[] = {
        {&k300, 1, 1, 0, {0, 0, 0, 0}},
        {&k300, 2, 1, 4, {0, 0, 39, 0}},
        {&k300, 7, 1, 4, {200, 0, 239, 0}},
        {&k300, 8, 1, 0, {0, 0, 0, 0}},
        {&k300, 9, 0, -7, {1, 2, 3, 4}},
        {&k600, 1, 1, 1, {0, 0, 0, 31}},
        {&k600, 5, 1, 2, {239, 0, 239, 31}},
        {&k600, 8, 1, 2, {239, 96, 239, 127}},
        {&k600, 9, 0, 0, {0, 0, 0, 0}},
        {&k600, 10, 1, 4, {0, 0, 39, 0}},
        {&k600, 15, 1, 4, {200, 0, 239, 0}},
        {&k600, 16, 0, 0, {0, 0, 0, 0}},
        {&k600Two, 3, 1, 2, {239, 0, 239, 63}},
        {&k600Two, 8, 1, 2, {239, 320, 239, 383}}, // beyond the display: as the rule gives it
        {&k710, 8, 1, 0, {1, 2, 3, 4}},            // the area stays as it was
        {&k710, 9, 0, -7, {1, 2, 3, 4}},
        {&k700, 16, 1, 0, {0, 0, 0, 0}}, // beside the display only 2 x 4 keys
        {&k700, 5, 1, 2, {319, 0, 319, 59}},
        {&k900, 7, 1, 2, {639, 0, 639, 79}}, // six keys per side
        {&k900, 22, 1, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CRect area(1, 2, 3, 4);
        int placement = -7;
        EXPECT_EQ(c.model->GetFunctionKeyLabelArea(c.key, area, placement), c.result)
            << c.model->GetName().c_str() << " key " << c.key;
        EXPECT_EQ(placement, c.placement) << c.model->GetName().c_str() << " key " << c.key;
        EXPECT_EQ(area, c.area) << c.model->GetName().c_str() << " key " << c.key;
    }
}

// The codes depend on case, and the spelling depends on the line. Kind 61 is "cp" on ids 18, 21
// and 38 but "Cp" on 32, and kind 59 is "sn" on 32 and 36 but "SN" on 37. Folding the case in a
// lookup would make codes known that these models must answer with 0, such as "tk" on 35.
TEST(KSeriesModels, RecordCodesOfEachLine)
{
    struct Case {
        int id;
        const char* code;
        int kind;
    } cases[] = {
        {21, "nt", 53}, {21, "cp", 61},  {21, "DL", 103}, {21, "KF", 49}, {18, "cp", 61}, {18, "nt", 0},
        {16, "dl", 0},  {16, "DL", 103}, {16, "XT", 104}, {16, "CP", 0},  {35, "TK", 58}, {35, "tk", 0},
        {31, "nt", 53}, {31, "TK", 0},   {32, "sn", 59},  {32, "Cp", 61}, {37, "SN", 59}, {37, "sn", 0},
        {38, "cp", 61}, {38, "sn", 0},   {40, "TK", 58},  {36, "sn", 59}, {37, "CP", 0},  {31, "DL", 103},
    };
    for (const Case& c : cases) {
        auto t = ModelOfId(c.id);
        EXPECT_EQ(t->GetKindOfRecordCode(c.code), c.kind) << c.id << " " << c.code;
    }
}

// The K900 line has its own set of system blocks: it lacks 997, which the VOXK700_400 has, and
// both know 992 as a graphic block. The VOXK700_200 does not know 992, so the number must not be
// used without asking the model.
TEST(KSeriesModels, SystemBlocksSymbolsAndPanelsOfTheK900Line)
{
    VOXK900_100 k900;
    EXPECT_EQ(k900.IsSystemBlockNo(997), 0);
    EXPECT_EQ(k900.IsSystemBlockNo(992), 1);
    EXPECT_EQ(k900.IsSystemBlockNo(990), 1);
    EXPECT_EQ(k900.IsGraphicSystemBlockNo(991), 0);
    EXPECT_EQ(k900.IsGraphicSystemBlockNo(992), 1);
    VOXK700_400 k700;
    EXPECT_EQ(k700.IsSystemBlockNo(997), 1);
    EXPECT_EQ(k700.IsSystemBlockNo(992), 1);
    EXPECT_EQ(k700.IsGraphicSystemBlockNo(992), 1);
    EXPECT_EQ(VOXK700_200().IsSystemBlockNo(992), 0);

    VOXK910_400 k910;
    VOXK900_VT vt;
    VOXK710_200 k710;
    // The K900, K900VT and K910 each have their own symbol at index 31, right after the shared
    // "WATCH" at 30. On the K710 that place is taken by "H_UP", and its own symbol follows at 33.
    struct Case {
        Terminal* model;
        int index;
        const char* name;
        int number, extra;
    } symbols[] = {
        {&k900, 31, "K900", 389, 9},   {&k910, 31, "K910", 416, 9}, {&vt, 31, "K900VT", 28, 9},
        {&k900, 30, "WATCH", 300, 15}, {&k710, 33, "K710", 328, 9}, {&k710, 31, "H_UP", 326, 9},
    };
    for (const Case& c : symbols) {
        TBuiltInSymbol s;
        ASSERT_EQ(c.model->GetBuiltInSymbol(c.index, s), 1) << c.name;
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.number, c.number) << c.name;
        EXPECT_EQ(s.extra, c.extra) << c.name;
    }
    TBuiltInSymbol s;
    // The first index past the end of each list: 32 for the K900 and K910, and 34 for the K710
    // with its two additional symbols.
    EXPECT_EQ(k900.GetBuiltInSymbol(32, s), 0);
    EXPECT_EQ(k910.GetBuiltInSymbol(32, s), 0);
    EXPECT_EQ(k710.GetBuiltInSymbol(34, s), 0);

    // Called before the encoders are requested, so that a null below is the model's own answer and
    // not the effect of a class without a registration.
    MakeUnknownEncodersAsTestEncoders();
    ASSERT_NE(k910.GetFunctionKeys(), nullptr);
    // The K910 has an empty first key set but no third set at all, so code for all models has to
    // handle both an empty set and a null.
    EXPECT_FALSE(k910.GetFunctionKeys()->HasKeys());
    EXPECT_EQ(k910.GetFunctionKeys3(), nullptr);
    EXPECT_EQ(k910.GetKeyEncoder(), nullptr);
    EXPECT_EQ(k910.GetLEDEncoder(), nullptr);
    CRect area;
    int placement = 0;
    // With no keys, even key 1 is out of range.
    EXPECT_EQ(k910.GetFunctionKeyLabelArea(1, area, placement), 0);

    // The rendering is shared state that points to a local object. The inner block destroys the
    // models while it is still installed, and it is taken out again before it goes out of scope.
    RecordingRendering r;
    SetTerminalRendering(&r);
    {
        VOXK900_VT painted;
        painted.GetPainter();
        VOXK600T_600 k600t;
        k600t.GetPainter();
        VOXK910WEMO_600 wemo;
        wemo.GetPainter();
    }
    // The names are recorded in the order of the GetPainter calls. The VOXK900_VT asks for
    // "K910_VT", so a painter name cannot be derived from the class name.
    EXPECT_EQ(r.painters, (std::vector<std::string>{"K910_VT", "K600T", "K910/WEMO"}));
    SetTerminalRendering(nullptr);
}

// The three result columns stand for groups of models: ids 31, 35 and 37, then the six ids
// beginning with 32, then id 16. Legacy id 0 is taken by the second group alone, and ids 25 and 35
// are refused by id 16 alone.
TEST(KSeriesModels, StoredDriversEachLineAccepts)
{
    struct Case {
        int legacyId;
        int k700_200, k700_400, k300;
    } cases[] = {{6, 1, 1, 1}, {25, 1, 1, 0}, {35, 1, 1, 0}, {38, 1, 1, 1}, {36, 1, 1, 1}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        const DriverSelection selection = LegacySelection(c.legacyId);
        // Makes sure that the selection really carries the id of the row, as the answers below
        // would otherwise say nothing about it.
        ASSERT_EQ(selection.GetLegacyModelId(), c.legacyId);
        for (int id : {31, 35, 37})
            EXPECT_EQ(ModelOfId(id)->AcceptsStoredDriver(selection), c.k700_200) << id << " " << c.legacyId;
        for (int id : {32, 36, 38, 42, 40, 56})
            EXPECT_EQ(ModelOfId(id)->AcceptsStoredDriver(selection), c.k700_400) << id << " " << c.legacyId;
        EXPECT_EQ(ModelOfId(16)->AcceptsStoredDriver(selection), c.k300) << c.legacyId;
    }
    // GetDefaultDriver fills all three texts in one call. The file is the one compared, and it
    // differs between ids 32 and 31.
    CString file, title, family;
    ModelOfId(32)->GetDefaultDriver(file, title, family);
    EXPECT_EQ(file, "cpulink");
    ModelOfId(31)->GetDefaultDriver(file, title, family);
    EXPECT_EQ(file, "DRVAA");
    EXPECT_EQ(ModelOfId(18)->GetDefaultBaudRate(), 2400);
    EXPECT_EQ(ModelOfId(32)->SupportsDriverDownload(), 1);
    EXPECT_EQ(ModelOfId(31)->SupportsDriverDownload(), 0);
    // The smallest number of expansion keys depends on the model: 46 for id 38 and 8 for id 35,
    // but 0 for id 40, which has no function keys, and also for id 21, which has sixteen.
    EXPECT_EQ(ModelOfId(38)->GetMinExpansionKeys(), 46);
    EXPECT_EQ(ModelOfId(40)->GetMinExpansionKeys(), 0);
    EXPECT_EQ(ModelOfId(35)->GetMinExpansionKeys(), 8);
    EXPECT_EQ(ModelOfId(21)->GetMinExpansionKeys(), 0);
}

// The encoder class of each family on every model of these lines. A cell is
// the class name after "TO<family>_"; "." is the family's base class itself
// and "-" no encoder.
TEST(KSeriesModels, EncoderClassOfEachFamily)
{
    MakeUnknownEncodersAsTestEncoders();
    // The order of the columns is the order of the words in each row below. A column that is
    // added, removed or moved needs the same change in all rows.
    struct Column {
        const char* family;
        int kind; // 0: the block encoder, asked directly
    } columns[] = {
        {"Key", 8},
        {"Alarm", 6},
        {"GrTrend", 60},
        {"GrAlarmBanner", 29},
        {"GrTouchKey", 58},
        {"GrSysMonitor", 59},
        {"SetupUI", 88},
        {"SetupCountry", 75},
        {"SetupSystemSignals", 85},
        {"SetupExpansionPorts", 89},
        {"Setup", 72},
        {"Password", 10},
        {"TextBlock", 5},
        {"Block", 0},
        {"TxLibText", 104},
        {"GrKeyBox", 49},
        {"PortSel", 117},
        {"NetPort", 99},
    };
    // Neighbouring rows show what a generation replaces. From id 32 to 45 the key encoder goes
    // from TOKey_K700_400 to TOKey_K900_500, while the touch key stays absent and the text block
    // stays TOTextBlock_K700_200.
    struct Row {
        int id;
        const char* cells; // one word per column
    } rows[] = {
        {16, "K300 K700 K300 K300 - - K300 K300 K700_110 K300 K300 K300 K300 K300 . - . K700_110"},
        {17,
         "K700_200 K700_200 K300 K300 - - K300 K300_110 K700_200 K300_110 K700_200 K300_110 K300 K300 . - . K700_110"},
        {18, "TALVEN30 K700_400 K300 K300 - - K300 K300_110 TALVEN30 K300_400 TALVEN30 K300_110 K300 K300 K300_400 - "
             "TALVEN -"},
        {43, "K900_500 K700_500 K300 K300 - - K300 K300_110 TALVEN30 K300_400 TALVEN30 K300_110 K300 K900_500 K300_400 "
             "- TALVEN -"},
        {50, "K900_500 K700_500 K300 K300 - - K300_510 K300_510 TALVEN30 K300_400 TALVEN30 K300_110 K300 K900_500 "
             "K300_400 - TALVEN -"},
        {54, "K900_600 K700_600 K300 K300_600 - - K300_600 K300_510 K300_600 K300_400 TALVEN30 K300_600 K300 K900_500 "
             "K300_400 - TALVEN -"},
        {62, "K900_600 K700_600 K300 K300_600 - - K300_600 K300_510 K300_600 K300_400 TALVEN30 K300_600 K300 K900_500 "
             "K300_400 - TALVEN -"},
        {21, "TALVEN30 K700_400 K600 K300 - - K600 K300_110 K600 K300_400 TALVEN30 K300_110 K300 K300 K300_400 K600 "
             "TALVEN -"},
        {44, "K900_500 K700_500 K600 K300 - - K600_500 K300_110 K600 K300_400 TALVEN30 K300_110 K300 K900_500 K300_400 "
             "K600 TALVEN -"},
        {55, "K900_600 K700_600 K600 K300_600 - - K600_600 K300_510 K600_600 K300_400 TALVEN30 K300_600 K300 K900_500 "
             "K300_400 K600 TALVEN -"},
        {63, "K900_600 K700_600 K600 K300_600 - - K600_600 K300_510 K600_600 K300_400 TALVEN30 K300_600 K300 K900_500 "
             "K300_400 K600 TALVEN -"},
        {22, "K900_600 K700_600 K600 K300_600 - - K600_600 K300_510 K600_600 K300_400 TALVEN30 K300_600 K300 K900_500 "
             "K300_400 K600 TALVEN -"},
        {31, "K700_200 K700_200 K700_200 K700 - - K700_110 K700_200 K700_200 K700_200 K700_200 K700_200 K700_200 "
             "K700_120 . . . K700_110"},
        {32, "K700_400 K700_400 K700_400 K700 - . K700_110 K700_200 TALVEN70 K700_400 K700_400 K700_200 K700_200 "
             "K700_120 K700_400 . TALVEN -"},
        {45, "K900_500 K700_500 K700_500 K700 - . K700_500 K700_200 TALVEN70 K700_400 K700_400 K700_200 K700_200 "
             "K900_500 K700_400 . TALVEN -"},
        {56, "K900_600 K700_600 K700_500 K700_600 - . K700_600 K700_510 K700_600 K700_400 K700_400 K700_600 K700_200 "
             "K900_500 K700_400 . TALVEN -"},
        {69, "K900_600 K700_600 K700_600 K700_600 - . K700_600 K700_510 K700_600 K700_400 K700_400 K700_600 K700_200 "
             "K900_500 K700_400 . TALVEN -"},
        {35, "K700_200 K700_200 K700_200 K700 K710_200 - K700_110 K700_200 K700_200 K700_200 K700_200 K700_200 "
             "K700_200 K700_120 . - . K700_110"},
        {36, "K700_400 K700_400 K700_400 K700 K710_400 K910_400 K700_110 K700_200 TALVEN70 K700_400 K700_400 K700_200 "
             "K700_200 K700_120 K700_400 - TALVEN -"},
        {46, "K900_500 K700_500 K700_500 K700 K910_500 K910_400 K700_500 K700_200 TALVEN70 K700_400 K700_400 K700_200 "
             "K700_200 K900_500 K700_400 - TALVEN -"},
        {57, "K900_600 K700_600 K700_500 K700_600 K910_600 K910_400 K700_600 K700_200 K700_600 K700_400 K700_400 "
             "K700_600 K700_200 K900_500 K700_400 - TALVEN -"},
        {70, "K900_600 K700_600 K700_600 K700_600 K910_600 K910_400 K700_600 K700_200 K700_600 K700_400 K700_400 "
             "K700_600 K700_200 K900_500 K700_400 - TALVEN -"},
        {37,
         "K700_200 K900 K700_200 K700 - . K700_110 K700_200 K700_200 K900 K900 K700_200 K900 K900 . K900 . K700_110"},
        {38, "K700_400 K900_400 K700_400 K900 - . K700_110 K700_200 TALVEN70 K900_400 K700_400 K700_200 K900 K900 "
             "K700_400 K900 TALVEN -"},
        {39, "K900_410 K900_400 K700_400 K900 - . K700_110 K700_200 TALVEN70 K900_400 K700_400 K700_200 K900 K900 "
             "K700_400 K900 TALVEN -"},
        {47, "K900_500 K900_500 K700_500 K900 - . K700_500 K700_200 TALVEN70 K900_400 K700_400 K700_200 K900 K900_500 "
             "K700_400 K900 TALVEN -"},
        {58, "K900_600 K900_600 K700_500 K900_600 - . K700_600 K700_510 K700_600 K900_400 K700_400 K700_600 K900 "
             "K900_500 K700_400 K900 TALVEN -"},
        {71, "K900_600 K900_600 K700_600 K900_600 - . K700_600 K700_510 K700_600 K900_400 K700_400 K700_600 K900 "
             "K900_500 K700_400 K900 TALVEN -"},
        {42, "K700_400 K900_400 K700_400 K900 - . K700_110 K700_200 TALVEN70 K900_VT K700_400 K700_200 K900 K900 "
             "K700_400 K900 TALVEN -"},
        {49, "K900_500 K900_500 K700_500 K900 - . K700_500 K700_200 TALVEN70 K900_VT K700_400 K700_200 K900 K900_500 "
             "K700_400 K900 TALVEN -"},
        {59, "K900_600 K900_600 K700_500 K900_600 - . K700_600 K700_200 K700_600 K900_VT K700_400 K700_600 K900 "
             "K900_500 K700_400 K900 TALVEN -"},
        {73, "K900_600 K900_600 K700_600 K900_600 - . K700_600 K700_200 K700_600 K900_VT K700_400 K700_600 K900 "
             "K900_500 K700_400 K900 TALVEN -"},
        {40, "- K900_400 K700_400 K900 K710_400 K910_400 K700_110 K700_200 TALVEN70 K900_400 K700_400 K700_200 K900 "
             "K900 K700_400 - TALVEN -"},
        {48, "- K900_500 K700_500 K900 K910_500 K910_400 K700_500 K700_200 TALVEN70 K900_400 K700_400 K700_200 K900 "
             "K900_500 K700_400 - TALVEN -"},
        {60, "- K900_600 K700_500 K900_600 K910_600 K910_400 K700_600 K700_510 K700_600 K900_400 K700_400 K700_600 "
             "K900 K900_500 K700_400 - TALVEN -"},
        {72, "- K900_600 K700_600 K900_600 K910_600 K910_400 K700_600 K700_510 K700_600 K900_400 K700_400 K700_600 "
             "K900 K900_500 K700_400 - TALVEN -"},
    };
    for (const Row& row : rows) {
        auto t = ModelOfId(row.id);
        ASSERT_NE(t, nullptr) << row.id;
        // The words are split at blanks. Adjacent string literals are joined with nothing between
        // them, so a piece that is continued on the next line has to end with a blank, or two
        // cells would melt into one.
        std::istringstream cells(row.cells);
        for (const Column& column : columns) {
            std::string cell;
            // Ends the test when a row has too few words, before an empty cell could be compared.
            ASSERT_TRUE(cells >> cell) << row.id << " " << column.family;
            const std::string family = std::string("TO") + column.family;
            // For the family "Key", the cell "K300" becomes "TOKey_K300". For "PortSel", "."
            // becomes "TOPortSel", and "-" becomes "none", the text that stands for a null
            // encoder.
            const std::string expected = cell == "-" ? "none" : cell == "." ? family : family + "_" + cell;
            const std::string actual =
                column.kind ? EncoderClassOf(*t, column.kind) : EncoderClassOf(t->GetBlockEncoder());
            EXPECT_EQ(actual, expected) << row.id << " " << column.family;
        }
        // Together with the check inside the loop, this ties each row to the exact number of
        // columns. A word too many would otherwise go unnoticed, because the loop stops at the
        // last column.
        std::string extra;
        EXPECT_FALSE(cells >> extra) << row.id << ": more cells than columns";
    }
}

} // namespace
