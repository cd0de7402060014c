/*
 * Edits colour schemes kept as files in one folder and puts their colours on the project's
 * objects. The working colours are in m_scheme, which is also the colour source of the field list;
 * LoadScheme replaces them, and OnSaveAs and OnOK write them out. The colour edit stands for the
 * selected fields: UpdateEditColor fills it from m_scheme and StoreEditColor writes it back.
 * Handlers that save, apply or refill the list call StoreEditColor first, so that m_scheme holds
 * the colour last edited.
 */
#include "ui/setup/CDiaColorScheme.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DocViews.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CLocale.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrGroup.h"
#include "strings/colorschemes.h"
#include "terminals/Terminal.h"
#include "ui/framework/CDiaNewFilename.h"
#include "ui/framework/ColorSchemeCombo.h"

#include <cerrno>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaColorScheme, CDiaGeneral)

namespace {

constexpr const char* kSchemeCaption = "Color scheme";
// Stands in the colour edit for a selection of differing colours. StoreEditColor skips it, so a
// mixed selection is not overwritten with one colour.
constexpr int kSchemeNoColor = 0xFFFF;

// One choice of the "show" combo. FillFields lists an entry when its own mask shares a bit with
// this one; -1 has every bit set, so it admits any entry with a mask other than 0.
struct SchemeShowItem {
    const char* text;
    int mask;
};
constexpr SchemeShowItem kSchemeShowItems[] = {
    {"All", -1},     {"Foreground", 1}, {"Background (objects)", 256}, {"Background (other)", 2}, {"Text", 4},
    {"Scale", 8},    {"Button", 16},    {"Plot, curve, fill", 32},     {"Hand, needle", 64},      {"Grid", 128},
    {"Other", 4096},
};

// The foreground colours of arcs, ellipses, lines and rectangles, which
// "Apply" leaves alone unless told to apply to all objects.
bool schemeIsShapeForeground(int entry) { return entry == 27 || entry == 43 || entry == 47 || entry == 50; }

// The plot entries are consecutive: 54 to 59.
constexpr int kSchemeFirstPlot = 54;
constexpr int kSchemePlots = 6;

int schemeMessage(const CString& text, unsigned type = MB_OK)
{
    return MessageBoxWithCaption(text.c_str(), kSchemeCaption, type);
}

// The scheme's extension: the last four characters of "*.clr".
CString schemeExtension()
{
    const CString pattern = LoadResString(IDS_COLOR_SCHEME_FILES);
    // "*.clr" gives ".clr", dot included, which is why PathOf adds none. A pattern shorter than
    // four characters falls back to the same extension.
    return pattern.GetLength() >= 4 ? pattern.Right(4) : CString(".clr");
}

// Tests by opening, so a file that exists but cannot be read counts as missing for the callers.
bool schemeCanRead(const CString& path)
{
    CFile file;
    return file.Open(path.c_str(), CFile::modeRead) != FALSE;
}

} // namespace

CDiaColorScheme::CDiaColorScheme(CWnd* parent) : CDiaGeneral(IDD, parent), m_editColor(0)
{
    CCmdTarget::OnNotify(IDC_FIELDS, LBN_SELCHANGE, [this] { UpdateEditColor(); });
    CCmdTarget::OnNotify(IDC_FIELDS, LBN_DBLCLK, [this] {
        if (m_edit.IsWindowEnabled())
            m_edit.Pick();
    });
    CCmdTarget::OnNotify(IDC_SHOW, CBN_SELCHANGE, [this] { OnShowChanged(); });
    CCmdTarget::OnNotify(IDC_SCHEME, CBN_DROPDOWN, [this] { OnSchemeDropDown(); });
    CCmdTarget::OnNotify(IDC_SCHEME, CBN_SELCHANGE, [this] { OnSchemeChanged(); });
    CCmdTarget::OnCommand(IDC_SAVE_AS, [this] { OnSaveAs(); });
    CCmdTarget::OnCommand(IDC_DELETE, [this] { OnDelete(); });
    CCmdTarget::OnCommand(IDC_APPLY, [this] { OnApplyToAll(); });
}

