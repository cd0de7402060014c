#pragma once
// The K700 line, firmware 1.x: the root of the K-series (graphic colour
// terminals with two-letter record codes, colour and security-level checks,
// built-in symbols and function keys beside the display), its firmware
// successors 1.10, 1.20, 1.20z and 1.21p, and the K710 1.x models. Every
// later K-series model derives from these.

#include "terminals/VoxModels.h"

class VOXK700_100 : public VOX90_110 {
public:
    VOXK700_100() = default;
    ~VOXK700_100() override = default;

    TERMINAL_IDENTITY(27, "K700", "K700 V1.00")
    long GetMemorySize() const override { return 400000; }

    int IsSystemBlockNo(int number) const override;
    int IsGraphicSystemBlockNo(int number) const override;
    int CanEditSystemBlock(int number) const override;

    // The record code of the object's kind as that kind's encoder answers it.
    const char* GetObjectRecordCode(const DBase* object) override;
    int GetKindOfRecordCode(const char* code) override;

    TDisplay* GetDisplay() override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TIndexFunction* GetIndexFunction() override;
    TerminalPainter* GetPainter() override;

    // 1001 on a model without colours; else 0 below the colour count, 1034
    // from there on.
    int ValidateColor(const DFColor& color) override;
    int IsColor() const override { return 1; }
    // 0 for levels 0 to 8, else 1035.
    int ValidateSecurityLevel(const DFSecurityLevel& level) override;
    // 0 for frame types 0, 1 and 2, else 1036.
    int ValidateFrameType(const DEnumerated& frame) override;
    // 0 for the cells 5x5, 6x8, 8x8, 8x16, 16x8, 16x16 and 32x32, else 1037.
    int ValidateFont(const DFFont& font) override;
    int ValidateFixedFont(const DFFixedFont& font) override;
    TField* GetSecurityLevelField() override;
    // Entries 0 to 31: name, symbol number and default colour (-1 none).
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    // The keys beside the display: keys 1 to n along the left edge, n + 1 to
    // 2n along the right edge, n being the key box's positions per side.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;

    // The index register in bits 4 to 7 over the data-type code; 0 on a
    // model with its own I/O form.
    int GetIOType(const DIOValue& io) override;
    void SetIOType(DIOValue& io, int typeCode) override;
    // Font cells 5x5 0, 6x8 1, 8x8 2, 8x16 3, 16x8 4, 16x16 5, 32x32 6; any
    // other cell 1. The size texts are the inverse.
    int GetFontCode(const DFFont& font) override;
    int GetFixedFontCode(const DFFixedFont& font) override;
    int GetFontSizeText(int code, CString& text) override;
    int GetFixedFontSizeText(int code, CString& text) override;

    int MapBackgroundColor(int index) const override { return index; }
    int MapForegroundColor(int index) const override { return index; }
    int ChecksConnectedTerminal() const override { return 1; }
    int SupportsExtendedTransfer() const override { return 1; }
    int GetMinExpansionKeys() const override { return 40; }
    int GetDefaultColor1() const override { return 3; }
    int GetDefaultColor2() const override { return 0; }
    int GetDefaultColor3() const override { return 4; }
    int GetDefaultColor4() const override { return 14; }
    int GetDefaultColor5() const override { return 7; }
    int GetDefaultColor6() const override { return 4; }
    int GetDefaultColor7() const override { return 4; }
    int GetDefaultColor8() const override { return 2; }
    int GetDefaultColor9() const override { return 7; }
    int GetDefaultColor10() const override { return 11; }
    int GetDefaultColor11() const override { return 7; }
    int GetDefaultColor12() const override { return 11; }

