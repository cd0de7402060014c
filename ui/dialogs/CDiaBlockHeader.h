#pragma once
// "Block Header": the number, name and password of a block and, for a new
// block, its type, width and screen size. Given a block of the project it
// edits that block in place; given none it works on a header of its own
// and creates the block on OK, with the first free number proposed.
//
// "St&atus..." edits the block's option bits, "&Keyfield..." its key field,
// "Fke&ys..." its local function keys (written into the project at once);
// "Template" saves the block as a template, or for a new block loads one
// that the new block then copies. The recipients of the block's mail are
// chosen with "..." where the block can be mailed.
//
// The block's five signals (display, print, print completion, send mail,
// mail completion) each have an address group; a completion signal's
// "Reset" check is enabled only while it has an address. Where the block
// cannot be mailed the mail signals, attachment and recipients are emptied
// and OK stores them empty. The security level and its user name follow
// each other; the background block is typed as a number or chosen by the
// name of a graphic block; cursor colour and thickness and the recipe
// directory are offered where the model has them for the block's kind.

#include "docmodel/DIOValue.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/setup/CChooseEmail.h"

#include <memory>

class DBlock;
class DKeyField;

class CDiaBlockHeader : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaBlockHeader)
public:
    enum : UINT { IDD = 123 };
    enum : int {
        IDC_NAME = 312,
        IDC_NUMBER = 313,
        IDC_PASSWORD = 223,
        IDC_TYPE_GROUP = 324,
        IDC_GRAPHIC = 321,
        IDC_TEXT = 320,
        IDC_WIDTH_GROUP = 323,
        IDC_EOL = 226,
        IDC_DISPLAY_WIDTH = 227,
        IDC_SCREEN_GROUP = 325,
        IDC_SCREEN_OWN = 228,
        IDC_SCREEN_SECOND = 229,
        IDC_SCREEN_REPORT = 230,
        IDC_STATUS = 322,
        IDC_KEYFIELD = 221,
        IDC_FKEYS = 220,
        IDC_TEMPLATE = 878,
        IDC_MAIL_LABEL = 318,
        IDC_MAIL_LIST = 984,
        IDC_MAIL_CHOOSE = 890,
        IDC_PRINT_RESET = 310,
        IDC_MAIL_RESET = 329,
        IDC_ATTACH_LABEL = 319,
        IDC_ATTACH = 1365,
        IDC_RECIPE_LABEL = 330,
        IDC_RECIPE = 872,
        IDC_PASSWORD_LABEL = 311,
        IDC_LEVEL_LABEL = 573,
        IDC_LEVEL = 608,
        IDC_USER = 609,
        IDC_BACKGROUND = 706,
        IDC_BACKGROUND_NO = 528,
        IDC_BACKGROUND_NAME = 871,
        IDC_CURSOR_COLOR_LABEL = 334,
        IDC_CURSOR_COLOR = 889,
        IDC_THICKNESS_LABEL = 335,
        IDC_THICKNESS = 315,
        IDC_THICKNESS_SPIN = 1042,
    };
    // The block's signals, in the order they are checked.
    enum Signal { DisplaySignal, PrintSignal, CompletionSignal, SendMailSignal, MailCompletionSignal, kSignals };
    struct SignalIds {
        int label, address, button, name;
    };
    static const SignalIds kSignalIds[kSignals];

    // block: the project's block to edit; null makes a new one.
    explicit CDiaBlockHeader(DBlock* block, CWnd* parent = nullptr);
    ~CDiaBlockHeader() override;

    // Whether OK opens the new block's editor (set by default).
    void SetOpenEditor(bool open) { m_openEditor = open; }

    bool IsCreateMode() const { return m_create; }
    // The number entered (after OK: the block's).
    unsigned GetNumber() const { return m_no; }
    // The block made or edited (after OK).
    DBlock* GetResultBlock() const;

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

protected:
    // The reduced form of block creation: name, number, type, width,
    // screen size and template only.
    CDiaBlockHeader(UINT templateId, DBlock* block, CWnd* parent);
    void PreInitDialog() override;

private:
    // The type radios' handler for a new block: the kind and what follows
    // it (width, screen size, background, cursor, mail).
    void setKind(bool graphic);
    void initNewKind();
    void initGivenKind();
    void showWidthGroup(bool visible);
    void showScreenGroup(bool visible);
    // Checks "EOL" (0), the display width (1) or neither (-1).
    void checkWidth(int index);
    // Empties and disables the print signals of a block the model does not
    // print.
    void initPrintSignals();
    void onTemplate();
    // Mail goes out for text blocks and the alarm block, where the model
    // mails blocks and the texts are not Unicode.
    bool mailAvailable() const;
    void setMailAvailable(bool available);
    // A block was given, or a template loaded: kind and width are fixed.
    bool isGiven() const { return !m_create || m_templateLoaded; }
    void renumber(unsigned oldNo, unsigned newNo);
    // The signals, security level, background block, cursor and recipe
    // directory of the full form.
    void initHeaderControls();
    void enableByKind();
    // A completion signal's Reset check follows its address.
    void followReset(Signal signal, int resetId);
    void onBackground();
    void onBackgroundNumber();
    void fillBackgroundCombo();
    void fillRecipeCombo();

    DBlock* m_block;
    std::unique_ptr<DBlock> m_holder;
    // The key field "&Keyfield..." edits: the block's own; for a new block
    // the holder's, which the new block copies (none without key fields).
    DKeyField* m_keyField = nullptr;
    bool m_create = false;
    bool m_reduced = false;
    bool m_openEditor = true;
    bool m_templateLoaded = false;
    bool m_graphic = false;
    unsigned m_oldNo = 0;
    unsigned m_no = 0;
    // Name, password and attachment as the block holds them (OEM), and as
    // their edits show them.
    CString m_nameOem;
    CString m_passwordOem;
    CString m_attachOem;
    CString m_name;
    CString m_password;
    CString m_attach;
    CVOXEditOem m_nameEdit;
    CVOXEditOem m_passwordEdit;
    int m_widthIndex = 1;
    int m_screenIndex = 0;
    // The screen size of a given text block as the dialog opened.
    int m_screenSize = 0;
    CString m_mailTo;
    CEmailListBox m_mailList;
    int m_printReset = 0;
    int m_mailReset = 0;
    int m_preload = 0;
    // The background block number last typed; -1 for none.
    int m_backgroundNo = -1;
    unsigned m_thickness = 1;
    bool m_controlsAttached = false;
    CIOEdit m_ioEdits[kSignals];
    CIOButton m_ioButtons[kSignals];
    CIOControls m_io[kSignals];
    DIOValue m_ioOpened[kSignals];
    CColorSelectButton m_cursorColor;
    CComboBox m_levelCombo;
    CComboBox m_userCombo;
    CComboBox m_backgroundCombo;
    CComboBox m_recipeCombo;
};

// "Create new block": the block manager's way of making a block, the
// header's creation with name, number, type, width, screen size and
// template only. The number goes up to the model's highest user block.
class CDiaBlockHeaderCreate : public CDiaBlockHeader {
    DECLARE_DYNAMIC(CDiaBlockHeaderCreate)
public:
    enum : UINT { IDD = 398 };
    explicit CDiaBlockHeaderCreate(CWnd* parent = nullptr) : CDiaBlockHeader(IDD, nullptr, parent) {}
};
