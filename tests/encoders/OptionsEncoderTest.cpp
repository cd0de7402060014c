// The terminal options, multi-language, index register and transparent-mode
// encoders: what each model line offers, checks and defaults, and the
// fields they add to the setup record.

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "encoders/TOSetupSignals.h"
#include "encoders/TOSetupTranspCfg.h"
#include "encoders/TOSetupUI.h"
#include "platform/base/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupIndex.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupSerialServices.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A real model, current while it lives.
struct OptionsEncoderRealModel {
    // The model is built here but becomes current only in the body, where the terminal it
    // displaces is saved. Instances may be nested, since each puts back the terminal it found when
    // it is destroyed in reverse order.
    explicit OptionsEncoderRealModel(const char* name) : model(MakeModel(name))
    {
        previous = SetCurrentTerminal(model.get());
    }
    // The destructor body runs before the members are destroyed, so the current terminal is
    // switched back while the model still exists.
    ~OptionsEncoderRealModel() { SetCurrentTerminal(previous); }
    Terminal* operator->() const { return model.get(); }
    std::unique_ptr<Terminal> model;
    Terminal* previous = nullptr;
};

// A test model with the named encoder classes, current while it lives.
struct OptionsEncoderModel : TestTerminal {
    // The switch happens in the initializer list, after the TestTerminal base is complete. Each
    // pair gives an encoder slot and the class name registered for it.
    OptionsEncoderModel(std::initializer_list<std::pair<int, const char*>> classes) : previous(SetCurrentTerminal(this))
    {
        for (const auto& [slot, name] : classes)
            SetEncoderClass(slot, name);
    }
    ~OptionsEncoderModel() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// Gives null both when the model returns no encoder and when the encoder is of another class, so
// callers assert the result before using it. Nothing here deletes the pointer.
TOSetupUI* OptionsOf(Terminal* t) { return dynamic_cast<TOSetupUI*>(t->GetSetupUIEncoder()); }

// Restores a profile value when the test ends.
struct ProfileValue {
    // Section and entry are kept as bare pointers, so the strings passed must outlive this object;
    // the tests pass literals.
    ProfileValue(const char* sectionName, const char* entryName, const char* value)
        : section(sectionName), entry(entryName)
    {
        // The old value has to be read before the write replaces it. An absent entry reads as the
        // empty default, and that is what the destructor writes back.
        old = GetProfileString(section, entry, "");
        WriteProfileString(section, entry, value);
    }
    ~ProfileValue() { WriteProfileString(section, entry, old.c_str()); }
    const char* section;
    const char* entry;
    CString old;
};

} // namespace

// ----- terminal options

