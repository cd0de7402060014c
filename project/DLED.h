#pragma once
// An LED definition binds one lamp of the terminal's front panel, by its
// number (from 1), to the controller address that lights it. LEDs live in
// LED lists (DLEDContainer): the project's and those of external key
// panels, in number order, one per number, none without an address when
// stored through SetLED.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"

class TextLineStream;
class TOLED;

class DLED : public DBase {
    DECLARE_SERIAL(DLED)
public:
    struct NoField : DFNo {
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
    };

    DLED();
    explicit DLED(int no);
    DLED(const DLED& other);

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void Reset() override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindLED; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int EditProperties(int) override { return 1; }
    DBase* CreateSameType() const override { return new DLED; }
    // "LED L3".
    void GetTypeName(CString& text) const override;
    using DBase::GetTypeName;
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // The LED is not used: it has no address.
    int IsEmpty() const { return m_IO.IsEmpty() ? 1 : 0; }
    int GetNo() const { return m_No.GetValue(); }
    void SetNo(int no) { m_No.SetValue(no); }
    // Reads an "LED" section of the earlier project format, as a key reads
    // its "Key" section.
    int ReadLegacy(TextLineStream& in);

    // The LED encoder of the current terminal (or of its key panel).
    static TOLED* GetLEDEncoder();
    static int EnumFields(DBase* object, int index, FieldRef& ref);

    NoField m_No;
    IOField m_IO;

private:
    void ApplyDefaults();
};

class DLEDContainer : public DContainer {
    DECLARE_SERIAL(DLEDContainer)
public:
    DLEDContainer() = default;

    void CopyFrom(const DBase* source) override { DContainer::CopyFrom(source); }
    int GetTypeId() const override { return kKindLEDContainer; }
    int IsEqual(const DBase* other) override;
    // Every LED of the terminal in one "LD" message, stored or default.
    int Download(TransferMessage* message) override;
    // Reads LEDs until the message holds no more; each with an address is
    // stored (transfer state 41 when it cannot be).
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DLEDContainer; }
    // LEDs whose number the terminal's own LED encoder refuses are dropped;
    // the others adapt themselves.
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == kKindLED; }

    DLED* FindLED(int no) const;
    int RemoveByNumber(int no);
    DLED* FindOrCreate(int no);
    void GetLEDCopy(int no, DLED& led) const;
    // Stores a copy under the number; an LED without address removes the
    // LED of that number.
    int SetLED(int no, const DLED& led);
    // The LEDs of a key panel: every lamp of the panel, stored or default;
    // then the frame is sent and the next one begun.
    virtual int DownloadPanelLEDs(TransferMessage* message);

private:
    int DownloadNumber(TransferMessage* message, int no);
    int IsPanelList() const;
};
