// The K700 and K710 from firmware 2.00 on, and the touch models K610, K615
// and K410 derived from the K710.
#include "terminals/K700BranchModels.h"

#include "drivers/DriverSelection.h"
#include "platform/base/CRect.h"
#include "render/PanelPainters.h"
#include "terminals/Hardware.h"

namespace {

using Row = EncoderTable::Row;

} // namespace

// ---- VOXK700_200 ----

long VOXK700_200::GetMemorySize() const { return 409600 + ProjectMemoryCardBytes(*this, true); }

int VOXK700_200::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"NT", 53}};
    // Zero means "not found", so no row may use kind 0. The model's own codes are tried before the
    // inherited ones: "nt" matches here and gives 53, any other code goes on to VOXK700_120z.
    if (const int kind = FindRecordCodeKind(codes, code, true))
        return kind;
    return VOXK700_120z::GetKindOfRecordCode(code);
}

TDisplay* VOXK700_200::GetDisplay() { return CreateDisplayOnce(2, 40, 30, 75, 320, 240, 256, 0, 0); }
TFKey* VOXK700_200::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 16, 0, 0); }

std::unique_ptr<TransferMessage> VOXK700_200::CreateTransferMessage()
{
    // Unlike the display and key sets, the message is not cached: each call makes a new one and
    // the caller owns it.
    return std::make_unique<K300_TransferMessage>();
}

int VOXK700_200::AcceptsStoredDriver(const DriverSelection& selection) const
{
    // Names VOXK700_120 rather than the direct base VOXK700_120z, so an override added in the
    // latter would be passed over here.
    if (VOXK700_120::AcceptsStoredDriver(selection))
        return 1;
    // Widens the rule above and never narrows it: id 38 is accepted even when that rule refuses,
    // while id 36 depends on that rule alone.
    const int id = selection.GetLegacyModelId();
    return id == 25 || id == 35 || id == 38;
}

// ---- VOXK710_200 ----

int VOXK710_200::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"TK", 58}};
    // A miss falls through to VOXK700_200, so "NT" is still found on this model, in any letter
    // case, although this lookup passes false.
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOXK700_200::GetKindOfRecordCode(code);
}

// The K610 models derive from this class and return nullptr for the LEDs and both key sets, so
// code that handles K710 descendants in general must check the pointers.
TLed* VOXK710_200::GetLeds() { return CreateOnce(m_pLeds, 8); }
TFKey* VOXK710_200::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 8, 0, 0); }
TFKey* VOXK710_200::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 8, 0, 0); }
TerminalPainter* VOXK710_200::GetPainter() { return AcquirePainterOnce("K710", &TerminalPainter_K710::Create); }
int VOXK710_200::GetBuiltInSymbol(int index, TBuiltInSymbol& out) { return GetTableSymbol(K710Symbols(), index, out); }

int VOXK710_200::GetFunctionKeyLabelArea(int key, CRect&, int& placement)
{
    // Outside 1 to 8 nothing is written, so placement keeps the caller's value. Key 8 returns 1
    // with placement 0, key 9 returns 0. The area is not set in either case, so it must not be
    // read as a result.
    if (key < 1 || key > 8)
        return 0;
    placement = 0;
    return 1;
}

// ---- VOXK610_600 ----

TDisplay* VOXK610_600::CreateOrientedDisplay(int colorCount, int greyPalette, int secondFlag)
{
    // Portrait swaps both pairs, 40 x 30 with 320 x 240 becoming 30 x 40 with 240 x 320, so the
    // ratio stays 8 pixels per unit. IsPortrait is virtual, which lets the portrait classes turn
    // the display without a GetDisplay of their own.
    if (IsPortrait())
        return CreateDisplayOnce(2, 30, 40, 75, 240, 320, colorCount, greyPalette, secondFlag);
    return CreateDisplayOnce(2, 40, 30, 75, 320, 240, colorCount, greyPalette, secondFlag);
}

// The colour count must stay one above GetMaxColorIndex: 16 and 15 here, 256 and 255 on the K615,
// 16 and 15 on the K410.
TDisplay* VOXK610_600::GetDisplay() { return CreateOrientedDisplay(16, 1, 0); }

TerminalPainter* VOXK610_600::GetPainter()
{
    // Uses the same IsPortrait test as CreateOrientedDisplay, so that front panel and display
    // agree; change both together.
    if (IsPortrait())
        return AcquirePainterOnce("K610Portrait", &TerminalPainter_K610Portrait::Create);
    return AcquirePainterOnce("K610Landscape", &TerminalPainter_K610::Create);
}

