/*
 * Carries the language settings in two separate runs of fields, Encode with Decode and
 * EncodeExtended with DecodeExtended. Write and Read use the first pair only; the second has to be
 * called on its own. Fields are known by position, so a reader must consume them in its writer's
 * order. Character sets go through the terminal's country encoder for their check and their codes,
 * while system languages travel as plain numbers.
 */
#include "encoders/TOSetupMultiLanguage.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DIOValue.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "encoders/TOSetupClock.h"
#include "project/DSetupMultiLanguage.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

template class TOSetupOf<DSetupMultiLanguage>;

namespace {

// The result is null without a terminal, and callers have to allow for that: they then skip the
// check, send 0 or leave the character set as it is.
TOSetupCountry* countryEncoderOf(Terminal* terminal)
{
    return terminal ? CachedCast<TOSetupCountry>(terminal->GetSetupCountryEncoder()) : nullptr;
}

} // namespace

int TOSetupMultiLanguage::CheckFont(const DDataField& font)
{
    return CheckTextAmong(font, {"8x8", "8x16", "12x16", "16x8", "16x16"});
}

int TOSetupMultiLanguage::CheckField(const DDataField* candidate)
{
    // Fields are picked by name here, so these strings must match the field names letter for
    // letter, "SystenLangFont" included.
    return FieldChecks(this, candidate)
        .For("IO", &TOSetupMultiLanguage::CheckIO)
        .For("SystenLangFont", &TOSetupMultiLanguage::CheckFont)
        .For("CharSet", [this](const DDataField& charSet) {
            TOSetupCountry* country = countryEncoderOf(GetTerminal());
            return country ? country->CheckField(&charSet) : 0;
        });
}

int TOSetupMultiLanguage::VerifyObject(DSetupMultiLanguage& setup, DDataField*& offending)
{
    if (const int code = CheckIO(setup.m_IO)) {
        offending = &setup.m_IO;
        return code;
    }
    // The second limit keeps the index below kSlots even if GetLanguageCount should come to give
    // more.
    for (int slot = 0; slot < GetLanguageCount() && slot < DSetupMultiLanguage::kSlots; ++slot)
        if (const int code = CheckFont(setup.m_SystenLangFont[slot])) {
            offending = &setup.m_SystenLangFont[slot];
            return code;
        }
    return 0;
}

void TOSetupMultiLanguage::SetObjectDefaults(DSetupMultiLanguage& setup) { setup.m_Enable.SetValue(0); }

int TOSetupMultiLanguage::Encode(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetupMultiLanguage*>(object);
    if (!message || !setup)
        return 0;
    TOSetupCountry* country = countryEncoderOf(GetTerminal());
    if (!message->WriteInt(setup->m_Enable.GetValue() ? 1 : 0) ||
        !message->WriteString(IOAddressToText(setup->m_IO).c_str()))
        return 0;
    // Without a country encoder a 0 still fills each place; leaving the fields out would shift the
    // system languages behind them.
    for (const auto& charSet : setup->m_CharSet)
        if (!message->WriteInt(country ? country->EncodeCharacterSet(charSet.GetValue()) : 0))
            return 0;
    for (const auto& sysLang : setup->m_SysLang)
        if (!message->WriteInt(sysLang.GetValue()))
            return 0;
    return 1;
}

int TOSetupMultiLanguage::EncodeExtended(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetupMultiLanguage*>(object);
    if (!message || !setup)
        return 0;
    for (const auto& unicode : setup->m_UnicodeLang)
        if (!message->WriteInt(unicode.GetValue()))
            return 0;
    for (const auto& font : setup->m_SystenLangFont)
        if (!message->WriteUInt(uint32_t(font.GetFontCode())))
            return 0;
    return 1;
}

int TOSetupMultiLanguage::Decode(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetupMultiLanguage*>(object);
    // Having nothing to read into counts as done and gives 1, whereas Encode answers 0 in the same
    // case.
    if (!message || !setup)
        return 1;
    TOSetupCountry* country = countryEncoderOf(GetTerminal());
    KeepingReader read(message);
    int number = 0;
    if (read.Number(number))
        setup->m_Enable.SetValue(number != 0);
    CString text;
    if (read.Text(text)) {
        CString ignored;
        setup->m_IO.AssignText(ignored, TextToIOAddress(text.c_str()).c_str());
    }
    // The number must be read before country is tested. The other way round, a missing country
    // encoder would leave the character-set codes unread, and the loop below would store them as
    // system languages.
    for (auto& charSet : setup->m_CharSet)
        if (read.Number(number) && country)
            country->DecodeCharacterSet(number, charSet);
    for (auto& sysLang : setup->m_SysLang)
        if (read.Number(number))
            sysLang.SetValue(number);
    return 1;
}

int TOSetupMultiLanguage::DecodeExtended(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetupMultiLanguage*>(object);
    if (!message || !setup)
        return 1;
    KeepingReader read(message);
    int number = 0;
    for (auto& unicode : setup->m_UnicodeLang)
        if (read.Number(number))
            unicode.SetValue(number);
    // Fonts travel as codes, not as the texts CheckFont compares, so SetFromFontCode has to undo
    // what GetFontCode gave in EncodeExtended.
    for (auto& font : setup->m_SystenLangFont)
        if (read.Number(number))
            font.SetFromFontCode(number);
    return 1;
}
