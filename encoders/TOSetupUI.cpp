#include "encoders/TOSetupUI.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "project/DSetupUI.h"

#include <cstring>

namespace {

bool is(const char* keyword, const char* key) { return keyword && std::strcmp(keyword, key) == 0; }

bool isColor(const char* keyword)
{
    return is(keyword, "BgColor") || is(keyword, "FgColor") || is(keyword, "WindowColor");
}

} // namespace

int TOSetupUI::HasOption(const char* keyword)
{
    return is(keyword, "Luminance") || is(keyword, "Speed") || is(keyword, "Repeat") || is(keyword, "Beep") ? 1 : 0;
}

int TOSetupUI::CheckLuminance(const DUnsigned& luminance)
{
    switch (luminance.GetValue()) {
    case 25:
    case 50:
    case 75:
    case 100:
        return 0;
    default:
        return 1005;
    }
}

int TOSetupUI::CheckSpeed(const DUnsigned& speed) { return unsigned(speed.GetValue()) <= 255u ? 0 : 1002; }

int TOSetupUI::IsFieldApplicable(const DDataField* field) { return field ? HasOption(field->GetKeyword()) : 1; }

int TOSetupUI::CheckField(const DDataField* candidate)
{
    const char* key = candidate ? candidate->GetKeyword() : nullptr;
    if (auto* color = dynamic_cast<const DFColor*>(candidate); color && isColor(key))
        return CheckColor(*color);
    if (auto* number = dynamic_cast<const DUnsigned*>(candidate)) {
        if (is(key, "Luminance"))
            return CheckLuminance(*number);
        if (is(key, "Speed"))
            return CheckSpeed(*number);
        if (is(key, "ScreenSaveTime"))
            return CheckScreenSaveTime(*number);
    }
    return 0;
}

int TOSetupUI::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* ui = dynamic_cast<DSetupUI*>(object);
    if (!ui)
        return 0;
    int result = 0;
    const struct {
        bool asked;
        DDataField* field;
    } steps[] = {
        {HasOption("Luminance") != 0, &ui->m_Luminance},
        {true, &ui->m_Speed},
        {true, &ui->m_ScreenSaveTime},
        {HasOption("BgColor") != 0, &ui->m_BgColor},
        {HasOption("FgColor") != 0, &ui->m_FgColor},
        {HasOption("WindowColor") != 0, &ui->m_WindowColor},
    };
    for (const auto& step : steps) {
        if (!step.asked)
            continue;
        result = CheckField(step.field);
        if (IsCheckError(result)) {
            offending = step.field;
            return result;
        }
    }
    return result;
}

void TOSetupUI::SetDefaults(DBase* object)
{
    auto* ui = dynamic_cast<DSetupUI*>(object);
    if (!ui)
        return;
    ui->m_Beep.SetValue(1);
    ui->m_Repeat.SetValue(1);
    ui->m_Luminance.SetValue(75);
    ui->m_Speed.SetValue(20);
    ui->m_Reverse.SetValue(0);
    ui->m_ScreenSaveTime.SetValue(10);
    ui->m_BgColor.SetValue(15);
    ui->m_FgColor.SetValue(0);
    ui->m_WindowColor.SetValue(3);
}

void TOSetupUI::GetDelimiterText(CString& text, const DEnumerated& delimiter)
{
    text = delimiter.GetValue() == DSetupUI::DelimiterField::Semicolon ? ";"
           : delimiter.GetValue() == DSetupUI::DelimiterField::Comma   ? ","
                                                                       : "\t";
}

int TOSetupUI::DecodeDelimiterText(const char* text, DEnumerated& delimiter)
{
    const CString received = text ? text : "";
    const int value = received == "\t"  ? DSetupUI::DelimiterField::Tab
                      : received == ";" ? DSetupUI::DelimiterField::Semicolon
                      : received == "," ? DSetupUI::DelimiterField::Comma
                                        : 0;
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
    storage.SetValue(flag ? DSetupUI::TrendStorageField::StoreAll : DSetupUI::TrendStorageField::StoreChanged);
    return 1;
}

// ----- VOX90

int TOSetupUI_90::HasOption(const char* keyword)
{
    if (is(keyword, "Luminance") || is(keyword, "Speed"))
        return 0;
    return is(keyword, "Reverse") || is(keyword, "ScreenSaveTime") || TOSetupUI::HasOption(keyword);
}

int TOSetupUI_90::CheckScreenSaveTime(const DUnsigned& time) { return unsigned(time.GetValue()) <= 99u ? 0 : 1005; }

// ----- VOX10

int TOSetupUI_40::HasOption(const char* keyword) { return is(keyword, "Repeat") ? 1 : 0; }

void TOSetupUI_40::SetDefaults(DBase* object)
{
    TOSetupUI::SetDefaults(object);
    if (auto* ui = dynamic_cast<DSetupUI*>(object))
        ui->m_Beep.SetValue(0);
}
