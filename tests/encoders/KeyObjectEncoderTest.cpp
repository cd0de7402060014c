// The encoders of the key objects: the key box and the touch key of
// graphic blocks, the key field of block headers and the external key
// panel. Which model hands out which class, the records both ways, the
// checks, the rectangle rules, the sizes and the previews.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOKeyField.h"
#include "encoders/TOKkey.h"

#include "docmodel/DFuncContainer.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "project/DKkey.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using Fields = std::vector<std::string>;

namespace {

// Copies the text into a std::string so that gtest compares contents and prints both sides of a
// mismatch.
std::string keyObjectEncoderS(const CString& text) { return std::string(text.c_str()); }

// Encodes the object and hands back the fields the recording message collected. Without an
// explicit encoder it asks the current terminal for the one of the object's type, so a
// CurrentModel has to be in force and the answer changes with the model.
Fields keyObjectEncoderFieldsOf(DBase& o, TObject* e = nullptr)
{
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    if (!e)
        e = GetTerminal()->GetEncoder(o.GetTypeId());
    // gtest's ASSERT macros need a void function, so a missing encoder is reported here and the
    // next expectation compares 0 with 1 instead of dereferencing null. The caller then gets an
    // empty list.
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(e ? e->Write(&m, &o) : 0, 1);
    return m.fields;
}

// Reads the fields into the object; the reader's answer.
int keyObjectEncoderReadInto(DBase& o, const Fields& fields, TObject* e = nullptr)
{
    // Each field ends in a newline, so {"5", ""} becomes "5\n\n": an empty field still takes its
    // place in the record, while an empty list gives an empty record.
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    EXPECT_TRUE(ReceiveText(m, record));
    if (!e)
        e = GetTerminal()->GetEncoder(o.GetTypeId());
    // The -1 for a missing encoder stays apart from the 1 and 0 that Read answers with in these
    // tests.
    return e ? e->Read(&m, &o) : -1;
}

// Asks anew on each call, so the encoder follows whichever CurrentModel is in scope; a pointer
// kept across a change of model would belong to the former one.
TOGrTouchKey* touchKeys() { return GetCurrentGrTouchKeyEncoder(); }

// Pairs the code from Verify with the keyword of the field it blames. The keyword is empty when
// Verify leaves the pointer null, so a single comparison covers both the verdict and its place.
std::pair<int, std::string> keyObjectEncoderVerified(DGrTouchKey& key)
{
    const DDataField* field = nullptr;
    const int code = touchKeys()->Verify(&key, field);
    return {code, field ? field->GetKeyword() : ""};
}

// Restores the user's "AppendRecipe" setting.
struct AppendRecipeSetting {
    // The default is an empty text, so a missing entry and an empty one look the same from here
    // on.
    AppendRecipeSetting() : before(GetProfileString("General", "AppendRecipe", "")) {}
    ~AppendRecipeSetting()
    {
        // The destructor also runs when an assertion leaves the test early, so the user's setting
        // comes back in that case too. An empty earlier value is written back as null, not as an
        // empty text.
        WriteProfileString("General", "AppendRecipe", before.IsEmpty() ? nullptr : before.c_str());
    }
    void Set(const char* value) { WriteProfileString("General", "AppendRecipe", value); }
    CString before;
};

// The fixture's project on another model with a section added to its
// first graphic block, loaded and saved again: the saved text.
std::string savedOn(const char* model, const std::string& section)
{
    const std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/blocks.zpa").c_str());
    std::string text(data.begin(), data.end());
    const size_t terminal = text.find("Terminal=VOXK700_100");
    // Both searches report a miss and return an empty text, since replacing or inserting at npos
    // would throw.
    EXPECT_NE(terminal, std::string::npos);
    if (terminal == std::string::npos)
        return "";
    // The 20 characters are "Terminal=" with 9 and "VOXK700_100" with 11; the new model name may
    // have another length.
    text.replace(terminal, 20, std::string("Terminal=") + model);
    const std::string anchor = "            ySize=40\n";
    const size_t at = text.find(anchor);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos)
        return "";
    // The section goes behind the first line that matches the anchor, with its 12 blanks of
    // indentation. The leading newline makes the blank line that parts it from the lines above.
    // With an empty section just that blank line is added.
    text.insert(at + anchor.size(), "\n" + section);

