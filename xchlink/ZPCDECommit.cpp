// The writing side of the link: the designer's tag requests, queued on
// its thread, and the commit that the worker runs, with the audit records
// of what the server did not take.

#include "drivers/PLCDriver.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/DiaMXChangeSelectTagProject.h"
#include "xchlink/ZPCDEInterface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kZPCDECommitNameSize = 70;
constexpr int kZPCDECommitDeviceSize = 8;
constexpr int kZPCDECommitDescriptionSize = CDE_TAG_RECORD_SIZE - kCDETagDescription;
// The update reads the global tag into buffers of these sizes (the data
// buffer has room for twice the block it declares).
constexpr int kZPCDECommitHeaderBuffer = 2 * CDE_NODE_HEADER_SIZE;
// The declared size includes the 4-byte length in front of the block, so UpdTagOnServer accepts a
// block of at most 232 - 4 = 228 bytes.
constexpr int kZPCDECommitDataDeclared = 232;
constexpr int kZPCDECommitDataAllocated = 464;

// Compares the whole device name, in upper case: MXC_Tag has raised the I/O text before it cuts
// the device out of it.
bool ZPCDECommitIsBitDevice(const CString& device)
{
    for (const char* bit : {"M", "X", "Y", "B", "L", "SB", "SM"})
        if (device == bit)
            return true;
    return false;
}

// The bit of a bit tag's I/O text: the part behind its last '.', read as
// hexadecimal; -1 without one.
int16_t ZPCDECommitBit(const CMXCTag& tag)
{
    // "D100.F" with datatype 1 gives 15. Any other datatype gives -1 even when the text has a dot.
    const int dot = tag.m_strIO.ReverseFind('.');
    if (tag.m_lDatatype != 1 || dot < 0)
        return -1;
    return int16_t(std::strtol(tag.m_strIO.Mid(dot + 1), nullptr, 16));
}

// A zero-ended list of the ids of the tag's projects.
std::vector<int32_t> ZPCDECommitProjectIds(const CMXCTag& tag)
{
    // Both callers hold the lock while the list is walked. A tag without projects gives a list of
    // just the ending 0.
    std::vector<int32_t> ids;
    for (POSITION pos = tag.m_listProjects.GetHeadPosition(); pos;)
        ids.push_back(int32_t(tag.m_listProjects.At(pos)->GetID()));
    ids.push_back(0);
    return ids;
}

} // namespace

