// The text terminals of the K300 branch: the K200 with its generations, the
// TALVEN 20 generation, the K100, K150 and K150ET, and the K50.
#include "terminals/K300BranchModels.h"

#include "drivers/DriverSelection.h"
#include "platform/base/CRect.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "render/PanelPainters.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRendering.h"

#include <optional>

namespace {

using Row = EncoderTable::Row;

// "General"/"K200M", read once per run.
std::optional<bool>& K200LargeMemorySetting()
{
    // An empty optional means the profile has not been read yet, which a plain bool could not tell
    // from a setting that was read as no.
    static std::optional<bool> setting;
    return setting;
}

// Emptying the setting makes the next K200HasLargeMemory call read the profile again. Going
// through the accessor also ensures that the static exists whenever the reset runs.
REGISTER_STATE_RESET("terminals.k200Memory", [] { K200LargeMemorySetting().reset(); });

bool K200HasLargeMemory()
{
    std::optional<bool>& setting = K200LargeMemorySetting();
    if (!setting)
        setting = IsYes(GetProfileString("General", "K200M", ""));
    return *setting;
}

// A switch of the small models: on when it reads exactly "YES".
bool SwitchIsOn(const char* entry) { return GetProfileString("General", entry, "") == "YES"; }

// The 8 x 6 text font of a model.
CTextFont* TextFont8x6(int key)
{
    // Without a rendering object there is no font, so callers of the GetSystemFont methods must
    // expect a null pointer. The key is what tells the fonts of this size apart.
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetTextFont(8, 6, 0, 0, 0, 255, key, 1) : nullptr;
}

} // namespace

// ---- VOXK200_100 ----

long VOXK200_100::GetMemorySize() const { return GetModelName() == "K200" && K200HasLargeMemory() ? 131072 : 65536; }

// Only these two numbers count; no base class is asked, so system blocks that a base class knows
// are not taken over. VOXK100_400 narrows the answer further.
int VOXK200_100::IsSystemBlockNo(int number) const
{
    return number == GetAlarmBlockNo() || number == GetSystemBlockNo2();
}

// The legacy model id corrects the K300 answer in both directions. Id 37 is refused even when the
// K300 rule accepts the driver, and ids 25 and 35 are accepted even when that rule refuses it.
int VOXK200_100::AcceptsStoredDriver(const DriverSelection& selection) const
{
    const int id = selection.GetLegacyModelId();
    if (VOXK300_100::AcceptsStoredDriver(selection))
        return id != 37;
    return id == 25 || id == 35;
}

// The grid and the pixel size must agree with the font: 120 / 20 and 32 / 4 give cells 6 wide and
// 8 high, the size TextFont8x6 asks for.
TDisplay* VOXK200_100::GetDisplay() { return CreateDisplayOnce(1, 20, 4, 100, 120, 32, 2, 0, 0, 20, 4); }
TLed* VOXK200_100::GetLeds() { return CreateOnce(m_pLeds, 5); }
// First number 1 and count 5 give the keys 1 to 5. GetFunctionKeyLabelArea repeats this range as
// literals, so both must be changed together.
TFKey* VOXK200_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 5, 0, 0); }
TFKey* VOXK200_100::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 5, 0, 0); }
// This set starts at 2, so with a count of 3 its last key is 2 + 3 - 1 = 4.
TKey* VOXK200_100::GetKeys() { return CreateKeysOnce(2, 3, 0, 0); }
TerminalPainter* VOXK200_100::GetPainter() { return AcquirePainterOnce("K200", &TerminalPainter_K200::Create); }

// The label position depends on the display width, so the display is requested first, which
// creates it if nothing has asked for it before. Without a display the width passed on is 0.
int VOXK200_100::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    TDisplay* display = GetDisplay();
    return TopEdgeLabelArea(key, 1, 5, 2, 4, display ? display->GetWidth() : 0, 6, area, placement);
}

// Only the charset decides; the two size arguments are ignored because the cell size is fixed.
// Charsets 3 and 4 share one font, and a charset without a case, such as 12, gets the default font
// 453.
CTextFont* VOXK200_100::GetSystemFont(int, int, int charset)
{
    switch (charset) {
    case 3:
    case 4:
        return TextFont8x6(452);
    case 6:
        return TextFont8x6(451);
    case 8:
        return TextFont8x6(645);
    case 11:
        return TextFont8x6(522);
    default:
        return TextFont8x6(453);
    }
}

