/*
 * Edits the recipe signals of the system settings and the list of recipe directories. The three
 * signal groups work on m_copy, a copy of the live system signals, while directories exist as tree
 * items whose data is their index in m_Directory; Apply writes both back. Buttons, tree keys and
 * mouse clicks lead to the same add, rename, delete and clipboard methods, and a change to the
 * tree marks the dialog dirty. Index 0 is the default directory, which can be renamed but which
 * the delete paths leave out.
 */
#include "ui/setup/CDiaRecipe.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DSetupRecipeSignals.h"
#include "project/Globals.h"
#include "strings/netsetup.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CRecipeEdit, CVOXEditOem)
IMPLEMENT_DYNAMIC(CDiaRecipeDirectory, CDialog)
IMPLEMENT_DYNAMIC(CRecipeDirectoryTree, CTreeCtrl)
IMPLEMENT_DYNAMIC(CDiaRecipe, CDiaGeneral)

namespace {

constexpr int kRecipeLastIndex = DSetupRecipeSignals::kDirectories - 1;
constexpr UINT kRecipeKeyDelete = 0x2E;
constexpr int kRecipeImageDirectory = 0;
constexpr int kRecipeImageDefault = 1;

bool RecipeNameChar(unsigned char c)
{
    // Plain ASCII ranges, so accented letters are refused; typing and the clipboard reader share
    // this rule.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

class RecipeNameFilter : public CharFilter {
public:
    // Code 8 is the backspace, which has to pass or typed characters could not be removed.
    int OnChar(unsigned char c) override { return RecipeNameChar(c) || c == 8 ? c : kDropSilently; }
    // A paste brings nothing.
    CString Clean(const CString&) override { return CString(); }
};

// Two 16-pixel folders on green: a plain directory and the default one
// with a dark mark.
void RecipePaintImages(CDC& dc, int width, int height)
{
    // The same green is given as the mask colour when the image list is created; change both
    // together.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(0, 255, 0));
    for (int image = 0; image < 2; ++image) {
        const int x = image * 16;
        dc.FillSolidRect(CRect(x + 1, 3, x + 7, 5), RGB(200, 160, 0));
        dc.FillSolidRect(CRect(x + 1, 5, x + 15, 14), RGB(240, 200, 40));
        dc.FillSolidRect(CRect(x + 1, 13, x + 15, 14), RGB(150, 110, 0));
        if (image == kRecipeImageDefault)
            dc.FillSolidRect(CRect(x + 6, 7, x + 11, 12), RGB(0, 0, 128));
    }
}

void RecipeEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    // Ids without a control in the dialog are skipped.
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

// ===== the name edit

void CRecipeEdit::PreSubclassWindow()
{
    CVOXEditOem::PreSubclassWindow();
    // Installed as part of subclassing, so the filter is in place before the user can type.
    SetCharFilter(this, std::make_shared<RecipeNameFilter>());
}

// ===== one directory name

CDiaRecipeDirectory::CDiaRecipeDirectory(const CString& name, CWnd* parent) : CDialog(IDD, parent), m_name(name) {}

BOOL CDiaRecipeDirectory::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The edit has to be attached first; the length limit, the text and the OK state all go
    // through m_edit.
    m_edit.SubclassDlgItem(IDC_NAME, this);
    m_edit.LimitText(kNameLength);
    m_edit.SetWindowText(m_name);
    enableOk();
    return result;
}

BOOL CDiaRecipeDirectory::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    // Commands can arrive before OnInitDialog has attached the edit, when there is no text to read
    // yet.
    if (m_edit.IsWindow())
        enableOk();
    return handled;
}

void CDiaRecipeDirectory::enableOk() { RecipeEnable(this, {IDOK}, !m_edit.GetWindowText().IsEmpty()); }

void CDiaRecipeDirectory::OnOK()
{
    m_edit.GetText(m_name);
    // Keeps the dialog open on an empty name, in addition to the disabled OK button.
    if (m_name.IsEmpty())
        return;
    CDialog::OnOK();
}

// ===== the tree's keys

void CRecipeDirectoryTree::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_dialog) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        HTREEITEM selected = GetSelectedItem();
        // Item data 0 marks the default directory, which the key must not delete. The root passes
        // this test if its data is not 0, but DeleteDirectory turns it away.
        if (!control && key == kRecipeKeyDelete && selected && GetItemData(selected) != 0)
            m_dialog->DeleteDirectory(selected);
        if (control && (key == 'X' || key == 'C' || key == 'V')) {
            if (key == 'X')
                m_dialog->CutSelected();
            else if (key == 'C')
                m_dialog->CopySelected();
            else
                m_dialog->PasteDirectory();
            // The clipboard keys end here and do not reach the tree's own key handling.
            return;
        }
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

