/*
 * Gives a terminal model its default behaviour: fixed answers to capability, size and colour
 * questions, and the common lookups built on them. GetEncoder turns an object kind into an
 * accessor call, while provideEncoderFromTable and CreateEncoderOnce make the encoder of a slot by
 * class name and keep it in m_encoders. These three share m_lastEncoderMissing, which
 * IsObjectKindUnjudged reads straight after a lookup. The terminal owns its display, encoders and
 * security-level field, but the painter is borrowed from TerminalRendering and handed back on
 * destruction.
 */
#include "terminals/Terminal.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/DFFont.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TObject.h"
#include "encoders/TOSymbol.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "strings/terminals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/EncoderTable.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/TerminalRendering.h"
#include "transfer/TransferMessage.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <strings.h>

namespace {

using EncoderAccessor = TObject* (Terminal::*)();

struct KindAccessor {
    int kind;
    EncoderAccessor accessor;
};

// The encoder accessor of each object kind that has one.
const KindAccessor kKindAccessors[] = {
    {3, &Terminal::GetGraphicBlockEncoder},
    {4, &Terminal::GetSystemBlockEncoder},
    {5, &Terminal::GetTextBlockEncoder},
    {6, &Terminal::GetAlarmEncoder},
    {7, &Terminal::GetAlarmGroupEncoder},
    {8, &Terminal::GetKeyEncoder},
    {9, &Terminal::GetLEDEncoder},
    {10, &Terminal::GetPasswordEncoder},
    {11, &Terminal::GetDDXEncoder},
    {13, &Terminal::GetKkeyEncoder},
    {16, &Terminal::GetSymbolEncoder},
    {17, &Terminal::GetTimeChannelEncoder},
    {27, &Terminal::GetMacroEventContainerEncoder},
    {28, &Terminal::GetGrDynFontFreeSizeEncoder},
    {29, &Terminal::GetGrAlarmBannerEncoder},
    {30, &Terminal::GetGrAnaBarEncoder},
    {31, &Terminal::GetGrAnaFillEncoder},
    {32, &Terminal::GetGrAnaNumericEncoder},
    {33, &Terminal::GetGrAnaSlideEncoder},
    {34, &Terminal::GetGrAnaSMeterEncoder},
    {35, &Terminal::GetGrAnaVUEncoder},
    {36, &Terminal::GetGrArcEncoder},
    {37, &Terminal::GetGrAsciiEncoder},
    {38, &Terminal::GetGrClockAnalogEncoder},
    {39, &Terminal::GetGrClockDigitalEncoder},
    {40, &Terminal::GetGrDiagramEncoder},
    {41, &Terminal::GetGrDigFillEncoder},
    {42, &Terminal::GetGrDigSymbolEncoder},
    {43, &Terminal::GetGrDigTextEncoder},
    {44, &Terminal::GetGrDynTextEncoder},
    {45, &Terminal::GetGrEllipseEncoder},
    {46, &Terminal::GetGrJumpEncoder},
    {49, &Terminal::GetGrKeyBoxEncoder},
    {50, &Terminal::GetGrLineEncoder},
    {51, &Terminal::GetGrMultipleChoiceEncoder},
    {52, &Terminal::GetGrMultiSymbolEncoder},
    {53, &Terminal::GetGrNumericTableEncoder},
    {54, &Terminal::GetGrOPCEncoder},
    {55, &Terminal::GetGrRectangleEncoder},
    {56, &Terminal::GetGrStaticSymbolEncoder},
    {57, &Terminal::GetGrStaticTextEncoder},
    {58, &Terminal::GetGrTouchKeyEncoder},
    {59, &Terminal::GetGrSysMonitorEncoder},
    {60, &Terminal::GetGrTrendEncoder},
    {61, &Terminal::GetGrTCPIPCmdPromptEncoder},
    {62, &Terminal::GetTxAnaNumericEncoder},
    {63, &Terminal::GetTxAnaBarEncoder},
    {64, &Terminal::GetTxDateTimeEncoder},
    {65, &Terminal::GetTxDigTextEncoder},
    {67, &Terminal::GetTxJumpEncoder},
    {68, &Terminal::GetTxMultipleChoiceEncoder},
    {69, &Terminal::GetTxStaticCharEncoder},
    {70, &Terminal::GetTxStaticStringEncoder},
    {71, &Terminal::GetTxTextEncoder},
    {72, &Terminal::GetSetupEncoder},
    {73, &Terminal::GetSetupAlarmEncoder},
    {74, &Terminal::GetSetupClockEncoder},
    {75, &Terminal::GetSetupCountryEncoder},
    {76, &Terminal::GetSetupDataBuffertEncoder},
    {78, &Terminal::GetSetupIndexEncoder},
    {79, &Terminal::GetKind79Encoder},
    {80, &Terminal::GetKind80Encoder},
    {81, &Terminal::GetSetupModemEncoder},
    {82, &Terminal::GetSetupOnlineEncoder},
    {83, &Terminal::GetSetupPrinterEncoder},
    {84, &Terminal::GetSetupSlaveEncoder},
    {85, &Terminal::GetSetupSystemSignalsEncoder},
    {86, &Terminal::GetSetupRecipeSignalsEncoder},
    {87, &Terminal::GetSetupTranspCfgEncoder},
    {88, &Terminal::GetSetupUIEncoder},
    {89, &Terminal::GetSetupExpansionPortsEncoder},
    {90, &Terminal::GetSetupCardPBDPEncoder},
    {91, &Terminal::GetSetupCardXP128EEncoder},
    {92, &Terminal::GetSetupCardXP64EEncoder},
    {94, &Terminal::GetSetupCardMemoryEncoder},
    {97, &Terminal::GetZPPortEncoder},
    {99, &Terminal::GetNetPortEncoder},
    {100, &Terminal::GetPLCPortEncoder},
    {101, &Terminal::GetPTNPortEncoder},
    {102, &Terminal::GetKeyFieldEncoder},
    {103, &Terminal::GetGrLibTextEncoder},
    {104, &Terminal::GetTxLibTextEncoder},
    {106, &Terminal::GetTextLibraryTableEncoder},
    {107, &Terminal::GetTextLibraryTextEncoder},
    {108, &Terminal::GetTextLibraryTextEncoder},
    {115, &Terminal::GetPortCfgRS232Encoder},
    {116, &Terminal::GetPortCfgRS422Encoder},
    {117, &Terminal::GetPortSelEncoder},
    {130, &Terminal::GetSetupNetConnectionEncoder},
    {131, &Terminal::GetSetupNetConnectionEncoder},
    {132, &Terminal::GetSetupNetAccountEncoder},
    {133, &Terminal::GetSetupNetAccountEncoder},
    {136, &Terminal::GetEventEncoder},
    {137, &Terminal::GetDigitalPropertyEncoder},
    {138, &Terminal::GetAnalogPropertyEncoder},
    {139, &Terminal::GetFuncContainerEncoder},
    {140, &Terminal::GetSizeFuncEncoder},
    {141, &Terminal::GetMoveFuncEncoder},
    {142, &Terminal::GetSetupMultiLanguageEncoder},
    {143, &Terminal::GetMacroKeyEncoder},
    {145, &Terminal::GetLoggerEncoder},
    {2, &Terminal::GetKind2Encoder},
};

// The numbers of a version text. CompareVersionWith needs all four to be readable but compares
// just the first three.
struct ParsedVersion {
    int model = 0;
    int major = 0;
    int minor = 0;
    int fourth = 0;
};

// Succeeds only when all four numbers were read, so the form has to ask for four. After a failure
// v is not to be used.
bool ParseVersion(const char* text, const char* form, ParsedVersion& v)
{
    return CSScanF(text, form, &v.model, &v.major, &v.minor, &v.fourth) == 4;
}

} // namespace

