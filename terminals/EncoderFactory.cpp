/*
 * Turns the text name of an encoder or field class into a new object for a terminal. A request
 * goes through one lookup that tries the factories added at run time and then the table compiled
 * into the program; for encoders, a fallback function gets the name when both miss. The tables are
 * constant, while the added factories and the fallback are process-wide state that the
 * registration functions change and a state reset empties. A registration must therefore come
 * before the request it is to serve, and has to be made again after a reset.
 */
#include "terminals/EncoderFactory.h"

#include "encoders/TOAlarm.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TObject.h"
#include "encoders/TOBlock.h"
#include "encoders/TOCommPorts.h"
#include "encoders/TODDX.h"
#include "encoders/TOFunctions.h"
#include "encoders/TOGrAlarmBanner.h"
#include "encoders/TOGrAnaBar.h"
#include "encoders/TOGrAnaNumeric.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "encoders/TOGraphicBlock.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOGrClocks.h"
#include "encoders/TOGrDiagram.h"
#include "encoders/TOGrDigText.h"
#include "encoders/TOGrFill.h"
#include "encoders/TOGrJump.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrLibText.h"
#include "encoders/TOGrMultipleChoice.h"
#include "encoders/TOGrNumericTable.h"
#include "encoders/TOGrObject.h"
#include "encoders/TOGrShapes.h"
#include "encoders/TOGrStaticText.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOGrSysMonitor.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"
#include "encoders/TOGrTrend.h"
#include "encoders/TOKeyField.h"
#include "encoders/TOKeyModels.h"
#include "encoders/TOKkey.h"
#include "encoders/TOLED.h"
#include "encoders/TOLogger.h"
#include "encoders/TOMacro.h"
#include "encoders/TOPassword.h"
#include "encoders/TOPortCfg.h"
#include "encoders/TOPortSel.h"
#include "encoders/TOSetup.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupK700.h"
#include "encoders/TOSetupModem.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "encoders/TOSetupNetwork.h"
#include "encoders/TOSetupOnline.h"
#include "encoders/TOSetupPrinter.h"
#include "encoders/TOSetupSignals.h"
#include "encoders/TOSetupStorage.h"
#include "encoders/TOSetupTranspCfg.h"
#include "encoders/TOSetupUI.h"
#include "encoders/TOSymbol.h"
#include "encoders/TOTextBlock.h"
#include "encoders/TOTextLibrary.h"
#include "encoders/TOTimeChannel.h"
#include "encoders/TOTxAnaBar.h"
#include "encoders/TOTxAnaNumeric.h"
#include "encoders/TOTxDateTime.h"
#include "encoders/TOTxDigText.h"
#include "encoders/TOTxMultipleChoice.h"
#include "encoders/TOTxStatic.h"
#include "encoders/TOTxText.h"
#include "encoders/TOZPPort.h"
#include "platform/base/ProcessState.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// A row of the built-in encoder table. The name is matched as text at run time and nothing ties it
// to the class given to CreateEncoder, so a new row must spell both alike. Both members are plain
// pointers, so the table is ready before dynamic initialisation starts and can be searched even
// from a static initialiser in another file.
struct EncoderEntry {
    // Points at a string literal, which lives as long as the program. The lookup index and the
    // list of built-in names both keep this pointer without copying the text.
    const char* className;
    // Has to be a plain function pointer and not a std::function, because Find copies it into the
    // plain pointer FoundFactory::builtIn.
    EncoderCreateFn create;
};

// The same shape as EncoderEntry for another product. Find is a template over the row type and
// reaches the members by the names className and create, so renaming one here means renaming it in
// EncoderEntry and in Find as well.
struct FieldEntry {
    // A row may carry null here: it is then left out of the index and cannot be found by name.
    const char* className;
    // Accepts a lambda without captures as well as a function, since such a lambda converts to a
    // function pointer. A lambda with captures would not compile here; a factory that needs state
    // has to be registered at run time.
    FieldCreateFn create;
};

