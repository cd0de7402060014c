// The project-file sections of the bar graph, the analog fill, the static
// text and its properties, as the field tables define them.

#include "docmodel/DContainer.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DProp.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrStaticText.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Reads the whole fixture as raw bytes. Binary mode keeps the line ends as stored, which the
// byte-for-byte comparison below depends on. If the file cannot be opened the result is an empty
// string, so the caller has to check for that.
std::string analogAndTextFileFixture()
{
    std::ifstream in(std::string(PNF_FIXTURE_DIR) + "/screenobjects/analog_and_text.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A container that takes every kind.
struct AnalogAndTextFileObjects : DContainer {
    int AcceptsType(int) const override { return 1; }
};

// The same objects built in code.
void build(AnalogAndTextFileObjects& objects)
{
    // The bar, the fill and the text are added in the order in which the fixture lists them,
    // because the test pairs built and read objects by position.
    auto* bar = new DGrAnaBar(20, 30);
    bar->SetX(20);
    bar->SetY(30);
    bar->SetWidth(45);
    bar->SetHeight(100);
    SetAddress(bar->m_IO, "D100");
    bar->m_MinValue.SetValue(-50);
    bar->m_MaxValue.SetValue(150);
    bar->m_Direction.SetValue(DGrAnaBar::Down);
    bar->m_Box.SetValue(0);
    bar->m_Indicator.SetValue(DGrAnaBar::MinMax);
    bar->m_ScaleDiv.SetValue(50);
    // The fractions used here (12.5, 2.5, 0.5) are exact in binary floating point, so comparing
    // them does not depend on rounding.
    bar->m_ScaleTic.SetValue(12.5);
    bar->m_Offset.SetValue(2.5);
    bar->m_Gain.SetValue(0.5);
    bar->m_Frame.SetValue(DFFrame::Inset);
    bar->m_BgColor.SetValue(7);
    bar->m_ScaleColor.SetValue(0);
    bar->m_FillColor.SetValue(12);
    objects.AddTail(bar);

    // Only the position and the address are set, so every other field of the fill is compared at
    // its constructor value.
    auto* fill = new DGrAnaFill(100, 80);
    fill->SetX(100);
    fill->SetY(80);
    SetAddress(fill->m_IO, "D101");
    objects.AddTail(fill);

    auto* text = new DGrStaticText;
    text->SetX(10);
    text->SetY(200);
    text->m_Font.SetSize("8x16");
    text->m_Text.SetText(CString("Pump 1"), 0);
    text->m_TextColor.SetValue(15);
    text->m_Adjust.SetValue(DFTextAdjust::Center);
    text->m_Frame.SetValue(DFFrame::Raised);
    text->m_BgColor.SetValue(3);
    auto* dynamics = new DFuncContainer;
    text->SetDynamics(dynamics);
    auto* digital = new DDigProp;
    digital->m_PropertyName.SetText("TEXT");
    SetAddress(digital->m_IO, "M1");
    digital->m_OffValue.SetText("Stopped");
    digital->m_OnValue.SetText("Running");
    dynamics->AddTail(digital);
    auto* analog = new DAnaProp;
    analog->m_PropertyName.SetText("BGCOL");
    SetAddress(analog->m_IO, "D100");
    analog->m_Length.SetValue(2);
    dynamics->AddTail(analog);
    objects.AddTail(text);
}

} // namespace

TEST(AnalogAndTextFileTest, SectionsReadBackToTheSameBytesAndObjects)
{
    GraphicTerminal::Options o;
    o.family = "_K700_610";
    // Declared ahead of the objects, so it is also destroyed after them.
    GraphicProject project(o);
    const std::string text = analogAndTextFileFixture();
    ASSERT_FALSE(text.empty());

    AnalogAndTextFileObjects read;
    TextArchive in;
    in.OpenText(text);
    // Opening the text is not enough: two line steps and EnterLevel have to come before ReadText,
    // in this order.
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(read.ReadText(in));
    ASSERT_EQ(read.GetCount(), 3);

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(read.WriteText(out));
    // The archive is closed before its text is taken, so the comparison sees finished output.
    out.Close();
    EXPECT_EQ(out.GetWrittenText(), text);

    AnalogAndTextFileObjects built;
    build(built);
    EXPECT_TRUE(built.IsEqual(&read));
    POSITION a = nullptr, b = nullptr;
    DBase* mine = built.GetFirst(a);
    // Two cursors walk both lists in step. The container comparison above gives one verdict for
    // all, while this loop names the kind that differs. It ends with the read list, and a built
    // list that runs out early stops at the assertion.
    for (DBase* theirs = read.GetFirst(b); theirs; theirs = read.GetNext(b), mine = built.GetNext(a)) {
        ASSERT_TRUE(mine);
        EXPECT_TRUE(mine->IsEqual(theirs)) << theirs->GetKeyword();
        // The dynamic properties are compared on their own. In the built list only the static text
        // has them.
        if (mine->GetDynamics()) {
            ASSERT_TRUE(theirs->GetDynamics());
            EXPECT_TRUE(mine->GetDynamics()->IsEqual(theirs->GetDynamics()));
        }
    }
    // The file's values really differ from new objects'.
    AnalogAndTextFileObjects fresh;
    // Same kinds, same order and same count as the file, so the inequality has to come from field
    // values.
    fresh.AddTail(new DGrAnaBar);
    fresh.AddTail(new DGrAnaFill);
    fresh.AddTail(new DGrStaticText);
    EXPECT_FALSE(fresh.IsEqual(&read));
}

TEST(AnalogAndTextFileTest, TheBinaryFormKeepsEveryField)
{
    GraphicTerminal::Options o;
    o.family = "_K700_610";
    GraphicProject project(o);
    AnalogAndTextFileObjects built;
    build(built);
    POSITION p = nullptr;
    for (DBase* original = built.GetFirst(p); original; original = built.GetNext(p)) {
        // A copy without an owner, so the form holds the object alone.
        std::unique_ptr<DBase> copy(original->CreateSameType());
        copy->CopyFrom(original);
        CMemFile file;
        {
            // The block ends the storing archive before the file is rewound, so whatever it writes
            // on destruction is in place when loading starts.
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(copy.get());
        }
        file.SeekToBegin();
        std::unique_ptr<DBase> back;
        {
            CArchive ar(&file, CArchive::load);
            // An object of an unrelated class turns into null in the cast and is reported by the
            // assertion below.
            back.reset(dynamic_cast<DBase*>(ar.ReadObject(nullptr)));
        }
        ASSERT_TRUE(back);
        // The kind is compared first, then the fields, so a wrong class shows up as such.
        EXPECT_EQ(back->GetTypeId(), original->GetTypeId());
        EXPECT_TRUE(back->IsEqual(original)) << original->GetKeyword();
        if (original->GetDynamics()) {
            ASSERT_TRUE(back->GetDynamics());
            EXPECT_TRUE(back->GetDynamics()->IsEqual(original->GetDynamics()));
        }
    }
}
