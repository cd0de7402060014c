#pragma once
// "Select Symbol": the symbol pages' choice of a bitmap symbol by name,
// from the user symbols of the project's library or the symbols the
// terminal model has built in, with a preview of the chosen one and the
// picture import that adds user symbols. The caller gives the name shown
// first and reads the selected name after OK, both as the project holds
// them (OEM page).
//
// The preview functions below draw a named symbol into a frame control:
// reduced by the smallest whole factor that fits it into the frame, its
// mask colour shown as colour 15.

#include "platform/base/Dib.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/UIRubberBand.h"

#include <memory>
#include <vector>

class CComboBox;

// The frame a symbol preview is drawn in (the preview control of a dialog,
// subclassed): it paints the symbol it was last given.
class CSymbolPreviewFrame : public CStatic {
    DECLARE_DYNAMIC(CSymbolPreviewFrame)
public:
    // The symbol's name in the OEM code page; empty: nothing.
    void SetSymbol(const char* oemName);
    const CString& GetSymbol() const { return m_name; }
    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    CString m_name;
};

class CSymbolSelect : public CDiaGeneral {
    DECLARE_DYNAMIC(CSymbolSelect)
public:
    enum : UINT { IDD = 668 };
    enum : int {
        IDC_SYMBOLS = 1620,
        IDC_PREVIEW = 1621,
        IDC_USER_CREATED = 1622,
        IDC_BUILT_IN = 1623,
        IDC_IMPORT = 1624,
    };
    enum Source : int { SOURCE_USER = 0, SOURCE_BUILT_IN = 1 };

    CSymbolSelect(const char* name, CWnd* parent = nullptr);

    const CString& GetSelectedName() const { return m_selectedName; }
    int GetSource() const { return m_source; }
    COEListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;

    // Refills the list for the radio buttons' source; the selected name is
    // the last row's.
    void FillList();
    // The selected name from the list's single selection, then the
    // preview.
    void UpdateSelection();
    void OnSourceChanged();
    void OnImport();

private:
    void SetupColumns();
    // Selects the first row whose name is the text exactly; -1 when none.
    int SelectRowOf(const CString& name);
    // A row's name as the project holds it.
    CString nameOfRow(int row) const;
    void SelectFirstRow();
    void DrawPreview();

    CString m_initialName;
    CString m_selectedName;
    std::vector<CString> m_rowNames;
    int m_source = SOURCE_BUILT_IN;
    COEListCtrl m_list;
    CSymbolPreviewFrame m_preview;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};

// ---- the preview of a named symbol

// The picture a frame of that size shows of the symbol: its bitmap with
// the mask colour turned 15, and the reduction factor; a null picture for
// a name that has no bitmap.
Dib SymbolPreviewPicture(const char* oemName, int frameWidth, int frameHeight, int& factor);
// Draws the symbol of the name (Windows code page) into the preview frame.
void DrawSymbolPreview(const char* name, CWnd* preview);
// The window's text as the name; text receives it.
void PreviewSymbolOfWindowText(CWnd* window, CWnd* preview, CString& text);
// The combo box's selected entry (nothing without a selection).
void PreviewSymbolOfComboSelection(CComboBox* combo, CWnd* preview, CString& text);
// While the list is dropped down the selected entry (entry 0 when none is
// selected), else the box's own text.
void PreviewSymbolOfComboText(CComboBox* combo, CWnd* preview, CString& text);
