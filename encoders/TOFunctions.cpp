/*
 * Sizes, writes and reads the functions attached to an object: events, digital and analog
 * properties, and size and move functions. TOFuncContainer::Write stamps the owner's number on
 * each function and passes it to the encoder of its type; TOFunction::Write then opens a record
 * and calls that kind's WriteFields. ReadFields takes the fields back by position, so the two
 * methods of a kind must change together. GetSize works apart from the transfer and adds up the
 * room a function needs from its contents and the terminal's overheads.
 */
#include "encoders/TOFunctions.h"

#include "docmodel/DFuncContainer.h"
#include "project/DFunc.h"
#include "project/DProp.h"
#include "project/DSizeMoveFunc.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstring>

namespace {

// The per-object overheads of the terminal.
int overheads(Terminal* t) { return t->GetObjectOverheadA() + t->GetObjectOverheadB(); }

// A text's room: its length and the given extra, or nothing when empty.
int textRoom(const CString& text, int extra) { return text.IsEmpty() ? 0 : text.GetLength() + extra; }

// A five-letter name counts 9, an empty one 1.
int nameRoom(const CString& name) { return name.IsEmpty() ? 1 : name.GetLength() + 4; }

// A set address counts by the terminal's reference size, not by the length of its text: with a
// GetIORefSize of 6 it takes 10.
int ioRoom(Terminal* t, const DIOValue& io) { return io.IsEmpty() ? 3 : t->GetIORefSize() + 4; }

void assignAddress(DIOValue& io, const CString& text)
{
    CString assigned;
    io.AssignText(assigned, TextToIOAddress(text));
}

// Fields are stored as they came: a missing one reads as empty or 0.
CString readText(TransferMessage* m)
{
    CString text;
    m->ReadString(text);
    return text;
}

int functionsReadNumber(TransferMessage* m)
{
    uint32_t number = 0;
    m->ReadUInt(number);
    return int(number);
}

// What both property records begin with: the address, the owner's number
// and the property's name.
bool writePropertyHead(TransferMessage* m, DProp& p)
{
    // The order must match readPropertyHead below; the chain stops at the first field that fails.
    return m->WriteString(IOAddressToText(p.m_IO)) && m->WriteUInt(uint32_t(p.m_ObjectId.GetValue())) &&
           m->WriteString(p.m_PropertyName.GetString());
}

void readPropertyHead(TransferMessage* m, DProp& p)
{
    assignAddress(p.m_IO, readText(m));
    p.m_ObjectId.SetValue(functionsReadNumber(m));
    p.m_PropertyName.SetText(readText(m));
}

} // namespace

// ----- TOFuncContainer

int TOFuncContainer::Write(TransferMessage* message, DBase* object)
{
    auto* container = dynamic_cast<DFuncContainer*>(object);
    if (!container)
        return 0;
    // The number the owner's download gave it just before.
    DBase* owner = container->GetParent();
    // The owner must have its number before this runs, since the functions receive a copy of it. A
    // container without an owner uses 0.
    const int number = owner ? owner->m_ObjectId.GetValue() : 0;
    container->m_ObjectId.SetValue(number);
    int result = 1;
    POSITION position = nullptr;
    for (DBase* function = container->GetFirst(position); function; function = container->GetNext(position)) {
        function->m_ObjectId.SetValue(number);
        // A function whose type has no encoder is passed over without lowering the result. The
        // Write call stands left of the && so that the remaining functions are still written after
        // one has failed; with the operands swapped, the first failure would silence the rest.
        if (TObject* encoder = GetTerminal()->GetEncoder(function->GetTypeId()))
            result = encoder->Write(message, function) && result;
    }
    return result;
}

// ----- TOFunction

int TOFunction::Write(TransferMessage* message, DBase* function)
{
    // The record end comes first and closes whatever was written before. This function's own
    // record stays open at its end, for the next writer to close.
    return message->WriteRecordEnd() && message->WriteString(GetRecordCode()) && WriteFields(message, function) ? 1 : 0;
}

// The message must already stand behind the record code, because ReadFields starts with the first
// field.
int TOFunction::Read(TransferMessage* message, DBase* function) { return ReadFields(message, function); }

