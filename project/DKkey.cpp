/*
 * Holds the settings of external key panels, each with its own lists of keys, LEDs and text
 * strips, and the list of panels addressed by station number. A panel owns its three lists and is
 * their parent, by which the key list knows that it serves a panel. The panel list stores copies,
 * so callers keep their own objects. An upload spans several calls: frame 0 creates a panel, and
 * frames 1 and 2 fill the keys and LEDs of that same panel.
 */
#include "project/DKkey.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOKkey.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "strings/keypanels.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DKkey, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DKkey, kKindKkey);
IMPLEMENT_SERIAL(DKkeyContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DKkeyContainer, kKindKkeyContainer);

namespace {

// The transfer step of the key panels, and their "KE" message.
constexpr int kKeyPanelsState = 31;
// The key list tests for this same command number when it is handed a panel's key frame.
constexpr int kKeyPanelCommand = 49;
// The edition texts of the key panel's product name and of its network.
constexpr int kEditionKeyPanel = 22;
constexpr int kEditionKeyNet = 23;

} // namespace

// ===== one panel

DKkey::DKkey()
{
    // ReplaceLists deletes the old lists first, so the three pointers must already be null when
    // the constructor body starts.
    ReplaceLists();
    ApplyDefaultsOfKind(KIND);
}

// The default constructor has to run first, because CopyFrom copies into lists that must exist.
// The copy gets lists of its own and shares none with the source.
DKkey::DKkey(const DKkey& other) : DKkey() { CopyFrom(&other); }

DKkey::~DKkey()
{
    delete m_keys;
    delete m_leds;
    delete m_strips;
}

// Pointers to the lists obtained earlier are invalid after this call.
void DKkey::ReplaceLists()
{
    delete m_keys;
    delete m_leds;
    delete m_strips;
    m_keys = new DKeyContainer;
    m_leds = new DLEDContainer;
    m_strips = new DTextStripContainer;
    // The parent links matter for more than navigation: without them the key list would not see
    // itself as a panel's list and would ignore "KE" messages.
    m_keys->SetParent(this);
    m_leds->SetParent(this);
    m_strips->SetParent(this);
}

// Copying, comparing and the text and binary forms all go through this list of settings, so a new
// setting joins them by being added here. The three child lists are handled separately in each of
// those methods.
int DKkey::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DKkey*>(object);
    return PickField(ref, index,
                     {&o->m_Station, &o->m_LEDAck, &o->m_IOEnable, &o->m_IODim, &o->m_NumFKeys, &o->m_NumLEDs});
}

TOKkey* DKkey::GetKkeyEncoder() const { return dynamic_cast<TOKkey*>(GetSetupEncoder()); }

TerminalPainter* DKkey::GetPainter() const
{
    TOKkey* kkeyEncoder = GetKkeyEncoder();
    return kkeyEncoder ? kkeyEncoder->GetPainter() : nullptr;
}

void DKkey::Reset()
{
    DBase::Reset();
    // The lists are exchanged for new ones, not emptied, before the terminal's defaults are
    // applied.
    ReplaceLists();
    ApplyTerminalDefaults();
}

void DKkey::CopyFrom(const DBase* source)
{
    DSetupObject::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DKkey::EnumFields);
    // The guard keeps a panel from copying its lists onto themselves. The kept sections go along
    // too, so that text written from the copy still contains them.
    if (auto* other = dynamic_cast<const DKkey*>(source); other && other != this) {
        m_keys->CopyFrom(other->m_keys);
        m_leds->CopyFrom(other->m_leds);
        m_strips->CopyFrom(other->m_strips);
        m_kept = other->m_kept;
    }
    ComputeSize();
}

int DKkey::IsEqual(const DBase* other)
{
    int result = DSetupObject::IsEqual(other);
    auto* o = dynamic_cast<const DKkey*>(other);
    // While differences are being reported, the comparison goes on after a mismatch so that later
    // ones show up as well. The call stands left of `&& result` for that reason: the other way
    // round it would be skipped once the result is 0.
    if (result || (IsVerifyDiffReportOn() && o))
        result = DBase::CompareFieldsWith(this, other, &DKkey::EnumFields) && result;
    if (o) {
        const std::pair<DBase*, DBase*> lists[] = {{m_keys, o->m_keys}, {m_leds, o->m_leds}, {m_strips, o->m_strips}};
        for (const auto& [mine, theirs] : lists) {
            // Without a difference report the first unequal part settles the answer, and the
            // remaining lists are not compared.
            if (!result && !IsVerifyDiffReportOn())
                break;
            result = mine->IsEqual(theirs) && result;
        }
    }
    return ReportVerifyFailure(result);
}

