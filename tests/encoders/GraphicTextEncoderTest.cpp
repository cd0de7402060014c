// The encoders of the graphic text objects: the class each model hands
// out, the records of the first graphic models written and read back, the
// checks on a real model, the message's optional groups and size, the
// previews, and a project file with a message that a model now judges.

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrMultipleChoice.h"
#include "encoders/TOGrStaticText.h"
#include "platform/base/File.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "screenobjects/DGrStaticText.h"
#include "terminals/EncoderFactory.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The text is copied, so the result outlives a temporary CString and EXPECT_EQ compares characters
// and prints them on a failure.
std::string graphicTextEncoderS(const CString& text) { return std::string(text.c_str()); }

// The object written, read into a new object of its kind and written again
// gives the same fields.
template <class Object>
void graphicTextEncoderExpectRoundTrip(Object& o, const char* what)
{
    // The first record is the yardstick: what a kind does not put in its record is not compared
    // here. Tests that care about single fields check their positions before they call this.
    const Fields sent = fieldsOf(o);
    Object back;
    readInto(back, sent);
    EXPECT_EQ(fieldsOf(back), sent) << what;
}

// Returns the code of Verify and the keyword of the field it blames. The object's dynamic type
// picks the Verify overload, while the encoder is cast without a check, so the caller must pass
// the encoder that belongs to the object's type.
std::pair<int, std::string> graphicTextEncoderVerified(TObject* e, DBase& o)
{
    const DDataField* field = nullptr;
    // The start value is one that no test expects, so an object of a kind missing from the chain
    // below cannot pass for an accepted one, which gives 0.
    int code = -1;
    if (auto* a = dynamic_cast<DGrAscii*>(&o))
        code = static_cast<TOGrAscii*>(e)->Verify(a, field);
    else if (auto* d = dynamic_cast<DGrDigText*>(&o))
        code = static_cast<TOGrDigText*>(e)->Verify(d, field);
    else if (auto* j = dynamic_cast<DGrJump*>(&o))
        code = static_cast<TOGrJump*>(e)->Verify(j, field);
    else if (auto* c = dynamic_cast<DGrMultipleChoice*>(&o))
        code = static_cast<TOGrMultipleChoice*>(e)->Verify(c, field);
    else if (auto* t = dynamic_cast<DGrStaticText*>(&o))
        code = static_cast<TOGrStaticText*>(e)->Verify(t, field);
    else if (auto* l = dynamic_cast<DGrLibText*>(&o))
        code = static_cast<TOGrLibText*>(e)->Verify(l, field);
    // The pointer stays null when Verify blames no field, and the keyword is then empty. The pair
    // for an accepted object is therefore 0 and "".
    return {code, field ? field->GetKeyword() : ""};
}

// Looks the encoder up by the object's own type id, which is what makes the unchecked casts of the
// other overload valid. The lookup goes to the current terminal, so a project or model must be set
// up before the call.
std::pair<int, std::string> graphicTextEncoderVerified(DBase& o)
{
    return graphicTextEncoderVerified(GetTerminal()->GetEncoder(o.GetTypeId()), o);
}

// The driver of slot 1 with every AddIO recorded; it refuses them when
// told to.
struct SpyDriver : PLCDriver {
    using PLCDriver::PLCDriver;
    // The call is recorded before the refusal is decided, so refused addresses show up in the list
    // too. A refusal returns 0 without reaching the real driver and leaves the result text
    // untouched.
    int AddIO(const char* address, int32_t offset, CString& result) override
    {
        adds.emplace_back(address, offset);
        return refuse ? 0 : PLCDriver::AddIO(address, offset, result);
    }
    // Address and offset of each call, in call order. The address is copied into a string, so an
    // entry does not depend on the caller's buffer. Nothing here empties the list between two
    // checks.
    std::vector<std::pair<std::string, int>> adds;
    bool refuse = false;
};

} // namespace

// ===== the classes of the models

