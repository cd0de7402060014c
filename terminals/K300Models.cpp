// The K300 and K600 models and the TALVEN 30 generation.
#include "terminals/K300BranchModels.h"

#include "docmodel/DFScreenSize.h"
#include "drivers/DriverSelection.h"
#include "platform/base/CRect.h"
#include "platform/base/Profile.h"
#include "project/Globals.h"
#include "render/PanelPainters.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRendering.h"

namespace {

using Row = EncoderTable::Row;

// The row in VOXK300_510's encoder table holds the address of this function instead of a class
// name, so the setting decides between two classes for one object type. With the setting on, the
// K300 takes the trend class that VOXK600_400 names outright. The terminal argument is part of the
// row function's signature and plays no part in the choice.
const char* K300TrendClass(const Terminal&)
{
    return IsYes(GetProfileString("General", "K300HistoricalTrend", "")) ? "TOGrTrend_K600" : "TOGrTrend_K300";
}

// Same scheme as K300TrendClass. The K600 models branch off at VOXK300_400, below the 5.10 table
// that uses this function, so this row does not reach them.
const char* K300AlarmBannerClass(const Terminal&)
{
    return IsYes(GetProfileString("General", "ShowActiveOnly", "")) ? "TOGrAlarmBanner_K300_500"
                                                                    : "TOGrAlarmBanner_K300";
}

} // namespace

// ---- VOXK300_100 ----

int VOXK300_100::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"DL", 103}, {"XT", 104}};
    // Kind 0 means "not found", so no code in the table may have kind 0. The model's own codes are
    // tried before the base's and would win over an equal code there.
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOXK700_120::GetKindOfRecordCode(code);
}

// The main text size gives cells of 240/40 = 6 by 64/8 = 8 pixels, and the second size 240/20 = 12
// by 64/4 = 16, exactly double. GetSystemFont depends on this ratio when it picks its zoom.
TDisplay* VOXK300_100::GetDisplay() { return CreateDisplayOnce(2, 40, 8, 75, 240, 64, 2, 0, 0, 20, 4); }
TLed* VOXK300_100::GetLeds() { return CreateOnce(m_pLeds, 16); }
TFKey* VOXK300_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 8, 0, 0); }

TKey* VOXK300_100::GetKeys() { return CreateKeysOnce(2, 6, 0, 0); }

TerminalPainter* VOXK300_100::GetPainter() { return AcquirePainterOnce("K300", &TerminalPainter_K300::Create); }

int VOXK300_100::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    // Six labels share the width, so each gets 240/6 = 40 pixels. Keys 1 and 8 are valid keys
    // without a label on this edge. Without a display the width passed on is 0.
    TDisplay* display = GetDisplay();
    return TopEdgeLabelArea(key, 1, 8, 2, 7, display ? display->GetWidth() : 0, 6, area, placement);
}

// The qualified call goes straight to Terminal's rule and passes over the K700 models this class
// derives from.
int VOXK300_100::ValidateFrameType(const DEnumerated& frame) { return Terminal::ValidateFrameType(frame); }

