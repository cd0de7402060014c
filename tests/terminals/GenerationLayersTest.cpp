/*
 * Builds the terminal models, by id through ModelOfId or directly as classes, and compares their
 * answers with tables of what each line and generation should give: the message variant they
 * download through, font numbers, record codes, encoder classes, memory, keys and drivers. Most
 * tests loop over such rows and name the id or code on failure. Profile settings, the remembered
 * process state and the rendering hook lie outside the models, so the order of writing a setting
 * and asking a model matters. A model keeps an encoder once made, so a changed setting shows on a
 * new model.
 */
#include "terminals/GenerationLayers.h"
#include "docmodel/ErrorCodes.h"

#include "docmodel/DFFont.h"
#include "platform/base/CRect.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/RecordingRendering.h"
#include "tests/terminals/ModelTesting.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

// The generation-6 models (frames of 1015 bytes), the small ones among
// them, the models from generation 5.00 on, and the models of the older
// message variants.
const std::set<int> kGeneration6 = {51, 12, 52, 53, 75, 54, 62, 55, 22, 64, 63, 56, 69, 57, 70, 23, 24,
                                    66, 65, 25, 26, 68, 67, 19, 20, 58, 71, 59, 73, 60, 61, 74, 72};
// A subset of kGeneration6, used together with it to pick out the models that keep some older
// behaviour. A new small model belongs in both sets: listed here alone, it would be expected to
// behave as one from before generation 6.
const std::set<int> kSmallGeneration6 = {51, 12, 52, 53, 75};
// The small generation-6 models are left out although their generation is later: block 993 is no
// system block for them. The set is thus kGeneration6 without the small ones, plus 43 to 50.
const std::set<int> kGeneration5On = {43, 50, 54, 62, 44, 55, 22, 64, 63, 45, 56, 69, 46, 57, 70, 23, 24, 66,
                                      65, 25, 26, 68, 67, 19, 20, 47, 58, 71, 49, 59, 73, 48, 60, 61, 74, 72};
// Shares no id with kGeneration6, so the order of these two branches in the test below does not
// change the expected variant.
const std::set<int> kVox90Message = {27, 28, 29, 30, 33, 34};

TEST(GenerationLayers, EachModelDownloadsThroughItsMessageVariantAndAnswersItsGeneration)
{
    for (int id : kCreatedIds) {
        auto t = ModelOfId(id);
        ASSERT_NE(t, nullptr) << id;
        const std::unique_ptr<TransferMessage> message = t->CreateTransferMessage();
        ASSERT_NE(message, nullptr) << id;
        // typeid on a reference to a polymorphic class gives the type of the object itself, so a
        // derived variant cannot pass as the plain TransferMessage.
        const TransferMessage& made = *message;
        const std::type_info& type = typeid(made);
        // The last branch takes the ids that no set names: 27 expects the VOX90 variant, 56 the 4k
        // one, and 45, which is in neither set, the K300 one.
        if (id == 3)
            EXPECT_EQ(type, typeid(TransferMessage)) << id;
        else if (id == 9)
            EXPECT_EQ(type, typeid(K50_TransferMessage)) << id;
        else if (kVox90Message.count(id))
            EXPECT_EQ(type, typeid(VOX90_TransferMessage)) << id;
        else if (kGeneration6.count(id))
            EXPECT_EQ(type, typeid(TransferMessage4k)) << id;
        else
            EXPECT_EQ(type, typeid(K300_TransferMessage)) << id;

        // Held as 0 or 1 because the models answer with ints. The two drawing and font answers
        // below are opposites: id 56 gives 0 and 1, while the small id 51 gives 1 and 0, just like
        // a model before generation 6.
        const int gen6 = kGeneration6.count(id) ? 1 : 0;
        EXPECT_EQ(t->Is600Generation(), gen6) << id;
        EXPECT_EQ(t->SupportsModemTransfer(), gen6) << id;
        EXPECT_EQ(t->IsDatatypeSupported(0x100000), gen6) << id;
        EXPECT_EQ(t->DrawsStaticObjectsFirst(), gen6 && !kSmallGeneration6.count(id) ? 0 : 1) << id;
        EXPECT_EQ(t->SupportsResizableFonts(), gen6 && !kSmallGeneration6.count(id) ? 1 : 0) << id;

        // Not implied by gen6: for id 51 gen6 is 1 and gen5 is 0.
        const int gen5 = kGeneration5On.count(id) ? 1 : 0;
        EXPECT_EQ(t->IsSystemBlockNo(993), gen5) << id;
        // The K150ET has the port option from its 4.10 on.
        EXPECT_EQ(t->HasPortOption(), gen5 || id == 13 || id == 52 ? 1 : 0) << id;
    }
    // The VOX90 itself, never created by the registry.
    const std::unique_ptr<TransferMessage> message = VOX90_100().CreateTransferMessage();
    // The temporary model is already destroyed here. The message lives on in its unique_ptr, and
    // just its type is looked at.
    const TransferMessage& made = *message;
    EXPECT_EQ(typeid(made), typeid(VOX90_TransferMessage));
    // The same line on both sides of the step to 5.00, where block 993 becomes a system block.
    EXPECT_EQ(VOXK900_410().IsSystemBlockNo(993), 0);
    EXPECT_EQ(VOXK900_500().IsSystemBlockNo(993), 1);
}