TEST(GraphicTextEncoderModels, EveryModelHandsOutTheClassOfItsTable)
{
    // Each model hands out the class its table names, so no model writes
    // another family's record.
    std::vector<std::string> built = {"TOGrLibText",           "TOGrLibText_K300_400", "TOGrLibText_K300_610",
                                      "TOGrLibText_K700_120z", "TOGrLibText_K700_400", "TOGrLibText_K700_610"};
    for (const char* family : {"TOGrStaticText", "TOGrDigText", "TOGrJump", "TOGrMultipleChoice", "TOGrAscii"})
        for (const char* suffix : {"", "_K700", "_K300", "_K700_610", "_K300_610"})
            built.push_back(std::string(family) + suffix);
    // With five families of five suffixes and the six message classes, 31 names need a factory.
    // This is checked on its own because the lambda below turns a name without a factory into
    // "none", which would otherwise hide the gap in the comparisons.
    for (const std::string& name : built)
        EXPECT_TRUE(HasEncoderFactory(name.c_str())) << name;
    auto expected = [](const std::string& name) { return HasEncoderFactory(name.c_str()) ? name : "none"; };

    using Models = std::vector<std::string>;
    // The key is the suffix put behind each of the five family names: "_K300" makes TOGrJump_K300
    // for VOXK300_400. A model in none of these lists is expected to have no encoder for the five
    // kinds.
    const std::map<std::string, Models> fiveFamilies = {
        {"", {"VOX90_100", "VOX90_110"}},
        {"_K700", {"VOXK610_600",    "VOXK610PORTRAIT_600", "VOXK615_600",  "VOXK615PORTRAIT_600", "VOXK700_100",
                   "VOXK700_110",    "VOXK700_120",         "VOXK700_120z", "VOXK700_121p",        "VOXK700_200",
                   "VOXK700_400",    "VOXK700_500",         "VOXK700_600",  "VOXK710_110",         "VOXK710_120",
                   "VOXK710_200",    "VOXK710_400",         "VOXK710_500",  "VOXK710_600",         "VOXK900_100",
                   "VOXK900_400",    "VOXK900_410",         "VOXK900_500",  "VOXK900_600",         "VOXK900_VT",
                   "VOXK900_VT_500", "VOXK900_VT_600",      "VOXK910_400",  "VOXK910_500",         "VOXK910_600",
                   "VOXK910WEMO_600"}},
        {"_K300",
         {"TALVEN30_100", "VOXK300_100", "VOXK300_110", "VOXK300_400", "VOXK300_500", "VOXK300_510", "VOXK300_600",
          "VOXK600_400", "VOXK600_500", "VOXK600_600", "VOXK600T_600"}},
        {"_K700_610",
         {"VOXK410_620", "VOXK410PORTRAIT_620", "VOXK610_610", "VOXK610PORTRAIT_610", "VOXK615_610",
          "VOXK615PORTRAIT_610", "VOXK700_610", "VOXK710_610", "VOXK900_610", "VOXK900_VT_610", "VOXK910_610",
          "VOXK910WEMO_610"}},
        {"_K300_610", {"VOXK300_610", "VOXK600_610", "VOXK600T_610"}},
    };
    // The message splits the models along other lines than the five families, so it has a table of
    // its own, keyed by the full class name. VOXK300_100, for one, has the "_K300" classes above
    // but the plain TOGrLibText here, and VOX90_100 has no message encoder.
    const std::map<std::string, Models> libText = {
        {"TOGrLibText",
         {"TALVEN20_100", "TALVEN30_100", "VOXK50_100", "VOXK100_400", "VOXK100_600", "VOXK150_400", "VOXK150_600",
          "VOXK150ET_410", "VOXK150ET_600", "VOXK200_100", "VOXK200_400", "VOXK200_600", "VOXK200_620", "VOXK300_100",
          "VOXK300_110"}},
        {"TOGrLibText_K300_400",
         {"VOXK300_400", "VOXK300_500", "VOXK300_510", "VOXK300_600", "VOXK600_400", "VOXK600_500", "VOXK600_600",
          "VOXK600T_600"}},
        {"TOGrLibText_K700_120z", {"VOXK700_120z", "VOXK700_121p", "VOXK700_200", "VOXK710_200", "VOXK900_100"}},
        {"TOGrLibText_K700_400",
         {"VOXK610_600",    "VOXK610PORTRAIT_600", "VOXK615_600", "VOXK615PORTRAIT_600", "VOXK700_400",
          "VOXK700_500",    "VOXK700_600",         "VOXK710_400", "VOXK710_500",         "VOXK710_600",
          "VOXK900_400",    "VOXK900_410",         "VOXK900_500", "VOXK900_600",         "VOXK900_VT",
          "VOXK900_VT_500", "VOXK900_VT_600",      "VOXK910_400", "VOXK910_500",         "VOXK910_600",
          "VOXK910WEMO_600"}},
        {"TOGrLibText_K300_610", {"VOXK300_610", "VOXK600_610", "VOXK600T_610"}},
        {"TOGrLibText_K700_610",
         {"VOXK410_620", "VOXK410PORTRAIT_620", "VOXK610_610", "VOXK610PORTRAIT_610", "VOXK615_610",
          "VOXK615PORTRAIT_610", "VOXK700_610", "VOXK710_610", "VOXK900_610", "VOXK900_VT_610", "VOXK910_610",
          "VOXK910WEMO_610"}},
    };
    // Both tables are turned round, from class to models into model to class, so that the loop
    // over the models can look each one up by name.
    std::map<std::string, std::string> familyOf, libOf;
    // A second emplace of the same model inserts nothing and returns false, so a model listed
    // under two suffixes fails here instead of silently keeping the first.
    for (const auto& [suffix, models] : fiveFamilies)
        for (const std::string& m : models)
            EXPECT_TRUE(familyOf.emplace(m, suffix).second) << m;
    for (const auto& [name, models] : libText)
        for (const std::string& m : models)
            EXPECT_TRUE(libOf.emplace(m, name).second) << m;

    const std::pair<int, const char*> families[] = {{kKindGrStaticText, "TOGrStaticText"},
                                                    {kKindGrDigText, "TOGrDigText"},
                                                    {kKindGrJump, "TOGrJump"},
                                                    {kKindGrMultipleChoice, "TOGrMultipleChoice"},
                                                    {kKindGrAscii, "TOGrAscii"}};
    // Counts the existing models that the family table knows. The comparison after the loop needs
    // it: the loop visits only existing models, so a misspelt name in the table would go unnoticed
    // without the count.
    size_t named = 0;
    for (const std::string& name : EveryModelClass()) {
        std::unique_ptr<Terminal> t = ModelOfClass(name);
        ASSERT_NE(t, nullptr) << name;
        auto family = familyOf.find(name);
        // The comparison counts as 0 or 1, so the sum grows only for a model found in the table.
        named += family != familyOf.end();
        for (auto [kind, base] : families)
            EXPECT_EQ(EncoderClassOf(*t, kind),
                      family == familyOf.end() ? std::string("none") : expected(base + family->second))
                << name << " kind " << kind;
        // The text geometry of the family: every such model lays out text.
        if (family != familyOf.end()) {
            // The geometry depends only on the series, not on the firmware: "_K300" and
            // "_K300_610" both give TOGrDynText_K300, "_K700" and "_K700_610" both give
            // TOGrDynText_K700, and the empty suffix gives the plain class.
            const std::string& suffix = family->second;
            const std::string geometry = suffix.empty()                             ? "TOGrDynText"
                                         : suffix.find("K300") != std::string::npos ? "TOGrDynText_K300"
                                                                                    : "TOGrDynText_K700";
            EXPECT_EQ(EncoderClassOf(t->GetGrDynTextEncoder()), geometry) << name;
        }
        // The message lookup stands apart from the family lookup, since a model can have either
        // without the other. TALVEN20_100 has a message encoder but none of the five families.
        auto lib = libOf.find(name);
        EXPECT_EQ(EncoderClassOf(*t, kKindGrLibText), lib == libOf.end() ? std::string("none") : expected(lib->second))
            << name;
    }
    EXPECT_EQ(named, familyOf.size()); // every model of the table exists

    // The firmware 4.00 message adds the security level and the index
    // range, the 6.10 one right alignment.
    CurrentModel k300("VOXK300_400");
    // The encoder is fetched from the current model, so it has to be asked for again after each
    // further CurrentModel below. This pointer still means the one of VOXK300_400.
    TOGrLibText* e = GetCurrentGrLibTextEncoder();
    ASSERT_NE(e, nullptr);
    // The three answers are added up so that one line covers them: with 1 for yes, only three
    // times yes gives 3.
    EXPECT_EQ(e->IsStartIndexSupported() + e->IsEndIndexSupported() + e->IsSecurityLevelSupported(), 3);
    EXPECT_EQ(e->IsRightAdjustAllowed(), 0);
    CurrentModel k300_610("VOXK300_610");
    EXPECT_EQ(GetCurrentGrLibTextEncoder()->IsRightAdjustAllowed(), 1);
    // So do the K-series ones, which draw and default as the first colour
    // models.
    for (const char* model : {"VOXK700_400", "VOXK910_610"}) {
        CurrentModel later(model);
        TOGrLibText* k = GetCurrentGrLibTextEncoder();
        // The table gives these two models the classes TOGrLibText_K700_400 and
        // TOGrLibText_K700_610. The cast succeeds only if both derive from the class of the first
        // colour models, whose behaviour they are meant to share.
        ASSERT_NE(dynamic_cast<TOGrLibText_K700_120z*>(k), nullptr) << model;
        EXPECT_EQ(k->IsStartIndexSupported() + k->IsEndIndexSupported() + k->IsSecurityLevelSupported(), 3) << model;
        EXPECT_EQ(k->IsRightAdjustAllowed(), std::string(model) == "VOXK910_610" ? 1 : 0) << model;
    }
    // This model has TOGrLibText_K700_120z itself, the base of the two above. It shows that the
    // security level comes with the derived classes and not with the base.
    CurrentModel first("VOXK700_200");
    EXPECT_EQ(GetCurrentGrLibTextEncoder()->IsSecurityLevelSupported(), 0);
}

