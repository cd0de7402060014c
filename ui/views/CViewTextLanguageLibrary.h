#pragma once
// The application languages (view kind 12): the texts of every language
// side by side, one row per text index and one column per language of the
// user texts or of the system texts, edited in place. The line under the
// grid tells how much of the terminal's memory the current column's
// language takes. The view answers the Find dialog.

#include "ui/framework/COEListCtrlUniCell.h"
#include "ui/views/CFormViewGeneral.h"
#include "ui/views/CSearchView.h"

#include <vector>

class DTextLibraryTable;

class CViewTextLanguageLibrary : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewTextLanguageLibrary)
public:
    enum : UINT { IDD = 575 };
    enum : int {
        IDC_USER_TEXTS = 1420,
        IDC_SYSTEM_TEXTS = 1421,
        IDC_TEXTS_GROUP = 1424,
        IDC_GRID = 1419,
        IDC_SIZE = 1509,
    };
    static constexpr int kLanguageSlots = 10;

    CViewTextLanguageLibrary();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_grid; }
    COEListCtrlUniCell& GetGrid() { return m_grid; }
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override { FillList(true); }
    void RegisterResizeControls() override;
    // The view never shows itself as holding pending edits.
    void SetDirty(bool flag) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDestroy() override;
    using CFormViewGeneral::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int CanFind() override { return 1; }
    int BeginFind(SearchRequest& request) override;
    int FindNext(SearchRequest& request) override;

    // Fills the grid; with rebuild (or after the languages changed) the
    // columns are made anew.
    void FillList(bool rebuild);
    // "Size used/maximum kB" of the current column's language.
    void UpdateSizeLine();
    // The user texts (0) or the system texts (1).
    void ShowTexts(int which);

    int GetLanguageColumnCount() const { return m_columns; }

private:
    DTextLibraryTable* languageTable(int slot) const;
    // The cell's text in its language; false when the language has none.
    bool cellText(int row, int column, CString& text, CStringW& wideText, int& unicode) const;
    bool cellMatches(const SearchRequest& request, int row, int column) const;

    COEListCtrlUniCell m_grid;
    int m_columns = 0;
    int m_mode = 0;
    bool m_searchMade = false;
    SearchRequest m_search;
};
