// The alarm and alarm group encoders of the terminal models: the class each
// model hands out, the "AO" and "AG" messages written and read back, the
// checks by model, and the sizes in terminal memory.

#include "encoders/TOAlarm.h"
#include "encoders/TOAlarmGroup.h"

#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetServices.h"
#include "project/Globals.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/VoxModels.h"
#include "tests/support/DocumentText.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Turns a CString into a std::string, so that gtest compares and prints the text itself in the
// checks below.
std::string alarmEncoderS(const CString& text) { return std::string(text.c_str()); }

// The models the registry does not create (or a test project replaces).
std::unique_ptr<Terminal> alarmEncoderMakeUnlisted(const std::string& name)
{
    using Factory = std::unique_ptr<Terminal> (*)();
    // Built once, on the first call. Each entry is a factory rather than a ready model, so two
    // calls with the same name give two separate terminals. The key has to equal the class name,
    // because the tests use one set of names for this table and for the registry search in
    // makeModel.
    static const std::map<std::string, Factory> models = {
        {"VOX50_230", [] { return std::unique_ptr<Terminal>(new VOX50_230); }},
        {"VOX50_300", [] { return std::unique_ptr<Terminal>(new VOX50_300); }},
        {"VOX10", [] { return std::unique_ptr<Terminal>(new VOX10); }},
        {"VOX10_21X", [] { return std::unique_ptr<Terminal>(new VOX10_21X); }},
        {"VOX90_100", [] { return std::unique_ptr<Terminal>(new VOX90_100); }},
        {"VOX90_110", [] { return std::unique_ptr<Terminal>(new VOX90_110); }},
        {"VOXK700_100", [] { return std::unique_ptr<Terminal>(new VOXK700_100); }},
        {"VOXK50_100", [] { return std::unique_ptr<Terminal>(new VOXK50_100); }},
        {"VOXK700_121p", [] { return std::unique_ptr<Terminal>(new VOXK700_121p); }},
        {"TALVEN30_100", [] { return std::unique_ptr<Terminal>(new TALVEN30_100); }},
        {"TALVEN20_100", [] { return std::unique_ptr<Terminal>(new TALVEN20_100); }},
    };
    // A name that is not in the table gives null, which tells makeModel to search the registry
    // instead.
    auto it = models.find(name);
    return it == models.end() ? nullptr : it->second();
}

// Gives the name of the object's real class, not of Terminal: typeid of a reference to a
// polymorphic object looks at the object itself. A name that cannot be demangled comes back as
// "?", which equals no model name in these tests.
std::string alarmEncoderClassOf(const Terminal& t)
{
    // The demangled name is allocated with malloc, so the pointer needs std::free as its deleter;
    // delete would be undefined behaviour.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(t).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : "?";
}

// Finds a model by its class name, first in the table above and then among the registered ids. The
// table goes first so that a name listed there gives the real class even where a test project has
// put another one into the registry. Answers null when neither knows the name.
std::unique_ptr<Terminal> makeModel(const std::string& name)
{
    if (std::unique_ptr<Terminal> t = alarmEncoderMakeUnlisted(name))
        return t;
    // Makes one model per id and compares its class name. A model that does not match is destroyed
    // at the end of its round, and an id that yields no model is passed over.
    for (int id : kCreatedIds)
        if (std::unique_ptr<Terminal> t = ModelOfId(id); t && alarmEncoderClassOf(*t) == name)
            return t;
    return nullptr;
}

// A real model, the current terminal while this lives.
class AlarmEncoderModel {
public:
    // The constructor makes the model and installs it at once. A failed lookup is reported with
    // EXPECT because the ASSERT macros return from the function and do not compile in a
    // constructor; the current terminal is then null for the rest of the test.
    explicit AlarmEncoderModel(const std::string& name) : m_model(makeModel(name))
    {
        EXPECT_NE(m_model, nullptr) << name;
        // Keeps the terminal that was current before, so that scopes can follow one another or
        // nest as long as they end in reverse order.
        m_previous = SetCurrentTerminal(m_model.get());
    }
    // The body runs before m_model is destroyed, so the current terminal is switched back while
    // the model still exists and is not left pointing at a deleted one.
    ~AlarmEncoderModel() { SetCurrentTerminal(m_previous); }
    // A copy would put the previous terminal back a second time, at a moment when another model
    // may be current.
    AlarmEncoderModel(const AlarmEncoderModel&) = delete;
    AlarmEncoderModel& operator=(const AlarmEncoderModel&) = delete;
    Terminal* operator->() const { return m_model.get(); }

private:
    std::unique_ptr<Terminal> m_model;
    Terminal* m_previous = nullptr;
};

// Both helpers ask for the encoder anew on each call, so the answer follows whichever
// AlarmEncoderModel is alive. groups() can be null on models that have no alarm groups; test it
// before use where such models take part.
TOAlarm* alarms() { return GetCurrentAlarmEncoder(); }
TOAlarmGroup* groups() { return GetCurrentAlarmGroupEncoder(); }

// Frames of 128 bytes.
struct SmallFrames : VOX90_TransferMessage {
    // The small size makes a message with many text objects run over into further frames, which
    // the frame-splitting test relies on.
    SmallFrames() : VOX90_TransferMessage(128) {}
};

