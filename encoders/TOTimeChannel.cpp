/*
 * Turns a time channel into the fields of its transfer message and back, checks it before use and
 * works out its size for the models that count by content. Writing and reading walk the same field
 * order, so a change to one needs the same change in the other. Both ask GetIntervalCount how many
 * intervals travel, while the defaults, the checks and the size go through every interval the
 * channel holds. Day 0 and an empty time stand for "not set" throughout, and the conversions keep
 * them apart from Sunday and midnight.
 */
#include "encoders/TOTimeChannel.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/TOTxObject.h"
#include "platform/base/CLocale.h"
#include "project/DTimeChannel.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdlib>

template class RecordOf<DTimeChannel>;

namespace {

constexpr int kTimeChannelCommand = 16; // "TO"
constexpr int kStateTimeChannels = 9;
constexpr int kStateReceiveFailed = 41;

// Hours and minutes of an HHMM text; an empty time is 0 and 0.
int hoursOf(const CString& time) { return time.IsEmpty() ? 0 : std::atoi(time.Left(2).c_str()); }
// Minutes begin at the third character, so "0730" gives 30 and a text of one or two characters
// gives 0.
int minutesOf(const CString& time) { return time.GetLength() < 3 ? 0 : std::atoi(time.Mid(2).c_str()); }

// A time made of two received fields: the lowest two decimal digits of
// each number; empty when both fields are.
CString timeOf(const CString& hours, const CString& minutes)
{
    // Without this case a missing time would become "0000", and CheckInterval would no longer see
    // an unused interval as empty.
    if (hours.IsEmpty() && minutes.IsEmpty())
        return "";
    // Cutting to two digits keeps the result at four characters: "7" and "5" give "0705", and an
    // hour field of "123" gives 23. If just one field is empty it counts as 0.
    const long h = std::labs(std::atol(hours.c_str())) % 100, m = std::labs(std::atol(minutes.c_str())) % 100;
    return CString(CFormat("%02ld%02ld", h, m).c_str());
}

} // namespace

int TOTimeChannel::DayToCode(int day) { return day >= 1 && day <= 6 ? day : 0; }

// Code 0 comes back as day 7, the reverse of DayToCode, which sends 7 as 0. An empty field must
// therefore be caught before this call, or it would turn into Sunday.
int TOTimeChannel::CodeToDay(int code) { return code >= 1 && code <= 6 ? code : 7; }

// The loops over m_Interval index with this count, so the clamp keeps them inside the array
// whatever the terminal reports. With no terminal or no time-channel function, the full number of
// intervals is used.
int TOTimeChannel::GetIntervalCount()
{
    Terminal* t = GetTerminal();
    TTimeChFunction* function = t ? t->GetTimeChannelFunction() : nullptr;
    const int count = function ? function->GetValue() : DTimeChannel::kIntervals;
    return std::clamp(count, 0, int(DTimeChannel::kIntervals));
}

int TOTimeChannel::WriteObject(TransferMessage* message, DTimeChannel& channel)
{
    message->BeginMessage(kTimeChannelCommand);
    if (!WriteFields(message, &channel))
        return 0;
    return message->Flush(uint32_t(GetSize(&channel)), false) ? 1 : 0;
}

int TOTimeChannel::ReadObject(TransferMessage* message, DTimeChannel& channel)
{
    message->m_state = kStateTimeChannels;
    if (!ReadFields(message, &channel)) {
        message->m_state = kStateReceiveFailed;
        return 0;
    }
    // Counted after the fields are stored, because on some models GetSize depends on what the
    // channel now holds. A failed read adds nothing.
    message->m_bytesReceived += uint32_t(GetSize(&channel));
    return 1;
}

