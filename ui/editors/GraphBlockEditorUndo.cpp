// The graphic editing engine's undo snapshots of the whole block and its
// check of the block's size before anything is added.
#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOBlock.h"
#include "project/CLangTool.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "strings/editors.h"
#include "strings/services.h"
#include "terminals/Terminal.h"
#include "ui/editors/GraphBlockEditor.h"

#include <memory>
#include <vector>

// One snapshot: a full copy of the block, the selection by list index and
// the tool settings. The copy's texts refer to the block's own library
// entries (a copy of each entry per snapshot would fill the library with
// texts nothing uses); the entries' texts are kept beside it, so that an
// undo also takes back a text its step changed in its entry (and only
// such a text: a translation made since in a language view stays).
class UndoInfo {
public:
    explicit UndoInfo(const GraphBlockEditor& editor)
        : m_project(editor.GetBlockProject()), m_copy(std::make_unique<DGraphicBlock>())
    {
        DGraphicBlock* block = editor.GetBlock();
        {
            LangCopyModeScope share(m_project, CLangTool::COPY_KEEP_INDEX);
            m_copy->CopyFrom(block);
        }
        if (m_project) {
            m_texts = m_project->CopyBlockTexts(m_copy.get());
            m_mark = m_project->TextChangeMark();
            m_project->KeepBlockCopy(m_copy.get());
        }
        m_tool = editor.GetTool();
        m_kind = editor.GetKind();
        m_filled = editor.GetFilled();
        m_frame = editor.GetFrameStyle();
        for (int i = 0; i < editor.GetSelectionCount(); ++i) {
            POSITION p;
            const int index = block->IndexOf(editor.GetSelectedAt(i), p);
            if (index >= 0)
                m_selection.push_back(index);
        }
    }
    ~UndoInfo()
    {
        if (m_project)
            m_project->ForgetBlockCopy(m_copy.get());
    }
    UndoInfo(const UndoInfo&) = delete;
    UndoInfo& operator=(const UndoInfo&) = delete;

    void Restore(GraphBlockEditor& editor)
    {
        DGraphicBlock* block = editor.GetBlock();
        editor.ClearSelection();
        if (m_project)
            m_project->PutBackTexts(m_texts, m_mark);
        {
            LangCopyModeScope share(m_project, CLangTool::COPY_KEEP_INDEX);
            block->CopyFrom(m_copy.get());
        }
        editor.SetTool(m_tool, m_kind);
        editor.SetFilled(m_filled);
        editor.SetFrameStyle(m_frame);
        for (int index : m_selection) {
            POSITION p;
            editor.AddToSelection(dynamic_cast<DGrObject*>(block->GetAtIndex(index, p)));
        }
        block->ComputeSize();
    }

private:
    DProject* m_project;
    std::unique_ptr<DGraphicBlock> m_copy;
    UserTextCopies m_texts;
    uint64_t m_mark = 0;
    std::vector<int> m_selection;
    int m_tool = 1, m_kind = 0, m_filled = 0, m_frame = 0;
};

GraphBlockEditor::GraphBlockEditor(GraphEditorWindow* window, CScreenContext* context, DGraphicBlock* block)
    : m_window(window), m_visibleWidth(GetDisplayWidth()), m_visibleHeight(GetDisplayHeight()), m_block(block),
      m_context(context)
{
}

GraphBlockEditor::~GraphBlockEditor()
{
    m_selection.RemoveAll();
    ClearUndo();
}

int GraphBlockEditor::PushUndo()
{
    if (!m_block)
        return 1;
    m_undo.push_back(std::make_unique<UndoInfo>(*this));
    while (m_undo.size() > kMaxUndo)
        m_undo.erase(m_undo.begin());
    return 1;
}

int GraphBlockEditor::DropLastUndo()
{
    if (m_undo.empty())
        return 0;
    m_undo.pop_back();
    return 1;
}

int GraphBlockEditor::Undo()
{
    if (m_undo.empty() || !m_block)
        return 0;
    std::unique_ptr<UndoInfo> last = std::move(m_undo.back());
    m_undo.pop_back();
    // Typing is abandoned: its text is part of the restored block or gone.
    if (m_state == STATE_TYPING && m_window)
        m_window->HideCaret();
    m_state = STATE_IDLE;
    m_work = nullptr;
    last->Restore(*this);
    // An undo changes the block as any step does: the project is to be
    // saved again, after a save too.
    m_block->SetModified(1);
    SetDocModified(1);
    updateViews(nullptr);
    ForgetDrawnRects();
    InvalidateAll();
    return 1;
}

void GraphBlockEditor::ClearUndo() { m_undo.clear(); }

int GraphBlockEditor::CheckBlockMemory(long bytes)
{
    if (!CheckProjectMemory(GetProject(), bytes))
        return 0;
    if (AreSizeWarningsDisabled() || !m_block)
        return 1;
    Terminal* terminal = GetTerminal();
    auto* encoder = terminal ? dynamic_cast<TOBlock*>(terminal->GetGraphicBlockEncoder()) : nullptr;
    if (!encoder)
        return 1;
    const unsigned long maximum = unsigned(encoder->GetMaxBlockSize());
    const long size = m_block->GetSize() + bytes;
    if (static_cast<unsigned long>(size) <= maximum)
        return 1;
    return AskSizeQuestion(
        {IDS_BYTES_TO_THE_BLOCK, IDS_WOULD_MAKE_BLOCK_SIZE, IDS_MAX_GRAPHIC_BLOCK_SIZE, IDS_BLOCK_SIZE_REACHED, false},
        bytes, size, long(maximum));
}
