#pragma once
// The connection object of one link object: the link's own connection to
// the tag server, everything the link knows between two calls of the
// designer, and the worker thread that keeps the connection up, commits
// the designer's requests and turns the server's change notices into
// notices for the designer. One recursive lock guards the state; the
// change callback of the store's thread writes only the atomic change
// flags.

#include "drivers/ZPMXChange.h"
#include "platform/base/CString.h"
#include "xchlink/CDEInterface.h"
#include "xchlink/MXCAlarms.h"
#include "xchlink/MXCRecords.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PLCDriver;
class ZPCDEInterface;

// Kinds of the notices the designer gets besides added, deleted and
// changed tags: tags the server refused to add, found in not every project,
// or refused to change.
enum : int32_t {
    MXC_TAG_ADD_REFUSED = 11,
    MXC_TAG_DEL_NOT_FOUND = 12,
    MXC_TAG_UPD_REFUSED = 13,
};

// The dialogs a connect shows, supplied by the link's dialogs (tests script
// them). Both answer false on Cancel.
class ZPCDEDialogs {
public:
    virtual ~ZPCDEDialogs() = default;
    // "Select project": the designer project to work on.
    virtual bool SelectProject(ZPCDEInterface& link, CString& project) = 0;
    // "Login failed try again": another user name and password.
    virtual bool LoginAgain(ZPCDEInterface& link, CString& user, CString& password) = 0;
    // "MXChange configuration": on OK its values are the link's settings
    // (without a dialog: cancelled).
    virtual bool Configure(ZPCDEInterface& link)
    {
        (void)link;
        return false;
    }
};

