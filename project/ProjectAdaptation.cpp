// The project adapted to its terminal in one pass, and the requests that
// the project hands to every part it owns.

#include "project/DProject.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DFColor.h"
#include "docmodel/FieldsOfKind.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "encoders/FreshObjects.h"
#include "encoders/TextFitsHeld.h"
#include "encoders/TObject.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DDocHeader.h"
#include "project/DDriverDataExchange.h"
#include "project/DGraphicBlock.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DPassword.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/DUnicodeCharacters.h"
#include "project/DZPPrinterSetup.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "screenobjects/DGrGroup.h"
#include "strings/languages.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace {

// The nearest of the 16 basic colours for each of the 256 colours.
const uint8_t kColourReduction[256] = {
    0,  1,  2,  3, 4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, //
    7,  7,  15, 7, 8,  8,  8,  7,  15, 6,  8,  8,  7,  7,  6,  6,  //
    8,  8,  7,  4, 6,  6,  6,  14, 4,  6,  6,  6,  14, 8,  8,  8,  //
    7,  15, 6,  8, 8,  7,  7,  6,  6,  8,  8,  7,  2,  6,  6,  6,  //
    14, 2,  6,  6, 6,  14, 8,  8,  8,  7,  7,  2,  8,  8,  8,  7,  //
    2,  2,  8,  8, 8,  2,  2,  2,  10, 10, 2,  2,  2,  10, 8,  8,  //
    8,  7,  15, 3, 8,  8,  7,  7,  3,  3,  8,  8,  7,  2,  3,  3,  //
    3,  11, 2,  3, 3,  3,  11, 8,  8,  8,  7,  15, 3,  8,  8,  7,  //
    7,  3,  3,  8, 8,  7,  1,  3,  3,  3,  11, 1,  3,  3,  3,  11, //
    8,  8,  8,  7, 7,  1,  8,  8,  8,  7,  1,  1,  8,  8,  8,  1,  //
    1,  1,  9,  9, 1,  1,  1,  9,  8,  8,  8,  7,  15, 5,  8,  8,  //
    7,  7,  5,  5, 8,  8,  7,  1,  5,  5,  5,  13, 1,  5,  5,  5,  //
    13, 8,  8,  8, 7,  15, 5,  8,  8,  7,  7,  5,  5,  8,  8,  7,  //
    4,  5,  5,  5, 13, 4,  5,  5,  5,  13, 8,  8,  8,  7,  7,  4,  //
    8,  8,  8,  7, 4,  4,  8,  8,  8,  4,  4,  4,  12, 12, 4,  4,  //
    4,  12, 0,  0, 8,  8,  8,  8,  7,  7,  15, 15, 0,  0,  0,  0,  //
};

// Every colour field of the object above the highest colour takes its
// reduced colour; a group remaps its members instead.
void remapColours(FieldsOfKind& colours, DBase* object, int maxColour)
{
    if (auto* group = CachedCast<DGrGroup>(object)) {
        POSITION p;
        for (DGrObject* member = group->GetFirstObject(p); member; member = group->GetNextObject(p))
            remapColours(colours, member, maxColour);
        return;
    }
    colours.ForEach(object, [&](DDataField& field) {
        auto& colour = static_cast<DFColor&>(field);
        const unsigned long value = colour.GetValue();
        if (value > static_cast<unsigned long>(maxColour))
            colour.SetValue(kColourReduction[std::min(value, 255ul)]);
    });
}

// Colours above the model's highest colour index take their reduced colour.
class ColourReduction {
public:
    explicit ColourReduction(int maxColour) : m_maxColour(maxColour) {}

    // A block that is not a system block, and each of its objects.
    void Block(DBase* b)
    {
        auto* block = CachedCast<DBlock>(b);
        if (!block || block->IsSystemBlock())
            return;
        Object(block);
        POSITION q;
        for (DBase* object = block->GetFirst(q); object; object = block->GetNext(q))
            Object(object);
    }
    void Object(DBase* object) { remapColours(m_colours, object, m_maxColour); }

private:
    FieldsOfKind m_colours{FieldKind::Color};
    int m_maxColour;
};

// A block's objects compute their lengths again; true when any changed.
int recalcBlockLengths(DBase* b)
{
    if (auto* text = CachedCast<DTextBlock>(b))
        return text->RecalcObjectLengths();
    if (auto* graphic = CachedCast<DGraphicBlock>(b))
        return graphic->RecalcObjectLengths();
    return 0;
}

} // namespace

DBlockContainer* DProject::BlockListToAdapt() const
{
    // A model that takes neither kind of block cannot judge the blocks: the
    // list would lose every block. It stays as it is then.
    if (!m_pTerminal || (!m_pTerminal->GetTextBlockEncoder() && !m_pTerminal->GetGraphicBlockEncoder()))
        return nullptr;
    return m_pBlockContainer.get();
}

