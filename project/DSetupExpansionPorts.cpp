/*
 * Keeps which expansion card sits in each of two slots, together with the settings of the cards
 * that have any. The settings objects are members that exist whatever the slots hold;
 * GetCardSetting picks the one that a slot's card type calls for, and comparing, checking,
 * printing and collecting addresses go through it. Copying, storing and reading instead walk all
 * five settings through cards(), whose order they share. What the model accepts is asked of its
 * encoders, and a missing encoder counts as a refusal.
 */
#include "project/DSetupExpansionPorts.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOSetupCards.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "strings/docmodel.h"
#include "strings/network.h"
#include "terminals/ModelRules.h"
#include "terminals/Terminal.h"

#include <iterator>

IMPLEMENT_SERIAL(DSetupCardPBDP, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupCardPBDP, DSetupObject)
IMPLEMENT_SERIAL(DSetupCardXP128E, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupCardXP128E, DSetupObject)
IMPLEMENT_SERIAL(DSetupCardXP64E, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupCardXP64E, DSetupObject)
IMPLEMENT_SERIAL(DSetupCardMemory, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupCardMemory, DSetupObject)
IMPLEMENT_SERIAL(DSetupExpansionPorts, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DSetupCardPBDP, kKindSetupCardPBDP);
REGISTER_OBJECT_FACTORY(DSetupCardXP128E, kKindSetupCardXPC128E);
REGISTER_OBJECT_FACTORY(DSetupCardXP64E, kKindSetupCardXPC64E);
REGISTER_OBJECT_FACTORY(DSetupCardMemory, kKindSetupCardMemory);
REGISTER_OBJECT_FACTORY(DSetupExpansionPorts, kKindSetupExpansionPorts);

namespace {

// One array per table (not per table size).
template <auto& entries>
const EnumArray& setupExpansionPortsArrayOf()
{
    // A static in a template exists once per argument, so each table has its own array, built on
    // the first call.
    static const EnumArray array(entries, int(std::size(entries)));
    return array;
}

// In list order; the cards named by the edition's brand texts get their
// display text there.
EnumEntry g_cardTypes[] = {
    {DFCardType::NotUsed, "Not used", 11020},
    {DFCardType::PBDP, "", "XPC-PBDP", 0, 0},
    {DFCardType::XPC50E, "XPC-50E", 11022},
    {DFCardType::XPC128E, "XPC-128E", 11023},
    {DFCardType::Memory, "", "XPC-MEM", 0, 0},
    {DFCardType::GA, "XPC-GA", 11025},
    {DFCardType::PI, "", "XPC-PI", 0, 0},
    {DFCardType::EthernetTP, "", "XPC_Ethernet_TP", 0, 0},
    {DFCardType::EthernetCX, "", "XPC_Ethernet_CX", 0, 0},
    {DFCardType::XPC64E, "XPC-64E", 11029},
    {DFCardType::CFET, "", "XPC-CFET", 0, 0},
};
// Also sizes kBrandTexts, which is matched to g_cardTypes by position. An entry appended only to
// g_cardTypes gets brand number 0 and keeps its own string; one inserted in the middle shifts the
// later brand numbers onto the wrong cards.
constexpr int kCardTypeCount = int(sizeof g_cardTypes / sizeof g_cardTypes[0]);
// The brand text of each entry above (0: a string of its own).
const int kBrandTexts[kCardTypeCount] = {0, 5, 0, 0, 6, 0, 7, 8, 9, 0, 24};

EnumEntry g_uses[] = {{DSetupCardMemory::MemExp, "MemExp", 11904}, {DSetupCardMemory::Backup, "Backup", 11905}};
EnumEntry g_manufacturers[] = {{DSetupCardMemory::AMD, "AMD", 11920}};
EnumEntry g_setupExpansionPortsSizes[] = {{DSetupCardMemory::Size4MB, "4MB", 11936},
                                          {DSetupCardMemory::Size8MB, "8MB", 11937}};

// Null when the model has no encoder of this kind or it is of another class, since dynamic_cast
// passes null through. Callers must test the result; the same holds for the LED card below.
TOSetupCardXP128E* keyCardEncoder()
{
    return dynamic_cast<TOSetupCardXP128E*>(GetSetupEncoderOfKind(kKindSetupCardXPC128E));
}
TOSetupCardXP64E* ledCardEncoder()
{
    return dynamic_cast<TOSetupCardXP64E*>(GetSetupEncoderOfKind(kKindSetupCardXPC64E));
}

// Detaches a card setting from its owner while the base part of the owner
// is reset, so that a reset does not reach the settings.
void keepParent(DBase* object, void (*reset)(DBase*))
{
    // The parent is saved first and set again afterwards, so the link to the owner survives
    // whatever the reset does to it.
    DBase* parent = object->GetParent();
    reset(object);
    object->SetParent(parent);
}

} // namespace

