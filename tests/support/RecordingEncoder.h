#pragma once
// A recording encoder for document-object tests: a test gives a test
// terminal an encoder for a family (so the kinds of that family become
// supported), scripts what the encoder answers (size, results, which
// fields the model lacks) and reads back the calls it received.

#include "encoders/TObject.h"
#include "terminals/Terminal.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TestTerminal;

struct EncoderScript {
    int size = 0; // GetSize of every object
    int writeResult = 1;
    int readResult = 1;
    std::set<std::string> unsupportedFields; // keys IsFieldApplicable refuses
    std::vector<std::string> calls;          // "Write <kind> <ObjectId>", "Read <kind>", "Size <kind>"
};

class RecordingEncoder : public TObject {
public:
    RecordingEncoder(Terminal* terminal, std::shared_ptr<EncoderScript> script)
        : TObject(terminal), m_script(std::move(script))
    {
    }

    // Appends the object's kind and ObjectId as two fields.
    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int IsFieldApplicable(const DDataField* field) override;
    int GetSize(const DBase* object) override;

    EncoderScript& Script() { return *m_script; }

private:
    std::shared_ptr<EncoderScript> m_script;
};

// Gives the terminal a recording encoder for a family slot and answers its
// script.
std::shared_ptr<EncoderScript> GiveRecordingEncoder(TestTerminal& terminal, Terminal::EncoderSlot slot);
