// The project-file sections of the graphic text objects bound to a block
// or the controller, lines written by hand: read, written back unchanged,
// copied and stored in the binary form without losing a field.

#include "docmodel/DContainer.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrMultipleChoice.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "terminals/EncoderFactory.h"
#include "terminals/EncoderTable.h"
#include "terminals/Terminal.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ObjectRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes are passed on unchanged, because the test compares the written text with the whole
// fixture.
std::string textGraphicsFileFixture()
{
    std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/screenobjects/text_graphics.txt").c_str());
    return std::string(data.begin(), data.end());
}

// The colour questions as the colour models answer them.
template <class Base>
struct TextGraphicsFileColour : Base {
    using Base::Base;
    // Write and Read only report success and touch neither the message nor the object; nothing is
    // transferred in this test.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // The base is a template parameter, so GetTerminal is found only through this->. The answer
    // follows the terminal, not a fixed value.
    int IsTextColorSupported() override { return this->GetTerminal()->IsColor(); }
    int IsBgColorSupported() override { return this->GetTerminal()->IsColor(); }
};
// The message of the later models, with a security level and an index range.
struct LaterLibText : TextGraphicsFileColour<TOGrLibText> {
    using TextGraphicsFileColour::TextGraphicsFileColour;
    // These three answers open the message's extra fields, among them the end index that is
    // checked as 20 below.
    int IsSecurityLevelSupported() override { return 1; }
    int IsStartIndexSupported() override { return 1; }
    int IsEndIndexSupported() override { return 1; }
};

// The colour form of the kind's encoder, under a name of its own so the
// other tests keep the base classes.
template <class Encoder>
void textGraphicsFileUse(GraphicProject& project, int slot, const char* className)
{
    // The class is registered under its name before the slot refers to it. The lambda captures
    // nothing, so each Encoder type gives a plain function that builds it for the terminal.
    RegisterEncoderFactory(className, [](Terminal* t) -> TObject* { return new Encoder(t); });
    project.GetTerminal()->SetEncoderClass(slot, className);
}

// A container that takes every kind.
struct TextGraphicsFileObjects : DContainer {
    // Accepting every type lets the five different kinds stand in one container and be read in one
    // pass.
    int AcceptsType(int) const override { return 1; }
};

} // namespace

TEST(TextGraphicsFileTest, EachKindSavesBackByteForByteAndKeepsItsValues)
{
    GraphicProject project;
    // The security level and all five encoders are set up before anything is read, so that
    // reading, writing and copying work under the same answers about supported fields.
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    textGraphicsFileUse<TextGraphicsFileColour<TOGrJump>>(project, Terminal::ENC_GrJump, "ColourGrJump");
    textGraphicsFileUse<TextGraphicsFileColour<TOGrAscii>>(project, Terminal::ENC_GrAscii, "ColourGrAscii");
    textGraphicsFileUse<LaterLibText>(project, Terminal::ENC_GrLibText, "ColourGrLibText");
    textGraphicsFileUse<TextGraphicsFileColour<TOGrDigText>>(project, Terminal::ENC_GrDigText, "ColourGrDigText");
    textGraphicsFileUse<TextGraphicsFileColour<TOGrMultipleChoice>>(project, Terminal::ENC_GrMultipleChoice,
                                                                    "ColourGrMultipleChoice");
    const std::string text = textGraphicsFileFixture();
    // Stops on an empty fixture, which would otherwise lead to confusing failures further down.
    ASSERT_FALSE(text.empty());
    TextGraphicsFileObjects read;
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(read.ReadText(in));
    // The kinds are listed in the order of the sections in the fixture. The helper below takes the
    // same list, and the indexes 0 to 4 used at the end rely on that order.
    const std::vector<int> kinds = {kKindGrJump, kKindGrAscii, kKindGrLibText, kKindGrDigText, kKindGrMultipleChoice};
    ASSERT_EQ(read.GetCount(), int(kinds.size()));

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(read.WriteText(out));
    out.Close();
    // The objects were read from inside the outer section, but the text written must match the
    // whole fixture, section lines included.
    EXPECT_EQ(out.GetWrittenText(), text);

    ExpectEachObjectCopiesAndArchivesWhole(read, kinds);

    // The pointers are borrowed: the container still holds the objects, so they may be used only
    // while it lives. GetFirst and GetNext move the position on and give null at the end.
    POSITION p = nullptr;
    std::vector<DBase*> objects;
    for (DBase* object = read.GetFirst(p); object; object = read.GetNext(p))
        objects.push_back(object);
    // The count was asserted above, so the index is in range; the cast then proves that the right
    // kind stands at this place.
    auto* jump = dynamic_cast<DGrJump*>(objects[0]);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->m_BlockNo.GetValue(), 5);
    EXPECT_EQ(jump->GetCharCount(), 12);
    auto* ascii = dynamic_cast<DGrAscii*>(objects[1]);
    ASSERT_TRUE(ascii);
    // Present only because the security-level field was switched on for the terminal at the start
    // of the test.
    EXPECT_EQ(ascii->m_SecurityLevel.GetValue(), 4);
    auto* message = dynamic_cast<DGrLibText*>(objects[2]);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_EndIndex.GetValue(), 20);
    auto* digital = dynamic_cast<DGrDigText*>(objects[3]);
    ASSERT_TRUE(digital);
    EXPECT_EQ(digital->m_Frame.GetValue(), int(DFFrame::Inset));
    EXPECT_EQ(digital->GetCharCount(), 7);
    auto* choice = dynamic_cast<DGrMultipleChoice*>(objects[4]);
    ASSERT_TRUE(choice);
    // The last of the choice's items, so the whole array has been read.
    EXPECT_EQ(std::string(choice->m_Text[7].GetText().c_str()), "Fault");
    // Neighbouring items with different flags show that each flag went to its own item and was not
    // shared or shifted.
    EXPECT_TRUE(choice->m_Man[2].GetValue());
    EXPECT_FALSE(choice->m_Man[3].GetValue());
}
