/*
 * Keeps a project's blocks in one list ordered by number and does the work that spans them:
 * creating, reading, comparing, transferring, changing the terminal model and printing. New blocks
 * enter through GetOrCreateBlock, blocks from a file through InsertSorted, and both rely on the
 * order already in the list. m_uploadBlock carries the receiving block from frame 0 of an upload
 * to the later frames, so RemoveAt and CopyFrom clear it. CheckBlocks handles a terminal change:
 * unsupported blocks leave the list, EnsureSystemBlocks fills the gaps, and data is carried over
 * before the old blocks are deleted.
 */
#include "project/DBlockContainer.h"

#include "docmodel/CachedCast.h"
#include "docmodel/ChildSections.h"
#include "docmodel/CommonServices.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOTextBlock.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "strings/content.h"
#include "strings/services.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DBlockContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DBlockContainer, kKindBlockContainer);

namespace {

// The item code of the transfer dialog while blocks travel.
constexpr int kBlocksItem = 7;

// Each block read is placed by a walk over the list before it.
DBlock* blockAt(const CObList& list, POSITION p)
{
    // A null position gives null, so GetOrCreateBlock can pass on a walk that ran off the end.
    // Callers also test for null because a list element need not be a block.
    return p ? CachedCast<DBlock>(static_cast<CObject*>(list.GetAt(p))) : nullptr;
}

// Sort hands over pointers to list elements, which are pointers themselves, hence the double
// dereference. The numbers are unsigned, so they are compared and not subtracted: 2 - 5 would wrap
// to a huge value. An element that is not a block counts as number 0.
int compareNumbers(const void* a, const void* b)
{
    auto* x = dynamic_cast<DBlock*>(*static_cast<DBase* const*>(a));
    auto* y = dynamic_cast<DBlock*>(*static_cast<DBase* const*>(b));
    const unsigned nx = x ? x->GetNo() : 0, ny = y ? y->GetNo() : 0;
    return nx < ny ? -1 : nx > ny ? 1 : 0;
}

bool isGraphicDisplay(Terminal* t)
{
    // A missing terminal or display counts as not graphic.
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display && display->GetType() == TDisplay::TYPE_GRAPHIC;
}

} // namespace

// ----- life

DBlockContainer::DBlockContainer(int noMainBlock)
{
    // GetOrCreateBlock reads this flag to leave the modified marks alone. The guard object clears
    // it on each way out of the constructor, the early returns included.
    m_constructing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_constructing};
    // Runs before the test for block 0, because a model may hold 0 as a system number; the main
    // block is then not made.
    EnsureSystemBlocks();
    if (noMainBlock || FindBlock(0))
        return;
    Terminal* t = GetTerminal();
    const bool graphic = isGraphicDisplay(t);
    // Null comes back when the user refuses a text block in a Unicode project; the list then
    // starts without a main block.
    DBlock* main = GetOrCreateBlock(0, graphic ? 1 : 0);
    if (!main)
        return;
    main->ApplyColorScheme();
    // Block names are held in the OEM character set; PrintContents converts them back with
    // OemToAnsi.
    main->m_Name.SetText(AnsiToOem(LoadResString(IDS_MAIN).view()).c_str());
    auto* text = dynamic_cast<DTextBlock*>(main);
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    // The new block holds nothing to re-flow: its width is simply set.
    if (text && display && !text->m_ScreenSize.IsSupportedByTerminal())
        text->m_BlockWidth.SetValue(display->GetColumns());
}

DBlockContainer::~DBlockContainer() = default;

// ----- finding and creating blocks

DBlock* DBlockContainer::FindBlock(unsigned no) const
{
    // Searches to the end instead of stopping at a greater number, so the result does not depend
    // on the list being in order.
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p))
        if (DBlock* b = blockAt(m_list, p); b && b->GetNo() == no)
            return b;
    return nullptr;
}

int DBlockContainer::IndexOfBlock(unsigned no) const
{
    // The index counts elements that are not blocks too, so it is a place in the list and not a
    // rank among the blocks.
    int index = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p), ++index)
        if (DBlock* b = blockAt(m_list, p); b && b->GetNo() == no)
            return index;
    return -1;
}