int TOTimeChannel::WriteFields(TransferMessage* message, DTimeChannel* channel)
{
    const CString text = SendsDownloadText() ? channel->m_Text.GetIndexText() : channel->m_Text.GetText();
    if (!message->WriteString(IOAddressToText(channel->m_IO).c_str()) ||
        !message->WriteString(RecordTextOf(GetTerminal(), text).c_str()))
        return 0;
    // An unset day must go out as an empty field, since DayToCode would give it 0, the code for
    // Sunday.
    auto day = [&](int value) { return value == 0 ? message->WriteString("") : message->WriteInt(DayToCode(value)); };
    for (int i = 0; i < GetIntervalCount(); ++i) {
        const DTimeChannel::IntervalField& interval = channel->m_Interval[i];
        const int startDay = interval.m_StartDay.GetValue();
        if (!day(startDay) || !day(interval.m_EndDay.GetValue()))
            return 0;
        const CString& start = interval.m_StartTime.GetString();
        const CString& end = interval.m_EndTime.GetString();
        // The start day decides whether the times are sent: with none set, four empty fields hold
        // their places so that the next interval stays aligned. Hours go before minutes, so 0730
        // to 1615 is sent as 7, 16, 30, 15.
        const bool written = startDay != 0 ? message->WriteUInt(uint32_t(hoursOf(start))) &&
                                                 message->WriteUInt(uint32_t(hoursOf(end))) &&
                                                 message->WriteUInt(uint32_t(minutesOf(start))) &&
                                                 message->WriteUInt(uint32_t(minutesOf(end)))
                                           : message->WriteString("") && message->WriteString("") &&
                                                 message->WriteString("") && message->WriteString("");
        if (!written)
            return 0;
    }
    return 1;
}

int TOTimeChannel::ReadFields(TransferMessage* message, DTimeChannel* channel)
{
    CString address;
    // A record that holds not even its first field is no channel.
    if (!message->ReadString(address))
        return 0;
    CString ignored;
    channel->m_IO.AssignText(ignored, TextToIOAddress(address.c_str()).c_str());
    CString text;
    // From here on the results of the reads are not looked at; only a missing address field makes
    // the method return 0.
    message->ReadString(text);
    if (SendsDownloadText())
        channel->m_Text.ParseIndexText(text.c_str());
    else
        channel->m_Text.SetText(text, 1);
    auto day = [&]() {
        CString field;
        message->ReadString(field);
        return field.IsEmpty() ? 0 : CodeToDay(std::atoi(field.c_str()));
    };
    for (int i = 0; i < GetIntervalCount(); ++i) {
        DTimeChannel::IntervalField& interval = channel->m_Interval[i];
        // The two days are read in separate statements because each call takes the next field of
        // the message, so their order matters.
        interval.m_StartDay.SetValue(day());
        interval.m_EndDay.SetValue(day());
        CString startHour, endHour, startMinute, endMinute;
        message->ReadString(startHour);
        message->ReadString(endHour);
        message->ReadString(startMinute);
        message->ReadString(endMinute);
        interval.m_StartTime.SetTime(timeOf(startHour, startMinute).c_str());
        interval.m_EndTime.SetTime(timeOf(endHour, endMinute).c_str());
    }
    return 1;
}

void TOTimeChannel::SetDefaults(DTimeChannel* channel)
{
    if (!channel)
        return;
    channel->m_IO.SetAddress("");
    channel->m_IO.SetName("");
    channel->m_Text.ParseIndexText("");
    for (DTimeChannel::IntervalField& interval : channel->m_Interval)
        interval.Clear();
}

// Checks in a different order from the record: the text comes before the address. The scan stops
// at the first error, and a null channel passes with no field reported.
int TOTimeChannel::Verify(DTimeChannel* channel, const DDataField*& offending)
{
    offending = nullptr;
    if (!channel)
        return 0;
    if (int code = CheckText(channel->m_Text); IsCheckError(code)) {
        offending = &channel->m_Text;
        return code;
    }
    // The address is checked only where the model uses that field, so a leftover address elsewhere
    // raises no error.
    if (IsFieldApplicable(&channel->m_IO))
        if (int code = CheckIO(channel->m_IO); IsCheckError(code)) {
            offending = &channel->m_IO;
            return code;
        }
    for (DTimeChannel::IntervalField& interval : channel->m_Interval) {
        const int code = CheckInterval(interval.m_StartDay.GetValue(), interval.m_EndDay.GetValue(),
                                       interval.m_StartTime.GetString(), interval.m_EndTime.GetString());
        if (IsCheckError(code)) {
            // The whole interval is reported, as CheckInterval does not tell which of its four
            // values failed.
            offending = &interval;
            return code;
        }
    }
    return 0;
}

