#pragma once
// The head every K-series analog record (bar graph, VU meter, slider) starts
// with: rectangle, font, address with its type, and the six scale reals. An
// empty field keeps the object's value.

#include "docmodel/DDataField.h"
#include "encoders/TObject.h"
#include "terminals/Terminal.h"

template <class Encoder, class Object>
void ReadAnalogKHead(KeepingReader& r, const Encoder* e, Object* o)
{
    int v = 0;
    if (r.Number(v))
        o->SetX(v);
    if (r.Number(v))
        o->SetY(v);
    if (r.Number(v))
        o->SetRight(v);
    if (r.Number(v))
        o->SetBottom(v);
    if (r.Number(v))
        e->SetFontNumber(o->m_Font, v);
    CString text;
    if (r.Text(text)) {
        CString assigned;
        o->m_IO.AssignText(assigned, TextToIOAddress(text));
    }
    if (r.Number(v))
        if (Terminal* t = e->GetTerminal())
            t->SetIOType(o->m_IO, v);
    for (DDouble* real : {static_cast<DDouble*>(&o->m_MinValue), static_cast<DDouble*>(&o->m_MaxValue),
                          static_cast<DDouble*>(&o->m_ScaleDiv), static_cast<DDouble*>(&o->m_ScaleTic),
                          static_cast<DDouble*>(&o->m_Offset), static_cast<DDouble*>(&o->m_Gain)}) {
        double value = real->GetValue();
        if (r.Real(value))
            real->SetValue(value);
    }
}