// ----- TOEvent

int TOEvent::GetSize(const DBase* object)
{
    auto* e = dynamic_cast<const DEvent*>(object);
    if (!e)
        return 0;
    Terminal* t = GetTerminal();
    // A five-letter event name gives 9, an empty condition 0, a four-letter action 10, a
    // four-letter parameter 7 and an empty second parameter 0: 26 before the overheads and the
    // final 1 or 4.
    int size = (e->m_EventName.GetString().IsEmpty() ? 1 : e->m_EventName.GetString().GetLength() + 4) +
               textRoom(e->m_ConditionValue.GetString(), 3) +
               (e->m_Action.GetString().IsEmpty() ? 3 : e->m_Action.GetString().GetLength() + 6) +
               textRoom(e->m_Parameter.GetString(), 3) + textRoom(e->m_Parameter2.GetString(), 3) + overheads(t);
    // The larger addition needs both an event with at least one dynamic of its own and a terminal
    // that has a digital-property encoder.
    const bool ownDynamics = e->GetDynamics() && e->GetDynamics()->GetCount() > 0;
    return size + (t->GetDigitalPropertyEncoder() && ownDynamics ? 4 : 1);
}

int TOEvent::WriteFields(TransferMessage* m, DBase* function)
{
    auto* e = dynamic_cast<DEvent*>(function);
    if (!e)
        return 0;
    if (!m->WriteString(e->m_EventName.GetString()) || !m->WriteString(e->m_ConditionValue.GetString()) ||
        !m->WriteUInt(uint32_t(e->m_ObjectId.GetValue())))
        return 0;
    // A macro travels in the action's place with its name attached, so "Start" is sent as
    // "MACROStart". The two zeros fill the remaining places and keep the record at six fields, as
    // for other actions.
    if (e->IsMacroAction())
        return m->WriteString(CString("MACRO") + e->m_Parameter2.GetString()) && m->WriteInt(0) && m->WriteInt(0);
    // One place in the record serves two purposes: an address for an I/O action, the first
    // parameter for the others.
    const CString fourth = e->IsIOAction() ? IOAddressToText(e->m_IO) : e->m_Parameter.GetString();
    return m->WriteString(e->m_Action.GetString()) && m->WriteString(fourth) &&
           m->WriteString(e->m_Parameter2.GetString());
}

int TOEvent::ReadFields(TransferMessage* m, DBase* function)
{
    auto* e = dynamic_cast<DEvent*>(function);
    if (!e)
        return 0;
    e->m_EventName.SetText(readText(m));
    e->m_ConditionValue.SetText(readText(m));
    e->m_ObjectId.SetValue(functionsReadNumber(m));
    // All three are read before any is stored, because the action decides what the next field
    // means. The initializers run from left to right, which keeps them in record order.
    const CString action = readText(m), sixth = readText(m), seventh = readText(m);
    // The comparison is case-sensitive and covers the first five characters, the same five that
    // Mid(5) cuts off: "MACROStart" gives back "Start".
    if (std::strncmp(action.c_str(), "MACRO", 5) == 0) {
        e->SetMacroAction();
        e->m_Parameter.SetText(sixth);
        e->m_Parameter2.SetText(action.Mid(5));
        return 1;
    }
    // The action is stored before IsIOAction is asked, so the question is put to the event with
    // its new action and not its earlier one.
    e->m_Action.SetText(action);
    if (e->IsIOAction())
        assignAddress(e->m_IO, sixth);
    else
        e->m_Parameter.SetText(sixth);
    e->m_Parameter2.SetText(seventh);
    return 1;
}

// ----- TODigitalProperty

int TODigitalProperty::GetSize(const DBase* object)
{
    auto* p = dynamic_cast<const DDigProp*>(object);
    if (!p)
        return 0;
    Terminal* t = GetTerminal();
    // A five-letter name (9), no address (3) and one-character off and on values (4 each) make 21
    // with the closing 1, before the overheads.
    return nameRoom(p->m_PropertyName.GetString()) + ioRoom(t, p->m_IO) + textRoom(p->m_OffValue.GetString(), 3) +
           textRoom(p->m_OnValue.GetString(), 3) + overheads(t) + 1;
}

