/*
 * Supplies starting values and validity checks for graphic symbols and command buttons, and for
 * the button also its record and its size. Validate feeds one InstrumentCheck a step per field,
 * calls the check methods of its own class, and returns the code with the offending field.
 * WriteRecord leaves a field empty when it equals that of a freshly constructed DGrOPC, and
 * ReadRecord leaves the object's value alone for an empty field, so the object read into must
 * start from the same values. The field order of the two must change together.
 */
#include "encoders/TOGrSymbols.h"

#include "docmodel/CachedCast.h"
#include "docmodel/CharacterChecks.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOSymbol.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cctype>
#include <cstring>

namespace {

// The kind constant and Encoder have to belong together, because the result is cast to Encoder.
// Callers must expect null, which is the answer while there is no terminal.
template <class Encoder>
Encoder* currentEncoder(int kind)
{
    Terminal* t = GetTerminal();
    return t ? CachedCast<Encoder>(t->GetEncoder(kind)) : nullptr;
}

// Looks at the first count characters only, so a caller can leave out a file extension. A count of
// 0 gives true, so emptiness must be tested elsewhere. The cast keeps characters above 127 from
// turning into negative values.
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

// The conditional binds more loosely than ||, so all three tests together choose 0. A null or
// empty name stops before SymbolExists is called.
int CheckSymbolName(const char* name) { return !name || !*name || SymbolExists(name) ? 0 : kErrSymbolNotFound; }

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
        return kErrFieldBlank;
    Terminal* t = GetTerminal();
    // The test length > 4 comes before the indexing and leaves at least one character before the
    // dot: "pump.bmp" counts as a file name in either case, while ".BMP" alone is treated as a
    // symbol name. Without a terminal no name counts as a file name.
    const bool fileName = t && t->SupportsDynamicBitmaps() && length > 4 &&
                          std::toupper(static_cast<unsigned char>(name[length - 3])) == 'B' &&
                          std::toupper(static_cast<unsigned char>(name[length - 2])) == 'M' &&
                          std::toupper(static_cast<unsigned char>(name[length - 1])) == 'P' && name[length - 4] == '.';
    if (fileName) {
        // Eight characters, the dot and the extension: "ABCDEFGH.BMP" has 12 and passes, one
        // character more is refused before its characters are examined.
        if (length > 12)
            return kErrStringTooLong;
        // Only the part before the dot is examined; for "PUMP.BMP" that is 8 - 4 = 4 characters.
        if (!allSymbolNameChars(name, length - 4))
            return kErrInvalidCharacter;
    } else if (!allSymbolNameChars(name, length)) {
        return kErrInvalidCharacter;
    }
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    // The limit depends on whether the name is a file name or a symbol name, and is skipped when
    // there is no symbol encoder.
    if (symbols && int(length) > symbols->GetMaxNameLength(fileName ? 1 : 0))
        return kErrStringTooLong;
    // A file name is accepted without any lookup, so a result of 0 does not show that the bitmap
    // exists.
    if (!fileName && !SymbolExists(name))
        return kErrSymbolNotFound;
    return 0;
}

// CheckSymbol answers kErrFieldBlank for this empty name, so a new object does not validate until
// a symbol is chosen.
void TOGrStaticSymbol::SetDefaults(DGrStaticSymbol* o) { o->m_Symbol.SetText(""); }

// ===== digital symbol

int TOGrDigSymbol::Validate(DGrDigSymbol* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // SymbolOff is stepped twice: first for its name, where empty is accepted, and last for the
    // pair. One empty name is allowed, two are not.
    check.Step(o->m_IO, 1, [&] { return CheckIO(o->m_IO); })
        .Step(o->m_SymbolOff, 1, [&] { return CheckSymbolOff(o->m_SymbolOff.GetString()); })
        .Step(o->m_SymbolOn, 1, [&] { return CheckSymbolOn(o->m_SymbolOn.GetString()); })
        .Step(o->m_SymbolOff, 1, [&] {
            return o->m_SymbolOff.GetString().IsEmpty() && o->m_SymbolOn.GetString().IsEmpty() ? kErrFieldBlank : 0;
        });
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
        // Kept outside the step, so the flag covers the whole array whatever the checks answer.
        allEmpty = allEmpty && symbol.GetString().IsEmpty();
    }
    // The condition carries the whole test here: the step applies only when no symbol was named,
    // and then its check can only fail.
    check.Step(o->m_Symbol[0], allEmpty, [] { return kErrFieldBlank; });
    check.Step(o->m_IOMoveY, HasIOMoveY(), [&] { return CheckIOMoveY(o->m_IOMoveY); });
    return check.Code();
}

