// The encoders of the symbol objects on the real models: the class each
// model hands out, the records of each family written and read back, the
// scaled size as edges, the checks and the sizes in terminal memory.

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrSymbols.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Compares field lists, not members: the object is written, its fields are read into a
// default-constructed object, and that object is written again. A member that is not sent goes
// unnoticed here. Both directions depend on the current model, so the caller has to choose the
// model first.
template <class Object>
void symbolObjectEncoderExpectRoundTrip(Object& o, const std::string& what)
{
    const Fields sent = fieldsOf(o);
    Object back;
    readInto(back, sent);
    EXPECT_EQ(fieldsOf(back), sent) << what;
}

// Entry i gets the name i + 1, so a shifted or dropped symbol shows up in the records. The count
// is not checked against the array; the callers pass 8 or 16.
void setSymbols(DGrMultiSymbol& o, int count)
{
    for (int i = 0; i < count; ++i)
        o.m_Symbol[i].SetText(CString(("S" + std::to_string(i + 1)).c_str()));
}

} // namespace

TEST(SymbolObjectEncoderModels, EveryModelHandsOutItsFamilysClass)
{
    for (const char* name :
         {"TOGrStaticSymbol", "TOGrStaticSymbol_K700", "TOGrDigSymbol", "TOGrDigSymbol_K700", "TOGrMultiSymbol",
          "TOGrMultiSymbol_K700", "TOGrMultiSymbol_K300", "TOGrMultiSymbol_K700_620"})
        EXPECT_TRUE(HasEncoderFactory(name)) << name;

    // The multiple symbol's family by model; the static and digital symbols
    // are "_K700" on every K-series model that has a multiple symbol.
    std::map<std::string, std::string> multi;
    // An empty suffix is a family of its own, the plain class name. It differs from a model that
    // is absent from the map, for which no symbol encoder is expected.
    for (const char* m : {"VOX90_100", "VOX90_110"})
        multi[m] = "";
    for (const char* m :
         {"TALVEN30_100", "VOXK300_100", "VOXK300_110", "VOXK300_400", "VOXK300_500", "VOXK300_510", "VOXK300_600",
          "VOXK300_610", "VOXK600_400", "VOXK600_500", "VOXK600_600", "VOXK600_610", "VOXK600T_600", "VOXK600T_610"})
        multi[m] = "_K300";
    for (const char* m : {"VOXK410_620", "VOXK410PORTRAIT_620"})
        multi[m] = "_K700_620";
    for (const char* m :
         {"VOXK610_600",     "VOXK610PORTRAIT_600", "VOXK615_600",         "VOXK615PORTRAIT_600", "VOXK700_100",
          "VOXK700_110",     "VOXK700_120",         "VOXK700_120z",        "VOXK700_121p",        "VOXK700_200",
          "VOXK700_400",     "VOXK700_500",         "VOXK700_600",         "VOXK710_110",         "VOXK710_120",
          "VOXK710_200",     "VOXK710_400",         "VOXK710_500",         "VOXK710_600",         "VOXK900_100",
          "VOXK900_400",     "VOXK900_410",         "VOXK900_500",         "VOXK900_600",         "VOXK900_VT",
          "VOXK900_VT_500",  "VOXK900_VT_600",      "VOXK910_400",         "VOXK910_500",         "VOXK910_600",
          "VOXK910WEMO_600", "VOXK610_610",         "VOXK610PORTRAIT_610", "VOXK615_610",         "VOXK615PORTRAIT_610",
          "VOXK700_610",     "VOXK710_610",         "VOXK900_610",         "VOXK900_VT_610",      "VOXK910_610",
          "VOXK910WEMO_610"})
        multi[m] = "_K700";

    // Counts the table entries met while walking the models. Without the comparison after the
    // loop, a misspelt model name in the table would never be looked up and would pass silently.
    size_t named = 0;
    for (const std::string& name : EveryModelClass()) {
        std::unique_ptr<Terminal> t = ModelOfClass(name);
        ASSERT_NE(t, nullptr) << name;
        auto family = multi.find(name);
        named += family != multi.end();
        const std::string none = "none";
        // A non-empty suffix of the multiple symbol becomes _K700 here: VOXK410_620 has the family
        // _K700_620, so it must hand out TOGrMultiSymbol_K700_620 but TOGrStaticSymbol_K700 and
        // TOGrDigSymbol_K700.
        const std::string suffix = family == multi.end() ? "" : family->second == "" ? "" : "_K700";
        EXPECT_EQ(EncoderClassOf(*t, kKindGrMultiSymbol),
                  family == multi.end() ? none : "TOGrMultiSymbol" + family->second)
            << name;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrStaticSymbol), family == multi.end() ? none : "TOGrStaticSymbol" + suffix)
            << name;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrDigSymbol), family == multi.end() ? none : "TOGrDigSymbol" + suffix)
            << name;
    }
    EXPECT_EQ(named, multi.size());
}

