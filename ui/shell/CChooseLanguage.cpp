/*
 * Offers the built-in language and the fitting packs by name and switches to the one selected on
 * OK. OnInitDialog fills the list box together with two maps that tie names and files to each
 * other. OnOK takes the selected text back to its file through the second map, which is why two
 * entries may not share a name. A pack goes into the profile setting only when it loaded
 * completely.
 */
#include "ui/shell/CChooseLanguage.h"

#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "strings/shell.h"
#include "ui/shell/AppVersion.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/LanguagePack.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kChooseLanguageOwn = "EXE";
// The longest language name shown.
constexpr int kChooseLanguageNameSize = 80;

std::filesystem::path chooseLanguageProgramFolder()
{
    CWinApp* app = AfxGetApp();
    // Without an application object the path is empty; the directory walk then fails through its
    // error code and finds no packs.
    return app ? std::filesystem::path(app->GetProgramPath().c_str()).parent_path() : std::filesystem::path();
}

} // namespace

CChooseLanguage::CChooseLanguage(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CChooseLanguage::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LANGUAGES));
    m_fileToName.clear();
    m_nameToFile.clear();
    if (list)
        list->ResetContent();
    const CString current = GetProfileString("General", "Language_DLL", kChooseLanguageOwn);
    const FileVersion own = GetProgramVersion();

    // The name is cut to 79 characters before the duplicate test, so two names that differ only
    // after that count as one. The first to come keeps the name, and the program's own language is
    // added first, so no pack can displace it.
    auto add = [&](const CString& file, CString name) {
        name = name.Left(kChooseLanguageNameSize - 1);
        if (name.IsEmpty() || m_nameToFile.count(name))
            return;
        if (list)
            list->AddString(name);
        m_fileToName[file] = name;
        m_nameToFile[name] = file;
    };
    add(kChooseLanguageOwn, LoadBuiltinResString(IDS_LANGUAGE_NAME));

    // The packs beside the program, read as data only.
    std::vector<std::filesystem::path> packs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(chooseLanguageProgramFolder(), ec)) {
        const std::filesystem::path& path = entry.path();
        if (IsLanguagePackName(path.filename().string().c_str()) && entry.is_regular_file(ec))
            packs.push_back(path);
    }
    // A directory walk has no fixed order; sorting makes the same pack win each time two carry the
    // same name.
    std::sort(packs.begin(), packs.end());
    for (const auto& path : packs) {
        FileVersion version;
        CString name;
        // Only the low part of the version has to match the program's. The name is read after that
        // test, and a pack without a readable one is left out.
        if (ReadLanguagePackVersion(path.string().c_str(), version) && version.Low() == own.Low() &&
            ReadLanguagePackString(path.string().c_str(), IDS_LANGUAGE_NAME, name))
            add(CString(path.filename().string().c_str()), name);
    }

    // A setting that names a pack no longer listed selects nothing here, and OK without a
    // selection changes neither the language nor the setting.
    auto shown = m_fileToName.find(current);
    if (list && shown != m_fileToName.end())
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            if (text == shown->second)
                list->SetCurSel(i);
        }
    return TRUE;
}

void CChooseLanguage::OnOK()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LANGUAGES));
    const int selected = list ? list->GetCurSel() : LB_ERR;
    if (selected != LB_ERR) {
        CString name;
        list->GetText(selected, name);
        auto file = m_nameToFile.find(name);
        if (file != m_nameToFile.end()) {
            CZPWinApp* app = GetApp();
            if (file->second == kChooseLanguageOwn) {
                if (app)
                    app->UseProgramLanguage();
                WriteProfileString("General", "Language_DLL", kChooseLanguageOwn);
            } else {
                const CString path((chooseLanguageProgramFolder() / file->second.c_str()).string().c_str());
                // With no application object to load the pack, the choice is handled like an
                // unusable pack: a message, and the setting stays.
                switch (app ? app->UseLanguagePack(path) : LanguagePackLoad::Unusable) {
                case LanguagePackLoad::Unusable:
                    AfxMessageBox("Error loading language DLL", MB_ICONEXCLAMATION);
                    break;
                case LanguagePackLoad::Damaged:
                    // In force as far as it could be read; the setting stays.
                    AfxMessageBox("Couldn't use the language file: " + file->second, MB_ICONEXCLAMATION);
                    break;
                case LanguagePackLoad::Loaded:
                    WriteProfileString("General", "Language_DLL", file->second);
                    break;
                }
            }
        }
    }
    // Reached on every path, so the dialog closes even after a failed load.
    CDialog::OnOK();
}
