/*
 * Decides which display and keyboard settings a model has, checks their values, supplies defaults
 * and translates two of them for transfer. HasOption is the centre: field applicability and most
 * steps of VerifyObject depend on it. An override settles the keywords its model treats
 * differently and hands the rest to its base class. Defaults are layered the same way, with the
 * base set applied first and the model's differences written over it, so the order of those calls
 * matters.
 */
#include "encoders/TOSetupUI.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "platform/base/Profile.h"
#include "project/DSetupUI.h"
#include "terminals/Terminal.h"

#include <cstring>

template class TOSetupOf<DSetupUI>;

namespace {

// A null keyword matches nothing, so strcmp never receives it.
bool setupUIIs(const char* keyword, const char* key) { return keyword && std::strcmp(keyword, key) == 0; }

bool isColor(const char* keyword)
{
    return setupUIIs(keyword, "BgColor") || setupUIIs(keyword, "FgColor") || setupUIIs(keyword, "WindowColor");
}

} // namespace

// The last stop for keywords that the overrides pass down; one not listed here counts as absent.
int TOSetupUI::HasOption(const char* keyword)
{
    return setupUIIs(keyword, "Luminance") || setupUIIs(keyword, "Speed") || setupUIIs(keyword, "Repeat") ||
                   setupUIIs(keyword, "Beep")
               ? 1
               : 0;
}

int TOSetupUI::CheckLuminance(const DUnsigned& luminance)
{
    // Only these four steps are valid: 60 is refused although it lies between two of them.
    switch (luminance.GetValue()) {
    case 25:
    case 50:
    case 75:
    case 100:
        return 0;
    default:
        return kErrEntryNotValid;
    }
}

int TOSetupUI::CheckSpeed(const DUnsigned& speed)
{
    // The cast turns a negative speed into a huge number, so one comparison covers both ends: 0
    // and 255 pass, -1 and 256 fail.
    return unsigned(speed.GetValue()) <= 255u ? 0 : kErrValueOutOfRange;
}

int TOSetupUI::CheckKeyDelayTime(const DUnsigned& delay)
{
    // The limit itself is already too large.
    return unsigned(delay.GetValue()) < kMaxRecordKeyDelay ? 0 : kErrValueTooLarge;
}

// Without a field the answer is 1.
int TOSetupUI::IsFieldApplicable(const DDataField* field) { return field ? HasOption(field->GetKeyword()) : 1; }

int TOSetupUI::CheckField(const DDataField* candidate)
{
    // Several settings share a field type, so every check is bound to a keyword. A new setting of
    // a shared type needs its own entry.
    return FieldChecks(this, candidate)
        .For("BgColor", &TOSetupUI::CheckColor)
        .For("FgColor", &TOSetupUI::CheckColor)
        .For("WindowColor", &TOSetupUI::CheckColor)
        .For("Luminance", &TOSetupUI::CheckLuminance)
        .For("Speed", &TOSetupUI::CheckSpeed)
        .For("ScreenSaveTime", &TOSetupUI::CheckScreenSaveTime)
        .For("KeyDelayTime", &TOSetupUI::CheckKeyDelayTime);
}

int TOSetupUI::VerifyObject(DSetupUI& ui, DDataField*& offending)
{
    int result = 0;
    // The order of the rows decides which field is reported when several are wrong. Speed and the
    // screen saver time are checked even where HasOption denies them.
    const struct {
        bool asked;
        DDataField* field;
    } steps[] = {
        {HasOption("Luminance") != 0, &ui.m_Luminance},
        {true, &ui.m_Speed},
        {true, &ui.m_ScreenSaveTime},
        {HasOption("BgColor") != 0, &ui.m_BgColor},
        {HasOption("FgColor") != 0, &ui.m_FgColor},
        {HasOption("WindowColor") != 0, &ui.m_WindowColor},
        {HasOption("KeyDelayTime") != 0, &ui.m_KeyDelayTime},
    };
    for (const auto& step : steps) {
        if (!step.asked)
            continue;
        result = CheckField(step.field);
        // Only a real error ends the walk; other non-zero codes let it go on.
        if (IsCheckError(result)) {
            offending = step.field;
            return result;
        }
    }
    // The code of the last step that was asked, which may be non-zero without being an error;
    // offending is then left as it was.
    return result;
}