// A font number has a meaning only together with the model that gave it: the resizable font is 127
// on the K700 but 32 on the K300 and K600, and number 5 names different sizes on the K600 6.00 and
// 6.10.
TEST(GenerationLayers, FontNumbersOfEachLine)
{
    VOXK700_600 k700;
    VOXK300_600 k300;
    VOXK600_600 k600;
    VOXK600_610 k600_610;
    VOXK300_610 k300_610;

    DFFont resizable;
    resizable.SetSize(DFFont::ResizableText());
    struct Case {
        Terminal* model;
        int code;
    } resizableCodes[] = {{&k700, 127}, {&k300, 32}, {&k600, 32}, {&k600_610, 32}};
    for (const Case& c : resizableCodes) {
        CurrentTerminalGuard current(c.model); // the font is resizable on the current terminal
        EXPECT_EQ(c.model->GetFontCode(resizable), c.code) << c.model->GetName().c_str();
        EXPECT_EQ(c.model->ValidateFont(resizable), 0) << c.model->GetName().c_str();
    }

    // The "x" is a marker: a refused number returns 0 and must leave the caller's text as it was.
    // It is set again further down because the successful call in between overwrites it.
    CString text = "x";
    EXPECT_EQ(k600.GetFontSizeText(127, text), 0); // another line's number
    EXPECT_EQ(text, "x");
    EXPECT_EQ(k600.GetFontSizeText(32, text), 1);
    EXPECT_EQ(text, DFFont::ResizableText());
    text = "x";
    EXPECT_EQ(k600.GetFixedFontSizeText(32, text), 0); // fixed fonts never resize
    EXPECT_EQ(text, "x");
    EXPECT_EQ(k700.GetFontSizeText(127, text), 1);
    EXPECT_EQ(text, DFFont::ResizableText());

    DFFont f12x16;
    f12x16.SetSize("12x16");
    DFFixedFont fixed16;
    fixed16.SetSize("16x16");
    // On the K600, 6.10 brings 12x16 in as number 5, and the fixed 16x16 moves from 5 to 6. So
    // 6.00 rejects 12x16 as illegal, and the same stored 5 reads back as 16x16 there and as 12x16
    // on 6.10.
    EXPECT_EQ(k600.ValidateFont(f12x16), kErrIllegalFont);
    EXPECT_EQ(k600_610.ValidateFont(f12x16), 0);
    EXPECT_EQ(k600.GetFixedFontCode(fixed16), 5);
    EXPECT_EQ(k600_610.GetFixedFontCode(fixed16), 6);
    // The K300 takes 12x16 in both generations, but its number changes from 1 to 5.
    EXPECT_EQ(k300_610.GetFontCode(f12x16), 5);
    EXPECT_EQ(k300.GetFontCode(f12x16), 1);
    EXPECT_EQ(k600_610.GetFontSizeText(5, text), 1);
    EXPECT_EQ(text, "12x16");
    EXPECT_EQ(k600.GetFontSizeText(5, text), 1);
    EXPECT_EQ(text, "16x16");
}

