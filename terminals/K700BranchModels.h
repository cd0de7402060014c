#pragma once
// The K700 line from firmware 2.00 on and the models that branch off it: the
// K710 and the touch models K610, K615 and K410 derived from it, and the
// K900, K900VT, K910 and K910WEMO.

#include "terminals/GenerationLayers.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"

// ---- K700 ----

class VOXK700_200 : public VOXK700_120z {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 31; }
    CString GetVersionText() const override { return "K700 V2.00"; }
    // 409600 bytes, plus a memory card in slot 1 or 2 used as memory
    // expansion.
    long GetMemorySize() const override;
    long GetReservedMemory() const override { return 30720; }
    // Adds "NT" (numeric table), any letter case.
    int GetKindOfRecordCode(const char* code) override;
    // 320 x 240 pixels of 256 colours, of which 16 are used up to 6.00.
    TDisplay* GetDisplay() override;
    TFKey* GetFunctionKeys2() override;
    int GetMaxColorIndex() override { return 15; }
    std::unique_ptr<TransferMessage> CreateTransferMessage() override;
    // The K700 1.20 rule, or legacy model 25, 35 or 38.
    int AcceptsStoredDriver(const DriverSelection& selection) const override;

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_400 : public Generation400<VOXK700_200, true> {
public:
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 32; }
    CString GetVersionText() const override { return "K700 V4.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_500 : public ModelVersion<Generation500<VOXK700_400, K700Line>, 45, "K700 V5.00"> {};

class VOXK700_600 : public Generation600<VOXK700_500, K700Line> {
public:
    int GetModelId() const override { return 56; }
    CString GetVersionText() const override { return "K700 V6.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK700_610 : public ModelVersion<Generation610<VOXK700_600, K700Line>, 69, "K700 V6.10"> {};

// ---- K710 ----

// The K700 display with touch keys, 8 LEDs and 8 function keys.
class VOXK710_200 : public VOXK700_200 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 35; }
    CString GetModelName() const override { return "K710"; }
    CString GetVersionText() const override { return "K710 V2.00"; }
    // Adds "TK" (touch key).
    int GetKindOfRecordCode(const char* code) override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TerminalPainter* GetPainter() override;
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    // Keys 1 to 8 exist and show no label on the display.
    int GetFunctionKeyLabelArea(int key, CRect& area, int& placement) override;
    int ForcesAutoSwitch() const override { return 1; }
    int OffersAutoSwitch() const override { return 0; }
    int GetMinExpansionKeys() const override { return 8; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_400 : public Generation400<VOXK710_200, true> {
public:
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 36; }
    CString GetVersionText() const override { return "K710 V4.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_500 : public Generation500<VOXK710_400, K700Line> {
public:
    int GetModelId() const override { return 46; }
    CString GetVersionText() const override { return "K710 V5.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_600 : public Generation600<VOXK710_500, K700Line> {
public:
    int GetModelId() const override { return 57; }
    CString GetVersionText() const override { return "K710 V6.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK710_610 : public Generation610<VOXK710_600, K700Line> {
public:
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 70; }
    CString GetVersionText() const override { return "K710 V6.10"; }
};

// ---- K610, K615, K410 ----

// A touch terminal of 16 grey levels, mounted in landscape or portrait: no
// function keys, no LEDs. Its model name is its registry name.
class VOXK610_600 : public VOXK710_600 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    // The colour of the frames and touch keys of the system blocks.
    virtual int GetTouchColor() const { return 7; }
    int GetModelId() const override { return 23; }
    CString GetModelName() const override { return TerminalRegistry::GetNameById(GetModelId()); }
    CString GetVersionText() const override { return "K610 V6.00"; }
    // Created once, in the orientation of the first request.
    TDisplay* GetDisplay() override;
    TLed* GetLeds() override { return nullptr; }
    TFKey* GetFunctionKeys() override { return nullptr; }
    TFKey* GetFunctionKeys2() override { return nullptr; }
    TFKey* GetFunctionKeys3() override { return nullptr; }
    TerminalPainter* GetPainter() override;
    int GetMaxColorIndex() override { return 15; }
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    int GetFunctionKeyLabelArea(int, CRect&, int&) override { return 0; }
    int GetMinExpansionKeys() const override { return 0; }
    int SendsDisplayOrientation() const override { return 1; }

protected:
    // The display in the current orientation with the model's colours.
    TDisplay* CreateOrientedDisplay(int colorCount, int greyPalette, int secondFlag);
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK610PORTRAIT_600 : public VOXK610_600 {
public:
    int GetModelId() const override { return 24; }
    int IsPortrait() const override { return 1; }
};

class VOXK610PORTRAIT_610 : public ModelVersion<Generation610<VOXK610PORTRAIT_600, K700Line>, 66, "K610 V6.10"> {};

class VOXK610_610 : public ModelVersion<Generation610<VOXK610_600, K700Line>, 65, "K610 V6.10"> {};

// The K610 with 256 colours.
class VOXK615_600 : public VOXK610_600 {
public:
    int GetModelId() const override { return 25; }
    CString GetVersionText() const override { return "K615 V6.00"; }
    TDisplay* GetDisplay() override;
    int GetMaxColorIndex() override { return 255; }

protected:
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK615PORTRAIT_600 : public VOXK615_600 {
public:
    int GetModelId() const override { return 26; }
    int IsPortrait() const override { return 1; }
};

class VOXK615PORTRAIT_610 : public ModelVersion<Generation610<VOXK615PORTRAIT_600, K700Line>, 68, "K615 V6.10"> {};

class VOXK615_610 : public ModelVersion<Generation610<VOXK615_600, K700Line>, 67, "K615 V6.10"> {};

// Generation 6.20 of the K615 line; nothing of its own: it stands in the
// chain as the base of the K410 models.
class VOXK615_620 : public VOXK615_610 {};

// The touch terminal K410: 16 grey levels with colour schemes, the object
// set of the TALVEN41 terminal and a built-in driver slot.
class VOXK410_620 : public VOXK615_620 {
public:
    int GetTouchColor() const override { return 15; }
    int GetModelId() const override { return 19; }
    CString GetVersionText() const override { return "K410 V6.20"; }
    // As the K710 5.00, without 997.
    int IsSystemBlockNo(int number) const override;
    TDisplay* GetDisplay() override;
    int GetMaxColorIndex() override { return 15; }
    int GetBuiltInSymbol(int index, TBuiltInSymbol& out) override;
    int GetDefaultColor1() const override { return 15; }
    int GetDefaultColor3() const override { return 0; }
    int GetDefaultColor4() const override { return 7; }
    int GetDefaultColor5() const override { return 7; }
    int GetDefaultColor6() const override { return 0; }
    int GetDefaultColor7() const override { return 0; }
    int GetDefaultColor8() const override { return 7; }
    int GetDefaultColor9() const override { return 7; }
    int GetDefaultColor11() const override { return 0; }
    int HasBuiltInDriverSlot() const override { return 1; }
    // Slot 1 "Port 3", slot 2 "Built in", slots 3 and 4 "Ethernet"; other
    // slots as the base.
    void GetExpansionSlotText(CString& text, int kind) const override;
    // The connectors and the compact-flash Ethernet card.
    int IsPortKindAvailable(int portKind) override { return portKind == 2 || portKind == 3 || portKind == 14; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK410PORTRAIT_620 : public VOXK410_620 {
public:
    int GetModelId() const override { return 20; }
    int IsPortrait() const override { return 1; }
};

// ---- K900, K900VT, K910 ----

// 640 x 480 pixels of 256 colours, 20 LEDs and 22 function keys.
class VOXK900_100 : public VOXK700_200 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 37; }
    CString GetModelName() const override { return "K900"; }
    CString GetVersionText() const override { return "K900 V1.00"; }
    // 990, 991 and 992.
    int IsSystemBlockNo(int number) const override;
    // 990 and 992.
    int IsGraphicSystemBlockNo(int number) const override;
    // 1638400 bytes, plus a memory card in slot 1 or 2 used as memory
    // expansion.
    long GetMemorySize() const override;
    // Adds "SN" (system monitor).
    int GetKindOfRecordCode(const char* code) override;
    TDisplay* GetDisplay() override;
    TLed* GetLeds() override;
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TerminalPainter* GetPainter() override;
    // The K700 1.10 kinds and the parallel and GA cards; the K700 1.10 rule
    // with the tools connection, the modem, the controller bound to the GA
    // card and the printer that stays on the parallel port.
    int IsPortKindAvailable(int portKind) override;
    int GetPortFunctionFlags(int function, int portKind) override;

protected:
    // The K900 key box has six positions per side.
    int GetKeyBoxPositionsPerSide() const override { return 6; }
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_400 : public Generation400<VOXK900_100, false> {
public:
    int GetModelId() const override { return 38; }
    CString GetVersionText() const override { return "K900 V4.00"; }
    int GetMinExpansionKeys() const override { return 46; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_410 : public VOXK900_400 {
public:
    int GetModelId() const override { return 39; }
    CString GetVersionText() const override { return "K900 V4.10"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_500 : public Generation500<VOXK900_410, K700Line> {
public:
    int GetModelId() const override { return 47; }
    CString GetVersionText() const override { return "K900 V5.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_600 : public Generation600<VOXK900_500, K700Line> {
public:
    int GetModelId() const override { return 58; }
    CString GetVersionText() const override { return "K900 V6.00"; }
    int SupportsDynamicBitmaps() const override { return 1; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_610 : public ModelVersion<Generation610<VOXK900_600, K700Line>, 71, "K900 V6.10"> {};

// The K900 with its own front panel and expansion ports.
class VOXK900_VT : public VOXK900_400 {
public:
    int GetModelId() const override { return 42; }
    CString GetVersionText() const override { return "K900VT"; }
    TerminalPainter* GetPainter() override;

protected:
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_VT_500 : public Generation500<VOXK900_VT, K700Line> {
public:
    int GetModelId() const override { return 49; }
    CString GetVersionText() const override { return "K900VT V5.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_VT_600 : public Generation600<VOXK900_VT_500, K700Line> {
public:
    int GetModelId() const override { return 59; }
    CString GetVersionText() const override { return "K900VT V6.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK900_VT_610 : public ModelVersion<Generation610<VOXK900_VT_600, K700Line>, 73, "K900VT V6.10"> {};

// The touch K900: no function keys, no LEDs.
class VOXK910_400 : public VOXK900_400 {
public:
    int FillAlarmBlockDefaults(DBlock* block) override;
    int FillGraphicSystemBlockDefaults(DBlock* block) override;
    int GetModelId() const override { return 40; }
    CString GetModelName() const override { return "K910"; }
    CString GetVersionText() const override { return "K910 V4.00"; }
    // Adds "TK" (touch key).
    int GetKindOfRecordCode(const char* code) override;
    TLed* GetLeds() override { return nullptr; }
    // An empty key set.
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TFKey* GetFunctionKeys3() override { return nullptr; }
    TerminalPainter* GetPainter() override;
    int GetFunctionKeyLabelArea(int, CRect&, int&) override { return 0; }
    int ForcesAutoSwitch() const override { return 1; }
    int OffersAutoSwitch() const override { return 0; }
    int GetMinExpansionKeys() const override { return 0; }

protected:
    BuiltInSymbolEntry GetEmblemSymbol() const override;
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK910_500 : public Generation500<VOXK910_400, K700Line> {
public:
    int GetModelId() const override { return 48; }
    CString GetVersionText() const override { return "K910 V5.00"; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK910_600 : public Generation600<VOXK910_500, K700Line> {
public:
    int GetModelId() const override { return 60; }
    CString GetVersionText() const override { return "K910 V6.00"; }
    int SupportsDynamicBitmaps() const override { return 1; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

// The K910 with 15 function keys.
class VOXK910WEMO_600 : public VOXK910_600 {
public:
    int GetModelId() const override { return 61; }
    CString GetVersionText() const override { return "K910/WEMO V6.00"; }
    TFKey* GetFunctionKeys() override;
    TFKey* GetFunctionKeys2() override;
    TerminalPainter* GetPainter() override;
    int ForcesAutoSwitch() const override { return 0; }
    int OffersAutoSwitch() const override { return 1; }
    int GetMinExpansionKeys() const override { return 15; }

protected:
    const EncoderTable& GetEncoderTable() const override;
};

class VOXK910WEMO_610 : public ModelVersion<Generation610<VOXK910WEMO_600, K700Line>, 74, "K910WEMO V6.10"> {};

class VOXK910_610 : public ModelVersion<Generation610<VOXK910_600, K700Line>, 72, "K910 V6.10"> {};