TOSetupExpansionPorts* GetExpansionPortsEncoder()
{
    return dynamic_cast<TOSetupExpansionPorts*>(GetSetupEncoderOfKind(kKindSetupExpansionPorts));
}

DSetupExpansionPorts* GetSetupExpansionPorts()
{
    // Without an open setup there are no expansion ports either, so callers must expect null.
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS) : nullptr;
}

// ===== card type

const EnumArray& DFCardType::GetEnumArray() const
{
    // The brand texts go into the shared table before the array is fetched, because the array is
    // built from that table on the first call. Entries with brand number 0 are left alone.
    for (int i = 0; i < kCardTypeCount; ++i)
        if (kBrandTexts[i])
            if (const CString text = GetBrandString(kBrandTexts[i]); g_cardTypes[i].displayText != text)
                g_cardTypes[i].displayText = text; // an unchanged text keeps its storage
    return PrepareEnumArray(setupExpansionPortsArrayOf<g_cardTypes>());
}

int DFCardType::GetCount() const { return kCardTypeCount; }

int DFCardType::IsValidText(const char* text) const
{
    // A listed name is not enough: the text is set into a scratch field, which the model's encoder
    // then judges. This field keeps its own value, and a known card that the model does not take
    // is still refused.
    if (!DEnumerated::IsValidText(text))
        return 0;
    DFCardType candidate;
    candidate.FromString(text);
    return candidate.IsValid();
}

int DFCardType::IsValid() const
{
    TOSetupExpansionPorts* e = GetExpansionPortsEncoder();
    return e ? SetErrorCode(e->CheckCardType(*this)) : 0;
}

// Maps a card type and a port, counted from 1, to the port kind, or 0 where the card has no such
// port. XPC50E and PI have three ports whose kinds must be consecutive in DPortSel: port 3 of
// XPC50E gives XPC50E_RS232 + 2. The other cards with a port answer for port 1 only, and cards
// without ports, such as Memory, reach the default.
int DFCardType::GetPortKind(int type, int port)
{
    if (port < 1 || port > 3)
        return 0;
    switch (type) {
    case PBDP:
        return port == 1 ? DPortSel::XPCPBDP : 0;
    case XPC50E:
        return DPortSel::XPC50E_RS232 + port - 1;
    case GA:
        return port == 1 ? DPortSel::XPCGA : 0;
    case PI:
        return DPortSel::XPCPI_RS232 + port - 1;
    case EthernetTP:
        return port == 1 ? DPortSel::Ethernet_TP : 0;
    case EthernetCX:
        return port == 1 ? DPortSel::Ethernet_CX : 0;
    case CFET:
        return port == 1 ? DPortSel::CFET : 0;
    default:
        return 0;
    }
}

// ===== card settings

int DSetupCardPBDP::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupCardPBDP*>(object);
    return PickField(ref, index, {&o->m_IOAreaSize, &o->m_EightBitDevsPerByte});
}

int DSetupCardPBDP::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The flag is shown as the number of bit devices it stands for, 8 when set and 1 when not,
    // instead of yes or no.
    return formatter->PrintDataFieldById(IDS_IO_AREA_SIZE, &m_IOAreaSize) &&
           formatter->PrintFieldById(IDS_BIT_DEVICES_PER_BYTE, m_EightBitDevsPerByte.GetValue() ? "8" : "1");
}

