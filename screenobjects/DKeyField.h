#pragma once
// The input key field of a block: a lower and an upper label for each of
// the terminal's keys, shown on one or two text lines while the block is on
// screen. What applies, the defaults and checks come from the terminal's
// key-field encoder; a terminal without one does not support key fields.

#include "docmodel/DBase.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"

class TOKeyField;

class DKeyField : public DBase {
    DECLARE_SERIAL(DKeyField)
    DECLARE_FIELD_LEVEL(DKeyField, DBase)
public:
    static constexpr int kLabels = 10;

    struct SizeField : DUnsigned {
        const char* GetKeyword() const override { return "Size"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    struct ShowEmptyField : DBoolean {
        const char* GetKeyword() const override { return "ShowEmpty"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    // One label, a multi-language text; the encoder limits its length.
    struct LabelField : DFMultiLangText {
        int GetMaxLength() const override;
    };
    struct UpperField : LabelField {
        const char* GetKeyword() const override { return "Upper"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
        CString operator=(const char* text) { return Assign(text); }
    };
    struct LowerField : LabelField {
        const char* GetKeyword() const override { return "Lower"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
        CString operator=(const char* text) { return Assign(text); }
    };

    DKeyField();

    void Reset() override;
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindKeyField; }
    DBase* CreateSameType() const override { return new DKeyField; }
    void GetTypeName(CString& text) const override;
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    DKeyField& operator=(const DKeyField& other);

    SizeField m_Size;
    ShowEmptyField m_ShowEmpty;
    UpperField m_Upper[kLabels];
    LowerField m_Lower[kLabels];
};