// The factories of the encoder classes built into the program.
const EncoderEntry kBuiltInEncoders[] = {
    {"TOPassword", &CreateEncoder<TOPassword>},
    {"TOPassword_K300", &CreateEncoder<TOPassword_K300>},
    {"TOPassword_K300_110", &CreateEncoder<TOPassword_K300_110>},
    {"TOPassword_K300_600", &CreateEncoder<TOPassword_K300_600>},
    {"TOPassword_K700_200", &CreateEncoder<TOPassword_K700_200>},
    {"TOPassword_K700_600", &CreateEncoder<TOPassword_K700_600>},
    {"TOPassword_K200", &CreateEncoder<TOPassword_K200>},
    {"TOPassword_K200_600", &CreateEncoder<TOPassword_K200_600>},
    {"TOPassword_K100", &CreateEncoder<TOPassword_K100>},
    {"TOPassword_K100_600", &CreateEncoder<TOPassword_K100_600>},
    {"TOAlarm", &CreateEncoder<TOAlarm>},
    {"TOAlarm_90", &CreateEncoder<TOAlarm_90>},
    {"TOAlarm_K700", &CreateEncoder<TOAlarm_K700>},
    {"TOAlarm_K700_200", &CreateEncoder<TOAlarm_K700_200>},
    {"TOAlarm_K900", &CreateEncoder<TOAlarm_K900>},
    {"TOAlarm_K700_400", &CreateEncoder<TOAlarm_K700_400>},
    {"TOAlarm_K700_500", &CreateEncoder<TOAlarm_K700_500>},
    {"TOAlarm_K700_600", &CreateEncoder<TOAlarm_K700_600>},
    {"TOAlarm_K900_400", &CreateEncoder<TOAlarm_K900_400>},
    {"TOAlarm_K900_500", &CreateEncoder<TOAlarm_K900_500>},
    {"TOAlarm_K900_600", &CreateEncoder<TOAlarm_K900_600>},
    {"TOAlarm_K200", &CreateEncoder<TOAlarm_K200>},
    {"TOAlarm_TALVEN20", &CreateEncoder<TOAlarm_TALVEN20>},
    {"TOAlarm_K200_400", &CreateEncoder<TOAlarm_K200_400>},
    {"TOAlarmGroup", &CreateEncoder<TOAlarmGroup>},
    {"TOAlarmGroup_K710", &CreateEncoder<TOAlarmGroup_K710>},
    {"TOAlarmGroup_TALVEN41_420", &CreateEncoder<TOAlarmGroup_TALVEN41_420>},
    {"TOAlarmGroup_K300", &CreateEncoder<TOAlarmGroup_K300>},
    {"TOAlarmGroup_K910", &CreateEncoder<TOAlarmGroup_K910>},
    {"TOKkey", &CreateEncoder<TOKkey>},
    {"TOKeyField", &CreateEncoder<TOKeyField>},
    {"TOKeyField_K200", &CreateEncoder<TOKeyField_K200>},
    {"TOKeyField_K100", &CreateEncoder<TOKeyField_K100>},
    {"TOGrKeyBox", &CreateEncoder<TOGrKeyBox>},
    {"TOGrKeyBox_K900", &CreateEncoder<TOGrKeyBox_K900>},
    {"TOGrKeyBox_K600", &CreateEncoder<TOGrKeyBox_K600>},
    {"TOGrTouchKey", &CreateEncoder<TOGrTouchKey>},
    {"TOGrTouchKey_K710_200", &CreateEncoder<TOGrTouchKey_K710_200>},
    {"TOGrTouchKey_K710_400", &CreateEncoder<TOGrTouchKey_K710_400>},
    {"TOGrTouchKey_K910_500", &CreateEncoder<TOGrTouchKey_K910_500>},
    {"TOGrTouchKey_K910_600", &CreateEncoder<TOGrTouchKey_K910_600>},
    {"TOGrTouchKey_K910_620", &CreateEncoder<TOGrTouchKey_K910_620>},
    {"TOGrTouchKey_TALVEN41_420", &CreateEncoder<TOGrTouchKey_TALVEN41_420>},
    {"TODDX", &CreateEncoder<TODDX>},
    {"TOLED", &CreateEncoder<TOLED>},
    {"TOLED_40", &CreateEncoder<TOLED_40>},
    {"TOTimeChannel", &CreateEncoder<TOTimeChannel>},
    {"TOTimeChannel_10", &CreateEncoder<TOTimeChannel_10>},
    {"TOTimeChannel_90", &CreateEncoder<TOTimeChannel_90>},
    {"TOTimeChannel_90_11", &CreateEncoder<TOTimeChannel_90_11>},
    {"TOTimeChannel_K700", &CreateEncoder<TOTimeChannel_K700>},
    {"TOTimeChannel_K200", &CreateEncoder<TOTimeChannel_K200>},
    {"TOLogger", &CreateEncoder<TOLogger>},
    {"TOTextLibraryTable", &CreateEncoder<TOTextLibraryTable>},
    {"TOTextLibraryTable_K200", &CreateEncoder<TOTextLibraryTable_K200>},
    {"TOTextLibraryTable_K3600", &CreateEncoder<TOTextLibraryTable_K3600>},
    {"TOTextLibraryTable_K3600_610", &CreateEncoder<TOTextLibraryTable_K3600_610>},
    {"TOTextLibraryTable_K7900", &CreateEncoder<TOTextLibraryTable_K7900>},
    {"TOTextLibraryTable_K7900_610", &CreateEncoder<TOTextLibraryTable_K7900_610>},
    {"TOTextLibraryText", &CreateEncoder<TOTextLibraryText>},
    {"TOTextLibraryText_K200", &CreateEncoder<TOTextLibraryText_K200>},
    {"TOGrDynText", &CreateEncoder<TOGrDynText>},
    {"TOGrDynText_K700", &CreateEncoder<TOGrDynText_K700>},
    {"TOGrDynText_K300", &CreateEncoder<TOGrDynText_K300>},
    {"TOGrDynFontFreeSize", &CreateEncoder<TOGrDynFontFreeSize>},
    {"TOGrAnaBar", &CreateEncoder<TOGrAnaBar>},
    {"TOGrAnaBar_K700", &CreateEncoder<TOGrAnaBar_K700>},
    {"TOGrAnaBar_K300", &CreateEncoder<TOGrAnaBar_K300>},
    {"TOGrAnaNumeric", &CreateEncoder<TOGrAnaNumeric>},
    {"TOGrAnaNumeric_K700", &CreateEncoder<TOGrAnaNumeric_K700>},
    {"TOGrAnaNumeric_K300", &CreateEncoder<TOGrAnaNumeric_K300>},
    {"TOGrClockAnalog", &CreateEncoder<TOGrClockAnalog>},
    {"TOGrClockAnalog_K700", &CreateEncoder<TOGrClockAnalog_K700>},
    {"TOGrClockAnalog_K300", &CreateEncoder<TOGrClockAnalog_K300>},
    {"TOGrClockDigital", &CreateEncoder<TOGrClockDigital>},
    {"TOGrClockDigital_K700", &CreateEncoder<TOGrClockDigital_K700>},
    {"TOGrClockDigital_K300", &CreateEncoder<TOGrClockDigital_K300>},
    {"TOGrAnaFill", &CreateEncoder<TOGrAnaFill>},
    {"TOGrDigFill", &CreateEncoder<TOGrDigFill>},
    {"TOGrDigFill_K700", &CreateEncoder<TOGrDigFill_K700>},
    {"TOGrDigFill_K300", &CreateEncoder<TOGrDigFill_K300>},
    {"TOGrStaticText", &CreateEncoder<TOGrStaticText>},
    {"TOGrStaticText_K700", &CreateEncoder<TOGrStaticText_K700>},
    {"TOGrStaticText_K300", &CreateEncoder<TOGrStaticText_K300>},
    {"TOGrStaticText_K700_610", &CreateEncoder<TOGrStaticText_K700_610>},
    {"TOGrStaticText_K300_610", &CreateEncoder<TOGrStaticText_K300_610>},
    {"TOGrDigText", &CreateEncoder<TOGrDigText>},
    {"TOGrDigText_K700", &CreateEncoder<TOGrDigText_K700>},
    {"TOGrDigText_K300", &CreateEncoder<TOGrDigText_K300>},
    {"TOGrDigText_K700_610", &CreateEncoder<TOGrDigText_K700_610>},
    {"TOGrDigText_K300_610", &CreateEncoder<TOGrDigText_K300_610>},
    {"TOGrJump", &CreateEncoder<TOGrJump>},
    {"TOGrJump_K700", &CreateEncoder<TOGrJump_K700>},
    {"TOGrJump_K300", &CreateEncoder<TOGrJump_K300>},
    {"TOGrJump_K700_610", &CreateEncoder<TOGrJump_K700_610>},
    {"TOGrJump_K300_610", &CreateEncoder<TOGrJump_K300_610>},
    {"TOGrMultipleChoice", &CreateEncoder<TOGrMultipleChoice>},
    {"TOGrMultipleChoice_K700", &CreateEncoder<TOGrMultipleChoice_K700>},
    {"TOGrMultipleChoice_K300", &CreateEncoder<TOGrMultipleChoice_K300>},
    {"TOGrMultipleChoice_K700_610", &CreateEncoder<TOGrMultipleChoice_K700_610>},
    {"TOGrMultipleChoice_K300_610", &CreateEncoder<TOGrMultipleChoice_K300_610>},
    {"TOGrAscii", &CreateEncoder<TOGrAscii>},
    {"TOGrAscii_K700", &CreateEncoder<TOGrAscii_K700>},
    {"TOGrAscii_K300", &CreateEncoder<TOGrAscii_K300>},
    {"TOGrAscii_K700_610", &CreateEncoder<TOGrAscii_K700_610>},
    {"TOGrAscii_K300_610", &CreateEncoder<TOGrAscii_K300_610>},
    {"TOGrLibText", &CreateEncoder<TOGrLibText>},
    {"TOGrLibText_K300_400", &CreateEncoder<TOGrLibText_K300_400>},
    {"TOGrLibText_K300_610", &CreateEncoder<TOGrLibText_K300_610>},
    {"TOGrLibText_K700_120z", &CreateEncoder<TOGrLibText_K700_120z>},
    {"TOGrLibText_K700_400", &CreateEncoder<TOGrLibText_K700_400>},
    {"TOGrLibText_K700_610", &CreateEncoder<TOGrLibText_K700_610>},
    {"TOFuncContainer", &CreateEncoder<TOFuncContainer>},
    {"TOEvent", &CreateEncoder<TOEvent>},
    {"TODigitalProperty", &CreateEncoder<TODigitalProperty>},
    {"TOAnalogProperty", &CreateEncoder<TOAnalogProperty>},
    {"TOTxAnaNumeric", &CreateEncoder<TOTxAnaNumeric>},
    {"TOTxAnaNumeric_90", &CreateEncoder<TOTxAnaNumeric_90>},
    {"TOTxAnaNumeric_K700", &CreateEncoder<TOTxAnaNumeric_K700>},
    {"TOTxAnaNumeric_K700_600", &CreateEncoder<TOTxAnaNumeric_K700_600>},
    {"TOTxAnaNumeric_K300", &CreateEncoder<TOTxAnaNumeric_K300>},
    {"TOTxAnaNumeric_K300_600", &CreateEncoder<TOTxAnaNumeric_K300_600>},
    {"TOTxAnaNumeric_K50", &CreateEncoder<TOTxAnaNumeric_K50>},
    {"TOTxAnaBar", &CreateEncoder<TOTxAnaBar>},
    {"TOTxDateTime", &CreateEncoder<TOTxDateTime>},
    {"TOTxDigText", &CreateEncoder<TOTxDigText>},
    {"TOTxJump", &CreateEncoder<TOTxJump>},
    {"TOTxLibText", &CreateEncoder<TOTxLibText>},
    {"TOTxLibText_K200", &CreateEncoder<TOTxLibText_K200>},
    {"TOTxLibText_K700_400", &CreateEncoder<TOTxLibText_K700_400>},
    {"TOTxLibText_K300_400", &CreateEncoder<TOTxLibText_K300_400>},
    {"TOTxMultipleChoice", &CreateEncoder<TOTxMultipleChoice>},
    {"TOTxMultipleChoice_50_3", &CreateEncoder<TOTxMultipleChoice_50_3>},
    {"TOTxMultipleChoice_10", &CreateEncoder<TOTxMultipleChoice_10>},
    {"TOTxMultipleChoice_90", &CreateEncoder<TOTxMultipleChoice_90>},
    {"TOTxMultipleChoice_K700", &CreateEncoder<TOTxMultipleChoice_K700>},
    {"TOTxMultipleChoice_K300", &CreateEncoder<TOTxMultipleChoice_K300>},
    {"TOTxMultipleChoice_K200", &CreateEncoder<TOTxMultipleChoice_K200>},
    {"TOTxMultipleChoice_K700_200", &CreateEncoder<TOTxMultipleChoice_K700_200>},
    {"TOTxText_50_3", &CreateEncoder<TOTxText_50_3>},
    {"TOTxText_10", &CreateEncoder<TOTxText_10>},
    {"TOTxText_90", &CreateEncoder<TOTxText_90>},
    {"TOTxText_K700", &CreateEncoder<TOTxText_K700>},
    {"TOTxText_K300", &CreateEncoder<TOTxText_K300>},
    {"TOTxText_K200", &CreateEncoder<TOTxText_K200>},
    {"TOTxText_K50", &CreateEncoder<TOTxText_K50>},
    {"TOTxDigText_50_3", &CreateEncoder<TOTxDigText_50_3>},
    {"TOTxDigText_10", &CreateEncoder<TOTxDigText_10>},
    {"TOTxDigText_90", &CreateEncoder<TOTxDigText_90>},
    {"TOTxDigText_K700", &CreateEncoder<TOTxDigText_K700>},
    {"TOTxDigText_K700_200", &CreateEncoder<TOTxDigText_K700_200>},
    {"TOTxDigText_K300", &CreateEncoder<TOTxDigText_K300>},
    {"TOTxDigText_K200", &CreateEncoder<TOTxDigText_K200>},
    {"TOTxDigText_K50", &CreateEncoder<TOTxDigText_K50>},
    {"TOTxAnaBar_50_3", &CreateEncoder<TOTxAnaBar_50_3>},
    {"TOTxAnaBar_10", &CreateEncoder<TOTxAnaBar_10>},
    {"TOTxAnaBar_90", &CreateEncoder<TOTxAnaBar_90>},
    {"TOTxAnaBar_K700", &CreateEncoder<TOTxAnaBar_K700>},
    {"TOTxAnaBar_K300", &CreateEncoder<TOTxAnaBar_K300>},
    {"TOTxDateTime_90", &CreateEncoder<TOTxDateTime_90>},
    {"TOTxDateTime_K700", &CreateEncoder<TOTxDateTime_K700>},
    {"TOTxDateTime_K300", &CreateEncoder<TOTxDateTime_K300>},
    {"TOTxJump_50_3", &CreateEncoder<TOTxJump_50_3>},
    {"TOTxJump_90", &CreateEncoder<TOTxJump_90>},
    {"TOTxJump_K700", &CreateEncoder<TOTxJump_K700>},
    {"TOTxStaticChar", &CreateEncoder<TOTxStaticChar>},
    {"TOTxStaticChar_90", &CreateEncoder<TOTxStaticChar_90>},
    {"TOTxStaticChar_K700", &CreateEncoder<TOTxStaticChar_K700>},
    {"TOTxStaticString", &CreateEncoder<TOTxStaticString>},
    {"TOTxText", &CreateEncoder<TOTxText>},
    {"TOSizeFunc", &CreateEncoder<TOSizeFunc>},
    {"TOMoveFunc", &CreateEncoder<TOMoveFunc>},
    {"TOGrPrimitive", &CreateEncoder<TOGrPrimitive>},
    {"TOGrPrimitive_K700", &CreateEncoder<TOGrPrimitive_K700>},
    {"TOGrPrimitive_K300", &CreateEncoder<TOGrPrimitive_K300>},
    {"TOKey", &CreateEncoder<TOKey>},
    {"TOKey_50_3", &CreateEncoder<TOKey_50_3>},
    {"TOKey_90", &CreateEncoder<TOKey_90>},
    {"TOKey_90_11", &CreateEncoder<TOKey_90_11>},
    {"TOKey_K700", &CreateEncoder<TOKey_K700>},
    {"TOKey_K710", &CreateEncoder<TOKey_K710>},
    {"TOKey_K300", &CreateEncoder<TOKey_K300>},
    {"TOKey_K700_200", &CreateEncoder<TOKey_K700_200>},
    {"TOKey_TALVEN30", &CreateEncoder<TOKey_TALVEN30>},
    {"TOKey_TALVEN70", &CreateEncoder<TOKey_TALVEN70>},
    {"TOKey_K700_400", &CreateEncoder<TOKey_K700_400>},
    {"TOKey_K900_410", &CreateEncoder<TOKey_K900_410>},
    {"TOKey_K900_500", &CreateEncoder<TOKey_K900_500>},
    {"TOKey_K900_600", &CreateEncoder<TOKey_K900_600>},
    {"TOKey_K200", &CreateEncoder<TOKey_K200>},
    {"TOKey_TALVEN20", &CreateEncoder<TOKey_TALVEN20>},
    {"TOKey_K200_600", &CreateEncoder<TOKey_K200_600>},
    {"TOKey_K100", &CreateEncoder<TOKey_K100>},
    {"TOKey_K50", &CreateEncoder<TOKey_K50>},
    {"TOKey_K100_600", &CreateEncoder<TOKey_K100_600>},
    {"TOMacroEventContainer", &CreateEncoder<TOMacroEventContainer>},
    {"TOMacroKey", &CreateEncoder<TOMacroKey>},
    {"TOMacroKey_1200", &CreateEncoder<TOMacroKey_1200>},
    {"TOGrRectangle", &CreateEncoder<TOGrRectangle>},
    {"TOGrRectangle_K700", &CreateEncoder<TOGrRectangle_K700>},
    {"TOGrRectangle_K300", &CreateEncoder<TOGrRectangle_K300>},
    {"TOGrLine", &CreateEncoder<TOGrLine>},
    {"TOGrLine_K700", &CreateEncoder<TOGrLine_K700>},
    {"TOGrLine_K300", &CreateEncoder<TOGrLine_K300>},
    {"TOGrEllipse", &CreateEncoder<TOGrEllipse>},
    {"TOGrEllipse_K700", &CreateEncoder<TOGrEllipse_K700>},
    {"TOGrEllipse_K300", &CreateEncoder<TOGrEllipse_K300>},
    {"TOGrArc", &CreateEncoder<TOGrArc>},
    {"TOGrArc_K700", &CreateEncoder<TOGrArc_K700>},
    {"TOGrArc_K300", &CreateEncoder<TOGrArc_K300>},
    {"TOSetup", &CreateEncoder<TOSetup>},
    {"TOSetup_50_3", &CreateEncoder<TOSetup_50_3>},
    {"TOSetup_90", &CreateEncoder<TOSetup_90>},
    {"TOSetup_90_110", &CreateEncoder<TOSetup_90_110>},
    {"TOSetup_10", &CreateEncoder<TOSetup_10>},
    {"TOSetup_12", &CreateEncoder<TOSetup_12>},
    {"TOSetup_K700", &CreateEncoder<TOSetup_K700>},
    {"TOSetup_K700_110", &CreateEncoder<TOSetup_K700_110>},
    {"TOSetup_K700_120", &CreateEncoder<TOSetup_K700_120>},
    {"TOSetup_K300", &CreateEncoder<TOSetup_K300>},
    {"TOSetup_K200", &CreateEncoder<TOSetup_K200>},
    {"TOSetup_K700_200", &CreateEncoder<TOSetup_K700_200>},
    {"TOSetup_K900", &CreateEncoder<TOSetup_K900>},
    {"TOSetup_K50_100", &CreateEncoder<TOSetup_K50_100>},
    {"TOSetup_TALVEN20", &CreateEncoder<TOSetup_TALVEN20>},
    {"TOSetup_TALVEN30", &CreateEncoder<TOSetup_TALVEN30>},
    {"TOSetup_K700_400", &CreateEncoder<TOSetup_K700_400>},
    {"TOSetupOnline", &CreateEncoder<TOSetupOnline>},
    {"TOSetupOnline_90", &CreateEncoder<TOSetupOnline_90>},
    {"TOSetupOnline_10", &CreateEncoder<TOSetupOnline_10>},
    {"TOSetupOnline_K700", &CreateEncoder<TOSetupOnline_K700>},
    {"TOSetupOnline_K710", &CreateEncoder<TOSetupOnline_K710>},
    {"TOSetupNoProt", &CreateEncoder<TOSetupNoProt>},
    {"TOPLCPort", &CreateEncoder<TOPLCPort>},
    {"TOPLCPort_90", &CreateEncoder<TOPLCPort_90>},
    {"TOPLCPort_10", &CreateEncoder<TOPLCPort_10>},
    {"TOPLCPort_K700", &CreateEncoder<TOPLCPort_K700>},
    {"TOPLCPort_K700_110", &CreateEncoder<TOPLCPort_K700_110>},
    {"TOPLCPort_K700_121p", &CreateEncoder<TOPLCPort_K700_121p>},
    {"TOPLCPort_K300", &CreateEncoder<TOPLCPort_K300>},
    {"TOPTNPort", &CreateEncoder<TOPTNPort>},
    {"TOPTNPort_90", &CreateEncoder<TOPTNPort_90>},
    {"TOPTNPort_K700", &CreateEncoder<TOPTNPort_K700>},
    {"TOPTNPort_K700_121p", &CreateEncoder<TOPTNPort_K700_121p>},
    {"TONetPort", &CreateEncoder<TONetPort>},
    {"TONetPort_90", &CreateEncoder<TONetPort_90>},
    {"TONetPort_K700_110", &CreateEncoder<TONetPort_K700_110>},
    {"TOZPPort", &CreateEncoder<TOZPPort>},
    {"TOZPPort_90", &CreateEncoder<TOZPPort_90>},
    {"TOZPPort_12", &CreateEncoder<TOZPPort_12>},
    {"TOZPPort_K700", &CreateEncoder<TOZPPort_K700>},
    {"TOZPPort_K700_110", &CreateEncoder<TOZPPort_K700_110>},
    {"TOZPPort_K50", &CreateEncoder<TOZPPort_K50>},
    {"TOPortCfg", &CreateEncoder<TOPortCfg>},
    {"TOPortCfg_90", &CreateEncoder<TOPortCfg_90>},
    {"TOPortCfg_K700", &CreateEncoder<TOPortCfg_K700>},
    {"TOPortCfg_K700_110", &CreateEncoder<TOPortCfg_K700_110>},
    {"TOPortCfg_K50", &CreateEncoder<TOPortCfg_K50>},
    {"TOPortCfg_K100", &CreateEncoder<TOPortCfg_K100>},
    {"TOPortCfg_K610", &CreateEncoder<TOPortCfg_K610>},
    {"TOPortCfg_TALVEN12", &CreateEncoder<TOPortCfg_TALVEN12>},
    {"TOPortSel", &CreateEncoder<TOPortSel>},
    {"TOPortSel_TALVEN", &CreateEncoder<TOPortSel_TALVEN>},
    {"TOPortSel_K150ET", &CreateEncoder<TOPortSel_K150ET>},
    {"TOPortSel_TALVEN41", &CreateEncoder<TOPortSel_TALVEN41>},
    {"TOSetupSlave", &CreateEncoder<TOSetupSlave>},
    {"TOSetupSystemSignals", &CreateEncoder<TOSetupSystemSignals>},
    {"TOSetupSystemSignals_10", &CreateEncoder<TOSetupSystemSignals_10>},
    {"TOSetupSystemSignals_300", &CreateEncoder<TOSetupSystemSignals_300>},
    {"TOSetupSystemSignals_90", &CreateEncoder<TOSetupSystemSignals_90>},
    {"TOSetupSystemSignals_90_11", &CreateEncoder<TOSetupSystemSignals_90_11>},
    {"TOSetupSystemSignals_K700", &CreateEncoder<TOSetupSystemSignals_K700>},
    {"TOSetupSystemSignals_K700_110", &CreateEncoder<TOSetupSystemSignals_K700_110>},
    {"TOSetupSystemSignals_K700_200", &CreateEncoder<TOSetupSystemSignals_K700_200>},
    {"TOSetupSystemSignals_TALVEN30", &CreateEncoder<TOSetupSystemSignals_TALVEN30>},
    {"TOSetupSystemSignals_TALVEN70", &CreateEncoder<TOSetupSystemSignals_TALVEN70>},
    {"TOSetupSystemSignals_K200", &CreateEncoder<TOSetupSystemSignals_K200>},
    {"TOSetupSystemSignals_TALVEN20", &CreateEncoder<TOSetupSystemSignals_TALVEN20>},
    {"TOSetupSystemSignals_K50", &CreateEncoder<TOSetupSystemSignals_K50>},
    {"TOSetupSystemSignals_K600", &CreateEncoder<TOSetupSystemSignals_K600>},
    {"TOSetupSystemSignals_K300_600", &CreateEncoder<TOSetupSystemSignals_K300_600>},
    {"TOSetupSystemSignals_K600_600", &CreateEncoder<TOSetupSystemSignals_K600_600>},
    {"TOSetupSystemSignals_K700_600", &CreateEncoder<TOSetupSystemSignals_K700_600>},
    {"TOSetupSystemSignals_TALVEN41", &CreateEncoder<TOSetupSystemSignals_TALVEN41>},
    {"TOSetupSystemSignals_K200_600", &CreateEncoder<TOSetupSystemSignals_K200_600>},
    {"TOSetupIndex", &CreateEncoder<TOSetupIndex>},
    {"TOSetupIndex_K700", &CreateEncoder<TOSetupIndex_K700>},
    {"TOSetupClock", &CreateEncoder<TOSetupClock>},
    {"TOSetupClock_K700", &CreateEncoder<TOSetupClock_K700>},
    {"TOSetupDataBuffert", &CreateEncoder<TOSetupDataBuffert>},
    {"TOSetupDataBuffert_12", &CreateEncoder<TOSetupDataBuffert_12>},
    {"TOSetupRecipeSignals", &CreateEncoder<TOSetupRecipeSignals>},
    {"TOSetupRecipeSignals_K700_600", &CreateEncoder<TOSetupRecipeSignals_K700_600>},
    {"TOSetupRecipeSignals_K100_600", &CreateEncoder<TOSetupRecipeSignals_K100_600>},
    {"TOSetupDisk", &CreateEncoder<TOSetupDisk>},
    {"TOSetupDisk_K300", &CreateEncoder<TOSetupDisk_K300>},
    {"TOSetupCountry", &CreateEncoder<TOSetupCountry>},
    {"TOSetupCountry_10", &CreateEncoder<TOSetupCountry_10>},
    {"TOSetupCountry_90", &CreateEncoder<TOSetupCountry_90>},
    {"TOSetupCountry_K700", &CreateEncoder<TOSetupCountry_K700>},
    {"TOSetupCountry_K300", &CreateEncoder<TOSetupCountry_K300>},
    {"TOSetupCountry_K200", &CreateEncoder<TOSetupCountry_K200>},
    {"TOSetupCountry_K100", &CreateEncoder<TOSetupCountry_K100>},
    {"TOSetupCountry_K200_600", &CreateEncoder<TOSetupCountry_K200_600>},
    {"TOSetupCountry_K700_200", &CreateEncoder<TOSetupCountry_K700_200>},
    {"TOSetupCountry_K300_110", &CreateEncoder<TOSetupCountry_K300_110>},
    {"TOSetupCountry_K300_510", &CreateEncoder<TOSetupCountry_K300_510>},
    {"TOSetupCountry_K700_510", &CreateEncoder<TOSetupCountry_K700_510>},
    {"TOSetupAlarm", &CreateEncoder<TOSetupAlarm>},
    {"TOSetupAlarm_90_11", &CreateEncoder<TOSetupAlarm_90_11>},
    {"TOSetupAlarm_K200", &CreateEncoder<TOSetupAlarm_K200>},
    {"TOSetupAlarm_K700", &CreateEncoder<TOSetupAlarm_K700>},
    {"TOSetupAlarm_K300", &CreateEncoder<TOSetupAlarm_K300>},
    {"TOSetupAlarm_K300_600", &CreateEncoder<TOSetupAlarm_K300_600>},
    {"TOSetupAlarm_K700_200", &CreateEncoder<TOSetupAlarm_K700_200>},
    {"TOSetupAlarm_K700_400", &CreateEncoder<TOSetupAlarm_K700_400>},
    {"TOSetupAlarm_K700_600", &CreateEncoder<TOSetupAlarm_K700_600>},
    {"TOSetupUI", &CreateEncoder<TOSetupUI>},
    {"TOSetupUI_90", &CreateEncoder<TOSetupUI_90>},
    {"TOSetupUI_40", &CreateEncoder<TOSetupUI_40>},
    {"TOSetupUI_K700", &CreateEncoder<TOSetupUI_K700>},
    {"TOSetupUI_K700_110", &CreateEncoder<TOSetupUI_K700_110>},
    {"TOSetupUI_K700_500", &CreateEncoder<TOSetupUI_K700_500>},
    {"TOSetupUI_K700_600", &CreateEncoder<TOSetupUI_K700_600>},
    {"TOSetupUI_K610_600", &CreateEncoder<TOSetupUI_K610_600>},
    {"TOSetupUI_TALVEN41_420", &CreateEncoder<TOSetupUI_TALVEN41_420>},
    {"TOSetupUI_K300", &CreateEncoder<TOSetupUI_K300>},
    {"TOSetupUI_K300_510", &CreateEncoder<TOSetupUI_K300_510>},
    {"TOSetupUI_K300_600", &CreateEncoder<TOSetupUI_K300_600>},
    {"TOSetupUI_K600", &CreateEncoder<TOSetupUI_K600>},
    {"TOSetupUI_K600_500", &CreateEncoder<TOSetupUI_K600_500>},
    {"TOSetupUI_K600_600", &CreateEncoder<TOSetupUI_K600_600>},
    {"TOSetupUI_K200", &CreateEncoder<TOSetupUI_K200>},
    {"TOSetupUI_K200_600", &CreateEncoder<TOSetupUI_K200_600>},
    {"TOSetupMultiLanguage", &CreateEncoder<TOSetupMultiLanguage>},
    {"TOSetupTranspCfg", &CreateEncoder<TOSetupTranspCfg>},
    {"TOSetupModem", &CreateEncoder<TOSetupModem>},
    {"TOSetupModem_K700_500", &CreateEncoder<TOSetupModem_K700_500>},
    {"TOSetupNetService", &CreateEncoder<TOSetupNetService>},
    {"TOSetupNetService_K900_500", &CreateEncoder<TOSetupNetService_K900_500>},
    {"TOSetupNetService_K150ET", &CreateEncoder<TOSetupNetService_K150ET>},
    {"TOSetupNetConnection", &CreateEncoder<TOSetupNetConnection>},
    {"TOSetupNetConnection_K900_500", &CreateEncoder<TOSetupNetConnection_K900_500>},
    {"TOSetupNetAccount", &CreateEncoder<TOSetupNetAccount>},
    {"TOSetupNetAccount_K900_500", &CreateEncoder<TOSetupNetAccount_K900_500>},
    {"TOBlock", &CreateEncoder<TOBlock>},
    {"TOBlock_50_3", &CreateEncoder<TOBlock_50_3>},
    {"TOBlock_10", &CreateEncoder<TOBlock_10>},
    {"TOBlock_12", &CreateEncoder<TOBlock_12>},
    {"TOBlock_40", &CreateEncoder<TOBlock_40>},
    {"TOBlock_K700", &CreateEncoder<TOBlock_K700>},
    {"TOBlock_K700_110", &CreateEncoder<TOBlock_K700_110>},
    {"TOBlock_K700_120", &CreateEncoder<TOBlock_K700_120>},
    {"TOBlock_K300", &CreateEncoder<TOBlock_K300>},
    {"TOBlock_K200", &CreateEncoder<TOBlock_K200>},
    {"TOBlock_K100", &CreateEncoder<TOBlock_K100>},
    {"TOBlock_K700_500", &CreateEncoder<TOBlock_K700_500>},
    {"TOBlock_K300_500", &CreateEncoder<TOBlock_K300_500>},
    {"TOBlock_K610_600", &CreateEncoder<TOBlock_K610_600>},
    {"TOBlock_TALVEN41_420", &CreateEncoder<TOBlock_TALVEN41_420>},
    {"TOBlock_K900", &CreateEncoder<TOBlock_K900>},
    {"TOBlock_K900_500", &CreateEncoder<TOBlock_K900_500>},
    {"TOSystemBlock", &CreateEncoder<TOSystemBlock>},
    {"TOSystemBlock_50_3", &CreateEncoder<TOSystemBlock_50_3>},
    {"TOSystemBlock_90", &CreateEncoder<TOSystemBlock_90>},
    {"TOSystemBlock_K700", &CreateEncoder<TOSystemBlock_K700>},
    {"TOSystemBlock_10", &CreateEncoder<TOSystemBlock_10>},
    {"TOSystemBlock_40", &CreateEncoder<TOSystemBlock_40>},
    {"TOGraphicBlock", &CreateEncoder<TOGraphicBlock>},
    {"TOGraphicBlock_90_11", &CreateEncoder<TOGraphicBlock_90_11>},
    {"TOGraphicBlock_K700", &CreateEncoder<TOGraphicBlock_K700>},
    {"TOGraphicBlock_K700_110", &CreateEncoder<TOGraphicBlock_K700_110>},
    {"TOGraphicBlock_K700_120", &CreateEncoder<TOGraphicBlock_K700_120>},
    {"TOGraphicBlock_K700_200", &CreateEncoder<TOGraphicBlock_K700_200>},
    {"TOGraphicBlock_K300", &CreateEncoder<TOGraphicBlock_K300>},
    {"TOGraphicBlock_K900", &CreateEncoder<TOGraphicBlock_K900>},
    {"TOTextBlock", &CreateEncoder<TOTextBlock>},
    {"TOTextBlock_50_3", &CreateEncoder<TOTextBlock_50_3>},
    {"TOTextBlock_10", &CreateEncoder<TOTextBlock_10>},
    {"TOTextBlock_12", &CreateEncoder<TOTextBlock_12>},
    {"TOTextBlock_40", &CreateEncoder<TOTextBlock_40>},
    {"TOTextBlock_90", &CreateEncoder<TOTextBlock_90>},
    {"TOTextBlock_90_11", &CreateEncoder<TOTextBlock_90_11>},
    {"TOTextBlock_K700", &CreateEncoder<TOTextBlock_K700>},
    {"TOTextBlock_K700_110", &CreateEncoder<TOTextBlock_K700_110>},
    {"TOTextBlock_K700_120", &CreateEncoder<TOTextBlock_K700_120>},
    {"TOTextBlock_K700_200", &CreateEncoder<TOTextBlock_K700_200>},
    {"TOTextBlock_K610_600", &CreateEncoder<TOTextBlock_K610_600>},
    {"TOTextBlock_TALVEN41_420", &CreateEncoder<TOTextBlock_TALVEN41_420>},
    {"TOTextBlock_K900", &CreateEncoder<TOTextBlock_K900>},
    {"TOTextBlock_K300", &CreateEncoder<TOTextBlock_K300>},
    {"TOTextBlock_K200", &CreateEncoder<TOTextBlock_K200>},
    {"TOTextBlock_K100", &CreateEncoder<TOTextBlock_K100>},
    {"TOTextBlock_K50", &CreateEncoder<TOTextBlock_K50>},
    {"TOTextBlock_TALVEN10", &CreateEncoder<TOTextBlock_TALVEN10>},
    {"TOTextBlock_TALVEN20", &CreateEncoder<TOTextBlock_TALVEN20>},
    {"TOSetupExpansionPorts", &CreateEncoder<TOSetupExpansionPorts>},
    {"TOSetupExpansionPorts_K300", &CreateEncoder<TOSetupExpansionPorts_K300>},
    {"TOSetupExpansionPorts_K300_110", &CreateEncoder<TOSetupExpansionPorts_K300_110>},
    {"TOSetupExpansionPorts_K300_400", &CreateEncoder<TOSetupExpansionPorts_K300_400>},
    {"TOSetupExpansionPorts_K150ET_410", &CreateEncoder<TOSetupExpansionPorts_K150ET_410>},
    {"TOSetupExpansionPorts_K700_200", &CreateEncoder<TOSetupExpansionPorts_K700_200>},
    {"TOSetupExpansionPorts_K700_400", &CreateEncoder<TOSetupExpansionPorts_K700_400>},
    {"TOSetupExpansionPorts_TALVEN41", &CreateEncoder<TOSetupExpansionPorts_TALVEN41>},
    {"TOSetupExpansionPorts_K900", &CreateEncoder<TOSetupExpansionPorts_K900>},
    {"TOSetupExpansionPorts_K900_400", &CreateEncoder<TOSetupExpansionPorts_K900_400>},
    {"TOSetupExpansionPorts_K900_VT", &CreateEncoder<TOSetupExpansionPorts_K900_VT>},
    {"TOSetupExpansionPorts_TALVEN", &CreateEncoder<TOSetupExpansionPorts_TALVEN>},
    {"TOSetupCardPBDP", &CreateEncoder<TOSetupCardPBDP>},
    {"TOSetupCardXP128E", &CreateEncoder<TOSetupCardXP128E>},
    {"TOSetupCardXP128E_K700_200", &CreateEncoder<TOSetupCardXP128E_K700_200>},
    {"TOSetupCardXP64E", &CreateEncoder<TOSetupCardXP64E>},
    {"TOSetupCardMemory", &CreateEncoder<TOSetupCardMemory>},
    {"TOSetupPrinter", &CreateEncoder<TOSetupPrinter>},
    {"TOSetupPrinter_TALVEN20", &CreateEncoder<TOSetupPrinter_TALVEN20>},
    {"TOSetupPrinter_90_11", &CreateEncoder<TOSetupPrinter_90_11>},
    {"TOSetupPrinter_TALVEN30", &CreateEncoder<TOSetupPrinter_TALVEN30>},
    {"TOSetupPrinter_K900", &CreateEncoder<TOSetupPrinter_K900>},
    {"TOSetupPrinter_K700_400", &CreateEncoder<TOSetupPrinter_K700_400>},
    {"TOSymbol", &CreateEncoder<TOSymbol>},
    {"TOSymbol_K700", &CreateEncoder<TOSymbol_K700>},
    {"TOSymbol_K300", &CreateEncoder<TOSymbol_K300>},
    {"TOSymbol_K700_200", &CreateEncoder<TOSymbol_K700_200>},
    {"TOSymbol_K700_620", &CreateEncoder<TOSymbol_K700_620>},
    {"TOGrStaticSymbol", &CreateEncoder<TOGrStaticSymbol>},
    {"TOGrStaticSymbol_K700", &CreateEncoder<TOGrStaticSymbol_K700>},
    {"TOGrDigSymbol", &CreateEncoder<TOGrDigSymbol>},
    {"TOGrDigSymbol_K700", &CreateEncoder<TOGrDigSymbol_K700>},
    {"TOGrMultiSymbol", &CreateEncoder<TOGrMultiSymbol>},
    {"TOGrMultiSymbol_K700", &CreateEncoder<TOGrMultiSymbol_K700>},
    {"TOGrMultiSymbol_K300", &CreateEncoder<TOGrMultiSymbol_K300>},
    {"TOGrMultiSymbol_K700_620", &CreateEncoder<TOGrMultiSymbol_K700_620>},
    {"TOGrDiagram", &CreateEncoder<TOGrDiagram>},
    {"TOGrDiagram_K700", &CreateEncoder<TOGrDiagram_K700>},
    {"TOGrDiagram_K300", &CreateEncoder<TOGrDiagram_K300>},
    {"TOGrDiagram_K900", &CreateEncoder<TOGrDiagram_K900>},
    {"TOGrDiagram_K700_400", &CreateEncoder<TOGrDiagram_K700_400>},
    {"TOGrDiagram_K910_400", &CreateEncoder<TOGrDiagram_K910_400>},
    {"TOGrOPC", &CreateEncoder<TOGrOPC>},
    {"TOGrNumericTable", &CreateEncoder<TOGrNumericTable>},
    {"TOGrNumericTable_K600", &CreateEncoder<TOGrNumericTable_K600>},
    {"TOGrTCPIPCmdPrompt", &CreateEncoder<TOGrTCPIPCmdPrompt>},
    {"TOGrTCPIPCmdPrompt_K300", &CreateEncoder<TOGrTCPIPCmdPrompt_K300>},
    {"TOGrSysMonitor", &CreateEncoder<TOGrSysMonitor>},
    {"TOGrSysMonitor_K910_400", &CreateEncoder<TOGrSysMonitor_K910_400>},
    {"TOGrSysMonitor_K610_600", &CreateEncoder<TOGrSysMonitor_K610_600>},
    {"TOGrTrend", &CreateEncoder<TOGrTrend>},
    {"TOGrTrend_90_11", &CreateEncoder<TOGrTrend_90_11>},
    {"TOGrTrend_K700", &CreateEncoder<TOGrTrend_K700>},
    {"TOGrTrend_K710", &CreateEncoder<TOGrTrend_K710>},
    {"TOGrTrend_K300", &CreateEncoder<TOGrTrend_K300>},
    {"TOGrTrend_K600", &CreateEncoder<TOGrTrend_K600>},
    {"TOGrTrend_K700_200", &CreateEncoder<TOGrTrend_K700_200>},
    {"TOGrTrend_K700_400", &CreateEncoder<TOGrTrend_K700_400>},
    {"TOGrTrend_K700_500", &CreateEncoder<TOGrTrend_K700_500>},
    {"TOGrTrend_K700_600", &CreateEncoder<TOGrTrend_K700_600>},
    {"TOGrTrend_WithDataType", &CreateEncoder<TOGrTrend_WithDataType>},
    {"TOGrTrend_TALVEN41_420", &CreateEncoder<TOGrTrend_TALVEN41_420>},
    {"TOGrAlarmBanner", &CreateEncoder<TOGrAlarmBanner>},
    {"TOGrAlarmBanner_K700", &CreateEncoder<TOGrAlarmBanner_K700>},
    {"TOGrAlarmBanner_K300", &CreateEncoder<TOGrAlarmBanner_K300>},
    {"TOGrAlarmBanner_K300_500", &CreateEncoder<TOGrAlarmBanner_K300_500>},
    {"TOGrAlarmBanner_K900", &CreateEncoder<TOGrAlarmBanner_K900>},
    {"TOGrAlarmBanner_K700_600", &CreateEncoder<TOGrAlarmBanner_K700_600>},
    {"TOGrAlarmBanner_K900_600", &CreateEncoder<TOGrAlarmBanner_K900_600>},
    {"TOGrAlarmBanner_K300_600", &CreateEncoder<TOGrAlarmBanner_K300_600>},
    {"TOGrAlarmBanner_K700_620", &CreateEncoder<TOGrAlarmBanner_K700_620>},
    {"TOGrAlarmBanner_K900_620", &CreateEncoder<TOGrAlarmBanner_K900_620>},
    {"TOGrAlarmBanner_K300_620", &CreateEncoder<TOGrAlarmBanner_K300_620>},
    {"TOGrAnaSMeter", &CreateEncoder<TOGrAnaSMeter>},
    {"TOGrAnaSMeter_K700", &CreateEncoder<TOGrAnaSMeter_K700>},
    {"TOGrAnaSMeter_K700_600", &CreateEncoder<TOGrAnaSMeter_K700_600>},
    {"TOGrAnaSMeter_TALVEN41_420", &CreateEncoder<TOGrAnaSMeter_TALVEN41_420>},
    {"TOGrAnaSMeter_K300", &CreateEncoder<TOGrAnaSMeter_K300>},
    {"TOGrAnaVU", &CreateEncoder<TOGrAnaVU>},
    {"TOGrAnaVU_K700", &CreateEncoder<TOGrAnaVU_K700>},
    {"TOGrAnaVU_K300", &CreateEncoder<TOGrAnaVU_K300>},
    {"TOGrAnaSlide", &CreateEncoder<TOGrAnaSlide>},
    {"TOGrAnaSlide_110", &CreateEncoder<TOGrAnaSlide_110>},
    {"TOGrAnaSlide_K700", &CreateEncoder<TOGrAnaSlide_K700>},
    {"TOGrAnaSlide_K300", &CreateEncoder<TOGrAnaSlide_K300>},
};

