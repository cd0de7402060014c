#pragma once
// The tag store behind the client seam: the server's node tree, the
// subscribers of each designer project and their added, changed and deleted
// flags, kept in an SQLite file (one designer) or in a PostgreSQL database
// (a team). StoreDb is one connection to either; TagStore holds the node
// logic once for both.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A parameter or a result column: a number or bytes.
struct StoreValue {
    bool isBytes = false;
    bool isNull = false;
    int64_t number = 0;
    std::string bytes;

    StoreValue() : isNull(true) {}
    StoreValue(int64_t n) : number(n) {}                        // NOLINT: parameters read as plain values
    StoreValue(int n) : number(n) {}                            // NOLINT
    StoreValue(std::string_view b) : isBytes(true), bytes(b) {} // NOLINT
};
using StoreRow = std::vector<StoreValue>;

enum class StoreFailure {
    None,
    Busy,     // a lock held elsewhere: try again later
    LinkDown, // the connection is gone
    Refused,  // user or password refused
    Exists,   // a node of that name is there already (the names' index)
    Other,
};

// Where the tags are kept: an SQLite file, or a PostgreSQL server.
struct StoreAddress {
    bool local = true;
    std::string host;
    int port = 0;
    std::string database;
};

// Reads "host:port" (or "host"): this computer, "localhost" or "127.0.0.1"
// on the default port (or none) is the local file, anything else a server.
StoreAddress ParseStoreAddress(std::string_view server, std::string_view database, int defaultPort);

// Settings of the stores; tests shorten them.
struct StoreTimings {
    int busyTimeoutMs = 2000; // a write waits this long for another's lock
    int pollIntervalMs = 200; // the local store looks for others' commits this often
    int connectTimeoutS = 5;  // a server that does not take the connection does not answer
    // A server that took the connection lets the account in (or turns it
    // away) within this: its own default bound on a login, past which it
    // gives the login up itself.
    int loginTimeoutS = 60;
};
StoreTimings& GetStoreTimings();

struct StoreSchemaText;

// What a connection's account may do with its store, for the login's check.
struct StoreAccess {
    std::string user;      // this connection's account
    std::string database;  // the database the store is in
    bool made = true;      // the store's tables are there
    bool mayChange = true; // the account holds every right the link needs
    std::string owner;     // the tables' owner; the database's while not made
};

// The group role of a server store's designers: "<database>_designers",
// the database's name cut so that the whole fits the server's 63 bytes.
std::string StoreDesignersRole(const std::string& database);

// One connection to a store. SQL is written with ?1, ?2 ... for the
// parameters; numbers come back as numbers, bytes as bytes.
class StoreDb {
public:
    virtual ~StoreDb() = default;
    virtual bool Exec(std::string_view sql, const std::vector<StoreValue>& params = {},
                      std::vector<StoreRow>* rows = nullptr) = 0;
    // A write transaction (the local file's write lock is taken at once).
    virtual bool Begin() = 0;
    virtual bool Commit() { return Exec("COMMIT"); }
    // Keeps the failure that made the caller roll back.
    void Rollback()
    {
        const StoreFailure failure = m_failure;
        std::string error = m_error;
        Exec("ROLLBACK");
        m_failure = failure;
        m_error = std::move(error);
    }
    // Inside a transaction: takes the nodes' rows, refusing at once (Busy)
    // when another holds one of them. False with Other when one is missing.
    virtual bool TakeRows(const std::vector<int32_t>& ids) = 0;
    // Tells the other connections that flags were raised (at commit).
    virtual bool Announce() = 0;
    // Waits up to the time for another connection's commit; true when one
    // may have come.
    virtual bool WaitForChange(int timeoutMs) = 0;
    // Makes the tables and the root node, once; brings an older store's
    // tables up to date (see UpgradeStoreNames), or leaves them as they are
    // when this connection's user may not alter them (Older).
    virtual bool MakeSchema() = 0;
    virtual bool IsDown() = 0;
    // Inside a write transaction on an older store, before a name is looked
    // up to be taken: holds the name of the kind and owner until the
    // transaction ends, so that another connection's look-up and insert of
    // the same name wait for this one's commit (no index does it there).
    // The local file takes one writer at a time anyway.
    virtual bool HoldName(int32_t keyClass, int32_t owner, const std::string& name)
    {
        (void)keyClass;
        (void)owner;
        (void)name;
        return true;
    }
    // What this connection's account may do. The local file is the user's
    // own: made (or made at once) and changed by whoever opens it.
    virtual bool Access(StoreAccess& access)
    {
        access = StoreAccess();
        return true;
    }
    // Lets the account change the store: through the designers' group role
    // where this connection may grant it, else by rights of the account's
    // own. Only the tables' owner can; false (Refused) when no rights were
    // given. A local file has no designers to add.
    virtual bool AddDesigner(const std::string& account)
    {
        (void)account;
        Fail(StoreFailure::Other, "The local tag store is the user's own file: it has no designers to add");
        return false;
    }
    // At the making of a new store, inside its transaction: the designers'
    // group role with the rights the link needs, where this account may make
    // one (else add-designer gives an account its rights).
    virtual bool MakeDesigners() { return true; }
    // At the upgrade of an older store, after its duplicates table is made:
    // gives that table's rights to every account that may change the nodes,
    // so that the designers let in before keep working.
    virtual bool ShareDuplicates() { return true; }

