/*
 * Carries a designer's connection to a tag store, either a SQLite file on this computer or a
 * PostgreSQL server, and translates between the callers' byte records and the store's nodes.
 * OpenConnection comes first, then Login; the calls that read or change nodes and tags begin with
 * NeedLogin and fail without both. One recursive mutex guards the connection's state, and it is
 * given up while a server is being reached, with m_generation telling afterwards whether the
 * connection was closed meanwhile. Failures go through Fail, which pairs the code with the text
 * LastErrorText returns, and StoreFailed maps what the database reports to such a code.
 */
#include "xchlink/CDEInterface.h"

#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

// Reads ids up to the closing 0, so {5, 9, 0} gives 5 and 9. A null pointer gives an empty list,
// which lets callers pass on optional lists unchecked.
std::vector<int32_t> CDEIdList(const int32_t* ids)
{
    std::vector<int32_t> out;
    for (; ids && *ids; ++ids)
        out.push_back(*ids);
    return out;
}

// "Parent=<id>" or "CLASSID = <class>": the column and the value, bound
// to the query, never pasted into it.
std::optional<std::pair<const char*, int64_t>> CDECondition(const std::string& condition)
{
    // Blanks are allowed around the column, the sign and the number, and the column's case does
    // not matter: " classid = 204 " gives classid and 204, "Parent=-1" gives parent and -1.
    // Whatever else is found ends in nullopt, which Collect reports as an unsupported condition.
    const char* p = condition.c_str();
    auto skip = [&p] {
        while (*p == ' ' || *p == '\t')
            ++p;
    };
    skip();
    const char* column = nullptr;
    for (const char* word : {"PARENT", "CLASSID"}) {
        const size_t n = std::strlen(word);
        if (strncasecmp(p, word, n) == 0) {
            column = word;
            p += n;
            break;
        }
    }
    if (!column)
        return std::nullopt;
    skip();
    if (*p++ != '=')
        return std::nullopt;
    skip();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long long value = std::strtoll(p, &end, 10);
    if (end == p || errno != 0)
        return std::nullopt;
    p = end;
    skip();
    // Text after the number is refused rather than ignored: "Parent=5 x" would otherwise be
    // answered as if it were "Parent=5".
    if (*p)
        return std::nullopt;
    // The column returned is one of two literals from here, so no text of the caller's reaches the
    // query as a column name.
    return std::make_pair(column[0] == 'P' ? "parent" : "classid", int64_t(value));
}

void CDEWriteHeader(unsigned char* at, const StoreNode& node)
{
    // The bytes behind the name's zero must be zero as well. When the header comes back through
    // ModifyNodes, CDEFieldName searches from the field's end, and leftovers there would count as
    // part of the name.
    std::memset(at, 0, CDE_NODE_HEADER_SIZE);
    CDEWriteText(at, kCDENodeName, kCDENodeNameSize, node.name);
    CDEWriteInt16(at + kCDENodeLevel, node.level);
    CDEWriteInt32(at + kCDENodeId, node.id);
    CDEWriteInt32(at + kCDENodeClass, node.classId);
    CDEWriteInt32(at + kCDENodeValue80, node.value80);
    CDEWriteInt32(at + kCDENodeValue84, node.value84);
    CDEWriteInt16(at + kCDENodeDeleted, node.deleted);
}

StoreNode CDEReadHeader(const unsigned char* at)
{
    StoreNode node;
    // The name ends at its first zero byte. Callers run CheckName on the raw field beforehand,
    // because a zero inside the name can no longer be seen after this.
    node.name = std::string(CDEReadText(at, kCDENodeName, kCDENodeNameSize));
    node.level = CDEReadInt16(at + kCDENodeLevel);
    node.id = CDEReadInt32(at + kCDENodeId);
    node.classId = CDEReadInt32(at + kCDENodeClass);
    node.value80 = CDEReadInt32(at + kCDENodeValue80);
    node.value84 = CDEReadInt32(at + kCDENodeValue84);
    node.deleted = CDEReadInt16(at + kCDENodeDeleted);
    return node;
}

bool CDEHeaderIsEnd(const unsigned char* at)
{
    // The whole header is looked at, not just the name: one with an empty name but a class is a
    // node, which AddNodes then refuses for its name instead of quietly ending the list.
    for (int i = 0; i < CDE_NODE_HEADER_SIZE; ++i)
        if (at[i])
            return false;
    return true;
}

// The name a fixed field holds as its writer meant it: up to the field's
// last byte that is not zero, so that a zero inside the name, and a name
// that fills the field with no zero to end it, show as what they are.
std::string_view CDEFieldName(const unsigned char* field, int size)
{
    // A field holding "AB", a zero, "C" and then zeros gives 4 bytes, so CDENameFault finds the
    // zero at byte 3. A field filled to its last byte gives its full size.
    int end = size;
    while (end > 0 && field[end - 1] == 0)
        --end;
    return {reinterpret_cast<const char*>(field), size_t(end)};
}

// A login refused for want of rights: the error text and the lines that
// say what the store's owner (or, before the store is made, the database's
// owner) does to let the account in.
tCDEErrCode CDENoRights(const StoreAccess& access, const StoreAddress& address, std::string* error,
                        std::vector<std::string>* lines)
{
    // The port is named only when one is set. Login keeps the short error as the last error text
    // and the lines for StoreNotice.
    const std::string server = address.host + (address.port > 0 ? ":" + std::to_string(address.port) : "");
    const std::string letIn = "pnf-tagstore --server " + server + " --database " + access.database + " --user " +
                              access.owner + " --password-stdin add-designer " + access.user;
    if (access.made) {
        *error = "The account " + access.user + " may not change the tag store; its owner " + access.owner +
                 " adds it with pnf-tagstore add-designer";
        *lines = {"The account " + access.user + " may not change the tag store " + access.database + " on " + server +
                      ".",
                  "The store's owner, " + access.owner + ", adds the account to its designers with:", letIn};
    } else {
        *error = "The account " + access.user + " may not make the tag store; the database's owner " + access.owner +
                 " makes it";
        *lines = {"The tag store " + access.database + " on " + server + " is not made yet, and the account " +
                      access.user + " may not make it.",
                  "The database's owner, " + access.owner + ", makes it and adds the account with:", letIn};
    }
    return CDE_NO_STORE_RIGHTS;
}

