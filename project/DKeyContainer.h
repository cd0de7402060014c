#pragma once
// A list of function key definitions: the project's global keys, a block's
// local keys, the keys of an external key panel. It holds keys only, in
// ascending number order, at most one per number, and (when stored through
// SetKey) no key that does nothing.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

class DKey;

class DKeyContainer : public DContainer {
    DECLARE_SERIAL(DKeyContainer)
public:
    DKeyContainer() = default;

    // ----- document object operations
    void CopyFrom(const DBase* source) override;
    // Every key; then the block jumps' targets (994 and 995 are always
    // there) and the groups of grouped keys (at most 8 keys with one
    // EventValue).
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindKeyContainer; }
    int IsEqual(const DBase* other) override;
    // The global keys: the "FK" message with every number of the
    // terminal's function-key set, then the "EK" messages of its extended
    // set. Block-local keys travel with their blocks.
    int Download(TransferMessage* message) override;
    // Reads the keys of a received "FK", "EK" or (for a key panel) "KE"
    // message.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DKeyContainer; }
    // "Function keys"; a list owned by something other than the project:
    // "Local Function keys, " and the owner's description.
    void GetTypeName(CString& text) const override;
    using DBase::GetTypeName;
    // Keeps the keys that the terminal's own key encoder accepts (a block
    // jump whose action is valid stays) and that do something.
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == kKindKey; }

    // ----- keys by number
    DKey* FindKey(int no) const;
    // Deletes the first key of the number; 1 when one was deleted.
    int RemoveByNumber(int no);
    // The key of the number, or a new default key of that number inserted
    // in number order; null when it cannot be inserted.
    DKey* FindOrCreate(int no);
    // The stored key of the number, or a default key of that number, into
    // the caller's key.
    void GetKeyCopy(int no, DKey& key) const;
    // Stores a copy of the key under the number; an empty key removes the
    // key of that number. 0 when the key cannot be stored.
    int SetKey(int no, const DKey& key);
    // The list belongs to a block.
    int IsLocal() const;
    // The keys of a key panel: every number of the panel, stored keys and
    // defaults; then the frame is sent and the next one begun.
    virtual int DownloadPanelKeys(TransferMessage* message);
    // Reads keys until the message holds no more; each key that does
    // something is stored under its number (transfer state 41 when it
    // cannot be).
    int ReadKeys(TransferMessage* message);

private:
    // The stored key of the number or a default key carrying it, sent.
    int DownloadNumber(TransferMessage* message, int no);
    int IsPanelList() const;
};
