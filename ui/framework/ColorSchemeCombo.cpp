/*
 * Lists a model's colour scheme files in a combo box and selects one of them by name. The fill
 * puts the default entry first, then collects the matching file names, sorts them in memory and
 * adds them in that order. It leaves nothing selected, so a caller wanting a selection calls
 * SelectColorSchemeName afterwards. File names are converted between UTF-8, used for the file
 * system, and the ANSI text shown in the box.
 */
#include "ui/framework/ColorSchemeCombo.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "project/DColorScheme.h"
#include "strings/colorschemes.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A folder whose path is this long is not listed.
constexpr int kColorSchemeComboMaxFolder = 254;

// The extension of scheme files: the last four characters of "*.clr".
CString colorSchemeComboExtension()
{
    const CString pattern = LoadResString(IDS_COLOR_SCHEME_FILES);
    return pattern.GetLength() >= 4 ? pattern.Right(4) : CString(".clr");
}

bool colorSchemeComboBeginsWith(const CString& text, const CString& name)
{
    return text.GetLength() >= name.GetLength() && text.Left(name.GetLength()).CompareNoCase(name.c_str()) == 0;
}

} // namespace

int FillColorSchemeCombo(CComboBox* combo, Terminal* model)
{
    if (!combo)
        return 0;
    combo->ResetContent();
    // Added before the folder is looked up, so the early returns below still leave this entry in
    // the list.
    combo->AddString(LoadResString(IDS_CURRENT_DEFAULT_SCHEME));
    combo->SetCurSel(-1);
    CString folder;
    const int length = BuildColorFolder(model, folder);
    if (length >= kColorSchemeComboMaxFolder)
        return 0;
    // A model without a colour folder has the default alone.
    if (length < 1)
        return 1;

    const CString extension = colorSchemeComboExtension();
    std::vector<CString> names;
    std::error_code ec;
    // The error_code forms don't throw: a folder that can't be opened ends the loop at once and
    // the default entry stays alone.
    for (std::filesystem::directory_iterator it(AnsiToUtf8(folder.view()), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.empty() || file[0] == '.' || it->is_directory(ec))
            continue;
        const CString name = Utf8ToAnsi(file);
        // A name must be longer than the extension, so that something is left to show after the
        // cut.
        if (name.GetLength() <= extension.GetLength() ||
            name.Right(extension.GetLength()).CompareNoCase(extension.c_str()) != 0)
            continue;
        // The name is cut at its last full stop.
        names.push_back(name.Left(name.ReverseFind('.')));
    }
    // Letters without regard to case, then byte by byte (unsigned, so the
    // letters above 127 come after the ASCII ones).
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
        auto key = [](const CString& text) {
            std::string k(text.c_str());
            for (char& c : k)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            return k;
        };
        const std::string ka = key(a), kb = key(b);
        auto less = [](const std::string& x, const std::string& y) {
            return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
                return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
            });
        };
        // "blue" and "Blue" share a key, so the original bytes decide and "Blue" comes first (66
        // before 98).
        if (ka != kb)
            return less(ka, kb);
        return less(std::string(a.c_str()), std::string(b.c_str()));
    });
    for (const CString& name : names)
        combo->AddString(name.c_str());
    combo->SetCurSel(-1);
    return 1;
}

int SelectColorSchemeName(CComboBox* combo, const char* name)
{
    if (!combo || combo->GetCount() == 0)
        return -1;
    const CString wanted = name ? name : "";
    const int count = combo->GetCount();
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (combo->GetLBText(i).CompareNoCase(wanted.c_str()) == 0)
            found = i;
    // Every text begins with the empty string, so an empty name skips this search and ends at the
    // first item unless an empty item was found.
    if (!wanted.IsEmpty())
        for (int step = 0; step < count && found < 0; ++step) {
            // With five items the order is 2, 3, 4, 0, 1; the modulo also keeps the index valid
            // for one or two items.
            const int i = (step + 2) % count;
            if (colorSchemeComboBeginsWith(combo->GetLBText(i), wanted))
                found = i;
        }
    if (found < 0)
        found = 0;
    combo->SetCurSel(found);
    return found;
}