// Kind 0 means that the model does not know the code. The 5.00 model answers 0 for each row, so
// these codes cannot be read before generation 6.
TEST(GenerationLayers, ObjectFunctionRecordCodesComeWithGeneration6)
{
    VOXK700_600 k700;
    VOXK600_600 k600;
    VOXK700_500 k700_500;
    struct Case {
        const char* code;
        int kind;
    } cases[] = {{"EV", 136}, {"DP", 137}, {"AP", 138}, {"SZ", 140}, {"MA", 141}, {"ev", 0}, {"Ma", 0}};
    // The last two rows show that case counts: "EV" is 136 but "ev" is 0, and "Ma" does not pass
    // for "MA".
    for (const Case& c : cases) {
        EXPECT_EQ(k700.GetKindOfRecordCode(c.code), c.kind) << c.code;
        EXPECT_EQ(k600.GetKindOfRecordCode(c.code), c.kind) << c.code;
        EXPECT_EQ(k700_500.GetKindOfRecordCode(c.code), 0) << c.code;
    }
    // The older codes still read.
    EXPECT_EQ(k700.GetKindOfRecordCode("KF"), 49);
    // A lower-case code that is valid as it stands, so the lookup cannot simply turn its argument
    // into capitals.
    EXPECT_EQ(k600.GetKindOfRecordCode("nt"), 53);
}

TEST(GenerationLayers, EncoderClassesOfEachLayer)
{
    // A class name without a factory gives no encoder, which would look the same as a kind the
    // model leaves out. This therefore comes before any model is asked.
    MakeUnknownEncodersAsTestEncoders();
    struct Case {
        int id;
        int kind;
        const char* encoder;
    } cases[] = {
        // 5.00
        {45, 60, "TOGrTrend_K700_500"},
        {45, 6, "TOAlarm_K700_500"},
        {47, 6, "TOAlarm_K900_500"},
        {48, 8, "none"},
        {48, 58, "TOGrTouchKey_K910_500"},
        {46, 58, "TOGrTouchKey_K910_500"},
        {45, 58, "none"},
        {43, 8, "TOKey_K900_500"},
        {43, 88, "TOSetupUI_K300"},
        {44, 88, "TOSetupUI_K600_500"},
        {43, 131, "TOSetupNetConnection_K900_500"},
        // 6.00
        {56, 29, "TOGrAlarmBanner_K700_600"},
        {58, 29, "TOGrAlarmBanner_K900_600"},
        {54, 29, "TOGrAlarmBanner_K300_600"},
        {56, 75, "TOSetupCountry_K700_510"},
        {57, 75, "TOSetupCountry_K700_200"},
        {59, 75, "TOSetupCountry_K700_200"},
        {55, 85, "TOSetupSystemSignals_K600_600"},
        {54, 85, "TOSetupSystemSignals_K300_600"},
        {60, 8, "none"},
        {58, 8, "TOKey_K900_600"},
        {56, 34, "TOGrAnaSMeter_K700_600"},
        {54, 34, "TOGrAnaSMeter_K300"},
        {56, 136, "TOEvent"},
        {54, 27, "TOMacroEventContainer"},
        {56, 143, "TOMacroKey"},
        // the small models and the K200
        {51, 143, "TOMacroKey_1200"},
        {51, 8, "TOKey_K100_600"},
        {53, 8, "TOKey_K200_600"},
        {53, 75, "TOSetupCountry_K200_600"},
        {12, 88, "TOSetupUI_K200_600"},
        // 6.10
        {69, 60, "TOGrTrend_K700_600"},
        {63, 60, "TOGrTrend_K600"},
        {62, 37, "TOGrAscii_K300_610"},
        {71, 37, "TOGrAscii_K700_610"},
        {64, 106, "TOTextLibraryTable_K3600_610"},
        {65, 13, "TOKkey"},
        // 6.20
        {75, 115, "TOPortCfg_TALVEN12"},
        {75, 116, "TOPortCfg_TALVEN12"},
    };
    // A row may expect a class named after an older generation or another line, where the model
    // inherits it: id 54 is a 6.00 model but keeps TOGrAnaSMeter_K300 for kind 34, while id 56 has
    // its own TOGrAnaSMeter_K700_600. "none" marks a kind the model has no encoder for.
    for (const Case& c : cases) {
        auto t = ModelOfId(c.id);
        EXPECT_EQ(EncoderClassOf(*t, c.kind), c.encoder) << c.id << " kind " << c.kind;
    }
    // Each port has its own instance.
    auto k200 = ModelOfId(75);
    // Both kinds have the same class name in the table above, so comparing names could not reveal
    // one shared encoder. Comparing the pointers does, and it also fails if both are null.
    EXPECT_NE(k200->GetEncoder(115), k200->GetEncoder(116));
}

