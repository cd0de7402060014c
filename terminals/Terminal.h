#pragma once
// The description of one terminal model and firmware generation. The current
// project owns one Terminal; everything that depends on the target terminal
// (limits, sizes, fonts, colours, keys, ports, the download variant and the
// encoder of each object kind) is asked of it. Each model derives from
// Terminal in one chain and overrides only what differs from its base.
//
// A Terminal holds nothing but owned pointers: its hardware descriptors, its
// front-panel painter and one encoder per encoder family, each created on
// first request and deleted with the terminal. A null answer means the model
// has no such descriptor or does not support that object kind.
//
// The encoder classes are data: each model class keeps a table of the encoder
// class it names for each family (EncoderTable.h), inherited from its base
// class's table, and the accessors create the class that the model's table
// names. Only a family whose answer depends on more than the model (a program
// setting read on every call) overrides its accessor.

#include "docmodel/DocTerminal.h"
#include "docmodel/ErrorCodes.h"
#include "platform/base/CString.h"

#include <bitset>
#include <cstdint>
#include <memory>

class CFont;
class CRect;
class CTextFont;
class DBase;
class DBlock;
class DEnumerated;
class DFColor;
class DFFixedFont;
class DFFont;
class DFSecurityLevel;
class DIOValue;
class DriverSelection;
class EncoderTable;
class TDisplay;
class TField;
class TFKey;
class TIndexFunction;
class TKey;
class TLed;
class TObject;
class TTimeChFunction;
class Terminal;
class TerminalPainter;
class TransferMessage;

using TerminalPainterFactory = TerminalPainter* (*)(Terminal* terminal);

// One entry of a model's built-in symbol table.
struct TBuiltInSymbol {
    CString name;
    int number = 0;
    int extra = 0;
};

class Terminal : public DocTerminal {
public:
    // The encoder families, one cached encoder each, in accessor order.
    enum EncoderSlot {
        ENC_TxAnaBar,
        ENC_TxAnaNumeric,
        ENC_TxDateTime,
        ENC_TxDigText,
        ENC_TxJump,
        ENC_TxLibText,
        ENC_TxMultipleChoice,
        ENC_TxStaticChar,
        ENC_TxStaticString,
        ENC_TxText,
        ENC_KeyField,
        ENC_TextLibraryTable,
        ENC_TextLibraryText,
        ENC_Kind2,
        ENC_GrAlarmBanner,
        ENC_GrAnaBar,
        ENC_GrAnaFill,
        ENC_GrAnaNumeric,
        ENC_GrAnaSlide,
        ENC_GrAnaSMeter,
        ENC_GrAnaVU,
        ENC_GrArc,
        ENC_GrAscii,
        ENC_GrClockAnalog,
        ENC_GrClockDigital,
        ENC_GrDiagram,
        ENC_GrDigFill,
        ENC_GrDigSymbol,
        ENC_GrDigText,
        ENC_GrDynText,
        ENC_GrDynFontFreeSize,
        ENC_GrEllipse,
        ENC_GrJump,
        ENC_GrKeyBox,
        ENC_GrLibText,
        ENC_GrLine,
        ENC_GrMultipleChoice,
        ENC_GrMultiSymbol,
        ENC_GrNumericTable,
        ENC_GrOPC,
        ENC_GrPrimitive,
        ENC_GrRectangle,
        ENC_GrStaticSymbol,
        ENC_GrStaticText,
        ENC_GrTouchKey,
        ENC_GrSysMonitor,
        ENC_GrTrend,
        ENC_GrTCPIPCmdPrompt,
        ENC_TimeChannel,
        ENC_Key,
        ENC_Alarm,
        ENC_LED,
        ENC_Symbol,
        ENC_AlarmGroup,
        ENC_Password,
        ENC_DDX,
        ENC_Kkey,
        ENC_Logger,
        ENC_DigitalProperty,
        ENC_AnalogProperty,
        ENC_Event,
        ENC_FuncContainer,
        ENC_SizeFunc,
        ENC_MoveFunc,
        ENC_SetupMultiLanguage,
        ENC_MacroEventContainer,
        ENC_MacroKey,
        ENC_Setup,
        ENC_SetupAlarm,
        ENC_SetupCardXP128E,
        ENC_SetupCardXP64E,
        ENC_SetupCardMemory,
        ENC_SetupCardPBDP,
        ENC_SetupClock,
        ENC_SetupNoProt,
        ENC_SetupCountry,
        ENC_SetupDataBuffert,
        ENC_SetupDisk,
        ENC_SetupExpansionPorts,
        ENC_SetupIndex,
        ENC_Kind79,
        ENC_Kind80,
        ENC_SetupModem,
        ENC_SetupOnline,
        ENC_SetupPrinter,
        ENC_SetupSlave,
        ENC_SetupSystemSignals,
        ENC_SetupRecipeSignals,
        ENC_SetupTranspCfg,
        ENC_SetupUI,
        ENC_SetupNetService,
        ENC_SetupNetConnection,
        ENC_SetupNetAccount,
        ENC_NetPort,
        ENC_ZPPort,
        ENC_PLCPort,
        ENC_PTNPort,
        ENC_PortCfgRS232,
        ENC_PortCfgRS422,
        ENC_PortSel,
        ENC_Block,
        ENC_GraphicBlock,
        ENC_SystemBlock,
        ENC_TextBlock,
        ENC_COUNT
    };

    Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // ---- Identity and capabilities ----
    ~Terminal() override;
    virtual CString GetName() const;
    virtual CString GetModelName() const = 0;
    virtual int GetModelId() const = 0;
    CString GetDriverFamily() const override;
    virtual int SkipsDriverDownload() const;
    virtual int SupportsUpload() const;
    virtual int CanSetTerminalClock() const;
    virtual int CanStopDriverDownload() const;
    virtual int HasPortOption() const;
    virtual int InsertsKeyFieldByDefault() const;
    int IsDatatypeSupported(unsigned long mask) const override;
    int HasTouchScreen() override;

