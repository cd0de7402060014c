// The graphic editing engine's object clipboard: copying the selection
// with the symbols it shows, pasting objects in front of the block, and
// new bitmap symbols from an area of the block or from a picture.
#include "docmodel/CommonServices.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"
#include "platform/base/Dib.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DGrSymbols.h"
#include "strings/editors.h"
#include "terminals/Terminal.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/editors/GraphBlockEditor.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kGraphClipboardHintAdded = 20;
// Pasted objects that would lie exactly on their originals move by this
// many pixels.
constexpr int kGraphClipboardOffset = 3;

// An empty block of the edited block's kind with its block-level
// settings.
std::unique_ptr<DGraphicBlock> GraphClipboardTemporary(DGraphicBlock* block)
{
    std::unique_ptr<DGraphicBlock> temporary(dynamic_cast<DGraphicBlock*>(block->CreateSameType()));
    if (temporary)
        temporary->CopyHeaderFrom(block);
    return temporary;
}

DRect GraphClipboardRect(const DGrObject* object)
{
    DRect r;
    object->GetRect(r);
    return r;
}

// The step on one axis: forwards when the far edge stays inside, else
// backwards when the near edge does, else none.
int GraphClipboardStep(int low, int high, int extent)
{
    if (high + kGraphClipboardOffset < extent)
        return kGraphClipboardOffset;
    if (low - kGraphClipboardOffset >= 0)
        return -kGraphClipboardOffset;
    return 0;
}

// The name question of a new symbol; 0 on Cancel.
int GraphClipboardAskName(CString& name)
{
    ToolboxHideGuard hidden;
    const CString prompt = LoadResString(IDS_SYMBOL_NAME_PROMPT) + ":";
    CSymbolNameDlg dialog(LoadResString(IDS_CREATE_SYMBOL_CAPTION), prompt, "");
    if (dialog.DoModal() != IDOK)
        return 0;
    name = dialog.GetName();
    return 1;
}

// The terminal rectangle of the block as the context draws it, in a
// drawing pass of its own (nested in one already open).
Dib GraphClipboardRender(CScreenContext* context, const DRect& area)
{
    void* token = nullptr;
    if (!context->Begin(token, 0))
        return Dib();
    Dib picture = context->RenderToDib(area.left, area.top, area.Width(), area.Height(), 0);
    context->End(token, 0);
    return picture;
}

} // namespace

int GraphEditorWindow::AskSymbolName(CString& name) { return GraphClipboardAskName(name); }

// ----- copy and cut

int GraphBlockEditor::CopySelection()
{
    if (!m_block || m_selection.IsEmpty())
        return 0;
    std::unique_ptr<DGraphicBlock> temporary = GraphClipboardTemporary(m_block);
    if (!temporary)
        return 0;
    // The block's order, front to back, whatever order they were selected
    // in. The copies go out of the program with their texts: they make no
    // library entries of their own.
    LangCopyModeScope share(GetBlockProject(), CLangTool::COPY_KEEP_INDEX);
    POSITION p;
    for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p)) {
        auto* object = dynamic_cast<DGrObject*>(child);
        if (!object || !IsSelected(object))
            continue;
        DBase* copy = object->CreateSameType();
        if (!copy)
            continue;
        copy->CopyFrom(object);
        temporary->AddTail(copy);
    }
    AddReferencedSymbols(temporary.get());
    return WriteClipboardPayload(static_cast<DContainer*>(temporary.get()));
}

int GraphBlockEditor::CutSelection()
{
    if (!m_block || !m_block->CanEdit() || !CopySelection())
        return 0;
    DeleteSelection();
    return 1;
}

// ----- paste

int GraphBlockEditor::Paste()
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    std::unique_ptr<DGraphicBlock> temporary = GraphClipboardTemporary(m_block);
    if (!temporary)
        return 0;
    PushUndo();
    ClearSelection();
    const int read = ReadClipboardPayload(static_cast<DContainer*>(temporary.get()));
    if (!read)
        DropLastUndo();
    else
        InsertObjects(temporary.get());
    temporary.reset();
    InvalidateAll();
    if (m_window)
        m_window->RefreshStyleBar();
    return read;
}