template <int Kind>
int CardStartIO<Kind>::IsValidAddressText(const DIOValue& candidate) const
{
    // The kind is known at compile time, so each instantiation holds only its own branch. The else
    // branch takes every kind other than the key card's, so a third card would need a branch of
    // its own.
    if constexpr (Kind == kKindSetupCardXPC128E) {
        TOSetupCardXP128E* e = keyCardEncoder();
        return e ? SetErrorCode(e->CheckStartIO(candidate)) : 0;
    } else {
        TOSetupCardXP64E* e = ledCardEncoder();
        return e ? SetErrorCode(e->CheckStartIO(candidate)) : 0;
    }
}
// The member's body is in a source file, so these two instantiations are what other source files
// link against. A new kind needs its own line here.
template struct CardStartIO<kKindSetupCardXPC128E>;
template struct CardStartIO<kKindSetupCardXPC64E>;

int DSetupCardXP128E::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupCardXP128E*>(object);
    return PickField(ref, index, {&o->m_StartIO, &o->m_NumberOfKeys, &o->m_AllKeysOnExp});
}

void DSetupCardXP128E::Reset()
{
    // The qualified call runs DBase's own Reset; a plain virtual call would enter this override
    // again without end.
    keepParent(this, [](DBase* o) { o->DBase::Reset(); });
}

int DSetupCardXP128E::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!PrintIOFieldById(formatter, IDS_CARD_START_IO, m_StartIO, "") ||
        !formatter->PrintDataFieldById(IDS_CARD_NUMBER_OF_KEYS, &m_NumberOfKeys))
        return 0;
    // A model without this setting skips the line and still answers success, so the rest of the
    // printout goes on.
    return !m_AllKeysOnExp.IsSupportedByTerminal() ||
           PrintYesNoLineById(formatter, IDS_ALL_KEYS_ON_EXPANSION, m_AllKeysOnExp.GetValue());
}

int DSetupCardXP64E::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupCardXP64E*>(object);
    return PickField(ref, index, {&o->m_StartIO, &o->m_StartIOLed});
}

void DSetupCardXP64E::Reset()
{
    keepParent(this, [](DBase* o) { o->DBase::Reset(); });
}

int DSetupCardXP64E::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return PrintIOFieldById(formatter, IDS_CARD_KEY_START, m_StartIO, "") &&
           PrintIOFieldById(formatter, IDS_CARD_LED_START, m_StartIOLed, "");
}

const EnumArray& DSetupCardMemory::UseTable() { return setupExpansionPortsArrayOf<g_uses>(); }
const EnumArray& DSetupCardMemory::ManufacturerTable() { return setupExpansionPortsArrayOf<g_manufacturers>(); }
const EnumArray& DSetupCardMemory::SizeTable() { return setupExpansionPortsArrayOf<g_setupExpansionPortsSizes>(); }

int DSetupCardMemory::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupCardMemory*>(object);
    return PickField(ref, index, {&o->m_Use, &o->m_Manufacturer, &o->m_Size});
}

void DSetupCardMemory::Reset()
{
    keepParent(this, [](DBase* o) { o->DBase::Reset(); });
}

int DSetupCardMemory::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter->PrintDataFieldById(IDS_MEMORY_CARD_USE, &m_Use) &&
           formatter->PrintDataFieldById(IDS_MEMORY_CARD_MANUFACTURER, &m_Manufacturer) &&
           formatter->PrintDataFieldById(IDS_MEMORY_CARD_SIZE, &m_Size);
}

unsigned long DSetupCardMemory::GetSizeInBytes() const
{
    // 4 MB is 4 x 1048576 = 4194304 bytes and 8 MB twice that; any other stored size gives 0.
    return m_Size.GetValue() == Size4MB ? 4194304ul : m_Size.GetValue() == Size8MB ? 8388608ul : 0ul;
}

// ===== the slots

DSetupExpansionPorts::DSetupExpansionPorts()
{
    // The cards are members of this object, so their parent link is set here by hand. The bound 5
    // must match the list in cards().
    for (int i = 0; i < 5; ++i)
        cards(i)->SetParent(this);
    ApplyDefaultsOfKind(KIND);
}

