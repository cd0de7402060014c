#pragma once
// Size and move functions: dynamics that make the terminal resize or move
// a graphic object from two controller registers, one per axis. Each maps
// a register value range linearly onto a pixel range; how the terminal
// interpolates is its own business, the document only keeps and checks
// the limits.

#include "docmodel/ObjectKinds.h"
#include "project/DFunc.h"

class DSizeFunc : public DFunc {
    DECLARE_SERIAL(DSizeFunc)
public:
    enum : int { LowerLeft = 1, UpperLeft = 2, UpperRight = 3, LowerRight = 4 };

    struct IOXField : DIOValue {
        const char* GetKeyword() const override { return "IO_X"; }
    };
    struct IOYField : DIOValue {
        const char* GetKeyword() const override { return "IO_Y"; }
    };
    struct MinXField : DUnsigned {
        const char* GetKeyword() const override { return "MinX"; }
    };
    struct MinYField : DUnsigned {
        const char* GetKeyword() const override { return "MinY"; }
    };
    struct MaxXField : DUnsigned {
        const char* GetKeyword() const override { return "MaxX"; }
    };
    struct MaxYField : DUnsigned {
        const char* GetKeyword() const override { return "MaxY"; }
    };
    struct ValLowXField : DUnsigned {
        const char* GetKeyword() const override { return "ValLow_X"; }
    };
    struct ValHighXField : DUnsigned {
        const char* GetKeyword() const override { return "ValHigh_X"; }
    };
    struct ValLowYField : DUnsigned {
        const char* GetKeyword() const override { return "ValLow_Y"; }
    };
    struct ValHighYField : DUnsigned {
        const char* GetKeyword() const override { return "ValHigh_Y"; }
    };
    // The corner that stays in place while the object is resized.
    struct OriginField : DEnumerated {
        const char* GetKeyword() const override { return "Origin"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 4; }
        mutable int m_value = LowerLeft;
    };

    DSizeFunc() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return TerminalSupportsFunctionKind(140); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindSizeFunc; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DSizeFunc; }
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The check with the offending field: kErrIONotWord for a register that is not
    // a word, kErrDeviceNeeded when neither is set (on IO_Y).
    int VerifySize(DDataField*& offending);
    // Set while the object also moves: the upper-left corner then stays in
    // place. Neither saved, copied nor compared.
    void SetOriginLock(int flag);
    int IsOriginLocked() const { return m_originLock; }

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    IOXField m_IO_X;
    IOYField m_IO_Y;
    MinXField m_MinX;
    MinYField m_MinY;
    MaxXField m_MaxX;
    MaxYField m_MaxY;
    ValLowXField m_ValLow_X;
    ValHighXField m_ValHigh_X;
    ValLowYField m_ValLow_Y;
    ValHighYField m_ValHigh_Y;
    OriginField m_Origin;

private:
    int m_originLock = 0;
};

class DMoveFunc : public DFunc {
    DECLARE_SERIAL(DMoveFunc)
public:
    using IOXField = DSizeFunc::IOXField;
    using IOYField = DSizeFunc::IOYField;
    struct X1Field : DUnsigned {
        const char* GetKeyword() const override { return "X1"; }
    };
    struct Y1Field : DUnsigned {
        const char* GetKeyword() const override { return "Y1"; }
    };
    struct X2Field : DUnsigned {
        const char* GetKeyword() const override { return "X2"; }
    };
    struct Y2Field : DUnsigned {
        const char* GetKeyword() const override { return "Y2"; }
    };
    using ValLowXField = DSizeFunc::ValLowXField;
    using ValHighXField = DSizeFunc::ValHighXField;
    using ValLowYField = DSizeFunc::ValLowYField;
    using ValHighYField = DSizeFunc::ValHighYField;

    DMoveFunc() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return TerminalSupportsFunctionKind(141); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindMoveFunc; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DMoveFunc; }
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The check with the offending field: kErrIONotWord for a register that is not
    // a word, kErrFromNotBelowTo for a range whose low end is not below its high end
    // (positions and values, on both axes even with one register), kErrDeviceNeeded
    // when no register is set (on IO_Y).
    int VerifyMove(DDataField*& offending);

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    IOXField m_IO_X;
    IOYField m_IO_Y;
    X1Field m_X1;
    Y1Field m_Y1;
    X2Field m_X2;
    Y2Field m_Y2;
    ValLowXField m_ValLow_X;
    ValHighXField m_ValHigh_X;
    ValLowYField m_ValLow_Y;
    ValHighYField m_ValHigh_Y;
};