Terminal::Terminal() = default;

// The painter came from TerminalRendering, so it is given back there instead of being deleted.
// Without a rendering service the pointer is just dropped.
Terminal::~Terminal()
{
    if (m_pPainter) {
        if (TerminalRendering* r = GetTerminalRendering())
            r->ReleaseTerminalPainter(m_pPainter);
        m_pPainter = nullptr;
    }
}

// ---- Identity and capabilities ----

CString Terminal::GetName() const { return TerminalRegistry::GetNameById(GetModelId()); }
CString Terminal::GetDriverFamily() const { return "K-series"; }
int Terminal::SkipsDriverDownload() const { return 0; }
int Terminal::SupportsUpload() const { return 1; }
int Terminal::CanSetTerminalClock() const { return 1; }
int Terminal::CanStopDriverDownload() const { return 1; }
int Terminal::HasPortOption() const { return 0; }
int Terminal::InsertsKeyFieldByDefault() const { return 1; }

// Compares the whole value, not single bits: 0x10000 is refused, but the combination 0x30000 falls
// to the default and is accepted. Ask for one data type at a time.
int Terminal::IsDatatypeSupported(unsigned long mask) const
{
    switch (mask) {
    case 0x10000:
    case 0x20000:
    case 0x80000:
    case 0x100000:
        return 0;
    default:
        return 1;
    }
}

