#pragma once
// "Multi Language Setup": the project's application languages as a tree.
// The root shows the register that chooses the language; under it each
// language with its character set and its system language. The context
// menus create, rename and delete languages and choose each language's
// character set, system language and font size; the choices go to the
// project's language tool, which keeps them in the multi-language
// settings. OK (and Enter) opens the settings form of the multi-language
// sheet; the dialog closes with Cancel.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/TreeCtrl.h"
#include "ui/framework/CBubble.h"

#include <memory>
#include <vector>

class CMenu;
class CMultilangTreeCtrl;
class DProject;
class DSetupMultiLanguage;
class DTextLibraryTable;

// What one item of the tree stands for.
class CMultiLangNode {
public:
    enum Kind : int { KIND_ROOT = 1, KIND_LANGUAGE = 2, KIND_SYSTEM_LANGUAGE = 3, KIND_CHARACTER_SET = 4 };

    CMultiLangNode(CMultilangTreeCtrl* tree, int kind, CMultiLangNode* parent, DTextLibraryTable* table,
                   const CString& text);

    int GetKind() const { return m_kind; }
    CMultiLangNode* GetParent() const { return m_parent; }
    HTREEITEM GetItem() const { return m_item; }
    void SetItem(HTREEITEM item) { m_item = item; }
    const CString& GetText() const { return m_text; }
    // A language's own table; its children's the language's; else null.
    DTextLibraryTable* GetTable() const;
    // The language a character set or system language belongs to; the
    // node itself for a language; null for the root.
    CMultiLangNode* GetLanguageNode();
    // The language's slot (0 to 9); -1 without a language.
    int GetSlot() const;

    CString GetLabel() const;
    int GetImage() const;
    // A language's character set and system language nodes.
    void CreateChildren();
    // The context menu of the node.
    void BuildMenu(CMenu& menu);
    // The end of a label edit: 1 when the language took the new name.
    int Rename(CString name);

private:
    DProject* project() const;
    DSetupMultiLanguage* settings() const;

    CMultilangTreeCtrl* m_tree;
    int m_kind;
    CMultiLangNode* m_parent;
    DTextLibraryTable* m_table;
    HTREEITEM m_item = nullptr;
    CString m_text;
};

class CMultilangTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CMultilangTreeCtrl)
public:
    enum : UINT {
        CMD_PROPERTIES = 30198,
        CMD_NEW_LANGUAGE = 30207,
        CMD_DELETE_LANGUAGE = 30208,
        CMD_RENAME = 30210,
        CMD_CHARACTER_SET_FIRST = 30213,
        CMD_CHARACTER_SET_LAST = 30227,
        CMD_SYSTEM_LANGUAGE_FIRST = 30228,
        CMD_SYSTEM_LANGUAGE_LAST = 30237,
        CMD_USER_DEFINED = 30248,
        CMD_DELETE_SYSTEM_LANGUAGE = 30250,
        CMD_UNICODE_FIRST = 30256,
        CMD_UNICODE_LAST = 30275,
        CMD_FONT_SIZE_FIRST = 30276,
        CMD_FONT_SIZE_LAST = 30280,
    };
    enum : UINT { IDB_IMAGES = 415 };
    enum : int { IMAGE_ROOT = 0, IMAGE_LANGUAGE = 1, IMAGE_CHARACTER_SET = 2, IMAGE_SYSTEM_LANGUAGE = 3 };
    static constexpr int kMaxLanguages = 10;

    explicit CMultilangTreeCtrl(DProject* project);
    ~CMultilangTreeCtrl() override;

    DProject* GetProject() const { return m_project; }
    // The pictures, the bubble and the first fill.
    void Init();
    // Every node and item anew from the project's languages.
    void Fill();
    // Labels and pictures of the items as the nodes now stand; new nodes
    // get their items.
    void Relabel();
    // Expands or collapses an item and everything under it (with siblings,
    // the items after it too).
    void Expand(bool expand, HTREEITEM item, bool siblings);
    CMultiLangNode* AddNode(int kind, CMultiLangNode* parent, DTextLibraryTable* table, const CString& text);
    // The node and its children leave the tree.
    void RemoveNode(CMultiLangNode* node);
    void RemoveChildren(CMultiLangNode* node);

    CMultiLangNode* GetRoot() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    CMultiLangNode* NodeOf(HTREEITEM item) const;
    CMultiLangNode* GetSelectedNode() const { return NodeOf(GetSelectedItem()); }
    // The language node of a slot; null when none is shown.
    CMultiLangNode* FindLanguage(int slot) const;
    const std::vector<std::unique_ptr<CMultiLangNode>>& GetNodes() const { return m_nodes; }

    void OpenContextMenu();
    void UpdateToolTip(CPoint point);
    CBubble& GetBubble() { return m_bubble; }
    const CString& GetTipText() const { return m_tipText; }
    bool IsEditingLabel() const { return m_editing; }

    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The commands on the selected node.
    void OnProperties();
    void OnNewLanguage();
    void OnDeleteLanguage();
    void OnDeleteSystemLanguage();
    void OnRename();

private:
    // A language's children again, after its settings changed.
    void rebuildLanguage(CMultiLangNode* language);
    // The question of both deletions; true on Yes.
    static bool askDelete();
    // The user-defined system language of the slot goes; the language
    // takes the first built-in one.
    void deleteSystemLanguage(CMultiLangNode* language);
    void hideTip();

    DProject* m_project;
    CImageList m_images;
    CBubble m_bubble;
    CString m_tipText;
    HTREEITEM m_tipItem = nullptr;
    std::vector<std::unique_ptr<CMultiLangNode>> m_nodes;
    CMultiLangNode* m_select = nullptr;
    bool m_editing = false;
};

class CMultiLangSetup : public CDialog {
    DECLARE_DYNAMIC(CMultiLangSetup)
public:
    enum : UINT { IDD = 656, IDC_TREE = 1552 };

    explicit CMultiLangSetup(DProject* project, CWnd* parent = nullptr);

    CMultilangTreeCtrl& GetTree() { return m_tree; }
    BOOL OnInitDialog() override;
    // OK opens the tree's properties; the dialog stays.
    void OnOK() override;
    void OnCancel() override;

private:
    CMultilangTreeCtrl m_tree;
};

// Runs the setup tree on the project.
void RunMultiLangSetup(DProject* project, CWnd* parent);