    TestProjectEnvironment env;
    ScriptedUser user;
    user.TolerateMessages();
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side off each other's files. Calls within
    // one process reuse the names, which works because both files are removed before the function
    // returns.
    const std::string tag = std::to_string(getpid());
    const std::string in = (dir / ("pnf-keys-in-" + tag + ".zpa")).string();
    const std::string out = (dir / ("pnf-keys-out-" + tag + ".zpa")).string();
    CFile::WriteAll(in.c_str(), text.data(), text.size());
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    EXPECT_EQ(project->LoadFromFile(in.c_str()), 1) << model;
    // Proves that the replaced name took effect; otherwise the later comparisons would be judging
    // the fixture's own model.
    EXPECT_EQ(ModelClassOf(*project->GetTerminal()), model);
    EXPECT_EQ(project->SaveToFile(out.c_str()), PROJECT_SAVED) << model;
    // The saved file has to be read into memory before the two files are removed.
    const std::vector<unsigned char> saved = CFile::ReadAll(out.c_str());
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return std::string(saved.begin(), saved.end());
}

// The sections of one kind in a project text, each to its blank line.
std::vector<std::string> sectionsOf(const std::string& text, const std::string& head)
{
    // A section starts at its head, without the indentation before it, and ends just before the
    // next blank line, so its last newline is missing. If no blank line follows, the length passed
    // to substr is larger than the rest and substr stops at the end of the text.
    std::vector<std::string> found;
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
        found.push_back(text.substr(at, text.find("\n\n", at) - at));
    return found;
}

} // namespace

// ===== the classes of the models

TEST(KeyObjectModels, EachModelHandsOutTheClassOfItsGeneration)
{
    // The expected class is given as a name, with "none" for a kind the model has no encoder for.
    // Neighbouring rows show where a generation changes: VOXK710_610 has a key panel encoder and
    // VOXK710_600 has none.
    struct Case {
        const char* model;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {"VOXK700_100", kKindGrKeyBox, "TOGrKeyBox"},
        {"VOXK700_610", kKindGrKeyBox, "TOGrKeyBox"},
        {"VOXK900_100", kKindGrKeyBox, "TOGrKeyBox_K900"},
        {"VOXK710_110", kKindGrKeyBox, "none"},
        {"VOXK710_110", kKindGrTouchKey, "TOGrTouchKey"},
        {"VOXK710_200", kKindGrTouchKey, "TOGrTouchKey_K710_200"},
        {"VOXK910_400", kKindGrTouchKey, "TOGrTouchKey_K710_400"},
        {"VOXK710_500", kKindGrTouchKey, "TOGrTouchKey_K910_500"},
        {"VOXK610_600", kKindGrTouchKey, "TOGrTouchKey_K910_600"},
        {"VOXK910WEMO_610", kKindGrTouchKey, "TOGrTouchKey_K910_600"},
        {"VOXK410_620", kKindGrTouchKey, "TOGrTouchKey_TALVEN41_420"},
        {"VOXK700_100", kKindGrTouchKey, "none"},
        {"VOXK300_100", kKindKeyField, "TOKeyField"},
        {"VOXK600T_610", kKindKeyField, "TOKeyField"},
        {"VOXK200_100", kKindKeyField, "TOKeyField_K200"},
        {"VOXK150ET_600", kKindKeyField, "TOKeyField_K100"},
        {"VOXK710_610", kKindKkey, "TOKkey"},
        {"VOXK710_600", kKindKkey, "none"},
    };
    for (const Case& c : cases) {
        // The model is built for this row alone and asked directly, without becoming the current
        // one.
        std::unique_ptr<Terminal> t = ModelOfClass(c.model);
        ASSERT_NE(t, nullptr) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, c.kind), c.expected) << c.model << " kind " << c.kind;
    }
    // A model has a touch screen when it has a touch-key encoder.
    EXPECT_TRUE(ModelOfClass("VOXK710_110")->HasTouchScreen());
    EXPECT_FALSE(ModelOfClass("VOXK700_100")->HasTouchScreen());
}

// ===== the touch key