// A data block: its 32-bit length and the bytes; the length of a block
// cannot be negative or beyond what a node may hold.
constexpr int32_t kCDEMaxBlock = 1 << 20;
// AddCDEtags commits this many records at a time, and tries a batch this
// often when its names meet another connection's.
constexpr size_t kCDEAddBatch = 50;
// The clock is read after each record, so a batch takes at least one record and may overrun this
// time by as long as one record needs.
constexpr auto kCDEAddBatchTime = std::chrono::milliseconds(20);
constexpr int kCDEAddAttempts = 3;

} // namespace

// Returns an empty string for a good name and otherwise the reason as a sentence. The zero byte is
// looked for before the length, so a name with both faults is told about the zero.
std::string CDENameFault(std::string_view name)
{
    // A name is shown whole up to twice what a name may hold, a longer one
    // by its start (the text tells its length).
    auto shown = [](std::string_view text) {
        constexpr size_t kShown = 2 * CDE_NAME_LIMIT;
        return text.size() > kShown ? std::string(text.substr(0, kShown)) + "..." : std::string(text);
    };
    if (name.empty())
        return "The name is empty; a node, tag, project or controller needs one";
    // Positions count from 1, and the part before the zero is shown: "AB", a zero and "C" is
    // reported as the name AB with a zero byte at byte 3. When the zero comes first there is
    // nothing to show, and the name is left out.
    if (const size_t zero = name.find('\0'); zero != std::string_view::npos)
        return "The name " + (zero ? shown(name.substr(0, zero)) + " " : std::string()) + "holds a zero byte at byte " +
               std::to_string(zero + 1);
    if (name.size() > CDE_NAME_LIMIT)
        return "The name " + shown(name) + " is " + std::to_string(name.size()) + " bytes long; a name holds at most " +
               std::to_string(CDE_NAME_LIMIT);
    return std::string();
}

CCDEinterface::CCDEinterface() = default;

// Fail for callers that do not hold the mutex, such as the functions in CDEAdmin. The mutex is
// recursive, so CheckName may also come here from a method that already holds it.
tCDEErrCode CCDEinterface::Refuse(tCDEErrCode code, std::string text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Fail(code, std::move(text));
}

tCDEErrCode CCDEinterface::CheckName(std::string_view name)
{
    std::string fault = CDENameFault(name);
    return fault.empty() ? CDE_OK : Refuse(CDE_BAD_NAME, std::move(fault));
}

void CCDEinterface::SetFaults(std::function<tCDEErrCode(const char*)> faults)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_faults = std::move(faults);
}

// Asks the hook set by SetFaults whether this call is to fail; the callers hold the mutex. The
// text is cleared with a failure so that an older call's reason is not read as belonging to this
// code.
tCDEErrCode CCDEinterface::Injected(const char* call)
{
    const tCDEErrCode code = m_faults ? m_faults(call) : CDE_OK;
    if (code != CDE_OK)
        m_lastError.clear();
    return code;
}

// The store's change callback holds this object's address from Login on, so the store has to go
// before the members do.
CCDEinterface::~CCDEinterface() { Close(); }

CCDEinterface::operator int() const
{
    // Tells whether the link stands, not whether somebody is logged in: after opening a server
    // there is no store until Login, and that still counts as CDE_OK.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_open || (m_store && m_store->Db().IsDown()))
        return CDE_LINK_DOWN;
    return CDE_OK;
}

void CCDEinterface::SetDatabaseName(const char* name)
{
    // Takes effect when an address is next parsed. OpenConnection does that, and Login does it
    // again for a server; a store already open keeps its database.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_database = name ? name : "";
}

// The caller holds the mutex. The code is handed back so that a method can record the reason and
// return in one statement.
tCDEErrCode CCDEinterface::Fail(tCDEErrCode code, std::string text)
{
    m_lastError = std::move(text);
    return code;
}

// To be called directly after a store call that failed and with m_store set: it reads the
// database's latest failure, which another store call in between could replace.
tCDEErrCode CCDEinterface::StoreFailed()
{
    StoreDb& db = m_store->Db();
    switch (db.Failure()) {
    case StoreFailure::Busy:
        return Fail(CDE_NODES_LOCKED, "The nodes are in use by another user: " + db.ErrorText());
    case StoreFailure::LinkDown:
        return Fail(CDE_LINK_DOWN, db.ErrorText());
    case StoreFailure::Refused:
        return Fail(CDE_NOT_LOGGED_IN, db.ErrorText());
    case StoreFailure::Exists:
        // The store's own description of the clash is preferred; the database's text stands in
        // when there is none.
        return Fail(CDE_TAG_EXISTS, m_store->Conflict().empty() ? db.ErrorText() : m_store->Conflict());
    default:
        return Fail(db.IsDown() ? CDE_LINK_DOWN : CDE_FAILURE, db.ErrorText());
    }
}

// The common start of the calls that need a store; the caller holds the mutex. The checks run from
// the outside in, so the code names the first thing missing: the open connection, the login, then
// the living link.
tCDEErrCode CCDEinterface::NeedLogin()
{
    if (!m_open)
        return Fail(CDE_LINK_DOWN, "The connection is not open");
    if (!m_loggedIn || !m_store)
        return Fail(CDE_NOT_LOGGED_IN, "Not logged in");
    if (m_store->Db().IsDown())
        return Fail(CDE_LINK_DOWN, "The connection to the server was lost");
    // Enumerate relies on this: after a good NeedLogin, an empty text behind a failed Collect
    // means that the reason still has to be fetched from the store.
    m_lastError.clear();
    return CDE_OK;
}

void CCDEinterface::Close()
{
    // Takes the store over under the lock and destroys it after the lock is gone. Destroyed under
    // the lock, it could wait for its thread while that thread, inside a change notice, waits for
    // this mutex.
    std::unique_ptr<TagStore> store;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        store = std::move(m_store);
        m_open = false;
        m_loggedIn = false;
        m_projectId = 0;
        // Marks what OpenConnection or Login may be doing without the lock as out of date. If one
        // noted 7 before unlocking and finds 8 afterwards, its result is dropped.
        ++m_generation;
        m_pending = Pending::None;
        m_delivery.clear();
    }
    // Outside the lock: the store's thread may be calling back.
    store.reset();
}

// The notices come from the subscription of the store, so ending them ends the login and the
// connection too; work goes on only after OpenConnection and Login.
void CCDEinterface::StopChangeNotices() { Close(); }