bool CDiaColorScheme::IsCurrentDefault(const CString& name) const
{
    return name.CompareNoCase(LoadResString(IDS_CURRENT_DEFAULT_SCHEME).c_str()) == 0;
}

// Does not look at m_folderUsable; callers test that first, since without it m_folder is not set
// from a valid folder.
CString CDiaColorScheme::PathOf(const CString& name) const { return m_folder + "/" + name + schemeExtension(); }

void CDiaColorScheme::EnableDelete(bool on)
{
    if (CWnd* button = GetDlgItem(IDC_DELETE))
        button->EnableWindow(on);
}

BOOL CDiaColorScheme::OnInitDialog()
{
    // The members must be attached to their windows before InitControls fills them, hence ahead of
    // the base class's start-up.
    m_schemeCombo.SubclassDlgItem(IDC_SCHEME, this);
    m_showCombo.SubclassDlgItem(IDC_SHOW, this);
    m_fields.SubclassDlgItem(IDC_FIELDS, this);
    m_edit.SubclassDlgItem(IDC_EDIT, this);
    return CDiaGeneral::OnInitDialog();
}

void CDiaColorScheme::DoDataExchange(CDataExchange* dx)
{
    if (dx->m_bSaveAndValidate) {
        // The scheme's name is the selected item's text.
        const int selected = m_schemeCombo.GetCurSel();
        // Without a selection the previous name stays, so m_schemeName can be set in code before
        // the combo shows it.
        if (selected >= 0)
            m_schemeName = m_schemeCombo.GetLBText(selected);
        const int show = m_showCombo.GetCurSel();
        m_showText = show >= 0 ? m_showCombo.GetLBText(show) : CString();
    }
    DDX_Check(dx, IDC_APPLY_TO_ALL, m_applyToAll);
    DDX_ColorSelect(dx, IDC_EDIT, m_editColor);
}

void CDiaColorScheme::FillFields(int mask)
{
    m_fields.ResetContent();
    for (int i = 0; i < DColorScheme::GetCount(); ++i)
        if (DColorScheme::IsEntryUsed(m_model, i) && (DColorScheme::GetEntryMask(i) & mask)) {
            // Filtering makes rows and entry numbers differ, so each row carries its entry number
            // as item data; the other methods find the colour through that and never through the
            // row.
            const int row = m_fields.AddString(DColorScheme::GetEntryText(i).c_str());
            if (row >= 0)
                m_fields.SetItemData(row, std::uintptr_t(i));
        }
    if (m_fields.GetCount() > 0) {
        m_editColor.SetValue(m_scheme.GetColor(int(m_fields.GetItemData(0))).GetValue());
        m_edit.SetColor(m_editColor);
        // Row -1 addresses all rows of a multiple-selection list box: the selection is cleared,
        // then the first row alone is selected, matching the colour just put into the edit.
        m_fields.SetSel(-1, FALSE);
        m_fields.SetSel(0, TRUE);
    }
}

void CDiaColorScheme::InitControls()
{
    m_fields.SetColorSource(&m_scheme);
    m_edit.SetSchemeDialog(this);
    FillFields(-1);

    CString folder;
    const int length = BuildColorFolder(m_model, folder);
    // A folder path must have 1 to 260 characters to be used. Otherwise m_folderUsable is not set
    // here, and LoadScheme takes the default colours instead of a file.
    if (length >= 1 && length <= 260) {
        m_folder = folder;
        m_folderUsable = true;
    }
    if (FillColorSchemeCombo(&m_schemeCombo, m_model)) {
        // The name has to be selected before LoadScheme, which reads it back from the combo.
        SelectColorSchemeName(&m_schemeCombo, m_schemeName.c_str());
        m_schemeCombo.SetFocus();
        LoadScheme();
        EnableDelete(!IsCurrentDefault(m_schemeName));
    }

    m_showCombo.ResetContent();
    for (const SchemeShowItem& item : kSchemeShowItems) {
        const int index = m_showCombo.AddString(item.text);
        // The mask goes through unsigned so that -1 is stored as 4294967295 without sign
        // extension; OnShowChanged converts back the same way and gets -1 again.
        m_showCombo.SetItemData(index, std::uintptr_t(unsigned(item.mask)));
    }
    m_showCombo.SetCurSel(0);

    SetDirty(0);
    if (m_applyDisabled)
        if (CWnd* apply = GetDlgItem(IDC_APPLY))
            apply->EnableWindow(FALSE);
}