// There is no separate flag: a model has a touch screen exactly when it supplies a touch-key
// encoder. The question may therefore create that encoder.
int Terminal::HasTouchScreen() { return GetGrTouchKeyEncoder() != nullptr; }

// ---- Block numbers ----

int Terminal::GetAlarmBlockNo() const { return 990; }
int Terminal::GetSystemBlockNo2() const { return 991; }
int Terminal::GetSystemBlockNo3() const { return 997; }
int Terminal::GetGraphicSystemBlockNo() const { return 992; }
int Terminal::GetSystemBlockNo5() const { return 993; }
int Terminal::GetSystemBlockNo6() const { return 998; }
int Terminal::GetSystemBlockNo7() const { return 999; }
int Terminal::GetFirstBlockNo() const { return 0; }
int Terminal::GetMinUserBlockNo() const { return GetFirstBlockNo(); }
int Terminal::GetMaxUserBlockNo() const { return 989; }

// Both ends belong to the range: by default 0 to 989 are user blocks, and the alarm block 990 is
// the first number beyond.
int Terminal::IsUserBlockNo(int number) const { return GetMinUserBlockNo() <= number && number <= GetMaxUserBlockNo(); }

// Not all the numbers above pass: by default 990, 991, 998 and 999 are system blocks, while 992,
// 993 and 997 are not. IsValidBlockNo relies on this test and does not ask IsGraphicSystemBlockNo,
// so 992 is invalid by default too.
int Terminal::IsSystemBlockNo(int number) const
{
    return number == GetAlarmBlockNo() || number == GetSystemBlockNo2() || number == GetSystemBlockNo6() ||
           number == GetSystemBlockNo7();
}

int Terminal::IsGraphicSystemBlockNo(int) const { return 0; }
int Terminal::IsValidBlockNo(int number) const { return IsUserBlockNo(number) || IsSystemBlockNo(number); }
int Terminal::AllowsBlockOption() const { return 1; }

// ---- Memory and record codes ----

long Terminal::GetReservedMemory() const { return 0; }

// Hands the object itself to the encoder, whereas GetKindRecordCode asks with the kind alone. A
// null object and a kind without an encoder give null.
const char* Terminal::GetObjectRecordCode(const DBase* object)
{
    if (!object)
        return nullptr;
    TObject* encoder = GetEncoder(object->GetTypeId());
    return encoder ? encoder->GetRecordCodeOf(object) : nullptr;
}

// Goes the opposite way to GetObjectRecordCode. Kind 0 stands for an unknown code and gives null,
// as a null code does; otherwise the caller owns the new object.
std::unique_ptr<DBase> Terminal::CreateObjectForRecordCode(const char* code)
{
    if (!code)
        return nullptr;
    const int kind = GetKindOfRecordCode(code);
    return kind ? CreateObjectByTypeId(kind) : nullptr;
}

const char* Terminal::GetKindRecordCode(int kind)
{
    TObject* encoder = GetEncoder(kind);
    return encoder ? encoder->GetRecordCode() : nullptr;
}

// ---- Hardware ----

