#pragma once
// "Alarm Settings" and "Printer Settings": the alarm list's signals, size,
// erase and look, and the printer the terminal drives itself. Both edit a
// copy of their settings and write it back on OK; Cancel leaves the
// project as it was.

#include "platform/base/CString.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupPrinter.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

// The control ids of an I/O group: label, address edit, "I/O" button and
// the read-only name edit, ten apart.
struct SetupAlarmGroupIds {
    UINT label, edit, button, name;
    static SetupAlarmGroupIds Of(UINT first, int n)
    {
        const UINT base = first + UINT(n) * 10;
        return {base, base + 1, base + 2, base + 3};
    }
};

class CDiaSetupAlarm : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupAlarm)
public:
    enum : UINT {
        IDD = 111,
        IDC_FIRST_GROUP = 1500,
        IDC_RESET = 1550,
        IDC_LIST_SIZE_LABEL = 1551,
        IDC_LIST_SIZE = 1552,
        IDC_FONT_LABEL = 1553,
        IDC_FONT = 1554,
        IDC_SYMBOL_GROUP = 1560,
        IDC_SYMBOL_NO = 1561, // .. 1564
        IDC_EMAIL_GROUP = 1570,
        IDC_EMAIL_ALWAYS = 1571, // .. 1574
        IDC_BACKLIGHT_GROUP = 1580,
        IDC_BACKLIGHT_ON = 1581, // .. 1583
        IDC_CURSOR_COLOR = 1590,
    };
    // The I/O groups in template order.
    enum Group : int { kActive, kUnAck, kListClear, kEnableAlarms, kGroups };
    static SetupAlarmGroupIds Ids(int group) { return SetupAlarmGroupIds::Of(IDC_FIRST_GROUP, group); }

    explicit CDiaSetupAlarm(CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    DIOValue& Field(int group);
    void ApplyResetRule();
    void EnableIds(std::initializer_list<int> ids, bool on);

    DSetupAlarm m_copy;
    int m_symbol = -1;
    int m_backlight = -1;
    int m_sendEmail = -1;
    unsigned m_listSize = 0;
    int m_reset = 0;
    CString m_defaultFont;
    DFColor m_cursorColor;
    CColorSelectButton m_cursorButton;
    CIOEdit m_edits[kGroups];
    CIOButton m_buttons[kGroups];
    CIOControls m_groups[kGroups];
};

class CDiaSetupPrinter : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPrinter)
public:
    enum : UINT {
        IDD = 113,
        IDC_HANDSHAKE_GROUP = 1600,
        IDC_XONXOFF = 1601,
        IDC_RTSCTS = 1602,
        IDC_NEWLINE_GROUP = 1610,
        IDC_NEWLINE_NONE = 1611,
        IDC_NEWLINE_CRLF = 1612,
        IDC_NEWLINE_CR = 1613,
        IDC_NEWLINE_LF = 1614,
        IDC_PAGE_LENGTH_LABEL = 1620,
        IDC_PAGE_LENGTH = 1621,
        IDC_GR_SIZE_LABEL = 1622,
        IDC_GR_SIZE = 1623,
        IDC_GR_ORIENTATION_LABEL = 1624,
        IDC_GR_ORIENTATION = 1625,
        IDC_TEXT_ORIENTATION_LABEL = 1626,
        IDC_TEXT_ORIENTATION = 1627,
        IDC_PRINTER_TYPE_LABEL = 1628,
        IDC_PRINTER_TYPE = 1629,
        IDC_PAPER_TYPE_LABEL = 1630,
        IDC_PAPER_TYPE = 1631,
        IDC_SCREEN_DUMP_GROUP = 1640,
        IDC_DUMP_NORMAL = 1641,
        IDC_DUMP_INVERTED = 1642,
        IDC_DISABLE_LABEL = 1650,
        IDC_DISABLE = 1651,
        IDC_DISABLE_BUTTON = 1652,
        IDC_DISABLE_NAME = 1653,
    };

    explicit CDiaSetupPrinter(CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    void ApplyPrinterTypeRule();
    void StoreAll();

    DSetupPrinter m_copy;
    DSetupPrinter* m_live;
    int m_handshake = -1;
    int m_newLine = -1;
    unsigned m_pageLength = 0;
    CString m_grSize, m_grOrientation, m_textOrientation, m_printerType, m_paperType;
    int m_screenDump = -1;
    CIOEdit m_edit;
    CIOButton m_button;
    CIOControls m_group;
};

// The launchers: true after OK. The alarm settings recompute the
// project's size after OK.
bool RunAlarmSettingsDialog();
bool RunPrinterSettingsDialog();