// ===== the recipe settings

CDiaRecipe::CDiaRecipe(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // The bitmap must be registered before the image list asks for it by id.
    RegisterBitmapResource(IDB_DIRECTORIES, 32, 16, RecipePaintImages);
    m_images.Create(IDB_DIRECTORIES, 16, 2, RGB(0, 255, 0));
    // Editing a copy means that Cancel needs no undo: the live signals change in Apply.
    if (DSetupSystemSignals* live = GetSetupSystemSignals())
        m_copy.CopyFrom(live);
    CCmdTarget::OnCommand(IDC_ENABLE, [this] {
        UpdateDirectoryButtons();
        SetDirty(1);
    });
    CCmdTarget::OnCommand(IDC_ADD, [this] { onAdd(); });
    CCmdTarget::OnCommand(IDC_EDIT, [this] { EditDirectory(m_tree.GetSelectedItem()); });
    CCmdTarget::OnCommand(IDC_DELETE, [this] { DeleteDirectory(m_tree.GetSelectedItem()); });
}

CDiaRecipe::~CDiaRecipe() = default;

// The smaller of the terminal's limit and the size of m_Directory. Without recipe settings it is
// 0, which also keeps Add disabled.
int CDiaRecipe::maxDirectories()
{
    DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    return recipes ? std::min(recipes->GetMaxDirectories(), int(DSetupRecipeSignals::kDirectories)) : 0;
}

HTREEITEM CDiaRecipe::root() { return m_tree.GetRootItem(); }

void CDiaRecipe::InitControls()
{
    CDiaGeneral::InitControls();
    const UINT ids[3][4] = {{IDC_CTRL_LABEL, IDC_CTRL_EDIT, IDC_CTRL_BUTTON, IDC_CTRL_NAME},
                            {IDC_RECIPE_LABEL, IDC_RECIPE_EDIT, IDC_RECIPE_BUTTON, IDC_RECIPE_NAME},
                            {IDC_DIR_LABEL, IDC_DIR_EDIT, IDC_DIR_BUTTON, IDC_DIR_NAME}};
    // Same order as the rows of ids above. UpdateDirectoryButtons relies on index 2 being the
    // current directory.
    DIOValue* values[3] = {&m_copy.m_IORecipeCtrl, &m_copy.m_IOCurrentRecipe, &m_copy.m_IOCurrentRecipeDiretory};
    for (int i = 0; i < 3; ++i) {
        m_ioEdits[i].SubclassDlgItem(ids[i][1], this);
        m_ioButtons[i].SubclassDlgItem(ids[i][2], this);
        // The groups get pointers into m_copy, so what they store stays in the copy until Apply.
        m_io[i].Init(GetDlgItem(int(ids[i][0])), &m_ioEdits[i], &m_ioButtons[i], nullptr, nullptr,
                     GetDlgItem(int(ids[i][3])), values[i]);
    }
    DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    RecipeEnable(this, {IDC_ENABLE}, recipes && recipes->m_EnableDirectories.IsSupportedByTerminal());
    CheckDlgButton(IDC_ENABLE, recipes && recipes->m_EnableDirectories.GetValue() ? BST_CHECKED : BST_UNCHECKED);
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetOwnerDialog(this);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    FillDirectoryTree();
    // Filling the controls is no change by the user, so the mark is cleared last.
    SetDirty(0);
}

void CDiaRecipe::FillDirectoryTree()
{
    m_tree.DeleteAllItems();
    HTREEITEM top =
        m_tree.InsertItem(LoadResString(IDS_RECIPE_DIRECTORIES), kRecipeImageDirectory, kRecipeImageDirectory);
    // A value of its own lets the root be told from the directories, whose data is an index.
    m_tree.SetItemData(top, kRootData);
    if (DSetupRecipeSignals* recipes = GetSetupRecipeSignals())
        for (int i = 0; i < maxDirectories(); ++i) {
            const CString& name = recipes->m_Directory[i].GetText();
            // Unused entries are empty and get no item, so the indexes in the tree may have gaps.
            if (name.IsEmpty())
                continue;
            const int image = i == 0 ? kRecipeImageDefault : kRecipeImageDirectory;
            // The index travels with the item because sorting by name separates an item's position
            // from its entry in m_Directory.
            m_tree.SetItemData(m_tree.InsertItem(name, image, image, top), std::uintptr_t(i));
        }
    m_tree.Expand(top, TVE_EXPAND);
    m_tree.SortChildren(top);
    UpdateDirectoryButtons();
}

