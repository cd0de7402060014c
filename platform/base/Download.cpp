/*
 * Fetches one https address with libcurl into a file descriptor supplied by the caller, one step
 * at a time on the caller's thread. Start sets up the handles, then Run is called until it returns
 * false; within it libcurl hands the body to Write, and Finish records the outcome. Phases gather
 * in a list that TakePhases empties, so a caller can show progress between steps. The certificate
 * file and the test limits are shared by the process and read in Start, so changing them does not
 * touch a transfer already started.
 */
#include "platform/base/Download.h"

#include "platform/base/ProcessState.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include <curl/curl.h>
#include <strings.h>
#include <unistd.h>

namespace {

CString g_downloadCertificates;
std::optional<DownloadSettings> g_downloadTestLimits;

REGISTER_STATE_RESET("platform.Download", [] {
    g_downloadCertificates.Empty();
    g_downloadTestLimits.reset();
});

void downloadGlobalInit()
{
    // call_once keeps objects built at the same time on several threads from running
    // curl_global_init twice.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* downloadEasy(void* p) { return static_cast<CURL*>(p); }
CURLM* downloadMulti(void* p) { return static_cast<CURLM*>(p); }

// Seconds since the start of the transfer at which a phase was reached (0:
// not yet).
curl_off_t downloadTime(CURL* easy, CURLINFO info)
{
    // libcurl gives these times in microseconds; Run only asks whether they are above zero.
    curl_off_t t = 0;
    if (curl_easy_getinfo(easy, info, &t) != CURLE_OK)
        return 0;
    return t;
}

} // namespace

void SetDownloadCertificateFile(const char* path) { g_downloadCertificates = path ? path : ""; }

void SetDownloadLimitsForTest(const DownloadSettings* limits)
{
    if (limits)
        g_downloadTestLimits = *limits;
    else
        g_downloadTestLimits.reset();
}

// libcurl writes its error text into this buffer, so it must live as long as the easy handle; the
// destructor body cleans up the handle before the members go.
HttpsDownload::HttpsDownload() : m_errorBuffer(new char[CURL_ERROR_SIZE]()) { downloadGlobalInit(); }

HttpsDownload::~HttpsDownload()
{
    // The easy handle has to leave the multi handle before either of them is cleaned up.
    if (m_multi && m_easy)
        curl_multi_remove_handle(downloadMulti(m_multi), downloadEasy(m_easy));
    if (m_easy)
        curl_easy_cleanup(downloadEasy(m_easy));
    if (m_multi)
        curl_multi_cleanup(downloadMulti(m_multi));
}

size_t HttpsDownload::Write(char* data, size_t size, size_t count, void* self)
{
    auto* d = static_cast<HttpsDownload*>(self);
    const size_t bytes = size * count;
    // The whole chunk is refused before any of it is written: with a limit of 100 and 90 bytes
    // stored, a chunk of 20 leaves the file at 90.
    if (d->m_bytes + bytes > d->m_maxBytes) {
        d->m_tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    size_t done = 0;
    while (done < bytes) {
        // write may take only part of the chunk or be interrupted by a signal, so the loop goes on
        // from what was accepted.
        ssize_t n = ::write(d->m_fd, data + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            d->m_writeFailed = true;
            // A result of 0 sets no errno, so it is reported as a full disk.
            d->m_writeErrno = n < 0 ? errno : ENOSPC;
            return 0;
        }
        done += size_t(n);
    }
    d->m_bytes += bytes;
    return bytes;
}

bool HttpsDownload::Start(const char* url, int fd, const DownloadSettings& requested)
{
    m_error.Empty();
    m_succeeded = false;
    m_bytes = 0;
    if (!url || strncasecmp(url, "https://", 8) != 0) {
        m_error = CString("Only secure (https://) addresses are accepted: ") + (url ? url : "");
        return false;
    }
    DownloadSettings settings = requested;
    // Taking the smaller value means test limits can tighten a transfer but never loosen it; the
    // other settings stay the caller's.
    if (g_downloadTestLimits) {
        settings.maxBytes = std::min(settings.maxBytes, g_downloadTestLimits->maxBytes);
        settings.idleSeconds = std::min(settings.idleSeconds, g_downloadTestLimits->idleSeconds);
    }
    m_fd = fd;
    m_maxBytes = settings.maxBytes;
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy) {
        m_error = "out of memory";
        return false;
    }
    CURL* easy = downloadEasy(m_easy);
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer.get());
    curl_easy_setopt(easy, CURLOPT_URL, url);
    // HTTPS alone, also where a redirect leads.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!g_downloadCertificates.IsEmpty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, g_downloadCertificates.c_str());
        // Without this, libcurl's default certificate directory could still vouch for a server
        // beside the given file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    // An error status of the server is a failure, not a body.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // This stops a transfer whose announced length is too large; Write catches bodies that
    // announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxBytes));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings.idleSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings.idleSeconds);
    // No cached copy: every download asks the server.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    if (settings.direct)
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (!settings.userAgent.IsEmpty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpsDownload::Write);
    // libcurl keeps this pointer, so the object must stay at its address while the transfer runs.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (curl_multi_add_handle(downloadMulti(m_multi), easy) != CURLM_OK) {
        m_error = "the transfer could not be started";
        return false;
    }
    m_running = true;
    m_reached = -1;
    m_phases.clear();
    Reach(DownloadPhase::Resolving);
    return true;
}

