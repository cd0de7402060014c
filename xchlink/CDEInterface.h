#pragma once
// The client library of the tag server, as the link calls it: one
// connection object per link object, with the server's operations,
// two-pass buffers for what the server delivers, result codes and a change
// callback. The tags live in a tag store chosen when the connection is
// opened: this computer on the default port keeps them in an SQLite file
// in the user's data folder; any other address is a PostgreSQL server.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TagStore;
struct StoreNode;

using tCDEErrCode = int32_t;
enum : tCDEErrCode {
    CDE_OK = 0,
    CDE_MORE_DATA = 10,
    CDE_FAILURE = 40,
    // Another connection holds a lock on one of the nodes, or the local
    // store's file longer than the busy time-out: try later.
    CDE_NODES_LOCKED = 60,
    CDE_NOT_LOGGED_IN = 100,
    CDE_LINK_DOWN = 130,
    CDE_NOT_FOUND = 1004,
    // A tag of that name exists for the controller (or a controller of that
    // name).
    CDE_TAG_EXISTS = 1010,
    // A name the store does not take: empty, holding a zero byte, or longer
    // than CDE_NAME_LIMIT. The last error text says which.
    CDE_BAD_NAME = 1011,
    // The account may log in to the server but not change the tag store (or
    // not make it): refused at the login, StoreNotice says what the store's
    // owner does to let the account in.
    CDE_NO_STORE_RIGHTS = 1020,
    // The designer project has no link to the tag's controller.
    CDE_NO_CONTROLLER_LINK = 1039,
};

// Synchronisation types: a synchronous call, and the closing call of an
// enumeration.
inline constexpr int CDE_SYNCHRONOUS = 10;
inline constexpr int CDE_CLOSE_ENUMERATION = 50;
// Packages of OpenConnection: the database level (with the client's host
// name) and a designer project (with its name).
inline constexpr int CDE_PACKAGE_PROJECT = 12;
inline constexpr int CDE_PACKAGE_DATABASE = 14;
inline constexpr int CDE_PROTOCOL = 10;
inline constexpr int CDE_DEFAULT_PORT = 3294;
inline constexpr int CDE_NODE_HEADER_SIZE = 90;
// The longest name of a node or tag: the records' name fields hold 70
// bytes with the zero that ends the name. A longer name is refused, never
// cut.
inline constexpr size_t CDE_NAME_LIMIT = 69;
// The longest description the store keeps whole: a global tag's and a
// project's tag's description fields hold 130 bytes with the zero.
inline constexpr size_t CDE_DESCRIPTION_LIMIT = 129;
// Why the store does not take the name (empty when it does): it is empty,
// holds a zero byte, or is longer than CDE_NAME_LIMIT.
std::string CDENameFault(std::string_view name);
inline constexpr int CDE_ERROR_TEXT_SIZE = 128;

// A buffer the caller hands over for delivered data: the first call of an
// enumeration passes none and learns the size needed (result 10).
struct tBufferFetch {
    int32_t lReserved1 = 0;
    unsigned char* pBuffer = nullptr;
    int32_t lBufferSize = 0;
    int32_t lReserved2 = 0;
    int32_t lNeeded = 0;
};

// A tag record of AddCDEtags and LookUpCdeTags; an array of them ends with
// an all-zero record.
inline constexpr int CDE_TAG_RECORD_SIZE = 1016;
enum : int {
    kCDETagName = 0, // text, 70 bytes
    kCDETagId = 70,
    kCDETagControllerId = 82,
    kCDETagTypeCode = 86, // 16-bit
    kCDETagDevice = 88,   // text, 8 bytes
    kCDETagAddress = 96,
    kCDETagBit = 100,         // 16-bit, -1 for none
    kCDETagSizeCode = 102,    // 16-bit
    kCDETagOne = 104,         // 16-bit 1
    kCDETagDescription = 106, // text, 268 bytes
};
// The data blocks of a global tag (class 1000) and of a project's tag
// (class 50055).
enum : int {
    kCDEGlobalTagName = 0,
    kCDEGlobalTagDescription = 74,
    kCDEGlobalTagControllerId = 204,
    kCDEGlobalTagTypeCode = 208,
    kCDEGlobalTagDevice = 210,
    kCDEGlobalTagAddress = 218,
    kCDEGlobalTagBit = 222,
    kCDEGlobalTagSizeCode = 224,
    kCDEGlobalTagSize = 226,
    kCDEProjectTagName = 0,
    kCDEProjectTagValue = 70,
    kCDEProjectTagId = 74,
    kCDEProjectTagDescription = 78,
    kCDEProjectTagControllerId = 208,
    kCDEProjectTagDevice = 212,
    kCDEProjectTagAddress = 220,
    kCDEProjectTagBit = 224,
    kCDEProjectTagRemark = 228,
    kCDEProjectTagSize = 356,
};
inline constexpr int32_t CDE_CLASS_ROOT = 1;
inline constexpr int32_t CDE_CLASS_PROJECT = 500;
inline constexpr int32_t CDE_CLASS_GLOBAL_TAG = 1000;
inline constexpr int32_t CDE_CLASS_CONTROLLER_LINK = 5005;
inline constexpr int32_t CDE_CLASS_PROJECT_TAG = 50055;
// A server entry of EnumerateCDEservers: three 62-byte texts (name, a
// second text, active database), the number of databases at 186 and their
// 62-byte names from 190.
inline constexpr int CDE_SERVER_TEXT_SIZE = 62;
inline constexpr int CDE_SERVER_COUNT_AT = 186;
inline constexpr int CDE_SERVER_NAMES_AT = 190;

