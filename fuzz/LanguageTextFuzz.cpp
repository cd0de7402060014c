// The language text import: a text file of any bytes imported into the
// languages of a project of one of the fuzzed models, as the language
// tool's import reads it, the dialogs answered from the input. A project
// whose texts were imported exports them again.
//
// Input: a byte for the model, one for the text group (bit 0: system
// texts), the file's encoding (bits 1-2) and the separator (bits 3-4), one
// whose bits answer the questions in turn (Yes, Yes to all or No); the
// rest is the file.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "fuzz/FuzzTestDriver.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ScopeGuard.h"
#include "project/CLangTool.h"
#include "project/LanguageDialogs.h"

#include <memory>
#include <string>

namespace {

class LanguageTextDialogs : public LanguageDialogs {
public:
    LanguageTextDialogs(uint8_t choices, uint8_t answers, std::string path)
        : choices_(choices), answers_(answers), path_(std::move(path))
    {
    }
    bool ChooseTextGroup(bool, bool systemOffered, int& userTexts) override
    {
        userTexts = systemOffered && (choices_ & 1) ? 0 : 1;
        return true;
    }
    bool ChooseFileAndEncoding(bool, const CString&, const char*, const CString&, CString& path, int& encoding) override
    {
        path = path_.c_str();
        encoding = (choices_ >> 1 & 3) % 3;
        return true;
    }
    bool ChooseSeparator(char& separator) override
    {
        static const char kSeparators[] = {'\t', ';', ',', ' '};
        separator = kSeparators[choices_ >> 3 & 3];
        return true;
    }
    int AskYesAllNo(const CString&, const CString&) override
    {
        static const int kAnswers[] = {ANSWER_YES, ANSWER_NO, ANSWER_YES_TO_ALL, ANSWER_YES};
        const int answer = kAnswers[answers_ & 3];
        answers_ = uint8_t(answers_ >> 2 | answers_ << 6);
        return answer;
    }

private:
    uint8_t choices_;
    uint8_t answers_;
    std::string path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    InstallFuzzTestDriver(PNF_FUZZ_TESTDRIVER);
    FuzzInput in(data, size);
    const uint8_t model = in.Byte();
    const uint8_t choices = in.Byte();
    const uint8_t answers = in.Byte();
    const std::string text = in.Rest();
    const std::string path = FuzzWriteFile("texts.txt", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    try {
        std::unique_ptr<DProject> project = MakeFuzzProject(model);
        if (project && project->GetLangTool()) {
            project->AddUserLanguage(nullptr, "English");
            project->AddUserLanguage(nullptr, "French");
            LanguageTextDialogs importing(choices, answers, path);
            LanguageTextDialogs exporting(choices, answers, FuzzFolder() + "/exported.txt");
            LanguageDialogs* previous = SetLanguageDialogs(&importing);
            ScopeExit restore([previous] { SetLanguageDialogs(previous); });
            if (project->GetLangTool()->ImportTexts() == 1) {
                SetLanguageDialogs(&exporting);
                project->GetLangTool()->ExportTexts();
            }
        }
    } catch (const CException&) {
        // A refusal by exception is a clear error.
    }
    SetCurrentProject(nullptr);
    return 0;
}
