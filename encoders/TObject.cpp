/*
 * Holds what the encoders share: address checks, the conversion between document addresses and
 * record text, readers that keep a value when a field is empty, and small code tables. An address
 * goes out through IOAddressToText and comes back through TextToIOAddress; both ask the current
 * terminal for the form and the profile for octal translation, so these settings must agree
 * between sending and receiving. The reset routines add a flag to the address, either as a
 * datatype of the driver or as a trailing "R".
 */
#include "encoders/TObject.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/Profile.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Only the low 16 bits of a driver's result count: 65536 becomes 0 here and reads as no answer.
bool DriverAnswered(int result) { return int16_t(result) != 0; }

PLCDriver* DriverOf(const DIOValue& io) { return GetDriver(io.GetDriverSlot(0)); }

bool TakesFullForm()
{
    // Asks the global current terminal, not the one an encoder was made with, since the free
    // conversion functions have no encoder at hand.
    Terminal* terminal = ::GetTerminal();
    return terminal && terminal->UsesOwnIOForm();
}

// The address prefix of the reset datatype; "" when the driver has none
// (the reset then travels as a trailing "R").
CString ResetPrefix(const DIOValue& io)
{
    CString prefix;
    if (PLCDriver* driver = DriverOf(io)) {
        CString name;
        int16_t number = 0;
        // A refused call may have left something in prefix, and callers choose the form of the
        // reset by whether it is empty.
        if (!DriverAnswered(driver->GetDatatypeString(kResetDatatype, prefix, name, number)))
            prefix.Empty();
    }
    return prefix;
}

bool EndsInReset(const CString& text) { return !text.IsEmpty() && text[text.GetLength() - 1] == 'R'; }

// Reads digits of the given base from the start of the text; stops at the
// first other character. Saturates rather than wraps.
uint64_t ReadDigits(const CString& text, int base)
{
    uint64_t value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= base)
            break;
        // Tests before multiplying, so the product below cannot wrap around.
        if (value > (UINT64_MAX - uint64_t(digit)) / uint64_t(base))
            return UINT64_MAX;
        value = value * uint64_t(base) + uint64_t(digit);
    }
    return value;
}

// The first character, then the number that the rest gives in one base
// written in the other.
CString TranslateNumber(const CString& text, int fromBase, bool toHex)
{
    if (text.IsEmpty())
        return text;
    // Octal to hex turns "X17" into "Xf" (15), hex to octal turns "X1F" into "X37" (31). Only one
    // leading letter is kept, anything after the digits is dropped, and a text without digits
    // gives 0.
    uint64_t number = ReadDigits(text.Mid(1), fromBase);
    return text.Left(1) + CString(CFormat(toHex ? "%llx" : "%llo", static_cast<unsigned long long>(number)));
}

} // namespace

// ---- TObject ----

namespace {

// Raised by the constructor and lowered by the destructor; atomic, so encoders made or destroyed
// on different threads keep the count right.
std::atomic<int> g_liveEncoders{0};

} // namespace

TObject::TObject(Terminal* terminal) : m_pTerminal(terminal) { ++g_liveEncoders; }

TObject::~TObject() { --g_liveEncoders; }

int TObject::GetLiveCount() { return g_liveEncoders.load(); }

int TObject::ValidateIO(const DIOValue& io)
{
    // An address that is not set passes; a set one fails when its slot has no driver to ask.
    if (io.IsEmpty())
        return 0;
    PLCDriver* driver = DriverOf(io);
    if (!driver)
        return kErrInvalidIO;
    return DriverAnswered(driver->ValidateIO(io.GetAddress())) ? 0 : kErrInvalidIO;
}

int TObject::IsAnalogIO(const DIOValue& io) { return io.IsAnalog() ? 1 : 0; }

int TObject::IsDigitalIO(const DIOValue& io) { return io.IsDigital() ? 1 : 0; }

int TObject::IsIOSet(const DIOValue& io) { return io.IsEmpty() ? 0 : 1; }

int TObject::ValidateBitIO(const DIOValue& io)
{
    if (int error = ValidateIO(io))
        return error;
    // The test for a set address comes first because an empty one has passed ValidateIO and must
    // not be reported as the wrong kind.
    return IsIOSet(io) && !IsDigitalIO(io) ? kErrIONotBit : 0;
}

int TObject::ValidateWordIO(const DIOValue& io)
{
    if (int error = ValidateIO(io))
        return error;
    return IsIOSet(io) && !IsAnalogIO(io) ? kErrIONotWord : 0;
}