    // ---- Block numbers ----
    virtual int GetAlarmBlockNo() const;
    virtual int GetSystemBlockNo2() const;
    virtual int GetSystemBlockNo3() const;
    virtual int GetGraphicSystemBlockNo() const;
    virtual int GetSystemBlockNo5() const;
    virtual int GetSystemBlockNo6() const;
    virtual int GetSystemBlockNo7() const;
    virtual int GetFirstBlockNo() const;
    virtual int GetMinUserBlockNo() const;
    virtual int GetMaxUserBlockNo() const;
    virtual int IsUserBlockNo(int number) const;
    virtual int IsSystemBlockNo(int number) const;
    virtual int IsGraphicSystemBlockNo(int number) const;
    virtual int IsValidBlockNo(int number) const;
    virtual int AllowsBlockOption() const;
    // A new block on a graphic display starts as a text block. No built-in
    // model prefers that.
    virtual bool NewBlocksAreText() const { return false; }
    // The block of this number has print and print-completion signals.
    // Every built-in model gives them to all its blocks.
    virtual bool HasPrintSignals(int number) const
    {
        (void)number;
        return true;
    }

    // ---- Memory and record codes ----
    long GetMemorySize() const override = 0;
    virtual long GetReservedMemory() const;
    // The record code of an object / of a kind as its encoder answers it;
    // null when the model has no encoder for the kind.
    const char* GetObjectRecordCode(const DBase* object) override;
    virtual const char* GetKindRecordCode(int kind);
    // The object kind of a received two-letter record code; 0 when unknown.
    virtual int GetKindOfRecordCode(const char* code) = 0;
    // A new document object for a received record code; null for a null text
    // or an unknown code.
    virtual std::unique_ptr<DBase> CreateObjectForRecordCode(const char* code);

    // ---- Hardware ----
    virtual TDisplay* GetDisplay();
    virtual TLed* GetLeds();
    virtual TFKey* GetFunctionKeys();
    virtual TFKey* GetFunctionKeys2();
    virtual TKey* GetKeys();
    virtual TFKey* GetFunctionKeys3();
    virtual TIndexFunction* GetIndexFunction();
    virtual TTimeChFunction* GetTimeChannelFunction();
    virtual TerminalPainter* GetPainter();