    TERMINAL_ENCODER(GetTxAnaBarEncoder, ENC_TxAnaBar, "TOTxAnaBar_K700")
    TERMINAL_ENCODER(GetTxAnaNumericEncoder, ENC_TxAnaNumeric, "TOTxAnaNumeric_K700")
    TERMINAL_ENCODER(GetTxDateTimeEncoder, ENC_TxDateTime, "TOTxDateTime_K700")
    TERMINAL_ENCODER(GetTxDigTextEncoder, ENC_TxDigText, "TOTxDigText_K700")
    TERMINAL_ENCODER(GetTxJumpEncoder, ENC_TxJump, "TOTxJump_K700")
    TERMINAL_ENCODER(GetTxMultipleChoiceEncoder, ENC_TxMultipleChoice, "TOTxMultipleChoice_K700")
    TERMINAL_ENCODER(GetTxStaticCharEncoder, ENC_TxStaticChar, "TOTxStaticChar_K700")
    TERMINAL_ENCODER(GetTxTextEncoder, ENC_TxText, "TOTxText_K700")
    TERMINAL_ENCODER(GetGrAlarmBannerEncoder, ENC_GrAlarmBanner, "TOGrAlarmBanner_K700")
    TERMINAL_ENCODER(GetGrAnaBarEncoder, ENC_GrAnaBar, "TOGrAnaBar_K700")
    TERMINAL_ENCODER(GetGrAnaFillEncoder, ENC_GrAnaFill, "TOGrAnaFill")
    TERMINAL_ENCODER(GetGrAnaNumericEncoder, ENC_GrAnaNumeric, "TOGrAnaNumeric_K700")
    TERMINAL_ENCODER(GetGrAnaSlideEncoder, ENC_GrAnaSlide, "TOGrAnaSlide_K700")
    TERMINAL_ENCODER(GetGrAnaSMeterEncoder, ENC_GrAnaSMeter, "TOGrAnaSMeter_K700")
    TERMINAL_ENCODER(GetGrAnaVUEncoder, ENC_GrAnaVU, "TOGrAnaVU_K700")
    TERMINAL_ENCODER(GetGrArcEncoder, ENC_GrArc, "TOGrArc_K700")
    TERMINAL_ENCODER(GetGrAsciiEncoder, ENC_GrAscii, "TOGrAscii_K700")
    TERMINAL_ENCODER(GetGrClockAnalogEncoder, ENC_GrClockAnalog, "TOGrClockAnalog_K700")
    TERMINAL_ENCODER(GetGrClockDigitalEncoder, ENC_GrClockDigital, "TOGrClockDigital_K700")
    TERMINAL_ENCODER(GetGrDiagramEncoder, ENC_GrDiagram, "TOGrDiagram_K700")
    TERMINAL_ENCODER(GetGrDigFillEncoder, ENC_GrDigFill, "TOGrDigFill_K700")
    TERMINAL_ENCODER(GetGrDigSymbolEncoder, ENC_GrDigSymbol, "TOGrDigSymbol_K700")
    TERMINAL_ENCODER(GetGrDigTextEncoder, ENC_GrDigText, "TOGrDigText_K700")
    TERMINAL_ENCODER(GetGrDynTextEncoder, ENC_GrDynText, "TOGrDynText_K700")
    TERMINAL_ENCODER(GetGrEllipseEncoder, ENC_GrEllipse, "TOGrEllipse_K700")
    TERMINAL_ENCODER(GetGrJumpEncoder, ENC_GrJump, "TOGrJump_K700")
    TERMINAL_ENCODER(GetGrKeyBoxEncoder, ENC_GrKeyBox, "TOGrKeyBox")
    TERMINAL_ENCODER(GetGrLineEncoder, ENC_GrLine, "TOGrLine_K700")
    TERMINAL_ENCODER(GetGrMultipleChoiceEncoder, ENC_GrMultipleChoice, "TOGrMultipleChoice_K700")
    TERMINAL_ENCODER(GetGrMultiSymbolEncoder, ENC_GrMultiSymbol, "TOGrMultiSymbol_K700")
    TERMINAL_ENCODER(GetGrPrimitiveEncoder, ENC_GrPrimitive, "TOGrPrimitive_K700")
    TERMINAL_ENCODER(GetGrRectangleEncoder, ENC_GrRectangle, "TOGrRectangle_K700")
    TERMINAL_ENCODER(GetGrStaticSymbolEncoder, ENC_GrStaticSymbol, "TOGrStaticSymbol_K700")
    TERMINAL_ENCODER(GetGrStaticTextEncoder, ENC_GrStaticText, "TOGrStaticText_K700")
    TERMINAL_ENCODER(GetGrTrendEncoder, ENC_GrTrend, "TOGrTrend_K700")
    TERMINAL_ENCODER(GetTimeChannelEncoder, ENC_TimeChannel, "TOTimeChannel_K700")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey_K700")
    TERMINAL_ENCODER(GetAlarmEncoder, ENC_Alarm, "TOAlarm_K700")
    TERMINAL_ENCODER(GetSymbolEncoder, ENC_Symbol, "TOSymbol_K700")
    TERMINAL_ENCODER(GetAlarmGroupEncoder, ENC_AlarmGroup, "TOAlarmGroup")
    TERMINAL_ENCODER(GetPasswordEncoder, ENC_Password, "TOPassword")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_K700")
    TERMINAL_ENCODER(GetSetupAlarmEncoder, ENC_SetupAlarm, "TOSetupAlarm_K700")
    TERMINAL_ENCODER(GetSetupClockEncoder, ENC_SetupClock, "TOSetupClock_K700")
    TERMINAL_ENCODER(GetSetupCountryEncoder, ENC_SetupCountry, "TOSetupCountry_K700")
    TERMINAL_NO_ENCODER(GetSetupDataBuffertEncoder)
    TERMINAL_ENCODER(GetSetupIndexEncoder, ENC_SetupIndex, "TOSetupIndex_K700")
    TERMINAL_ENCODER(GetSetupOnlineEncoder, ENC_SetupOnline, "TOSetupOnline_K700")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_K700")
    TERMINAL_ENCODER(GetSetupUIEncoder, ENC_SetupUI, "TOSetupUI_K700")
    TERMINAL_NO_ENCODER(GetNetPortEncoder)
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort_K700")
    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort_K700")
    TERMINAL_ENCODER(GetPTNPortEncoder, ENC_PTNPort, "TOPTNPort_K700")
    TERMINAL_ENCODER(GetPortCfgRS232Encoder, ENC_PortCfgRS232, "TOPortCfg_K700")
    TERMINAL_ENCODER(GetPortCfgRS422Encoder, ENC_PortCfgRS422, "TOPortCfg_K700")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_K700")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock_K700")
    TERMINAL_ENCODER(GetSystemBlockEncoder, ENC_SystemBlock, "TOSystemBlock_K700")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_K700")

