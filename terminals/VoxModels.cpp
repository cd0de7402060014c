/*
 * Answers the questions in which the VOX terminals differ: type codes, record codes, stored
 * drivers, fonts, symbols, display and key data, and encoder classes. A model overrides what
 * differs and leaves the rest to its base, so a change in VOX50_230 also reaches the later models
 * that do not override that method. Hardware parts go through CreateOnce with a member pointer per
 * part. Encoder tables are function-local statics, built from the base model's table plus the
 * model's own rows, so the first use of a late model's table builds those below it first. Fonts of
 * the text models come from the installed rendering and are null without one.
 */
#include "terminals/VoxModels.h"

#include "docmodel/DFFont.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DriverSelection.h"
#include "platform/base/CRect.h"
#include "render/DrawLibB.h"
#include "render/TerminalFonts.h"
#include "screenobjects/DGrBases.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "terminals/ModelRules.h"
#include "terminals/TerminalRendering.h"
#include "transfer/TransferMessage.h"

#include <cstring>
#include <iterator>

// ---- VOX50_230 ----

int VOX50_230::IsSystemBlockNo(int number) const { return number == 990 || number == 991 || number == 999; }

int VOX50_230::CanEditSystemBlock(int number) const
{
    // Any number outside these four gets 1, whether or not it is a system block: 990 is one for
    // this model and still gets 1.
    return number == 992 || number == 993 || number == 997 || number == 998 ? 0 : 1;
}

int VOX50_230::GetKindOfRecordCode(const char* code)
{
    // The switch below looks at the first character alone, so the length must be exactly 1;
    // otherwise "12" would pass for "1" and give 65.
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
    // Bit 1 is dropped before the compare, so 8 and 10 both give 1. The rest must match as a
    // whole: 24, which is 8 and 16 together, gives 0.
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
    // Reverses DatatypeCode, but not for every mask: 32 goes out as code 2 and comes back as 16.
    // The higher bits are cut off, so the code 0x21 that VOX50_300 makes with an index register
    // still gives 8.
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
    // Zero stands for a code without a data type; the address then keeps the type it had instead
    // of being cleared.
    if (const int mask = DatatypeOfCode(typeCode))
        io.SetDatatype(uint32_t(mask));
}

int VOX50_230::AcceptsStoredDriver(const DriverSelection& selection) const
{
    const int id = selection.GetLegacyModelId();
    // Both ends of the range count. A legacy Profibus selection is refused even when its id lies
    // inside it.
    return id >= 1 && id <= 24 && !selection.IsLegacyProfibus();
}

// The figures fit the glyphs of VoxTextFont, 6 wide and 8 high: 20 times 6 is 120 and 4 times 8 is
// 32. VOX10 and VOX12 follow the same rule, with 16 times 6 giving 96.
TDisplay* VOX50_230::GetDisplay() { return CreateOnce(m_pDisplay, 1, 20, 4, 100, 120, 32, 2, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 22, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 0, 0, 0, 0); }
TFKey* VOX50_230::GetFunctionKeys3() { return CreateOnce(m_pFunctionKeys3, 100, 128, 0, 0); }
TTimeChFunction* VOX50_230::GetTimeChannelFunction() { return CreateOnce(m_pTimeChannelFunction); }

namespace {

// The 8 x 6 glyph strip of a text-font resource.
CTextFont* VoxTextFont(int key)
{
    // The rendering is looked up on each call and not kept, so a replaced or reset one takes
    // effect at once. Callers must be ready for null.
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetTextFont(8, 6, 0, 0, 0, 255, key, 1) : nullptr;
}

// Both VOX50 font getters use this one test, so the system font and the fixed font change over for
// the same character sets.
bool IsVox50CyrillicOrCentralSet(int charset) { return charset >= 7 && charset <= 10; }

} // namespace