// With blocks 0, 5 and 900 in the list, number 7 steps back over 900, stops at 5 and goes in
// before 900. An equal number also stops the walk, so a duplicate is not refused but lands after
// the block already there.
int DBlockContainer::InsertSorted(DBlock* block)
{
    // Before the first block of a greater number. The list is in number
    // order and a file holds its blocks in that order too, so the place is
    // found from the tail: a walk from the head read every block of a large
    // project again for each block read.
    POSITION p = m_list.GetTailPosition();
    while (p) {
        DBlock* b = blockAt(m_list, p);
        if (b && b->GetNo() <= block->GetNo())
            break;
        m_list.GetPrev(p);
    }
    // Past anything that is not a block, as the walk from the head goes.
    POSITION at = p ? p : m_list.GetHeadPosition();
    // When p is the tail, this leaves `at` null and the block is appended below. When the walk
    // found no smaller or equal number, p is null and `at` stays at the head.
    if (p)
        m_list.GetNext(at);
    while (at && !blockAt(m_list, at))
        m_list.GetNext(at);
    return at ? InsertBefore(at, block) : AddTail(block);
}

DBlock* DBlockContainer::GetOrCreateBlock(unsigned no, int graphic)
{
    Terminal* t = GetTerminal();
    const int number = int(no);
    POSITION p = m_list.GetHeadPosition();
    for (; p; m_list.GetNext(p)) {
        DBlock* b = blockAt(m_list, p);
        // One walk answers two questions: whether the number exists and where it would go. With 0,
        // 5 and 9 in the list, number 7 stops at 9, which is not a match but is the place to
        // insert before. A null p means append. This holds only while the list is in ascending
        // order.
        if (b && b->GetNo() >= no)
            break;
    }
    if (DBlock* found = blockAt(m_list, p); found && found->GetNo() == no) {
        // A system number is returned whatever `graphic` says, since the model and not the caller
        // decides its kind. EnsureSystemBlocks depends on that: it passes 0 even for graphic
        // system numbers.
        if ((t && t->IsSystemBlockNo(number)) || (found->IsGraphicBlock() && graphic) ||
            (found->IsTextBlock() && !graphic))
            return found;
        return nullptr;
    }

    DBlock* block = nullptr;
    // The graphic system numbers are tested ahead of the other system numbers, which would
    // otherwise take them in and make a DSystemBlock.
    if (t && t->IsSystemBlockNo(number) && t->IsGraphicSystemBlockNo(number)) {
        block = new DGraphicBlock(no);
        if (number == t->GetAlarmBlockNo())
            t->FillAlarmBlockDefaults(block);
        else if (number == t->GetGraphicSystemBlockNo())
            t->FillGraphicSystemBlockDefaults(block);
    } else if (t && t->IsSystemBlockNo(number)) {
        block = new DSystemBlock(no);
        if (number == t->GetAlarmBlockNo())
            t->FillTextSystemBlockDefaults(block);
    } else if (graphic) {
        block = new DGraphicBlock(no);
    } else {
        DProject* project = GetProject();
        CLangTool* tool = project ? project->GetLangTool() : nullptr;
        // Asked before anything is allocated or inserted, so a refusal leaves the list untouched.
        // Cancel is the default button. System and graphic blocks do not come this way and raise
        // no question.
        if (tool && tool->IsUnicodeInUse() &&
            AfxMessageBox(LoadResString(IDS_UNICODE_TEXT_BLOCKS), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
            return nullptr;
        block = new DTextBlock(no);
    }
    // The system blocks a new list starts with are no change to it.
    if (!m_constructing)
        block->SetModified(1);
    const int inserted = p ? InsertBefore(p, block) : AddTail(block);
    // The list did not take the block, so it still belongs to this method and has to be deleted
    // here.
    if (!inserted) {
        delete block;
        return nullptr;
    }
    if (!m_constructing) {
        SetModified(1);
        SetDocModified(1);
    }
    // Comes after the model's defaults were filled in, so that the size covers them.
    block->ComputeSize();
    return block;
}

DBlock* DBlockContainer::GetOrCreateBlockFrom(unsigned no, int graphic, const DBlock* source)
{
    DBlock* block = GetOrCreateBlock(no, graphic);
    // A block that already existed gets its header overwritten as well, not just a new one. A null
    // source leaves the block as GetOrCreateBlock returned it.
    if (block && source)
        block->CopyHeaderFrom(source);
    return block;
}

int DBlockContainer::RemoveBlock(unsigned no)
{
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DBlock* b = blockAt(m_list, p);
        if (!b || b->GetNo() != no)
            continue;
        // The walk must end with this deletion: p names an element that is gone, and stepping on
        // from it would read freed list data.
        DeleteAt(p);
        SetModified(1);
        SetDocModified(1);
        return 1;
    }
    return 0;
}

// The removed object is handed to the caller, who then has to delete it or keep it. Clearing
// m_uploadBlock makes later frames of a running upload fail in Upload instead of writing into a
// block outside the list.
DBase* DBlockContainer::RemoveAt(POSITION position)
{
    DBase* removed = DContainer::RemoveAt(position);
    if (removed && removed == m_uploadBlock)
        m_uploadBlock = nullptr;
    return removed;
}

void DBlockContainer::EnsureSystemBlocks()
{
    Terminal* t = GetTerminal();
    if (!t)
        return;
    // Starts at the highest user number, so with a maximum of 899 the numbers 899 to 999 are
    // tested. A negative maximum is raised to 0 because block numbers are unsigned. The FindBlock
    // test lets this be called repeatedly without making a system block twice.
    for (int no = std::max(t->GetMaxUserBlockNo(), 0); no <= 999; ++no)
        if (t->IsSystemBlockNo(no) && !FindBlock(unsigned(no)))
            GetOrCreateBlock(unsigned(no), 0);
}

void DBlockContainer::MoveObjectsIntoScreen()
{
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    bool moved = false;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        auto* block = dynamic_cast<DGraphicBlock*>(blockAt(m_list, p));
        if (!block)
            continue;
        std::vector<DBase*> objects;
        block->CollectChildren(objects);
        for (DBase* object : objects) {
            auto* g = dynamic_cast<DGrObject*>(object);
            if (!g)
                continue;
            DRect r;
            g->GetRect(r);
            // The right and bottom edges may equal the display size: on a width of 320, a right
            // edge of 320 passes and 321 does not.
            if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height) {
                // The rectangle goes back in unchanged; any correction of it is left to SetRect.
                g->SetRect(r);
                moved = true;
            }
        }
    }
    if (moved)
        SetDocModified(1);
}

