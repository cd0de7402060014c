// The 16×16 glyphs of Unicode projects: the glyph file, the characters a
// project needs, their size in the terminal and the "UC" message.

#include "encoders/TObject.h"
#include "encoders/UnicodeTableQuery.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "project/ShellServices.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the reports of files that could not be read.
struct CountingShell : ShellServices {
    // Registers itself and keeps the services it replaces, so the destructor can put them back;
    // instances must therefore be destroyed in the reverse order of their creation.
    CountingShell() : previous(SetShellServices(this)) {}
    ~CountingShell() override { SetShellServices(previous); }
    void ReportFailedLoad(const char*, const char*) override { ++failures; }
    CString GetProgramFolder() override { return folder.c_str(); }
    void ShowGraphicBlockViews(int show) override { shown.push_back(show); }
    ShellServices* previous;
    int failures = 0;
    std::vector<int> shown; // the graphic editors hidden (0) and shown (1)
    // No such folder exists by default, so a lookup that falls back on the program's glyph file
    // fails and is counted, unless a test sets another folder.
    std::string folder = "/nonexistent/";
};

// Records of codes first, first + 1, ...; the glyph of a code holds the
// code's low byte in every byte.
std::string Records(uint16_t first, int count)
{
    // A record is the code, low byte first, followed by the glyph bytes. Code 0x0141 gives 41 01
    // and then 0x41 repeated kGlyphBytes times.
    std::string data;
    for (int i = 0; i < count; ++i) {
        const uint16_t code = uint16_t(first + i);
        data += char(code & 0xFF);
        data += char(code >> 8);
        data += std::string(DUnicodeCharacters::kGlyphBytes, char(code & 0xFF));
    }
    return data;
}

// Keeps a glyph file on disk for the lifetime of the object. The name depends on the process id
// alone, so two objects alive in one process would share a path and overwrite each other.
struct GlyphFile {
    explicit GlyphFile(const std::string& data)
        : path((fs::temp_directory_path() / ("glyphs-" + std::to_string(::getpid()) + ".dat")).string())
    {
        // The stream is a temporary that closes at the end of this statement, so the data is on
        // disk before a test reads the path.
        std::ofstream(path, std::ios::binary) << data;
    }
    ~GlyphFile() { fs::remove(path); }
    std::string path;
};

// The message-library table encoder of a model that takes Unicode texts
// or not.
struct GlyphStoreUnicodeTables : TObject, UnicodeTableQuery {
    using TObject::TObject;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int SupportsUnicode() override { return unicode; }
    // Static, so a test can switch it without access to the encoder that the factory creates;
    // SetUp sets it back to 1.
    static inline int unicode = 1;
};

// A message that keeps the data of every frame it sends.
struct GlyphStoreSendingMessage : TransferMessage {
    // Stores the frame and then fakes an acknowledgement, so that the sender carries on to its
    // next frame without a device.
    int SendAndWait() override
    {
        frames.push_back(SentText(*this));
        ReceivedFrame().command = TC_ACK;
        return TR_ACK;
    }
    int OnIdle() override { return 0; }
    std::vector<std::string> frames;
};

class GlyphStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The glyph table is static and outlives a test, so it is emptied on both sides of each
        // one; otherwise glyphs or a remembered failed load would leak into the next.
        DUnicodeCharacters::ResetGlyphTable();
        GlyphStoreUnicodeTables::unicode = 1;
        RegisterEncoderFactory("GlyphStoreUnicodeTables",
                               [](Terminal* t) -> TObject* { return new GlyphStoreUnicodeTables(t); });
    }
    void TearDown() override { DUnicodeCharacters::ResetGlyphTable(); }

    // A project whose first language is a Unicode language holding the
    // text.
    void UnicodeText(const char16_t* text)
    {
        DTextLibraryTable source(1);
        source.m_No.SetValue(1000);
        source.SetUnicode(1);
        // A failed assertion here leaves this helper but not the calling test, which would go on
        // without the language.
        ASSERT_EQ(0, project_.Get()->AddUserLanguage(&source, "Chinese"));
        project_.Get()->AddUserTextW(CStringW(text), 0);
    }
    DUnicodeCharacters& Store() { return *project_.Get()->GetUnicodeCharacters(); }
    TestTerminal& Model() { return *static_cast<TestTerminal*>(project_.Get()->GetTerminal()); }

    // Declared before the project so that it is installed before the project is built and removed
    // after the project is destroyed.
    CountingShell shell_;
    TextObjectProject project_{TextObjectTerminal::Options{false, true, false}};
};

} // namespace

