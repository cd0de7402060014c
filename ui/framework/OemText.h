#pragma once
// Which controls hold terminal (OEM code page) text. Document texts are
// stored in the terminal's OEM code page and controls show ANSI text, so
// code that fills or reads a control converts, except for the controls that
// show terminal texts in the terminal's own font while the main frame's
// "UseOemFont" option is on: those hold OEM text themselves.

#include "platform/base/CString.h"

#include <memory>

class CWnd;

// A control that holds OEM text in terminal-font mode (the OEM edit and
// the terminal-text combo box derive from it).
class COemTextControl {
public:
    virtual ~COemTextControl() = default;
};

// False only for an OEM text control while "UseOemFont" is on.
bool NeedsOemConversion(const CWnd* control);
// A terminal (OEM) text as the control shows it, and the control's text
// as terminal text.
CString OemTextForControl(const CString& oem, const CWnd* control);
CString OemTextFromControl(const CString& shown, const CWnd* control);
// The control's text, filled from the terminal text original and since
// edited, as terminal text: each letter the user left as it stood keeps
// its byte of the original, one that the ANSI page lacks (shown as '?') or
// of another system's page too, and only what was typed is converted
// (AnsiToOemKeeping).
CString OemTextFromControl(const CString& shown, const CWnd* control, const CString& original);
// Whether the control's text (the user's choice of a list filled with
// OemTextForControl) stands for the terminal text oem. A lookup of the
// choice among the stored texts so finds one whose letters the ANSI page
// lacks, which the choice converted back to terminal text would miss.
bool ShowsOemText(const CString& shown, const CWnd* control, const CString& oem);

// The "UseOemFont" option as the main frame read it (process-wide).
void SetUseOemFont(int on);
int GetUseOemFont();

class CFont;
class CharFilter;
// The terminal model's font for the project's character set; null without
// a project or terminal, or when the model has no such font.
CFont* GetTerminalModelFont();

// Typed characters of an edit or combo box become OEM characters (on) or
// stay as typed (off). A character filter that another installed before
// keeps its place; the conversion then stays with the control's own
// messages (install filters with InstallCharFilter to keep both).
void SetOemTyping(CWnd* control, bool on);
// Installs a character filter (SetCharFilter); while typed characters
// become OEM characters they go through the filter first.
bool InstallCharFilter(CWnd* control, std::shared_ptr<CharFilter> filter);
// A typed ANSI character as the OEM character it stands for.
unsigned char OemTypedChar(unsigned char ansi);