namespace {

void setupUISetColors(DSetupUI& ui, int background, int foreground, int window)
{
    ui.m_BgColor.SetValue(background);
    ui.m_FgColor.SetValue(foreground);
    ui.m_WindowColor.SetValue(window);
}

// The colour K models' defaults from the key delay on.
void setK700Defaults(DSetupUI& ui)
{
    setupUISetColors(ui, 1, 0, 7);
    ui.m_KeyDelayTime.SetValue(500);
    ui.m_TrendStorage.SetValue(DSetupUI::TrendStorageField::StoreChanged);
}

} // namespace

// Key delay, trend storage and delimiter are not set here, so a model that needs defaults for the
// first two sets them in its override.
void TOSetupUI::SetObjectDefaults(DSetupUI& ui)
{
    ui.m_Beep.SetValue(1);
    ui.m_Repeat.SetValue(1);
    ui.m_Luminance.SetValue(75);
    ui.m_Speed.SetValue(20);
    ui.m_Reverse.SetValue(0);
    ui.m_ScreenSaveTime.SetValue(10);
    ui.m_BgColor.SetValue(15);
    ui.m_FgColor.SetValue(0);
    ui.m_WindowColor.SetValue(3);
}

void TOSetupUI::GetDelimiterText(CString& text, const DEnumerated& delimiter)
{
    // Any value other than semicolon or comma is sent as a tab.
    text = delimiter.GetValue() == DSetupUI::DelimiterField::Semicolon ? ";"
           : delimiter.GetValue() == DSetupUI::DelimiterField::Comma   ? ","
                                                                       : "\t";
}

int TOSetupUI::DecodeDelimiterText(const char* text, DEnumerated& delimiter)
{
    const CString received = text ? text : "";
    // 0 stands for an unknown text, which works only while none of the three enumerators is 0.
    const int value = received == "\t"  ? DSetupUI::DelimiterField::Tab
                      : received == ";" ? DSetupUI::DelimiterField::Semicolon
                      : received == "," ? DSetupUI::DelimiterField::Comma
                                        : 0;
    // An unknown or null text leaves the setting alone and reports 0.
    if (!value)
        return 0;
    delimiter.SetValue(value);
    return 1;
}

int TOSetupUI::EncodeTrendStorage(const DEnumerated& storage)
{
    return storage.GetValue() != DSetupUI::TrendStorageField::StoreChanged ? 1 : 0;
}

int TOSetupUI::DecodeTrendStorage(int flag, DEnumerated& storage)
{
    // Every non-zero flag means StoreAll, so a received 5 is sent back as 1.
    storage.SetValue(flag ? DSetupUI::TrendStorageField::StoreAll : DSetupUI::TrendStorageField::StoreChanged);
    return 1;
}

// ----- VOX90

int TOSetupUI_90::HasOption(const char* keyword)
{
    // Has to come before the fallback, because the base class would answer 1 for both.
    if (setupUIIs(keyword, "Luminance") || setupUIIs(keyword, "Speed"))
        return 0;
    return setupUIIs(keyword, "Reverse") || setupUIIs(keyword, "ScreenSaveTime") || TOSetupUI::HasOption(keyword);
}

int TOSetupUI_90::CheckScreenSaveTime(const DUnsigned& time)
{
    return unsigned(time.GetValue()) <= 99u ? 0 : kErrEntryNotValid;
}

// ----- VOX10

int TOSetupUI_40::HasOption(const char* keyword) { return setupUIIs(keyword, "Repeat") ? 1 : 0; }