// A message of the current model whose frames a terminal acknowledges.
struct AlarmEncoderLink {
    // Uses the message passed in or, without one, a message made by the current terminal, so an
    // AlarmEncoderModel has to be alive first. The members are initialised in the order of their
    // declaration: owned has to stand before message, which is bound to the object it holds.
    explicit AlarmEncoderLink(std::unique_ptr<TransferMessage> own = nullptr)
        : owned(own ? std::move(own) : GetTerminal()->CreateTransferMessage()), message(*owned)
    {
        // The plain pointer is taken before the link is moved into the message. It stays for
        // reading the frames back, while the message owns the peer.
        auto link = std::make_unique<TerminalPeer>(&message);
        peer = link.get();
        message.SetLink(std::move(link));
        message.SetRetries(0);
        // Each frame is acknowledged by default, so a Download of several frames runs to its end
        // without a scripted answer for each one.
        peer->SetDefault(TerminalPeer::Ack());
    }
    // Each frame sent: its number, command and data.
    struct Frame {
        int number;
        std::string command, data;
    };
    // Takes the recorded frames apart again at fixed offsets. Only the width of the frame number
    // depends on the message, and all later offsets move with it.
    std::vector<Frame> Frames() const
    {
        // STX, number 1, frame number, command, length, data, checksum, ETX.
        const size_t w = size_t(message.GetFrameNumberWidth()), head = 1 + 2 + w + 2 + 3;
        std::vector<Frame> frames;
        for (const auto& bytes : peer->Frames()) {
            const std::string f(bytes.begin(), bytes.end());
            // With a number width of 1 the number is at offset 3, the command at 4 and 5, the
            // length at 6 to 8, and the data begins at 9. The last three bytes, checksum and ETX,
            // are cut off, so a frame of 20 bytes holds 20 - 9 - 3 = 8 data characters.
            frames.push_back({std::stoi(f.substr(3, w)), f.substr(3 + w, 2), f.substr(head, f.size() - head - 3)});
        }
        return frames;
    }
    // Declared first, so the clock exists before the message is made and is destroyed after it.
    FakeClock clock;
    std::unique_ptr<TransferMessage> owned;
    TransferMessage& message;
    TerminalPeer* peer = nullptr;
};

// Splits message data at the line feeds that end each field. Empty fields keep their place:
// "M1\n\nX" gives "M1", "" and "X", so a test can address a field by its index.
std::vector<std::string> fields(const std::string& data)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : data) {
        if (c == '\n') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Characters behind the last line feed count as one more field, for example the "\x05\x07" of
    // an alarm without text objects. Data that ends in a line feed gets no extra empty field.
    if (!field.empty())
        out.push_back(field);
    return out;
}

// Makes a frame of the terminal the received one of the message.
void receive(TransferMessage& m, const std::string& letters, const std::string& data, int number = 0)
{
    // The frame number is written in the width that this message expects; with another width the
    // parser would look for the command and the data at the wrong offsets.
    const TerminalPeer::Bytes frame = TerminalPeer::TextFrame(letters, data, number, m.GetFrameNumberWidth());
    // Strictly smaller, because the frame is followed by a terminating zero that also needs a byte
    // of the buffer.
    ASSERT_LT(frame.size(), size_t(m.GetBufferSize()));
    std::memcpy(m.ReceivedFrame().buffer, frame.data(), frame.size());
    m.ReceivedFrame().buffer[frame.size()] = 0;
    // ASSERT leaves only this helper, not the test that called it. The failure is recorded, but
    // the caller goes on.
    ASSERT_TRUE(m.ParseFrame());
}

// The alarm read from a received "AO" frame by the current model.
std::unique_ptr<DAlarm> alarmEncoderReceived(const std::string& data, int* result = nullptr)
{
    // The alarm is handed back whether or not Upload succeeded. A test that depends on success
    // passes a result pointer and checks it for 1, since a refused message would otherwise look
    // like an alarm with odd values.
    auto alarm = std::make_unique<DAlarm>();
    std::unique_ptr<TransferMessage> m = GetTerminal()->CreateTransferMessage();
    receive(*m, "AO", data);
    const int answer = alarm->Upload(m.get());
    if (result)
        *result = answer;
    return alarm;
}

// Enters the text twice, as a static string object at column 0 and as the stored m_Text, so that a
// model that sends the stored text and one that builds it from the objects both find the same
// words.
std::unique_ptr<DAlarm> alarmOn(const char* io, const char* text)
{
    auto a = std::make_unique<DAlarm>();
    SetAddress(a->m_IOActive, io);
    a->AddStaticText(text, 0, 0);
    a->m_Text.SetText(text);
    return a;
}

// The first finding of an alarm's check: "code field".
std::string finding(DAlarm& a)
{
    // Starts as null and is set by Verify through the reference. An alarm without a finding
    // therefore gives just "0", while a missing text gives "1039 Text".
    DDataField* field = nullptr;
    const int code = alarms()->Verify(&a, field);
    return std::to_string(code) + (field ? std::string(" ") + field->GetKeyword() : "");
}

// The same for a group. The current model has to have a group encoder, since groups() is used here
// without a test for null.
std::string finding(DAlarmGroup& g)
{
    DDataField* field = nullptr;
    const int code = groups()->Verify(&g, field);
    return std::to_string(code) + (field ? std::string(" ") + field->GetKeyword() : "");
}

// The static strings of an alarm as "text@column".
std::vector<std::string> strings(const DAlarm& a)
{
    // Lists the objects in the order of the container. Static strings are tested first and shown
    // with their text, while other text objects show their type number, as in "kind 62@5". Objects
    // that are neither are left out.
    std::vector<std::string> out;
    POSITION p = nullptr;
    for (DBase* o = a.GetFirst(p); o; o = a.GetNext(p))
        if (auto* string = dynamic_cast<DTxStaticString*>(o))
            out.push_back(alarmEncoderS(string->GetText()) + "@" + std::to_string(string->GetCol()));
        else if (auto* t = dynamic_cast<DTxObject*>(o))
            out.push_back("kind " + std::to_string(o->GetTypeId()) + "@" + std::to_string(t->GetCol()));
    return out;
}

} // namespace

// ===== the models

