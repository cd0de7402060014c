#include "drivers/IONamingDrvInt.h"

#include "docmodel/TextArchive.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"

namespace {

// Driver answers are 16-bit status values: positive for yes or success.
bool Succeeded(int result) { return int16_t(result) > 0; }

} // namespace

int IONamingDrvInt::IsDriverNamingEnabled() const
{
    return m_driver && Succeeded(m_driver->ION_IsIONamingEnabled()) ? 1 : 0;
}

int IONamingDrvInt::IOToName(const char* address, CString& name)
{
    if (!IsDriverNamingEnabled() || !address || !*address)
        return 0;
    CString found;
    if (!Succeeded(m_driver->ION_IOToName(address, found)))
        return 0;
    name = found;
    return 1;
}

int IONamingDrvInt::NameToIO(const char* name, CString& address)
{
    if (!IsDriverNamingEnabled() || !name || !*name)
        return 0;
    CString found;
    if (!Succeeded(m_driver->ION_NameToIO(name, found)))
        return 0;
    address = found;
    return 1;
}

int IONamingDrvInt::IOToComment(const char* address, CString& comment)
{
    if (!IsDriverNamingEnabled() || !address || !*address)
        return 0;
    CString found;
    if (!Succeeded(m_driver->ION_IOToComment(address, found)))
        return 0;
    comment = found;
    return 1;
}

int IONamingDrvInt::HasComment(const char* address)
{
    CString comment;
    return IOToComment(address, comment) ? comment.GetLength() : 0;
}

void IONamingDrvInt::ConnectNameProvider(const char* source) { m_source = source ? source : ""; }

int IONamingDrvInt::WriteText(TextArchive& ar)
{
    (void)ar;
    return 1;
}

int IONamingDrvInt::ReadText(TextArchive& ar)
{
    int level = ar.GetLevel();
    while (!ar.IsEof() && !(ar.IsSection() && ar.GetSectionDepth() <= level))
        ar.NextLine();
    return 1;
}

void IONamingDrvInt::SerializeLink(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(HasLink() ? 1 : 0);
        return;
    }
    WORD inUse = 0;
    ar >> inUse;
    if (inUse != 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
}