// The lambda uses the nothrow form of new, so running out of memory gives null instead of
// std::bad_alloc, and the caller of CreateFieldByClassName sees the same null as for an unknown
// name. An exception thrown by the constructor itself would still get through.
const FieldEntry kBuiltInFields[] = {
    {"TFSecurityLevel", [](Terminal* terminal) -> TField* { return new (std::nothrow) TFSecurityLevel(terminal); }},
};

// Keeps the run-time factories of one product type, TObject or TField. The wrapper carries that
// type in its own, and Find deduces from it what the factories make, so callers need not spell it
// out.
template <class Product>
struct Factories {
    // The std::less<> comparator lets find take a std::string_view directly; with the default
    // comparator a std::string would have to be built for each lookup. The keys are owned copies,
    // so a name may be registered from a temporary buffer. A map also leaves its nodes in place
    // when others are added, which the pointer in FoundFactory relies on.
    std::map<std::string, std::function<Product*(Terminal*)>, std::less<>> added;
};

// Gives access to the encoder factories added at run time. Because the map sits in a function and
// is not a global variable, it is built on the first call, so a static initialiser in another file
// can register a factory whatever the order in which the files are initialised.
Factories<TObject>& Encoders()
{
    // One object for the whole process, handed out by reference: registration, lookup and reset
    // must all work on this same map, and a copy would lose the registrations made through it.
    static Factories<TObject> f;
    return f;
}

