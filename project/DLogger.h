#pragma once
#include "docmodel/ObjectKinds.h"
// Data loggers: the terminal samples up to sixteen analog controller values
// at a fixed interval into a named log of a given number of samples, under
// signals that enable sampling, take a sample at once, erase the log and
// report when it is nearly full. Models with a logger encoder take them;
// on others loggers are not supported. A logger's name shares the trends'
// uniqueness: no trend of the project's blocks and no other logger may
// carry it.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFTimeHMS.h"
#include "docmodel/DIOValue.h"

class DLogger : public DBase {
    DECLARE_SERIAL(DLogger)
    DECLARE_FIELD_LEVEL(DLogger, DBase)
public:
    static constexpr int KIND = kKindLogger;
    static constexpr int kChannels = 16;

    // The logged channels: lines "IO_0" to "IO_15".
    struct IOField : DIOValue {
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct NameField : DFName {
        int GetMaxLength() const override { return 8; }
    };
    struct SampleCountField : DUnsigned {
        SampleCountField() : DUnsigned(1000) {}
        const char* GetKeyword() const override { return "SampleCount"; }
    };
    struct SampleIntField : DFTimeHMS {
        SampleIntField() : DFTimeHMS("00:00:30") {}
        const char* GetKeyword() const override { return "SampleInt"; }
    };
    // A control signal: a bit address.
    struct ControlIOField : DIOValue {
        int IsValidAddressText(const DIOValue& candidate) const override;
    };
    struct SampleNowIOField : ControlIOField {
        const char* GetKeyword() const override { return "SampleNowIO"; }
    };
    struct EraseIOField : ControlIOField {
        const char* GetKeyword() const override { return "EraseIO"; }
    };
    struct EnableIOField : ControlIOField {
        const char* GetKeyword() const override { return "EnableIO"; }
    };
    struct StoreAllField : DBoolean {
        const char* GetKeyword() const override { return "StoreAll"; }
    };
    struct SampleFullLimitField : DUnsigned {
        const char* GetKeyword() const override { return "SampleFullLimit"; }
    };
    struct SampleFullIOField : ControlIOField {
        const char* GetKeyword() const override { return "SampleFullIO"; }
    };

    // The encoder's defaults where the model has loggers.
    DLogger();
    // Takes over the fields only.
    DLogger(const DLogger& other);

    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    // An edited copy stands for the logger of the list it was copied from:
    // the name check does not count that logger as another one. Copies of
    // the fields leave this alone.
    void SetStoredAs(const DLogger* stored) { m_storedAs = stored; }
    const DLogger* GetStoredAs() const { return m_storedAs; }
    // Verify, also naming the field the check refused (null when none or
    // when every field passes).
    int VerifyNamingField(const DDataField*& offending);
    int GetTypeId() const override { return KIND; }
    // 1 without a logger encoder (nothing is written or read).
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    // Loggers are edited in the loggers view.
    int EditProperties(int) override { return 1; }
    DBase* CreateSameType() const override { return new DLogger; }
    // "<type name> <name>".
    using DBase::GetTypeName;
    void GetTypeName(CString& text) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    IOField m_IO[kChannels];
    NameField m_Name;
    SampleCountField m_SampleCount;
    SampleIntField m_SampleInt;
    SampleNowIOField m_SampleNowIO;
    EraseIOField m_EraseIO;
    EnableIOField m_EnableIO;
    StoreAllField m_StoreAll;
    SampleFullLimitField m_SampleFullLimit;
    SampleFullIOField m_SampleFullIO;

private:
    const DLogger* m_storedAs = nullptr;
};

class DLoggerContainer : public DContainer {
    DECLARE_SERIAL(DLoggerContainer)
public:
    static constexpr int KIND = kKindLoggerContainer;

    int GetTypeId() const override { return KIND; }
    // The "LG" message with every logger, one frame each; 0 without a
    // logger encoder, 1 with nothing sent for an empty list.
    int Download(TransferMessage* message) override;
    // One received logger appended.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DLoggerContainer; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == DLogger::KIND ? 1 : 0; }

    // Appends a copy; null when the list refuses it.
    DLogger* AddLoggerCopy(const DLogger* logger);
    // The logger's place in the list; null when it is not there.
    POSITION FindPosition(const DLogger* logger) const { return Find(logger); }
    // Whether a logger of the list other than `except` has the name.
    bool HasLoggerNamed(const CString& name, const DBase* except) const;
};
