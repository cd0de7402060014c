/*
 * Adds a first and last text number to the level controls of DiaInputMini. No optional parts are
 * requested, since IDC_END has the same id, 224, as the base's IDC_MIN.
 */
#include "ui/sheets/DiaLibTextInput.h"

#include "platform/ui/DataExchange.h"

IMPLEMENT_DYNAMIC(DiaLibTextInput, DiaInputMini)

DiaLibTextInput::DiaLibTextInput(UINT captionId) : DiaInputMini(IDD, captionId, 0) {}

void DiaLibTextInput::DoDataExchange(CDataExchange* dx)
{
    DiaInputMini::DoDataExchange(dx);
    DDX_Control(dx, IDC_START_LABEL, m_startLabel);
    DDX_Control(dx, IDC_END_LABEL, m_endLabel);
    DDX_Control(dx, IDC_START, m_startEdit);
    DDX_Control(dx, IDC_END, m_endEdit);
    DDX_Text(dx, IDC_START, m_start);
    DDX_Text(dx, IDC_END, m_end);
}

void DiaLibTextInput::InitControls()
{
    // Does not call the base version, whose EnableInput would reset the level while m_input is 0.
    InitBindings(this);
    initLevelCombos();
}
