/*
 * Carries an owner's children through reading, writing, copying and comparing, with callbacks or
 * plain lists standing for the owner's own storage. While reading, each section goes to an
 * existing object, to a newly created one or into the kept sections. Writing sends the children
 * out in order and lets the kept sections' writer act before, between and after them.
 */
#include "docmodel/ChildSections.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DBase.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "strings/docmodel.h"

namespace {

// True only while a target callback runs on this thread.
thread_local bool t_madeForRead = false;

// The target of a child section, with the objects made meanwhile made for
// a read.
ChildTarget madeForRead(const std::function<ChildTarget(int kind, const CString& keyword)>& target,
                        const CString& keyword)
{
    // The earlier value is put back instead of false, so a nested call leaves the flag set for the
    // outer one. The guard does so also when target throws.
    const bool outer = t_madeForRead;
    t_madeForRead = true;
    ScopeExit restore([outer] { t_madeForRead = outer; });
    return target(GetTypeIdFromKeyword(keyword), keyword);
}

} // namespace

bool IsMadeForRead() { return t_madeForRead; }

int ReadChildSections(TextArchive& ar, KeptSections& kept,
                      const std::function<ChildTarget(int kind, const CString& keyword)>& target,
                      const std::function<int(std::unique_ptr<DBase>)>& add)
{
    // One keyword text for every section: its room is taken once.
    CString keyword;
    while (!ar.IsEof() && ar.IsSubSection()) {
        keyword.str().assign(ar.GetSectionNameView());
        ChildTarget t = madeForRead(target, keyword);
        DBase* reader = t.created ? t.created.get() : t.existing;
        if (!reader) {
            kept.Keep(ar);
            continue;
        }
        kept.NoteSibling(keyword);
        // A cancelled load throws from NextLine; a created child is still
        // ours then and goes with the exception.
        ar.NextLine();
        ar.EnterLevel();
        const int ok = reader->ReadText(ar);
        // The level is left before the result is tested, so a failed section that does not end the
        // walk still leaves the archive at the owner's level.
        ar.LeaveLevel();
        if (!ok && t.failureEnds)
            return 0;
        // Only a created child that read its section is handed over; one that failed is deleted
        // with t at the end of this pass.
        if (ok && t.created && !add(std::move(t.created)))
            return 0;
    }
    return 1;
}

int WriteChildSection(TextArchive& ar, DBase* child, KeptSections::Writer& kept)
{
    ar.WriteEmptyLine();
    ar.EnterLevel();
    const int ok = child->WriteText(ar);
    ar.LeaveLevel();
    return ok && kept.After(child->GetKeyword());
}

int WriteChildSections(TextArchive& ar, const std::vector<DBase*>& children, const KeptSections& kept)
{
    KeptSections::Writer writer(kept, ar);
    if (!writer.Begin())
        return 0;
    for (DBase* child : children) {
        // A stopped write is not a failure by itself: the loop ends and writer.End gives the
        // answer.
        if (ar.IsWriteStopped())
            break;
        if (child->GetTypeId() != 0 && !WriteChildSection(ar, child, writer))
            return 0;
    }
    return writer.End();
}

void CopyChildren(const std::vector<DBase*>& children, const std::function<void(std::unique_ptr<DBase>)>& add)
{
    for (const DBase* child : children) {
        std::unique_ptr<DBase> copy(child->CreateSameType());
        // A child that yields no new object is left out, so add may run fewer times than there are
        // children.
        if (!copy)
            continue;
        copy->CopyFrom(child);
        add(std::move(copy));
    }
}

int CompareChildren(DBase* self, const DBase* other, size_t count, size_t otherCount,
                    const std::vector<std::pair<DBase*, const DBase*>>& pairs)
{
    // Different types end the comparison even while the report is on; the children are then not
    // looked at.
    int result = self->IsSameType(other);
    if (!result)
        return self->ReportVerifyFailure(result);
    const bool report = IsVerifyDiffReport() != 0;
    if (count != otherCount) {
        result = 0;
        if (!report)
            return self->ReportVerifyFailure(result);
        AddVerifyPoint(LoadResString(IDS_DIFFERENT_NUMBER_OF_OBJECTS), self->GetTypeName(), self);
    }
    // result only ever falls from 1 to 0. With counts 3 and 2 and the report on, it is already 0
    // here, yet each pair is still compared so that further differences can be reported.
    for (const auto& [mine, theirs] : pairs) {
        if (!result && !report)
            break;
        if (!theirs || !mine->IsEqual(theirs))
            result = 0;
    }
    return self->ReportVerifyFailure(result);
}
