// The records and terminal sizes of the symbol objects.

#include "docmodel/DFuncContainer.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/FreshObjects.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOTxObject.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

namespace {

// No terminal counts as not scaling, so the edge fields are then neither written nor read.
bool scales(Terminal* t) { return t && t->SupportsResizableSymbols(); }

// The scaled size as the right and bottom edges; 0 for a size of 0.
int writeEdges(TransferMessage* m, const DGrSymbolObject& o)
{
    // The edge is the last column covered: X 10 with size 20 gives 29. Size 0 is sent as 0 instead
    // of X - 1, which keeps an unscaled symbol recognisable to readEdges.
    const int right = o.GetXSize() != 0 ? o.GetX() + o.GetXSize() - 1 : 0;
    const int bottom = o.GetYSize() != 0 ? o.GetY() + o.GetYSize() - 1 : 0;
    return m->WriteInt(right) && m->WriteInt(bottom) ? 1 : 0;
}

// Undoes writeEdges, so the object's position must already be read: with X 10 an edge of 29 gives
// 29 - 10 + 1 = 20. An edge that cannot be read leaves that size as it was.
void readEdges(KeepingReader& read, DGrSymbolObject& o)
{
    int edge = 0;
    if (read.Number(edge))
        o.SetXSize(edge != 0 ? edge - o.GetX() + 1 : 0);
    if (read.Number(edge))
        o.SetYSize(edge != 0 ? edge - o.GetY() + 1 : 0);
}

int writeName(TransferMessage* m, Terminal* t, const CString& name)
{
    return m->WriteString(RecordTextOf(t, name).c_str()) ? 1 : 0;
}

void readName(KeepingReader& read, DString& name)
{
    CString text;
    if (read.Text(text))
        name.SetText(text);
}

int writeObjectId(TransferMessage* m, const DBase& o)
{
    return m->WriteUInt(uint32_t(o.m_ObjectId.GetValue())) ? 1 : 0;
}

void readObjectId(KeepingReader& read, DBase& o)
{
    int id = 0;
    if (read.Number(id))
        o.m_ObjectId.SetValue(id);
}

// The readers of the first graphic models store a field as it arrives, an
// empty one included.
CString symbolReadText(TransferMessage* m)
{
    CString text;
    m->ReadString(text);
    return text;
}

// The number is read before the terminal is tested, so the code is taken from the message even
// when there is no terminal to interpret it.
void readTypeCode(KeepingReader& read, Terminal* t, DIOValue& io)
{
    int code = 0;
    if (read.Number(code) && t)
        t->SetIOType(io, code);
}

// Compares the address, the name and driver slot 1 only; the multiple symbol's GetSize uses it to
// tell whether an address still has its default.
bool sameAddress(const DIOValue& a, const DIOValue& b)
{
    return a.GetAddress() == b.GetAddress() && a.GetName() == b.GetName() && a.GetDriverSlot(1) == b.GetDriverSlot(1);
}

int objectSizes(Terminal* t) { return t->GetObjectOverheadA() + t->GetObjectOverheadB(); }

} // namespace

// ===== static symbol

IMPLEMENT_RECORD_IO(TOGrStaticSymbol, DGrStaticSymbol, WriteRecord, ReadRecord)

int TOGrStaticSymbol::WriteRecord(TransferMessage* m, DGrStaticSymbol* o)
{
    return WritePosition(m, *o) && writeName(m, GetTerminal(), o->m_Symbol.GetString()) && writeObjectId(m, *o) ? 1 : 0;
}

// Position and name are stored as they arrive, while the object id changes only when a number is
// read.
int TOGrStaticSymbol::ReadRecord(TransferMessage* m, DGrStaticSymbol* o)
{
    ReadPositionAsSent(m, *o);
    o->m_Symbol.SetText(symbolReadText(m));
    symbolReadText(m);
    KeepingReader read(m);
    readObjectId(read, *o);
    return 1;
}

// The edges sit between the name and the object id, and only on models that scale symbols.
// ReadRecord makes the same test; if the two differed, an edge would be taken for the id.
int TOGrStaticSymbol_K700::WriteRecord(TransferMessage* m, DGrStaticSymbol* o)
{
    return WritePosition(m, *o) && writeName(m, GetTerminal(), o->m_Symbol.GetString()) &&
                   (!scales(GetTerminal()) || writeEdges(m, *o)) && writeObjectId(m, *o)
               ? 1
               : 0;
}

