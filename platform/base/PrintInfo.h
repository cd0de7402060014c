#pragma once
// The information of one print or preview job that the print loop hands to
// the view: the page range the user may choose from and chose, the page
// being printed, the drawing rectangle of the page and whether the job is a
// preview. The print dialog that edits it is installed by the widget layer,
// which also says how to delete it.

#include "platform/base/CRect.h"
#include "platform/base/Types.h"

class CPrintDialog;

class CPrintInfo {
public:
    CPrintInfo() = default;
    ~CPrintInfo() { SetPrintDialog(nullptr, nullptr); }
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // Installs a print dialog (deleted with deleter when replaced or when
    // the information goes away).
    void SetPrintDialog(CPrintDialog* dialog, void (*deleter)(CPrintDialog*))
    {
        if (m_pPD && m_deletePD)
            m_deletePD(m_pPD);
        m_pPD = dialog;
        m_deletePD = deleter;
    }

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages chosen to print (all of the range unless the user chose).
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    CPrintDialog* m_pPD = nullptr;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    // The printable area of the page in logical units.
    CRect m_rectDraw;

private:
    void (*m_deletePD)(CPrintDialog*) = nullptr;
};