int TODigitalProperty::WriteFields(TransferMessage* m, DBase* function)
{
    auto* p = dynamic_cast<DDigProp*>(function);
    // The null test leads the chain, so an object of another class answers 0 before anything is
    // written.
    return p && writePropertyHead(m, *p) && m->WriteString(p->m_OffValue.GetString()) &&
                   m->WriteString(p->m_OnValue.GetString())
               ? 1
               : 0;
}

int TODigitalProperty::ReadFields(TransferMessage* m, DBase* function)
{
    auto* p = dynamic_cast<DDigProp*>(function);
    if (!p)
        return 0;
    // The head has to be taken first, since it moves the message on to the off value.
    readPropertyHead(m, *p);
    p->m_OffValue.SetText(readText(m));
    p->m_OnValue.SetText(readText(m));
    return 1;
}

// ----- TOAnalogProperty

int TOAnalogProperty::GetSize(const DBase* object)
{
    auto* p = dynamic_cast<const DAnaProp*>(object);
    if (!p)
        return 0;
    Terminal* t = GetTerminal();
    const int size = nameRoom(p->m_PropertyName.GetString()) + ioRoom(t, p->m_IO) + overheads(t) + 4;
    // Of the 4 added above, 3 belong to the length; a length of 0 takes no room and leaves 1.
    return p->m_Length.GetValue() == 0 ? size - 3 : size;
}

int TOAnalogProperty::WriteFields(TransferMessage* m, DBase* function)
{
    auto* p = dynamic_cast<DAnaProp*>(function);
    return p && writePropertyHead(m, *p) && m->WriteInt(p->m_Length.GetValue()) ? 1 : 0;
}

int TOAnalogProperty::ReadFields(TransferMessage* m, DBase* function)
{
    auto* p = dynamic_cast<DAnaProp*>(function);
    if (!p)
        return 0;
    readPropertyHead(m, *p);
    p->m_Length.SetValue(functionsReadNumber(m));
    return 1;
}

// ----- size and move functions

namespace {

// The fields both records carry, in record order: the addresses, then the
// owner's number, then the eight limits (the pixel limits first, then the
// low values and the high values of both axes).
struct GeometryFields {
    // These point into the function they were taken from and own nothing, so the set must not
    // outlive that function.
    DIOValue* ioX;
    DIOValue* ioY;
    // The position in this array is the position in the record, for writing and reading alike.
    DUnsigned* limits[8];
};

GeometryFields geometryOf(DSizeFunc& f)
{
    return {&f.m_IO_X,
            &f.m_IO_Y,
            {&f.m_MinX, &f.m_MinY, &f.m_MaxX, &f.m_MaxY, &f.m_ValLow_X, &f.m_ValLow_Y, &f.m_ValHigh_X, &f.m_ValHigh_Y}};
}

// X1, Y1, X2 and Y2 take the places that the minimum and maximum have in a size function, which
// lets one set of helpers serve both kinds.
GeometryFields geometryOf(DMoveFunc& f)
{
    return {&f.m_IO_X,
            &f.m_IO_Y,
            {&f.m_X1, &f.m_Y1, &f.m_X2, &f.m_Y2, &f.m_ValLow_X, &f.m_ValLow_Y, &f.m_ValHigh_X, &f.m_ValHigh_Y}};
}

bool writeGeometry(TransferMessage* m, DBase& function, const GeometryFields& g)
{
    if (!m->WriteString(IOAddressToText(*g.ioX)) || !m->WriteString(IOAddressToText(*g.ioY)) ||
        !m->WriteUInt(uint32_t(function.m_ObjectId.GetValue())))
        return false;
    // A failure ends the record early; the limits already appended stay in the message.
    for (DUnsigned* limit : g.limits)
        if (!m->WriteInt(limit->GetValue()))
            return false;
    return true;
}

void readGeometry(TransferMessage* m, DBase& function, const GeometryFields& g)
{
    assignAddress(*g.ioX, readText(m));
    assignAddress(*g.ioY, readText(m));
    function.m_ObjectId.SetValue(functionsReadNumber(m));
    for (DUnsigned* limit : g.limits)
        limit->SetValue(functionsReadNumber(m));
}

// What differs from a new function of the kind.
int geometryRoom(Terminal* t, const GeometryFields& mine, const GeometryFields& fresh, const DBase& function,
                 const DBase& freshFunction)
{
    const int a = t->GetIORefSize();
    // With a reference size of 4, a changed X address counts 6 and a changed Y address 5. Adding a
    // changed owner's number (3) and three changed limits (9) gives 23. An unchanged X still
    // counts 1, while an unchanged Y adds nothing.
    int n = mine.ioX->IsEqual(*fresh.ioX) ? 1 : a + 2;
    if (!mine.ioY->IsEqual(*fresh.ioY))
        n += a + 1;
    if (function.m_ObjectId.GetValue() != freshFunction.m_ObjectId.GetValue())
        n += 3;
    for (int i = 0; i < 8; ++i)
        if (mine.limits[i]->GetValue() != fresh.limits[i]->GetValue())
            n += 3;
    return n;
}

} // namespace