TEST(AlarmEncoderModels, EveryModelHandsOutTheClassesItNames)
{
    // One row of expected class names for a set of models; "none" is what EncoderClassOf answers
    // for a kind the model has no encoder for.
    struct Family {
        const char* alarm;
        const char* group;
        std::vector<std::string> models;
    };
    // The alarm class and the group class vary independently: TOAlarm_K700_600 alone appears with
    // four different group classes. A new model therefore has to be put in the row where both
    // names fit, not just the first.
    const Family families[] = {
        {"TOAlarm", "none", {"VOX50_230", "VOX50_300"}},
        {"TOAlarm_90", "none", {"VOX90_100", "VOX90_110"}},
        {"TOAlarm_K700", "TOAlarmGroup", {"VOXK700_100", "VOXK700_110", "VOXK700_120", "VOXK700_121p"}},
        {"TOAlarm_K700", "TOAlarmGroup_K710", {"VOXK710_110", "VOXK710_120"}},
        {"TOAlarm_K700", "TOAlarmGroup_K300", {"VOXK300_100"}},
        {"TOAlarm_K700_200", "TOAlarmGroup", {"VOXK700_200"}},
        {"TOAlarm_K700_200", "TOAlarmGroup_K710", {"VOXK710_200"}},
        {"TOAlarm_K700_200", "TOAlarmGroup_K300", {"VOXK300_110"}},
        {"TOAlarm_K900", "TOAlarmGroup", {"VOXK900_100"}},
        {"TOAlarm_K700_400", "TOAlarmGroup", {"VOXK700_400"}},
        {"TOAlarm_K700_400", "TOAlarmGroup_K710", {"VOXK710_400"}},
        {"TOAlarm_K700_400", "TOAlarmGroup_K300", {"VOXK300_400", "VOXK600_400", "TALVEN30_100"}},
        {"TOAlarm_K700_500", "TOAlarmGroup", {"VOXK700_500"}},
        {"TOAlarm_K700_500", "TOAlarmGroup_K710", {"VOXK710_500"}},
        {"TOAlarm_K700_500", "TOAlarmGroup_K300", {"VOXK300_500", "VOXK300_510", "VOXK600_500"}},
        {"TOAlarm_K700_600", "TOAlarmGroup", {"VOXK700_600", "VOXK700_610"}},
        {"TOAlarm_K700_600",
         "TOAlarmGroup_K710",
         {"VOXK710_600", "VOXK710_610", "VOXK610_600", "VOXK610_610", "VOXK610PORTRAIT_600", "VOXK610PORTRAIT_610",
          "VOXK615_600", "VOXK615_610", "VOXK615PORTRAIT_600", "VOXK615PORTRAIT_610"}},
        {"TOAlarm_K700_600",
         "TOAlarmGroup_K300",
         {"VOXK300_600", "VOXK300_610", "VOXK600_600", "VOXK600_610", "VOXK600T_600", "VOXK600T_610"}},
        {"TOAlarm_K700_600", "TOAlarmGroup_TALVEN41_420", {"VOXK410_620", "VOXK410PORTRAIT_620"}},
        {"TOAlarm_K900_400", "TOAlarmGroup", {"VOXK900_400", "VOXK900_410", "VOXK900_VT"}},
        {"TOAlarm_K900_400", "TOAlarmGroup_K910", {"VOXK910_400"}},
        {"TOAlarm_K900_500", "TOAlarmGroup", {"VOXK900_500", "VOXK900_VT_500"}},
        {"TOAlarm_K900_500", "TOAlarmGroup_K910", {"VOXK910_500"}},
        {"TOAlarm_K900_600", "TOAlarmGroup", {"VOXK900_600", "VOXK900_610", "VOXK900_VT_600", "VOXK900_VT_610"}},
        {"TOAlarm_K900_600", "TOAlarmGroup_K910", {"VOXK910_600", "VOXK910_610", "VOXK910WEMO_600", "VOXK910WEMO_610"}},
        {"TOAlarm_K200", "none", {"VOXK200_100"}},
        {"TOAlarm_TALVEN20", "none", {"TALVEN20_100"}},
        {"TOAlarm_K200_400",
         "none",
         {"VOXK200_400", "VOXK200_600", "VOXK200_620", "VOXK150_400", "VOXK150ET_410", "VOXK150ET_600"}},
        {"none", "none", {"VOXK50_100", "VOX10", "VOX10_21X"}},
    };
    for (const Family& f : families)
        for (const std::string& name : f.models) {
            // The model is only asked for its classes and is not made the current terminal.
            std::unique_ptr<Terminal> t = makeModel(name);
            ASSERT_NE(t, nullptr) << name;
            EXPECT_EQ(EncoderClassOf(*t, kKindAlarm), f.alarm) << name;
            EXPECT_EQ(EncoderClassOf(*t, kKindAlarmGroup), f.group) << name;
        }

    // The small models have alarms only while their setting says so.
    for (const char* setting : {"NO", "YES"})
        for (auto [name, key] : {std::pair{"VOXK150_600", "K150 Support Alarm"},
                                 {"VOXK100_400", "K100 Support Alarm"},
                                 {"VOXK100_600", "K100 Support Alarm"}}) {
            // Written before makeModel, and a new model is made in each round, so the model is
            // built with the setting already in place.
            WriteProfileString("General", key, setting);
            std::unique_ptr<Terminal> t = makeModel(name);
            ASSERT_NE(t, nullptr) << name;
            // strcmp gives 0 for equal strings, so a setting other than "YES" leads to "none".
            EXPECT_EQ(EncoderClassOf(*t, kKindAlarm), std::strcmp(setting, "YES") ? "none" : "TOAlarm_K200_400")
                << name << " " << setting;
        }
    // The last round leaves both keys at "YES". Emptying them keeps the setting from reaching
    // tests that run later in the same process.
    WriteProfileString("General", "K150 Support Alarm", "");
    WriteProfileString("General", "K100 Support Alarm", "");
}

// ===== the alarm message

TEST(AlarmMessages, FieldsFlagsTextAndTheMarksOfTheTextObjects)
{
    TextObjectProject project; // "M" bits and "D" words
    {
        AlarmEncoderModel model("VOXK700_100");
        AlarmEncoderLink link;
        std::unique_ptr<DAlarm> a = alarmOn("M10", "HIGH");
        ASSERT_EQ(a->Download(&link.message), 1);
        const std::vector<AlarmEncoderLink::Frame> frames = link.Frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].command, "AO");
        // The fields are the active address, the printer flag, two further flags, the acknowledge
        // address, the reset flag and the text. \x05 opens the section of the text objects and
        // \x07 closes it; a plain text has no such object, so the two stand side by side.
        EXPECT_EQ(frames[0].data, "M10\n0\n1\n1\n\n0\nHIGH\n\x05\x07");
    }
    {
        // The oldest models: "Y"/"N" in their own order, the stored text.
        AlarmEncoderModel model("VOX50_230");
        AlarmEncoderLink link;
        std::unique_ptr<DAlarm> a = alarmOn("M10", "HIGH");
        // Acknowledge off and reset on are both the reverse of a new alarm, and they differ from
        // each other, so swapped fields would show up in the message.
        a->m_Acknowledge.SetValue(0);
        a->m_AckIOReset.SetValue(1);
        ASSERT_EQ(a->Download(&link.message), 1);
        ASSERT_EQ(link.Frames().size(), 1u);
        // Here the printer and history flags come before the text, and the reset and acknowledge
        // flags follow the acknowledge address at the end: "Y" for the reset, "N" for the
        // acknowledgement.
        EXPECT_EQ(fields(link.Frames()[0].data), (std::vector<std::string>{"M10", "N", "Y", "HIGH", "", "Y", "N"}));
    }
    {
        // Without text objects, alarm messages count their frames on.
        AlarmEncoderModel model("VOXK200_100");
        // Both alarms go through the same message object; the running frame number belongs to the
        // message, so a second link would not show it.
        AlarmEncoderLink link;
        std::unique_ptr<DAlarm> first = alarmOn("M1", "ONE"), second = alarmOn("M2", "TWO");
        ASSERT_EQ(first->Download(&link.message), 1);
        ASSERT_EQ(second->Download(&link.message), 1);
        const std::vector<AlarmEncoderLink::Frame> frames = link.Frames();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1].number, frames[0].number + 1);
        // The list ends with the text. Where the text object section is sent, its two marks would
        // show up as one more field.
        EXPECT_EQ(fields(frames[1].data), (std::vector<std::string>{"M2", "0", "1", "1", "", "0", "TWO"}));
    }
}

