#pragma once
// A transfer message that records every field appended to it, in order.

#include "transfer/TransferMessage.h"

#include <cstring>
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

// The data a message holds for sending.
inline std::string SentText(const TransferMessage& m)
{
    return std::string(reinterpret_cast<const char*>(m.SendFrame().data), m.GetDataLength());
}

// Makes data readable as the fields of a received message.
inline bool ReceiveText(TransferMessage& m, const std::string& data)
{
    m.BeginMessage(TC_SU);
    if (!m.AppendField(data.c_str(), false))
        return false;
    m.BuildFrame();
    const uint8_t* s = m.SendFrame().buffer;
    const int length = m.FrameLength(s);
    std::memcpy(m.ReceivedFrame().buffer, s, size_t(length));
    m.ReceivedFrame().buffer[length] = 0;
    return m.ParseFrame();
}
