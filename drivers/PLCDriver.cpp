/*
 * Loads a controller driver library at run time, fills a table of function pointers from its
 * exports and forwards member calls through that table. Construction loads, binds, passes the
 * program's flag word and opens one driver instance; destruction closes the instance and then the
 * library. Output texts pass through a fixed buffer that writes back to the caller's string when
 * it goes out of scope, so several members close an inner block before they touch the result.
 * Members for mandatory exports call their slot without testing it, so a driver must be found
 * valid before they are used. The flag word and edition settings are shared by the whole process
 * and have to be set before drivers are constructed.
 */
#include "drivers/PLCDriver.h"

#include "drivers/TSNPStation.h"
#include "platform/base/ProcessState.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <dlfcn.h>
#include <strings.h>

namespace {

// All ones overlaps with any nonzero driver flags, so until start-up stores a narrower word
// FitsEdition accepts every driver that reports flags at all.
uint32_t g_appFlags = 0xFFFFFFFFu;
DriverEditionSettings g_edition;

// The values put back here have to stay the same as the initial ones above, or a reset process
// would behave differently from a fresh one.
REGISTER_STATE_RESET("drivers.PLCDriver", [] {
    g_appFlags = 0xFFFFFFFFu;
    g_edition = DriverEditionSettings{};
});

// This is the size the drivers are told. It is a 16-bit value because the interface takes buffer
// sizes in 16 bits.
constexpr uint16_t kTextLength = 255;

// A 255-character output buffer for one text of the driver: it starts with
// the string's current text, and the string takes the buffer's text up to
// its first zero when the call is done.
class TextBuffer {
public:
    // Holds a reference, so the string must outlive the buffer. At most 254 characters are taken
    // over: a 300-character string comes back with 254 even if the driver writes nothing, because
    // the destructor stores the buffer in any case.
    explicit TextBuffer(CString& target) : target_(target)
    {
        // strncpy adds no zero when the source has 254 characters or more; the cleared bytes
        // behind the copied ones end the text then.
        std::memset(buffer_, 0, sizeof buffer_);
        std::strncpy(buffer_, target.c_str(), kTextLength - 1);
    }
    // Runs whatever the driver's status was, so after a failed call the string holds what the
    // driver left in the buffer. Code that changes the string afterwards must first let the buffer
    // go out of scope, or its change is overwritten here.
    ~TextBuffer() { target_ = buffer_; }
    // A copy would write to the same string a second time, and the later destructor would win.
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    // Lets the object stand directly as the char* argument of an export. The pointer is good only
    // while the buffer object lives.
    operator char*() { return buffer_; }

private:
    CString& target_;
    char buffer_[kTextLength + 1]; // one more zero than the driver is told of
};

} // namespace

// Drivers already loaded are not told of a new word; their constructor passed on the earlier one.
// FitsEdition, however, reads the current word at each call.
void SetDriverAppFlags(uint32_t flags) { g_appFlags = flags; }
uint32_t GetDriverAppFlags() { return g_appFlags; }

void SetDriverEditionSettings(const DriverEditionSettings& settings) { g_edition = settings; }
const DriverEditionSettings& GetDriverEditionSettings() { return g_edition; }

// ---- Loading ---------------------------------------------------------------

PLCDriver::PLCDriver(const char* path) : path_(path)
{
    // The edition match is worked out only while the filter applies. If the restriction is
    // switched on after a driver was constructed, its editionMatch_ is still false, so the
    // settings have to be in place first.
    const bool filterInForce = g_edition.restrictDriverList && !g_edition.showAllDrivers;
    if (!path || !*path)
        return;
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later call.
    // RTLD_LOCAL keeps the library's symbols out of the global scope, which matters because the
    // drivers export the same ld_ names.
    module_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module_)
        return;
    bind();
    // The flag word takes no handle and goes in before ld_Init, so the driver already knows it
    // when its instance is created.
    if (f_.ld_SetAppFlags)
        f_.ld_SetAppFlags(g_appFlags);
    // ld_Init is called only with all mandatory slots filled; a driver with a gap never gets an
    // instance, and handle_ stays 0.
    if (valid_) {
        uint16_t version1 = 0, version2 = 0;
        handle_ = f_.ld_Init(4096, &version1, &version2);
    }
    // Covers both ways to a zero handle: ld_Init was not called, or it was called and gave none.
    if (!handle_)
        valid_ = false;
    // Has to come after ld_Init, because MatchesEdition asks for the driver's flags with handle_.
    // A library that could not be loaded returned earlier and keeps editionMatch_ false, so the
    // filter hides it.
    if (filterInForce)
        editionMatch_ = MatchesEdition();
}