int GraphBlockEditor::InsertObjects(DContainer* container)
{
    if (!m_block || !container)
        return 0;
    MergePastedSymbols(container);

    // What is pasted: the graphic objects that this block takes (a payload
    // from outside may hold anything).
    auto pasted = [&] {
        std::vector<DGrObject*> objects;
        POSITION p;
        for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
            if (auto* object = dynamic_cast<DGrObject*>(child); object && m_block->AcceptsType(child->GetTypeId()))
                objects.push_back(object);
        return objects;
    };
    std::vector<DGrObject*> objects = pasted();
    if (objects.empty())
        return 0;

    // Copies pasted where they came from move off their originals.
    const bool onOriginals = std::all_of(objects.begin(), objects.end(), [&](const DGrObject* object) {
        const DRect r = GraphClipboardRect(object);
        POSITION p;
        for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p))
            if (auto* own = dynamic_cast<DGrObject*>(child); own && GraphClipboardRect(own) == r)
                return true;
        return false;
    });
    if (onOriginals) {
        DRect u = GraphClipboardRect(objects.front());
        u.Normalize();
        for (const DGrObject* object : objects) {
            DRect r = GraphClipboardRect(object);
            r.Normalize();
            u = DRect(std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                      std::max(u.bottom, r.bottom));
        }
        const DPoint step(GraphClipboardStep(u.left, u.right, displayWidth()),
                          GraphClipboardStep(u.top, u.bottom, displayHeight()));
        for (DGrObject* object : objects) {
            // A line moves both ends; a group moves its members with it.
            if (object->GetTypeId() == kKindGrLine || object->IsGroup()) {
                DPoint a, b;
                object->GetCorners(a, b);
                a += step;
                b += step;
                object->SetCorners(a, b);
            } else {
                object->SetX(object->GetX() + step.x);
                object->SetY(object->GetY() + step.y);
            }
        }
    }

    container->RemoveUnsupported(1);
    container->ComputeSize();
    long bytes = container->GetSize();
    Terminal* terminal = GetTerminal();
    if (TObject* encoder = terminal ? terminal->GetEncoder(kKindGraphicBlock) : nullptr)
        bytes -= encoder->GetSize(container);
    if (!CheckBlockMemory(std::max(0L, bytes)))
        return 0;

    // Walked from the back, each put in front: they keep the clipboard's
    // order, ahead of everything else. Each takes over the library entries
    // of the object it copies, which goes with the container.
    objects = pasted();
    LangCopyModeScope takeOver(GetBlockProject(), CLangTool::COPY_KEEP_INDEX);
    int inserted = 0;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto* copy = dynamic_cast<DGrObject*>((*it)->CreateSameType());
        if (!copy)
            continue;
        copy->CopyFrom(*it);
        if (!m_block->AddHead(copy)) {
            delete copy;
            continue;
        }
        MarkModified(copy);
        updateViews(copy);
        NotifyObject(copy, kGraphClipboardHintAdded);
        AddToSelection(copy);
        ++inserted;
    }
    return inserted ? 1 : 0;
}

// ----- new symbols

DSymbol* GraphBlockEditor::CreateSymbolFromImage(const Dib& picture)
{
    DProject* project = GetProject();
    DSymbolContainer* library = project ? project->GetSymbolContainer() : nullptr;
    if (!library || picture.IsNull())
        return nullptr;
    CString text;
    if (!(m_window ? m_window->AskSymbolName(text) : GraphClipboardAskName(text)))
        return nullptr;

    auto symbol = std::make_unique<DSymbol>();
    const bool longNames = symbol->m_LongName.IsSupportedByTerminal() != 0;
    // A name the project has: that symbol takes the picture.
    if (DSymbol* existing = longNames ? library->FindSymbolByLongName(text) : library->FindSymbol(text)) {
        if (!existing->SetBitmap(picture))
            return nullptr;
        existing->ComputeSize();
        SetDocModified(1);
        UpdateActiveDocViews(m_window ? m_window->GetSenderView() : nullptr, HINT_SYMBOL_BITMAP_REPLACED, existing);
        return existing;
    }
    const CString name = symbol->MakeUniqueName(text);
    symbol->m_Name.AssignText(name);
    if (longNames)
        symbol->m_LongName.AssignText(text);
    if (!symbol->SetBitmap(picture))
        return nullptr;
    symbol->ComputeSize();
    if (!CheckProjectMemory(project, symbol->GetSize()))
        return nullptr;
    DSymbol* added = symbol.release();
    library->AddTail(added);
    SetDocModified(1);
    UpdateActiveDocViews(m_window ? m_window->GetSenderView() : nullptr, HINT_SYMBOL_ADDED, added);
    return added;
}

DSymbol* GraphBlockEditor::CreateSymbolFromArea(const DRect& rect)
{
    if (!m_block || !m_context)
        return nullptr;
    DRect area = rect;
    area.Normalize();
    Dib picture = GraphClipboardRender(m_context, area);
    if (picture.IsNull())
        return nullptr;
    DSymbol* symbol = CreateSymbolFromImage(picture);
    if (symbol) {
        symbol->m_Source.SetValue(DSymbol::SOURCE_GRAPHBLOCK);
        symbol->m_BlockNo.SetValue(int(m_block->GetNo()));
        symbol->m_XPos.SetValue(area.left);
        symbol->m_YPos.SetValue(area.top);
    }
    return symbol;
}

int GraphBlockEditor::InsertPicture(const Dib& picture)
{
    if (!m_block || !m_block->CanEdit())
        return 0;
    DSymbol* symbol = CreateSymbolFromImage(picture);
    if (!symbol)
        return 0;
    symbol->m_Source.SetValue(DSymbol::SOURCE_CLIPBOARD);
    symbol->m_BlockNo.SetValue(0);
    symbol->m_XPos.SetValue(0);
    symbol->m_YPos.SetValue(0);
    auto object = std::make_unique<DGrStaticSymbol>(0, 0);
    applyDefaults(object.get(), 0);
    object->m_Symbol.SetText(symbol->m_Name.GetString());
    object->ComputeSize();
    if (!CheckProjectMemory(GetProject(), object->GetSize()))
        return 0;
    PushUndo();
    DGrObject* added = object.release();
    m_block->AddTail(added);
    MarkModified(added);
    UpdateActiveDocViews(m_window ? m_window->GetSenderView() : nullptr, HINT_REFRESH, added);
    NotifyObject(added, kGraphClipboardHintAdded);
    InvalidateAll();
    return 1;
}
