// The instruments' sections as a colour model with security levels holds
// them: every field in the file, lines written by hand, read and written
// back unchanged.

#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAnaNumeric.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "encoders/TOGrClocks.h"
#include "terminals/EncoderFactory.h"
#include "terminals/EncoderTable.h"
#include "terminals/Terminal.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The colour questions as the colour models answer them.
template <class Base>
struct InstrumentFileColour : Base {
    using Base::Base;
    // Both transfer calls report success without touching their arguments. The round trip below
    // goes through text alone, so no device data has to be produced here.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // The terminal is asked on each call instead of keeping the answer in the encoder. The this->
    // is needed because Base is a template parameter, so an unqualified GetTerminal would not be
    // looked up in it.
    int colour() { return this->GetTerminal()->IsColor(); }
};

// The answers for the two colours follow the terminal, so the TextColor and BgColor lines of the
// numeric section below presuppose a terminal with colour.
struct ColourNumeric : InstrumentFileColour<TOGrAnaNumeric> {
    using InstrumentFileColour::InstrumentFileColour;
    int IsBgColorApplicable(const DDataField*) override { return colour(); }
    int IsTextColorApplicable(const DDataField*) override { return colour(); }
};
struct ColourSlide : InstrumentFileColour<TOGrAnaSlide> {
    using InstrumentFileColour::InstrumentFileColour;
    int IsButtonColorApplicable(const DDataField*) override { return colour(); }
    int IsScaleColorApplicable(const DDataField*) override { return colour(); }
    int IsBgColorApplicable(const DDataField*) override { return colour(); }
};
// The speedometer with the coloured band.
struct ColourMeter : InstrumentFileColour<TOGrAnaSMeter> {
    using InstrumentFileColour::InstrumentFileColour;
    // The indicator and the band with its two limits and three colours are granted whatever the
    // terminal is. The needle, scale and background colours depend on the terminal having colour.
    int IsIndicatorSupported(const DDataField*) override { return 1; }
    int IsBarValue2Supported(const DDataField*) override { return 1; }
    int IsBarValue1Supported(const DDataField*) override { return 1; }
    int IsBarColor3Supported(const DDataField*) override { return 1; }
    int IsBarColor2Supported(const DDataField*) override { return 1; }
    int IsBarColor1Supported(const DDataField*) override { return 1; }
    int IsShowBarSupported(const DDataField*) override { return 1; }
    int IsNeedleColorSupported(const DDataField*) override { return colour(); }
    int IsScaleColorSupported(const DDataField*) override { return colour(); }
    int IsBgColorSupported(const DDataField*) override { return colour(); }
};
struct ColourVU : InstrumentFileColour<TOGrAnaVU> {
    using InstrumentFileColour::InstrumentFileColour;
    int IsNeedleColorApplicable(const DDataField*) override { return colour(); }
    int IsScaleColorApplicable(const DDataField*) override { return colour(); }
    int IsBgColorApplicable(const DDataField*) override { return colour(); }
};
struct ColourClockAnalog : InstrumentFileColour<TOGrClockAnalog> {
    using InstrumentFileColour::InstrumentFileColour;
    int IsHandColorSupported(const DDataField*) override { return colour(); }
    int IsScaleColorSupported(const DDataField*) override { return colour(); }
    int IsBgColorSupported(const DDataField*) override { return colour(); }
};
struct ColourClockDigital : InstrumentFileColour<TOGrClockDigital> {
    using InstrumentFileColour::InstrumentFileColour;
    // The AM/PM field is granted without asking the terminal, unlike the two colours, so the AMPM
    // line of the digital clock does not depend on a colour display.
    int IsAMPMSupported(const DDataField*) override { return 1; }
    int IsTextColorSupported(const DDataField*) override { return colour(); }
    int IsBgColorSupported(const DDataField*) override { return colour(); }
};

// Binds a class name to a factory that builds Encoder for a given terminal. The lambda captures
// nothing, and Encoder needs a constructor taking a Terminal pointer, which the colour structs
// inherit through their using declarations.
template <class Encoder>
void instrumentFileUse(const char* className)
{
    RegisterEncoderFactory(className, [](Terminal* t) -> TObject* { return new Encoder(t); });
}

// The lines that open the section of all six kinds. Their order counts, because the written text
// is compared as one string.
const char* const kHead = "CreateTime=20200101\nModTime=20200102\nDoc=\nObjectId=0\nx=10\ny=20\n";

// One kind to try: its type number, its section keyword without the brackets, and the field lines
// in exactly the order in which the object has to write them.
struct Section {
    int kind;
    const char* keyword;
    std::string lines;
};

} // namespace