// Checks a request and splits its I/O address on the caller's thread, then queues it; the server
// is not asked until ThreadCommit runs. Returns 1 when the tag was queued, and 0 when it was
// refused, with the reason put in the error queue.
int ZPCDEInterface::MXC_Tag(int32_t kind, int32_t tagId, const char* localName, const char* mxcName,
                            const char* oldMxcName, const char* io, const char* description, int32_t datatype)
{
    auto tag = std::make_unique<CMXCTag>();
    tag->m_lChangeType = kind;
    tag->m_strLocalName = localName ? localName : "";
    tag->m_strMXCName = mxcName ? mxcName : "";
    tag->m_strOldMXCName = oldMxcName ? oldMxcName : "";
    tag->m_lTagID = tagId;
    tag->m_strDescription = description ? description : "";
    tag->m_strIO = io ? io : "";
    // Must come before the address is split: the digit set for base 16 and the bit device names
    // are upper case.
    tag->m_strIO.MakeUpper();
    tag->m_lPLCID = GetPLCID();
    // The server's records hold a name of CDE_NAME_LIMIT bytes: a longer
    // one is refused here rather than cut on its way there.
    for (const CString* name : {&tag->m_strMXCName, &tag->m_strOldMXCName})
        if (size_t(name->GetLength()) > CDE_NAME_LIMIT) {
            QueueError(FormatString("The tag %s was not queued: its name is %d characters long, the server takes at "
                                    "most %d",
                                    name->c_str(), name->GetLength(), int(CDE_NAME_LIMIT)));
            return 0;
        }
    // Nor is a description the server would cut.
    if (kind != MXC_TAG_DEL && size_t(tag->m_strDescription.GetLength()) > CDE_DESCRIPTION_LIMIT) {
        QueueError(FormatString("The tag %s was not queued: its comment is %d characters long, the server takes at "
                                "most %d",
                                tag->m_strMXCName.c_str(), tag->m_strDescription.GetLength(),
                                int(CDE_DESCRIPTION_LIMIT)));
        return 0;
    }

    // The device and the number: the number starts at the first digit of
    // the driver's base behind the first character.
    const CString& text = tag->m_strIO;
    const int base = text.IsEmpty() ? 0 : AddressBaseOf(text);
    const char* digits = base == 8 ? "01234567" : base == 10 ? "0123456789" : base == 16 ? "0123456789ABCDEF" : nullptr;
    // The first character belongs to the device even where it is a digit of the base, as the B of
    // "B1F" is in base 16, so the search starts behind it.
    const char* rest = text.IsEmpty() ? "" : text.c_str() + 1;
    size_t start = 0;
    if (digits) {
        // Counts the device letters behind the first one: "D100" gives 0, while "SM400" in base 10
        // gives 1 and so device "SM" with number 400.
        start = std::strcspn(rest, digits);
        // The B of "SB" is itself a hexadecimal digit. Without this step "SB1F" would become
        // device "S" with number B1F instead of "SB" with 1F, which is 31.
        if (base == 16 && text.Left(2) == "SB")
            start = 1;
        // The length test has to stand first, because strchr also finds the ending zero of the
        // digit set. The second test catches the start forced for "SB" when no digit follows
        // there.
        if (start >= std::strlen(rest) || !std::strchr(digits, rest[start])) {
            QueueError(FormatString("The tag %s was not queued: its I/O address \"%s\" has no number",
                                    tag->m_strMXCName.c_str(), text.c_str()));
            return 0;
        }
        // The conversion stops at the first character outside the base, so "D10.A" gives 10 and
        // the part behind the dot is left for ZPCDECommitBit.
        tag->m_lIOAddr = int32_t(std::strtoul(rest + start, nullptr, base));
    } else if (text.IsEmpty()) {
        QueueError(FormatString("The tag %s was not queued: it has no I/O address", tag->m_strMXCName.c_str()));
        return 0;
    }
    // With a base other than 8, 10 or 16 nothing was split: start is still 0, the device is the
    // first character alone and no number has been set.
    tag->m_strDevice = text.Left(int(1 + start));

    tag->m_lDatatype = datatype;
    if (ZPCDECommitIsBitDevice(tag->m_strDevice)) {
        tag->m_lDatatype = 1;
    } else {
        // The lock keeps SetProjectInfo from replacing the driver during the call. A zero low word
        // from IsAnalog makes the tag a bit; without a driver the caller's datatype stands.
        ZPCDELockScope lock(*this);
        if (m_pDriver && (m_pDriver->IsAnalog(text) & 0xFFFF) == 0)
            tag->m_lDatatype = 1;
    }

    // An update sends no project list to the server, so it goes past the dialog. The dialog runs
    // outside the lock, or the worker would be held up for as long as it is open.
    if (kind != MXC_TAG_UPD) {
        CDiaMXChangeSelectTagProject dialog(*this, *tag, nullptr);
        dialog.DoModal();
    }
    ZPCDELockScope lock(*this);
    // The list takes over the pointer. New requests enter at the head and ThreadCommit takes them
    // from the tail, so they run in the order they were queued.
    m_listTagRequest.AddHead(tag.release());
    return 1;
}

int ZPCDEInterface::MXC_DisplayAudits()
{
    CDiaMXChangeSelectMultTagProject dialog(*this, nullptr);
    return dialog.DoModal();
}

// Tells whether a request that the server did not take is waiting in the queue for another try.
bool ZPCDEInterface::CheckListForAudits()
{
    ZPCDELockScope lock(*this);
    for (POSITION pos = m_listTagRequest.GetHeadPosition(); pos;)
        if (m_listTagRequest.At(pos)->m_lAudit == 1)
            return true;
    return false;
}