int DKkey::WriteFields(TextArchive& ar)
{
    return DSetupObject::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DKkey::EnumFields);
}

int DKkey::ReadField(TextArchive& ar)
{
    return DBase::ReadFieldWith(ar, this, &DKkey::EnumFields) || DSetupObject::ReadField(ar);
}

// Loading and storing share this one sequence, so the order of settings, keys, LEDs and strips
// must stay the same for stored data to be readable.
void DKkey::Serialize(CArchive& ar)
{
    DSetupObject::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DKkey::EnumFields);
    m_keys->Serialize(ar);
    m_leds->Serialize(ar);
    m_strips->Serialize(ar);
    // The owner is set again after loading, since printing and transfer of the key list depend on
    // it.
    if (ar.IsLoading()) {
        m_keys->SetParent(this);
        m_leds->SetParent(this);
        m_strips->SetParent(this);
    }
}

int DKkey::WriteText(TextArchive& ar)
{
    // The writer puts the sections kept from reading back among the panel's own. Begin has to come
    // before the child sections and End after them; a failed list skips the lists after it and End
    // as well.
    KeptSections::Writer kept(m_kept, ar);
    if (!DSetupObject::WriteText(ar) || !kept.Begin())
        return 0;
    int result = 1;
    for (DBase* list : {static_cast<DBase*>(m_keys), static_cast<DBase*>(m_leds), static_cast<DBase*>(m_strips)})
        result = result && WriteChildSection(ar, list, kept);
    return result && kept.End();
}

int DKkey::ReadText(TextArchive& ar)
{
    // Reading starts from new lists and no kept sections, so nothing of the panel's former content
    // mixes with the text.
    ReplaceLists();
    m_kept.Clear();
    if (!DSetupObject::ReadText(ar))
        return 0;
    return ReadChildSections(
        ar, m_kept,
        [this](int kind, const CString&) {
            ChildTarget target;
            // The three known kinds are read into the lists the panel already owns, which
            // preserves their parent links. Other kinds get a null target.
            target.existing = kind == kKindKeyContainer         ? static_cast<DBase*>(m_keys)
                              : kind == kKindLEDContainer       ? static_cast<DBase*>(m_leds)
                              : kind == kKindTextStripContainer ? static_cast<DBase*>(m_strips)
                                                                : nullptr;
            return target;
        },
        [](std::unique_ptr<DBase>) { return 1; });
}

int DKkey::Verify(void* context)
{
    // With no panel encoder there is nothing to check the settings against, and the panel passes
    // unless its kind is marked as unjudged. Clearing m_offending drops a field left over from an
    // earlier check.
    if (!GetKkeyEncoder() && !IsSetupKindUnjudged(KIND)) {
        m_offending = nullptr;
        return 1;
    }
    return DSetupObject::Verify(context);
}

int DKkey::RemoveUnsupported(int remove)
{
    // The base's answer is not passed on; the result is 0 with or without `remove`.
    DSetupObject::RemoveUnsupported(remove);
    return 0;
}

void DKkey::GetTypeName(CString& text) const
{
    text = CFormat("%s %d", GetEditionText(kEditionKeyPanel).c_str(), m_Station.GetValue());
}

int DKkey::ValidateIOFields()
{
    // The chain ends at the first failure, so lists after it are not visited. The text strips take
    // no part here or in AddIOReferences.
    return DBase::ValidateIOFields() && m_leds->ValidateIOFields() && m_keys->ValidateIOFields();
}

int DKkey::AddIOReferences(IORefRange* range)
{
    return DBase::AddIOReferences(range) && m_keys->AddIOReferences(range) && m_leds->AddIOReferences(range);
}

int DKkey::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintSetup ? 1 : 0;
}

int DKkey::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    CString count;
    // The text strips are missing on purpose from this sequence: the panel list prints them after
    // the last panel.
    return formatter->PrintDoubleSeparator() && formatter->PrintBold(GetTypeName().c_str()) &&
           PrintYesNoLineById(formatter, IDS_LED_ACKNOWLEDGE, m_LEDAck.GetValue()) &&
           PrintIOFieldById(formatter, IDS_ENABLE_IO, m_IOEnable, "") &&
           PrintIOFieldById(formatter, IDS_DIM_IO, m_IODim, "") &&
           formatter->PrintDataFieldById(IDS_NUMBER_OF_FUNCTION_KEYS, &m_NumFKeys) &&
           formatter->PrintDataFieldById(IDS_NUMBER_OF_LEDS, &m_NumLEDs) && formatter->PrintSeparator() &&
           m_keys->PrintContents(formatter, page, options) && formatter->PrintSeparator() &&
           m_leds->PrintContents(formatter, page, options) && formatter->PrintSeparator();
}

// ===== the list of panels

