#pragma once
// The recipe settings of the terminal: the three controller registers of
// the recipe handling and the recipe directories. The directories are
// edited in a tree under one root: added, renamed, deleted, cut, copied
// and pasted; every directory keeps its index, and a freed index is taken
// by the next directory added. Nothing reaches the project before OK.

#include "platform/ui/Gdi.h"
#include "platform/ui/TreeCtrl.h"
#include "project/DSetupSystemSignals.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"

// A directory name's edit: letters, digits, "_" and backspace only; other
// characters, pasted text included, never arrive.
class CRecipeEdit : public CVOXEditOem {
    DECLARE_DYNAMIC(CRecipeEdit)
public:
    void PreSubclassWindow() override;
};

// Asks for one directory name (1 to 8 characters).
class CDiaRecipeDirectory : public CDialog {
    DECLARE_DYNAMIC(CDiaRecipeDirectory)
public:
    enum : UINT { IDD = 614, IDC_NAME = 1417 };
    static constexpr int kNameLength = 8;

    explicit CDiaRecipeDirectory(const CString& name = CString(), CWnd* parent = nullptr);

    const CString& GetName() const { return m_name; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void enableOk();

    CString m_name;
    CRecipeEdit m_edit;
};

class CDiaRecipe;

// The directory tree: Delete and the clipboard keys.
class CRecipeDirectoryTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CRecipeDirectoryTree)
public:
    void SetOwnerDialog(CDiaRecipe* dialog) { m_dialog = dialog; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    CDiaRecipe* m_dialog = nullptr;
};

class CDiaRecipe : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaRecipe)
public:
    enum : UINT {
        IDD = 613,
        IDB_DIRECTORIES = 614,
        IDC_CTRL_LABEL = 1400,
        IDC_CTRL_EDIT = 1401,
        IDC_CTRL_BUTTON = 1402,
        IDC_CTRL_NAME = 1403,
        IDC_RECIPE_LABEL = 1404,
        IDC_RECIPE_EDIT = 1405,
        IDC_RECIPE_BUTTON = 1406,
        IDC_RECIPE_NAME = 1407,
        IDC_ENABLE = 1408,
        IDC_DIR_LABEL = 1409,
        IDC_DIR_EDIT = 1410,
        IDC_DIR_BUTTON = 1411,
        IDC_DIR_NAME = 1412,
        IDC_TREE = 1413,
        IDC_ADD = 1414,
        IDC_EDIT = 1415,
        IDC_DELETE = 1416,
    };
    static constexpr std::uintptr_t kRootData = 99;
    // The longest name taken from the clipboard.
    static constexpr int kClipboardNameLength = 79;

    explicit CDiaRecipe(CWnd* parent = nullptr);
    ~CDiaRecipe() override;

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void FillDirectoryTree();
    void UpdateDirectoryButtons();
    int CountDirectories();
    // A listed directory of that name, letter case aside.
    bool DirectoryExists(const CString& name);
    // Under the lowest free index; false when refused.
    bool AddDirectory(const CString& name);
    void EditDirectory(HTREEITEM item);
    void DeleteDirectory(HTREEITEM item);
    // The leading letters, digits and "_" of the clipboard's text (OEM).
    CString ReadClipboardName();
    void CopyToClipboard(const CString& text);
    void CutSelected();
    void CopySelected();
    void PasteDirectory();

    CRecipeDirectoryTree& GetTree() { return m_tree; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    HTREEITEM root();
    int maxDirectories();
    void onAdd();
    void editAt(CPoint point);

    DSetupSystemSignals m_copy;
    CImageList m_images;
    CRecipeDirectoryTree m_tree;
    CIOEdit m_ioEdits[3];
    CIOButton m_ioButtons[3];
    CIOControls m_io[3];
};

// The recipe settings command; true after OK.
bool RunRecipeSettingsDialog();