TEST(SymbolObjectRecords, TheFirstGraphicModelsWriteEachRecordAndReadItBack)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");

    DGrStaticSymbol still(10, 20);
    still.m_Symbol.SetText("PUMP");
    still.m_ObjectId.SetValue(4);
    EXPECT_EQ(fieldsOf(still), (Fields{"10", "20", "PUMP", "4"}));
    // The terminal sends a field more: the object number is the fifth.
    DGrStaticSymbol back;
    readInto(back, {"10", "20", "PUMP", "4", "9"});
    // The 4 in the fourth field must not end up as the object number, although the writer puts the
    // number there. For this record, reading is not the mirror of writing.
    EXPECT_EQ(back.m_ObjectId.GetValue(), 9);
    EXPECT_EQ(std::string(back.m_Symbol.GetString().c_str()), "PUMP");

    DGrDigSymbol digital(10, 20);
    SetAddress(digital.m_IO, "M5");
    digital.m_SymbolOff.SetText("OFF");
    digital.m_SymbolOn.SetText("ON");
    digital.m_Man.SetValue(1);
    const Fields sent = fieldsOf(digital);
    // Asserted before the slices below, whose iterators would run past the end of a shorter list.
    // Index 3 is left out of the fixed values; the round trip still covers it.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 3), (Fields{"10", "20", "M5"}));
    EXPECT_EQ(Fields(sent.begin() + 4, sent.end()), (Fields{"OFF", "ON", "1"}));
    symbolObjectEncoderExpectRoundTrip(digital, "digital");

    DGrMultiSymbol multi(3, 4);
    SetAddress(multi.m_IO, "D10");
    SetAddress(multi.m_IOMove, "D11");
    setSymbols(multi, 8);
    multi.m_ObjectId.SetValue(2);
    const Fields ms = fieldsOf(multi);
    // Two coordinates, two fields for each of the two addresses, eight symbols, two zeros and the
    // object number make 17. The symbols start at index 6, so S8 stands at 13.
    ASSERT_EQ(ms.size(), 17u);
    EXPECT_EQ(ms[4], "D11");
    EXPECT_EQ(Fields(ms.begin() + 13, ms.end()), (Fields{"S8", "0", "0", "2"}));
    symbolObjectEncoderExpectRoundTrip(multi, "multi");

    // The checks of the first models: IOMove must be a word.
    SetAddress(multi.m_IOMove, "M2");
    const DDataField* offending = nullptr;
    auto* e = dynamic_cast<TOGrMultiSymbol*>(model->GetEncoder(kKindGrMultiSymbol));
    ASSERT_NE(e, nullptr);
    // The check returns the error code and also points offending at the member itself, so the
    // caller learns which field was refused.
    EXPECT_EQ(e->Validate(&multi, offending), kErrIONotWord);
    EXPECT_EQ(offending, &multi.m_IOMove);
}

