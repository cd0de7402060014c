/*
 * Keeps the tree of tag nodes in a SQL database reached through StoreDb and tells a logged-in user
 * what others changed. MakeStoreSchema creates a new store or upgrades an older one; StoreKeyOf
 * derives the key by which names are kept unique, and the writing methods save that key with the
 * node. Changes go through Write, which opens a transaction of its own or joins the one Lock holds
 * open until Unlock. Each change raises numbered flags for the project's other subscribers. After
 * Subscribe, a watcher thread with its own connection reads flags numbered above m_seenSeq and
 * hands them to the Notify callback.
 */
#include "xchlink/TagStore.h"

#include "platform/base/HomeFolder.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/CDEInterface.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unistd.h>

namespace {

// The order of the columns is what TagStoreNodeOf reads by position, so a column added or moved
// here must be added or moved there too. The text has no WHERE; callers append their own.
constexpr const char* kTagStoreNodeColumns =
    "SELECT id, parent, name, level, classid, value80, value84, deleted, data FROM nodes";

StoreNode TagStoreNodeOf(const StoreRow& row)
{
    StoreNode node;
    node.id = int32_t(row[0].number);
    node.parent = int32_t(row[1].number);
    node.name = row[2].bytes;
    node.level = int16_t(row[3].number);
    node.classId = int32_t(row[4].number);
    node.value80 = int32_t(row[5].number);
    node.value84 = int32_t(row[6].number);
    node.deleted = int16_t(row[7].number);
    node.data = row[8].bytes;
    return node;
}

// The parameters followed by the key columns' values (none when the node
// has no key).
std::vector<StoreValue> TagStoreWithKey(std::vector<StoreValue> params, const StoreNodeKey& key)
{
    // An unkeyed node gets three NULLs, so the count of parameters stays the same and the unique
    // index, which leaves out a NULL keyname, ignores the node.
    params.push_back(key.keyed ? StoreValue(key.keyClass) : StoreValue());
    params.push_back(key.keyed ? StoreValue(key.owner) : StoreValue());
    params.push_back(key.keyed ? StoreValue(std::string_view(key.name)) : StoreValue());
    return params;
}

bool TagStoreIsThisComputer(const std::string& host)
{
    // Host names are compared without regard to case, so both sides are lowered first.
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "localhost" || lower == "127.0.0.1")
        return true;
    // The array starts zeroed and the call is given one byte less than its size, so the name is
    // terminated even when gethostname cuts it off.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return false;
    std::string own = name;
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == own;
}

} // namespace

// One set of timings serves the whole process. It is handed out by reference and read afresh at
// each use, so a changed value also reaches stores that are already open.
StoreTimings& GetStoreTimings()
{
    static StoreTimings timings;
    return timings;
}

// Splits at the last colon. With a default port of 5000, "localhost:5000" and "localhost" with
// port 0 both count as local, while "localhost:5001" does not. A port that is not a number becomes
// 0 through atoi and so counts as none given.
StoreAddress ParseStoreAddress(std::string_view server, std::string_view database, int defaultPort)
{
    StoreAddress address;
    address.database = std::string(database);
    const size_t colon = server.rfind(':');
    // Without a colon the position is npos, and substr then yields the whole text as the host.
    address.host = std::string(server.substr(0, colon));
    if (colon != std::string_view::npos)
        address.port = std::atoi(std::string(server.substr(colon + 1)).c_str());
    address.local = TagStoreIsThisComputer(address.host) && (address.port == 0 || address.port == defaultPort);
    return address;
}

// Returns an empty string when no folder can be had; error may be null. The folder is only named
// here, not created.
std::string StoreDataFolder(std::string* error)
{
    // A relative XDG_DATA_HOME is passed over, since it would make the store's place depend on the
    // current directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/pnf/tags";
    const std::string home = UserHomeFolder();
    if (!home.empty() && home[0] == '/')
        return home + "/.local/share/pnf/tags";
    if (error)
        *error = "The local tag store has no folder: neither XDG_DATA_HOME nor a home folder is set for this account";
    return std::string();
}

// ===== the names' index

const char* const kStoreNamesIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS nodes_names ON nodes(keyclass, keyowner, keyname) "
    "WHERE deleted = 0 AND keyname IS NOT NULL";
