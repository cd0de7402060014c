#pragma once
// The text terminals VOX50 (firmware 2.x and 3.x), VOX10, VOX12 and the
// graphic VOX90 (1.00 and 1.10). VOX50_230 is the root of the model chain:
// every later model inherits its encoders, record codes and I/O type codes
// unless it overrides them.

#include "terminals/Terminal.h"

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

    // The two connectors; the text terminals' port rule; printer,
    // no-protocol mode, transparent mode (and the tools connection where
    // the model has it) share one port.
    int IsPortKindAvailable(int portKind) override;
    int GetPortFunctionFlags(int function, int portKind) override;
    int GetPortFunctionModes(int function, int* modes, int capacity) override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TFKey* GetFunctionKeys3() override;
    TTimeChFunction* GetTimeChannelFunction() override;

    // The 8 x 6 VOX50 fonts: Cyrillic and Central European sets (7 to 10)
    // and the international one.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    CFont* GetFixedFont(int charset) override;

protected:
    // The data-type rule shared by the text terminals and the K-series.
    static int DatatypeCode(unsigned long mask);
    static int DatatypeOfCode(int code);

    const EncoderTable& GetEncoderTable() const override;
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
    // Only the RS422 connector, and only the controller on it.
    int IsPortKindAvailable(int portKind) override { return portKind == 3; }
    int GetPortFunctionFlags(int function, int portKind) override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys3() override;

    // The 8 x 6 VOX10 fonts; the fixed font as the base rule, except that
    // the Greek set (no font of its own) gets the 850 font.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    CFont* GetFixedFont(int charset) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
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

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOX50_300 : public VOX50_230 {
public:
    VOX50_300() = default;
    ~VOX50_300() override = default;

    int GetModelId() const override { return 6; }

    // The VOX50 code plus the index register in bits 5 and 6.
    int GetIOType(const DIOValue& io) override;
    void SetIOType(DIOValue& io, int typeCode) override;
    // Adds the network (on None and the available kinds).
    int GetPortFunctionFlags(int function, int portKind) override;
    // This firmware identifies itself as "340", whatever the edition.
    int SendProgramIdentity(TransferMessage* message, const char* productText, const char* programText) override;

    TFKey* GetFunctionKeys2() override;
    TIndexFunction* GetIndexFunction() override;
    TTimeChFunction* GetTimeChannelFunction() override;

protected:
    const EncoderTable& GetEncoderTable() const override;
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
    // A filled rectangle is sent as "FS", a filled ellipse as "FC";
    // everything else with its encoder's code.
    const char* GetObjectRecordCode(const DBase* object) override;
    // Two-letter codes; any other text is unknown (0).
    int GetKindOfRecordCode(const char* code) override;
    // As the base; "FS" and "FC" make filled shapes.
    std::unique_ptr<DBase> CreateObjectForRecordCode(const char* code) override;
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    // Keys 1 to 5 are labelled along the right edge of the display.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    int SendProgramIdentity(TransferMessage* message, const char* productText, const char* programText) override;
    // Back to the base fonts of the graphic terminals.
    CTextFont* GetSystemFont(int screenSize, int unused, int charset) override;
    CFont* GetFixedFont(int charset) override;
    std::unique_ptr<TransferMessage> CreateTransferMessage() override;
    // Its own font numbers: any font 5 wide 0, then 8x8 1, 8x16 2, 16x8 3,
    // 16x16 4, 32x32 5; any other size 1.
    int GetFontCode(const DFFont& font) override;
    int GetFontSizeText(int code, CString& text) override;
    // The code page of the terminal fonts that draw its objects: this
    // model and every later one.
    void SelectCodePage(int codePage) override;
    // Drawing library B starts with solid lines.
    void OnTerminalInstalled() override;

    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TLed* GetLeds() override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOX90_110 : public VOX90_100 {
public:
    VOX90_110() = default;
    ~VOX90_110() override = default;

    int GetModelId() const override { return 8; }
    // Adds "AB" (alarm banner) and "DG" (diagram) to the VOX90 codes.
    int GetKindOfRecordCode(const char* code) override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};
