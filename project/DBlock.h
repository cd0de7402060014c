#pragma once
// A block: one numbered screen of the terminal holding block objects, with
// a header of signals, options and colours. It also owns its block-local
// function keys and its input key field. The graphic, text and system
// blocks derive from it; the header's applicability, defaults and checks
// come from the terminal's block encoders.

#include "docmodel/DContainer.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"

class DKeyContainer;
class DKeyField;
class TOBlock;

class DBlock : public DContainer {
    DECLARE_SERIAL(DBlock)
public:
    // A header field whose applicability and check the block encoders give.
    template <class Base>
    struct HeaderField : Base {
        using Base::Base;
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    // A header field that the encoder of the owning block's kind answers.
    template <class Base>
    struct OwnedField : HeaderField<Base> {
        using HeaderField<Base>::HeaderField;
        int IsSupportedByTerminal() const override;
        DBlock* m_block = nullptr;
    };

#define PNF_BLOCK_FIELD(name, base, key)                                                                               \
    struct name : HeaderField<base> {                                                                                  \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_BLOCK_FIELD(NoField, DFNo, "No");
    struct BlockNameField : HeaderField<DFName> {
        const char* GetKeyword() const override { return "Name"; }
        int GetMaxLength() const override;
    };
    PNF_BLOCK_FIELD(IODisplayField, DFIODisplay, "IODisplay");
    struct IOPrinterField : HeaderField<DIOValue> {
        const char* GetKeyword() const override { return "IOPrinter"; }
        const char* GetOldKeyword() const override { return "IO"; }
    };
    PNF_BLOCK_FIELD(IOPrComplField, DIOValue, "IOPrCompl");
    PNF_BLOCK_FIELD(PrComplIOResetField, DBoolean, "PrComplIOReset");
    PNF_BLOCK_FIELD(StatusWordField, DUnsigned, "StatusWord");
    PNF_BLOCK_FIELD(PasswordField, DFPassword, "Password");
    PNF_BLOCK_FIELD(BgColorField, DFBgColor, "BgColor");
    PNF_BLOCK_FIELD(FgColorField, DFFgColor, "FgColor");
    struct PreloadBlockField : OwnedField<DBoolean> {
        const char* GetKeyword() const override { return "PreloadBlock"; }
    };
    struct PreloadBlockNoField : OwnedField<DFNo> {
        const char* GetKeyword() const override { return "PreloadBlockNo"; }
    };
    struct CursorColorField : OwnedField<DFColor> {
        const char* GetKeyword() const override { return "CursorColor"; }
    };
    struct CursorThicknessField : OwnedField<DUnsigned> {
        const char* GetKeyword() const override { return "CursorThickness"; }
    };
    PNF_BLOCK_FIELD(MailToSignalField, DIOValue, "MailToSignal");
    PNF_BLOCK_FIELD(IOMailComplField, DIOValue, "IOMailCompl");
    PNF_BLOCK_FIELD(MailComplIOResetField, DBoolean, "MailComplIOReset");
    PNF_BLOCK_FIELD(MailToField, DString, "MailTo");
    PNF_BLOCK_FIELD(MailAttachField, DString, "MailAttach");
    PNF_BLOCK_FIELD(RecipeDirectoryField, DUnsigned, "RecipeDirectory");
#undef PNF_BLOCK_FIELD

    // Status word bits.
    enum : unsigned {
        STATUS_CURSOR_OFF = 1,
        STATUS_CURSOR_AT_FIRST = 2,
        STATUS_NO_MAIN_MENU = 4,
        STATUS_NO_ALARM_KEY = 8,
        STATUS_MORE = 16,
        STATUS_AUTO_ENTRY = 32,
        STATUS_BIT6 = 64,
        STATUS_NO_ENTER = 128,
    };