DKkey* DKkeyContainer::FindByStation(int station) const
{
    // AddCopy does not check station numbers, so two panels may share one. The first in list order
    // is then the one found, updated or deleted.
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p))
        if (auto* panel = dynamic_cast<DKkey*>(child); panel && panel->m_Station.GetValue() == station)
            return panel;
    return nullptr;
}

DKkey* DKkeyContainer::AddCopy(const DKkey& panel)
{
    // The copy belongs to the unique_ptr until the list takes it, so a refused insertion deletes
    // it and returns null.
    auto copy = std::make_unique<DKkey>(panel);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

DKkey* DKkeyContainer::UpdateFromCopy(int station, const DKkey& panel)
{
    // `station` selects the stored panel, but the copied settings include a station of their own.
    // Updating station 3 from a panel set to 5 leaves a panel that is found under 5 from then on.
    DKkey* stored = FindByStation(station);
    if (stored)
        stored->CopyFrom(&panel);
    return stored;
}

DKkey* DKkeyContainer::InsertCopy(int station, const DKkey& panel)
{
    // `station` names the panel to insert in front of, not the number of the new one. If there is
    // no such panel the copy goes to the end, and no stations are renumbered.
    DKkey* before = FindByStation(station);
    if (!before)
        return AddCopy(panel);
    auto copy = std::make_unique<DKkey>(panel);
    if (!InsertBefore(Find(before), copy.get()))
        return nullptr;
    return copy.release();
}

int DKkeyContainer::DeleteByStation(int station)
{
    DKkey* panel = FindByStation(station);
    if (!panel)
        return 0;
    DeleteAt(Find(panel));
    return 1;
}

int DKkeyContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

int DKkeyContainer::Download(TransferMessage* message)
{
    // A project without panels succeeds before the message or the encoder is looked at. Once there
    // are panels, a missing encoder is a failure, whereas Upload passes over it.
    if (GetCount() == 0)
        return 1;
    if (!message)
        return 0;
    message->m_state = kKeyPanelsState;
    TOKkey* kkeyEncoder = GetCurrentKkeyEncoder();
    if (!kkeyEncoder)
        return 0;
    message->BeginMessage(kKeyPanelCommand);
    POSITION p = nullptr;
    // The start mark before each panel's record is what Upload looks for in frame 0.
    for (DBase* panel = GetFirst(p); panel; panel = GetNext(p))
        if (!message->WriteStartMark() || !kkeyEncoder->Write(message, panel))
            return 0;
    return 1;
}

int DKkeyContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kKeyPanelsState;
    TOKkey* kkeyEncoder = GetCurrentKkeyEncoder();
    if (!kkeyEncoder)
        return 1;
    switch (message->GetFrameNumber()) {
    // The mark is skipped only if it is the next byte; otherwise reading begins at the current
    // position.
    case 0: {
        // Each panel's settings follow a start mark.
        if (message->GetReadRemaining() > 0 && message->PeekByte() == message->GetStartMarkChar())
            message->SkipToStartMark();
        DKkey received;
        kkeyEncoder->Read(message, &received);
        // m_uploading points to the stored copy, which the list owns, and carries the panel over
        // to the next frames. If the copy could not be added it is null, and frames 1 and 2 are
        // passed over as successes.
        m_uploading = AddCopy(received);
        return 1;
    }
    case 1:
        // The panel's key list checks the command itself and sets its own transfer state before it
        // reads the keys.
        return m_uploading ? m_uploading->GetKeys()->Upload(message) : 1;
    case 2:
        return m_uploading ? m_uploading->GetLEDs()->Upload(message) : 1;
    default:
        return 1;
    }
}

int DKkeyContainer::NeedsNewPage(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintCompact ? 0 : 1;
}

int DKkeyContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Without options the panels are not printed, unlike the function key list, which is printed
    // in that case.
    return options && options->PrintSetup ? 1 : 0;
}

int DKkeyContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // An empty list prints nothing, not even the heading, and needs no formatter.
    if (GetCount() == 0)
        return 1;
    if (!formatter || !formatter->PrintDoubleSeparator() ||
        !formatter->PrintHeading(GetEditionText(kEditionKeyNet).c_str()))
        return 0;
    if (!DContainer::PrintContents(formatter, page, options))
        return 0;
    // A second pass prints the text strips, so they follow the settings, keys and LEDs of the
    // whole list instead of standing with their own panel. The strips themselves decide from the
    // options whether they are wanted.
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p))
        if (auto* panel = dynamic_cast<DKkey*>(child);
            panel && panel->GetTextStrips()->IsSelectedForPrint(formatter, options))
            if (!panel->GetTextStrips()->PrintContents(formatter, nullptr, options))
                return 0;
    return 1;
}
