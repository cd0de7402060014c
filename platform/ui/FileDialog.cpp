#include "platform/ui/FileDialog.h"

#include "platform/base/Registry.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QImageReader>
#include <QPixmap>
#include <QSet>

#include <filesystem>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// Whether the shell shows files of an extension with their own picture as
// their icon: the class of the extension (the default value of
// "HKEY_CLASSES_ROOT\.ext") has the default icon "%1".
bool fileDialogShowsOwnPicture(const std::string& extension)
{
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

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isFile() && m_extensions.contains(info.suffix().toLower())) {
            QImageReader reader(info.filePath());
            const QSize size = reader.size();
            if (size.isValid() && uint64_t(size.width()) * uint64_t(size.height()) <= kMaxPicturePixels) {
                const QImage image = reader.read();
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
        while (start <= patterns.size()) {
            size_t end = patterns.find(';', start);
            std::string p = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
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
        setOption(QFileDialog::DontUseNativeDialog, true);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            int i = nameFilters().indexOf(filter);
            if (i >= 0 && i + 1 != m_owner->GetSelectedFilter())
                m_owner->SelectFilter(i + 1);
        });
        connect(this, &QFileDialog::currentChanged, this,
                [this](const QString& path) { m_owner->SetFileNameText(FromQString(path)); });
        // Entering a folder empties the list's selection: the dialog hears
        // the folder change, then a change of the selection.
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            m_owner->ChangeFolder(FromQString(folder));
            m_owner->SetFileNameText(m_owner->GetFileNameText());
        });
    }

    // The template panel stands right of the file list, over all its rows.
    void AddPanel(QWidget* panel)
    {
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    }

    void accept() override
    {
        QStringList files = selectedFiles();
        if (!files.isEmpty())
            m_owner->m_ofn.lpstrFile = FromQString(files.first());
        int i = nameFilters().indexOf(selectedNameFilter());
        if (i >= 0)
            m_owner->m_ofn.nFilterIndex = i + 1;
        if (m_owner->ConfirmChoice())
            QFileDialog::accept();
    }

    void reject() override
    {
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
        std::string f = filter;
        for (char& c : f)
            if (c == '|')
                c = '\0';
        m_ofn.lpstrFilter = f;
        m_ofn.nFilterIndex = 1;
    }
}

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

int CFileDialog::DoModal()
{
    m_ended = false;
    m_result = IDCANCEL;
    m_modal = true;
    // The interactive run shows the toolkit's file dialog; any other
    // handler answers as for every dialog.
    if (InteractiveDialogsInstalled() && InitWidgetLayer()) {
        QWidget* parent = WidgetOf(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
        // Made before the dialog, so it outlives the list that asks it.
        FileDialogIconProvider icons(fileDialogPictureExtensions(*this));
        FileDialogHost box(this, parent);
        if (icons.IsUsed())
            box.setIconProvider(&icons);
        box.setAcceptMode(m_openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        box.setFileMode(m_openDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QStringList filters;
        for (const auto& [desc, pattern] : GetFilters()) {
            QString p = ToQString(pattern);
            p.replace(';', ' ');
            filters << ToQString(desc) + " (" + p + ")";
        }
        if (!filters.isEmpty()) {
            box.setNameFilters(filters);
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
        if (createTemplatePanel(&box)) {
            box.AddPanel(WidgetOf(this));
            OnInitDone();
        }
        box.exec();
        if (!m_ended)
            EndDialog(IDCANCEL);
        if (IsWindow())
            DestroyWindow();
        return m_result;
    }
    if (createTemplatePanel(nullptr))
        OnInitDone();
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
    Attach(MakeWindowImpl(this, panel, true));
    return true;
}

void CFileDialog::ChangeFolder(const char* folder)
{
    m_ofn.lpstrInitialDir = folder ? folder : "";
    OnFolderChange();
}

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

void CFileDialog::SelectFilter(int index)
{
    int count = int(GetFilters().size());
    if (index < 1 || index > count || index == m_ofn.nFilterIndex)
        return;
    m_ofn.nFilterIndex = index;
    OnTypeChange();
}

bool CFileDialog::ConfirmChoice()
{
    CString name = m_ofn.lpstrFile;
    if (name.IsEmpty())
        return false;
    // A bare name is in the initial folder; a name without an extension
    // takes the default one.
    m_ofn.lpstrFile = GetSelectedPath();
    if (!m_ofn.lpstrDefExt.IsEmpty() && !std::filesystem::path(m_ofn.lpstrFile.c_str()).has_extension())
        m_ofn.lpstrFile += CString(".") + m_ofn.lpstrDefExt;
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !std::filesystem::exists(m_ofn.lpstrFile.c_str())) {
        m_ofn.lpstrFile = name;
        return false;
    }
    if (OnFileNameOK()) {
        return false;
    }
    EndDialog(IDOK);
    return true;
}

CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile; }

CString CFileDialog::GetFileName() const
{
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).filename().string().c_str());
}

CString CFileDialog::GetFileExt() const
{
    std::string e = std::filesystem::path(m_ofn.lpstrFile.c_str()).extension().string();
    return CString(e.empty() ? "" : e.substr(1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).stem().string().c_str());
}

CString CFileDialog::GetFolderPath() const
{
    return CString(std::filesystem::path(m_ofn.lpstrFile.c_str()).parent_path().string().c_str());
}