TEST(SymbolObjectRecords, TheKSeriesSendTheScaledSizeAsEdges)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_600");
    ASSERT_TRUE(model->SupportsResizableSymbols());

    DGrStaticSymbol still(10, 5);
    still.m_Symbol.SetText("PUMP");
    still.SetXSize(20);
    still.SetYSize(8);
    still.m_ObjectId.SetValue(3);
    // The far edge is the position plus the size minus one: 10 + 20 - 1 = 29 across and 5 + 8 - 1
    // = 12 down.
    EXPECT_EQ(fieldsOf(still), (Fields{"10", "5", "PUMP", "29", "12", "3"}));
    symbolObjectEncoderExpectRoundTrip(still, "scaled static");
    still.SetXSize(0);
    still.SetYSize(0);
    const Fields unscaled = fieldsOf(still);
    // Size 0 means unscaled and goes out as edge 0, not as 10 + 0 - 1 = 9. The reader needs the
    // same special case, or it would compute 0 - 10 + 1 = -9.
    EXPECT_EQ(unscaled, (Fields{"10", "5", "PUMP", "0", "0", "3"}));
    DGrStaticSymbol back;
    back.SetXSize(7);
    readInto(back, unscaled);
    EXPECT_EQ(back.GetXSize(), 0);
    EXPECT_EQ(back.GetYSize(), 0);
    // A field that arrives empty leaves the new object's value.
    DGrStaticSymbol partial;
    readInto(partial, {"", "6", "", "", "", ""});
    EXPECT_EQ(partial.GetX(), 0);
    EXPECT_EQ(partial.GetY(), 6);

    DGrDigSymbol digital(2, 3);
    SetAddress(digital.m_IO, "M5");
    digital.m_SymbolOff.SetText("OFF");
    digital.m_SecurityLevel.SetValue(4);
    digital.SetXSize(10);
    digital.SetYSize(10);
    digital.m_ObjectId.SetValue(6);
    const Fields ds = fieldsOf(digital);
    ASSERT_EQ(ds.size(), 12u);
    // From index 7: the security level, the edges 2 + 10 - 1 = 11 and 3 + 10 - 1 = 12, a zero, and
    // the object number last.
    EXPECT_EQ(Fields(ds.begin() + 7, ds.end()), (Fields{"4", "11", "12", "0", "6"}));
    symbolObjectEncoderExpectRoundTrip(digital, "digital");

    DGrMultiSymbol multi(1, 1);
    SetAddress(multi.m_IO, "D10");
    SetAddress(multi.m_IOMove, "D11");
    SetAddress(multi.m_IOMoveY, "D12");
    setSymbols(multi, 16);
    multi.m_ObjectId.SetValue(9);
    // Sixteen names are set, but this record stops at S8. Its 18 fields are the 17 of the first
    // graphic model plus IOMoveY.
    const Fields k700 = fieldsOf(multi);
    // No type code after IOMoveY: IOMove's code, then the symbols.
    ASSERT_EQ(k700.size(), 18u);
    EXPECT_EQ(Fields(k700.begin() + 4, k700.begin() + 6), (Fields{"D11", "D12"}));
    EXPECT_EQ(k700[7], "S1");
    EXPECT_EQ(Fields(k700.begin() + 14, k700.end()), (Fields{"S8", "0", "0", "9"}));
    symbolObjectEncoderExpectRoundTrip(multi, "K700 multi");

    // The newer model becomes the current one, so the same object is now written with another
    // record layout.
    CurrentModel k300("VOXK300_600");
    const Fields k300Fields = fieldsOf(multi);
    ASSERT_EQ(k300Fields.size(), 19u);
    EXPECT_EQ(k300Fields[6], "D12");
    EXPECT_EQ(k300Fields[7], k700[6]); // a type code follows IOMoveY
    EXPECT_EQ(k300Fields[8], "S1");
    symbolObjectEncoderExpectRoundTrip(multi, "K300 multi");

    CurrentModel k410("VOXK410_620");
    const Fields sixteen = fieldsOf(multi);
    // S9 to S16 are appended behind the object number, which gives 18 + 8 = 26 fields and leaves
    // the number in the middle of the record.
    ASSERT_EQ(sixteen.size(), 26u);
    EXPECT_EQ(Fields(sixteen.begin() + 14, sixteen.begin() + 19), (Fields{"S8", "0", "0", "9", "S9"}));
    EXPECT_EQ(sixteen.back(), "S16");
    symbolObjectEncoderExpectRoundTrip(multi, "sixteen symbols");
}

