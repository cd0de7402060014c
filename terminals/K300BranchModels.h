#pragma once
// The K300 branch of the K-series: the monochrome K300 and K600 with their
// generations, the text terminal K200, the TALVEN 20 and 30 generations that
// lie between the K200 and K300 generations, the small text terminals K100,
// K150 and K150ET, and the K50.

#include "terminals/GenerationLayers.h"
#include "terminals/K700Models.h"
#include "terminals/PortRules.h"
#include "terminals/TerminalRegistry.h"

// The TALVEN generations between the first K-series generations and 4.00 of
// the K200 and the K300: the demonstration driver, every stored driver
// accepted and downloaded with the project, addresses in the system's own
// form, the TALVEN edition. Their model name is their registry name.
template <class Base>
class TalvenGeneration : public Base {
public:
    CString GetModelName() const override { return TerminalRegistry::GetNameById(this->GetModelId()); }
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override
    {
        file = "DRVAM";
        title = "DEMO";
        family = "DEMO";
        return 1;
    }
    int AcceptsStoredDriver(const DriverSelection&) const override { return 1; }
    int SupportsDriverDownload() const override { return 1; }
    int UsesOwnIOForm() const override { return 1; }
    int IsTalvenEdition() const override { return 1; }
    int AutoSwitchByDefault() const override { return 1; }
    int GetDefaultBaudRate() const override { return 9600; }
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::TalvenFlags(*this, function, portKind);
    }
};

// ---- K300 ----

class VOXK300_100 : public VOXK700_120 {
public:
    int GetModelId() const override { return 16; }
    CString GetModelName() const override { return "K300"; }
    CString GetVersionText() const override { return "K300 V1.00"; }
    long GetMemorySize() const override { return 128000; }
    int AllowsBlockOption() const override { return 1; }
    // Adds "DL" (library text) and "XT" (text library text).
    int GetKindOfRecordCode(const char* code) override;

    // 240 x 64 pixels, two colours, text blocks of 40 x 8 or 20 x 4.
    TDisplay* GetDisplay() override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TKey* GetKeys() override;
    TerminalPainter* GetPainter() override;
    // Keys 1 to 8; keys 2 to 7 are labelled on the top edge, a sixth of the
    // display width each.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;

    int IsColor() const override { return 0; }
    int ValidateFrameType(const DEnumerated& frame) override;
    // The cells of font table A (with 12x16).
    int ValidateFont(const DFFont& font) override;
    int GetFontCode(const DFFont& font) override;
    int GetFontSizeText(int code, CString& text) override;
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    int MapBackgroundColor(int index) const override { return Terminal::MapBackgroundColor(index); }
    int MapForegroundColor(int index) const override { return Terminal::MapForegroundColor(index); }
    int GetDefaultColor1() const override { return 15; }
    int GetDefaultColor2() const override { return 0; }
    int GetDefaultColor3() const override { return 0; }
    int GetDefaultColor4() const override { return 0; }
    int GetDefaultColor5() const override { return 0; }
    int GetDefaultColor6() const override { return 0; }
    int GetDefaultColor7() const override { return 0; }
    int GetDefaultColor8() const override { return 0; }
    int GetDefaultColor9() const override { return 0; }
    int GetDefaultColor10() const override { return 0; }
    int GetDefaultColor11() const override { return 0; }
    int GetDefaultColor12() const override { return 0; }