// Handles each request waiting at the start at most once, or with auditOnly just those that failed
// before. The lock is held for list work and released around the server calls, so the designer can
// go on queueing meanwhile.
int ZPCDEInterface::ThreadCommit(bool auditOnly)
{
    int count = 0;
    {
        ZPCDELockScope lock(*this);
        // The count is fixed before the loop. Failed requests go back into the same list, so
        // looping until it is empty would retry a failing tag without end.
        count = m_listTagRequest.GetCount();
    }
    for (; count > 0; --count) {
        std::unique_ptr<CMXCTag> tag;
        {
            ZPCDELockScope lock(*this);
            // The list can have shrunk since it was counted, for instance through MXC_Rollback, as
            // the lock is free between two turns.
            if (m_listTagRequest.IsEmpty())
                break;
            tag.reset(static_cast<CMXCTag*>(m_listTagRequest.RemoveTail()));
            if (auditOnly && tag->m_lAudit != 1) {
                // Passed-over requests go round to the head one after the other, which keeps their
                // order among themselves. The turn still counts, so they are not met again in this
                // pass.
                m_listTagRequest.AddHead(tag.release());
                continue;
            }
        }
        switch (tag->m_lChangeType) {
        case MXC_TAG_ADD: {
            const tCDEErrCode found = LookUpTag(*tag);
            if (found == CDE_OK) {
                // LookUpTag has replaced the tag's data with the server's by now, so this adds the
                // existing tag to the chosen projects. The update notice then gives the designer
                // the data that holds.
                AddTagOnServer(*tag);
                ZPCDELockScope lock(*this);
                auto* notice = new CMXCTag(*tag);
                notice->m_lChangeType = MXC_TAG_UPD;
                m_listTagNotify.AddTail(notice);
                m_listErrors.push_back("A tag with that name already exist, Adding tag with data from server");
            } else if (found == CDE_NOT_FOUND) {
                AddTagOnServer(*tag);
            }
            break;
        }
        case MXC_TAG_DEL:
            // The lookup runs just when no id is known; a known id saves a call to the server.
            if (tag->m_lTagID != 0 || LookUpTag(*tag) == CDE_OK)
                DelTagOnServer(*tag);
            break;
        case MXC_TAG_UPD:
            // UpdTagOnServer locks and reads the node by its id, so a request without one must be
            // looked up first.
            if (tag->m_lTagID != 0 || LookUpTag(*tag) == CDE_OK)
                UpdTagOnServer(*tag);
            break;
        default:
            break;
        }
    }
    if (!auditOnly) {
        ZPCDELockScope lock(*this);
        for (int kind : {1, 2, 3})
            if (ClearUncommitedFlags(UncommittedList(kind), kind))
                DeleteListContents(kind);
    }
    bool refresh = false;
    {
        ZPCDELockScope lock(*this);
        // Read and cleared under one lock, so that a refresh asked for after this point is kept
        // for the next commit.
        refresh = m_bRefreshAfterCommit != 0;
        m_bRefreshAfterCommit = 0;
    }
    if (refresh) {
        ZPCDELockScope lock(*this);
        FillTagList(m_listTagNotify, 4, 0);
        for (int kind : {2, 3, 1}) {
            CMXCTagList notices;
            FillTagList(notices, kind, 0);
            CopyListAndClearFlags(notices, kind);
        }
    }
    if (!auditOnly) {
        // Reported after the notices are filled, so that whoever waits for it finds them complete.
        PutCommitReady(1);
        WakeWorker();
    }
    return 0;
}

// Sends one record built from the tag and reads the answer from the same buffer. Found and not
// found are both normal results; any other code is reported here before it is returned.
tCDEErrCode ZPCDEInterface::LookUpTag(CMXCTag& tag)
{
    // The request fills the first record and leaves the second zeroed behind it, as the call is
    // given no count.
    std::vector<unsigned char> records(size_t(2 * CDE_TAG_RECORD_SIZE), 0);
    unsigned char* r = records.data();
    // In a rename the server still knows the tag by its old name.
    const CString& name = tag.m_lChangeType == MXC_TAG_UPD ? tag.m_strOldMXCName : tag.m_strMXCName;
    CDEWriteText(r, kCDETagName, kZPCDECommitNameSize, name.view());
    CDEWriteInt32(r + kCDETagControllerId, GetPLCID());
    CDEWriteInt16(r + kCDETagTypeCode, DatatypeToCDEType(tag.m_lDatatype));
    CDEWriteText(r, kCDETagDevice, kZPCDECommitDeviceSize, DeviceToCDE(tag.m_strDevice).view());
    CDEWriteInt32(r + kCDETagAddress, tag.m_lIOAddr);
    CDEWriteInt16(r + kCDETagBit, -1);
    CDEWriteInt16(r + kCDETagSizeCode, DatatypeToCDESize(tag.m_lDatatype));
    CDEWriteInt16(r + kCDETagOne, 1);
    CDEWriteText(r, kCDETagDescription, kZPCDECommitDescriptionSize, tag.m_strDescription.view());
    const tCDEErrCode result = LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, r, nullptr, 20);
    if (result != CDE_OK && result != CDE_NOT_FOUND) {
        CheckErrorMessage(result);
        return result;
    }
    // The id field was sent as 0, so that value stays unless the server fills it in.
    tag.m_lTagID = CDEReadInt32(r + kCDETagId);
    // Just an add takes over the server's data. For an update this would overwrite the new values
    // with the ones they are to replace.
    if (tag.m_lChangeType == MXC_TAG_ADD && result == CDE_OK) {
        tag.m_strMXCName = CDEReadText(r, kCDETagName, kZPCDECommitNameSize);
        tag.m_lPLCID = CDEReadInt32(r + kCDETagControllerId);
        tag.m_lDatatype = DatatypeFromCDEType(CDEReadInt16(r + kCDETagTypeCode));
        DeviceFromCDE(CDEReadText(r, kCDETagDevice, kZPCDECommitDeviceSize), tag.m_strDevice);
        tag.m_lIOAddr = CDEReadInt32(r + kCDETagAddress);
        tag.m_strDescription = CDEReadText(r, kCDETagDescription, kZPCDECommitDescriptionSize);
    }
    return result;
}

