#pragma once
// A project text index for tests of multi-language values: user languages
// as maps from entry number to text, installed as the document context for
// its lifetime. The switches answer the context's questions; a fresh index
// is in text-library mode with one 8-bit language holding the empty entry 0.

#include "docmodel/DocumentContext.h"
#include "platform/base/CString.h"

#include <cstdint>
#include <map>
#include <vector>

class TestTextIndex : public DocumentContext {
public:
    struct Entry {
        CString text;
        CStringW wideText;
    };
    struct Language {
        int unicode = 0;
        std::map<uint32_t, Entry> entries;
    };

    TestTextIndex();
    ~TestTextIndex() override;
    TestTextIndex(const TestTextIndex&) = delete;
    TestTextIndex& operator=(const TestTextIndex&) = delete;

    int libraryMode = 1;
    int indexDisplay = 0;
    int unicodeTexts = 0;
    int copyMode = 0;
    int reuseIndex = 0;
    uint32_t projectIdentity = 1;
    uint32_t tableIdentity = 1;
    // languages[0] is the current user language.
    std::vector<Language> languages;

    // Puts an 8-bit text under a number in every language.
    void Put(uint32_t index, const char* text);
    // The current language's 8-bit text of an entry ("" when absent).
    CString TextOf(uint32_t index) const;
    int Has(uint32_t index) const { return languages[0].entries.count(index) ? 1 : 0; }
    size_t Count() const { return languages[0].entries.size(); }

    int NextDynamicsNumber() override { return 0; }
    int GetSchemeColor(int, const char*, int&) override { return 0; }
    int HasColorScheme() override { return 0; }
    int IsTextLibraryMode() override { return libraryMode; }
    int IsIndexDisplayMode() override { return indexDisplay; }
    int UseUnicodeTexts() override { return unicodeTexts; }
    int GetLangCopyMode() override { return copyMode; }
    int ShouldReuseIndex() override { return reuseIndex; }
    int GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode) override;
    int SetUserText(uint32_t index, const CString& text) override;
    int SetUserTextW(uint32_t index, const CStringW& text) override;
    uint32_t AddUserText(const CString& text, int reuse) override;
    uint32_t AddUserTextW(const CStringW& text, int reuse) override;
    uint32_t DuplicateUserText(uint32_t index) override;
    int GetMaxUserTextLength(uint32_t index) override;
    uint32_t GetProjectIdentity() override { return projectIdentity; }
    uint32_t GetFirstLanguageTableIdentity() override { return tableIdentity; }

private:
    uint32_t NextFreeIndex() const;

    DocumentContext* m_previous;
};