// A duplicate keeps its place in the tree but has no key, so that the unique index can be built.
// This table remembers it with the node that holds the name, until ModifyNode gives it a key.
const char* const kStoreDuplicatesTable =
    "CREATE TABLE IF NOT EXISTS duplicates(node INTEGER PRIMARY KEY, original INTEGER NOT NULL)";

// The key is a kind, an owner within which the name must be unique, and the name. For example,
// global tags "T1" of controllers 3 and 4 have different owners and may both exist; two project
// tags "T1" clash only under the same parent. The sizes are checked before a block is read, and a
// node that meets no case stays unkeyed and unguarded.
StoreNodeKey StoreKeyOf(int32_t classId, int32_t parent, const std::string& name, const std::string& data)
{
    StoreNodeKey key;
    const auto* block = reinterpret_cast<const unsigned char*>(data.data());
    if (classId >= kStoreFirstControllerClass && classId <= kStoreLastControllerClass) {
        // The classes of the controller range share the first one's key class and owner 0, so two
        // controllers of different classes cannot bear the same name either.
        key = {true, kStoreFirstControllerClass, 0, name};
    } else if (classId == CDE_CLASS_GLOBAL_TAG && data.size() >= size_t(kCDEGlobalTagSize)) {
        key = {true, CDE_CLASS_GLOBAL_TAG, CDEReadInt32(block + kCDEGlobalTagControllerId),
               std::string(CDEReadText(block, kCDEGlobalTagName, kCDEGlobalTagDescription))};
    } else if (classId == CDE_CLASS_PROJECT_TAG && data.size() >= 4) {
        // The end of the name is held to the data's size, as a project tag's block may be shorter
        // than its full layout.
        key = {true, CDE_CLASS_PROJECT_TAG, parent,
               std::string(
                   CDEReadText(block, kCDEProjectTagName, int(std::min<size_t>(data.size(), kCDEProjectTagValue))))};
    }
    return key;
}

// Returns true also when an older store is left as it is; Older() then makes TagStore work without
// the key columns. It opens its own transaction, so none may be open on the connection.
bool MakeStoreSchema(StoreDb& db, const StoreSchemaText& text)
{
    // The counter table, the names' key column and the names' unique index
    // tell a new, an older and an up-to-date store apart.
    int found = 0;
    bool keyColumns = false;
    bool mayAlter = false;
    auto state = [&] {
        std::vector<StoreRow> rows;
        if (!db.Exec(text.stateQuery, {}, &rows) || rows.empty())
            return false;
        // 0 is a new store, 1 an older one, 2 one that is up to date. A row of 1, 0, 0, 1 gives
        // found 1 without key columns, which leads to ALTER TABLE; 1, 1, 0, 1 gives found 1 with
        // key columns, whose values are then cleared and set again.
        found = rows[0][0].number == 0 ? 0 : rows[0][2].number == 0 ? 1 : 2;
        keyColumns = rows[0][1].number != 0;
        mayAlter = rows[0][3].number != 0;
        return true;
    };
    // A store that is up to date is only read: a login takes no write
    // lock for it.
    db.m_olderQuery = nullptr;
    db.m_upgradeWaits = false;
    if (!state())
        return false;
    if (found == 2)
        return true;
    // Only the owner of the tables may alter them: this user works on the
    // store as it is until the owner has logged in, and holds no other
    // designer up with an upgrade that would be refused.
    if (found == 1 && !mayAlter) {
        // Only the pointer is kept, for LookAgainIfOlder to use later, so the query's text must
        // outlive the connection, as the static one in SqliteStoreDb::MakeSchema does.
        db.m_olderQuery = text.stateQuery;
        return true;
    }
    // The state is read a second time inside the transaction, because another login may have made
    // or upgraded the store since the first look. If found is now 2, neither branch below runs and
    // the commit merely ends the transaction.
    bool ok = db.Begin() && (!text.serialise || db.Exec(text.serialise)) && state();
    if (ok && found == 0) {
        for (const char* sql : text.statements)
            if (!(ok = db.Exec(sql)))
                break;
        // The index comes after the statements because it needs the nodes table with its key
        // columns.
        ok = ok && db.Exec(kStoreNamesIndex) && db.Exec(kStoreDuplicatesTable) && db.MakeDesigners();
    } else if (ok && found == 1) {
        ok = UpgradeStoreNames(db, text, keyColumns);
    }
    // An older store whose upgrade the server refused (what the account
    // seemed allowed), or would have to wait for a designer who holds nodes
    // or is writing (as long as that designer likes): the owner works on
    // it as it is too, and the upgrade waits for a later login.
    if (!ok && found == 1 && (db.Failure() == StoreFailure::Refused || db.Failure() == StoreFailure::Busy)) {
        // The failure is read before Rollback and Succeed, which may replace it.
        const bool waits = db.Failure() == StoreFailure::Busy;
        db.Rollback();
        db.Succeed();
        db.m_olderQuery = text.stateQuery;
        db.m_upgradeWaits = waits;
        return true;
    }
    if (!ok) {
        db.Rollback();
        return false;
    }
    return db.Commit();
}