TEST_F(GlyphStoreTest, AFileOfWholeRecordsAndAStrayByteLoadsWithoutAReport)
{
    GlyphFile file(Records(0x100, 1000) + "x");
    EXPECT_TRUE(DUnicodeCharacters::ReadGlyphFile(file.path));
    EXPECT_EQ(shell_.failures, 0);
    EXPECT_EQ(DUnicodeCharacters::GetGlyphCount(), 1000u);
    EXPECT_EQ(shell_.shown, (std::vector<int>{0, 1})) << "the graphic editors hidden while reading";
}

TEST_F(GlyphStoreTest, ACutRecordIsReportedAndTheEarlierOnesStay)
{
    // The last record keeps its 2 code bytes and 10 of its glyph bytes. Unlike a lone stray byte,
    // this counts as a failed read.
    GlyphFile file(Records(0x41, 3) + Records(0x44, 1).substr(0, 2 + 10));
    EXPECT_FALSE(DUnicodeCharacters::ReadGlyphFile(file.path));
    EXPECT_EQ(shell_.failures, 1);
    EXPECT_EQ(shell_.shown, (std::vector<int>{0, 1})) << "shown again after a failure";
    for (uint16_t code : {0x41, 0x42, 0x43})
        EXPECT_TRUE(DUnicodeCharacters::HasGlyph(code)) << code;
    EXPECT_FALSE(DUnicodeCharacters::HasGlyph(0x44));
}

TEST_F(GlyphStoreTest, ALaterRecordWinsAndAMissingCodeIsAFilledSquare)
{
    std::string later = Records(0x41, 1);
    // Offset 2 skips the code, so both records are for 0x41 and differ in their glyph bytes alone.
    later.replace(2, DUnicodeCharacters::kGlyphBytes, DUnicodeCharacters::kGlyphBytes, char(0x3C));
    GlyphFile file(Records(0x41, 1) + later);
    ASSERT_TRUE(DUnicodeCharacters::ReadGlyphFile(file.path));
    uint8_t glyph[DUnicodeCharacters::kGlyphBytes] = {};
    EXPECT_EQ(DUnicodeCharacters::GetGlyph(0x41, glyph), 1);
    EXPECT_EQ(std::vector<uint8_t>(glyph, glyph + 32), std::vector<uint8_t>(32, 0x3C));
    // The result is 1 for a missing code too, so it can't tell a real glyph from the filled
    // square; HasGlyph can.
    EXPECT_EQ(DUnicodeCharacters::GetGlyph(0x4E2D, glyph), 1);
    EXPECT_EQ(std::vector<uint8_t>(glyph, glyph + 32), std::vector<uint8_t>(32, 0xFF));
}

TEST_F(GlyphStoreTest, TheProgramsGlyphFileIsReadOnceEvenWhenItIsMissing)
{
    // The first lookup tries to load the file and fails; the second must not try again, which
    // leaves the count at one.
    EXPECT_FALSE(DUnicodeCharacters::HasGlyph(0x41));
    EXPECT_FALSE(DUnicodeCharacters::HasGlyph(0x42));
    EXPECT_EQ(shell_.failures, 1);
}