protected:
    // The positions per side of the key box beside the display (the key
    // box encoder's maximum positions).
    virtual int GetKeyBoxPositionsPerSide() const { return 4; }
    // The symbol of the model's own emblem (the last table entry).
    virtual TBuiltInSymbol GetEmblemSymbol() const;
};

class VOXK700_110 : public VOXK700_100 {
public:
    VOXK700_110() = default;
    ~VOXK700_110() override = default;

    TERMINAL_IDENTITY(28, "K700", "K700 V1.10")

    // Adds "OP" (OPC command button) and "ST" (static string).
    int GetKindOfRecordCode(const char* code) override;
    TFKey* GetFunctionKeys3() override;

    int OffersAutoSwitch() const override { return 1; }
    int SupportsPartialSend() const override { return 1; }
    int SupportsSpeedSwitch() const override { return 1; }
    int GetDefaultColor1() const override { return 7; }
    int GetDefaultColor2() const override { return 0; }
    int GetDefaultColor5() const override { return 8; }
    int GetDefaultColor9() const override { return 3; }
    int GetDefaultColor11() const override { return 4; }

    TERMINAL_ENCODER(GetTxStaticStringEncoder, ENC_TxStaticString, "TOTxStaticString")
    TERMINAL_ENCODER(GetGrOPCEncoder, ENC_GrOPC, "TOGrOPC")
    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_K700_110")
    TERMINAL_ENCODER(GetSetupCardPBDPEncoder, ENC_SetupCardPBDP, "TOSetupCardPBDP")
    TERMINAL_ENCODER(GetSetupExpansionPortsEncoder, ENC_SetupExpansionPorts, "TOSetupExpansionPorts")
    TERMINAL_ENCODER(GetSetupSystemSignalsEncoder, ENC_SetupSystemSignals, "TOSetupSystemSignals_K700_110")
    TERMINAL_ENCODER(GetSetupUIEncoder, ENC_SetupUI, "TOSetupUI_K700_110")
    TERMINAL_ENCODER(GetNetPortEncoder, ENC_NetPort, "TONetPort_K700_110")
    TERMINAL_ENCODER(GetZPPortEncoder, ENC_ZPPort, "TOZPPort_K700_110")
    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort_K700_110")
    TERMINAL_ENCODER(GetPortCfgRS232Encoder, ENC_PortCfgRS232, "TOPortCfg_K700_110")
    TERMINAL_ENCODER(GetPortCfgRS422Encoder, ENC_PortCfgRS422, "TOPortCfg_K700_110")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_K700_110")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock_K700_110")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_K700_110")
};

class VOXK700_120 : public VOXK700_110 {
public:
    VOXK700_120() = default;
    ~VOXK700_120() override = default;