TEST(OptionsEncoder, EachModelLineOffersItsOwnOptions)
{
    // Options offered (1) or not (0) by the encoder a real model makes.
    const char* keys[] = {"Beep", "Reverse", "ScreenSaveTime", "KeyDelayTime", "TrendStorage", "Delimiter", "BgColor"};
    // The seven flags stand in the order of keys. VOXK700_500, for example, offers everything but
    // Reverse and Delimiter.
    const struct {
        const char* model;
        int offered[7];
    } cases[] = {
        {"VOXK700_100", {1, 0, 1, 0, 0, 0, 1}},   {"VOXK700_110", {1, 0, 1, 1, 0, 0, 1}},
        {"VOXK700_500", {1, 0, 1, 1, 1, 0, 1}},   {"VOXK700_600", {1, 0, 1, 1, 1, 1, 1}},
        {"VOXK300_100", {1, 0, 1, 1, 0, 0, 0}},   {"VOXK600_400", {1, 1, 1, 1, 0, 0, 0}},
        {"VOXK600_600", {1, 1, 1, 1, 1, 1, 0}},   {"VOXK200_400", {0, 0, 1, 1, 0, 0, 0}},
        {"VOXK150ET_600", {0, 0, 1, 1, 0, 1, 0}}, {"VOXK200_600", {0, 0, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        OptionsEncoderRealModel m(c.model);
        ASSERT_NE(OptionsOf(m.model.get()), nullptr) << c.model;
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(OptionsOf(m.model.get())->HasOption(keys[k]), c.offered[k]) << c.model << " " << keys[k];
    }

    // The K300 _510 line offers the trend storage only for an exact "Yes".
    OptionsEncoderRealModel k300("VOXK300_510");
    // One encoder is asked under both profile values and must change its answer, so the profile
    // has to be consulted when HasOption is called, not once when the encoder is made.
    TOSetupUI* options = OptionsOf(k300.model.get());
    ASSERT_NE(options, nullptr);
    {
        // The inner block ends this override, and restores the entry, before the next one saves
        // and replaces it.
        ProfileValue lower("General", "K300HistoricalTrend", "yes");
        EXPECT_EQ(options->HasOption("TrendStorage"), 0);
    }
    ProfileValue yes("General", "K300HistoricalTrend", "Yes");
    EXPECT_EQ(options->HasOption("TrendStorage"), 1);
}

TEST(OptionsEncoder, DefaultsAndChecksOfTheKSeries)
{
    // Defaults: screen saver, key delay and the three screen colours.
    const struct {
        const char* model;
        int screenSave, keyDelay, bg, fg, window;
    } cases[] = {
        {"VOXK700_110", 10, 500, 1, 0, 7},  {"VOXK700_500", 0, 500, 1, 0, 7},  {"VOXK610_600", 0, 500, 0, 0, 7},
        {"VOXK410_620", 0, 500, 15, 0, 15}, {"VOXK300_100", 0, 500, 15, 0, 3}, {"VOXK600_500", 0, 500, 1, 0, 7},
        {"VOXK200_400", 0, 500, 15, 0, 3},
    };
    for (const auto& c : cases) {
        OptionsEncoderRealModel m(c.model);
        // The record is not told which model it belongs to; its model-dependent defaults come
        // through the current terminal. It must therefore be constructed after m.
        DSetupUI ui;
        EXPECT_EQ(ui.m_ScreenSaveTime.GetValue(), c.screenSave) << c.model;
        EXPECT_EQ(ui.m_KeyDelayTime.GetValue(), c.keyDelay) << c.model;
        EXPECT_EQ(ui.m_BgColor.GetValue(), c.bg) << c.model;
        EXPECT_EQ(ui.m_FgColor.GetValue(), c.fg) << c.model;
        EXPECT_EQ(ui.m_WindowColor.GetValue(), c.window) << c.model;
        EXPECT_EQ(ui.m_TrendStorage.GetValue(), DSetupUI::TrendStorageField::StoreChanged) << c.model;
    }

    // From the VOX90 on, a screen saver of 100 minutes is refused; the key
    // delay travels in five digits.
    OptionsEncoderRealModel k700("VOXK700_600");
    DSetupUI ui;
    ui.m_ScreenSaveTime.SetValue(100);
    // Verify reports a failure in two places, the global error code and the record's offending
    // field. Both are read before the next Verify call.
    EXPECT_FALSE(ui.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    EXPECT_EQ(ui.GetOffendingField(), &ui.m_ScreenSaveTime);
    ui.m_ScreenSaveTime.SetValue(99);
    EXPECT_TRUE(ui.Verify(nullptr));
    // The field holds 16 bits today; the check guards the record's width.
    TOSetupUI* options = OptionsOf(k700.model.get());
    struct Delay : DUnsigned {
        explicit Delay(int value) : DUnsigned(value) {}
        const char* GetKeyword() const override { return "KeyDelayTime"; }
    };
    // 99999 is the largest five-digit number and passes with 0; 100000 needs a sixth digit and is
    // refused.
    EXPECT_EQ(options->CheckKeyDelayTime(Delay(99999)), 0);
    EXPECT_EQ(options->CheckKeyDelayTime(Delay(100000)), kErrValueTooLarge);
    // The general entry point must reach the same check. The temporary field lives until the end
    // of the full expression, so the pointer stays valid during the call.
    EXPECT_EQ(options->CheckField(std::make_unique<Delay>(100000).get()), kErrValueTooLarge);
}

// ----- transparent mode

TEST(TransparentModeEncoder, FieldsCodesAndSupport)
{
    OptionsEncoderRealModel m("VOXK700_600");
    auto* encoder = dynamic_cast<TOSetupTranspCfg*>(m->GetSetupTranspCfgEncoder());
    ASSERT_NE(encoder, nullptr);
    DSetupTranspCfg config;
    EXPECT_TRUE(config.m_Mode.IsSupportedByTerminal());
    config.m_Mode.SetValue(DSetupTranspCfg::Passthrough);
    config.m_Controller.SetValue(DSetupTranspCfg::Controller2);
    config.m_TimeOut.SetValue(7);
    config.Reset();
    EXPECT_EQ(config.m_Mode.GetValue(), DSetupTranspCfg::Transparent);
    EXPECT_EQ(config.m_TimeOut.GetValue(), 5);

    // Set again because Reset undid the first assignment. The time-out is left at its default,
    // which is the 5 in the text expected below.
    config.m_Mode.SetValue(DSetupTranspCfg::Passthrough);
    config.m_Controller.SetValue(DSetupTranspCfg::Controller2);
    RecordingTransferMessage out;
    out.BeginMessage(TC_SU);
    EXPECT_EQ(encoder->Write(&out, &config), 1);
    // Mode, controller and time-out go out in that order, each ended by a newline. Passthrough and
    // Controller2 both travel as 1.
    EXPECT_EQ(SentText(out), "1\n1\n5\n");

    // Codes 0 and 2 give the first value; an empty time-out keeps it.
    TransferMessage in;
    ASSERT_TRUE(ReceiveText(in, "0\n2\n\n"));
    // 9 differs from the default of 5, so a kept value can be told from a reset one. Mode and
    // controller still hold their second values, so Read has to change both.
    config.m_TimeOut.SetValue(9);
    EXPECT_EQ(encoder->Read(&in, &config), 1);
    EXPECT_EQ(config.m_Mode.GetValue(), DSetupTranspCfg::Transparent);
    EXPECT_EQ(config.m_Controller.GetValue(), DSetupTranspCfg::Controller1);
    EXPECT_EQ(config.m_TimeOut.GetValue(), 9);

    // A field that does not fit is reported.
    TransferMessage full;
    full.BeginMessage(TC_SU);
    // The filler leaves at most four characters, while three one-digit fields with their newlines
    // take six, so Write cannot finish.
    ASSERT_TRUE(full.AppendField(std::string(size_t(full.GetAvailable() - 4), 'x').c_str(), false));
    EXPECT_EQ(encoder->Write(&full, &config), 0);

    // Support follows the second controller, not the encoder.
    OptionsEncoderModel without{{Terminal::ENC_SetupTranspCfg, "TOSetupTranspCfg"}};
    EXPECT_FALSE(config.m_Mode.IsSupportedByTerminal());
    EXPECT_FALSE(config.m_TimeOut.IsSupportedByTerminal());
}

// ----- multi-language

TEST(MultiLanguageEncoder, AllFieldsRoundTripAndEmptyFieldsChangeNothing)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_TRUE(project);
    OptionsEncoderRealModel m("VOXK700_610");
    auto* encoder = dynamic_cast<TOSetupMultiLanguage*>(m->GetSetupMultiLanguageEncoder());
    ASSERT_NE(encoder, nullptr);
    DSetupMultiLanguage setup;
    setup.m_Enable.SetValue(1);
    CString ignored;
    setup.m_IO.AssignText(ignored, "D100");
    // The sizes this model has a font number for.
    const char* fonts[] = {"8x8", "8x16", "16x8", "16x16", "8x16"};
    for (int k = 0; k < DSetupMultiLanguage::kSlots; ++k) {
        // Values vary with the slot so that mixed-up slots show. Slot 0 gets 1, 1, 20 and "8x8";
        // slot 1 gets 12, 2, 21 and "8x16".
        setup.m_CharSet[k].SetValue(k % 2 ? 12 : 1); // Greek, Swedish
        setup.m_SysLang[k].SetValue(k + 1);
        setup.m_UnicodeLang[k].SetValue(20 + k);
        setup.m_SystenLangFont[k].SetText(fonts[k % 5]);
    }
    RecordingTransferMessage out;
    out.BeginMessage(TC_SU);
    ASSERT_EQ(encoder->Encode(&out, &setup), 1);
    // The extended part is appended to the same message, and the 42 fields counted next are those
    // of both calls together.
    ASSERT_EQ(encoder->EncodeExtended(&out, &setup), 1);
    ASSERT_EQ(out.fields.size(), 42u);

    TransferMessage in;
    ASSERT_TRUE(ReceiveText(in, SentText(out)));
    DSetupMultiLanguage back;
    EXPECT_EQ(encoder->Decode(&in, &back), 1);
    // Continues in the message where Decode stopped, so the two calls must keep the order used for
    // encoding.
    EXPECT_EQ(encoder->DecodeExtended(&in, &back), 1);
    EXPECT_TRUE(back.IsEqual(&setup));
    EXPECT_EQ(back.m_Enable.GetValue(), 1);

    // A record of 42 empty fields leaves every setting.
    TransferMessage empty;
    // Each newline ends one empty field. The record already holds the round-trip values, so any
    // overwritten setting breaks the comparison with setup.
    ASSERT_TRUE(ReceiveText(empty, std::string(42, '\n')));
    encoder->Decode(&empty, &back);
    encoder->DecodeExtended(&empty, &back);
    EXPECT_TRUE(back.IsEqual(&setup));
    // The project is freed when its unique_ptr leaves scope; clearing the global first keeps it
    // from pointing at a destroyed object.
    SetCurrentProject(nullptr);
}

TEST(MultiLanguageEncoder, CharacterSetsTravelAsTheCountryLinesCodes)
{
    // The K700_200 country line has no Italian character set: it goes as 0.
    OptionsEncoderRealModel m("VOXK700_600");
    auto* country = dynamic_cast<TOSetupCountry*>(m->GetSetupCountryEncoder());
    ASSERT_NE(country, nullptr);
    // Pins the country encoder class, because the expected code depends on that line's character
    // set table.
    ASSERT_NE(dynamic_cast<TOSetupCountry_K700_200*>(country), nullptr);
    auto* encoder = dynamic_cast<TOSetupMultiLanguage*>(m->GetSetupMultiLanguageEncoder());
    ASSERT_NE(encoder, nullptr);
    DSetupMultiLanguage setup;
    setup.m_CharSet[0].SetValue(5); // Italian
    RecordingTransferMessage out;
    out.BeginMessage(TC_SU);
    ASSERT_EQ(encoder->Encode(&out, &setup), 1);
    // Slot 0's character set is the third field of the record. A set the line lacks does not make
    // Encode fail.
    EXPECT_EQ(out.fields[2], "0");
}

// ----- index registers

TEST(IndexEncoder, TheVox90HasThreeRegisters)
{
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    ASSERT_TRUE(project);
    OptionsEncoderRealModel m("VOX90_100");
    auto* encoder = dynamic_cast<TOSetupIndex*>(m->GetSetupIndexEncoder());
    ASSERT_NE(encoder, nullptr);
    DSetupIndex index;
    CString ignored;
    // Every register starts with an address, so those SetDefaults empties can be told from those
    // it leaves alone.
    for (int r = 0; r < DSetupIndex::kRegisters; ++r)
        index.m_IO[r].AssignText(ignored, "D10");
    // Register 5 lies beyond the three offered. Its address must survive SetDefaults, and Verify
    // must still return 0 with it in place.
    index.m_IO[5].AssignText(ignored, "X1");
    encoder->SetDefaults(&index);
    for (int r = 0; r < DSetupIndex::kRegisters; ++r) {
        EXPECT_EQ(encoder->HasIndexRegister(r), r < 3) << r;
        // SetDefaults clears registers 0 to 2 and leaves the addresses of the others as they were.
        EXPECT_EQ(index.m_IO[r].GetAddress().IsEmpty(), r < 3) << r;
    }
    DDataField* offending = nullptr;
    EXPECT_EQ(encoder->Verify(&index, offending), 0);
    // Register 1 is one the model has, so an address that is not a word is refused here and the
    // offending pointer is set to that field.
    index.m_IO[1].AssignText(ignored, "M5");
    EXPECT_EQ(encoder->Verify(&index, offending), kErrIONotWord);
    EXPECT_EQ(offending, &index.m_IO[1]);
    SetCurrentProject(nullptr);
}

// ----- the encoders the models hand out

TEST(OptionsEncoderModels, EveryModelMakesTheEncodersItNames)
{
    using Accessor = TObject* (Terminal::*)();
    const Accessor accessors[] = {&Terminal::GetSetupUIEncoder, &Terminal::GetSetupMultiLanguageEncoder,
                                  &Terminal::GetSetupIndexEncoder, &Terminal::GetSetupTranspCfgEncoder};
    int models = 0;
    for (int id = 1; id < 400; ++id) {
        // Ids without a model give null and are skipped, so the numbering may have gaps.
        std::unique_ptr<Terminal> model = TerminalRegistry::CreateTerminal(id);
        if (!model)
            continue;
        ++models;
        for (Accessor accessor : accessors) {
            ((*model).*accessor)();
            // The flag describes the latest accessor call only, so it is read after each one. The
            // returned pointer itself is not examined.
            EXPECT_FALSE(model->WasLastEncoderMissing()) << model->GetModelName().c_str() << " " << id;
        }
    }
    // Without a minimum count the loop would pass even if the registry created no models at all.
    EXPECT_GT(models, 20);
}