// ValidateFont, GetFontCode and GetFontSizeText must name the same font table. Otherwise a font
// could pass the check here and then get a number, or a size text, that belongs to another table.
int VOXK300_100::ValidateFont(const DFFont& font)
{
    return CheckFontCellIn(FontTable::A, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK300_100::GetFontCode(const DFFont& font)
{
    return FontNumberOf(FontTable::A, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK300_100::GetFontSizeText(int code, CString& text) { return SetFontSizeTextOf(FontTable::A, code, 0, text); }

int VOXK300_100::GetBuiltInSymbol(int index, TBuiltInSymbol& out) { return GetTableSymbol(K300Symbols(), index, out); }

std::unique_ptr<TransferMessage> VOXK300_100::CreateTransferMessage()
{
    return std::make_unique<K300_TransferMessage>();
}

int VOXK300_100::AcceptsStoredDriver(const DriverSelection& selection) const
{
    // The || reduces the base's answer to 1 or 0. Derived rules call this one, so an id added here
    // is accepted by VOXK300_110 as well.
    return VOXK700_120::AcceptsStoredDriver(selection) || selection.GetLegacyModelId() == 38;
}

CTextFont* VOXK300_100::GetSystemFont(int screenSize, int, int charset)
{
    // The character set selects only the font key; sets not listed keep 446. The cell stays 8 x 6
    // for all of them.
    int key = 446;
    switch (charset) {
    case 1:
    case 2:
        key = 445;
        break;
    case 7:
    case 9:
        key = 448;
        break;
    case 10:
        key = 447;
        break;
    case 12:
        key = 545;
        break;
    default:
        break;
    }
    int zoom = 1;
    // The second text size comes from the current terminal, not from this object, so the result
    // can change with the terminal in use. With no current terminal, no display or no second size,
    // the zoom stays 1.
    Terminal* current = GetTerminal();
    TDisplay* display = current ? current->GetDisplay() : nullptr;
    if (display && display->HasAltScreenSize()) {
        DFScreenSize second;
        // Rows and columns are turned into a DFScreenSize value so that they compare with
        // screenSize in the same form. On a K300, 4 rows of 20 columns match and give zoom 2: the
        // 8 x 6 cell becomes 16 x 12, and 20 x 12 = 240 and 4 x 16 = 64 fill the display.
        second.SetFromRowsColumns(display->GetAltScreenRows(), display->GetAltScreenColumns());
        if (screenSize == second.GetValue())
            zoom = 2;
    }
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetTextFont(8, 6, 0, 0, 0, 255, key, zoom) : nullptr;
}

// ---- VOXK300_110 ----

long VOXK300_110::GetMemorySize() const { return VOXK300_100::GetMemorySize() + ProjectMemoryCardBytes(*this, false); }

int VOXK300_110::AcceptsStoredDriver(const DriverSelection& selection) const
{
    // The K300 1.00 rule comes first, so id 38 stays accepted beside the three added here.
    // TALVEN30_100 and VOXK300_400 do not use this rule: TalvenGeneration overrides it and accepts
    // every stored driver.
    if (VOXK300_100::AcceptsStoredDriver(selection))
        return 1;
    const int id = selection.GetLegacyModelId();
    return id == 25 || id == 35 || id == 36;
}

// ---- TALVEN30_100 ----

TerminalPainter* TALVEN30_100::GetPainter()
{
    return AcquirePainterOnce("TALVEN30", &TerminalPainter_TALVEN30::Create);
}

// ---- VOXK300_400 ----

long VOXK300_400::GetMemorySize() const { return 409600 + ProjectMemoryCardBytes(*this, false); }

int VOXK300_400::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"CP", 61}};
    // Codes not found here go on through TALVEN30_100 to the K300 1.00 list, so "DL" and "XT" keep
    // working.
    if (const int kind = FindRecordCodeKind(codes, code, true))
        return kind;
    return TALVEN30_100::GetKindOfRecordCode(code);
}

// This override is needed because the class derives from TALVEN30_100, whose painter it would
// otherwise inherit.
TerminalPainter* VOXK300_400::GetPainter() { return AcquirePainterOnce("K300", &TerminalPainter_K300::Create); }

int VOXK300_400::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    // Replaces the demonstration driver that TalvenGeneration sets further up the chain.
    return SetFxCpuDefaultDriver(file, title, family);
}

// ---- VOXK600_400 ----

int VOXK600_400::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"NT", 53}};
    if (const int kind = FindRecordCodeKind(codes, code, true))
        return kind;
    return VOXK300_400::GetKindOfRecordCode(code);
}

// Twice the height and twice the rows of the K300, so the cells stay 6 x 8 pixels, or 12 x 16 in
// the second size, and the inherited GetSystemFont still fits.
TDisplay* VOXK600_400::GetDisplay() { return CreateDisplayOnce(2, 40, 16, 75, 240, 128, 2, 0, 0, 20, 8); }
TLed* VOXK600_400::GetLeds() { return CreateOnce(m_pLeds, 16); }
TFKey* VOXK600_400::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 16, 0, 0); }
TFKey* VOXK600_400::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 16, 0, 0); }

TKey* VOXK600_400::GetKeys() { return CreateKeysOnce(10, 6, 0, 0); }

TerminalPainter* VOXK600_400::GetPainter() { return AcquirePainterOnce("K600", &TerminalPainter_K600::Create); }