// Holds the one encoder maker of last resort. Unlike the other factories it also receives the
// class name, because a single function has to serve names not known in advance.
std::function<TObject*(const char*, Terminal*)>& Fallback()
{
    // Starts out empty, and an empty std::function tests as false. That is how
    // CreateEncoderByClassName sees that no fallback was set, without a separate flag.
    static std::function<TObject*(const char*, Terminal*)> fallback;
    return fallback;
}

// The field counterpart of Encoders. The two maps are separate, so the same name may stand in both
// without conflict, and registering an encoder cannot hide a field factory.
Factories<TField>& Fields()
{
    static Factories<TField> f;
    return f;
}

// The factory found for a class name: one added at run time, else a
// built-in one, else none.
template <class Product>
struct FoundFactory {
    // Points into the map of added factories and does not own the function. Registering further
    // names leaves the pointer valid, but the state reset clears the map and ends it, so a result
    // of Find is for immediate use and should not be stored.
    const std::function<Product*(Terminal*)>* added = nullptr;
    // At most one of the two pointers is set, because Find returns as soon as it has an added
    // factory. For "TOAlarm" with nothing registered, added stays null and this becomes
    // CreateEncoder<TOAlarm>.
    Product* (*builtIn)(Terminal*) = nullptr;

    // Says that a factory exists, not that it will produce an object. Being explicit, it works in
    // conditions such as if and ?: but does not let a result slip into arithmetic or into a
    // comparison with a number.
    explicit operator bool() const { return added || builtIn; }
    // Needs a result that tested true: with both pointers null it would call through a null
    // function pointer. The factory's answer is passed on unchanged, so it may itself be null.
    Product* operator()(Terminal* terminal) const { return added ? (*added)(terminal) : builtIn(terminal); }
};