void DBlockContainer::ApplyColorSchemeToBlocks()
{
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p))
        if (DBlock* b = blockAt(m_list, p))
            b->ApplyColorScheme();
}

// ----- copies, sizes, the file

void DBlockContainer::CopyFrom(const DBase* source)
{
    // Copying the list onto itself must not drop the target of a running upload.
    if (source == this)
        return;
    // The pointer refers to a block of the former content, which may not survive the base copy.
    m_uploadBlock = nullptr;
    DContainer::CopyFrom(source);
    // The source may lack system blocks that the current model requires; they are added once its
    // blocks are in place.
    EnsureSystemBlocks();
}

int DBlockContainer::GetSize() const
{
    // Summed in 64 bits and clamped once at the end, since the sizes of many large blocks could
    // overflow an int on the way.
    int64_t size = m_size;
    for (POSITION p = m_list.GetHeadPosition(); p;)
        size += static_cast<DBase*>(m_list.GetNext(p))->GetSize();
    return ClampObjectSize(size);
}

void DBlockContainer::SumBlockSizes()
{
    // The DBase version is named explicitly: it deals with the list's own size, and the blocks are
    // merely asked for the sizes they already have.
    DBase::ComputeSize();
    int64_t total = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;)
        total += static_cast<DBase*>(m_list.GetNext(p))->GetSize();
    m_childrenSize = ClampObjectSize(total);
}

int DBlockContainer::ReadChildren(TextArchive& ar)
{
    return ReadChildSections(
        ar, m_kept, [this](int kind, const CString&) { return GetChildTarget(kind); },
        [this](std::unique_ptr<DBase> child) {
            // A child that is not a block is refused with 0; the unique_ptr still owns it at that
            // point and deletes it.
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (!block)
                return 0;
            if (IsSizeAccounting())
                child->ComputeSize();
            // Ownership passes to the list here, so the pointer is released before the insertion;
            // otherwise the block would be deleted at the end of this lambda while still listed.
            child.release();
            return InsertSorted(block);
        });
}

// ----- comparison and checks