// The exports are looked up in a fixed order. The mandatory ones form a
// chain: at the first one missing the driver is invalid and no further
// mandatory name is looked up. Optional names are looked up in their places
// whatever the state of the chain, except that nothing after the first group
// is bound when the first group was incomplete.
void PLCDriver::bind()
{
    // Starts out true and is cleared by the first missing mandatory export; the constructor clears
    // it again if no instance can be created.
    valid_ = true;
    // Once the chain is broken the slot is left as it is, which is null from the initialiser in
    // Entries.
    auto mandatory = [this](auto& slot, const char* name) {
        if (!valid_)
            return;
        // The slot is a reference parameter, so its decltype is a reference type; removing the
        // reference gives the function pointer type the untyped address must be cast to.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(module_, name));
        if (!slot)
            valid_ = false;
    };
    // A missing export just leaves null in the slot and does not touch valid_. The member for an
    // optional export has to test its slot and supply a substitute answer.
    auto optional = [this](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(module_, name));
    };
// clang-format off
#define M(name) mandatory(f_.name, #name);
// Slot and export name come from the same token, so the two cannot drift apart by a typing error.
#define O(name) optional(f_.name, #name);
    // If ld_GetVendor were missing, for example, ld_GetBrandName and the rest of the mandatory
    // names would stay null, and the test at the end of this group would leave before the second
    // group.
    M(ld_Init) M(ld_Exit) O(ld_SetAppFlags) O(ld_GetAppFlags) M(ld_GetLastError)
    M(ld_GetLastErrorText) M(ld_GetVendor) M(ld_GetBrandName) M(ld_GetNoOfProtocols)
    M(ld_GetProtocol) M(ld_FindProtocol) M(ld_FindProtocolUI) M(ld_GetNoOfPLCModels)
    M(ld_GetPLCModel) M(ld_FindPLCModel) M(ld_FindPLCModelUI)
    if (!valid_)
        return;

    // A gap from here on leaves a mixed table: the mandatory slots after the gap are null while
    // optional ones may still be bound. One bound slot therefore says nothing about the others;
    // only valid_ does.
    M(ld_SelectPLCModel) M(ld_GetSelectedPLCModel) M(ld_IsFunctionSupported)
    O(ld_IsFunctionValidOnPort) M(ld_GetInterfaceVersions) M(ld_GetDriverInfo)
    M(ld_GetDriverBinarySize) M(ld_GetDriverBinary) O(ld_GetDriverSupportsTerminal)
    O(ld_GetDriverBinarySizeForTerminal) O(ld_GetDriverBinaryForTerminal) M(ld_SetLanguage)
    M(ld_GetLanguage)

    M(ld_ValidateIO) M(ld_IOToConvNotation) M(ld_IOFromConvNotation) M(ld_SubtractIO)
    M(ld_AddIO) M(ld_CmpIO) M(ld_IsDatatypeSupported) M(ld_GetDatatypeString)
    M(ld_GetDefaultDatatype) M(ld_IsDigital) M(ld_IsAnalog) M(ld_AddressBase)
    M(ld_MaxLenAddress) M(ld_SplitIO) M(ld_BuildIO)

    M(ld_ION_IsIONamingEnabled) M(ld_ION_NameToIO) M(ld_ION_IOToName) M(ld_ION_IOToComment)
    M(ld_ION_NameGetDatatype) M(ld_ION_IOFindGE) M(ld_ION_IOFindFirst) M(ld_ION_IOFindNext)
    M(ld_ION_IOFindPrev) M(ld_ION_IOFindLast) M(ld_ION_IOFindCurr) M(ld_ION_NameFindGE)
    M(ld_ION_NameFindFirst) M(ld_ION_NameFindNext) M(ld_ION_NameFindPrev)
    M(ld_ION_NameFindLast) M(ld_ION_NameFindCurr)

    M(ld_NeedsCompoundValidate) M(ld_CompoundClear) M(ld_CompoundAddIO) M(ld_CompoundValidate)
    M(ld_GetNCompoundValidateErrors) M(ld_GetCompoundValidationError) M(ld_IOEntry)
    M(ld_Configure) M(ld_IsResourceUsed) M(ld_CanRunWithResources)

    M(ld_SetDefaultConfiguration) M(ld_GetNoOfConfigurationStrings) M(ld_GetConfigurationString)
    M(ld_StartConfigurationStrings) M(ld_SetConfigurationString) M(ld_EndConfigurationStrings)
    M(ld_GetConfigurationTransactionStringLen) M(ld_GetConfigurationTransactionString)
    M(ld_SetConfigurationTransactionString) M(ld_GetDefaultSerialCommPar)

    M(ld_BWC_GetPLCPortParameters) M(ld_BWC_SetPLCPortParameters) M(ld_BWC_GetMelsecIONaming)
    M(ld_BWC_SetMelsecIONaming) M(ld_BWC_TerminalSupportsPreset) M(ld_GetDefaultClockIO)

    O(ld_GetBitmaps) O(ld_SupportsMelsecIONaming) O(ld_SupportsKewIONaming)
    O(ld_SupportsMXChange) O(ld_TerminalSupportsLoadableDrivers) O(ld_GetDatatypeInfo)
    O(ld_ShowHelp)
    // clang-format on
