/*
 * Supplies the encoder differences of software generations 4.00 to 6.10 as rows to overlay on an
 * EncoderTable. Each set names just the families that change, so a family left out keeps whatever
 * the table held before. For 5.00 and 6.00, rows common to both lines stand apart from the
 * K700Line and K300Line rows, and the two kinds share no slot, so their relative order does not
 * matter. Order between generations does matter, because a later row of a slot wins. Class names
 * are plain text: a misspelled one still compiles and then finds no factory.
 */
#include "terminals/GenerationLayers.h"

using Row = EncoderTable::Row;

// ---- 4.00 (K700 line) ----

EncoderRows Generation400Rows()
{
    // The ENC_NetPort row with kNoEncoder is needed to clear a class taken from the base table;
    // leaving the row out would keep that class.
    static const Row rows[] = {
        {Terminal::ENC_TxLibText, "TOTxLibText_K700_400"},
        {Terminal::ENC_GrLibText, "TOGrLibText_K700_400"},
        {Terminal::ENC_GrTrend, "TOGrTrend_K700_400"},
        {Terminal::ENC_GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"},
        {Terminal::ENC_Key, "TOKey_K700_400"},
        {Terminal::ENC_Setup, "TOSetup_K700_400"},
        {Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700_400"},
        {Terminal::ENC_SetupPrinter, "TOSetupPrinter_K700_400"},
        {Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_TALVEN70"},
        {Terminal::ENC_SetupNetService, "TOSetupNetService"},
        {Terminal::ENC_SetupNetConnection, "TOSetupNetConnection"},
        {Terminal::ENC_SetupNetAccount, "TOSetupNetAccount"},
        {Terminal::ENC_NetPort, kNoEncoder},
        {Terminal::ENC_PortSel, "TOPortSel_TALVEN"},
    };
    return rows;
}

// ---- 5.00 ----

EncoderRows Generation500Rows()
{
    // Over the 4.00 rows this replaces the key encoder and the three network setup encoders. Put
    // on in the reverse order, TOKey_K700_400 would win again over TOKey_K900_500.
    static const Row rows[] = {
        {Terminal::ENC_Key, "TOKey_K900_500"},
        {Terminal::ENC_Alarm, "TOAlarm_K700_500"},
        {Terminal::ENC_SetupModem, "TOSetupModem_K700_500"},
        {Terminal::ENC_SetupNetService, "TOSetupNetService_K900_500"},
        {Terminal::ENC_SetupNetConnection, "TOSetupNetConnection_K900_500"},
        {Terminal::ENC_SetupNetAccount, "TOSetupNetAccount_K900_500"},
        {Terminal::ENC_Block, "TOBlock_K900_500"},
    };
    return rows;
}

EncoderRows K700Line::Rows500()
{
    static const Row rows[] = {
        {Terminal::ENC_GrTrend, "TOGrTrend_K700_500"},
        {Terminal::ENC_SetupUI, "TOSetupUI_K700_500"},
    };
    return rows;
}

// An empty set changes nothing: this line adds no rows of its own to the shared 5.00 ones.
EncoderRows K300Line::Rows500() { return {}; }

// ---- 6.00 ----

std::span<const RecordCodeKind> Generation600RecordCodes()
{
    // The numbers have a gap, 138 being followed by 140, so a code cannot be worked out from its
    // position. The array is static because the returned span only points at it.
    static const RecordCodeKind codes[] = {{"EV", 136}, {"DP", 137}, {"AP", 138}, {"SZ", 140}, {"MA", 141}};
    return codes;
}

EncoderRows Generation600Rows()
{
    static const Row rows[] = {
        {Terminal::ENC_Key, "TOKey_K900_600"},
        {Terminal::ENC_Alarm, "TOAlarm_K700_600"},
        {Terminal::ENC_DDX, "TODDX"},
        {Terminal::ENC_DigitalProperty, "TODigitalProperty"},
        {Terminal::ENC_AnalogProperty, "TOAnalogProperty"},
        {Terminal::ENC_Event, "TOEvent"},
        {Terminal::ENC_FuncContainer, "TOFuncContainer"},
        {Terminal::ENC_SizeFunc, "TOSizeFunc"},
        {Terminal::ENC_MoveFunc, "TOMoveFunc"},
        {Terminal::ENC_SetupMultiLanguage, "TOSetupMultiLanguage"},
        {Terminal::ENC_MacroEventContainer, "TOMacroEventContainer"},
        {Terminal::ENC_MacroKey, "TOMacroKey"},
        {Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K700_600"},
        {Terminal::ENC_SetupTranspCfg, "TOSetupTranspCfg"},
    };
    return rows;
}

// Has the same slots as the K300 set except one: ENC_GrAnaSMeter here, ENC_SetupCountry there.
EncoderRows K700Line::Rows600()
{
    static const Row rows[] = {
        {Terminal::ENC_TxAnaNumeric, "TOTxAnaNumeric_K700_600"},
        {Terminal::ENC_TextLibraryTable, "TOTextLibraryTable_K7900"},
        {Terminal::ENC_GrAlarmBanner, "TOGrAlarmBanner_K700_600"},
        {Terminal::ENC_GrAnaSMeter, "TOGrAnaSMeter_K700_600"},
        {Terminal::ENC_Password, "TOPassword_K700_600"},
        {Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700_600"},
        {Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_K700_600"},
        {Terminal::ENC_SetupUI, "TOSetupUI_K700_600"},
    };
    return rows;
}

EncoderRows K300Line::Rows600()
{
    // A suffix in a class name need not match the generation of the set: ENC_SetupCountry gets a
    // class ending in 510 here.
    static const Row rows[] = {
        {Terminal::ENC_TxAnaNumeric, "TOTxAnaNumeric_K300_600"},
        {Terminal::ENC_TextLibraryTable, "TOTextLibraryTable_K3600"},
        {Terminal::ENC_GrAlarmBanner, "TOGrAlarmBanner_K300_600"},
        {Terminal::ENC_Password, "TOPassword_K300_600"},
        {Terminal::ENC_SetupAlarm, "TOSetupAlarm_K300_600"},
        {Terminal::ENC_SetupCountry, "TOSetupCountry_K300_510"},
        {Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_K300_600"},
        {Terminal::ENC_SetupUI, "TOSetupUI_K300_600"},
    };
    return rows;
}

// Overlaps both the shared 6.00 rows and the line rows, for example in ENC_Key and ENC_SetupUI, so
// combining it with them makes the result depend on order. It has no rows for the alarm, event,
// property, size or move families, which stay as the base table has them.
EncoderRows SmallGeneration600Rows()
{
    static const Row rows[] = {
        {Terminal::ENC_TxAnaNumeric, "TOTxAnaNumeric_K300_600"},
        {Terminal::ENC_Key, "TOKey_K100_600"},
        {Terminal::ENC_Password, "TOPassword_K100_600"},
        {Terminal::ENC_DDX, "TODDX"},
        {Terminal::ENC_SetupMultiLanguage, "TOSetupMultiLanguage"},
        {Terminal::ENC_MacroEventContainer, "TOMacroEventContainer"},
        {Terminal::ENC_MacroKey, "TOMacroKey_1200"},
        {Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_K200_600"},
        {Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K100_600"},
        {Terminal::ENC_SetupTranspCfg, "TOSetupTranspCfg"},
        {Terminal::ENC_SetupUI, "TOSetupUI_K200_600"},
    };
    return rows;
}

// ---- 6.10 ----

EncoderRows K700Line::Rows610()
{
    // ENC_GrTrend shows how the layers add up: TOGrTrend_K700_400 from 4.00, TOGrTrend_K700_500
    // from 5.00, no row in 6.00, and TOGrTrend_K700_600 only from here.
    static const Row rows[] = {
        {Terminal::ENC_TextLibraryTable, "TOTextLibraryTable_K7900_610"},
        {Terminal::ENC_GrAscii, "TOGrAscii_K700_610"},
        {Terminal::ENC_GrDigText, "TOGrDigText_K700_610"},
        {Terminal::ENC_GrJump, "TOGrJump_K700_610"},
        {Terminal::ENC_GrLibText, "TOGrLibText_K700_610"},
        {Terminal::ENC_GrMultipleChoice, "TOGrMultipleChoice_K700_610"},
        {Terminal::ENC_GrStaticText, "TOGrStaticText_K700_610"},
        {Terminal::ENC_GrTrend, "TOGrTrend_K700_600"},
        {Terminal::ENC_Kkey, "TOKkey"},
    };
    return rows;
}

// Unlike the K700 set it has no ENC_GrTrend row, so the trend encoder of the earlier layers stays
// in force.
EncoderRows K300Line::Rows610()
{
    static const Row rows[] = {
        {Terminal::ENC_TextLibraryTable, "TOTextLibraryTable_K3600_610"},
        {Terminal::ENC_GrAscii, "TOGrAscii_K300_610"},
        {Terminal::ENC_GrDigText, "TOGrDigText_K300_610"},
        {Terminal::ENC_GrJump, "TOGrJump_K300_610"},
        {Terminal::ENC_GrLibText, "TOGrLibText_K300_610"},
        {Terminal::ENC_GrMultipleChoice, "TOGrMultipleChoice_K300_610"},
        {Terminal::ENC_GrStaticText, "TOGrStaticText_K300_610"},
        {Terminal::ENC_Kkey, "TOKkey"},
    };
    return rows;
}
