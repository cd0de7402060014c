// The Create series command of the graphic editing engine: the selection
// taken as pairs of like neighbouring objects, each pair lined up and
// continued by new objects whose positions and I/O addresses step on as
// from the first object of the pair to the second.
#include "docmodel/ObjectKinds.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DGraphicBlock.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DGrStaticText.h"
#include "strings/editors.h"
#include "ui/editors/CDiaCreateSeries.h"
#include "ui/editors/GraphBlockEditor.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/Toolboxes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Continues rows or columns of selected objects. CreateSeries asks for orientation, direction and
// count, lets FindSeriesPairs split the selection at its average position and match the two
// halves, and hands the pairs to BuildSeries. That takes an undo snapshot, lines up the second
// object of each pair and chains new objects onto it. The block stays untouched until the pairing
// has succeeded without leftovers. In the pair vector, entries 0 and 1, 2 and 3 and so on belong
// together, the one with the smaller position first.
constexpr int kGraphSeriesHintAdded = 20;

DRect GraphEditorSeriesDrawRect(const DGrObject* object)
{
    DRect r;
    object->GetDrawRect(r);
    r.Normalize();
    return r;
}

// The message caption: the command's prompt.
CString GraphSeriesCaption()
{
    // The resource may hold more text after a line break; only the part before it serves as the
    // caption, or the whole text if there is no break.
    CString prompt = LoadResString(ID_GRAPH_CREATE_SERIES);
    const int end = prompt.Find('\n');
    return end >= 0 ? prompt.Left(end) : prompt;
}

void GraphSeriesTell(UINT textId) { MessageBoxWithCaption(LoadResString(textId), GraphSeriesCaption(), MB_OK); }

bool GraphSeriesEndsInDigit(const CString& text)
{
    // The empty test keeps the index from becoming -1, and the cast is needed because std::isdigit
    // is undefined for negative char values.
    return !text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[text.GetLength() - 1]));
}

// The text without its trailing number and one "-" directly before it.
CString GraphSeriesStem(const CString& text)
{
    int end = text.GetLength();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(text[end - 1])))
        --end;
    // The dash goes only if digits were removed: "Pump-12" and "Pump12" both give "Pump", while
    // "Pump-" stays as it is. A text of digits alone gives an empty stem.
    if (end < text.GetLength() && end > 0 && text[end - 1] == '-')
        --end;
    return text.Left(end);
}

// Two static texts belong to one series: both numbered or neither, and
// the same apart from the number.
bool GraphSeriesTextsMatch(const DGrObject* a, const DGrObject* b)
{
    const auto* ta = dynamic_cast<const DGrStaticText*>(a);
    const auto* tb = dynamic_cast<const DGrStaticText*>(b);
    if (!ta || !tb)
        return false;
    const CString x = ta->m_Text.GetText(), y = tb->m_Text.GetText();
    // The digit test is needed beside the stems: "Pump" and "Pump-1" share the stem "Pump", but
    // only one of them is numbered.
    return GraphSeriesEndsInDigit(x) == GraphSeriesEndsInDigit(y) && GraphSeriesStem(x) == GraphSeriesStem(y);
}

// Positions along the series (x for columns) and across it (y for columns).
struct GraphSeriesAxes {
    bool columns;
    int Along(const DGrObject* o) const { return columns ? o->GetX() : o->GetY(); }
    int Across(const DGrObject* o) const { return columns ? o->GetY() : o->GetX(); }
    int AcrossEnd(const DGrObject* o) const { return columns ? o->GetBottom() : o->GetRight(); }
    bool Overlap(const DGrObject* a, const DGrObject* b) const
    {
        // Both ends count as inside, so extents 3 to 5 and 5 to 8 overlap. It is enough that one
        // object starts within the other.
        const int ya = Across(a), yb = Across(b);
        return (yb >= ya && yb <= AcrossEnd(a)) || (ya >= yb && ya <= AcrossEnd(b));
    }
};

// Inserted before the first object lying further across, so that equal
// ones keep their order.
void GraphSeriesInsert(std::vector<DGrObject*>& list, DGrObject* object, const GraphSeriesAxes& axes)
{
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const DGrObject* e) { return axes.Across(e) > axes.Across(object); });
    list.insert(at, object);
}

} // namespace

// Fills pairs with matched neighbours and unpaired with what found no partner; returns 1 if there
// is at least one pair. Both lists are cleared first, so an empty selection leaves them empty.
int GraphBlockEditor::FindSeriesPairs(int orientation, std::vector<DGrObject*>& pairs,
                                      std::vector<DGrObject*>& unpaired) const
{
    pairs.clear();
    unpaired.clear();
    const GraphSeriesAxes axes{orientation == SERIES_COLUMNS};
    std::vector<DGrObject*> selected;
    long long sum = 0;
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* object = static_cast<DGrObject*>(m_selection.GetNext(p));
        selected.push_back(object);
        sum += axes.Along(object);
    }
    if (selected.empty())
        return 0;
    // The average divides the selection into a near and a far half. Positions 5 and 10 give 7, so
    // 5 goes to first and 10 to second. An object exactly on the average goes to second; if all
    // share one position, first stays empty and nothing pairs.
    const long long average = sum / static_cast<long long>(selected.size());

    // Alarm banners count in the average but never pair.
    std::vector<DGrObject*> first, second;
    for (DGrObject* object : selected)
        if (object->GetTypeId() != kKindGrAlarmBanner)
            GraphSeriesInsert(axes.Along(object) < average ? first : second, object, axes);

    for (auto it = first.begin(); it != first.end();) {
        DGrObject* object = *it;
        // The first fitting partner wins. As second is sorted across the series, that is the one
        // lying least far across.
        auto partner = std::find_if(second.begin(), second.end(), [&](const DGrObject* other) {
            return other->GetTypeId() == object->GetTypeId() && axes.Overlap(object, other) &&
                   (object->GetTypeId() != kKindGrStaticText || GraphSeriesTextsMatch(object, other));
        });
        if (partner == second.end()) {
            ++it;
            continue;
        }
        pairs.push_back(object);
        pairs.push_back(*partner);
        // A partner is used up once taken, so no object gets into two pairs. It has to be copied
        // to pairs before the erase invalidates the iterator.
        second.erase(partner);
        it = first.erase(it);
    }
    unpaired = first;
    unpaired.insert(unpaired.end(), second.begin(), second.end());
    return pairs.empty() ? 0 : 1;
}