int TOGeometryFunction::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (auto* size = dynamic_cast<const DSizeFunc*>(object)) {
        // A function is built on each call to supply the constructor's values for comparison, so
        // changing a default in the class also changes the sizes computed here.
        DSizeFunc fresh;
        // geometryOf hands out non-const pointers, hence the cast; the object is only read through
        // them.
        auto& mine = const_cast<DSizeFunc&>(*size);
        int n = geometryRoom(t, geometryOf(mine), geometryOf(fresh), mine, fresh);
        if (mine.m_Origin.GetValue() != fresh.m_Origin.GetValue())
            n += 2;
        return n + overheads(t) + 1;
    }
    if (auto* move = dynamic_cast<const DMoveFunc*>(object)) {
        DMoveFunc fresh;
        auto& mine = const_cast<DMoveFunc&>(*move);
        return geometryRoom(t, geometryOf(mine), geometryOf(fresh), mine, fresh) + overheads(t) + 1;
    }
    // Any other object, or null, gets the room of an unchanged function (1 from geometryRoom and
    // the closing 1) instead of the 0 that the other encoders answer.
    return overheads(t) + 2;
}

int TOSizeFunc::GetOriginCode(int origin) { return origin - 1; }

void TOSizeFunc::SetOriginFromCode(int code, DEnumerated& origin)
{
    // The reverse of GetOriginCode for codes 1 to 3: origin 3 is sent as 2 and comes back as 3.
    // Any other code, including the 0 of an absent field, becomes LowerLeft.
    origin.SetValue(code >= 1 && code <= 3 ? code + 1 : int(DSizeFunc::LowerLeft));
}

int TOSizeFunc::WriteFields(TransferMessage* m, DBase* function)
{
    auto* f = dynamic_cast<DSizeFunc*>(function);
    // The origin follows the shared geometry as the last field, and ReadFields must fetch it
    // there.
    return f && writeGeometry(m, *f, geometryOf(*f)) && m->WriteInt(GetOriginCode(f->m_Origin.GetValue())) ? 1 : 0;
}

int TOSizeFunc::ReadFields(TransferMessage* m, DBase* function)
{
    auto* f = dynamic_cast<DSizeFunc*>(function);
    if (!f)
        return 0;
    readGeometry(m, *f, geometryOf(*f));
    SetOriginFromCode(functionsReadNumber(m), f->m_Origin);
    return 1;
}

int TOMoveFunc::WriteFields(TransferMessage* m, DBase* function)
{
    auto* f = dynamic_cast<DMoveFunc*>(function);
    // The record is the shared geometry alone, with no origin after it.
    return f && writeGeometry(m, *f, geometryOf(*f)) ? 1 : 0;
}

int TOMoveFunc::ReadFields(TransferMessage* m, DBase* function)
{
    auto* f = dynamic_cast<DMoveFunc*>(function);
    if (!f)
        return 0;
    readGeometry(m, *f, geometryOf(*f));
    return 1;
}