    StoreFailure Failure() const { return m_failure; }
    const std::string& ErrorText() const { return m_error; }

    // An older store that this connection's user may not bring up to date
    // (on a server, only the owner of its tables may): its nodes lack the
    // names' unique index (and may lack their key columns and duplicates
    // table), and the node logic finds names by reading the nodes of a
    // kind, holding each name it takes (HoldName).
    bool Older() const { return m_olderQuery != nullptr; }
    // An older store that this connection's user (its owner) would have
    // brought up to date, had another connection not held its nodes at the
    // login: the upgrade waits for a later login of the owner.
    bool UpgradeWaits() const { return m_olderQuery != nullptr && m_upgradeWaits; }
    // At the start of a write transaction on an older store: looks again
    // whether the owner has brought it up to date since, holding the nodes'
    // table so that an upgrade waits for the transaction's end.
    bool LookAgainIfOlder();

protected:
    void Fail(StoreFailure failure, std::string text)
    {
        m_failure = failure;
        m_error = std::move(text);
    }
    void Succeed() { m_failure = StoreFailure::None; }

private:
    friend class TagStore;
    friend bool MakeStoreSchema(StoreDb& db, const StoreSchemaText& text);

    StoreFailure m_failure = StoreFailure::None;
    std::string m_error;
    // The store's state query while it is older (see StoreSchemaText).
    const char* m_olderQuery = nullptr;
    bool m_upgradeWaits = false;
};

// The local file: <data folder>/pnf/tags/<database>.sqlite, mode 0600;
// failure tells a file held by another (Busy) from one that cannot be had.
std::unique_ptr<StoreDb> OpenSqliteStore(const StoreAddress& address, std::string* error,
                                         StoreFailure* failure = nullptr);
// Whether the server answers at all (no user needed).
bool PingPostgresStore(const StoreAddress& address, std::string* error);
std::unique_ptr<StoreDb> OpenPostgresStore(const StoreAddress& address, const std::string& user,
                                           const std::string& password, StoreFailure* failure, std::string* error);
// $XDG_DATA_HOME/pnf/tags, else the home folder's .local/share/pnf/tags
// ($HOME, else the account's home in the password database); empty, with
// the reason, when there is neither.
std::string StoreDataFolder(std::string* error = nullptr);

// What names a node among its kind, kept in the nodes' key columns under a
// unique index: a controller by its name, a global tag by its controller
// and name, a project's tag by its controller link and name. Other nodes
// have no key (keyed false).
struct StoreNodeKey {
    bool keyed = false;
    int32_t keyClass = 0;
    int32_t owner = 0;
    std::string name;
};
StoreNodeKey StoreKeyOf(int32_t classId, int32_t parent, const std::string& name, const std::string& data);

// What a database makes its store with: the statements of a new store's
// tables and root node, a query giving the number of counter tables, of
// names' key columns and of valid unique names' indexes (telling new,
// older and up-to-date stores apart) and whether this connection's
// account may alter the nodes' table (1 or 0), its name of a bytes column,
// a statement that lets one connection at a time make or upgrade the
// store, and one that keeps every other connection out of the nodes until
// the transaction ends (none where the transaction does either).
struct StoreSchemaText {
    std::vector<const char*> statements;
    const char* stateQuery = nullptr;
    const char* bytesType = nullptr;
    const char* serialise = nullptr;
    const char* holdNodes = nullptr;
};
// The names' columns, index and duplicates table of an older store (one
// without the names' unique index): every node of a kind gets its key,
// except one whose key an older node of the kind holds already; that one
// keeps no key and is listed in the duplicates table beside the node it
// repeats, both kept. keyColumns tells that the store has the key columns
// already (it lost only its index), whose keys are then given anew with
// the nodes held. Runs inside the caller's transaction.
bool UpgradeStoreNames(StoreDb& db, const StoreSchemaText& text, bool keyColumns);
// Makes a new store, upgrades an older one (UpgradeStoreNames), and leaves
// an up-to-date one as it is without taking a write lock. An older store
// that the user may not upgrade (not the tables' owner, which takes and
// waits for no lock then, or the server refuses the change) is left as it
// is too, and the connection works on it as on an older store (Older); so
// is one whose upgrade would wait longer than a change waits for a lock
// (another connection holds its nodes or writes them: UpgradeWaits).
bool MakeStoreSchema(StoreDb& db, const StoreSchemaText& text);
// Reads the named nodes of an older store, oldest first: each node's key,
// and, for a live node whose key an older live node holds, that node's id
// (else 0).
bool ReadStoreNames(StoreDb& db,
                    const std::function<bool(int64_t id, const StoreNodeKey& key, int64_t original)>& visit);