// Charsets 8 and 11 have K200 fonts of their own, which are null when there is no rendering
// object. The other charsets are passed to the K300 method.
CFont* VOXK200_100::GetFixedFont(int charset)
{
    TerminalRendering* r = GetTerminalRendering();
    switch (charset) {
    case 8:
        return r ? r->GetFont("K200_KATAKANA.FNT", "Ostrel Terminal K200_Katakana", 128) : nullptr;
    case 11:
        return r ? r->GetFont("K200_HEBREW.fnt", "Ostrel Terminal K200_Hebrew", 177) : nullptr;
    case 12:
        return VOXK300_100::GetFixedFont(0); // no Greek font: the 850 font
    default:
        return VOXK300_100::GetFixedFont(charset);
    }
}

// ---- TALVEN20_100 ----

TerminalPainter* TALVEN20_100::GetPainter()
{
    // VOXK200_400 derives from this class and therefore has to name the K200 painter again. Any
    // override added here also reaches the K200 generations from 4.00 on and the small models
    // built on them, unless they replace it.
    return AcquirePainterOnce("TALVEN20", &TerminalPainter_TALVEN20::Create);
}

// ---- VOXK200_400 ----

TerminalPainter* VOXK200_400::GetPainter() { return AcquirePainterOnce("K200", &TerminalPainter_K200::Create); }

// The three strings are results filled in by the helper, the same one that Generation400 uses for
// the K700 line.
int VOXK200_400::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    return SetFxCpuDefaultDriver(file, title, family);
}

// ---- VOXK100_400 ----

bool VOXK100_400::HasAlarms() const { return SwitchIsOn("K100 Support Alarm"); }

// With the alarm switch off, the alarm block stops being a system block, in step with the two
// alarm encoder getters below, which then return null. Other numbers keep the K200 answer.
int VOXK100_400::IsSystemBlockNo(int number) const
{
    if (number == GetAlarmBlockNo() && !HasAlarms())
        return 0;
    return VOXK200_100::IsSystemBlockNo(number);
}

// Half the K200's rows at the same width: 16 / 2 keeps the cell height of 8, so the same font size
// fits.
TDisplay* VOXK100_400::GetDisplay() { return CreateDisplayOnce(1, 20, 2, 100, 120, 16, 2, 0, 0, 20, 2); }
TFKey* VOXK100_400::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 4, 0, 0); }
TFKey* VOXK100_400::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 4, 0, 0); }
// Unlike the K200 set, this one starts at 1, so it covers the keys 1 to 4.
TKey* VOXK100_400::GetKeys() { return CreateKeysOnce(1, 4, 0, 0); }
TerminalPainter* VOXK100_400::GetPainter() { return AcquirePainterOnce("K100", &TerminalPainter_K100::Create); }

// The range 1 to 4 repeats the one in GetFunctionKeys and has to follow it.
int VOXK100_400::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    TDisplay* display = GetDisplay();
    return TopEdgeLabelArea(key, 1, 4, 2, 3, display ? display->GetWidth() : 0, 5, area, placement);
}

// The switch is asked on each call, before the encoder is provided, so callers must handle null.
// The class itself is inherited: the K100 rows do not name ENC_Alarm, which leaves
// TOAlarm_K200_400 from the 4.00 table.
TObject* VOXK100_400::GetAlarmEncoder() { return HasAlarms() ? ProvideEncoder(ENC_Alarm) : nullptr; }
TObject* VOXK100_400::GetSetupAlarmEncoder() { return HasAlarms() ? ProvideEncoder(ENC_SetupAlarm) : nullptr; }

// One font serves every charset here, so the K200's choice by charset is lost for classes derived
// from this one. VOXK50_100 brings it back.
CTextFont* VOXK100_400::GetSystemFont(int, int, int) { return TextFont8x6(504); }

// The charset is ignored here too, so the Katakana and Hebrew fonts of the K200 are not used.
CFont* VOXK100_400::GetFixedFont(int)
{
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetFont("K100_850.fnt", "Ostrel Terminal K100_850", 255) : nullptr;
}

// ---- VOXK150_400 ----