// Fills the fields that the later models add, sends them, and reads the same data into a new
// alarm, so that writer and reader have to agree on the order.
TEST(AlarmMessages, TheLaterLayoutsAndTheirWayBack)
{
    TextObjectProject project;
    AlarmEncoderModel model("VOXK700_600");
    GetAlarmGroupContainer()->AddDefaultGroup();
    std::unique_ptr<DAlarm> a = alarmOn("D7", "LEVEL");
    a->m_BlockNo.SetValue(12);
    a->m_Printer.SetValue(1);
    a->m_AckIOReset.SetValue(1);
    SetAddress(a->m_IOAck, "M3");
    SetAddress(a->m_IORemoteAck, "M4");
    a->m_MailTo.SetText("1,2");
    a->m_Repeat.SetValue(1);
    a->m_Condition.SetValue(4);
    a->m_ConditionValue.SetText("1.5");
    AlarmEncoderLink link;
    ASSERT_EQ(a->Download(&link.message), 1);
    ASSERT_EQ(link.Frames().size(), 1u);
    const std::string data = link.Frames()[0].data;
    // The model takes its own address form: the reset folded into the
    // acknowledge signal.
    ASSERT_TRUE(model->UsesOwnIOForm());
    // Cutting at \x05 leaves the plain fields. "RM3" is the acknowledge address M3 with the reset
    // put in front as R, so the reset's own field goes out as "0". Behind the text come the block
    // number, the remote acknowledge address, the mail list, the repeat flag, and the value before
    // the condition.
    EXPECT_EQ(fields(data.substr(0, data.find('\x05'))),
              (std::vector<std::string>{"D7", "1", "1", "1", "RM3", "0", "LEVEL", "12", "M4", "1,2", "1", "1.5", "4"}));

    // Read back: a value that is no whole number stays as it was sent.
    int result = 0;
    std::unique_ptr<DAlarm> back = alarmEncoderReceived(data, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(back->Equals(a.get()), 1);
    EXPECT_EQ(alarmEncoderS(back->m_ConditionValue.GetString()), "1.5");
    // The last two fields are the value "0100" and the condition 3. A whole number is stored in
    // its plain form, so it comes back as "100", unlike the "1.5" above.
    EXPECT_EQ(
        alarmEncoderS(alarmEncoderReceived("D7\n0\n1\n1\n\n0\nX\n0\n\n\n0\n0100\n3\n")->m_ConditionValue.GetString()),
        "100");
    // No comparison: no value either.
    EXPECT_EQ(
        alarmEncoderS(alarmEncoderReceived("D7\n0\n1\n1\n\n0\nX\n0\n\n\n0\n7\n0\n")->m_ConditionValue.GetString()), "");
}

TEST(AlarmMessages, ReadingSplitsTheTextAndKeepsDefaultsOfEmptyFields)
{
    TextObjectProject project;
    {
        AlarmEncoderModel model("VOXK700_100");
        // The four empty fields behind the address keep the values of a new alarm, and the 4 in
        // the reset field counts as switched on, being stored as 1.
        std::unique_ptr<DAlarm> a = alarmEncoderReceived("M1\n\n\n\n\n4\nTemp #--- C\n");
        // The run "#---" becomes a string of its own. "Temp " fills columns 0 to 4, the
        // placeholder 5 to 8, and " C" follows at 9.
        EXPECT_EQ(strings(*a), (std::vector<std::string>{"Temp @0", "#---@5", " C@9"}));
        EXPECT_EQ(a->m_AckIOReset.GetValue(), 1);
        EXPECT_EQ(a->m_Acknowledge.GetValue(), 1);
        EXPECT_EQ(a->m_History.GetValue(), 1);
        EXPECT_EQ(a->m_Printer.GetValue(), 0);
        // A message that ends before the text holds no alarm.
        int result = 1;
        TransferMessage m;
        receive(m, "AO", "M1\n0\n");
        DAlarm short_;
        // The data has only an address and one flag. Upload answers 0 and also leaves the failure
        // in the state of the message, where the receiving side can see it.
        EXPECT_EQ(short_.Upload(&m), 0);
        EXPECT_EQ(m.m_state, TS_MEMORY_FAILED);
        (void)result;
    }
    {
        AlarmEncoderModel model("VOX50_230");
        // The letters are given in both cases, since the reader takes "y" and "Y" alike. In the
        // order of this layout they are printer on, history off, then the text, an empty address,
        // reset off and acknowledge on.
        std::unique_ptr<DAlarm> a = alarmEncoderReceived("M1\ny\nn\nHOT\n\nN\ny\n");
        EXPECT_EQ(a->m_Printer.GetValue(), 1);
        EXPECT_EQ(a->m_AckIOReset.GetValue(), 0);
        EXPECT_EQ(a->m_History.GetValue(), 0);
        EXPECT_EQ(a->m_Acknowledge.GetValue(), 1);
        EXPECT_EQ(strings(*a), (std::vector<std::string>{"HOT@0"}));
    }
}

// Sends a text with a numeric field in the middle. The text field carries only a placeholder for
// it; the object itself travels as a record behind \x05 and has to find its column again on the
// way back.
TEST(AlarmMessages, ADynamicObjectTakesThePlaceOfItsPlaceholderAndComesBack)
{
    TextObjectProject project;
    AlarmEncoderModel model("VOXK700_100");
    GetAlarmGroupContainer()->AddDefaultGroup();
    DAlarm a;
    SetAddress(a.m_IOActive, "M1");
    a.AddStaticText("Temp ", 0, 0);
    auto numeric = std::make_unique<DTxAnaNumeric>();
    numeric->SetCol(5);
    numeric->m_Positions.SetValue(4);
    SetAddress(numeric->m_IO, "D5");
    ASSERT_TRUE(a.InsertObject(std::move(numeric)));
    a.AddStaticText(" C", 9, 0);
    a.UpdateLength();
    // The stored text has to match the objects, because it is compared with the one rebuilt by the
    // reader below. 38 is also the longest text this model accepts.
    a.m_Text.SetText(a.FormatText(38).c_str());
    AlarmEncoderLink link;
    ASSERT_EQ(a.Download(&link.message), 1);
    ASSERT_EQ(link.Frames().size(), 1u);
    const std::string data = link.Frames()[0].data;
    const size_t start = data.find('\x05');
    ASSERT_NE(start, std::string::npos);
    // Index 6 is the text. The numeric has 4 positions and shows as "#" with three "-", so the
    // text has the same length as the objects it describes.
    EXPECT_EQ(fields(data.substr(0, start))[6], "Temp #--- C");
    EXPECT_EQ(data.back(), '\x07');

    std::unique_ptr<DAlarm> back = alarmEncoderReceived(data);
    // The same text without a record gives a static "#---" at column 5. Here the record puts an
    // object of kind 62 in its place, and no static string is left over beside it.
    EXPECT_EQ(strings(*back), (std::vector<std::string>{"Temp @0", "kind 62@5", " C@9"}));
    EXPECT_EQ(alarmEncoderS(back->m_Text.GetString()), alarmEncoderS(a.m_Text.GetString()));
    EXPECT_EQ(alarmEncoderS(back->FormatText(38)), alarmEncoderS(a.FormatText(38)));
    EXPECT_EQ(back->Equals(&a), 1);
}

// Uses the 128-byte frames to force a message over several frames and checks that each break falls
// between two records, not inside one.
TEST(AlarmMessages, TextObjectRecordsThatDoNotFitGoWholeIntoTheNextFrame)
{
    TextObjectProject project;
    AlarmEncoderModel model("VOXK900_100");
    GetAlarmGroupContainer()->AddDefaultGroup();
    DAlarm a;
    SetAddress(a.m_IOActive, "M1");
    // Ten objects at columns 0, 7, 14 and so on up to 63. Each is 6 positions wide, which leaves
    // one free column before the next, so none overlap.
    for (unsigned col = 0; col < 70; col += 7) {
        auto numeric = std::make_unique<DTxAnaNumeric>();
        numeric->SetCol(col);
        numeric->m_Positions.SetValue(6);
        SetAddress(numeric->m_IO, "D5");
        ASSERT_TRUE(a.InsertObject(std::move(numeric)));
        a.UpdateLength();
    }
    // The small message replaces the one the model would make; the records themselves still come
    // from the encoders of the current model.
    AlarmEncoderLink link(std::make_unique<SmallFrames>());
    ASSERT_EQ(a.Download(&link.message), 1);
    const std::vector<AlarmEncoderLink::Frame> frames = link.Frames();
    ASSERT_GE(frames.size(), 2u);
    const std::string& first = frames[0].data;
    const size_t start = first.find('\x05');
    ASSERT_NE(start, std::string::npos);
    // Every record starts with the analog numeric's record code.
    const std::vector<std::string> next = fields(frames[1].data);
    // The code is taken from the start of the second frame and then compared with the one the
    // terminal names for this kind, so a frame that began in the middle of a record would be
    // caught here.
    ASSERT_FALSE(next.empty());
    const std::string code = next[0];
    ASSERT_EQ(code, GetTerminal()->GetKindRecordCode(kKindTxAnaNumeric));
    int records = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The numbers start at 0 and run without a gap, so the order of sending can be checked
        // from the frames alone.
        EXPECT_EQ(frames[i].number, int(i));
        const std::string& d = frames[i].data;
        // A frame that goes on starts with a whole record.
        if (i > 0) {
            EXPECT_EQ(d.substr(0, code.size()), code) << i;
        }
        // In the first frame counting begins at \x05, which keeps the plain alarm fields out of
        // the count. Later frames hold records from their first byte on.
        for (size_t k = i ? 0 : start; k < d.size(); ++k)
            records += d[k] == char(link.message.GetRecordEndChar());
    }
    // One end character per inserted object: no record was lost or repeated at a frame break.
    EXPECT_EQ(records, 10);
    // The closing mark comes once all records are out, so it ends the last frame.
    EXPECT_EQ(frames.back().data.back(), '\x07');
}