    // ---- Validation ----
    virtual int ValidateColor(const DFColor& color);
    // The display's colour count minus 1; -1 without a display.
    int GetMaxColorIndex() override;
    int ValidateSecurityLevel(const DFSecurityLevel& level) override;
    // 0 when the frame type is 0 or 1, else kErrIllegalFrameType.
    virtual int ValidateFrameType(const DEnumerated& frame);
    // 0 when the font's cell is one the model has (CheckFontCell), else kErrIllegalFont.
    int ValidateFont(const DFFont& font) override;
    int ValidateFixedFont(const DFFixedFont& font) override;
    virtual int IsColor() const;
    // Searches the built-in symbols (GetBuiltInSymbol from index 0 on) for a
    // name, without regard to case where the model's symbol encoder says so;
    // 1 and the entry when found; 0 on a model without a symbol encoder.
    virtual int FindBuiltInSymbol(const char* name, TBuiltInSymbol& out);
    virtual int GetBuiltInSymbol(int index, TBuiltInSymbol& out);
    virtual int GetIORefSize() const;
    virtual int GetCoordinateSize() const;
    virtual int GetColorValueSize() const;
    virtual int GetFixedSizeA() const;
    virtual int GetFixedSizeB() const;
    virtual int GetFixedSizeC() const;
    virtual int GetObjectOverheadA() const;
    virtual int GetObjectOverheadB() const;
    // Where a function key's label is shown: 1 with the display area and the
    // placement (0 none, 1 left edge, 2 right edge, 4 top edge) when the key
    // exists.
    virtual int GetFunctionKeyLabelArea(int key, CRect& area, int& placement);