// The factory of a class: one added at run time first, else the built-in
// one. A terminal asks for the factory of a class it lacks on every
// object it checks, so neither lookup builds a text, and the built-in
// table is looked up through an index made once.
template <class Product, class Entry, size_t N>
FoundFactory<Product> Find(const Factories<Product>& factories, const Entry (&builtIn)[N], const char* className)
{
    FoundFactory<Product> found;
    // Has to come before the view is built, since making a std::string_view from a null pointer is
    // undefined. An empty string is not null: it passes this test and is looked up like another
    // name.
    if (!className)
        return found;
    // The view measures the text once and copies nothing, and both containers can be searched with
    // it. It refers to the caller's characters, so it must not be kept beyond this call; the index
    // stores views of the table's own names instead.
    const std::string_view name(className);
    // Searching the added factories first is what lets a registration override a built-in class:
    // once "TOAlarm" is registered, its row in the table is no longer reached. The match is exact
    // and case-sensitive, and suffixes are not interpreted. "TOAlarm_K700_300", which has no row,
    // is not answered with "TOAlarm_K700"; picking a name that exists is up to the caller.
    if (auto it = factories.added.find(name); it != factories.added.end()) {
        // Takes the address of the function in the map and does not copy it, since copying a
        // std::function also copies its captured state and may allocate memory.
        found.added = &it->second;
        // Leaves before the index is touched, so the index is made only when a name first misses
        // the added factories.
        return found;
    }
    // Made once for each instantiation of Find, so encoders and fields each have their own. The
    // static is filled from the table of the first call, and a second table with the same product,
    // row type and length would be answered from that first one; each such combination must
    // therefore stay tied to a single table. The language runs the initialisation once even if
    // several threads arrive together.
    static const std::unordered_map<std::string_view, const Entry*> index = [&] {
        // Keys are views and values are pointers, both into the constant data of the table, so the
        // index holds no text of its own and its contents stay valid until the program ends.
        std::unordered_map<std::string_view, const Entry*> byName;
        // The loop variable must be a reference: &e is stored, and the address of a copy would
        // dangle after the pass. Rows with a null name are skipped because no view can be made
        // from null. emplace leaves an existing key alone, whereas assigning through the brackets
        // would let a later row of the same name win.
        for (const Entry& e : builtIn)
            if (e.className)
                byName.emplace(e.className, &e); // the first of a name, as a scan finds it
        return byName;
    }();
    // Reached only when no added factory has the name. For "TOLED_40" the index yields its row and
    // builtIn becomes CreateEncoder<TOLED_40>; for a name that is not listed the iterator is end
    // and both pointers remain null.
    if (auto it = index.find(name); it != index.end())
        found.builtIn = it->second->create;
    // A miss comes back as the empty result, and the fallback is not considered here. That choice
    // is left to CreateEncoderByClassName, so the same lookup can serve fields, which have no
    // fallback.
    return found;
}

