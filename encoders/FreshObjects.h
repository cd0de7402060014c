#pragma once
// New objects of a kind, made once for a whole sizing walk. A size by
// difference compares each object with a new one of its kind as the model
// makes it. While a walk holds them (FreshObjectsHeld), the new object of
// a kind, a making and a terminal is made once and kept until the
// outermost hold ends; outside a hold each call makes its own. A walk may
// hold them only where nothing a new object takes changes meanwhile: the
// terminal, the project's defaults and today's date.

#include "docmodel/DBase.h"

#include <memory>
#include <optional>

class Terminal;

class FreshObjectsHeld {
public:
    FreshObjectsHeld();
    ~FreshObjectsHeld();
    FreshObjectsHeld(const FreshObjectsHeld&) = delete;
    FreshObjectsHeld& operator=(const FreshObjectsHeld&) = delete;

    // The number of the hold in force (a new one for each outermost
    // hold), 0 outside any.
    static unsigned Current();
    // Keeps the object until the outermost hold ends.
    static void Keep(std::unique_ptr<DBase> object);
};

// A new Kind that make(fresh) sets up: while a hold is in force the one
// made for this kind, making (Make is a type of its own per call site)
// and terminal in the hold, else a new one in own.
template <class Kind, class Make>
const Kind& FreshObject(Terminal* terminal, Make& make, std::optional<Kind>& own)
{
    const unsigned hold = FreshObjectsHeld::Current();
    if (hold == 0) {
        make(own.emplace());
        return *own;
    }
    struct Kept {
        unsigned hold = 0;
        const Terminal* terminal = nullptr;
        const Kind* fresh = nullptr;
    };
    thread_local Kept kept;
    if (kept.hold != hold || kept.terminal != terminal || !kept.fresh) {
        auto made = std::make_unique<Kind>();
        make(*made);
        kept.fresh = made.get();
        FreshObjectsHeld::Keep(std::move(made));
        kept.hold = hold;
        kept.terminal = terminal;
    }
    return *kept.fresh;
}