CTextFont* VOX50_230::GetSystemFont(int, int, int charset)
{
    return VoxTextFont(IsVox50CyrillicOrCentralSet(charset) ? 449 : 450);
}

CFont* VOX50_230::GetFixedFont(int charset)
{
    TerminalRendering* r = GetTerminalRendering();
    // Both returns below go through the pointer, so this test has to come before the choice of the
    // file.
    if (!r)
        return nullptr;
    if (IsVox50CyrillicOrCentralSet(charset))
        return r->GetFont("V50MV_6X8.fnt", "Ostrel Terminal V50MV_6X8", 255);
    return r->GetFont("V50MV_6X8_INT.fnt", "Ostrel Terminal V50MV_6X8_INT", 255);
}

// ---- VOX10 ----

int VOX10::IsSystemBlockNo(int number) const { return number == 991; }

int VOX10::GetIOType(const DIOValue& io)
{
    // These masks must be caught before the VOX50 rule, which would answer 32 with 2 and 4 with 0.
    // With a code of its own, 32 survives the way out and back here, while 16 stays with code 2.
    switch (io.GetDatatype() & ~2ul) {
    case 4:
        return 5;
    case 32:
        return 6;
    default:
        // The mask can be passed on with bit 1 still in it, as DatatypeCode drops that bit itself.
        return DatatypeCode(io.GetDatatype());
    }
}

void VOX10::SetIOType(DIOValue& io, int typeCode)
{
    // Codes 5 and 6 are unknown to DatatypeOfCode, so the base method alone would leave the data
    // type unchanged for them. As in the base, the low four bits decide.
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
    // Replaces the VOX50 rule instead of adding to it: the range shrinks from 1 to 24 down to 20
    // to 24, and the base's Profibus test does not apply.
    return id >= 20 && id <= 24;
}

int VOX10::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    return SetFxCpuDefaultDriver(file, title, family);
}

TDisplay* VOX10::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 1, 100, 96, 8, 2, 0, 0); }
// The zeros here and in GetFunctionKeys3 keep the VOX50 values 1, 22 and 100, 128 from being
// inherited. GetFunctionKeys2 has zeros in the base already and needs no override.
TFKey* VOX10::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 0, 0, 0, 0); }
TFKey* VOX10::GetFunctionKeys3() { return CreateOnce(m_pFunctionKeys3, 0, 0, 0, 0); }

CTextFont* VOX10::GetSystemFont(int, int, int charset)
{
    // A character set without a case of its own, 12 among them, gets strip 453, so no set is left
    // without a key.
    switch (charset) {
    case 3:
    case 4:
        return VoxTextFont(452);
    case 6:
        return VoxTextFont(451);
    default:
        return VoxTextFont(453);
    }
}

// Calls Terminal by name to step over the VOX50 font files, which this class would otherwise
// inherit.
CFont* VOX10::GetFixedFont(int charset) { return Terminal::GetFixedFont(charset == 12 ? 0 : charset); }

// ---- VOX12 ----

TDisplay* VOX12::GetDisplay() { return CreateOnce(m_pDisplay, 1, 16, 2, 100, 96, 16, 2, 0, 0); }

// ---- VOX50_300 ----

int VOX50_300::GetIOType(const DIOValue& io)
{
    // The data type code is at most 8 and stays in the low four bits, so adding the register
    // cannot carry into it: mask 64 with register 2 gives 3 + 0x40 = 0x43. A register outside 1 to
    // 3 adds nothing and looks like register 0 in the code.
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
    // Undoes GetIOType: 0x43 has 0x40 in its upper half, which gives register 2, and its low bits
    // give mask 64. The whole upper half is compared, so 0x30 matches no case and sets register 0.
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
    // The register bits may stay in the code, since the base reads the low four bits only. If
    // those name no data type, the register has still been changed.
    VOX50_230::SetIOType(io, typeCode);
}