// ===== sizes and checks

TEST(AlarmSizes, TheFieldsThatDifferFromANewAlarm)
{
    TextObjectProject project;
    {
        AlarmEncoderModel model("VOXK700_100");
        const int ref = model->GetIORefSize();
        // The two overheads and one more byte make 5 on this model. The ASSERT on the next line
        // pins that number down, because the other test block uses it as a plain 5.
        const int base = model->GetObjectOverheadA() + model->GetObjectOverheadB() + 1;
        ASSERT_EQ(base, 5);
        DAlarm a;
        a.AddStaticText("HIGH", 0, 0);
        // 5 + 1 + (4 + 2) = 12: the four characters of "HIGH" cost two bytes more than their
        // length.
        EXPECT_EQ(alarms()->GetSize(&a), base + 1 + (4 + 2));
        SetAddress(a.m_IOActive, "M1");
        EXPECT_EQ(alarms()->GetSize(&a), base + 1 + ref + (4 + 2));
        a.m_Acknowledge.SetValue(0);
        // Acknowledge is on in a new alarm, so switching it off makes it differ and costs one
        // byte. Leaving it alone costs nothing, as the sums above show.
        EXPECT_EQ(alarms()->GetSize(&a), base + 1 + ref + (4 + 2) + 1);
        // A missing alarm is accepted and costs the 6 bytes that remain without text, address or
        // changed fields.
        EXPECT_EQ(alarms()->GetSize(nullptr), base + 1);
    }
    {
        // Every field the model uses counts; the comparison only when set.
        AlarmEncoderModel model("VOXK700_600");
        const int ref = model->GetIORefSize();
        DAlarm a;
        // The sum is 20 plus one address reference, and it holds for an alarm in which nothing was
        // set. On the K700_100 above, the active address counted only once it was filled in.
        const int plain = 5 + 1 + 2 + 2 + 1 + ref + 8 + 1;
        EXPECT_EQ(alarms()->GetSize(&a), plain);
        a.m_Condition.SetValue(4);
        a.m_ConditionValue.SetText("100");
        // The condition and its value together add 3, giving 23 plus the reference.
        EXPECT_EQ(alarms()->GetSize(&a), plain + 3);
    }
    // The first entry spells out std::pair because it alone settles the element type; the
    // following braces are converted to it. The other loops over such lists work the same way.
    for (auto [name, size] : {std::pair{"VOX50_230", 33}, {"VOX90_100", 39}}) {
        AlarmEncoderModel model(name);
        DAlarm a;
        a.AddStaticText("ANY TEXT", 0, 0);
        EXPECT_EQ(alarms()->GetSize(&a), size) << name;
    }
}