void TOGrMultiSymbol::SetDefaults(DGrMultiSymbol* o)
{
    clearAddress(o->m_IO);
    clearAddress(o->m_IOMove);
    // On models without vertical movement IOMoveY is neither checked by Validate nor touched here.
    if (HasIOMoveY())
        clearAddress(o->m_IOMoveY);
    for (auto& symbol : o->m_Symbol)
        symbol.SetText("");
}

// ===== command button

int TOGrOPC::Validate(DGrOPC* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // The codes are cast to unsigned, so a negative one becomes huge and fails the upper limit in
    // ValidateCode: -1 turns into 4294967295, far above 99999. The test for two empty names stands
    // last, so a fault in a single field is reported before it.
    check.Step(o->m_IO, 1, [&] { return ValidateStatusIO(o->m_IO); })
        .Step(o->m_CommandIO, 1, [&] { return ValidateCommandIO(o->m_CommandIO); })
        .Step(o->m_SymbolOff, 1, [&] { return ValidateSymbolOff(o->m_SymbolOff.GetString()); })
        .Step(o->m_SymbolOn, 1, [&] { return ValidateSymbolOn(o->m_SymbolOn.GetString()); })
        .SecurityLevel(o->m_SecurityLevel)
        .Step(o->m_Mask, 1, [&] { return ValidateMask(o->m_Mask.GetString()); })
        .Step(o->m_CodeOff, 1, [&] { return ValidateCode(unsigned(o->m_CodeOff.GetValue())); })
        .Step(o->m_CodeOn, 1, [&] { return ValidateCode(unsigned(o->m_CodeOn.GetValue())); })
        .Step(o->m_SymbolOff, 1, [&] {
            return o->m_SymbolOff.GetString().IsEmpty() && o->m_SymbolOn.GetString().IsEmpty() ? kErrFieldBlank : 0;
        });
    return check.Code();
}

// Length is judged before content, so "12G" is too short rather than an invalid character. A null
// mask counts as length 0.
int TOGrOPC::ValidateMask(const char* mask)
{
    const size_t length = mask ? std::strlen(mask) : 0;
    if (length < 4)
        return kErrStringTooShort;
    if (length > 4)
        return kErrStringTooLong;
    for (size_t i = 0; i < length; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(mask[i])))
            return kErrInvalidCharacter;
    return 0;
}

// Position, size and object number stay as they are. Both names end up empty, which Validate
// refuses until one is set.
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

IMPLEMENT_RECORD_IO(TOGrOPC, DGrOPC, WriteRecord, ReadRecord)

int TOGrOPC::WriteRecord(TransferMessage* m, DGrOPC* o)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    // The baseline is the constructed object, not the result of InitDefaults. If the constructor's
    // values change, the meaning of every empty field in the record changes with them.
    const DGrOPC fresh;
    // A value equal to the new button's goes as an empty field.
    auto number = [m](bool differs, uint32_t value) { return differs ? m->WriteUInt(value) : m->WriteSeparator(); };
    auto text = [m](const CString& mine, const CString& theirs) {
        return mine != theirs ? m->WriteString(mine) : m->WriteSeparator();
    };
    // An address fills two fields, its text and its type code, so an unchanged one needs two
    // separators to keep the later fields in place.
    const bool io = o->m_IO != fresh.m_IO;
    // The && chain fixes the field order and stops at the first write that fails.
    const bool written =
        WritePosition(m, *o) && (io ? WriteAddress(m, o->m_IO) == 1 : m->WriteSeparator() && m->WriteSeparator()) &&
        text(o->m_SymbolOff.GetString(), fresh.m_SymbolOff.GetString()) &&
        text(o->m_SymbolOn.GetString(), fresh.m_SymbolOn.GetString()) &&
        number(o->m_Man.GetValue() != fresh.m_Man.GetValue(), o->m_Man.GetValue() ? 1 : 0) &&
        number(o->m_SecurityLevel.GetValue() != fresh.m_SecurityLevel.GetValue(),
               uint32_t(o->m_SecurityLevel.GetValue())) &&
        number(o->m_Mask.GetString() != fresh.m_Mask.GetString(), o->m_Mask.GetNumber()) &&
        (o->m_CommandIO != fresh.m_CommandIO ? m->WriteString(IOAddressToText(o->m_CommandIO)) : m->WriteSeparator()) &&
        number(o->m_CodeOff.GetValue() != fresh.m_CodeOff.GetValue(), uint32_t(o->m_CodeOff.GetValue())) &&
        number(o->m_CodeOn.GetValue() != fresh.m_CodeOn.GetValue(), uint32_t(o->m_CodeOn.GetValue()));
    if (!written)
        return 0;
    if (t->SupportsResizableSymbols()) {
        // Edges are inclusive: X 10 with width 50 gives 10 + 50 - 1 = 59. A size of 0 is sent as
        // edge 0, not as X - 1.
        const int w = o->GetXSize(), h = o->GetYSize();
        if (!m->WriteInt(w ? o->GetX() + w - 1 : 0) || !m->WriteInt(h ? o->GetY() + h - 1 : 0))
            return 0;
    }
    return m->WriteInt(int32_t(o->m_ObjectId.GetValue())) ? 1 : 0;
}

