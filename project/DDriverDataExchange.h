#pragma once
#include "docmodel/ObjectKinds.h"
// Controller data exchange: the terminal copies a block of registers or
// bits between the two controllers it is connected to, each direction
// started by its own trigger signal or repeated at its own interval. Models
// with a data-exchange encoder take them; on others they are not
// supported. The list's order is the order of download and of the channel
// numbers.

#include "docmodel/DContainer.h"
#include "docmodel/DIOValue.h"

class DDriverDataExchange : public DBase {
    DECLARE_SERIAL(DDriverDataExchange)
    DECLARE_FIELD_LEVEL(DDriverDataExchange, DBase)
public:
    static constexpr int KIND = kKindDriverDataExchange;

    // Rewritten to the list position (from 1) at every download.
    struct ChannelNumberField : DUnsigned {
        const char* GetKeyword() const override { return "ChannelNumber"; }
    };
    // Bits (TRUE) or registers (FALSE): the address type of both areas.
    struct DigitalChannelField : DBoolean {
        const char* GetKeyword() const override { return "DigitalChannel"; }
    };
    struct TriggerField : DIOValue {
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct Trigg1_2Field : TriggerField {
        const char* GetKeyword() const override { return "Trigg1_2"; }
    };
    struct Trigg2_1Field : TriggerField {
        const char* GetKeyword() const override { return "Trigg2_1"; }
    };
    struct Interval1_2Field : DUnsigned {
        const char* GetKeyword() const override { return "Interval1_2"; }
    };
    struct Interval2_1Field : DUnsigned {
        const char* GetKeyword() const override { return "Interval2_1"; }
    };
    // The first address of an area; which controller it is in is the
    // address's controller slot.
    struct AreaField : DIOValue {
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct Area1Field : AreaField {
        const char* GetKeyword() const override { return "Area1"; }
    };
    struct Area2Field : AreaField {
        const char* GetKeyword() const override { return "Area2"; }
    };
    // Registers or bits copied: 1 to 255.
    struct SizeField : DUnsigned {
        const char* GetKeyword() const override { return "Size"; }
        int GetMin() const override { return 1; }
        int GetMax() const override { return 255; }
    };

    // The encoder's defaults where the model has data exchange; otherwise
    // the type defaults (size 0).
    DDriverDataExchange();
    // Takes over the nine fields only.
    DDriverDataExchange(const DDriverDataExchange& other);

    void Reset() override;
    // 1 on a model without data exchange; otherwise the encoder's check.
    int Verify(void* context) override;
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DDriverDataExchange; }
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    // The print option "DDX".
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    void ApplyDefaults();
    // The fields compared; differences go to the verification list while
    // the difference report is on.
    int Equals(const DDriverDataExchange* other);

    ChannelNumberField m_ChannelNumber;
    DigitalChannelField m_DigitalChannel;
    Trigg1_2Field m_Trigg1_2;
    Trigg2_1Field m_Trigg2_1;
    Interval1_2Field m_Interval1_2;
    Interval2_1Field m_Interval2_1;
    Area1Field m_Area1;
    Area2Field m_Area2;
    SizeField m_Size;
};

class DDDXContainer : public DContainer {
    DECLARE_SERIAL(DDDXContainer)
public:
    static constexpr int KIND = kKindDriverDataExchangeContainer;

    int GetTypeId() const override { return KIND; }
    // Pairwise in list order.
    int IsEqual(const DBase* other) override;
    // The "DX" message with every exchange, numbered from 1 in list order;
    // 0 without a data-exchange encoder, 1 with nothing sent for an empty
    // list.
    int Download(TransferMessage* message) override;
    // The exchanges of a received frame appended; 1 when one was read.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DDDXContainer; }
    // 632 + 8 x (size unit A + size unit B), however many exchanges.
    void ComputeSize() override;
    int GetSize() const override { return m_size; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == DDriverDataExchange::KIND ? 1 : 0; }

    // The list operations of the data-exchange dialog, by 0-based index.
    using DContainer::GetAt;
    using DContainer::SetAt;
    DDriverDataExchange* GetAt(int index) const;
    // Appends a copy; null (the copy deleted) when the list refuses it.
    DDriverDataExchange* AddExchangeCopy(const DDriverDataExchange* exchange);
    // The exchange at the index takes the source's values; null when none.
    DDriverDataExchange* SetAt(int index, const DDriverDataExchange* source);
    // A copy before the exchange at the index, or appended past the end.
    DDriverDataExchange* InsertCopyAt(int index, const DDriverDataExchange* source);
    // 0 when there is no exchange at the index.
    int DeleteAt(int index);
    using DContainer::DeleteAt;
};
