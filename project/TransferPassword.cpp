/*
 * Looks up a saved password under a "host|user" key; null parts count as empty.
 */
#include "project/TransferPassword.h"

#include "platform/base/Profile.h"

CString GetStoredTransferPassword(const char* host, const char* user)
{
    const CString entry = CString(host ? host : "") + "|" + (user ? user : "");
    return GetProfileString("Transfer Passwords", entry.c_str(), "");
}
