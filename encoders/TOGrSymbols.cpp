#include "encoders/TOGrSymbols.h"

#include "docmodel/CharacterChecks.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOSymbol.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/Terminal.h"

#include <cctype>
#include <cstring>

namespace {

template <class Encoder>
Encoder* currentEncoder(int kind)
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<Encoder*>(t->GetEncoder(kind)) : nullptr;
}

bool allSymbolNameChars(const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!IsOemNameChar(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

void clearAddress(DIOValue& io)
{
    CString ignored;
    io.AssignText(ignored, "");
}

} // namespace

TOGrStaticSymbol* GetCurrentGrStaticSymbolEncoder() { return currentEncoder<TOGrStaticSymbol>(kKindGrStaticSymbol); }
TOGrDigSymbol* GetCurrentGrDigSymbolEncoder() { return currentEncoder<TOGrDigSymbol>(kKindGrDigSymbol); }
TOGrMultiSymbol* GetCurrentGrMultiSymbolEncoder() { return currentEncoder<TOGrMultiSymbol>(kKindGrMultiSymbol); }
TOGrOPC* GetCurrentGrOPCEncoder() { return currentEncoder<TOGrOPC>(kKindGrOPC); }

int CheckSymbolName(const char* name) { return !name || !*name || SymbolExists(name) ? 0 : 1018; }

// ===== static symbol

int TOGrStaticSymbol::Validate(DGrStaticSymbol* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Symbol, 1, [&] { return CheckSymbol(o->m_Symbol.GetString()); });
    return check.Code();
}

int TOGrStaticSymbol::CheckSymbol(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    if (length == 0)
        return 1040;
    Terminal* t = GetTerminal();
    const bool fileName = t && t->SupportsDynamicBitmaps() && length > 4 &&
                          std::toupper(static_cast<unsigned char>(name[length - 3])) == 'B' &&
                          std::toupper(static_cast<unsigned char>(name[length - 2])) == 'M' &&
                          std::toupper(static_cast<unsigned char>(name[length - 1])) == 'P' && name[length - 4] == '.';
    if (fileName) {
        if (length > 12)
            return 1015;
        if (!allSymbolNameChars(name, length - 4))
            return 1043;
    } else if (!allSymbolNameChars(name, length)) {
        return 1043;
    }
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    if (symbols && int(length) > symbols->GetMaxNameLength(fileName ? 1 : 0))
        return 1015;
    if (!fileName && !SymbolExists(name))
        return 1018;
    return 0;
}

void TOGrStaticSymbol::SetDefaults(DGrStaticSymbol* o) { o->m_Symbol.SetText(""); }

// ===== digital symbol

int TOGrDigSymbol::Validate(DGrDigSymbol* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, 1, [&] { return CheckIO(o->m_IO); })
        .Step(o->m_SymbolOff, 1, [&] { return CheckSymbolOff(o->m_SymbolOff.GetString()); })
        .Step(o->m_SymbolOn, 1, [&] { return CheckSymbolOn(o->m_SymbolOn.GetString()); })
        .Step(o->m_SymbolOff, 1,
              [&] { return o->m_SymbolOff.GetString().IsEmpty() && o->m_SymbolOn.GetString().IsEmpty() ? 1040 : 0; });
    return check.Code();
}

void TOGrDigSymbol::SetDefaults(DGrDigSymbol* o)
{
    clearAddress(o->m_IO);
    o->m_SymbolOff.SetText("");
    o->m_SymbolOn.SetText("");
    o->m_Man.SetValue(0);
    o->m_SecurityLevel.SetValue(0);
}

// ===== multiple symbol

int TOGrMultiSymbol::Validate(DGrMultiSymbol* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, 1, [&] { return CheckIO(o->m_IO); }).Step(o->m_IOMove, 1, [&] {
        return CheckIOMove(o->m_IOMove);
    });
    bool allEmpty = true;
    for (auto& symbol : o->m_Symbol) {
        check.Step(symbol, 1, [&] { return CheckSymbol(symbol.GetString()); });
        allEmpty = allEmpty && symbol.GetString().IsEmpty();
    }
    check.Step(o->m_Symbol[0], allEmpty, [] { return 1040; });
    check.Step(o->m_IOMoveY, HasIOMoveY(), [&] { return CheckIOMoveY(o->m_IOMoveY); });
    return check.Code();
}

void TOGrMultiSymbol::SetDefaults(DGrMultiSymbol* o)
{
    clearAddress(o->m_IO);
    clearAddress(o->m_IOMove);
    if (HasIOMoveY())
        clearAddress(o->m_IOMoveY);
    for (auto& symbol : o->m_Symbol)
        symbol.SetText("");
}

// ===== command button

int TOGrOPC::Validate(DGrOPC* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, 1, [&] { return ValidateStatusIO(o->m_IO); })
        .Step(o->m_CommandIO, 1, [&] { return ValidateCommandIO(o->m_CommandIO); })
        .Step(o->m_SymbolOff, 1, [&] { return ValidateSymbolOff(o->m_SymbolOff.GetString()); })
        .Step(o->m_SymbolOn, 1, [&] { return ValidateSymbolOn(o->m_SymbolOn.GetString()); })
        .SecurityLevel(o->m_SecurityLevel)
        .Step(o->m_SymbolOff, 1,
              [&] { return o->m_SymbolOff.GetString().IsEmpty() && o->m_SymbolOn.GetString().IsEmpty() ? 1040 : 0; });
    return check.Code();
}

int TOGrOPC::ValidateMask(const char* mask)
{
    const size_t length = mask ? std::strlen(mask) : 0;
    if (length < 4)
        return 1016;
    if (length > 4)
        return 1015;
    for (size_t i = 0; i < length; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(mask[i])))
            return 1043;
    return 0;
}

void TOGrOPC::InitDefaults(DGrOPC* o)
{
    clearAddress(o->m_IO);
    clearAddress(o->m_CommandIO);
    o->m_Mask.SetText("0000");
    o->m_SymbolOff.SetText("");
    o->m_SymbolOn.SetText("");
    o->m_SecurityLevel.SetValue(0);
    o->m_CodeOff.SetValue(0);
    o->m_CodeOn.SetValue(0);
    o->m_Man.SetValue(0);
}