    // ---- Encoders (created on first request by the models) ----
    virtual TField* GetSecurityLevelField() { return ProvideSecurityLevelField(); }
    virtual TObject* GetTxAnaBarEncoder() { return ProvideEncoder(ENC_TxAnaBar); }
    virtual TObject* GetTxAnaNumericEncoder() { return ProvideEncoder(ENC_TxAnaNumeric); }
    virtual TObject* GetTxDateTimeEncoder() { return ProvideEncoder(ENC_TxDateTime); }
    virtual TObject* GetTxDigTextEncoder() { return ProvideEncoder(ENC_TxDigText); }
    virtual TObject* GetTxJumpEncoder() { return ProvideEncoder(ENC_TxJump); }
    virtual TObject* GetTxLibTextEncoder() { return ProvideEncoder(ENC_TxLibText); }
    virtual TObject* GetTxMultipleChoiceEncoder() { return ProvideEncoder(ENC_TxMultipleChoice); }
    virtual TObject* GetTxStaticCharEncoder() { return ProvideEncoder(ENC_TxStaticChar); }
    virtual TObject* GetTxStaticStringEncoder() { return ProvideEncoder(ENC_TxStaticString); }
    virtual TObject* GetTxTextEncoder() { return ProvideEncoder(ENC_TxText); }
    virtual TObject* GetKeyFieldEncoder() { return ProvideEncoder(ENC_KeyField); }
    virtual TObject* GetTextLibraryTableEncoder() { return ProvideEncoder(ENC_TextLibraryTable); }
    virtual TObject* GetTextLibraryTextEncoder() { return ProvideEncoder(ENC_TextLibraryText); }
    virtual TObject* GetKind2Encoder() { return ProvideEncoder(ENC_Kind2); }
    virtual TObject* GetGrAlarmBannerEncoder() { return ProvideEncoder(ENC_GrAlarmBanner); }
    virtual TObject* GetGrAnaBarEncoder() { return ProvideEncoder(ENC_GrAnaBar); }
    virtual TObject* GetGrAnaFillEncoder() { return ProvideEncoder(ENC_GrAnaFill); }
    virtual TObject* GetGrAnaNumericEncoder() { return ProvideEncoder(ENC_GrAnaNumeric); }
    virtual TObject* GetGrAnaSlideEncoder() { return ProvideEncoder(ENC_GrAnaSlide); }
    virtual TObject* GetGrAnaSMeterEncoder() { return ProvideEncoder(ENC_GrAnaSMeter); }
    virtual TObject* GetGrAnaVUEncoder() { return ProvideEncoder(ENC_GrAnaVU); }
    virtual TObject* GetGrArcEncoder() { return ProvideEncoder(ENC_GrArc); }
    virtual TObject* GetGrAsciiEncoder() { return ProvideEncoder(ENC_GrAscii); }
    virtual TObject* GetGrClockAnalogEncoder() { return ProvideEncoder(ENC_GrClockAnalog); }
    virtual TObject* GetGrClockDigitalEncoder() { return ProvideEncoder(ENC_GrClockDigital); }
    virtual TObject* GetGrDiagramEncoder() { return ProvideEncoder(ENC_GrDiagram); }
    virtual TObject* GetGrDigFillEncoder() { return ProvideEncoder(ENC_GrDigFill); }
    virtual TObject* GetGrDigSymbolEncoder() { return ProvideEncoder(ENC_GrDigSymbol); }
    virtual TObject* GetGrDigTextEncoder() { return ProvideEncoder(ENC_GrDigText); }
    virtual TObject* GetGrDynTextEncoder() { return ProvideEncoder(ENC_GrDynText); }
    virtual TObject* GetGrDynFontFreeSizeEncoder() { return ProvideEncoder(ENC_GrDynFontFreeSize); }
    virtual TObject* GetGrEllipseEncoder() { return ProvideEncoder(ENC_GrEllipse); }
    virtual TObject* GetGrJumpEncoder() { return ProvideEncoder(ENC_GrJump); }
    virtual TObject* GetGrKeyBoxEncoder() { return ProvideEncoder(ENC_GrKeyBox); }
    virtual TObject* GetGrLibTextEncoder() { return ProvideEncoder(ENC_GrLibText); }
    virtual TObject* GetGrLineEncoder() { return ProvideEncoder(ENC_GrLine); }
    virtual TObject* GetGrMultipleChoiceEncoder() { return ProvideEncoder(ENC_GrMultipleChoice); }
    virtual TObject* GetGrMultiSymbolEncoder() { return ProvideEncoder(ENC_GrMultiSymbol); }
    virtual TObject* GetGrNumericTableEncoder() { return ProvideEncoder(ENC_GrNumericTable); }
    virtual TObject* GetGrOPCEncoder() { return ProvideEncoder(ENC_GrOPC); }
    virtual TObject* GetGrPrimitiveEncoder() { return ProvideEncoder(ENC_GrPrimitive); }
    virtual TObject* GetGrRectangleEncoder() { return ProvideEncoder(ENC_GrRectangle); }
    virtual TObject* GetGrStaticSymbolEncoder() { return ProvideEncoder(ENC_GrStaticSymbol); }
    virtual TObject* GetGrStaticTextEncoder() { return ProvideEncoder(ENC_GrStaticText); }
    virtual TObject* GetGrTouchKeyEncoder() { return ProvideEncoder(ENC_GrTouchKey); }
    virtual TObject* GetGrSysMonitorEncoder() { return ProvideEncoder(ENC_GrSysMonitor); }
    virtual TObject* GetGrTrendEncoder() { return ProvideEncoder(ENC_GrTrend); }
    virtual TObject* GetGrTCPIPCmdPromptEncoder() { return ProvideEncoder(ENC_GrTCPIPCmdPrompt); }
    virtual TObject* GetTimeChannelEncoder() { return ProvideEncoder(ENC_TimeChannel); }
    virtual TObject* GetKeyEncoder() { return ProvideEncoder(ENC_Key); }
    virtual TObject* GetAlarmEncoder() { return ProvideEncoder(ENC_Alarm); }
    virtual TObject* GetLEDEncoder() { return ProvideEncoder(ENC_LED); }
    virtual TObject* GetSymbolEncoder() { return ProvideEncoder(ENC_Symbol); }
    virtual TObject* GetAlarmGroupEncoder() { return ProvideEncoder(ENC_AlarmGroup); }
    virtual TObject* GetPasswordEncoder() { return ProvideEncoder(ENC_Password); }
    virtual TObject* GetDDXEncoder() { return ProvideEncoder(ENC_DDX); }
    virtual TObject* GetKkeyEncoder() { return ProvideEncoder(ENC_Kkey); }
    virtual TObject* GetLoggerEncoder() { return ProvideEncoder(ENC_Logger); }
    virtual TObject* GetDigitalPropertyEncoder() { return ProvideEncoder(ENC_DigitalProperty); }
    virtual TObject* GetAnalogPropertyEncoder() { return ProvideEncoder(ENC_AnalogProperty); }
    virtual TObject* GetEventEncoder() { return ProvideEncoder(ENC_Event); }
    virtual TObject* GetFuncContainerEncoder() { return ProvideEncoder(ENC_FuncContainer); }
    virtual TObject* GetSizeFuncEncoder() { return ProvideEncoder(ENC_SizeFunc); }
    virtual TObject* GetMoveFuncEncoder() { return ProvideEncoder(ENC_MoveFunc); }
    virtual TObject* GetSetupMultiLanguageEncoder() { return ProvideEncoder(ENC_SetupMultiLanguage); }
    virtual TObject* GetMacroEventContainerEncoder() { return ProvideEncoder(ENC_MacroEventContainer); }
    virtual TObject* GetMacroKeyEncoder() { return ProvideEncoder(ENC_MacroKey); }
    virtual TObject* GetSetupEncoder() { return ProvideEncoder(ENC_Setup); }
    virtual TObject* GetSetupAlarmEncoder() { return ProvideEncoder(ENC_SetupAlarm); }
    virtual TObject* GetSetupCardXP128EEncoder() { return ProvideEncoder(ENC_SetupCardXP128E); }
    virtual TObject* GetSetupCardXP64EEncoder() { return ProvideEncoder(ENC_SetupCardXP64E); }
    virtual TObject* GetSetupCardMemoryEncoder() { return ProvideEncoder(ENC_SetupCardMemory); }
    virtual TObject* GetSetupCardPBDPEncoder() { return ProvideEncoder(ENC_SetupCardPBDP); }
    virtual TObject* GetSetupClockEncoder() { return ProvideEncoder(ENC_SetupClock); }
    virtual TObject* GetSetupNoProtEncoder() { return ProvideEncoder(ENC_SetupNoProt); }
    virtual TObject* GetSetupCountryEncoder() { return ProvideEncoder(ENC_SetupCountry); }
    virtual TObject* GetSetupDataBuffertEncoder() { return ProvideEncoder(ENC_SetupDataBuffert); }
    virtual TObject* GetSetupDiskEncoder() { return ProvideEncoder(ENC_SetupDisk); }
    virtual TObject* GetSetupExpansionPortsEncoder() { return ProvideEncoder(ENC_SetupExpansionPorts); }
    virtual TObject* GetSetupIndexEncoder() { return ProvideEncoder(ENC_SetupIndex); }
    virtual TObject* GetKind79Encoder() { return ProvideEncoder(ENC_Kind79); }
    virtual TObject* GetKind80Encoder() { return ProvideEncoder(ENC_Kind80); }
    virtual TObject* GetSetupModemEncoder() { return ProvideEncoder(ENC_SetupModem); }
    virtual TObject* GetSetupOnlineEncoder() { return ProvideEncoder(ENC_SetupOnline); }
    virtual TObject* GetSetupPrinterEncoder() { return ProvideEncoder(ENC_SetupPrinter); }
    virtual TObject* GetSetupSlaveEncoder() { return ProvideEncoder(ENC_SetupSlave); }
    virtual TObject* GetSetupSystemSignalsEncoder() { return ProvideEncoder(ENC_SetupSystemSignals); }
    virtual TObject* GetSetupRecipeSignalsEncoder() { return ProvideEncoder(ENC_SetupRecipeSignals); }
    virtual TObject* GetSetupTranspCfgEncoder() { return ProvideEncoder(ENC_SetupTranspCfg); }
    virtual TObject* GetSetupUIEncoder() { return ProvideEncoder(ENC_SetupUI); }
    virtual TObject* GetSetupNetServiceEncoder() { return ProvideEncoder(ENC_SetupNetService); }
    virtual TObject* GetSetupNetConnectionEncoder() { return ProvideEncoder(ENC_SetupNetConnection); }
    virtual TObject* GetSetupNetAccountEncoder() { return ProvideEncoder(ENC_SetupNetAccount); }
    virtual TObject* GetNetPortEncoder() { return ProvideEncoder(ENC_NetPort); }
    virtual TObject* GetZPPortEncoder() { return ProvideEncoder(ENC_ZPPort); }
    virtual TObject* GetPLCPortEncoder() { return ProvideEncoder(ENC_PLCPort); }
    virtual TObject* GetPTNPortEncoder() { return ProvideEncoder(ENC_PTNPort); }
    virtual TObject* GetPortCfgRS232Encoder() { return ProvideEncoder(ENC_PortCfgRS232); }
    virtual TObject* GetPortCfgRS422Encoder() { return ProvideEncoder(ENC_PortCfgRS422); }
    virtual TObject* GetPortSelEncoder() { return ProvideEncoder(ENC_PortSel); }
    virtual TObject* GetBlockEncoder() { return ProvideEncoder(ENC_Block); }
    virtual TObject* GetGraphicBlockEncoder() { return ProvideEncoder(ENC_GraphicBlock); }
    virtual TObject* GetSystemBlockEncoder() { return ProvideEncoder(ENC_SystemBlock); }
    virtual TObject* GetTextBlockEncoder() { return ProvideEncoder(ENC_TextBlock); }