// Must be called inside the transaction and before its work, as Write and Lock do: the choice
// between keyed and unkeyed statements has to hold until the commit. Once another login has
// upgraded the store, this connection turns to the key columns from here on.
bool StoreDb::LookAgainIfOlder()
{
    if (!m_olderQuery)
        return true;
    // Reading the nodes holds their table until the transaction ends: an
    // upgrade under way is waited for, and a later one waits.
    std::vector<StoreRow> rows;
    // No node needs to have the id 0; the statement is there for the hold that reading the table
    // brings.
    if (!Exec("SELECT id FROM nodes WHERE id = 0") || !Exec(m_olderQuery, {}, &rows) || rows.empty())
        return false;
    if (rows[0][2].number != 0) {
        m_olderQuery = nullptr;
        m_upgradeWaits = false;
    }
    return true;
}

// Calls visit for each keyed node, oldest first, with original 0 unless a live older node has the
// same key. If nodes 5, 9 and 12 share a key and 9 is deleted, visit gets original 0 for 5 and 9,
// and 5 for 12. A false from visit ends the reading and is returned.
bool ReadStoreNames(StoreDb& db,
                    const std::function<bool(int64_t id, const StoreNodeKey& key, int64_t original)>& visit)
{
    std::vector<StoreRow> rows;
    if (!db.Exec("SELECT id, parent, name, classid, deleted, data FROM nodes WHERE classid = ?1 OR classid = ?2 OR "
                 "(classid >= ?3 AND classid <= ?4) ORDER BY id",
                 {CDE_CLASS_GLOBAL_TAG, CDE_CLASS_PROJECT_TAG, kStoreFirstControllerClass, kStoreLastControllerClass},
                 &rows))
        return false;
    // The oldest node of a name keeps it; a later one is a duplicate.
    std::map<std::tuple<int32_t, int32_t, std::string>, int64_t> taken;
    // The rows have been fetched in full before the first visit, so visit may write to the nodes
    // while the loop goes on.
    for (const StoreRow& row : rows) {
        const StoreNodeKey key = StoreKeyOf(int32_t(row[3].number), int32_t(row[1].number), row[2].bytes, row[5].bytes);
        if (!key.keyed)
            continue;
        int64_t original = 0;
        // A deleted node neither takes a name nor counts as a duplicate, in line with the index,
        // which covers live nodes only.
        if (row[4].number == 0) {
            const auto [at, fresh] = taken.emplace(std::make_tuple(key.keyClass, key.owner, key.name), row[0].number);
            if (!fresh)
                original = at->second;
        }
        if (!visit(row[0].number, key, original))
            return false;
    }
    return true;
}