// Brings the changeable state back to what it is at program start: no added factories and no
// fallback. The built-in classes stay available, and their index is kept because the constant
// table behind it cannot have changed.
REGISTER_STATE_RESET("terminals.encoderFactories", [] {
    // Destroys the stored functions together with what they captured. A built-in class that a
    // registration had overridden is made from its table row again from here on.
    Encoders().added.clear();
    Fields().added.clear();
    // Assigning nullptr empties the std::function, so a name without a factory gives null again
    // until a new fallback is set.
    Fallback() = nullptr;
});

} // namespace

// Adds or replaces the factory for an encoder class name; the last registration of a name wins.
// Lookups are not cached, so the change applies from the next request on, while encoders already
// made are left as they are. The function passed must hold a callable: Find counts an entry as
// found by its name alone, and calling an empty std::function throws std::bad_function_call.
void RegisterEncoderFactory(const char* className, std::function<TObject*(Terminal*)> create)
{
    // A null name is dropped without a report, because the std::string key cannot be made from it.
    // The brackets insert or overwrite in one step; insert or emplace would keep the older factory
    // and ignore the new one.
    if (className)
        Encoders().added[className] = std::move(create);
}

// Works as RegisterEncoderFactory does, on the map of fields, with the same demand for a callable.
// A factory registered as "TFSecurityLevel" takes the place of the built-in one until the next
// state reset.
void RegisterFieldFactory(const char* className, std::function<TField*(Terminal*)> create)
{
    // The parameter was taken by value, so moving it hands its captured state to the map without a
    // second copy. On a null name it is simply destroyed when the function returns.
    if (className)
        Fields().added[className] = std::move(create);
}

