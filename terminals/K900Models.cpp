// The K900, K900VT, K910 and K910WEMO models.
#include "terminals/K700BranchModels.h"

#include "render/PanelPainters.h"
#include "terminals/Hardware.h"

namespace {

using Row = EncoderTable::Row;

} // namespace

// ---- VOXK900_100 ----

int VOXK900_100::IsSystemBlockNo(int number) const
{
    // The exclusion has to come before the base rule, which might otherwise accept this number.
    // The graphic system block is then added to whatever VOXK700_200 reserves.
    if (number == GetSystemBlockNo3())
        return 0;
    return VOXK700_200::IsSystemBlockNo(number) || number == GetGraphicSystemBlockNo();
}

int VOXK900_100::IsGraphicSystemBlockNo(int number) const
{
    // Replaces the inherited rule instead of extending it: only these two numbers count, and both
    // come from virtual-style getters rather than from fixed values as in VOXK700_100.
    return number == GetAlarmBlockNo() || number == GetGraphicSystemBlockNo();
}

// The fixed part is 1600 * 1024 bytes. The rest is asked for on every call, so the size is not a
// constant as it is on the K700 1.x models, and a caller should not keep an old result.
long VOXK900_100::GetMemorySize() const { return 1638400 + ProjectMemoryCardBytes(*this, true); }

int VOXK900_100::GetKindOfRecordCode(const char* code)
{
    // Only the code that is new with this model is listed; anything else is resolved by
    // VOXK700_200 and its bases.
    static const RecordCodeKind codes[] = {{"SN", 59}};
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOXK700_200::GetKindOfRecordCode(code);
}

TDisplay* VOXK900_100::GetDisplay() { return CreateDisplayOnce(2, 80, 60, 75, 640, 480, 256, 0, 0); }
TLed* VOXK900_100::GetLeds() { return CreateOnce(m_pLeds, 20); }
TFKey* VOXK900_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 22, 0, 0); }
TFKey* VOXK900_100::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 22, 0, 0); }
TerminalPainter* VOXK900_100::GetPainter() { return AcquirePainterOnce("K900", &TerminalPainter_K900::Create); }
// Read through the virtual call in VOXK700_100::GetBuiltInSymbol, which places it at the end of
// the symbol table.
BuiltInSymbolEntry VOXK900_100::GetEmblemSymbol() const { return {"K900", 389, 9}; }

// ---- VOXK900_VT ----

// The painter cache knows the K900VT's panel by this name.
TerminalPainter* VOXK900_VT::GetPainter() { return AcquirePainterOnce("K910_VT", &TerminalPainter_K900_VT::Create); }
BuiltInSymbolEntry VOXK900_VT::GetEmblemSymbol() const { return {"K900VT", 28, 9}; }

// ---- VOXK910_400 ----

int VOXK910_400::GetKindOfRecordCode(const char* code)
{
    // The same code and kind that VOXK710_110 adds. The search continues in the K900 classes and
    // not in the K710 ones, so the row has to be given here again.
    static const RecordCodeKind codes[] = {{"TK", 58}};
    if (const int kind = FindRecordCodeKind(codes, code, false))
        return kind;
    return VOXK900_400::GetKindOfRecordCode(code);
}

// Both key sets are still created, but with zeros where VOXK900_100 passes 1 and 22. Code that
// only tests the pointer for null would not notice the difference.
TFKey* VOXK910_400::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 0, 0, 0, 0); }
TFKey* VOXK910_400::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 0, 0, 0, 0); }
TerminalPainter* VOXK910_400::GetPainter() { return AcquirePainterOnce("K910", &TerminalPainter_K910::Create); }
BuiltInSymbolEntry VOXK910_400::GetEmblemSymbol() const { return {"K910", 416, 9}; }

// ---- VOXK910WEMO_600 ----

TFKey* VOXK910WEMO_600::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 15, 0, 0); }
// Gives this model key sets again after the zeros of VOXK910_400; the matching key encoder comes
// back in its GetEncoderTable.
TFKey* VOXK910WEMO_600::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 15, 0, 0); }
TerminalPainter* VOXK910WEMO_600::GetPainter()
{
    return AcquirePainterOnce("K910/WEMO", &TerminalPainter_K910WEMO::Create);
}

// ---- Encoder classes ----