// ===== the records of the first graphic models

TEST(GraphicTextRecords, TheFirstGraphicModelsWriteEachLayoutAndReadItBack)
{
    // The project comes first and the model is made current on top of it. Being destroyed in
    // reverse order, the model goes before the project does.
    TextObjectProject project; // the test driver: "D" words, "M" bits
    CurrentModel model("VOX90_100");

    DGrStaticText text;
    text.SetX(10);
    text.SetY(20);
    text.m_Text.SetText(CString("AB"), 0);
    text.m_Font.SetSize("8x8");
    // The record is x, y, text and font, where the size "8x8" travels as the code "1".
    EXPECT_EQ(fieldsOf(text), (Fields{"10", "20", "AB", "1"}));
    // The font is the fourth field, or the fifth where one follows.
    for (const Fields& record : {Fields{"10", "20", "AB", "1"}, Fields{"10", "20", "AB", "7", "1"}}) {
        // In the longer record the "7" sits where the short one has its font. It has to be passed
        // over: the font still comes out as 8x8, and writing the object again gives the four
        // fields of the short form.
        DGrStaticText back;
        readInto(back, record);
        EXPECT_EQ(graphicTextEncoderS(back.m_Font.GetSizeText()), "8x8") << record.size();
        EXPECT_EQ(fieldsOf(back), fieldsOf(text)) << record.size();
    }

    DGrDigText digital(10, 20);
    SetAddress(digital.m_IO, "M5");
    digital.m_Adjust.SetValue(DFTextAdjust::Center);
    digital.m_Man.SetValue(1);
    digital.m_Frame.SetValue(1);
    const Fields dt = fieldsOf(digital);
    // The size is asserted before the slices and indexes below, which would run past the end of a
    // shorter record.
    ASSERT_EQ(dt.size(), 10u);
    // The seventh field is compared with itself, so this line leaves its value open. The three
    // ones behind it stand for the centring, the man flag and the frame set above.
    EXPECT_EQ(Fields(dt.begin() + 4, dt.end()), (Fields{"", "", dt[6], "1", "1", "1"})); // both texts empty
    graphicTextEncoderExpectRoundTrip(digital, "DT");

    DGrJump jump(12, 40);
    jump.m_BlockNo.SetValue(5);
    jump.m_Positions.SetValue(12);
    jump.m_Text.SetText(CString("Pumps"), 0);
    const Fields jm = fieldsOf(jump);
    ASSERT_EQ(jm.size(), 9u);
    EXPECT_EQ(jm[3], "1");
    // From the sixth field on come the positions, the alignment, the text and the raised look.
    // Only positions and text were set above, so both ones are the defaults of a new jump.
    EXPECT_EQ(Fields(jm.begin() + 5, jm.end()), (Fields{"12", "1", "Pumps", "1"})); // centred, raised
    Fields other = jm;
    other[3] = "9"; // the constant is read and dropped
    DGrJump jumpBack;
    readInto(jumpBack, other);
    // Writing gives the "1" again although "9" was read, so the fourth field never reaches the
    // object.
    EXPECT_EQ(fieldsOf(jumpBack), jm);

    DGrMultipleChoice choice(3, 4);
    SetAddress(choice.m_IO, "D7");
    choice.m_Text[1].SetText(CString("Run"), 0);
    choice.m_Man[2].SetValue(1);
    choice.m_ObjectId.SetValue(33);
    const Fields ml = fieldsOf(choice);
    ASSERT_EQ(ml.size(), 24u);
    // The texts start at index 4, so m_Text[1] lies at 5. Eight texts fill 4 to 11 and the man
    // flags start at 12, which puts m_Man[2] at 14.
    EXPECT_EQ(ml[5], "Run");
    EXPECT_EQ(ml[14], "1");
    EXPECT_EQ(ml[21], "0"); // left
    EXPECT_EQ(ml.back(), "33");
    graphicTextEncoderExpectRoundTrip(choice, "ML");
    Fields noId = ml;
    noId.back() = "";
    DGrMultipleChoice keeps;
    // The object gets an id of its own before the read, so that keeping it can be told from
    // resetting it. The empty last field must leave the 12 in place, while "Run" shows that the
    // rest of the record was taken over.
    keeps.m_ObjectId.SetValue(12);
    readInto(keeps, noId);
    EXPECT_EQ(keeps.m_ObjectId.GetValue(), 12);
    EXPECT_EQ(graphicTextEncoderS(keeps.m_Text[1].GetText()), "Run");

    DGrAscii ascii(1, 2);
    SetAddress(ascii.m_IO, "D100");
    ascii.m_Positions.SetValue(9);
    const Fields as = fieldsOf(ascii);
    ASSERT_EQ(as.size(), 9u);
    EXPECT_EQ(Fields(as.begin() + 4, as.begin() + 7), (Fields{"9", "0", "0"})); // positions, not man, left
    graphicTextEncoderExpectRoundTrip(ascii, "AS");

    // A text that would end its field or record travels with blanks.
    jump.m_Text.SetText(CString("A\nB"), 0);
    // Index 7 is the text of a jump, as in the record above. The line break comes out as a single
    // blank and the field count does not change.
    EXPECT_EQ(fieldsOf(jump)[7], "A B");
}

