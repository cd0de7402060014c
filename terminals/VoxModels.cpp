#include "terminals/VoxModels.h"

#include "docmodel/DFFont.h"
#include "docmodel/DIOValue.h"
#include "drivers/DriverSelection.h"
#include "render/DrawLibB.h"
#include "render/TerminalFonts.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "terminals/ModelRules.h"
#include "transfer/TransferMessage.h"

#include <cstring>
#include <iterator>

// ---- VOX50_230 ----

int VOX50_230::IsSystemBlockNo(int number) const { return number == 990 || number == 991 || number == 999; }

int VOX50_230::CanEditSystemBlock(int number) const
{
    return number == 992 || number == 993 || number == 997 || number == 998 ? 0 : 1;
}

int VOX50_230::GetKindOfRecordCode(const char* code)
{
    if (!code || std::strlen(code) != 1)
        return 0;
    switch (code[0]) {
    case '1':
        return 65;
    case '2':
        return 62;
    case '3':
        return 67;
    case '5':
        return 64;
    case '6':
        return 63;
    case '8':
        return 71;
    case '9':
        return 68;
    default:
        return 0;
    }
}

int VOX50_230::DatatypeCode(unsigned long mask)
{
    switch (mask & ~2ul) {
    case 8:
        return 1;
    case 16:
    case 32:
        return 2;
    case 64:
        return 3;
    case 128:
        return 7;
    case 256:
        return 8;
    default:
        return 0;
    }
}

int VOX50_230::DatatypeOfCode(int code)
{
    switch (code & 0x0F) {
    case 1:
        return 8;
    case 2:
        return 16;
    case 3:
        return 64;
    case 7:
        return 128;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int VOX50_230::GetIOType(const DIOValue& io) { return DatatypeCode(io.GetDatatype()); }

void VOX50_230::SetIOType(DIOValue& io, int typeCode)
{
    if (const int mask = DatatypeOfCode(typeCode))
        io.SetDatatype(uint32_t(mask));
}

int VOX50_230::AcceptsStoredDriver(const DriverSelection& selection) const
{
    const int id = selection.GetLegacyModelId();
    return id >= 1 && id <= 24 && !selection.IsLegacyProfibus();
}

TDisplay* VOX50_230::GetDisplay() { return CreateOnce(m_pDisplay, 1, 20, 4, 100, 120, 32, 2, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 22, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 0, 0, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys3() { return CreateOnce(m_pFunctionKeys3, 100, 128, 0, 0); }
TTimeChFunction* VOX50_230::GetTimeChannelFunction() { return CreateOnce(m_pTimeChannelFunction); }

// ---- VOX10 ----

int VOX10::IsSystemBlockNo(int number) const { return number == 991; }

int VOX10::GetIOType(const DIOValue& io)
{
    switch (io.GetDatatype() & ~2ul) {
    case 4:
        return 5;
    case 32:
        return 6;
    default:
        return DatatypeCode(io.GetDatatype());
    }
}

void VOX10::SetIOType(DIOValue& io, int typeCode)
{
    switch (typeCode & 0x0F) {
    case 5:
        io.SetDatatype(4);
        break;
    case 6:
        io.SetDatatype(32);
        break;
    default:
        VOX50_230::SetIOType(io, typeCode);
        break;
    }
}

int VOX10::AcceptsStoredDriver(const DriverSelection& selection) const
{
    const int id = selection.GetLegacyModelId();
    return id >= 20 && id <= 24;
}

int VOX10::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    return SetFxCpuDefaultDriver(file, title, family);
}

TDisplay* VOX10::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 1, 100, 96, 8, 2, 0, 0); }
TFKey* VOX10::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 0, 0, 0, 0); }
TFKey* VOX10::GetFunctionKeys3() { return CreateOnce(m_pFunctionKeys3, 0, 0, 0, 0); }

// ---- VOX12 ----

TDisplay* VOX12::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 2, 100, 96, 16, 2, 0, 0); }

// ---- VOX50_300 ----

int VOX50_300::GetIOType(const DIOValue& io)
{
    int code = VOX50_230::GetIOType(io);
    switch (io.GetIndexRegister()) {
    case 1:
        code += 0x20;
        break;
    case 2:
        code += 0x40;
        break;
    case 3:
        code += 0x60;
        break;
    default:
        break;
    }
    return code;
}