    // ---- I/O, colours and system blocks ----
    virtual void SetIOType(DIOValue& io, int typeCode) = 0;
    virtual int GetIOType(const DIOValue& io) = 0;
    virtual int GetFontCode(const DFFont& font);
    virtual int GetFixedFontCode(const DFFixedFont& font);
    virtual int GetFontSizeText(int code, CString& text);
    virtual int GetFixedFontSizeText(int code, CString& text);
    virtual void SelectCodePage(int codePage);
    virtual void OnTerminalInstalled();
    virtual int FillAlarmBlockDefaults(DBlock* block);
    virtual int FillGraphicSystemBlockDefaults(DBlock* block);
    virtual int FillTextSystemBlockDefaults(DBlock* block);
    virtual int SupportsExtendedTransfer() const;
    virtual double GetScale() const;
    virtual int AutoSwitchByDefault() const;
    virtual int ForcesAutoSwitch() const;
    virtual int OffersAutoSwitch() const;
    virtual int GetDefaultColor1() const;
    virtual int GetDefaultColor2() const;
    virtual int GetDefaultColor3() const;
    virtual int GetDefaultColor4() const;
    virtual int GetDefaultColor5() const;
    virtual int GetDefaultColor6() const;
    virtual int GetDefaultColor7() const;
    virtual int GetDefaultColor8() const;
    virtual int GetDefaultColor9() const;
    virtual int GetDefaultColor10() const;
    virtual int GetDefaultColor11() const;
    virtual int GetDefaultColor12() const;
    virtual int SupportsPartialSend() const;
    virtual int SupportsSpeedSwitch() const;
    virtual int MapBackgroundColor(int index) const;
    virtual int MapForegroundColor(int index) const;

