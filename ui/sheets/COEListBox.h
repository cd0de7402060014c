#pragma once
// A list box whose entries can be marked (their text drawn in red) and can
// carry a help id, a number the owner keeps per entry. Marks and help ids
// belong to entry indexes: the owner appends entries and never sorts, so
// an entry keeps its index while the list lives. The list box must be
// owner-drawn with fixed-height items that keep their strings.

#include "platform/ui/Controls.h"

#include <cstdint>
#include <map>
#include <vector>

class COEListBox : public CListBox {
    DECLARE_DYNAMIC(COEListBox)
public:
    // Marks (flag set) or unmarks an entry; an index outside the entries
    // (or above 65535) is ignored. The owner repaints the entry.
    void SetMark(int index, int flag);
    // The position of the index among the marks (in marking order), -1
    // when it is not marked.
    int FindMark(int index) const;
    // The entry's help id, replacing an earlier one; 0 for an entry that
    // has none.
    void SetItemHelpId(int index, int helpId);
    int GetItemHelpId(int index) const;

    // The entry's text, red when marked; a selected entry on the highlight
    // colour, white unless marked. No focus rectangle.
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // A deleted entry loses its mark; other marks and all help ids keep
    // their indexes.
    void DeleteItem(DELETEITEMSTRUCT* item) override;

private:
    std::vector<uint16_t> m_marks;
    std::map<int, int> m_helpIds;
};