// Runs inside the caller's transaction, so a failure at any step leaves the store as it was once
// the caller rolls back. The index is built last: by then each live name has one keyed holder and
// the later nodes of that name stand in duplicates with NULL keys. Building it with their keys set
// would fail.
bool UpgradeStoreNames(StoreDb& db, const StoreSchemaText& text, bool keyColumns)
{
    // A store that has the key columns but lost its index (or holds one of
    // that name that does not guard the names) has its keys given anew.
    // Nobody else touches the nodes meanwhile, as a new column's ALTER TABLE
    // would see to: a write under way ends first, with its nodes read here;
    // a later one waits for the commit and meets the index.
    const bool columns =
        keyColumns ? (!text.holdNodes || db.Exec(text.holdNodes)) && db.Exec("DROP INDEX IF EXISTS nodes_names") &&
                         db.Exec("UPDATE nodes SET keyclass = NULL, keyowner = NULL, keyname = NULL "
                                 "WHERE keyclass IS NOT NULL OR keyowner IS NOT NULL OR keyname IS NOT NULL")
                   : db.Exec("ALTER TABLE nodes ADD COLUMN keyclass INTEGER") &&
                         db.Exec("ALTER TABLE nodes ADD COLUMN keyowner INTEGER") &&
                         db.Exec(std::string("ALTER TABLE nodes ADD COLUMN keyname ") + text.bytesType);
    // Old rows are cleared first, because node is the primary key and a row left from an earlier
    // upgrade would make the insert fail.
    return columns && db.Exec(kStoreDuplicatesTable) && db.Exec("DELETE FROM duplicates") && db.ShareDuplicates() &&
           ReadStoreNames(db,
                          [&](int64_t id, const StoreNodeKey& key, int64_t original) {
                              // Deleted nodes come with original 0 and so get their key as well;
                              // the index passes them over.
                              return original != 0
                                         ? db.Exec("INSERT INTO duplicates(node, original) VALUES (?1, ?2)",
                                                   {id, original})
                                         : db.Exec("UPDATE nodes SET keyclass = ?2, keyowner = ?3, keyname = ?4 "
                                                   "WHERE id = ?1",
                                                   {id, key.keyClass, key.owner, std::string_view(key.name)});
                          }) &&
           db.Exec(kStoreNamesIndex);
}

// ===== TagStore

TagStore::TagStore(std::unique_ptr<StoreDb> db, std::function<std::unique_ptr<StoreDb>()> openWatcher)
    : m_db(std::move(db)), m_openWatcher(std::move(openWatcher))
{
}

// The watcher is joined before any member goes, since its thread uses them and destroying a
// joinable std::thread ends the program.
TagStore::~TagStore()
{
    StopWatcher();
    // A connection that goes leaves its nodes: the transaction of a lock
    // ends unfinished.
    if (m_locked)
        m_db->Rollback();
}

// Gives the lowest id when several projects bear the name. 0 stands for no such project and for a
// failed query alike.
int32_t TagStore::FindProject(const std::string& name)
{
    std::vector<StoreRow> rows;
    if (!m_db->Exec("SELECT id FROM nodes WHERE classid = ?1 AND name = ?2 ORDER BY id",
                    {kStoreProjectClass, std::string_view(name)}, &rows) ||
        rows.empty())
        return 0;
    return int32_t(rows[0][0].number);
}

// Needs no open Lock of its own: Write joins one if there is one. notify is called on the
// watcher's thread, not the caller's.
bool TagStore::Subscribe(int32_t project, const std::string& user, Notify notify)
{
    // A second login on the connection (another user) starts the notices
    // anew.
    if (m_watcher.joinable()) {
        // The flag may be reset without the mutex, as the thread has been joined and the new one
        // is not yet started.
        StopWatcher();
        m_stopWatch = false;
    }
    m_project = project;
    if (project == 0)
        return true;
    std::vector<StoreRow> rows;
    const bool ok = Write([&] {
        // An insert that meets an existing row does nothing and yields no id, so the id is read by
        // a second statement that serves both cases.
        return m_db->Exec("INSERT INTO subscribers(project, username) VALUES (?1, ?2) "
                          "ON CONFLICT(project, username) DO NOTHING",
                          {project, std::string_view(user)}) &&
               m_db->Exec("SELECT id FROM subscribers WHERE project = ?1 AND username = ?2",
                          {project, std::string_view(user)}, &rows) &&
               !rows.empty();
    });
    if (!ok)
        return false;
    m_subscriber = rows[0][0].number;
    rows.clear();
    if (!m_db->Exec("SELECT COALESCE(MAX(seq), 0) FROM flags WHERE subscriber = ?1", {m_subscriber}, &rows))
        return false;
    // The watcher starts above the highest number already there. Flags from before this login are
    // not announced; FlaggedNodes gives them.
    m_seenSeq = rows.empty() ? 0 : rows[0][0].number;
    m_notify = std::move(notify);
    // m_subscriber, m_seenSeq and m_notify are set before the thread starts, because it reads them
    // without a lock. From then on m_seenSeq belongs to the thread.
    if (m_notify && m_openWatcher)
        m_watcher = std::thread([this] { Watch(); });
    return true;
}