// ===== the checks on a real model

TEST(GraphicTextChecks, TheFirstGraphicModelJudgesLengthsPositionsAndAlignment)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    // The cases of 30 and 31 characters below sit on either side of this width, so another display
    // would make them meaningless.
    ASSERT_EQ(model->GetDisplay()->GetColumns(), 30);
    struct Case {
        const char* what;
        // Builds a new object on the heap for each case. The loop below takes it into a
        // unique_ptr, so a builder must not hand out an object owned elsewhere.
        std::function<DBase*()> make;
        int code;
        const char* field;
    };
    auto staticText = [](int length) {
        auto* t = new DGrStaticText;
        t->m_Text.SetText(CString(std::string(size_t(length), 'x').c_str()), 0);
        return t;
    };
    // The other members keep their defaults, which the model accepts: the jump of 18 passes. A
    // complaint about a jump can therefore only come from its positions or from what a case
    // changes on top.
    auto jump = [](int positions) {
        auto* j = new DGrJump;
        j->m_Positions.SetValue(positions);
        return j;
    };
    auto ascii = [](int positions) {
        auto* a = new DGrAscii;
        a->m_Positions.SetValue(positions);
        return a;
    };
    // The alignment is passed separately because DBase, the common type of the cases, gives no
    // access to it. The same object comes back, so a case can return the call directly.
    auto right = [](DBase* o, DEnumerated& adjust) {
        adjust.SetValue(DFTextAdjust::Right);
        return o;
    };
    // The limits are tested in pairs, the last value accepted and the first refused: 30 and 31
    // characters, 18 and 19 jump positions, 45 and 46 ASCII positions. Code 0 with an empty field
    // name means accepted.
    const Case cases[] = {
        {"text of the columns", [&] { return staticText(30); }, 0, ""},
        {"text past the columns", [&] { return staticText(31); }, kErrStringTooLong, "Text"},
        {"empty text", [&] { return staticText(0); }, kErrFieldBlank, "Text"},
        {"jump without positions", [&] { return jump(0); }, kErrNotPositive, "Positions"},
        {"jump of 18", [&] { return jump(18); }, 0, ""},
        {"jump of 19", [&] { return jump(19); }, kErrValueTooLarge, "Positions"},
        {"ASCII of 45", [&] { return ascii(45); }, 0, ""},
        {"ASCII of 46", [&] { return ascii(46); }, kErrValueTooLarge, "Positions"},
        {"ASCII of 0", [&] { return ascii(0); }, kErrValueTooSmall, "Positions"},
        {"digital text right",
         [&] {
             auto* o = new DGrDigText;
             return right(o, o->m_Adjust);
         },
         kErrNegative, "Adjust"},
        {"jump right",
         [&] {
             // Ten positions lie within the limit of 18, so the alignment is the only thing left
             // to refuse. The ASCII case below uses 8 for the same reason.
             auto* o = jump(10);
             return right(o, static_cast<DGrJump*>(o)->m_Adjust);
         },
         kErrNegative, "Adjust"},
        {"choice right",
         [&] {
             auto* o = new DGrMultipleChoice;
             return right(o, o->m_Adjust);
         },
         kErrNegative, "Adjust"},
        {"ASCII right",
         [&] {
             auto* o = ascii(8);
             return right(o, static_cast<DGrAscii*>(o)->m_Adjust);
         },
         kErrNegative, "Adjust"},
        {"digital text with no texts", [&] { return new DGrDigText; }, 0, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DBase> o(c.make());
        EXPECT_EQ(graphicTextEncoderVerified(*o), std::make_pair(c.code, std::string(c.field))) << c.what;
    }

    // The first choice text over the limit is the one reported.
    DGrMultipleChoice choice;
    // Both texts have eight characters, one more than the preview draws of such a text, and the
    // texts before them are empty. A check that went on to the end would report the later one.
    choice.m_Text[4].SetText(CString("12345678"), 0);
    choice.m_Text[6].SetText(CString("12345678"), 0);
    const DDataField* field = nullptr;
    EXPECT_EQ(GetCurrentGrMultipleChoiceEncoder()->Verify(&choice, field), kErrStringTooLong);
    // The address is compared and not the keyword, because it tells one element of the array from
    // another.
    EXPECT_EQ(field, &choice.m_Text[4]);
}

