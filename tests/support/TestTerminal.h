#pragma once
// A configurable terminal model for tests: identity, memory, record codes,
// descriptors and the encoder class of each family are set by the test. Each
// encoder accessor creates, on first request, the encoder class the test
// named for its family (through the encoder factories, see TestEncoder.h),
// as a real model does with its own classes.

#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <map>
#include <string>

class TestTerminal : public Terminal {
public:
    TestTerminal() = default;
    ~TestTerminal() override;

    // ---- configuration ----
    int modelId = 27;
    CString modelName = "K700";
    CString versionText = "K700 V1.00";
    long memorySize = 0x40000;
    std::map<std::string, int> recordCodeKinds; // record code -> kind
    int edition = 0;                            // 0 main, 1 TALVEN, 2 QUOO, 3 KPV, 4 LX, 5 RW, 6 LS

    // The encoder class that the accessor of a family creates (none when
    // not set).
    void SetEncoderClass(EncoderSlot slot, const char* className) { m_classes[slot] = className; }
    // The display created by GetDisplay (none when not set).
    void SetDisplay(TDisplay* display)
    {
        delete m_pDisplay;
        m_pDisplay = display;
    }

    // ---- Terminal ----
    CString GetModelName() const override { return modelName; }
    int GetModelId() const override { return modelId; }
    long GetMemorySize() const override { return memorySize; }
    int GetKindOfRecordCode(const char* code) override;
    void SetIOType(DIOValue&, int) override {}
    int GetIOType(const DIOValue&) override { return 0; }
    CString GetVersionText() const override { return versionText; }
    int IsTalvenEdition() const override { return edition == 1; }
    int IsQuooEdition() const override { return edition == 2; }
    int IsKpvEdition() const override { return edition == 3; }
    int IsLxEdition() const override { return edition == 4; }
    int IsRwEdition() const override { return edition == 5; }
    int IsLsEdition() const override { return edition == 6; }

