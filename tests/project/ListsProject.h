/*
 * Builds a project whose terminal encodes time channels, data exchange and loggers as one-field
 * records, so that a test can predict what a frame holds. ListsProject first sets the static
 * switches of ListsTerminal, then registers a factory for that terminal under the test model's
 * class name, and then creates the project. The terminal's constructor reads the switches once, so
 * they must be set before a terminal is made. AcknowledgedMessage plays the answering side of a
 * download and collects the frames for inspection.
 */
#pragma once
// A project for the tests of the project's lists: the project tests' model
// with encoders for time channels, data exchange and loggers whose records
// carry one field each (the channel's text, the exchange's number, the
// logger's name), and the test driver in slot 1 ("D" registers are words,
// "M" bits are bits). Each family can be left out.

#include "encoders/TODDX.h"
#include "encoders/TOLogger.h"
#include "encoders/TOTimeChannel.h"
#include "encoders/TOTxObject.h"
#include "project/DDriverDataExchange.h"
#include "project/DLogger.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTimeChannel.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"

#include <memory>
#include <string>
#include <vector>

struct TimeChannelRecord : TOTimeChannel {
    using TOTimeChannel::TOTimeChannel;
    int Write(TransferMessage* m, DBase* o) override
    {
        return m->WriteString(static_cast<DTimeChannel*>(o)->m_Text.GetText());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        CString text;
        // The channel's text is replaced after a successful read; on failure it stays as it was.
        if (!m->ReadString(text))
            return 0;
        static_cast<DTimeChannel*>(o)->m_Text.SetText(text, 1);
        return 1;
    }
};

struct ExchangeRecord : TODDX {
    using TODDX::TODDX;
    int Write(TransferMessage* m, DBase* o) override
    {
        return m->WriteInt(static_cast<DDriverDataExchange*>(o)->m_ChannelNumber.GetValue());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* exchange = static_cast<DDriverDataExchange*>(o);
        // The record carries the number alone, so the other fields get the encoder's defaults
        // first. They keep these even when the read below fails.
        SetDefaults(exchange);
        int32_t number = 0;
        if (!m->ReadInt(number))
            return 0;
        exchange->m_ChannelNumber.SetValue(number);
        return 1;
    }
};

struct LoggerRecord : TOLogger {
    using TOLogger::TOLogger;
    int Write(TransferMessage* m, DBase* o) override
    {
        return m->WriteString(static_cast<DLogger*>(o)->m_Name.GetString());
    }
    int Read(TransferMessage* m, DBase* o) override
    {
        auto* logger = static_cast<DLogger*>(o);
        SetDefaults(logger);
        CString name;
        if (!m->ReadString(name))
            return 0;
        logger->m_Name.SetText(name);
        return 1;
    }
};

class ListsTerminal : public ProjectTestTerminal {
public:
    static inline bool timeChannels = true;
    static inline bool exchange = true;
    static inline bool loggers = true;

    ListsTerminal() : ProjectTestTerminal(27)
    {
        // The factories are registered whatever the switches say. A family is left out by not
        // naming its encoder class further down.
        RegisterEncoderFactory("TestTimeChannel", [](Terminal* t) -> TObject* { return new TimeChannelRecord(t); });
        RegisterEncoderFactory("TestDDX", [](Terminal* t) -> TObject* { return new ExchangeRecord(t); });
        RegisterEncoderFactory("TestLogger", [](Terminal* t) -> TObject* { return new LoggerRecord(t); });
        if (timeChannels)
            SetEncoderClass(ENC_TimeChannel, "TestTimeChannel");
        if (exchange)
            SetEncoderClass(ENC_DDX, "TestDDX");
        if (loggers)
            SetEncoderClass(ENC_Logger, "TestLogger");
    }
};

// The project, current for the lifetime of this object.
class ListsProject {
public:
    explicit ListsProject(bool withEncoders = true)
    {
        // One argument drives the three switches. They are static, so the values stay in force for
        // terminals made later, until another ListsProject sets them.
        ListsTerminal::timeChannels = ListsTerminal::exchange = ListsTerminal::loggers = withEncoders;
        TerminalRegistry::RegisterModelClass(
            TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
            []() -> std::unique_ptr<Terminal> { return std::make_unique<ListsTerminal>(); });
        m_project = m_env.NewProject();
        m_project->CreateContents(1);
    }
    ~ListsProject()
    {
        // The current project must be cleared before the object is destroyed, or the global would
        // point to a deleted project.
        SetCurrentProject(nullptr);
        m_project.reset();
    }
    ListsProject(const ListsProject&) = delete;
    ListsProject& operator=(const ListsProject&) = delete;

    DProject* operator->() const { return m_project.get(); }
    DProject* Get() const { return m_project.get(); }

private:
    TestProjectEnvironment m_env;
    std::unique_ptr<DProject> m_project;
};

// A message whose frames the terminal acknowledges; it keeps each frame's
// data.
struct AcknowledgedMessage : RecordingTransferMessage {
    int SendAndWait() override
    {
        // The text is copied at each send, because a list sends its frames one after another
        // through this same message.
        frames.push_back(SentText(*this));
        // The acknowledgement goes into the received frame as well as into the return value, so
        // code that looks at either finds the same answer.
        ReceivedFrame().command = TC_ACK;
        return TR_ACK;
    }
    std::vector<std::string> frames;
};