TEST(GraphicTextChecks, AFramedStaticTextKeepsRoomForTheFrame)
{
    GraphicTerminal::Options options;
    options.family = "";
    GraphicProject project(options);
    // 40 columns on 160 pixels: a frame leaves room for 160 / 5 - 2 = 30.
    project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 160, 240, 16, 0, 0));
    DGrStaticText text;
    // The text of 31 characters lies between the two limits: it fits the 40 columns without a
    // frame but not the 30 that a frame leaves. The same text thus passes first and fails once the
    // frame is set.
    text.m_Text.SetText(CString(std::string(31, 'x').c_str()), 0);
    EXPECT_EQ(graphicTextEncoderVerified(text).first, 0);
    text.m_Frame.SetValue(1);
    EXPECT_EQ(graphicTextEncoderVerified(text), std::make_pair(kErrStringTooLong, std::string("Text")));
    // Exactly 30 characters pass with the frame still on, so the limit itself is allowed.
    text.m_Text.SetText(CString(std::string(30, 'x').c_str()), 0);
    EXPECT_EQ(graphicTextEncoderVerified(text).first, 0);
}

TEST(GraphicTextChecks, AnASCIIStringEndsOnTheRegisterItsPositionsReach)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    // The pointer is kept so that the test can read the recorded calls and switch on the refusal
    // after the driver has been handed to the project. The test does not delete it.
    auto* spy = new SpyDriver(TestDriverPath());
    ASSERT_TRUE(spy->IsValid());
    project.Get()->SetDriver(spy, 1, 1);
    DGrAscii ascii;
    SetAddress(ascii.m_IO, "D100");
    ascii.m_Positions.SetValue(9);
    EXPECT_EQ(graphicTextEncoderVerified(ascii).first, 0);
    // One check makes exactly one AddIO call. The assertion also guards the access to the first
    // entry below.
    ASSERT_EQ(spy->adds.size(), 1u);
    // Nine characters at two to a word take five words, D100 to D104, so the last one lies 4
    // behind the start.
    EXPECT_EQ(spy->adds[0].second, 4);
    // Only the register part is compared, since the recorded address may go on behind it.
    EXPECT_EQ(spy->adds[0].first.substr(0, 4), "D100");
    spy->refuse = true;
    // The object is the same as before; only the driver's answer has changed. So the error comes
    // from the refused end address, and it is reported on the address field.
    EXPECT_EQ(graphicTextEncoderVerified(ascii), std::make_pair(kErrEndIOOutOfBounds, std::string("IO")));
}

