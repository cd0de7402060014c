/*
 * Checks the K700 and K710 models from version 1.00 to 1.21p, often beside a VOX90_110 to show
 * where they part from it. Models are made by class name through Make, mostly a new one for each
 * table row, because a model keeps the encoders and fields it has made. Most tests are tables with
 * one row per model and input, so a new version is covered by adding rows. Tests that look at
 * encoder classes call RegisterEncoders first, since encoders are made from registered names.
 */
#include "terminals/K700Models.h"
#include "docmodel/ErrorCodes.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFSecurityLevel.h"
#include "encoders/TObject.h"
#include "platform/base/CRect.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/ModelClasses.h"
#include "tests/support/TestEncoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An unknown class name gives an empty pointer and not a failure, so a caller that uses the result
// directly relies on the name being right. The caller owns the model, and the encoders and fields
// taken from it must not be used after it is gone.
std::unique_ptr<Terminal> Make(const char* className)
{
    TerminalCreateFn create = FindBuiltInModelClass(className);
    return std::unique_ptr<Terminal>(create ? create() : nullptr);
}

// The class name of the encoder a model gives for a kind; "none" for null.
std::string K700ModelsEncoderClassOf(Terminal& t, int kind)
{
    // The pointer is not deleted here, because the model gives the same one again on the next
    // request.
    TObject* e = t.GetEncoder(kind);
    if (!e)
        return "none";
    // The checked cast turns an encoder of another type into "?", a text that no table expects, so
    // the case fails with a readable message instead of reading a wrong object.
    auto* te = dynamic_cast<TestEncoder*>(e);
    return te ? te->GetClassName() : "?";
}

// Every encoder class the cases below name, and the classes a model must no
// longer use, so that "none" means the model gives none.
void RegisterEncoders()
{
    // A class name added to the cases needs an entry here too.
    for (const char* name : {"TOTxAnaBar_K700",      "TOGrAnaFill",
                             "TOGrKeyBox",           "TOSetupDataBuffert",
                             "TONetPort_90",         "TOLED",
                             "TOSetupSlave",         "TOSetupPrinter_90_11",
                             "TOGrDynFontFreeSize",  "TOPortSel",
                             "TOPortCfg_K700",       "TOSystemBlock_K700",
                             "TOTxStaticString",     "TOGrOPC",
                             "TOSetup_K700_110",     "TONetPort_K700_110",
                             "TOSetup_K700_120",     "TOSetupCardXP128E",
                             "TOTextBlock_K700_120", "TOSetupCardPBDP",
                             "TOTxLibText",          "TOTextLibraryTable",
                             "TOTextLibraryText",    "TOGrLibText_K700_120z",
                             "TOSetupDisk",          "TOPLCPort_K700_121p",
                             "TOPTNPort_K700_121p",  "TOTxJump_K700",
                             "TOGrTouchKey",         "TOGrTrend_K710",
                             "TOKey_K710",           "TOAlarmGroup_K710",
                             "TOSetupOnline_K710",   "TOSetup_K700",
                             "TOTextBlock_K700_110", "TOPLCPort_K700_110",
                             "TOGrTrend_K700",       "TOKey_K700",
                             "TOAlarmGroup",         "TOPassword",
                             "TOSymbol_K700",        "TOGrAlarmBanner_K700",
                             "TOBlock_K700",         "TOBlock_K700_120",
                             "TOTxText_K700",        "TOSetupOnline_K700",
                             "TOZPPort_K700",        "TOSetupIndex_K700",
                             "TOPortCfg_K700_110"})
        RegisterTestEncoder(name);
}