void TOSetupUI_40::SetObjectDefaults(DSetupUI& ui)
{
    // The base set turns the beep on, so it must run before the line that turns it off.
    TOSetupUI::SetObjectDefaults(ui);
    ui.m_Beep.SetValue(0);
}

// ----- the K series

int TOSetupUI_K700::HasOption(const char* keyword)
{
    // Colours depend on the connected terminal, not on the class, and without a terminal they
    // count as absent.
    if (isColor(keyword)) {
        Terminal* terminal = GetTerminal();
        return terminal && terminal->IsColor() ? 1 : 0;
    }
    return setupUIIs(keyword, "Reverse") ? 0 : TOSetupUI_90::HasOption(keyword);
}

int TOSetupUI_K700::CheckColor(const DFColor& color)
{
    Terminal* terminal = GetTerminal();
    // With no terminal to ask, any colour gets kErrAccepted.
    return terminal ? terminal->ValidateColor(color) : kErrAccepted;
}

void TOSetupUI_K700_110::SetObjectDefaults(DSetupUI& ui)
{
    TOSetupUI_K700::SetObjectDefaults(ui);
    // Comes after the base set, whose colours it replaces with 1, 0 and 7.
    setK700Defaults(ui);
}

void TOSetupUI_K700_500::SetObjectDefaults(DSetupUI& ui)
{
    TOSetupUI_K700_110::SetObjectDefaults(ui);
    ui.m_ScreenSaveTime.SetValue(0);
}

void TOSetupUI_K610_600::SetObjectDefaults(DSetupUI& ui)
{
    TOSetupUI_K700_600::SetObjectDefaults(ui);
    // Replaces just the three colours; the other defaults stay as inherited.
    setupUISetColors(ui, 0, 0, 7);
}

void TOSetupUI_TALVEN41_420::SetObjectDefaults(DSetupUI& ui)
{
    TOSetupUI_K610_600::SetObjectDefaults(ui);
    // Runs last, so background and window end at 15 instead of the 0 and 7 set one level up.
    setupUISetColors(ui, 15, 0, 15);
}

void TOSetupUI_K300::SetObjectDefaults(DSetupUI& ui)
{
    // The VOX90 set, not the colour models' screen colours.
    TOSetupUI_90::SetObjectDefaults(ui);
    // This class bypasses setK700Defaults, so it has to set the key delay and trend storage
    // itself, to the same values.
    ui.m_KeyDelayTime.SetValue(500);
    ui.m_ScreenSaveTime.SetValue(0);
    ui.m_TrendStorage.SetValue(DSetupUI::TrendStorageField::StoreChanged);
}

int TOSetupUI_K300_510::HasOption(const char* keyword)
{
    // Trend storage is switched by a profile entry, not by the terminal; other keywords follow the
    // base class.
    if (setupUIIs(keyword, "TrendStorage"))
        return IsYes(GetProfileString("General", "K300HistoricalTrend", "")) ? 1 : 0;
    return TOSetupUI_K300::HasOption(keyword);
}

void TOSetupUI_K600_500::SetObjectDefaults(DSetupUI& ui)
{
    // The colour models' set from the key delay on, the screen saver off.
    TOSetupUI_K700_110::SetObjectDefaults(ui);
    ui.m_ScreenSaveTime.SetValue(0);
}

int TOSetupUI_K200::HasOption(const char* keyword)
{
    // Withdraws the beep that the basic set offers and keeps the other answers of the K300 class.
    return setupUIIs(keyword, "Beep") ? 0 : TOSetupUI_K300::HasOption(keyword);
}

int TOSetupUI_K200_600::HasOption(const char* keyword)
{
    if (setupUIIs(keyword, "Delimiter")) {
        Terminal* terminal = GetTerminal();
        // The delimiter exists only where the terminal supplies a net service encoder; without a
        // terminal it is absent.
        return terminal && terminal->GetSetupNetServiceEncoder() ? 1 : 0;
    }
    return TOSetupUI_K200::HasOption(keyword);
}
