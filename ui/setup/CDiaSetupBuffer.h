/*
 * Declares four modal dialogs over CDiaGeneral together with the functions that launch them. The
 * dialogs differ in where their data lives: the data buffer and document header dialogs keep a
 * pointer to a settings object, the password dialog keeps a DPassword by value, and the graph
 * editor dialog keeps just a file text. The edited values sit in members until Apply. Controls
 * that repeat, such as texts, levels and I/O groups, have evenly spaced ids, so code can compute
 * an id from an index.
 */
#pragma once
// "Databuffer Setting", "Document Header", "Graph Editor" and "Password":
// the terminal's data buffer, the header of the printed documentation, the
// external bitmap editor (a per-user setting, not the project's) and the
// eight security levels. None of them writes anything on Cancel.

#include "platform/base/CString.h"
#include "project/DPassword.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"

// Forward declarations are enough here because the dialogs hold pointers to these types.
class DDocHeader;
class DSetupDataBuffert;

class CDiaSetupBuffer : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupBuffer)
public:
    enum : UINT {
        IDD = 183,
        IDC_CONTROL_LABEL = 1700,
        IDC_CONTROL = 1701,
        IDC_CONTROL_BUTTON = 1702,
        IDC_CONTROL_NAME = 1703,
        IDC_READ_LABEL = 1710,
        IDC_READ = 1711,
        IDC_READ_BUTTON = 1712,
        IDC_READ_NAME = 1713,
        IDC_SIZE_LABEL = 1720,
        IDC_SIZE = 1721,
    };

    explicit CDiaSetupBuffer(CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    // A plain pointer, not a copy. The class declares no destructor, so closing the dialog does
    // not free the buffer settings.
    DSetupDataBuffert* m_buffer;
    unsigned m_size = 0;
    CIOEdit m_controlEdit, m_readEdit;
    CIOButton m_controlButton, m_readButton;
    // Declared after the edits and buttons, so C++ destroys these groups before the controls they
    // work with.
    CIOControls m_control, m_read;
};

class CDiaDocumentHeader : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaDocumentHeader)
public:
    enum : UINT {
        IDD = 186,
        // Text i has the id 1800 + i, so m_texts[11] belongs to 1811. Keep the range unbroken when
        // adding ids.
        IDC_TEXT1 = 1800, // .. 1811 for the twelve texts
        IDC_DRAW_NO = 1820,
        IDC_SIGN = 1821,
        IDC_PLC_PROGRAM = 1822,
        IDC_PROJECT = 1823,
        IDC_TERMINAL = 1824,
        IDC_DRIVER = 1825,
        IDC_PAGE = 1826,
        IDC_LOGO = 1827,
        IDC_LOGO_BROWSE = 1828,
    };
    static constexpr int kGuardedLength = 16;

    explicit CDiaDocumentHeader(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    // Accepts whatever was entered and does not call the base class check.
    int Validate() override { return 1; }
    void Apply() override;

private:
    void OnBrowse();

    DDocHeader* m_header;
    CString m_texts[12];
    CString m_drawNo, m_sign, m_plcProgram, m_logo;
    CString m_project, m_terminal, m_driver, m_page;
};

class CDiaGrahpEdit : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaGrahpEdit)
public:
    enum : UINT { IDD = 263, IDC_FILE_LABEL = 1900, IDC_FILE = 1901, IDC_BROWSE = 1902 };

    explicit CDiaGrahpEdit(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    int Validate() override { return 1; }
    void Apply() override;

private:
    void OnBrowse();

    // Held in the dialog itself with no pointer to project data, which fits a launcher that also
    // works without a project.
    CString m_file;
};

class CDiaPassword : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaPassword)
public:
    enum : UINT {
        IDD = 273,
        // The columns run in parallel, ten ids apart with eight in use: level index 3 has label
        // 2003, password 2013, comment 2023 and confirmation 2033.
        IDC_LEVEL_LABEL = 2000, // .. 2007
        IDC_PASSWORD = 2010,    // .. 2017
        IDC_COMMENT = 2020,     // .. 2027
        IDC_CONFIRM = 2030,     // .. 2037
        IDC_TIMEOUT = 2040,
        IDC_TIMEOUT_LABEL = 2041,
        IDC_MINUTES = 2042,
        IDC_RUN_PROG_LABEL = 2043,
        IDC_RUN_PROG = 2044,
        IDC_AUTO_LOGIN = 2045,
        IDC_FIRST_GROUP = 2100, // label, edit, button, name; ten apart
    };
    // The I/O groups in template order.
    enum Group : int { kLogin, kLogout, kLoginLevel, kCurrentLevel, kGroups };
    // Part 0 is the label, 1 the edit, 2 the button and 3 the name. The button of kCurrentLevel is
    // 2100 + 3 * 10 + 2 = 2132. A part of ten or more would run into the next group.
    static UINT GroupId(int group, int part) { return IDC_FIRST_GROUP + UINT(group) * 10 + UINT(part); }

    explicit CDiaPassword(CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    // Returns a reference and so cannot report a bad group; pass kLogin to kCurrentLevel, not the
    // count kGroups.
    DIOValue& Field(int group);

    // A full copy by value, so editing it leaves the project's passwords alone until Apply.
    DPassword m_copy;
    CString m_passwords[DPassword::kLevels];
    CString m_comments[DPassword::kLevels];
    CString m_confirms[DPassword::kLevels];
    CString m_runProg;
    unsigned m_timeout = 0;
    int m_autoLogin = 0;
    // Three edits for each level, for password, comment and confirmation, and one more: with eight
    // levels 3 * 8 + 1 = 25.
    CVOXEditOem m_oemEdits[3 * DPassword::kLevels + 1];
    CIOEdit m_edits[kGroups];
    CIOButton m_buttons[kGroups];
    CIOControls m_groups[kGroups];
};

// The launchers: true after OK. The document header and the graph editor
// are always offered, the graph editor also without a project.
bool RunDataBufferDialog();
bool RunDocumentHeaderDialog();
bool RunGraphEditorDialog();
bool RunPasswordDialog();
