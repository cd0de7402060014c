// The keys a dragged connection makes: a function key of the source block
// (or a global one from the Global node) chosen in the key dialogs, with
// the target's name in the source block's key field or, on a graphic block
// without a key field, as a label group beside the key; and a touch key
// with its label in a graphic block.
#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CodePage.h"
#include "project/DBlock.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaSelectFKey.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CViewBlockDiagram.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fonts a key label may take, the most readable first.
const char* const kBlockDiagramKeysFonts[] = {"8x8", "6x8", "5x5", "8x16", "16x8", "16x16", "32x32"};

// The first of the label fonts the model accepts; false for none.
bool blockDiagramKeysFont(DFFont& font)
{
    for (const char* size : kBlockDiagramKeysFonts)
        if (font.IsValidText(size)) {
            font.SetSize(size);
            return true;
        }
    return false;
}

// Splits a key-field text that does not fit one label of max characters:
// the upper part ends at the last blank within reach (the first max
// characters without one), the lower part is what follows, cut to max.
template <class Text>
void blockDiagramKeysSplit(const Text& text, int max, Text& upper, Text& lower)
{
    const int length = text.GetLength();
    int cut = -1;
    for (int i = std::min(max, length - 1); i >= 0; --i)
        if (text[i] == ' ') {
            cut = i;
            break;
        }
    if (cut < 0) {
        upper = text.Left(max);
        lower = text.Mid(max, max);
    } else {
        upper = text.Left(cut);
        lower = text.Mid(cut + 1, max);
    }
}

// The words of a label, each at most n characters (longer ones cut).
std::vector<CString> blockDiagramKeysLines(const CString& text, int n)
{
    std::vector<CString> lines;
    const std::string_view v = text.view();
    size_t i = 0;
    while (i < v.size()) {
        if (v[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = v.find(' ', i);
        if (end == std::string_view::npos)
            end = v.size();
        for (size_t p = i; p < end; p += size_t(n))
            lines.emplace_back(std::string(v.substr(p, std::min(size_t(n), end - p))).c_str());
        i = end;
    }
    return lines;
}

// A static text of one line in the font, its left top at (x, y).
DGrStaticText* blockDiagramKeysText(const CString& oemText, const DFFont& font, int x, int y)
{
    auto* text = new DGrStaticText;
    text->m_Text.SetText(oemText, 1);
    text->SetFont(font);
    text->SetX(x);
    text->SetY(y);
    return text;
}

// Whether the model's keys can jump; the refusal is an answer here, not an
// error left for the next dialog to show.
template <class Key, class Action>
bool blockDiagramKeysJumpAllowed(Key& key, Action jump)
{
    const bool allowed = key.m_Type.IsAllowed(jump) != 0;
    ClearError();
    return allowed;
}

} // namespace

bool CViewBlockDiagram::AddFunctionKeyJump(BlockNode* source, BlockNode* target)
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!m_diagram || !terminal || !source || !target || !target->m_block)
        return false;
    const bool global = source == m_diagram->m_globalNode;
    if (!global && !source->m_block)
        return false;
    DBlock* targetBlock = target->m_block;
    const unsigned targetNo = target->m_number;
    int number = 0;
    bool insertKeyField = false;
    CString text;
    CStringW wide;
    if (global) {
        CDiaSelectFKeyGlobal dialog(m_project, targetBlock, terminal, this);
        if (dialog.DoModal() != IDOK)
            return false;
        number = dialog.GetKeyNo();
    } else {
        CDiaSelectFKeyLocal dialog(m_project, source->m_block, targetBlock, terminal, this);
        dialog.SetInsertKeyField(m_diagram->m_EditInsertKeyField);
        const CString label = target->GetLabel();
        dialog.SetText(target->GetOemLabel(),
                       m_project->UseUnicodeTexts() ? MultiByteToWide(GetAnsiCodePage(), label.view()) : CStringW());
        if (dialog.DoModal() != IDOK)
            return false;
        number = dialog.GetKeyNo();
        insertKeyField = dialog.GetInsertKeyField() != 0;
        text = dialog.GetText();
        wide = dialog.GetWideText();
    }
    DKeyContainer* keys = global ? m_project->GetKeyContainer() : source->m_block->GetLocalKeys();
    if (!keys)
        return false;
    DKey key(number);
    key.m_Type.SetValue(KeyAction::BlockJump);
    if (!blockDiagramKeysJumpAllowed(key, KeyAction::BlockJump)) {
        // Keys that cannot jump show the block through its display signal.
        key.m_Type.SetValue(KeyAction::IO);
        if (targetBlock->m_IODisplay.IsEmpty()) {
            CDiaSelectFKeyIO ask(targetBlock, this);
            if (ask.DoModal() != IDOK)
                return false;
        }
        static_cast<DIOValue&>(key.m_IO) = targetBlock->m_IODisplay;
    } else {
        key.m_BlockNo.SetValue(int(targetNo));
    }
    if (!keys->SetKey(number, key))
        return false;
    if (global)
        if (DKey* stored = keys->FindKey(number))
            stored->CollectBlockRefs(m_diagram.get());
    SetDocModified(1);
    if (insertKeyField)
        InsertKeyField(source, target, number, text, wide);
    // The key is made, but the line is no object of the block.
    return false;
}