// The rows show what a version changes and what it keeps. Kind 72, for example, is TOSetup_K700 in
// 1.00, TOSetup_K700_110 in 1.10 and TOSetup_K700_120 in 1.20, and 1.20z keeps the last one. Rows
// that expect "none" matter as much as the others: kind 104 must stay absent in 1.20 and appear in
// 1.20z.
TEST(K700Models, EncoderClassOfEachKind)
{
    RegisterEncoders();
    struct Case {
        const char* model;
        int kind;
        const char* encoder;
    } cases[] = {
        {"VOXK700_100", 63, "TOTxAnaBar_K700"},
        {"VOXK700_100", 71, "TOTxText_K700"},
        {"VOXK700_100", 31, "TOGrAnaFill"},
        {"VOXK700_100", 49, "TOGrKeyBox"},
        {"VOXK700_100", 29, "TOGrAlarmBanner_K700"},
        {"VOXK700_100", 60, "TOGrTrend_K700"},
        {"VOXK700_100", 8, "TOKey_K700"},
        {"VOXK700_100", 7, "TOAlarmGroup"},
        {"VOXK700_100", 10, "TOPassword"},
        {"VOXK700_100", 16, "TOSymbol_K700"},
        {"VOXK700_100", 72, "TOSetup_K700"},
        {"VOXK700_100", 78, "TOSetupIndex_K700"},
        {"VOXK700_100", 82, "TOSetupOnline_K700"},
        {"VOXK700_100", 97, "TOZPPort_K700"},
        {"VOXK700_100", 76, "none"},
        {"VOXK700_100", 99, "none"},
        // Inherited from the VOX90 classes.
        {"VOXK700_100", 9, "TOLED"},
        {"VOXK700_100", 84, "TOSetupSlave"},
        {"VOXK700_100", 83, "TOSetupPrinter_90_11"},
        {"VOXK700_100", 28, "TOGrDynFontFreeSize"},
        {"VOXK700_100", 117, "TOPortSel"},
        {"VOXK700_100", 115, "TOPortCfg_K700"},
        {"VOXK700_100", 116, "TOPortCfg_K700"},
        {"VOXK700_100", 4, "TOSystemBlock_K700"},
        // Kinds the 1.00 firmware does not have.
        {"VOXK700_100", 70, "none"},
        {"VOXK700_100", 54, "none"},
        {"VOXK700_100", 104, "none"},
        {"VOXK700_100", 58, "none"},
        {"VOXK700_110", 70, "TOTxStaticString"},
        {"VOXK700_110", 54, "TOGrOPC"},
        {"VOXK700_110", 72, "TOSetup_K700_110"},
        {"VOXK700_110", 99, "TONetPort_K700_110"},
        {"VOXK700_110", 90, "TOSetupCardPBDP"},
        {"VOXK700_110", 5, "TOTextBlock_K700_110"},
        {"VOXK700_110", 4, "TOSystemBlock_K700"},
        {"VOXK700_110", 63, "TOTxAnaBar_K700"},
        {"VOXK700_110", 91, "none"},
        {"VOXK700_120", 72, "TOSetup_K700_120"},
        {"VOXK700_120", 91, "TOSetupCardXP128E"},
        {"VOXK700_120", 5, "TOTextBlock_K700_120"},
        {"VOXK700_120", 90, "TOSetupCardPBDP"},
        {"VOXK700_120", 104, "none"},
        {"VOXK700_120z", 104, "TOTxLibText"},
        {"VOXK700_120z", 106, "TOTextLibraryTable"},
        {"VOXK700_120z", 107, "TOTextLibraryText"},
        {"VOXK700_120z", 108, "TOTextLibraryText"},
        {"VOXK700_120z", 103, "TOGrLibText_K700_120z"},
        {"VOXK700_120z", 72, "TOSetup_K700_120"},
        {"VOXK700_121p", 100, "TOPLCPort_K700_121p"},
        {"VOXK700_121p", 101, "TOPTNPort_K700_121p"},
        {"VOXK700_121p", 104, "TOTxLibText"},
        {"VOXK710_110", 67, "none"},
        {"VOXK710_110", 49, "none"},
        {"VOXK710_110", 58, "TOGrTouchKey"},
        {"VOXK710_110", 60, "TOGrTrend_K710"},
        {"VOXK710_110", 8, "TOKey_K710"},
        {"VOXK710_110", 7, "TOAlarmGroup_K710"},
        {"VOXK710_110", 82, "TOSetupOnline_K710"},
        {"VOXK710_110", 72, "TOSetup_K700_110"},
        {"VOXK710_110", 100, "TOPLCPort_K700_110"},
        {"VOXK710_110", 10, "TOPassword"},
        {"VOXK710_120", 72, "TOSetup_K700_120"},
        {"VOXK710_120", 91, "TOSetupCardXP128E"},
        {"VOXK710_120", 58, "TOGrTouchKey"},
        {"VOXK710_120", 104, "none"},
    };
    for (const Case& c : cases) {
        // A new model for each row, so that no encoder made for an earlier row can affect this
        // one.
        auto t = Make(c.model);
        // The next line dereferences the model, so a wrong class name has to end the test here.
        ASSERT_NE(t, nullptr) << c.model;
        EXPECT_EQ(K700ModelsEncoderClassOf(*t, c.kind), c.encoder) << c.model << " kind " << c.kind;
    }
}

