#pragma once
// The program's own version record: its two version numbers and the
// version texts that the About box, the splash window and the main
// frame's title show.

#include "platform/base/CString.h"
#include "platform/base/VersionRecord.h"

FileVersion GetProgramVersion();
// The text of a version key ("CompanyName", "FileDescription",
// "FileVersion", "InternalName", "OriginalFileName", "LegalCopyright",
// "ProductName", "ProductVersion", "DistrCompany"); empty for another key.
CString GetProgramVersionText(const char* key);