TEST(TouchKeyRecord, DefaultsGoOutEmptyAndActionsComeBack)
{
    TextObjectProject project; // the test driver: "D" words, "M" bits
    CurrentModel model("VOXK710_500");
    DGrTouchKey key;
    // The action is the one setting changed, so the other leading fields show how an untouched key
    // travels: as empty texts.
    key.m_Type.SetValue(TouchKeyAction::Return);
    const Fields sent = keyObjectEncoderFieldsOf(key);
    // The comparisons below index into the list and build ranges from it, so a short record must
    // stop the test here.
    ASSERT_GE(sent.size(), 10u);
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 7), (Fields{"", "", "", "", "", "", "RET"}));
    EXPECT_EQ(sent[7], ""); // security level
    EXPECT_EQ(sent[8], ""); // momentary

    // Each field that differs from a fresh key goes out with its value.
    key.SetX(10);
    key.SetY(20);
    key.SetWidth(60);
    key.SetHeight(30);
    key.m_BgColor.SetValue(3);
    key.m_ButtonType.SetValue(DGrTouchKey::Circular);
    key.m_IOEvent.SetValue(TouchKeyType::Toggle);
    key.m_Type.SetValue(TouchKeyAction::BlockJump);
    key.m_BlockNo.SetValue(12);
    // The address is set although the action is a block jump. It must not travel: the action field
    // says BL12 and the key read back has no address.
    SetAddress(key.m_IO, "M4");
    const Fields jump = keyObjectEncoderFieldsOf(key);
    // The third and fourth fields are the right and bottom edges, not the size: 10 + 60 - 1 = 69
    // and 20 + 30 - 1 = 49. After them come the colour, the button type, the action with its block
    // number, the empty security level and the key type.
    EXPECT_EQ(Fields(jump.begin(), jump.begin() + 9), (Fields{"10", "20", "69", "49", "3", "2", "BL12", "", "1"}));
    DGrTouchKey back;
    EXPECT_EQ(keyObjectEncoderReadInto(back, jump), 1);
    EXPECT_EQ(back.m_Type.GetValue(), TouchKeyAction::BlockJump);
    EXPECT_EQ(back.m_BlockNo.GetValue(), 12);
    EXPECT_TRUE(back.m_IO.IsEmpty());
    EXPECT_EQ(back.m_ButtonType.GetValue(), DGrTouchKey::Circular);
    EXPECT_EQ(back.m_IOEvent.GetValue(), TouchKeyType::Toggle);
    // The reader turns the edge back into a width: 69 - 10 + 1 = 60.
    EXPECT_EQ(back.GetWidth(), 60);
    // Encoding the copy again compares the whole record, including the fields that are not looked
    // at one by one.
    EXPECT_EQ(keyObjectEncoderFieldsOf(back), jump);

    // A text in no table is the address of an I/O action; a macro carries
    // its number.
    Fields io = jump;
    // Index 6 is the action field; the rest of the jump record stays, so a different outcome can
    // come from this text alone.
    io[6] = "M17";
    DGrTouchKey address;
    keyObjectEncoderReadInto(address, io);
    EXPECT_EQ(address.m_Type.GetValue(), TouchKeyAction::IO);
    EXPECT_FALSE(address.m_IO.IsEmpty());
    EXPECT_EQ(keyObjectEncoderFieldsOf(address)[6], "M17");
    for (auto [text, action] : {std::pair{"MACRO7", int(TouchKeyAction::Macro)},
                                {"RECDD", TouchKeyAction::RecDD},
                                {"DISCONNECT", TouchKeyAction::Disconnect},
                                {"BL", TouchKeyAction::BlockJump}}) {
        EXPECT_EQ(TOGrTouchKey::ParseActionName(text), action) << text;
        // An action may have an empty name in this direction, and then parsing is all that can be
        // checked. Where there is a name, it has to be the same text that was parsed.
        if (*TOGrTouchKey::GetActionName(action)) {
            EXPECT_STREQ(TOGrTouchKey::GetActionName(action), text);
        }
    }
    Fields macro = jump;
    macro[6] = "MACRO7";
    DGrTouchKey runs;
    keyObjectEncoderReadInto(runs, macro);
    // The digits behind the word land in m_Value: "MACRO7" gives 7.
    EXPECT_EQ(runs.m_Value.GetValue(), 7);
}