int TObject::WriteResetIO(TransferMessage* message, DIOValue& io, const DBoolean& flag)
{
    CString field;
    if (ResetPrefix(io).IsEmpty()) {
        field = IOAddressToText(io);
        // No address, nothing to reset: a lone "R" would name no signal.
        if (flag.GetValue() && !field.IsEmpty())
            field += "R";
    } else {
        // The reset becomes part of the address from now on.
        if (flag.GetValue() && !io.IsEmpty())
            io.SetDatatype(kResetDatatype);
        field = IOAddressToText(io);
    }
    return message->WriteString(field) ? 1 : 0;
}

int TObject::WriteResetIOPair(TransferMessage* message, DIOValue& io, const DBoolean& flag)
{
    // Two fields go out in either form. The full form carries the reset within the address and
    // fills the second field with 0; the device form leaves the address plain and sends 4 or 0 as
    // the second field.
    if (TakesFullForm()) {
        if (!WriteResetIO(message, io, flag))
            return 0;
        return message->WriteInt(0) ? 1 : 0;
    }
    if (!message->WriteString(IOAddressToText(io)))
        return 0;
    return message->WriteInt(flag.GetValue() == 1 ? 4 : 0) ? 1 : 0;
}

int TObject::ReadResetIO(TransferMessage* message, DIOValue& io, DBoolean& flag)
{
    CString text;
    // A missing or empty field leaves both the address and the flag as they were, and still counts
    // as success.
    if (!message->ReadString(text) || message->LastFieldEmpty())
        return 1;
    CString out;
    // The driver is looked up from the address held before reading, so this choice must come
    // before AssignText replaces it. Without a prefix, "M10R" gives the address M10 and the flag
    // 1.
    if (ResetPrefix(io).IsEmpty()) {
        int reset = EndsInReset(text) ? 1 : 0;
        if (reset)
            text = text.Left(text.GetLength() - 1);
        flag.SetValue(reset);
        io.AssignText(out, TextToIOAddress(text));
    } else {
        io.AssignText(out, TextToIOAddress(text));
        // Known only after the assignment, which derives the datatype from the received text.
        flag.SetValue(io.GetDatatype() == kResetDatatype ? 1 : 0);
    }
    return 1;
}

int TObject::ReadResetIOPair(TransferMessage* message, DIOValue& io, DBoolean& flag)
{
    CString text;
    CString out;
    if (TakesFullForm()) {
        if (message->ReadString(text) && !message->LastFieldEmpty()) {
            if (ResetPrefix(io).IsEmpty()) {
                // A lone "R" is not taken apart: it has no address in front of it, and the flag
                // keeps its value.
                if (text.GetLength() > 1) {
                    int reset = EndsInReset(text) ? 1 : 0;
                    if (reset)
                        text = text.Left(text.GetLength() - 1);
                    flag.SetValue(reset);
                }
                io.AssignText(out, text);
            } else {
                io.AssignText(out, text);
                flag.SetValue(io.GetDatatype() == kResetDatatype ? 1 : 0);
            }
        }
        // The second field of the pair must be consumed even though its value is not used, or the
        // next read would start one field too early.
        CString ignored;
        message->ReadString(ignored);
        return 1;
    }
    KeepingReader read(message);
    if (read.Text(text))
        io.AssignText(out, text);
    int code = 0;
    // Any code but 0 sets the flag, so the 4 that WriteResetIOPair sends reads back as 1.
    if (read.Number(code))
        flag.SetValue(code != 0 ? 1 : 0);
    return 1;
}

int TObject::WriteAddress(TransferMessage* m, const DIOValue& io)
{
    Terminal* t = GetTerminal();
    return t && m->WriteString(IOAddressToText(io)) && m->WriteInt(t->GetIOType(io)) ? 1 : 0;
}

void TObject::ReadAddress(KeepingReader& read, DIOValue& io)
{
    CString text;
    // The text goes first, because the type code that follows is applied to the address just
    // assigned.
    if (read.Text(text)) {
        CString ignored;
        io.AssignText(ignored, TextToIOAddress(text));
    }
    int code = 0;
    // The number is read before the terminal is tested, so the field is consumed even without a
    // terminal.
    if (read.Number(code) && GetTerminal())
        GetTerminal()->SetIOType(io, code);
}