DBase* DProject::ListToAdapt(DBase* list, int kind, int change) const
{
    // After a file is read, a model without an encoder of the list's
    // elements would lose every element: the list stays as read then.
    if (!change && (!m_pTerminal || !m_pTerminal->GetEncoder(kind)))
        return nullptr;
    return list;
}

int DProject::AdaptToTerminal(int apply) { return Adapt(apply, 1); }

// After a project file is read the project is adapted to its own model as
// after a terminal change: what the model cannot show goes. Objects whose
// encoder class the model names but no factory makes stay as read
// (IsUnjudgedByTerminal); a list whose elements have no encoder on the
// model stays as read too (ListToAdapt).
int DProject::RemoveUnsupported(int remove) { return Adapt(remove, 0); }

int DProject::HoldsUnsupportedObjects() { return AdaptParts(0, 1, nullptr); }

int DProject::AdaptParts(int apply, int change, ShellProgress* progress, const std::function<void(DBlock*)>& kept)
{
    int result = 0;
    auto adapt = [&](DBase* part, int position) {
        if (part && part->RemoveUnsupported(apply))
            result = 1;
        if (position && progress)
            progress->SetPos(uint64_t(position));
    };
    // Each part in its place.
    adapt(m_pSymbolContainer.get(), 10);
    {
        // A load's blocks ask the text answers for every text they fit, and
        // fit many texts of the same font and length.
        if (m_sizingAfterLoad)
            HoldTextAnswers();
        ScopeExit released([&] {
            if (m_sizingAfterLoad)
                ReleaseTextAnswers();
        });
        std::optional<TextFitsHeld> fits;
        std::optional<FieldsOfKindHeld> frames;
        std::optional<FreshObjectsHeld> fresh;
        if (m_sizingAfterLoad) {
            fits.emplace();
            frames.emplace(FieldKind::Frame);
        }
        // The blocks sized one after the other (Adapt).
        if (kept)
            fresh.emplace();
        DBlockContainer* blocks = BlockListToAdapt();
        if (kept && blocks) {
            if (blocks->RemoveUnsupportedThen(kept))
                result = 1;
        } else {
            adapt(blocks, 0);
            POSITION p;
            for (DBase* b = kept && m_pBlockContainer ? m_pBlockContainer->GetFirst(p) : nullptr; b;
                 b = m_pBlockContainer->GetNext(p))
                if (auto* block = CachedCast<DBlock>(b))
                    kept(block);
        }
        if (progress)
            progress->SetPos(50);
    }
    adapt(ListToAdapt(m_pAlarmContainer.get(), kKindAlarm, change), 75);
    adapt(ListToAdapt(m_pTimeChContainer.get(), DTimeChannel::KIND, change), 77);
    adapt(ListToAdapt(m_pKeyContainer.get(), kKindKey, change), 80);
    adapt(ListToAdapt(m_pLEDContainer.get(), kKindLED, change), 85);
    adapt(ListToAdapt(m_pAlarmGroupContainer.get(), kKindAlarmGroup, change), 87);
    adapt(m_pTextLibrary.get(), 88);
    adapt(m_pSetup.get(), 92);
    adapt(m_pPassword.get(), 93);
    adapt(m_pDocHeader.get(), 94);
    adapt(m_pPrinterSetup.get(), 95);
    adapt(m_pBlockDiagramSettings.get(), 96);
    adapt(m_pTextStripContainer.get(), 97);
    for (int slot : {1, 2, 8})
        adapt(GetDriverConfig(slot), 0);
    adapt(ListToAdapt(m_pMacrosContainer.get(), kKindMacroKey, change), 0);
    adapt(m_pRecipeSignals.get(), 0);
    adapt(ListToAdapt(m_pDDXContainer.get(), DDriverDataExchange::KIND, change), 0);
    adapt(ListToAdapt(m_pLoggerContainer.get(), DLogger::KIND, change), 0);
    return result;
}

