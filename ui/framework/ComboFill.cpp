/*
 * Fills combo boxes with texts taken from fields, fonts, symbols and passwords, and selects an
 * entry by its text. The fill functions append and don't empty the box, so filling the same box
 * twice doubles its entries. Texts the field or font refuses are left out, which means an entry's
 * position need not be its item number; selection therefore searches for the text. Symbol and user
 * names are held in the OEM code page and converted to ANSI unless the box has an OEM font.
 */
#include "ui/framework/ComboFill.h"

#include "docmodel/DFFont.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Gdi.h"
#include "project/DPassword.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/framework/UnicodeTextFont.h"

#include <string>

namespace {

void comboFillSizes(CComboBox* combo, const DFFixedFont& font, int count)
{
    for (int n = 0; n < count; ++n) {
        CString name = font.GetSizeName(n);
        if (font.IsValidText(name.c_str()))
            combo->AddString(name.c_str());
    }
}

int comboFillSelect(CComboBox* combo, const char* text)
{
    // The -1 starts the search at the first entry. A text that isn't found leaves the current
    // selection alone.
    int index = combo->FindStringExact(-1, text ? text : "");
    if (index < 0)
        return 0;
    combo->SetCurSel(index);
    return 1;
}

bool comboFillUsesOemFont(CComboBox* combo)
{
    LOGFONT lf;
    CFont* font = combo->GetFont();
    // A box without a font counts as not OEM, so its texts are converted.
    return font && font->GetLogFont(&lf) && lf.lfCharSet == OEM_CHARSET_FONT;
}

} // namespace

void FillComboWithEnumTexts(CComboBox* combo, const DFFont& font) { comboFillSizes(combo, font, font.GetSizeCount()); }

void FillFixedFontSizeCombo(CComboBox* combo, const DFFixedFont& font) { comboFillSizes(combo, font, 8); }

int SelectFontSize(CComboBox* combo, const DFFont& font)
{
    FillComboWithEnumTexts(combo, font);
    return comboFillSelect(combo, font.GetSizeText().c_str());
}

int SelectFixedFontSize(CComboBox* combo, const DFFixedFont& font)
{
    FillFixedFontSizeCombo(combo, font);
    return comboFillSelect(combo, font.GetSizeText().c_str());
}

void FillComboFromEnum(CComboBox* combo, const DDataField& field)
{
    for (int i = 0; i < field.GetItemCount(); ++i) {
        const char* text = field.GetItemText(i);
        if (text && field.IsValidText(text))
            combo->AddString(text);
    }
}

int FillAndSelectComboText(CComboBox* combo, const DDataField& field, const char* text)
{
    FillComboFromEnum(combo, field);
    return comboFillSelect(combo, text);
}

int SelectComboByFieldText(CComboBox* combo, const DDataField& field)
{
    if (comboFillSelect(combo, field.GetText().c_str()))
        return 1;
    // Unlike the other select functions, a failed search here clears the selection, so no stale
    // entry passes for the field's value.
    combo->SetCurSel(-1);
    return 0;
}

int FillAndSelectEnumCombo(CComboBox* combo, const DDataField& field)
{
    FillComboFromEnum(combo, field);
    return SelectComboByFieldText(combo, field);
}

void FillSymbolNameCombo(CVOXComboBox* combo, const DDataField& field)
{
    (void)field;
    const bool oem = comboFillUsesOemFont(combo);
    auto add = [&](const CString& name) { combo->AddString(oem ? name.c_str() : OemToAnsi(name.c_str()).c_str()); };
    if (DSymbolContainer* library = GetSymbolContainer())
        for (int i = 0; i < library->GetCount(); ++i)
            if (DSymbol* symbol = library->GetAtIndex(i))
                add(symbol->GetDisplayName());
    if (Terminal* terminal = GetTerminal()) {
        TBuiltInSymbol builtIn;
        // The list ends at the first index the terminal refuses; 0x10000 merely bounds the loop.
        for (int i = 0; i < 0x10000 && terminal->GetBuiltInSymbol(i, builtIn); ++i)
            add(builtIn.name);
    }
}

int SelectSymbolName(CVOXComboBox* combo, const DDataField& field)
{
    FillSymbolNameCombo(combo, field);
    CString text;
    field.ToString(text);
    // The entries were converted under the same condition, so the text searched for must be too.
    if (!comboFillUsesOemFont(combo))
        text = OemToAnsi(text.c_str());
    return comboFillSelect(combo, text.c_str());
}

int FillSecurityLevelCombos(const DPassword* password, CComboBox* levelCombo, CComboBox* nameCombo)
{
    if (levelCombo)
        for (int level = 0; level <= DPassword::kLevels; ++level)
            levelCombo->AddString(CString(std::to_string(level).c_str()));
    if (nameCombo) {
        // Stands for level 0, so position n means level n in both boxes: m_Name[0] lands at
        // position 1. Without a password object the names are blank, but the positions remain.
        nameCombo->AddString("");
        const bool convert = !comboFillUsesOemFont(nameCombo);
        for (int level = 0; level < DPassword::kLevels; ++level) {
            const CString name = password ? password->m_Name[level].GetText() : CString();
            nameCombo->AddString(convert ? OemToAnsi(name.view()) : name);
        }
    }
    return 1;
}
