// The external key panels: their settings, the list by station, the "KE"
// message out and back, comparison, and the project file.

#include "encoders/TOKey.h"
#include "encoders/TOKkey.h"
#include "encoders/TOLED.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DLED.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A key record: number and address.
struct PanelKeyEncoder : TOKey {
    using TOKey::TOKey;
    // The order, number first and then the address as text, must match Read below, since the
    // record carries no field names.
    int Write(TransferMessage* m, DBase* o) override
    {
        auto* key = static_cast<DKey*>(o);
        return m->WriteUInt(uint32_t(key->GetNo())) && m->WriteString(key->m_IO.GetText());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* key = static_cast<DKey*>(o);
        uint32_t no = 0;
        CString text;
        // Both values are read before the key is touched, so a record that is cut short leaves the
        // key as it was.
        if (!m->ReadUInt(no) || !m->ReadString(text))
            return 0;
        // Clears whatever the record does not carry, so nothing from an earlier use of the key
        // remains.
        key->Reset();
        key->SetNo(int(no));
        SetAddress(key->m_IO, text);
        return 1;
    }
};

// An LED record: number and address.
struct PanelLEDEncoder : TOLED {
    using TOLED::TOLED;
    // Same layout as the key record, so the LED's Read has to take the number before the address.
    int Write(TransferMessage* m, DBase* o) override
    {
        auto* led = static_cast<DLED*>(o);
        return m->WriteUInt(uint32_t(led->GetNo())) && m->WriteString(led->m_IO.GetText());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* led = static_cast<DLED*>(o);
        uint32_t no = 0;
        CString text;
        if (!m->ReadUInt(no) || !m->ReadString(text))
            return 0;
        led->SetNo(int(no));
        SetAddress(led->m_IO, text);
        return 1;
    }
};

// A message that keeps every frame it sends (frame number and data) and
// acknowledges it.
struct KeyPanelSendingMessage : TransferMessage {
    // The sent data is saved first, then an acknowledgement is put in the received frame and
    // returned, so that a download goes on to its next frame without a real terminal.
    int SendAndWait() override
    {
        frames.emplace_back(SendFrame().frameNumber, SentText(*this));
        ReceivedFrame().command = TC_ACK;
        return TR_ACK;
    }
    int OnIdle() override { return 0; }
    std::vector<std::pair<int, std::string>> frames;
};

class KeyPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEncoderFactory("PanelKey", [](Terminal* t) -> TObject* { return new PanelKeyEncoder(t); });
        RegisterEncoderFactory("PanelLED", [](Terminal* t) -> TObject* { return new PanelLEDEncoder(t); });
        project_ = std::make_unique<TextObjectProject>();
        // The terminal belongs to the project, so this pointer is good only as long as project_
        // lives.
        terminal_ = static_cast<TestTerminal*>(project()->GetTerminal());
        terminal_->SetEncoderClass(Terminal::ENC_Key, "PanelKey");
        terminal_->SetEncoderClass(Terminal::ENC_LED, "PanelLED");
        // Only the key and LED records use the test encoders above; the panel itself goes through
        // TOKkey.
        terminal_->SetEncoderClass(Terminal::ENC_Kkey, "TOKkey");
    }
    DProject* project() const { return project_->Get(); }

    // Makes a panel with one key, number 3, and one LED, number 5. The addresses are arguments, so
    // two panels can differ in a single signal.
    static DKkey Panel(int station, const char* keyAddress = "M4", const char* ledAddress = "M7")
    {
        DKkey panel;
        panel.m_Station.SetValue(station);
        DKey key(3);
        SetAddress(key.m_IO, keyAddress);
        EXPECT_TRUE(panel.GetKeys()->SetKey(3, key));
        DLED led(5);
        SetAddress(led.m_IO, ledAddress);
        EXPECT_TRUE(panel.GetLEDs()->SetLED(5, led));
        return panel;
    }
    // Gives the stations in list order, duplicates included, so a test sees both the place and the
    // number of panels.
    static std::vector<int> Stations(const DKkeyContainer& panels)
    {
        std::vector<int> stations;
        POSITION p = nullptr;
        for (DBase* o = panels.GetFirst(p); o; o = panels.GetNext(p))
            stations.push_back(static_cast<DKkey*>(o)->m_Station.GetValue());
        return stations;
    }
    // Receives one sent frame under its frame number.
    static int Receive(DKkeyContainer& panels, const std::pair<int, std::string>& frame)
    {
        RecordingTransferMessage received;
        EXPECT_TRUE(ReceiveText(received, frame.second));
        received.ReceivedFrame().command = 49;
        // The frame number tells the parts of a panel apart, since all frames arrive with the same
        // command. In the round trip 0 is the settings, 1 the keys and 2 the LEDs.
        received.ReceivedFrame().frameNumber = frame.first;
        return panels.Upload(&received);
    }

    std::unique_ptr<TextObjectProject> project_;
    TestTerminal* terminal_ = nullptr;
};

} // namespace

