/*
 * Shows a project's user languages in a tree dialog and turns menu commands, keys and label edits
 * into changes of the project. Node objects are created first; Relabel then gives each new node
 * its tree item, whose item data points back to the node. Handlers go the other way, from the
 * selected item through NodeOf to the node, its language and its library table, which they hand to
 * the project or its language tool. After a change they relabel, rebuild one language or fill
 * again, so a node pointer held across such a call may be dead.
 */
#include "ui/views/CMultiLangSetup.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "project/ShellServices.h"
#include "strings/languages.h"
#include "strings/messagelibrary.h"
#include "strings/project.h"
#include "strings/setupsettings.h"
#include "strings/symbols.h"
#include "strings/textgraphics.h"
#include "ui/framework/LanguagePopupMenu.h"
#include "ui/framework/OemText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/MultiLangSheet.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CMultilangTreeCtrl, CTreeCtrl)
IMPLEMENT_DYNAMIC(CMultiLangSetup, CDialog)

namespace {

constexpr COLORREF kMultiLangMask = RGB(0, 255, 0);
constexpr UINT kMultiLangVkReturn = 0x0D;
constexpr UINT kMultiLangVkInsert = 0x2D;
constexpr UINT kMultiLangVkDelete = 0x2E;
constexpr UINT kMultiLangVkApps = 0x5D;
constexpr UINT kMultiLangVkF2 = 0x71;
constexpr UINT kMultiLangVkF10 = 0x79;

// Takes coordinates within one 16 x 16 picture, with right and bottom exclusive. Picture 2 with l
// = 3 and r = 5 covers columns 35 and 36 of the strip.
void multiLangBox(CDC& dc, int image, int l, int t, int r, int b, COLORREF color)
{
    dc.FillSolidRect(CRect(image * 16 + l, t, image * 16 + r, b), color);
}

void multiLangFrame(CDC& dc, int image, int l, int t, int r, int b, COLORREF color)
{
    multiLangBox(dc, image, l, t, r, t + 1, color);
    multiLangBox(dc, image, l, b - 1, r, b, color);
    multiLangBox(dc, image, l, t, l + 1, b, color);
    multiLangBox(dc, image, r - 1, t, r, b, color);
}

// The four pictures, 16 x 16 each; pure green is the mask.
void paintMultiLangImages(CDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), kMultiLangMask);
    // 0 the languages: a terminal screen with two lines of text
    multiLangBox(dc, 0, 1, 2, 15, 12, RGB(40, 90, 200));
    multiLangFrame(dc, 0, 1, 2, 15, 12, RGB(0, 0, 0));
    multiLangBox(dc, 0, 3, 5, 12, 6, RGB(255, 255, 255));
    multiLangBox(dc, 0, 3, 8, 10, 9, RGB(255, 255, 255));
    multiLangBox(dc, 0, 6, 12, 10, 14, RGB(128, 128, 128));
    // 1 a language: a speech balloon
    multiLangBox(dc, 1, 1, 2, 15, 10, RGB(255, 255, 255));
    multiLangFrame(dc, 1, 1, 2, 15, 10, RGB(0, 0, 0));
    multiLangBox(dc, 1, 4, 10, 6, 13, RGB(0, 0, 0));
    multiLangBox(dc, 1, 4, 5, 12, 6, RGB(0, 0, 128));
    multiLangBox(dc, 1, 4, 7, 10, 8, RGB(0, 0, 128));
    // 2 a character set: a letter A
    multiLangBox(dc, 2, 3, 13, 5, 14, RGB(0, 0, 0));
    multiLangBox(dc, 2, 11, 13, 13, 14, RGB(0, 0, 0));
    // Two one-pixel strokes drift apart by a column every three rows: at row 0 they stand in
    // columns 7 and 8, at row 10 in columns 4 and 11, since 10 / 3 is 3.
    for (int row = 0; row < 11; ++row) {
        multiLangBox(dc, 2, 7 - row / 3, 2 + row, 8 - row / 3, 3 + row, RGB(0, 0, 0));
        multiLangBox(dc, 2, 8 + row / 3, 2 + row, 9 + row / 3, 3 + row, RGB(0, 0, 0));
    }
    multiLangBox(dc, 2, 5, 9, 11, 10, RGB(0, 0, 0));
    // 3 a system language: a gear-like terminal key
    multiLangBox(dc, 3, 2, 2, 14, 14, RGB(192, 192, 192));
    multiLangFrame(dc, 3, 2, 2, 14, 14, RGB(0, 0, 0));
    multiLangBox(dc, 3, 5, 5, 11, 11, RGB(192, 0, 0));
    multiLangBox(dc, 3, 7, 7, 9, 9, RGB(255, 255, 255));
}