    // ---- Transfer and version ----
    // Sends the program's identity (a message of type 5 with the program
    // text, then the product text); 1 only when the terminal acknowledged it.
    virtual int SendProgramIdentity(TransferMessage* message, const char* productText, const char* programText);
    // A new message of the model's protocol variant.
    virtual std::unique_ptr<TransferMessage> CreateTransferMessage();
    virtual int ChecksConnectedTerminal() const;
    // 0 when the connected terminal's version text names this model's
    // version, 1 when it names newer firmware of the same model, -1 else.
    virtual int CompareVersion(const char* text);
    virtual int SendsEmptyDiskFields() const;
    virtual int SendsBlockTypeAndCount() const;
    virtual CString GetVersionText() const;
    virtual int GetDefaultDriver(CString& file, CString& title, CString& family) const;
    virtual int AcceptsStoredDriver(const DriverSelection& selection) const;
    int SupportsDriverDownload() const override;
    // The ranges of the two driver interfaces that a loadable driver must
    // meet on this terminal: 1 to 1 for both unless a model says more.
    virtual void GetDriverInterfaceVersions(uint16_t& min1, uint16_t& max1, uint16_t& min2, uint16_t& max2) const;
    // Whether the terminal takes a driver for each of its two controllers:
    // the models that have the second controller's slot.
    int TakesTwoLoadableDrivers() const { return Is600Generation(); }
    // How a downloaded driver image travels: 0 binary address frames, 1 text
    // lines; any other value sends nothing of the image.
    virtual int GetDriverImageFormat() const;
    // Whether the terminal answers the end-of-transmission frame.
    virtual int AnswersEndFrame() const;
    // Whether a partial send erases the terminal's alarms and symbols first.
    virtual int WantsEraseCommands() const;
    // Whether the alarms travel inside their groups (no alarm list of their
    // own) and banners take their group's text.
    virtual int KeepsAlarmsWithGroups() const;
    // Whether switching to transfer mode needs the break wake-up sequence.
    virtual int NeedsWakeUp() const;
    virtual int GetDefaultPortFlags(unsigned short& a, unsigned short& b, unsigned short& c, unsigned short& d) const;
    virtual int GetPortFunctionFlags(int function, int portKind);
    virtual int GetPortFunctionModes(int function, int* modes, int capacity);
    virtual int IsPortKindAvailable(int portKind);
    virtual int GetDefaultBaudRate() const;
    virtual int UsesOwnIOForm() const;
    int IsTalvenEdition() const override;
    int IsQuooEdition() const override;
    int IsKpvEdition() const override;
    int IsLxEdition() const override;
    int IsRwEdition() const override;
    int IsLsEdition() const override;
    int HasNoRestriction() const override;

