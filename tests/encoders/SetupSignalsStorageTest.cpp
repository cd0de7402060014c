// The system-signal, clock, data-buffer, recipe-directory and disk
// encoders: what each family offers and checks, the records of the data
// buffer and the recipe directories, and which encoder each model hands
// out.

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOBlock.h"
#include "encoders/TOKeyModels.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupSignals.h"
#include "encoders/TOSetupStorage.h"
#include "project/DProject.h"
#include "project/DSetupClock.h"
#include "project/DSetupDisk.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSetupSerialServices.h"
#include "project/DSetupSystemSignals.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/VoxModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/SectionText.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

// A project on the test terminal (40 display columns) with the test
// driver: "D100" is a word, "M5" a bit.
class SetupFamilies : public ::testing::Test {
protected:
    // The project comes first, because the terminal fetched next is whatever GetTerminal then
    // answers, and the cast relies on the environment having put a TestTerminal there. If the
    // project fails, the ASSERT ends SetUp and gtest does not run the test body, so terminal_ is
    // not used while null.
    void SetUp() override
    {
        project_ = env_.NewProject();
        ASSERT_TRUE(project_);
        terminal_ = static_cast<TestTerminal*>(GetTerminal());
        terminal_->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, 16, 0, 0));
    }
    template <class T>
    std::unique_ptr<T> Make(const char* className)
    {
        // The factory hands back a plain TObject, which the casts turn into the type the caller
        // asked for. A missing or differently typed encoder is recorded as a failure and comes
        // back as an empty pointer, so the tests follow each call with an ASSERT before they
        // dereference it.
        TObject* made = CreateEncoderByClassName(className, terminal_);
        EXPECT_NE(dynamic_cast<T*>(made), nullptr) << className;
        return std::unique_ptr<T>(dynamic_cast<T*>(made));
    }
    static DIOValue Address(const char* text)
    {
        // Builds an address value from text alone. AssignText also wants a CString as its first
        // argument, whose content plays no part in these tests. An empty text gives the empty
        // address that the buzzer test uses.
        DIOValue io;
        CString ignored;
        io.AssignText(ignored, text);
        return io;
    }

    // Members are destroyed in reverse order, so the project goes before the environment that made
    // it. terminal_ is a borrowed pointer: SetUp fills it in and nothing here deletes it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    TestTerminal* terminal_ = nullptr;
};

// The signals an encoder offers, by keyword.
std::string Offered(TOSetupSystemSignals& signals)
{
    // The position in this table is the numeric value of the Signal constant. A signal added to
    // the enumeration needs its name at the same place here, and the table must hold at least
    // SIGNAL_COUNT names, as the loop below indexes it without another check.
    static const char* const names[] = {
        "Display",  "NewDisplay", "Printer",    "Beep",          "VFLum",         "NoProtCtrl",
        "Reverse",  "Backlight",  "CursorCtrl", "RecipeCtrl",    "CurrentRecipe", "LibraryIndex",
        "Commands", "CursorMove", "RecipeDir",  "PrinterStatus", "DimBackLight",
    };
    std::string out;
    // The words come out in the order of the enumeration, parted by one space and with none in
    // front of the first. The expected texts below have to keep that order, whatever order an
    // encoder tests its signals in.
    for (int s = 0; s < TOSetupSystemSignals::SIGNAL_COUNT; ++s)
        if (signals.HasSignal(TOSetupSystemSignals::Signal(s)))
            out += std::string(out.empty() ? "" : " ") + names[s];
    return out;
}

} // namespace

// ----- system signals