CLangTool* multiLangTool(DProject* project) { return project ? project->GetLangTool() : nullptr; }

// The built-in system languages as the language menu lists them.
class MultiLangBuiltInNames : public LanguageMenu {
public:
    void AppendItem(unsigned command, const CString& text, bool, bool) override
    {
        // The range is half-open, and texts are kept in the order of the calls, so CreateChildren
        // can use a language's number as an index into names.
        if (command >= CLangTool::CMD_SYSTEM_LANGUAGE && command < CLangTool::CMD_SHOWN_SYSTEM_LANGUAGE)
            names.push_back(text);
    }
    void AppendSeparator() override {}
    // Returning the same collector sends a submenu's entries through the same filter into the same
    // list.
    LanguageMenu* AppendPopup(const CString&, bool) override { return this; }
    std::vector<CString> names;
};

} // namespace

// ===== a node

CMultiLangNode::CMultiLangNode(CMultilangTreeCtrl* tree, int kind, CMultiLangNode* parent, DTextLibraryTable* table,
                               const CString& text)
    : m_tree(tree), m_kind(kind), m_parent(parent), m_table(table), m_text(text)
{
}

DProject* CMultiLangNode::project() const { return m_tree ? m_tree->GetProject() : nullptr; }

DSetupMultiLanguage* CMultiLangNode::settings() const
{
    return project() ? project()->GetMultiLanguageSetup() : nullptr;
}

DTextLibraryTable* CMultiLangNode::GetTable() const
{
    if (m_kind == KIND_LANGUAGE)
        return m_table;
    // CreateChildren gives both child kinds a null table of their own, so the language node is the
    // one place that holds it.
    if ((m_kind == KIND_SYSTEM_LANGUAGE || m_kind == KIND_CHARACTER_SET) && m_parent)
        return m_parent->m_table;
    return nullptr;
}

CMultiLangNode* CMultiLangNode::GetLanguageNode()
{
    if (m_kind == KIND_LANGUAGE)
        return this;
    if (m_kind == KIND_SYSTEM_LANGUAGE || m_kind == KIND_CHARACTER_SET)
        return m_parent;
    return nullptr;
}

// The slot is not stored but derived from the table at each call. Code that drops nodes or tables
// therefore copies it into a local first, as OnNewLanguage and OnDeleteLanguage do.
int CMultiLangNode::GetSlot() const
{
    const DTextLibraryTable* table = GetTable();
    return table ? DSetupMultiLanguage::GetLanguageSlot(table) : -1;
}

CString CMultiLangNode::GetLabel() const
{
    switch (m_kind) {
    case KIND_ROOT: {
        CString label = LoadResString(IDS_USER_LANGUAGE);
        CString address;
        if (DSetupMultiLanguage* ml = settings())
            ml->m_IO.GetText(address);
        if (!address.IsEmpty())
            label += " " + address;
        return label;
    }
    case KIND_LANGUAGE: {
        CString label;
        // The number also fixes the order: Relabel sorts the languages by label, and with
        // one-digit slots "(2) " comes before "(9) " whatever the names are.
        label.Format("(%d) ", GetSlot());
        CString name;
        if (project())
            project()->GetUserLanguageName(GetSlot(), name);
        return label + name;
    }
    case KIND_SYSTEM_LANGUAGE: {
        CString label = LoadResString(IDS_SYSTEM_LANGUAGE) + " :";
        int builtIn = 0;
        DSetupMultiLanguage* ml = settings();
        DTextLibraryTable* table = GetTable();
        // A value of 0 or more with builtIn left at 0 means a user-defined language. Otherwise
        // m_text is shown, which is empty when CreateChildren found no name.
        if (ml && table && ml->GetSystemLanguage(table, builtIn) >= 0 && !builtIn)
            label += LoadResString(IDS_USER_DEFINED);
        else
            label += m_text;
        if (table && table->IsUnicode()) {
            DSetupMultiLanguage::FontField* font = ml ? ml->GetFontField(table) : nullptr;
            label += " (" + LoadResString(IDS_GRDIG_FONT_SIZE) + " " + (font ? font->GetString() : CString()) + ")";
        }
        return label;
    }
    case KIND_CHARACTER_SET:
        return LoadResString(IDS_CHARACTER_SET) + " :" + m_text;
    default:
        return CString();
    }
}