TDisplay* Terminal::GetDisplay() { return m_pDisplay.get(); }
// The terminal keeps ownership of these parts. A getter gives null as long as its part has not
// been made, so callers have to test the result, as GetMaxColorIndex does with the display.
TLed* Terminal::GetLeds() { return m_pLeds.get(); }
TFKey* Terminal::GetFunctionKeys() { return m_pFunctionKeys.get(); }
TFKey* Terminal::GetFunctionKeys2() { return m_pFunctionKeys2.get(); }
TKey* Terminal::GetKeys() { return m_pKeys.get(); }
TFKey* Terminal::GetFunctionKeys3() { return m_pFunctionKeys3.get(); }
TIndexFunction* Terminal::GetIndexFunction() { return m_pIndexFunction.get(); }
TTimeChFunction* Terminal::GetTimeChannelFunction() { return m_pTimeChannelFunction.get(); }
TerminalPainter* Terminal::GetPainter() { return m_pPainter; }

// ---- Validation ----

int Terminal::ValidateColor(const DFColor&) { return kErrAccepted; }

// The highest index, not the count: a display of 16 colours gives 15. Without a display the result
// is -1, below the first index.
int Terminal::GetMaxColorIndex()
{
    TDisplay* display = GetDisplay();
    return display ? display->GetColorCount() - 1 : -1;
}

// The field holds the rule; a model without one accepts any level.
int Terminal::ValidateSecurityLevel(const DFSecurityLevel& level)
{
    TField* checker = GetSecurityLevelField();
    return checker ? checker->Check(level) : kErrAccepted;
}

int Terminal::ValidateFrameType(const DEnumerated& frame) { return CheckFrameTypeValue(frame.GetValue()); }

int Terminal::ValidateFont(const DFFont& font)
{
    return CheckFontCell(int(font.GetCellWidth()), int(font.GetCellHeight()));
}

int Terminal::ValidateFixedFont(const DFFixedFont& font)
{
    return CheckFontCell(int(font.GetCellWidth()), int(font.GetCellHeight()));
}

int Terminal::CheckFrameTypeValue(int frameType)
{
    return frameType == 0 || frameType == 1 ? kErrNone : kErrIllegalFrameType;
}

// Width and height must match an entry exactly and in this order: 8 x 16 and 16 x 8 are both
// listed, while 16 x 32 is not and gives kErrIllegalFont. ValidateFont and ValidateFixedFont share
// this table.
int Terminal::CheckFontCell(int w, int h)
{
    static const int cells[][2] = {{5, 5}, {8, 8}, {8, 16}, {16, 8}, {16, 16}, {32, 32}};
    for (const auto& c : cells)
        if (c[0] == w && c[1] == h)
            return kErrNone;
    return kErrIllegalFont;
}

int Terminal::IsColor() const { return 0; }
// Walks the symbols from index 0 until GetBuiltInSymbol gives 0, so a model's indices must have no
// gaps. The first match wins, and out is written just then. A null name or a model without a
// symbol encoder finds nothing.
int Terminal::FindBuiltInSymbol(const char* name, TBuiltInSymbol& out)
{
    TObject* encoder = GetSymbolEncoder();
    if (!encoder || !name)
        return 0;
    auto* symbols = dynamic_cast<TOSymbol*>(encoder);
    // Case is ignored when the symbol encoder reports UpperCaseNames; an encoder that is not a
    // TOSymbol gets the exact comparison.
    const bool ignoreCase = symbols && symbols->UpperCaseNames();
    TBuiltInSymbol entry;
    for (int i = 0; GetBuiltInSymbol(i, entry); ++i) {
        const bool same = ignoreCase ? strcasecmp(entry.name, name) == 0 : entry.name == name;
        if (same) {
            out = entry;
            return 1;
        }
    }
    return 0;
}

int Terminal::GetBuiltInSymbol(int, TBuiltInSymbol&) { return 0; }
int Terminal::GetIORefSize() const { return 3; }
int Terminal::GetCoordinateSize() const { return 2; }
int Terminal::GetColorValueSize() const { return 1; }
int Terminal::GetFixedSizeA() const { return 28; }
int Terminal::GetFixedSizeB() const { return 16; }
int Terminal::GetFixedSizeC() const { return 10; }
int Terminal::GetObjectOverheadA() const { return 2; }
int Terminal::GetObjectOverheadB() const { return 2; }
int Terminal::GetFunctionKeyLabelArea(int, CRect&, int&) { return 0; }

