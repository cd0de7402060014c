#pragma once
// The list of a model's colour schemes in a combo box, and the choice of a
// scheme by name in it (the colour scheme dialog and the project settings
// use both).

class CComboBox;
class Terminal;

// Empties the combo and lists "[Current default]", then, sorted, the names
// (without their extension) of the "*.clr" files of the model's colour
// folder, leaving out folders and hidden files; selects nothing. 0, with
// only "[Current default]" listed, when the folder cannot be listed (no
// folder, or a path of 254 characters or more); else 1.
int FillColorSchemeCombo(CComboBox* combo, Terminal* model);

// Selects the item of the name: the first item equal to it (case
// ignored); else the first whose text begins with it (case ignored),
// looked for from the third item to the last and then in the first two;
// else the first item. Answers the index selected (-1 for an empty combo).
int SelectColorSchemeName(CComboBox* combo, const char* name);