int DBlockContainer::IsEqual(const DBase* other)
{
    auto* list = dynamic_cast<const DBlockContainer*>(other);
    if (!list || !IsSameType(other))
        return ReportVerifyFailure(0);
    // Both lists are sorted, the const one too, because the loop below walks them side by side and
    // needs the same order. The comparison can therefore reorder either list.
    Sort(compareNumbers);
    const_cast<DBlockContainer*>(list)->Sort(compareNumbers);
    const int report = IsVerifyDiffReport();
    int result = 1;
    // Unequal counts settle the answer when no report is wanted. With a report the walk still
    // runs, to name the blocks that differ.
    if (GetCount() != list->GetCount()) {
        result = 0;
        if (!report)
            return ReportVerifyFailure(0);
        AddVerifyPoint(LoadResString(IDS_DIFFERENT_BLOCK_COUNT), DBase::GetTypeName(), this);
    }
    auto onlyInOne = [&](DBlock* block) {
        result = 0;
        if (report)
            AddVerifyPoint(CFormat(LoadResString(IDS_BLOCK_IN_ONE_LIST).c_str(), int(block->GetNo())).c_str(),
                           block->DBase::GetTypeName(), block);
    };
    POSITION a = m_list.GetHeadPosition(), b = list->m_list.GetHeadPosition();
    // Take 0, 5, 9 here and 0, 7, 9 there. The 0s are compared, 5 is found only here, 7 only
    // there, and then the 9s are compared. Without a report the loop ends at the first difference,
    // which is 5; with one it goes on to the end.
    while (a && b && (result || report)) {
        DBlock* mine = blockAt(m_list, a);
        DBlock* theirs = blockAt(list->m_list, b);
        // An element that is not a block is stepped over on its own side only, so the other side
        // keeps its place.
        if (!mine || !theirs) {
            if (!mine)
                m_list.GetNext(a);
            if (!theirs)
                list->m_list.GetNext(b);
            continue;
        }
        if (mine->GetNo() == theirs->GetNo()) {
            // IsEqual stands first in the expression so that it runs even when result is already
            // 0; the other way round, later differences inside blocks would be missing from the
            // report.
            result = mine->IsEqual(theirs) && result;
            m_list.GetNext(a);
            list->m_list.GetNext(b);
        } else if (mine->GetNo() < theirs->GetNo()) {
            onlyInOne(mine);
            m_list.GetNext(a);
        } else {
            onlyInOne(theirs);
            list->m_list.GetNext(b);
        }
    }
    // One list has run out by now, so what remains in the other has no partner. At most one of the
    // two loops finds anything when a report is being made.
    for (; a && (result || report); m_list.GetNext(a))
        if (DBlock* mine = blockAt(m_list, a))
            onlyInOne(mine);
    for (; b && (result || report); list->m_list.GetNext(b))
        if (DBlock* theirs = blockAt(list->m_list, b))
            onlyInOne(theirs);
    return ReportVerifyFailure(result);
}

int DBlockContainer::Verify(void* context)
{
    int result = 1;
    // The checks on the list as a whole depend on this state, while the blocks themselves are
    // verified below in either case.
    if (IsVerifying()) {
        Terminal* t = GetTerminal();
        if (t && t->GetEncoder(5) && !FindBlock(0)) {
            SetErrorText(LoadResString(IDS_BLOCK_0_MISSING));
            LogCheckResult(0);
            result = 0;
        }
        if (t && !CheckBlockCountLimit(GetCount(), 0, t->GetMaxBlocks())) {
            SetErrorText(LoadResString(IDS_BLOCK_LIMIT_EXCEEDED));
            LogCheckResult(0);
            result = 0;
        }
    }
    // Called even after a failure above, so that errors in the blocks are logged along with those
    // of the list.
    const int blocks = DContainer::Verify(context);
    return result && blocks ? 1 : 0;
}

int CheckBlockCount(DProject* project, int n)
{
    // The project's own terminal goes before the current one. With neither there is no limit to
    // apply and the answer is 1. Without a project the count starts from 0, so n alone is measured
    // against the limit.
    Terminal* t = project && project->GetTerminal() ? project->GetTerminal() : GetTerminal();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!t)
        return 1;
    return CheckBlockCountLimit(blocks ? blocks->GetCount() : 0, n, t->GetMaxBlocks());
}

// ----- transfer

