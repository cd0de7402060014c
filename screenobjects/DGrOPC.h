#pragma once
// The command button of graphic blocks: it shows one of two bitmap symbols
// by the state of its signal (the off symbol for 0, the on symbol for 1)
// and, pressed, sends a command code to a command address. It carries a
// four-digit hexadecimal mask, a maneuverable flag and a security level.
// Its size is that of the larger symbol unless the model scales symbols.
// Defaults and checks come from the current terminal's command-button
// encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "screenobjects/DGrSymbols.h"
#include "strings/keysandsymbols.h"

class DGrOPC : public DGrDynResize {
    DECLARE_SERIAL(DGrOPC)
    DECLARE_FIELD_LEVEL(DGrOPC, DGrDynResize)
public:
    // The fields that ask the model's encoder; their rows are in DGrOPC.cpp.

    // The signal: a word address.
    ASKED_MEMBER(IO, DIOValue);
    // Four hexadecimal digits, in either case.
    static const FieldAsk AskMask;
    struct MaskField : Asked<AskMask, DString, "Mask", MaskField> {
        // The first four characters read as hexadecimal digits.
        unsigned GetNumber() const;
        // Four upper-case hexadecimal digits ("0000" for 0).
        void SetNumber(unsigned value);
    };
    ASKED_MEMBER(SymbolOff, CasedSymbolName<DFSymbolOff>);
    ASKED_MEMBER(SymbolOn, CasedSymbolName<DFSymbolOn>);
    using CommandIOField = KeywordField<IOField, "CommandIO">;
    using CodeOffField = KeywordField<DUnsigned, "CodeOff">;
    using CodeOnField = KeywordField<DUnsigned, "CodeOn">;

    DGrOPC();
    DGrOPC(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check and the check result, then the unconnected
    // signal.
    // RemoveUnsupported: the symbol names follow the model's letter-case rules.
    DECLARE_ENCODED_KIND(DGrOPC, kKindGrOPC, "DiaGrOPC")

    // ----- graphic object operations
    // The scaled size, else the larger of the two symbols.
    int GetWidth() const override;
    int GetHeight() const override;
    void GetRect(DRect& out) const override;
    void SetRect(const DRect& r) override;
    void Redraw(int a, int b) override;
    int GetNameId() const override { return IDS_GR_OPC; }

    MaskField m_Mask;
    DFMan m_Man;
    DFSecurityLevel m_SecurityLevel;
    CommandIOField m_CommandIO;
    CodeOffField m_CodeOff;
    CodeOnField m_CodeOn;

private:
    void ApplyDefaults();
};