tCDEErrCode CCDEinterface::OpenConnection(int, long*, const char* server, int package, const char* project, int)
{
    // Called before the lock is taken here. The mutex is recursive, so inside it Close would give
    // up only its own level and destroy the store with the mutex still held.
    Close();
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = Injected("OpenConnection"))
        return code;
    // Kept beyond this call because Login for a server parses the address again and looks up the
    // project.
    m_server = server ? server : "";
    m_project = project ? project : "";
    m_package = package;
    if (m_server.empty())
        return Fail(CDE_FAILURE, "No server address");
    const StoreAddress address = ParseStoreAddress(m_server, m_database, CDE_DEFAULT_PORT);
    m_local = address.local;
    std::string error;
    // A local file is opened completely here, schema and project included, and Login only adds the
    // subscription. For a server this call merely finds out whether it answers, since the store
    // needs the account that Login brings.
    if (m_local) {
        // A file that another designer holds longer than the busy time-out
        // is busy, not a failed connect.
        StoreFailure failure = StoreFailure::None;
        std::unique_ptr<StoreDb> db = OpenSqliteStore(address, &error, &failure);
        if (!db)
            return Fail(failure == StoreFailure::Busy ? CDE_NODES_LOCKED : CDE_FAILURE, error);
        if (!db->MakeSchema())
            return Fail(db->Failure() == StoreFailure::Busy ? CDE_NODES_LOCKED : CDE_FAILURE, db->ErrorText());
        // The function lets the store open a further connection to the same file. It holds its own
        // copy of the address, as it outlives this call, and drops the error text because no
        // caller is there to read it.
        m_store = std::make_unique<TagStore>(std::move(db), [address] {
            std::string ignored;
            return OpenSqliteStore(address, &ignored);
        });
        if (package == CDE_PACKAGE_PROJECT) {
            m_projectId = m_store->FindProject(m_project);
            if (m_projectId == 0) {
                // m_open is still false here; letting the store go as well leaves nothing of the
                // failed attempt behind.
                m_store.reset();
                return Fail(CDE_NOT_FOUND, "Project " + m_project + " not found");
            }
        }
    } else {
        // A server that does not answer keeps this call waiting until the
        // connect time-out (the login time-out once it took the connection).
        // The connection's other callers (the designer's thread while the
        // worker connects) are not held up meanwhile: they are told at once
        // that the connection is not open.
        const uint64_t generation = m_generation;
        lock.unlock();
        const bool answered = PingPostgresStore(address, &error);
        lock.lock();
        // Checked before the ping's answer: after a Close in between, setting m_open would bring
        // back a connection its user has ended.
        if (generation != m_generation)
            return Fail(CDE_LINK_DOWN, "The connection was closed meanwhile");
        if (!answered)
            return Fail(CDE_LINK_DOWN, error);
    }
    m_open = true;
    m_lastError.clear();
    return CDE_OK;
}

long CCDEinterface::GetMyProjID() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_projectId;
}

tCDEErrCode CCDEinterface::Login(int, long*, const char* user, const char* password)
{
    // A unique_lock, because the server branch gives the mutex up and takes it again several
    // times.
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (!m_open)
        return Fail(CDE_LINK_DOWN, "The connection is not open");
    if (const tCDEErrCode code = Injected("Login"))
        return code;
    // A refusal from an earlier login would otherwise go on being what StoreNotice returns.
    m_refusal.clear();
    const std::string name = user ? user : "";
    if (!m_local) {
        // The server is reached without the lock, as when the connection
        // was opened; what was found is taken over only when nobody closed
        // or opened the connection meanwhile.
        const StoreAddress address = ParseStoreAddress(m_server, m_database, CDE_DEFAULT_PORT);
        // From here to the next lock only these copies and local variables are used; the members
        // may be changed by another thread once the mutex is free.
        const std::string secret = password ? password : "";
        const std::string project = m_project;
        const bool ofProject = m_package == CDE_PACKAGE_PROJECT;
        const uint64_t generation = m_generation;
        lock.unlock();
        StoreFailure failure = StoreFailure::None;
        std::string error;
        std::vector<std::string> refusal;
        tCDEErrCode code = CDE_OK;
        std::unique_ptr<TagStore> store;
        long projectId = 0;
        std::unique_ptr<StoreDb> db = OpenPostgresStore(address, name, secret, &failure, &error);
        if (!db) {
            // Only a refusal by the server is told as a failed login. Other reasons for getting no
            // connection count as a link that is down.
            code = failure == StoreFailure::Refused ? CDE_NOT_LOGGED_IN : CDE_LINK_DOWN;
        } else if (!db->MakeSchema()) {
            code = db->Failure() == StoreFailure::Busy ? CDE_NODES_LOCKED : CDE_FAILURE;
            error = db->ErrorText();
            // An account that may not make the store is told who can.
            StoreAccess access;
            // The owner can be named only if the rights can be read at all; if that query fails
            // too, the schema error stays as it is.
            if (db->Failure() == StoreFailure::Refused && db->Access(access))
                code = CDENoRights(access, address, &error, &refusal);
        } else if (StoreAccess access; !db->Access(access) || !access.mayChange) {
            // An account that may not change the store is refused now, with
            // what its owner must do, rather than at each change later.
            code = access.mayChange ? CDE_FAILURE : CDENoRights(access, address, &error, &refusal);
            // CDENoRights has already written its own text, so the database's text is fetched for
            // the plain failure alone.
            if (code == CDE_FAILURE)
                error = db->ErrorText();
        } else {
            // As with the local file, this lets the store open further connections, here under the
            // same account. It works on copies, since the members may belong to another connection
            // by the time it runs.
            store = std::make_unique<TagStore>(std::move(db), [address, name, secret] {
                StoreFailure ignored;
                std::string text;
                return OpenPostgresStore(address, name, secret, &ignored, &text);
            });
            // Asked of the new store, which no other thread knows yet, so no lock is needed. The
            // id is put into m_projectId later, under the lock.
            if (ofProject && (projectId = store->FindProject(project)) == 0) {
                code = CDE_NOT_FOUND;
                error = "Project " + project + " not found";
            }
        }
        lock.lock();
        // A good login is thrown away when the connection was closed meanwhile; one that failed
        // anyway keeps its own reason.
        if (code == CDE_OK && generation != m_generation) {
            code = CDE_LINK_DOWN;
            error = "The connection was closed meanwhile";
        }
        if (code != CDE_OK) {
            // A project that does not exist ends the connection, just as it does when a local file
            // is opened. The generation check keeps this from closing a connection that another
            // thread has opened since.
            if (code == CDE_NOT_FOUND && generation == m_generation)
                m_open = false;
            m_refusal = std::move(refusal);
            // The text is recorded while the mutex is still held; only the new store's destruction
            // is put off until after it.
            Fail(code, std::move(error));
            // Outside the lock, as Close lets a store go.
            lock.unlock();
            store.reset();
            return code;
        }
        if (ofProject)
            m_projectId = projectId;
        // On a second login the earlier store comes out of the swap and is destroyed without the
        // lock, for the same reason as in Close.
        store.swap(m_store);
        if (store) {
            lock.unlock();
            store.reset();
            lock.lock();
        }
    }
    // Asked here because the lock may have been free a moment ago, while the earlier store was let
    // go, and a Close in that time takes the new store away.
    if (!m_store)
        return Fail(CDE_LINK_DOWN, "The connection is not open");
    // Any user may work on this computer's own file.
    const bool subscribed = m_store->Subscribe(int32_t(m_projectId), name, [this](const auto& changes) {
        // Turns the store's pairs into the record list OnChangeNotify expects, closed by a zero
        // record: one change makes two records. The list lives only for the duration of the call,
        // so a receiver copies what it wants to keep. The mutex is not taken here.
        std::vector<tCDEChange> records;
        for (const auto& [kind, id] : changes)
            records.push_back({int16_t(kind), id});
        records.push_back({0, 0});
        OnChangeNotify(records.data());
    });
    if (!subscribed)
        return StoreFailed();
    // Set after the subscription stands, so a first login that could not subscribe leaves the node
    // calls refused.
    m_loggedIn = true;
    m_lastError.clear();
    return CDE_OK;
}