int CMultiLangNode::GetImage() const
{
    switch (m_kind) {
    case KIND_ROOT:
        return CMultilangTreeCtrl::IMAGE_ROOT;
    case KIND_LANGUAGE:
        return CMultilangTreeCtrl::IMAGE_LANGUAGE;
    case KIND_SYSTEM_LANGUAGE:
        return CMultilangTreeCtrl::IMAGE_SYSTEM_LANGUAGE;
    default:
        return CMultilangTreeCtrl::IMAGE_CHARACTER_SET;
    }
}

// Adds node objects alone; they have no tree items until the next Relabel. Other kinds of node, or
// a missing tool or table, add nothing.
void CMultiLangNode::CreateChildren()
{
    CLangTool* tool = multiLangTool(project());
    if (m_kind != KIND_LANGUAGE || !tool || !m_table)
        return;
    m_tree->AddNode(KIND_CHARACTER_SET, this, nullptr, tool->GetCharacterSetDisplayText(m_table));
    // A built-in system language by its name in the country settings'
    // list; a user-defined one is named by its label.
    CString systemName;
    int builtIn = 0;
    if (DSetupMultiLanguage* ml = settings()) {
        const int value = ml->GetSystemLanguage(m_table, builtIn);
        if (builtIn && value >= 0) {
            // The tool's menu builder runs against a collector instead of a real menu, so the
            // label shows the same text as the menu entry. A value of 2 takes the third name; one
            // past the end leaves the name empty.
            MultiLangBuiltInNames list;
            int unicode = 0;
            tool->BuildSystemLanguageMenu(m_table, list, unicode);
            if (size_t(value) < list.names.size())
                systemName = list.names[size_t(value)];
        }
    }
    m_tree->AddNode(KIND_SYSTEM_LANGUAGE, this, nullptr, systemName);
}

void CMultiLangNode::BuildMenu(CMenu& menu)
{
    DProject* p = project();
    CLangTool* tool = multiLangTool(p);
    DTextLibraryTable* table = GetTable();
    // Without a project the count is set to the maximum, which keeps the new-language entry out.
    const int languages = p ? p->GetLanguageCount() : CMultilangTreeCtrl::kMaxLanguages;
    const CString deleteLanguage = LoadResString(IDS_MULTILANG_DELETE) + LoadResString(IDS_MULTILANG_LANGUAGE);

    if ((m_kind == KIND_ROOT || m_kind == KIND_LANGUAGE) && languages < CMultilangTreeCtrl::kMaxLanguages)
        menu.AppendMenu(MF_STRING, CMultilangTreeCtrl::CMD_NEW_LANGUAGE, LoadResString(IDS_MULTILANG_NEW_LANGUAGE));

    // The system-language menu: the built-in languages, "User defined",
    // the font sizes of a Unicode language and the deletion of the
    // language's own user-defined system language.
    auto systemMenu = [&](LanguageMenu& into) {
        int unicode = 0;
        tool->BuildSystemLanguageMenu(table, into, unicode);
        if (unicode)
            if (LanguageMenu* sizes = into.AppendPopup(LoadResString(IDS_GRDIG_FONT_SIZE), false))
                tool->BuildFontMenu(*sizes, table);
        if (p->GetSystemLanguageTable(GetSlot()))
            into.AppendItem(CMultilangTreeCtrl::CMD_DELETE_SYSTEM_LANGUAGE, deleteLanguage, false, false);
    };
    // A tool implies a project, because multiLangTool returns null without one; systemMenu relies
    // on this when it uses p unchecked.
    if (tool && table) {
        LanguagePopupMenu items(&menu);
        if (m_kind == KIND_LANGUAGE) {
            if (LanguageMenu* sets = items.AppendPopup(LoadResString(IDS_CHARACTER_SET), false))
                tool->BuildCharacterSetMenu(table, *sets);
            if (LanguageMenu* system = items.AppendPopup(LoadResString(IDS_SYSTEM_LANGUAGE), false))
                systemMenu(*system);
        } else if (m_kind == KIND_CHARACTER_SET) {
            tool->BuildCharacterSetMenu(table, items);
            menu.AppendMenu(MF_SEPARATOR);
        } else if (m_kind == KIND_SYSTEM_LANGUAGE) {
            systemMenu(items);
            menu.AppendMenu(MF_SEPARATOR);
        }
    }
    if (m_kind == KIND_LANGUAGE && table)
        menu.AppendMenu(MF_STRING, CMultilangTreeCtrl::CMD_DELETE_LANGUAGE, deleteLanguage);
    if (m_kind == KIND_LANGUAGE)
        menu.AppendMenu(MF_STRING, CMultilangTreeCtrl::CMD_RENAME, LoadResString(IDS_RENAME));
    menu.AppendMenu(MF_STRING, CMultilangTreeCtrl::CMD_PROPERTIES, LoadResString(IDS_MULTILANG_PROPERTIES));
    menu.SetDefaultItem(CMultilangTreeCtrl::CMD_PROPERTIES);
}