int TOGrOPC::ReadRecord(TransferMessage* m, DGrOPC* o)
{
    // Reading goes on without a terminal, unlike writing; only the type code and the edges then
    // have no effect.
    Terminal* t = GetTerminal();
    // Each field in turn: a missing one ends the record, an empty one
    // keeps the value.
    bool complete = true;
    // Once a field is missing, complete stays false and later calls no longer touch the message.
    // The value is applied only when the field held something.
    auto number = [&](auto&& apply) {
        uint32_t v = 0;
        if (!complete || !m->ReadUInt(v))
            complete = false;
        else if (!m->LastFieldEmpty())
            apply(v);
    };
    auto text = [&](auto&& apply) {
        CString v;
        if (!complete || !m->ReadString(v))
            complete = false;
        else if (!m->LastFieldEmpty())
            apply(v);
    };
    auto address = [](DIOValue& io, const CString& v) {
        CString ignored;
        io.AssignText(ignored, TextToIOAddress(v));
    };
    // X and Y must be stored before the edges are read, because the sizes are worked out from
    // them.
    number([&](uint32_t v) { o->SetX(int(v)); });
    number([&](uint32_t v) { o->SetY(int(v)); });
    text([&](const CString& v) { address(o->m_IO, v); });
    // The type code is applied to the address stored just before, so these two reads cannot be
    // swapped. The field is consumed even without a terminal, which keeps the following ones
    // aligned.
    number([&](uint32_t v) {
        if (t)
            t->SetIOType(o->m_IO, int(v));
    });
    text([&](const CString& v) { o->m_SymbolOff.SetText(v); });
    text([&](const CString& v) { o->m_SymbolOn.SetText(v); });
    number([&](uint32_t v) { o->m_Man.SetValue(v != 0); });
    number([&](uint32_t v) { o->m_SecurityLevel.SetValue(int(v)); });
    number([&](uint32_t v) { o->m_Mask.SetNumber(v); });
    text([&](const CString& v) { address(o->m_CommandIO, v); });
    number([&](uint32_t v) { o->m_CodeOff.SetValue(int(v)); });
    number([&](uint32_t v) { o->m_CodeOn.SetValue(int(v)); });
    // Taken before the optional tail, so a record that ends after CodeOn still answers 1.
    const bool answer = complete;
    if (t && t->SupportsResizableSymbols()) {
        // Reverses the inclusive edge: 59 with X 10 gives 59 - 10 + 1 = 50, and 0 stands for
        // unscaled. An empty edge leaves the size alone.
        number([&](uint32_t v) { o->SetXSize(v == 0 ? 0 : int(v) - o->GetX() + 1); });
        number([&](uint32_t v) { o->SetYSize(v == 0 ? 0 : int(v) - o->GetY() + 1); });
    }
    number([&](uint32_t v) { o->m_ObjectId.SetValue(int(v)); });
    return answer ? 1 : 0;
}

int TOGrOPC::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    return SizeByDifference<DGrOPC>(t, object, [t](DifferenceSize& size, const DGrOPC& o, const DGrOPC& fresh) {
        // A name that differs costs its length plus 3, so "PUMP" adds 7; an unchanged name adds
        // nothing.
        auto name = [&](const CString& mine, const CString& theirs) { size.Add(mine != theirs, mine.GetLength() + 3); };
        size.Position(o, fresh).Address(o.m_IO, fresh.m_IO);
        name(o.m_SymbolOff.GetString(), fresh.m_SymbolOff.GetString());
        name(o.m_SymbolOn.GetString(), fresh.m_SymbolOn.GetString());
        size.Value(o.m_Man.GetValue(), fresh.m_Man.GetValue())
            .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
            .Add(o.m_Mask.GetString() != fresh.m_Mask.GetString(), 3)
            .Address(o.m_CommandIO, fresh.m_CommandIO)
            .Differs(o.m_CodeOff, fresh.m_CodeOff, 3)
            .Differs(o.m_CodeOn, fresh.m_CodeOn, 3);
        if (t->SupportsResizableFonts())
            size.Coordinate(o.GetWidth(), fresh.GetWidth()).Coordinate(o.GetHeight(), fresh.GetHeight());
        size.Dynamics(o);
    });
}