TEST_F(GlyphStoreTest, AProjectNeedsItsCharactersAndTheCommonOnes)
{
    EXPECT_FALSE(Store().HasUnicodeLanguage());
    Store().ComputeSize();
    EXPECT_EQ(Store().GetSize(), 0u);

    UnicodeText(u"AB");
    EXPECT_TRUE(Store().HasUnicodeLanguage());
    std::set<uint16_t> codes;
    Store().CollectCharacters(codes);
    // The 224 codes are the common ones merged with A and B. The box corner 0x2518 is among them
    // although the text doesn't contain it.
    EXPECT_EQ(codes.size(), 224u);
    EXPECT_TRUE(codes.count(0x2518));
    Store().ComputeSize();
    EXPECT_EQ(Store().GetSize(), 224u * 38u);
    // The project's size counts it.
    const int before = project_.Get()->GetSize();
    // This character is not yet in the set, so it adds one entry of 38 bytes: 224 * 38 = 8512
    // becomes 225 * 38 = 8550. The size is refreshed by ComputeSize, not by adding the text.
    project_.Get()->AddUserTextW(CStringW(u"\u4E2D"), 0);
    Store().ComputeSize();
    EXPECT_EQ(Store().GetSize(), 225u * 38u);
    EXPECT_EQ(project_.Get()->GetSize(), before + 38);
}

TEST_F(GlyphStoreTest, TheMessageSendsEachCodeInOrderWithItsGlyphInHex)
{
    GlyphFile file(Records(0x41, 2));
    shell_.folder = fs::path(file.path).parent_path().string() + "/";
    ASSERT_TRUE(DUnicodeCharacters::ReadGlyphFile(file.path));
    // The text runs from the highest code to the lowest, so ascending output can't come from the
    // text's own order.
    UnicodeText(u"\u4E2DBA");
    Model().SetEncoderClass(Terminal::ENC_TextLibraryTable, "GlyphStoreUnicodeTables");
    GlyphStoreSendingMessage message;
    ASSERT_TRUE(Store().Download(&message));
    std::string sent;
    // Frames are joined because a code or glyph may be split across two of them, where a search in
    // a single frame would miss it.
    for (const std::string& frame : message.frames)
        sent += frame;
    EXPECT_EQ(sent.front(), char(0x05));
    EXPECT_EQ(sent.back(), char(0x07));
    EXPECT_EQ(message.m_itemNumber, 225);
    // Ascending codes: the space first, the box corner and 0x4E2D last.
    const size_t space = sent.find("32");
    // Codes are sent as decimal text: 0x20 is 32, 0x41 is 65, 0x2518 is 9496 and 0x4E2D is 20013.
    const size_t a = sent.find("65");
    const size_t corner = sent.find(std::to_string(0x2518));
    const size_t middle = sent.find(std::to_string(0x4E2D));
    EXPECT_LT(space, a);
    EXPECT_LT(a, corner);
    EXPECT_LT(corner, middle);
    // 64 digits are the 32 bytes of 0xFF of a filled square, sent for codes that the two-record
    // file lacks.
    EXPECT_NE(sent.find(std::string(64, 'F')), std::string::npos);
    std::string glyphA;
    for (int i = 0; i < 32; ++i)
        glyphA += "41";
    EXPECT_NE(sent.find(glyphA), std::string::npos);
}

TEST_F(GlyphStoreTest, WithoutUnicodeTextsTheMessageIsEmptyOrNotSentAtAll)
{
    Model().SetEncoderClass(Terminal::ENC_TextLibraryTable, "GlyphStoreUnicodeTables");
    GlyphStoreSendingMessage marks;
    // The model takes Unicode texts but the project has no Unicode language, so one frame goes out
    // with the start and end marks and nothing between them.
    ASSERT_TRUE(Store().Download(&marks));
    ASSERT_EQ(marks.frames.size(), 1u);
    EXPECT_EQ(marks.frames[0], std::string("\x05\x07"));

    GlyphStoreUnicodeTables::unicode = 0;
    GlyphStoreSendingMessage none;
    // A model without Unicode support gets no frame, yet the download still counts as a success.
    EXPECT_TRUE(Store().Download(&none));
    EXPECT_TRUE(none.frames.empty());
}