int TOGrStaticSymbol_K700::ReadRecord(TransferMessage* m, DGrStaticSymbol* o)
{
    // Defaults go in first, so a field missing from the message ends with its default, and a
    // missing position with 0, not with what the object held before.
    SetDefaults(o);
    o->SetX(0);
    o->SetY(0);
    KeepingReader read(m);
    ReadPosition(read, *o);
    readName(read, o->m_Symbol);
    if (scales(GetTerminal()))
        readEdges(read, *o);
    readObjectId(read, *o);
    return 1;
}

int TOGrStaticSymbol_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int q = t->GetCoordinateSize();
    const auto* o = dynamic_cast<const DGrStaticSymbol*>(object);
    // With a coordinate size of 2 and a name of 6 characters this is 4 + 1 + 6 = 11; a scaling
    // model adds 4 to make 15. A null or foreign object counts as having an empty name.
    int size = 2 * q + 1 + (o ? o->m_Symbol.GetString().GetLength() : 0);
    if (scales(t))
        size += 2 * q;
    if (t->GetDigitalPropertyEncoder())
        size += 2;
    return size + objectSizes(t);
}

// ===== digital symbol

IMPLEMENT_RECORD_IO(TOGrDigSymbol, DGrDigSymbol, WriteRecord, ReadRecord)

int TOGrDigSymbol::WriteRecord(TransferMessage* m, DGrDigSymbol* o)
{
    // The name for off goes before the name for on, and the last field is reduced to 0 or 1. The
    // K700 form writes this record first and appends its own fields, so a change here shifts those
    // as well.
    Terminal* t = GetTerminal();
    return WritePosition(m, *o) && WriteAddress(m, o->m_IO) && writeName(m, t, o->m_SymbolOff.GetString()) &&
                   writeName(m, t, o->m_SymbolOn.GetString()) && m->WriteInt(o->m_Man.GetValue() ? 1 : 0)
               ? 1
               : 0;
}

int TOGrDigSymbol::ReadRecord(TransferMessage* m, DGrDigSymbol* o)
{
    o->SetX(ReadWholeNumber(m));
    o->SetY(ReadWholeNumber(m));
    ReadAddressAsSent(m, GetTerminal(), o->m_IO);
    o->m_SymbolOff.SetText(symbolReadText(m));
    o->m_SymbolOn.SetText(symbolReadText(m));
    o->m_Man.SetValue(ReadWholeNumber(m) ? 1 : 0);
    return 1;
}

void TOGrDigSymbol_K700::SetDefaults(DGrDigSymbol* o)
{
    TOGrDigSymbol::SetDefaults(o);
    o->SetX(0);
    o->SetY(0);
}

// Returns on a base error before the security check runs, so offending keeps naming the field that
// failed first. A base code that is not an error does not end the check, and the result is then
// that of the security level.
int TOGrDigSymbol_K700::Validate(DGrDigSymbol* o, const DDataField*& offending)
{
    if (const int code = TOGrDigSymbol::Validate(o, offending); IsCheckError(code))
        return code;
    InstrumentCheck check(GetTerminal(), offending);
    check.SecurityLevel(o->m_SecurityLevel);
    return check.Code();
}

int TOGrDigSymbol_K700::WriteRecord(TransferMessage* m, DGrDigSymbol* o)
{
    if (!TOGrDigSymbol::WriteRecord(m, o) || !m->WriteUInt(uint32_t(o->m_SecurityLevel.GetValue())))
        return 0;
    // The extra 0 belongs to the scaled block: a scaling model has three more fields between the
    // security level and the object id, other models none.
    if (scales(GetTerminal()) && !(writeEdges(m, *o) && m->WriteInt(0)))
        return 0;
    return writeObjectId(m, *o);
}

// Reads the base fields itself instead of calling the base reader, which stores values as they
// arrive. Here the defaults set first remain wherever a field is not read.
int TOGrDigSymbol_K700::ReadRecord(TransferMessage* m, DGrDigSymbol* o)
{
    SetDefaults(o);
    KeepingReader read(m);
    ReadPosition(read, *o);
    ReadAddress(read, o->m_IO);
    readName(read, o->m_SymbolOff);
    readName(read, o->m_SymbolOn);
    int v = 0;
    if (read.Number(v))
        o->m_Man.SetValue(v ? 1 : 0);
    ReadNumberInto(read, o->m_SecurityLevel);
    if (scales(GetTerminal())) {
        readEdges(read, *o);
        read.Number(v); // always 0
    }
    readObjectId(read, *o);
    return 1;
}

