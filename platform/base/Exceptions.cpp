/*
 * Turns file and archive failures into exceptions and into texts for the user. An errno value is
 * mapped to a cause, and the cause later picks a message in which the file name is filled in.
 * GetErrorMessage gives a full sentence with the name, while GetReason and DescribeOsError give a
 * short phrase without it. The throw helpers at the end pass their arguments on unchanged.
 */
#include "platform/base/Exceptions.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

// Several errno values share one cause, so the mapping cannot be undone; the original number has
// to be kept beside the cause if its exact text is wanted later, as GetReason does.
int CFileException::OsErrorToCause(int err)
{
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    // On Linux this is the same value as EAGAIN, which a non-blocking lock request gives when
    // another holder has the lock.
    case EWOULDBLOCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case EBADF:
        return invalidFile;
    default:
        return genericException;
    }
}

CString CFileException::GetErrorMessage() const
{
    // The cause is the index, so the texts must stay in the order of the cause values, and a cause
    // added after noFolder needs both a text here and a new upper bound below.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an incorrect path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An incorrect file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
        "%s is not a file: a device, pipe or socket cannot be opened.",
        "%s is a folder, not a file.",
        "%s cannot be made: its folder does not exist.",
    };
    // A cause outside the table gets the generic text instead of reading past the array.
    int i = (m_cause >= 0 && m_cause <= noFolder) ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString s;
    s.Format(texts[i], name.c_str());
    return s;
}

CString CFileException::GetReason() const
{
    // These causes say more than an errno text would, so they are answered before the OS error is
    // looked at.
    switch (m_cause) {
    case isFolder:
        return "it is a folder";
    case noFolder:
        return "its folder does not exist";
    case notAFile:
        return "it is not a file";
    default:
        break;
    }
    if (m_lOsError > 0)
        return DescribeOsError(int(m_lOsError));
    // No OS error to tell: the cause's own words, without the name.
    CFileException unnamed(m_cause, m_lOsError, "the file");
    // A text such as "Seek failed on %s." comes out as "Seek failed on the file", its full stop
    // cut so that it can stand inside a longer sentence.
    CString text = unnamed.GetErrorMessage();
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '.')
        text = text.Left(text.GetLength() - 1);
    return text;
}

CString DescribeOsError(int err)
{
    if (err == EISDIR)
        return "it is a folder";
    std::string text = std::strerror(err);
    // "No such file or directory" becomes "no such file or directory". The cast is needed because
    // tolower is undefined for negative char values.
    if (!text.empty())
        text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return CString(text.c_str());
}

CString CArchiveException::GetErrorMessage() const
{
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading %s.",
        "An attempt was made to write to %s while it was open for reading.",
        "An unexpected end of file was encountered while reading %s.",
        "An attempt was made to read from %s while it was open for writing.",
        "%s has an invalid format.",
        "%s contained an unexpected object.",
        "%s contains an incorrect schema.",
    };
    // Same scheme as for files, with badSchema as the last cause that has a text.
    int i = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString s;
    s.Format(texts[i], name.c_str());
    return s;
}

// Does not return. The cause is not derived from osError here; OsErrorToCause does that
// translation.
void AfxThrowFileException(int cause, long osError, const CString& fileName)
{
    throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const CString& fileName) { throw CArchiveException(cause, fileName); }

void AfxThrowUserException() { throw CUserException(); }
