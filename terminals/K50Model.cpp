/*
 * Sets the K50 apart from VOXK100_400 with a display of its own and encoder rows laid over the
 * inherited table. Text fields take a separate path, because their encoder depends on a profile
 * setting.
 */
#include "terminals/K300BranchModels.h"

#include "platform/base/Profile.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"

TObject* VOXK50_100::GetTxTextEncoder()
{
    // The setting is tested before CreateEncoderOnce on every call, so callers must cope with
    // nullptr. ENC_TxText has no row in the table below.
    if (GetProfileString("General", "K50 Support ASCII", "") != "YES")
        return nullptr;
    return CreateEncoderOnce(ENC_TxText, "TOTxText_K50");
}

TDisplay* VOXK50_100::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 2, 30, 96, 16, 2, 0, 0); }

// ---- Encoder classes ----

const EncoderTable& VOXK50_100::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {EncoderTable::SECURITY_LEVEL_FIELD, kNoEncoder},
        {ENC_TxAnaBar, kNoEncoder},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric_K50"},
        {ENC_TxDateTime, kNoEncoder},
        {ENC_TxDigText, "TOTxDigText_K50"},
        {ENC_TxLibText, kNoEncoder},
        {ENC_TxMultipleChoice, kNoEncoder},
        {ENC_KeyField, kNoEncoder},
        {ENC_TextLibraryTable, kNoEncoder},
        {ENC_TextLibraryText, kNoEncoder},
        {ENC_TimeChannel, kNoEncoder},
        {ENC_Key, "TOKey_K50"},
        {ENC_Alarm, kNoEncoder},
        {ENC_Password, kNoEncoder},
        {ENC_Setup, "TOSetup_K50_100"},
        {ENC_SetupAlarm, kNoEncoder},
        {ENC_SetupClock, kNoEncoder},
        {ENC_SetupIndex, kNoEncoder},
        {ENC_SetupModem, kNoEncoder},
        {ENC_SetupOnline, kNoEncoder},
        {ENC_SetupPrinter, kNoEncoder},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K50"},
        {ENC_SetupUI, kNoEncoder},
        {ENC_ZPPort, "TOZPPort_K50"},
        {ENC_PortCfgRS232, "TOPortCfg_K50"},
        {ENC_PortCfgRS422, "TOPortCfg_K50"},
        {ENC_SystemBlock, kNoEncoder},
        {ENC_TextBlock, "TOTextBlock_K50"},
    };
    // The qualified call reaches the base table without virtual dispatch; unqualified, it would
    // re-enter this function while its static is still being initialised.
    static const EncoderTable table(VOXK100_400::GetEncoderTable(), rows);
    return table;
}