// One node as the store keeps it.
struct StoreNode {
    int32_t id = 0;
    int32_t parent = 0;
    std::string name;
    int16_t level = 0;
    int32_t classId = 0;
    int32_t value80 = 0;
    int32_t value84 = 0;
    int16_t deleted = 0;
    std::string data;
};

// Change kinds of flags and change notices.
enum : int {
    kStoreAdded = 10,
    kStoreChanged = 20,
    kStoreDeleted = 30,
};
inline constexpr int32_t kStoreProjectClass = 500;
inline constexpr int32_t kStoreRootClass = 1;
inline constexpr int32_t kStoreFirstControllerClass = 200;
inline constexpr int32_t kStoreLastControllerClass = 449;

// The node logic of one client connection over its store.
class TagStore {
public:
    // The change notices of this subscriber: kind and node id pairs.
    using Notify = std::function<void(const std::vector<std::pair<int, int32_t>>&)>;

    TagStore(std::unique_ptr<StoreDb> db, std::function<std::unique_ptr<StoreDb>()> openWatcher);
    ~TagStore();
    TagStore(const TagStore&) = delete;
    TagStore& operator=(const TagStore&) = delete;

    StoreDb& Db() { return *m_db; }

    // The designer project's node of that name (0 when none).
    int32_t FindProject(const std::string& name);
    // Makes the user a subscriber of the project and starts the notices.
    bool Subscribe(int32_t project, const std::string& user, Notify notify);
    int32_t Project() const { return m_project; }

    bool NodesWhere(const char* column, int64_t value, std::vector<StoreNode>& nodes);
    bool NodesByIds(const std::vector<int32_t>& ids, std::vector<StoreNode>& nodes);
    // Nodes of this subscriber with a raised flag of the kind, less those
    // hidden for this connection.
    bool FlaggedNodes(int kind, std::vector<StoreNode>& nodes);
    // mode 0 hides the flags for this connection, 1 clears them for good.
    bool ClearFlags(int kind, int mode, const std::vector<int32_t>& ids);

    // Adds the nodes below the parent (levels nest them); their ids.
    bool AddNodes(int32_t parent, const std::vector<StoreNode>& nodes, std::vector<int32_t>& ids);
    bool ModifyNode(const StoreNode& node);
    // The same inside a transaction of the caller's (Write).
    bool InsertNodes(int32_t parent, const std::vector<StoreNode>& nodes, std::vector<int32_t>& ids);
    // Marks the node deleted and tells the other subscribers.
    bool MarkDeleted(int32_t node);
    // Runs a write in a transaction of its own unless the nodes are locked
    // (then the write is part of the lock's transaction).
    bool Write(const std::function<bool()>& work);
    // The name a write failed on because another node holds it (Exists).
    const std::string& Conflict() const { return m_conflict; }
    // The nodes that repeat an older node's name (found by the upgrade of
    // an older store; on an older store that this user may not upgrade,
    // those its upgrade will find): node and the node it repeats.
    bool Duplicates(std::vector<std::pair<int32_t, int32_t>>& pairs);
    // The global tag of the name and controller (-1: any controller); id 0
    // when there is none.
    bool GlobalTag(const std::string& name, int32_t controllerId, StoreNode* found);
    // The live node of the key (see StoreKeyOf); id 0 when there is none.
    // On an older store, the oldest live node of the key (owner -1: of any
    // owner).
    bool Named(int32_t keyClass, int32_t owner, const std::string& name, StoreNode* found);

    bool Lock(const std::vector<int32_t>& ids);
    bool Unlock();
    bool IsLocked() const { return m_locked; }

private:
    bool Raise(int32_t node, int32_t project, int kind);
    void NoteConflict(const StoreNodeKey& key);
    // On an older store, where no index guards the names: whether no live
    // node but self holds the key; false with Exists when another does.
    bool NameFree(const StoreNodeKey& key, int32_t self);
    void Watch();
    void StopWatcher();

    std::unique_ptr<StoreDb> m_db;
    std::function<std::unique_ptr<StoreDb>()> m_openWatcher;
    int32_t m_project = 0;
    int64_t m_subscriber = 0;
    bool m_locked = false;
    std::string m_conflict;
    std::set<std::pair<int, int32_t>> m_hidden;

    Notify m_notify;
    std::thread m_watcher;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_stopWatch = false;
    int64_t m_seenSeq = 0;
};
