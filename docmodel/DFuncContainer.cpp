/*
 * Restricts a container to five kinds of object functions and adapts verification, size and
 * printing to them. The size is the sum of what the current terminal's encoders report for the
 * children, so it is 0 without a terminal.
 */
#include "docmodel/DFuncContainer.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DFuncContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DFuncContainer, kKindFuncContainer);

int DFuncContainer::AcceptsType(int kind) const
{
    return kind == kKindEvent || kind == kKindDigitalProperty || kind == kKindAnalogProperty || kind == kKindSizeFunc ||
           kind == kKindMoveFunc;
}

int DFuncContainer::VerifyWithOwner()
{
    // One variable serves the whole loop, so a change made to it through the pointer would carry
    // over to the next child. The first child that fails ends the walk.
    DBase* self = this;
    for (POSITION p = m_list.GetHeadPosition(); p;)
        if (!static_cast<DBase*>(m_list.GetNext(p))->Verify(&self))
            return 0;
    return 1;
}

void DFuncContainer::ComputeSize()
{
    // The functions' sizes come from their encoders; their own sizes and the
    // children size are left as they are.
    m_size = 0;
    DocTerminal* terminal = GetCurrentDocTerminal();
    if (!terminal)
        return;
    int64_t total = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        auto* child = static_cast<DBase*>(m_list.GetNext(p));
        // A child without an encoder adds nothing. The sum is kept in 64 bits until it is clamped.
        if (DocEncoder* encoder = terminal->GetObjectEncoder(child->GetTypeId()))
            total += encoder->GetSize(child);
    }
    m_size = ClampObjectSize(total);
}

int DFuncContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // An empty container prints no heading and still counts as success.
    if (GetCount() == 0)
        return 1;
    if (!formatter->PrintDoubleSeparator())
        return 0;
    if (!formatter->PrintHeading(GetTypeName()))
        return 0;
    return DContainer::PrintContents(formatter, page, options);
}

int DFuncContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // A missing formatter answers 1, like one that is not compact.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DFuncContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options)
{
    return NeedsNewPage(formatter, options);
}