// Runs one alarm per row through the checks of its model. Verify reports only one finding, so each
// row changes just what is needed to reach the finding it expects.
TEST(AlarmChecks, EachModelJudgesItsFields)
{
    TextObjectProject project; // "M" bits and "D" words
    using Change = void (*)(DAlarm&);
    struct Case {
        const char* model;
        const char* io;
        const char* text;
        Change change;
        const char* expected;
    };
    const Change none = [](DAlarm&) {};
    // The rows keep only the pointers from c_str(), so these two strings have to be declared
    // before the table and stay unchanged while it is used.
    const std::string t39(39, 'x'), t38(38, 'x');
    // Rows that belong together show where a limit lies: 38 characters pass on the K700_100 and 39
    // do not, while the K900_100 takes 39. "NINETEEN CHARACTERS" is itself 19 long, too much for
    // the VOX50_230 but not for the VOX90_100. A comparison value passes on the word D7 with a
    // condition, but not on the bit M7.
    const Case cases[] = {
        {"VOXK700_600", "D7", "HIGH",
         [](DAlarm& a) {
             a.m_Condition.SetValue(4);
             a.m_ConditionValue.SetText("100");
         },
         "0"},
        {"VOXK700_600", "D7", "HIGH", [](DAlarm& a) { a.m_ConditionValue.SetText("100"); }, "1039 Condition"},
        {"VOXK700_600", "M7", "HIGH", [](DAlarm& a) { a.m_ConditionValue.SetText("5"); }, "1005 ConditionValue"},
        {"VOXK700_600", "M7", "HIGH", [](DAlarm& a) { a.m_Condition.SetValue(1); }, "1005 Condition"},
        {"VOXK700_400", "D7", "HIGH", none, "1010 IOActive"},
        {"VOXK700_400", "M7", "HIGH", [](DAlarm& a) { SetAddress(a.m_IORemoteAck, "D1"); }, "1010 IORemoteAck"},
        {"VOXK700_100", "M7", t39.c_str(), none, "1015 Text"},
        {"VOXK700_100", "M7", t38.c_str(), none, "0"},
        {"VOXK900_100", "M7", t39.c_str(), none, "0"},
        {"VOXK700_100", "M7", "", none, "1039 Text"},
        {"VOXK700_100", "M7", "A\tB", none, "1043 Text"},
        {"VOX50_230", "M7", "NINETEEN CHARACTERS", none, "1015 Text"},
        {"VOX90_100", "M7", "NINETEEN CHARACTERS", none, "0"},
        {"VOXK700_100", "M7", "HIGH", [](DAlarm& a) { a.m_GroupName.SetText("Pumps", 0); }, "1065 GroupName"},
        {"VOXK700_100", "M7", "HIGH", [](DAlarm& a) { a.m_GroupName.SetText("PUMPS", 0); }, "0"},
        // Models without groups stop before the later fields.
        {"VOX90_100", "M7", "HIGH", [](DAlarm& a) { a.m_Condition.SetValue(1); }, "0"},
    };
    // Only "PUMPS" is ever added, so the row that names "Pumps" shows that the group is compared
    // with regard to case.
    DAlarmGroup pumps;
    pumps.m_GroupName.SetText("PUMPS", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.text);
        AlarmEncoderModel model(c.model);
        DAlarmGroupContainer* list = GetAlarmGroupContainer();
        // Models without groups have no group encoder, so nothing is added for them. The project
        // outlives the single rows, and FindGroup keeps a second "PUMPS" from being added for the
        // next model.
        if (groups() && !list->FindGroup("PUMPS"))
            list->AddGroupCopy(&pumps);
        std::unique_ptr<DAlarm> a = alarmOn(c.io, c.text);
        // Comes after alarmOn, so a row can overwrite what the helper has set.
        c.change(*a);
        EXPECT_EQ(finding(*a), c.expected);
    }

    // Display-wide texts on the smallest models.
    AlarmEncoderModel k200("VOXK200_100");
    ASSERT_EQ(k200->GetDisplay()->GetColumns(), 20);
    // Two less than the 20 columns of the display. The two checks below take one text just above
    // the limit and one exactly on it.
    EXPECT_EQ(alarms()->GetMaxTextLength(), 18);
    EXPECT_EQ(finding(*alarmOn("M7", std::string(19, 'x').c_str())), "1015 Text");
    EXPECT_EQ(finding(*alarmOn("M7", std::string(18, 'x').c_str())), "0");
}

// The mail list of an alarm holds numbers of addresses in the project's mail client, so the check
// depends on the network services set up here and not just on the alarm.
TEST(AlarmChecks, MailGoesOnlyToAddressesOfTheMailClient)
{
    TextObjectProject project;
    AlarmEncoderModel model("VOXK700_500");
    auto* services = GetSetup()->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES);
    ASSERT_NE(services, nullptr);
    // Reset is called only when the project has no mail client yet, and the service is looked up
    // again afterwards. The dynamic_cast passes a null on, which the ASSERT then reports.
    if (!services->FindService(kKindNetServiceSMTPClnt))
        services->Reset();
    auto* smtp = dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(kKindNetServiceSMTPClnt));
    ASSERT_NE(smtp, nullptr);
    ASSERT_TRUE(smtp->AddAddress("service@plant.example"));
    std::unique_ptr<DAlarm> a = alarmOn("M7", "HIGH");
    // One wrong entry is enough to refuse the whole list: "1,3" names an address that does not
    // exist, and "1, x" holds something that is no number. An empty list means no mail and passes.
    for (auto [list, expected] : {std::pair{"1", "0"}, {"", "0"}, {"1,3", "1075 MailTo"}, {"1, x", "1075 MailTo"}}) {
        a->m_MailTo.SetText(list);
        EXPECT_EQ(finding(*a), expected) << list;
    }
}