int CDiaRecipe::CountDirectories()
{
    int count = 0;
    // Counts the children of the root, the default directory included and the root itself not.
    for (HTREEITEM child = m_tree.GetChildItem(root()); child; child = m_tree.GetNextSiblingItem(child))
        ++count;
    return count;
}

void CDiaRecipe::UpdateDirectoryButtons()
{
    const bool enabled = IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED;
    RecipeEnable(this, {IDC_TREE}, enabled);
    // The current-directory signal has a use only while directories are enabled.
    m_io[2].Enable(enabled ? 1 : 0);
    HTREEITEM selected = m_tree.GetSelectedItem();
    const bool directory = selected && selected != root();
    RecipeEnable(this, {IDC_ADD}, enabled && CountDirectories() < maxDirectories());
    RecipeEnable(this, {IDC_EDIT}, enabled && directory);
    // Item data 0 is the default directory: it can be edited but not deleted.
    RecipeEnable(this, {IDC_DELETE}, enabled && directory && m_tree.GetItemData(selected) != 0);
}

bool CDiaRecipe::DirectoryExists(const CString& name)
{
    // Case is ignored, so "Mix" and "MIX" count as the same directory.
    for (HTREEITEM child = m_tree.GetChildItem(root()); child; child = m_tree.GetNextSiblingItem(child))
        if (m_tree.GetItemText(child).CompareNoCase(name) == 0)
            return true;
    return false;
}

bool CDiaRecipe::AddDirectory(const CString& name)
{
    if (DirectoryExists(name)) {
        AfxMessageBox(LoadResString(IDS_DIRECTORY_EXISTS).c_str(), MB_OK);
        return false;
    }
    // Finds the lowest free index, starting at 1 because 0 is kept for the default directory. With
    // 0, 1 and 3 in use, 1 is taken and 2 is free, so the new directory gets 2.
    int index = 1;
    for (bool taken = true; taken; ++index) {
        taken = false;
        for (HTREEITEM child = m_tree.GetChildItem(root()); child && !taken; child = m_tree.GetNextSiblingItem(child))
            taken = int(m_tree.GetItemData(child)) == index;
        if (!taken)
            break;
    }
    // Without the default directory the lowest free index can lie past
    // what the terminal keeps.
    if (index > kRecipeLastIndex || index >= maxDirectories()) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    HTREEITEM item = m_tree.InsertItem(name, kRecipeImageDirectory, kRecipeImageDirectory, root());
    m_tree.SetItemData(item, std::uintptr_t(index));
    m_tree.SelectItem(item);
    // The item keeps its index while sorting moves it to its place by name.
    m_tree.SortChildren(root());
    UpdateDirectoryButtons();
    SetDirty(1);
    return true;
}

void CDiaRecipe::onAdd()
{
    CDiaRecipeDirectory ask;
    if (ask.DoModal() == IDOK && !ask.GetName().IsEmpty())
        AddDirectory(ask.GetName());
}

void CDiaRecipe::EditDirectory(HTREEITEM item)
{
    if (!item || item == root())
        return;
    CDiaRecipeDirectory ask(m_tree.GetItemText(item));
    if (ask.DoModal() != IDOK || ask.GetName().IsEmpty())
        return;
    // Only the text changes. The index stays, so a renamed default directory is still the default.
    m_tree.SetItemText(item, ask.GetName());
    m_tree.SortChildren(root());
    SetDirty(1);
}

void CDiaRecipe::DeleteDirectory(HTREEITEM item)
{
    // The last directory stays.
    if (!item || item == root() || CountDirectories() <= 1)
        return;
    // The index becomes free and AddDirectory may hand it out again.
    m_tree.DeleteItem(item);
    UpdateDirectoryButtons();
    SetDirty(1);
}

CString CDiaRecipe::ReadClipboardName()
{
    const std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
    std::string text(bytes.begin(), bytes.end());
    // Clipboard text may carry bytes after its terminating zero; without a zero the whole text is
    // kept.
    text = text.substr(0, text.find('\0'));
    const CString oem = AnsiToOem(text);
    std::string name;
    for (int i = 0; i < oem.GetLength() && int(name.size()) < kClipboardNameLength; ++i) {
        const auto c = static_cast<unsigned char>(oem[i]);
        // Stops at the first character that is not allowed instead of skipping it: "Mix-2" gives
        // "Mix", and a leading blank gives an empty name.
        if (!RecipeNameChar(c))
            break;
        name += char(c);
    }
    return CString(name.c_str());
}