int VOXK600_400::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    TDisplay* display = GetDisplay();
    const int width = display ? display->GetWidth() : 0;
    // The top-edge keys are settled first, since they do not depend on the key box. Their six
    // labels are 240/6 = 40 pixels wide.
    if (key >= 10 && key <= 15)
        return TopEdgeLabelArea(key, 10, 15, 10, 15, width, 6, area, placement);
    const int n = GetKeyBoxPositionsPerSide();
    // Key 9 and keys above 15 have no label: the area is emptied and 0 returned. The test on n
    // also guards the division below.
    if (key < 1 || key > 8 || !display || n <= 0) {
        placement = 0;
        area.SetRectEmpty();
        return 0;
    }
    // With 4 positions per side, h is 128/4 = 32. Key 1 gets rows 0 to 31 on the left edge; key 5
    // is the first on the right, again rows 0 to 31, at x = 239; key 8 gets rows 96 to 127. Left
    // and right are equal in each area, so it marks a stretch of the edge and has no width.
    const int h = display->GetHeight() / n;
    if (key <= n) {
        placement = 1;
        area.SetRect(0, (key - 1) * h, 0, key * h - 1);
    } else {
        placement = 2;
        area.SetRect(width - 1, (key - n - 1) * h, width - 1, (key - n) * h - 1);
    }
    return 1;
}

// ---- VOXK600T_600 ----

TFKey* VOXK600T_600::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 24, 0, 0); }
// Both key sets run to 24 here, but the label areas are inherited, so only keys 1 to 8 and 10 to
// 15 can have one.
TFKey* VOXK600T_600::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 24, 0, 0); }
TerminalPainter* VOXK600T_600::GetPainter() { return AcquirePainterOnce("K600T", &TerminalPainter_K600T::Create); }

// ---- Encoder classes ----