// The column is pasted into the SQL and must be a name written in the code, not text from outside;
// the value is bound. Nodes are appended to what the list already holds.
bool TagStore::NodesWhere(const char* column, int64_t value, std::vector<StoreNode>& nodes)
{
    std::vector<StoreRow> rows;
    if (!m_db->Exec(std::string(kTagStoreNodeColumns) + " WHERE " + column + " = ?1 ORDER BY id", {value}, &rows))
        return false;
    for (const StoreRow& row : rows)
        nodes.push_back(TagStoreNodeOf(row));
    return true;
}

// An id without a node is no failure and adds nothing, so the result can be shorter than ids and
// must not be matched to it by position.
bool TagStore::NodesByIds(const std::vector<int32_t>& ids, std::vector<StoreNode>& nodes)
{
    for (int32_t id : ids)
        if (!NodesWhere("id", id, nodes))
            return false;
    return true;
}

bool TagStore::FlaggedNodes(int kind, std::vector<StoreNode>& nodes)
{
    // Without a subscriber there can be no flags, which is an empty result and not an error.
    if (m_subscriber == 0)
        return true;
    std::vector<StoreRow> rows;
    if (!m_db->Exec(std::string(kTagStoreNodeColumns) +
                        " WHERE id IN (SELECT node FROM flags WHERE subscriber = ?1 AND kind = ?2) ORDER BY id",
                    {m_subscriber, kind}, &rows))
        return false;
    for (const StoreRow& row : rows) {
        StoreNode node = TagStoreNodeOf(row);
        if (!m_hidden.count({kind, node.id}))
            nodes.push_back(std::move(node));
    }
    return true;
}

// Mode 0 hides the flags in this object's memory only; they stay in the store and show again at a
// later login. Any other mode deletes them there.
bool TagStore::ClearFlags(int kind, int mode, const std::vector<int32_t>& ids)
{
    if (mode == 0) {
        for (int32_t id : ids)
            m_hidden.insert({kind, id});
        return true;
    }
    return Write([&] {
        for (int32_t id : ids) {
            if (!m_db->Exec("DELETE FROM flags WHERE subscriber = ?1 AND node = ?2 AND kind = ?3",
                            {m_subscriber, id, kind}))
                return false;
            // The flag is gone from the store, so it must not stay hidden: the same kind raised
            // again for this node is news.
            m_hidden.erase({kind, id});
        }
        return true;
    });
}

// Must run in the transaction of the change it reports, so that the flag and the change appear
// together. The counter is raised in that transaction too, so a later writer gets a higher number
// and the watcher's "seq > last seen" finds it. The writer's own subscriber is left out.
bool TagStore::Raise(int32_t node, int32_t project, int kind)
{
    if (project == 0)
        return true;
    std::vector<StoreRow> rows;
    // A flag that is already set keeps its row and takes the new number. If the watcher has seen
    // 41 and the node is changed again as 42, it is announced again, though FlaggedNodes lists it
    // once.
    return m_db->Exec("UPDATE counter SET value = value + 1 RETURNING value", {}, &rows) && !rows.empty() &&
           m_db->Exec("INSERT INTO flags(subscriber, node, kind, seq) "
                      "SELECT id, CAST(?1 AS INTEGER), CAST(?2 AS INTEGER), CAST(?3 AS BIGINT) FROM subscribers "
                      "WHERE project = ?4 AND id <> ?5 "
                      "ON CONFLICT(subscriber, node, kind) DO UPDATE SET seq = excluded.seq",
                      {node, kind, rows[0][0].number, project, m_subscriber}) &&
           m_db->Announce();
}

bool TagStore::AddNodes(int32_t parent, const std::vector<StoreNode>& nodes, std::vector<int32_t>& ids)
{
    return Write([&] { return InsertNodes(parent, nodes, ids); });
}

// Opens no transaction, unlike AddNodes, so the caller must have one open for the mark and its
// flags to hold together. The row stays, without its name being guarded: the index covers live
// nodes only, so the name is free again. An unknown id returns no row and gives false.
bool TagStore::MarkDeleted(int32_t node)
{
    std::vector<StoreRow> rows;
    return m_db->Exec("UPDATE nodes SET deleted = 1 WHERE id = ?1 RETURNING project", {node}, &rows) && !rows.empty() &&
           Raise(node, int32_t(rows[0][0].number), kStoreDeleted);
}

