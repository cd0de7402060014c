#pragma once
// A transfer message that records every field appended to it, in order.

#include "transfer/TransferMessage.h"

#include <string>
#include <vector>

class RecordingTransferMessage : public TransferMessage {
public:
    bool AppendField(const char* text, bool separator) override
    {
        fields.emplace_back(text ? text : "");
        return TransferMessage::AppendField(text, separator);
    }

    std::vector<std::string> fields;
};