void CDiaColorScheme::OnColorPicked()
{
    m_editColor.SetValue(m_edit.GetColor().GetValue());
    StoreEditColor();
}

void CDiaColorScheme::StoreEditColor()
{
    if (m_editColor.GetValue() != kSchemeNoColor)
        for (int row = 0; row < m_fields.GetCount(); ++row) {
            if (!m_fields.GetSel(row))
                continue;
            const int entry = int(m_fields.GetItemData(row));
            // Only a real difference marks the dialog dirty, so storing an unchanged colour before
            // a save or a refill does not count as an edit.
            if (m_scheme.GetColor(entry).GetValue() != m_editColor.GetValue()) {
                SetDirty(1);
                m_scheme.SetColor(entry, m_editColor);
            }
        }
    m_fields.Invalidate();
}

// Shows the common colour of the selected fields. With the colours 4, 4 and 7, the first sets 4,
// the second agrees, and the third turns the edit to kSchemeNoColor and ends the search. With
// nothing selected the edit keeps its colour.
void CDiaColorScheme::UpdateEditColor()
{
    bool first = true;
    for (int row = 0; row < m_fields.GetCount(); ++row) {
        if (!m_fields.GetSel(row))
            continue;
        const int color = m_scheme.GetColor(int(m_fields.GetItemData(row))).GetValue();
        if (first) {
            m_edit.EnableWindow(TRUE);
            m_editColor.SetValue(color);
            first = false;
        } else if (color != m_editColor.GetValue()) {
            m_editColor.SetValue(kSchemeNoColor);
            break;
        }
    }
    m_edit.SetColor(m_editColor);
}

int CDiaColorScheme::LoadScheme()
{
    StoreEditColor();
    // Fetches the name now selected in the combo; the code below works on that scheme, not on the
    // one shown before.
    UpdateData(TRUE);
    int result = 1;
    // Starts with the default colours. They are used as they are for the default scheme or without
    // a usable folder, and a file is read over them otherwise. When the file cannot be read,
    // m_scheme stays as it is and the result is 0.
    DColorScheme fresh;
    if (!IsCurrentDefault(m_schemeName) && m_folderUsable) {
        const CString path = PathOf(m_schemeName);
        if (!schemeCanRead(path)) {
            schemeMessage("Color scheme does not exist");
            result = 0;
        } else {
            EnableDelete(true);
            // Missing keys keep the defaults.
            fresh.ReadFile(path.c_str());
            m_scheme = fresh;
        }
    } else {
        m_scheme = fresh;
        EnableDelete(false);
    }
    UpdateEditColor();
    m_fields.Invalidate();
    SetDirty(0);
    return result;
}

int CDiaColorScheme::Validate() { return LoadScheme(); }

void CDiaColorScheme::OnSchemeChanged()
{
    LoadScheme();
    SetDirty(0);
    // LoadScheme leaves the button alone when the file is missing, so its state is set here from
    // the name.
    EnableDelete(!IsCurrentDefault(m_schemeName));
}

void CDiaColorScheme::OnSchemeDropDown()
{
    FillColorSchemeCombo(&m_schemeCombo, m_model);
    // Refilling can shift the rows, so the current scheme is found again by name.
    SelectColorSchemeName(&m_schemeCombo, m_schemeName.c_str());
}

void CDiaColorScheme::OnShowChanged()
{
    // Has to come before FillFields, which drops the selection and puts another colour into the
    // edit.
    StoreEditColor();
    const int selected = m_showCombo.GetCurSel();
    // With nothing selected, item 0 ("All") decides.
    const int mask = int(unsigned(m_showCombo.GetItemData(selected >= 0 ? selected : 0)));
    FillFields(mask);
}