void HttpsDownload::Reach(DownloadPhase phase)
{
    // Every phase on the way is told, once and in order.
    while (m_reached < int(phase)) {
        ++m_reached;
        m_phases.push_back(DownloadPhase(m_reached));
    }
}

bool HttpsDownload::Run(int waitMs)
{
    if (!m_running)
        return false;
    CURLM* multi = downloadMulti(m_multi);
    int active = 0;
    if (curl_multi_perform(multi, &active) != CURLM_OK) {
        Finish(CURLE_FAILED_INIT);
        return false;
    }
    CURL* easy = downloadEasy(m_easy);
    // A time above zero means that step is over, so the next phase is reported. These tests come
    // before the result is read, so a failed transfer still tells how far it got.
    if (downloadTime(easy, CURLINFO_NAMELOOKUP_TIME_T) > 0)
        Reach(DownloadPhase::Connecting);
    if (downloadTime(easy, CURLINFO_APPCONNECT_TIME_T) > 0)
        Reach(DownloadPhase::Sending);
    if (downloadTime(easy, CURLINFO_PRETRANSFER_TIME_T) > 0)
        Reach(DownloadPhase::Sent);
    if (downloadTime(easy, CURLINFO_STARTTRANSFER_TIME_T) > 0)
        Reach(DownloadPhase::Receiving);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
            Finish(msg->data.result);
            return false;
        }
    }
    // Waits for network activity after the work is done; what arrives is handled by the next call.
    if (active > 0 && waitMs > 0)
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    return true;
}

void HttpsDownload::Finish(int code)
{
    m_running = false;
    m_succeeded = code == CURLE_OK;
    if (m_succeeded) {
        Reach(DownloadPhase::Completed);
        return;
    }
    // The flags set by Write are tested first, because libcurl reports its refusals only as a
    // general write error.
    if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        m_error = "The file is larger than allowed";
    else if (m_writeFailed)
        m_error = CString("The file could not be written: ") + std::strerror(m_writeErrno);
    else if (m_errorBuffer[0])
        m_error = m_errorBuffer.get();
    else
        m_error = curl_easy_strerror(CURLcode(code));
}

void HttpsDownload::Abort()
{
    // A transfer that has already ended keeps its result. Otherwise only the state changes here;
    // the handles stay until the destructor.
    if (!m_running)
        return;
    m_running = false;
    m_succeeded = false;
    m_error = "Cancelled";
}

std::vector<DownloadPhase> HttpsDownload::TakePhases()
{
    std::vector<DownloadPhase> phases;
    phases.swap(m_phases);
    return phases;
}