void CDiaRecipe::CopyToClipboard(const CString& text) { SetClipboardText(text.c_str()); }

void CDiaRecipe::CopySelected()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected && selected != root())
        CopyToClipboard(m_tree.GetItemText(selected));
}

void CDiaRecipe::CutSelected()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected || selected == root())
        return;
    CopyToClipboard(m_tree.GetItemText(selected));
    // The default directory is copied but stays in the tree. DeleteDirectory likewise keeps the
    // last one.
    if (m_tree.GetItemData(selected) != 0)
        DeleteDirectory(selected);
}

void CDiaRecipe::PasteDirectory()
{
    // Leaves quietly when the tree is full, before AddDirectory could beep.
    if (CountDirectories() >= maxDirectories())
        return;
    const CString candidate = ReadClipboardName().Left(CDiaRecipeDirectory::kNameLength);
    if (candidate.IsEmpty())
        return;
    CString name = candidate;
    CString base = candidate;
    // Appends 1, 2 and so on until the name is new, shortening the base to make room. If
    // kNameLength were 8, a second "ABCDEFGH" would become "ABCDEFG1", the next "ABCDEFG2", and
    // number 10 would give "ABCDEF10".
    for (unsigned number = 1; DirectoryExists(name); ++number) {
        const CString digits = FormatString("%u", number).c_str();
        base = base.Left(std::min(base.GetLength(), CDiaRecipeDirectory::kNameLength - digits.GetLength()));
        name = base + digits;
    }
    AddDirectory(name);
}

BOOL CDiaRecipe::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Each group sees the command and picks out its own controls; the base class handles it
    // afterwards in any case.
    for (CIOControls& group : m_io)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaRecipe::editAt(CPoint point)
{
    HTREEITEM item = m_tree.HitTest(point);
    if (!item)
        return;
    // Selects the item under the pointer first, since a right click may fall on one that is not
    // selected. The root is selected but not edited.
    m_tree.SelectItem(item);
    if (item != root())
        EditDirectory(item);
}

BOOL CDiaRecipe::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && wParam == IDC_TREE) {
        const auto* tree = reinterpret_cast<NMTREEVIEW*>(lParam);
        if (header->code == TVN_SELCHANGED)
            UpdateDirectoryButtons();
        else if (header->code == NM_DBLCLK || header->code == NM_RCLICK)
            editAt(tree->ptDrag);
    }
    return CDiaGeneral::OnNotify(wParam, lParam, result);
}

int CDiaRecipe::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    for (CIOControls& group : m_io) {
        if (!group.GetValue() || !group.GetValue()->IsSupportedByTerminal())
            continue;
        // Takes the group's input into its value in m_copy before checking it. The first group
        // that fails ends the check.
        group.UpdateData(1);
        if (!group.ValidateWithFocus())
            return 0;
    }
    return 1;
}

void CDiaRecipe::Apply()
{
    CDiaGeneral::Apply();
    // Has to come before the copy to the live signals below, or the latest input would be missing
    // there.
    for (CIOControls& group : m_io)
        if (group.GetValue() && group.GetValue()->IsSupportedByTerminal())
            group.UpdateData(1);
    if (DSetupRecipeSignals* recipes = GetSetupRecipeSignals()) {
        recipes->m_EnableDirectories.SetValue(IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED ? 1 : 0);
        // Clears entries first so that deleted directories leave no name behind. If 1 was deleted
        // and 0 and 2 remain, 1 and 2 are emptied and then 0 and 2 written. Entry 0 is not
        // cleared, as it cannot be deleted here.
        for (int i = 1; i < DSetupRecipeSignals::kDirectories; ++i)
            recipes->m_Directory[i].SetText("");
        for (HTREEITEM child = m_tree.GetChildItem(root()); child; child = m_tree.GetNextSiblingItem(child)) {
            const auto index = m_tree.GetItemData(child);
            // Keeps item data that is no valid index from writing outside m_Directory.
            if (index < std::uintptr_t(DSetupRecipeSignals::kDirectories))
                recipes->m_Directory[index].SetText(m_tree.GetItemText(child));
        }
        recipes->SetModified(1);
    }
    if (DSetupSystemSignals* live = GetSetupSystemSignals()) {
        live->CopyFrom(&m_copy);
        live->SetModified(1);
    }
}

void CDiaRecipe::UpdateViews()
{
    // Hands the live signals to the views, so it shows the new values only after Apply has copied
    // them.
    if (DSetupSystemSignals* live = GetSetupSystemSignals())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

bool RunRecipeSettingsDialog()
{
    CDiaRecipe dialog;
    return dialog.DoModal() == IDOK;
}