TEST(GenerationLayers, AutoSwitchingOfTheK700Line610)
{
    // In each row exactly one of the two is 1: a model that forces the switch does not offer it as
    // a choice. Id 57 forces it, id 70 offers it.
    struct Case {
        int id;
        int forces, offers;
    } cases[] = {{57, 1, 0}, {70, 0, 1}, {60, 1, 0}, {72, 0, 1}, {23, 1, 0}, {65, 0, 1},
                 {67, 0, 1}, {66, 0, 1}, {68, 0, 1}, {69, 0, 1}, {61, 0, 1}, {74, 0, 1}};
    for (const Case& c : cases) {
        auto t = ModelOfId(c.id);
        EXPECT_EQ(t->ForcesAutoSwitch(), c.forces) << c.id;
        EXPECT_EQ(t->OffersAutoSwitch(), c.offers) << c.id;
    }
}

// ---- The K200, K300, K600 and TALVEN classes ----

TEST(K300BranchClasses, K200MemoryFollowsTheSettingReadOncePerRun)
{
    // The value is compared with its case, so "yes" counts as not set and gives 65536. This first
    // question also fixes the answer for the process, which is why the change to "Yes" just below
    // has no effect yet.
    WriteProfileString("General", "K200M", "yes");
    VOXK200_100 k200;
    EXPECT_EQ(k200.GetMemorySize(), 65536);
    WriteProfileString("General", "K200M", "Yes");
    EXPECT_EQ(k200.GetMemorySize(), 65536); // remembered for the run

    // Forgets the remembered answer. The same k200 object then goes from 65536 to 131072, so the
    // answer is kept with the process and not in the model.
    ResetProcessState();
    WriteProfileString("General", "K200M", "Yes");
    EXPECT_EQ(k200.GetMemorySize(), 131072);
    EXPECT_EQ(VOXK200_400().GetMemorySize(), 131072);
    // Only a model named "K200" has the larger memory.
    EXPECT_EQ(TALVEN20_100().GetMemorySize(), 65536);
    // Asked while the larger memory is in force: the reserved part is 10240 here.
    EXPECT_EQ(k200.GetReservedMemory(), 10240);
}

TEST(K300BranchClasses, K200IsATextTerminal)
{
    MakeUnknownEncodersAsTestEncoders();
    VOXK200_100 k200;
    // Since classes without a factory were provided for above, a null here means that the model
    // names no class for the kind, and not that a class could not be made.
    for (int kind : {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
                     46, 49, 50, 51, 52, 55, 56, 57, 60, 3,  16, 7,  90, 91, 89, 99})
        EXPECT_EQ(k200.GetEncoder(kind), nullptr) << kind;
    EXPECT_EQ(k200.GetGrPrimitiveEncoder(), nullptr);
    EXPECT_EQ(k200.GetSetupDiskEncoder(), nullptr);
    EXPECT_EQ(EncoderClassOf(k200, 65), "TOTxDigText_K200");
    EXPECT_EQ(EncoderClassOf(k200, 5), "TOTextBlock_K200");
    EXPECT_EQ(EncoderClassOf(k200.GetBlockEncoder()), "TOBlock_K200");
    // The two questions differ for block 990: it is a system block of this model but not a graphic
    // one.
    EXPECT_EQ(k200.IsGraphicSystemBlockNo(990), 0);
    EXPECT_EQ(k200.IsSystemBlockNo(990), 1);
    EXPECT_EQ(k200.IsSystemBlockNo(997), 0);
    EXPECT_EQ(k200.SendsBlockTypeAndCount(), 0);
    EXPECT_EQ(k200.SendsEmptyDiskFields(), 0);

    // The sizes fit together: 20 columns of 6 pixels fill the width of 120, and 4 rows of 8 pixels
    // the height of 32.
    TDisplay* d = k200.GetDisplay();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetType(), TDisplay::TYPE_TEXT);
    EXPECT_EQ(d->GetWidth(), 120);
    EXPECT_EQ(d->GetHeight(), 32);
    EXPECT_EQ(d->GetAltScreenColumns(), 20);
    EXPECT_EQ(d->GetAltScreenRows(), 4);
    EXPECT_EQ(k200.GetLeds()->GetCount(), 5);
    EXPECT_EQ(k200.GetKeys()->GetFirst(), 2);
    EXPECT_EQ(k200.GetKeys()->GetCount(), 3);

    // Keys 2 to 4 on the top edge, a sixth of 120 pixels each.
    CRect area(1, 2, 3, 4);
    // The starting values of area and placement match no expected result, so an output left
    // unwritten shows. Key 3 is the second of the keys 2 to 4, so its label starts at 1 * 20 = 20
    // and ends at 39, the last pixel being included.
    int placement = -1;
    EXPECT_EQ(k200.GetFunctionKeyLabelArea(3, area, placement), 1);
    EXPECT_EQ(placement, 4);
    EXPECT_EQ(area, CRect(20, 0, 39, 0));
    // Key 5 lies just past the last key, 4, yet it is still answered with 1, now with placement 0.
    // Key 6 is the first one refused.
    EXPECT_EQ(k200.GetFunctionKeyLabelArea(5, area, placement), 1);
    EXPECT_EQ(placement, 0);
    EXPECT_EQ(k200.GetFunctionKeyLabelArea(6, area, placement), 0);
}

