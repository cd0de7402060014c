#pragma once
// The text terminals VOX50 (firmware 2.x and 3.x), VOX10, VOX12 and the
// graphic VOX90 (1.00 and 1.10). VOX50_230 is the root of the model chain:
// every later model inherits its encoders, record codes and I/O type codes
// unless it overrides them.

#include "terminals/ModelMacros.h"

class VOX50_230 : public Terminal {
public:
    VOX50_230() = default;
    ~VOX50_230() override = default;

    int GetModelId() const override { return 5; }
    CString GetModelName() const override { return "50"; }
    long GetMemorySize() const override { return 27900; }

    int IsSystemBlockNo(int number) const override;
    int CanEditSystemBlock(int number) const override;
    // One-character codes; any longer code is unknown (0).
    int GetKindOfRecordCode(const char* code) override;
    // The I/O type code of the address's data type (bit 1 of the mask ignored):
    // 8 -> 1, 16 or 32 -> 2, 64 -> 3, 128 -> 7, 256 -> 8, others 0.
    int GetIOType(const DIOValue& io) override;
    // Sets the data type of the code's low four bits; other codes change
    // nothing.
    void SetIOType(DIOValue& io, int typeCode) override;
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TFKey* GetFunctionKeys3() override;
    TTimeChFunction* GetTimeChannelFunction() override;

    TERMINAL_ENCODER(GetTxAnaBarEncoder, ENC_TxAnaBar, "TOTxAnaBar")
    TERMINAL_ENCODER(GetTxAnaNumericEncoder, ENC_TxAnaNumeric, "TOTxAnaNumeric")
    TERMINAL_ENCODER(GetTxDateTimeEncoder, ENC_TxDateTime, "TOTxDateTime")
    TERMINAL_ENCODER(GetTxDigTextEncoder, ENC_TxDigText, "TOTxDigText")
    TERMINAL_ENCODER(GetTxJumpEncoder, ENC_TxJump, "TOTxJump")
    TERMINAL_ENCODER(GetTxMultipleChoiceEncoder, ENC_TxMultipleChoice, "TOTxMultipleChoice")
    TERMINAL_ENCODER(GetTxStaticCharEncoder, ENC_TxStaticChar, "TOTxStaticChar")
    TERMINAL_ENCODER(GetTxTextEncoder, ENC_TxText, "TOTxText")
    TERMINAL_ENCODER(GetTimeChannelEncoder, ENC_TimeChannel, "TOTimeChannel")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey")
    TERMINAL_ENCODER(GetAlarmEncoder, ENC_Alarm, "TOAlarm")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup")
    TERMINAL_ENCODER(GetSetupAlarmEncoder, ENC_SetupAlarm, "TOSetupAlarm")
    TERMINAL_ENCODER(GetSetupClockEncoder, ENC_SetupClock, "TOSetupClock")
    TERMINAL_ENCODER(GetSetupCountryEncoder, ENC_SetupCountry, "TOSetupCountry")
    TERMINAL_ENCODER(GetSetupOnlineEncoder, ENC_SetupOnline, "TOSetupOnline")
    TERMINAL_ENCODER(GetSetupPrinterEncoder, ENC_SetupPrinter, "TOSetupPrinter")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals")
    TERMINAL_ENCODER(GetSetupUIEncoder, ENC_SetupUI, "TOSetupUI")
    TERMINAL_ENCODER(GetSetupNoProtEncoder, ENC_SetupNoProt, "TOSetupNoProt")
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort")
    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort")
    TERMINAL_ENCODER(GetPTNPortEncoder, ENC_PTNPort, "TOPTNPort")
    TERMINAL_ENCODER(GetPortCfgRS232Encoder, ENC_PortCfgRS232, "TOPortCfg")
    TERMINAL_ENCODER(GetPortCfgRS422Encoder, ENC_PortCfgRS422, "TOPortCfg")
    TERMINAL_ENCODER(GetPortSelEncoder, ENC_PortSel, "TOPortSel")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock")

protected:
    // The data-type rule shared by the text terminals and the K-series.
    static int DatatypeCode(unsigned long mask);
    static int DatatypeOfCode(int code);
};