DSetupExpansionPorts::~DSetupExpansionPorts() = default;

// Gives all settings by a fixed index: 0 and 1 are the PROFIBUS-DP settings of slots 1 and 2, then
// the key card, the LED card and the memory card. Serialize and WriteText follow this order, so
// changing it changes the stored form, and RemoveUnsupported relies on the memory card being last.
// An index outside 0 to 4 gives null.
DSetupObject* DSetupExpansionPorts::cards(int index)
{
    DSetupObject* all[] = {&m_PBDP[0], &m_PBDP[1], &m_XP128E, &m_XP64E, &m_Memory};
    return index >= 0 && index < 5 ? all[index] : nullptr;
}

int DSetupExpansionPorts::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupExpansionPorts*>(object);
    // Only the two card types are fields of this object; the settings of the cards are reached
    // through cards().
    return PickField(ref, index, {&o->m_Card1Type, &o->m_Card2Type});
}

int DSetupExpansionPorts::GetCardType(int slot) const
{
    return slot == 1 ? m_Card1Type.GetValue() : slot == 2 ? m_Card2Type.GetValue() : 0;
}

// Picks the settings that belong to the card in a slot, or null for a card without any. Only
// PROFIBUS-DP has one object per slot; two cards of another type, say XPC128E in both slots, share
// a single object. The pointer is not const even from a const object, because methods such as
// IsEqual and Verify are not const.
DSetupObject* DSetupExpansionPorts::GetCardSetting(int slot) const
{
    auto* self = const_cast<DSetupExpansionPorts*>(this);
    switch (GetCardType(slot)) {
    case DFCardType::PBDP:
        return &self->m_PBDP[slot - 1];
    case DFCardType::XPC128E:
        return &self->m_XP128E;
    case DFCardType::XPC64E:
        return &self->m_XP64E;
    case DFCardType::Memory:
        return &self->m_Memory;
    default:
        return nullptr;
    }
}

int DSetupExpansionPorts::GetCardPortKind(int slot, int port) const
{
    // Without an expansion encoder the model offers no card ports, whatever card types are stored.
    if (slot < 1 || slot > 2 || !GetExpansionPortsEncoder())
        return 0;
    return DFCardType::GetPortKind(GetCardType(slot), port);
}

void DSetupExpansionPorts::Reset()
{
    DBase* parent = GetParent();
    DBase::Reset();
    // The parent is put back before the defaults are applied, so they are set on an object that is
    // attached to its owner again.
    SetParent(parent);
    ApplyTerminalDefaults();
}

void DSetupExpansionPorts::CopyFrom(const DBase* source)
{
    auto* other = dynamic_cast<const DSetupExpansionPorts*>(source);
    // A source of another type, a null one or the object itself leaves everything unchanged.
    if (!other || other == this)
        return;
    DSetupObject::CopyFrom(source);
    CopyFieldsWith(this, source, &DSetupExpansionPorts::EnumFields);
    // The const is dropped only because cards() is not a const method; the source is just read.
    // All five settings are copied, including those that no slot uses at present.
    auto* from = const_cast<DSetupExpansionPorts*>(other);
    for (int i = 0; i < 5; ++i)
        cards(i)->CopyFrom(from->cards(i));
}

int DSetupExpansionPorts::IsEqual(const DBase* other)
{
    auto* theirs = dynamic_cast<const DSetupExpansionPorts*>(other);
    // Normally the comparison ends at the first difference. With the difference report on it goes
    // through everything, so that every difference can be reported.
    const bool report = IsVerifyDiffReportOn() != 0;
    int result = DSetupObject::IsEqual(other);
    if (!theirs)
        return ReportVerifyFailure(0);
    // The fields are compared before the old result is looked at; with the operands swapped, an
    // earlier difference would skip them even in a report.
    if (result || report)
        result = CompareFieldsWith(this, other, &DSetupExpansionPorts::EnumFields) && result;
    for (int slot : {1, 2}) {
        if (!result && !report)
            break;
        // Only settings of cards in the slots count. If a slot is without settings on one side
        // only, the card types differ and the field comparison has already found that.
        DSetupObject* mine = GetCardSetting(slot);
        DSetupObject* match = theirs->GetCardSetting(slot);
        if (mine && match && !mine->IsEqual(match))
            result = 0;
    }
    return ReportVerifyFailure(result);
}

