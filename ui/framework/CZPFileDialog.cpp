/*
 * Keeps a file dialog's filter list, typed name and extension consistent. Filters are appended to
 * the NUL-separated list in m_ofn, and the 1-based index of the selected one decides which
 * extension applies. While the dialog is open, a change of type rewrites the name's extension and
 * a change of name selects the matching filter; m_adjusting is set around these programmatic
 * changes so that the two handlers don't set each other off. On acceptance OnFileNameOK tests the
 * path and the allowed extensions, then completes a name that has no extension.
 */
#include "ui/framework/CZPFileDialog.h"

#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "strings/shell.h"

#include <filesystem>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

// ".zpa" of "name.zpa"; "" without one.
CString extensionOf(const CString& path)
{
    std::string e = std::filesystem::path(path.c_str()).extension().string();
    return CString(e.c_str());
}

CString extensionOfPattern(const CString& pattern)
{
    // "*.zpa" gives ".zpa"; a pattern without a full stop gives "".
    int dot = pattern.Find('.');
    return dot < 0 ? CString() : pattern.Mid(dot);
}

// Exists already, or can be made (made and removed again at once).
bool canCreate(const CString& path)
{
    const std::string native = FileSystemName(path);
    std::error_code ec;
    if (std::filesystem::exists(native, ec))
        return true;
    // O_EXCL makes the open fail if the file has appeared since the test above, so the unlink
    // below removes just the empty file made here.
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(native.c_str());
    return true;
}

} // namespace

CString FolderOfPath(const char* path)
{
    std::filesystem::path p(path ? path : "");
    std::filesystem::path folder = p.parent_path();
    if (folder.empty())
        return CString();
    std::string s = folder.string();
    // The size test keeps the "/" of "/name.zpa", which the loop would otherwise strip to nothing.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return CString(s.c_str());
}

CZPFileDialog::CZPFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                             const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags | OFN_SHOWHELP, filter, parent)
{
    // Filters passed to the constructor count too, so that the index AddFilter selects continues
    // after them.
    m_filterCount = int(GetFilters().size());
}

void CZPFileDialog::AddFilter(const char* description, const char* pattern, BOOL select)
{
    std::string& f = m_ofn.lpstrFilter;
    // The list ends in two NULs; the pair goes before the final one.
    while (!f.empty() && f.back() == '\0')
        f.pop_back();
    // Ends the previous pattern again, since the loop above took its NUL away as well.
    if (!f.empty())
        f += '\0';
    f += description ? description : "";
    f += '\0';
    f += pattern ? pattern : "";
    f += '\0';
    f += '\0';
    ++m_filterCount;
    if (select) {
        // The count already includes the new filter, so it is that filter's 1-based index.
        m_ofn.nFilterIndex = m_filterCount;
        CString p = pattern ? pattern : "";
        // "*.zpa" gives "zpa"; a pattern of two characters or fewer leaves no default extension.
        m_ofn.lpstrDefExt = p.GetLength() > 2 ? p.Mid(2) : CString();
    }
}

void CZPFileDialog::AddFilterFromTemplate(CDocTemplate* docTemplate, BOOL select)
{
    CString name, ext;
    if (!docTemplate || !docTemplate->GetDocString(name, CDocTemplate::filterName) ||
        !docTemplate->GetDocString(ext, CDocTemplate::filterExt))
        return;
    AddFilter(name, "*" + ext, select);
}

void CZPFileDialog::AddAllowedExtension(const char* extension) { m_allowed.emplace_back(extension ? extension : ""); }

void CZPFileDialog::SetFileName(const char* name) { m_ofn.lpstrFile = name ? name : ""; }

void CZPFileDialog::SetTitle(const char* title) { m_ofn.lpstrTitle = title ? title : ""; }

void CZPFileDialog::SetTitleId(UINT id) { m_ofn.lpstrTitle = LoadResString(id); }

void CZPFileDialog::SetInitialDir(const char* folder) { m_ofn.lpstrInitialDir = folder ? folder : ""; }