TEST(K700Models, EncodersAreMadeOncePerFamilyAndSetupDiskEndsAt120z)
{
    RegisterEncoders();
    // One model is kept for the whole block, since the point is that a second request for a kind
    // returns the object made by the first.
    auto k700 = Make("VOXK700_120");
    TObject* first = k700->GetEncoder(115);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(k700->GetEncoder(115), first);
    EXPECT_NE(k700->GetEncoder(116), first); // one port encoder per port
    EXPECT_EQ(K700ModelsEncoderClassOf(*k700, 72), "TOSetup_K700_120");
    EXPECT_NE(k700->GetSetupDiskEncoder(), nullptr);
    // The temporary model lives to the end of the full expression, so the comparison is done
    // before it is destroyed.
    EXPECT_EQ(Make("VOXK700_120z")->GetSetupDiskEncoder(), nullptr);

    // The touch key encoder is what makes the K710 a touch-screen model.
    EXPECT_EQ(Make("VOXK700_110")->HasTouchScreen(), 0);
    EXPECT_EQ(Make("VOXK710_110")->HasTouchScreen(), 1);

    // The counter shows that the second request does not run the factory again. Equal pointers
    // alone would not prove that, as a second field could be made and dropped.
    int created = 0;
    // The factory has to be in place before the first request for the field, because the field is
    // made at that moment and then kept.
    RegisterFieldFactory("TFSecurityLevel", [&created](Terminal* t) {
        ++created;
        return new TField(t);
    });
    auto k710 = Make("VOXK710_110");
    TField* field = k710->GetSecurityLevelField();
    ASSERT_NE(field, nullptr);
    // The model passes itself to the factory, which builds the field from that argument.
    EXPECT_EQ(field->GetTerminal(), k710.get());
    EXPECT_EQ(k710->GetSecurityLevelField(), field);
    EXPECT_EQ(created, 1);
}