void CDiaColorScheme::OnSaveAs()
{
    if (!m_folderUsable) {
        schemeMessage("Could not find color scheme.");
        return;
    }
    StoreEditColor();
    UpdateData(TRUE);
    CDiaNewFilename prompt(this);
    // The default scheme's name is not offered, so the user has to type a name for the copy.
    prompt.SetName(IsCurrentDefault(m_schemeName) ? "" : m_schemeName.c_str());
    prompt.SetTexts("Save color scheme", "Color scheme");
    if (prompt.DoModal() != IDOK)
        return;
    const CString name = prompt.m_name;
    const CString path = PathOf(name);
    // The question comes up only when a readable file of that name is there; any answer but Yes
    // leaves it untouched.
    if (schemeCanRead(path) && schemeMessage("Color scheme already exists. Overwrite?", MB_YESNO) != IDYES)
        return;
    if (!m_scheme.WriteFile(path.c_str())) {
        schemeMessage("Could not save color scheme.");
        return;
    }
    FillColorSchemeCombo(&m_schemeCombo, m_model);
    // The order matters: the refilled combo must have the new name selected before UpdateData and
    // LoadScheme, as both take the name from the combo. LoadScheme then reads back the file just
    // written.
    m_schemeName = name;
    const int selected = SelectColorSchemeName(&m_schemeCombo, name.c_str());
    // Row 0 is the default scheme, which cannot be deleted.
    EnableDelete(selected > 0);
    UpdateData(TRUE);
    LoadScheme();
    SetDirty(0);
}

void CDiaColorScheme::OnDelete()
{
    if (!m_folderUsable) {
        schemeMessage("Could not find color scheme.");
        return;
    }
    if (IsCurrentDefault(m_schemeName)) {
        schemeMessage("Can not delete " + LoadResString(IDS_CURRENT_DEFAULT_SCHEME) + ".");
        return;
    }
    CDiaNewFilename prompt(this);
    prompt.SetName(m_schemeName.c_str());
    prompt.SetTexts("Delete color scheme", "Color scheme");
    if (prompt.DoModal() != IDOK)
        return;
    // The prompt may come back with another name than the one offered, so the file deleted need
    // not be the scheme on show.
    const CString name = prompt.m_name;
    const CString path = PathOf(name);
    if (!schemeCanRead(path)) {
        schemeMessage("Could not find color scheme.");
        return;
    }
    try {
        CFile::Remove(path.c_str());
    } catch (CFileException& e) {
        if (e.m_cause == CFileException::fileNotFound)
            schemeMessage("Could not find color scheme.");
        else if (e.m_cause == CFileException::accessDenied)
            schemeMessage("Color scheme is read-only.");
        return;
    }
    // Only when the scheme on show was deleted does the dialog fall back to the default one. Row 0
    // must be selected before LoadScheme, which would otherwise take the deleted name from the
    // combo again.
    if (name == m_schemeName) {
        m_schemeName = LoadResString(IDS_CURRENT_DEFAULT_SCHEME);
        m_schemeCombo.SetCurSel(0);
        LoadScheme();
    }
}

void CDiaColorScheme::OnOK()
{
    StoreEditColor();
    UpdateData(TRUE);
    if (IsDirty()) {
        // The default scheme has no file to write to. The dialog stays open, so the edited colours
        // can still be kept with "Save as".
        if (IsCurrentDefault(m_schemeName)) {
            schemeMessage("Cannot change " + LoadResString(IDS_CURRENT_DEFAULT_SCHEME) + ".");
            return;
        }
        if (m_folderUsable) {
            const CString path = PathOf(m_schemeName);
            CFile probe;
            CFileException error;
            // Opens an existing file for writing without changing it, to find write protection
            // before the save; the dialog then stays open with the edits. A file that does not
            // exist yet skips the test.
            if (CFile::Exists(path.c_str()) &&
                !probe.Open(path.c_str(), CFile::modeReadWrite | CFile::modeNoTruncate, &error) &&
                error.m_cause == CFileException::accessDenied) {
                schemeMessage("Could not save changes.\nColor scheme " + m_schemeName + " is write-protected.");
                return;
            }
            // The probe must let go of the file before WriteFile opens it.
            if (probe.IsOpen())
                probe.Close();
            if (!m_scheme.WriteFile(path.c_str()))
                schemeMessage("Could not save changes.");
        }
    }
    CDiaGeneral::OnOK();
}

