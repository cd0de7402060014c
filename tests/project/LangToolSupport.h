#pragma once
// What the language tool's tests put in place of the user and the shell: a
// menu and a combo box that record what they are given, dialogs answered
// from a script, and a model whose country settings take every language and
// character set.

#include "encoders/TOSetupClock.h"
#include "project/LanguageDialogs.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/TextObjectProject.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct RecordingMenu : LanguageMenu {
    struct Item {
        unsigned command = 0;
        CString text;
        bool checked = false;
        bool grayed = false;
        bool separator = false;
        std::unique_ptr<RecordingMenu> popup;
    };
    void AppendItem(unsigned command, const CString& text, bool checked, bool grayed) override
    {
        items.push_back(Item{command, text, checked, grayed, false, nullptr});
    }
    void AppendSeparator() override { items.push_back(Item{0, CString(), false, false, true, nullptr}); }
    LanguageMenu* AppendPopup(const CString& text, bool checked) override
    {
        items.push_back(Item{0, text, checked, false, false, std::make_unique<RecordingMenu>()});
        return items.back().popup.get();
    }
    // The first item with the text (only grayed ones when asked).
    const Item* Find(const char* text, bool grayedOnly = false) const
    {
        for (const Item& item : items)
            if (item.text == text && (!grayedOnly || item.grayed))
                return &item;
        return nullptr;
    }
    unsigned CheckedCommand() const
    {
        for (const Item& item : items)
            if (item.checked)
                return item.command;
        return 0;
    }
    std::vector<Item> items;
};

struct RecordingCombo : LanguageCombo {
    void ResetContent() override
    {
        texts.clear();
        data.clear();
        selected = -1;
    }
    int AddString(const CString& text) override
    {
        if (refuseFrom >= 0 && GetCount() >= refuseFrom)
            return -1;
        texts.push_back(text);
        data.push_back(0);
        return GetCount() - 1;
    }
    void SetItemData(int position, uintptr_t value) override { data.at(size_t(position)) = value; }
    uintptr_t GetItemData(int position) const override { return data.at(size_t(position)); }
    int GetCount() const override { return int(texts.size()); }
    void SetCurSel(int position) override { selected = position; }
    void EnableWindow(bool enable) override { enabled = enable; }

    std::vector<CString> texts;
    std::vector<uintptr_t> data;
    int selected = -1;
    bool enabled = false;
    int refuseFrom = -1;
};

// The export's and import's dialogs, answered as set; installed while it
// lives. Every yes / yes to all / no question is recorded and answered from
// the queue (No when it is empty).
class ScriptedLanguageDialogs : public LanguageDialogs {
public:
    ScriptedLanguageDialogs() : previous_(SetLanguageDialogs(this)) {}
    ~ScriptedLanguageDialogs() override { SetLanguageDialogs(previous_); }

    bool ChooseTextGroup(bool, bool offered, int& user) override
    {
        systemOffered = offered;
        if (!groupOk)
            return false;
        user = userTexts;
        return true;
    }
    bool ChooseFileAndEncoding(bool saving, const CString& title, const char*, const CString&, CString& chosen,
                               int& chosenEncoding) override
    {
        lastSaving = saving;
        fileTitle = title;
        if (path.empty())
            return false;
        chosen = path.c_str();
        chosenEncoding = encoding;
        return true;
    }
    bool ChooseSeparator(char& chosen) override
    {
        if (!separator)
            return false;
        chosen = separator;
        return true;
    }
    int AskYesAllNo(const CString& text, const CString&) override
    {
        questions.emplace_back(text.c_str());
        if (answers.empty())
            return ANSWER_NO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool groupOk = true;
    int userTexts = 1;
    std::string path;
    int encoding = ENCODING_ANSI;
    char separator = '\t';
    std::deque<int> answers;
    std::vector<std::string> questions;
    bool systemOffered = false;
    bool lastSaving = false;
    CString fileTitle;

private:
    LanguageDialogs* previous_;
};

// Country settings that take every language and character set.
struct LangToolCountry : TOSetupCountry {
    using TOSetupCountry::TOSetupCountry;

protected:
    unsigned AcceptedLanguages() override { return 0xFEu; }
    unsigned AcceptedCharacterSets() override { return 0x3FFEu; }
};

inline bool RegisterLangToolCountry()
{
    RegisterEncoderFactory("LangToolCountry", [](Terminal* t) -> TObject* { return new LangToolCountry(t); });
    return true;
}

// A multi-language model with alarms and the country settings above.
inline TextObjectTerminal::Options LangToolOptions()
{
    TextObjectTerminal::Options options;
    options.multiLanguage = true;
    options.multiLanguageEncoder = "TOSetupMultiLanguage";
    options.alarmTextLength = 40;
    options.countryEncoder = "LangToolCountry";
    return options;
}