// Takes a tree as a flat list, parents before children, with the level telling the nesting. Ids
// are appended in the order of the nodes; after a failure the list may hold ids whose rows the
// caller's rollback removes.
bool TagStore::InsertNodes(int32_t parent, const std::vector<StoreNode>& nodes, std::vector<int32_t>& ids)
{
    std::vector<StoreRow> rows;
    if (!m_db->Exec("SELECT level, project FROM nodes WHERE id = ?1", {parent}, &rows) || rows.empty())
        return false;
    // The open levels: a node is the child of the last one above its
    // level.
    struct Open {
        int level;
        int32_t id;
        int32_t project;
    };
    std::vector<Open> open{{int(rows[0][0].number), parent, int32_t(rows[0][1].number)}};
    for (const StoreNode& node : nodes) {
        // Under a parent of level 1, nodes of levels 2, 3, 3, 2 work out so: the second 3 removes
        // the first and becomes a child of the 2; the last 2 removes both and becomes a child of
        // the parent. A node at level 1 or above it would empty the stack, which is refused.
        while (!open.empty() && open.back().level >= node.level)
            open.pop_back();
        if (open.empty())
            return false;
        rows.clear();
        // The key needs the parent's id in the store, which for a nested node is known only now
        // that its parent has been inserted.
        const StoreNodeKey key = StoreKeyOf(node.classId, open.back().id, node.name, node.data);
        const std::vector<StoreValue> values{open.back().id,     std::string_view(node.name),
                                             int(node.level),    node.classId,
                                             node.value80,       node.value84,
                                             int(node.deleted),  std::string_view(node.data),
                                             open.back().project};
        // An up-to-date store leaves the check of the name to the unique index. An older one has
        // no key columns, so NameFree looks first and the insert leaves them out.
        const bool inserted =
            m_db->Older()
                ? NameFree(key, 0) && m_db->Exec("INSERT INTO nodes(parent, name, level, classid, value80, value84, "
                                                 "deleted, data, project) "
                                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) RETURNING id",
                                                 values, &rows)
                : m_db->Exec(
                      "INSERT INTO nodes(parent, name, level, classid, value80, value84, deleted, data, project, "
                      "keyclass, keyowner, keyname) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) RETURNING id",
                      TagStoreWithKey(values, key), &rows);
        if (!inserted || rows.empty()) {
            NoteConflict(key);
            return false;
        }
        const auto id = int32_t(rows[0][0].number);
        int32_t project = open.back().project;
        // A project node belongs to itself, but its id is known only after the insert, so the
        // column is set by a second statement. The nodes below it take this project from the
        // stack.
        if (node.classId == kStoreProjectClass) {
            project = id;
            if (!m_db->Exec("UPDATE nodes SET project = ?1 WHERE id = ?1", {id}))
                return false;
        }
        if (!Raise(id, project, kStoreAdded))
            return false;
        ids.push_back(id);
        open.push_back({node.level, id, project});
    }
    return true;
}

// Saves the name and the data only; the level, the values and the place in the tree stay as
// stored.
bool TagStore::ModifyNode(const StoreNode& node)
{
    return Write([&] {
        std::vector<StoreRow> rows;
        // Class and parent are taken from the store and not from the caller's node, as they decide
        // the key and the update does not change them.
        if (!m_db->Exec("SELECT classid, parent FROM nodes WHERE id = ?1", {node.id}, &rows) || rows.empty())
            return false;
        // A renamed node takes its new name, unless another holds it.
        const StoreNodeKey key =
            StoreKeyOf(int32_t(rows[0][0].number), int32_t(rows[0][1].number), node.name, node.data);
        rows.clear();
        const std::vector<StoreValue> values{node.id, std::string_view(node.name), std::string_view(node.data)};
        const bool older = m_db->Older();
        const bool updated =
            older
                ? NameFree(key, node.id) &&
                      m_db->Exec("UPDATE nodes SET name = ?2, data = ?3 WHERE id = ?1 RETURNING project", values, &rows)
                : m_db->Exec("UPDATE nodes SET name = ?2, data = ?3, keyclass = ?4, keyowner = ?5, keyname = ?6 "
                             "WHERE id = ?1 RETURNING project",
                             TagStoreWithKey(values, key), &rows);
        if (!updated || rows.empty()) {
            NoteConflict(key);
            return false;
        }
        // The update has given the node a key, so it is no duplicate any more. A duplicate that
        // keeps its taken name does not get this far, because the index refuses the update.
        return (older || m_db->Exec("DELETE FROM duplicates WHERE node = ?1", {node.id})) &&
               Raise(node.id, int32_t(rows[0][0].number), kStoreChanged);
    });
}

