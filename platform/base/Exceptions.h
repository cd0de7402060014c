#pragma once
// The platform's exceptions: file failures with their cause, binary-archive
// failures, and the user exception that ends a command after the user has
// been told (the command framework catches it without a further message).

#include "platform/base/CString.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "platform exception"; }
    // The text a message box would show for this failure.
    virtual CString GetErrorMessage() const { return CString(what()); }
};

// The system's words for an OS error number, in lower case to follow a
// colon ("read-only file system", "no space left on device").
CString DescribeOsError(int err);

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // The name is a device, pipe or socket, which is not opened.
        notAFile,
        // The name is a folder where a file was meant.
        isFolder,
        // The folder a file was to be made in does not exist.
        noFolder,
    };

    CFileException(int cause = none, long osError = -1, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    // Maps an errno value to a cause.
    static int OsErrorToCause(int err);

    const char* what() const noexcept override { return "file exception"; }
    CString GetErrorMessage() const override;
    // Why, in a few words that follow a colon after the file's name: "it
    // is a folder", "its folder does not exist", or the system's words for
    // the OS error ("no space left on device").
    CString GetReason() const;

    int m_cause;
    long m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, const CString& fileName = CString())
        : m_cause(cause), m_strFileName(fileName)
    {
    }

    const char* what() const noexcept override { return "archive exception"; }
    CString GetErrorMessage() const override;

    int m_cause;
    CString m_strFileName;
};

class CUserException : public CException {
public:
    const char* what() const noexcept override { return "user exception"; }
};

[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const CString& fileName = CString());
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
[[noreturn]] void AfxThrowUserException();