TEST(K300BranchClasses, K200FixedFonts)
{
    RecordingRendering r;
    // From here on the models' requests for fonts and painters are recorded in r, where the test
    // reads what was asked for.
    SetTerminalRendering(&r);
    VOXK200_100 k200;
    struct Case {
        int charset;
        const char* file;
        const char* face;
        int gdi;
    } cases[] = {
        {8, "K200_KATAKANA.FNT", "Ostrel Terminal K200_Katakana", 128},
        {11, "K200_HEBREW.fnt", "Ostrel Terminal K200_Hebrew", 177},
        {12, "6x8_850.fnt", "Ostrel Terminal 6x8_850", 255},
        {1, "6x8_437.fnt", "Ostrel Terminal 6x8_437", 255},
    };
    for (const Case& c : cases) {
        // Emptied before each request, so that the size check proves one font per call and entry 0
        // belongs to this row. Charsets 12 and 1 share the number 255, so the file and face have
        // to tell them apart.
        r.fonts.clear();
        k200.GetFixedFont(c.charset);
        ASSERT_EQ(r.fonts.size(), 1u);
        EXPECT_EQ(r.fonts[0].file, c.file) << c.charset;
        EXPECT_EQ(r.fonts[0].face, c.face) << c.charset;
        EXPECT_EQ(r.fonts[0].charset, c.gdi) << c.charset;
    }
    struct SystemCase {
        int charset, key;
    } system[] = {{3, 452}, {4, 452}, {6, 451}, {8, 645}, {11, 522}, {1, 453}};
    // Different charsets may share a key, as 3 and 4 do with 452, while the cell width stays 6 for
    // each of them.
    for (const SystemCase& c : system) {
        r.textFonts.clear();
        k200.GetSystemFont(0, 0, c.charset);
        ASSERT_EQ(r.textFonts.size(), 1u);
        EXPECT_EQ(r.textFonts[0].key, c.key) << c.charset;
        EXPECT_EQ(r.textFonts[0].metrics[1], 6) << c.charset; // 8 x 6 cells
    }
    k200.GetPainter();
    TALVEN20_100 talven;
    talven.GetPainter();
    VOXK200_400 k200_400;
    k200_400.GetPainter();
    // The painters are not cleared in between, so the list holds the three requests in their
    // order. The 4.00 model asks for the same painter as the 1.00 one.
    EXPECT_EQ(r.painters, (std::vector<std::string>{"K200", "TALVEN20", "K200"}));
    // The hook holds the address of the local r, which ends with this test.
    SetTerminalRendering(nullptr);
}

TEST(K300BranchClasses, TalvenGenerationsBelongToTheTalvenEdition)
{
    TALVEN20_100 talven20;
    TALVEN30_100 talven30;
    VOXK200_400 k200;
    VOXK300_400 k300;
    EXPECT_EQ(talven20.HasNoRestriction(), 0);
    EXPECT_EQ(talven30.HasNoRestriction(), 0);
    EXPECT_EQ(k200.HasNoRestriction(), 1);
    EXPECT_EQ(k300.HasNoRestriction(), 1);
    // They answer ids the name table does not hold.
    EXPECT_EQ(talven20.GetModelName(), TerminalRegistry::GetNameById(89));
    EXPECT_EQ(k200.GetModelName(), "K200");
    EXPECT_EQ(k300.GetModelName(), "K300");

    struct Case {
        Terminal* model;
        const char* file;
        const char* title;
        const char* family;
        int baud;
    } cases[] = {
        {&talven20, "DRVAM", "DEMO", "DEMO", 9600},
        {&talven30, "DRVAM", "DEMO", "DEMO", 9600},
        {&k200, "cpulink", "Melsec FX CPU", "MelsecFXn", 2400},
        {&k300, "cpulink", "Melsec FX CPU", "MelsecFXn", 2400},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each model starts with empty texts and cannot pass on
        // what the one before it filled in.
        CString file, title, family;
        EXPECT_EQ(c.model->GetDefaultDriver(file, title, family), 1);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(family, c.family);
        EXPECT_EQ(c.model->GetDefaultBaudRate(), c.baud);
        EXPECT_EQ(c.model->AutoSwitchByDefault(), 1);
        EXPECT_EQ(c.model->SupportsDriverDownload(), 1);
    }
    EXPECT_EQ(talven30.AllowsBlockOption(), 0);
    EXPECT_EQ(VOXK300_100().AllowsBlockOption(), 1);

    // The TALVEN generations write addresses in the system's own form (no
    // I/O type mapping), and so do their K-series successors.
    EXPECT_EQ(talven20.UsesOwnIOForm(), 1);
    EXPECT_EQ(k300.UsesOwnIOForm(), 1);
    EXPECT_EQ(VOXK300_110().UsesOwnIOForm(), 0);
}

