// The export and import of language texts: one row per text index, one
// column per language of the chosen group (user languages or user-defined
// system languages), in a separated text file for translation outside the
// program.

#include "docmodel/DelimitedTextFile.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "project/ShellServices.h"
#include "strings/commands.h"
#include "strings/textfiles.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLangExchangeSlots = 10;

struct LangExchangeColumn {
    int slot;
    DTextLibraryTable* table;
    CString name; // ANSI page
};

// The tables of the group that exist, in slot order.
std::vector<LangExchangeColumn> langExchangeTables(DProject& project, bool userTexts)
{
    std::vector<LangExchangeColumn> columns;
    for (int slot = 0; slot < kLangExchangeSlots; ++slot) {
        CString name;
        DTextLibraryTable* table =
            userTexts ? project.GetUserLanguageName(slot, name) : project.GetSystemLanguageName(slot, name);
        if (table)
            columns.push_back({slot, table, name});
    }
    return columns;
}

DTextLibraryTextLang* langExchangeText(DTextLibraryTable* table, uint32_t index)
{
    return table ? dynamic_cast<DTextLibraryTextLang*>(table->FindText(index)) : nullptr;
}

bool langExchangeHasLineBreak(const DTextLibraryTextLang& text)
{
    if (text.IsUnicode()) {
        for (char16_t c : text.m_TextW.GetValue().str())
            if (c == u'\r' || c == u'\n')
                return true;
        return false;
    }
    const CString& s = text.m_Text.GetString();
    return s.Find('\r') >= 0 || s.Find('\n') >= 0;
}

CString langExchangeFileTitle(bool importing)
{
    // The first line of the command's prompt.
    CString title = LoadResString(importing ? IDS_IMPORT_LANGUAGE_TEXTS : IDS_EXPORT_LANGUAGE_TEXTS);
    const int end = title.Find('\n');
    return end >= 0 ? title.Left(end) : title;
}

CString langExchangeFilter()
{
    return LoadResString(IDS_TEXT_FILE) + "|*.txt|" + LoadResString(IDS_ALL_FILES) + "|*.*||";
}

// A whole, non-negative decimal number of at most 32 bits.
bool langExchangeParseIndex(const std::string& text, uint32_t& index)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    index = uint32_t(value);
    return true;
}

// Whether a cell as it stands in the line is whole: one that opens with a
// quote runs to its closing quote (a doubled quote stays inside), which
// ends the cell.
template <class Ch>
bool langExchangeCellClosed(const std::basic_string<Ch>& cell)
{
    if (cell.empty() || cell.front() != Ch('"'))
        return true;
    for (size_t i = 1; i < cell.size(); ++i) {
        if (cell[i] != Ch('"'))
            continue;
        if (i + 1 < cell.size() && cell[i + 1] == Ch('"')) {
            ++i;
            continue;
        }
        return i + 1 == cell.size();
    }
    return false;
}

// A message of the import with the numbers in its "%d"s.
void langExchangeSay(unsigned id, int first, int second = 0)
{
    CString message;
    message.Format(LoadResString(id).c_str(), first, second);
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

std::string langExchangeNarrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// The page of an 8-bit file of the encoding; 0 for a UTF-16 file.
int langExchangeFilePage(int encoding)
{
    switch (encoding) {
    case LanguageDialogs::ENCODING_OEM:
        return GetOemCodePage();
    case LanguageDialogs::ENCODING_ANSI:
        return GetAnsiCodePage();
    default:
        return 0;
    }
}

// The encoding the file dialog offers first: Unicode where a language of
// the group holds Unicode texts, which no 8-bit file could carry whole.
int langExchangeEncodingOffered(DProject& project, bool userTexts)
{
    return project.HasUnicodeLanguage(userTexts) ? LanguageDialogs::ENCODING_UNICODE : LanguageDialogs::ENCODING_ANSI;
}

// The characters of a language's text; an 8-bit language holds them in
// the OEM page.
std::u16string langExchangeCharacters(const DTextLibraryTable& table, const DTextLibraryTextLang& text)
{
    return table.IsUnicode() ? text.m_TextW.GetValue().str()
                             : MultiByteToWide(GetOemCodePage(), text.m_Text.GetString().view()).str();
}

// The texts a message names, one a line: the first ones, then how many
// more.
class LangExchangeNamed {
public:
    void Add(const CString& line)
    {
        if (m_count++ < kShown)
            m_text += (m_text.IsEmpty() ? "" : "\n") + line;
    }
    bool IsEmpty() const { return m_count == 0; }
    CString Text() const
    {
        if (m_count <= kShown)
            return m_text;
        CString more;
        more.Format(LoadResString(IDS_MORE_TEXTS_LACKING).c_str(), m_count - kShown);
        return m_text + "\n" + more;
    }

private:
    static constexpr int kShown = 12;
    CString m_text;
    int m_count = 0;
};

} // namespace

