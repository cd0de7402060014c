#pragma once
// The connection object of one link object: the link's own connection to
// the tag server, everything the link knows between two calls of the
// designer, and the worker thread that keeps the connection up, commits
// the designer's requests and turns the server's change notices into
// notices for the designer. One recursive lock guards the state; the
// change callback of the store's thread writes only the atomic change
// flags.

#include "platform/base/CString.h"
#include "xchlink/CDEInterface.h"
#include "xchlink/MXCRecords.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class PLCDriver;
class ZPCDEInterface;

// The dialogs a connect shows, supplied by the link's dialogs (tests script
// them). Both answer false on Cancel.
class ZPCDEDialogs {
public:
    virtual ~ZPCDEDialogs() = default;
    // "Select project": the designer project to work on.
    virtual bool SelectProject(ZPCDEInterface& link, CString& project) = 0;
    // "Login failed try again": another user name and password.
    virtual bool LoginAgain(ZPCDEInterface& link, CString& user, CString& password) = 0;
};

// Bits of the status word.
enum : int32_t {
    MXC_STATUS_ALIVE = 0x01,
    MXC_STATUS_IS_CONNECTED = 0x02,
    MXC_STATUS_DISPLAY_AUDITS = 0x04,
    MXC_STATUS_NOTICES = 0x08,
    MXC_STATUS_ERRORS = 0x10,
    MXC_STATUS_LOGIN_FAILED = 0x20,
    MXC_STATUS_ONE_SHOT = 0x40,
};

class ZPCDEInterface final : public CCDEinterface {
public:
    ZPCDEInterface();
    ~ZPCDEInterface() override;

    int OnChangeNotify(const tCDEChange* changes) override;
    int OnAsyncComplete(long serial, tCDEErrCode result) override;

    int EnterLock(const char* label);
    int LeaveLock(const char* label);

    int GetIsConnected();
    void PutIsConnected(int value);
    int GetShouldBeConnected();
    void PutShouldBeConnected(int value);
    int GetCommitRequested();
    void PutCommitRequested(int value);
    int GetCommitReady();
    void PutCommitReady(int value);
    int GetCommitResult();
    void PutCommitResult(int value);
    int GetCommitAuditRequested();
    void PutCommitAuditsRequested(int value);
    int GetNewConnect();
    void PutNewConnect(int value);
    void PutDisplayAudits(int value);

    // A result code as connection state and error text; true for the codes
    // that need no text.
    bool CheckErrorMessage(tCDEErrCode code);
    tCDEErrCode CloseCDEConnection();
    tCDEErrCode ConnectSilent();
    // The interactive connect with the configuration dialog's values; the
    // arguments receive the values used.
    tCDEErrCode NewConnect(CString& server, CString& user, CString& password, CString& project);
    tCDEErrCode LoginWithRetry();

    int32_t MXC_GetStatus();
    // Has the worker commit the queued requests and waits for it, at most
    // the commit time-out.
    bool MXC_Commit();

    // The tag list of the designer project (kind 4) or the notices of a
    // kind (1 added, 2 deleted, 3 changed), and the commit of the queued
    // requests: they come with the tag synchronisation.
    int FillTagList(CMXCTagList& list, int kind, int all);
    int ThreadCommit(bool auditOnly);

    void SetDialogs(ZPCDEDialogs* dialogs) { m_dialogs = dialogs; }
    // Tests: the milliseconds the back-off and the commit wait count in.
    void SetTickSource(std::function<uint64_t()> ticks);
    void SetCommitTimeout(unsigned milliseconds) { m_commitTimeoutMs = milliseconds; }
    // Tests: whether the worker thread runs.
    bool IsWorkerRunning() const { return m_workerRunning.load(); }
    // The next queued error text (oldest first); false when none is left.
    bool TakeNextError(CString& text);
    void QueueError(const CString& text);

    // ---- the link's state, in the order the link keeps it
    std::unique_ptr<PLCDriver> m_pDriver;
    CString m_strDriverPath;
    CMXCProjectList m_listPLCTypes;
    std::list<CString> m_listServerHistory;
    std::list<CString> m_listUserHistory;
    CMXCTagList m_listTagRequest;
    CMXCTagList m_listTagNotify;
    CMXCTagList m_listUnCommitedTagNotify;
    CMXCTagList m_listUnCommitedTagDelete;
    CMXCTagList m_listUnCommitedTagChange;
    CMXCProjectList m_listProjects;
    CMXCProjectList m_listOldProjects;
    std::list<CString> m_listErrors;
    int32_t m_bUseAlarmStack = 0;
    int32_t m_bRefreshAfterCommit = 0;
    int32_t m_bDisplayAudits = 0;
    CString m_strTerminal;
    CString m_strPLCModel;
    CString m_strProtocol;
    int32_t m_bNewConnect = 0;
    int32_t m_bCommitResult = 1;
    int32_t m_bCommitReady = 0;
    int32_t m_bCommitAuditsRequested = 0;
    int32_t m_bLoginFailed = 0;
    int32_t m_lPLCID = 0;
    int32_t m_lMyProjID = 0;
    int32_t m_lParentID = 0;
    CString m_szServer;
    CString m_strServer;
    CString m_strHostName = "127.0.0.1";
    CString m_strUserName;
    CString m_strPassword;
    CString m_strZPProject;
    CString m_strPLCProject;
    int32_t m_bIsConnected = 0;
    int32_t m_bShouldBeConnected = 0;
    // Written by the store's thread without the lock.
    std::atomic<int32_t> m_bDeletedNotice{0};
    std::atomic<int32_t> m_bAddedNotice{0};
    std::atomic<int32_t> m_bChangedNotice{0};
    std::atomic<int32_t> m_bStopThread{0};
    int32_t m_bEvent = 0;
    int32_t m_bReconnect = 0;
    std::recursive_mutex m_lock;
    int32_t m_bCommitRequested = 0;
    CString m_strDatabaseName;
    int32_t m_bNoticeDropped = 0;

private:
    // The settings a connect uses, copied under the lock.
    struct Settings {
        CString server;
        CString user;
        CString password;
        CString project;
        CString database;
    };
    Settings CopySettings();
    void Thread();
    void Cycle();
    // Empties a tag list under the lock, deleting its records.
    void EmptyTagList(CMXCTagList& list);
    uint64_t Ticks() const { return m_ticks(); }

    ZPCDEDialogs* m_dialogs = nullptr;
    std::function<uint64_t()> m_ticks;
    unsigned m_commitTimeoutMs = 120000;
    // The silent connect's back-off after a failure.
    uint64_t m_nextSilentConnect = 0;
    unsigned m_silentConnectDelay = 1000;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_workerRunning{false};
    std::thread m_pThread;
};
