/*
 * Holds nest by a per-thread depth count: the first constructor opens a numbered hold, and only
 * the matching last destructor frees the kept objects.
 */
#include "encoders/FreshObjects.h"

#include <vector>

namespace {

struct FreshObjectsHolds {
    int depth = 0;
    unsigned current = 0;
    unsigned last = 0;
    std::vector<std::unique_ptr<DBase>> kept;
};

FreshObjectsHolds& freshObjectsHolds()
{
    thread_local FreshObjectsHolds holds;
    return holds;
}

} // namespace

FreshObjectsHeld::FreshObjectsHeld()
{
    FreshObjectsHolds& holds = freshObjectsHolds();
    // Zero means no hold, so a counter that wraps to 0 is advanced once more, to 1.
    if (holds.depth++ == 0)
        holds.current = ++holds.last == 0 ? ++holds.last : holds.last;
}

FreshObjectsHeld::~FreshObjectsHeld()
{
    FreshObjectsHolds& holds = freshObjectsHolds();
    if (--holds.depth == 0) {
        holds.current = 0;
        holds.kept.clear();
    }
}

unsigned FreshObjectsHeld::Current() { return freshObjectsHolds().current; }

void FreshObjectsHeld::Keep(std::unique_ptr<DBase> object) { freshObjectsHolds().kept.push_back(std::move(object)); }
