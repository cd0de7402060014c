#pragma once
// The K700 line, firmware 1.x: the root of the K-series (graphic colour
// terminals with two-letter record codes, colour and security-level checks,
// built-in symbols and function keys beside the display), its firmware
// successors 1.10, 1.20, 1.20z and 1.21p, and the K710 1.x models. Every
// later K-series model derives from these.

#include "terminals/ModelRules.h"
#include "terminals/VoxModels.h"

class VOXK700_100 : public VOX90_110 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    VOXK700_100() = default;
    ~VOXK700_100() override = default;

    int GetModelId() const override { return 27; }
    CString GetModelName() const override { return "K700"; }
    CString GetVersionText() const override { return "K700 V1.00"; }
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

    // kErrAccepted on a model without colours; else 0 below the colour count, kErrIllegalColor
    // from there on.
    int ValidateColor(const DFColor& color) override;
    int IsColor() const override { return 1; }
    // 0 for levels 0 to 8, else kErrIllegalSecurityLevel.
    int ValidateSecurityLevel(const DFSecurityLevel& level) override;
    // 0 for frame types 0, 1 and 2, else kErrIllegalFrameType.
    int ValidateFrameType(const DEnumerated& frame) override;
    // 0 for the cells 5x5, 6x8, 8x8, 8x16, 16x8, 16x16 and 32x32, else kErrIllegalFont.
    int ValidateFont(const DFFont& font) override;
    int ValidateFixedFont(const DFFixedFont& font) override;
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

    // The text terminals' rule without the network.
    int GetPortFunctionFlags(int function, int portKind) override;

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

protected:
    // The positions per side of the key box beside the display (the key
    // box encoder's maximum positions).
    virtual int GetKeyBoxPositionsPerSide() const { return 4; }
    // The model's own emblem, the last entry of its symbol table.
    virtual BuiltInSymbolEntry GetEmblemSymbol() const;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_110 : public VOXK700_100 {
public:
    VOXK700_110() = default;
    ~VOXK700_110() override = default;

    int GetModelId() const override { return 28; }
    CString GetVersionText() const override { return "K700 V1.10"; }

    // Adds "OP" (OPC command button) and "ST" (static string).
    int GetKindOfRecordCode(const char* code) override;
    TFKey* GetFunctionKeys3() override;
    // The connectors, the serial card's RS422 port and the field-bus card;
    // the controller may be bound to the field-bus card, the network runs
    // on None or the serial card.
    int IsPortKindAvailable(int portKind) override;
    int GetPortFunctionFlags(int function, int portKind) override;

    int OffersAutoSwitch() const override { return 1; }
    int SupportsPartialSend() const override { return 1; }
    int SupportsSpeedSwitch() const override { return 1; }
    int GetDefaultColor1() const override { return 7; }
    int GetDefaultColor2() const override { return 0; }
    int GetDefaultColor5() const override { return 8; }
    int GetDefaultColor9() const override { return 3; }
    int GetDefaultColor11() const override { return 4; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_120 : public VOXK700_110 {
public:
    VOXK700_120() = default;
    ~VOXK700_120() override = default;

    int GetModelId() const override { return 29; }
    CString GetVersionText() const override { return "K700 V1.20"; }

    int GetIORefSize() const override { return 6; }
    // The VOX50 rule, a PROFIBUS selection of legacy model 1 to 19, or
    // legacy model 36 or 37.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_120z : public VOXK700_120 {
public:
    VOXK700_120z() = default;
    ~VOXK700_120z() override = default;

    int GetModelId() const override { return 30; }
    CString GetVersionText() const override { return "K700 V1.20z"; }

    // Adds "DL" (library text) and "XT" (text library text).
    int GetKindOfRecordCode(const char* code) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_121p : public VOXK700_120z {
public:
    VOXK700_121p() = default;
    ~VOXK700_121p() override = default;

    int GetModelId() const override { return 86; }
    CString GetVersionText() const override { return "K700 V1.21p"; }

    // Legacy model 39 only.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

protected:
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_110 : public VOXK700_110 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    VOXK710_110() = default;
    ~VOXK710_110() override = default;

    int GetModelId() const override { return 33; }
    CString GetModelName() const override { return "K710"; }
    CString GetVersionText() const override { return "K710 V1.10"; }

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

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_120 : public VOXK710_110 {
public:
    VOXK710_120() = default;
    ~VOXK710_120() override = default;

    int GetModelId() const override { return 34; }
    CString GetVersionText() const override { return "K710 V1.20"; }

    // The VOX50 rule, or legacy model 36 or 37.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};
