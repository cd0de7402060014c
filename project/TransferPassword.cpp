#include "project/TransferPassword.h"

#include "platform/base/Profile.h"
#include "project/DProject.h"

namespace {

constexpr const char* kTransferPasswordSection = "Transfer Passwords";

CString TransferPasswordEntry(const char* host, const char* user)
{
    return CString(host ? host : "") + "|" + (user ? user : "");
}

} // namespace

CString GetStoredTransferPassword(const char* host, const char* user)
{
    return GetProfileString(kTransferPasswordSection, TransferPasswordEntry(host, user).c_str(), "");
}

void StoreTransferPassword(const char* host, const char* user, const char* password)
{
    const CString entry = TransferPasswordEntry(host, user);
    WriteProfileString(kTransferPasswordSection, entry.c_str(), password && *password ? password : nullptr);
}

int MoveTransferPasswordToStore(DProject& project)
{
    const CString password = project.m_Pwd.GetString();
    if (password.IsEmpty())
        return 0;
    StoreTransferPassword(project.m_TCPIPAdress.GetString().c_str(), project.m_Uid.GetString().c_str(),
                          password.c_str());
    project.m_Pwd.SetText("");
    return 1;
}
