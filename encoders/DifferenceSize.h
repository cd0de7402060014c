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