// ---- I/O, colours and system blocks ----

int Terminal::GetFontCode(const DFFont&) { return 0; }
int Terminal::GetFixedFontCode(const DFFixedFont&) { return 0; }
int Terminal::GetFontSizeText(int, CString&) { return 0; }
int Terminal::GetFixedFontSizeText(int, CString&) { return 0; }
void Terminal::SelectCodePage(int) {}
void Terminal::OnTerminalInstalled() {}
int Terminal::FillAlarmBlockDefaults(DBlock*) { return 0; }
int Terminal::FillGraphicSystemBlockDefaults(DBlock*) { return 0; }
int Terminal::FillTextSystemBlockDefaults(DBlock*) { return 0; }
int Terminal::SupportsExtendedTransfer() const { return 0; }
double Terminal::GetScale() const { return 1.0; }
// A model that forces the automatic switch thereby also has it on by default, without a second
// override.
int Terminal::AutoSwitchByDefault() const { return ForcesAutoSwitch(); }
int Terminal::ForcesAutoSwitch() const { return 0; }
int Terminal::OffersAutoSwitch() const { return 0; }
int Terminal::GetDefaultColor1() const { return 0; }
int Terminal::GetDefaultColor2() const { return 0; }
int Terminal::GetDefaultColor3() const { return 0; }
int Terminal::GetDefaultColor4() const { return 0; }
int Terminal::GetDefaultColor5() const { return 0; }
int Terminal::GetDefaultColor6() const { return 0; }
int Terminal::GetDefaultColor7() const { return 0; }
int Terminal::GetDefaultColor8() const { return 0; }
int Terminal::GetDefaultColor9() const { return 0; }
int Terminal::GetDefaultColor10() const { return 0; }
int Terminal::GetDefaultColor11() const { return 0; }
int Terminal::GetDefaultColor12() const { return 0; }
int Terminal::SupportsPartialSend() const { return 0; }
int Terminal::SupportsSpeedSwitch() const { return 0; }
// Works as a pair with MapForegroundColor. Background 0 becomes 1 and any other index 0;
// foreground 1 becomes 0 and any other index 15. Indices outside the palette are not refused.
int Terminal::MapBackgroundColor(int index) const { return index == 0 ? 1 : 0; }
int Terminal::MapForegroundColor(int index) const { return index == 1 ? 0 : 15; }

// ---- Transfer and version ----

int Terminal::SendProgramIdentity(TransferMessage* message, const char* productText, const char* programText)
{
    // The identity counts as accepted when two things hold: the exchange ends with TR_ACK, and the
    // frame received carries the command TC_ACK. Any other outcome, a null message included, gives
    // 0.
    if (!message)
        return 0;
    message->BeginMessage(5);
    // The program text goes before the product text, the reverse of the parameter order. A null
    // text is written as an empty string, so the message still holds both.
    message->WriteString(programText ? programText : "");
    message->WriteString(productText ? productText : "");
    message->BuildFrame();
    if (message->SendAndWait() != TR_ACK)
        return 0;
    return message->ReceivedFrame().GetCommand() == TC_ACK;
}

std::unique_ptr<TransferMessage> Terminal::CreateTransferMessage() { return std::make_unique<TransferMessage>(); }

int Terminal::ChecksConnectedTerminal() const { return 0; }

// The version forms are those of the current terminal's edition (edition
// texts 20, the parse form with one digit per version part, and 21, the
// prefix form).
int Terminal::CompareVersion(const char* text)
{
    return CompareVersionWith(text, GetEditionText(20), GetEditionText(21));
}

