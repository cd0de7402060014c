#pragma once
// Dialogs from templates (Resources.h), modal or modeless.
//
// A modal dialog opened by program logic goes to the installed modal
// handler once it is set up (controls made, OnInitDialog run). The handler
// answers which button ends it: IDOK runs OnOK (which may refuse to close,
// for instance on a failed validation), IDCANCEL runs OnCancel, another id
// is that button's command. Tests install a scripted handler that sets
// control values and answers, so no event loop ever waits for a person;
// the program installs the interactive handler, which shows the dialog
// and runs a modal loop on the layer's message pump.
// Without a handler the dialog is not shown: its text goes to standard
// error and it answers IDCANCEL, as a batch run would.

#include "platform/base/MessageBox.h"
#include "platform/ui/Window.h"

#include <functional>

class CDialog;

// Answers the button that ends the dialog (IDOK, IDCANCEL or a control id).
using ModalDialogHandler = std::function<int(CDialog&)>;
// Installs a handler (empty: none); answers the previous one.
ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler);
// The program's handler: shows the dialog and waits for the user. Asked
// while a window paints, it shows nothing and answers IDCANCEL.
int RunDialogInteractively(CDialog& dialog);
// Installs RunDialogInteractively and the message boxes of the widget
// layer (the program does this once at start). A message box asked for
// while a window paints is shown once the paint is over (a question: not
// at all), and the default button answers.
void UseInteractiveDialogs();
bool InteractiveDialogsInstalled();
// Asks the installed handler about a dialog that is set up (without one:
// the batch answer IDCANCEL, with a note on standard error).
int AskModalDialogHandler(CDialog& dialog);

// Control notifications (the high word of WM_COMMAND's wParam).
enum : UINT {
    BN_CLICKED = 0,
    BN_SETFOCUS = 6,
    BN_KILLFOCUS = 7,
    CBN_SELCHANGE = 1,
    CBN_DBLCLK = 2,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_DROPDOWN = 7,
    CBN_SELENDOK = 9,
    CBN_SELENDCANCEL = 10,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
};

// Dialog units to pixels of the dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical one an eighth
// of its height. FALSE without a window.
BOOL MapDialogRect(const CWnd* dialog, CRect* rect);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; answers the result given to EndDialog
    // (-1 when there is no such template).
    virtual int DoModal();
    // Makes the dialog modeless; false when the template is missing.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    UINT GetTemplateId() const { return m_templateId; }
    bool IsModal() const { return m_modal; }
    // Whether EndDialog ran, and its result.
    bool IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }
    // Presses a button as the user would (IDOK, IDCANCEL or a control).
    void PressButton(int id);

    // Dialog units to pixels in this dialog's font.
    BOOL MapDialogRect(CRect& rect) const { return ::MapDialogRect(this, &rect); }

    // Control helpers.
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemInt(int id, int value);
    // The push button that Enter presses; GetDefID answers its id (0 none).
    void SetDefID(UINT id);
    UINT GetDefID() const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

    CWnd* m_pParentWnd = nullptr;

protected:
    // The window that a modal dialog of this dialog's parent waits over:
    // the parent's top-level window, or the main window's without a
    // parent; null when there is none.
    CWnd* PreModal() const;
    // Builds the window and controls of the template (not shown).
    BOOL CreateFromTemplate(bool modal);
    // The modal run of a dialog whose window was just made: the answer of
    // the modal handler pressed (unless a handler ended the dialog), the
    // window destroyed; the result of EndDialog.
    int RunModalLoop();

    UINT m_templateId = 0;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
};