void VOX50_300::SetIOType(DIOValue& io, int typeCode)
{
    switch (typeCode & 0xF0) {
    case 0x20:
        io.SetIndexRegister(1);
        break;
    case 0x40:
        io.SetIndexRegister(2);
        break;
    case 0x60:
        io.SetIndexRegister(3);
        break;
    default:
        io.SetIndexRegister(0);
        break;
    }
    VOX50_230::SetIOType(io, typeCode);
}

TFKey* VOX50_300::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 6, 0, 0); }
TIndexFunction* VOX50_300::GetIndexFunction() { return CreateOnce(m_pIndexFunction, 3); }
TTimeChFunction* VOX50_300::GetTimeChannelFunction() { return CreateOnce(m_pTimeChannelFunction, 4); }

// ---- VOX90_100 ----

int VOX90_100::IsSystemBlockNo(int number) const
{
    return number == 990 || number == 991 || number == 998 || number == 999 || number == 997;
}

int VOX90_100::GetKindOfRecordCode(const char* code)
{
    static const RecordCodeKind codes[] = {
        {"TD", 65}, {"TA", 62}, {"TJ", 67}, {"TB", 63}, {"TT", 64}, {"TX", 71}, {"TM", 68}, {"CH", 69},
        {"VU", 35}, {"BG", 30}, {"GX", 57}, {"LI", 50}, {"SQ", 55}, {"FS", 55}, {"CI", 45}, {"FC", 45},
        {"TR", 60}, {"AC", 38}, {"SY", 56}, {"DS", 42}, {"FI", 41}, {"SL", 33}, {"SM", 34}, {"AR", 36},
        {"MS", 52}, {"DT", 43}, {"NU", 32}, {"DC", 39}, {"JM", 46}, {"ML", 51}, {"AS", 37},
    };
    if (!code || std::strlen(code) != 2)
        return 0;
    return FindRecordCodeKind(codes, code, false);
}

std::unique_ptr<TransferMessage> VOX90_100::CreateTransferMessage()
{
    return std::make_unique<VOX90_TransferMessage>();
}

namespace {

// The font sizes by number, and their cells.
const char* const kVox90FontSizes[] = {"5x5", "8x8", "8x16", "16x8", "16x16", "32x32"};
const unsigned kVox90FontCells[][2] = {{5, 5}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}};

} // namespace

int VOX90_100::GetFontCode(const DFFont& font)
{
    const unsigned width = font.GetCellWidth(), height = font.GetCellHeight();
    if (width == 5)
        return 0;
    for (int code = 1; code < int(std::size(kVox90FontCells)); ++code)
        if (kVox90FontCells[code][0] == width && kVox90FontCells[code][1] == height)
            return code;
    return 1;
}

void VOX90_100::SelectCodePage(int codePage)
{
    ::SelectCodePage(codePage);
    // The family draws its objects with drawing library B's fonts.
    ::SelectCodePageB(codePage);
}

int VOX90_100::GetFontSizeText(int code, CString& text)
{
    if (code < 0 || code >= int(std::size(kVox90FontSizes)))
        return 0;
    text = kVox90FontSizes[code];
    return 1;
}

TDisplay* VOX90_100::GetDisplay() { return CreateOnce(m_pDisplay, 2, 30, 16, 100, 240, 128, 2, 0, 0); }
TFKey* VOX90_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 19, 0, 0); }
TFKey* VOX90_100::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 5, 0, 0); }
TLed* VOX90_100::GetLeds() { return CreateOnce(m_pLeds, 8); }

// ---- VOX90_110 ----

int VOX90_110::GetKindOfRecordCode(const char* code)
{
    if (code && std::strcmp(code, "AB") == 0)
        return 29;
    if (code && std::strcmp(code, "DG") == 0)
        return 40;
    return VOX90_100::GetKindOfRecordCode(code);
}

// ---- Encoder classes ----

