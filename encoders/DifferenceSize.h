#pragma once
// The terminal memory of a K-series graphic object, counted by difference:
// the terminal stores only what differs from a new object of the kind as
// the model makes it. An object equal to a new one costs 1, the model's
// two per-object sizes and 1; every differing field adds what the terminal
// needs to store it. The analog encoders (bar graph, analog numeric,
// clocks, meters) count their fields with one of these.

#include "docmodel/DBase.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFuncContainer.h"
#include "encoders/FreshObjects.h"
#include "terminals/Terminal.h"

#include <optional>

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
    // A field whose value differs from the new object's, where the model
    // has it.
    template <class Field>
    DifferenceSize& Differs(const Field& mine, const Field& fresh, int cost = 2, bool applies = true)
    {
        return Add(applies && mine.GetValue() != fresh.GetValue(), cost);
    }
    // The enumerations and flags named by their members (2 each).
    template <class Object, class... Members>
    DifferenceSize& Values(const Object& mine, const Object& fresh, Members... members)
    {
        (Value((mine.*members).GetValue(), (fresh.*members).GetValue()), ...);
        return *this;
    }
    // A real: 5. Values that compare unordered count as equal.
    DifferenceSize& Real(double mine, double fresh) { return Add(mine < fresh || mine > fresh, 5); }
    // The reals named by their members (5 each).
    template <class Object, class... Members>
    DifferenceSize& Reals(const Object& mine, const Object& fresh, Members... members)
    {
        (Real((mine.*members).GetValue(), (fresh.*members).GetValue()), ...);
        return *this;
    }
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
    // X and Y.
    template <class Object>
    DifferenceSize& Position(const Object& mine, const Object& fresh)
    {
        return Coordinate(mine.GetX(), fresh.GetX()).Coordinate(mine.GetY(), fresh.GetY());
    }
    // A colour field the model has.
    DifferenceSize& Color(int applies, const DFColor& mine, const DFColor& fresh)
    {
        return Add(applies && mine.GetValue() != fresh.GetValue(), m_terminal->GetColorValueSize() + 1);
    }
    // The four edges of the object's rectangle.
    template <class Object>
    DifferenceSize& Edges(const Object& mine, const Object& fresh)
    {
        return Position(mine, fresh)
            .Coordinate(mine.GetRight(), fresh.GetRight())
            .Coordinate(mine.GetBottom(), fresh.GetBottom());
    }
    // A font compared by its text: 2.
    template <class FontField>
    DifferenceSize& Font(const FontField& mine, const FontField& fresh)
    {
        return Add(mine.GetText() != fresh.GetText(), 2);
    }
    // A font compared by its size text: 2.
    template <class FontField>
    DifferenceSize& FontSize(const FontField& mine, const FontField& fresh)
    {
        return Add(mine.GetSizeText() != fresh.GetSizeText(), 2);
    }
    // The security level, where the model has the field.
    template <class Level>
    DifferenceSize& SecurityLevel(const Level& mine, const Level& fresh, int cost = 3)
    {
        return Add(m_terminal->GetSecurityLevelField() && mine.GetValue() != fresh.GetValue(), cost);
    }
    // Where the model's fonts are resizable: the width, the height and the
    // font's style byte.
    template <class Object>
    DifferenceSize& ResizableFont(const Object& mine, const Object& fresh)
    {
        if (m_terminal->SupportsResizableFonts())
            Coordinate(mine.GetWidth(), fresh.GetWidth())
                .Coordinate(mine.GetHeight(), fresh.GetHeight())
                .Value(mine.m_Font.GetStyleByte(), fresh.m_Font.GetStyleByte());
        return *this;
    }
    // What an instrument's K-series record sends after its geometry: the
    // scale font, the address and the six scale reals.
    template <class Object>
    DifferenceSize& Scale(const Object& mine, const Object& fresh)
    {
        return Font(mine.m_Font, fresh.m_Font)
            .Address(mine.m_IO, fresh.m_IO)
            .Reals(mine, fresh, &Object::m_MinValue, &Object::m_MaxValue, &Object::m_Offset, &Object::m_Gain,
                   &Object::m_ScaleDiv, &Object::m_ScaleTic);
    }
    // 3 when the model has digital properties and the object owns at least
    // one function.
    DifferenceSize& Dynamics(const DBase& object)
    {
        const DFuncContainer* functions = object.GetDynamics();
        return Add(m_terminal->GetDigitalPropertyEncoder() && functions && functions->GetCount() > 0, 3);
    }

    int Total() const { return m_size + m_terminal->GetObjectOverheadA() + m_terminal->GetObjectOverheadB() + 1; }

protected:
    Terminal* m_terminal;
    int m_size = 1;
};

// The size of object against a new object of kind Kind that prepare(fresh)
// sets up as the encoder makes one (made once for a sizing walk that holds
// new objects: FreshObjects.h); count(size, object, fresh) adds what
// differs. An object of another kind costs what a new one does; without a
// terminal there is nothing to count.
template <class Kind, class Prepare, class Count>
int SizeByDifference(Terminal* terminal, const DBase* object, Prepare prepare, Count count)
{
    if (!terminal)
        return 0;
    DifferenceSize size(terminal);
    if (auto* o = dynamic_cast<const Kind*>(object)) {
        std::optional<Kind> own;
        count(size, *o, FreshObject<Kind>(terminal, prepare, own));
    }
    return size.Total();
}

// The same against a new object as its kind makes it.
template <class Kind, class Count>
int SizeByDifference(Terminal* terminal, const DBase* object, Count count)
{
    return SizeByDifference<Kind>(
        terminal, object, [](Kind&) {}, count);
}
