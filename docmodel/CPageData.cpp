/*
 * Records the page and position at which printed output begins and ends, in a tree of nodes, and
 * uses the records to skip output. MarkStart and MarkEnd fill a node from the formatter's cursor,
 * page 0 meaning not yet recorded; NeedsOutput reads them later and may move that cursor, but only
 * forward.
 */
#include "docmodel/CPageData.h"

CPageData::CPageData(const CPageData& other)
    : CObject(other), m_startPage(other.m_startPage), m_startRect(other.m_startRect), m_endPage(other.m_endPage),
      m_endRect(other.m_endRect)
{
    for (const auto& c : other.m_children)
        m_children.push_back(std::make_unique<CPageData>(*c));
}

CPageData& CPageData::operator=(const CPageData& other)
{
    if (this == &other)
        return *this;
    m_children.clear();
    m_startPage = other.m_startPage;
    m_startRect = other.m_startRect;
    m_endPage = other.m_endPage;
    m_endRect = other.m_endRect;
    for (const auto& c : other.m_children)
        m_children.push_back(std::make_unique<CPageData>(*c));
    return *this;
}

CPageData::~CPageData() = default;

CPageData* CPageData::GetChild(int index)
{
    if (index < 0 || index > int(m_children.size()))
        return nullptr;
    // Children come into being one at a time in index order. Each has its own allocation, so a
    // pointer answered earlier stays valid when the vector grows.
    if (index == int(m_children.size()))
        m_children.push_back(std::make_unique<CPageData>());
    return m_children[size_t(index)].get();
}

bool CPageData::MarkStart(CPrintFormatter* formatter)
{
    if (m_startPage != 0 || !formatter)
        return false;
    m_startPage = formatter->GetPageNo();
    m_startRect = formatter->GetCursorRect();
    return true;
}

bool CPageData::MarkEnd(CPrintFormatter* formatter)
{
    if (m_endPage != 0 || !formatter)
        return false;
    m_endPage = formatter->GetPageNo();
    m_endRect = formatter->GetCursorRect();
    return true;
}

bool CPageData::NeedsOutput(CPrintFormatter* formatter)
{
    if (m_startPage == 0)
        return true;
    CPrintPosition& pos = formatter->GetPageState();
    auto before = [&](int page, const CPrintRect& rect) {
        return pos.page < page || (pos.page == page && pos.rect.top < rect.top);
    };
    if (before(m_startPage, m_startRect)) {
        pos.page = m_startPage;
        pos.rect = m_startRect;
    }
    const int requested = formatter->GetRequestedPage();
    const bool inRange = pos.page >= m_startPage && (m_endPage == 0 || pos.page <= m_endPage);
    const bool wanted = formatter->IsCountingPages() || (requested >= m_startPage && requested <= m_endPage);
    if (inRange && wanted)
        return true;
    // For output on pages 3 to 4 with page 6 requested, a cursor on page 1 was moved to the start
    // on page 3 above and goes on to the recorded end on page 4 here.
    if (m_endPage != 0 && before(m_endPage, m_endRect)) {
        pos.page = m_endPage;
        pos.rect = m_endRect;
    }
    return false;
}

bool CPageData::KeepPrinting(const CPrintFormatter* formatter) const { return formatter->KeepPrinting() != 0; }