const EncoderTable& VOXK900_100::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_GrDiagram, "TOGrDiagram_K900"},  {ENC_GrKeyBox, "TOGrKeyBox_K900"},
        {ENC_GrSysMonitor, "TOGrSysMonitor"}, {ENC_Alarm, "TOAlarm_K900"},
        {ENC_Setup, "TOSetup_K900"},          {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K900"},
        {ENC_SetupModem, "TOSetupModem"},     {ENC_SetupPrinter, "TOSetupPrinter_K900"},
        {ENC_Block, "TOBlock_K900"},          {ENC_GraphicBlock, "TOGraphicBlock_K900"},
        {ENC_TextBlock, "TOTextBlock_K900"},
    };
    // As in the K700 classes, the base table is fetched by qualified name and only the differences
    // are listed, with the result shared by all objects of the class.
    static const EncoderTable table(VOXK700_200::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK900_400::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_GrAlarmBanner, "TOGrAlarmBanner_K900"},
        {ENC_Alarm, "TOAlarm_K900_400"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K900_400"},
    };
    // Starts from the table of Generation400 and not from that of VOXK900_100, so the K900 rows
    // for alarms and expansion ports are stated for this generation.
    static const EncoderTable table(Generation400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK900_410::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_Key, "TOKey_K900_410"},
    };
    static const EncoderTable table(VOXK900_400::GetEncoderTable(), rows);
    return table;
}

// The K900 line's alarms from generation 5.00 and 6.00 on.
namespace {

// Shared by VOXK900_500, VOXK900_VT_500 and VOXK910_500, so an edit here reaches all three.
// Outside a class the ENC_ names need the Terminal:: prefix.
const Row kK900Rows500[] = {
    {Terminal::ENC_Alarm, "TOAlarm_K900_500"},
};

// Used by the K900, K900VT and K910 classes of generation 6.00, and by VOXK910WEMO_600 through
// VOXK910_600.
const Row kK900Rows600[] = {
    {Terminal::ENC_GrAlarmBanner, "TOGrAlarmBanner_K900_600"},
    {Terminal::ENC_Alarm, "TOAlarm_K900_600"},
};

} // namespace

const EncoderTable& VOXK900_500::GetEncoderTable() const
{
    // The generation's table knows nothing of VOXK900_400, so the alarm row of the K900 line is
    // laid over it here.
    static const EncoderTable table(Generation500::GetEncoderTable(), kK900Rows500);
    return table;
}

const EncoderTable& VOXK900_600::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_SetupCountry, "TOSetupCountry_K700_510"},
    };
    // Two layers: the inner table puts the shared K900 rows over the generation's, and the outer
    // one adds the country setup, which VOXK900_VT_600 does without.
    static const EncoderTable table(EncoderTable(Generation600::GetEncoderTable(), kK900Rows600), rows);
    return table;
}

const EncoderTable& VOXK900_VT::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_SetupCardXP64E, "TOSetupCardXP64E"},
        {ENC_SetupExpansionPorts, "TOSetupExpansionPorts_K900_VT"},
    };
    static const EncoderTable table(VOXK900_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK900_VT_500::GetEncoderTable() const
{
    static const EncoderTable table(Generation500::GetEncoderTable(), kK900Rows500);
    return table;
}

const EncoderTable& VOXK900_VT_600::GetEncoderTable() const
{
    static const EncoderTable table(Generation600::GetEncoderTable(), kK900Rows600);
    return table;
}

const EncoderTable& VOXK910_400::GetEncoderTable() const
{
    // A panel worked by touch: jumps, key boxes, keys and LEDs lose their encoders, and the touch
    // key gains one. VOXK900_400 supplies the rest.
    static const Row rows[] = {
        {ENC_TxJump, kNoEncoder},
        {ENC_GrDiagram, "TOGrDiagram_K910_400"},
        {ENC_GrKeyBox, kNoEncoder},
        {ENC_GrTouchKey, "TOGrTouchKey_K710_400"},
        {ENC_GrSysMonitor, "TOGrSysMonitor_K910_400"},
        {ENC_Key, kNoEncoder},
        {ENC_LED, kNoEncoder},
        {ENC_AlarmGroup, "TOAlarmGroup_K910"},
    };
    static const EncoderTable table(VOXK900_400::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOXK910_500::GetEncoderTable() const
{
    // The table does not build on VOXK910_400, so the removal of the key encoder must be repeated
    // here and again in VOXK910_600.
    static const Row rows[] = {
        {ENC_GrTouchKey, "TOGrTouchKey_K910_500"},
        {ENC_Key, kNoEncoder},
    };
    static const EncoderTable table(EncoderTable(Generation500::GetEncoderTable(), kK900Rows500), rows);
    return table;
}

const EncoderTable& VOXK910_600::GetEncoderTable() const
{
    static const Row rows[] = {
        {ENC_GrTouchKey, "TOGrTouchKey_K910_600"},
        {ENC_Key, kNoEncoder},
        {ENC_SetupCountry, "TOSetupCountry_K700_510"},
    };
    static const EncoderTable table(EncoderTable(Generation600::GetEncoderTable(), kK900Rows600), rows);
    return table;
}

const EncoderTable& VOXK910WEMO_600::GetEncoderTable() const
{
    // Reverses the kNoEncoder that VOXK910_600 sets for keys, since this model has function keys.
    static const Row rows[] = {
        {ENC_Key, "TOKey_K900_600"},
    };
    static const EncoderTable table(VOXK910_600::GetEncoderTable(), rows);
    return table;
}