int VOX50_300::SendProgramIdentity(TransferMessage* message, const char*, const char* programText)
{
    // The caller's product text is dropped on purpose of the fixed "340"; the program text goes
    // through unchanged.
    return Terminal::SendProgramIdentity(message, "340", programText);
}

TFKey* VOX50_300::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 6, 0, 0); }
TIndexFunction* VOX50_300::GetIndexFunction() { return CreateOnce(m_pIndexFunction, 3); }
TTimeChFunction* VOX50_300::GetTimeChannelFunction() { return CreateOnce(m_pTimeChannelFunction, 4); }

// ---- VOX90_100 ----

int VOX90_100::IsSystemBlockNo(int number) const
{
    // The two numbers added to the VOX50 set, 997 and 998, are also ones that the inherited
    // CanEditSystemBlock answers with 0.
    return number == 990 || number == 991 || number == 998 || number == 999 || number == 997;
}

int VOX90_100::GetKindOfRecordCode(const char* code)
{
    // "SQ" and "FS" share kind 55, and "CI" and "FC" share kind 45, so the kind alone does not
    // tell a filled shape from an open one. CreateObjectForRecordCode looks at the code again for
    // that.
    static const RecordCodeKind codes[] = {
        {"TD", 65}, {"TA", 62}, {"TJ", 67}, {"TB", 63}, {"TT", 64}, {"TX", 71}, {"TM", 68}, {"CH", 69},
        {"VU", 35}, {"BG", 30}, {"GX", 57}, {"LI", 50}, {"SQ", 55}, {"FS", 55}, {"CI", 45}, {"FC", 45},
        {"TR", 60}, {"AC", 38}, {"SY", 56}, {"DS", 42}, {"FI", 41}, {"SL", 33}, {"SM", 34}, {"AR", 36},
        {"MS", 52}, {"DT", 43}, {"NU", 32}, {"DC", 39}, {"JM", 46}, {"ML", 51}, {"AS", 37},
    };
    // The base method is not asked, so the one-character VOX50 codes are unknown here: "1" gives
    // 0, not 65.
    if (!code || std::strlen(code) != 2)
        return 0;
    return FindRecordCodeKind(codes, code, false);
}

namespace {

// A rectangle or an ellipse with its fill flag set.
bool VoxIsFilledShape(const DBase* object)
{
    // The kind is tested before the cast, so another kind of shape is not reported as filled even
    // if it has the flag. The object must not be null; GetObjectRecordCode checks that first.
    const int kind = object->GetTypeId();
    if (kind != kKindGrRectangle && kind != kKindGrEllipse)
        return false;
    const auto* shape = dynamic_cast<const DGrShape*>(object);
    return shape && shape->m_Filled.GetValue();
}

const BuiltInSymbolEntry kVox90Symbols[] = {
    {"rocker0", 171, -1}, {"rocker1", 172, -1}, {"toglsw0", 175, -1}, {"toglsw1", 176, -1}, {"rot0", 173, -1},
    {"rot1", 174, -1},    {"lamp0", 205, -1},   {"lamp1", 206, -1},   {"keyfld", 167, -1},  {"onekey", 170, -1},
    {"stop", 204, -1},    {"watch", 203, -1},   {"hourgla", 190, -1}, {"a_up", 197, -1},    {"a_down", 198, -1},
    {"a_left", 196, -1},  {"a_right", 195, -1}, {"a_up2", 192, -1},   {"a_down2", 191, -1}, {"a_left2", 193, -1},
    {"a_rght2", 194, -1}, {"h_up", 202, -1},    {"h_down", 200, -1},  {"h_left", 199, -1},  {"h_right", 201, -1},
    {"ostrels", 166, -1}, {"mitsu", 169, -1},
};

// The last row of each of the five label areas on the right edge.
const int kVox90LabelBottoms[] = {20, 48, 76, 104, 127};

} // namespace