int TOGrDigSymbol_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int q = t->GetCoordinateSize(), r = t->GetIORefSize();
    const auto* o = dynamic_cast<const DGrDigSymbol*>(object);
    if (!o)
        return r + 2 * q + 1 + objectSizes(t);
    // With a reference size of 4, a coordinate size of 2 and names of 3 and 4 characters this is 4
    // + 4 + 6 + 7 = 21. A security level adds 2 and scaling adds 2 * 2 + 5 = 9, giving 32 before
    // the digital properties and overheads.
    int size = r + 2 * q + 6 + o->m_SymbolOff.GetString().GetLength() + o->m_SymbolOn.GetString().GetLength();
    if (t->GetSecurityLevelField())
        size += 2;
    if (scales(t))
        size += 2 * q + 5;
    if (t->GetDigitalPropertyEncoder())
        size += 2;
    return size + objectSizes(t);
}

// ===== multiple symbol

IMPLEMENT_RECORD_IO(TOGrMultiSymbol, DGrMultiSymbol, WriteRecord, ReadRecord)

int TOGrMultiSymbol::WriteRecord(TransferMessage* m, DGrMultiSymbol* o)
{
    if (!WritePosition(m, *o) || !WriteAddress(m, o->m_IO) || !WriteAddress(m, o->m_IOMove))
        return 0;
    for (int i = 0; i < GetRecordSymbolCount(); ++i)
        if (!writeName(m, GetTerminal(), o->m_Symbol[i].GetString()))
            return 0;
    // The two zeros hold places between the names and the object id; ReadRecord reads two fields
    // there and drops them.
    return m->WriteInt(0) && m->WriteInt(0) && writeObjectId(m, *o);
}

int TOGrMultiSymbol::ReadRecord(TransferMessage* m, DGrMultiSymbol* o)
{
    o->SetX(ReadWholeNumber(m));
    o->SetY(ReadWholeNumber(m));
    ReadAddressAsSent(m, GetTerminal(), o->m_IO);
    ReadAddressAsSent(m, GetTerminal(), o->m_IOMove);
    for (int i = 0; i < GetRecordSymbolCount(); ++i)
        o->m_Symbol[i].SetText(symbolReadText(m));
    symbolReadText(m);
    symbolReadText(m);
    KeepingReader read(m);
    readObjectId(read, *o);
    return 1;
}

// The first address goes out through WriteAddress, but the two move addresses are sent as bare
// texts followed by one type code, taken from m_IOMove. That code needs the terminal, hence the
// failure without one.
int TOGrMultiSymbol_K700::WriteAddresses(TransferMessage* m, DGrMultiSymbol* o)
{
    Terminal* t = GetTerminal();
    return t && WriteAddress(m, o->m_IO) && m->WriteString(IOAddressToText(o->m_IOMove).c_str()) &&
                   m->WriteString(IOAddressToText(o->m_IOMoveY).c_str()) && m->WriteInt(t->GetIOType(o->m_IOMove))
               ? 1
               : 0;
}

// The type code comes after both move addresses and is applied to m_IOMove alone, so m_IOMove must
// be read before its type is set.
void TOGrMultiSymbol_K700::ReadAddresses(KeepingReader& read, DGrMultiSymbol* o)
{
    ReadAddress(read, o->m_IO);
    ReadAddressInto(read, o->m_IOMove);
    ReadAddressInto(read, o->m_IOMoveY);
    readTypeCode(read, GetTerminal(), o->m_IOMove);
}

// Here each of the three addresses goes through WriteAddress, with no shared type code at the end,
// so this layout cannot be read by the K700 ReadAddresses.
int TOGrMultiSymbol_K300::WriteAddresses(TransferMessage* m, DGrMultiSymbol* o)
{
    return WriteAddress(m, o->m_IO) && WriteAddress(m, o->m_IOMove) && WriteAddress(m, o->m_IOMoveY) ? 1 : 0;
}