TFKey* VOXK150_400::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 6, 0, 0); }
// Same range as the first set, keys 1 to 6. Each set has its own member, so both can exist side by
// side.
TFKey* VOXK150_400::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 6, 0, 0); }
// Keys 2 to 5. VOXK150ET_410 repeats these numbers with its own key class, so a change of range
// has to be made in both places.
TKey* VOXK150_400::GetKeys() { return CreateKeysOnce(2, 4, 0, 0); }
TerminalPainter* VOXK150_400::GetPainter() { return AcquirePainterOnce("K150", &TerminalPainter_K150::Create); }

// Both ranges follow this model's key sets: 1 to 6 from GetFunctionKeys and 2 to 5 from GetKeys.
int VOXK150_400::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    TDisplay* display = GetDisplay();
    return TopEdgeLabelArea(key, 1, 6, 2, 5, display ? display->GetWidth() : 0, 5, area, placement);
}

// ---- VOXK150ET_410 ----

TKey* VOXK150ET_410::GetKeys() { return CreateKeysOnce<TFKey_K150ET>(2, 4, 0, 0); }

// The built-in port text is tried first; only when that helper returns zero does the K150 method
// fill in the text.
void VOXK150ET_410::GetExpansionSlotText(CString& text, int kind) const
{
    if (!BuiltInPortSlotText(kind, 3, text))
        VOXK150_400::GetExpansionSlotText(text, kind);
}

// ---- VOXK150_600 ----

bool VOXK150_600::HasAlarms() const { return SwitchIsOn("K150 Support Alarm"); }

// ---- VOXK50_100 ----

std::unique_ptr<TransferMessage> VOXK50_100::CreateTransferMessage() { return std::make_unique<K50_TransferMessage>(); }

// Read as scanf patterns, the first splits "K50 V6.10" into 50, 6, 1 and 0, the second into 50, 6
// and 10.
int VOXK50_100::CompareVersion(const char* text) { return CompareVersionWith(text, "K%d V%1d.%1d%1d", "K%d V%d.%d"); }

// 96 / 16 and 16 / 2 again give cells 6 wide and 8 high. Unlike the K200 and K100 calls, this one
// leaves out the last pair of numbers.
TDisplay* VOXK50_100::GetDisplay() { return CreateDisplayOnce(1, 16, 2, 30, 96, 16, 2, 0, 0); }
TerminalPainter* VOXK50_100::GetPainter() { return AcquirePainterOnce("K50", &TerminalPainter_K50::Create); }

// The class derives from VOXK100_400, whose method returns one font for every charset, so the K200
// method is named explicitly to choose by charset again.
CTextFont* VOXK50_100::GetSystemFont(int screenSize, int unused, int charset)
{
    return VOXK200_100::GetSystemFont(screenSize, unused, charset);
}

// The class is named here and not in the table, where ENC_TxText still carries the K200 class
// inherited through the K100. The switch is tested first, so with it off the result is null.
TObject* VOXK50_100::GetTxTextEncoder()
{
    if (!SwitchIsOn("K50 Support ASCII"))
        return nullptr;
    return CreateEncoderOnce(ENC_TxText, "TOTxText_K50");
}

// ---- Encoder classes ----