tCDEErrCode CCDEinterface::CloseConnection(int, long*)
{
    // Close leaves the last error text alone, so it is cleared here. Closing a connection that is
    // not open is fine and also gives CDE_OK.
    Close();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_lastError.clear();
    return CDE_OK;
}

std::vector<std::string> CCDEinterface::StoreNotice() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A refused login comes first and is told even though nobody is logged in, since Close keeps
    // these lines and only the next Login clears them. Otherwise an empty list means that there is
    // nothing to tell.
    if (!m_refusal.empty())
        return m_refusal;
    if (!m_loggedIn || !m_store || !m_store->Db().Older())
        return {};
    if (m_store->Db().UpgradeWaits())
        return {"The tag store was made by an earlier version.",
                "Its update waits for a later login of yours: another designer held part of it or was writing.",
                "Until then, the designers' adds of a name wait for each other."};
    return {"The tag store was made by an earlier version.", "The owner of its tables updates it when logging in.",
            "Until then, the designers' adds of a name wait for each other."};
}

std::string CCDEinterface::LastErrorText() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_lastError;
}

void CCDEinterface::GetLastErrorText(char* buffer, int size, int)
{
    if (!buffer || size <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The text is cut to leave room for its zero: a buffer of 8 takes 7 bytes. A null buffer or a
    // size of 0 or less was turned away above and nothing is written.
    const size_t n = std::min(m_lastError.size(), size_t(size - 1));
    std::memcpy(buffer, m_lastError.data(), n);
    buffer[n] = 0;
}

// Runs the one store query that belongs to the kind of enumeration. False has two meanings: an
// unsupported condition has already recorded its text through Fail, while a failed query has not
// and leaves its reason in the database.
bool CCDEinterface::Collect(Pending kind, const std::string& condition, const int32_t* ids,
                            std::vector<StoreNode>& nodes)
{
    switch (kind) {
    case Pending::Sql: {
        const auto where = CDECondition(condition);
        if (!where) {
            Fail(CDE_FAILURE, "Unsupported condition: " + condition);
            return false;
        }
        return m_store->NodesWhere(where->first, where->second, nodes);
    }
    case Pending::Added:
        return m_store->FlaggedNodes(kStoreAdded, nodes);
    case Pending::Deleted:
        return m_store->FlaggedNodes(kStoreDeleted, nodes);
    case Pending::Changed:
        return m_store->FlaggedNodes(kStoreChanged, nodes);
    case Pending::Fetch:
        return m_store->NodesByIds(CDEIdList(ids), nodes);
    case Pending::None:
        break;
    }
    return false;
}

tCDEErrCode CCDEinterface::Enumerate(Pending kind, int type, const std::string& condition, const int32_t* ids,
                                     tBufferFetch* headers, tBufferFetch* data)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Handled before NeedLogin, so a caller can close after the link was lost. The kind is not
    // compared: a close through one of the Enumerate calls drops the pending delivery of another
    // as well.
    if (type == CDE_CLOSE_ENUMERATION) {
        m_pending = Pending::None;
        m_delivery.clear();
        return CDE_OK;
    }
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (const tCDEErrCode code = Injected("Enumerate"))
        return code;
    if (!headers || !data)
        return Fail(CDE_FAILURE, "No buffer records");
    // A pass goes on with the earlier result only if both buffers are there and the kind is the
    // same. The condition and the ids are not compared, so a read with new ones has to begin
    // without buffers or after a closing call.
    const bool firstPass = !headers->pBuffer || !data->pBuffer || m_pending != kind;
    if (firstPass) {
        m_pending = Pending::None;
        m_delivery.clear();
        m_delivered = 0;
        // The whole result is fetched at once and kept in m_delivery. Later passes read from it
        // and not from the store, so changes made in between cannot shift the sizes already told.
        if (!Collect(kind, condition, ids, m_delivery)) {
            m_delivery.clear();
            return m_lastError.empty() ? StoreFailed() : CDE_FAILURE;
        }
        // Nothing found is CDE_OK at once, with no delivery pending and the buffer records left
        // untouched.
        if (m_delivery.empty())
            return CDE_OK;
        m_pending = kind;
    }
    // What is still to be delivered needs this much room.
    int64_t headerBytes = CDE_NODE_HEADER_SIZE;
    int64_t dataBytes = 0;
    // Counts from the first node not yet delivered. Two nodes with 10 and 0 data bytes need three
    // 90-byte headers, 270 with the closing one, and 14 + 4 = 18 data bytes.
    for (size_t i = m_delivered; i < m_delivery.size(); ++i) {
        headerBytes += CDE_NODE_HEADER_SIZE;
        dataBytes += 4 + int64_t(m_delivery[i].data.size());
    }
    headers->lNeeded = int32_t(headerBytes);
    data->lNeeded = int32_t(dataBytes);
    // The sizing pass ends here. A first pass that brings buffers goes straight on to fill them.
    if (firstPass && (!headers->pBuffer || !data->pBuffer))
        return CDE_MORE_DATA;
    // As many nodes as the buffers take; an all-zero header after them.
    int64_t headerAt = 0;
    int64_t dataAt = 0;
    while (m_delivered < m_delivery.size()) {
        const StoreNode& node = m_delivery[m_delivered];
        const int64_t blockSize = 4 + int64_t(node.data.size());
        // Room is asked for this header and for the closing one behind it. With 270 bytes the
        // second node at 90 needs 90 + 180 = 270 and just fits; with 269 it waits for the next
        // pass.
        if (headerAt + 2 * CDE_NODE_HEADER_SIZE > headers->lBufferSize || dataAt + blockSize > data->lBufferSize)
            break;
        CDEWriteHeader(headers->pBuffer + headerAt, node);
        CDEWriteInt32(data->pBuffer + dataAt, int32_t(node.data.size()));
        std::memcpy(data->pBuffer + dataAt + 4, node.data.data(), node.data.size());
        headerAt += CDE_NODE_HEADER_SIZE;
        dataAt += blockSize;
        // Kept between calls, so the next pass starts with the node that did not fit.
        ++m_delivered;
    }
    if (headerAt + CDE_NODE_HEADER_SIZE <= headers->lBufferSize)
        std::memset(headers->pBuffer + headerAt, 0, CDE_NODE_HEADER_SIZE);
    if (m_delivered < m_delivery.size()) {
        // CDE_MORE_DATA without a single node delivered would have a caller with the same buffers
        // repeat the call for ever, so this is an error.
        if (headerAt == 0)
            return Fail(CDE_FAILURE, "The buffers are too small for a node");
        return CDE_MORE_DATA;
    }
    // The delivery stays until it is closed; another pass with buffers gets just the closing
    // header.
    return CDE_OK;
}