int DSetupExpansionPorts::Verify(void* context)
{
    m_offending = nullptr;
    TOSetupExpansionPorts* e = GetExpansionPortsEncoder();
    if (!e)
        return LogCheckResult(0);
    // At least slot 1 and at most slot 2 is checked, whatever count the encoder gives.
    const int slots = e->GetCardSlotCount() > 1 ? 2 : 1;
    const bool all = IsVerifying() != 0;
    int result = 1;
    // Outside a full verification the loop ends after the first slot that fails; during one, both
    // slots are checked.
    for (int slot = 1; slot <= slots && (result || all); ++slot) {
        DDataField* offending = nullptr;
        if (!LogCheckResult(SetErrorCode(e->ValidateCard(this, offending, slot)))) {
            // When both slots are refused, the field of slot 2 replaces that of slot 1. The
            // continue below leaves out the settings of a refused card.
            m_offending = offending;
            result = 0;
            continue;
        }
        if (DSetupObject* card = GetCardSetting(slot))
            if (!card->Verify(context))
                result = 0;
    }
    return result;
}

int DSetupExpansionPorts::WriteFields(TextArchive& ar)
{
    return DSetupObject::WriteFields(ar) && WriteFieldsWith(ar, this, &DSetupExpansionPorts::EnumFields);
}

int DSetupExpansionPorts::WriteText(TextArchive& ar)
{
    KeptSections::Writer kept(m_kept, ar);
    if (!DSetupObject::WriteText(ar) || !kept.Begin())
        return 0;
    // All five settings are passed on in the order of cards(), so the PROFIBUS-DP section of slot
    // 1 precedes that of slot 2, which ReadText counts on. They must stand between Begin and End.
    for (int i = 0; i < 5; ++i)
        if (!WriteChildSection(ar, cards(i), kept))
            return 0;
    return kept.End();
}

int DSetupExpansionPorts::ReadText(TextArchive& ar)
{
    // Cleared first, so that sections kept from an earlier reading do not mix with those of this
    // one.
    m_kept.Clear();
    if (!DSetupObject::ReadText(ar))
        return 0;
    // The PROFIBUS-DP sections go to slot 1 and slot 2 in turn, starting
    // again with slot 1 in every expansion section.
    int nextPBDP = 0;
    ReadChildSections(
        ar, m_kept,
        [this, &nextPBDP](int kind, const CString&) {
            DBase* target = nullptr;
            if (kind == kKindSetupCardPBDP) {
                target = &m_PBDP[nextPBDP];
                // Flips between 0 and 1, so the index stays inside m_PBDP: a first section goes to
                // index 0, a second to 1, and a third would go to 0 again.
                nextPBDP = 1 - nextPBDP;
            } else if (kind == kKindSetupCardXPC128E) {
                target = &m_XP128E;
            } else if (kind == kKindSetupCardXPC64E) {
                target = &m_XP64E;
            } else if (kind == kKindSetupCardMemory) {
                target = &m_Memory;
            }
            return ChildTarget{target, nullptr, false};
        },
        [](std::unique_ptr<DBase>) { return 1; });
    return 1;
}

int DSetupExpansionPorts::ReadField(TextArchive& ar)
{
    // The first taker wins: the own fields, then those of the base, then the cards in order. Of
    // the two PROFIBUS-DP settings, that of slot 1 is asked first.
    if (ReadFieldWith(ar, this, &DSetupExpansionPorts::EnumFields) || DSetupObject::ReadField(ar))
        return 1;
    for (int i = 0; i < 5; ++i)
        if (cards(i)->ReadField(ar))
            return 1;
    return 0;
}