TEST(TouchKeyRecord, TheFullKeyCarriesSymbolTextsAndEntryLimits)
{
    TextObjectProject project;
    CurrentModel model("VOXK410_620");
    DGrTouchKey key;
    // The default colour is checked first because the empty colour field expected below depends on
    // it: a field goes out empty when it equals the fresh key's value.
    EXPECT_EQ(key.m_BgColor.GetValue(), 15);
    key.m_Type.SetValue(TouchKeyAction::IO);
    SetAddress(key.m_IO, "D7");
    key.m_IOEvent.SetValue(TouchKeyType::InpAnalog);
    key.m_Symbol.SetText("PUMP");
    // Position, alignment and gain are given values of their own, so that the comparisons after
    // reading would notice a field that was dropped or swapped.
    key.m_SymbolPosition.SetValue(DFPlacement::Fill);
    key.m_Text[0].SetText(CString("Start"), 0);
    key.m_Text[2].SetText(CString("pump 1"), 0);
    key.m_TextPosition.SetValue(DFPlacement::UpperLeft);
    key.m_Adjust.SetValue(DFTextAdjust::Right);
    key.m_Gain.SetValue(0.5);
    const Fields sent = keyObjectEncoderFieldsOf(key);
    EXPECT_EQ(sent[4], "");  // white, the model's default
    EXPECT_EQ(sent[8], "8"); // input analog
    DGrTouchKey read;
    ASSERT_EQ(keyObjectEncoderReadInto(read, sent), 1);
    EXPECT_EQ(keyObjectEncoderS(read.m_Symbol.GetString()), "PUMP");
    EXPECT_EQ(read.m_SymbolPosition.GetValue(), DFPlacement::Fill);
    EXPECT_EQ(keyObjectEncoderS(read.m_Text[2].GetText()), "pump 1");
    EXPECT_EQ(read.m_TextPosition.GetValue(), DFPlacement::UpperLeft);
    EXPECT_EQ(read.m_Adjust.GetValue(), DFTextAdjust::Right);
    EXPECT_DOUBLE_EQ(read.m_Gain.GetValue(), 0.5);
    EXPECT_EQ(keyObjectEncoderFieldsOf(read), sent);
    // The longest text goes out before the four reals.
    ASSERT_GE(sent.size(), 5u);
    // "Start" has 5 characters and "pump 1" has 6, so the longest text is 6. The last value is the
    // gain of 0.5 set above. The three reals before it were never set and still go out as numbers,
    // unlike the leading fields, which are empty at their defaults.
    EXPECT_EQ(Fields(sent.end() - 5, sent.end()), (Fields{"6", "-32768", "32767", "0", "0.5"}));
}