TEST(InstrumentFileTest, EachKindSavesBackByteForByte)
{
    GraphicProject project;
    // Three of the sections below carry a SecurityLevel line: the numeric, the slide and the
    // digital clock. The field's encoder class is set before the first object is created.
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    instrumentFileUse<ColourNumeric>("TestGrAnaNumeric");
    instrumentFileUse<ColourSlide>("TestGrAnaSlide");
    instrumentFileUse<ColourMeter>("TestGrAnaSMeter");
    instrumentFileUse<ColourVU>("TestGrAnaVU");
    instrumentFileUse<ColourClockAnalog>("TestGrClockAnalog");
    instrumentFileUse<ColourClockDigital>("TestGrClockDigital");

    // Frame stands twice in the GrAnaNumeric and the GrAnaVU lines, and both copies have to come
    // back when the object is written. Dropping either one here or in the writer breaks the
    // comparison.
    const Section sections[] = {
        {32, "GrAnaNumeric",
         std::string(kHead) + "Font=Standard,8x8\nIO=D10\nIO_Name=\nPositions=6\nMinValue=-100\nMaxValue=100\n"
                              "Offset=0\nGain=1\nDecimals=2\nMan=TRUE\nAdjust=Center\nFrame=Inset\nZeroFill=TRUE\n"
                              "TextColor=3\nBgColor=0\nSecurityLevel=3\nFrame=Inset\n"},
        {33, "GrAnaSlide",
         std::string(kHead) + "xSize=120\nySize=35\nIO=D11\nIO_Name=\nMinValue=-10\nMaxValue=10\nDirection=Right\n"
                              "Man=TRUE\nScaleDiv=5\nScaleTic=1\nOffset=2\nGain=0.5\nFrame=Inset\nBgColor=1\n"
                              "ScaleColor=2\nButtonColor=7\nSecurityLevel=1\n"},
        {34, "GrAnaSMeter",
         std::string(kHead) + "xSize=65\nySize=65\nIO=D12\nIO_Name=\nMinValue=0\nMaxValue=200\nScaleDiv=50\n"
                              "ScaleTic=10\nAngle=270\nOffset=0\nGain=1\nFrame=TRUE\nBgColor=0\nScaleColor=1\n"
                              "NeedleColor=4\nBarValue1=20\nBarValue2=180\nIndicator=Both\nShowBar=TRUE\n"
                              "BarColor1=2\nBarColor2=14\nBarColor3=12\n"},
        {35, "GrAnaVU",
         std::string(kHead) + "xSize=93\nySize=49\nIO=D13\nIO_Name=\nMinValue=0\nMaxValue=50\nScaleDiv=10\n"
                              "ScaleTic=5\nValueForm=Logaritm\nOffset=0\nGain=1\nFrame=FALSE\nBgColor=0\n"
                              "ScaleColor=15\nNeedleColor=4\nFrame=FALSE\n"},
        {38, "GrClockAnalog",
         std::string(kHead) + "xSize=81\nySize=81\nSeconds=FALSE\nFrame=TRUE\nBgColor=0\nScaleColor=1\nHandColor=4\n"},
        {39, "GrClockDigital",
         std::string(kHead) + "Font=Standard,8x8\nWeekday=TRUE\nTime=TRUE\nDate=FALSE\nMan=TRUE\nFrame=FALSE\n"
                              "TextColor=1\nBgColor=0\nSecurityLevel=2\nAMPM=TRUE\n"},
    };
    for (const Section& s : sections) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(s.kind);
        // A kind that cannot be created ends the whole test, since the next steps use the pointer.
        // The EXPECT checks let the remaining kinds run.
        ASSERT_TRUE(object) << s.keyword;
        EXPECT_EQ(GetTypeIdFromKeyword(s.keyword), s.kind);
        TextArchive ar;
        // The header and the end mark are put round the lines for reading only. They are not part
        // of s.lines, which is what the written fields are compared with.
        ar.OpenText("[" + std::string(s.keyword) + "]\n" + s.lines + "[End]\n");
        // The archive is moved on by two lines and into the level before ReadText. The object does
        // not do this positioning itself.
        ar.NextLine();
        ar.NextLine();
        ar.EnterLevel();
        ASSERT_TRUE(object->ReadText(ar)) << s.keyword;
        // A line that is dropped, added, moved or formatted differently fails here. The slide's
        // Gain=0.5, for example, has to come back with the same digits.
        EXPECT_EQ(WrittenFields(*object), s.lines) << s.keyword;
        std::unique_ptr<DBase> copy = CreateObjectByTypeId(s.kind);
        // The copy starts as a fresh object of the same kind. A field that CopyFrom leaves out
        // keeps its default there, and IsEqual shows the difference if the value read was another
        // one.
        copy->CopyFrom(object.get());
        EXPECT_TRUE(copy->IsEqual(object.get())) << s.keyword;
    }
}