// Moves the partners and adds up to count new objects per pair. Expects pairs as FindSeriesPairs
// delivers them.
void GraphBlockEditor::BuildSeries(int orientation, int direction, int count, const std::vector<DGrObject*>& pairs)
{
    if (!m_block)
        return;
    const GraphSeriesAxes axes{orientation == SERIES_COLUMNS};
    // The snapshot must come before the first move, so that one undo takes back both the alignment
    // and the new objects.
    PushUndo();
    DRect oldBounds;
    const int hadSelection = GetSelectionBounds(oldBounds);

    // The widest pair gives the step, and every pair is lined up to it.
    int step = 0;
    // Pairs at 10 and 14 and at 10 and 16 give distances 4 and 6, so the step is 6 and the first
    // partner moves to 16.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        step = std::max(step, std::abs(axes.Along(pairs[i + 1]) - axes.Along(pairs[i])));
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        DGrObject* a = pairs[i];
        DGrObject* b = pairs[i + 1];
        // Taken before the move, since the area the object leaves has to be redrawn too.
        const DRect before = GraphEditorSeriesDrawRect(b);
        if (axes.columns) {
            b->SetY(a->GetY());
            b->SetX(a->GetX() + step);
        } else {
            b->SetX(a->GetX());
            b->SetY(a->GetY() + step);
        }
        DPoint tl, br;
        b->GetCorners(tl, br);
        b->SetCorners(tl, br);
        MarkModified(b);
        InvalidateTerminalRect(before);
    }

    bool emptyIO = false, adjusted = false;
    std::vector<DGrObject*> created;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        // Going backward swaps the roles, so the series runs on from the first object, away from
        // the second.
        DGrObject* previous = direction == SERIES_BACKWARD ? pairs[i + 1] : pairs[i];
        DGrObject* current = direction == SERIES_BACKWARD ? pairs[i] : pairs[i + 1];
        for (int n = 0; n < count; ++n) {
            bool empty = false, limited = false;
            DGrObject* next = current->CreateNextInSeries(previous, current, empty, limited);
            // A refused project memory question (or nothing made) ends this
            // pair's series: the same step would only be asked again.
            if (!next)
                break;
            // The block did not take the object, so it still belongs to this loop and has to be
            // deleted here.
            if (!m_block->AddHead(next)) {
                delete next;
                break;
            }
            emptyIO = emptyIO || empty;
            adjusted = adjusted || limited;
            MarkModified(next);
            updateViews(next);
            NotifyObject(next, kGraphSeriesHintAdded);
            created.push_back(next);
            // Each new object becomes the base of the following one, so every step sees the last
            // two members of the series.
            previous = current;
            current = next;
        }
    }

    invalidateHandles();
    m_selection.RemoveAll();
    m_current = nullptr;
    bool invalid = false;
    // The cast gives both list entries the same pointer type, which the braced list needs. The
    // aligned originals are verified along with the new objects, as they may have moved.
    for (const std::vector<DGrObject*>* list : {&pairs, static_cast<const std::vector<DGrObject*>*>(&created)})
        for (DGrObject* object : *list) {
            AddToSelection(object);
            if (!object->VerifyWithOwner())
                invalid = true;
        }
    invalidateHandles();
    if (hadSelection)
        InvalidateTerminalRect(oldBounds);
    DRect newBounds;
    if (GetSelectionBounds(newBounds))
        InvalidateTerminalRect(newBounds);
    if (m_window)
        m_window->RefreshStyleBar();

    // At most one message appears; an invalid object outranks the notes about addresses.
    if (invalid)
        GraphSeriesTell(IDS_SERIES_INVALID);
    else if (emptyIO && adjusted)
        GraphSeriesTell(IDS_SERIES_EMPTY_IO_ADJUSTED);
    else if (adjusted)
        GraphSeriesTell(IDS_SERIES_ADJUSTED);
    else if (emptyIO)
        GraphSeriesTell(IDS_SERIES_EMPTY_IO);
}

void GraphBlockEditor::CreateSeries()
{
    if (!m_block)
        return;
    CDiaCreateSeries dialog(std::max(displayWidth(), displayHeight()));
    {
        // The guard lives only as long as the dialog; the inner braces end it before any of the
        // messages below.
        ToolboxHideGuard hidden;
        if (dialog.DoModal() != IDOK)
            return;
    }
    std::vector<DGrObject*> pairs, unpaired;
    if (!FindSeriesPairs(dialog.m_orientation, pairs, unpaired)) {
        GraphSeriesTell(IDS_SERIES_NO_PAIRS);
        return;
    }
    // One leftover object stops the whole command, before BuildSeries has pushed an undo step.
    if (!unpaired.empty()) {
        GraphSeriesTell(IDS_SERIES_UNPAIRED);
        return;
    }
    BuildSeries(dialog.m_orientation, dialog.m_direction, dialog.m_count, pairs);
}
