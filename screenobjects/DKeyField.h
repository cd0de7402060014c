#pragma once
// The input key field of a block: a lower and an upper label for each of
// the terminal's keys, shown on one or two text lines while the block is on
// screen. What applies, the defaults and checks come from the terminal's
// key-field encoder; a terminal without one does not support key fields.

#include "docmodel/AskedField.h"
#include "docmodel/DBase.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"

class TOKeyField;

class DKeyField : public DBase {
    DECLARE_SERIAL(DKeyField)
    DECLARE_FIELD_LEVEL(DKeyField, DBase)
public:
    static constexpr int kLabels = 10;

    // The fields that ask the terminal's encoder; their rows are in DKeyField.cpp.
    ASKED_MEMBER(Size, DUnsigned, "Size");
    ASKED_MEMBER(ShowEmpty, DBoolean, "ShowEmpty");
    // One label, a multi-language text; the encoder limits its length. It
    // takes a text as it is assigned.
    template <const FieldAsk& Row, TextLiteral Key>
    struct LabelField : Asked<Row, DFMultiLangText, Key, LabelField<Row, Key>> {
        CString operator=(const char* text) { return this->Assign(text); }
    };
    static const FieldAsk AskUpper, AskLower;
    using UpperField = LabelField<AskUpper, "Upper">;
    using LowerField = LabelField<AskLower, "Lower">;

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

    UpperField m_Upper[kLabels];
    LowerField m_Lower[kLabels];
};
