#include "ui/dialogs/CDlgBlockTemplates.h"

#include "docmodel/DContainer.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/EditionTexts.h"
#include "encoders/TOGrSymbols.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/CLangTool.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrSymbols.h"
#include "screenobjects/DGrTouchKey.h"
#include "terminals/Terminal.h"
#include "ui/editors/Toolboxes.h"

#include <cstring>
#include <exception>
#include <strings.h>
#include <vector>

namespace {

// The bytes read from the start of a file to find the project header line.
constexpr unsigned kTemplateHeaderBytes = 254;
const char* const kTemplateNotReadable = "The template is not readable!";
const char* const kTemplateNotValid = "The template was not valid!";
const char* const kTemplateCutShort = "No template is taken from it.";

CString templatesProgramFolder()
{
    CWinApp* app = AfxGetApp();
    return app ? FolderOfPath(app->GetProgramPath()) : CString();
}

CString& templatesFolder(int which)
{
    static CString folders[2] = {templatesProgramFolder(), templatesProgramFolder()};
    return folders[which];
}

DProject* templatesCurrentProject() { return GetProject(); }

// The symbol names an object shows.
void templatesSymbolNames(DBase* object, std::vector<CString>& names)
{
    switch (object->GetTypeId()) {
    case kKindGrDigSymbol: {
        auto* s = static_cast<DGrDigSymbol*>(object);
        names.push_back(s->m_SymbolOff.GetString());
        names.push_back(s->m_SymbolOn.GetString());
        break;
    }
    case kKindGrMultiSymbol: {
        auto* s = static_cast<DGrMultiSymbol*>(object);
        Terminal* terminal = GetTerminal();
        auto* encoder = terminal ? dynamic_cast<TOGrMultiSymbol*>(terminal->GetGrMultiSymbolEncoder()) : nullptr;
        const int count = encoder ? std::min(encoder->GetSymbolCount(), int(DGrMultiSymbol::kSymbols)) : 0;
        for (int i = 0; i < count; ++i)
            names.push_back(s->m_Symbol[i].GetString());
        break;
    }
    case kKindGrStaticSymbol:
        names.push_back(static_cast<DGrStaticSymbol*>(object)->m_Symbol.GetString());
        break;
    case kKindGrTouchKey:
        names.push_back(static_cast<DGrTouchKey*>(object)->m_Symbol.GetString());
        break;
    default:
        break;
    }
}

// The message of a failed write: the exception's own text, else the
// program's text for a document that could not be saved.
void templatesReportSaveFailure(const char* path, const char* text)
{
    CString message = text ? text : "";
    if (message.IsEmpty() || message == "platform exception") {
        message = LoadResString(AFX_IDP_FAILED_TO_SAVE_DOC);
        if (message.IsEmpty())
            message = path;
    }
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

// What a text shows in the project's current language, 8-bit (a Unicode
// entry converted): its library entry's text in text-library mode, else
// (or when the entry is gone) the value's own text.
CString templatesShownText(DProject* project, const DMultiLangString& field, bool library)
{
    auto eightBit = [](const CStringW& wide) {
        return AnsiToOem(WideToMultiByte(GetAnsiCodePage(), wide.view()).view());
    };
    const DMultiLangValue& value = field.GetValue();
    CString text;
    CStringW wide;
    int unicode = 0;
    if (library && value.GetLibIndex() != 0 && project->GetUserText(value.GetLibIndex(), text, wide, unicode, -1))
        return unicode ? eightBit(wide) : text;
    if (value.GetOwnText().IsEmpty() && !value.GetOwnWideText().IsEmpty())
        return eightBit(value.GetOwnWideText());
    return value.GetOwnText();
}

// The block's texts become plain texts, with no entry, holding what they
// show in the project's current language: a file that leaves the project
// carries its texts, since the numbers of the project's entries mean
// nothing elsewhere. The block's values may still refer to the project's
// entries while they are in another project.
void templatesPlainTexts(DProject* project, DBase* block)
{
    const bool library = project->IsTextLibraryMode() != 0;
    std::vector<DMultiLangString*> fields;
    project->CollectBlockFields(block, fields, nullptr);
    for (DMultiLangString* field : fields)
        field->SetPlainText(templatesShownText(project, *field, library));
}

// Each plain text of the block gets a new entry of the project holding it
// in every language, for the user to translate; the block's values refer
// to them from now on, so that a copy into the project keeping the indexes
// takes them. Outside text-library mode the texts stay plain.
void templatesNewEntries(DProject* project, DBase* block)
{
    if (!project->IsTextLibraryMode())
        return;
    std::vector<DMultiLangString*> fields;
    project->CollectBlockFields(block, fields, nullptr);
    for (DMultiLangString* field : fields)
        if (field->GetLibIndex() == 0 && !field->GetValue().GetOwnText().IsEmpty())
            field->SetLibIndex(project->AddUserText(field->GetValue().GetOwnText(), 0));
}

} // namespace

void TransferBlockSymbols(DBlock* block, DProject* source, DProject* target)
{
    if (!block || !source || !target || !source->GetSymbolContainer() || !target->GetSymbolContainer())
        return;
    std::vector<DBase*> objects;
    block->CollectChildren(objects);
    std::vector<CString> names;
    for (DBase* object : objects)
        templatesSymbolNames(object, names);
    Terminal* model = target->GetTerminal();
    for (const CString& name : names) {
        if (name.IsEmpty())
            continue;
        TBuiltInSymbol builtIn;
        if (model && model->FindBuiltInSymbol(name, builtIn))
            continue;
        if (target->GetSymbolContainer()->FindSymbol(name))
            continue;
        if (DSymbol* symbol = source->GetSymbolContainer()->FindSymbol(name))
            target->GetSymbolContainer()->AddSymbol(symbol);
    }
}

CString& CDlgBlockTemplates::BlockFolder() { return templatesFolder(0); }
CString& CDlgBlockTemplates::GroupFolder() { return templatesFolder(1); }

void CDlgBlockTemplates::ResetFolders()
{
    BlockFolder() = templatesProgramFolder();
    GroupFolder() = templatesProgramFolder();
}

namespace {
const bool templatesResetRegistered =
    RegisterStateReset("dialogs.templateFolders", [] { CDlgBlockTemplates::ResetFolders(); });
} // namespace

CString CDlgBlockTemplates::ProposedFileName(const CString& oemName)
{
    const CString ansi = OemToAnsi(oemName.view());
    std::string out;
    for (char c : ansi.view()) {
        const auto u = static_cast<unsigned char>(c);
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                          u == 196 || u == 197 || u == 214;
        if (keep)
            out += c;
    }
    return CString(out.c_str());
}

namespace {

bool templatesIsProjectBlock(DBlock* block)
{
    DProject* project = templatesCurrentProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    return block && blocks && blocks->Find(block);
}

} // namespace

CDlgBlockTemplates::CDlgBlockTemplates(DBlock** block, CWnd* parent)
    : CDlgBlockTemplates(block, templatesIsProjectBlock(block ? *block : nullptr), false, parent)
{
}

CDlgBlockTemplates::CDlgBlockTemplates(DBlock** block, bool save, bool library, CWnd* parent)
    : CZPFileDialog(save ? FALSE : TRUE, nullptr, nullptr,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | (save ? 0 : OFN_FILEMUSTEXIST),
                    nullptr, parent),
      m_block(block), m_save(save)
{
    const CString filter = GetEditionText(library ? 3 : 1);
    const CString extension = GetEditionText(library ? 4 : 2);
    // "description|pattern||"
    const int bar = filter.Find('|');
    if (bar > 0) {
        CString rest = filter.Mid(bar + 1);
        const int end = rest.Find('|');
        AddFilter(filter.Left(bar), end >= 0 ? rest.Left(end) : rest, TRUE);
    }
    m_ofn.lpstrDefExt = extension;
    AddAllowedExtension(CString(".") + extension);
    SetInitialDir(library ? GroupFolder() : BlockFolder());
}

CDlgBlockTemplates::~CDlgBlockTemplates() = default;

std::unique_ptr<DBlock> CDlgBlockTemplates::TakeLoadedBlock() { return std::move(m_loadedBlock); }

CString CDlgBlockTemplates::GetTemplateName()
{
    DBlock* block = m_block ? *m_block : nullptr;
    return block ? block->m_Name.GetText() : CString();
}

void CDlgBlockTemplates::InitNames() { m_proposedName = GetTemplateName(); }

int CDlgBlockTemplates::DoModal()
{
    InitNames();
    if (!m_proposedName.IsEmpty())
        SetFileName(m_save ? ProposedFileName(m_proposedName) : m_proposedName);
    const int answer = CZPFileDialog::DoModal();
    if (answer != IDOK)
        return answer;
    const CString path = GetPathName();
    if (m_save)
        m_saved = Save(path) != 0;
    else
        m_loaded = Load(path) != 0;
    return answer;
}

int CDlgBlockTemplates::Save(const char* path)
{
    DBlock* block = m_block ? *m_block : nullptr;
    if (!SaveBlock(block, path))
        return 0;
    BlockFolder() = FolderOfPath(path);
    return 1;
}

int CDlgBlockTemplates::SaveBlock(DBlock* block, const char* path)
{
    DProject* current = templatesCurrentProject();
    if (!block || !current)
        return 0;
    int terminalId = 0;
    DriverSelection first, second;
    current->GetDriverSelection(terminalId, first, 1);
    current->GetDriverSelection(terminalId, second, 2);

    CWaitCursor wait;
    ToolboxHideGuard toolboxes;
    // Declined: the user said no to a question of the writer; nothing is
    // written and nothing more is said.
    enum { kSaved, kDeclined, kFailed } outcome = kFailed;
    CString failure;
    try {
        auto project = std::make_unique<DProject>(terminalId, first);
        CurrentScope scope(SetCurrentProject, project.get());
        project->SetTerminalAndDrivers(terminalId, first, second);
        project->CreateContents(1);
        // The copy keeps the values' indexes into the current project's
        // entries until they are replaced by the texts they show there.
        LangCopyModeScope keepIndexes(project.get(), CLangTool::COPY_KEEP_INDEX);
        DBlockContainer* blocks = project->GetBlockContainer();
        DBlock* copy = blocks ? blocks->GetOrCreateBlockFrom(block->GetNo(), block->IsGraphicBlock(), block) : nullptr;
        if (copy) {
            std::vector<DBase*> others;
            POSITION p;
            for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
                if (b != copy)
                    others.push_back(b);
            for (DBase* b : others)
                blocks->DeleteAt(blocks->Find(b));
            copy->CopyFrom(block);
            templatesPlainTexts(current, copy);
            if (copy->IsGraphicBlock())
                TransferBlockSymbols(copy, current, project.get());
            outcome = project->SaveToFile(path) == PROJECT_SAVED ? kSaved : kDeclined;
        } else {
            outcome = kDeclined;
        }
    } catch (const CException& e) {
        failure = e.GetErrorMessage();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (outcome == kFailed) {
        wait.Restore();
        templatesReportSaveFailure(path, failure);
    }
    return outcome == kSaved ? 1 : 0;
}

int CDlgBlockTemplates::Load(const char* path)
{
    if (!path || !CFile::Exists(path))
        return 0;
    DProject* current = templatesCurrentProject();
    if (!current)
        return 0;
    CWaitCursor wait;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        wait.Restore();
        AfxMessageBox(kTemplateNotReadable, MB_YESNOCANCEL);
        return 0;
    }
    char head[kTemplateHeaderBytes] = {};
    unsigned read = 0;
    try {
        read = file.Read(head, kTemplateHeaderBytes);
        file.SeekToBegin();
    } catch (const CException&) {
        wait.Restore();
        AfxMessageBox(kTemplateNotReadable, MB_YESNOCANCEL);
        return 0;
    }
    // Not a project file of this program: nothing happens.
    const CString header = GetEditionText(12);
    if (read < unsigned(header.GetLength()) || strncasecmp(head, header.c_str(), size_t(header.GetLength())) != 0)
        return 0;

    std::unique_ptr<DProject> project;
    int loaded = 0;
    try {
        project = std::make_unique<DProject>();
        project->CreateContents(0);
        if (DBlockContainer* blocks = project->GetBlockContainer())
            blocks->DeleteAll();
        CurrentScope scope(SetCurrentProject, project.get());
        file.Close();
        loaded = project->LoadFromFile(path);
    } catch (const CException&) {
        loaded = 0;
    } catch (const std::exception&) {
        loaded = 0;
    }
    if (!loaded)
        return 0;
    // A file cut short may lack the block's objects, or the block itself:
    // nothing of it passes for the template.
    if (!project->GetLoadDamage().IsEmpty()) {
        wait.Restore();
        project->ReportLoadDamage(kTemplateCutShort);
        return 0;
    }

    // The reader adds the model's system blocks to every block list it
    // reads; the template is the block the file brought.
    DBlockContainer* blocks = project->GetBlockContainer();
    DBlock* source = nullptr;
    POSITION p;
    for (DBase* b = blocks ? blocks->GetFirst(p) : nullptr; b && !source; b = blocks->GetNext(p))
        if (!static_cast<DBlock*>(b)->IsSystemBlock())
            source = static_cast<DBlock*>(b);
    if (!source) {
        wait.Restore();
        AfxMessageBox(kTemplateNotValid, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (source->IsGraphicBlock()) {
        Terminal* terminal = GetTerminal();
        if (!terminal || !terminal->GetGraphicBlockEncoder()) {
            wait.Restore();
            AfxMessageBox(kTemplateNotValid, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    // The template's texts come as texts: references into a library of the
    // file's own become the texts they show there; any other reference
    // (a file without languages) means nothing here and stays the text it
    // holds. Each text is then a new entry of this project.
    templatesPlainTexts(project.get(), source);
    templatesNewEntries(current, source);
    std::unique_ptr<DBlock> block(static_cast<DBlock*>(source->CreateSameType()));
    {
        LangCopyModeScope keepIndexes(current, CLangTool::COPY_KEEP_INDEX);
        block->CopyHeaderFrom(source);
        block->ApplyColorScheme();
        block->CopyFrom(source);
    }

    // From another model or controller: the addresses in the template's
    // notation become the project's, and what the model lacks goes.
    int templateModel = 0, ownModel = 0;
    DriverSelection templateDriver, ownDriver;
    project->GetDriverSelection(templateModel, templateDriver, 1);
    current->GetDriverSelection(ownModel, ownDriver, 1);
    if (templateModel != ownModel || templateDriver != ownDriver) {
        SetConversionDriver(project->GetDriver(1));
        SetConversionTerminal(project->GetTerminal());
        ScopeExit clear([] {
            SetConversionDriver(nullptr);
            SetConversionTerminal(nullptr);
        });
        block->ValidateIOFields();
        block->RemoveUnsupported(1);
    }
    if (block->IsGraphicBlock())
        TransferBlockSymbols(block.get(), project.get(), current);
    m_loadedBlock = std::move(block);
    BlockFolder() = FolderOfPath(path);
    return 1;
}
