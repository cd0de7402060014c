#pragma once
// What the records of function keys and macro steps share: the fields that
// must be there (a record that ends before one is not read, one that
// arrived empty keeps its value) and the event code and event value a key
// text carries after its address.

#include "encoders/TOKey.h"
#include "transfer/TransferMessage.h"

#include <string>

// Reads a field with read (a TransferMessage member); false when the record
// ends before it, else take gets the value unless the field arrived empty.
template <class T, class Take>
bool ReadKeptField(TransferMessage* message, bool (TransferMessage::*read)(T&), Take take)
{
    T value{};
    if (!(message->*read)(value))
        return false;
    if (!message->LastFieldEmpty())
        take(value);
    return true;
}

// The address of a received key text "address;event code[;event value]":
// the event parts go into the step's key type and event value where the
// text has them.
template <class Step>
std::string TakeEventsOfIOText(Step& step, const CString& text, bool withEventValue)
{
    const KeyFunctionNames::IOText split = KeyFunctionNames::SplitIOText(text, withEventValue);
    if (split.hasEvent)
        step.m_IOEventType.SetValue(split.keyType);
    if (split.hasEventValue)
        step.m_EventValue.SetText(split.eventValue.c_str());
    return split.address;
}