// ===== alarm groups

TEST(AlarmGroups, NamesLimitsAndDefaults)
{
    TextObjectProject project;
    {
        AlarmEncoderModel model("VOXK700_100");
        DAlarmGroup g;
        // The same group object is used for each name, so only the name decides. "NINECHARS" has
        // nine characters and is too long; the dot and the backslash are refused as characters
        // before any question of length arises.
        for (auto [name, expected] : {std::pair{"Pump.1", "1043 GroupName"},
                                      {"LINE_A", "0"},
                                      {"NINECHARS", "1015 GroupName"},
                                      {"A\\B", "1043 GroupName"},
                                      {"", "1039 GroupName"}}) {
            g.m_GroupName.SetText(name, 0);
            EXPECT_EQ(finding(g), expected) << name;
        }
        // The name is still the empty one from the last round, which on its own gives 1039. The
        // finding is the address instead, so the addresses are judged before the name.
        SetAddress(g.m_IOUnAck, "D1");
        EXPECT_EQ(finding(g), "1010 IOUnAck");
    }
    // The limit belongs to the exact model and not to its family: the upright K610 takes 3 groups
    // where the K610 itself takes 5.
    for (auto [name, most] : {std::pair{"VOXK610PORTRAIT_600", 3},
                              {"VOXK610_600", 5},
                              {"VOXK300_100", 4},
                              {"VOXK910_400", 11},
                              {"VOXK700_100", 16},
                              {"VOXK410PORTRAIT_620", 3}}) {
        AlarmEncoderModel model(name);
        EXPECT_EQ(groups()->GetMaxGroups(), most) << name;
    }
    {
        AlarmEncoderModel model("VOXK300_100");
        // The size below is expected for a scale of 1.0, so the scale is checked first.
        ASSERT_EQ(model->GetScale(), 1.0);
        DAlarmGroup g;
        EXPECT_EQ(groups()->GetSize(&g), 76);
    }
    {
        // The compact models' own colours.
        AlarmEncoderModel model("VOXK410_620");
        DAlarmGroup g;
        groups()->SetDefaults(&g);
        EXPECT_EQ(g.m_ActiveBgColor.GetValue(), 0);
        EXPECT_EQ(g.m_AckBgColor.GetValue(), 7);
        EXPECT_EQ(g.m_InactiveFgColor.GetValue(), 0);
        EXPECT_EQ(g.m_NormalFgColor.GetValue(), 7);
    }
}

// Monochrome models send only addresses and name, colour models put eight colours between them.
// Each form is read back by the encoder that wrote it, as the fields themselves do not say which
// form they have.
TEST(AlarmGroups, TheMessageWithAndWithoutColoursAndItsWayBack)
{
    TextObjectProject project;
    {
        AlarmEncoderModel model("VOXK300_100");
        ASSERT_FALSE(model->IsColor());
        DAlarmGroup g;
        groups()->SetDefaults(&g);
        g.m_GroupName.SetText("LINE_A", 0);
        SetAddress(g.m_IOActive, "M1");
        SetAddress(g.m_IOGrpAck, "M3");
        AlarmEncoderLink link;
        ASSERT_EQ(groups()->Write(&link.message, &g), 1);
        ASSERT_EQ(link.Frames().size(), 1u);
        EXPECT_EQ(link.Frames()[0].command, "AG");
        // Four fields in all: three addresses, of which the middle one was not set, and the name.
        EXPECT_EQ(fields(link.Frames()[0].data), (std::vector<std::string>{"M1", "", "M3", "LINE_A"}));
        std::unique_ptr<TransferMessage> m = model->CreateTransferMessage();
        receive(*m, "AG", link.Frames()[0].data);
        DAlarmGroup back;
        ASSERT_EQ(groups()->Read(m.get(), &back), 1);
        EXPECT_EQ(back.Equals(&g), 1);
        // No colour was in the message, so the reader leaves 0xFFFF in these fields instead of a
        // colour number.
        EXPECT_EQ(back.m_ActiveFgColor.GetValue(), 0xFFFF);
        EXPECT_EQ(back.m_NormalBgColor.GetValue(), 0xFFFF);
    }
    {
        AlarmEncoderModel model("VOXK700_400");
        ASSERT_TRUE(model->IsColor());
        DAlarmGroup g;
        groups()->SetDefaults(&g);
        g.m_ActiveBgColor.SetValue(2);
        AlarmEncoderLink link;
        ASSERT_EQ(groups()->Write(&link.message, &g), 1);
        // Three empty addresses, eight colours and the name. The colours go in pairs of foreground
        // and background, so the 2 set above is the second of them, right behind the 15 of the
        // active foreground.
        EXPECT_EQ(fields(link.Frames()[0].data),
                  (std::vector<std::string>{"", "", "", "15", "2", "14", "4", "14", "7", "0", "7", "DEFAULT"}));
        // Empty colours keep the model's defaults; an empty name "DEFAULT".
        std::unique_ptr<TransferMessage> m = model->CreateTransferMessage();
        // Three empty addresses and an empty foreground come before the 9, which therefore lands
        // in the active background. Six more empty colours follow before the name.
        receive(*m, "AG", "\n\n\n\n9\n\n\n\n\n\n\nPUMPS\n");
        DAlarmGroup back;
        ASSERT_EQ(groups()->Read(m.get(), &back), 1);
        EXPECT_EQ(back.m_ActiveFgColor.GetValue(), 15);
        EXPECT_EQ(back.m_ActiveBgColor.GetValue(), 9);
        EXPECT_EQ(back.m_NormalBgColor.GetValue(), 7);
        EXPECT_EQ(alarmEncoderS(back.m_GroupName.GetText()), "PUMPS");
        // A message that ends before the name holds no group.
        receive(*m, "AG", "M1\n");
        // A single address is all the data has. As with the alarms, Read answers 0 and marks the
        // message as failed.
        EXPECT_EQ(groups()->Read(m.get(), &back), 0);
        EXPECT_EQ(m->m_state, TS_MEMORY_FAILED);
    }
}