const char* VOX90_100::GetObjectRecordCode(const DBase* object)
{
    // No object and an object of kind 0 both get null, so callers must test the result before
    // using it as text.
    if (!object || object->GetTypeId() == 0)
        return nullptr;
    // Filled shapes have to be caught before the lookup below, which is given the kind alone and
    // could not tell them from open ones. Past this test the object is a rectangle or an ellipse,
    // so the second choice needs no check.
    if (VoxIsFilledShape(object))
        return object->GetTypeId() == kKindGrRectangle ? "FS" : "FC";
    return GetKindRecordCode(object->GetTypeId());
}

std::unique_ptr<DBase> VOX90_100::CreateObjectForRecordCode(const char* code)
{
    std::unique_ptr<DBase> object = VOX50_300::CreateObjectForRecordCode(code);
    // The letter F does not settle it: "FI" starts with it too and stands for kind 41, hence the
    // kind test inside. "SQ" and "CI" leave the fill flag as the base created it. The code is read
    // only once an object exists.
    if (object && code[0] == 'F') {
        const int kind = object->GetTypeId();
        if (kind == kKindGrRectangle || kind == kKindGrEllipse)
            if (auto* shape = dynamic_cast<DGrShape*>(object.get()))
                shape->m_Filled.SetValue(1);
    }
    return object;
}

int VOX90_100::GetBuiltInSymbol(int index, TBuiltInSymbol& out) { return GetTableSymbol(kVox90Symbols, index, out); }

int VOX90_100::GetFunctionKeyLabelArea(int key, CRect& area, int& placement)
{
    // The number serves as an index into the table below, so it is checked first. On 0 the area
    // and the placement are left untouched.
    if (key < 1 || key > int(std::size(kVox90LabelBottoms)))
        return 0;
    TDisplay* display = GetDisplay();
    // Left and right are both set to this column, the last one of the display: a width of 240
    // gives 239. Without a display it falls back to 0.
    const int x = display ? display->GetWidth() - 1 : 0;
    // An area starts one row below the end of the one before, and the first starts at row 0. Key 1
    // runs from 0 to 20 and key 3 from 48 + 1 = 49 to 76. The bottom passed to SetRect is the last
    // row itself, not the row after it.
    const int top = key == 1 ? 0 : kVox90LabelBottoms[key - 2] + 1;
    area.SetRect(x, top, x, kVox90LabelBottoms[key - 1]);
    placement = 2;
    return 1;
}

int VOX90_100::SendProgramIdentity(TransferMessage* message, const char* productText, const char* programText)
{
    // Needed because the inherited VOX50_300 method would send "340" in place of the caller's
    // product text.
    return Terminal::SendProgramIdentity(message, productText, programText);
}

CTextFont* VOX90_100::GetSystemFont(int screenSize, int unused, int charset)
{
    // Names Terminal directly, since the method inherited through VOX50_300 would return the 8 x 6
    // VOX50 strips.
    return Terminal::GetSystemFont(screenSize, unused, charset);
}

CFont* VOX90_100::GetFixedFont(int charset) { return Terminal::GetFixedFont(charset); }

void VOX90_100::OnTerminalInstalled() { ::SetLinePatternB(0); }

std::unique_ptr<TransferMessage> VOX90_100::CreateTransferMessage()
{
    return std::make_unique<VOX90_TransferMessage>();
}

namespace {

// The font sizes by number, and their cells.
const char* const kVox90FontSizes[] = {"5x5", "8x8", "8x16", "16x8", "16x16", "32x32"};
// A row holds width, then height, and its position is the font number, as in kVox90FontSizes. The
// two tables must keep the same length and order, or GetFontCode and GetFontSizeText would
// disagree about a number.
const unsigned kVox90FontCells[][2] = {{5, 5}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}};

} // namespace

