/*
 * Runs a file dialog on Qt's own dialog or, without an interactive run, through the modal dialog
 * handler. Both ways work on m_ofn, which holds the folder, name text, filter and flags, and both
 * end in ConfirmChoice, which completes the name, applies the program's checks and fills
 * m_chosenPaths. Changes in the Qt dialog are passed to the owner as they happen, so its
 * notification methods see current values. DoModal returns the result set through EndDialog, not
 * the one Qt reports, and the path getters read what ConfirmChoice left behind.
 */
#include "platform/ui/FileDialog.h"

#include "platform/base/File.h"
#include "platform/base/Registry.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QPixmap>
#include <QSet>

#include <cstdint>
#include <filesystem>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// Shared by the whole program and cleared when a DoModal starts, so it tells about the latest
// dialog. ConfirmChoice sets it when the chosen names do not fit nMaxFile.
DWORD g_fileDialogError = 0;

// Whether the shell shows files of an extension with their own picture as
// their icon: the class of the extension (the default value of
// "HKEY_CLASSES_ROOT\.ext") has the default icon "%1".
bool fileDialogShowsOwnPicture(const std::string& extension)
{
    // A missing key, an empty class or a value other than exactly "%1" gives false, and the files
    // then get the toolkit's icon.
    CRegKey type;
    CString typeClass;
    if (!type.Open(HKEY_CLASSES_ROOT, ("." + extension).c_str()) || !type.QueryStringValue(nullptr, typeClass) ||
        typeClass.IsEmpty())
        return false;
    CRegKey icon;
    CString value;
    return icon.Open(HKEY_CLASSES_ROOT, (typeClass + "\\DefaultIcon").c_str()) &&
           icon.QueryStringValue(nullptr, value) && value == "%1";
}

// The icons of the file list: files of the extensions given show their own
// picture, scaled down; any other file (or a picture that cannot be read)
// the toolkit's icon. The list asks from a thread of its own, so the
// extensions are settled before it starts and the provider holds no more
// than them.
class FileDialogIconProvider : public QFileIconProvider {
public:
    explicit FileDialogIconProvider(QSet<QString> extensions) : m_extensions(std::move(extensions)) {}
    bool IsUsed() const { return !m_extensions.isEmpty(); }

    // May run on the list's thread, so it reads m_extensions without changing it.
    QIcon icon(const QFileInfo& info) const override
    {
        // The set holds lower-case extensions, so "PHOTO.BMP" is looked up as "bmp".
        if (info.isFile() && m_extensions.contains(info.suffix().toLower())) {
            QImageReader reader(info.filePath());
            // The size is asked before the picture is decoded, so an oversized file costs no large
            // buffer. The product is taken in 64 bits because 70000 by 70000 is 4.9 billion and
            // would overflow an int. A reader that cannot tell the size falls through to the
            // toolkit's icon.
            const QSize size = reader.size();
            if (size.isValid() && uint64_t(size.width()) * uint64_t(size.height()) <= kMaxPicturePixels) {
                const QImage image = reader.read();
                // Keeping the aspect ratio turns a 640 by 480 picture into 32 by 24.
                if (!image.isNull())
                    return QIcon(QPixmap::fromImage(image.scaled(32, 32, Qt::KeepAspectRatio)));
            }
        }
        return QFileIconProvider::icon(info);
    }

private:
    QSet<QString> m_extensions;
};

