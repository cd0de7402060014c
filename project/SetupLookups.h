#pragma once
// The settings of the current project's terminal setup that screen objects
// read: the clock settings (the date and time formats give the length of
// date/time objects), the length of the alarm list (an alarm banner shows
// one of its lines) and the system signal "IOLibraryIndex" (a message
// object must have a length while it is set).

#include "platform/base/CString.h"

class DIOValue;

// The number of characters of the clock settings' "DateFormat" and
// "TimeFormat" texts; false without clock settings.
bool GetClockFormatLengths(int& dateLength, int& timeLength);
// The clock settings' "DateFormat" and "TimeFormat" texts; false without
// clock settings.
bool GetDateTimeFormats(CString& dateFormat, CString& timeFormat);
// The alarm settings' "ListLength", the number of lines of the terminal's
// alarm list; false without alarm settings.
bool GetAlarmListLengthSetting(unsigned& length);
// The system signal "IOLibraryIndex"; null when the project has no system
// signals.
const DIOValue* GetLibraryIndexSignal();