// Checks the name, stores it and then refreshes what shows it. It returns 0 with nothing changed
// for another kind of node, an empty or unchanged name, one that is too long or one that another
// slot uses; the last two also show a message.
int CMultiLangNode::Rename(CString name)
{
    DProject* p = project();
    DTextLibraryTable* table = GetTable();
    if (m_kind != KIND_LANGUAGE || !p || !table)
        return 0;
    // Trimmed before the checks, so blanks at the ends neither count toward the length nor make a
    // used name look new.
    name.Trim();
    // The longest name is the one a new language may have.
    const int longest = DTextLibraryTextLang::TextField().GetMaxLength();
    if (longest > 0 && name.GetLength() > longest) {
        AfxMessageBox(LoadResString(IDS_NAME_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CString current;
    p->GetUserLanguageName(GetSlot(), current);
    if (name.IsEmpty() || name == current)
        return 0;
    for (int slot = 0; slot < CMultilangTreeCtrl::kMaxLanguages; ++slot) {
        CString other;
        if (slot != GetSlot() && p->GetUserLanguageName(slot, other) && other == name) {
            AfxMessageBox(LoadResString(IDS_NAME_ALREADY_USED), MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // The label edit was filled with the name: the letters the user left
    // keep their bytes.
    const CString oem =
        OemTextFromControl(name, m_tree ? m_tree->GetEditControl() : nullptr, table->m_Descr.GetString());
    table->m_Descr.SetText(oem);
    // The language's own user-defined system language is named like it.
    int builtIn = 0;
    DSetupMultiLanguage* ml = settings();
    if (ml && ml->GetSystemLanguage(table, builtIn) == GetSlot() && !builtIn)
        if (DTextLibraryTable* system = p->GetSystemLanguageTable(GetSlot()))
            system->m_Descr.SetText(oem);
    if (CLangChange* change = p->GetLangChange())
        change->Set(CLangChange::LANGUAGES);
    // A new name is a change of the project that a save must keep.
    p->SetModified(1);
    SetDocModified(1);
    // Relabel and not Fill: this runs inside the end of a label edit, so the edited item and its
    // node must stay.
    m_tree->Relabel();
    GetShellServices().ResetLanguageCombo();
    return 1;
}

// ===== the tree

CMultilangTreeCtrl::CMultilangTreeCtrl(DProject* project) : m_project(project) {}

// The shell's language menu is rebuilt once, when the tree goes away. Until then a rename or a
// deletion resets only the language combo.
CMultilangTreeCtrl::~CMultilangTreeCtrl()
{
    if (m_bubble.IsCreated())
        m_bubble.DestroyWindow();
    m_nodes.clear();
    GetShellServices().RebuildLanguageMenu();
}

// Needs the control's window, so OnInitDialog attaches the tree first. The painter is registered
// before the image list is created, because the list is made from that same bitmap id.
void CMultilangTreeCtrl::Init()
{
    m_bubble.Create();
    RegisterBitmapResource(IDB_IMAGES, 16 * 4, 16, paintMultiLangImages);
    if (m_images.GetImageCount() == 0)
        m_images.Create(IDB_IMAGES, 16, 10, kMultiLangMask);
    SetImageList(&m_images, TVSIL_NORMAL);
    Fill();
}

// The tree owns the node, and the returned pointer holds until RemoveNode or Fill. Growth of the
// vector moves only the smart pointers, so the parent links in other nodes stay valid.
CMultiLangNode* CMultilangTreeCtrl::AddNode(int kind, CMultiLangNode* parent, DTextLibraryTable* table,
                                            const CString& text)
{
    m_nodes.push_back(std::make_unique<CMultiLangNode>(this, kind, parent, table, text));
    return m_nodes.back().get();
}

void CMultilangTreeCtrl::Fill()
{
    hideTip();
    // Everything that refers to old items or nodes is reset first, and the items go before the
    // nodes their data points to. The selection is lost; callers restore it if they need it.
    m_select = nullptr;
    DeleteAllItems();
    m_nodes.clear();
    // The root has to be the first node, since GetRoot returns the front of m_nodes.
    CMultiLangNode* root = AddNode(CMultiLangNode::KIND_ROOT, nullptr, nullptr, CString());
    if (m_project)
        for (int slot = 0; slot < kMaxLanguages; ++slot)
            if (DTextLibraryTable* table = m_project->GetUserLanguageTable(slot))
                AddNode(CMultiLangNode::KIND_LANGUAGE, root, table, CString())->CreateChildren();
    Relabel();
    Expand(true, root->GetItem(), false);
}

// One pass serves old and new nodes: those with an item are refreshed, the others get one inserted
// below their parent's. That works because a parent stands before its children in m_nodes, so its
// item exists when a child asks for it.
void CMultilangTreeCtrl::Relabel()
{
    for (const auto& node : m_nodes) {
        const int image = node->GetImage();
        if (node->GetItem()) {
            SetItemText(node->GetItem(), node->GetLabel());
            SetItemImage(node->GetItem(), image, image);
            continue;
        }
        HTREEITEM parent = node->GetParent() ? node->GetParent()->GetItem() : TVI_ROOT;
        HTREEITEM item = InsertItem(node->GetLabel(), image, image, parent ? parent : TVI_ROOT, TVI_LAST);
        node->SetItem(item);
        SetItemData(item, reinterpret_cast<std::uintptr_t>(node.get()));
    }
    // The selection that rebuildLanguage asked for is made once and then cleared, so a later
    // Relabel leaves the user's choice alone.
    if (m_select) {
        SelectItem(m_select->GetItem());
        m_select = nullptr;
    }
    // This sorts the languages, the root's direct children. Below a language the insertion order
    // stays, with the character set before the system language.
    if (CMultiLangNode* root = GetRoot())
        SortChildren(root->GetItem());
}

// The call for the first child runs with siblings set and so walks that whole level, which repeats
// downward until an item has no child.
void CMultilangTreeCtrl::Expand(bool expand, HTREEITEM item, bool siblings)
{
    for (; item; item = siblings ? GetNextSiblingItem(item) : nullptr) {
        CTreeCtrl::Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
        Expand(expand, GetChildItem(item), true);
    }
}

// The stored pointer is only compared, not followed, until a node in m_nodes matches it. An item
// whose data names no owned node gives null.
CMultiLangNode* CMultilangTreeCtrl::NodeOf(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    auto* node = reinterpret_cast<CMultiLangNode*>(GetItemData(item));
    for (const auto& own : m_nodes)
        if (own.get() == node)
            return node;
    return nullptr;
}

CMultiLangNode* CMultilangTreeCtrl::FindLanguage(int slot) const
{
    for (const auto& node : m_nodes)
        if (node->GetKind() == CMultiLangNode::KIND_LANGUAGE && node->GetSlot() == slot)
            return node.get();
    return nullptr;
}

void CMultilangTreeCtrl::RemoveChildren(CMultiLangNode* node)
{
    // Collected first, because RemoveNode erases from m_nodes and would invalidate a loop running
    // over it.
    std::vector<CMultiLangNode*> children;
    for (const auto& own : m_nodes)
        if (own->GetParent() == node)
            children.push_back(own.get());
    for (CMultiLangNode* child : children)
        RemoveNode(child);
}

// Children go first, while their own items still exist: deleting a tree item also deletes the
// items below it. The node is destroyed by the erase, so the caller's pointer is dead on return.
void CMultilangTreeCtrl::RemoveNode(CMultiLangNode* node)
{
    if (!node)
        return;
    RemoveChildren(node);
    if (node->GetItem())
        DeleteItem(node->GetItem());
    if (m_select == node)
        m_select = nullptr;
    std::erase_if(m_nodes, [node](const std::unique_ptr<CMultiLangNode>& own) { return own.get() == node; });
}

// The children are replaced, not just relabelled, because their texts were fixed when they were
// created. The language node itself stays, so the caller's pointer remains valid.
void CMultilangTreeCtrl::rebuildLanguage(CMultiLangNode* language)
{
    if (!language)
        return;
    // Asked before the children go. It is true for the language as well as for its children, and
    // the selection then ends on the language.
    const bool selectedBelow = GetSelectedNode() && GetSelectedNode()->GetLanguageNode() == language;
    RemoveChildren(language);
    language->CreateChildren();
    if (selectedBelow)
        m_select = language;
    Relabel();
    Expand(true, language->GetItem(), false);
}

// ---- the context menu

void CMultilangTreeCtrl::OpenContextMenu()
{
    HTREEITEM selected = GetSelectedItem();
    CMultiLangNode* node = NodeOf(selected);
    if (!node)
        return;
    hideTip();
    CMenu menu;
    menu.CreatePopupMenu();
    node->BuildMenu(menu);
    CRect rect;
    GetItemRect(selected, &rect, TRUE);
    CPoint at(rect.left, rect.bottom);
    ClientToScreen(at);
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

BOOL CMultilangTreeCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    switch (header->code) {
    case NM_RCLICK:
        if (HTREEITEM hit = HitTest(reinterpret_cast<NMTREEVIEW*>(header)->ptDrag)) {
            // Selected first, because both the menu and OnCommand work on the selected item.
            SelectItem(hit);
            OpenContextMenu();
        }
        *result = 1;
        return TRUE;
    // The nonzero result keeps the control from also expanding or collapsing the item.
    case NM_DBLCLK:
        if (!m_editing)
            OnRename();
        *result = 1;
        return TRUE;
    case TVN_BEGINLABELEDIT: {
        // Only a language takes a new name; the edit starts with its name.
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        CMultiLangNode* node = NodeOf(info->item.hItem);
        CString name;
        if (!node || node->GetKind() != CMultiLangNode::KIND_LANGUAGE || !m_project ||
            !m_project->GetUserLanguageName(node->GetSlot(), name)) {
            *result = 1;
            return TRUE;
        }
        hideTip();
        // The control fills the edit with the whole label, such as "(2) " and the name; the number
        // must not become part of the name.
        if (CEdit* edit = GetEditControl()) {
            edit->SetWindowText(name);
            edit->SetSel(0, -1);
            // The name is kept in the OEM code page.
            SetEightBitText(edit, true, true);
        }
        // While set, this holds back the tip, a second edit and the dialog's OK.
        m_editing = true;
        *result = 0;
        return TRUE;
    }
    case TVN_ENDLABELEDIT: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        m_editing = false;
        // The text is null when the edit was cancelled. The result 0 keeps the control from taking
        // the bare name as the item's text; Rename has already set the full label, with the slot
        // number, through Relabel.
        if (info->item.pszText)
            if (CMultiLangNode* node = NodeOf(info->item.hItem))
                node->Rename(info->item.pszText);
        *result = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CMultilangTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case kMultiLangVkReturn:
        // Alt+Enter opens the properties; plain Enter is the dialog's OK,
        // which does the same.
        if (GetKeyState(VK_MENU) < 0) {
            DiscardCurrentKey();
            OnProperties();
            return;
        }
        break;
    // The handlers test the selection and the limits themselves, so a key needs no checks here.
    case kMultiLangVkInsert:
        OnNewLanguage();
        return;
    case kMultiLangVkDelete:
        OnDeleteLanguage();
        return;
    case kMultiLangVkF2:
        OnRename();
        return;
    case kMultiLangVkApps:
        OpenContextMenu();
        return;
    case kMultiLangVkF10:
        if (GetKeyState(VK_SHIFT) < 0) {
            OpenContextMenu();
            return;
        }
        break;
    default:
        break;
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

BOOL CMultilangTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = UINT(wParam & 0xFFFF);
    CMultiLangNode* node = GetSelectedNode();
    CMultiLangNode* language = node ? node->GetLanguageNode() : nullptr;
    DTextLibraryTable* table = language ? language->GetTable() : nullptr;
    CLangTool* tool = multiLangTool(m_project);
    switch (id) {
    case CMD_PROPERTIES:
        OnProperties();
        return TRUE;
    case CMD_NEW_LANGUAGE:
        OnNewLanguage();
        return TRUE;
    case CMD_DELETE_LANGUAGE:
        OnDeleteLanguage();
        return TRUE;
    case CMD_DELETE_SYSTEM_LANGUAGE:
        OnDeleteSystemLanguage();
        return TRUE;
    case CMD_RENAME:
        OnRename();
        return TRUE;
    default:
        break;
    }
    // The commands below change one language. The root has no language node and so no table, and
    // its remaining commands go to the base class.
    if (!tool || !table)
        return CTreeCtrl::OnCommand(wParam, lParam);
    if ((id >= CMD_CHARACTER_SET_FIRST && id <= CMD_CHARACTER_SET_LAST) ||
        (id >= CMD_UNICODE_FIRST && id <= CMD_UNICODE_LAST)) {
        tool->OnCharacterSetCommand(id, table);
        rebuildLanguage(language);
        return TRUE;
    }
    if (id >= CMD_SYSTEM_LANGUAGE_FIRST && id <= CMD_SYSTEM_LANGUAGE_LAST) {
        tool->OnLanguageCommand(id, table);
        rebuildLanguage(language);
        return TRUE;
    }
    if (id == CMD_USER_DEFINED) {
        // A missing system language is asked for first; nothing changes
        // when the user does not make it.
        tool->OnUserDefinedSystemLanguage(table);
        rebuildLanguage(language);
        return TRUE;
    }
    if (id >= CMD_FONT_SIZE_FIRST && id <= CMD_FONT_SIZE_LAST) {
        tool->OnFontCommand(id, table);
        // No rebuild is needed, since GetLabel reads the font size from the settings each time.
        Relabel();
        return TRUE;
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void CMultilangTreeCtrl::OnProperties()
{
    hideTip();
    MultiLangSheet sheet(m_project, false, GetParent());
    sheet.DoModal();
    // The sheet's result is not tested; the labels are read again however it was closed.
    Relabel();
}

void CMultilangTreeCtrl::OnNewLanguage()
{
    CMultiLangNode* node = GetSelectedNode();
    // BuildMenu has the same conditions, but the Insert key comes here without a menu.
    if (!node || !m_project || m_project->GetLanguageCount() >= kMaxLanguages ||
        (node->GetKind() != CMultiLangNode::KIND_ROOT && node->GetKind() != CMultiLangNode::KIND_LANGUAGE))
        return;
    hideTip();
    // Copied as plain values, since Fill destroys the nodes and leaves this pointer dead.
    const int kind = node->GetKind();
    const int slot = node->GetSlot();
    if (!RunNewLanguageWizard(m_project, GetParent()))
        return;
    Fill();
    CMultiLangNode* again = kind == CMultiLangNode::KIND_ROOT ? GetRoot() : FindLanguage(slot);
    if (again) {
        SelectItem(again->GetItem());
        Expand(true, again->GetItem(), false);
    }
}

bool CMultilangTreeCtrl::askDelete()
{
    // No is the default button, so a stray Enter deletes nothing.
    return AfxMessageBox(LoadResString(IDS_MULTILANG_DELETE_QUESTION), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) ==
           IDYES;
}

void CMultilangTreeCtrl::deleteSystemLanguage(CMultiLangNode* language)
{
    const int slot = language->GetSlot();
    if (m_project->GetSystemLanguageTable(slot))
        m_project->DeleteSystemLanguage(slot);
    // Runs the command of the first system language entry, even when the slot had no table of its
    // own to delete. Callers must have checked the project and the language's table.
    if (CLangTool* tool = multiLangTool(m_project))
        tool->OnLanguageCommand(CMD_SYSTEM_LANGUAGE_FIRST, language->GetTable());
}

// Also works from a child: with a character set selected, its whole language is deleted. The
// system language goes first, because deleteSystemLanguage still needs the language's table and
// slot.
void CMultilangTreeCtrl::OnDeleteLanguage()
{
    CMultiLangNode* node = GetSelectedNode();
    CMultiLangNode* language = node ? node->GetLanguageNode() : nullptr;
    if (!language || !language->GetTable() || !m_project || !askDelete())
        return;
    hideTip();
    const int slot = language->GetSlot();
    deleteSystemLanguage(language);
    m_project->DeleteUserLanguage(slot);
    SetDocModified(1);
    GetShellServices().ResetLanguageCombo();
    RemoveNode(language);
    Relabel();
}

void CMultilangTreeCtrl::OnDeleteSystemLanguage()
{
    CMultiLangNode* node = GetSelectedNode();
    CMultiLangNode* language = node ? node->GetLanguageNode() : nullptr;
    if (!language || !language->GetTable() || !m_project || !m_project->GetSystemLanguageTable(language->GetSlot()) ||
        !askDelete())
        return;
    deleteSystemLanguage(language);
    SetDocModified(1);
    rebuildLanguage(language);
}

void CMultilangTreeCtrl::OnRename()
{
    if (m_editing)
        return;
    // No test of the kind is needed: the control asks through TVN_BEGINLABELEDIT, which refuses
    // nodes that are not languages.
    if (HTREEITEM selected = GetSelectedItem())
        EditLabel(selected);
}

// ---- the tip

void CMultilangTreeCtrl::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    UpdateToolTip(point);
}

void CMultilangTreeCtrl::hideTip()
{
    // Forgetting the item as well lets the next mouse move over it show the tip again.
    m_bubble.Hide();
    m_tipText.Empty();
    m_tipItem = nullptr;
}

void CMultilangTreeCtrl::UpdateToolTip(CPoint point)
{
    CMainFrame* frame = GetMainFrame();
    CWnd* active = GetActiveWindow();
    CWnd* dialog = GetParent();
    const bool wanted = frame && frame->m_ShowToolTips && active && !m_editing && (active == dialog || active == this);
    UINT where = 0;
    HTREEITEM item = wanted ? HitTest(point, &where) : nullptr;
    if (!(where & TVHT_ONITEM))
        item = nullptr;
    // Moves within one item leave the bubble where it first appeared.
    if (item == m_tipItem)
        return;
    hideTip();
    if (!item)
        return;
    m_tipItem = item;
    m_tipText = LoadResString(IDS_MULTILANG_EDIT_TIP);
    CPoint at = point;
    ClientToScreen(at);
    m_bubble.SetOwner(dialog ? dialog : GetOwner());
    // Half a cursor height below the pointer: 16 pixels for a cursor 32 high.
    m_bubble.Show(at.x, at.y + GetSystemMetrics(SM_CYCURSOR) / 2, m_tipText, 0);
}

// ===== the dialog

CMultiLangSetup::CMultiLangSetup(DProject* project, CWnd* parent) : CDialog(IDD, parent), m_tree(project) {}

BOOL CMultiLangSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.Init();
    m_tree.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog move it to its first control.
    return FALSE;
}

void CMultiLangSetup::OnOK()
{
    // Enter pressed during a label edit can arrive here as OK and must not open the properties.
    // CDialog::OnOK is not called, because it would end the dialog.
    if (!m_tree.IsEditingLabel())
        m_tree.OnProperties();
}

void CMultiLangSetup::OnCancel()
{
    m_tree.GetBubble().Hide();
    CDialog::OnCancel();
}

// The result of DoModal is not used: changes reach the project as they are made, and Cancel takes
// none back. Leaving the function destroys the tree, whose destructor rebuilds the shell's
// language menu.
void RunMultiLangSetup(DProject* project, CWnd* parent)
{
    CMultiLangSetup dialog(project, parent);
    dialog.DoModal();
}