const EncoderTable& VOX50_230::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxAnaBar, "TOTxAnaBar"},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric"},
        {ENC_TxDateTime, "TOTxDateTime"},
        {ENC_TxDigText, "TOTxDigText"},
        {ENC_TxJump, "TOTxJump"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice"},
        {ENC_TxStaticChar, "TOTxStaticChar"},
        {ENC_TxText, "TOTxText"},
        {ENC_TimeChannel, "TOTimeChannel"},
        {ENC_Key, "TOKey"},
        {ENC_Alarm, "TOAlarm"},
        {ENC_Setup, "TOSetup"},
        {ENC_SetupAlarm, "TOSetupAlarm"},
        {ENC_SetupClock, "TOSetupClock"},
        {ENC_SetupCountry, "TOSetupCountry"},
        {ENC_SetupOnline, "TOSetupOnline"},
        {ENC_SetupPrinter, "TOSetupPrinter"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals"},
        {ENC_SetupUI, "TOSetupUI"},
        {ENC_SetupNoProt, "TOSetupNoProt"},
        {ENC_ZPPort, "TOZPPort"},
        {ENC_PLCPort, "TOPLCPort"},
        {ENC_PTNPort, "TOPTNPort"},
        {ENC_PortCfgRS232, "TOPortCfg"},
        {ENC_PortCfgRS422, "TOPortCfg"},
        {ENC_PortSel, "TOPortSel"},
        {ENC_Block, "TOBlock"},
        {ENC_SystemBlock, "TOSystemBlock"},
        {ENC_TextBlock, "TOTextBlock"},
    };
    static const EncoderTable table(Terminal::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX10::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxAnaBar, "TOTxAnaBar_10"},
        {ENC_TxDigText, "TOTxDigText_10"},
        {ENC_TxJump, "TOTxJump"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_10"},
        {ENC_TxText, "TOTxText_10"},
        {ENC_TimeChannel, "TOTimeChannel_10"},
        {ENC_Key, kNoEncoder},
        {ENC_Alarm, kNoEncoder},
        {ENC_LED, kNoEncoder},
        {ENC_Setup, "TOSetup_10"},
        {ENC_SetupAlarm, kNoEncoder},
        {ENC_SetupClock, "TOSetupClock"},
        {ENC_SetupCountry, "TOSetupCountry_10"},
        {ENC_SetupOnline, "TOSetupOnline_10"},
        {ENC_SetupPrinter, kNoEncoder},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_10"},
        {ENC_SetupUI, "TOSetupUI_40"},
        {ENC_ZPPort, "TOZPPort"},
        {ENC_PLCPort, "TOPLCPort_10"},
        {ENC_PTNPort, kNoEncoder},
        {ENC_Block, "TOBlock_10"},
        {ENC_SystemBlock, "TOSystemBlock_10"},
        {ENC_TextBlock, "TOTextBlock_10"},
    };
    static const EncoderTable table(VOX50_230::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX12::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_Setup, "TOSetup_12"}, {ENC_SetupDataBuffert, "TOSetupDataBuffert_12"}, {ENC_ZPPort, "TOZPPort_12"},
        {ENC_Block, "TOBlock_12"}, {ENC_SystemBlock, "TOSystemBlock_10"},           {ENC_TextBlock, "TOTextBlock_12"},
    };
    static const EncoderTable table(VOX10::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX50_300::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxAnaBar, "TOTxAnaBar_50_3"},
        {ENC_TxDigText, "TOTxDigText_50_3"},
        {ENC_TxJump, "TOTxJump_50_3"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_50_3"},
        {ENC_TxText, "TOTxText_50_3"},
        {ENC_Key, "TOKey_50_3"},
        {ENC_Setup, "TOSetup_50_3"},
        {ENC_SetupIndex, "TOSetupIndex"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_300"},
        {ENC_NetPort, "TONetPort"},
        {ENC_Block, "TOBlock_50_3"},
        {ENC_SystemBlock, "TOSystemBlock_50_3"},
        {ENC_TextBlock, "TOTextBlock_50_3"},
    };
    static const EncoderTable table(VOX50_230::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX90_100::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TxAnaBar, "TOTxAnaBar_90"},
        {ENC_TxAnaNumeric, "TOTxAnaNumeric_90"},
        {ENC_TxDateTime, "TOTxDateTime_90"},
        {ENC_TxDigText, "TOTxDigText_90"},
        {ENC_TxJump, "TOTxJump_90"},
        {ENC_TxMultipleChoice, "TOTxMultipleChoice_90"},
        {ENC_TxStaticChar, "TOTxStaticChar_90"},
        {ENC_TxText, "TOTxText_90"},
        {ENC_TimeChannel, "TOTimeChannel_90"},
        {ENC_Key, "TOKey_90"},
        {ENC_Alarm, "TOAlarm_90"},
        {ENC_LED, "TOLED"},
        {ENC_Symbol, "TOSymbol"},
        {ENC_Setup, "TOSetup_90"},
        {ENC_SetupCountry, "TOSetupCountry_90"},
        {ENC_SetupDataBuffert, "TOSetupDataBuffert"},
        {ENC_SetupOnline, "TOSetupOnline_90"},
        {ENC_SetupSlave, "TOSetupSlave"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_90"},
        {ENC_SetupUI, "TOSetupUI_90"},
        {ENC_ZPPort, "TOZPPort_90"},
        {ENC_NetPort, "TONetPort_90"},
        {ENC_PLCPort, "TOPLCPort_90"},
        {ENC_PTNPort, "TOPTNPort_90"},
        {ENC_PortCfgRS232, "TOPortCfg_90"},
        {ENC_PortCfgRS422, "TOPortCfg_90"},
        {ENC_GraphicBlock, "TOGraphicBlock"},
        {ENC_SystemBlock, "TOSystemBlock_90"},
        {ENC_TextBlock, "TOTextBlock_90"},
        {ENC_GrAnaBar, "TOGrAnaBar"},
        {ENC_GrAnaNumeric, "TOGrAnaNumeric"},
        {ENC_GrAnaSlide, "TOGrAnaSlide"},
        {ENC_GrAnaSMeter, "TOGrAnaSMeter"},
        {ENC_GrAnaVU, "TOGrAnaVU"},
        {ENC_GrArc, "TOGrArc"},
        {ENC_GrAscii, "TOGrAscii"},
        {ENC_GrClockAnalog, "TOGrClockAnalog"},
        {ENC_GrClockDigital, "TOGrClockDigital"},
        {ENC_GrDigFill, "TOGrDigFill"},
        {ENC_GrDigSymbol, "TOGrDigSymbol"},
        {ENC_GrDigText, "TOGrDigText"},
        {ENC_GrDynText, "TOGrDynText"},
        {ENC_GrDynFontFreeSize, "TOGrDynFontFreeSize"},
        {ENC_GrEllipse, "TOGrEllipse"},
        {ENC_GrJump, "TOGrJump"},
        {ENC_GrLine, "TOGrLine"},
        {ENC_GrMultipleChoice, "TOGrMultipleChoice"},
        {ENC_GrMultiSymbol, "TOGrMultiSymbol"},
        {ENC_GrRectangle, "TOGrRectangle"},
        {ENC_GrStaticSymbol, "TOGrStaticSymbol"},
        {ENC_GrStaticText, "TOGrStaticText"},
        {ENC_GrTrend, "TOGrTrend"},
        {ENC_GrPrimitive, "TOGrPrimitive"},
    };
    static const EncoderTable table(VOX50_300::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX90_110::GetEncoderTable() const
{
    static const EncoderTable::Row rows[] = {
        {ENC_TimeChannel, "TOTimeChannel_90_11"},
        {ENC_Key, "TOKey_90_11"},
        {ENC_Setup, "TOSetup_90_110"},
        {ENC_SetupAlarm, "TOSetupAlarm_90_11"},
        {ENC_SetupPrinter, "TOSetupPrinter_90_11"},
        {ENC_SetupSystemSignals, "TOSetupSystemSignals_90_11"},
        {ENC_SetupDisk, "TOSetupDisk"},
        {ENC_GraphicBlock, "TOGraphicBlock_90_11"},
        {ENC_TextBlock, "TOTextBlock_90_11"},
        {ENC_GrAlarmBanner, "TOGrAlarmBanner"},
        {ENC_GrDiagram, "TOGrDiagram"},
        {ENC_GrAnaSlide, "TOGrAnaSlide_110"},
        {ENC_GrTrend, "TOGrTrend_90_11"},
    };
    static const EncoderTable table(VOX90_100::GetEncoderTable(), rows);
    return table;
}