void DSetupExpansionPorts::Serialize(CArchive& ar)
{
    DSetupObject::Serialize(ar);
    // The same calls serve loading and storing, so base, fields and cards must keep this order for
    // stored data to stay readable.
    SerializeFieldsWith(ar, this, &DSetupExpansionPorts::EnumFields);
    for (int i = 0; i < 5; ++i) {
        DSetupObject* card = cards(i);
        // The card is serialized without a link to its owner and gets it back right after, on
        // loading as well as on storing.
        card->SetParent(nullptr);
        card->Serialize(ar);
        card->SetParent(this);
    }
}

int DSetupExpansionPorts::RemoveUnsupported(int remove)
{
    // No verdict is possible for this kind here, so nothing is removed and no change is reported.
    if (IsSetupKindUnjudged(KIND))
        return 0;
    int changed = 0;
    TOSetupExpansionPorts* e = GetExpansionPortsEncoder();
    // With remove at 0 the method only tells whether something would change; the values are
    // touched only when it is set.
    if (e && e->GetCardSlotCount() < 2) {
        if (remove)
            e->ClearSecondCard(this);
        changed = 1;
    }
    ResetUnsupportedFields(remove, this, &DSetupExpansionPorts::EnumFields);
    for (int i = 0; i < 4; ++i)
        changed = cards(i)->RemoveUnsupported(remove) || changed;
    if (!m_XP64E.IsSupportedByTerminal()) {
        // Without support for the LED card its settings are of no use, so a slot that holds one
        // becomes NotUsed. The casts to the common base let one loop serve both fields.
        for (DFCardType* type : {static_cast<DFCardType*>(&m_Card1Type), static_cast<DFCardType*>(&m_Card2Type)})
            if (type->GetValue() == DFCardType::XPC64E) {
                if (remove)
                    type->SetValue(DFCardType::NotUsed);
                changed = 1;
            }
    }
    changed = m_Memory.RemoveUnsupported(remove) || changed;
    return changed;
}

int DSetupExpansionPorts::AddIOReferences(IORefRange* range)
{
    for (int slot : {1, 2}) {
        DSetupObject* card = GetCardSetting(slot);
        // Of the cards with settings, only the key and LED cards are asked for controller
        // addresses. An empty slot gives null, matches neither and is passed over.
        if ((card == &m_XP128E || card == &m_XP64E) && !card->AddIOReferences(range))
            return 0;
    }
    return 1;
}

int DSetupExpansionPorts::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    auto slotLine = [&](int slot, const DFCardType& type) {
        const CString label = LoadResString(IDS_EXPANSION_CARD_SLOT) + " " + (slot == 1 ? " 1" : " 2");
        return formatter->PrintField(label, type.GetText());
    };
    auto card = [&](int slot) {
        DSetupObject* setting = GetCardSetting(slot);
        // A card without settings counts as printed, so the chain below goes on. The slot's page
        // data is child 0 or 1 of the page, and null without a page.
        return !setting || setting->Print(formatter, page ? page->GetChild(slot - 1) : nullptr, options);
    };
    return formatter->PrintSeparator() && formatter->PrintBoldField(LoadResString(IDS_EXPANSION_SLOTS_HEADING), "") &&
           slotLine(1, m_Card1Type) && card(1) && formatter->PrintSeparator() && slotLine(2, m_Card2Type) && card(2);
}

int ReadProjectExpansionCards(const DProject& project, ExpansionCardSettings& out)
{
    // Reads the setup of the given project, not the one GetSetup() gives to
    // GetSetupExpansionPorts. On 0 the output is left untouched.
    DSetup* setup = project.GetSetup();
    auto* ports = setup ? setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS) : nullptr;
    if (!ports)
        return 0;
    out.card1Type = ports->m_Card1Type.GetValue();
    out.card2Type = ports->m_Card2Type.GetValue();
    // The memory card values are filled in whatever the slots hold, so a caller must check the two
    // card types before using them.
    out.memoryCardUse = ports->m_Memory.m_Use.GetValue();
    out.memoryCardBytes = long(ports->m_Memory.GetSizeInBytes());
    return 1;
}