// The extensions of the filters ("*.bmp;*.dib") that show their own
// picture.
QSet<QString> fileDialogPictureExtensions(const CFileDialog& dialog)
{
    QSet<QString> out;
    for (const auto& filter : dialog.GetFilters()) {
        std::string patterns = filter.second.c_str();
        size_t start = 0;
        // For "*.bmp;*.dib" the first pass takes 0 to 5 and moves start to 6; the second finds no
        // semicolon, takes the rest and leaves the loop.
        while (start <= patterns.size()) {
            size_t end = patterns.find(';', start);
            std::string p = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Patterns such as "*.*" or "*.b?p" name no single extension to look up, so they are
            // passed over.
            if (p.rfind("*.", 0) == 0 && p.size() > 2 && p.find_first_of("*?", 2) == std::string::npos &&
                fileDialogShowsOwnPicture(p.substr(2)))
                out.insert(ToQString(p.substr(2).c_str()).toLower());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return out;
}

// The dialog of the interactive run: the program's checks decide on OK.
class FileDialogHost : public QFileDialog {
public:
    FileDialogHost(CFileDialog* owner, QWidget* parent) : QFileDialog(parent), m_owner(owner)
    {
        // The icon provider, the added panel and the accept override need Qt's own widget dialog;
        // a native one would bypass them.
        setOption(QFileDialog::DontUseNativeDialog, true);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            // Qt counts filters from 0 and m_ofn from 1. The comparison avoids reporting a filter
            // that is already selected.
            int i = nameFilters().indexOf(filter);
            if (i >= 0 && i + 1 != m_owner->GetSelectedFilter())
                m_owner->SelectFilter(i + 1);
        });
        connect(this, &QFileDialog::currentChanged, this,
                [this](const QString& path) { m_owner->SetFileNameText(FileNameFromQString(path)); });
        // Entering a folder empties the list's selection: the dialog hears
        // the folder change, then a change of the selection.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            // The folder is stored before the name is announced again, so a handler that builds
            // the full path gets the new folder.
            m_owner->ChangeFolder(FileNameFromQString(folder));
            m_owner->SetFileNameText(m_owner->GetFileNameText());
        });
    }

    // The template panel stands right of the file list, over all its rows.
    void AddPanel(QWidget* panel)
    {
        // columnCount() is one past the last column, so the panel opens a new column.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    }

    // Copies the choice into m_ofn and lets ConfirmChoice decide. On false the base accept is not
    // called, so the dialog stays open for another choice.
    void accept() override
    {
        QStringList files = selectedFiles();
        if (files.size() > 1) {
            // Several files of one folder: the folder and the quoted names.
            m_owner->m_ofn.lpstrInitialDir = FileNameFromQString(QFileInfo(files.first()).absolutePath());
            // Choosing /pics/a.bmp and /pics/b.bmp gives the folder /pics and the text "a.bmp"
            // "b.bmp" with its quotes, the form namesInField takes apart.
            QString names;
            for (const QString& file : files)
                names += (names.isEmpty() ? "\"" : " \"") + QFileInfo(file).fileName() + "\"";
            m_owner->m_ofn.lpstrFile = FileNameFromQString(names);
        } else if (!files.isEmpty()) {
            m_owner->m_ofn.lpstrFile = FileNameFromQString(files.first());
        }
        int i = nameFilters().indexOf(selectedNameFilter());
        if (i >= 0)
            m_owner->m_ofn.nFilterIndex = i + 1;
        if (m_owner->ConfirmChoice())
            QFileDialog::accept();
    }

    void reject() override
    {
        // The result is recorded before the box closes, so DoModal finds the dialog already ended.
        m_owner->EndDialog(IDCANCEL);
        QFileDialog::reject();
    }

private:
    CFileDialog* m_owner;
};

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : CDialog(openFileDialog ? AFX_IDD_FILEOPEN : AFX_IDD_FILESAVE, parent), m_openDialog(openFileDialog)
{
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = defaultExt ? defaultExt : "";
    m_ofn.lpstrFile = fileName ? fileName : "";
    if (filter && *filter) {
        // "Text|*.txt||" becomes "Text", a null, "*.txt" and two nulls. The text is passed on as a
        // std::string because a C string would end at the first null.
        std::string f = filter;
        for (char& c : f)
            if (c == '|')
                c = '\0';
        m_ofn.lpstrFilter = f;
        // Filter numbers start at 1, so this selects the first pair.
        m_ofn.nFilterIndex = 1;
    }
}

// With "Text", a null, "*.txt" and two nulls, a is 4 and b is 10, which gives one pair; i becomes
// 11, where the second null ends the list. A description or pattern without its closing null is
// dropped.
std::vector<std::pair<CString, CString>> CFileDialog::GetFilters() const
{
    std::vector<std::pair<CString, CString>> out;
    const std::string& f = m_ofn.lpstrFilter;
    size_t i = 0;
    while (i < f.size() && f[i] != '\0') {
        size_t a = f.find('\0', i);
        if (a == std::string::npos)
            break;
        size_t b = f.find('\0', a + 1);
        if (b == std::string::npos)
            break;
        out.emplace_back(CString(f.substr(i, a - i)), CString(f.substr(a + 1, b - a - 1)));
        i = b + 1;
    }
    return out;
}