TEST_F(SetupFamilies, EachSystemSignalFamilyOffersItsOwnSignals)
{
    // The whole text is compared, so a signal too many fails a row just as a missing one does. No
    // family in the table offers Printer or VFLum, which is why neither word occurs in the
    // expected texts.
    const struct {
        const char* className;
        const char* offered;
    } cases[] = {
        {"TOSetupSystemSignals_K700", "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl Commands"},
        {"TOSetupSystemSignals_K700_110",
         "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl RecipeCtrl Commands"},
        {"TOSetupSystemSignals_K700_200",
         "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl RecipeCtrl CurrentRecipe Commands"},
        {"TOSetupSystemSignals_TALVEN30",
         "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl RecipeCtrl CurrentRecipe LibraryIndex Commands"},
        {"TOSetupSystemSignals_K200", "Display NewDisplay NoProtCtrl Backlight RecipeCtrl CurrentRecipe Commands"},
        {"TOSetupSystemSignals_TALVEN20",
         "Display NewDisplay NoProtCtrl Backlight RecipeCtrl CurrentRecipe LibraryIndex Commands"},
        {"TOSetupSystemSignals_K50", "Display NewDisplay NoProtCtrl Backlight Commands"},
        {"TOSetupSystemSignals_K600", "Display NewDisplay Beep NoProtCtrl Reverse Backlight CursorCtrl RecipeCtrl "
                                      "CurrentRecipe LibraryIndex Commands"},
        {"TOSetupSystemSignals_K600_600", "Display NewDisplay Beep NoProtCtrl Reverse Backlight CursorCtrl RecipeCtrl "
                                          "CurrentRecipe LibraryIndex Commands CursorMove RecipeDir PrinterStatus"},
        {"TOSetupSystemSignals_K700_600", "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl RecipeCtrl "
                                          "CurrentRecipe LibraryIndex Commands CursorMove RecipeDir PrinterStatus"},
        {"TOSetupSystemSignals_TALVEN41", "Display NewDisplay Beep NoProtCtrl Backlight CursorCtrl RecipeCtrl "
                                          "CurrentRecipe LibraryIndex Commands CursorMove RecipeDir PrinterStatus "
                                          "DimBackLight"},
        {"TOSetupSystemSignals_K200_600", "Display NewDisplay NoProtCtrl Backlight RecipeCtrl CurrentRecipe "
                                          "LibraryIndex Commands RecipeDir PrinterStatus"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh encoder on the same test terminal. No touch-key encoder has been
        // set yet, so the families that know CursorMove still list it here.
        auto signals = Make<TOSetupSystemSignals>(c.className);
        ASSERT_TRUE(signals);
        EXPECT_EQ(Offered(*signals), c.offered) << c.className;
    }

    // The cursor move register is offered only without a touch screen (a
    // model has one when its touch-key slot holds an encoder).
    auto k700 = Make<TOSetupSystemSignals>("TOSetupSystemSignals_K700_600");
    ASSERT_TRUE(k700);
    // Any class name will do for the slot, since only its being filled counts. The encoder under
    // test was made before this line and still changes its answer, so HasSignal looks at the
    // terminal when it is called and not when the encoder is built.
    terminal_->SetEncoderClass(Terminal::ENC_GrTouchKey, "TOSetupDisk");
    ASSERT_TRUE(terminal_->HasTouchScreen());
    EXPECT_FALSE(k700->HasSignal(TOSetupSystemSignals::IOCursorMove));
    // The touch screen takes away the cursor move register without taking the printer status
    // along, although the same families brought in both.
    EXPECT_TRUE(k700->HasSignal(TOSetupSystemSignals::IOPrinterStatus));
}

TEST_F(SetupFamilies, TheBuzzerBecomesAWordFromTheK700On)
{
    const DIOValue word = Address("D100"), bit = Address("M5");
    // The two numbers are the codes expected for a word address and for a bit address, 0 meaning
    // accepted. Each family takes exactly one of the two kinds: the older ones want M5 and refuse
    // D100, the K700 ones the other way round.
    const struct {
        const char* className;
        int word;
        int bit;
    } cases[] = {
        {"TOSetupSystemSignals", kErrIONotBit, 0},           {"TOSetupSystemSignals_10", kErrIONotBit, 0},
        {"TOSetupSystemSignals_300", kErrIONotBit, 0},       {"TOSetupSystemSignals_90", kErrIONotBit, 0},
        {"TOSetupSystemSignals_90_11", kErrIONotBit, 0},     {"TOSetupSystemSignals_K700", 0, kErrIONotWord},
        {"TOSetupSystemSignals_K700_600", 0, kErrIONotWord},
    };
    for (const auto& c : cases) {
        // One encoder answers all three questions of a row. CheckSignal is handed the address
        // directly, so no DSetupSystemSignals object is needed for this part.
        auto signals = Make<TOSetupSystemSignals>(c.className);
        ASSERT_TRUE(signals);
        EXPECT_EQ(signals->CheckSignal(TOSetupSystemSignals::IOBeep, word), c.word) << c.className;
        EXPECT_EQ(signals->CheckSignal(TOSetupSystemSignals::IOBeep, bit), c.bit) << c.className;
        // An empty address passes every check.
        EXPECT_EQ(signals->CheckSignal(TOSetupSystemSignals::IOBeep, Address("")), 0) << c.className;
    }

    // The library index is not checked without the register; the recipe
    // and cursor registers become words where the family adds them.
    auto k700 = Make<TOSetupSystemSignals>("TOSetupSystemSignals_K700");
    auto talven30 = Make<TOSetupSystemSignals>("TOSetupSystemSignals_TALVEN30");
    auto k300 = Make<TOSetupSystemSignals>("TOSetupSystemSignals_K300_600");
    ASSERT_TRUE(k700 && talven30 && k300);
    // The K700 family offers neither the library index, the recipe control nor the printer signal,
    // as its row in the test above shows. Such a signal is answered with kErrAccepted whatever the
    // address is: a bit for the first two, a word for the printer.
    EXPECT_EQ(k700->CheckSignal(TOSetupSystemSignals::IOLibraryIndex, bit), kErrAccepted);
    EXPECT_EQ(talven30->CheckSignal(TOSetupSystemSignals::IOLibraryIndex, bit), kErrIONotWord);
    EXPECT_EQ(k700->CheckSignal(TOSetupSystemSignals::IORecipeCtrl, bit), kErrAccepted);
    EXPECT_EQ(talven30->CheckSignal(TOSetupSystemSignals::IORecipeCtrl, bit), kErrIONotWord);
    EXPECT_EQ(k700->CheckSignal(TOSetupSystemSignals::IOPrinter, word), kErrAccepted);
    // The K300 family asks for a word here, just as the TALVEN30 does for its recipe registers, so
    // the bit M5 is turned down.
    EXPECT_EQ(k300->CheckSignal(TOSetupSystemSignals::IOCursorMove, bit), kErrIONotWord);

    // The check of the whole object names only the first of two faults.
    terminal_->SetEncoderClass(Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_K700");
    // The object is given no encoder of its own. It finds one through the current terminal, so the
    // slot has to be filled before Verify is called.
    DSetupSystemSignals object;
    object.m_IODisplay.SetAddress("M5");
    object.m_IONewDisplay.SetAddress("M6");
    EXPECT_FALSE(object.Verify(nullptr));
    // The offending field is compared by address, so it must be the very member of this object and
    // not merely a field with the same content. M5 and M6 are both bits where this family wants
    // words, and the display comes first.
    EXPECT_EQ(object.GetOffendingField(), &object.m_IODisplay);
    // The defaults leave the printer status and the dim backlight alone.
    object.m_IOPrinterStatus.SetAddress("D7");
    object.m_IODimBackLight.SetAddress("D8");
    object.m_IORecipeCtrl.SetAddress("D9");
    // Reset is tried with a value in five registers, two left from the check above and three set
    // just now. The display and recipe control must be emptied, the other two named in the comment
    // above must survive.
    object.Reset();
    EXPECT_EQ(std::string(object.m_IODisplay.GetAddress()), "");
    // This register is cleared although the K700 family in the slot does not offer it, so Reset
    // does not limit itself to the signals the terminal supports.
    EXPECT_EQ(std::string(object.m_IORecipeCtrl.GetAddress()), "");
    EXPECT_EQ(std::string(object.m_IOPrinterStatus.GetAddress()), "D7");
    EXPECT_EQ(std::string(object.m_IODimBackLight.GetAddress()), "D8");
}

// ----- clock

TEST_F(SetupFamilies, ClockIntervalsTravelInFiveDigits)
{
    // The encoder is looked up through this slot, so it has to be set before GetSetupEncoder is
    // called further down.
    terminal_->SetEncoderClass(Terminal::ENC_SetupClock, "TOSetupClock");
    DSetupClock clock;
    // The rows sit on both sides of each limit. 99999 is the largest number that five digits can
    // hold and passes; 100000 would need a sixth and is too large; -1 lies below the smallest
    // value, 0.
    const struct {
        int value;
        int code;
    } cases[] = {{-1, kErrValueTooSmall}, {0, 0}, {99999, 0}, {100000, kErrValueTooLarge}};
    auto* encoder = clock.GetSetupEncoder();
    ASSERT_NE(encoder, nullptr);
    for (const auto& c : cases) {
        // The value goes into the object first, because CheckField receives the field and reads
        // the value from there.
        clock.m_Interval2.SetValue(c.value);
        EXPECT_EQ(encoder->CheckField(&clock.m_Interval2), c.code) << c.value;
    }
    // Without a second controller the second interval is neither offered
    // nor checked.
    Current<VOX90_100> vox90;
    ASSERT_FALSE(vox90.Is600Generation());
    // Putting the defaults back leaves -1 in the second interval as the only value that could
    // fail. The test terminal's encoder called it too small above, yet Verify now passes, because
    // the VOX90 model has become the current one and does not support that field.
    clock.Reset();
    clock.m_Interval2.SetValue(-1);
    EXPECT_FALSE(clock.m_Interval2.IsSupportedByTerminal());
    EXPECT_FALSE(clock.m_IODump2.IsSupportedByTerminal());
    EXPECT_TRUE(clock.Verify(nullptr));
    // The first interval keeps the five-digit limit on this model, so 100000 fails. The date
    // format is changed as well, but the code and the field reported are those of the interval.
    // The -1 still standing in the second interval is passed over again.
    clock.m_Interval.SetValue(100000);
    clock.m_DateFormat.SetText("YYY-MM-DD");
    EXPECT_FALSE(clock.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrValueTooLarge);
    EXPECT_EQ(clock.GetOffendingField(), &clock.m_Interval);
}

// ----- data buffer

TEST_F(SetupFamilies, DataBufferSizeIsHalfTheProjectMemory)
{
    // Both models stay current-model guards to the end of the test, but the loop asks each one for
    // its encoder directly, so it does not matter which of them was made current last.
    Current<VOX90_100> vox90;
    Current<VOX12> vox12;
    for (Terminal* model : {static_cast<Terminal*>(&vox90), static_cast<Terminal*>(&vox12)}) {
        auto* encoder = dynamic_cast<TOSetupDataBuffert*>(model->GetSetupDataBuffertEncoder());
        ASSERT_NE(encoder, nullptr);
        const bool is12 = model == &vox12;
        // The limits are tried at the value itself and one above it. 32767 is the largest signed
        // 16-bit number; the VOX12 stops much earlier, at 4000.
        const int largest = is12 ? 4000 : 32767;
        DSetupDataBuffert buffer;
        buffer.m_Size.SetValue(largest);
        EXPECT_EQ(encoder->CheckSize(buffer.m_Size), 0) << largest;
        buffer.m_Size.SetValue(largest + 1);
        EXPECT_EQ(encoder->CheckSize(buffer.m_Size), kErrValueTooLarge) << largest;
        buffer.m_Size.SetValue(100);
        // A size of 100 needs 205 = 2 * 100 + 5. The received record of the next test follows the
        // same rule with 300, giving 605 = 2 * 300 + 5. The VOX12 adds 28 more for the same size,
        // which makes 233.
        EXPECT_EQ(encoder->GetSize(&buffer), is12 ? 233 : 205);
        buffer.m_Size.SetValue(0);
        // A buffer of size 0 costs nothing at all, not even the fixed part of the sum, and a
        // missing object is counted the same way instead of being dereferenced.
        EXPECT_EQ(encoder->GetSize(&buffer), 0);
        EXPECT_EQ(encoder->GetSize(nullptr), 0);
    }
}

TEST_F(SetupFamilies, DataBufferRecordIsSentAndAcknowledged)
{
    terminal_->SetEncoderClass(Terminal::ENC_SetupDataBuffert, "TOSetupDataBuffert");
    DSetupDataBuffert buffer;
    // This family has no read register, so the field is reported as unsupported and plays no part
    // in the checks that follow.
    EXPECT_FALSE(buffer.m_IORead.IsSupportedByTerminal());
    // A bit address as the control register is named before a size that
    // is too large.
    buffer.m_IOControl.SetAddress("M5");
    buffer.m_Size.SetValue(65000);
    EXPECT_FALSE(buffer.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrIONotWord);
    EXPECT_EQ(buffer.GetOffendingField(), &buffer.m_IOControl);
    // The faults are mended one at a time. With a word as the control register the size becomes
    // the field named, and only when both are right does Verify pass.
    buffer.m_IOControl.SetAddress("D100");
    EXPECT_FALSE(buffer.Verify(nullptr));
    EXPECT_EQ(buffer.GetOffendingField(), &buffer.m_Size);
    buffer.m_Size.SetValue(100);
    EXPECT_TRUE(buffer.Verify(nullptr));

    FakeClock clock;
    auto* encoder = buffer.GetSetupEncoder();
    ASSERT_NE(encoder, nullptr);
    for (bool acknowledged : {true, false}) {
        TransferMessage m;
        auto link = std::make_unique<TerminalPeer>(&m);
        // The message takes over the link, so the plain pointer has to be taken before the move.
        // It stays good for as long as m lives, which is one turn of the loop.
        TerminalPeer* peer = link.get();
        m.SetLink(std::move(link));
        // Without retries a single scripted reply is enough, and the record goes out once whether
        // it is accepted or refused. That is what the count of one frame below depends on.
        m.SetRetries(0);
        peer->Script({acknowledged ? TerminalPeer::Ack() : TerminalPeer::Nak()});
        EXPECT_EQ(encoder->Write(&m, &buffer), acknowledged ? 1 : 0);
        // A refused record ends the send walk, which goes by the state.
        EXPECT_EQ(m.m_state, acknowledged ? 14 : TS_ERROR);
        ASSERT_EQ(peer->Frames().size(), 1u);
        const std::string frame(peer->Frames()[0].begin(), peer->Frames()[0].end());
        EXPECT_NE(frame.find("DL"), std::string::npos) << frame;
        // The control address travels before the size, each closed by a line feed. The record read
        // back at the end of this test has the same layout.
        EXPECT_NE(frame.find("D100\n100\n"), std::string::npos) << frame;
    }
    // A record whose fields do not fit goes nowhere and fails the send.
    struct Full : TransferMessage {
        // The counter goes up before it is compared: the first field makes it 1 and is really
        // appended, the second makes it 2 and is refused. The writer thus meets a message that
        // fills up in the middle of a record.
        bool AppendField(const char* text, bool separator) override
        {
            return ++fields < 2 && TransferMessage::AppendField(text, separator);
        }
        // The stub counts the call and then claims success. If the encoder went on to send an
        // incomplete record, it would see an acknowledgement, and the count of 0 below would give
        // it away.
        int SendAndWait() override { return ++sends, TR_ACK; }
        int fields = 0, sends = 0;
    } full;
    EXPECT_EQ(encoder->Write(&full, &buffer), 0);
    EXPECT_EQ(full.m_state, TS_ERROR);
    EXPECT_EQ(full.sends, 0);

    // A received record: a missing field keeps its setting.
    DSetupDataBuffert back;
    // A different address is set beforehand, so D200 afterwards can only have come from the
    // record.
    back.m_IOControl.SetAddress("D7");
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, "D200\n300\n"));
    EXPECT_EQ(encoder->Read(&m, &back), 1);
    EXPECT_EQ(std::string(back.m_IOControl.GetAddress()), "D200");
    EXPECT_EQ(back.m_Size.GetValue(), 300);
    // Reading also enters the buffer's memory in the message's byte count: 2 * 300 + 5 = 605 for
    // the size just received.
    EXPECT_EQ(m.m_bytesSent, 605u);
    TransferMessage empty;
    ASSERT_TRUE(ReceiveText(empty, ""));
    // An empty record is no error: Read still answers 1, and the same object keeps the address and
    // size that the previous record gave it.
    EXPECT_EQ(encoder->Read(&empty, &back), 1);
    EXPECT_EQ(std::string(back.m_IOControl.GetAddress()), "D200");
    EXPECT_EQ(back.m_Size.GetValue(), 300);
}