void CZPFileDialog::SetInitialDirFromPath(const char* path) { m_ofn.lpstrInitialDir = FolderOfPath(path); }

CString CZPFileDialog::GetFolder() const { return FolderOfPath(GetPathName()); }

CString CZPFileDialog::GetSelectedFilterExtension() const
{
    auto filters = GetFilters();
    int i = m_ofn.nFilterIndex;
    // Index 2 reads filters[1]; 0 or an index past the list falls through to the allowed
    // extensions.
    if (i >= 1 && i <= int(filters.size()))
        return extensionOfPattern(filters[size_t(i - 1)].second);
    return m_allowed.empty() ? CString() : m_allowed.front();
}

void CZPFileDialog::writeFileName(const CString& name)
{
    m_adjusting = true;
    // A name that is just an extension becomes a wildcard: ".zpa" is written as "*.zpa".
    SetFileNameText(!name.IsEmpty() && name[0] == '.' ? "*" + name : name);
    m_adjusting = false;
}

void CZPFileDialog::selectFilterOfExtension(const CString& extension)
{
    // The first filter with this extension wins, case ignored; without a match the selection
    // stays.
    auto filters = GetFilters();
    for (size_t i = 0; i < filters.size(); ++i)
        if (strcasecmp(extensionOfPattern(filters[i].second), extension) == 0) {
            m_adjusting = true;
            SelectFilter(int(i + 1));
            m_adjusting = false;
            return;
        }
}

BOOL CZPFileDialog::OnFileNameOK()
{
    CString path = GetPathName();
    if (path.GetLength() > 258)
        path = path.Left(258);
    // A wildcard names no single file, so it skips the creation test.
    bool wildcard = path.FindOneOf("*?") >= 0;
    if (!wildcard && !canCreate(path)) {
        MessageBoxWithCaption(LoadResString(IDS_INVALID_FILE_NAME), LoadResString(IDS_SAVE_AS), MB_ICONEXCLAMATION);
        // TRUE keeps the dialog open for another try; FALSE lets it close.
        return TRUE;
    }
    CString ext = extensionOf(path);
    // A name without an extension passes, because the selected one is added further down.
    if (!m_allowed.empty() && !ext.IsEmpty() && ext != ".") {
        bool ok = false;
        for (const CString& a : m_allowed)
            ok = ok || strcasecmp(a, ext) == 0;
        if (!ok) {
            CString text = LoadResString(IDS_ONLY_EXTENSIONS);
            for (const CString& a : m_allowed)
                text += " '" + a + "' ";
            text += LoadResString(IDS_ARE_ALLOWED);
            MessageBoxWithCaption(text, LoadResString(IDS_SAVE_AS), MB_ICONEXCLAMATION);
            return TRUE;
        }
    }
    CString selected = GetSelectedFilterExtension();
    if (ext.IsEmpty() || ext == ".") {
        CString name = path;
        // "report." loses its full stop first, so it becomes "report.zpa" and not "report..zpa".
        if (name.Right(1) == ".")
            name = name.Left(name.GetLength() - 1);
        m_ofn.lpstrFile = name + selected;
    }
    // With no filter selected, this picks the filter of the first allowed extension, if one is
    // listed.
    selectFilterOfExtension(selected);
    return FALSE;
}

void CZPFileDialog::OnTypeChange()
{
    if (m_adjusting)
        return;
    CString name = GetFileNameText();
    if (name.IsEmpty())
        return;
    CString ext = extensionOf(name);
    // With ".zpb" selected, "name.zpa" is cut to "name" and written back as "name.zpb".
    CString stem = ext.IsEmpty() ? name : name.Left(name.GetLength() - ext.GetLength());
    writeFileName(stem + GetSelectedFilterExtension());
}

void CZPFileDialog::OnFileNameChange()
{
    if (m_adjusting)
        return;
    CString ext = extensionOf(GetFileNameText());
    // A name still without an extension leaves the filter as it is.
    if (!ext.IsEmpty())
        selectFilterOfExtension(ext);
}