// Writing a group also sends the alarms that belong to it, behind the group's own frame. The tie
// is the name alone, compared exactly.
TEST(AlarmGroups, EachGroupTakesTheAlarmsThatNameItExactly)
{
    TextObjectProject project;
    AlarmEncoderModel model("VOXK700_100");
    DAlarmContainer* list = GetAlarmContainer();
    // Two alarms for "PUMPS", one that differs only in case, one without a group and one for a
    // group that is not written here.
    for (auto [io, group] : {std::pair{"M1", "PUMPS"}, {"M2", "Pumps"}, {"M3", ""}, {"M4", "PUMPS"}, {"M5", "OTHER"}}) {
        std::unique_ptr<DAlarm> a = alarmOn(io, "HIGH");
        a->m_GroupName.SetText(group, 0);
        // release() gives the alarm to the container; the unique_ptr no longer deletes it.
        ASSERT_TRUE(list->AddTail(a.release()));
    }
    // Writes a group of that name and answers one string per frame, its command and its first
    // field. The groups made here have no active address, so their own frame reads "AG " with
    // nothing behind the blank.
    auto sentFor = [](const char* name) {
        DAlarmGroup g;
        groups()->SetDefaults(&g);
        g.m_GroupName.SetText(name, 0);
        AlarmEncoderLink link;
        EXPECT_EQ(groups()->Write(&link.message, &g), 1);
        std::vector<std::string> out;
        for (const AlarmEncoderLink::Frame& f : link.Frames())
            out.push_back(f.command + " " + fields(f.data)[0]);
        return out;
    };
    // M2 differs in case, M3 names no group and M5 names another, so none of them is sent. The
    // alarms keep their order from the container.
    EXPECT_EQ(sentFor("PUMPS"), (std::vector<std::string>{"AG ", "AO M1", "AO M4"}));
    EXPECT_EQ(sentFor("Pumps"), (std::vector<std::string>{"AG ", "AO M2"}));

    // Received behind their group, alarms join it.
    std::unique_ptr<TransferMessage> m = model->CreateTransferMessage();
    // An alarm record has no field for the group. The name comes from the message, which is set by
    // hand here in place of a group received before.
    m->m_currentGroupName.SetText("Pumps", 0);
    receive(*m, "AO", "M2\n0\n1\n1\n\n0\nHIGH\n\x05\x07");
    DAlarm back;
    ASSERT_EQ(back.Upload(m.get()), 1);
    EXPECT_EQ(alarmEncoderS(back.m_GroupName.GetText()), "Pumps");
}

// ===== the project file

TEST(AlarmFileTest, ARealModelJudgesTheAlarmsAndKeepsTheFileAsItWas)
{
    TestProjectEnvironment env;
    // Registered before the file is loaded, so that the project makes the real class for the model
    // and not one of the test environment.
    TerminalRegistry::RegisterModelClass("VOXK700_100",
                                         []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK700_100>(); });
    ScriptedUser user;
    const std::string in = std::string(PNF_FIXTURE_DIR) + "/project/alarms.zpa";
    const std::vector<unsigned char> data = CFile::ReadAll(in.c_str());
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    // The model judges every object of the file: nothing to confirm.
    ASSERT_EQ(project->LoadFromFile(in.c_str()), 1);
    // Checked early, because the sections compared below mean little if another class had judged
    // the file.
    ASSERT_EQ(alarmEncoderClassOf(*project->GetTerminal()), "VOXK700_100");
    ASSERT_EQ(project->GetAlarmContainer()->GetCount(), 2);
    EXPECT_EQ(project->GetAlarmGroupContainer()->GetCount(), 2);
    DAlarm* first = project->GetAlarmContainer()->GetAlarmAt(0);
    EXPECT_EQ(alarmEncoderS(first->m_GroupName.GetText()), "PUMPS");
    EXPECT_EQ(EncoderClassOf(*project->GetTerminal(), kKindAlarm), "TOAlarm_K700");

    // The process id in the name keeps test runs that go on side by side from writing the same
    // file.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("pnf-real-alarms-" + std::to_string(getpid()) + ".zpa");
    ASSERT_EQ(project->SaveToFile(out.string().c_str()), PROJECT_SAVED);
    const std::vector<unsigned char> saved = CFile::ReadAll(out.string().c_str());
    // Removed as soon as it has been read, so a comparison that fails later leaves no file behind.
    std::filesystem::remove(out);
    // The model changes other parts of the file it judges; the alarm and
    // group sections go back as they were read.
    const std::string before(data.begin(), data.end()), after(saved.begin(), saved.end());
    // Answers the text from the first marker up to the second. Without the first it answers an
    // empty string; without the second, the subtraction gives a huge length and substr takes
    // everything to the end.
    auto section = [](const std::string& text, const char* from, const char* to) {
        const size_t begin = text.find(from);
        return begin == std::string::npos ? std::string() : text.substr(begin, text.find(to, begin) - begin);
    };
    for (auto [from, to] :
         {std::pair{"[[AlarmContainer]]", "[[KeyContainer]]"}, {"[[AlarmGroupContainer]]", "[[DocHeader]]"}}) {
        // Two missing sections would both be empty and compare as equal, so the section is first
        // shown to exist.
        EXPECT_FALSE(section(before, from, to).empty()) << from;
        EXPECT_EQ(section(after, from, to), section(before, from, to));
    }
    // The banner that names a group keeps every line it had; the model adds
    // its security level. (It is the last object of its block; the model
    // puts its own system blocks in place of the file's.)
    const std::string bannerBefore = section(before, "[[[[GrAlarmBanner]]]]", "\n\n        [[[");
    const std::string bannerAfter = section(after, "[[[[GrAlarmBanner]]]]", "\n\n        [[[");
    ASSERT_FALSE(bannerBefore.empty());
    std::string expected = bannerBefore;
    // The new line goes in front of "Frame=" and brings twelve blanks for the line behind it,
    // since the indentation already there now serves SecurityLevel. insert throws if "Frame=" is
    // not found, so the test cannot pass without it.
    expected.insert(expected.find("Frame="), "SecurityLevel=0\n            ");
    EXPECT_EQ(bannerAfter, expected);
}