TEST(TouchKeyChecks, EachGenerationTakesItsActionsKeyTypesAndAddresses)
{
    TextObjectProject project;
    AppendRecipeSetting setting;
    // One key to check: the model, what is set on the key, and the code and field keyword expected
    // from Verify. A code of 0 goes with an empty keyword.
    struct Case {
        const char* model;
        int action, keyType;
        const char* io;
        int blockNo;
        int code;
        const char* field;
    };
    // Rows come in pairs around a limit. AlarmInfo is refused on VOXK710_110 and taken on
    // VOXK710_200; LogSet is refused there and taken on VOXK710_400. Key type 9 is refused on
    // VOXK710_600 and taken on VOXK410_620. A bit address such as M5 and a word address such as D5
    // each need a fitting key type, and block 990 can be jumped to where 994 cannot.
    const Case cases[] = {
        {"VOXK710_110", TouchKeyAction::IO, 1, "M4", 0, 0, ""},
        {"VOXK710_110", TouchKeyAction::AlarmInfo, 1, "", 0, kErrEntryNotValid, "Type"},
        {"VOXK710_200", TouchKeyAction::AlarmInfo, 1, "", 0, 0, ""},
        {"VOXK710_200", TouchKeyAction::LogSet, 1, "", 0, kErrEntryNotValid, "Type"},
        {"VOXK710_400", TouchKeyAction::LogSet, 1, "", 0, 0, ""},
        {"VOXK710_500", TouchKeyAction::Connect, 1, "", 0, 0, ""},
        {"VOXK710_500", TouchKeyAction::Macro, 1, "", 0, kErrEntryNotValid, "Type"},
        {"VOXK710_500", TouchKeyAction::IO, 1, "D5", 0, kErrIONotBit, "IO"},
        {"VOXK710_500", TouchKeyAction::IO, 5, "M5", 0, kErrEntryNotValid, "IOEvent"},
        {"VOXK710_500", TouchKeyAction::IO, 1, "", 0, kErrNoIO, "IO"},
        {"VOXK710_500", TouchKeyAction::BlockJump, 1, "", 994, kErrInvalidBlockNumber, "BlockNo"},
        {"VOXK710_500", TouchKeyAction::BlockJump, 1, "", 990, 0, ""},
        {"VOXK710_600", TouchKeyAction::Macro, 1, "", 0, 0, ""},
        {"VOXK710_600", TouchKeyAction::RecCD, 1, "", 0, kErrEntryNotValid, "Type"},
        {"VOXK710_600", TouchKeyAction::IO, 6, "M5", 0, kErrAnalogEventDigitalIO, "IOEvent"},
        {"VOXK710_600", TouchKeyAction::IO, 2, "D5", 0, kErrDigitalEventAnalogIO, "IOEvent"},
        {"VOXK710_600", TouchKeyAction::IO, 6, "D5", 0, 0, ""},
        {"VOXK710_600", TouchKeyAction::IO, 9, "D5", 0, kErrEntryNotValid, "IOEvent"},
        {"VOXK410_620", TouchKeyAction::IO, 9, "D5", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // The model has to be current before the key is built, because a fresh key takes defaults
        // from it and touchKeys() looks the encoder up through it.
        CurrentModel model(c.model);
        DGrTouchKey key;
        key.m_Type.SetValue(c.action);
        key.m_IOEvent.SetValue(c.keyType);
        SetAddress(key.m_IO, c.io);
        key.m_BlockNo.SetValue(c.blockNo);
        EXPECT_EQ(keyObjectEncoderVerified(key), std::make_pair(c.code, std::string(c.field)))
            << c.model << " action " << c.action << " type " << c.keyType << " " << c.io;
    }
    // Appending recipes on the 5.00 keys only with the user's setting.
    CurrentModel k710("VOXK710_500");
    // The same key is checked twice with nothing but the setting changed in between, so Verify has
    // to look at the setting on each call; a value remembered from the first check would fail the
    // second.
    DGrTouchKey append;
    append.m_Type.SetValue(TouchKeyAction::RecAppend);
    setting.Set("No");
    EXPECT_EQ(keyObjectEncoderVerified(append).first, kErrEntryNotValid);
    setting.Set("Yes");
    EXPECT_EQ(keyObjectEncoderVerified(append).first, 0);
}

TEST(TouchKeySize, OnlyWhatDiffersFromAFreshKeyCounts)
{
    TextObjectProject project;
    CurrentModel model("VOXK710_600");
    Terminal* t = model.get();
    DGrTouchKey key;
    // Sizes are measured against an untouched key, so the expectations below are differences and
    // do not depend on the model's fixed overhead.
    const int fresh = touchKeys()->GetSize(&key);
    // Each change is made on a new key, so costs do not add up from one expectation to the next.
    auto grows = [&](auto change) {
        DGrTouchKey changed;
        change(changed);
        return touchKeys()->GetSize(&changed) - fresh;
    };
    // One edge moved, the others kept; the left edge costs one more than
    // nothing.
    EXPECT_EQ(grows([](DGrTouchKey& k) {
                  k.SetY(5);
                  k.SetHeight(36);
              }),
              t->GetCoordinateSize() + 1);
    EXPECT_EQ(grows([](DGrTouchKey& k) {
                  k.SetX(5);
                  k.SetWidth(36);
              }),
              t->GetCoordinateSize() + 1);
    // With the width left alone the right edge moves along with the left one, so two coordinates
    // are paid for instead of one.
    EXPECT_EQ(grows([](DGrTouchKey& k) { k.SetX(5); }), 2 * t->GetCoordinateSize() + 2);
    EXPECT_EQ(grows([](DGrTouchKey& k) { SetAddress(k.m_IO, "M3"); }), t->GetIORefSize() + 1);
    EXPECT_EQ(grows([](DGrTouchKey& k) { k.m_EventValue.SetText("4"); }), 5);
    EXPECT_EQ(grows([](DGrTouchKey& k) { k.m_SecurityLevel.SetValue(2); }), 3);
    // Texts count only where the model shows them.
    EXPECT_EQ(grows([](DGrTouchKey& k) { k.m_Text[0].SetText(CString("A"), 0); }), 0);
}

TEST(TouchKeyPreview, TheKeyGoesToTheLibraryAndAnInvisibleOneGetsAnOutline)
{
    TextObjectProject project;
    CurrentModel model("VOXK410_620");
    // The drawing has to exist before Draw is called, as it records the calls that the encoder
    // makes to the drawing library.
    RecordingDrawing drawing;
    DGrTouchKey key;
    key.SetX(10);
    key.SetY(20);
    key.m_Text[0].SetText(CString("Go"), 0);
    touchKeys()->Draw(&key);
    ASSERT_EQ(drawing.calls.size(), 1u);
    // The rfind with position 0 tests for a prefix. The numbers are edges: a fresh key is 41
    // pixels wide and high, so 10 and 20 lead to 50 and 60. The 15 is the default colour;
    // arguments behind it are left open.
    EXPECT_EQ(drawing.calls[0].rfind("DrawTouchKeyAC(10,20,50,60,15,", 0), 0u) << drawing.calls[0];
    EXPECT_NE(drawing.calls[0].find("\"Go\""), std::string::npos);
    // Without clearing, the call of the first preview would be counted among the four of the
    // second.
    drawing.calls.clear();
    key.m_ButtonType.SetValue(DGrTouchKey::Invisible);
    touchKeys()->Draw(&key);
    ASSERT_EQ(drawing.calls.size(), 4u);
    // The outline is the third call and covers the same rectangle that the visible key had.
    EXPECT_EQ(drawing.calls[2].rfind("DrawRectOutline(10,20,50,60,", 0), 0u);
    EXPECT_EQ(drawing.width, 1);
}

// ===== the key box

TEST(KeyBoxEncoder, PositionsAreRowsOfTheDisplayCappedByTheModel)
{
    TextObjectProject project;
    struct Case {
        const char* model;
        int requestedWidth, requestedHeight;
        int positions, width, height;
    };
    // The requested height is divided by the row height and rounded down: 200 / 60 gives 3 rows
    // and 180 pixels. The result is kept between one row and the model's limit: 300 / 60 would be
    // 5 but is cut to 4, and 20 pixels still give one row. A width of 4 is raised to 10. With rows
    // of 80, 900 pixels would be 11 rows and are cut to 6.
    const Case cases[] = {
        {"VOXK700_100", 40, 200, 3, 40, 180}, // rows of 60 pixels
        {"VOXK700_100", 40, 300, 4, 40, 240}, {"VOXK700_100", 40, 100, 1, 40, 60},
        {"VOXK700_100", 4, 20, 1, 10, 60},    {"VOXK900_100", 40, 300, 3, 40, 240}, // rows of 80 pixels
        {"VOXK900_100", 40, 900, 6, 40, 480},
    };
    for (const Case& c : cases) {
        CurrentModel model(c.model);
        DGrKeyBox box;
        // The rectangle includes its right and bottom pixels, hence the 1 taken off: a width of 40
        // runs from 0 to 39.
        box.SetRect(DRect(0, 0, c.requestedWidth - 1, c.requestedHeight - 1));
        DRect r;
        box.GetRect(r);
        EXPECT_EQ(box.m_Positions.GetValue(), c.positions) << c.model << " " << c.requestedHeight;
        EXPECT_EQ(r.Width(), c.width) << c.model << " " << c.requestedHeight;
        EXPECT_EQ(r.Height(), c.height) << c.model << " " << c.requestedHeight;
    }
    CurrentModel k900("VOXK900_100");
    // A new box starts with as many positions as this model allows, the same 6 that the last row
    // above was cut to.
    EXPECT_EQ(DGrKeyBox().m_Positions.GetValue(), 6);
}

TEST(KeyBoxEncoder, TheRecordComesBackAndTheSizeIsFixed)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    DGrKeyBox box;
    box.SetX(270);
    box.SetWidth(50);
    box.m_Positions.SetValue(3);
    box.m_BgColor.SetValue(9);
    const Fields sent = keyObjectEncoderFieldsOf(box);
    // The fields are left, top, right edge, positions and colour, then a 0. The right edge is 270
    // + 50 - 1 = 319. No height is sent.
    EXPECT_EQ(sent, (Fields{"270", "0", "319", "3", "9", "0"}));
    DGrKeyBox back;
    EXPECT_EQ(keyObjectEncoderReadInto(back, sent), 1);
    // The height is worked out from the positions on the receiving side: 3 rows of 60 pixels are
    // 180.
    EXPECT_EQ(back.GetHeight(), 180);
    EXPECT_EQ(keyObjectEncoderFieldsOf(back), sent);
    // Empty fields keep the defaults; a short record fails.
    DGrKeyBox kept;
    EXPECT_EQ(keyObjectEncoderReadInto(kept, Fields{"5", "", "", "", "", ""}), 1);
    EXPECT_EQ(kept.GetX(), 5);
    EXPECT_EQ(kept.m_Positions.GetValue(), 4);
    EXPECT_EQ(keyObjectEncoderReadInto(kept, Fields{"5", "0", "40"}), 0);

    // Three coordinates, the overheads and 5; 2 less without object
    // functions.
    TOGrKeyBox* e = GetCurrentGrKeyBoxEncoder();
    EXPECT_EQ(e->GetSize(&box), 13);
    {
        // The inner scope makes the second model current for one expectation. The encoder is
        // fetched again there because e belongs to the outer model.
        CurrentModel functions("VOXK700_600");
        EXPECT_EQ(GetCurrentGrKeyBoxEncoder()->GetSize(&box), 15);
    }

    RecordingDrawing drawing;
    e->Draw(&box);
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"DrawKeyBoxA(270,0,319,3,9)"}));
}