// Sets the colour fields of one object from m_scheme. A group passes the call on to its members,
// nested groups included, and its own fields are not touched. Null is accepted, so callers can
// hand over a search result unchecked.
void CDiaColorScheme::ApplyToObject(DBase* object)
{
    if (!object)
        return;
    if (auto* group = dynamic_cast<DGrGroup*>(object)) {
        POSITION position = nullptr;
        for (DGrObject* member = group->GetFirstObject(position); member; member = group->GetNextObject(position))
            ApplyToObject(member);
        return;
    }
    const int kind = object->GetTypeId();
    std::vector<DDataField*> plots;
    // Fields come in levels, each with its own enumerator; the first level without one ends the
    // search.
    for (short level = 0;; ++level) {
        FieldEnumerator fields = object->GetFieldEnumerator(level);
        if (!fields)
            break;
        FieldRef ref;
        for (int i = 0; fields(object, i, ref); ++i) {
            DDataField* field = ref.field;
            if (!field || !field->IsKind(FieldKind::Color))
                continue;
            // Collected ahead of the entry lookup, so a plot colour keeps its place in the order
            // even if the lookup skips it.
            if (std::strcmp(field->GetKeyword(), "PlotColor") == 0)
                plots.push_back(field);
            const int entry = DColorScheme::FindEntry(kind, field->GetKeyword());
            if (entry == DColorScheme::kNoEntry || (!m_applyToAll && schemeIsShapeForeground(entry)))
                continue;
            field->FromString(CFormat("%u", m_scheme.GetColor(entry).GetValue()).c_str());
        }
    }
    // A trend's plots take the six plot entries in order.
    if (kind == kKindGrTrend)
        for (int i = 0; i < kSchemePlots && i < int(plots.size()); ++i)
            plots[size_t(i)]->FromString(CFormat("%u", m_scheme.GetColor(kSchemeFirstPlot + i).GetValue()).c_str());
}

void CDiaColorScheme::OnApplyToAll()
{
    // Reads the "apply to all" check box first, since both the question and ApplyToObject depend
    // on it.
    UpdateData(TRUE);
    CString question = "All objects ";
    if (!m_applyToAll)
        question += "(except lines, ellipses,\nrectangles, and arcs) ";
    question += "in all blocks will\nbe updated. Undo is not avalible.\nContinue?";
    if (schemeMessage(question, MB_YESNO) != IDYES)
        return;
    Terminal* terminal = GetTerminal();
    DProject* project = GetProject();
    if (!terminal || !terminal->IsColor() || !project)
        return;
    // The colours come from m_scheme, so edits that were not saved are applied too.
    StoreEditColor();
    if (DBlockContainer* blocks = project->GetBlockContainer()) {
        POSITION position = nullptr;
        for (DBase* item = blocks->GetFirst(position); item; item = blocks->GetNext(position)) {
            auto* block = dynamic_cast<DBlock*>(item);
            if (!block || block->IsSystemBlock())
                continue;
            std::vector<DBase*> objects;
            block->CollectChildren(objects);
            // CollectChildren gives the block's objects; the block is handled separately for
            // colour fields of its own.
            ApplyToObject(block);
            for (DBase* object : objects)
                ApplyToObject(object);
        }
    }
    // The alarm group "DEFAULT" is not reached through the blocks, so it is coloured by itself.
    if (DAlarmGroupContainer* groups = project->GetAlarmGroupContainer())
        ApplyToObject(groups->FindGroup("DEFAULT"));
    UpdateActiveDocViews(13);
    UpdateActiveDocViews(4);
}
