/*
 * Describes the K700 and K710 terminals of firmware 1.x to the rest of the program: their reserved
 * block numbers, record codes, panel hardware, legal attribute values and the encoder class for
 * each kind of object. A class states only how it differs from its predecessor, and most lookups
 * try their own rows first and then call a base version by its qualified name. The hardware
 * getters of both lines fill the same inherited members, with other numbers for the K710. The
 * colour check and the key label areas take their limits from GetDisplay, so a model with another
 * display changes their results without overriding them. Encoder tables are built on first use,
 * each on top of its base class's table.
 */
#include "terminals/K700Models.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "drivers/DriverSelection.h"
#include "platform/base/CRect.h"
#include "render/PanelPainters.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "terminals/ModelRules.h"

#include <cstring>

namespace {

// The K700 line's emblem, the last entry of its symbol table.
const BuiltInSymbolEntry kK700Emblem = {"K700", 285, 9};

} // namespace

// ---- VOXK700_100 ----

int VOXK700_100::IsSystemBlockNo(int number) const { return number == 997 || number == 990 || number == 991; }

// A subset of IsSystemBlockNo: 990 answers yes to both, while 991 and 997 are system blocks but
// not graphic ones.
int VOXK700_100::IsGraphicSystemBlockNo(int number) const { return number == 990; }

int VOXK700_100::CanEditSystemBlock(int number) const
{
    // These two are refused before the base rule is asked, so nothing VOX50_230 allows can open
    // them. Other numbers, 990 and 997 included, get the answer of VOX50_230.
    if (number == 991 || number == 999)
        return 0;
    return VOX50_230::CanEditSystemBlock(number);
}

const char* VOXK700_100::GetObjectRecordCode(const DBase* object)
{
    // Without an object there is no type id to look up. Callers must expect null and test for it
    // before comparing the code as text.
    if (!object)
        return nullptr;
    return GetKindRecordCode(object->GetTypeId());
}

int VOXK700_100::GetKindOfRecordCode(const char* code)
{
    // These codes are tried before those of VOX90_110, so a code known to both takes the kind
    // given here. A result of 0 means "not found" and moves the search on to the base class, so a
    // row with kind 0 would have no effect.
    static const RecordCodeKind codes[] = {
        {"AG", 7}, {"PW", 10}, {"AF", 31}, {"TE", 71}, {"SB", 56}, {"GM", 51}, {"KF", 49},
    };
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOX90_110::GetKindOfRecordCode(code);
}

TDisplay* VOXK700_100::GetDisplay() { return CreateOnce(m_pDisplay, 2, 40, 30, 75, 320, 240, 16, 0, 0); }
TLed* VOXK700_100::GetLeds() { return CreateOnce(m_pLeds, 14); }
TFKey* VOXK700_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 16, 0, 0); }
TFKey* VOXK700_100::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 8, 0, 0); }
TIndexFunction* VOXK700_100::GetIndexFunction() { return CreateOnce(m_pIndexFunction, 8); }

// The rendering keeps one front-panel painter per name and makes it itself
// when no factory is given.
TerminalPainter* VOXK700_100::GetPainter() { return AcquirePainterOnce("K700", &TerminalPainter_K700::Create); }

int VOXK700_100::ValidateColor(const DFColor& color)
{
    // A model without colours has nothing to check, and the answer comes before the display is
    // asked for.
    if (!IsColor())
        return kErrAccepted;
    TDisplay* display = GetDisplay();
    // With no display the count is 0, so the range test below refuses every colour. With a count
    // of 16, value 15 passes and 16 is refused.
    const long count = display ? display->GetColorCount() : 0;
    const long value = static_cast<long>(color.GetValue());
    return value >= 0 && value < count ? kErrNone : kErrIllegalColor;
}

int VOXK700_100::ValidateSecurityLevel(const DFSecurityLevel& level)
{
    const long value = static_cast<long>(level.GetValue());
    return value >= 0 && value <= 8 ? kErrNone : kErrIllegalSecurityLevel;
}

int VOXK700_100::ValidateFrameType(const DEnumerated& frame)
{
    const int value = frame.GetValue();
    return value >= 0 && value <= 2 ? kErrNone : kErrIllegalFrameType;
}