int VOXK610_600::GetBuiltInSymbol(int index, TBuiltInSymbol& out)
{
    // The emblem comes from a virtual call, so the K615 replaces only GetEmblemSymbol and keeps
    // this lookup. The K410 overrides the whole method with its own table and does not consult the
    // emblem.
    return GetTableSymbol(K710Symbols(), GetEmblemSymbol(), index, out);
}

BuiltInSymbolEntry VOXK610_600::GetEmblemSymbol() const { return {"K610", 568, 15}; }

// ---- VOXK615_600 ----

TDisplay* VOXK615_600::GetDisplay() { return CreateOrientedDisplay(256, 0, 0); }
BuiltInSymbolEntry VOXK615_600::GetEmblemSymbol() const { return {"K615", 579, 15}; }

// ---- VOXK410_620 ----

int VOXK410_620::IsSystemBlockNo(int number) const
{
    // The excluded number has to be caught before the inherited check, whose answer stands for
    // every other number.
    return number == GetSystemBlockNo3() ? 0 : VOXK615_620::IsSystemBlockNo(number);
}

TDisplay* VOXK410_620::GetDisplay() { return CreateOrientedDisplay(16, 1, 1); }
int VOXK410_620::GetBuiltInSymbol(int index, TBuiltInSymbol& out) { return GetTableSymbol(K410Symbols(), index, out); }

void VOXK410_620::GetExpansionSlotText(CString& text, int kind) const
{
    // BuiltInPortSlotText both fills the text and reports whether it knew the slot. Slot 3 ends
    // here with "Ethernet"; slot 5 is left to the base. Calling the base regardless could
    // overwrite the text.
    if (!BuiltInPortSlotText(kind, 4, text))
        VOXK615_620::GetExpansionSlotText(text, kind);
}

// ---- Encoder classes ----