// Gives 0 for the same version, -1 for an older one, an unreadable text or another model, and 1
// for what is left. It also gives 0 when a form is null or the terminal's own version cannot be
// parsed, so 0 alone does not prove a match. A null text is treated as empty.
int Terminal::CompareVersionWith(const char* text, const char* parseForm, const char* prefixForm)
{
    if (!text)
        text = "";
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;

    CString own = GetVersionText();
    own.MakeUpper();
    ParsedVersion model;
    if (!parseForm || !prefixForm || !ParseVersion(own, parseForm, model))
        return 0;

    // The prefix holds model, major and minor, and the comparison covers just its length, without
    // regard to case. Whatever follows in the connected terminal's text makes no difference.
    const std::string prefix = CFormat(prefixForm, model.model, model.major, model.minor);
    if (strncasecmp(text, prefix.c_str(), prefix.size()) == 0)
        return 0;

    ParsedVersion connected;
    if (!ParseVersion(text, parseForm, connected) || connected.model != model.model)
        return -1;
    // The minor number counts just when the major ones are equal. If this terminal has 5 and 2, a
    // connected 5 and 1 or 4 and 9 gives -1, while 5 and 3 or 6 and 0 gives 1.
    if (connected.major < model.major || (connected.major == model.major && connected.minor < model.minor))
        return -1;
    return 1;
}

int Terminal::SendsEmptyDiskFields() const { return 1; }
int Terminal::SendsBlockTypeAndCount() const { return 1; }
// Contains no numbers, so ParseVersion fails on it and CompareVersion gives 0 for a model that
// does not name its version.
CString Terminal::GetVersionText() const { return "Unknown terminal!"; }

int Terminal::GetDefaultDriver(CString& file, CString& title, CString& family) const
{
    file = "DRVAA";
    title = "Melsec A CPU";
    family = "MelsecA";
    return 1;
}

int Terminal::AcceptsStoredDriver(const DriverSelection&) const { return 0; }
int Terminal::SupportsDriverDownload() const { return 0; }

void Terminal::GetDriverInterfaceVersions(uint16_t& min1, uint16_t& max1, uint16_t& min2, uint16_t& max2) const
{
    min1 = max1 = min2 = max2 = 1;
}
int Terminal::GetDriverImageFormat() const { return 0; }
int Terminal::AnswersEndFrame() const { return 0; }
int Terminal::WantsEraseCommands() const { return 0; }
// The alarms travel behind their groups wherever the model has alarm groups.
int Terminal::KeepsAlarmsWithGroups() const { return const_cast<Terminal*>(this)->GetEncoder(kKindAlarmGroup) ? 1 : 0; }
int Terminal::NeedsWakeUp() const { return 0; }

int Terminal::GetDefaultPortFlags(unsigned short& a, unsigned short& b, unsigned short& c, unsigned short& d) const
{
    a = b = c = d = 1;
    return 1;
}

// Of the flag bits listed in PortRules.h, 0 has neither 0x001 nor 0x100: by default no port
// function exists and no port kind may serve one.
int Terminal::GetPortFunctionFlags(int, int) { return 0; }
int Terminal::GetPortFunctionModes(int, int*, int) { return 0; }
int Terminal::IsPortKindAvailable(int) { return 0; }
int Terminal::GetDefaultBaudRate() const { return 2400; }
int Terminal::UsesOwnIOForm() const { return 0; }
int Terminal::IsTalvenEdition() const { return 0; }
int Terminal::IsQuooEdition() const { return 0; }
int Terminal::IsKpvEdition() const { return 0; }
int Terminal::IsLxEdition() const { return 0; }
int Terminal::IsRwEdition() const { return 0; }
int Terminal::IsLsEdition() const { return 0; }

// True when none of the six edition questions is answered with yes. A further edition has to be
// added here, or it would count as unrestricted.
int Terminal::HasNoRestriction() const
{
    return !IsTalvenEdition() && !IsQuooEdition() && !IsKpvEdition() && !IsLxEdition() && !IsRwEdition() &&
           !IsLsEdition();
}

// ---- Fonts ----

CTextFont* Terminal::GetSystemFont(int, int, int charset)
{
    // The first two arguments are ignored: the font is 8 by 8 and the charset alone picks its key,
    // so charset 10 gives 442. Charsets without a case, 8 among them, use 441. Without a rendering
    // service the result is null.
    int key = 441;
    switch (charset) {
    case 1:
    case 2:
        key = 440;
        break;
    case 7:
    case 9:
        key = 443;
        break;
    case 10:
        key = 442;
        break;
    case 12:
        key = 544;
        break;
    default:
        break;
    }
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetTextFont(8, 8, 0, 0, 0, 255, key, 1) : nullptr;
}

int Terminal::HasSystemFont(int key)
{
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->HasTextFont(key) : 0;
}