void CViewBlockDiagram::InsertKeyField(BlockNode* source, BlockNode* target, int key, const CString& text,
                                       const CStringW& wide)
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!terminal || !source || !target || !source->m_block || !target->m_block)
        return;
    DBlock* block = source->m_block;
    const TKey* fieldKeys = terminal->GetKeys();
    if (terminal->GetKeyFieldEncoder() && fieldKeys && fieldKeys->Contains(key)) {
        DKeyField* field = block->GetKeyField();
        const int i = key - fieldKeys->GetFirst();
        if (!field || i >= DKeyField::kLabels)
            return;
        const int max = field->m_Lower[i].GetMaxLength();
        if (m_project->UseUnicodeTexts()) {
            if (max <= 0 || wide.GetLength() <= max) {
                field->m_Lower[i].SetWText(wide, 1);
            } else {
                CStringW upper, lower;
                blockDiagramKeysSplit(wide, max, upper, lower);
                field->m_Size.SetValue(2);
                field->m_Upper[i].SetWText(upper, 1);
                field->m_Lower[i].SetWText(lower, 1);
            }
        } else if (max <= 0 || text.GetLength() <= max) {
            field->m_Lower[i].SetText(text, 1);
        } else {
            CString upper, lower;
            blockDiagramKeysSplit(text, max, upper, lower);
            field->m_Size.SetValue(2);
            field->m_Upper[i].SetText(upper, 1);
            field->m_Lower[i].SetText(lower, 1);
        }
        SetDocModified(1);
        return;
    }
    auto* graphic = dynamic_cast<DGraphicBlock*>(block);
    TDisplay* display = terminal->GetDisplay();
    CRect area;
    int side = 0;
    if (!graphic || !display || !terminal->GetFunctionKeyLabelArea(key, area, side))
        return;
    DFFont font;
    if (!blockDiagramKeysFont(font))
        return;
    const int cw = int(font.GetCellWidth());
    const int ch = int(font.GetCellHeight());
    const int displayWidth = display->GetWidth();
    int n = 30;
    while (n > 1 && n * cw > displayWidth - 30)
        --n;
    const std::vector<CString> lines = blockDiagramKeysLines(text, n);
    int longest = 0;
    for (const CString& line : lines)
        longest = std::max(longest, line.GetLength());
    const bool keyBoxes = terminal->GetGrKeyBoxEncoder() != nullptr;
    if (side == 1 || side == 2) {
        area.right += cw * longest + 20;
        if (keyBoxes) {
            DGrKeyBox probe;
            area.right = std::max(area.right, area.left + probe.GetWidth());
            area.bottom = std::max(area.bottom, area.top + probe.GetHeight());
        }
        if (area.right >= displayWidth) {
            const int shift = area.right - (displayWidth - 1);
            area.left -= shift;
            area.right -= shift;
        }
    }
    const int w = area.Width();
    const int h = area.Height();
    auto group = std::make_unique<DGrGroup>(area.left, area.top, w, h);
    group->m_Name.FromString(FormatString("BDiaKFld_F%d", key));
    if (keyBoxes) {
        auto* box = new DGrKeyBox;
        box->SetRect(DRect(area.left, area.top, area.right - 1, area.bottom - 1));
        group->AddMember(box);
    } else {
        // A raised frame: the outline, two shadow lines and an inner box.
        group->AddMember(new DGrRectangle(area.left, area.top, w, h));
        group->AddMember(new DGrLine(area.left + 1, area.bottom - 2, w - 2, 0));
        group->AddMember(new DGrLine(area.right - 2, area.top + 1, 0, h - 2));
        group->AddMember(new DGrRectangle(area.left + 2, area.top + 2, std::max(1, w - 4), std::max(1, h - 4)));
    }
    const int top = area.top + std::max(0, (h - int(lines.size()) * ch) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int x = area.left + std::max(0, (w - lines[i].GetLength() * cw) / 2);
        group->AddMember(blockDiagramKeysText(lines[i], font, x, top + int(i) * ch));
    }
    group->ComputeSize();
    if (!CheckProjectMemory(m_project, group->GetSize()) || !graphic->AddHead(group.get()))
        return;
    group.release();
    graphic->ComputeSize();
    SetDocModified(1);
}

bool CViewBlockDiagram::AddTouchKeyJump(BlockNode* source, BlockNode* target)
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    auto* graphic = source ? dynamic_cast<DGraphicBlock*>(source->m_block) : nullptr;
    if (!terminal || !graphic || !target || !target->m_block)
        return false;
    DFFont font;
    if (!blockDiagramKeysFont(font))
        return false;
    const CString label = target->GetLabel();
    const int textWidth = label.GetLength() * int(font.GetCellWidth());
    const int textHeight = int(font.GetCellHeight());
    auto key = std::make_unique<DGrTouchKey>();
    key->m_Type.SetValue(TouchKeyAction::BlockJump);
    if (!blockDiagramKeysJumpAllowed(*key, TouchKeyAction::BlockJump)) {
        key->m_Type.SetValue(TouchKeyAction::IO);
        DBlock* targetBlock = target->m_block;
        if (targetBlock->m_IODisplay.IsEmpty()) {
            CDiaSelectFKeyIO ask(targetBlock, this);
            if (ask.DoModal() != IDOK)
                return false;
        }
        static_cast<DIOValue&>(key->m_IO) = targetBlock->m_IODisplay;
    } else {
        key->m_BlockNo.SetValue(int(target->m_number));
    }
    CRect place(0, 0, textWidth + 20, textHeight + 20);
    FindFreePlace(graphic, place);
    key->SetRect(DRect(place.left, place.top, place.right - 1, place.bottom - 1));
    key->ComputeSize();
    auto group = std::make_unique<DGrGroup>(place.left, place.top, place.Width(), place.Height());
    group->AddMember(key.release());
    group->AddMember(blockDiagramKeysText(target->GetOemLabel(), font, place.left + 10, place.top + 10));
    group->ComputeSize();
    if (!CheckProjectMemory(m_project, group->GetSize()) || !graphic->AddHead(group.get()))
        return false;
    group.release();
    graphic->ComputeSize();
    SetDocModified(1);
    return true;
}