// Sets the text only when the failure was a taken name; other failures leave m_conflict as Write
// cleared it. Call it before another statement on the connection can replace the failure.
void TagStore::NoteConflict(const StoreNodeKey& key)
{
    if (m_db->Failure() != StoreFailure::Exists)
        return;
    if (key.keyClass == kStoreFirstControllerClass)
        m_conflict = "A controller named " + key.name + " exists";
    else if (key.keyClass == CDE_CLASS_GLOBAL_TAG)
        m_conflict = "A tag named " + key.name + " exists for the controller " + std::to_string(key.owner);
    else
        m_conflict = "A tag named " + key.name + " exists in the project";
}

// Each pair is the duplicate and then the node that holds its name, appended in order of the
// duplicate's id.
bool TagStore::Duplicates(std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    // An older store's are found as its upgrade will find them.
    if (m_db->Older())
        return ReadStoreNames(*m_db, [&](int64_t id, const StoreNodeKey&, int64_t original) {
            if (original != 0)
                pairs.emplace_back(int32_t(id), int32_t(original));
            return true;
        });
    std::vector<StoreRow> rows;
    if (!m_db->Exec("SELECT node, original FROM duplicates ORDER BY node", {}, &rows))
        return false;
    for (const StoreRow& row : rows)
        pairs.emplace_back(int32_t(row[0].number), int32_t(row[1].number));
    return true;
}

// The result tells whether the reading worked; a name not found is a success with an empty node in
// found. A controllerId of -1 means any controller, and the oldest live tag wins.
bool TagStore::GlobalTag(const std::string& name, int32_t controllerId, StoreNode* found)
{
    // Named knows -1 as "any" only in its branch for older stores. With key columns it would look
    // for an owner that is really -1, hence the query of its own below.
    if (controllerId != -1 || m_db->Older())
        return Named(CDE_CLASS_GLOBAL_TAG, controllerId, name, found);
    std::vector<StoreRow> rows;
    if (!m_db->Exec(std::string(kTagStoreNodeColumns) +
                        " WHERE keyclass = ?1 AND keyname = ?2 AND deleted = 0 ORDER BY id",
                    {CDE_CLASS_GLOBAL_TAG, std::string_view(name)}, &rows))
        return false;
    *found = rows.empty() ? StoreNode() : TagStoreNodeOf(rows[0]);
    return true;
}

bool TagStore::Named(int32_t keyClass, int32_t owner, const std::string& name, StoreNode* found)
{
    std::vector<StoreRow> rows;
    if (m_db->Older()) {
        // No key columns: the nodes of the kind are read, and the oldest
        // live one of the name is the one that holds it.
        const bool read =
            keyClass == CDE_CLASS_PROJECT_TAG
                ? m_db->Exec(std::string(kTagStoreNodeColumns) +
                                 " WHERE parent = ?1 AND classid = ?2 AND deleted = 0 ORDER BY id",
                             {owner, keyClass}, &rows)
                : m_db->Exec(std::string(kTagStoreNodeColumns) +
                                 " WHERE classid >= ?1 AND classid <= ?2 AND deleted = 0 ORDER BY id",
                             {keyClass, keyClass == kStoreFirstControllerClass ? kStoreLastControllerClass : keyClass},
                             &rows);
        // A query that failed leaves found untouched.
        if (!read)
            return false;
        *found = StoreNode();
        for (const StoreRow& row : rows) {
            StoreNode node = TagStoreNodeOf(row);
            const StoreNodeKey key = StoreKeyOf(node.classId, node.parent, node.name, node.data);
            // The name is compared through the key, since a tag's name lies in its data block and
            // may differ from the name column.
            if (key.keyed && key.keyClass == keyClass && (owner == -1 || key.owner == owner) && key.name == name) {
                *found = std::move(node);
                break;
            }
        }
        return true;
    }
    // The unique index allows one live node for a full key, so no order is needed.
    if (!m_db->Exec(std::string(kTagStoreNodeColumns) +
                        " WHERE keyclass = ?1 AND keyowner = ?2 AND keyname = ?3 AND deleted = 0",
                    {keyClass, owner, std::string_view(name)}, &rows))
        return false;
    *found = rows.empty() ? StoreNode() : TagStoreNodeOf(rows[0]);
    return true;
}