    TObject* GetTxAnaBarEncoder() override { return Provide(ENC_TxAnaBar); }
    TObject* GetTxAnaNumericEncoder() override { return Provide(ENC_TxAnaNumeric); }
    TObject* GetTxDateTimeEncoder() override { return Provide(ENC_TxDateTime); }
    TObject* GetTxDigTextEncoder() override { return Provide(ENC_TxDigText); }
    TObject* GetTxJumpEncoder() override { return Provide(ENC_TxJump); }
    TObject* GetTxLibTextEncoder() override { return Provide(ENC_TxLibText); }
    TObject* GetTxMultipleChoiceEncoder() override { return Provide(ENC_TxMultipleChoice); }
    TObject* GetTxStaticCharEncoder() override { return Provide(ENC_TxStaticChar); }
    TObject* GetTxStaticStringEncoder() override { return Provide(ENC_TxStaticString); }
    TObject* GetTxTextEncoder() override { return Provide(ENC_TxText); }
    TObject* GetKeyFieldEncoder() override { return Provide(ENC_KeyField); }
    TObject* GetTextLibraryTableEncoder() override { return Provide(ENC_TextLibraryTable); }
    TObject* GetTextLibraryTextEncoder() override { return Provide(ENC_TextLibraryText); }
    TObject* GetKind2Encoder() override { return Provide(ENC_Kind2); }
    TObject* GetGrAlarmBannerEncoder() override { return Provide(ENC_GrAlarmBanner); }
    TObject* GetGrAnaBarEncoder() override { return Provide(ENC_GrAnaBar); }
    TObject* GetGrAnaFillEncoder() override { return Provide(ENC_GrAnaFill); }
    TObject* GetGrAnaNumericEncoder() override { return Provide(ENC_GrAnaNumeric); }
    TObject* GetGrAnaSlideEncoder() override { return Provide(ENC_GrAnaSlide); }
    TObject* GetGrAnaSMeterEncoder() override { return Provide(ENC_GrAnaSMeter); }
    TObject* GetGrAnaVUEncoder() override { return Provide(ENC_GrAnaVU); }
    TObject* GetGrArcEncoder() override { return Provide(ENC_GrArc); }
    TObject* GetGrAsciiEncoder() override { return Provide(ENC_GrAscii); }
    TObject* GetGrClockAnalogEncoder() override { return Provide(ENC_GrClockAnalog); }
    TObject* GetGrClockDigitalEncoder() override { return Provide(ENC_GrClockDigital); }
    TObject* GetGrDiagramEncoder() override { return Provide(ENC_GrDiagram); }
    TObject* GetGrDigFillEncoder() override { return Provide(ENC_GrDigFill); }
    TObject* GetGrDigSymbolEncoder() override { return Provide(ENC_GrDigSymbol); }
    TObject* GetGrDigTextEncoder() override { return Provide(ENC_GrDigText); }
    TObject* GetGrDynTextEncoder() override { return Provide(ENC_GrDynText); }
    TObject* GetGrDynFontFreeSizeEncoder() override { return Provide(ENC_GrDynFontFreeSize); }
    TObject* GetGrEllipseEncoder() override { return Provide(ENC_GrEllipse); }
    TObject* GetGrJumpEncoder() override { return Provide(ENC_GrJump); }
    TObject* GetGrKeyBoxEncoder() override { return Provide(ENC_GrKeyBox); }
    TObject* GetGrLibTextEncoder() override { return Provide(ENC_GrLibText); }
    TObject* GetGrLineEncoder() override { return Provide(ENC_GrLine); }
    TObject* GetGrMultipleChoiceEncoder() override { return Provide(ENC_GrMultipleChoice); }
    TObject* GetGrMultiSymbolEncoder() override { return Provide(ENC_GrMultiSymbol); }
    TObject* GetGrNumericTableEncoder() override { return Provide(ENC_GrNumericTable); }
    TObject* GetGrOPCEncoder() override { return Provide(ENC_GrOPC); }
    TObject* GetGrPrimitiveEncoder() override { return Provide(ENC_GrPrimitive); }
    TObject* GetGrRectangleEncoder() override { return Provide(ENC_GrRectangle); }
    TObject* GetGrStaticSymbolEncoder() override { return Provide(ENC_GrStaticSymbol); }
    TObject* GetGrStaticTextEncoder() override { return Provide(ENC_GrStaticText); }
    TObject* GetGrTouchKeyEncoder() override { return Provide(ENC_GrTouchKey); }
    TObject* GetGrSysMonitorEncoder() override { return Provide(ENC_GrSysMonitor); }
    TObject* GetGrTrendEncoder() override { return Provide(ENC_GrTrend); }
    TObject* GetGrTCPIPCmdPromptEncoder() override { return Provide(ENC_GrTCPIPCmdPrompt); }
    TObject* GetTimeChannelEncoder() override { return Provide(ENC_TimeChannel); }
    TObject* GetKeyEncoder() override { return Provide(ENC_Key); }
    TObject* GetAlarmEncoder() override { return Provide(ENC_Alarm); }
    TObject* GetLEDEncoder() override { return Provide(ENC_LED); }
    TObject* GetSymbolEncoder() override { return Provide(ENC_Symbol); }
    TObject* GetAlarmGroupEncoder() override { return Provide(ENC_AlarmGroup); }
    TObject* GetPasswordEncoder() override { return Provide(ENC_Password); }
    TObject* GetDDXEncoder() override { return Provide(ENC_DDX); }
    TObject* GetKkeyEncoder() override { return Provide(ENC_Kkey); }
    TObject* GetLoggerEncoder() override { return Provide(ENC_Logger); }
    TObject* GetDigitalPropertyEncoder() override { return Provide(ENC_DigitalProperty); }
    TObject* GetAnalogPropertyEncoder() override { return Provide(ENC_AnalogProperty); }
    TObject* GetEventEncoder() override { return Provide(ENC_Event); }
    TObject* GetFuncContainerEncoder() override { return Provide(ENC_FuncContainer); }
    TObject* GetSizeFuncEncoder() override { return Provide(ENC_SizeFunc); }
    TObject* GetMoveFuncEncoder() override { return Provide(ENC_MoveFunc); }
    TObject* GetSetupMultiLanguageEncoder() override { return Provide(ENC_SetupMultiLanguage); }
    TObject* GetMacroEventContainerEncoder() override { return Provide(ENC_MacroEventContainer); }
    TObject* GetMacroKeyEncoder() override { return Provide(ENC_MacroKey); }
    TObject* GetSetupEncoder() override { return Provide(ENC_Setup); }
    TObject* GetSetupAlarmEncoder() override { return Provide(ENC_SetupAlarm); }
    TObject* GetSetupCardXP128EEncoder() override { return Provide(ENC_SetupCardXP128E); }
    TObject* GetSetupCardXP64EEncoder() override { return Provide(ENC_SetupCardXP64E); }
    TObject* GetSetupCardMemoryEncoder() override { return Provide(ENC_SetupCardMemory); }
    TObject* GetSetupCardPBDPEncoder() override { return Provide(ENC_SetupCardPBDP); }
    TObject* GetSetupClockEncoder() override { return Provide(ENC_SetupClock); }
    TObject* GetSetupNoProtEncoder() override { return Provide(ENC_SetupNoProt); }
    TObject* GetSetupCountryEncoder() override { return Provide(ENC_SetupCountry); }
    TObject* GetSetupDataBuffertEncoder() override { return Provide(ENC_SetupDataBuffert); }
    TObject* GetSetupDiskEncoder() override { return Provide(ENC_SetupDisk); }
    TObject* GetSetupExpansionPortsEncoder() override { return Provide(ENC_SetupExpansionPorts); }
    TObject* GetSetupIndexEncoder() override { return Provide(ENC_SetupIndex); }
    TObject* GetKind79Encoder() override { return Provide(ENC_Kind79); }
    TObject* GetKind80Encoder() override { return Provide(ENC_Kind80); }
    TObject* GetSetupModemEncoder() override { return Provide(ENC_SetupModem); }
    TObject* GetSetupOnlineEncoder() override { return Provide(ENC_SetupOnline); }
    TObject* GetSetupPrinterEncoder() override { return Provide(ENC_SetupPrinter); }
    TObject* GetSetupSlaveEncoder() override { return Provide(ENC_SetupSlave); }
    TObject* GetSetupSystemSignalsEncoder() override { return Provide(ENC_SetupSystemSignals); }
    TObject* GetSetupRecipeSignalsEncoder() override { return Provide(ENC_SetupRecipeSignals); }
    TObject* GetSetupTranspCfgEncoder() override { return Provide(ENC_SetupTranspCfg); }
    TObject* GetSetupUIEncoder() override { return Provide(ENC_SetupUI); }
    TObject* GetSetupNetServiceEncoder() override { return Provide(ENC_SetupNetService); }
    TObject* GetSetupNetConnectionEncoder() override { return Provide(ENC_SetupNetConnection); }
    TObject* GetSetupNetAccountEncoder() override { return Provide(ENC_SetupNetAccount); }
    TObject* GetNetPortEncoder() override { return Provide(ENC_NetPort); }
    TObject* GetZPPortEncoder() override { return Provide(ENC_ZPPort); }
    TObject* GetPLCPortEncoder() override { return Provide(ENC_PLCPort); }
    TObject* GetPTNPortEncoder() override { return Provide(ENC_PTNPort); }
    TObject* GetPortCfgRS232Encoder() override { return Provide(ENC_PortCfgRS232); }
    TObject* GetPortCfgRS422Encoder() override { return Provide(ENC_PortCfgRS422); }
    TObject* GetPortSelEncoder() override { return Provide(ENC_PortSel); }
    TObject* GetBlockEncoder() override { return Provide(ENC_Block); }
    TObject* GetGraphicBlockEncoder() override { return Provide(ENC_GraphicBlock); }
    TObject* GetSystemBlockEncoder() override { return Provide(ENC_SystemBlock); }
    TObject* GetTextBlockEncoder() override { return Provide(ENC_TextBlock); }

private:
    TObject* Provide(EncoderSlot slot);
    std::map<int, std::string> m_classes;
};