// ----- recipe directories

TEST_F(SetupFamilies, DirectoryNamesAndTheMemoryTheyTake)
{
    terminal_->SetEncoderClass(Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K700_600");
    DSetupRecipeSignals recipes;
    EXPECT_EQ(std::string(recipes.m_Directory[0].GetString()), "DEFAULT");
    // The number of directories comes from the encoder in the slot, not from the object, which has
    // room for kDirectories of them on any model.
    EXPECT_EQ(recipes.GetMaxDirectories(), 32);
    // Eight characters are the limit, so the ninth letter of ABCDEFGHI is too much. The valid rows
    // show capitals, small letters, digits and the underscore; a space or a hyphen is refused. An
    // empty name is valid and stands for an unused directory.
    const struct {
        const char* name;
        bool valid;
        int code;
    } names[] = {
        {"ABCDEFGH", true, 0},
        {"A_1b", true, 0},
        {"", true, 0},
        {"ABCDEFGHI", false, kErrStringTooLong},
        {"A B", false, kErrInvalidCharacter},
        {"A-B", false, kErrInvalidCharacter},
    };
    for (const auto& n : names) {
        EXPECT_EQ(recipes.m_Directory[3].IsValidText(n.name) != 0, n.valid) << n.name;
        // The code is looked at only after a refusal, so the 0 in the valid rows is not compared
        // with anything.
        if (!n.valid) {
            EXPECT_EQ(GetErrorCode(), n.code) << n.name;
        }
    }
    // The sizes add up in steps: 6 without an object, 10 more for each named directory whatever
    // the length of its name, and 2 more once directories are enabled. DEFAULT gives 6 + 10 = 16,
    // the flag 18, and LAST in the final place 28.
    EXPECT_EQ(recipes.GetSetupEncoder()->GetSize(nullptr), 6);
    EXPECT_EQ(recipes.GetSetupEncoder()->GetSize(&recipes), 16);
    recipes.m_EnableDirectories.SetValue(1);
    EXPECT_EQ(recipes.GetSetupEncoder()->GetSize(&recipes), 18);
    recipes.m_Directory[31].SetText("LAST");
    EXPECT_EQ(recipes.GetSetupEncoder()->GetSize(&recipes), 28);

    // Only the first directory is checked with the whole object; a
    // recipe register is checked first and reported as 1005.
    recipes.m_Directory[5].SetText("NOT VALID");
    EXPECT_TRUE(recipes.Verify(nullptr));
    // SetText accepts the hyphen without complaint; it is Verify that finds it. The field must
    // therefore be checked before a send and cannot be assumed valid because it was set.
    recipes.m_Directory[0].SetText("A-B");
    EXPECT_FALSE(recipes.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    EXPECT_EQ(recipes.GetOffendingField(), &recipes.m_Directory[0]);

    // The project file: the flag, then 32 plain "Directory" lines, read
    // back in their order.
    for (int d = 0; d < DSetupRecipeSignals::kDirectories; ++d)
        recipes.m_Directory[d].SetText(("D" + std::to_string(d)).c_str());
    const std::string text = WrittenSection(recipes);
    size_t lines = 0;
    // The search begins with the line feed, so only lines that start with the key are counted.
    // Moving on by one character is enough to leave the current match behind. The loop above has
    // replaced the two invalid names, so each value starts with D.
    for (size_t at = text.find("\nDirectory=D"); at != std::string::npos; at = text.find("\nDirectory=D", at + 1))
        ++lines;
    EXPECT_EQ(lines, 32u) << text;
    EXPECT_NE(text.find("EnableDirectories=TRUE\nDirectory=D0\nDirectory=D1\n"), std::string::npos) << text;
    // The lines carry no number, so the place of a line is all that tells which directory it
    // belongs to. The new object starts with DEFAULT in the first place, which D0 has to replace.
    DSetupRecipeSignals back;
    ASSERT_TRUE(ReadSection(back, text));
    for (int d = 0; d < DSetupRecipeSignals::kDirectories; ++d)
        EXPECT_EQ(std::string(back.m_Directory[d].GetString()), "D" + std::to_string(d));
    EXPECT_TRUE(back.m_EnableDirectories.GetValue());
}

TEST_F(SetupFamilies, TheRecipeRecordCarriesTheModelsDirectories)
{
    Current<VOXK200_600> k200;
    DSetupRecipeSignals recipes;
    // The same kind of object as in the test above answers 8 here, because the current model is
    // another one.
    EXPECT_EQ(recipes.GetMaxDirectories(), 8);
    RecordingTransferMessage m;
    // The test opens the message itself, since Write is called directly here; the end of the test
    // goes through Download instead.
    m.BeginMessage(43);
    ASSERT_EQ(recipes.GetSetupEncoder()->Write(&m, &recipes), 1);
    // The flag comes first, then one field for each of the model's eight directories. Unused ones
    // are sent as empty fields, so DEFAULT is followed by its own line feed and seven more.
    EXPECT_EQ(SentText(m), "0\nDEFAULT\n\n\n\n\n\n\n\n");
    // Directories beyond the model's count are neither counted nor read.
    recipes.m_Directory[8].SetText("HIDDEN");
    // The size is 6 + 10 for DEFAULT, with the flag off. HIDDEN in the ninth place would have made
    // it 26 if it were counted.
    EXPECT_EQ(recipes.GetSetupEncoder()->GetSize(&recipes), 16);
    TransferMessage received;
    // The record holds the flag and two names and then ends. The places after B have nothing to
    // read: the third stays empty, and the ninth keeps its text because it lies beyond the eight.
    ASSERT_TRUE(ReceiveText(received, "1\nA\nB\n"));
    ASSERT_EQ(recipes.GetSetupEncoder()->Read(&received, &recipes), 1);
    EXPECT_TRUE(recipes.m_EnableDirectories.GetValue());
    EXPECT_EQ(std::string(recipes.m_Directory[1].GetString()), "B");
    EXPECT_EQ(std::string(recipes.m_Directory[2].GetString()), "");
    EXPECT_EQ(std::string(recipes.m_Directory[8].GetString()), "HIDDEN");

    // A record that does not fit its frame is not sent.
    struct TinyMessage : TransferMessage {
        // The record to be sent is a flag and eight names of eight letters, 2 + 8 * 9 = 74
        // characters with their line feeds, more than a frame of this format takes.
        TinyMessage() : TransferMessage(TransferFrameFormat{20, 2, '#'}) {}
    } tiny;
    for (int d = 0; d < 8; ++d)
        recipes.m_Directory[d].SetText("ABCDEFGH");
    FakeClock clock;
    auto link = std::make_unique<TerminalPeer>(&tiny);
    TerminalPeer* peer = link.get();
    tiny.SetLink(std::move(link));
    tiny.SetRetries(0);
    // The peer would acknowledge anything, so a failed download can only come from the sending
    // side. That no frame arrived shows the record was given up before sending, not cut short.
    peer->SetDefault(TerminalPeer::Ack());
    EXPECT_EQ(recipes.Download(&tiny), 0);
    EXPECT_EQ(tiny.m_state, TS_ERROR);
    EXPECT_TRUE(peer->Frames().empty());
}

TEST_F(SetupFamilies, RecipeDirectoriesReachKeysAndBlocks)
{
    // The project's parts have to exist before its recipe object can be asked for. The global
    // accessor must then answer the same object, as the functions tested below take no project.
    ASSERT_TRUE(project_->CreateContents(0));
    DSetupRecipeSignals* recipes = project_->GetSetupRecipeSignals();
    ASSERT_NE(recipes, nullptr);
    ASSERT_EQ(GetSetupRecipeSignals(), recipes);
    // Without the model's recipe encoder there are no directories.
    recipes->m_EnableDirectories.SetValue(1);
    EXPECT_EQ(RecipeDirectoriesEnabled(), 0);
    EXPECT_EQ(TOBlock(terminal_).SupportsRecipeDirectory(), 0);
    terminal_->SetEncoderClass(Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K700_600");
    // Two conditions have to hold for directories to be enabled: an encoder in the model's slot
    // and the flag in the project. The block encoder asks only for the first, so it still answers
    // 1 after the flag has been cleared.
    EXPECT_EQ(RecipeDirectoriesEnabled(), 1);
    EXPECT_EQ(TOBlock(terminal_).SupportsRecipeDirectory(), 1);
    recipes->m_EnableDirectories.SetValue(0);
    EXPECT_EQ(RecipeDirectoriesEnabled(), 0);
    EXPECT_EQ(TOBlock(terminal_).SupportsRecipeDirectory(), 1);
}

// ----- disk

TEST_F(SetupFamilies, DiskSizeLimitsOfTheK300)
{
    // The K300 accepts 128 to 2048, tried at both limits and one step outside each. The K700
    // encoder takes every size in the table.
    const struct {
        int size;
        int k300;
    } cases[] = {{127, kErrValueTooSmall}, {128, 0}, {2048, 0}, {2049, kErrValueTooLarge}};
    Current<VOXK700_100> k700;
    auto* any = dynamic_cast<TOSetupDisk*>(k700.GetSetupDiskEncoder());
    Current<VOXK300_100> k300;
    auto* limited = dynamic_cast<TOSetupDisk*>(k300.GetSetupDiskEncoder());
    ASSERT_TRUE(any && limited);
    DSetupDisk disk;
    // The default size is the smallest that the K300 accepts, so a new disk object does not fail
    // there for its size.
    EXPECT_EQ(disk.m_Size.GetValue(), 128);
    EXPECT_EQ(std::string(disk.m_Extension.GetString()), "SKV");
    EXPECT_EQ(disk.m_Separator.GetValue(), 59);
    for (const auto& c : cases) {
        disk.m_Size.SetValue(c.size);
        EXPECT_EQ(limited->CheckField(&disk.m_Size), c.k300) << c.size;
        EXPECT_EQ(any->CheckField(&disk.m_Size), 0) << c.size;
    }
    // The loop has left 2049 in the object, and the K300, made current last, is the model that
    // judges it. With the K700 as the current model this size would not be refused.
    EXPECT_FALSE(disk.Verify(nullptr));
    EXPECT_EQ(disk.GetOffendingField(), &disk.m_Size);
}

// ----- the encoders the models hand out

TEST(SetupSignalsStorageModels, EveryModelMakesTheEncodersItNames)
{
    using Accessor = TObject* (Terminal::*)();
    const Accessor accessors[] = {&Terminal::GetSetupSystemSignalsEncoder, &Terminal::GetSetupClockEncoder,
                                  &Terminal::GetSetupDataBuffertEncoder, &Terminal::GetSetupRecipeSignalsEncoder,
                                  &Terminal::GetSetupDiskEncoder};
    int models = 0;
    // The identifiers have gaps, so the loop simply tries each number below 400 and skips those
    // for which the registry makes no terminal.
    for (int id = 1; id < 400; ++id) {
        std::unique_ptr<Terminal> model = TerminalRegistry::CreateTerminal(id);
        if (!model)
            continue;
        ++models;
        // The encoder itself is not looked at, since a null can be right: some models have no disk
        // or no recipe encoder, as the table below shows. The flag must be read straight after
        // each call, because it speaks of the last encoder asked for.
        for (Accessor accessor : accessors) {
            ((*model).*accessor)();
            EXPECT_FALSE(model->WasLastEncoderMissing()) << model->GetModelName().c_str() << " " << id;
        }
    }
    // Guards against a loop that passes because the registry created no models.
    EXPECT_GT(models, 20);

    // The type of nullptr stands for no encoder in this table. Holding references is fine, because
    // type_info objects live until the program ends.
    const struct {
        std::unique_ptr<Terminal> model;
        const std::type_info& recipes;
        const std::type_info& disk;
    } cases[] = {
        {std::make_unique<VOXK200_600>(), typeid(TOSetupRecipeSignals_K100_600), typeid(nullptr)},
        {std::make_unique<VOXK700_600>(), typeid(TOSetupRecipeSignals_K700_600), typeid(nullptr)},
        {std::make_unique<VOXK300_100>(), typeid(nullptr), typeid(TOSetupDisk_K300)},
        {std::make_unique<VOXK700_100>(), typeid(nullptr), typeid(TOSetupDisk)},
        {std::make_unique<VOXK700_120z>(), typeid(nullptr), typeid(nullptr)},
    };
    for (const auto& c : cases) {
        TObject* recipes = c.model->GetSetupRecipeSignalsEncoder();
        TObject* disk = c.model->GetSetupDiskEncoder();
        // The comparison is of the exact class, so a TOSetupDisk_K300 does not pass for its base
        // TOSetupDisk. The null test has to come first, because typeid on a dereferenced null
        // pointer throws.
        EXPECT_EQ(recipes ? typeid(*recipes) : typeid(nullptr), c.recipes) << c.model->GetModelName().c_str();
        EXPECT_EQ(disk ? typeid(*disk) : typeid(nullptr), c.disk) << c.model->GetModelName().c_str();
    }
}