tCDEErrCode CCDEinterface::EnumerateSQLNodes(int type, long*, const char* condition, tBufferFetch* headers,
                                             tBufferFetch* data)
{
    return Enumerate(Pending::Sql, type, condition ? condition : "", nullptr, headers, data);
}

tCDEErrCode CCDEinterface::EnumerateAddedNodes(int type, long*, tBufferFetch* headers, tBufferFetch* data)
{
    // Reading the added nodes clears no flag in this class; ClearAddedFlags is a separate call, so
    // a caller can first take over what it has read.
    return Enumerate(Pending::Added, type, "", nullptr, headers, data);
}

tCDEErrCode CCDEinterface::EnumerateDeletedNodes(int type, long*, tBufferFetch* headers, tBufferFetch* data)
{
    return Enumerate(Pending::Deleted, type, "", nullptr, headers, data);
}

tCDEErrCode CCDEinterface::EnumerateChangedNodes(int type, long*, tBufferFetch* headers, tBufferFetch* data)
{
    return Enumerate(Pending::Changed, type, "", nullptr, headers, data);
}

tCDEErrCode CCDEinterface::FetchNodesList(int type, long*, const int32_t* ids, tBufferFetch* headers,
                                          tBufferFetch* data)
{
    // The ids are used on the first pass only, when the nodes are fetched. Later passes may bring
    // the same list or none.
    return Enumerate(Pending::Fetch, type, "", ids, headers, data);
}

// The shared part of the three clearing calls, which differ in the flag they name. The mode is
// checked and passed on together with the ids; a null list reaches the store as an empty one.
tCDEErrCode CCDEinterface::ClearFlags(int kind, int mode, const int32_t* ids)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (mode != 0 && mode != 1)
        return Fail(CDE_FAILURE, "Unknown clearing mode");
    return m_store->ClearFlags(kind, mode, CDEIdList(ids)) ? CDE_OK : StoreFailed();
}

tCDEErrCode CCDEinterface::ClearAddedFlags(int, long*, int mode, const int32_t* ids, void*)
{
    return ClearFlags(kStoreAdded, mode, ids);
}

tCDEErrCode CCDEinterface::ClearDeleteFlags(int, long*, int mode, const int32_t* ids, void*)
{
    return ClearFlags(kStoreDeleted, mode, ids);
}

tCDEErrCode CCDEinterface::ClearChangeFlags(int, long*, int mode, const int32_t* ids, void*)
{
    return ClearFlags(kStoreChanged, mode, ids);
}

tCDEErrCode CCDEinterface::LockNodes(int, long*, const int32_t* ids, void*)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (const tCDEErrCode code = Injected("LockNodes"))
        return code;
    // An empty list is refused, so that CDE_OK means that something was locked.
    const std::vector<int32_t> list = CDEIdList(ids);
    if (list.empty())
        return Fail(CDE_FAILURE, "No nodes to lock");
    if (m_store->Lock(list))
        return CDE_OK;
    // With the link still up, a failure of no particular kind is told as nodes that were not
    // found. Busy nodes and a lost link keep their own codes through StoreFailed.
    if (m_store->Db().Failure() == StoreFailure::Other && !m_store->Db().IsDown())
        return Fail(CDE_NOT_FOUND, m_store->Db().ErrorText());
    return StoreFailed();
}

tCDEErrCode CCDEinterface::UnlockNodes(int, long*, const int32_t*, void*)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    // The id list is not used: the store's Unlock takes none, so a caller cannot give back some of
    // its nodes and keep the others.
    return m_store->Unlock() ? CDE_OK : StoreFailed();
}

// Takes exactly one header and one data block; unlike AddNodes it looks for no closing header. The
// id inside the header says which node is meant.
tCDEErrCode CCDEinterface::ModifyNodes(int, long*, const unsigned char* header, const unsigned char* data, void*)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (!header || !data)
        return Fail(CDE_FAILURE, "No node");
    // Given the raw field, since CDEReadHeader would cut the name at a zero byte and the node
    // would be stored under the shorter name.
    if (const tCDEErrCode code = CheckName(CDEFieldName(header + kCDENodeName, kCDENodeNameSize)))
        return code;
    StoreNode node = CDEReadHeader(header);
    const int32_t length = CDEReadInt32(data);
    // Checked before the length is used for copying: as a size_t a negative one would be enormous.
    // Exactly 1 << 20, that is 1048576 bytes, is still accepted.
    if (length < 0 || length > kCDEMaxBlock)
        return Fail(CDE_FAILURE, "Bad data block length");
    node.data.assign(reinterpret_cast<const char*>(data + 4), size_t(length));
    return m_store->ModifyNode(node) ? CDE_OK : StoreFailed();
}

