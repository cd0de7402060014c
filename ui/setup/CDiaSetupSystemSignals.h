#pragma once
// "System Signals", "Index Registers" and "Country Settings": the
// controller registers through which the terminal exchanges its state, the
// eight index registers, and the terminal's language and character set.
// The first two edit a copy of their settings and write it back on OK; the
// country settings are written on OK.

#include "platform/base/CString.h"
#include "project/DSetupIndex.h"
#include "project/DSetupSystemSignals.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class DSetupCountry;

// The control ids of I/O group n of a dialog: label, address edit, "I/O"
// button, name edit and data-type combo.
struct SetupSignalGroupIds {
    UINT label, edit, button, name, type;
    static SetupSignalGroupIds Of(UINT first, int n)
    {
        const UINT base = first + UINT(n) * 10;
        return {base, base + 1, base + 2, base + 3, base + 4};
    }
};

class CDiaSetupSystemSignals : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupSystemSignals)
public:
    enum : UINT { IDD = 107, IDC_FIRST_GROUP = 1100, IDC_COMMANDS_LABEL = 1200, IDC_COMMANDS = 1201 };
    // The groups in template order.
    enum Group : int {
        kCurrentDisplay,
        kNewDisplay,
        kBuzzer,
        kBacklight,
        kReverse,
        kCursorCtrl,
        kCursorMove,
        kPrinterStatus,
        kLibraryIndex,
        kDimBacklight,
        kGroups
    };
    static SetupSignalGroupIds Ids(int group) { return SetupSignalGroupIds::Of(IDC_FIRST_GROUP, group); }

    explicit CDiaSetupSystemSignals(CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    DIOValue& Field(int group);
    void StoreAll();

    DSetupSystemSignals m_copy;
    CString m_commands;
    CIOEdit m_edits[kGroups];
    CIOButton m_buttons[kGroups];
    CIOControls m_groups[kGroups];
};

class CDiaSetupIndex : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupIndex)
public:
    enum : UINT { IDD = 108, IDC_FIRST_GROUP = 1300 };
    static SetupSignalGroupIds Ids(int group) { return SetupSignalGroupIds::Of(IDC_FIRST_GROUP, group); }

    explicit CDiaSetupIndex(CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    void StoreAll();

    DSetupIndex m_copy;
    CIOEdit m_edits[DSetupIndex::kRegisters];
    CIOButton m_buttons[DSetupIndex::kRegisters];
    CIOControls m_groups[DSetupIndex::kRegisters];
};

class CDiaSetupCountry : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupCountry)
public:
    enum : UINT {
        IDD = 20104,
        IDC_LANGUAGE_LABEL = 1400,
        IDC_LANGUAGE = 1401,
        IDC_CHARSET_LABEL = 1402,
        IDC_CHARSET = 1403,
    };

    explicit CDiaSetupCountry(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    void OnCharacterSet();

    DSetupCountry* m_country;
    CString m_language, m_characterSet;
};

// The launchers: true after OK.
bool RunSystemSignalsDialog();
bool RunIndexRegistersDialog();
bool RunCountrySettingsDialog();
