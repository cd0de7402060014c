#pragma once
// The project's symbol library as a table (view kind 5): every bitmap
// symbol with its size and its size in the terminal, a preview of the
// selected one, and its name, transparent colour and colour depth in the
// form. Update takes the form into the symbol; Create, Duplicate and Edit
// open the bitmap editor; Delete, Export (a bitmap file) and Import
// (picture files) work on the library.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DSymbol.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/views/CFormViewGeneral.h"

class DSymbolContainer;

// The preview area: the work symbol reduced by the smallest whole factor
// that fits it, its transparent colour shown as colour 15.
class CSymbolManagerPreview : public CStatic {
    DECLARE_DYNAMIC(CSymbolManagerPreview)
public:
    void SetSymbol(const DSymbol* symbol) { m_symbol = symbol; }
    void PreSubclassWindow() override;
    void OnPaint() override;

    // The factor for a picture in an area of that size: the smallest whole
    // one for which both sides fit the area less 2 pixels.
    static int ReductionFactor(int width, int height, int areaWidth, int areaHeight);

private:
    const DSymbol* m_symbol = nullptr;
};

class CSymbolManager : public CFormViewGeneral {
    DECLARE_DYNCREATE(CSymbolManager)
public:
    enum : UINT { IDD = 667 };
    enum : int {
        IDC_NAME_LABEL = 313,
        IDC_NAME = 328,
        IDC_TRANSPARENT_GROUP = 616,
        IDC_TRANSPARENT_ENABLE = 615,
        IDC_TRANSPARENT_COLOR = 614,
        IDC_COLORS_GROUP = 872,
        IDC_16_COLORS = 702,
        IDC_256_COLORS = 703,
        IDC_PREVIEW = 467,
        IDC_SYMBOLS = 984,
        IDC_EXPORT = 469,
        IDC_IMPORT = 468,
        IDC_UPDATE = 221,
        IDC_DELETE = 223,
        IDC_CREATE = 744,
        IDC_EDIT = 737,
        IDC_DUPLICATE = 746,
        IDC_EXIT = 2,
    };
    // What the transparent colour button sends when it changed.
    enum : UINT { ID_TRANSPARENT_COLOR_CHANGED = 20028 };

    CSymbolManager();
    ~CSymbolManager() override;

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitialUpdate() override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override { return 1; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    void FillList();
    void ShowSelection();
    void LoadForm();
    void EnableControls();
    void DrawPreview();

    void OnNameChanged();
    void OnEnableTransparent();
    void OnTransparentColor();
    void On16Colors();
    void On256Colors();
    void OnUpdateSymbol();
    void OnCreateSymbol();
    void OnDuplicate();
    void OnEdit();
    void OnDelete();
    void OnExport();
    void OnImport();
    // One picture file into the library (the import's own rules).
    int ImportFile(const char* path, int conversion);

    const DSymbol& GetWorkSymbol() const { return *m_work; }
    // The symbol of the single selected row; null without one.
    DSymbol* GetSelectedSymbol();

private:
    DSymbolContainer* library() const;
    bool longNames() const;
    CString nameOf(const DSymbol& symbol) const;
    void setNameOf(DSymbol& symbol, const CString& name) const;
    // The name edit filled with a name (OEM).
    void showName(const CString& name);
    void writeRow(int row, DSymbol* symbol);
    int rowOf(const DSymbol* symbol);
    void selectRow(int row);
    // The name dialog; false when cancelled.
    bool askName(CString& name);
    void openEditor(DSymbol* symbol, bool modified);

    COEListCtrl m_list;
    CSymbolManagerPreview m_preview;
    CColorSelectButton m_colorButton;
    CVOXEditOem m_nameEdit;
    // The name the edit was filled with.
    CString m_nameShown;
    CString m_exportExtension;
    CString m_exportFilter;
    DSymbolContainer* m_symbols = nullptr;
    std::unique_ptr<DSymbol> m_work;
    bool m_loading = false;
};