// One change notice: 10 added, 20 changed, 30 deleted; an array of them
// ends with a record of type 0.
#pragma pack(push, 1)
struct tCDEChange {
    int16_t nType;
    int32_t lNodeId;
};
#pragma pack(pop)
static_assert(sizeof(tCDEChange) == 6);

class CCDEinterface {
public:
    CCDEinterface();
    virtual ~CCDEinterface();
    CCDEinterface(const CCDEinterface&) = delete;
    CCDEinterface& operator=(const CCDEinterface&) = delete;

    // The connection's state: 0 open, 130 when not open or the link is down.
    operator int() const;

    // Database name of a server store (the SQLite file's name on this
    // computer); set before OpenConnection.
    void SetDatabaseName(const char* name);

    tCDEErrCode OpenConnection(int sync, long* serial, const char* server, int package, const char* project,
                               int protocol);
    // The designer project's node id: known after opening on this computer,
    // after the login on a server.
    long GetMyProjID() const;
    tCDEErrCode Login(int sync, long* serial, const char* user, const char* password);
    tCDEErrCode CloseConnection(int sync, long* serial);
    // The text of the last failure, cut to the buffer; empty when the last
    // call succeeded.
    void GetLastErrorText(char* buffer, int size, int flag);
    // The same text, whole.
    std::string LastErrorText() const;
    // What the user should be told about the store after a login, in short
    // lines (the link's error list shows one line an entry): after a login
    // refused with CDE_NO_STORE_RIGHTS, what the store's owner does to let
    // the account in; after a login to an older store that this user may
    // not bring up to date, what that means until its owner logs in. Empty
    // when there is nothing to tell.
    std::vector<std::string> StoreNotice() const;

    // Enumerations, in two passes: without buffers they give 10 and the
    // sizes needed, with buffers the 90-byte headers (ended by an all-zero
    // one) and the data blocks (a 32-bit length and the bytes, each); a last
    // call with type 50 ends the enumeration. A condition is "Parent=<id>"
    // or "CLASSID = <class>".
    tCDEErrCode EnumerateSQLNodes(int type, long* serial, const char* condition, tBufferFetch* headers,
                                  tBufferFetch* data);
    tCDEErrCode EnumerateAddedNodes(int type, long* serial, tBufferFetch* headers, tBufferFetch* data);
    tCDEErrCode EnumerateDeletedNodes(int type, long* serial, tBufferFetch* headers, tBufferFetch* data);
    tCDEErrCode EnumerateChangedNodes(int type, long* serial, tBufferFetch* headers, tBufferFetch* data);
    // The nodes of a zero-ended id list.
    tCDEErrCode FetchNodesList(int type, long* serial, const int32_t* ids, tBufferFetch* headers, tBufferFetch* data);

    // Flags of this connection's subscriber: mode 0 hides them for the rest
    // of the connection, mode 1 clears them for good.
    tCDEErrCode ClearAddedFlags(int sync, long* serial, int mode, const int32_t* ids, void* results);
    tCDEErrCode ClearDeleteFlags(int sync, long* serial, int mode, const int32_t* ids, void* results);
    tCDEErrCode ClearChangeFlags(int sync, long* serial, int mode, const int32_t* ids, void* results);

    // Takes the nodes for this connection until UnlockNodes or until the
    // connection goes; 60 when another holds one of them.
    tCDEErrCode LockNodes(int sync, long* serial, const int32_t* ids, void* results);
    tCDEErrCode UnlockNodes(int sync, long* serial, const int32_t* ids, void* results);
    // Writes a node's name and data block (a 32-bit length and the bytes).
    tCDEErrCode ModifyNodes(int sync, long* serial, const unsigned char* header, const unsigned char* data,
                            void* results);
    // Adds nodes below the parent: headers ended by an all-zero one, each
    // nested below the last node of a lower level, data blocks as for
    // ModifyNodes. ids, when given, receive the new nodes' ids.
    tCDEErrCode AddNodes(int sync, long* serial, long parent, const unsigned char* headers, const unsigned char* data,
                         int32_t* ids);