tCDEErrCode CCDEinterface::AddNodes(int, long*, long parent, const unsigned char* headers, const unsigned char* data,
                                    int32_t* ids)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (!headers || !data)
        return Fail(CDE_FAILURE, "No nodes");
    std::vector<StoreNode> nodes;
    // Headers and blocks are walked side by side; only the headers have an end mark. With blocks
    // of 10 and 0 bytes the second length is read at 4 + 10 = 14. Nodes are gathered first and
    // written afterwards, so a bad one in the middle leaves the store unchanged.
    for (; !CDEHeaderIsEnd(headers); headers += CDE_NODE_HEADER_SIZE) {
        if (const tCDEErrCode code = CheckName(CDEFieldName(headers + kCDENodeName, kCDENodeNameSize)))
            return code;
        StoreNode node = CDEReadHeader(headers);
        const int32_t length = CDEReadInt32(data);
        if (length < 0 || length > kCDEMaxBlock)
            return Fail(CDE_FAILURE, "Bad data block length");
        node.data.assign(reinterpret_cast<const char*>(data + 4), size_t(length));
        data += 4 + length;
        nodes.push_back(std::move(node));
    }
    std::vector<int32_t> made;
    // When the store refuses without a database failure, the parent is what was missing;
    // StoreFailed would have no reason to tell.
    if (!m_store->AddNodes(int32_t(parent), nodes, made))
        return m_store->Db().Failure() == StoreFailure::None ? Fail(CDE_NOT_FOUND, "Parent node not found")
                                                             : StoreFailed();
    // The caller's array needs room for one id per header. It is written on success only, and no
    // closing 0 is added.
    if (ids)
        std::copy(made.begin(), made.end(), ids);
    return CDE_OK;
}

// ===== tags

bool CCDEinterface::ControllerLinks(int32_t project, int32_t controllerId, std::vector<StoreNode>& links)
{
    // Appends the project's link nodes whose block names this controller, at byte 2. False means a
    // failed query; a project without such a link gives true and adds nothing, which callers tell
    // by the empty list.
    std::vector<StoreNode> children;
    if (!m_store->NodesWhere("parent", project, children))
        return false;
    for (StoreNode& child : children)
        if (child.classId == CDE_CLASS_CONTROLLER_LINK && child.data.size() >= 6 &&
            CDEReadInt32(reinterpret_cast<const unsigned char*>(child.data.data()) + 2) == controllerId)
            links.push_back(std::move(child));
    return true;
}

bool CCDEinterface::AddProjectTag(int32_t project, const StoreNode& global, const std::string& name, bool& added,
                                  TagRefusal& refusal)
{
    // Runs inside the Write of AddCDEtags. False stands for a refusal or a store failure, and
    // refusal.code tells which; either way the batch is given up.
    const auto* g = reinterpret_cast<const unsigned char*>(global.data.data());
    const int32_t controller = CDEReadInt32(g + kCDEGlobalTagControllerId);
    std::vector<StoreNode> links;
    if (!ControllerLinks(project, controller, links))
        return false;
    if (links.empty()) {
        refusal = {CDE_NO_CONTROLLER_LINK, "The project has no link to the controller of " + name};
        return false;
    }
    StoreNode present;
    // The tag is looked for and added below the first link only, should a project have several to
    // the same controller.
    if (!m_store->Named(CDE_CLASS_PROJECT_TAG, links[0].id, name, &present))
        return false;
    // Being there already is no error for this project. The flag added is left alone, and
    // AddTagRecord judges by it once the projects are done.
    if (present.id != 0)
        return true;
    StoreNode tag;
    tag.name = name;
    // One level below its link: the link that CDEAddProject makes is at 2, so its tags are at 3.
    tag.level = int16_t(links[0].level + 1);
    tag.classId = CDE_CLASS_PROJECT_TAG;
    tag.data.assign(size_t(kCDEProjectTagSize), '\0');
    auto* t = reinterpret_cast<unsigned char*>(tag.data.data());
    CDEWriteText(t, kCDEProjectTagName, kCDEProjectTagValue, name);
    // The project's tag refers to the global tag by its id, so a global tag made just before must
    // have its id by now.
    CDEWriteInt32(t + kCDEProjectTagId, global.id);
    CDEWriteText(t, kCDEProjectTagDescription, kCDEProjectTagControllerId - kCDEProjectTagDescription,
                 CDEReadText(g, kCDEGlobalTagDescription, kCDEGlobalTagControllerId - kCDEGlobalTagDescription).view());
    CDEWriteInt32(t + kCDEProjectTagControllerId, controller);
    CDEWriteText(t, kCDEProjectTagDevice, 8, CDEReadText(g, kCDEGlobalTagDevice, 8).view());
    // Copied as raw bytes because both records hold these numbers in the same width and byte
    // order.
    std::memcpy(t + kCDEProjectTagAddress, g + kCDEGlobalTagAddress, 4);
    std::memcpy(t + kCDEProjectTagBit, g + kCDEGlobalTagBit, 2);
    std::vector<int32_t> tagIds;
    if (!m_store->InsertNodes(links[0].id, {tag}, tagIds))
        return false;
    added = true;
    return true;
}