    std::unique_ptr<TransferMessage> CreateTransferMessage() override;
    // The K700 1.20 rule, or legacy model 38.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;
    // The 8 x 6 fonts of the K300; doubled when the screen size is the
    // second text-block size of the current terminal.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    // The alarm list with its key field labels and keys; no objects.
    int FillAlarmBlockDefaults(DBlock* block) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK300_110 : public VOXK300_100 {
public:
    int GetModelId() const override { return 17; }
    CString GetVersionText() const override { return "K300 V1.10"; }
    // Plus a memory card in slot 1 used as memory expansion.
    long GetMemorySize() const override;
    // The K300 1.00 rule, or legacy model 25, 35 or 36.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;
    // The K300 1.00 alarm block with the alarm info key.
    int FillAlarmBlockDefaults(DBlock* block) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

// The TALVEN 30 generation between the K300 1.10 and 4.00.
class TALVEN30_100 : public TalvenGeneration<VOXK300_110> {
public:
    int GetModelId() const override { return 91; }
    CString GetVersionText() const override { return "TALVEN 30 V1.00"; }
    int AllowsBlockOption() const override { return 0; }
    TerminalPainter* GetPainter() override;
    // The connectors and the field-bus card.
    int IsPortKindAvailable(int portKind) override;
    int FillAlarmBlockDefaults(DBlock* block) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK300_400 : public TALVEN30_100 {
public:
    int GetModelId() const override { return 18; }
    CString GetModelName() const override { return "K300"; }
    CString GetVersionText() const override { return "K300 V4.00"; }
    // 409600 bytes, plus a memory card in slot 1 used as memory expansion.
    long GetMemorySize() const override;
    long GetReservedMemory() const override { return 27648; }
    // Adds "CP" (TCP/IP command prompt), any letter case.
    int GetKindOfRecordCode(const char* code) override;
    TerminalPainter* GetPainter() override;
    int GetIORefSize() const override { return 18; }
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override;
    int GetDefaultBaudRate() const override { return 2400; }
    int IsTalvenEdition() const override { return 0; }
    int IsPortKindAvailable(int portKind) override { return PortRules::IsK700LinePortKind(portKind); }
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::Generation400Flags(*this, function, portKind);
    }
    // The K300 1.10 alarm block again (not the TALVEN 30's).
    int FillAlarmBlockDefaults(DBlock* block) override { return VOXK300_110::FillAlarmBlockDefaults(block); }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK300_500 : public ModelVersion<Generation500<VOXK300_400, K300Line>, 43, "K300 V5.00"> {};

// The trend and alarm-banner encoders follow two program settings, read at
// their first request.
class VOXK300_510 : public VOXK300_500 {
public:
    int GetModelId() const override { return 50; }
    CString GetVersionText() const override { return "K300 V5.10"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK300_600 : public ModelVersion<Generation600<VOXK300_510, K300Line>, 54, "K300 V6.00"> {};

class VOXK300_610 : public ModelVersion<Generation610<VOXK300_600, K300Line>, 62, "K300 V6.10"> {};

// ---- K600 ----

class VOXK600_400 : public VOXK300_400 {
public:
    int GetModelId() const override { return 21; }
    CString GetModelName() const override { return "K600"; }
    CString GetVersionText() const override { return "K600 V4.00"; }
    // Adds "NT" (numeric table), any letter case.
    int GetKindOfRecordCode(const char* code) override;
    // 240 x 128 pixels, two colours, text blocks of 40 x 16 or 20 x 8.
    TDisplay* GetDisplay() override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TKey* GetKeys() override;
    TerminalPainter* GetPainter() override;
    // Keys 1 to 8 beside the display (as many per side as the key box has
    // positions), keys 10 to 15 on the top edge.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    int GetDefaultColor1() const override { return 1; }
    int GetMinExpansionKeys() const override { return 0; }
    // Its keys 10 to 15 on the top edge serve the alarm list.
    int FillAlarmBlockDefaults(DBlock* block) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK600_500 : public Generation500<VOXK600_400, K300Line> {
public:
    int GetModelId() const override { return 44; }
    CString GetVersionText() const override { return "K600 V5.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK600_600 : public Generation600<VOXK600_500, K300Line> {
public:
    int GetModelId() const override { return 55; }
    CString GetVersionText() const override { return "K600 V6.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK600T_600 : public VOXK600_600 {
public:
    int GetModelId() const override { return 22; }
    CString GetVersionText() const override { return "K600T V6.00"; }
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TerminalPainter* GetPainter() override;
    int GetMinExpansionKeys() const override { return 24; }
};

class VOXK600T_610 : public ModelVersion<Generation610<VOXK600T_600, K300Line>, 64, "K600T V6.10"> {};

class VOXK600_610 : public ModelVersion<Generation610<VOXK600_600, K300Line>, 63, "K600 V6.10"> {};

// ---- K200 ----

// A text terminal of 20 x 4 characters: no graphic objects.
class VOXK200_100 : public VOXK300_100 {
public:
    int GetModelId() const override { return 14; }
    CString GetModelName() const override { return "K200"; }
    CString GetVersionText() const override { return "K200 V1.00"; }
    // 65536 bytes; 131072 on a model named "K200" when the program setting
    // "General"/"K200M" reads exactly "Yes" (read once per run).
    long GetMemorySize() const override;
    long GetReservedMemory() const override { return 10240; }
    // 990 and 991.
    int IsSystemBlockNo(int number) const override;
    int IsGraphicSystemBlockNo(int) const override { return 0; }
    // The K300 rule except legacy model 37, or legacy model 25 or 35.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;
    // The two connectors; the text terminals' rule with the tools
    // connection.
    int IsPortKindAvailable(int portKind) override;
    int GetPortFunctionFlags(int function, int portKind) override;
    int FillTextSystemBlockDefaults(DBlock* block) override;

    TDisplay* GetDisplay() override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TKey* GetKeys() override;
    TerminalPainter* GetPainter() override;
    // Keys 1 to 5; keys 2 to 4 are labelled on the top edge, a sixth of the
    // display width each.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    // The base fonts, with the K200's own Katakana and Hebrew fonts.
    CFont* GetFixedFont(int charset) override;
    int SendsEmptyDiskFields() const override { return 0; }
    int SendsBlockTypeAndCount() const override { return 0; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

// The TALVEN 20 generation between the K200 1.00 and 4.00.
class TALVEN20_100 : public TalvenGeneration<VOXK200_100> {
public:
    int GetModelId() const override { return 89; }
    CString GetVersionText() const override { return "TALVEN 20 V1.00"; }
    TerminalPainter* GetPainter() override;
    int FillTextSystemBlockDefaults(DBlock* block) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK200_400 : public TALVEN20_100 {
public:
    int GetModelId() const override { return 15; }
    CString GetModelName() const override { return "K200"; }
    CString GetVersionText() const override { return "K200 V4.00"; }
    TerminalPainter* GetPainter() override;
    int GetIORefSize() const override { return 18; }
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override;
    int GetDefaultBaudRate() const override { return 2400; }
    int IsTalvenEdition() const override { return 0; }
    // Adds the modem.
    int GetPortFunctionFlags(int function, int portKind) override;
    // The K200 1.00 alarm block (not the TALVEN 20's).
    int FillTextSystemBlockDefaults(DBlock* block) override { return VOXK200_100::FillTextSystemBlockDefaults(block); }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK200_600 : public SmallGeneration600<VOXK200_400> {
public:
    int GetModelId() const override { return 53; }
    CString GetVersionText() const override { return "K200 V6.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK200_620 : public VOXK200_600 {
public:
    int GetModelId() const override { return 75; }
    CString GetVersionText() const override { return "K200 V6.20"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

// ---- K100, K150, K150ET ----

// Two text lines of 20 characters, four function keys, no LEDs. Alarms only
// while the program setting "General"/"K100 Support Alarm" reads exactly
// "YES" (read on every call).
class VOXK100_400 : public VOXK200_400 {
public:
    int GetModelId() const override { return 10; }
    CString GetModelName() const override { return "K100"; }
    CString GetVersionText() const override { return "K100 V4.00"; }
    int InsertsKeyFieldByDefault() const override { return 0; }
    // 990 (while alarms are on) and 991.
    int IsSystemBlockNo(int number) const override;
    TDisplay* GetDisplay() override;
    TLed* GetLeds() override { return nullptr; }
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TKey* GetKeys() override;
    TerminalPainter* GetPainter() override;
    // Keys 1 to 4; keys 2 and 3 are labelled on the top edge, a fifth of the
    // display width each.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    TObject* GetAlarmEncoder() override;
    TObject* GetSetupAlarmEncoder() override;
    // One font for every character set.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    CFont* GetFixedFont(int charset) override;
    int GetMaxBlocks() const override { return 150; }
    int HasExtraSetupField() const override { return 1; }
    // The two-line alarm block; its keys from key 2 on.
    int FillTextSystemBlockDefaults(DBlock* block) override;

protected:
    // Whether the model has alarms now.
    virtual bool HasAlarms() const;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK100_600 : public ModelVersion<SmallGeneration600<VOXK100_400>, 51, "K100 V6.00"> {};

// Six function keys; alarms always.
class VOXK150_400 : public VOXK100_400 {
public:
    int GetModelId() const override { return 11; }
    CString GetModelName() const override { return "K150"; }
    CString GetVersionText() const override { return "K150 V4.00"; }
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TKey* GetKeys() override;
    TerminalPainter* GetPainter() override;
    // Keys 1 to 6; keys 2 to 5 are labelled on the top edge, a fifth of the
    // display width each.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    // The two-line alarm block; its keys from key 3 on.
    int FillTextSystemBlockDefaults(DBlock* block) override;

protected:
    bool HasAlarms() const override { return true; }
    const EncoderTable& GetEncoderTable() const override;
};

// The K150 with a built-in Ethernet port.
class VOXK150ET_410 : public VOXK150_400 {
public:
    int GetModelId() const override { return 13; }
    CString GetModelName() const override { return "K150ET"; }
    CString GetVersionText() const override { return "K150 ET V4.10"; }
    int HasPortOption() const override { return 1; }
    TKey* GetKeys() override;
    // Slot 1 "Port 3", slot 2 "Built in", slot 3 "Ethernet"; other slots as
    // the base.
    void GetExpansionSlotText(CString& text, int kind) const override;
    // The connectors and the built-in Ethernet port.
    int IsPortKindAvailable(int portKind) override;
    int GetPortFunctionFlags(int function, int portKind) override
    {
        return PortRules::K150ETFlags(*this, function, portKind);
    }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK150ET_600 : public ModelVersion<SmallGeneration600<VOXK150ET_410>, 52, "K150 ET V6.00"> {};

// Alarms only while "General"/"K150 Support Alarm" reads exactly "YES".
class VOXK150_600 : public SmallGeneration600<VOXK150_400> {
public:
    int GetModelId() const override { return 12; }
    CString GetVersionText() const override { return "K150 V6.00"; }

protected:
    bool HasAlarms() const override;
};

// ---- K50 ----

// A text terminal with a fixed controller connection: no downloaded driver,
// no system blocks and a reduced object set.
class VOXK50_100 : public VOXK100_400 {
public:
    int GetModelId() const override { return 9; }
    CString GetModelName() const override { return "K50"; }
    CString GetVersionText() const override { return "K50 V1.00"; }
    CString GetDriverFamily() const override { return "K50 v1.0"; }
    int SkipsDriverDownload() const override { return 1; }
    int SupportsUpload() const override { return 0; }
    int CanSetTerminalClock() const override { return 0; }
    int CanStopDriverDownload() const override { return 0; }
    int SupportsPartialSend() const override { return 0; }
    int SupportsSpeedSwitch() const override { return 1; }
    int GetDefaultBaudRate() const override { return 9600; }
    std::unique_ptr<TransferMessage> CreateTransferMessage() override;
    // The version forms of the main edition, whatever the edition.
    int CompareVersion(const char* text) override;
    long GetMemorySize() const override { return 16384; }
    long GetReservedMemory() const override { return 512; }
    int GetMaxBlocks() const override { return 50; }
    int GetMaxUserBlockNo() const override { return 49; }
    int IsSystemBlockNo(int) const override { return 0; }
    // Only the data-type masks 1, 2, 4, 8, 16 and 64.
    int IsDatatypeSupported(unsigned long mask) const override
    {
        return mask == 1 || mask == 2 || mask == 4 || mask == 8 || mask == 16 || mask == 64;
    }
    int SupportsExtendedTransfer() const override { return 0; }
    int OffersAutoSwitch() const override { return 1; }
    int HasObjectMemorySizes() const override { return 0; }
    int FillTextSystemBlockDefaults(DBlock*) override { return 0; }
    // Every function may use None and the connectors; the controller is of
    // class 5, the others carry no further bits.
    int GetPortFunctionFlags(int function, int portKind) override;
    TDisplay* GetDisplay() override;
    TIndexFunction* GetIndexFunction() override { return nullptr; }
    TerminalPainter* GetPainter() override;
    // The K200's fonts.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;

    // Text objects only when the program setting "General"/"K50 Support
    // ASCII" reads exactly "YES" (read on every call).
    TObject* GetTxTextEncoder() override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};
