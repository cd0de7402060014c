#pragma once
// "Date / Time Format": the terminal's date and time formats, which clock
// it uses (its own or a controller's), whether and how often it writes its
// clock into controller registers, and the daylight-saving rule, which
// "Europe" and "U.S." fill in from presets kept in the user's settings.
// The dialog edits a copy of the project's clock setup and writes it back
// on OK.

#include "platform/base/CString.h"
#include "project/DSetupClock.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class CDiaSetupClock : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupClock)
public:
    enum : UINT { IDD = 110 };
    enum : int {
        IDC_DATE_FORMAT = 1100,
        IDC_DATE_LABEL = 1101,
        IDC_TIME_FORMAT = 1102,
        IDC_TIME_LABEL = 1103,
        IDC_CLOCK_GROUP = 1110,
        // The clock radios: the terminal's, controller 1's, controller 2's.
        IDC_CLOCK_TERMINAL = 1111,
        IDC_CLOCK_CONTROLLER1 = 1112,
        IDC_CLOCK_CONTROLLER2 = 1113,
        // Controller 1's copy of the clock: check box, interval, register.
        IDC_DUMP1 = 1120,
        IDC_INTERVAL1_LABEL = 1121,
        IDC_INTERVAL1 = 1122,
        IDC_REGISTER1_LABEL = 1123,
        IDC_REGISTER1 = 1124,
        IDC_REGISTER1_IO = 1125,
        IDC_REGISTER1_NAME = 1126,
        // The same for controller 2.
        IDC_DUMP2 = 1130,
        IDC_INTERVAL2_LABEL = 1131,
        IDC_INTERVAL2 = 1132,
        IDC_REGISTER2_LABEL = 1133,
        IDC_REGISTER2 = 1134,
        IDC_REGISTER2_IO = 1135,
        IDC_REGISTER2_NAME = 1136,
        // Daylight saving: labels, then start and end controls per row.
        IDC_DST_GROUP = 1140,
        IDC_START_LABEL = 1141,
        IDC_END_LABEL = 1142,
        IDC_WDAY_LABEL = 1143,
        IDC_START_WDAY = 1144,
        IDC_END_WDAY = 1145,
        IDC_ORDER_LABEL = 1146,
        IDC_START_ORDER = 1147,
        IDC_END_ORDER = 1148,
        IDC_MONTH_LABEL = 1149,
        IDC_START_MONTH = 1150,
        IDC_END_MONTH = 1151,
        IDC_HOUR_LABEL = 1152,
        IDC_START_HOUR = 1153,
        IDC_END_HOUR = 1154,
        IDC_ADJUST_LABEL = 1155,
        IDC_START_ADJUST = 1156,
        IDC_END_ADJUST = 1157,
        IDC_PRESET_GROUP = 1160,
        IDC_PRESET_EUROPE = 1161,
        IDC_PRESET_US = 1162,
    };

    // The two preset sections of the settings.
    static constexpr const char* kEuropeSection = "EurSummerTime";
    static constexpr const char* kUsSection = "USSummerTime";

    // On a copy of the project's clock setup.
    explicit CDiaSetupClock(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Enables the controls by the clock used, the copies to the controllers,
    // the terminal and the drivers.
    void UpdateEnabling();
    // Fills the daylight-saving rule from a preset section (the built-in
    // values where the settings have none).
    void LoadPreset(const char* section);
    // Writes both presets with their built-in values unless the settings
    // hold them already.
    static void WriteDefaultPresets();

    const DSetupClock& GetCopy() const { return m_copy; }

private:
    // The clock radio checked: 0 the terminal, 1 controller 1, 2 controller 2.
    int clockRadio() const;
    bool supports(const DDataField& field) const;
    void enable(int id, bool on);

    DSetupClock m_copy;
    CString m_dateFormat;
    CString m_timeFormat;
    int m_dump1 = 0;
    int m_dump2 = 0;
    unsigned m_interval1 = 0;
    unsigned m_interval2 = 0;
    // The field's value: 0 controller 1's clock, 1 the terminal's, 2
    // controller 2's.
    int m_clock = 0;
    // The daylight-saving rule: week day, order, month, hour and adjustment,
    // start and end.
    CString m_startWDay, m_startOrder, m_startMonth, m_startHour, m_startAdjust;
    CString m_endWDay, m_endOrder, m_endMonth, m_endHour, m_endAdjust;
    CIOEdit m_registerEdits[2];
    CIOButton m_registerButtons[2];
    CIOControls m_registers[2];
    bool m_secondController = false;
};

// Setup > "&Date/Time format...": true when the user ended it with OK.
bool RunDateTimeFormatDialog();