TEST(GraphicTextChecks, AMessageNeedsPositionsWhileTheLibraryIndexSignalIsSet)
{
    // The system signals are on in both rounds and only the address of the library index differs.
    // With "D50" zero positions are refused; with the empty address the signal is not set and zero
    // is fine. One position passes in both.
    for (const char* address : {"D50", ""}) {
        TextObjectTerminal::Options options;
        options.systemSignals = true;
        options.libraryIndex = address;
        TextObjectProject project(options);
        // The encoder is built directly on the terminal of the project instead of being looked up,
        // so the test does not depend on which class that terminal hands out.
        TOGrLibText e(GetTerminal());
        EXPECT_EQ(e.CheckPositions(DFPosition(0)), *address ? kErrZeroPositions : 0) << address;
        EXPECT_EQ(e.CheckPositions(DFPosition(1)), 0) << address;
    }
}

// ===== the message's record and size

TEST(GraphicLibText, TheOptionalGroupsTravelOnlyWhereTheModelHasThem)
{
    struct Case {
        const char* encoder;
        bool color;
        bool resizable;
        // The expected length grows by group: 10 fields for the plain message, 2 more with
        // colours, 3 more for security level and index range, and 3 more with sizable fonts. The
        // last case has them all: 10 + 2 + 3 + 3 = 18.
        size_t fields;
    };
    for (const Case& c :
         {Case{"TOGrLibText", false, false, 10}, Case{"TOGrLibText", true, false, 12},
          Case{"TOGrLibText_K300_400", false, false, 13}, Case{"TOGrLibText_K300_400", true, true, 18}}) {
        GraphicTerminal::Options options;
        options.color = c.color;
        options.resizableFonts = c.resizable;
        GraphicProject project(options);
        // The encoder classes are set by name, so each case pairs a class with terminal options of
        // its choice rather than with those of a real model. This has to happen before the first
        // record is written.
        project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrLibText, c.encoder);
        project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
        const std::string what = std::string(c.encoder) + (c.color ? " colour" : "") + (c.resizable ? " sized" : "");
        DGrLibText message(12, 80);
        SetAddress(message.m_IO, "D110");
        message.m_No.SetValue(3);
        message.m_Positions.SetValue(16);
        message.m_Adjust.SetValue(DFTextAdjust::Left);
        message.m_Frame.SetValue(2);
        message.m_TextColor.SetValue(1);
        message.m_BgColor.SetValue(6);
        // Security level and index range are set in each case, also where the encoder has no place
        // for them. The field count then shows that they are left out there.
        message.m_SecurityLevel.SetValue(2);
        message.m_StartIndex.SetValue(4);
        message.m_EndIndex.SetValue(20);
        message.m_ObjectId.SetValue(9);
        const Fields sent = fieldsOf(message);
        ASSERT_EQ(sent.size(), c.fields) << what;
        EXPECT_EQ(Fields(sent.begin() + 4, sent.begin() + 6), (Fields{"3", "16"})) << what;
        EXPECT_EQ(sent[7], "0") << what; // left
        EXPECT_EQ(sent.back(), "9") << what;
        if (c.color) {
            // The background colour is written before the text colour, hence 6 before 1.
            EXPECT_EQ(Fields(sent.begin() + 9, sent.begin() + 11), (Fields{"6", "1"})) << what;
        }
        if (c.fields >= 13) {
            // The flag counts as 0 or 1, so the group starts at index 9 without colours and at 11
            // with them. Security level, start and end index follow each other: 2, 4, 20.
            EXPECT_EQ(Fields(sent.begin() + 9 + 2 * c.color, sent.begin() + 12 + 2 * c.color), (Fields{"2", "4", "20"}))
                << what;
        }
        graphicTextEncoderExpectRoundTrip(message, what.c_str());

        // Empty fields keep what the object holds.
        Fields blank(sent.size(), "");
        DGrLibText kept(12, 80);
        kept.m_No.SetValue(3);
        readInto(kept, blank);
        EXPECT_EQ(kept.m_No.GetValue(), 3) << what;
        EXPECT_EQ(kept.GetX(), 12) << what;
    }
}