TEST(SymbolObjectChecks, NamesOnTheKSeries)
{
    TextObjectProject project;
    CurrentModel k700("VOXK700_600");
    auto* e = GetCurrentGrStaticSymbolEncoder();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->CheckSymbol("ABCDEFGHI"), kErrStringTooLong);
    EXPECT_EQ(e->CheckSymbol("ABCD.bmp"), kErrInvalidCharacter);
    EXPECT_EQ(e->CheckSymbol(""), kErrFieldBlank);
    {
        // The encoder is fetched again inside this scope because it depends on the current model;
        // e still refers to the encoder of the K700.
        CurrentModel bitmaps("VOXK900_600");
        ASSERT_TRUE(bitmaps->SupportsDynamicBitmaps());
        auto* files = GetCurrentGrStaticSymbolEncoder();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->CheckSymbol("ABCD.bmp"), 0);
        // With bitmaps the extension is accepted, but the name before it keeps its limit: the four
        // letters of ABCD pass, the nine of ABCDEFGHI do not.
        EXPECT_EQ(files->CheckSymbol("ABCDEFGHI.BMP"), kErrStringTooLong);
        EXPECT_EQ(files->CheckSymbol("AB?D.BMP"), kErrInvalidCharacter);
    }

    auto* digital = GetCurrentGrDigSymbolEncoder();
    ASSERT_NE(digital, nullptr);
    DGrDigSymbol blank;
    const DDataField* offending = nullptr;
    EXPECT_EQ(digital->Validate(&blank, offending), kErrFieldBlank);
    EXPECT_EQ(offending, &blank.m_SymbolOff);
}

TEST(SymbolObjectSizes, EachFormulaOnAScalingModel)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_600");
    // The model's own figures enter the expected sums, so the test pins the formulas and not one
    // model's numbers.
    const int q = model->GetCoordinateSize(), r = model->GetIORefSize();
    const int s = model->GetObjectOverheadA() + model->GetObjectOverheadB();
    const int property = model->GetDigitalPropertyEncoder() ? 2 : 0;
    const int levels = model->GetSecurityLevelField() ? 2 : 0;

    auto* still = GetCurrentGrStaticSymbolEncoder();
    ASSERT_NE(still, nullptr);
    DGrStaticSymbol pump;
    pump.m_Symbol.SetText("PUMP");
    // A null object is sized like one with an empty name; the four letters of PUMP are the whole
    // difference between the two sums.
    EXPECT_EQ(still->GetSize(nullptr), 2 * q + 1 + 2 * q + property + s);
    EXPECT_EQ(still->GetSize(&pump), 2 * q + 1 + 4 + 2 * q + property + s);

    auto* digital = GetCurrentGrDigSymbolEncoder();
    ASSERT_NE(digital, nullptr);
    DGrDigSymbol lamp;
    lamp.m_SymbolOff.SetText("OFF");
    lamp.m_SymbolOn.SetText("ON");
    // For null the digital encoder leaves out the security level, the second pair of coordinates
    // and the property. The static encoder counts that pair and the property for null as well.
    EXPECT_EQ(digital->GetSize(nullptr), r + 2 * q + 1 + s);
    EXPECT_EQ(digital->GetSize(&lamp), r + 2 * q + 6 + 5 + levels + 2 * q + 5 + property + s);

    auto* multi = GetCurrentGrMultiSymbolEncoder();
    ASSERT_NE(multi, nullptr);
    DGrMultiSymbol fresh;
    // A field left at its default adds nothing, so a fresh object costs the same as null.
    EXPECT_EQ(multi->GetSize(&fresh), 1 + s + 1);
    EXPECT_EQ(multi->GetSize(nullptr), 1 + s + 1);
    DGrMultiSymbol changed;
    changed.SetX(4);
    SetAddress(changed.m_IOMoveY, "D3");
    changed.m_Symbol[0].SetText("AB");
    // Only the entries the model offers count.
    changed.m_Symbol[12].SetText("LATE");
    // X adds q + 1 and the unchanged Y nothing; IOMoveY adds r + 1; AB adds its 2 letters and 3
    // more. LATE at index 12 adds nothing, since this model sends eight symbols.
    EXPECT_EQ(multi->GetSize(&changed), 1 + (q + 1) + (r + 1) + (2 + 3) + s + 1);
}