    // ---- Fonts ----
    virtual CTextFont* GetSystemFont(int screenSize, int unused, int charset);
    virtual int HasSystemFont(int key);
    virtual CFont* GetFixedFont(int charset);
    virtual int GetMinExpansionKeys() const;
    virtual int GetMaxBlocks() const;
    // The most dynamic objects one block may hold; 0 = no limit (a model
    // limits its blocks by size only, through its block encoders).
    virtual int GetMaxObjectsPerBlock() const;
    virtual int CanEditSystemBlock(int number) const;
    virtual int DrawsStaticObjectsFirst() const;
    virtual int Is600Generation() const;
    virtual int HasBuiltInDriverSlot() const;
    virtual int SupportsModemTransfer() const;
    int SupportsResizableFonts() const override;
    virtual int SupportsResizableSymbols() const;
    virtual int SupportsDynamicBitmaps() const;
    virtual int IsPortrait() const;
    virtual int SendsDisplayOrientation() const;
    virtual int HasExtraSetupField() const;
    virtual int HasObjectMemorySizes() const;
    virtual int IsKind1(int value) const;
    // Kind 1 "Expansion slots", 2 "Slot 1", 3 and 4 the edition's name of the
    // Ethernet card; any other kind the empty text.
    virtual void GetExpansionSlotText(CString& text, int kind) const;

    // ---- Non-virtual ----
    // The base frame-type rule: 0 for frame type 0 or 1, else kErrIllegalFrameType.
    static int CheckFrameTypeValue(int frameType);
    // The base font rule: 0 for the cells 5x5, 8x8, 8x16, 16x8, 16x16 and
    // 32x32, else kErrIllegalFont.
    static int CheckFontCell(int cellWidth, int cellHeight);
    // The encoder for an object kind code; null for a kind without one.
    TObject* GetEncoder(int kind);
    DocEncoder* GetObjectEncoder(int kind) override;
    int IsObjectKindUnjudged(int kind) override;
    // Whether the display takes object colours from the colour scheme.
    int UsesSchemeColors() override;
    int SupportsSecurityLevels() override { return GetSecurityLevelField() ? 1 : 0; }
    // The cached encoder of a slot (null before the model has created it).
    TObject* GetCachedEncoder(EncoderSlot slot) const { return m_encoders[slot].get(); }
    // Whether the family last asked for is one whose class the model's table
    // names but no factory makes. None of the program's models names such a
    // class (ModelEncoders tests it); the tests' stand-in models do. Settings
    // only such an encoder could judge are kept as they were read.
    int WasLastEncoderMissing() const { return m_lastEncoderMissing ? 1 : 0; }