TEST(GraphicLibText, TheSizeCountsWhatDiffersFromANewMessage)
{
    GraphicProject project;
    project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrLibText, "TOGrLibText");
    Terminal* t = GetTerminal();
    // The sizes below are plain numbers that hold for this overhead and this coordinate size. If
    // the test terminal changes, the test stops here and not at a puzzling sum further down.
    ASSERT_EQ(t->GetObjectOverheadA() + t->GetObjectOverheadB(), 4);
    ASSERT_EQ(t->GetCoordinateSize(), 2);
    TOGrLibText* e = GetCurrentGrLibTextEncoder();
    ASSERT_NE(e, nullptr);
    // No message at all counts the same as a new one, whose fields all still have their defaults.
    EXPECT_EQ(e->GetSize(nullptr), 6);
    DGrLibText message;
    // The default is remembered so that it can be written back below. Setting a field to the value
    // it already has must not add to the size; only a different value does, which takes it from 9
    // to 11.
    const int frame = message.m_Frame.GetValue();
    EXPECT_EQ(e->GetSize(&message), 6);
    message.SetX(message.GetX() + 5);
    EXPECT_EQ(e->GetSize(&message), 9);
    message.m_Frame.SetValue(frame);
    EXPECT_EQ(e->GetSize(&message), 9);
    message.m_Frame.SetValue(frame + 1);
    EXPECT_EQ(e->GetSize(&message), 11);
    message.m_No.SetValue(4);
    SetAddress(message.m_IO, "D1");
    // Number and address are set together and add 3 plus the size of an address reference plus 1.
    // That reference size is asked of the terminal, since it is not fixed by the assertions at the
    // top.
    EXPECT_EQ(e->GetSize(&message), 11 + 3 + t->GetIORefSize() + 1);
    // The index range costs nothing where the model has none.
    message.m_StartIndex.SetValue(2);
    EXPECT_EQ(e->GetSize(&message), 11 + 3 + t->GetIORefSize() + 1);
    // Object functions add their number.
    auto* functions = new DFuncContainer;
    // One function in the container adds 3 to the size. The test hands the container to the
    // message and does not delete it.
    functions->AddTail(new DDigProp);
    message.SetDynamics(functions);
    EXPECT_EQ(e->GetSize(&message), 11 + 3 + t->GetIORefSize() + 1 + 3);
}

// ===== the previews

TEST(GraphicTextPreviews, EachObjectDrawsThroughItsLibraryEntry)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    // The recorder has to exist before the first Draw, since the list compared below must hold
    // each call from the start.
    RecordingDrawing drawing;
    DGrStaticText text;
    text.SetX(3);
    text.SetY(4);
    text.m_Text.SetText(CString("Level"), 0);
    text.m_Font.SetSize("8x8");
    text.Draw();
    DGrDigText digital(5, 6);
    digital.Draw();
    digital.m_TextOn.SetText(CString("ON"), 0);
    digital.m_Adjust.SetValue(DFTextAdjust::Center);
    digital.Draw();
    DGrJump jump(7, 8);
    jump.m_Text.SetText(CString("Go"), 0);
    jump.Draw();
    DGrMultipleChoice choice(9, 10);
    choice.Draw();
    choice.m_Text[2].SetText(CString("Forward"), 0);
    choice.m_Text[3].SetText(CString("Backward"), 0);
    choice.Draw();
    DGrAscii ascii(11, 12);
    ascii.Draw();
    // The objects left at their default font share one code, which is taken here from the jump.
    // The static text was set to 8x8 and so has its own code, 1, in the expected call.
    const int font = GetTerminal()->GetFontCode(jump.m_Font);
    const std::string f = std::to_string(font);
    // Comparing the complete list also checks the order and that no object draws more than one
    // call for each Draw.
    EXPECT_EQ(drawing.calls,
              (Fields{"DrawFontTextB(3,4,\"Level\",1)", "DrawDigTextB(5,6,\"DIGTX\",\"\"," + f + ",0,0)",
                      "DrawDigTextB(5,6,\"\",\"ON\"," + f + ",1,0)", "DrawJumpB(7,8," + f + ",10,1,\"Go\",1)",
                      "DrawMultipleChoiceB(9,10,\"MULTX\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"," + f + ",0,0)",
                      "DrawMultipleChoiceB(9,10,\"\",\"\",\"Forward\",\"Backwar\",\"\",\"\",\"\",\"\"," + f + ",0,0)",
                      "DrawAsciiB(11,12," + f + ",8,0,0)"}));

    // The message is drawn on another model because VOX90_100 has no encoder for it.
    CurrentModel k300("VOXK300_400");
    drawing.calls.clear();
    DGrLibText message(20, 30);
    message.m_No.SetValue(2);
    message.m_Positions.SetValue(4);
    message.Draw();
    // The corner is inclusive: a message at x 20 with a width of 64 would end at 83. The size is
    // asked of the message, so the test does not repeat the font geometry.
    const std::string right = std::to_string(20 + message.GetWidth() - 1);
    const std::string bottom = std::to_string(30 + message.GetHeight() - 1);
    EXPECT_EQ(drawing.calls, (Fields{"DrawLibTextA(20,30,2,4,1,\"" + graphicTextEncoderS(message.m_Font.GetSizeText()) +
                                     "\",0,1," + right + "," + bottom + ")"}));
}