CFont* Terminal::GetFixedFont(int charset)
{
    // File, title and GDI charset describe one font and have to be changed together. These
    // starting values serve the charsets without a case, such as 3. Unlike in GetSystemFont,
    // charset 8 has its own font here.
    const char* file = "6x8_850.fnt";
    const char* title = "Ostrel Terminal 6x8_850";
    int gdiCharset = 255;
    switch (charset) {
    case 1:
    case 2:
        file = "6x8_437.fnt";
        title = "Ostrel Terminal 6x8_437";
        gdiCharset = 255;
        break;
    case 7:
    case 9:
        file = "6x8_866.fnt";
        title = "Ostrel Terminal 6x8_866";
        gdiCharset = 204;
        break;
    case 8:
        file = "6x8_850Kat.fnt";
        title = "Ostrel Terminal 6x8_850Kat";
        gdiCharset = 128;
        break;
    case 10:
        file = "6x8_852.fnt";
        title = "Ostrel Terminal 6x8_852";
        gdiCharset = 238;
        break;
    case 12:
        file = "6x8_869.fnt";
        title = "Ostrel Terminal 6x8_869";
        gdiCharset = 161;
        break;
    default:
        break;
    }
    TerminalRendering* r = GetTerminalRendering();
    return r ? r->GetFont(file, title, gdiCharset) : nullptr;
}

int Terminal::GetMinExpansionKeys() const { return 0; }
int Terminal::GetMaxBlocks() const { return -1; }
int Terminal::GetMaxObjectsPerBlock() const { return 0; }
int Terminal::CanEditSystemBlock(int) const { return 1; }
int Terminal::DrawsStaticObjectsFirst() const { return 1; }
int Terminal::Is600Generation() const { return 0; }
int Terminal::HasBuiltInDriverSlot() const { return 0; }
int Terminal::SupportsModemTransfer() const { return 0; }
int Terminal::SupportsResizableFonts() const { return 0; }
int Terminal::SupportsResizableSymbols() const { return 0; }
int Terminal::SupportsDynamicBitmaps() const { return 0; }
int Terminal::IsPortrait() const { return 0; }
int Terminal::SendsDisplayOrientation() const { return 0; }
int Terminal::HasExtraSetupField() const { return 0; }
int Terminal::HasObjectMemorySizes() const { return 1; }
int Terminal::IsKind1(int value) const { return value == 1; }

void Terminal::GetExpansionSlotText(CString& text, int kind) const
{
    // Kinds 3 and 4 share one text, and kind 2 appends its number to a resource text. Any other
    // kind empties the text, so that the caller's old contents do not remain.
    switch (kind) {
    case 1:
        text = LoadResString(IDS_EXPANSION_SLOTS);
        break;
    case 2:
        text = LoadResString(IDS_SLOT);
        text += " 1";
        break;
    case 3:
    case 4:
        text = GetBrandString(8);
        break;
    default:
        text.Empty();
        break;
    }
}

// ---- Non-virtual ----

TObject* Terminal::GetEncoder(int kind)
{
    // Cleared before the early return: a kind without an accessor must not leave the flag of an
    // earlier lookup behind for IsObjectKindUnjudged to read.
    m_lastEncoderMissing = false;
    // Every object read asks by its kind: the accessors indexed once.
    static const std::array<uint8_t, 256> accessorOfKind = [] {
        std::array<uint8_t, 256> index{};
        // Stores the position plus one, so that 0 can mean "no accessor": kind 3, the first entry,
        // is stored as 1. Filling from the end lets the first entry win if a kind is listed twice;
        // otherwise the order of the table does not matter.
        for (size_t i = std::size(kKindAccessors); i-- > 0;)
            if (kKindAccessors[i].kind >= 0 && size_t(kKindAccessors[i].kind) < index.size())
                index[size_t(kKindAccessors[i].kind)] = uint8_t(i + 1);
        return index;
    }();
    static_assert(std::size(kKindAccessors) < 255);
    // Kinds below 0 or from 256 on would index outside the array, so they are refused before it is
    // read.
    if (kind < 0 || size_t(kind) >= accessorOfKind.size() || !accessorOfKind[size_t(kind)])
        return nullptr;
    return (this->*kKindAccessors[accessorOfKind[size_t(kind)] - 1].accessor)();
}

