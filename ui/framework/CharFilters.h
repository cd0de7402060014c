#pragma once
// Character filters of edit controls and combo boxes: a typed character
// that the control's character check refuses is dropped with a beep, and a
// pasted text is cleaned of such characters. Only the checks listed in
// CharFilters.cpp have a filter; any other installs none. A check that
// takes an OEM character filters by its window form (the control holds
// ANSI text); the upper-case name check also turns typed letters into
// capitals.

#include "docmodel/CharacterChecks.h"

class CWnd;

// Installs the edit filter of the check on an edit; false (and nothing
// installed) for a check without one.
bool SubclassEditFilter(CWnd* edit, CharacterCheck check);
// The same for the edit field of a combo box, which takes only the
// printable and the name checks.
bool SubclassComboFilter(CWnd* combo, CharacterCheck check);
// An edit filter chosen by the caller: the window check itself, and
// whether typed characters become capitals.
bool SubclassEditProc(CWnd* edit, CharacterCheck windowCheck, bool upperCasing);
