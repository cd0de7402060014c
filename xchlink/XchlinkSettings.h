#pragma once
// The link's own settings in the current user's settings store, below
// "Software\Ostrels\MXChange\xchlink", one key per section. Writes that
// fail are ignored.

#include "platform/base/CString.h"

CString GetXchlinkSetting(const char* section, const char* entry, const char* defaultValue = "");
int GetXchlinkSettingInt(const char* section, const char* entry, int defaultValue);
void WriteXchlinkSetting(const char* section, const char* entry, const char* value);
void WriteXchlinkSettingInt(const char* section, const char* entry, int value);