TEST_F(KeyPanelTest, ANewPanelTakesTheModelsCountsAndChecksItsSignals)
{
    DKkey panel;
    EXPECT_EQ(panel.m_NumFKeys.GetValue(), 16);
    EXPECT_EQ(panel.m_NumLEDs.GetValue(), 16);
    EXPECT_TRUE(panel.Verify(nullptr));
    // An address of D5 is refused for the enable signal, and GetOffendingField then points to the
    // very field that failed.
    SetAddress(panel.m_IOEnable, "D5");
    EXPECT_FALSE(panel.Verify(nullptr));
    EXPECT_EQ(panel.GetOffendingField(), &panel.m_IOEnable);
    // 3 × (2 + 16 + 16) + 8 × 16 + 7, and the object overheads.
    panel.ComputeSize();
    // The sum in the comment is 102 + 128 + 7 = 237, so 4 remain for the overheads. ComputeSize
    // has to run before GetSize is asked.
    EXPECT_EQ(panel.GetSize(), 241);
}

TEST(KeyPanelModelTest, WithoutAKeyPanelEncoderAPanelIsValidButCannotBeSent)
{
    TestTerminal model;
    Terminal* previous = SetCurrentTerminal(&model);
    DKkey panel;
    // The same address makes Verify fail in the test above. Here the model has no key panel
    // encoder, so the signal is not checked.
    SetAddress(panel.m_IOEnable, "D5");
    EXPECT_TRUE(panel.Verify(nullptr));
    DKkeyContainer panels;
    panels.AddCopy(panel);
    KeyPanelSendingMessage none;
    // A list with a panel in it fails before any frame goes out, whereas an empty list has nothing
    // to send and succeeds.
    EXPECT_FALSE(panels.Download(&none));
    EXPECT_TRUE(none.frames.empty());
    EXPECT_TRUE(DKkeyContainer().Download(&none));
    // A received panel has nowhere to go.
    EXPECT_TRUE(panels.Upload(&none));
    EXPECT_EQ(panels.GetCount(), 1);
    // The model is a local variable, so the former terminal must be current again before it goes
    // out of scope.
    SetCurrentTerminal(previous);
}

TEST_F(KeyPanelTest, ResetLeavesThePanelWithEmptyLists)
{
    DKkey panel = Panel(4);
    panel.GetTextStrips()->SetStrip(1, [] {
        DTextStrip strip;
        strip.m_Text.SetText("Go");
        return strip;
    }());
    panel.Reset();
    EXPECT_EQ(panel.m_Station.GetValue(), 0);
    EXPECT_EQ(panel.GetKeys()->GetCount(), 0);
    EXPECT_EQ(panel.GetLEDs()->GetCount(), 0);
    EXPECT_EQ(panel.GetTextStrips()->GetCount(), 0);
    // Reset must leave usable lists that still have the panel as their parent, not just empty
    // ones.
    EXPECT_EQ(panel.GetKeys()->GetParent(), &panel);
}