const EncoderTable& VOXK200_100::GetEncoderTable() const
{
    // These rows are laid over the K300 table: a row replaces the class for its id, kNoEncoder
    // takes the encoder away, and an id without a row keeps the K300 class. The graphic object ids
    // are taken away because this is a text display. A new encoder in the K300 table therefore
    // also reaches the K200 unless it gets a row here.
    static const Row rows[] = {
        {ENC_TxDigText, "TOTxDigText_K200"},
        {ENC_TxLibText, "TOTxLibText_K200"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_K200"},
        {ENC_TxText, "TOTxText_K200"},
        {ENC_KeyField, "TOKeyField_K200"},
        {ENC_TextLibraryTable, "TOTextLibraryTable_K200"},
        {ENC_TextLibraryText, "TOTextLibraryText_K200"},
        {ENC_GrAlarmBanner, kNoEncoder},
        {ENC_GrAnaBar, kNoEncoder},
        {ENC_GrAnaFill, kNoEncoder},
        {ENC_GrAnaNumeric, kNoEncoder},
        {ENC_GrAnaSlide, kNoEncoder},
        {ENC_GrAnaSMeter, kNoEncoder},
        {ENC_GrAnaVU, kNoEncoder},
        {ENC_GrArc, kNoEncoder},
        {ENC_GrAscii, kNoEncoder},
        {ENC_GrClockAnalog, kNoEncoder},
        {ENC_GrClockDigital, kNoEncoder},
        {ENC_GrDiagram, kNoEncoder},
        {ENC_GrDigFill, kNoEncoder},
        {ENC_GrDigSymbol, kNoEncoder},
        {ENC_GrDigText, kNoEncoder},
        {ENC_GrDynText, kNoEncoder},
        {ENC_GrEllipse, kNoEncoder},
        {ENC_GrJump, kNoEncoder},
        {ENC_GrKeyBox, kNoEncoder},
        {ENC_GrLine, kNoEncoder},
        {ENC_GrMultipleChoice, kNoEncoder},
        {ENC_GrMultiSymbol, kNoEncoder},
        {ENC_GrPrimitive, kNoEncoder},
        {ENC_GrRectangle, kNoEncoder},
        {ENC_GrStaticSymbol, kNoEncoder},
        {ENC_GrStaticText, kNoEncoder},
        {ENC_GrTrend, kNoEncoder},
        {ENC_TimeChannel, "TOTimeChannel_K200"},
        {ENC_Key, "TOKey_K200"},
        {ENC_Alarm, "TOAlarm_K200"},
        {ENC_Symbol, kNoEncoder},
        {ENC_AlarmGroup, kNoEncoder},
        {ENC_Password, "TOPassword_K200"},
        {ENC_Setup, "TOSetup_K200"},
        {ENC_SetupAlarm, "TOSetupAlarm_K200"},
        {ENC_SetupCardXP128E, kNoEncoder},
        {ENC_SetupCardPBDP, kNoEncoder},
        {ENC_SetupCountry, "TOSetupCountry_K200"},
        {ENC_SetupDisk, kNoEncoder},
        {ENC_SetupExpansionPorts, kNoEncoder},
        {ENC_SetupPrinter, "TOSetupPrinter"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K200"},
        {ENC_SetupUI, "TOSetupUI_K200"},
        {ENC_NetPort, kNoEncoder},
        {ENC_Block, "TOBlock_K200"},
        {ENC_GraphicBlock, kNoEncoder},
        {ENC_TextBlock, "TOTextBlock_K200"},
    };
    // Built once, on the first call, and shared by all objects of the class. The base method must
    // be called by its qualified name: a plain virtual call would come back here while the static
    // is still being initialised. The base table is finished first and so is also destroyed later
    // than this one.
    static const EncoderTable table(VOXK300_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& TALVEN20_100::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_Key, "TOKey_TALVEN20"},
        {ENC_Alarm, "TOAlarm_TALVEN20"},
        {ENC_Setup, "TOSetup_TALVEN20"},
        {ENC_SetupPrinter, "TOSetupPrinter_TALVEN20"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_TALVEN20"},
        {ENC_PortSel, "TOPortSel_TALVEN"},
    };
    // Builds on the K200 table, so the graphic encoders stay removed without being listed again.
    static const EncoderTable table(VOXK200_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK200_400::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_TxLibText, "TOTxLibText_K300_400"}, {ENC_Alarm, "TOAlarm_K200_400"},
        {ENC_SetupModem, "TOSetupModem"},        {ENC_SetupNetService, kNoEncoder},
        {ENC_SetupNetConnection, kNoEncoder},    {ENC_SetupNetAccount, kNoEncoder},
    };
    // The chain runs through the TALVEN 20, so K200 generation 4.00 keeps TOKey_TALVEN20,
    // TOSetup_TALVEN20 and the other rows not replaced above. Changing those rows changes this
    // model too.
    static const EncoderTable table(TALVEN20_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK200_600::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_Key, "TOKey_K200_600"},
        {ENC_Password, "TOPassword_K200_600"},
        {ENC_SetupCountry, "TOSetupCountry_K200_600"},
    };
    // Going through the layer puts the rows of SmallGeneration600Rows between the previous
    // generation and the rows above. Naming an older class here would skip them.
    static const EncoderTable table(SmallGeneration600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK200_620::GetEncoderTable() const
{
    // Both port kinds share one class, so the two rows should be changed together.
    static const Row rows[] = {
        {ENC_PortCfgRS232, "TOPortCfg_TALVEN12"},
        {ENC_PortCfgRS422, "TOPortCfg_TALVEN12"},
    };
    static const EncoderTable table(VOXK200_600::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK100_400::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_KeyField, "TOKeyField_K100"},
        {ENC_Key, "TOKey_K100"},
        {ENC_LED, kNoEncoder},
        {ENC_Password, "TOPassword_K100"},
        {ENC_SetupCountry, "TOSetupCountry_K100"},
        {ENC_ZPPort, "TOZPPort"},
        {ENC_PortCfgRS232, "TOPortCfg_K100"},
        {ENC_PortCfgRS422, "TOPortCfg_K100"},
        {ENC_Block, "TOBlock_K100"},
        {ENC_TextBlock, "TOTextBlock_K100"},
    };
    // Taken from the 4.00 table and not from the first K200, so the modem encoder is present and
    // the network encoders are absent.
    static const EncoderTable table(VOXK200_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK150_400::GetEncoderTable() const
{
    // The K150 builds on the K100 table, which has its own password class; this row goes back to
    // the K200 one.
    static const Row rows[] = {
        {ENC_Password, "TOPassword_K200"},
    };
    static const EncoderTable table(VOXK100_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK150ET_410::GetEncoderTable() const
{
    // The expansion port row brings back an encoder that the first K200 table removed, and the
    // three network rows bring back those removed in generation 4.00. Without them the ids would
    // stay at kNoEncoder.
    static const Row rows[] = {
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K150ET_410"},
        {ENC_SetupNetService, "TOSetupNetService_K150ET"},
        {ENC_SetupNetConnection, "TOSetupNetConnection_K900_500"},
        {ENC_SetupNetAccount, "TOSetupNetAccount"},
        {ENC_ZPPort, "TOZPPort_K700"},
        {ENC_PortCfgRS232, "TOPortCfg_K700_110"},
        {ENC_PortCfgRS422, "TOPortCfg_K700_110"},
        {ENC_PortSel, "TOPortSel_K150ET"},
    };
    static const EncoderTable table(VOXK150_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK50_100::GetEncoderTable() const
{
    // Mostly removals from the K100 table. An id left out is not removed but inherited: ENC_Block,
    // for example, stays TOBlock_K100 and ENC_SetupCountry stays TOSetupCountry_K100. An encoder
    // added to the K100 or an earlier table in the chain needs a kNoEncoder row here if the K50 is
    // not to have it.
    static const Row rows[] = {
        {EncoderTable::SECURITY_LEVEL_FIELD, kNoEncoder},
        {ENC_TxAnaBar, kNoEncoder},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric_K50"},
        {ENC_TxDateTime, kNoEncoder},
        {ENC_TxDigText, "TOTxDigText_K50"},
        {ENC_TxLibText, kNoEncoder},
        {ENC_TxMultipleChoice, kNoEncoder},
        {ENC_KeyField, kNoEncoder},
        {ENC_TextLibraryTable, kNoEncoder},
        {ENC_TextLibraryText, kNoEncoder},
        {ENC_TimeChannel, kNoEncoder},
        {ENC_Key, "TOKey_K50"},
        {ENC_Alarm, kNoEncoder},
        {ENC_Password, kNoEncoder},
        {ENC_Setup, "TOSetup_K50_100"},
        {ENC_SetupAlarm, kNoEncoder},
        {ENC_SetupClock, kNoEncoder},
        {ENC_SetupIndex, kNoEncoder},
        {ENC_SetupModem, kNoEncoder},
        {ENC_SetupOnline, kNoEncoder},
        {ENC_SetupPrinter, kNoEncoder},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K50"},
        {ENC_SetupUI, kNoEncoder},
        {ENC_ZPPort, "TOZPPort_K50"},
        {ENC_PortCfgRS232, "TOPortCfg_K50"},
        {ENC_PortCfgRS422, "TOPortCfg_K50"},
        {ENC_SystemBlock, kNoEncoder},
        {ENC_TextBlock, "TOTextBlock_K50"},
    };
    static const EncoderTable table(VOXK100_400::GetEncoderTable(), rows);
    return table;
}
