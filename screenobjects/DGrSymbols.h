#pragma once
// The symbol objects of graphic blocks: the static symbol always shows one
// bitmap symbol, the digital symbol one of two by a bit, the multiple
// symbol one of sixteen by a register. A name refers to a symbol of the
// project's library or to one the terminal model carries; the objects keep
// names only. Their size is the symbols' own unless the model scales
// symbols. Defaults and checks come from the current terminal's encoders.
// A static symbol named "KEYFLD" (or "ONEKEY" where the model has key
// boxes) is the older form of a key box and turns into one on a terminal
// change; a multiple symbol's move registers turn into a move function.

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/keysandsymbols.h"

#include <initializer_list>

// The letter-case rules of symbol names. Where the model finds names
// without regard to case they are upper-cased as they are read.
void ApplySymbolNameCase(DString& name);
// On a terminal change: the read rule, then a name that matches a built-in
// symbol of the model without regard to case is written as the model
// keeps it (upper case where builtInUpper says so, else lower case) where
// names are exact.
void AdaptSymbolNameCase(DString& name, int builtInUpper);
// The larger width and height of the named symbols at their own size.
void GetLargestSymbolSize(std::initializer_list<const char*> names, int& width, int& height);

// A symbol name field that takes the read rule as its line is read.
template <class Base>
struct CasedSymbolName : Base {
    int ReadText(TextArchive& ar, int arrayIndex) override
    {
        if (!Base::ReadText(ar, arrayIndex))
            return 0;
        ApplySymbolNameCase(*this);
        return 1;
    }
};

// What the three kinds share: the shown size and its rectangle.
class DGrSymbolObject : public DGrDynResize {
    DECLARE_DYNAMIC(DGrSymbolObject)
public:
    DGrSymbolObject() = default;
    DGrSymbolObject(int x, int y) : DGrDynResize(x, y) {}

    // ("xSize", "ySize") where the model scales symbols and both are set,
    // else the symbols' own size.
    int GetWidth() const override;
    int GetHeight() const override;
    void GetRect(DRect& out) const override;
    // The position, and the scaled size where one of the sizes is set.
    void SetRect(const DRect& r) override;

    // The names whose largest size is the object's own.
    virtual void GetOwnSize(int& width, int& height) const = 0;
    // The name drawn in the editor.
    virtual CString GetShownSymbol() const = 0;

protected:
    // Whether the shown size is the scaled one.
    bool IsScaled() const;
    // Draws the named symbol at the position, stretched where scaled.
    void DrawNamed(const char* name) const;
};

class DGrStaticSymbol : public DGrSymbolObject {
    DECLARE_SERIAL(DGrStaticSymbol)
    DECLARE_FIELD_LEVEL(DGrStaticSymbol, DGrSymbolObject)
public:
    // The symbol asks the model's encoder; its row is in DGrSymbols.cpp.
    ASKED_MEMBER(Symbol, CasedSymbolName<DFSymbol>);

    DGrStaticSymbol();
    DGrStaticSymbol(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // RemoveUnsupported: the case rules; a key-field symbol in a block or group leaves a key
    // box at its position as its replacement.
    DECLARE_ENCODED_KIND(DGrStaticSymbol, kKindGrStaticSymbol, "DiaGrStaticSymbol")

    // ----- graphic object operations
    // The graphic object's rule for the position.
    void SetRect(const DRect& r) override;
    // A bitmap file name is shown as a frame with the name in it.
    void Redraw(int a, int b) override;
    int IsStatic() const override { return 1; }
    int GetNameId() const override { return IDS_GR_STATIC_SYMBOL; }

    void GetOwnSize(int& width, int& height) const override;
    CString GetShownSymbol() const override { return m_Symbol.GetString(); }
};

class DGrDigSymbol : public DGrSymbolObject {
    DECLARE_SERIAL(DGrDigSymbol)
    DECLARE_FIELD_LEVEL(DGrDigSymbol, DGrSymbolObject)
public:
    // The fields that ask the model's encoder; their rows are in DGrSymbols.cpp.

    // The bit that chooses the symbol.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValue>);
    ASKED_MEMBER(SymbolOff, CasedSymbolName<DFSymbolOff>);
    ASKED_MEMBER(SymbolOn, CasedSymbolName<DFSymbolOn>);
    ASKED_MEMBER(Man, DFMan);

    DGrDigSymbol();
    DGrDigSymbol(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check and the check result, then the unconnected bit.
    DECLARE_ENCODED_KIND(DGrDigSymbol, kKindGrDigSymbol, "DiaGrDigSymbol")

    // ----- graphic object operations
    void Redraw(int a, int b) override;
    int GetNameId() const override { return IDS_GR_DIGITAL_SYMBOL; }

    void GetOwnSize(int& width, int& height) const override;
    // SymbolOff, or SymbolOn when it is empty.
    CString GetShownSymbol() const override;

    DFSecurityLevel m_SecurityLevel;
};

class DGrMultiSymbol : public DGrSymbolObject {
    DECLARE_SERIAL(DGrMultiSymbol)
    DECLARE_FIELD_LEVEL(DGrMultiSymbol, DGrSymbolObject)
public:
    static constexpr int kSymbols = 16;

    // The fields that ask the model's encoder; their rows are in DGrSymbols.cpp.

    // The register that chooses the symbol.
    ASKED_MEMBER(IO, DisplayedAddress<DIOValueSystem>);
    // The registers that move the object (the older form of a move
    // function).
    ASKED_MEMBER(IOMove, DIOValueSystem, "IOMove");
    ASKED_MEMBER(IOMoveY, DIOValueSystem, "IOMoveY");
    ASKED_TYPE(Symbol, CasedSymbolName<DFSymbol>);

    DGrMultiSymbol();
    DGrMultiSymbol(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: the encoder's check and the check result, then the unconnected
    // register.
    // RemoveUnsupported: the case rules; the move registers become a move function where the
    // object can have one.
    DECLARE_ENCODED_KIND(DGrMultiSymbol, kKindGrMultiSymbol, "DiaGrMultiSymbol")

    // ----- graphic object operations
    void Redraw(int a, int b) override;
    int GetNameId() const override { return IDS_GR_MULTI_SYMBOL; }

    // The largest of all 16 entries, an empty one counting 10 x 10.
    void GetOwnSize(int& width, int& height) const override;
    // The first entry that is not empty.
    CString GetShownSymbol() const override;

    SymbolField m_Symbol[kSymbols];
};
