/*
 * Keeps strips sorted by number and prints them. FindOrCreateStrip inserts a new strip before the
 * first higher number, and FindStrip relies on that order to stop early. SetStrip combines
 * finding, creating and removing, so that an empty strip leaves no entry. For printing,
 * PrintContents writes the heading for a front panel or a key panel, then hands the strips to the
 * layout function that SetStripPrinter installed for the whole program.
 */
#include "project/DTextStripContainer.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DKkey.h"
#include "project/DTextStrip.h"
#include "project/Globals.h"
#include "strings/documentation.h"
#include "terminals/Terminal.h"

#include <memory>
#include <utility>

IMPLEMENT_SERIAL(DTextStripContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DTextStripContainer, kKindTextStripContainer);

namespace {

DTextStripContainer::StripPrinter& stripPrinter()
{
    // A local static is built on first use, so a printer can be installed even while other files'
    // static objects are still being constructed.
    static DTextStripContainer::StripPrinter printer;
    return printer;
}

int numberOf(const DBase* child)
{
    auto* strip = dynamic_cast<const DTextStrip*>(child);
    // A child that is not a strip counts as number 0.
    return strip ? strip->m_No.GetValue() : 0;
}

} // namespace

void DTextStripContainer::SetStripPrinter(StripPrinter printer) { stripPrinter() = std::move(printer); }

DTextStrip* DTextStripContainer::FindStrip(int number) const
{
    POSITION p = nullptr;
    DBase* child = GetFirst(p);
    // Stops at the first number that is not lower: with strips 1, 3 and 5, a search for 4 ends at
    // 5 and gives null. An unsorted list would hide strips from this search.
    while (child && numberOf(child) < number)
        child = GetNext(p);
    return child && numberOf(child) == number ? dynamic_cast<DTextStrip*>(child) : nullptr;
}

DTextStrip* DTextStripContainer::FindOrCreateStrip(int number)
{
    if (DTextStrip* found = FindStrip(number))
        return found;
    // The pointer owns the new strip until the list has accepted it, so a refused insertion frees
    // it.
    auto strip = std::make_unique<DTextStrip>(number);
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p)) {
        if (numberOf(child) > number) {
            // The position of the first higher strip: GetNext has moved on.
            POSITION before = Find(child);
            if (!InsertBefore(before, strip.get()))
                return nullptr;
            return strip.release();
        }
    }
    // Reached when the list is empty or no strip has a higher number, so the end is the sorted
    // place.
    if (!AddTail(strip.get()))
        return nullptr;
    return strip.release();
}

int DTextStripContainer::RemoveStrip(int number)
{
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p)) {
        if (numberOf(child) == number) {
            // The loop has already moved p past the child, so its position is looked up; returning
            // at once avoids walking on after the deletion.
            DeleteAt(Find(child));
            return 1;
        }
    }
    return 0;
}

int DTextStripContainer::SetStrip(int number, const DTextStrip& strip)
{
    DTextStrip* stored = FindStrip(number);
    if (!stored) {
        // Nothing is stored and nothing needs storing: this counts as success, and no strip is
        // created just to be removed again.
        if (strip.IsEmpty())
            return 1;
        stored = FindOrCreateStrip(number);
        if (!stored)
            return 0;
    }
    if (strip.IsEmpty())
        return RemoveStrip(number);
    stored->CopyFrom(&strip);
    // CopyFrom also copied the number the given strip carries; leaving that in place would break
    // the sort order and the search by number.
    stored->m_No.SetValue(number);
    return 1;
}

int DTextStripContainer::RemoveUnsupported(int remove)
{
    int result = DContainer::RemoveUnsupported(remove);
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p))
        if (child->RemoveUnsupported(remove) == 1)
            result = 1;
    return result == 1 ? 1 : 0;
}

int DTextStripContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintTextStrips ? 1 : 0;
}

int DTextStripContainer::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    TerminalPainter* painter = nullptr;
    int heading = 0;
    if (auto* panel = dynamic_cast<DKkey*>(GetParent()); panel && GetParent()->GetTypeId() == kKindKkey) {
        painter = panel->GetPainter();
        // The check avoids an empty page when the formatter already stands at the top of one.
        if (!formatter->IsAtPageTop())
            formatter->NewPage();
        const CString title = panel->GetTypeName() + " - " + LoadResString(IDS_TEXT_STRIPS);
        heading = formatter->PrintBoldField(title.c_str(), "") || formatter->PrintHeadingById(IDS_TEXT_STRIPS);
    } else {
        Terminal* terminal = GetTerminal();
        painter = terminal ? terminal->GetPainter() : nullptr;
        heading = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_TEXT_STRIPS);
    }
    heading = heading && formatter->PrintSeparator(0);
    // With no painter or no installed layout function the print-out ends after the heading, and
    // the heading's result is the answer.
    if (!heading || !painter || !stripPrinter())
        return heading;
    return stripPrinter()(painter, *this, formatter, options ? options->FillTextstripPage : 0);
}
