#include "encoders/TOSetupCards.h"

#include "docmodel/EditionTexts.h"
#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupExpansionPorts.h"
#include "terminals/Terminal.h"

namespace {

// The controller model that the serial card cannot serve.
constexpr int kSerialCardExcludedModel = 38;

bool isEthernetCard(int type) { return type >= DFCardType::EthernetTP && type <= DFCardType::CFET; }

int checked(int code, DDataField* field, DDataField*& offending)
{
    if (code != 0)
        offending = field;
    return code;
}

} // namespace

// ===== the slots

int TOSetupExpansionPorts::CheckCardType(const DEnumerated& type)
{
    if (!IsCardTypeAllowed(&type))
        return 1005;
    switch (type.GetValue()) {
    case DFCardType::NotUsed:
    case DFCardType::PBDP:
    case DFCardType::XPC128E:
        return 0;
    case DFCardType::XPC50E: {
        DProject* project = GetProject();
        int terminalId = 0;
        DriverSelection selection;
        if (project && project->GetDriverSelection(terminalId, selection, 1) &&
            selection.GetLegacyModelId() == kSerialCardExcludedModel)
            return 1067;
        return 0;
    }
    default:
        return 1005;
    }
}

int TOSetupExpansionPorts::ValidateCard(DBase* object, DDataField*& offending, int slot)
{
    offending = nullptr;
    auto* ports = dynamic_cast<DSetupExpansionPorts*>(object);
    if (!ports)
        return 0;
    DFCardType& own = slot == 1 ? static_cast<DFCardType&>(ports->m_Card1Type) : ports->m_Card2Type;
    if (const int code = CheckCardType(own))
        return checked(code, &own, offending);
    const int a = ports->m_Card1Type.GetValue();
    const int b = ports->m_Card2Type.GetValue();
    if ((a == b && a != DFCardType::NotUsed) || (isEthernetCard(a) && isEthernetCard(b)))
        return checked(1059, &ports->m_Card2Type, offending);
    return 0;
}

int TOSetupExpansionPorts::Validate(DBase* ports, DDataField*& offending)
{
    const int code = ValidateCard(ports, offending, 1);
    if (code == 0 && GetCardSlotCount() >= 2)
        return ValidateCard(ports, offending, 2);
    return code;
}

int TOSetupExpansionPorts::GetCardSlotCount() { return 2; }

void TOSetupExpansionPorts::ClearSecondCard(DBase* object)
{
    if (auto* ports = dynamic_cast<DSetupExpansionPorts*>(object))
        ports->m_Card2Type.SetValue(DFCardType::NotUsed);
}

void TOSetupExpansionPorts::SetDefaults(DBase* object)
{
    if (auto* ports = dynamic_cast<DSetupExpansionPorts*>(object)) {
        ports->m_Card1Type.SetValue(DFCardType::NotUsed);
        ports->m_Card2Type.SetValue(DFCardType::NotUsed);
    }
}

int TOSetupExpansionPorts::CheckField(const DDataField* candidate)
{
    auto* type = dynamic_cast<const DFCardType*>(candidate);
    return type ? CheckCardType(*type) : 0;
}

// ===== PROFIBUS-DP

int TOSetupCardPBDP::CheckIOAreaSize(const DUnsigned& size)
{
    return size.GetValue() >= 1 && size.GetValue() <= 200 ? 0 : 1005;
}

void TOSetupCardPBDP::SetDefaults(DBase* object)
{
    if (auto* card = dynamic_cast<DSetupCardPBDP*>(object)) {
        card->m_IOAreaSize.SetValue(32);
        card->m_EightBitDevsPerByte.SetValue(1);
    }
}

int TOSetupCardPBDP::CheckField(const DDataField* candidate)
{
    auto* size = dynamic_cast<const DSetupCardPBDP::IOAreaSizeField*>(candidate);
    return size ? CheckIOAreaSize(*size) : 0;
}

int TOSetupCardPBDP::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* card = dynamic_cast<DSetupCardPBDP*>(object);
    return card ? checked(CheckIOAreaSize(card->m_IOAreaSize), &card->m_IOAreaSize, offending) : 0;
}

// ===== the 128-key card

int TOSetupCardXP128E::CheckNumberOfKeys(const DUnsigned& keys) { return keys.GetValue() > 128 ? 1004 : 0; }

int TOSetupCardXP128E::CheckStartIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOSetupCardXP128E::IsAllKeysOnExpApplicable(const DDataField*) { return 0; }