// Tells whether a name has a factory of its own, added or built in, without creating anything. The
// fallback is not asked, so false does not mean that CreateEncoderByClassName returns null: a
// fallback may still make an object for that name. A null name gives false.
bool HasEncoderFactory(const char* className)
{
    // The cast is required because the conversion operator is explicit and a return statement does
    // not count as a condition.
    return static_cast<bool>(Find(Encoders(), kBuiltInEncoders, className));
}

// Lists the encoder classes compiled into the program, in table order. Factories added at run time
// and names that only the fallback knows do not appear, so registrations and resets leave the
// answer unchanged, and a name absent here may still be creatable.
std::vector<const char*> GetBuiltInEncoderClassNames()
{
    // The vector belongs to the caller, but its elements are the table's own literals: they must
    // not be freed, and they stay valid after the vector is gone.
    std::vector<const char*> names;
    // Walks the table and not the index, because an unordered_map would give the names in no
    // dependable order.
    for (const EncoderEntry& e : kBuiltInEncoders)
        names.push_back(e.className);
    return names;
}

// Sets the function asked for encoder names that have neither an added nor a built-in factory.
// There is room for one: a new function replaces the old one, which is not handed back, so a
// caller that wants it again later must keep its own copy. Passing nullptr or an empty function
// switches the fallback off.
void SetFallbackEncoderFactory(std::function<TObject*(const char*, Terminal*)> create)
{
    Fallback() = std::move(create);
}

