#pragma once
// Downloading one file over HTTPS, driven step by step by the caller's own
// loop (the user-interface thread pumps its messages between the steps; no
// second thread). Only HTTPS is spoken, also after a redirect; the server's
// certificate and host name are always verified, against the system's
// certificates or, for tests, against a file of their own. A transfer ends
// at a size limit and after a time without a byte.

#include "platform/base/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

// The phases a transfer passes, in order.
enum class DownloadPhase {
    Resolving,
    Resolved,
    Connecting,
    Connected,
    Sending,
    Sent,
    Receiving,
    Received,
    Completed,
};

struct DownloadSettings {
    // The largest body accepted.
    uint64_t maxBytes = uint64_t(64) << 20;
    // Seconds without a byte (or to connect) that end the transfer.
    long idleSeconds = 60;
    // A direct connection; otherwise the proxy settings of the environment.
    bool direct = false;
    CString userAgent;
};

// The certificates that verify servers: a file of them (PEM); empty: the
// system's. Tests trust their own authority this way.
void SetDownloadCertificateFile(const char* path);
// Scales every transfer's limits down for tests; null restores them.
void SetDownloadLimitsForTest(const DownloadSettings* limits);

class HttpsDownload {
public:
    HttpsDownload();
    ~HttpsDownload();
    HttpsDownload(const HttpsDownload&) = delete;
    HttpsDownload& operator=(const HttpsDownload&) = delete;

    // Starts the transfer of the URL into the open file descriptor; false,
    // with the error text, when it cannot start (an address that is not
    // "https://" among others).
    bool Start(const char* url, int fd, const DownloadSettings& settings);
    // Runs the transfer for up to waitMs milliseconds; true while it has
    // not ended.
    bool Run(int waitMs);
    // Ends a running transfer as failed.
    void Abort();

    bool Succeeded() const { return m_succeeded; }
    // Why it failed: the transfer library's own text.
    const CString& GetError() const { return m_error; }
    uint64_t GetBytes() const { return m_bytes; }
    // The phases reached since the last call, in order.
    std::vector<DownloadPhase> TakePhases();

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);
    void Reach(DownloadPhase phase);
    void Finish(int code);

    void* m_multi = nullptr;
    void* m_easy = nullptr;
    int m_fd = -1;
    uint64_t m_bytes = 0;
    uint64_t m_maxBytes = 0;
    bool m_running = false;
    bool m_succeeded = false;
    bool m_writeFailed = false;
    bool m_tooLarge = false;
    int m_writeErrno = 0;
    int m_reached = -1;
    std::vector<DownloadPhase> m_phases;
    CString m_error;
    std::unique_ptr<char[]> m_errorBuffer;
};