void TOGrMultiSymbol_K300::ReadAddresses(KeepingReader& read, DGrMultiSymbol* o)
{
    ReadAddress(read, o->m_IO);
    ReadAddress(read, o->m_IOMove);
    ReadAddress(read, o->m_IOMoveY);
}

int TOGrMultiSymbol_K700::WriteRecord(TransferMessage* m, DGrMultiSymbol* o)
{
    if (!WritePosition(m, *o) || !WriteAddresses(m, o))
        return 0;
    // Both counts are capped at the size of the symbol array. If the record count were 4 and the
    // model had 16 symbols, names 0 to 3 would go before the edges and names 4 to 15 after the
    // object id; with no more symbols than the record count the second loop does nothing.
    const int first = std::min(GetRecordSymbolCount(), int(DGrMultiSymbol::kSymbols));
    const int all = std::min(GetSymbolCount(), int(DGrMultiSymbol::kSymbols));
    for (int i = 0; i < first; ++i)
        if (!writeName(m, GetTerminal(), o->m_Symbol[i].GetString()))
            return 0;
    if ((scales(GetTerminal()) && !writeEdges(m, *o)) || !writeObjectId(m, *o))
        return 0;
    for (int i = first; i < all; ++i)
        if (!writeName(m, GetTerminal(), o->m_Symbol[i].GetString()))
            return 0;
    return 1;
}

// Repeats the split of WriteRecord with the same two counts, since the later names can only be
// found after the object id. A name that is not read keeps the value from SetDefaults.
int TOGrMultiSymbol_K700::ReadRecord(TransferMessage* m, DGrMultiSymbol* o)
{
    SetDefaults(o);
    KeepingReader read(m);
    ReadPosition(read, *o);
    ReadAddresses(read, o);
    const int first = std::min(GetRecordSymbolCount(), int(DGrMultiSymbol::kSymbols));
    const int all = std::min(GetSymbolCount(), int(DGrMultiSymbol::kSymbols));
    for (int i = 0; i < first; ++i)
        readName(read, o->m_Symbol[i]);
    if (scales(GetTerminal()))
        readEdges(read, *o);
    readObjectId(read, *o);
    for (int i = first; i < all; ++i)
        readName(read, o->m_Symbol[i]);
    return 1;
}

// Unlike the other symbols, this one is charged only for what differs from a new object: each
// changed property costs its value plus a small fixed amount. An unchanged object, or one of
// another type, comes to 2 plus the overheads.
int TOGrMultiSymbol_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    int size = 1;
    if (const auto* o = dynamic_cast<const DGrMultiSymbol*>(object)) {
        const int q = t->GetCoordinateSize(), r = t->GetIORefSize();
        // What a new multiple symbol holds on the model (made once for a
        // sizing walk that holds new objects).
        std::optional<DGrMultiSymbol> own;
        auto make = [](DGrMultiSymbol&) {};
        const DGrMultiSymbol& fresh = FreshObject<DGrMultiSymbol>(t, make, own);
        if (o->GetX() != fresh.GetX())
            size += q + 1;
        if (o->GetY() != fresh.GetY())
            size += q + 1;
        if (!sameAddress(o->m_IO, fresh.m_IO))
            size += r + 1;
        if (!sameAddress(o->m_IOMove, fresh.m_IOMove))
            size += r + 1;
        if (!sameAddress(o->m_IOMoveY, fresh.m_IOMoveY))
            size += r + 1;
        const int count = std::min(GetSymbolCount(), int(DGrMultiSymbol::kSymbols));
        // A changed name of 5 characters adds 8. A name cleared from a default that was not empty
        // still adds 3, because the test is for a difference, not for content.
        for (int i = 0; i < count; ++i)
            if (o->m_Symbol[i].GetString() != fresh.m_Symbol[i].GetString())
                size += o->m_Symbol[i].GetString().GetLength() + 3;
        if (scales(t)) {
            if (o->GetWidth() != fresh.GetWidth())
                size += q + 1;
            if (o->GetHeight() != fresh.GetHeight())
                size += q + 1;
        }
        // Dynamics cost a flat 3 however many there are, and nothing when the container is absent
        // or empty or the model has no digital property encoder.
        DFuncContainer* dynamics = o->GetDynamics();
        if (t->GetDigitalPropertyEncoder() && dynamics && dynamics->GetCount() > 0)
            size += 3;
    }
    return size + objectSizes(t) + 1;
}