// Makes the encoder of the given class, trying an added factory, then the built-in one, then the
// fallback; null when none of them applies. The terminal is handed on as received, without a
// check. The result is a raw pointer of which no record is kept here, so nothing in this code will
// delete it.
TObject* CreateEncoderByClassName(const char* className, Terminal* terminal)
{
    // Once a factory is found, its answer is final: if it returns null, that null goes to the
    // caller and the fallback is not tried. The fallback covers names without a factory, not
    // factories that fail.
    if (auto create = Find(Encoders(), kBuiltInEncoders, className))
        return create(terminal);
    // The tests run from left to right, so the fallback never receives a null name from here and
    // an empty std::function is not called. For "TOAlarm_K700_300", unlisted and assumed not
    // registered, the fallback gets exactly that text along with the terminal, and what it returns
    // is passed on, null included.
    return className && Fallback() ? Fallback()(className, terminal) : nullptr;
}

// Makes the field of the given class through the same lookup, but without a last resort: a name
// with neither an added nor a built-in factory gives null even when a fallback is set, since that
// function makes encoders only.
TField* CreateFieldByClassName(const char* className, Terminal* terminal)
{
    // The product is TField and the row type FieldEntry, so this call uses its own instantiation
    // of Find and with it an index separate from that of the encoders.
    auto create = Find(Fields(), kBuiltInFields, className);
    // Null can stand for a null name, an unknown name or a factory that returned null; the result
    // alone does not tell the caller which. HasEncoderFactory is no help here, as it looks only at
    // encoders.
    return create ? create(terminal) : nullptr;
}
