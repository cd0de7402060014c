#pragma once
// One frame of a record that the terminal must acknowledge.

#include "transfer/TransferMessage.h"

#include <cstdint>

// Builds the frame, sends it and waits for the terminal's acknowledgement;
// without one the message's state says why (stopped, or failed) and the
// answer is 0.
inline int SendAcknowledged(TransferMessage* message)
{
    message->BuildFrame();
    if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().GetCommand() != TC_ACK) {
        message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
        return 0;
    }
    return 1;
}

// One record of the message type type, sent under the transfer state
// state: write puts its fields. A record cut short would be taken by the
// terminal for the whole: it is not sent at all, and the state is an
// error.
template <class Write>
int SendWholeRecord(TransferMessage* message, int state, int type, Write write)
{
    message->m_state = state;
    message->BeginMessage(type);
    if (!write()) {
        message->m_state = TS_ERROR;
        return 0;
    }
    return SendAcknowledged(message);
}

// SendWholeRecord, then size counted as sent: 1 when the record went out.
template <class Write>
int SendCountedRecord(TransferMessage* message, int state, int type, Write write, int size)
{
    if (!SendWholeRecord(message, state, type, write))
        return 0;
    message->m_bytesSent += uint32_t(size);
    return 1;
}