// ===== the key field

TEST(KeyFieldEncoder, EmptyLabelsAreBlanksWhereShownAndNothingWithoutKeys)
{
    TextObjectProject project;
    CurrentModel model("VOXK300_100");
    TKey* keys = model->GetKeys();
    ASSERT_TRUE(keys && keys->GetCount() > 0);
    // The record is limited by both sides: the keys the model has and the labels a key field can
    // hold.
    const size_t count = size_t(std::min(keys->GetCount(), int(DKeyField::kLabels)));
    DKeyField field;
    field.m_Size.SetValue(2);
    field.m_Lower[0] = "F1";
    field.m_Upper[1] = "Up";
    field.m_ShowEmpty.SetValue(1);
    const Fields sent = keyObjectEncoderFieldsOf(field);
    // The size field comes first, then a lower and an upper label for each key.
    ASSERT_EQ(sent.size(), 1 + 2 * count);
    // Labels alternate by key: lower 0, upper 0, lower 1, upper 1. The two that were not set go
    // out as single blanks because m_ShowEmpty is on.
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 5), (Fields{"2", "F1", " ", " ", "Up"}));
    DKeyField back;
    // A label set beforehand shows that the blank in the record really clears it, not merely that
    // a fresh label stays empty.
    back.m_Upper[0] = "kept";
    EXPECT_EQ(keyObjectEncoderReadInto(back, sent), 1);
    EXPECT_EQ(keyObjectEncoderS(back.m_Upper[0].GetText()), "");
    EXPECT_EQ(keyObjectEncoderS(back.m_Lower[0].GetText()), "F1");
    EXPECT_EQ(keyObjectEncoderS(back.m_Upper[1].GetText()), "Up");
    // Two labels, the header's 2 and 2 for object functions where the
    // model has them.
    TOKeyField* e = GetCurrentKeyFieldEncoder();
    // Both labels have two characters and cost 6 + 2 = 8 each, so the sum is 2 + 16 = 18, or 20 on
    // a model with object functions.
    EXPECT_EQ(e->GetSize(&field), 2 + 2 * (6 + 2) + (model->GetDigitalPropertyEncoder() ? 2 : 0));
    EXPECT_EQ(e->GetSize(nullptr), 0);

    // Only the first row unless there are two; empty labels only when
    // shown.
    RecordingDrawing drawing;
    e->DrawKeyTexts(&field);
    // With two rows and empty labels shown, each key gives one call for its lower and one for its
    // upper label.
    EXPECT_EQ(drawing.calls.size(), 2 * count);
    drawing.calls.clear();
    field.m_Size.SetValue(1);
    field.m_ShowEmpty.SetValue(0);
    e->DrawKeyTexts(&field);
    // "Up" is an upper label and disappears with the second row, and the empty lower labels are no
    // longer shown, which leaves "F1".
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"DrawKeyFieldA(0,0,\"F1\",0)"}));

    // The small terminals have no ShowEmpty: an empty label stays empty.
    CurrentModel k200("VOXK200_100");
    EXPECT_FALSE(field.m_ShowEmpty.IsSupportedByTerminal());
    field.m_ShowEmpty.SetValue(1);
    // Index 2 is the upper label of the first key. It went out as a blank on VOXK300_100 and is
    // empty here although m_ShowEmpty is set to 1.
    EXPECT_EQ(keyObjectEncoderFieldsOf(field)[2], "");
    EXPECT_EQ(GetCurrentKeyFieldEncoder()->GetTextCost(), 6);
    CurrentModel k100("VOXK100_400");
    EXPECT_EQ(GetCurrentKeyFieldEncoder()->GetTextCost(), 5);

    // Without a key-field key set nothing travels either way.
    TestTerminal plain;
    // The encoder is built directly on a bare terminal and passed to both helpers, which would
    // otherwise pick the one of the current model.
    TOKeyField none(&plain);
    EXPECT_EQ(keyObjectEncoderFieldsOf(field, &none), Fields{});
    // Read reports success without taking the "2": m_Size keeps the 1 it was given before the
    // second preview.
    EXPECT_EQ(keyObjectEncoderReadInto(field, Fields{"2"}, &none), 1);
    EXPECT_EQ(field.m_Size.GetValue(), 1);
}