int VOXK700_100::ValidateFont(const DFFont& font)
{
    // Validation, font codes and size texts all name FontTable::B, for fixed fonts too. A model
    // that moves to another table has to change all of them together, or it would accept cells
    // whose codes come from a different list.
    return CheckFontCellIn(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK700_100::ValidateFixedFont(const DFFixedFont& font)
{
    return CheckFontCellIn(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK700_100::GetBuiltInSymbol(int index, TBuiltInSymbol& out)
{
    // GetEmblemSymbol is virtual, so a derived model swaps the last symbol by overriding that one
    // method, as VOXK700_121p does, and needs no symbol table of its own.
    return GetTableSymbol(K700Symbols(), GetEmblemSymbol(), index, out);
}

BuiltInSymbolEntry VOXK700_100::GetEmblemSymbol() const { return kK700Emblem; }

int VOXK700_100::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    // Only the second key set lies beside the display. For a key outside it the answer is 0, and
    // area and placement keep whatever the caller had in them.
    TFKey* keys = GetFunctionKeys2();
    if (!keys || !keys->Contains(key))
        return 0;
    // From here on the answer is 1 even if no edge is found. A missing display, or a contained key
    // above 2n such as key 9 with n = 4, leaves an empty area and placement 0, so placement and
    // not the return value tells whether there is a label position.
    area.SetRectEmpty();
    placement = 0;
    TDisplay* display = GetDisplay();
    const int n = GetKeyBoxPositionsPerSide();
    if (!display || n <= 0)
        return 1;
    // Whole rows per key: a height of 240 with 4 positions gives 60. When the height does not
    // divide evenly, the remaining rows at the bottom belong to no key.
    const int h = display->GetHeight() / n;
    if (key >= 1 && key <= n) {
        placement = 1;
        // Left and right are the same coordinate, so the area marks the edge and the span of rows
        // but has no width. The bottom is the last row inside the span: with h = 60, key 2 covers
        // rows 60 to 119.
        area.SetRect(0, (key - 1) * h, 0, key * h - 1);
    } else if (key > n && key <= 2 * n) {
        placement = 2;
        const int x = display->GetWidth() - 1;
        // Subtracting n restarts the count at the top of the right edge. With n = 4, h = 60 and a
        // width of 320, key 5 gets x = 319 and rows 0 to 59, and key 8 gets rows 180 to 239.
        area.SetRect(x, (key - n - 1) * h, x, (key - n) * h - 1);
    }
    return 1;
}

int VOXK700_100::GetIOType(const DIOValue& io)
{
    if (UsesOwnIOForm())
        return 0;
    // Register 3 over a base code of 2 gives 3 * 16 + 2 = 50, and SetIOType gets the 3 back from
    // 50 >> 4. The base code must stay below 16, or it would run into the bits of the register.
    return (io.GetIndexRegister() << 4) | VOX50_230::GetIOType(io);
}

void VOXK700_100::SetIOType(DIOValue& io, int typeCode)
{
    // The counterpart of the 0 from GetIOType: on such a model the value is left untouched, so
    // that 0 cannot overwrite its register or type.
    if (UsesOwnIOForm())
        return;
    io.SetIndexRegister(int16_t(typeCode >> 4));
    VOX50_230::SetIOType(io, typeCode);
}

int VOXK700_100::GetFontCode(const DFFont& font)
{
    return FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK700_100::GetFixedFontCode(const DFFixedFont& font)
{
    return FontNumberOf(FontTable::B, font.GetCellWidth(), font.GetCellHeight());
}

int VOXK700_100::GetFontSizeText(int code, CString& text) { return SetFontSizeTextOf(FontTable::B, code, 0, text); }

int VOXK700_100::GetFixedFontSizeText(int code, CString& text)
{
    return SetFontSizeTextOf(FontTable::B, code, 0, text);
}

// ---- VOXK700_110 ----

int VOXK700_110::GetKindOfRecordCode(const char* code)
{
    // A code missing here falls through to the VOXK700_100 rows and from there to VOX90_110: "ST"
    // ends here with 70, while "TE" is found one step further down with 71.
    static const RecordCodeKind codes[] = {{"OP", 54}, {"ST", 70}};
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOXK700_100::GetKindOfRecordCode(code);
}

TFKey* VOXK700_110::GetFunctionKeys3() { return CreateOnce(m_pFunctionKeys3, 1, 0, 0, 0); }

// ---- VOXK700_120 ----

int VOXK700_120::AcceptsStoredDriver(const DriverSelection& selection) const
{
    if (VOX50_230::AcceptsStoredDriver(selection))
        return 1;
    // The legacy ids 1 to 19 count only together with a PROFIBUS selection, so id 5 without it is
    // refused. Ids 36 and 37 need no such condition.
    const int id = selection.GetLegacyModelId();
    if (id >= 1 && id <= 19 && selection.IsLegacyProfibus())
        return 1;
    return id == 36 || id == 37;
}

// ---- VOXK700_120z ----

int VOXK700_120z::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {{"DL", 103}, {"XT", 104}};
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    // VOXK700_120 has no version of its own, so the call names VOXK700_110 directly. If
    // VOXK700_120 ever gets one, this call must name it instead, or its codes would be skipped
    // here.
    return VOXK700_110::GetKindOfRecordCode(code);
}

// ---- VOXK700_121p ----

int VOXK700_121p::AcceptsStoredDriver(const DriverSelection& selection) const
{
    // The base rule is deliberately not called: ids 36 and 37, which VOXK700_120 accepts, are
    // refused on this model.
    return selection.GetLegacyModelId() == 39;
}

BuiltInSymbolEntry VOXK700_121p::GetEmblemSymbol() const { return {"S2000", 332, 2}; }

// ---- VOXK710_110 ----

int VOXK710_110::GetKindOfRecordCode(const char* code)
{
    // The null test must come first, because strcmp may not be given a null pointer. A null code
    // goes on to the base class like an unknown one.
    if (code && std::strcmp(code, "TK") == 0)
        return 58;
    return VOXK700_110::GetKindOfRecordCode(code);
}

TLed* VOXK710_110::GetLeds() { return CreateOnce(m_pLeds, 8); }
TFKey* VOXK710_110::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 8, 0, 0); }
TerminalPainter* VOXK710_110::GetPainter() { return AcquirePainterOnce("K710", &TerminalPainter_K710::Create); }

// This overload takes no emblem, so the K710 gets its last symbol from the table itself and
// overriding GetEmblemSymbol would not change the result.
int VOXK710_110::GetBuiltInSymbol(int index, TBuiltInSymbol& out) { return GetTableSymbol(K710Symbols(), index, out); }

int VOXK710_110::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    // The limits are written out here and repeat the 8 given in GetFunctionKeys, so the two have
    // to change together.
    if (key < 1 || key > 8)
        return 0;
    area.SetRectEmpty();
    placement = 0;
    return 1;
}