const EncoderTable& Terminal::GetEncoderTable() const
{
    static const EncoderTable none;
    return none;
}

TObject* Terminal::provideEncoderFromTable(EncoderSlot slot)
{
    // If the table names a class, the call makes a new encoder and destroys the one in the slot,
    // so pointers handed out before become invalid. It is meant for an empty slot;
    // CreateEncoderOnce makes that test itself.
    m_lastEncoderMissing = false;
    if (slot < 0 || slot >= ENC_COUNT)
        return nullptr;
    // A model class's table is fixed: a slot it leaves empty (no class, no
    // chooser) is remembered, as the multi-language setup's is asked for
    // every text a load measures.
    const EncoderTable& table = GetEncoderTable();
    if (const char* className = table.ClassOf(slot, *this)) {
        m_encoders[slot].reset(CreateEncoderByClassName(className, this));
        // Set when a class is named but no encoder came of it, as distinct from a slot that the
        // model leaves empty.
        m_lastEncoderMissing = !m_encoders[slot];
    } else if (table.NamesNone(slot)) {
        // A chooser gets this terminal and may name a class on a later call, so its empty answer
        // is not remembered.
        m_tableNamesNone[size_t(slot)] = true;
    }
    return m_encoders[slot].get();
}

// Made on the first successful call and then kept. While the result is null, the table is asked
// again on the next call.
TField* Terminal::ProvideSecurityLevelField()
{
    if (!m_pSecurityLevelField)
        if (const char* className = GetEncoderTable().ClassOf(EncoderTable::SECURITY_LEVEL_FIELD, *this))
            m_pSecurityLevelField.reset(CreateFieldByClassName(className, this));
    return m_pSecurityLevelField.get();
}

DocEncoder* Terminal::GetObjectEncoder(int kind) { return GetEncoder(kind); }

// The order in the expression matters: GetEncoder renews m_lastEncoderMissing, and the flag is
// read after it. The result is 1 when an encoder class is named but could not be made, and 0 when
// the model simply has no encoder for the kind.
int Terminal::IsObjectKindUnjudged(int kind) { return !GetEncoder(kind) && m_lastEncoderMissing ? 1 : 0; }

int Terminal::UsesSchemeColors()
{
    TDisplay* display = GetDisplay();
    return display && display->GetSecondFlag() ? 1 : 0;
}

// The first successful call settles the slot, and a class name given later is ignored. After a
// failure the slot is still empty, so the next call tries again. A null class name does not count
// as a failure and leaves the flag cleared.
TObject* Terminal::CreateEncoderOnce(EncoderSlot slot, const char* className)
{
    m_lastEncoderMissing = false;
    if (slot < 0 || slot >= ENC_COUNT)
        return nullptr;
    if (!m_encoders[slot]) {
        m_encoders[slot].reset(CreateEncoderByClassName(className, this));
        m_lastEncoderMissing = className && !m_encoders[slot];
    }
    return m_encoders[slot].get();
}

// Later calls return the first display whatever values they pass, so a model cannot change its
// display this way. The alternative size is set if either of its numbers is non-zero.
TDisplay* Terminal::CreateDisplayOnce(int type, int columns, int rows, int fourthValue, int width, int height,
                                      int colorCount, int greyPalette, int secondFlag, int altColumns, int altRows)
{
    if (!m_pDisplay) {
        m_pDisplay = std::make_unique<TDisplay>(type, columns, rows, fourthValue, width, height, colorCount,
                                                greyPalette, secondFlag);
        if (altColumns || altRows)
            m_pDisplay->SetAltScreenSize(altColumns, altRows);
    }
    return m_pDisplay.get();
}

// Asks on each call until a rendering service supplies a painter; from then on name and factory
// are ignored. The terminal does not own the painter, and its destructor gives it back.
TerminalPainter* Terminal::AcquirePainterOnce(const char* name, TerminalPainterFactory factory)
{
    if (!m_pPainter)
        if (TerminalRendering* r = GetTerminalRendering())
            m_pPainter = r->GetTerminalPainter(name, factory, this);
    return m_pPainter;
}