    // Adds each record's tag as a global tag of its controller and as a tag
    // of each project of the zero-ended list (below the project's link to
    // that controller). A tag whose name the controller has goes, with the
    // server's data, to the projects that lack it (1010 when none does).
    // Many records are committed in batches: on a failure the batches
    // before it stay added, and count (when given) receives the number of
    // records added.
    tCDEErrCode AddCDEtags(int sync, long* serial, const unsigned char* records, const int32_t* projects, void* results,
                           int32_t* count);
    // Deletes the projects' tags of the name and controller; 1004 when one
    // of the projects has none.
    tCDEErrCode DeleteCDEtag(int sync, long* serial, const char* name, int32_t tagValue, int32_t controllerId,
                             const int32_t* projects, int kind);
    // Fills each record from the global tag of its name and controller:
    // tag id, controller id, type code, device, number and description;
    // 1004 when one is not found.
    tCDEErrCode LookUpCdeTags(int sync, long* serial, unsigned char* records, void* results, int kind);
    // The tag stores this computer reaches: its own, with its databases.
    tCDEErrCode EnumerateCDEservers(int sync, long* serial, int timeout, tBufferFetch* buffer);

    // Lets the account change the store (a server store; done by the owner
    // of its tables, logged in at the database level).
    tCDEErrCode AddDesigner(const std::string& account);

    // The nodes that repeat another node's name (an older store's, kept
    // when its names' index was made, or still to be found when its owner
    // has not logged in yet): each node and the node it repeats.
    tCDEErrCode NamedTwice(std::vector<std::pair<int32_t, int32_t>>& pairs);

    // Refuses a call of the caller's own (an administration helper's) with
    // the code and the text that GetLastErrorText gives.
    tCDEErrCode Refuse(tCDEErrCode code, std::string text);
    // 0 when the store takes the name; else CDE_BAD_NAME with the reason.
    tCDEErrCode CheckName(std::string_view name);

    // Tests: a fault to answer in place of the store, asked before each
    // call with the call's name ("OpenConnection", "Login", "Enumerate",
    // "LockNodes", "AddCDEtags"); 0 lets the call through.
    void SetFaults(std::function<tCDEErrCode(const char* call)> faults);

protected:
    // Called on the store's own thread with the notices of other
    // connections; returns 0.
    virtual int OnChangeNotify(const tCDEChange* changes) = 0;
    virtual int OnAsyncComplete(long serial, tCDEErrCode result) = 0;
    virtual void evRecvMessage(const char* /*message*/) {}
    // Ends the change notices; a derived class calls it before it goes.
    void StopChangeNotices();

private:
    enum class Pending { None, Sql, Added, Deleted, Changed, Fetch };
    tCDEErrCode Enumerate(Pending kind, int type, const std::string& condition, const int32_t* ids,
                          tBufferFetch* headers, tBufferFetch* data);
    bool Collect(Pending kind, const std::string& condition, const int32_t* ids, std::vector<StoreNode>& nodes);
    tCDEErrCode ClearFlags(int kind, int mode, const int32_t* ids);
    tCDEErrCode Fail(tCDEErrCode code, std::string text);
    tCDEErrCode StoreFailed();
    tCDEErrCode NeedLogin();
    tCDEErrCode Injected(const char* call);
    void Close();
    // The designer project's links to the controller.
    bool ControllerLinks(int32_t project, int32_t controllerId, std::vector<StoreNode>& links);
    // Why the store refused a tag record: the code and the text that
    // GetLastErrorText gives.
    struct TagRefusal {
        tCDEErrCode code = CDE_OK;
        std::string reason;
    };
    // The project's tag of a global tag, below the project's link to its
    // controller, unless it has one of the name; added is set when it was
    // made. False when the store fails, or with refusal set when the project
    // has no link to the controller.
    bool AddProjectTag(int32_t project, const StoreNode& global, const std::string& name, bool& added,
                       TagRefusal& refusal);
    // One record of AddCDEtags: its global tag (unless the controller has
    // one of the name) and its tags in the projects that lack one. False
    // when the store fails, or with refusal set when it refuses the record.
    bool AddTagRecord(const unsigned char* record, int32_t root, const std::vector<int32_t>& projects,
                      TagRefusal& refusal);

    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<TagStore> m_store;
    bool m_open = false;
    bool m_loggedIn = false;
    bool m_local = true;
    int m_package = 0;
    std::string m_server;
    std::string m_project;
    std::string m_database;
    long m_projectId = 0;
    // Counts the closings: a call that waited for the server without the
    // lock sees from it whether its connection is still the current one.
    uint64_t m_generation = 0;
    std::string m_lastError;
    // Why the last login was refused for want of rights, in lines.
    std::vector<std::string> m_refusal;
    std::function<tCDEErrCode(const char*)> m_faults;
    // What the first pass of an enumeration found, for the passes after it.
    Pending m_pending = Pending::None;
    std::vector<StoreNode> m_delivery;
    size_t m_delivered = 0;
};