    TERMINAL_IDENTITY(29, "K700", "K700 V1.20")

    int GetIORefSize() const override { return 6; }
    // The VOX50 rule, a PROFIBUS selection of legacy model 1 to 19, or
    // legacy model 36 or 37.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_K700_120")
    TERMINAL_ENCODER(GetSetupCardXP128EEncoder, ENC_SetupCardXP128E, "TOSetupCardXP128E")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_K700_120")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock_K700_120")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_K700_120")
};

class VOXK700_120z : public VOXK700_120 {
public:
    VOXK700_120z() = default;
    ~VOXK700_120z() override = default;

    TERMINAL_IDENTITY(30, "K700", "K700 V1.20z")

    // Adds "DL" (library text) and "XT" (text library text).
    int GetKindOfRecordCode(const char* code) override;

    TERMINAL_ENCODER(GetTxLibTextEncoder, ENC_TxLibText, "TOTxLibText")
    TERMINAL_ENCODER(GetTextLibraryTableEncoder, ENC_TextLibraryTable, "TOTextLibraryTable")
    TERMINAL_ENCODER(GetTextLibraryTextEncoder, ENC_TextLibraryText, "TOTextLibraryText")
    TERMINAL_ENCODER(GetGrLibTextEncoder, ENC_GrLibText, "TOGrLibText_K700_120z")
    TERMINAL_NO_ENCODER(GetSetupDiskEncoder)
};

class VOXK700_121p : public VOXK700_120z {
public:
    VOXK700_121p() = default;
    ~VOXK700_121p() override = default;

    TERMINAL_IDENTITY(86, "K700", "K700 V1.21p")

    // Legacy model 39 only.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

    TERMINAL_ENCODER(GetPLCPortEncoder, ENC_PLCPort, "TOPLCPort_K700_121p")
    TERMINAL_ENCODER(GetPTNPortEncoder, ENC_PTNPort, "TOPTNPort_K700_121p")

protected:
    TBuiltInSymbol GetEmblemSymbol() const override;
};

class VOXK710_110 : public VOXK700_110 {
public:
    VOXK710_110() = default;
    ~VOXK710_110() override = default;

    TERMINAL_IDENTITY(33, "K710", "K710 V1.10")

    // Adds "TK" (touch key).
    int GetKindOfRecordCode(const char* code) override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TerminalPainter* GetPainter() override;
    // Entries 0 to 30 of the K700 table, then "H_UP", "H_DOWN" and the
    // model's emblem.
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    // Keys 1 to 8 exist but show no label beside the display.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;

    int ForcesAutoSwitch() const override { return 1; }
    int OffersAutoSwitch() const override { return 0; }
    int GetMinExpansionKeys() const override { return 8; }

    TERMINAL_NO_ENCODER(GetTxJumpEncoder)
    TERMINAL_NO_ENCODER(GetGrKeyBoxEncoder)
    TERMINAL_ENCODER(GetGrTouchKeyEncoder, ENC_GrTouchKey, "TOGrTouchKey")
    TERMINAL_ENCODER(GetGrTrendEncoder, ENC_GrTrend, "TOGrTrend_K710")
    TERMINAL_ENCODER(GetKeyEncoder, ENC_Key, "TOKey_K710")
    TERMINAL_ENCODER(GetAlarmGroupEncoder, ENC_AlarmGroup, "TOAlarmGroup_K710")
    TERMINAL_ENCODER(GetSetupOnlineEncoder, ENC_SetupOnline, "TOSetupOnline_K710")
};

class VOXK710_120 : public VOXK710_110 {
public:
    VOXK710_120() = default;
    ~VOXK710_120() override = default;

    TERMINAL_IDENTITY(34, "K710", "K710 V1.20")

    // The VOX50 rule, or legacy model 36 or 37.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

    TERMINAL_ENCODER(GetSetupEncoder, ENC_Setup, "TOSetup_K700_120")
    TERMINAL_ENCODER(GetSetupCardXP128EEncoder, ENC_SetupCardXP128E, "TOSetupCardXP128E")
    TERMINAL_ENCODER(GetBlockEncoder, ENC_Block, "TOBlock_K700_120")
    TERMINAL_ENCODER(GetGraphicBlockEncoder, ENC_GraphicBlock, "TOGraphicBlock_K700_120")
    TERMINAL_ENCODER(GetTextBlockEncoder, ENC_TextBlock, "TOTextBlock_K700_120")
};