// Bits of the status word (0x20, MXC_STATUS_LOGIN_FAILED, as the designer
// reads it).
inline constexpr int32_t MXC_STATUS_ALIVE = 0x01;
inline constexpr int32_t MXC_STATUS_IS_CONNECTED = 0x02;
inline constexpr int32_t MXC_STATUS_DISPLAY_AUDITS = 0x04;
inline constexpr int32_t MXC_STATUS_NOTICES = 0x08;
inline constexpr int32_t MXC_STATUS_ERRORS = 0x10;
inline constexpr int32_t MXC_STATUS_ONE_SHOT = 0x40;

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
    // Why the last call failed with the code: the client library's text,
    // whole, or the code when the library has none.
    CString ErrorReason(tCDEErrCode code) const;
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

    // ---- the server's node tree
    // Nodes of a kind: 1 added, 2 deleted, 3 changed, 4 children of the
    // parent. A result code (40 for a delivery that does not add up).
    int BuildEnumList(long parent, CMXCNodeMap& map, int kind);
    // The nodes of a zero-ended id list.
    int FetchTagNodes(int count, CMXCNodeMap& map, const int32_t* ids);
    // Global tags of the controller (-1: any) with the type code.
    int BuildCDEtagList(CMXCNodeMap& map, long plcId, int typeCode);
    // Alarm tags with the selector.
    int BuildCDEtagList(CMXCNodeMap& map, int key);
    // Refresh m_listProjects and m_listPLCTypes: 1 when the root was found.
    int GetCDEProjectList(CMXCNodeMap& map, int kind);
    int GetCDEPLCType(CMXCNodeMap& map, int kind);
    // The own controller's tags (kind 4, every controller with all) or the
    // notices of a kind (1 added, 2 deleted, 3 changed) into the list.
    int FillTagList(CMXCTagList& list, int kind, int all);
    int GetCDEServerList(CMXCServerList& list);
    // The entries of a server buffer, each checked against the buffer's
    // size and its stated database count.
    static void ReadServerEntries(const unsigned char* buffer, size_t size, CMXCServerList& list);
    // A two-pass enumeration of one of the calls above into the map,
    // keeping the nodes the filter passes.
    int Enumerate(const std::function<tCDEErrCode(int, tBufferFetch*, tBufferFetch*)>& call, CMXCNodeMap& map,
                  const std::function<bool(const CMXCNode&)>& filter = nullptr);
    // A new designer project; a name or path the store would cut is
    // refused (CDE_BAD_NAME, with NewProjectFault as the error text).
    tCDEErrCode CreateCDEProject(const char* name, const char* path, long plcId, int onlineChanges);
    // Why a new project of that name and path cannot be made (empty when it
    // can): a name the store does not take, or a path longer than the
    // project list reads back.
    static CString NewProjectFault(const char* name, const char* path);

    // ---- notices for the designer
    // The oldest notice, its address in the driver's notation; 1 when one
    // was taken.
    int MXC_GetNextNotify(int32_t& kind, int32_t& tagId, CString& localName, CString& mxcName, CString& io,
                          CString& description, int32_t& datatype);
    // Moves the notices of a kind to m_listTagNotify, keeping copies until
    // their server flags are cleared for good.
    void CopyListAndClearFlags(CMXCTagList& list, int kind);
    bool ClearUncommitedFlags(CMXCTagList& list, int kind);
    void DeleteListContents(int kind);
    // Rollback: the copies go, the server flags stay.
    void EmptyUncommitedTagNotifyList();
    bool CompOldProjlistWithNewProjlist();
    void CopyNewProjListToOld();

    // ---- the designer's requests and the commit
    // Queues a request (showing the project choice for an add or delete);
    // 0 for an I/O text without a number.
    int MXC_Tag(int32_t kind, int32_t tagId, const char* localName, const char* mxcName, const char* oldMxcName,
                const char* io, const char* description, int32_t datatype);
    int ThreadCommit(bool auditOnly);
    tCDEErrCode LookUpTag(CMXCTag& tag);
    tCDEErrCode AddTagOnServer(CMXCTag& tag);
    tCDEErrCode DelTagOnServer(CMXCTag& tag);
    tCDEErrCode UpdTagOnServer(CMXCTag& tag);
    bool CheckListForAudits();
    // The audit dialog: every queued request's projects, then the audit
    // commit.
    int MXC_DisplayAudits();

    // ---- conversions between the designer's and the server's forms
    static CString GetDatatypeName(int32_t datatype);
    static int16_t DatatypeToCDEType(int32_t datatype);
    static int16_t DatatypeToCDESize(int32_t datatype);
    static int32_t DatatypeFromCDEType(int code);
    static CString DeviceToCDE(const char* device);
    // False (and an empty device) for the server's devices that the
    // designer has no form of.
    static bool DeviceFromCDE(const char* device, CString& out);
    static int GetPLCTypeFromModel(const char* model);
    static CString GetModelFromPLCType(int type);
    static int GetTerminalType(const char* terminal);

    int32_t GetPLCID();
    CString GetZPProjectName();

    // ---- the settings: the configuration string, the accessors the
    // dialogs use (each under the lock), the histories
    CString GetConfigurationString();
    // Replaces the settings and the project list by the string's.
    void PutConfigurationString(const char* text);
    CString GetServerAddress();
    // Stores the address in its stored form.
    void PutServerAddress(const char* address);
    void PutUserName(const char* name);
    void PutPassword(const char* password);
    CString GetPLCProjectName();
    void PutPLCProjectName(const char* name);
    void PutZPProjectName(const char* name);
    void PutHostName(const char* name);
    void PutPLCID(int32_t id);
    void PutDatabaseName(const char* name);
    // "host:port": a port below 1024 counts from the default port 3294.
    static CString NormalServerAddress(const char* address);
    // The stored form as the user sees it: the default port left out, a
    // port above it as its offset.
    static CString ShownServerAddress(const char* address);
    void AddUserToHistory();
    void AddServerToHistory();
    // The histories and the project names into the user's settings.
    void SaveSettings();
    // Loads the controller driver when any of the four differs; true when
    // a driver wrapper exists.
    bool SetProjectInfo(const char* driverPath, const char* protocol, const char* model, const char* terminal);
    // The tag editor: the command the link's settings name, if any. 1.
    int MXC_DisplayTagEditor();
    CString GetPLCNameFromId(long id);
    long GetPLCIdFromPLCName(const char* name);

    // ---- the alarm tag synchronisation's lists, each under the lock; the
    // walks answer false after the last entry
    void MXC_ClearProjectList();
    void MXC_AddProject(const char* name, int16_t autoImport, int16_t stationNo, int16_t tsnpServer);
    bool MXC_GetProject(bool first, CString& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer);
    void MXC_ClearBlockList();
    void MXC_AddBlock(int16_t blockNo, const char* name);
    void MXC_ClearTSNPServerList();
    void MXC_AddTSNPServer(int16_t station);
    void MXC_ClearAlarmList();
    // An alarm of the same tag id is replaced.
    void MXC_AddAlarm(const CMXCAlarm& alarm);
    bool MXC_GetAlarm(bool first, CMXCAlarm& alarm);
    void MXC_SetDefaultAlarmAttributes(const CMXCAlarm& defaults);
    CMXCAlarm MXC_GetDefaultAlarmAttributes();
    // Runs the synchronisation, in its dialog when interactive; true when
    // it was carried out.
    bool MXC_DoAlarmImport(bool interactive);

    // ---- the designer's interface: S_OK (0) or S_FALSE (1)
    int MXC_Configure();
    int MXC_GetString(int type, int index, CString& text);
    int MXC_PutString(int type, const char* text);
    void MXC_Rollback();

    void SetDialogs(ZPCDEDialogs* dialogs) { m_dialogs = dialogs; }
    // The designer's thread waits for the worker in MXC_Commit: wakes it.
    void WakeWorker() { m_wake.notify_all(); }
    // Tests: the milliseconds the back-off and the commit wait count in.
    void SetTickSource(std::function<uint64_t()> ticks);
    void SetCommitTimeout(unsigned milliseconds) { m_commitTimeoutMs = milliseconds; }
    // Tests: whether the worker thread runs.
    bool IsWorkerRunning() const { return m_workerRunning.load(); }
    // Tests: how many cycles the worker has finished. Once it has grown by
    // two, a whole cycle ran after the caller looked: the worker has acted
    // on what it saw before and seen the state as it is now.
    uint64_t WorkerCycles() const { return m_workerCycles.load(); }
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
    CMXCAlarmProjectList m_listAlarmProjects;
    std::vector<std::unique_ptr<CMXCBlock>> m_listBlocks;
    std::vector<std::unique_ptr<CMXCTSNPServer>> m_listTSNPServers;
    CMXCAlarmMap m_mapAlarms;
    CMXCAlarm m_alarmDefaults;
    int32_t m_bUseAlarmStack = 0;
    // Where the walks of GetFirst/GetNextProject and of the alarms stand:
    // the next project's index, the last alarm's tag id.
    size_t m_nAlarmProjectPos = 0;
    bool m_bAlarmWalked = false;
    int32_t m_lAlarmPos = 0;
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
    // The root of the designer data and its children; 0 without a root.
    int32_t ReadRootChildren(CMXCNodeMap& children, int kind);
    CMXCTagList& UncommittedList(int kind);
    // The number base of an I/O text: the driver's, 16 without a driver.
    int AddressBaseOf(const char* io);
    void Thread();
    void Cycle();
    // Empties a tag list under the lock, deleting its records.
    void EmptyTagList(CMXCTagList& list);
    // After a login, or a login refused for want of rights: queues the
    // store's notice (see StoreNotice) for the designer, once, not again at
    // each reconnect.
    void TellStoreNotice();
    uint64_t Ticks() const { return m_ticks(); }

    ZPCDEDialogs* m_dialogs = nullptr;
    std::vector<std::string> m_storeNoticeTold;
    std::function<uint64_t()> m_ticks;
    unsigned m_commitTimeoutMs = 120000;
    // The silent connect's back-off after a failure.
    uint64_t m_nextSilentConnect = 0;
    unsigned m_silentConnectDelay = 1000;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_workerRunning{false};
    std::atomic<uint64_t> m_workerCycles{0};
    std::thread m_pThread;
};

// The connection's lock for a scope, through its EnterLock and LeaveLock.
class ZPCDELockScope {
public:
    explicit ZPCDELockScope(ZPCDEInterface& link) : m_link(link) { m_link.EnterLock("scope"); }
    ~ZPCDELockScope() { m_link.LeaveLock("scope"); }
    ZPCDELockScope(const ZPCDELockScope&) = delete;
    ZPCDELockScope& operator=(const ZPCDELockScope&) = delete;

private:
    ZPCDEInterface& m_link;
};