namespace {
// The patterns of a list as the toolkit takes them: blank-separated; the
// program's own lists separate them with semicolons.
std::vector<std::string> filterPatterns(const std::string& list)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < list.size()) {
        // A run of separators yields no empty pattern, so "*.bmp; *.dib" gives two entries.
        size_t end = list.find_first_of("; ,", i);
        if (end == std::string::npos)
            end = list.size();
        if (end > i)
            out.push_back(list.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

std::string joinPatterns(const std::vector<std::string>& patterns)
{
    std::string out;
    for (const std::string& p : patterns)
        out += (out.empty() ? "" : " ") + p;
    return out;
}
} // namespace

// Qt reads the patterns from the parentheses at the end of a label. "Pictures" and "Pictures
// (*.bmp;*.dib)" with the pattern "*.bmp;*.dib" both give "Pictures (*.bmp *.dib)". Comparing the
// split lists recognises patterns already in the description and keeps them from appearing twice.
CString CFileDialog::FilterLabel(const CString& description, const CString& pattern)
{
    std::string d = description.c_str();
    std::vector<std::string> patterns = filterPatterns(pattern.c_str());
    size_t open = d.rfind('(');
    if (!d.empty() && d.back() == ')' && open != std::string::npos &&
        filterPatterns(d.substr(open + 1, d.size() - open - 2)) == patterns)
        return CString(d.substr(0, open) + "(" + joinPatterns(patterns) + ")");
    return CString((d.empty() ? d : d + " ") + "(" + joinPatterns(patterns) + ")");
}

DWORD CommDlgExtendedError() { return g_fileDialogError; }

// Clears what an earlier run left, so the same object can be shown again. The result starts as
// IDCANCEL, and IDOK comes from ConfirmChoice ending the dialog.
int CFileDialog::DoModal()
{
    g_fileDialogError = 0;
    m_chosenPaths.clear();
    m_ended = false;
    m_result = IDCANCEL;
    m_modal = true;
    // The interactive run shows the toolkit's file dialog; any other
    // handler answers as for every dialog (and so does the interactive
    // one while a window paints: it shows nothing).
    if (InteractiveDialogsInstalled() && InitWidgetLayer() && !IsPaintActive()) {
        QWidget* parent = DialogOwnerWidget(m_pParentWnd, true);
        // Made before the dialog, so it outlives the list that asks it.
        FileDialogIconProvider icons(fileDialogPictureExtensions(*this));
        FileDialogHost box(this, parent);
        if (icons.IsUsed())
            box.setIconProvider(&icons);
        box.setAcceptMode(m_openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        box.setFileMode(!m_openDialog                          ? QFileDialog::AnyFile
                        : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                               : QFileDialog::ExistingFile);
        QStringList filters;
        for (const auto& [desc, pattern] : GetFilters()) {
            filters << ToQString(FilterLabel(desc, pattern));
        }
        if (!filters.isEmpty()) {
            box.setNameFilters(filters);
            // An index outside 1 to the number of filters is ignored and Qt keeps its own
            // selection.
            if (m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= filters.size())
                box.selectNameFilter(filters[m_ofn.nFilterIndex - 1]);
        }
        if (!m_ofn.lpstrTitle.IsEmpty())
            box.setWindowTitle(ToQString(m_ofn.lpstrTitle));
        // Asked before overwriting, the name is the one with the extension.
        if (!m_ofn.lpstrDefExt.IsEmpty())
            box.setDefaultSuffix(ToQString(m_ofn.lpstrDefExt));
        if (!m_ofn.lpstrInitialDir.IsEmpty())
            box.setDirectory(ToQString(m_ofn.lpstrInitialDir));
        if (!m_ofn.lpstrFile.IsEmpty())
            box.selectFile(ToQString(m_ofn.lpstrFile));
        // OnInitDone is called when a template panel was made, after the panel has its place in
        // the box.
        if (createTemplatePanel(&box)) {
            box.AddPanel(WidgetOf(this));
            OnInitDone();
        }
        box.setWindowModality(Qt::ApplicationModal);
        ActivationReturn activation;
        activation.Take(&box);
        box.exec();
        box.hide();
        activation.GiveBack();
        // Covers a box that closed without ConfirmChoice or reject having ended the dialog.
        if (!m_ended)
            EndDialog(IDCANCEL);
        // The panel is a child widget of box, so its window is taken down while box still exists.
        if (IsWindow())
            DestroyWindow();
        return m_result;
    }
    if (createTemplatePanel(nullptr))
        OnInitDone();
    // The handler may have ended the dialog itself, in which case its result stands. If it answers
    // IDOK and ConfirmChoice refuses the name, the dialog ends as cancelled, since nobody is there
    // to choose again.
    int answer = AskModalDialogHandler(*this);
    if (!m_ended) {
        if (answer == IDOK)
            ConfirmChoice();
        if (!m_ended)
            EndDialog(IDCANCEL);
    }
    if (IsWindow())
        DestroyWindow();
    return m_result;
}

// Returns true when a panel was made. Without the flag, with a window already attached or with no
// such template, the dialog runs without one.
bool CFileDialog::createTemplatePanel(QWidget* parent)
{
    if (!(m_ofn.Flags & OFN_ENABLETEMPLATE) || IsWindow())
        return false;
    const DialogTemplate* t = FindDialogTemplate(m_ofn.lpTemplateName.c_str());
    if (!t || !InitWidgetLayer())
        return false;
    auto* panel = new HostWidget(parent);
    panel->setObjectName(ControlObjectName(int(m_templateId)));
    BuildTemplateControls(*t, panel);
    if (t->width > 0 && t->height > 0) {
        panel->setMinimumSize(t->width, t->height);
        panel->resize(t->width, t->height);
    }
    // The dialog object's own window is the panel, not the Qt file dialog around it; this is why
    // DoModal can pass WidgetOf(this) to AddPanel.
    Attach(MakeWindowImpl(this, panel, true));
    return true;
}

// The folder is stored first, so an OnFolderChange override reads the new one.
void CFileDialog::ChangeFolder(const char* folder)
{
    m_ofn.lpstrInitialDir = folder ? folder : "";
    OnFolderChange();
}

// "a.txt" in the folder /docs gives /docs/a.txt. An empty name, an absolute one or an empty folder
// returns the name as it is.
CString CFileDialog::GetSelectedPath() const
{
    const CString& name = m_ofn.lpstrFile;
    std::filesystem::path p(name.c_str());
    if (name.IsEmpty() || !p.is_relative() || m_ofn.lpstrInitialDir.IsEmpty())
        return name;
    return CString((std::filesystem::path(m_ofn.lpstrInitialDir.c_str()) / p).string().c_str());
}

void CFileDialog::SetFileNameText(const char* text)
{
    m_ofn.lpstrFile = text ? text : "";
    OnFileNameChange();
}

CString CFileDialog::GetFileNameText() const { return m_ofn.lpstrFile; }

// The index starts at 1. One out of range, or the current one, changes nothing and sends no
// OnTypeChange.
void CFileDialog::SelectFilter(int index)
{
    int count = int(GetFilters().size());
    if (index < 1 || index > count || index == m_ofn.nFilterIndex)
        return;
    m_ofn.nFilterIndex = index;
    OnTypeChange();
}

std::vector<CString> CFileDialog::namesInField() const
{
    const std::string text = m_ofn.lpstrFile.c_str();
    std::vector<CString> names;
    // Without multiple selection or without quotes the whole text is one name, so blanks in it are
    // kept.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || text.find('"') == std::string::npos) {
        if (!text.empty())
            names.emplace_back(text.c_str());
        return names;
    }
    // For "a.txt" "b.txt" the first quotes are at 0 and 6, the search resumes at 7, and the next
    // pair is at 8 and 14. Empty quotes are skipped, and a quote left open ends the list.
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        if (end > at + 1)
            names.emplace_back(text.substr(at + 1, end - at - 1).c_str());
        at = end + 1;
    }
    return names;
}

