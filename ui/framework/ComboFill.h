#pragma once
// Fills combo boxes with the texts a field accepts: font sizes, the items
// of enumerations and symbol names. The Select... forms fill the same way
// and select a text; they answer 1 when the text was found.

class CComboBox;
class CVOXComboBox;
class DDataField;
class DFFixedFont;
class DFFont;
class DPassword;

// The size names the font accepts (8, or 9 with "Resizable" on terminals
// with resizable fonts).
void FillComboWithEnumTexts(CComboBox* combo, const DFFont& font);
// The 8 size names the fixed font accepts.
void FillFixedFontSizeCombo(CComboBox* combo, const DFFixedFont& font);
int SelectFontSize(CComboBox* combo, const DFFont& font);
int SelectFixedFontSize(CComboBox* combo, const DFFixedFont& font);

// Every item text the field accepts.
void FillComboFromEnum(CComboBox* combo, const DDataField& field);
int FillAndSelectComboText(CComboBox* combo, const DDataField& field, const char* text);
// Selects the entry that equals the field's text exactly; 0 (and no
// selection) when there is none.
int SelectComboByFieldText(CComboBox* combo, const DDataField& field);
// The item texts the field accepts, its own text selected.
int FillAndSelectEnumCombo(CComboBox* combo, const DDataField& field);

// The names of the project's symbols, then the model's built-in symbol
// names; in the window code page unless the box's font is an OEM font.
void FillSymbolNameCombo(CVOXComboBox* combo, const DDataField& field);
int SelectSymbolName(CVOXComboBox* combo, const DDataField& field);

// The level combo gets "0" to "8"; the name combo an empty entry and the
// user names of the eight password levels (none without password
// settings), converted from the OEM code page unless the box shows the
// terminal's font. 1.
int FillSecurityLevelCombos(const DPassword* password, CComboBox* levelCombo, CComboBox* nameCombo);