// Does for an older store what the unique index does for a newer one. self is the node being
// changed, which may keep its own name; a new node passes 0.
bool TagStore::NameFree(const StoreNodeKey& key, int32_t self)
{
    if (!key.keyed)
        return true;
    // The look-up and the insert after it are one step for the name.
    StoreNode holder;
    // The name is held before the look-up. The other way round, two writers could both find it
    // free and both insert it.
    if (!m_db->HoldName(key.keyClass, key.owner, key.name) || !Named(key.keyClass, key.owner, key.name, &holder))
        return false;
    if (holder.id == 0 || holder.id == self)
        return true;
    // Reports the same failure as the index would, so NoteConflict and the callers need not tell
    // the two ways apart.
    m_db->Fail(StoreFailure::Exists, "A node of that name exists");
    return false;
}

// Under a Lock, work joins the open transaction: nothing is committed until Unlock, and a failure
// is not rolled back here. Otherwise work gets a transaction of its own, undone if any step fails.
// Outside a Lock, work must not call Write again, since m_locked is not set and a second Begin
// would follow.
bool TagStore::Write(const std::function<bool()>& work)
{
    m_conflict.clear();
    if (m_locked)
        return work();
    if (!m_db->Begin())
        return false;
    if (m_db->LookAgainIfOlder() && work() && m_db->Commit())
        return true;
    m_db->Rollback();
    return false;
}

// Leaves the transaction open on success. A further Lock adds its nodes to the same transaction;
// if that one fails, the rollback ends the whole of it, with the earlier locks and the writes made
// under them.
bool TagStore::Lock(const std::vector<int32_t>& ids)
{
    if (!m_locked && !m_db->Begin())
        return false;
    if ((!m_locked && !m_db->LookAgainIfOlder()) || !m_db->TakeRows(ids)) {
        m_db->Rollback();
        m_locked = false;
        return false;
    }
    m_locked = true;
    return true;
}

bool TagStore::Unlock()
{
    if (!m_locked)
        return true;
    // Cleared before the commit, so that the object counts as unlocked whichever way the commit
    // ends.
    m_locked = false;
    if (m_db->Commit())
        return true;
    m_db->Rollback();
    return false;
}

// Waits for the thread to end, which can take a whole poll interval, as the notification does not
// wake a thread inside WaitForChange. The Notify callback must not lead here, because a thread
// cannot join itself.
void TagStore::StopWatcher()
{
    {
        // The flag is set under the mutex so that the change cannot fall between the watcher's
        // test of it and its going to sleep, where the wake-up would be missed.
        std::lock_guard<std::mutex> lock(m_watchMutex);
        m_stopWatch = true;
    }
    m_watchWake.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
}

// Uses a separate connection because m_db is busy on the caller's side and may sit in a long
// transaction. The stop flag is looked at once per round.
void TagStore::Watch()
{
    std::unique_ptr<StoreDb> db;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_watchMutex);
            if (m_stopWatch)
                return;
        }
        if (!db) {
            // A connection of its own. One that cannot be had now (a server
            // slow to answer, a file another holds) is tried again after a
            // while: the notices are late, never lost.
            db = m_openWatcher();
            if (!db) {
                std::unique_lock<std::mutex> lock(m_watchMutex);
                m_watchWake.wait_for(lock, std::chrono::milliseconds(GetStoreTimings().pollIntervalMs),
                                     [this] { return m_stopWatch; });
                continue;
            }
        }
        // With SqliteStoreDb the first call reports a change, as its m_version starts at -1, so
        // flags raised before this connection was opened are read as well.
        if (!db->WaitForChange(GetStoreTimings().pollIntervalMs))
            continue;
        std::vector<StoreRow> rows;
        // A commit that raised nothing for this subscriber, such as the user's own, gives no rows
        // and no call of m_notify.
        if (!db->Exec("SELECT kind, node, seq FROM flags WHERE subscriber = ?1 AND seq > ?2 ORDER BY seq",
                      {m_subscriber, m_seenSeq}, &rows) ||
            rows.empty())
            continue;
        std::vector<std::pair<int, int32_t>> changes;
        for (const StoreRow& row : rows) {
            changes.emplace_back(int(row[0].number), int32_t(row[1].number));
            // Moved on as the rows are read, so the next round asks only for later numbers.
            m_seenSeq = std::max(m_seenSeq, row[2].number);
        }
        m_notify(changes);
    }
}