namespace {
// A file that must exist and does not: the dialog stays open and says why.
void tellNotFound(const CFileDialog& dialog, const char* path)
{
    const CString& title = dialog.m_ofn.lpstrTitle;
    MessageBoxWithCaption(CString(path) + "\nFile not found.\nCheck the file name and try again.",
                          title.IsEmpty() ? "Open" : title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

// Returns true when the dialog has ended, which includes the cancelled end for names that do not
// fit, and false when it must stay open.
bool CFileDialog::ConfirmChoice()
{
    CString name = m_ofn.lpstrFile;
    if (name.IsEmpty())
        return false;
    const std::vector<CString> names = namesInField();
    if (names.size() > 1) {
        // Several files: each in the folder shown, each existing.
        std::vector<CString> paths;
        // Counts the folder, its null, each name with a null and a final null. The folder /pics
        // with a.bmp and b.bmp needs 5 + 2 + 6 + 6 = 19, so an nMaxFile of 19 is enough and 18 is
        // not. An nMaxFile of 0 sets no limit.
        size_t room = m_ofn.lpstrInitialDir.GetLength() + 2;
        for (const CString& one : names) {
            std::filesystem::path p(one.c_str());
            if (p.is_relative() && !m_ofn.lpstrInitialDir.IsEmpty())
                p = std::filesystem::path(m_ofn.lpstrInitialDir.c_str()) / p;
            if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !std::filesystem::exists(FileSystemName(p.c_str()))) {
                tellNotFound(*this, p.c_str());
                return false;
            }
            paths.emplace_back(p.string().c_str());
            room += size_t(one.GetLength()) + 1;
        }
        if (m_ofn.nMaxFile > 0 && room > size_t(m_ofn.nMaxFile)) {
            g_fileDialogError = FNERR_BUFFERTOOSMALL;
            EndDialog(IDCANCEL);
            return true;
        }
        // OnFileNameOK sees the first path in the name field. A nonzero return means refusal, and
        // the quoted list is put back.
        m_ofn.lpstrFile = paths.front();
        if (OnFileNameOK()) {
            m_ofn.lpstrFile = name;
            return false;
        }
        // Filled just before the dialog ends with IDOK, so after a cancel GetStartPosition returns
        // null.
        m_chosenPaths = std::move(paths);
        EndDialog(IDOK);
        return true;
    }
    // Takes the quotes off a single quoted name.
    if (names.size() == 1)
        m_ofn.lpstrFile = names.front();
    // A bare name is in the initial folder; a name without an extension
    // takes the default one.
    m_ofn.lpstrFile = GetSelectedPath();
    // With the folder /docs and the extension txt, "note" becomes /docs/note.txt, while "note.md"
    // keeps its own. This comes before the existence test so that the test sees the completed
    // name.
    if (!m_ofn.lpstrDefExt.IsEmpty() && !std::filesystem::path(m_ofn.lpstrFile.c_str()).has_extension())
        m_ofn.lpstrFile += CString(".") + m_ofn.lpstrDefExt;
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !std::filesystem::exists(FileSystemName(m_ofn.lpstrFile))) {
        tellNotFound(*this, m_ofn.lpstrFile);
        m_ofn.lpstrFile = name;
        return false;
    }
    if (OnFileNameOK()) {
        return false;
    }
    // The 1 added is for the terminating null: a path of 20 characters needs room for 21.
    if (m_ofn.nMaxFile > 0 && m_ofn.lpstrFile.GetLength() + 1 > m_ofn.nMaxFile) {
        g_fileDialogError = FNERR_BUFFERTOOSMALL;
        EndDialog(IDCANCEL);
        return true;
    }
    m_chosenPaths.assign(1, m_ofn.lpstrFile);
    EndDialog(IDOK);
    return true;
}

// A position is the index plus 1, so that null can mean the end.
POSITION CFileDialog::GetStartPosition() const
{
    return m_chosenPaths.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

// With two paths, position 1 returns the first and becomes 2; position 2 returns the second and
// becomes null. For a null position the subtraction wraps around, but the test on pos catches it
// and an empty string is returned.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const size_t index = reinterpret_cast<uintptr_t>(pos) - 1;
    if (!pos || index >= m_chosenPaths.size()) {
        pos = nullptr;
        return CString();
    }
    pos = index + 1 < m_chosenPaths.size() ? reinterpret_cast<POSITION>(uintptr_t(index + 2)) : nullptr;
    return m_chosenPaths[index];
}

// After several files were chosen this is the first path; the others come from GetNextPathName.
CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile; }

CString CFileDialog::GetFileName() const
{
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).filename().string().c_str());
}

CString CFileDialog::GetFileExt() const
{
    // "a.tar.gz" gives "gz", without the dot, while GetFileTitle gives "a.tar". The emptiness test
    // is needed because substr(1) throws on an empty string.
    std::string e = std::filesystem::path(m_ofn.lpstrFile.c_str()).extension().string();
    return CString(e.empty() ? "" : e.substr(1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).stem().string().c_str());
}

CString CFileDialog::GetFolderPath() const
{
    // A name without a folder gives an empty string.
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).parent_path().string().c_str());
}