// Sends the tag with the list of its projects. The ids are copied under the lock, and the server
// call then runs without it.
tCDEErrCode ZPCDEInterface::AddTagOnServer(CMXCTag& tag)
{
    std::vector<int32_t> projects;
    {
        ZPCDELockScope lock(*this);
        projects = ZPCDECommitProjectIds(tag);
    }
    std::vector<unsigned char> records(size_t(2 * CDE_TAG_RECORD_SIZE), 0);
    unsigned char* r = records.data();
    CDEWriteText(r, kCDETagName, kZPCDECommitNameSize, tag.m_strMXCName.view());
    CDEWriteInt32(r + kCDETagControllerId, tag.m_lPLCID);
    CDEWriteInt16(r + kCDETagTypeCode, DatatypeToCDEType(tag.m_lDatatype));
    CDEWriteText(r, kCDETagDevice, kZPCDECommitDeviceSize, DeviceToCDE(tag.m_strDevice).view());
    CDEWriteInt32(r + kCDETagAddress, tag.m_lIOAddr);
    CDEWriteInt16(r + kCDETagBit, ZPCDECommitBit(tag));
    CDEWriteInt16(r + kCDETagSizeCode, DatatypeToCDESize(tag.m_lDatatype));
    CDEWriteInt16(r + kCDETagOne, 1);
    CDEWriteText(r, kCDETagDescription, kZPCDECommitDescriptionSize, tag.m_strDescription.view());
    const tCDEErrCode result = AddCDEtags(CDE_SYNCHRONOUS, nullptr, r, projects.data(), nullptr, nullptr);
    if (result == CDE_OK)
        return result;
    CheckErrorMessage(result);
    PutCommitResult(0);
    ZPCDELockScope lock(*this);
    // The caller deletes the tag after this call, so the lists get a copy of their own.
    auto* copy = new CMXCTag(tag);
    // Code 1003, for example, becomes a notice, while code 51 keeps the request for another try.
    if (result == 50 || result == 90 || result >= 1000) {
        // Refused for good: the designer hears of it.
        copy->m_lChangeType = MXC_TAG_ADD_REFUSED;
        m_listTagNotify.AddTail(copy);
    } else {
        copy->m_lAudit = 1;
        // The head is beyond what the running pass still counts, so the retry waits for a later
        // commit.
        m_listTagRequest.AddHead(copy);
    }
    return result;
}

// Removes the tag by name from its projects and sorts the outcome three ways: done, not found, or
// kept as an audit record.
tCDEErrCode ZPCDEInterface::DelTagOnServer(CMXCTag& tag)
{
    std::vector<int32_t> projects;
    {
        ZPCDELockScope lock(*this);
        projects = ZPCDECommitProjectIds(tag);
    }
    const tCDEErrCode result = DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, tag.m_strMXCName, tag.m_lCDETagValue,
                                            tag.m_lPLCID, projects.data(), 1000);
    if (result == CDE_OK)
        return result;
    // Trying again could not help here, so the designer gets a message and a notice and no audit
    // record is kept.
    if (result == CDE_NOT_FOUND) {
        ZPCDELockScope lock(*this);
        m_listErrors.push_back("Tag was not found in all projects !");
        auto* copy = new CMXCTag(tag);
        copy->m_lChangeType = MXC_TAG_DEL_NOT_FOUND;
        m_listTagNotify.AddTail(copy);
        return result;
    }
    CheckErrorMessage(result);
    PutCommitResult(0);
    ZPCDELockScope lock(*this);
    auto* copy = new CMXCTag(tag);
    // This mark makes an audit-only commit pick the request up and MXC_Rollback spare it.
    copy->m_lAudit = 1;
    m_listTagRequest.AddHead(copy);
    return result;
}

