#pragma once
// The objects that take an object's place when a terminal change turns it
// into objects of other kinds (a key box into touch keys, a touch key or a
// key-field symbol into a key box).
//
// An object must not take itself out of its owner's list, nor delete
// itself, inside its own RemoveUnsupported: the owner is walking that list
// and holds the object. It leaves its replacement instead; the owner (a
// container or a graphic group) takes it once the call has returned, puts
// the objects in the object's place and deletes the object.

#include "docmodel/DBase.h"

#include <memory>
#include <vector>

struct DReplacement {
    // In the order in which they are to stand in the owner's list; the
    // owner takes them over. Empty: the object goes without a successor.
    std::vector<std::unique_ptr<DBase>> objects;
    // Inside a graphic group: each object in turn goes to the front of the
    // group, instead of into the member's place.
    bool toGroupFront = false;
};

// A replacement held by its object until the owner takes it. Copies of the
// object start without one.
class PendingReplacement {
public:
    PendingReplacement() = default;
    PendingReplacement(const PendingReplacement&) {}
    PendingReplacement& operator=(const PendingReplacement&) { return *this; }

    void Set(std::unique_ptr<DReplacement> replacement) { m_replacement = std::move(replacement); }
    std::unique_ptr<DReplacement> Take() { return std::move(m_replacement); }

private:
    std::unique_ptr<DReplacement> m_replacement;
};