// ===== the group

int CLangTool::GetText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot) const
{
    if (!m_project)
        return 0;
    return m_userTexts ? m_project->GetUserText(index, text, wideText, unicode, slot)
                       : m_project->GetSystemText(index, text, wideText, unicode, slot);
}

bool CLangTool::PrepareExchange(bool importing)
{
    if (!m_project)
        return false;
    int userTexts = m_userTexts;
    const bool systemOffered = m_project->GetUserDefinedSystemLanguageCount() > 0;
    if (!systemOffered)
        userTexts = 1;
    if (!GetLanguageDialogs().ChooseTextGroup(importing, systemOffered, userTexts))
        return false;
    m_userTexts = userTexts ? 1 : 0;
    if (m_userTexts)
        m_project->PurgeUnusedTexts();
    return true;
}

// ===== export

int CLangTool::ExportTexts()
{
    if (!PrepareExchange(false))
        return 0;
    const bool userTexts = m_userTexts != 0;
    CString path;
    int encoding = langExchangeEncodingOffered(*m_project, userTexts);
    if (!GetLanguageDialogs().ChooseFileAndEncoding(true, langExchangeFileTitle(false), "txt", langExchangeFilter(),
                                                    path, encoding))
        return 1;
    char separator = '\t';
    if (!GetLanguageDialogs().ChooseSeparator(separator))
        return 1;

    // The rows are the indexes of the group's current table; every other
    // language gives its text of the same index (an empty cell where it has
    // none), so the export ends whatever indexes the tables hold.
    DTextLibraryTable* counted =
        userTexts ? m_project->GetFirstLanguageTable() : m_project->GetCurrentSystemLanguageTable();
    const std::vector<LangExchangeColumn> columns = langExchangeTables(*m_project, userTexts);
    if (!userTexts && counted)
        m_project->GetSystemLanguageTable(DSetupMultiLanguage::GetLanguageSlot(counted));
    const std::vector<int> indexes = counted ? counted->GetKeys() : std::vector<int>();

    // A line break cannot travel inside a cell: such a text stops the
    // export before the file is touched.
    for (int index : indexes) {
        for (const LangExchangeColumn& column : columns) {
            DTextLibraryTextLang* text = langExchangeText(column.table, uint32_t(index));
            if (text && langExchangeHasLineBreak(*text)) {
                CString message;
                message.Format(LoadResString(IDS_TEXT_HOLDS_LINE_BREAK).c_str(), unsigned(index));
                AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
                return 1;
            }
        }
    }

    // An 8-bit file holds the characters of its page: the texts with others
    // are named before the file is touched, and the user may keep it so.
    const int page = langExchangeFilePage(encoding);
    const int oem = GetOemCodePage();
    // A text's cell in an 8-bit file.
    auto cellOf = [&](const DTextLibraryTable& table, const DTextLibraryTextLang& text) {
        return table.IsUnicode() ? WideToMultiByte(page, text.m_TextW.GetValue().view())
                                 : ConvertCodePage(text.m_Text.GetString().view(), oem, page);
    };
    if (page) {
        LangExchangeNamed lacking;
        for (int index : indexes)
            for (const LangExchangeColumn& column : columns) {
                const DTextLibraryTextLang* text = langExchangeText(column.table, uint32_t(index));
                if (!text || CodePageHasText(page, langExchangeCharacters(*column.table, *text)))
                    continue;
                CString line;
                line.Format("index %d, \"%s\": \"%s\"", index, column.name.c_str(),
                            ConvertCodePage(cellOf(*column.table, *text).view(), page, GetAnsiCodePage()).c_str());
                lacking.Add(line);
            }
        if (!lacking.IsEmpty()) {
            CString message;
            message.Format(LoadResString(IDS_EXPORT_CHARACTERS_LACKING).c_str(), page, lacking.Text().c_str());
            if (AfxMessageBox(message.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return 1;
        }
    }

    const bool unicodeFile = page == 0;
    DelimitedTextFile file;
    file.SetUnicode(unicodeFile ? 1 : 0);
    file.SetSeparator(separator);
    // A file that cannot be written whole is given up: the file it would
    // have replaced stays as it was. That holds from the byte-order mark
    // that opening a UTF-16 file writes.
    try {
        if (!file.OpenWrite(path.c_str())) {
            AfxMessageBox(IDS_COULD_NOT_OPEN_FILE, MB_OK | MB_ICONEXCLAMATION);
            return 1;
        }
        const int ansi = GetAnsiCodePage();
        file.WriteField("Index");
        for (const LangExchangeColumn& column : columns) {
            if (unicodeFile)
                file.WriteQuotedFieldW(MultiByteToWide(ansi, column.name.view()));
            else
                file.WriteQuotedField(ConvertCodePage(column.name.view(), ansi, page));
        }
        file.WriteNewline();

        for (int index : indexes) {
            CString number;
            number.Format("%d", index);
            file.WriteField(number);
            for (const LangExchangeColumn& column : columns) {
                const DTextLibraryTextLang* text = langExchangeText(column.table, uint32_t(index));
                if (unicodeFile)
                    file.WriteQuotedFieldW(text ? CStringW(langExchangeCharacters(*column.table, *text)) : CStringW());
                else
                    file.WriteQuotedField(text ? cellOf(*column.table, *text) : CString());
            }
            file.WriteNewline();
        }
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        AfxMessageBox(IDS_TEXT_FILE_NOT_WRITTEN, MB_OK | MB_ICONEXCLAMATION);
    }
    return 1;
}

// ===== import

int CLangTool::ImportTexts()
{
    if (!PrepareExchange(true))
        return 0;
    LanguageDialogs& dialogs = GetLanguageDialogs();
    const bool userTexts = m_userTexts != 0;
    CString path;
    int encoding = langExchangeEncodingOffered(*m_project, userTexts);
    if (!dialogs.ChooseFileAndEncoding(false, langExchangeFileTitle(true), "txt", langExchangeFilter(), path, encoding))
        return 1;

    DelimitedTextFile file;
    if (file.OpenRead(path.c_str())) {
        const bool unicodeFile = file.IsUnicode() != 0;
        // A UTF-8 file read in a code page would bring every letter beyond
        // ASCII as two or three others.
        if (!unicodeFile && file.HasUtf8Mark()) {
            AfxMessageBox(IDS_IMPORT_UTF8_FILE, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (unicodeFile != (encoding == LanguageDialogs::ENCODING_UNICODE)) {
            AfxMessageBox(unicodeFile ? IDS_FILE_IS_UNICODE : IDS_FILE_IS_NOT_UNICODE, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        char separator = '\t';
        if (dialogs.ChooseSeparator(separator))
            ImportColumns(file, separator, encoding);
        file.Close();
    }

    m_project->AdjustMultiLanguageTexts();
    if (userTexts)
        GetShellServices().ResetLanguageCombo();
    if (CLangChange* change = m_project->GetLangChange())
        change->Set(CLangChange::LANGUAGES);
    GetShellServices().UpdateActiveDocViews(4);
    return 1;
}

void CLangTool::ImportColumns(DelimitedTextFile& file, char separator, int encoding)
{
    const bool userTexts = m_userTexts != 0;
    const bool unicodeFile = file.IsUnicode() != 0;
    file.SetSeparator(separator);
    const int page = unicodeFile ? 0 : langExchangeFilePage(encoding);
    const int ansi = GetAnsiCodePage();

    // The rows: every line that is neither empty nor a comment, with its
    // line number in the file; the first one is the header.
    std::vector<CString> lines;
    std::vector<CStringW> linesW;
    std::vector<int> lineNumbers;
    bool zeroBytes = false;
    int lineNumber = 0;
    if (unicodeFile) {
        for (CStringW line; file.ReadLineW(line);)
            if (++lineNumber, !DelimitedTextFile::IsPassedOver(line)) {
                linesW.push_back(line);
                lineNumbers.push_back(lineNumber);
            }
    } else {
        for (CString line; file.ReadLine(line);) {
            zeroBytes = zeroBytes || line.str().find('\0') != std::string::npos;
            if (++lineNumber, !DelimitedTextFile::IsPassedOver(line)) {
                lines.push_back(line);
                lineNumbers.push_back(lineNumber);
            }
        }
    }
    const size_t rowCount = lineNumbers.size();

    // A cell as it stands in its row, quotes included (empty: the row has
    // no such cell, for every text cell is written in quotes).
    auto cellMissing = [&](size_t row, int column) {
        return unicodeFile ? file.GetColumnW(linesW[row], column).str().empty()
                           : file.GetColumn(lines[row], column).IsEmpty();
    };
    auto cellClosed = [&](size_t row, int column) {
        return unicodeFile ? langExchangeCellClosed(file.GetColumnW(linesW[row], column).str())
                           : langExchangeCellClosed(file.GetColumn(lines[row], column).str());
    };
    // The characters of a cell: a UTF-16 file's as they stand, an 8-bit
    // file's from its page.
    auto cell = [&](size_t row, int column) {
        if (unicodeFile) {
            CStringW wide;
            file.GetQuotedColumn(linesW[row], column, wide);
            return wide.str();
        }
        CString text;
        file.GetQuotedColumn(lines[row], column, text);
        return MultiByteToWide(page, text.view()).str();
    };
    auto rowIndex = [&](size_t row, uint32_t& index) {
        return langExchangeParseIndex(langExchangeNarrow(cell(row, 1)), index);
    };

    // The whole file is looked at before anything is imported: a file
    // that would import nothing, or a damaged row, is said (the row and
    // what it lacks), and nothing is imported.
    if (zeroBytes) {
        AfxMessageBox(IDS_IMPORT_ZERO_BYTES, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (rowCount == 0) {
        AfxMessageBox(IDS_IMPORT_NO_ROWS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int languages = 0;
    while (!cellMissing(0, languages + 2))
        ++languages;
    if (languages == 0) {
        AfxMessageBox(IDS_IMPORT_NO_LANGUAGE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (size_t row = 1; row < rowCount; ++row) {
        uint32_t index = 0;
        if (!rowIndex(row, index)) {
            langExchangeSay(IDS_IMPORT_ROW_WITHOUT_INDEX, lineNumbers[row]);
            return;
        }
        for (int column = 2; column <= languages + 1; ++column) {
            if (!cellClosed(row, column)) {
                langExchangeSay(IDS_IMPORT_CELL_NOT_CLOSED, lineNumbers[row], column);
                return;
            }
        }
    }

    LanguageDialogs& dialogs = GetLanguageDialogs();
    const CString title = LoadResString(IDS_IMPORT);
    // Yes or Yes to all (remembered in toAll, which then answers for the
    // user); No skips the column.
    auto askYesAllNo = [&](unsigned id, const CString& name, bool& toAll) {
        if (toAll)
            return true;
        CString question;
        question.Format(LoadResString(id).c_str(), name.c_str());
        const int answer = dialogs.AskYesAllNo(question, title);
        toAll = answer == LanguageDialogs::ANSWER_YES_TO_ALL;
        return toAll || answer == LanguageDialogs::ANSWER_YES;
    };
    // Makes the language a column names; null skips the column, and with
    // stop set the import ends.
    auto makeLanguage = [&](const CString& name, bool& stop) -> DTextLibraryTable* {
        const int created =
            userTexts ? m_project->AddUserLanguage(nullptr, name) : m_project->AddSystemLanguage(nullptr, name);
        stop = created < 0 && created != -3;
        if (created < 0)
            return nullptr;
        return userTexts ? m_project->GetFirstLanguageTable() : m_project->GetCurrentSystemLanguageTable();
    };
    bool updateAll = false;
    bool createAll = false;
    bool stop = false;
    for (int column = 2;; ++column) {
        // The language's name in the ANSI page.
        const std::u16string header = cell(0, column);
        if (header.empty())
            break;
        const CString name = WideToMultiByte(ansi, header);

        int matched = -1;
        for (int slot = 0; slot < kLangExchangeSlots && matched < 0; ++slot) {
            CString existing;
            if (m_project->GetUserLanguageName(slot, existing) && existing == name)
                matched = userTexts || m_project->GetSystemLanguageTable(slot) ? slot : -2;
        }
        DTextLibraryTable* target = nullptr;
        bool unicodeTarget = false;
        if (matched >= 0) {
            if (!askYesAllNo(IDS_UPDATE_LANGUAGE, name, updateAll))
                continue;
            target = userTexts ? m_project->GetUserLanguageTable(matched) : m_project->GetSystemLanguageTable(matched);
            if (!target)
                continue;
            unicodeTarget = target->IsUnicode();
        } else {
            if (!askYesAllNo(IDS_CREATE_LANGUAGE, name, createAll))
                continue;
            if (userTexts) {
                // Made below, once its cells are seen, as a copy of the
                // current language.
                const DTextLibraryTable* copied = m_project->GetFirstLanguageTable();
                unicodeTarget = copied && copied->IsUnicode();
            } else {
                target = makeLanguage(name, stop);
                if (stop)
                    return;
                if (!target)
                    continue;
                unicodeTarget = target->IsUnicode();
            }
        }

        // The column's cells: the first row of each index; a row without
        // the column's cell gives none.
        struct Given {
            uint32_t index;
            bool given;
            std::u16string text;
        };
        std::vector<Given> cells;
        std::set<uint32_t> read;
        LangExchangeNamed lacking;
        for (size_t row = 1; row < rowCount; ++row) {
            uint32_t index = 0;
            rowIndex(row, index);
            if (!read.insert(index).second)
                continue;
            Given given{index, !cellMissing(row, column), {}};
            if (given.given)
                given.text = cell(row, column);
            // An 8-bit language holds what its pages have, as anywhere it
            // is edited.
            if (given.given && !unicodeTarget && !IsOemText(given.text)) {
                CString line;
                line.Format("line %d, index %u: \"%s\"", lineNumbers[row], index,
                            OemToAnsi(WideToOemText(given.text).view()).c_str());
                lacking.Add(line);
            }
            cells.push_back(std::move(given));
        }
        if (!lacking.IsEmpty()) {
            CString message;
            message.Format(LoadResString(IDS_IMPORT_CHARACTERS_LACKING).c_str(), name.c_str(), ansi, GetOemCodePage(),
                           lacking.Text().c_str());
            if (AfxMessageBox(message.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                continue;
        }
        if (!target) {
            target = makeLanguage(name, stop);
            if (stop)
                return;
            if (!target)
                continue;
        }

        DTextLibraryTable table(1);
        table.m_UniCode.SetValue(unicodeTarget);
        for (const Given& given : cells) {
            DTextLibraryTextLang text;
            text.SetIndex(given.index);
            text.m_UniCode.SetValue(unicodeTarget);
            // A row without the language's cell leaves its text as it was.
            const DTextLibraryTextLang* held = langExchangeText(target, given.index);
            if (unicodeTarget)
                text.m_TextW.SetValue(given.given ? CStringW(given.text)
                                      : held      ? held->m_TextW.GetValue()
                                                  : CStringW());
            else
                text.m_Text.SetText(given.given ? WideToOemText(given.text)
                                    : held      ? held->m_Text.GetString()
                                                : CString());
            table.FindOrAddLangText(&text);
        }

        if (table.GetCount() != target->GetCount()) {
            CString message = LoadResString(IDS_IMPORT_INTERRUPTED) + ".\n" + LoadResString(IDS_CHOOSEN) +
                              LoadResString(IDS_LANGUAGE_CONTAINS) + "\t";
            message.AppendFormat("%d", target->GetCount());
            message += "\n" + LoadResString(IDS_IMPORTED) + LoadResString(IDS_LANGUAGE_CONTAINS) + "\t";
            message.AppendFormat("%d", table.GetCount());
            AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The texts are found by their indexes: a file with other indexes
        // would leave the project's texts without their language texts.
        if (table.GetKeys() != target->GetKeys()) {
            AfxMessageBox(IDS_IMPORT_INDEXES_DIFFER, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const int number = target->m_No.GetValue();
        const CString description = target->m_Descr.GetString();
        target->CopyFrom(&table);
        target->m_No.SetValue(number);
        target->m_Descr.SetText(description);
        target->m_Lang.SetValue(1);
        target->SetModified(1);
        SetDocModified(1);
    }
}