// Finds or makes the global tag and then gives it to the listed projects. Runs inside a Write,
// with the same meaning of false as AddProjectTag.
bool CCDEinterface::AddTagRecord(const unsigned char* r, int32_t root, const std::vector<int32_t>& projects,
                                 TagRefusal& refusal)
{
    // The name was checked by AddCDEtags before the first write, so cutting it at its zero loses
    // nothing.
    const std::string name(CDEReadText(r, kCDETagName, 70));
    const int32_t controller = CDEReadInt32(r + kCDETagControllerId);
    StoreNode global;
    if (!m_store->GlobalTag(name, controller, &global))
        return false;
    bool added = false;
    if (global.id == 0) {
        global.name = name;
        global.level = 1;
        global.classId = CDE_CLASS_GLOBAL_TAG;
        global.data.assign(size_t(kCDEGlobalTagSize), '\0');
        auto* g = reinterpret_cast<unsigned char*>(global.data.data());
        CDEWriteText(g, kCDEGlobalTagName, kCDEGlobalTagDescription, name);
        CDEWriteText(g, kCDEGlobalTagDescription, kCDEGlobalTagControllerId - kCDEGlobalTagDescription,
                     CDEReadText(r, kCDETagDescription, 268).view());
        CDEWriteInt32(g + kCDEGlobalTagControllerId, controller);
        std::memcpy(g + kCDEGlobalTagTypeCode, r + kCDETagTypeCode, 2);
        CDEWriteText(g, kCDEGlobalTagDevice, 8, CDEReadText(r, kCDETagDevice, 8).view());
        std::memcpy(g + kCDEGlobalTagAddress, r + kCDETagAddress, 4);
        std::memcpy(g + kCDEGlobalTagBit, r + kCDETagBit, 2);
        std::memcpy(g + kCDEGlobalTagSizeCode, r + kCDETagSizeCode, 2);
        std::vector<int32_t> made;
        if (root == 0 || !m_store->InsertNodes(root, {global}, made))
            return false;
        // Needed by AddProjectTag, which writes this id into the project's record.
        global.id = made[0];
        added = true;
    }
    // A tag of that name goes, as the server keeps it, to the projects that
    // lack it; one that every project has is refused.
    for (int32_t project : projects)
        if (!AddProjectTag(project, global, name, added, refusal))
            return false;
    // If project 5 has the tag and project 7 does not, the call adds it to 7 and succeeds;
    // repeated, it adds nothing and is refused. With no projects listed, a global tag that exists
    // is refused right away.
    if (!added) {
        refusal = {CDE_TAG_EXISTS, "A tag named " + name + " exists"};
        return false;
    }
    return true;
}

tCDEErrCode CCDEinterface::AddCDEtags(int, long*, const unsigned char* records, const int32_t* projects, void*,
                                      int32_t* count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (const tCDEErrCode code = Injected("AddCDEtags"))
        return code;
    if (!records)
        return Fail(CDE_FAILURE, "No tags");
    std::vector<StoreNode> roots;
    // The root is looked up once for the whole call; new global tags go below it.
    if (!m_store->NodesWhere("parent", -1, roots))
        return StoreFailed();
    int32_t root = 0;
    for (const StoreNode& node : roots)
        if (node.classId == CDE_CLASS_ROOT)
            root = node.id;
    const std::vector<int32_t> projectIds = CDEIdList(projects);
    TagRefusal refusal;
    // Points into the caller's buffer without copying, so the records have to stay in place until
    // the call returns.
    std::vector<const unsigned char*> list;
    // The list ends with an all-zero record: a record with an empty name and
    // a controller, say, is a tag without a name, not the end.
    auto isEnd = [](const unsigned char* r) {
        return std::all_of(r, r + CDE_TAG_RECORD_SIZE, [](unsigned char b) { return b == 0; });
    };
    for (const unsigned char* r = records; !isEnd(r); r += CDE_TAG_RECORD_SIZE) {
        // Every name is looked at before any is written: a refused one
        // leaves the store as it was.
        if (const tCDEErrCode code = CheckName(CDEFieldName(r + kCDETagName, 70))) {
            if (count)
                *count = 0;
            return code;
        }
        list.push_back(r);
    }
    // Many records are written in batches, each committed on its own, so
    // that other designers' logins and changes get in between two batches.
    // A batch ends after kCDEAddBatch records or once it has taken
    // kCDEAddBatchTime, however loaded the machine is.
    size_t done = 0;
    while (done < list.size()) {
        // Set once the batch's extent is known, and kept for its further attempts. If the commit
        // then meets an existing name, the retry takes the same records, whatever the clock says.
        size_t end = 0;
        bool written = false;
        // A name that another connection has just added meets the names'
        // index: the batch runs again and finds the tag, as a later add
        // would.
        for (int attempt = 0; attempt < kCDEAddAttempts && !written; ++attempt) {
            // Each attempt begins without a refusal, since the test after it takes a set code as
            // the outcome of that attempt.
            refusal = TagRefusal();
            const auto start = std::chrono::steady_clock::now();
            written = m_store->Write([&] {
                // While end is 0 the loop may run to the end of the list and the limits below
                // decide; once it is set, the loop stops there. 120 records written quickly make
                // batches ending at 50, 100 and 120.
                for (size_t i = done; end == 0 ? i < list.size() : i < end; ++i) {
                    if (!AddTagRecord(list[i], root, projectIds, refusal))
                        return false;
                    if (end == 0 && (i + 1 - done >= kCDEAddBatch ||
                                     std::chrono::steady_clock::now() - start >= kCDEAddBatchTime)) {
                        end = i + 1;
                        break;
                    }
                }
                // The list ran out before a limit was reached, so this is the last batch.
                if (end == 0)
                    end = list.size();
                return true;
            });
            // Only a clash of names is worth another attempt. A refusal, or a failure of another
            // kind, is reported as it is.
            if (refusal.code != CDE_OK || m_store->Db().Failure() != StoreFailure::Exists)
                break;
        }
        if (!written) {
            // Counts the records of the batches committed before. If batches end at 50 and 100 and
            // record 70 is refused, the count is 50: records 51 to 69 went with their batch, and a
            // caller goes on from 51.
            if (count)
                *count = int32_t(done);
            return refusal.code != CDE_OK ? Fail(refusal.code, refusal.reason) : StoreFailed();
        }
        done = end;
    }
    if (count)
        *count = int32_t(done);
    return CDE_OK;
}

