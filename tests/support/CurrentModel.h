#pragma once
// Test doubles shared by the encoder tests: a real model made the current
// terminal for a scope, and key records a block header can carry.

#include "encoders/TObject.h"
#include "encoders/TOBlock.h"
#include "platform/base/CString.h"
#include "project/Globals.h"
#include "transfer/TransferMessage.h"

#include <string>

class DBase;
class DBlock;
class Terminal;

// A model that is the current terminal while it lives.
template <class Model>
struct Current : Model {
    Current() : previous(SetCurrentTerminal(this)) {}
    ~Current() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// Key records as "K<number>"; reading takes one such field.
struct RecordingKeys : TObject, TOKeyRecords {
    using TObject::TObject;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int WriteBlockKey(TransferMessage* message, DBlock*, int number) override
    {
        return message->WriteString(("K" + std::to_string(number)).c_str()) ? 1 : 0;
    }
    int ReadBlockKey(TransferMessage* message, DBlock*) override
    {
        CString text;
        return message->ReadString(text) && text.c_str()[0] == 'K' ? 1 : 0;
    }
};