class VOX10 : public VOX50_230 {
public:
    VOX10() = default;
    ~VOX10() override = default;

    int GetModelId() const override { return 1; }
    CString GetModelName() const override { return "10"; }
    long GetMemorySize() const override { return 1900; }

    int IsSystemBlockNo(int number) const override;
    // Adds mask 4 <-> code 5 and mask 32 <-> code 6 to the VOX50 rule.
    int GetIOType(const DIOValue& io) override;
    void SetIOType(DIOValue& io, int typeCode) override;
    int AcceptsStoredDriver(const DriverSelection& selection) const override;
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys3() override;

    TERMINAL_ENCODER(GetTxAnaBarEncoder, ENC_TxAnaBar, "TOTxAnaBar_10")
    TERMINAL_ENCODER(GetTxDigTextEncoder, ENC_TxDigText, "TOTxDigText_10")
    TERMINAL_ENCODER(GetTxJumpEncoder, ENC_TxJump, "TOTxJump")
    TERMINAL_ENCODER(GetTxMultipleChoiceEncoder, ENC_TxMultipleChoice, "TOTxMultipleChoice_10")
    TERMINAL_ENCODER(GetTxTextEncoder, ENC_TxText, "TOTxText_10")
    TERMINAL_ENCODER(GetTimeChannelEncoder, ENC_TimeChannel, "TOTimeChannel_10")
    TERMINAL_NO_ENCODER(GetKeyEncoder)
    TERMINAL_NO_ENCODER(GetAlarmEncoder)
    TERMINAL_NO_ENCODER(GetLEDEncoder)
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_10")
    TERMINAL_NO_ENCODER(GetSetupAlarmEncoder)
    TERMINAL_ENCODER(GetSetupClockEncoder, ENC_SetupClock, "TOSetupClock")
    TERMINAL_ENCODER(GetSetupCountryEncoder, ENC_SetupCountry, "TOSetupCountry_10")
    TERMINAL_ENCODER(GetSetupOnlineEncoder, ENC_SetupOnline, "TOSetupOnline_10")
    TERMINAL_NO_ENCODER(GetSetupPrinterEncoder)
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_10")
    TERMINAL_ENCODER(GetSetupUIEncoder, ENC_SetupUI, "TOSetupUI_40")
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort")
    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort_10")
    TERMINAL_NO_ENCODER(GetPTNPortEncoder)
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_10")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock_10")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_10")
};

class VOX10_21X : public VOX10 {
public:
    VOX10_21X() = default;
    ~VOX10_21X() override = default;

    int GetModelId() const override { return 2; }
    long GetMemorySize() const override { return 3900; }
};

class VOX12 : public VOX10 {
public:
    VOX12() = default;
    ~VOX12() override = default;

    int GetModelId() const override { return 3; }
    CString GetModelName() const override { return "12"; }
    long GetMemorySize() const override { return 8000; }

    TDisplay* GetDisplay() override;

    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_12")
    TERMINAL_ENCODER(GetSetupDataBuffertEncoder, ENC_SetupDataBuffert, "TOSetupDataBuffert_12")
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort_12")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_12")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock_10")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_12")
};

class VOX50_300 : public VOX50_230 {
public:
    VOX50_300() = default;
    ~VOX50_300() override = default;

    int GetModelId() const override { return 6; }

    // The VOX50 code plus the index register in bits 5 and 6.
    int GetIOType(const DIOValue& io) override;
    void SetIOType(DIOValue& io, int typeCode) override;

    TFKey* GetFunctionKeys2() override;
    TIndexFunction* GetIndexFunction() override;
    TTimeChFunction* GetTimeChannelFunction() override;

    TERMINAL_ENCODER(GetTxAnaBarEncoder, ENC_TxAnaBar, "TOTxAnaBar_50_3")
    TERMINAL_ENCODER(GetTxDigTextEncoder, ENC_TxDigText, "TOTxDigText_50_3")
    TERMINAL_ENCODER(GetTxJumpEncoder, ENC_TxJump, "TOTxJump_50_3")
    TERMINAL_ENCODER(GetTxMultipleChoiceEncoder, ENC_TxMultipleChoice, "TOTxMultipleChoice_50_3")
    TERMINAL_ENCODER(GetTxTextEncoder, ENC_TxText, "TOTxText_50_3")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey_50_3")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_50_3")
    TERMINAL_ENCODER(GetSetupIndexEncoder, ENC_SetupIndex, "TOSetupIndex")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_300")
    TERMINAL_ENCODER(GetNetPortEncoder, ENC_NetPort, "TONetPort")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_50_3")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock_50_3")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_50_3")
};

