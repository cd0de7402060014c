#pragma once
// "Macro event": one step of a macro, either an I/O event (an address in a
// controller, what happens to it and an optional value) or a jump to a
// block. The dialog edits its own copy of the step; the caller copies a
// step in before it runs and the result out after OK. The one-line
// description of a step that the macro editor shows comes from here too.

#include "project/DMacro.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"

class CDiaMacroEvent : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaMacroEvent)
public:
    enum : UINT { IDD = 579 };
    enum : int {
        IDC_IO_RADIO = 1026,
        IDC_JUMP_RADIO = 1027,
        IDC_ADDRESS = 338,
        IDC_IO = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 1034,
        IDC_EVENT_LABEL = 551,
        IDC_EVENT = 565,
        IDC_VALUE_LABEL = 336,
        IDC_VALUE = 531,
        IDC_BLOCK_NO = 564,
        IDC_BLOCK_NAME = 1005,
    };

    explicit CDiaMacroEvent(CWnd* parent = nullptr);

    // Copies a step in (all fields; its terminal size recomputed), and the
    // edited step out.
    void SetEvent(const DMacroKey& event);
    void GetEvent(DMacroKey& event) const;
    // The jump choice and its combo boxes stay disabled.
    void DisallowJump() { m_jumpAllowed = false; }
    // The description of a step: action (and event), block target, value
    // or split address with its I/O name.
    static CString GetEventText(const DMacroKey& event);

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void LoadControls();
    void UpdateControls();
    void StoreControls();

    const DMacroKey& GetEditedEvent() const { return m_event; }

private:
    void onIoClicked();
    void onJumpClicked();
    // The name combo follows the number text, and the number the name.
    void selectNameOfNumber(const CString& number);
    void setNumberOfName();
    CString eventText() const;
    bool isChecked(int id) const { return IsDlgButtonChecked(id) == 1; }

    DMacroKey m_event;
    DMacroKey m_scratch;
    bool m_jumpAllowed = true;
    bool m_ioByTerminal;
    bool m_jumpByTerminal;

    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CComboBox m_eventCombo;
    CComboBox m_blockNoCombo;
    CVOXComboBox m_blockNameCombo;
    CIOControls m_group;
};