const EncoderTable& VOXK300_100::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_TxAnaBar, "TOTxAnaBar_K300"},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric_K300"},
        {ENC_TxDateTime, "TOTxDateTime_K300"},
        {ENC_TxDigText, "TOTxDigText_K300"},
        {ENC_TxLibText, "TOTxLibText"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_K300"},
        {ENC_TxText, "TOTxText_K300"},
        {ENC_KeyField, "TOKeyField"},
        {ENC_TextLibraryTable, "TOTextLibraryTable"},
        {ENC_TextLibraryText, "TOTextLibraryText"},
        {ENC_GrAlarmBanner, "TOGrAlarmBanner_K300"},
        {ENC_GrAnaBar, "TOGrAnaBar_K300"},
        {ENC_GrAnaFill, kNoEncoder},
        {ENC_GrAnaNumeric, "TOGrAnaNumeric_K300"},
        {ENC_GrAnaSlide, "TOGrAnaSlide_K300"},
        {ENC_GrAnaSMeter, "TOGrAnaSMeter_K300"},
        {ENC_GrAnaVU, "TOGrAnaVU_K300"},
        {ENC_GrArc, "TOGrArc_K300"},
        {ENC_GrAscii, "TOGrAscii_K300"},
        {ENC_GrClockAnalog, "TOGrClockAnalog_K300"},
        {ENC_GrClockDigital, "TOGrClockDigital_K300"},
        {ENC_GrDiagram, "TOGrDiagram_K300"},
        {ENC_GrDigFill, "TOGrDigFill_K300"},
        {ENC_GrDigText, "TOGrDigText_K300"},
        {ENC_GrDynText, "TOGrDynText_K300"},
        {ENC_GrEllipse, "TOGrEllipse_K300"},
        {ENC_GrJump, "TOGrJump_K300"},
        {ENC_GrKeyBox, kNoEncoder},
        {ENC_GrLibText, "TOGrLibText"},
        {ENC_GrLine, "TOGrLine_K300"},
        {ENC_GrMultipleChoice, "TOGrMultipleChoice_K300"},
        {ENC_GrMultiSymbol, "TOGrMultiSymbol_K300"},
        {ENC_GrPrimitive, "TOGrPrimitive_K300"},
        {ENC_GrRectangle, "TOGrRectangle_K300"},
        {ENC_GrStaticText, "TOGrStaticText_K300"},
        {ENC_GrTrend, "TOGrTrend_K300"},
        {ENC_Key, "TOKey_K300"},
        {ENC_Symbol, "TOSymbol_K300"},
        {ENC_AlarmGroup, "TOAlarmGroup_K300"},
        {ENC_Password, "TOPassword_K300"},
        {ENC_Setup, "TOSetup_K300"},
        {ENC_SetupAlarm, "TOSetupAlarm_K300"},
        {ENC_SetupCountry, "TOSetupCountry_K300"},
        {ENC_SetupDisk, "TOSetupDisk_K300"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K300"},
        {ENC_SetupUI, "TOSetupUI_K300"},
        {ENC_PLCPort, "TOPLCPort_K300"},
        {ENC_Block, "TOBlock_K300"},
        {ENC_GraphicBlock, "TOGraphicBlock_K300"},
        {ENC_TextBlock, "TOTextBlock_K300"},
    };
    // Built once, on the first call, and shared by all objects of the class, so a row must not
    // depend on one particular terminal. The base call must stay qualified: a plain virtual call
    // would come back into this function while the table is still being initialised.
    static const EncoderTable table(VOXK700_120::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK300_110::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_Key, "TOKey_K700_200"},
        {ENC_Alarm, "TOAlarm_K700_200"},
        {ENC_Password, "TOPassword_K300_110"},
        {ENC_Setup, "TOSetup_K700_200"},
        {ENC_SetupCardMemory, "TOSetupCardMemory"},
        {ENC_SetupCountry, "TOSetupCountry_K300_110"},
        {ENC_SetupDisk, kNoEncoder},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K300_110"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K700_200"},
        {ENC_GraphicBlock, "TOGraphicBlock_K300"},
        {ENC_TextBlock, "TOTextBlock_K300"},
    };
    static const EncoderTable table(VOXK300_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& TALVEN30_100::GetEncoderTable() const
{
    // VOXK300_400 builds on this table, and the K600 models build on that one, so a row changed
    // here reaches them too unless they replace it.
    static const Row rows[] = {
        {ENC_Key, "TOKey_TALVEN30"},
        {ENC_Alarm, "TOAlarm_K700_400"},
        {ENC_Setup, "TOSetup_TALVEN30"},
        {ENC_SetupCardXP128E, kNoEncoder},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_TALVEN"},
        {ENC_SetupPrinter, "TOSetupPrinter_TALVEN30"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_TALVEN30"},
        {ENC_NetPort, kNoEncoder},
        {ENC_PortSel, "TOPortSel_TALVEN"},
    };
    static const EncoderTable table(VOXK300_110::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK300_400::GetEncoderTable() const
{
    // Brings back the XP128E card that the TALVEN 30 table withdraws. The other TALVEN rows not
    // listed here, such as the key, port selection and printer setup classes, stay in force for
    // the K300 4.00.
    static const Row rows[] = {
        {ENC_TxLibText, "TOTxLibText_K300_400"},
        {ENC_GrLibText, "TOGrLibText_K300_400"},
        {ENC_GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt_K300"},
        {ENC_SetupCardXP128E, "TOSetupCardXP128E"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K300_400"},
        {ENC_SetupModem, "TOSetupModem"},
        {ENC_SetupNetService, "TOSetupNetService"},
        {ENC_SetupNetConnection, "TOSetupNetConnection"},
        {ENC_SetupNetAccount, "TOSetupNetAccount"},
    };
    static const EncoderTable table(TALVEN30_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK300_510::GetEncoderTable() const
{
    // The first two rows hold functions, the others fixed class names.
    static const Row rows[] = {
        {ENC_GrAlarmBanner, &K300AlarmBannerClass},
        {ENC_GrTrend, &K300TrendClass},
        {ENC_SetupCountry, "TOSetupCountry_K300_510"},
        {ENC_SetupUI, "TOSetupUI_K300_510"},
    };
    static const EncoderTable table(VOXK300_500::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK600_400::GetEncoderTable() const
{
    // The key box, which the K300 tables leave without an encoder, gets one here. The trend class
    // is fixed and follows no program setting.
    static const Row rows[] = {
        {ENC_GrAnaFill, kNoEncoder},
        {ENC_GrKeyBox, "TOGrKeyBox_K600"},
        {ENC_GrNumericTable, "TOGrNumericTable_K600"},
        {ENC_GrTrend, "TOGrTrend_K600"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K600"},
        {ENC_SetupUI, "TOSetupUI_K600"},
    };
    static const EncoderTable table(VOXK300_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK600_500::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_SetupUI, "TOSetupUI_K600_500"},
    };
    // The base is the generation layer, not VOXK600_400 directly, so the rows of that layer are
    // kept and the K600's own row is applied after them.
    static const EncoderTable table(Generation500::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK600_600::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K600_600"},
        {ENC_SetupUI, "TOSetupUI_K600_600"},
    };
    // Layered in the same way on the 6.00 generation. The setup UI class thus moves from
    // TOSetupUI_K600 through TOSetupUI_K600_500 to the one above. VOXK600T_600 declares no table
    // and uses this one.
    static const EncoderTable table(Generation600::GetEncoderTable(), rows);
    return table;
}