// A row gives the kind of one code on five models, with 0 where the model does not know it. Codes
// match as a whole and with their case: "KF" gives 49, while "KFX" and "kf" give 0. The versions
// agree with the encoder table above: "OP" (54) and "ST" (70) start at 1.10, where encoders for
// these kinds start too, and "XT" (104) starts at 1.20z. A change to one side needs a look at the
// other.
TEST(K700Models, RecordCodesOfEachGeneration)
{
    struct Case {
        const char* code;
        int k700_100, k700_110, k700_120z, k710_110, vox90_110;
    } cases[] = {
        {"KF", 49, 49, 49, 49, 0},  {"AB", 29, 29, 29, 29, 29}, {"AG", 7, 7, 7, 7, 0},      {"PW", 10, 10, 10, 10, 0},
        {"AF", 31, 31, 31, 31, 0},  {"TE", 71, 71, 71, 71, 0},  {"SB", 56, 56, 56, 56, 0},  {"GM", 51, 51, 51, 51, 0},
        {"SQ", 55, 55, 55, 55, 55}, {"OP", 0, 54, 54, 54, 0},   {"ST", 0, 70, 70, 70, 0},   {"DL", 0, 0, 103, 0, 0},
        {"XT", 0, 0, 104, 0, 0},    {"TK", 0, 0, 0, 58, 0},     {"DG", 40, 40, 40, 40, 40}, {"1", 0, 0, 0, 0, 0},
        {"KFX", 0, 0, 0, 0, 0},     {"", 0, 0, 0, 0, 0},        {"kf", 0, 0, 0, 0, 0},
    };
    auto k700 = Make("VOXK700_100");
    auto k700_110 = Make("VOXK700_110");
    auto k700_120z = Make("VOXK700_120z");
    auto k710 = Make("VOXK710_110");
    // Of the codes tried, the VOX90 knows "AB", "SQ" and "DG", with the same kinds as the K700.
    // The other codes must stay unknown to it.
    auto vox90 = Make("VOX90_110");
    for (const Case& c : cases) {
        EXPECT_EQ(k700->GetKindOfRecordCode(c.code), c.k700_100) << c.code;
        EXPECT_EQ(k700_110->GetKindOfRecordCode(c.code), c.k700_110) << c.code;
        EXPECT_EQ(k700_120z->GetKindOfRecordCode(c.code), c.k700_120z) << c.code;
        EXPECT_EQ(k710->GetKindOfRecordCode(c.code), c.k710_110) << c.code;
        EXPECT_EQ(vox90->GetKindOfRecordCode(c.code), c.vox90_110) << c.code;
    }
    // A null code counts as an unknown one and gives 0. In the other direction, a null object
    // gives a null code.
    EXPECT_EQ(k700->GetKindOfRecordCode(nullptr), 0);
    EXPECT_EQ(k710->GetKindOfRecordCode(nullptr), 0);
    EXPECT_EQ(k700->GetObjectRecordCode(nullptr), nullptr);
}