const EncoderTable& VOXK700_200::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_TxDigText, "TOTxDigText_K700_200"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_K700_200"},
        {ENC_GrNumericTable, "TOGrNumericTable"},
        {ENC_GrTrend, "TOGrTrend_K700_200"},
        {ENC_Key, "TOKey_K700_200"},
        {ENC_Alarm, "TOAlarm_K700_200"},
        {ENC_Symbol, "TOSymbol_K700_200"},
        {ENC_Password, "TOPassword_K700_200"},
        {ENC_Setup, "TOSetup_K700_200"},
        {ENC_SetupAlarm, "TOSetupAlarm_K700_200"},
        {ENC_SetupCardXP128E, "TOSetupCardXP128E_K700_200"},
        {ENC_SetupCardMemory, "TOSetupCardMemory"},
        {ENC_SetupCountry, "TOSetupCountry_K700_200"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K700_200"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K700_200"},
        {ENC_PLCPort, "TOPLCPort_K300"},
        {ENC_GraphicBlock, "TOGraphicBlock_K700_200"},
        {ENC_TextBlock, "TOTextBlock_K700_200"},
    };
    // Built on the first call, after the base table it is laid over, and kept until the program
    // ends, so the returned reference stays valid. Later models stack on it in the same way.
    static const EncoderTable table(VOXK700_120z::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_400::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_GrDiagram, "TOGrDiagram_K700_400"}, {ENC_GrSysMonitor, "TOGrSysMonitor"},
        {ENC_Alarm, "TOAlarm_K700_400"},         {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K700_400"},
        {ENC_SetupModem, "TOSetupModem"},
    };
    // Goes through the Generation400 layer, not straight to VOXK700_200; naming the latter would
    // skip whatever the layer contributes.
    static const EncoderTable table(Generation400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_600::GetEncoderTable() const
{
    // Reaches VOXK700_610 by inheritance but not the K710, whose 6.00 model descends from
    // VOXK710_500.
    static const Row rows[] = {
        {ENC_SetupCountry, "TOSetupCountry_K700_510"},
    };
    static const EncoderTable table(Generation600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_200::GetEncoderTable() const
{
    // An explicit kNoEncoder row is needed to switch off an inherited encoder; simply leaving the
    // row out would keep the K700 entry.
    static const Row rows[] = {
        {ENC_TxJump, kNoEncoder},
        {ENC_GrKeyBox, kNoEncoder},
        {ENC_GrTouchKey, "TOGrTouchKey_K710_200"},
        {ENC_AlarmGroup, "TOAlarmGroup_K710"},
        {ENC_SetupOnline, "TOSetupOnline_K710"},
    };
    static const EncoderTable table(VOXK700_200::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_400::GetEncoderTable() const
{
    // VOXK710_400 does not derive from VOXK700_400, so the diagram, alarm, expansion port and
    // modem rows are repeated here. A change to one of them there does not arrive here by itself.
    static const Row rows[] = {
        {ENC_GrDiagram, "TOGrDiagram_K700_400"},
        {ENC_GrTouchKey, "TOGrTouchKey_K710_400"},
        {ENC_GrSysMonitor, "TOGrSysMonitor_K910_400"},
        {ENC_Alarm, "TOAlarm_K700_400"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K700_400"},
        {ENC_SetupModem, "TOSetupModem"},
        {ENC_SetupOnline, "TOSetupOnline_K700"},
    };
    static const EncoderTable table(Generation400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_500::GetEncoderTable() const
{
    // The touch key class is replaced step by step along the chain: TOGrTouchKey_K710_200, then
    // K710_400, K910_500 here and K910_600 in the next model, which the K610 builds on.
    static const Row rows[] = {
        {ENC_GrTouchKey, "TOGrTouchKey_K910_500"},
    };
    static const EncoderTable table(Generation500::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_600::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_GrTouchKey, "TOGrTouchKey_K910_600"},
    };
    static const EncoderTable table(Generation600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK610_600::GetEncoderTable() const
{
    // The missing ENC_Key and ENC_LED encoders go with the nullptr key and LED getters of this
    // class; keep the two in step.
    static const Row rows[] = {
        {ENC_GrSysMonitor, "TOGrSysMonitor_K610_600"},
        {ENC_Key, kNoEncoder},
        {ENC_LED, kNoEncoder},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K300_400"},
        {ENC_SetupUI, "TOSetupUI_K610_600"},
        {ENC_PortCfgRS232, "TOPortCfg_K610"},
        {ENC_PortCfgRS422, "TOPortCfg_K610"},
        {ENC_Block, "TOBlock_K610_600"},
        {ENC_TextBlock, "TOTextBlock_K610_600"},
    };
    static const EncoderTable table(VOXK710_600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK615_600::GetEncoderTable() const
{
    // Replaces three K610 rows, with TOTextBlock_K700_200 being the class VOXK700_200 already
    // uses. The other K610 rows, such as the port and system monitor ones, stay in force.
    static const Row rows[] = {
        {ENC_SetupUI, "TOSetupUI_K700_600"},
        {ENC_Block, "TOBlock_K700_500"},
        {ENC_TextBlock, "TOTextBlock_K700_200"},
    };
    static const EncoderTable table(VOXK610_600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK410_620::GetEncoderTable() const
{
    // Setup UI, block and text block override the K615 rows. ENC_Key and ENC_LED have no row, so
    // the K610 setting is not undone here.
    static const Row rows[] = {
        {ENC_GrAlarmBanner, "TOGrAlarmBanner_K700_620"},
        {ENC_GrAnaSMeter, "TOGrAnaSMeter_TALVEN41_420"},
        {ENC_GrMultiSymbol, "TOGrMultiSymbol_K700_620"},
        {ENC_GrTouchKey, "TOGrTouchKey_TALVEN41_420"},
        {ENC_GrTrend, "TOGrTrend_TALVEN41_420"},
        {ENC_Symbol, "TOSymbol_K700_620"},
        {ENC_AlarmGroup, "TOAlarmGroup_TALVEN41_420"},
        {ENC_Logger, "TOLogger"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_TALVEN41"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_TALVEN41"},
        {ENC_SetupUI, "TOSetupUI_TALVEN41_420"},
        {ENC_PortCfgRS232, "TOPortCfg_TALVEN12"},
        {ENC_PortCfgRS422, "TOPortCfg_TALVEN12"},
        {ENC_PortSel, "TOPortSel_TALVEN41"},
        {ENC_Block, "TOBlock_TALVEN41_420"},
        {ENC_TextBlock, "TOTextBlock_TALVEN41_420"},
    };
    // VOXK615_620 declares no table of its own, so this call resolves to the one it inherits
    // through VOXK615_610.
    static const EncoderTable table(VOXK615_620::GetEncoderTable(), rows);
    return table;
}