int DProject::Adapt(int apply, int change)
{
    ShellProgress progress((LoadResString(IDS_CHECKING_PROJECT) + "...").c_str(), 100);
    if (static_cast<int>(m_Font.GetCellWidth()) == -1)
        m_Font.SetResizableSize(8, m_Font.GetCellHeight());
    if (apply)
        GetShellServices().RebuildLanguageMenu();

    // A load reduces the colours of each block, lets its objects compute
    // their lengths and sizes it right after the block's own check, while
    // the block is still in the cache. Nothing that comes between in the
    // order of the whole project (the other parts' checks, the project's
    // default colours, the colour scheme, the switches of the size
    // bookkeeping and of the symbols' sizes) reads or sets what these read:
    // the blocks' colours, a block's objects, the message library's tables
    // and the setup's clock formats, which the other parts' checks reset
    // only when there is a terminal to convert from.
    std::optional<ColourReduction> blockColours;
    std::function<void(DBlock*)> kept;
    if (m_sizingAfterLoad && apply && !GetConversionTerminal()) {
        if (m_pTerminal && m_pTerminal->IsColor())
            blockColours.emplace(m_pTerminal->GetMaxColorIndex());
        kept = [&](DBlock* block) {
            if (blockColours)
                blockColours->Block(block);
            recalcBlockLengths(block);
            DContainer::ComputeChildSize(block, block->GetParent());
        };
        m_blocksDoneAtCheck = 1;
    }
    int result = AdaptParts(apply, change, &progress, kept);

    // A project that gains a second controller has its addresses checked
    // again.
    Terminal* before = GetConversionTerminal();
    if (before && before != m_pTerminal.get() && !before->Is600Generation() && m_pTerminal &&
        m_pTerminal->Is600Generation()) {
        result = 1;
        if (apply)
            ValidateIOFields();
    }
    if (ReduceColoursBeside(!blockColours))
        result = 1;
    progress.SetPos(100);
    // A load sizes the rest of the project once, after its colour scheme is
    // in place (LoadFromFile).
    if (!m_sizingAfterLoad) {
        RecalcObjectLengths();
        ComputeSize();
    }
    return result;
}

int DProject::ReduceColours() { return ReduceColoursBeside(true); }

int DProject::ReduceColoursBeside(bool blocks)
{
    if (!m_pTerminal || !m_pTerminal->IsColor())
        return 1;
    TDisplay* display = m_pTerminal->GetDisplay();
    if (display && display->GetSecondFlag()) {
        m_DefaultObjectBgColor.SetValue(m_pTerminal->GetDefaultColor1());
        m_DefaultObjectFgColor.SetValue(m_pTerminal->GetDefaultColor2());
    }
    ColourReduction reduction(m_pTerminal->GetMaxColorIndex());
    if (blocks && m_pBlockContainer) {
        POSITION p;
        for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p))
            reduction.Block(b);
    }
    if (m_pAlarmGroupContainer)
        if (DAlarmGroup* group = m_pAlarmGroupContainer->FindGroup("DEFAULT"))
            reduction.Object(group);
    return 1;
}

int DProject::RecalcObjectLengths()
{
    int changed = 0;
    if (!m_pBlockContainer)
        return 0;
    POSITION p;
    for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p))
        changed = recalcBlockLengths(b) || changed;
    return changed;
}

// ----- requests handed to every part

int DProject::ValidateIOFields()
{
    int result = 1;
    for (DBase* part :
         {static_cast<DBase*>(m_pSetup.get()), static_cast<DBase*>(m_pBlockContainer.get()),
          static_cast<DBase*>(m_pAlarmContainer.get()), static_cast<DBase*>(m_pTimeChContainer.get()),
          static_cast<DBase*>(m_pKeyContainer.get()), static_cast<DBase*>(m_pLEDContainer.get()),
          static_cast<DBase*>(m_pAlarmGroupContainer.get()), static_cast<DBase*>(m_pPassword.get()),
          static_cast<DBase*>(m_pTextLibrary.get()), static_cast<DBase*>(GetDriverConfig(1)),
          static_cast<DBase*>(GetDriverConfig(2)), static_cast<DBase*>(GetDriverConfig(8)),
          static_cast<DBase*>(GetNameListOf(GetIONaming(1))), static_cast<DBase*>(GetNameListOf(GetIONaming(2))),
          static_cast<DBase*>(GetNameListOf(GetIONaming(8))), static_cast<DBase*>(m_pMacrosContainer.get()),
          static_cast<DBase*>(m_pRecipeSignals.get()), static_cast<DBase*>(m_pDDXContainer.get()),
          static_cast<DBase*>(m_pLoggerContainer.get())})
        if (part)
            result = part->ValidateIOFields() && result;
    return result;
}

void DProject::ComputeSize() { ComputeSizeWith(BlockSizing::Size); }