// The two models differ in how much they judge. For the colours and security levels tried, the
// VOX90 answers kErrAccepted throughout, even for colour 255, whereas the K700 answers 0 for a
// good value and a specific error past its limit. Frame types and fonts are judged by both, with
// slightly different ranges.
TEST(K700Models, ColourSecurityFrameAndFontChecks)
{
    auto k700 = Make("VOXK700_100");
    auto vox90 = Make("VOX90_110");

    // The pair 15 and 16 marks the edge of the K700 range, which agrees with its
    // GetMaxColorIndex() of 15.
    struct ColourCase {
        int value;
        int k700, vox90;
    } colours[] = {{0, 0, kErrAccepted},
                   {15, 0, kErrAccepted},
                   {16, kErrIllegalColor, kErrAccepted},
                   {255, kErrIllegalColor, kErrAccepted}};
    for (const ColourCase& c : colours) {
        DFColor colour(c.value);
        EXPECT_EQ(k700->ValidateColor(colour), c.k700) << c.value;
        EXPECT_EQ(vox90->ValidateColor(colour), c.vox90) << c.value;
    }

    // The loop runs two steps past 8, the last level the K700 takes, so that the limit itself is
    // tested and not just a far value.
    for (int level = 0; level <= 10; ++level) {
        DFSecurityLevel field(level);
        EXPECT_EQ(k700->ValidateSecurityLevel(field), level <= 8 ? 0 : kErrIllegalSecurityLevel) << level;
        EXPECT_EQ(vox90->ValidateSecurityLevel(field), kErrAccepted) << level;
    }

    DFParity frame; // any enumerated field carries the frame type
    // The value 2 separates the models: the K700 takes it and the VOX90 does not. The values 3 and
    // -1 lie outside both ranges.
    for (int value : {0, 1, 2, 3, -1}) {
        frame.SetValue(value);
        EXPECT_EQ(k700->ValidateFrameType(frame), value >= 0 && value <= 2 ? 0 : kErrIllegalFrameType) << value;
        EXPECT_EQ(vox90->ValidateFrameType(frame), value == 0 || value == 1 ? 0 : kErrIllegalFrameType) << value;
    }

    // The code column is not a validity check. A size the K700 does not know, such as "12x16",
    // gets code 1, the same as the valid "6x8", so code that must reject a size has to ask
    // ValidateFont. "6x8" is also the one size here that the K700 takes and the VOX90 refuses.
    struct FontCase {
        const char* size;
        int k700Check, vox90Check, code;
    } fonts[] = {
        {"5x5", 0, 0, 0},
        {"6x8", 0, kErrIllegalFont, 1},
        {"8x8", 0, 0, 2},
        {"8x16", 0, 0, 3},
        {"16x8", 0, 0, 4},
        {"16x16", 0, 0, 5},
        {"32x32", 0, 0, 6},
        {"12x16", kErrIllegalFont, kErrIllegalFont, 1},
        {"8x6", kErrIllegalFont, kErrIllegalFont, 1},
    };
    for (const FontCase& f : fonts) {
        DFFont font;
        font.SetSize(f.size);
        // The two font fields are separate types with their own model methods, so the same size
        // text goes through both and must give the same code.
        DFFixedFont fixed;
        fixed.SetSize(f.size);
        EXPECT_EQ(k700->ValidateFont(font), f.k700Check) << f.size;
        EXPECT_EQ(k700->ValidateFixedFont(fixed), f.k700Check) << f.size;
        EXPECT_EQ(vox90->ValidateFont(font), f.vox90Check) << f.size;
        EXPECT_EQ(k700->GetFontCode(font), f.code) << f.size;
        EXPECT_EQ(k700->GetFixedFontCode(fixed), f.code) << f.size;
    }
    // The size texts are the inverse of the codes.
    const char* texts[] = {"5x5", "6x8", "8x8", "8x16", "16x8", "16x16", "32x32"};
    // The code is the index into texts: code 3 must give "8x16", the pair that the table above
    // tests in the other direction.
    for (int code = 0; code < 7; ++code) {
        CString text;
        EXPECT_EQ(k700->GetFontSizeText(code, text), 1);
        EXPECT_EQ(text, texts[code]);
        EXPECT_EQ(k700->GetFixedFontSizeText(code, text), 1);
        EXPECT_EQ(text, texts[code]);
    }
    // A code the model does not know leaves the text as it was: a received
    // object with an unexpected font code keeps its font.
    for (int code : {7, -1}) {
        // The start value is no font size, so a write by the model would show. The codes 7 and -1
        // are the direct neighbours of the valid range 0 to 6.
        CString text = "x";
        EXPECT_EQ(k700->GetFontSizeText(code, text), 0) << code;
        EXPECT_EQ(text, "x") << code;
        EXPECT_EQ(k700->GetFixedFontSizeText(code, text), 0) << code;
        EXPECT_EQ(text, "x") << code;
    }
}

