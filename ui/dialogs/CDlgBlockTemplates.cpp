#include "ui/dialogs/CDlgBlockTemplates.h"

#include "docmodel/DContainer.h"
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
    std::unique_ptr<DBlock> block(static_cast<DBlock*>(source->CreateSameType()));
    block->CopyHeaderFrom(source);
    block->ApplyColorScheme();
    block->CopyFrom(source);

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
    if (block->IsGraphicBlock()) {
        Terminal* terminal = GetTerminal();
        if (!terminal || !terminal->GetGraphicBlockEncoder()) {
            wait.Restore();
            AfxMessageBox(kTemplateNotValid, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        TransferBlockSymbols(block.get(), project.get(), current);
    }
    m_loadedBlock = std::move(block);
    BlockFolder() = FolderOfPath(path);
    return 1;
}
