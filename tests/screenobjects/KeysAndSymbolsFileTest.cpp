// The project-file sections of key boxes, command buttons, touch keys and
// symbol objects, lines written by hand: read, written back unchanged,
// copied and stored in the binary form without losing a field.

#include "docmodel/DContainer.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrKeys.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrSymbols.h"
#include "screenobjects/DGrTouchKey.h"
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

// Returns the bytes of the fixture as one string, the form in which both the reader and the
// comparison use it. The test stops if it is empty.
std::string keysAndSymbolsFileFixture()
{
    std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/screenobjects/keys_and_symbols.txt").c_str());
    return std::string(data.begin(), data.end());
}

// The touch key of the models that show texts, a symbol and entry limits.
struct LaterTouchKey : TOGrTouchKey {
    using TOGrTouchKey::TOGrTouchKey;
    // Transfers report success without doing anything, since the objects here go through text and
    // the binary form.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // All the optional fields are granted, whatever the terminal is, so that the touch keys of the
    // fixture can hold them.
    int SupportsMaxValue() override { return 1; }
    int SupportsMinValue() override { return 1; }
    int SupportsGain() override { return 1; }
    int SupportsOffset() override { return 1; }
    int SupportsAdjust() override { return 1; }
    int SupportsTextColor() override { return 1; }
    int SupportsTextPosition() override { return 1; }
    int SupportsText() override { return 1; }
    int SupportsSymbolPosition() override { return 1; }
    int SupportsSymbol() override { return 1; }
    int SupportsEventValue() override { return 1; }
    int SupportsValue() override { return 1; }
};

// A container that takes every kind.
struct KeysAndSymbolsFileObjects : DContainer {
    // The type number is ignored, which lets one container read the seven objects of the fixture
    // in a single call.
    int AcceptsType(int) const override { return 1; }
};

} // namespace

TEST(KeysAndSymbolsFileTest, EachKindSavesBackByteForByteAndKeepsItsValues)
{
    // The registered factories outlast the test, so the name is looked up first. The test can then
    // run again in the same program without registering it twice.
    if (!HasEncoderFactory("LaterGrTouchKey"))
        RegisterEncoderFactory("LaterGrTouchKey", [](Terminal* t) -> TObject* { return new LaterTouchKey(t); });
    GraphicTerminal::Options options;
    options.touchKeys = true;
    // This has to be the name registered above, and it is set before the project is built from the
    // options.
    options.touchKeyClass = "LaterGrTouchKey";
    GraphicProject project(options);
    project.GetTerminal()->SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    const std::string text = keysAndSymbolsFileFixture();
    ASSERT_FALSE(text.empty());
    KeysAndSymbolsFileObjects read;
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(read.ReadText(in));
    // The kinds in the order of the fixture, with the touch key standing twice. A change to the
    // order or number of sections there has to be made here and in the indexes used below.
    const std::vector<int> kinds = {kKindGrKeyBox,       kKindGrOPC,       kKindGrTouchKey,   kKindGrTouchKey,
                                    kKindGrStaticSymbol, kKindGrDigSymbol, kKindGrMultiSymbol};
    // Stops the test on a wrong count, because the objects are picked by fixed indexes up to 6
    // further down.
    ASSERT_EQ(read.GetCount(), int(kinds.size()));

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(read.WriteText(out));
    out.Close();
    // Compares the complete text, with the section headers and end marks as well as the fields.
    EXPECT_EQ(out.GetWrittenText(), text);

    ExpectEachObjectCopiesAndArchivesWhole(read, kinds);

    POSITION p = nullptr;
    std::vector<DBase*> objects;
    // The pointers are borrowed: the container read goes on holding the objects and has to outlive
    // this list.
    for (DBase* object = read.GetFirst(p); object; object = read.GetNext(p))
        objects.push_back(object);
    auto* box = dynamic_cast<DGrKeyBox*>(objects[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_Positions.GetValue(), 3);
    auto* button = dynamic_cast<DGrOPC*>(objects[1]);
    ASSERT_TRUE(button);
    // The values below are checked one by one because a field that is misread and written back the
    // same way would pass the text comparison.
    EXPECT_EQ(button->m_Mask.GetNumber(), 0x1FA0u);
    EXPECT_EQ(button->m_CodeOn.GetValue(), 12);
    auto* macro = dynamic_cast<DGrTouchKey*>(objects[2]);
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->m_Type.GetValue(), TouchKeyAction::Macro);
    EXPECT_EQ(macro->m_Value.GetValue(), 4);
    auto* input = dynamic_cast<DGrTouchKey*>(objects[3]);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->m_IOEvent.GetValue(), TouchKeyType::InpAnalog);
    EXPECT_DOUBLE_EQ(input->m_Gain.GetValue(), 0.5);
    auto* multi = dynamic_cast<DGrMultiSymbol*>(objects[6]);
    ASSERT_TRUE(multi);
    // Looks at index 15, so that a loop over the symbols that stops too early is noticed.
    EXPECT_EQ(std::string(multi->m_Symbol[15].GetString().c_str()), "LAST");
}