// Indexes start at 0 and the lookup returns 0 outside the list: the K700 ends at 31 and the K710
// at 33. The models share index 30 and differ after it. Index 31 is "K700" up to 1.20z but "S2000"
// in 1.21p, and the K710 has "H_UP" and "H_DOWN" there before its own symbol at 33.
TEST(K700Models, BuiltInSymbols)
{
    struct Case {
        const char* model;
        int index;
        int found;
        const char* name;
        int number, colour;
    } cases[] = {
        {"VOXK700_100", 0, 1, "A_DOWN", 304, 9},   {"VOXK700_100", 4, 1, "DIP0", 308, -1},
        {"VOXK700_100", 7, 1, "ROCKER0", 292, 15}, {"VOXK700_100", 26, 1, "BULB", 284, 0},
        {"VOXK700_100", 30, 1, "WATCH", 300, 15},  {"VOXK700_100", 31, 1, "K700", 285, 9},
        {"VOXK700_100", 32, 0, "", 0, 0},          {"VOXK700_100", -1, 0, "", 0, 0},
        {"VOXK700_120z", 31, 1, "K700", 285, 9},   {"VOXK700_121p", 31, 1, "S2000", 332, 2},
        {"VOXK700_121p", 30, 1, "WATCH", 300, 15}, {"VOXK700_121p", 32, 0, "", 0, 0},
        {"VOXK710_110", 30, 1, "WATCH", 300, 15},  {"VOXK710_110", 31, 1, "H_UP", 326, 9},
        {"VOXK710_110", 32, 1, "H_DOWN", 327, 9},  {"VOXK710_110", 33, 1, "K710", 328, 9},
        {"VOXK710_120", 33, 1, "K710", 328, 9},    {"VOXK710_110", 34, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        auto t = Make(c.model);
        TBuiltInSymbol s;
        ASSERT_EQ(t->GetBuiltInSymbol(c.index, s), c.found) << c.model << " " << c.index;
        // In rows with found 0 the name, number and colour are fillers, so they are not compared.
        if (!c.found)
            continue;
        EXPECT_EQ(s.name, c.name) << c.model << " " << c.index;
        EXPECT_EQ(s.number, c.number) << c.model << " " << c.index;
        EXPECT_EQ(s.extra, c.colour) << c.model << " " << c.index;
    }
}

// The area is a strip one pixel column wide at the display edge, with placement 1 at the left and
// 2 at the right. Key 6 on a K700 is the second on the right: (6 - 5) * 60 gives top 60 and bottom
// 119, and x is 319 on a display 320 wide. The K710 accepts its eight keys but gives placement 0
// and an empty area. A key number out of range returns 0 and leaves both arguments alone.
TEST(K700Models, FunctionKeyLabelsBesideTheDisplay)
{
    // 240 pixels high, four keys per side: 60 pixels per key.
    struct Case {
        const char* model;
        int key;
        int result, placement;
        CRect area;
    } cases[] = {
        {"VOXK700_100", 1, 1, 1, {0, 0, 0, 59}},        {"VOXK700_100", 4, 1, 1, {0, 180, 0, 239}},
        {"VOXK700_100", 5, 1, 2, {319, 0, 319, 59}},    {"VOXK700_100", 6, 1, 2, {319, 60, 319, 119}},
        {"VOXK700_100", 8, 1, 2, {319, 180, 319, 239}}, {"VOXK700_120z", 6, 1, 2, {319, 60, 319, 119}},
        {"VOXK700_100", 0, 0, -7, {1, 2, 3, 4}},        {"VOXK700_100", 9, 0, -7, {1, 2, 3, 4}},
        {"VOXK710_110", 1, 1, 0, {0, 0, 0, 0}},         {"VOXK710_110", 8, 1, 0, {0, 0, 0, 0}},
        {"VOXK710_110", 9, 0, -7, {1, 2, 3, 4}},        {"VOXK710_120", 0, 0, -7, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto t = Make(c.model);
        // The start values match no successful row, so the rows with result 0 can show that
        // neither argument was written.
        CRect area(1, 2, 3, 4);
        int placement = -7;
        EXPECT_EQ(t->GetFunctionKeyLabelArea(c.key, area, placement), c.result) << c.model << " " << c.key;
        EXPECT_EQ(placement, c.placement) << c.model << " " << c.key;
        EXPECT_EQ(area, c.area) << c.model << " " << c.key;
    }
}

TEST(K700Models, HardwareOfEachModel)
{
    auto k700 = Make("VOXK700_100");
    TDisplay* d = k700->GetDisplay();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetType(), TDisplay::TYPE_GRAPHIC);
    // 40 columns of 8 pixels make the width of 320, and 30 rows of 8 make the height of 240.
    EXPECT_EQ(d->GetColumns(), 40);
    EXPECT_EQ(d->GetRows(), 30);
    EXPECT_EQ(d->GetFourthValue(), 75);
    EXPECT_EQ(d->GetWidth(), 320);
    EXPECT_EQ(d->GetHeight(), 240);
    EXPECT_EQ(d->GetColorCount(), 16);
    // The display is made once and kept, so callers may compare or hold the pointer while the
    // model lives.
    EXPECT_EQ(k700->GetDisplay(), d);
    EXPECT_EQ(k700->GetMaxColorIndex(), 15);

    // From 1.10 on the third key set is empty: it is still an object, with first key 1 and count
    // 0, so callers have to look at the count and not for a null. In 1.00 it holds 128 keys
    // starting at 100.
    struct Case {
        const char* model;
        int leds, keys, sideKeys, thirdFirst, thirdCount, index;
    } cases[] = {
        {"VOXK700_100", 14, 16, 8, 100, 128, 8}, // third key set as the VOX50
        {"VOXK700_110", 14, 16, 8, 1, 0, 8},     {"VOXK700_121p", 14, 16, 8, 1, 0, 8},
        {"VOXK710_110", 8, 8, 8, 1, 0, 8},       {"VOXK710_120", 8, 8, 8, 1, 0, 8},
    };
    for (const Case& c : cases) {
        auto t = Make(c.model);
        ASSERT_NE(t->GetLeds(), nullptr);
        EXPECT_EQ(t->GetLeds()->GetCount(), c.leds) << c.model;
        EXPECT_EQ(t->GetFunctionKeys()->GetFirst(), 1) << c.model;
        EXPECT_EQ(t->GetFunctionKeys()->GetCount(), c.keys) << c.model;
        EXPECT_EQ(t->GetFunctionKeys2()->GetCount(), c.sideKeys) << c.model;
        EXPECT_EQ(t->GetFunctionKeys3()->GetFirst(), c.thirdFirst) << c.model;
        EXPECT_EQ(t->GetFunctionKeys3()->GetCount(), c.thirdCount) << c.model;
        EXPECT_EQ(t->GetIndexFunction()->GetValue(), c.index) << c.model;
        EXPECT_EQ(t->GetDisplay()->GetWidth(), 320) << c.model;
        // These models have 400000, not the 409600 that KSeriesModelsTest expects of the
        // VOXK700_200, so the two figures must not be merged.
        EXPECT_EQ(t->GetMemorySize(), 400000) << c.model;
    }
}

// Entry i of the colours is GetDefaultColor(i + 1). The later versions differ from 1.00 in colours
// 1, 5, 9 and 11. Offering and forcing the automatic switch exclude each other here: the K700
// offers it from 1.10 on, while the K710 forces it and therefore does not offer it. The reference
// size grows to 6 with K700 1.20, but K710 1.20 stays at 3, so it does not follow from the version
// number alone.
TEST(K700Models, SettingsAndDefaultColoursOfEachGeneration)
{
    struct Case {
        const char* model;
        int colours[12];
        int offersAutoSwitch, forcesAutoSwitch, partialSend, speedSwitch, minExpansionKeys, ioRefSize;
    } cases[] = {
        {"VOXK700_100", {3, 0, 4, 14, 7, 4, 4, 2, 7, 11, 7, 11}, 0, 0, 0, 0, 40, 3},
        {"VOXK700_110", {7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}, 1, 0, 1, 1, 40, 3},
        {"VOXK700_120", {7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}, 1, 0, 1, 1, 40, 6},
        {"VOXK700_121p", {7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}, 1, 0, 1, 1, 40, 6},
        {"VOXK710_110", {7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}, 0, 1, 1, 1, 8, 3},
        {"VOXK710_120", {7, 0, 4, 14, 8, 4, 4, 2, 3, 11, 4, 11}, 0, 1, 1, 1, 8, 3},
    };
    for (const Case& c : cases) {
        auto t = Make(c.model);
        const int colours[12] = {
            t->GetDefaultColor1(), t->GetDefaultColor2(),  t->GetDefaultColor3(),  t->GetDefaultColor4(),
            t->GetDefaultColor5(), t->GetDefaultColor6(),  t->GetDefaultColor7(),  t->GetDefaultColor8(),
            t->GetDefaultColor9(), t->GetDefaultColor10(), t->GetDefaultColor11(), t->GetDefaultColor12(),
        };
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(colours[i], c.colours[i]) << c.model << " colour " << i + 1;
        EXPECT_EQ(t->OffersAutoSwitch(), c.offersAutoSwitch) << c.model;
        EXPECT_EQ(t->ForcesAutoSwitch(), c.forcesAutoSwitch) << c.model;
        // The default follows the forced setting and not the offered one: a K700 1.10 offers the
        // switch but starts with it off.
        EXPECT_EQ(t->AutoSwitchByDefault(), c.forcesAutoSwitch) << c.model;
        EXPECT_EQ(t->SupportsPartialSend(), c.partialSend) << c.model;
        EXPECT_EQ(t->SupportsSpeedSwitch(), c.speedSwitch) << c.model;
        EXPECT_EQ(t->GetMinExpansionKeys(), c.minExpansionKeys) << c.model;
        EXPECT_EQ(t->GetIORefSize(), c.ioRefSize) << c.model;
        // As these are colour models, the mapping check at the end of the loop expects each index
        // back unchanged. It packs both results into one number: for index 7, 7 * 100 + 7 is 707,
        // which is 7 * 101.
        EXPECT_EQ(t->IsColor(), 1) << c.model;
        EXPECT_EQ(t->ChecksConnectedTerminal(), 1) << c.model;
        EXPECT_EQ(t->SupportsExtendedTransfer(), 1) << c.model;
        // A colour display maps no colours.
        for (int index : {0, 1, 7, 15})
            EXPECT_EQ(t->MapBackgroundColor(index) * 100 + t->MapForegroundColor(index), index * 101);
    }
}

// Being a system block and being editable are separate answers. Block 5 is an ordinary block and
// editable, 990 is a system block and editable, and 991 is a system block that the K700 does not
// let the user edit although the VOX90 does. The K700 also drops 998 and 999 from the system
// blocks of the VOX90.
TEST(K700Models, SystemBlocks)
{
    auto k700 = Make("VOXK700_100");
    auto vox90 = Make("VOX90_110");
    struct Case {
        int number;
        int system, graphic, editable, vox90System, vox90Editable;
    } cases[] = {
        {990, 1, 1, 1, 1, 1}, {991, 1, 0, 0, 1, 1}, {997, 1, 0, 0, 1, 0}, {998, 0, 0, 0, 1, 0},
        {999, 0, 0, 0, 1, 1}, {992, 0, 0, 0, 0, 0}, {993, 0, 0, 0, 0, 0}, {5, 0, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(k700->IsSystemBlockNo(c.number), c.system) << c.number;
        EXPECT_EQ(k700->IsGraphicSystemBlockNo(c.number), c.graphic) << c.number;
        EXPECT_EQ(k700->CanEditSystemBlock(c.number), c.editable) << c.number;
        EXPECT_EQ(vox90->IsSystemBlockNo(c.number), c.vox90System) << c.number;
        EXPECT_EQ(vox90->CanEditSystemBlock(c.number), c.vox90Editable) << c.number;
    }
    // A system number such as 997 still counts as a valid block number, while 999, which the K700
    // does not use, is refused.
    EXPECT_EQ(k700->IsValidBlockNo(997), 1);
    EXPECT_EQ(k700->IsValidBlockNo(999), 0);
}

} // namespace