int DBlockContainer::DownloadSelected(TransferMessage* message, int mode, int from, int to)
{
    if (!message)
        return 0;
    message->m_state = kBlocksItem;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DBlock* block = blockAt(m_list, p);
        if (!block)
            continue;
        const int no = int(block->GetNo());
        // Both ends of the range belong to it: from 3 to 5 sends 3, 4 and 5. If from is greater
        // than to, no block is chosen and the result is still 1.
        const bool selected = mode == 1 || (mode == 2 && from <= no && no <= to);
        if (!selected)
            continue;
        // Set before the download, so that the message names the block in hand if sending it
        // fails.
        message->m_itemNumber = no;
        if (!block->Download(message))
            return 0;
    }
    return 1;
}

int DBlockContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kBlocksItem;
    Terminal* t = GetTerminal();
    std::unique_ptr<TransferMessage> second(t ? t->CreateTransferMessage() : nullptr);
    if (!second) {
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    // Only frame 0 holds a header. It is decoded into a temporary text block first, because the
    // number and the kind must be known before a block can be found or made. Control then runs on
    // to the end, so the rest of frame 0 goes to the block as well.
    if (message->GetFrameNumber() == 0) {
        // Cleared before decoding: if the header fails, the frames that follow find no target and
        // are refused instead of going into the previous block.
        m_uploadBlock = nullptr;
        auto* blockContainerEncoder = dynamic_cast<TOTextBlock*>(GetCurrentTextBlockEncoder());
        DTextBlock header;
        int graphic = 0;
        if (!blockContainerEncoder || !blockContainerEncoder->DecodeHeader(message, &header, graphic))
            return 0;
        const unsigned no = header.GetNo();
        message->m_itemNumber = int(no);
        DBlock* block = nullptr;
        // These two blocks exist with the model's default contents, so the one in the list is
        // emptied and filled anew. It is taken whatever kind the header gives.
        if (t && (int(no) == t->GetAlarmBlockNo() || int(no) == t->GetGraphicSystemBlockNo())) {
            block = FindBlock(no);
            if (block)
                block->DeleteAll();
        }
        if (!block)
            block = GetOrCreateBlock(no, graphic);
        if (block) {
            block->CopyHeaderFrom(&header);
            if (auto* text = dynamic_cast<DTextBlock*>(block))
                text->SetBlockWidth(header.GetBlockWidth());
        }
        // May be null, when the number is held by a block of the other kind or the user refused
        // the block. The test below then ends the upload with TS_MEMORY_FAILED.
        m_uploadBlock = block;
        message->SkipToStartMark();
        message->m_currentObject = nullptr;
    }
    // The target was chosen in an earlier frame, so its place in the list is confirmed before the
    // pointer is used.
    if (!m_uploadBlock || !Find(m_uploadBlock)) {
        m_uploadBlock = nullptr;
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    return m_uploadBlock->Upload(message);
}

// ----- terminal change

int DBlockContainer::RemoveUnsupported(int remove) { return CheckBlocks(remove, nullptr); }

int DBlockContainer::RemoveUnsupportedThen(const std::function<void(DBlock*)>& kept) { return CheckBlocks(1, &kept); }

// Returns 1 when a block or object is not supported and `remove` is 0, or when blocks were taken
// out. With `remove` 0 it stops at the first finding and leaves the list of blocks alone. The
// lambda `unsupported` uses `now` without a test, so both paths below make sure there is a
// terminal before calling it.
int DBlockContainer::CheckBlocks(int remove, const std::function<void(DBlock*)>* kept)
{
    Terminal* now = GetTerminal();
    Terminal* before = GetConversionTerminal();
    // Model names are compared without regard to case. If either terminal is missing this is
    // false, and the project is treated as changing model.
    const bool sameModel = now && before && before->GetModelName().CompareNoCase(now->GetModelName()) == 0;
    auto unsupported = [&](DBlock* b) {
        const int no = int(b->GetNo());
        if (b->IsSystemBlock() && !now->IsSystemBlockNo(no))
            return true;
        // With user numbers 1 to 899, a user block 950 goes, unless the new model uses 950 for a
        // graphic system block.
        if (!b->IsSystemBlock() && (no < now->GetFirstBlockNo() || no > now->GetMaxUserBlockNo()) &&
            !now->IsGraphicSystemBlockNo(no))
            return true;
        if (b->IsGraphicBlock() && before && before->IsGraphicSystemBlockNo(no) && !now->IsGraphicSystemBlockNo(no))
            return true;
        // The number is still a system number but now calls for a graphic block, so the old system
        // block has to make way for one of the right kind.
        if (b->IsSystemBlock() && now->IsGraphicSystemBlockNo(no))
            return true;
        // A graphic system block goes on a change of model. Within one model it goes only if the
        // terminals' names differ and `remove` is set, so a mere query does not report that case.
        if (before && now->IsGraphicSystemBlockNo(no) &&
            (!sameModel || (remove && before->GetName() != now->GetName())))
            return true;
        return false;
    };
    // A model's own system block stays when both models fill it alike.
    auto keptAsDefault = [&](DBlock* b) {
        const int no = int(b->GetNo());
        if (!before || !sameModel || (no != now->GetAlarmBlockNo() && no != now->GetGraphicSystemBlockNo()))
            return false;
        // Two scratch blocks of the same type are filled, one by each terminal, and compared with
        // each other. The block's own contents play no part, so one the user has edited stays too
        // if the defaults agree.
        std::unique_ptr<DBase> mineBase(b->CreateSameType()), theirsBase(b->CreateSameType());
        auto* mine = dynamic_cast<DBlock*>(mineBase.get());
        auto* theirs = dynamic_cast<DBlock*>(theirsBase.get());
        if (!mine || !theirs)
            return false;
        auto fill = [&](Terminal* model, DBlock* target) {
            target->SetNo(unsigned(no));
            if (no == model->GetAlarmBlockNo())
                b->IsGraphicBlock() ? model->FillAlarmBlockDefaults(target)
                                    : model->FillTextSystemBlockDefaults(target);
            else
                model->FillGraphicSystemBlockDefaults(target);
        };
        fill(now, mine);
        fill(before, theirs);
        // The scratch comparison must not leave verify points in a report, so reporting is off for
        // its duration and the former setting is put back.
        const int wasReporting = SetVerifyDiffReport(0);
        const int equal = mine->IsEqual(theirs);
        SetVerifyDiffReport(wasReporting);
        return equal != 0;
    };

    TDisplay* display = now ? now->GetDisplay() : nullptr;
    const bool dithered = display && display->GetSecondFlag();
    // The block as a block, once its objects were checked: true when it
    // goes.
    auto goes = [&](DBlock* b) {
        // Done before the block is judged, so it also reaches blocks that stay.
        if (dithered)
            ResetUnsupportedFields(remove, b, &DBlock::EnumFields);
        return unsupported(b) && !keptAsDefault(b);
    };
    std::vector<DBlock*> removed;
    if (kept) {
        // Each block's whole check, then `kept`, one block after the other.
        // The blocks that go leave the list after the walk, so that every
        // block's objects are checked against the list as it was read.
        std::vector<POSITION> going;
        DContainer::RemoveUnsupportedThen(1, [&](POSITION here, DBase* child) {
            DBlock* b = CachedCast<DBlock>(child);
            if (!b)
                return;
            // Without a terminal no block can be judged, and each one is passed to `kept`.
            if (now && goes(b))
                going.push_back(here);
            else
                (*kept)(b);
        });
        for (POSITION here : going) {
            // The block is fetched first because its position is invalid after RemoveAt. The other
            // collected positions stay good, since taking one element out of a linked list does
            // not move the rest.
            removed.push_back(blockAt(m_list, here));
            RemoveAt(here);
        }
    } else {
        if (DContainer::RemoveUnsupported(remove) && !remove)
            return 1;
        if (!now)
            return 0;
        for (POSITION p = m_list.GetHeadPosition(); p;) {
            // p moves on before the element may be removed; stepping from a removed position would
            // fail.
            POSITION here = p;
            DBlock* b = blockAt(m_list, p);
            m_list.GetNext(p);
            if (!b || !goes(b))
                continue;
            if (!remove)
                return 1;
            removed.push_back(b);
            RemoveAt(here);
        }
    }
    if (removed.empty())
        return 0;
    // Must come after the removals: while an old block still held its number, no new system block
    // would be made for it.
    EnsureSystemBlocks();
    for (DBlock* old : removed) {
        // A replacement exists where the new model has a system block of that number. For other
        // numbers nothing is carried over and the old block is simply deleted.
        if (DBlock* fresh = FindBlock(old->GetNo())) {
            if (!sameModel) {
                const int oldSize = fresh->GetSize();
                CopyFieldsWith(fresh, old, &DBlock::EnumFields);
                fresh->SetNo(old->GetNo());
                fresh->ComputeSize();
                // The list's size is moved by the difference: a new block growing from 120 to 150
                // adds 30.
                AddSize(fresh->GetSize() - oldSize);
            } else {
                // Within the same model the header alone is carried over, so the contents stay
                // those the new terminal filled in.
                fresh->CopyHeaderFrom(old);
            }
            // The header taken over holds only what the model takes.
            if (!fresh->IsSystemBlock())
                fresh->ClearStatusOptionsNotTaken();
        }
        // RemoveAt took the block out of the list without deleting it, so it is freed here, once
        // its data has been copied.
        old->SetParent(nullptr);
        delete old;
    }
    // The system blocks made for the blocks that went, and any block that
    // took a header of one, meet `kept` too.
    if (kept)
        for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p))
            if (DBlock* b = blockAt(m_list, p))
                (*kept)(b);
    // Reached only when at least one block went.
    SetModified(1);
    return 1;
}