void TOSetupCardXP128E::SetDefaults(DBase* object)
{
    if (auto* card = dynamic_cast<DSetupCardXP128E*>(object)) {
        card->m_StartIO.SetAddress("");
        card->m_NumberOfKeys.SetValue(0);
        card->m_AllKeysOnExp.SetValue(0);
    }
}

int TOSetupCardXP128E::IsFieldApplicable(const DDataField* field)
{
    if (dynamic_cast<const DSetupCardXP128E::AllKeysOnExpField*>(field))
        return IsAllKeysOnExpApplicable(field);
    return 1;
}

int TOSetupCardXP128E::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* card = dynamic_cast<DSetupCardXP128E*>(object);
    if (!card)
        return 0;
    if (const int code = CheckStartIO(card->m_StartIO))
        return checked(code, &card->m_StartIO, offending);
    if (const int code = CheckNumberOfKeys(card->m_NumberOfKeys))
        return checked(code, &card->m_NumberOfKeys, offending);
    const bool hasStart = !card->m_StartIO.GetAddress().IsEmpty();
    const int keys = card->m_NumberOfKeys.GetValue();
    if (!hasStart && keys > 0)
        return checked(1031, &card->m_StartIO, offending);
    if (hasStart && keys == 0)
        return checked(1021, &card->m_NumberOfKeys, offending);
    Terminal* terminal = GetTerminal();
    if (card->m_AllKeysOnExp.GetValue() && terminal && keys < terminal->GetMinExpansionKeys())
        return checked(1003, &card->m_NumberOfKeys, offending);
    return 0;
}

// ===== the 64-key card

int TOSetupCardXP64E::CheckStartIO(const DIOValue& io) { return ValidateBitIO(io); }

void TOSetupCardXP64E::SetDefaults(DBase* object)
{
    if (auto* card = dynamic_cast<DSetupCardXP64E*>(object)) {
        card->m_StartIO.SetAddress("");
        card->m_StartIOLed.SetAddress("");
    }
}

int TOSetupCardXP64E::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* card = dynamic_cast<DSetupCardXP64E*>(object);
    if (!card)
        return 0;
    if (const int code = CheckStartIO(card->m_StartIO))
        return checked(code, &card->m_StartIO, offending);
    if (const int code = CheckStartIO(card->m_StartIOLed))
        return checked(code, &card->m_StartIOLed, offending);
    if (card->m_StartIO.GetAddress().IsEmpty())
        return checked(1031, &card->m_StartIO, offending);
    if (card->m_StartIOLed.GetAddress().IsEmpty())
        return checked(1031, &card->m_StartIOLed, offending);
    return 0;
}

// ===== the memory card

int TOSetupCardMemory::CheckUse(const DEnumerated& use)
{
    return use.GetValue() == DSetupCardMemory::MemExp || use.GetValue() == DSetupCardMemory::Backup ? 0 : 1001;
}

int TOSetupCardMemory::CheckManufacturer(const DEnumerated& manufacturer)
{
    return manufacturer.GetValue() == DSetupCardMemory::AMD ? 0 : 1001;
}

int TOSetupCardMemory::CheckSize(const DEnumerated& size)
{
    return size.GetValue() == DSetupCardMemory::Size4MB || size.GetValue() == DSetupCardMemory::Size8MB ? 0 : 1001;
}

void TOSetupCardMemory::SetDefaults(DBase* object)
{
    if (auto* card = dynamic_cast<DSetupCardMemory*>(object)) {
        card->m_Use.SetValue(DSetupCardMemory::Backup);
        card->m_Manufacturer.SetValue(DSetupCardMemory::AMD);
        card->m_Size.SetValue(DSetupCardMemory::Size4MB);
    }
}

int TOSetupCardMemory::CheckField(const DDataField* candidate)
{
    if (auto* use = dynamic_cast<const DSetupCardMemory::UseField*>(candidate))
        return CheckUse(*use);
    if (auto* manufacturer = dynamic_cast<const DSetupCardMemory::ManufacturerField*>(candidate))
        return CheckManufacturer(*manufacturer);
    if (auto* size = dynamic_cast<const DSetupCardMemory::SizeField*>(candidate))
        return CheckSize(*size);
    return 0;
}

int TOSetupCardMemory::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* card = dynamic_cast<DSetupCardMemory*>(object);
    if (!card)
        return 0;
    if (const int code = CheckUse(card->m_Use))
        return checked(code, &card->m_Use, offending);
    if (const int code = CheckManufacturer(card->m_Manufacturer))
        return checked(code, &card->m_Manufacturer, offending);
    return checked(CheckSize(card->m_Size), &card->m_Size, offending);
}