TEST(K300BranchClasses, K300_510TakesTrendAndBannerClassesFromTheSettingsOnce)
{
    MakeUnknownEncodersAsTestEncoders();
    // This model is asked before the settings are written. It keeps the encoders it made then, and
    // the later "Yes" values reach just the models created afterwards.
    VOXK300_510 first;
    EXPECT_EQ(EncoderClassOf(first, 60), "TOGrTrend_K300");
    EXPECT_EQ(EncoderClassOf(first, 29), "TOGrAlarmBanner_K300");
    WriteProfileString("General", "K300HistoricalTrend", "Yes");
    WriteProfileString("General", "ShowActiveOnly", "Yes");
    EXPECT_EQ(EncoderClassOf(first, 60), "TOGrTrend_K300"); // kept
    EXPECT_EQ(EncoderClassOf(first, 29), "TOGrAlarmBanner_K300");

    VOXK300_510 second;
    EXPECT_EQ(EncoderClassOf(second, 60), "TOGrTrend_K600");
    EXPECT_EQ(EncoderClassOf(second, 29), "TOGrAlarmBanner_K300_500");
    // K300HistoricalTrend still stands at "Yes" from above, so the 6.00 model also gets the K600
    // trend class.
    WriteProfileString("General", "ShowActiveOnly", "yes"); // exactly "Yes"
    VOXK300_600 k300_600;
    EXPECT_EQ(EncoderClassOf(k300_600, 60), "TOGrTrend_K600");
    EXPECT_EQ(EncoderClassOf(k300_600, 29), "TOGrAlarmBanner_K300_600"); // the 6.00 layer's
}

TEST(K300BranchClasses, K600TKeysAndK300_110Drivers)
{
    VOXK600T_600 k600t;
    EXPECT_EQ(k600t.GetFunctionKeys()->GetCount(), 24);
    EXPECT_EQ(k600t.GetFunctionKeys2()->GetCount(), 24);
    EXPECT_EQ(k600t.GetMinExpansionKeys(), 24);
    // The version text tells the K600T apart, while the model name stays that of the plain K600.
    EXPECT_EQ(k600t.GetVersionText(), "K600T V6.00");
    EXPECT_EQ(k600t.GetModelName(), "K600");
    EXPECT_EQ(VOXK600T_610().GetMinExpansionKeys(), 24);

    struct Case {
        int legacyId;
        int k300, k300_110, k200;
    } cases[] = {{6, 1, 1, 1}, {25, 0, 1, 1}, {35, 0, 1, 1}, {36, 1, 1, 1}, {37, 1, 1, 0}, {38, 1, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        // The check on the next line makes sure that the selection really carries the row's id, as
        // otherwise the three answers would be about another driver. Ids 25 and 35 are the ones
        // K300 1.10 adds to 1.00, the K200 refuses 37, and id 0 is refused by the three models.
        const DriverSelection selection = LegacySelection(c.legacyId);
        ASSERT_EQ(selection.GetLegacyModelId(), c.legacyId);
        EXPECT_EQ(VOXK300_100().AcceptsStoredDriver(selection), c.k300) << c.legacyId;
        EXPECT_EQ(VOXK300_110().AcceptsStoredDriver(selection), c.k300_110) << c.legacyId;
        EXPECT_EQ(VOXK200_100().AcceptsStoredDriver(selection), c.k200) << c.legacyId;
    }
}

} // namespace