TEST_F(KeyPanelTest, PanelsAreFoundInsertedAndDeletedByStation)
{
    DKkeyContainer panels;
    ASSERT_NE(panels.AddCopy(Panel(1)), nullptr);
    ASSERT_NE(panels.AddCopy(Panel(2)), nullptr);
    // Station 2 is already there, so the copy goes in front of it. Stations may repeat, and a
    // search returns the first match.
    DKkey* inserted = panels.InsertCopy(2, Panel(2, "M9"));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(Stations(panels), (std::vector<int>{1, 2, 2}));
    // The new one stands first of the two.
    EXPECT_EQ(panels.FindByStation(2), inserted);
    // No panel has station 7, so there is nothing to insert before and the copy goes to the end.
    ASSERT_NE(panels.InsertCopy(7, Panel(7)), nullptr);
    EXPECT_EQ(Stations(panels), (std::vector<int>{1, 2, 2, 7}));
    // Updating never adds: with no station 9 the result is null, and the lists checked later
    // contain no 9.
    EXPECT_EQ(panels.UpdateFromCopy(9, Panel(9)), nullptr);
    ASSERT_NE(panels.UpdateFromCopy(1, Panel(1, "M12")), nullptr);
    EXPECT_EQ(std::string(panels.FindByStation(1)->GetKeys()->FindKey(3)->m_IO.GetText().c_str()), "M12");
    // Removes one panel per call, so one of the two with station 2 is still there.
    EXPECT_TRUE(panels.DeleteByStation(2));
    EXPECT_EQ(Stations(panels), (std::vector<int>{1, 2, 7}));
    EXPECT_FALSE(panels.DeleteByStation(5));
}

TEST_F(KeyPanelTest, PanelsDifferingInOneLEDAreNotEqual)
{
    DKkey a = Panel(1), b = Panel(1);
    EXPECT_TRUE(a.IsEqual(&b));
    DLED led(5);
    SetAddress(led.m_IO, "M8");
    // LED 5 exists already and is replaced, which leaves the address M8 against M7 as the only
    // difference.
    ASSERT_TRUE(b.GetLEDs()->SetLED(5, led));
    EXPECT_FALSE(a.IsEqual(&b));
    DKkeyContainer left, right;
    left.AddCopy(a);
    right.AddCopy(b);
    // The difference lies two levels down, in an LED of a panel, and still has to reach the
    // comparison of the lists.
    EXPECT_FALSE(left.IsEqual(&right));
    right.DeleteAll();
    right.AddCopy(a);
    EXPECT_TRUE(left.IsEqual(&right));
}

TEST_F(KeyPanelTest, SentPanelsComeBackWithTheirKeysAndLEDs)
{
    DKkeyContainer panels;
    panels.AddCopy(Panel(2));
    KeyPanelSendingMessage message;
    ASSERT_TRUE(panels.Download(&message));
    // Settings, keys and LEDs, each in a frame of its own.
    ASSERT_EQ(message.frames.size(), 3u);
    EXPECT_EQ(message.frames[0].first, 0);
    EXPECT_EQ(message.frames[2].first, 2);

    DKkeyContainer back;
    // Keys and LEDs before any panel have nowhere to go.
    EXPECT_TRUE(Receive(back, message.frames[1]));
    EXPECT_TRUE(Receive(back, message.frames[2]));
    EXPECT_EQ(back.GetCount(), 0);
    // In the order sent, the settings frame creates the panel first, and the key and LED frames
    // then fill it.
    for (const auto& frame : message.frames)
        EXPECT_TRUE(Receive(back, frame));
    ASSERT_EQ(back.GetCount(), 1);
    DKkey* panel = back.FindByStation(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetKeys()->FindKey(3), nullptr);
    EXPECT_EQ(std::string(panel->GetKeys()->FindKey(3)->m_IO.GetText().c_str()), "M4");
    ASSERT_NE(panel->GetLEDs()->FindLED(5), nullptr);
    EXPECT_EQ(std::string(panel->GetLEDs()->FindLED(5)->m_IO.GetText().c_str()), "M7");
}

TEST_F(KeyPanelTest, APanelsListsAreSubsectionsOfItsSection)
{
    DKkey panel = Panel(6);
    DTextStrip strip;
    strip.m_Text.SetText("Start");
    ASSERT_TRUE(panel.GetTextStrips()->SetStrip(2, strip));
    const std::string written = WrittenSection(panel);
    EXPECT_TRUE(Contains(written, "Station=6\n")) << written;
    EXPECT_TRUE(Contains(written, "KeyContainer]")) << written;
    EXPECT_TRUE(Contains(written, "LEDContainer]")) << written;
    EXPECT_TRUE(Contains(written, "TextStripContainer]")) << written;
    DKkey back;
    ASSERT_TRUE(ReadSection(back, written));
    EXPECT_TRUE(back.IsEqual(&panel));
    // Writing the panel that was read back must give the same text again, which also covers
    // anything written that IsEqual might not compare.
    EXPECT_EQ(WrittenSection(back), written);
}