// Reads the global tag, changes the fields the designer controls and writes it back, all between
// LockNodes and UnlockNodes. The rest of the node returns as it was read. Each way out unlocks.
tCDEErrCode ZPCDEInterface::UpdTagOnServer(CMXCTag& tag)
{
    const int32_t ids[2] = {tag.m_lTagID, 0};
    // A failure is refused for good (a notice) or kept for a later commit
    // (an audit record).
    auto failed = [&](tCDEErrCode code) {
        ZPCDELockScope lock(*this);
        auto* copy = new CMXCTag(tag);
        if (code > 999 || code == 90) {
            copy->m_lChangeType = MXC_TAG_UPD_REFUSED;
            m_listTagNotify.AddTail(copy);
            return;
        }
        CheckErrorMessage(code);
        m_bCommitResult = 0;
        copy->m_lAudit = 1;
        m_listTagRequest.AddHead(copy);
    };

    tCDEErrCode result = LockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr);
    if (result != CDE_OK) {
        // Nothing was read to write back: the request waits.
        failed(result);
        UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr);
        return result;
    }
    std::vector<unsigned char> headerBuffer(size_t(kZPCDECommitHeaderBuffer), 0);
    std::vector<unsigned char> dataBuffer(size_t(kZPCDECommitDataAllocated), 0);
    tBufferFetch headers{0, headerBuffer.data(), kZPCDECommitHeaderBuffer, 0, 0};
    tBufferFetch data{0, dataBuffer.data(), kZPCDECommitDataDeclared, 0, 0};
    result = FetchNodesList(CDE_SYNCHRONOUS, nullptr, ids, &headers, &data);
    // Closes the enumeration that the fetch opened. Its code is not stored, so result still holds
    // that of the fetch.
    FetchNodesList(CDE_CLOSE_ENUMERATION, nullptr, ids, &headers, &data);
    unsigned char* header = headerBuffer.data();
    // The data begins with its length in 4 bytes; the tag's block follows.
    unsigned char* block = dataBuffer.data() + 4;
    const int32_t length = CDEReadInt32(dataBuffer.data());
    // Checks that the node read is the one asked for and that its block covers the fixed offsets
    // written below. Otherwise foreign or cut data would be changed and sent back.
    if (result == CDE_OK && (CDEReadInt32(header + kCDENodeId) != tag.m_lTagID || length < kCDEGlobalTagSize ||
                             length > kZPCDECommitDataDeclared - 4))
        result = CDE_FAILURE;
    if (result != CDE_OK) {
        failed(result);
        UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr);
        return result;
    }
    CDEWriteText(block, kCDEGlobalTagName, kCDEGlobalTagDescription - kCDEGlobalTagName, tag.m_strMXCName.view());
    // The width of a text field is the distance to the next field, so the text cannot run into its
    // neighbour.
    CDEWriteText(block, kCDEGlobalTagDescription, kCDEGlobalTagControllerId - kCDEGlobalTagDescription,
                 tag.m_strDescription.view());
    CDEWriteText(block, kCDEGlobalTagDevice, kZPCDECommitDeviceSize, DeviceToCDE(tag.m_strDevice).view());
    CDEWriteInt32(block + kCDEGlobalTagAddress, tag.m_lIOAddr);
    CDEWriteInt16(block + kCDEGlobalTagTypeCode, DatatypeToCDEType(tag.m_lDatatype));
    CDEWriteInt16(block + kCDEGlobalTagSizeCode, DatatypeToCDESize(tag.m_lDatatype));
    // For other datatypes the bit read from the server stays in place.
    if (tag.m_lDatatype == 1)
        CDEWriteInt16(block + kCDEGlobalTagBit, ZPCDECommitBit(tag));
    // Clears the full width first, so that no end of a longer old name is left behind the new one.
    std::memset(header + kCDENodeName, 0, kCDENodeNameSize);
    CDEWriteText(header, kCDENodeName, kCDENodeNameSize, tag.m_strMXCName.view());
    result = ModifyNodes(CDE_SYNCHRONOUS, nullptr, header, dataBuffer.data(), nullptr);
    if (result != CDE_OK)
        failed(result);
    // Also reached when the modification failed, so the node does not stay locked.
    const tCDEErrCode unlocked = UnlockNodes(CDE_SYNCHRONOUS, nullptr, ids, nullptr);
    if (unlocked != CDE_OK)
        CheckErrorMessage(unlocked);
    return unlocked;
}