    // ---- Ports (the port selection's functions and kinds) ----
    // Whether the terminal has a port of the kind: never kind 0, always
    // "None" (1), the two connectors when the model has them, a card port
    // kind only when a card of the current project's expansion slots has a
    // port of that kind.
    int IsPortKindPresent(int portKind);
    // The first present kind from 2 to 14 that the model binds the function
    // to (flag 0x200); 0 when the function is bound to none.
    int FindPortKindForFunction(int function);
    // What the current project's controller drivers allow: whether the
    // function may run on a port of the kind. Only the controllers, the
    // transparent mode and the modem depend on the drivers.
    int IsFunctionValidOnPortKind(int function, int portKind);

protected:
    // The model's encoder classes; the base names none. A model class that
    // changes an encoder family answers its own table, built on its base
    // class's table.
    virtual const EncoderTable& GetEncoderTable() const;
    // The encoder of a family: the cached one, else the one of the class that
    // the model's table names, created with this terminal as owner and kept.
    // A class that no factory makes leaves the family without an encoder.
    // Asked for every object and text a load reads, so the answer already
    // known (an encoder, or a family the table leaves empty) comes inline.
    TObject* ProvideEncoder(EncoderSlot slot)
    {
        if (slot >= 0 && slot < ENC_COUNT && (m_encoders[slot] || m_tableNamesNone[size_t(slot)])) {
            m_lastEncoderMissing = false;
            return m_encoders[slot].get();
        }
        return provideEncoderFromTable(slot);
    }
    TField* ProvideSecurityLevelField();
    // Creates the encoder of the named class the first time, then keeps it.
    TObject* CreateEncoderOnce(EncoderSlot slot, const char* className);
    // The model's descriptors, created by its accessors.
    template <class T, class... Args>
    T* CreateOnce(std::unique_ptr<T>& member, Args... args)
    {
        if (!member)
            member = std::make_unique<T>(args...);
        return member.get();
    }
    // The version comparison with the given parse and prefix forms.
    int CompareVersionWith(const char* text, const char* parseForm, const char* prefixForm);
    // The key set, created once as a function-key set (or its variant).
    template <class Keys = TFKey>
    TKey* CreateKeysOnce(int first, int count, int firstCode, int option)
    {
        if (!m_pKeys)
            m_pKeys = std::make_unique<Keys>(first, count, firstCode, option);
        return m_pKeys.get();
    }
    // The display, created once; a second text-block size other than 0 x 0
    // is declared right after.
    TDisplay* CreateDisplayOnce(int type, int columns, int rows, int fourthValue, int width, int height, int colorCount,
                                int greyPalette, int secondFlag, int altColumns = 0, int altRows = 0);
    // The shared front-panel painter of that name, taken once.
    TerminalPainter* AcquirePainterOnce(const char* name, TerminalPainterFactory factory);
    // ProvideEncoder's first request of a family.
    TObject* provideEncoderFromTable(EncoderSlot slot);
    // A terminal whose table changes after it was asked (a test's stand-in
    // model) says so: the families it left empty are asked again.
    void EncoderTableChanged() { m_tableNamesNone.reset(); }

    // The painter is the cache's, shared by the terminals of a model.
    TerminalPainter* m_pPainter = nullptr;
    // The slots the model's table leaves empty, once asked for.
    std::bitset<ENC_COUNT> m_tableNamesNone;
    bool m_lastEncoderMissing = false;

    // What the model owns. Members go in the reverse of their declaration:
    // the display and the key and LED descriptors go first, the encoders
    // last.
    std::unique_ptr<TObject> m_encoders[ENC_COUNT];
    std::unique_ptr<TField> m_pSecurityLevelField;
    std::unique_ptr<TTimeChFunction> m_pTimeChannelFunction;
    std::unique_ptr<TIndexFunction> m_pIndexFunction;
    std::unique_ptr<TFKey> m_pFunctionKeys3;
    std::unique_ptr<TKey> m_pKeys;
    std::unique_ptr<TFKey> m_pFunctionKeys2;
    std::unique_ptr<TFKey> m_pFunctionKeys;
    std::unique_ptr<TLed> m_pLeds;
    std::unique_ptr<TDisplay> m_pDisplay;
};
