/*
 * Keeps one link to the tag server up from a worker thread and hands commits and change notices
 * between that thread and the designer's calls. The two sides meet in flags and lists under one
 * recursive lock: a caller sets a request flag, the worker takes it in its next cycle, and results
 * come back as flags, queued error texts and tag notices. The server's change callback only raises
 * atomic flags, which the worker later turns into notices. Connecting has two routes, a silent one
 * on the worker with growing pauses and an interactive one with dialogs. Dialogs and the calls
 * that open, log in or close run outside the lock, so slow ones do not block status queries.
 */
#include "xchlink/ZPCDEInterface.h"

#include "drivers/PLCDriver.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {

constexpr unsigned kZPCDECycleMs = 100;
// The header gives m_silentConnectDelay the same starting number, so change the two together.
constexpr unsigned kZPCDEFirstRetryMs = 1000;
constexpr unsigned kZPCDELastRetryMs = 30000;
// Each kind of change notice the server sends.
constexpr int16_t kZPCDEAdded = 10;
constexpr int16_t kZPCDEChanged = 20;
constexpr int16_t kZPCDEDeleted = 30;

// A steady clock, so that setting the system time neither cuts short nor stretches a retry pause
// or a commit wait.
uint64_t ZPCDESteadyTicks()
{
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace

ZPCDEInterface::ZPCDEInterface() : m_ticks(ZPCDESteadyTicks)
{
    // The worker starts last, on a complete object. Without a worker a
    // commit does not wait, and destruction joins nothing.
    m_workerRunning = true;
    try {
        // The running flag is raised before the thread exists; raised afterwards, it could
        // overwrite the false of a thread that had already ended.
        m_pThread = std::thread([this] {
            Thread();
            m_workerRunning = false;
        });
    } catch (const std::system_error&) {
        m_workerRunning = false;
    }
}

ZPCDEInterface::~ZPCDEInterface()
{
    // The worker has to be joined before the lists are emptied and the connection is closed,
    // because its cycle uses both.
    m_bStopThread = 1;
    m_wake.notify_all();
    // The worker finishes the cycle it is in (a connect attempt, say).
    if (m_pThread.joinable())
        m_pThread.join();
    {
        ZPCDELockScope lock(*this);
        for (CMXCTagList* list : {&m_listTagRequest, &m_listTagNotify, &m_listUnCommitedTagNotify,
                                  &m_listUnCommitedTagDelete, &m_listUnCommitedTagChange})
            list->DeleteAll();
        m_listProjects.DeleteAll();
        m_listOldProjects.DeleteAll();
        // The list is declared as a project list but holds CMXCPLCType records, so each is deleted
        // through that type.
        while (!m_listPLCTypes.IsEmpty())
            delete static_cast<CMXCPLCType*>(m_listPLCTypes.RemoveHead());
        m_listErrors.clear();
        m_pDriver.reset();
    }
    CloseCDEConnection();
    StopChangeNotices();
}

void ZPCDEInterface::SetTickSource(std::function<uint64_t()> ticks)
{
    // m_nextSilentConnect is an absolute count of the source in use and is not converted here.
    ZPCDELockScope lock(*this);
    m_ticks = std::move(ticks);
}

// The mutex is recursive, so a method holding the lock may call the accessors that take it again.
// Each enter needs its own leave on the same thread; ZPCDELockScope pairs them. The label plays no
// part.
int ZPCDEInterface::EnterLock(const char*)
{
    m_lock.lock();
    return 1;
}

int ZPCDEInterface::LeaveLock(const char*)
{
    m_lock.unlock();
    return 1;
}

// Each accessor locks for itself alone, so two calls in a row are not one step. Code that must
// change several flags together takes a ZPCDELockScope and writes the members directly.
#define ZPCDE_FLAG_ACCESSORS(Get, Put, member)                                                                         \
    int ZPCDEInterface::Get()                                                                                          \
    {                                                                                                                  \
        ZPCDELockScope lock(*this);                                                                                    \
        return member;                                                                                                 \
    }                                                                                                                  \
    void ZPCDEInterface::Put(int value)                                                                                \
    {                                                                                                                  \
        ZPCDELockScope lock(*this);                                                                                    \
        member = value;                                                                                                \
    }

ZPCDE_FLAG_ACCESSORS(GetIsConnected, PutIsConnected, m_bIsConnected)
ZPCDE_FLAG_ACCESSORS(GetShouldBeConnected, PutShouldBeConnected, m_bShouldBeConnected)
ZPCDE_FLAG_ACCESSORS(GetCommitRequested, PutCommitRequested, m_bCommitRequested)
ZPCDE_FLAG_ACCESSORS(GetCommitReady, PutCommitReady, m_bCommitReady)
ZPCDE_FLAG_ACCESSORS(GetCommitResult, PutCommitResult, m_bCommitResult)
ZPCDE_FLAG_ACCESSORS(GetCommitAuditRequested, PutCommitAuditsRequested, m_bCommitAuditsRequested)
ZPCDE_FLAG_ACCESSORS(GetNewConnect, PutNewConnect, m_bNewConnect)
#undef ZPCDE_FLAG_ACCESSORS

void ZPCDEInterface::PutDisplayAudits(int value)
{
    ZPCDELockScope lock(*this);
    m_bDisplayAudits = value;
}

// Compares the store's notice with the one told last and queues its lines only when they differ.
// With the notices A, A, B on three connects, the designer gets A once and then B. An empty notice
// is remembered too, so A after an empty one is told again.
void ZPCDEInterface::TellStoreNotice()
{
    const std::vector<std::string> notice = StoreNotice();
    ZPCDELockScope lock(*this);
    if (notice != m_storeNoticeTold)
        for (const std::string& line : notice)
            m_listErrors.emplace_back(line.c_str());
    m_storeNoticeTold = notice;
}

void ZPCDEInterface::QueueError(const CString& text)
{
    ZPCDELockScope lock(*this);
    m_listErrors.push_back(text);
}

bool ZPCDEInterface::TakeNextError(CString& text)
{
    ZPCDELockScope lock(*this);
    if (m_listErrors.empty())
        return false;
    text = m_listErrors.front();
    m_listErrors.pop_front();
    return true;
}

// Runs on the store's thread and therefore takes no lock. The array ends at an entry of type 0,
// and a null pointer counts as empty. Ten added tags raise one flag: the worker fetches the nodes
// by kind, so neither the count nor the entries are kept.
int ZPCDEInterface::OnChangeNotify(const tCDEChange* changes)
{
    for (; changes && changes->nType != 0; ++changes) {
        switch (changes->nType) {
        case kZPCDEAdded:
            m_bAddedNotice = 1;
            break;
        case kZPCDEChanged:
            m_bChangedNotice = 1;
            break;
        case kZPCDEDeleted:
            m_bDeletedNotice = 1;
            break;
        default:
            break;
        }
    }
    m_wake.notify_all();
    return 0;
}

// The opens, logins and closes here are all made with CDE_SYNCHRONOUS and give their result
// directly, so there is nothing to do on a completion.
int ZPCDEInterface::OnAsyncComplete(long, tCDEErrCode) { return 0; }

bool ZPCDEInterface::CheckErrorMessage(tCDEErrCode code)
{
    switch (code) {
    case CDE_OK:
        return true;
    case CDE_LINK_DOWN:
        PutIsConnected(0);
        return true;
    case CDE_NOT_LOGGED_IN: {
        // Both flags change under one lock, so MXC_GetStatus cannot report the lost connection
        // without the failed login.
        ZPCDELockScope lock(*this);
        m_bIsConnected = 0;
        m_bLoginFailed = 1;
        return true;
    }
    case CDE_NO_STORE_RIGHTS: {
        // The account may not change the store: the designer is told what
        // the store's owner does, once, however often the link tries again.
        TellStoreNotice();
        ZPCDELockScope lock(*this);
        m_bIsConnected = 0;
        m_bLoginFailed = 1;
        return true;
    }
    // False without a queued text: a caller must not conclude from false that the designer has
    // something to read.
    case CDE_FAILURE:
        return false;
    default:
        break;
    }
    QueueError(ErrorReason(code));
    return false;
}

CString ZPCDEInterface::ErrorReason(tCDEErrCode code) const
{
    // Without a library text a code of 40, for example, reads "MXChange Server ErrorCode :40".
    const std::string text = LastErrorText();
    return text.empty() ? FormatString("MXChange Server ErrorCode :%d", int(code)) : CString(text);
}

// Closing a link that is already down counts as success, so error paths and the destructor may
// call this in any state. m_bIsConnected is left alone; clearing it is up to the caller.
tCDEErrCode ZPCDEInterface::CloseCDEConnection()
{
    if (int(*this) == CDE_LINK_DOWN)
        return CDE_OK;
    return CloseConnection(CDE_SYNCHRONOUS, nullptr);
}

ZPCDEInterface::Settings ZPCDEInterface::CopySettings()
{
    // One copy under one lock keeps a connect from mixing old and new settings, and lets the
    // server calls run without the lock.
    ZPCDELockScope lock(*this);
    return {m_strServer, m_strUserName, m_strPassword, m_strZPProject, m_strDatabaseName};
}

tCDEErrCode ZPCDEInterface::ConnectSilent()
{
    const Settings settings = CopySettings();
    // Stands when the link is not down on entry. The failure path then closes that link, so the
    // next attempt starts from a closed one.
    tCDEErrCode result = CDE_FAILURE;
    if (int(*this) == CDE_LINK_DOWN) {
        SetDatabaseName(settings.database);
        result = OpenConnection(CDE_SYNCHRONOUS, nullptr, settings.server, CDE_PACKAGE_PROJECT, settings.project,
                                CDE_PROTOCOL);
        if (result == CDE_OK) {
            {
                ZPCDELockScope lock(*this);
                m_lMyProjID = int32_t(GetMyProjID());
            }
            result = Login(CDE_SYNCHRONOUS, nullptr, settings.user, settings.password);
        }
    }
    if (result != CDE_OK) {
        if (result == CDE_NO_STORE_RIGHTS)
            TellStoreNotice();
        {
            // Apart from the store's notice, a failed silent attempt queues no text; the designer
            // sees it only in the status word.
            ZPCDELockScope lock(*this);
            if (result != CDE_LINK_DOWN)
                m_bLoginFailed = 1;
            // The next attempt waits, longer after each failure: a server
            // that refuses the login is not asked every cycle.
            m_nextSilentConnect = Ticks() + m_silentConnectDelay;
            // Successive failures wait 1000, 2000, 4000, 8000, 16000 and then 30000 ms, since
            // 32000 is cut to the limit. A successful connect, silent or interactive, starts again
            // at 1000.
            m_silentConnectDelay = std::min(m_silentConnectDelay * 2, kZPCDELastRetryMs);
        }
        // Wanted still, unless the designer let the link go meanwhile: the
        // attempt does not raise the wish again.
        CloseCDEConnection();
        return result;
    }
    TellStoreNotice();
    {
        ZPCDELockScope lock(*this);
        // A server store knows the project only once the user is in.
        m_lMyProjID = int32_t(GetMyProjID());
        // Set in the same lock scope that refreshes the lists, so another thread that sees the
        // link connected also finds the new project and controller lists.
        m_bIsConnected = 1;
        m_bLoginFailed = 0;
        m_nextSilentConnect = 0;
        m_silentConnectDelay = kZPCDEFirstRetryMs;
        // The nodes themselves are not needed. The calls are made because they refresh
        // m_listProjects and m_listPLCTypes, and the project list must be new before it is
        // compared with the old one below.
        CMXCNodeMap scratch;
        GetCDEProjectList(scratch, 4);
        GetCDEPLCType(scratch, 4);
    }
    // Audit records left from before: committed by themselves when the
    // projects are the same as then, else the designer shows them.
    if (CheckListForAudits()) {
        if (CompOldProjlistWithNewProjlist())
            PutCommitAuditsRequested(1);
        else
            PutDisplayAudits(1);
    }
    EmptyTagList(m_listTagNotify);
    // With an audit commit pending nothing is read yet; Cycle sets m_bRefreshAfterCommit before it
    // starts that commit.
    if (!GetCommitAuditRequested()) {
        ZPCDELockScope lock(*this);
        m_lParentID = -1;
        FillTagList(m_listTagNotify, 4, 0);
        // Picks up what is still flagged on the server as deleted, changed or added. Each kind
        // gets its own list, because CopyListAndClearFlags works on one kind at a time.
        for (int kind : {2, 3, 1}) {
            CMXCTagList notices;
            FillTagList(notices, kind, 0);
            CopyListAndClearFlags(notices, kind);
        }
    }
    return CDE_OK;
}

// Asks the user at most once more, and only after CDE_NOT_LOGGED_IN; other failures go straight to
// CheckErrorMessage. The dialog runs without the lock. On Cancel the first login's code is
// returned.
tCDEErrCode ZPCDEInterface::LoginWithRetry()
{
    CString user;
    CString password;
    {
        ZPCDELockScope lock(*this);
        user = m_strUserName;
        password = m_strPassword;
    }
    tCDEErrCode result = Login(CDE_SYNCHRONOUS, nullptr, user, password);
    if (result == CDE_NOT_LOGGED_IN) {
        if (m_dialogs && m_dialogs->LoginAgain(*this, user, password)) {
            result = Login(CDE_SYNCHRONOUS, nullptr, user, password);
            if (result == CDE_OK) {
                // The new name and password replace the stored ones only after the server took
                // them, so a typing error does not spoil the values ConnectSilent uses.
                ZPCDELockScope lock(*this);
                m_strUserName = user;
                m_strPassword = password;
                m_bLoginFailed = 0;
            } else {
                CheckErrorMessage(result);
                CloseConnection(CDE_SYNCHRONOUS, nullptr);
                ZPCDELockScope lock(*this);
                m_bLoginFailed = 1;
            }
        }
    } else if (result != CDE_OK) {
        CheckErrorMessage(result);
    }
    return result;
}

// Connects twice: first to the database package, to log in and let the user choose a project, then
// to the chosen project's package with a second login. Only the second connection is kept.
tCDEErrCode ZPCDEInterface::NewConnect(CString& server, CString& user, CString& password, CString& project)
{
    {
        ZPCDELockScope lock(*this);
        m_lParentID = -1;
        m_lMyProjID = 0;
    }
    if (server.IsEmpty())
        return CDE_OK;
    CString hostName;
    CString database;
    {
        ZPCDELockScope lock(*this);
        m_szServer = server;
        hostName = m_strHostName;
        database = m_strDatabaseName;
    }
    if (GetIsConnected())
        CloseCDEConnection();
    CWaitCursor wait;
    bool cancelled = false;
    SetDatabaseName(database);
    tCDEErrCode result = OpenConnection(CDE_SYNCHRONOUS, nullptr, server, CDE_PACKAGE_DATABASE, hostName, CDE_PROTOCOL);
    if (result == CDE_OK)
        result = LoginWithRetry();
    if (result != CDE_OK) {
        // A refusal for want of rights has said what to do already.
        if (result != CDE_NO_STORE_RIGHTS)
            QueueError("Could not open a connection to server. Check if server is online.");
    } else {
        {
            // LoginWithRetry may have stored another name and password, so the caller's copies are
            // read afresh.
            ZPCDELockScope lock(*this);
            user = m_strUserName;
            password = m_strPassword;
        }
        CString chosen = project;
        if (m_dialogs && m_dialogs->SelectProject(*this, chosen)) {
            ZPCDELockScope lock(*this);
            m_strZPProject = chosen;
            project = chosen;
        } else {
            // A cancelled choice, or a link without dialogs, is not an error: the result stays
            // CDE_OK, and the caller recognises it by the emptied server and project.
            ZPCDELockScope lock(*this);
            project.Empty();
            server.Empty();
            m_szServer.Empty();
            cancelled = true;
        }
    }
    const tCDEErrCode closed = CloseCDEConnection();
    // The same object is opened a second time, so the first connection must have closed properly.
    if (closed == CDE_OK && !cancelled && result == CDE_OK) {
        result = OpenConnection(CDE_SYNCHRONOUS, nullptr, server, CDE_PACKAGE_PROJECT, project, CDE_PROTOCOL);
        if (result == CDE_OK) {
            {
                ZPCDELockScope lock(*this);
                m_lMyProjID = int32_t(GetMyProjID());
            }
            result = LoginWithRetry();
        }
        if (result == CDE_OK) {
            ZPCDELockScope lock(*this);
            m_lMyProjID = int32_t(GetMyProjID());
            m_bIsConnected = 1;
            // With both flags set the worker takes over: it watches the link, fetches notices and
            // reconnects silently after a loss.
            m_bShouldBeConnected = 1;
            m_bLoginFailed = 0;
            m_nextSilentConnect = 0;
            m_silentConnectDelay = kZPCDEFirstRetryMs;
            EmptyTagList(m_listTagNotify);
            const int read = FillTagList(m_listTagNotify, 4, 0);
            // A failed read does not fail the connect. The partly filled list is dropped, and
            // CheckErrorMessage turns the code into flags or a text.
            if (read != CDE_OK) {
                EmptyTagList(m_listTagNotify);
                CheckErrorMessage(read);
            }
        }
        if (result == CDE_OK) {
            TellStoreNotice();
            AddUserToHistory();
            AddServerToHistory();
            SaveSettings();
        }
    }
    ZPCDELockScope lock(*this);
    user = m_strUserName;
    password = m_strPassword;
    return result;
}

// Builds the word from the current state; connected with an error waiting gives 0x01 + 0x02 + 0x10
// = 0x13. Reading has a side effect: m_bEvent is cleared, so its bit is reported once.
int32_t ZPCDEInterface::MXC_GetStatus()
{
    ZPCDELockScope lock(*this);
    int32_t status = MXC_STATUS_ALIVE;
    if (GetIsConnected())
        status |= MXC_STATUS_IS_CONNECTED;
    if (m_bDisplayAudits)
        status |= MXC_STATUS_DISPLAY_AUDITS;
    if (!m_listTagNotify.IsEmpty() || m_bNoticeDropped)
        status |= MXC_STATUS_NOTICES;
    if (!m_listErrors.empty())
        status |= MXC_STATUS_ERRORS;
    if (m_bLoginFailed)
        status |= MXC_STATUS_LOGIN_FAILED;
    if (m_bEvent)
        status |= MXC_STATUS_ONE_SHOT;
    m_bEvent = 0;
    return status;
}

// Must not be called with the lock held or on the worker thread. The worker needs the lock to
// answer, so the call would only run into its time-out.
bool ZPCDEInterface::MXC_Commit()
{
    // No early return: offline the worker still takes the request, marks the queued tags as audit
    // records and answers ready. The result preset to 1 then makes the commit succeed.
    if (!GetIsConnected())
        QueueError("There is no online connection");
    {
        ZPCDELockScope lock(*this);
        // A worker that answers after a time-out leaves this flag set; cleared here, it is not
        // mistaken for the answer to the new request.
        m_bCommitReady = 0;
        m_bCommitResult = 1;
        m_bCommitRequested = 1;
    }
    m_wake.notify_all();
    // The worker answers in its next cycle; a worker stuck in a server call
    // does not hold the designer for ever.
    const uint64_t deadline = Ticks() + m_commitTimeoutMs;
    std::unique_lock<std::mutex> wait(m_wakeMutex);
    while (!GetCommitReady()) {
        // A missing worker ends the wait at once instead of after the full time-out. The request
        // flag is not withdrawn, so a worker that was merely slow still carries the commit out
        // later.
        if (Ticks() >= deadline || !m_workerRunning) {
            QueueError("Commit timed out");
            return false;
        }
        // The commit flags are guarded by the state lock, not by this mutex, so a wake-up can fall
        // between the check and the wait. The 50 ms limit bounds that delay and also has the
        // deadline checked regularly.
        m_wake.wait_for(wait, std::chrono::milliseconds(50));
    }
    wait.unlock();
    ZPCDELockScope lock(*this);
    m_bCommitReady = 0;
    return m_bCommitResult != 0;
}

void ZPCDEInterface::EmptyTagList(CMXCTagList& list)
{
    ZPCDELockScope lock(*this);
    list.DeleteAll();
}

void ZPCDEInterface::Thread()
{
    while (!m_bStopThread) {
        Cycle();
        ++m_workerCycles;
        std::unique_lock<std::mutex> wait(m_wakeMutex);
        // Whatever wakes it, the wait goes on for the full cycle time unless the stop flag is set.
        // New work is therefore taken up after at most one pause.
        m_wake.wait_for(wait, std::chrono::milliseconds(kZPCDECycleMs), [this] { return m_bStopThread != 0; });
    }
    m_bStopThread = 0;
}

void ZPCDEInterface::Cycle()
{
    // 1. The link watch.
    if (GetShouldBeConnected() && GetIsConnected()) {
        // Clearing the flag here lets step 2 reconnect in this same cycle: after a good connect
        // m_nextSilentConnect is 0, so the first attempt has no pause.
        if (int(*this) == CDE_LINK_DOWN)
            PutIsConnected(0);
        bool reconnect = false;
        {
            // Read and cleared under one lock, so a reconnect asked for in between is not lost.
            ZPCDELockScope lock(*this);
            reconnect = m_bReconnect != 0;
            m_bReconnect = 0;
        }
        if (reconnect) {
            CloseCDEConnection();
            PutIsConnected(0);
        }
    }
    // 2. One of: the commit, an audit commit or a notice, closing, a connect.
    if (GetCommitRequested()) {
        // Cleared before the work starts, so a request made during the commit stays set for the
        // next cycle.
        PutCommitRequested(0);
        if (GetIsConnected()) {
            ThreadCommit(false);
        } else {
            // Offline every request waits as an audit record, in its order.
            {
                ZPCDELockScope lock(*this);
                // Moving the tail to the head once per record visits them all and restores the
                // order: A B C becomes C A B, then B C A, then A B C.
                for (int n = m_listTagRequest.GetCount(); n > 0; --n) {
                    auto* tag = static_cast<CMXCTag*>(m_listTagRequest.RemoveTail());
                    tag->m_lAudit = 1;
                    m_listTagRequest.AddHead(tag);
                }
            }
            PutCommitReady(1);
            m_wake.notify_all();
        }
    } else if (GetShouldBeConnected() && GetIsConnected()) {
        if (GetCommitAuditRequested()) {
            PutCommitAuditsRequested(0);
            {
                ZPCDELockScope lock(*this);
                m_bRefreshAfterCommit = 1;
            }
            ThreadCommit(true);
            // Change flags are left untouched and wait for the next cycle.
            return;
        }
        // One kind of notice per cycle: added, deleted, changed.
        int kind = 0;
        // The exchange reads and clears in one step, so a change reported while the list is being
        // read raises the flag again and causes another read. With all three flags set, the kinds
        // 1, 2 and 3 take three cycles.
        if (m_bAddedNotice.exchange(0))
            kind = 1;
        else if (m_bDeletedNotice.exchange(0))
            kind = 2;
        else if (m_bChangedNotice.exchange(0))
            kind = 3;
        if (kind) {
            ZPCDELockScope lock(*this);
            CMXCTagList notices;
            const int result = FillTagList(notices, kind, 0);
            if (result == CDE_OK)
                CopyListAndClearFlags(notices, kind);
            else
                CheckErrorMessage(result);
        }
    } else if (!GetShouldBeConnected() && GetIsConnected()) {
        // Clearing m_bShouldBeConnected is enough to end the link; the worker does the closing
        // here.
        PutIsConnected(0);
        CloseCDEConnection();
    } else if (GetShouldBeConnected() && !GetIsConnected() && !GetNewConnect()) {
        bool connect = false;
        {
            ZPCDELockScope lock(*this);
            // The accessors above read one flag at a time, so the conditions are checked again
            // together under one lock, along with the retry time. While m_bNewConnect is set the
            // worker starts no silent connect.
            connect = m_bShouldBeConnected && !m_bIsConnected && !m_bNewConnect && Ticks() >= m_nextSilentConnect;
        }
        if (connect)
            ConnectSilent();
    }
}