// ===== a project file on models that now judge the message

TEST(GraphicTextFileTest, AMessageOfAGraphicBlockSavesBackAsItWasRead)
{
    // Before these models had the message encoder its sections were kept
    // unread; judged now, each saves back as read, its font too (a font
    // the model's text geometry accepts). A field the model does not have
    // is not written, as for every object. The message lies inside the
    // K300's display with a frame the model has: the load adapts the
    // project to its model.
    const std::string head = "            [[[[GrLibText]]]]\n"
                             "            CreateTime=20240105\n"
                             "            ModTime=20240312\n"
                             "            Doc=\n"
                             "            ObjectId=0\n"
                             "            x=12\n"
                             "            y=30\n"
                             "            Font=Standard,8x16\n"
                             "            IO=D110\n"
                             "            IO_Name=\n"
                             "            Adjust=Left\n"
                             "            Frame=TRUE\n"
                             "            No=3\n"
                             "            Positions=16\n";
    // Only the firmware 4.00 model has these three fields. They are added for VOXK300_400 and left
    // out for VOXK300_100, whose encoder is the plain one.
    const std::string later = "            SecurityLevel=2\n"
                              "            StartIndex=4\n"
                              "            EndIndex=20\n";
    const std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/blocks.zpa").c_str());
    const std::string blocks(data.begin(), data.end());
    for (auto [name, section] : {std::pair{"VOXK300_100", head}, {"VOXK300_400", head + later}}) {
        // Each model starts from a fresh copy of the fixture, since the text is changed in two
        // places below.
        std::string text = blocks;
        const size_t terminal = text.find("Terminal=VOXK700_100");
        ASSERT_NE(terminal, std::string::npos);
        // The 20 is the length of "Terminal=VOXK700_100", 9 characters for the key with its sign
        // and 11 for the name, so exactly the old entry is replaced.
        text.replace(terminal, 20, std::string("Terminal=") + name);
        const std::string anchor = "            ySize=40\n";
        const size_t at = text.find(anchor);
        ASSERT_NE(at, std::string::npos);
        // The section goes in behind the first such line of the file, with a blank line before it,
        // so it joins the block whose last entry that line is.
        text.insert(at + anchor.size(), "\n" + section);

        TestProjectEnvironment env;
        ScriptedUser user;
        user.TolerateMessages();
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        // The process id in the names keeps test processes that run at the same time from
        // overwriting each other's files.
        const std::string in = (dir / ("pnf-message-in-" + std::to_string(getpid()) + ".zpa")).string();
        const std::string out = (dir / ("pnf-message-out-" + std::to_string(getpid()) + ".zpa")).string();
        CFile::WriteAll(in.c_str(), text.data(), text.size());
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        ASSERT_EQ(project->LoadFromFile(in.c_str()), 1) << name;
        // Makes sure that the replaced line took effect. Were the project still on another model,
        // the comparison at the end would say nothing about this one.
        ASSERT_EQ(ModelClassOf(*project->GetTerminal()), name);
        EXPECT_NE(EncoderClassOf(*project->GetTerminal(), kKindGrLibText), "none") << name;
        ASSERT_EQ(project->SaveToFile(out.c_str()), PROJECT_SAVED) << name;
        const std::vector<unsigned char> saved = CFile::ReadAll(out.c_str());
        // The saved bytes are already in memory, so both files can go before the comparisons, and
        // a mismatch there leaves nothing behind.
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        const std::string after(saved.begin(), saved.end());
        const size_t found = after.find("[[[[GrLibText]]]]");
        ASSERT_NE(found, std::string::npos) << name;
        // The match starts at the brackets, so going back 12 takes in the indentation. The one
        // character more than the section must be the line break of a blank line: a field written
        // in addition, such as a security level on VOXK300_100, would show up there.
        EXPECT_EQ(after.substr(found - 12, section.size() + 1), section + "\n") << name;
    }
}