#undef M
#undef O
}

PLCDriver::~PLCDriver()
{
    // The instance must be closed while the library is still mapped, since the code of ld_Exit
    // lives in it. Without an instance there is nothing to close, but a loaded library is still
    // released below.
    if (handle_ && f_.ld_Exit)
        f_.ld_Exit(handle_);
    if (module_)
        dlclose(module_);
}

// Cuts the folder first, so that a dot in a folder name is not taken for the extension.
// "/opt/drv/abc.v2.so" becomes "abc.v2.so" and then "abc.v2", as only the last dot counts.
CString PLCDriver::GetFileTitle() const
{
    CString title = path_;
    int slash = title.ReverseFind('/');
    if (slash >= 0)
        title = title.Mid(slash + 1);
    int dot = title.ReverseFind('.');
    // A dot at position 0 is kept, otherwise a name such as ".so" would become empty.
    if (dot > 0)
        title = title.Left(dot);
    return title;
}

// ---- Station prefixes --------------------------------------------------------

CString PLCDriver::SkipStationPrefix(const char* text)
{
    // The result of the split is not looked at, so this relies on SplitStationPrefix delivering
    // the address for a text without a prefix too.
    CString address;
    SplitStationPrefix(text, &address, nullptr);
    return address;
}

// A text without a prefix gives 0, the same as an explicit station 0, and CmpIO therefore treats
// the two as one station.
int PLCDriver::GetStationNumber(const char* text)
{
    CString station;
    if (!SplitStationPrefix(text, nullptr, &station))
        return 0;
    // A decimal number at the start of the text (blanks and a sign allowed);
    // 0 when none can be read there.
    const char* s = station.c_str();
    char* end = nullptr;
    // Reading stops at the first character that is no digit, so "12x" gives 12. If nothing was
    // read, end still equals s.
    long n = std::strtol(s, &end, 10);
    if (end == s)
        return 0;
    // Where long has 64 bits a value can be read that int cannot hold: 3000000000 becomes
    // 2147483647. strtol itself stops at the limits of long, so longer numbers end up at the same
    // bounds.
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

// Gives the prefix with its separator, "5>" for station "5", or an empty string when there is
// none, so callers can put it in front of a text without asking first.
CString PLCDriver::GetStationPrefix(const char* text)
{
    CString station;
    if (!SplitStationPrefix(text, nullptr, &station))
        return CString();
    return station + ">";
}

// ---- Edition filter ------------------------------------------------------------

bool PLCDriver::MatchesEdition()
{
    // -1 has every bit set and would match any edition, so it does not count as a match. A missing
    // export gives 0 and has no bit in common either. With edition flags 0x01, driver flags 0x05
    // match and 0x02 do not.
    int32_t flags = GetAppFlags();
    if (flags != -1 && (static_cast<uint32_t>(flags) & g_edition.editionFlags) != 0)
        return true;
    // This one file title matches in every edition, whatever flags the driver reports.
    return GetFileTitle().CompareNoCase("DRVAM") == 0;
}

bool PLCDriver::IsListed() const
{
    // Uses the match stored at construction and does not call the driver, while the two settings
    // are read anew. A driver is hidden only if the restriction is on, it did not match and
    // showing all is off.
    return !(g_edition.restrictDriverList && !editionMatch_ && !g_edition.showAllDrivers);
}

// Checks against the program's flag word, not the editionFlags that MatchesEdition uses. The
// internal edition takes any driver before its flags are even asked for.
bool PLCDriver::FitsEdition()
{
    if (g_edition.internalEdition)
        return true;
    int32_t flags = GetAppFlags();
    // Flags that are not 0 decide alone. Here -1 is not special: it overlaps with any nonzero flag
    // word.
    if (flags != 0)
        return (g_appFlags & static_cast<uint32_t>(flags)) != 0;
    // A driver that reports no flags is refused only if it supports Melsec naming and bit 0 of the
    // flag word is clear. With the word 0x02 such a driver does not fit, with 0x03 it does.
    return !((SupportsMelsecIONaming() & 0xFFFF) != 0 && (g_appFlags & 1u) == 0);
}

// ---- Members -----------------------------------------------------------------------

int PLCDriver::SetAppFlags(uint32_t flags) { return f_.ld_SetAppFlags ? f_.ld_SetAppFlags(flags) : 0; }

// 0 stands both for a missing export and for a driver that reports no flags; the edition checks
// treat the two alike.
int32_t PLCDriver::GetAppFlags() { return f_.ld_GetAppFlags ? f_.ld_GetAppFlags(handle_) : 0; }

CString PLCDriver::GetLastErrorText()
{
    CString text;
    {
        // The inner block makes the buffer write to text before the return value is formed from
        // it.
        TextBuffer buffer(text);
        f_.ld_GetLastErrorText(handle_, buffer, kTextLength);
    }
    return text;
}

int PLCDriver::GetVendor(CString& vendor)
{
    // No inner block is needed where the string is not touched again: the buffer writes back
    // before the caller goes on.
    TextBuffer buffer(vendor);
    return f_.ld_GetVendor(handle_, buffer, kTextLength);
}

int PLCDriver::GetBrandName(CString& brand)
{
    TextBuffer buffer(brand);
    return f_.ld_GetBrandName(handle_, buffer, kTextLength);
}

int PLCDriver::GetNoOfProtocols() { return f_.ld_GetNoOfProtocols(handle_); }

int PLCDriver::GetProtocol(uint16_t protocol, CString& display, CString& name)
{
    // The two outputs must be different strings. Buffers are destroyed in reverse order, so with
    // one string for both, the display text would replace the name.
    TextBuffer d(display), n(name);
    return f_.ld_GetProtocol(handle_, protocol, d, kTextLength, n, kTextLength);
}

int PLCDriver::FindProtocol(const char* name, uint16_t& index) { return f_.ld_FindProtocol(handle_, name, &index); }

int PLCDriver::FindProtocolUI(const char* display, uint16_t& index)
{
    return f_.ld_FindProtocolUI(handle_, display, &index);
}

int PLCDriver::GetNoOfPLCModels(uint16_t protocol) { return f_.ld_GetNoOfPLCModels(handle_, protocol); }

int PLCDriver::GetPLCModel(uint16_t protocol, uint16_t model, CString& display, CString& name)
{
    TextBuffer d(display), n(name);
    return f_.ld_GetPLCModel(handle_, protocol, model, d, kTextLength, n, kTextLength);
}

int PLCDriver::FindPLCModel(uint16_t protocol, const char* name, uint16_t& index)
{
    return f_.ld_FindPLCModel(handle_, protocol, name, &index);
}

int PLCDriver::FindPLCModelUI(uint16_t protocol, const char* display, uint16_t& index)
{
    return f_.ld_FindPLCModelUI(handle_, protocol, display, &index);
}

int PLCDriver::SelectPLCModel(const char* protocol, const char* model)
{
    return f_.ld_SelectPLCModel(handle_, protocol, model);
}

int PLCDriver::GetSelectedPLCModel(CString& protocol, CString& model)
{
    TextBuffer p(protocol), m(model);
    return f_.ld_GetSelectedPLCModel(handle_, p, kTextLength, m, kTextLength);
}

int PLCDriver::IsFunctionSupported(uint16_t function) { return f_.ld_IsFunctionSupported(handle_, function); }

int PLCDriver::IsFunctionValidOnPort(uint16_t function, uint16_t portKind)
{
    // A driver without this export sets no limits by port, so the answer is 1, unlike the 0 that
    // stands in for most other optional exports.
    return f_.ld_IsFunctionValidOnPort ? f_.ld_IsFunctionValidOnPort(handle_, function, portKind) : 1;
}

int PLCDriver::GetInterfaceVersions(uint16_t& first, uint16_t& second, uint16_t& third, uint16_t& fourth)
{
    return f_.ld_GetInterfaceVersions(handle_, &first, &second, &third, &fourth);
}

int PLCDriver::GetDriverInfo(CString& name, uint32_t& version, uint32_t& driverId)
{
    TextBuffer n(name);
    return f_.ld_GetDriverInfo(handle_, n, kTextLength, &version, &driverId);
}

int32_t PLCDriver::GetDriverBinarySize() { return f_.ld_GetDriverBinarySize(handle_); }

int PLCDriver::GetDriverBinary(unsigned char* buffer, uint32_t offset, uint32_t length)
{
    return f_.ld_GetDriverBinary(handle_, buffer, offset, length);
}

int PLCDriver::SupportsTerminal(const char* family)
{
    // Without the export the driver does not tell: -4 (0xFFFC in 16 bits).
    return f_.ld_GetDriverSupportsTerminal ? f_.ld_GetDriverSupportsTerminal(handle_, family) : -4;
}

int32_t PLCDriver::GetDriverBinarySizeForTerminal(const char* family)
{
    return f_.ld_GetDriverBinarySizeForTerminal ? f_.ld_GetDriverBinarySizeForTerminal(handle_, family) : 0;
}

int PLCDriver::GetDriverBinaryForTerminal(const char* family, unsigned char* buffer, uint32_t offset, uint32_t length)
{
    return f_.ld_GetDriverBinaryForTerminal ? f_.ld_GetDriverBinaryForTerminal(handle_, family, buffer, offset, length)
                                            : 0;
}

int PLCDriver::SetLanguage(uint16_t language) { return f_.ld_SetLanguage(handle_, language); }

int PLCDriver::GetLanguage(uint16_t& language) { return f_.ld_GetLanguage(handle_, &language); }

// ---- Addresses: the driver never sees a station prefix ----------------------------

int PLCDriver::ValidateIO(const char* address)
{
    // An empty or null address counts as valid and the driver is not asked.
    if (!address || !*address)
        return 1;
    // The stripped text is a temporary that lives until the call returns; its pointer is good for
    // the driver only during the call.
    return f_.ld_ValidateIO(handle_, SkipStationPrefix(address));
}

// Strips the station, lets the driver convert and puts the station back on success. The address is
// read again after text was rewritten, so it must not point into the storage of text.
int PLCDriver::IOToConvNotation(const char* address, CString& text)
{
    int result;
    {
        TextBuffer out(text);
        result = f_.ld_IOToConvNotation(handle_, SkipStationPrefix(address), out, kTextLength);
    }
    // Only the low 16 bits carry the status, so they are tested alone. On failure the driver's
    // text is left without a prefix.
    if (result & 0xFFFF)
        text = GetStationPrefix(address) + text;
    return result;
}

int PLCDriver::IOFromConvNotation(const char* text, CString& address)
{
    int result;
    {
        TextBuffer out(address);
        result = f_.ld_IOFromConvNotation(handle_, SkipStationPrefix(text), out, kTextLength);
    }
    if (result & 0xFFFF)
        address = GetStationPrefix(text) + address;
    return result;
}

int PLCDriver::SubtractIO(const char* address1, const char* address2, int32_t& difference)
{
    // The stations are dropped on both sides and do not enter the result: "1>D10" and "2>D4" are
    // handed over as D10 and D4.
    return f_.ld_SubtractIO(handle_, SkipStationPrefix(address1), SkipStationPrefix(address2), &difference);
}

int PLCDriver::AddIO(const char* address, int32_t offset, CString& result)
{
    int status;
    {
        TextBuffer out(result);
        status = f_.ld_AddIO(handle_, SkipStationPrefix(address), offset, out, kTextLength);
    }
    // For "2>D10" and offset 5 the driver gets D10 and 5; if it answers D15, the caller receives
    // "2>D15".
    if (status & 0xFFFF)
        result = GetStationPrefix(address) + result;
    return status;
}

// Orders by station first and by address within a station. Stations compare as numbers, so 2 comes
// before 10, which a comparison of the texts would reverse.
int PLCDriver::CmpIO(const char* address1, const char* address2, int16_t& result)
{
    int station1 = GetStationNumber(address1);
    int station2 = GetStationNumber(address2);
    if (station1 != station2) {
        result = station1 > station2 ? 1 : -1;
        // Reports success without asking the driver, which knows nothing of stations; the order
        // itself is in result.
        return 1;
    }
    return f_.ld_CmpIO(handle_, SkipStationPrefix(address1), SkipStationPrefix(address2), &result);
}

int PLCDriver::IsDatatypeSupported(const char* address, uint32_t datatype)
{
    return f_.ld_IsDatatypeSupported(handle_, SkipStationPrefix(address), datatype);
}

int PLCDriver::GetDatatypeString(uint32_t datatype, CString& prefix, CString& name, int16_t& number)
{
    TextBuffer p(prefix), n(name);
    return f_.ld_GetDatatypeString(handle_, datatype, p, kTextLength, n, kTextLength, &number);
}

int PLCDriver::GetDefaultDatatype(const char* address, uint32_t& datatype)
{
    return f_.ld_GetDefaultDatatype(handle_, SkipStationPrefix(address), &datatype);
}

int PLCDriver::IsDigital(const char* address) { return f_.ld_IsDigital(handle_, SkipStationPrefix(address)); }

int PLCDriver::IsAnalog(const char* address) { return f_.ld_IsAnalog(handle_, SkipStationPrefix(address)); }

int PLCDriver::AddressBase(const char* address) { return f_.ld_AddressBase(handle_, SkipStationPrefix(address)); }

int PLCDriver::MaxLenAddress() { return f_.ld_MaxLenAddress(handle_); }

int PLCDriver::SplitIO(const char* address, CString& device, uint32_t& datatype, int16_t& subIndex)
{
    // The buffer starts with the string's current text, so an old device name would survive a
    // driver that writes nothing. Emptying it first rules that out.
    device.Empty();
    int result;
    {
        TextBuffer out(device);
        result = f_.ld_SplitIO(handle_, SkipStationPrefix(address), out, kTextLength, &datatype, &subIndex);
    }
    if ((result & 0xFFFF) && address && *address)
        device = GetStationPrefix(address) + device;
    return result;
}

int PLCDriver::BuildIO(const char* device, uint32_t datatype, int16_t subIndex, CString& address)
{
    int result;
    {
        TextBuffer out(address);
        result = f_.ld_BuildIO(handle_, SkipStationPrefix(device), datatype, subIndex, out, kTextLength);
    }
    // An empty address stays empty even on success, so the caller's test for emptiness is not
    // misled by a bare "3>".
    if ((result & 0xFFFF) && !address.IsEmpty())
        address = GetStationPrefix(device) + address;
    return result;
}

// ---- Name list -------------------------------------------------------------------

int PLCDriver::ION_IsIONamingEnabled() { return f_.ld_ION_IsIONamingEnabled(handle_); }

// Names may carry a station as addresses do. The driver looks up the bare name, and the address
// found gets the station of the name.
int PLCDriver::ION_NameToIO(const char* name, CString& address)
{
    int result;
    {
        TextBuffer out(address);
        result = f_.ld_ION_NameToIO(handle_, SkipStationPrefix(name), out, kTextLength);
    }
    if (result & 0xFFFF)
        address = GetStationPrefix(name) + address;
    return result;
}

int PLCDriver::ION_IOToName(const char* address, CString& name)
{
    int result;
    {
        TextBuffer out(name);
        result = f_.ld_ION_IOToName(handle_, SkipStationPrefix(address), out, kTextLength);
    }
    if (result & 0xFFFF)
        name = GetStationPrefix(address) + name;
    return result;
}

int PLCDriver::ION_IOToComment(const char* address, CString& comment)
{
    // A comment is free text and not an address, so no station is put in front of it.
    TextBuffer out(comment);
    return f_.ld_ION_IOToComment(handle_, SkipStationPrefix(address), out, kTextLength);
}

int PLCDriver::ION_NameGetDatatype(const char* name, uint32_t& datatype)
{
    return f_.ld_ION_NameGetDatatype(handle_, SkipStationPrefix(name), &datatype);
}

int PLCDriver::ION_IOFindGE(const char* key, CString& address, CString& name)
{
    int result;
    {
        TextBuffer a(address), n(name);
        result = f_.ld_ION_IOFindGE(handle_, SkipStationPrefix(key), a, kTextLength, n, kTextLength);
    }
    if (result & 0xFFFF) {
        // Taken once for both outputs, so the address and the name found carry the same station as
        // the key.
        CString prefix = GetStationPrefix(key);
        address = prefix + address;
        name = prefix + name;
    }
    return result;
}

int PLCDriver::ION_NameFindGE(const char* key, CString& address, CString& name)
{
    TextBuffer a(address), n(name);
    return f_.ld_ION_NameFindGE(handle_, key, a, kTextLength, n, kTextLength);
}

// Builds the member and the export name from the same word. The wrapper keeps no position of its
// own, and with no key given there is no station to put back on the results.
#define PLC_ION_WALK(op)                                                                                               \
    int PLCDriver::op(CString& address, CString& name)                                                                 \
    {                                                                                                                  \
        TextBuffer a(address), n(name);                                                                                \
        return f_.ld_##op(handle_, a, kTextLength, n, kTextLength);                                                    \
    }
PLC_ION_WALK(ION_IOFindFirst)
PLC_ION_WALK(ION_IOFindNext)
PLC_ION_WALK(ION_IOFindPrev)
PLC_ION_WALK(ION_IOFindLast)
PLC_ION_WALK(ION_IOFindCurr)
PLC_ION_WALK(ION_NameFindFirst)
PLC_ION_WALK(ION_NameFindNext)
PLC_ION_WALK(ION_NameFindPrev)
PLC_ION_WALK(ION_NameFindLast)
PLC_ION_WALK(ION_NameFindCurr)
#undef PLC_ION_WALK

// ---- Compound validation, entry help, resources -------------------------------------

int PLCDriver::NeedsCompoundValidate() { return f_.ld_NeedsCompoundValidate(handle_); }
int PLCDriver::CompoundClear() { return f_.ld_CompoundClear(handle_); }

int PLCDriver::CompoundAddIO(const char* address, int32_t valueA, int32_t valueB)
{
    return f_.ld_CompoundAddIO(handle_, SkipStationPrefix(address), valueA, valueB);
}

int PLCDriver::CompoundValidate() { return f_.ld_CompoundValidate(handle_); }

int32_t PLCDriver::GetNCompoundValidateErrors() { return f_.ld_GetNCompoundValidateErrors(handle_); }

// The address comes back as the driver gives it. CompoundAddIO drops the station and does not
// store it, so it cannot be restored here.
int PLCDriver::GetCompoundValidationError(uint32_t index, int16_t& code, CString& address, CString& text,
                                          int32_t& valueA, int32_t& valueB)
{
    TextBuffer a(address), t(text);
    return f_.ld_GetCompoundValidationError(handle_, index, &code, a, kTextLength, t, kTextLength, &valueA, &valueB);
}

int PLCDriver::IOEntry(const char* address, CString& text)
{
    // The driver needs to be told whether the address is digital, so it is asked that first;
    // IsDigital strips the station itself.
    int digital = IsDigital(address);
    int result;
    {
        TextBuffer out(text);
        result = f_.ld_IOEntry(handle_, SkipStationPrefix(address), out, kTextLength, digital);
    }
    if (result & 0xFFFF)
        text = GetStationPrefix(address) + text;
    return result;
}

int PLCDriver::Configure(uint16_t count, const uint16_t* portIds, const char* const* portTexts)
{
    return f_.ld_Configure(handle_, count, portIds, portTexts);
}

int PLCDriver::IsResourceUsed(uint16_t resource) { return f_.ld_IsResourceUsed(handle_, resource); }

int PLCDriver::CanRunWithResources(uint16_t count, const uint16_t* portKinds)
{
    return f_.ld_CanRunWithResources(handle_, count, portKinds);
}

// ---- Configuration -------------------------------------------------------------------

int PLCDriver::SetDefaultConfiguration() { return f_.ld_SetDefaultConfiguration(handle_); }

int PLCDriver::GetNoOfConfigurationStrings() { return f_.ld_GetNoOfConfigurationStrings(handle_); }

int PLCDriver::GetConfigurationString(uint16_t index, CString& key, CString& value)
{
    TextBuffer k(key), v(value);
    return f_.ld_GetConfigurationString(handle_, index, k, kTextLength, v, kTextLength);
}

int PLCDriver::StartConfigurationStrings() { return f_.ld_StartConfigurationStrings(handle_); }

// Key and value go to the driver at full length, whereas GetConfigurationString reads them back
// through the 255-character buffers.
int PLCDriver::SetConfigurationString(const char* key, const char* value)
{
    return f_.ld_SetConfigurationString(handle_, key, value);
}

int PLCDriver::EndConfigurationStrings() { return f_.ld_EndConfigurationStrings(handle_); }

int PLCDriver::GetConfigurationTransactionStringLen() { return f_.ld_GetConfigurationTransactionStringLen(handle_); }

// Asks for the length first and sizes the buffer by it, so this text is not held to 255
// characters. If the length query fails, text keeps its old content.
int PLCDriver::GetConfigurationTransactionString(CString& text)
{
    int length = GetConfigurationTransactionStringLen();
    if (length < 0)
        return length; // the driver's failure; no buffer of a negative size
    // One byte more for the closing zero: a length of 300 gives 301 bytes. The size is passed in
    // 16 bits, so the length may be 65534 at most.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    int result = f_.ld_GetConfigurationTransactionString(handle_, buffer.data(), static_cast<uint16_t>(length + 1));
    // Takes the text up to the first zero, also when the driver reports failure; if it wrote
    // nothing, text becomes empty.
    text = buffer.c_str();
    return result;
}

int PLCDriver::SetConfigurationTransactionString(const char* text)
{
    return f_.ld_SetConfigurationTransactionString(handle_, text);
}

int PLCDriver::GetDefaultSerialCommPar(uint16_t& portKind, uint32_t& baudRate, uint16_t& dataBits, uint16_t& stopBits,
                                       char& parity)
{
    return f_.ld_GetDefaultSerialCommPar(handle_, &portKind, &baudRate, &dataBits, &stopBits, &parity);
}

// ---- Settings of old projects ----------------------------------------------------

int PLCDriver::BWC_GetPLCPortParameters(uint32_t a, uint32_t b)
{
    return f_.ld_BWC_GetPLCPortParameters(handle_, a, b);
}

int PLCDriver::BWC_SetPLCPortParameters(uint32_t a, uint32_t b)
{
    return f_.ld_BWC_SetPLCPortParameters(handle_, a, b);
}

int PLCDriver::BWC_GetMelsecIONaming(CString& text)
{
    TextBuffer out(text);
    return f_.ld_BWC_GetMelsecIONaming(handle_, out, kTextLength);
}

int PLCDriver::BWC_SetMelsecIONaming(const char* text) { return f_.ld_BWC_SetMelsecIONaming(handle_, text); }

int PLCDriver::BWC_TerminalSupportsPreset(uint16_t flag) { return f_.ld_BWC_TerminalSupportsPreset(handle_, flag); }

int PLCDriver::GetDefaultClockIO(CString& address)
{
    TextBuffer out(address);
    return f_.ld_GetDefaultClockIO(handle_, out, kTextLength);
}

// ---- Optional exports --------------------------------------------------------------

int PLCDriver::GetBitmaps(uint32_t a, uint32_t b, uint32_t c)
{
    return f_.ld_GetBitmaps ? f_.ld_GetBitmaps(handle_, a, b, c) : 0;
}

// Without the export the answer is 0, which FitsEdition takes as no Melsec naming.
int PLCDriver::SupportsMelsecIONaming()
{
    return f_.ld_SupportsMelsecIONaming ? f_.ld_SupportsMelsecIONaming(handle_) : 0;
}

int PLCDriver::SupportsKewIONaming() { return f_.ld_SupportsKewIONaming ? f_.ld_SupportsKewIONaming(handle_) : 0; }

int PLCDriver::SupportsMXChange() { return f_.ld_SupportsMXChange ? f_.ld_SupportsMXChange(handle_) : 0; }

int PLCDriver::TerminalSupportsLoadableDrivers(uint32_t a)
{
    return f_.ld_TerminalSupportsLoadableDrivers ? f_.ld_TerminalSupportsLoadableDrivers(handle_, a) : 0;
}

int PLCDriver::GetDatatypeInfo(uint32_t datatype, int16_t& kind, int16_t& isSigned, double& minimum, double& maximum,
                               double& defaultMinimum, double& defaultMaximum, double& gain, double& offset,
                               int16_t& width, int16_t& decimals)
{
    // None of the outputs is written in this case, so callers must look at the result before they
    // use them.
    if (!f_.ld_GetDatatypeInfo)
        return 0;
    return f_.ld_GetDatatypeInfo(handle_, datatype, &kind, &isSigned, &minimum, &maximum, &defaultMinimum,
                                 &defaultMaximum, &gain, &offset, &width, &decimals);
}

int32_t PLCDriver::ShowHelp(int32_t command, uint32_t context)
{
    // The help takes the command where other exports take the handle.
    return f_.ld_ShowHelp ? f_.ld_ShowHelp(command, context) : 0;
}
