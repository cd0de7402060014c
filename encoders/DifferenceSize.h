#pragma once
// The terminal memory of a K-series graphic object, counted by difference:
// the terminal stores only what differs from a new object of the kind as
// the model makes it. An object equal to a new one costs 1, the model's
// two per-object sizes and 1; every differing field adds what the terminal
// needs to store it. The analog encoders (bar graph, analog numeric,
// clocks, meters) count their fields with one of these.

#include "docmodel/DBase.h"
#include "docmodel/DFuncContainer.h"
#include "terminals/Terminal.h"

class DifferenceSize {
public:
    explicit DifferenceSize(Terminal* terminal) : m_terminal(terminal) {}

    // Adds cost when the field differs.
    DifferenceSize& Add(bool differs, int cost)
    {
        if (differs)
            m_size += cost;
        return *this;
    }
    // An edge, a width or a height: the model's coordinate size + 1.
    DifferenceSize& Coordinate(int mine, int fresh) { return Add(mine != fresh, m_terminal->GetCoordinateSize() + 1); }
    // An enumeration, a flag or a font compared by its text: 2.
    DifferenceSize& Value(int mine, int fresh) { return Add(mine != fresh, 2); }
    // A real: 5. Values that compare unordered count as equal.
    DifferenceSize& Real(double mine, double fresh) { return Add(mine < fresh || mine > fresh, 5); }
    // An I/O address (address, name or controller): the model's I/O
    // reference size + 1.
    template <class IO>
    DifferenceSize& Address(const IO& mine, const IO& fresh)
    {
        return Add(mine != fresh, m_terminal->GetIORefSize() + 1);
    }
    // A colour the model has: its colour size + 1.
    DifferenceSize& Color(int applies, int mine, int fresh)
    {
        return Add(applies && mine != fresh, m_terminal->GetColorValueSize() + 1);
    }
    // The four edges of the object's rectangle.
    template <class Object>
    DifferenceSize& Edges(const Object& mine, const Object& fresh)
    {
        return Coordinate(mine.GetX(), fresh.GetX())
            .Coordinate(mine.GetY(), fresh.GetY())
            .Coordinate(mine.GetRight(), fresh.GetRight())
            .Coordinate(mine.GetBottom(), fresh.GetBottom());
    }
    // What an instrument's K-series record sends after its geometry: the
    // scale font, the address and the six scale reals.
    template <class Object>
    DifferenceSize& Scale(const Object& mine, const Object& fresh)
    {
        return Add(mine.m_Font.GetText() != fresh.m_Font.GetText(), 2)
            .Address(mine.m_IO, fresh.m_IO)
            .Real(mine.m_MinValue.GetValue(), fresh.m_MinValue.GetValue())
            .Real(mine.m_MaxValue.GetValue(), fresh.m_MaxValue.GetValue())
            .Real(mine.m_Offset.GetValue(), fresh.m_Offset.GetValue())
            .Real(mine.m_Gain.GetValue(), fresh.m_Gain.GetValue())
            .Real(mine.m_ScaleDiv.GetValue(), fresh.m_ScaleDiv.GetValue())
            .Real(mine.m_ScaleTic.GetValue(), fresh.m_ScaleTic.GetValue());
    }
    // 3 when the model has digital properties and the object owns at least
    // one function.
    DifferenceSize& Dynamics(const DBase& object)
    {
        const DFuncContainer* functions = object.GetDynamics();
        return Add(m_terminal->GetDigitalPropertyEncoder() && functions && functions->GetCount() > 0, 3);
    }

    int Total() const { return m_size + m_terminal->GetObjectOverheadA() + m_terminal->GetObjectOverheadB() + 1; }

private:
    Terminal* m_terminal;
    int m_size = 1;
};