// ----- documentation

int DBlockContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && (options->PrintBlockList || options->PrintAll != 0) ? 1 : 0;
}

int DBlockContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // A compact printout runs on without a page break; with no formatter the answer is 1.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DBlockContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    if (m_list.IsEmpty())
        return 1;
    // Stands in when the caller passes no page, so that the GetChild calls below have something to
    // work on.
    CPageData scratch;
    if (!page)
        page = &scratch;
    const int listWidths[] = {8, 16, 16, 30};
    const int blockWidths[] = {9, 39, 26, 39, 20};
    CColumnSpec listColumns(listWidths, 4), blockColumns(blockWidths, 5);
    // The two column sets are local to this method, so the former columns are put back before it
    // returns, after a failed print as well.
    CColumnSpec* previous = formatter->GetColumns();
    int result = 1;
    if (options && options->PrintBlockList) {
        formatter->SetColumnsInChars(&listColumns);
        // Page numbers make sense only if the blocks themselves are printed in the same run, hence
        // the test of PrintAll as well.
        const bool pageColumn = options->PrintContents && options->PrintAll != 0;
        CString heading = CString("\t") + LoadResString(IDS_BLOCK_NO) + "\t" + LoadResString(IDS_TYPE) + "\t" +
                          LoadResString(IDS_BLOCK_NAME);
        if (pageColumn)
            heading += CString("\t") + LoadResString(IDS_PAGE);
        result = formatter->PrintDoubleSeparator() && formatter->PrintHeading(LoadResString(IDS_BLOCK_LIST)) &&
                 formatter->PrintBold(heading) && formatter->PrintSeparator();
        int printed = 0;
        for (POSITION p = m_list.GetHeadPosition(); p && result; m_list.GetNext(p)) {
            DBlock* b = blockAt(m_list, p);
            if (!b)
                continue;
            const unsigned typeId = b->IsSystemBlock() ? IDS_SYSTEM : b->IsGraphicBlock() ? IDS_GRAPHIC : IDS_TEXT;
            const CString name = OemToAnsi(b->m_Name.GetString().view()).c_str();
            const bool selected = b->IsSupportedByTerminal() && b->IsSelectedForPrint(formatter, options);
            // The counter rises only for selected blocks: if blocks 0, 5 and 9 are listed and 5 is
            // not selected, 9 takes child 1 and not child 2.
            CPageData* entry = selected ? page->GetChild(printed++) : nullptr;
            std::string line;
            // While pages are still being counted the start pages are not final, so the line is
            // printed without one; the same goes for a block that is not selected.
            if (!formatter->IsCountingPages() && pageColumn && entry)
                line = CFormat("\t%3d\t%s\t%s\t%d", int(b->GetNo()), LoadResString(typeId).c_str(), name.c_str(),
                               entry->GetStartPage());
            else
                line = CFormat("\t%3d\t%s\t%s", int(b->GetNo()), LoadResString(typeId).c_str(), name.c_str());
            result = formatter->PrintLine(line.c_str());
        }
    }
    if (result && options && options->PrintAll != 0) {
        formatter->SetColumnsInChars(&blockColumns);
        // The base class prints the blocks one after the other; this is skipped if the list above
        // failed to print.
        result = DContainer::PrintContents(formatter, page, options);
    }
    formatter->SetColumns(previous);
    return result;
}
