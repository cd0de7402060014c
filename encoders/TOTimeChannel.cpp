#include "encoders/TOTimeChannel.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DMultiLangString.h"
#include "project/DTimeChannel.h"

#include <cstdlib>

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

int TOTimeChannel::Verify(DTimeChannel* channel, const DDataField*& offending)
{
    offending = nullptr;
    if (!channel)
        return 0;
    if (int code = CheckText(channel->m_Text); IsCheckError(code)) {
        offending = &channel->m_Text;
        return code;
    }
    if (IsFieldApplicable(&channel->m_IO))
        if (int code = CheckIO(channel->m_IO); IsCheckError(code)) {
            offending = &channel->m_IO;
            return code;
        }
    for (DTimeChannel::IntervalField& interval : channel->m_Interval) {
        const int code = CheckInterval(interval.m_StartDay.GetValue(), interval.m_EndDay.GetValue(),
                                       interval.m_StartTime.GetString(), interval.m_EndTime.GetString());
        if (IsCheckError(code)) {
            offending = &interval;
            return code;
        }
    }
    return 0;
}

int TOTimeChannel::CheckText(const DMultiLangString& text)
{
    if (text.GetTextLength() > GetMaxTextLength())
        return 1015;
    const CString& value = text.GetText();
    if (value.IsEmpty())
        return 1039;
    return ValidateString(value, &IsPrintable) ? 0 : 1043;
}

int TOTimeChannel::CheckIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOTimeChannel::CheckInterval(int startDay, int endDay, const CString& startTime, const CString& endTime)
{
    if (startDay == 0 && endDay == 0 && startTime.IsEmpty() && endTime.IsEmpty())
        return 0;
    if (startDay == 0 || startTime.IsEmpty() || endTime.IsEmpty())
        return 1047;
    if (std::atoi(startTime) >= 2400 || std::atoi(endTime) >= 2400)
        return 1047;
    return 0;
}