// ---- VOXK710_120 ----

int VOXK710_120::AcceptsStoredDriver(const DriverSelection& selection) const
{
    // Unlike VOXK700_120, this model has no PROFIBUS case, so ids 1 to 19 pass only if the
    // VOX50_230 rule accepts them.
    if (VOX50_230::AcceptsStoredDriver(selection))
        return 1;
    const int id = selection.GetLegacyModelId();
    return id == 36 || id == 37;
}

// ---- Encoder classes ----

const EncoderTable& VOXK700_100::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel"},
        {ENC_TxAnaBar, "TOTxAnaBar_K700"},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric_K700"},
        {ENC_TxDateTime, "TOTxDateTime_K700"},
        {ENC_TxDigText, "TOTxDigText_K700"},
        {ENC_TxJump, "TOTxJump_K700"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_K700"},
        {ENC_TxStaticChar, "TOTxStaticChar_K700"},
        {ENC_TxText, "TOTxText_K700"},
        {ENC_GrAlarmBanner, "TOGrAlarmBanner_K700"},
        {ENC_GrAnaBar, "TOGrAnaBar_K700"},
        {ENC_GrAnaFill, "TOGrAnaFill"},
        {ENC_GrAnaNumeric, "TOGrAnaNumeric_K700"},
        {ENC_GrAnaSlide, "TOGrAnaSlide_K700"},
        {ENC_GrAnaSMeter, "TOGrAnaSMeter_K700"},
        {ENC_GrAnaVU, "TOGrAnaVU_K700"},
        {ENC_GrArc, "TOGrArc_K700"},
        {ENC_GrAscii, "TOGrAscii_K700"},
        {ENC_GrClockAnalog, "TOGrClockAnalog_K700"},
        {ENC_GrClockDigital, "TOGrClockDigital_K700"},
        {ENC_GrDiagram, "TOGrDiagram_K700"},
        {ENC_GrDigFill, "TOGrDigFill_K700"},
        {ENC_GrDigSymbol, "TOGrDigSymbol_K700"},
        {ENC_GrDigText, "TOGrDigText_K700"},
        {ENC_GrDynText, "TOGrDynText_K700"},
        {ENC_GrEllipse, "TOGrEllipse_K700"},
        {ENC_GrJump, "TOGrJump_K700"},
        {ENC_GrKeyBox, "TOGrKeyBox"},
        {ENC_GrLine, "TOGrLine_K700"},
        {ENC_GrMultipleChoice, "TOGrMultipleChoice_K700"},
        {ENC_GrMultiSymbol, "TOGrMultiSymbol_K700"},
        {ENC_GrPrimitive, "TOGrPrimitive_K700"},
        {ENC_GrRectangle, "TOGrRectangle_K700"},
        {ENC_GrStaticSymbol, "TOGrStaticSymbol_K700"},
        {ENC_GrStaticText, "TOGrStaticText_K700"},
        {ENC_GrTrend, "TOGrTrend_K700"},
        {ENC_TimeChannel, "TOTimeChannel_K700"},
        {ENC_Key, "TOKey_K700"},
        {ENC_Alarm, "TOAlarm_K700"},
        {ENC_Symbol, "TOSymbol_K700"},
        {ENC_AlarmGroup, "TOAlarmGroup"},
        {ENC_Password, "TOPassword"},
        {ENC_Setup, "TOSetup_K700"},
        {ENC_SetupAlarm, "TOSetupAlarm_K700"},
        {ENC_SetupClock, "TOSetupClock_K700"},
        {ENC_SetupCountry, "TOSetupCountry_K700"},
        {ENC_SetupDataBuffert, kNoEncoder},
        {ENC_SetupIndex, "TOSetupIndex_K700"},
        {ENC_SetupOnline, "TOSetupOnline_K700"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K700"},
        {ENC_SetupUI, "TOSetupUI_K700"},
        {ENC_NetPort, kNoEncoder},
        {ENC_ZPPort, "TOZPPort_K700"},
        {ENC_PLCPort, "TOPLCPort_K700"},
        {ENC_PTNPort, "TOPTNPort_K700"},
        {ENC_PortCfgRS232, "TOPortCfg_K700"},
        {ENC_PortCfgRS422, "TOPortCfg_K700"},
        {ENC_Block, "TOBlock_K700"},
        {ENC_GraphicBlock, "TOGraphicBlock_K700"},
        {ENC_SystemBlock, "TOSystemBlock_K700"},
        {ENC_TextBlock, "TOTextBlock_K700"},
    };
    // Built on the first call and then shared by every object of the class, so rows may not depend
    // on the state of one terminal. The base table must be fetched by qualified name: a plain call
    // would dispatch back to this override while the table is still being built. The derived
    // classes follow the same pattern.
    static const EncoderTable table(VOX90_110::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_110::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxStaticString, "TOTxStaticString"},
        {ENC_GrOPC, "TOGrOPC"},
        {ENC_Setup, "TOSetup_K700_110"},
        {ENC_SetupCardPBDP, "TOSetupCardPBDP"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_K700_110"},
        {ENC_SetupUI, "TOSetupUI_K700_110"},
        {ENC_NetPort, "TONetPort_K700_110"},
        {ENC_ZPPort, "TOZPPort_K700_110"},
        {ENC_PLCPort, "TOPLCPort_K700_110"},
        {ENC_PortCfgRS232, "TOPortCfg_K700_110"},
        {ENC_PortCfgRS422, "TOPortCfg_K700_110"},
        {ENC_Block, "TOBlock_K700_110"},
        {ENC_GraphicBlock, "TOGraphicBlock_K700_110"},
        {ENC_TextBlock, "TOTextBlock_K700_110"},
    };
    static const EncoderTable table(VOXK700_100::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_120::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_Setup, "TOSetup_K700_120"},         {ENC_SetupCardXP128E, "TOSetupCardXP128E"},
        {ENC_Block, "TOBlock_K700_120"},         {ENC_GraphicBlock, "TOGraphicBlock_K700_120"},
        {ENC_TextBlock, "TOTextBlock_K700_120"},
    };
    static const EncoderTable table(VOXK700_110::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_120z::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxLibText, "TOTxLibText"},
        {ENC_TextLibraryTable, "TOTextLibraryTable"},
        {ENC_TextLibraryText, "TOTextLibraryText"},
        {ENC_GrLibText, "TOGrLibText_K700_120z"},
        {ENC_SetupDisk, kNoEncoder},
    };
    static const EncoderTable table(VOXK700_120::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK700_121p::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_PLCPort, "TOPLCPort_K700_121p"},
        {ENC_PTNPort, "TOPTNPort_K700_121p"},
    };
    static const EncoderTable table(VOXK700_120z::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_110::GetEncoderTable() const
{
    // kNoEncoder takes back a kind that the K700 table offers. Jumps and key boxes go, and the
    // touch key takes a row of its own.
    static const EncoderTable::Row rows[] = {
        {ENC_TxJump, kNoEncoder},
        {ENC_GrKeyBox, kNoEncoder},
        {ENC_GrTouchKey, "TOGrTouchKey"},
        {ENC_GrTrend, "TOGrTrend_K710"},
        {ENC_Key, "TOKey_K710"},
        {ENC_AlarmGroup, "TOAlarmGroup_K710"},
        {ENC_SetupOnline, "TOSetupOnline_K710"},
    };
    static const EncoderTable table(VOXK700_110::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK710_120::GetEncoderTable() const
{
    // The same rows as in VOXK700_120. This class descends from VOXK710_110 and does not inherit
    // them, so a change to one list has to be made in the other too.
    static const EncoderTable::Row rows[] = {
        {ENC_Setup, "TOSetup_K700_120"},         {ENC_SetupCardXP128E, "TOSetupCardXP128E"},
        {ENC_Block, "TOBlock_K700_120"},         {ENC_GraphicBlock, "TOGraphicBlock_K700_120"},
        {ENC_TextBlock, "TOTextBlock_K700_120"},
    };
    static const EncoderTable table(VOXK710_110::GetEncoderTable(), rows);
    return table;
}