int TObject::PassUnmadeRecord(TransferMessage* message, const char* code)
{
    Terminal* t = GetTerminal();
    // A code the terminal knows means that its object could not be made, which stops the transfer
    // with a memory error. An unknown code is counted as skipped and reading may go on.
    if (t && t->GetKindOfRecordCode(code) > 0) {
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    ++message->m_skippedRecords;
    return 1;
}

// ---- KeepingReader ----

template <class T>
bool KeepingReader::Keep(bool (TransferMessage::*read)(T&), T& value)
{
    // Reads into a temporary so that a failed read or an empty field leaves the caller's value,
    // often a default, untouched.
    T v{};
    if (!(m_message->*read)(v) || m_message->LastFieldEmpty())
        return false;
    value = v;
    return true;
}

bool KeepingReader::Number(int& value)
{
    // Goes through the unsigned reader and converts, so 4294967295 arrives as -1.
    uint32_t v = 0;
    if (!Unsigned(v))
        return false;
    value = int(v);
    return true;
}

bool KeepingReader::Unsigned(uint32_t& value) { return Keep(&TransferMessage::ReadUInt, value); }

bool KeepingReader::Signed(int32_t& value) { return Keep(&TransferMessage::ReadInt, value); }

bool KeepingReader::Real(double& value) { return Keep(&TransferMessage::ReadDouble, value); }

bool KeepingReader::Text(CString& value) { return Keep(&TransferMessage::ReadString, value); }

// ---- TFSecurityLevel ----

int TFSecurityLevel::Check(const DFSecurityLevel& level)
{
    int value = level.GetValue();
    return value > 8 || value < 0 ? kErrIllegalSecurityLevel : 0;
}

// ---- shared routines ----

int IsOctalTranslationOn() { return GetProfileInt("Settings", "OctalTranslation", 0); }

CString IOAddressToText(const DIOValue& io)
{
    // Returned before the terminal's form is considered, so an unset address travels as an empty
    // text in both forms.
    if (io.IsEmpty())
        return CString();
    if (TakesFullForm())
        return io.FormatWithController(1);
    CString text = io.GetAddress();
    if (PLCDriver* driver = DriverOf(io)) {
        CString device;
        uint32_t datatype = 0;
        int16_t subIndex = 0;
        // The device part replaces the address only if the driver could split it; otherwise the
        // whole address is sent.
        if (DriverAnswered(driver->SplitIO(text, device, datatype, subIndex)) && !device.IsEmpty())
            text = device;
    }
    // For hexadecimal addresses the digits are read as octal and sent as hex: "X10" goes out as
    // "X8". TextToIOAddress turns it back.
    if (!text.IsEmpty() && io.GetAddressBase() == 16 && IsOctalTranslationOn())
        text = TranslateNumber(text, 8, true);
    return text;
}

CString TextToIOAddress(const char* text)
{
    CString result = text ? text : "";
    if (result.IsEmpty())
        return result;
    // A scratch address lets the text be parsed for its slot, plain address and number base
    // without touching the caller's object.
    DIOValue probe;
    CString ignored;
    probe.AssignText(ignored, result);
    const CString address = probe.GetAddress();
    // Bound to controller 1 for good, whatever controller is current later.
    if (probe.GetDriverSlot(0) == 1)
        result = address + "@1";
    // Only the device form travels translated: a full-form address comes
    // back as it was sent.
    if (!TakesFullForm() && probe.GetAddressBase() == 16 && IsOctalTranslationOn()) {
        // What follows the address, such as "@1", is set aside so that only the number is
        // translated: "X8@1" becomes "X10@1".
        CString suffix = result.Mid(address.GetLength());
        result = TranslateNumber(address, 16, false) + suffix;
    }
    return result;
}

const char* YesNoTextOf(int value) { return value ? "Y" : "N"; }

const char* YesNoText(const DBoolean& value) { return YesNoTextOf(value.GetValue()); }

// Looks at the first character alone and takes either case; a null or empty text counts as no.
int IsYesText(const char* text) { return text && (text[0] == 'Y' || text[0] == 'y') ? 1 : 0; }

int PatternToCode(int pattern) { return pattern == DFPattern::Dashed ? 1 : 0; }

int CodeToPattern(int code, DEnumerated& pattern)
{
    return pattern.SetValue(code == 1 ? DFPattern::Dashed : DFPattern::Solid);
}

int AdjustToCode(int adjust, int leftFirst)
{
    // leftFirst tells which end of the scale the model starts from: 0, 1, 2 mean left, center,
    // right when it is set, and right, center, left when it is not. CodeToAdjust must mirror this.
    switch (adjust) {
    case DFTextAdjust::Center:
        return 1;
    case DFTextAdjust::Right:
        return leftFirst ? 2 : 0;
    default: // Left and anything unknown
        return leftFirst ? 0 : 2;
    }
}

int CodeToAdjust(int code, DEnumerated& adjust, int leftFirst)
{
    int value;
    switch (code) {
    case 0:
        value = leftFirst ? DFTextAdjust::Left : DFTextAdjust::Right;
        break;
    case 1:
        value = DFTextAdjust::Center;
        break;
    case 2:
        value = leftFirst ? DFTextAdjust::Right : DFTextAdjust::Left;
        break;
    // An unknown code is treated like 0.
    default:
        value = leftFirst ? DFTextAdjust::Left : DFTextAdjust::Right;
        break;
    }
    return adjust.SetValue(value);
}

namespace {

// The controller drivers a setup record names by their code: the driver's
// title, then the protocol and model a received code selects. A
// title without them reads as the code of the row before it.
struct DriverCode {
    const char* title;
    int code;
    const char* protocol;
    const char* model;
};
constexpr DriverCode kDriverCodes[] = {
    {"cpulink", 1, "Melsec FX CPU", "MelsecFXn"},
    {"DRVAA", 2, "Melsec A CPU", "MelsecA"},
    {"DRVAB", 2, nullptr, nullptr},
    {"DRVAC", 3, "Melsec A C24", "MelsecA"},
    {"DRVAF", 4, "SIS5PG", "S5PG_GER"},
    {"DRVAG", 4, nullptr, nullptr},
    {"DRVAI", 5, "SIS7DP", "S7_SIMATIC"},
    {"DRVAK", 6, "Allen Bradley DF1", "MicroLogix"},
    {"DRVAL", 8, "Melsec Q CPU", "Melsec_QnA"},
};
// What an unknown code selects.
constexpr const DriverCode& kDefaultDriver = kDriverCodes[1];

} // namespace

int DriverKind(const DriverSelection& selection)
{
    // The search ignores case and covers the rows without a protocol too, so DRVAG gives 4 just as
    // DRVAF does. 0 stands for a title not in the table.
    for (const DriverCode& d : kDriverCodes)
        if (selection.GetDriver().CompareNoCase(d.title) == 0)
            return d.code;
    return 0;
}

int DriverNames(int code, DriverSelection& selection)
{
    // Stays in force when no row matches, as for code 7. It refers to the table by position, so a
    // row inserted before DRVAA would change the default.
    const DriverCode* named = &kDefaultDriver;
    for (const DriverCode& d : kDriverCodes)
        if (d.code == code && d.protocol) {
            named = &d;
            break;
        }
    selection = DriverSelection(named->title, named->protocol, named->model);
    return 0;
}

int CheckDoubleRange(double x)
{
    // NaN is let through explicitly; infinity fails the upper limit below.
    if (std::isnan(x))
        return 0;
    double magnitude = std::fabs(x);
    if (magnitude > 3.4e38)
        return kErrAbsoluteTooLarge;
    // Zero is exempt, since its magnitude lies below the smallest one accepted.
    if (x != 0.0 && magnitude < 1e-37)
        return kErrAbsoluteTooSmall;
    return 0;
}

bool ReadNextRecordCode(TransferMessage* message, char (&code)[81], bool startMarkEnds)
{
    for (;;) {
        const uint8_t next = message->PeekByte();
        // Tested before a field is read, so the byte that ends the list stays in the message for
        // the caller.
        if (message->GetReadRemaining() <= 0 || next == 0 || next == message->GetEndMarkChar() ||
            (startMarkEnds && next == message->GetStartMarkChar()))
            return false;
        // Cleared on each round so that no characters of a failed attempt remain behind a shorter
        // code.
        std::fill(std::begin(code), std::end(code), '\0');
        if (message->ReadField(code, sizeof code))
            return true;
        // A record whose code cannot be read is passed over and the search goes on with the next
        // one; it gives up when there is no record end to skip to.
        if (!message->SkipToRecordEnd())
            return false;
    }
}

bool IsFieldKeyword(const DDataField* field, const char* keyword)
{
    return field && std::strcmp(field->GetKeyword(), keyword) == 0;
}

int AnswerForField(const DDataField* field, std::initializer_list<FieldQuery> queries)
{
    // The first matching entry decides, so order matters if a keyword is listed twice. A field
    // that matches none, or a null field, gets 1.
    for (const FieldQuery& entry : queries)
        if (IsFieldKeyword(field, entry.keyword))
            return entry.query();
    return 1;
}

int AnswerForField(const DDataField* field, std::initializer_list<FieldClassQuery> queries)
{
    // Same rule as for keywords, with each entry testing the field by its own function.
    for (const FieldClassQuery& entry : queries)
        if (entry.is(field))
            return entry.query();
    return 1;
}

int CheckNameLength(const CString& text, int maxLength)
{
    // A text of exactly maxLength characters is accepted, and an empty one is refused as blank.
    if (text.GetLength() > maxLength)
        return kErrStringTooLong;
    return text.IsEmpty() ? kErrMustNotBeBlank : 0;
}