// ===== the key panel

TEST(KeyPanelEncoder, SettingsStartAtFrameZeroAndAStationIsNeeded)
{
    TextObjectProject project;
    CurrentModel model("VOXK710_610");
    TOKkey* e = GetCurrentKkeyEncoder();
    ASSERT_NE(e, nullptr);
    // Without a panel: 1 and the overheads.
    EXPECT_EQ(e->GetSize(nullptr), 1 + model->GetObjectOverheadA() + model->GetObjectOverheadB());
    DKkey panel;
    panel.m_Station.SetValue(3);
    // These values are set so that the bit check on the enable address is the one that answers: D5
    // is a word address.
    panel.m_LEDAck.SetValue(1);
    SetAddress(panel.m_IOEnable, "D5");
    DDataField* field = nullptr;
    EXPECT_EQ(e->Verify(&panel, field), kErrIONotBit);
    EXPECT_EQ(field, &panel.m_IOEnable);
    // Two calls have to return the same pointer, so the panel encoder keeps one key encoder
    // instead of making a new one for each caller.
    EXPECT_EQ(e->GetKeyEncoder(), e->GetKeyEncoder());
    EXPECT_NE(e->GetKeyEncoder(), nullptr);

    DKkey back;
    // A lower-case "y" reads as 1. The empty fields leave their settings alone, so the number of
    // function keys stays at 16, while the last field sets 4 LEDs.
    EXPECT_EQ(keyObjectEncoderReadInto(back, Fields{"7", "y", "M1", "", "", "4"}, e), 1);
    EXPECT_EQ(back.m_Station.GetValue(), 7);
    EXPECT_EQ(back.m_LEDAck.GetValue(), 1);
    EXPECT_EQ(back.m_NumFKeys.GetValue(), 16);
    EXPECT_EQ(back.m_NumLEDs.GetValue(), 4);
    EXPECT_EQ(keyObjectEncoderReadInto(back, Fields{}, e), 0);
}