class VOX90_100 : public VOX50_300 {
public:
    VOX90_100() = default;
    ~VOX90_100() override = default;

    int GetModelId() const override { return 7; }
    CString GetModelName() const override { return "90"; }
    long GetMemorySize() const override { return 110000; }

    int IsSystemBlockNo(int number) const override;
    int AllowsBlockOption() const override { return 0; }
    // Two-letter codes; any other text is unknown (0).
    int GetKindOfRecordCode(const char* code) override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TLed* GetLeds() override;

    TERMINAL_ENCODER(GetTxAnaBarEncoder, ENC_TxAnaBar, "TOTxAnaBar_90")
    TERMINAL_ENCODER(GetTxAnaNumericEncoder, ENC_TxAnaNumeric, "TOTxAnaNumeric_90")
    TERMINAL_ENCODER(GetTxDateTimeEncoder, ENC_TxDateTime, "TOTxDateTime_90")
    TERMINAL_ENCODER(GetTxDigTextEncoder, ENC_TxDigText, "TOTxDigText_90")
    TERMINAL_ENCODER(GetTxJumpEncoder, ENC_TxJump, "TOTxJump_90")
    TERMINAL_ENCODER(GetTxMultipleChoiceEncoder, ENC_TxMultipleChoice, "TOTxMultipleChoice_90")
    TERMINAL_ENCODER(GetTxStaticCharEncoder, ENC_TxStaticChar, "TOTxStaticChar_90")
    TERMINAL_ENCODER(GetTxTextEncoder, ENC_TxText, "TOTxText_90")
    TERMINAL_ENCODER(GetTimeChannelEncoder, ENC_TimeChannel, "TOTimeChannel_90")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey_90")
    TERMINAL_ENCODER(GetAlarmEncoder, ENC_Alarm, "TOAlarm_90")
    TERMINAL_ENCODER(GetLEDEncoder, ENC_LED, "TOLED")
    TERMINAL_ENCODER(GetSymbolEncoder, ENC_Symbol, "TOSymbol")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_90")
    TERMINAL_ENCODER(GetSetupCountryEncoder, ENC_SetupCountry, "TOSetupCountry_90")
    TERMINAL_ENCODER(GetSetupDataBuffertEncoder, ENC_SetupDataBuffert, "TOSetupDataBuffert")
    TERMINAL_ENCODER(GetSetupOnlineEncoder, ENC_SetupOnline, "TOSetupOnline_90")
    TERMINAL_ENCODER(GetSetupSlaveEncoder, ENC_SetupSlave, "TOSetupSlave")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_90")
    TERMINAL_ENCODER(GetSetupUIEncoder, ENC_SetupUI, "TOSetupUI_90")
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort_90")
    TERMINAL_ENCODER(GetNetPortEncoder, ENC_NetPort, "TONetPort_90")
    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort_90")
    TERMINAL_ENCODER(GetPTNPortEncoder, ENC_PTNPort, "TOPTNPort_90")
    TERMINAL_ENCODER(GetPortCfgRS232Encoder, ENC_PortCfgRS232, "TOPortCfg_90")
    TERMINAL_ENCODER(GetPortCfgRS422Encoder, ENC_PortCfgRS422, "TOPortCfg_90")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock_90")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_90")
    TERMINAL_ENCODER(GetGrAnaBarEncoder, ENC_GrAnaBar, "TOGrAnaBar")
    TERMINAL_ENCODER(GetGrAnaNumericEncoder, ENC_GrAnaNumeric, "TOGrAnaNumeric")
    TERMINAL_ENCODER(GetGrAnaSlideEncoder, ENC_GrAnaSlide, "TOGrAnaSlide")
    TERMINAL_ENCODER(GetGrAnaSMeterEncoder, ENC_GrAnaSMeter, "TOGrAnaSMeter")
    TERMINAL_ENCODER(GetGrAnaVUEncoder, ENC_GrAnaVU, "TOGrAnaVU")
    TERMINAL_ENCODER(GetGrArcEncoder, ENC_GrArc, "TOGrArc")
    TERMINAL_ENCODER(GetGrAsciiEncoder, ENC_GrAscii, "TOGrAscii")
    TERMINAL_ENCODER(GetGrClockAnalogEncoder, ENC_GrClockAnalog, "TOGrClockAnalog")
    TERMINAL_ENCODER(GetGrClockDigitalEncoder, ENC_GrClockDigital, "TOGrClockDigital")
    TERMINAL_ENCODER(GetGrDigFillEncoder, ENC_GrDigFill, "TOGrDigFill")
    TERMINAL_ENCODER(GetGrDigSymbolEncoder, ENC_GrDigSymbol, "TOGrDigSymbol")
    TERMINAL_ENCODER(GetGrDigTextEncoder, ENC_GrDigText, "TOGrDigText")
    TERMINAL_ENCODER(GetGrDynTextEncoder, ENC_GrDynText, "TOGrDynText")
    TERMINAL_ENCODER(GetGrDynFontFreeSizeEncoder, ENC_GrDynFontFreeSize, "TOGrDynFontFreeSize")
    TERMINAL_ENCODER(GetGrEllipseEncoder, ENC_GrEllipse, "TOGrEllipse")
    TERMINAL_ENCODER(GetGrJumpEncoder, ENC_GrJump, "TOGrJump")
    TERMINAL_ENCODER(GetGrLineEncoder, ENC_GrLine, "TOGrLine")
    TERMINAL_ENCODER(GetGrMultipleChoiceEncoder, ENC_GrMultipleChoice, "TOGrMultipleChoice")
    TERMINAL_ENCODER(GetGrMultiSymbolEncoder, ENC_GrMultiSymbol, "TOGrMultiSymbol")
    TERMINAL_ENCODER(GetGrRectangleEncoder, ENC_GrRectangle, "TOGrRectangle")
    TERMINAL_ENCODER(GetGrStaticSymbolEncoder, ENC_GrStaticSymbol, "TOGrStaticSymbol")
    TERMINAL_ENCODER(GetGrStaticTextEncoder, ENC_GrStaticText, "TOGrStaticText")
    TERMINAL_ENCODER(GetGrTrendEncoder, ENC_GrTrend, "TOGrTrend")
    TERMINAL_ENCODER(GetGrPrimitiveEncoder, ENC_GrPrimitive, "TOGrPrimitive")
};

