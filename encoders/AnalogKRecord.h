#pragma once
// The heads the analog records (bar graph, VU meter, slider) start with,
// and the colours the K-series forms send.

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DIOValue.h"
#include "encoders/TOGrObject.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>
#include <initializer_list>

// Whole numbers one after the other, as the records send them.
inline bool WriteInts(TransferMessage* m, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        if (!m->WriteInt(n))
            return false;
    return true;
}

// The address with its type and the six scale reals, as every analog record
// sends them.
template <class Encoder, class Object>
bool WriteAnalogValues(TransferMessage* m, const Encoder* e, Object* o)
{
    Terminal* t = e->GetTerminal();
    if (!(m->WriteString(IOAddressToText(o->m_IO)) && m->WriteInt(t ? t->GetIOType(o->m_IO) : 0)))
        return false;
    for (const DDouble* real :
         {static_cast<const DDouble*>(&o->m_MinValue), static_cast<const DDouble*>(&o->m_MaxValue),
          static_cast<const DDouble*>(&o->m_ScaleDiv), static_cast<const DDouble*>(&o->m_ScaleTic),
          static_cast<const DDouble*>(&o->m_Offset), static_cast<const DDouble*>(&o->m_Gain)})
        if (!m->WriteDouble(real->GetValue()))
            return false;
    return true;
}

// The first models' head sent: rectangle, the four numbers of the drawn
// part, then the values.
template <class Encoder, class Object>
bool WriteAnalogHead(TransferMessage* m, const Encoder* e, Object* o, int left, int top, int right, int bottom)
{
    return WriteInts(m, {o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), left, top, right, bottom}) &&
           WriteAnalogValues(m, e, o);
}

// One whole number of a record as it came.
inline int ReadWholeNumber(TransferMessage* m)
{
    int32_t v = 0;
    m->ReadInt(v);
    return v;
}

// One number of a record sent without a sign.
inline int ReadUnsignedNumber(TransferMessage* m)
{
    uint32_t v = 0;
    m->ReadUInt(v);
    return int(v);
}

// One real of a record.
inline double ReadRealNumber(TransferMessage* m)
{
    double d = 0.0;
    m->ReadDouble(d);
    return d;
}

// An address and its type code as the first models send them, stored as
// they came; the model of t (if any) takes the type. number reads one
// whole number as the record's encoder does (a signed one by default).
template <class ReadNumber>
void ReadAddressAsSent(TransferMessage* m, Terminal* t, DIOValue& io, ReadNumber number)
{
    CString text, assigned;
    m->ReadString(text);
    io.AssignText(assigned, TextToIOAddress(text));
    const int type = number();
    if (t)
        t->SetIOType(io, type);
}

inline void ReadAddressAsSent(TransferMessage* m, Terminal* t, DIOValue& io)
{
    ReadAddressAsSent(m, t, io, [m] { return ReadWholeNumber(m); });
}

// The address with its type and the six scale reals as the first models
// send them.
template <class Encoder, class Object, class ReadNumber>
void ReadAnalogValues(TransferMessage* m, const Encoder* e, Object* o, ReadNumber number)
{
    ReadAddressAsSent(m, e->GetTerminal(), o->m_IO, number);
    for (DDouble* real : {static_cast<DDouble*>(&o->m_MinValue), static_cast<DDouble*>(&o->m_MaxValue),
                          static_cast<DDouble*>(&o->m_ScaleDiv), static_cast<DDouble*>(&o->m_ScaleTic),
                          static_cast<DDouble*>(&o->m_Offset), static_cast<DDouble*>(&o->m_Gain)}) {
        double value = 0.0;
        m->ReadDouble(value);
        real->SetValue(value);
    }
}

// The first models' head: rectangle, the four numbers of the drawn part
// (which follows from the rectangle), then the values.
template <class Encoder, class Object, class ReadNumber>
void ReadAnalogHead(TransferMessage* m, const Encoder* e, Object* o, ReadNumber number)
{
    o->SetX(number());
    o->SetY(number());
    o->SetRight(number());
    o->SetBottom(number());
    for (int i = 0; i < 4; ++i)
        number();
    ReadAnalogValues(m, e, o, number);
}

// Real fields of a K-series record read into one after the other; one
// that arrived empty keeps its value.
template <class... Fields>
void ReadRealsInto(KeepingReader& r, Fields&... fields)
{
    auto one = [&r](auto& field) {
        double v = 0.0;
        if (r.Real(v))
            field.SetValue(v);
    };
    (one(fields), ...);
}

// The address text of a K-series record; an empty field keeps the
// object's address.
inline void ReadAddressInto(KeepingReader& r, DIOValue& io)
{
    CString text;
    if (r.Text(text)) {
        CString assigned;
        io.AssignText(assigned, TextToIOAddress(text));
    }
}

// The address with its type and the six scale reals as the K-series
// forms send them. An empty field keeps the object's value.
template <class Encoder, class Object>
void ReadAnalogKValues(KeepingReader& r, Encoder* e, Object* o)
{
    e->ReadAddress(r, o->m_IO);
    ReadRealsInto(r, o->m_MinValue, o->m_MaxValue, o->m_ScaleDiv, o->m_ScaleTic, o->m_Offset, o->m_Gain);
}

// The K-series head: rectangle, font, then the values.
template <class Encoder, class Object>
void ReadAnalogKHead(KeepingReader& r, Encoder* e, Object* o)
{
    TOGrObject::ReadCorners(r, *o);
    int v = 0;
    if (r.Number(v))
        e->SetFontNumber(o->m_Font, v);
    ReadAnalogKValues(r, e, o);
}

// The K-series head sent: rectangle and font number; the encoder's values
// follow.
template <class Encoder, class Object>
bool WriteAnalogKHead(TransferMessage* m, const Encoder* e, const Object* o)
{
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->GetRight()) &&
           m->WriteInt(o->GetBottom()) && m->WriteInt(e->GetFontNumber(o->m_Font));
}

// A number field of a K-series record; one that arrived empty keeps its
// value.
template <class Field>
void ReadNumberInto(KeepingReader& r, Field& field)
{
    int v = 0;
    if (r.Number(v))
        field.SetValue(v);
}

// Number fields of a record read into one after the other.
template <class... Fields>
void ReadNumbersInto(KeepingReader& r, Fields&... fields)
{
    (ReadNumberInto(r, fields), ...);
}

// Number fields sent without a sign, one after the other.
template <class... Fields>
bool WriteUnsignedFields(TransferMessage* m, const Fields&... fields)
{
    return (m->WriteUInt(uint32_t(fields.GetValue())) && ...);
}

// Colours one after the other, as the K-series colour forms send them.
inline bool WriteKColors(TransferMessage* m, std::initializer_list<const DFColor*> colors)
{
    for (const DFColor* color : colors)
        if (!m->WriteUInt(uint32_t(color->GetValue())))
            return false;
    return true;
}

// The same colours read back; one that arrived empty keeps its value.
inline void ReadKColors(KeepingReader& r, std::initializer_list<DFColor*> colors)
{
    for (DFColor* color : colors)
        ReadNumberInto(r, *color);
}