// ===== project files on the models that judge these objects now

TEST(KeyObjectFileTest, KeyFieldsAndAFullTouchKeySaveBackAsRead)
{
    // The untouched fixture serves as the reference; savedOn works on a copy of its own.
    const std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/blocks.zpa").c_str());
    const std::string original(data.begin(), data.end());
    const std::vector<std::string> keyFields = sectionsOf(original, "[[[[KeyField]]]]");
    ASSERT_FALSE(keyFields.empty());
    for (const char* model : {"VOXK300_100", "VOXK600_610"}) {
        // A block without a key field gets a new one on these models. The
        // fixture's system blocks that the model lacks make way for the
        // model's own blocks; every block kept keeps its key field as read.
        const std::string saved = savedOn(model, "");
        // Blocks that came from the fixture are told from the model's own by their creation date.
        // A block's section ends at its first blank line, so a date further down does not count it
        // twice.
        size_t keptBlocks = 0;
        for (const char* head : {"[[[TextBlock]]]", "[[[GraphicBlock]]]", "[[[SystemBlock]]]"})
            for (const std::string& block : sectionsOf(saved, head))
                keptBlocks += block.find("CreateTime=20240105") != std::string::npos ? 1 : 0;
        EXPECT_GE(keptBlocks, 3u) << model; // the ordinary blocks 0, 5 and 7 at least
        // This bounds the range taken from keyFields below, which would otherwise run past the
        // end.
        ASSERT_LE(keptBlocks, keyFields.size()) << model;
        std::vector<std::string> kept;
        for (const std::string& section : sectionsOf(saved, "[[[[KeyField]]]]"))
            if (section.find("CreateTime=20240105") != std::string::npos)
                kept.push_back(section);
        // The comparison relies on order: the blocks that are kept are the first ones of the
        // fixture, so their key fields are the first keptBlocks entries.
        EXPECT_EQ(kept, std::vector<std::string>(keyFields.begin(), keyFields.begin() + keptBlocks)) << model;
    }

    // The text is written just as the program saves it, with the same order of fields and number
    // format, because it is compared character by character in the end.
    const std::string key = "            [[[[GrTouchKey]]]]\n"
                            "            CreateTime=20240105\n"
                            "            ModTime=20240312\n"
                            "            Doc=Set point\n"
                            "            ObjectId=0\n"
                            "            x=70\n"
                            "            y=120\n"
                            "            xSize=60\n"
                            "            ySize=40\n"
                            "            Text_0=Set\n"
                            "            Text_1=point\n"
                            "            Text_2=\n"
                            "            Text_3=\n"
                            "            Text_4=\n"
                            "            Type=I/O\n"
                            "            SecurityLevel=0\n"
                            "            BgColor=7\n"
                            "            ButtonType=Rectangular\n"
                            "            IOEvent=InpAnalog\n"
                            "            Symbol=\n"
                            "            SymbolPosition=MidCenter\n"
                            "            TextPosition=MidCenter\n"
                            "            TextColor=0\n"
                            "            Adjust=Left\n"
                            "            Font=Standard,8x16,0,0,0,0\n"
                            "            IO=D200\n"
                            "            IO_Name=Setpoint\n"
                            "            MinValue=0\n"
                            "            MaxValue=100\n"
                            "            Offset=2.5\n"
                            "            Gain=0.5\n";
    // The model's own system blocks bring touch keys of their own: find ours by its description.
    std::vector<std::string> keys;
    for (const std::string& section : sectionsOf(savedOn("VOXK410_620", key), "[[[[GrTouchKey]]]]"))
        if (section.find("Doc=Set point") != std::string::npos)
            keys.push_back(section);
    ASSERT_EQ(keys.size(), 1u);
    // The section found starts behind the 12 blanks of its first line and lacks its last newline,
    // so the blanks are taken off the expected text and the newline is added to the found one.
    EXPECT_EQ(keys[0] + "\n", key.substr(12));
}