int VOX90_100::GetFontCode(const DFFont& font)
{
    const unsigned width = font.GetCellWidth(), height = font.GetCellHeight();
    // The height does not matter for this width, so a cell of 5 by 7 gives 0 as well. That is why
    // the search below can start at 1.
    if (width == 5)
        return 0;
    for (int code = 1; code < int(std::size(kVox90FontCells)); ++code)
        if (kVox90FontCells[code][0] == width && kVox90FontCells[code][1] == height)
            return code;
    // An unlisted size gets the number of 8x8, so a caller cannot tell from the result whether the
    // font matched.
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
    // Guards the table index. A number outside 0 to 5 leaves the text as it was.
    if (code < 0 || code >= int(std::size(kVox90FontSizes)))
        return 0;
    text = kVox90FontSizes[code];
    return 1;
}

// The 240 and 128 are 30 and 16 cells of 8. The last entry of kVox90LabelBottoms, 127, is the
// bottom row of this height and has to change with it.
TDisplay* VOX90_100::GetDisplay() { return CreateOnce(m_pDisplay, 2, 30, 16, 100, 240, 128, 2, 0, 0); }
TFKey* VOX90_100::GetFunctionKeys() { return CreateOnce(m_pFunctionKeys, 1, 19, 0, 0); }
TFKey* VOX90_100::GetFunctionKeys2() { return CreateOnce(m_pFunctionKeys2, 1, 5, 0, 0); }
TLed* VOX90_100::GetLeds() { return CreateOnce(m_pLeds, 8); }

// ---- VOX90_110 ----

int VOX90_110::GetKindOfRecordCode(const char* code)
{
    // Both codes must be answered before the base is asked, as its table lacks them and would give
    // 0. A null code skips both tests and gets its 0 from the base.
    if (code && std::strcmp(code, "AB") == 0)
        return 29;
    if (code && std::strcmp(code, "DG") == 0)
        return 40;
    return VOX90_100::GetKindOfRecordCode(code);
}

// ---- Encoder classes ----

const EncoderTable& VOX50_230::GetEncoderTable() const
{
    // The two serial port ids share the class TOPortCfg. VOX10 and VOX50_300 both build on these
    // rows, so a change here reaches their tables wherever they have no row of their own.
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
    // Built once, on the first call, and then shared by all objects of the class. The base must be
    // named in the call: a plain GetEncoderTable() is virtual and would come back into this
    // function while its static is still being initialised. The same holds for the tables below.
    static const EncoderTable table(Terminal::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX10::GetEncoderTable() const
{
    // A kNoEncoder row takes away what the VOX50 table offers. Deleting the ENC_Key row, for
    // example, would not leave the id empty but bring back TOKey.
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
    // Ids without a row follow VOX10, including those it takes away, such as ENC_Key.
    // ENC_SetupDataBuffert is new at this step: neither the VOX10 nor the VOX50_230 rows name it.
    static const EncoderTable::Row rows[] = {
        {ENC_Setup, "TOSetup_12"}, {ENC_SetupDataBuffert, "TOSetupDataBuffert_12"}, {ENC_ZPPort, "TOZPPort_12"},
        {ENC_Block, "TOBlock_12"}, {ENC_SystemBlock, "TOSystemBlock_10"},           {ENC_TextBlock, "TOTextBlock_12"},
    };
    static const EncoderTable table(VOX10::GetEncoderTable(), rows);
    return table;
}

const EncoderTable& VOX50_300::GetEncoderTable() const
{
    // Builds on VOX50_230 and not on VOX10, so the ids taken away there are still served here:
    // ENC_Alarm keeps TOAlarm.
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
    // Ids left out here still come from the text models: ENC_SetupIndex and ENC_Block from
    // VOX50_300, ENC_SetupClock from VOX50_230. The rows for graphic objects have no counterpart
    // in those tables.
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
    // ENC_GrAlarmBanner and ENC_GrDiagram go with the codes "AB" and "DG" that GetKindOfRecordCode
    // adds for this model. ENC_GrAnaSlide and ENC_GrTrend replace classes of the VOX90_100 table;
    // the other graphic objects keep theirs.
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
