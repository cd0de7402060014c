#pragma once
// The page tree of the printed documentation: each printing object owns a
// node that records, in the counting pass, the page and position where its
// output began and ended, so that a later pass for one page can skip
// straight past objects that lie elsewhere.

#include "docmodel/CPrintFormatter.h"
#include "platform/base/Object.h"

#include <memory>
#include <vector>

class CPageData : public CObject {
public:
    CPageData() = default;
    CPageData(const CPageData& other);
    CPageData& operator=(const CPageData& other);
    ~CPageData() override;

    // The child at the index; a new empty child when the index equals the
    // number of children; null beyond.
    CPageData* GetChild(int index);
    int GetChildCount() const { return int(m_children.size()); }
    // Record the start or end once; false when already recorded.
    bool MarkStart(CPrintFormatter* formatter);
    bool MarkEnd(CPrintFormatter* formatter);
    // Whether the object must be laid out now; may move the formatter to the
    // recorded start or end.
    bool NeedsOutput(CPrintFormatter* formatter);
    bool KeepPrinting(const CPrintFormatter* formatter) const;

    int GetStartPage() const { return m_startPage; }
    int GetEndPage() const { return m_endPage; }
    const CPrintRect& GetStartRect() const { return m_startRect; }
    const CPrintRect& GetEndRect() const { return m_endRect; }

private:
    int m_startPage = 0;
    CPrintRect m_startRect;
    int m_endPage = 0;
    CPrintRect m_endRect;
    std::vector<std::unique_ptr<CPageData>> m_children;
};