tCDEErrCode CCDEinterface::LookUpCdeTags(int, long*, unsigned char* records, void*, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (!records)
        return Fail(CDE_FAILURE, "No tags");
    tCDEErrCode result = CDE_OK;
    // Fills in the caller's records in place. The list ends at a record whose first four bytes are
    // zero, while AddCDEtags asks for a wholly zero one.
    for (unsigned char* r = records; CDEReadInt32(r) != 0; r += CDE_TAG_RECORD_SIZE) {
        const std::string name(CDEReadText(r, kCDETagName, 70));
        StoreNode tag;
        if (!m_store->GlobalTag(name, CDEReadInt32(r + kCDETagControllerId), &tag))
            return StoreFailed();
        if (tag.id == 0) {
            // The search goes on after a missing tag, so the others are still filled in. The
            // missing record stays as it came, and the error text names the last one missing.
            result = Fail(CDE_NOT_FOUND, "Tag " + name + " not found");
            continue;
        }
        const auto* g = reinterpret_cast<const unsigned char*>(tag.data.data());
        CDEWriteInt32(r + kCDETagId, tag.id);
        CDEWriteInt32(r + kCDETagControllerId, CDEReadInt32(g + kCDEGlobalTagControllerId));
        std::memcpy(r + kCDETagTypeCode, g + kCDEGlobalTagTypeCode, 2);
        // CDEWriteText writes the text and one zero only; without this, the rest of a longer text
        // from the caller would stay behind it.
        std::memset(r + kCDETagDevice, 0, 8);
        CDEWriteText(r, kCDETagDevice, 8, CDEReadText(g, kCDEGlobalTagDevice, 8).view());
        std::memcpy(r + kCDETagAddress, g + kCDEGlobalTagAddress, 4);
        std::memset(r + kCDETagDescription, 0, 268);
        CDEWriteText(
            r, kCDETagDescription, 268,
            CDEReadText(g, kCDEGlobalTagDescription, kCDEGlobalTagControllerId - kCDEGlobalTagDescription).view());
    }
    return result;
}

tCDEErrCode CCDEinterface::DeleteCDEtag(int, long*, const char* name, int32_t, int32_t controllerId,
                                        const int32_t* projects, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    const std::string tagName = name ? name : "";
    bool missing = false;
    // Marks the tag in the listed projects within one Write; the global tag itself is not touched.
    // The name is compared with the one inside each tag's record, below every link the project has
    // to this controller.
    const bool written = m_store->Write([&] {
        for (int32_t project : CDEIdList(projects)) {
            std::vector<StoreNode> links;
            if (!ControllerLinks(project, controllerId, links))
                return false;
            bool found = false;
            for (const StoreNode& link : links) {
                std::vector<StoreNode> tags;
                if (!m_store->NodesWhere("parent", link.id, tags))
                    return false;
                for (const StoreNode& tag : tags) {
                    // A tag already marked is passed over, so deleting it a second time reports it
                    // as not found. The size is held to what the block contains, so a short block
                    // is not read past its end.
                    if (tag.classId != CDE_CLASS_PROJECT_TAG || tag.deleted ||
                        std::string(
                            CDEReadText(reinterpret_cast<const unsigned char*>(tag.data.data()), kCDEProjectTagName,
                                        int(std::min<size_t>(tag.data.size(), kCDEProjectTagValue)))) != tagName)
                        continue;
                    if (!m_store->MarkDeleted(tag.id))
                        return false;
                    found = true;
                }
            }
            // A project without a link to the controller counts as missing too, because the loop
            // over its links finds nothing.
            missing = missing || !found;
        }
        return true;
    });
    if (!written)
        return StoreFailed();
    // The marks stand even then. With projects 5 and 7 and the tag only in 5, it is marked in 5
    // and the answer is CDE_NOT_FOUND.
    return missing ? Fail(CDE_NOT_FOUND, "Tag " + tagName + " was not found in every project") : CDE_OK;
}

tCDEErrCode CCDEinterface::EnumerateCDEservers(int, long*, int, tBufferFetch* buffer)
{
    if (!buffer)
        return Fail(CDE_FAILURE, "No buffer record");
    // This computer's store and the databases in its data folder.
    char host[256] = {};
    // One byte is held back: a host name that is too long may be cut without a zero, and the last
    // byte of the cleared array then ends it.
    gethostname(host, sizeof host - 1);
    std::vector<std::string> databases;
    // With an error code, a data folder that cannot be opened gives no entries instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(StoreDataFolder(), ec))
        if (entry.path().extension() == ".sqlite")
            databases.push_back(entry.path().stem().string());
    // A directory is listed in no particular order, and the first name is also written into the
    // entry's third text.
    std::sort(databases.begin(), databases.end());
    const int32_t entrySize = CDE_SERVER_NAMES_AT + CDE_SERVER_TEXT_SIZE * int32_t(databases.size());
    // The room asked for goes beyond the one entry by CDE_SERVER_NAMES_AT bytes, which the
    // clearing below leaves at zero behind it. No login is needed, and a caller without a buffer,
    // or with one too small, gets this size and calls again.
    buffer->lNeeded = entrySize + CDE_SERVER_NAMES_AT;
    if (!buffer->pBuffer || buffer->lBufferSize < buffer->lNeeded)
        return CDE_MORE_DATA;
    unsigned char* p = buffer->pBuffer;
    std::memset(p, 0, size_t(buffer->lNeeded));
    CDEWriteText(p, 0, CDE_SERVER_TEXT_SIZE, host);
    CDEWriteText(p, CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE, "local tag store");
    CDEWriteText(p, 2 * CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE, databases.empty() ? "tags" : databases[0]);
    CDEWriteInt32(p + CDE_SERVER_COUNT_AT, int32_t(databases.size()));
    for (size_t i = 0; i < databases.size(); ++i)
        CDEWriteText(p, CDE_SERVER_NAMES_AT + CDE_SERVER_TEXT_SIZE * int(i), CDE_SERVER_TEXT_SIZE, databases[i]);
    return CDE_OK;
}

tCDEErrCode CCDEinterface::AddDesigner(const std::string& account)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    if (account.empty())
        return Fail(CDE_FAILURE, "No account named");
    StoreDb& db = m_store->Db();
    if (db.AddDesigner(account))
        return CDE_OK;
    // Looked at before the rights are read, because that query may replace the failure. Refusals
    // get a text of their own that names who may do it; other failures are mapped as usual.
    if (db.Failure() != StoreFailure::Refused)
        return StoreFailed();
    StoreAccess access;
    // The owner's name is an extra: if it cannot be read, the sentence does without it.
    const std::string owner = db.Access(access) ? " (" + access.owner + ")" : std::string();
    return Fail(CDE_NO_STORE_RIGHTS, "Only the owner of the tag store's tables" + owner + " may add a designer");
}

tCDEErrCode CCDEinterface::NamedTwice(std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const tCDEErrCode code = NeedLogin())
        return code;
    // The pairs are filled by the store and passed on as they are; they count only when the answer
    // is CDE_OK.
    return m_store->Duplicates(pairs) ? CDE_OK : StoreFailed();
}