void DProject::ComputeSizeWith(BlockSizing blocks)
{
    DBase::ComputeSize();
    for (DBase* part : {static_cast<DBase*>(m_pSetup.get()), static_cast<DBase*>(m_pPassword.get()),
                        static_cast<DBase*>(m_pBlockContainer.get()), static_cast<DBase*>(m_pAlarmContainer.get()),
                        static_cast<DBase*>(m_pTimeChContainer.get()), static_cast<DBase*>(m_pKeyContainer.get()),
                        static_cast<DBase*>(m_pLEDContainer.get()), static_cast<DBase*>(m_pSymbolContainer.get()),
                        static_cast<DBase*>(m_pAlarmGroupContainer.get()), static_cast<DBase*>(m_pTextLibrary.get()),
                        static_cast<DBase*>(m_pMacrosContainer.get()), static_cast<DBase*>(m_pRecipeSignals.get()),
                        static_cast<DBase*>(m_pDDXContainer.get()), static_cast<DBase*>(m_pLoggerContainer.get())}) {
        if (!part)
            continue;
        if (part != m_pBlockContainer.get() || blocks == BlockSizing::Size)
            part->ComputeSize();
        else if (blocks == BlockSizing::LengthsFirst)
            m_pBlockContainer->ComputeSizeAfter([](DBase* b) { recalcBlockLengths(b); });
        else
            m_pBlockContainer->SumBlockSizes();
    }
    if (m_pUnicodeCharacters)
        m_pUnicodeCharacters->ComputeSize();
}

int DProject::AddIOReferences(IORefRange* range)
{
    for (DBase* part : {static_cast<DBase*>(m_pSetup.get()), static_cast<DBase*>(m_pBlockContainer.get()),
                        static_cast<DBase*>(m_pAlarmContainer.get()), static_cast<DBase*>(m_pTimeChContainer.get()),
                        static_cast<DBase*>(m_pKeyContainer.get()), static_cast<DBase*>(m_pMacrosContainer.get()),
                        static_cast<DBase*>(m_pRecipeSignals.get()), static_cast<DBase*>(m_pDDXContainer.get()),
                        static_cast<DBase*>(m_pLoggerContainer.get()), static_cast<DBase*>(m_pLEDContainer.get()),
                        static_cast<DBase*>(m_pAlarmGroupContainer.get()), static_cast<DBase*>(m_pPassword.get()),
                        static_cast<DBase*>(GetDriverConfig(1)), static_cast<DBase*>(GetDriverConfig(2)),
                        static_cast<DBase*>(GetDriverConfig(8)), static_cast<DBase*>(GetNameListOf(GetIONaming(1))),
                        static_cast<DBase*>(GetNameListOf(GetIONaming(2)))})
        if (part && !part->AddIOReferences(range))
            return 0;
    return 1;
}

int DProject::CollectBlockRefs(BlockDiagram* diagram)
{
    int result = 0;
    for (DBase* part : {static_cast<DBase*>(m_pMacrosContainer.get()),
                        static_cast<DBase*>(m_pRecipeSignals.get()),
                        static_cast<DBase*>(m_pDDXContainer.get()),
                        static_cast<DBase*>(m_pLoggerContainer.get()),
                        static_cast<DBase*>(m_pSetup.get()),
                        static_cast<DBase*>(m_pPassword.get()),
                        static_cast<DBase*>(m_pBlockContainer.get()),
                        static_cast<DBase*>(m_pTimeChContainer.get()),
                        static_cast<DBase*>(m_pAlarmContainer.get()),
                        static_cast<DBase*>(m_pKeyContainer.get()),
                        static_cast<DBase*>(m_pLEDContainer.get()),
                        static_cast<DBase*>(m_pSymbolContainer.get()),
                        static_cast<DBase*>(m_pAlarmGroupContainer.get()),
                        static_cast<DBase*>(m_pDocHeader.get()),
                        static_cast<DBase*>(m_pPrinterSetup.get()),
                        static_cast<DBase*>(m_pBlockDiagramSettings.get()),
                        static_cast<DBase*>(m_pTextStripContainer.get()),
                        static_cast<DBase*>(GetDriverConfig(1)),
                        static_cast<DBase*>(GetDriverConfig(2)),
                        static_cast<DBase*>(GetDriverConfig(8)),
                        static_cast<DBase*>(GetNameListOf(GetIONaming(1))),
                        static_cast<DBase*>(GetNameListOf(GetIONaming(2))),
                        static_cast<DBase*>(GetNameListOf(GetIONaming(8)))})
        if (part && part->CollectBlockRefs(diagram))
            result = 1;
    return result;
}

std::vector<unsigned> DProject::GetMacroJumpTargets(int number) const
{
    std::vector<unsigned> targets;
    DMacroEventContainer* macro = m_pMacrosContainer ? m_pMacrosContainer->FindByNo(number) : nullptr;
    POSITION p;
    for (DBase* s = macro ? macro->GetFirst(p) : nullptr; s; s = macro->GetNext(p)) {
        auto* step = CachedCast<DMacroKey>(s);
        if (step && step->m_Type.GetValue() == KeyAction::BlockJump && unsigned(step->m_BlockNo.GetValue()) != 0xFFFF)
            targets.push_back(unsigned(step->m_BlockNo.GetValue()));
    }
    return targets;
}

int DProject::AddSelectionIOReferences(IORefRange* range)
{
    const int answer = GetShellServices().AddSelectionIOReferences(range);
    return answer < 0 ? 0 : answer;
}
