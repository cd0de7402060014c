#include "tests/support/TextObjectProject.h"

#include "encoders/TOTxMultipleChoice.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/TestEncoder.h"

namespace {

// The multiple choice of models that select the choice by one value.
struct ValueChoiceEncoder : TOTxMultipleChoice {
    using TOTxMultipleChoice::TOTxMultipleChoice;
    int IsSecurityLevelApplicable() override { return 1; }
};

} // namespace

TextObjectTerminal::TextObjectTerminal() : ProjectTestTerminal(27)
{
    // The base encoders of the text objects come with the project's model.
    if (options.valueChoice) {
        RegisterEncoderFactory("TestValueChoice", [](Terminal* t) -> TObject* { return new ValueChoiceEncoder(t); });
        SetEncoderClass(ENC_TxMultipleChoice, "TestValueChoice");
    }
    if (options.touchKeys) {
        RegisterTestEncoder("TestTouchKey");
        SetEncoderClass(ENC_GrTouchKey, "TestTouchKey");
    }
    if (options.multiLanguage) {
        RegisterTestEncoder("TestMultiLanguage");
        SetEncoderClass(ENC_SetupMultiLanguage, "TestMultiLanguage");
    }
}

void TextObjectTerminal::SetIOType(DIOValue&, int code) { lastIOType = code; }

TextObjectProject::TextObjectProject(TextObjectTerminal::Options options)
{
    TextObjectTerminal::options = options;
    TextObjectTerminal::lastIOType = -1;
    TerminalRegistry::RegisterModelClass(
        TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
        []() -> std::unique_ptr<Terminal> { return std::make_unique<TextObjectTerminal>(); });
    m_project = m_env.NewProject();
    // An empty block list and message library.
    m_project->CreateContents(1);
}

TextObjectProject::~TextObjectProject()
{
    SetCurrentProject(nullptr);
    m_project.reset();
}

DTextLibraryTable* TextObjectProject::AddLibraryTable(unsigned number, std::initializer_list<const char*> texts)
{
    DTextLibrary* library = GetTextLibrary();
    if (!library)
        return nullptr;
    auto* table = new DTextLibraryTable;
    table->m_No.SetValue(int(number));
    table->m_Descr.SetText(CString("Table ") + CString(std::to_string(number)));
    uint32_t index = 1;
    for (const char* text : texts) {
        auto* entry = new DTextLibraryText;
        entry->SetIndex(index++);
        entry->m_Text.SetText(text, 1);
        table->Add(entry);
    }
    library->AddTail(table);
    return table;
}