class VOX90_110 : public VOX90_100 {
public:
    VOX90_110() = default;
    ~VOX90_110() override = default;

    int GetModelId() const override { return 8; }
    // Adds "AB" (alarm banner) and "DG" (diagram) to the VOX90 codes.
    int GetKindOfRecordCode(const char* code) override;

    TERMINAL_ENCODER(GetTimeChannelEncoder, ENC_TimeChannel, "TOTimeChannel_90_11")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey_90_11")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_90_110")
    TERMINAL_ENCODER(GetSetupAlarmEncoder, ENC_SetupAlarm, "TOSetupAlarm_90_11")
    TERMINAL_ENCODER(GetSetupPrinterEncoder, ENC_SetupPrinter, "TOSetupPrinter_90_11")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_90_11")
    TERMINAL_ENCODER(GetSetupDiskEncoder, ENC_SetupDisk, "TOSetupDisk")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock_90_11")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_90_11")
    TERMINAL_ENCODER(GetGrAlarmBannerEncoder, ENC_GrAlarmBanner, "TOGrAlarmBanner")
    TERMINAL_ENCODER(GetGrDiagramEncoder, ENC_GrDiagram, "TOGrDiagram")
    TERMINAL_ENCODER(GetGrAnaSlideEncoder, ENC_GrAnaSlide, "TOGrAnaSlide_110")
    TERMINAL_ENCODER(GetGrTrendEncoder, ENC_GrTrend, "TOGrTrend_90_11")
};
