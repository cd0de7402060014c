#pragma once
// "Expansion Slots" and the settings of the expansion cards: the card type
// of each slot, edited on a working copy that replaces the project's slots
// on OK, and one dialog per card kind with settings (PROFIBUS-DP, 128-key
// and 64-key keyboard cards, memory card). A card dialog opened from the
// slots dialog edits the working copy's card, so Cancel there drops it;
// the serial card's settings live in the network port and stay.

#include "platform/base/CString.h"
#include "project/DSetupExpansionPorts.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class DiaSetupExpansionPorts : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaSetupExpansionPorts)
public:
    enum : UINT {
        IDD = 322,
        IDC_SLOT1 = 656,
        IDC_SLOT1_SETTINGS = 657,
        IDC_SLOT2 = 658,
        IDC_SLOT2_SETTINGS = 659,
        IDC_SLOT1_LABEL = 668,
        IDC_SLOT2_LABEL = 669,
    };

    // slot 0 edits both slots, 1 or 2 that slot alone.
    explicit DiaSetupExpansionPorts(int slot, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

    int GetSlot() const { return m_slot; }
    DSetupExpansionPorts& GetCopy() { return m_copy; }

private:
    void StoreControls();
    void UpdateSettingsButtons();
    void OnSettings(int slot);
    bool IsSlotEnabled(int slot) const;

    DSetupExpansionPorts m_copy;
    int m_slot;
    int m_openedTypes[2] = {0, 0};
    CString m_card1, m_card2;
};

class DiaSetupCardPBDP : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaSetupCardPBDP)
public:
    enum : UINT { IDD = 325, IDC_AREA_SIZE = 528, IDC_AREA_SIZE_LABEL = 693 };

    explicit DiaSetupCardPBDP(DSetupCardPBDP* card = nullptr, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    DSetupCardPBDP* m_card;
    DSetupCardPBDP m_copy;
    unsigned m_areaSize = 0;
};

class DiaSetupCardXP128E : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaSetupCardXP128E)
public:
    enum : UINT {
        IDD = 330,
        IDC_NAME = 528,
        IDC_START_LABEL = 701,
        IDC_KEYS_LABEL = 702,
        IDC_KEYS = 703,
        IDC_START = 704,
        IDC_START_BUTTON = 705,
        IDC_ALL_KEYS = 706,
    };

    explicit DiaSetupCardXP128E(DSetupCardXP128E* card = nullptr, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    bool KeysAlwaysOnTerminal() const;

    DSetupCardXP128E* m_card;
    DSetupCardXP128E m_copy;
    unsigned m_keys = 0;
    int m_allKeys = 0;
    CIOEdit m_edit;
    CIOButton m_button;
    CIOControls m_group;
};

class DiaSetupCardXP64E : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaSetupCardXP64E)
public:
    enum : UINT {
        IDD = 515,
        IDC_KEYS_START = 1329,
        IDC_LEDS_START = 908,
        IDC_LEDS_BUTTON = 1331,
        IDC_KEYS_BUTTON = 1332,
        IDC_KEYS_LABEL = 1333,
        IDC_LEDS_LABEL = 1334,
        IDC_KEYS_NAME = 1337,
        IDC_LEDS_NAME = 1338,
    };

    explicit DiaSetupCardXP64E(DSetupCardXP64E* card = nullptr, CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    DSetupCardXP64E* m_card;
    DSetupCardXP64E m_copy;
    CIOEdit m_edits[2];
    CIOButton m_buttons[2];
    CIOControls m_groups[2];
};

class DiaSetupCardMemory : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaSetupCardMemory)
public:
    enum : UINT {
        IDD = 400,
        IDC_SIZE_LABEL = 317,
        IDC_MEMORY_EXPANSION = 702,
        IDC_BACKUP = 703,
        IDC_MANUFACTURER = 892,
        IDC_USE_FRAME = 969,
        IDC_MANUFACTURER_LABEL = 970,
        IDC_SIZE = 971,
    };

    explicit DiaSetupCardMemory(DSetupCardMemory* card = nullptr, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    DSetupCardMemory* m_card;
    DSetupCardMemory m_copy;
    int m_use = -1;
    CString m_manufacturer, m_size;
};

// The launcher: slot 0 for both slots, 1 or 2 for one. True after OK.
bool RunExpansionSlotsDialog(int slot);