    DBlock();
    explicit DBlock(unsigned no);
    ~DBlock() override;

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int Verify(void* context) override;
    int IsEqual(const DBase* other) override;
    int WriteText(TextArchive& ar) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    // The block encoder writes and reads the block's objects itself.
    int Download(TransferMessage* message) override { return DBase::Download(message); }
    int Upload(TransferMessage* message) override { return DBase::Upload(message); }
    DBase* CreateSameType() const override { return new DBlock; }
    void GetTypeName(CString& text) const override;
    int RemoveUnsupported(int remove) override;
    int ValidateIOFields() override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int CollectBlockRefs(BlockDiagram* diagram) override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // The block selection of the print options ("PrintAll", "PrintFrom",
    // "PrintTo"); every block without options.
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    // The block's own record costs more while it holds objects: when a
    // change leaves the block with one object or none (its count may just
    // have crossed zero), its own part is counted afresh, so the running
    // size stays what ComputeSize counts.
    void AddSize(int delta) override;

    // ----- block operations
    // Fields, local keys and key field; keeps the number and the objects.
    virtual void CopyHeaderFrom(const DBlock* source);
    // Clears the status options the model does not take for this block,
    // by the encoder of its kind.
    void ClearStatusOptionsNotTaken();
    virtual int IsGraphicBlock() const { return 0; }
    virtual int IsTextBlock() const { return 0; }
    virtual int IsSystemBlock() const { return 0; }

    unsigned GetNo() const { return unsigned(m_No.GetValue()); }
    void SetNo(unsigned no) { m_No.SetValue(int(no)); }
    DKeyContainer* GetLocalKeys() const { return m_localKeys; }
    DKeyField* GetKeyField() const { return m_keyField; }
    // The selection {mode, from, to} of the documentation: mode 1 prints
    // every block, mode 0 none, any other the blocks from..to.
    int IsInPrintSelection(int mode, int from, int to) const;
    // The comparison of fields, local keys and key field without reports.
    int IsHeaderEqualSilently(const DBlock* other);
    // The dynamic objects the current terminal allows in one block; 0 = no
    // limit.
    int GetMaxObjects() const;

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    NoField m_No;
    BlockNameField m_Name;
    IODisplayField m_IODisplay;
    IOPrinterField m_IOPrinter;
    IOPrComplField m_IOPrCompl;
    PrComplIOResetField m_PrComplIOReset;
    StatusWordField m_StatusWord;
    PasswordField m_Password;
    BgColorField m_BgColor;
    FgColorField m_FgColor;
    DFSecurityLevel m_SecurityLevel;
    PreloadBlockField m_PreloadBlock;
    PreloadBlockNoField m_PreloadBlockNo;
    CursorColorField m_CursorColor;
    CursorThicknessField m_CursorThickness;
    MailToSignalField m_MailToSignal;
    IOMailComplField m_IOMailCompl;
    MailComplIOResetField m_MailComplIOReset;
    MailToField m_MailTo;
    MailAttachField m_MailAttach;
    RecipeDirectoryField m_RecipeDirectory;

protected:
    // The encoder that sets this kind's defaults and checks its header.
    virtual TOBlock* GetHeaderEncoder() const;
    // A subclass builds its block part with NoDefaults and, once the
    // object is complete, applies the defaults of its own encoder: once,
    // and without a virtual call from a constructor.
    struct NoDefaults {};
    explicit DBlock(NoDefaults);
    void ApplyDefaults(TOBlock* encoder);
    ChildTarget GetChildTarget(int kind) override;
    void ReportSizeChange(int oldSize);
    int CompareHeader(const DBlock* other, bool report);

    DKeyContainer* m_localKeys = nullptr;
    DKeyField* m_keyField = nullptr;

private:
    void Init();
};

// The terminal's reserved screens (alarm list, time channels, function
// keys ...). Verified by its header only.
class DSystemBlock : public DBlock {
    DECLARE_SERIAL(DSystemBlock)
public:
    DSystemBlock();
    explicit DSystemBlock(unsigned no);

    void CopyFrom(const DBase* source) override { DBlock::CopyFrom(source); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindSystemBlock; }
    int IsEqual(const DBase* other) override;
    DBase* CreateSameType() const override { return new DSystemBlock; }
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSystemBlock() const override { return 1; }

protected:
    TOBlock* GetHeaderEncoder() const override;
};
