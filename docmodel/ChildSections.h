#pragma once
// The walks that every owner of child objects shares (the list and the
// keyed containers, blocks, the project): reading child sections from the
// project file, writing them back, copying and comparing children. Each
// owner says only how it finds, creates and adds a child.

#include "docmodel/KeptSections.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DBase;
class TextArchive;

// Where a child section goes: into an object the owner already has
// (existing), or into a new object that is handed to the owner's add
// callback once it has read its section (created). Neither: the owner
// cannot read the section and keeps it. An owner that goes on after a
// part failed to read its section says so (failureEnds false).
struct ChildTarget {
    DBase* existing = nullptr;
    std::unique_ptr<DBase> created;
    bool failureEnds = true;
};

// Whether the object being made is made to read a child section into: the
// walk below makes each object a section names and reads the section into
// it at once. A constructor may then leave out work whose result the read
// replaces in every file this program writes (a layout of the rectangle
// that the section's own lines set); whatever a file may leave out it
// still does. Objects made at any other time (a new object of the user's,
// a copy, the fresh object a comparison asks) answer false.
bool IsMadeForRead();

// Reads the child sections one level deeper than the archive's level, up
// to the end of the archive or the first section that is not deeper. For
// each, target(kind, keyword) names the object that reads it (kind is 0
// for a keyword without a kind); a section nobody reads is kept. A failed
// read ends the walk with 0 (a created object is then deleted) unless the
// target says otherwise, and so does add answering 0.
int ReadChildSections(TextArchive& ar, KeptSections& kept,
                      const std::function<ChildTarget(int kind, const CString& keyword)>& target,
                      const std::function<int(std::unique_ptr<DBase>)>& add);

// Writes one child section: an empty line, then the child one level
// deeper. Then the kept sections that stood after a sibling of its kind.
int WriteChildSection(TextArchive& ar, DBase* child, KeptSections::Writer& kept);

// Writes the children in the given order (children of kind 0 have no
// section) with the kept sections between them.
int WriteChildSections(TextArchive& ar, const std::vector<DBase*>& children, const KeptSections& kept);

// Copies each child by a new object of its own type; add takes it over.
void CopyChildren(const std::vector<DBase*>& children, const std::function<void(std::unique_ptr<DBase>)>& add);

// Compares an owner's children with another owner's, pair by pair (a
// missing partner is a difference). A different number of children is
// reported as such ("Different number of objects") while the difference
// report is on, and otherwise ends the comparison. After the first
// difference the walk goes on only while the report is on.
int CompareChildren(DBase* self, const DBase* other, size_t count, size_t otherCount,
                    const std::vector<std::pair<DBase*, const DBase*>>& pairs);