int TOTimeChannel::CheckText(const DMultiLangString& text)
{
    if (text.GetTextLength() > GetMaxTextLength())
        return kErrStringTooLong;
    const CString& value = text.GetText();
    if (value.IsEmpty())
        return kErrMustNotBeBlank;
    return ValidateString(value, &IsPrintable) ? 0 : kErrInvalidCharacter;
}

int TOTimeChannel::CheckIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOTimeChannel::CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime)
{
    if (startDay == 0 && endDay == 0 && startTime.IsEmpty() && endTime.IsEmpty())
        return 0;
    // An end day of 0 is accepted as long as the start day and both times are given.
    if (startDay == 0 || startTime.IsEmpty() || endTime.IsEmpty())
        return kErrInvalidInterval;
    // The HHMM text is compared as one number, so "2359" passes and "2400" fails. Start and end
    // are not compared with each other.
    if (std::atoi(startTime) >= 2400 || std::atoi(endTime) >= 2400)
        return kErrInvalidInterval;
    return 0;
}

int TOTimeChannel_90_11::CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime)
{
    if (startDay == 0 && endDay == 0 && startTime.IsEmpty() && endTime.IsEmpty())
        return 0;
    if (startDay == 0 || startTime.IsEmpty() || endTime.IsEmpty())
        return kErrInvalidInterval;
    // Only the end limit differs from the base check: 0800 to 2400 passes, while a start of 2400
    // or an end of 2401 fails.
    return std::atoi(startTime) > 2399 || std::atoi(endTime) > 2400 ? kErrInvalidInterval : 0;
}

int TOTimeChannel_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    // An object that is no time channel keeps this 1 and gets just the overheads added below.
    int size = 1;
    if (const auto* channel = dynamic_cast<const DTimeChannel*>(object)) {
        // A set text replaces the starting 1 rather than adding to it.
        if (!channel->m_Text.GetIndexText().IsEmpty())
            size = 83;
        if (!channel->m_IO.IsEmpty())
            size += t->GetIORefSize() + 1;
        // Each flag covers all intervals together, so a second interval with a start day costs
        // nothing more. A time part of 0 counts like an unset one.
        bool startDay = false, endDay = false, startHour = false, startMinute = false, endHour = false,
             endMinute = false;
        for (const DTimeChannel::IntervalField& interval : channel->m_Interval) {
            startDay = startDay || interval.m_StartDay.GetValue() != 0;
            endDay = endDay || interval.m_EndDay.GetValue() != 0;
            startHour = startHour || hoursOf(interval.m_StartTime.GetString()) != 0;
            startMinute = startMinute || minutesOf(interval.m_StartTime.GetString()) != 0;
            endHour = endHour || hoursOf(interval.m_EndTime.GetString()) != 0;
            endMinute = endMinute || minutesOf(interval.m_EndTime.GetString()) != 0;
        }
        size += (startDay ? 5 : 0) + (endDay ? 5 : 0);
        // A text, no address, days 1 to 5 and 0730 to 1600 give 83 + 10 + 27 = 120, because the
        // end minute is 0; the overheads and the final 1 come on top.
        size += 9 * ((startHour ? 1 : 0) + (startMinute ? 1 : 0) + (endHour ? 1 : 0) + (endMinute ? 1 : 0));
    }
    return size + t->GetObjectOverheadA() + t->GetObjectOverheadB() + 1;
}
