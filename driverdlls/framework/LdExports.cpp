// The exported driver interface. Most exports check the handle and call the
// driver object's operation of the same name; the handle table, the error
// store, the catalogue and the flag word are answered here.

#include "driverdlls/api/LdApi.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdDriver.h"
#include "driverdlls/framework/LdFramework.h"
#include "platform/base/MessageBox.h"

#include <cstring>
#include <memory>
#include <new>

// extern "C" keeps the plain function name in the symbol table, so callers can look an export up
// by name. The visibility attribute keeps it visible even when the library is built with hidden
// visibility as the default.
#define LD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Runs the body of an export: an exception leaving it becomes an error code
// in the last-error store and the export's failure answer, 0.
template <typename F>
auto guarded(F body) noexcept -> decltype(body())
{
    // The exports are noexcept, so an exception that got past this point would end the process.
    // Everything that can throw therefore belongs inside the body handed to guarded.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Memory exhaustion gets its own code and has to be caught ahead of the catch-all. The
        // result of LdSetError converts to the body's return type, so 16-bit and 32-bit exports
        // share this template.
        return LdSetError(LD_ERR_OUT_OF_MEMORY);
    } catch (...) {
        return LdSetError(LD_ERR_UNDEFINED);
    }
}

// Finds the driver object for a handle and runs f on it inside guarded, so an exception thrown by
// a driver class turns into an error code here. The return type is taken from f, which keeps
// 32-bit results such as image sizes intact. The null pointer in the decltype is never evaluated;
// it only supplies a type.
template <typename F>
auto withDriver(int32_t h, F f) noexcept -> decltype(f(static_cast<LdDriver*>(nullptr)))
{
    // The return type is spelled out because the lambda has two return statements, LdSetError and
    // f, whose types may differ; without it the compiler would demand that they match.
    return guarded([&]() -> decltype(f(static_cast<LdDriver*>(nullptr))) {
        LdDriver* d = LdDriverOf(h);
        // A handle with no driver behind it stops here, before f runs, so f can use its pointer
        // without testing it.
        if (!d)
            return LdSetError(LD_ERR_INVALID_HANDLE);
        return f(d);
    });
}

// The variant for questions the driver object does not have to answer: the handle must be valid,
// but no object is passed to f. The result is fixed at int16_t, so a 32-bit answer needs
// withDriver or guarded instead.
template <typename F>
int16_t withHandle(int32_t h, F f) noexcept
{
    return guarded([&]() -> int16_t { return LdIsValidHandle(h) ? f() : LdSetError(LD_ERR_INVALID_HANDLE); });
}

// One flag for the whole loaded library, not one per handle, so opening a second driver does not
// bring the message up again.
bool g_markerShown = false;

// Shows a test notice at most once, depending on the last character of the catalogue's build
// marker. A null or empty marker shows nothing.
void showBuildMarkerOnce()
{
    const char* marker = g_ldCatalogue.buildMarker;
    // The empty-string test is also what makes the index below valid: with length 0, strlen minus
    // 1 would wrap round to a huge offset.
    if (g_markerShown || !marker || !*marker)
        return;
    // Set before the message box opens, so a call arriving while the box is up returns at once. It
    // is set for markers without the notice as well, which ends the check after the first
    // non-empty marker.
    g_markerShown = true;
    // Only the final character decides: a marker "2.01" brings up the notice, "2.10" does not.
    if (marker[std::strlen(marker) - 1] == '1')
        AfxMessageBox("Beta version. Test only.", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Expands to the complete body of an export, including the return, and expects the handle
// parameter to be called h. The lambda captures by reference, which is fine because it runs before
// the export returns. An operation without arguments is written with its name alone.
#define LD_FORWARD(op, ...) return withDriver(h, [&](LdDriver* d) { return d->op(__VA_ARGS__); })
// The expression is evaluated inside the lambda, so it does not run at all for an invalid handle.
// Commas between the parentheses of a call do not split the macro argument.
#define LD_CHECKED(expr) return withHandle(h, [&] { return expr; })

// ---- Handled by the layer itself ------------------------------------------

LD_EXPORT int32_t ld_Init(int32_t /*reserved*/, uint16_t* versionA, uint16_t* versionB) noexcept
{
    // Both versions are written before anything can fail, so the caller has them even when the
    // result is 0. Either pointer may be null.
    if (versionA)
        *versionA = 256;
    if (versionB)
        *versionB = 256;
    // Creation, Init and registration run in this order under one guard. A 0 from any of them is
    // the answer for failure, and the reason can then be read with ld_GetLastError(0), since there
    // is no handle to ask.
    return guarded([]() -> int32_t {
        // The unique_ptr owns the driver until a handle exists, so a failed Init, a failed
        // registration or an exception destroys the object on the way out.
        std::unique_ptr<LdDriver> driver = LdCreateDriver();
        if (!driver || driver->Init() == 0)
            return 0;
        // Registration gets the bare pointer while the unique_ptr still owns the object; ownership
        // passes on only after a nonzero handle has come back.
        int32_t handle = LdRegisterHandle(driver.get());
        if (handle)
            driver.release(); // ld_Exit deletes it
        return handle;
    });
}

// Ends the life of the driver that ld_Init created and gives up its handle. Selection, collected
// addresses and pending pairs go with the object, so read out any configuration worth keeping
// first. An unknown handle deletes nothing and stores an error.
LD_EXPORT int16_t ld_Exit(int32_t h) noexcept
{
    LdDriver* d = LdDriverOf(h);
    if (!d)
        return LdSetError(LD_ERR_INVALID_HANDLE);
    delete d;
    return LdUnregisterHandle(h);
}

// Takes no handle, so it can be called before ld_Init and the word is not tied to one driver.
// Reading goes another way: ld_GetAppFlags asks the driver object, whose default answer is -1.
LD_EXPORT int16_t ld_SetAppFlags(uint32_t flags) noexcept
{
    LdStoreAppFlags(flags);
    return 1;
}

// Handle 0 reads the store directly, which is the way to learn why ld_Init failed. A nonzero
// handle that is not registered first stores the invalid-handle error, replacing the code the
// caller wanted, and answers 0.
LD_EXPORT int16_t ld_GetLastError(int32_t h) noexcept
{
    if (h == 0)
        return static_cast<int16_t>(LdLastErrorCode());
    LD_FORWARD(GetLastError);
}

LD_EXPORT int16_t ld_GetLastErrorText(int32_t h, char* buffer, uint16_t length) noexcept
{
    // This path does not go through LD_FORWARD, so it needs its own guard around fetching and
    // copying the text.
    if (h == 0)
        return guarded([&] { return LdCopyToBuffer(buffer, length, LdLastErrorText()); });
    LD_FORWARD(GetLastErrorText, buffer, length);
}

// From here to ld_FindPLCModelUI the answers come from the catalogue. The handle is only checked
// for validity, so the driver's current selection has no influence on them.
LD_EXPORT int16_t ld_GetVendor(int32_t h, char* buffer, uint16_t length) noexcept
{
    LD_CHECKED(LdGetVendorName(buffer, length));
}

LD_EXPORT int16_t ld_GetBrandName(int32_t h, char* buffer, uint16_t length) noexcept
{
    LD_CHECKED(LdGetBrandName(buffer, length));
}

LD_EXPORT int16_t ld_GetNoOfProtocols(int32_t h) noexcept { LD_CHECKED(LdGetNoOfProtocols()); }

// Each text output is a buffer followed by its own length; the display text comes first and the
// name second, the same order as in ld_GetPLCModel.
LD_EXPORT int16_t ld_GetProtocol(int32_t h, uint16_t protocol, char* display, uint16_t displayLength, char* name,
                                 uint16_t nameLength) noexcept
{
    LD_CHECKED(LdGetProtocolNames(protocol, display, displayLength, name, nameLength));
}

// Searches by name, while ld_FindProtocolUI searches by display text. Both deliver the index
// through the pointer, and the return value is only the status. The model queries below take such
// a protocol index.
LD_EXPORT int16_t ld_FindProtocol(int32_t h, const char* name, uint16_t* index) noexcept
{
    LD_CHECKED(LdFindProtocol(name, index));
}

LD_EXPORT int16_t ld_FindProtocolUI(int32_t h, const char* display, uint16_t* index) noexcept
{
    LD_CHECKED(LdFindProtocolUI(display, index));
}

LD_EXPORT int16_t ld_GetNoOfPLCModels(int32_t h, uint16_t protocol) noexcept
{
    LD_CHECKED(LdGetNoOfPLCModels(protocol));
}

// A model index has meaning only together with its protocol index, which is why both are passed.
LD_EXPORT int16_t ld_GetPLCModel(int32_t h, uint16_t protocol, uint16_t model, char* display, uint16_t displayLength,
                                 char* name, uint16_t nameLength) noexcept
{
    LD_CHECKED(LdGetPLCModelNames(protocol, model, display, displayLength, name, nameLength));
}

// The one catalogue query that can open a message box. The outer guard is there for the marker
// step, which runs outside withHandle and would otherwise have no protection against exceptions.
LD_EXPORT int16_t ld_FindPLCModel(int32_t h, uint16_t protocol, const char* name, uint16_t* index) noexcept
{
    return guarded([&]() -> int16_t {
        // Runs before the handle check, so the notice can appear even when the call then fails for
        // an invalid handle. ld_FindPLCModelUI has no such step.
        showBuildMarkerOnce();
        return withHandle(h, [&] { return LdFindPLCModel(protocol, name, index); });
    });
}

LD_EXPORT int16_t ld_FindPLCModelUI(int32_t h, uint16_t protocol, const char* display, uint16_t* index) noexcept
{
    LD_CHECKED(LdFindPLCModelUI(protocol, display, index));
}

// One function under three names: the handle is not looked at.
LD_EXPORT int16_t ld_SupportsMelsecIONaming(int32_t) noexcept { return 1; }
LD_EXPORT int16_t ld_SupportsMXChange(int32_t) noexcept { return 1; }
LD_EXPORT int16_t ld_SupportsKewIONaming(int32_t) noexcept { return 1; }

// The help of the driver (LdShowHelp); the handle is not looked at.
LD_EXPORT int32_t ld_ShowHelp(int32_t /*handle*/, uint32_t context) noexcept
{
    // Needs no driver, so help can be shown with handle 0 or before ld_Init. The guard still turns
    // an exception into 0.
    return guarded([&]() -> int32_t { return LdShowHelp(context); });
}

// ---- Forwarded to the driver object ----------------------------------------

LD_EXPORT int32_t ld_GetAppFlags(int32_t h) noexcept { LD_FORWARD(GetAppFlags); }

// Selects by name, not by index. The selection is kept in the driver object, so two open handles
// can work with different models.
LD_EXPORT int16_t ld_SelectPLCModel(int32_t h, const char* protocol, const char* model) noexcept
{
    LD_FORWARD(SelectPLCModel, protocol, model);
}

LD_EXPORT int16_t ld_GetSelectedPLCModel(int32_t h, char* protocol, uint16_t protocolLength, char* model,
                                         uint16_t modelLength) noexcept
{
    LD_FORWARD(GetSelectedPLCModel, protocol, protocolLength, model, modelLength);
}

LD_EXPORT int16_t ld_IsFunctionSupported(int32_t h, uint16_t function) noexcept
{
    LD_FORWARD(IsFunctionSupported, function);
}

LD_EXPORT int16_t ld_IsFunctionValidOnPort(int32_t h, uint16_t function, uint16_t portKind) noexcept
{
    LD_FORWARD(IsFunctionValidOnPort, function, portKind);
}

LD_EXPORT int16_t ld_GetInterfaceVersions(int32_t h, uint16_t* first, uint16_t* second, uint16_t* third,
                                          uint16_t* fourth) noexcept
{
    LD_FORWARD(GetInterfaceVersions, first, second, third, fourth);
}

LD_EXPORT int16_t ld_GetDriverInfo(int32_t h, char* name, uint16_t length, uint32_t* version,
                                   uint32_t* driverId) noexcept
{
    LD_FORWARD(GetDriverInfo, name, length, version, driverId);
}

LD_EXPORT int32_t ld_GetDriverBinarySize(int32_t h) noexcept { LD_FORWARD(GetDriverBinarySize); }

// Offset and length let the caller fetch the image in pieces: 2500 bytes in steps of 1024 means
// offsets 0, 1024 and 2048, with a length of 452 for the last. The offset comes before the length,
// and since both are uint32_t a swap compiles unnoticed.
LD_EXPORT int16_t ld_GetDriverBinary(int32_t h, unsigned char* buffer, uint32_t offset, uint32_t length) noexcept
{
    LD_FORWARD(GetDriverBinary, buffer, offset, length);
}

LD_EXPORT int16_t ld_GetDriverSupportsTerminal(int32_t h, const char* family) noexcept
{
    LD_FORWARD(GetDriverSupportsTerminal, family);
}

// The size for one terminal family. Use the same family text in ld_GetDriverBinaryForTerminal,
// because size and image have to belong together; ld_GetDriverBinarySize does not take a family.
LD_EXPORT int32_t ld_GetDriverBinarySizeForTerminal(int32_t h, const char* family) noexcept
{
    LD_FORWARD(GetDriverBinarySizeForTerminal, family);
}

LD_EXPORT int16_t ld_GetDriverBinaryForTerminal(int32_t h, const char* family, unsigned char* buffer, uint32_t offset,
                                                uint32_t length) noexcept
{
    LD_FORWARD(GetDriverBinaryForTerminal, family, buffer, offset, length);
}

LD_EXPORT int16_t ld_SetLanguage(int32_t h, uint16_t language) noexcept { LD_FORWARD(SetLanguage, language); }

LD_EXPORT int16_t ld_GetLanguage(int32_t h, uint16_t* language) noexcept { LD_FORWARD(GetLanguage, language); }

LD_EXPORT int16_t ld_ValidateIO(int32_t h, const char* address) noexcept { LD_FORWARD(ValidateIO, address); }

LD_EXPORT int16_t ld_IOToConvNotation(int32_t h, const char* address, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(IOToConvNotation, address, buffer, length);
}

LD_EXPORT int16_t ld_IOFromConvNotation(int32_t h, const char* text, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(IOFromConvNotation, text, buffer, length);
}

// The difference comes back through the pointer because the return value is the status; a
// difference of 0 would otherwise look like a failure. ld_CmpIO delivers its comparison the same
// way.
LD_EXPORT int16_t ld_SubtractIO(int32_t h, const char* address1, const char* address2, int32_t* difference) noexcept
{
    LD_FORWARD(SubtractIO, address1, address2, difference);
}

// The offset is signed, so the same call steps forwards and backwards. The new address is written
// as text into the buffer.
LD_EXPORT int16_t ld_AddIO(int32_t h, const char* address, int32_t offset, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(AddIO, address, offset, buffer, length);
}

LD_EXPORT int16_t ld_CmpIO(int32_t h, const char* address1, const char* address2, int16_t* result) noexcept
{
    LD_FORWARD(CmpIO, address1, address2, result);
}

LD_EXPORT int16_t ld_IsDatatypeSupported(int32_t h, const char* address, uint32_t datatype) noexcept
{
    LD_FORWARD(IsDatatypeSupported, address, datatype);
}

LD_EXPORT int16_t ld_GetDatatypeString(int32_t h, uint32_t datatype, char* prefix, uint16_t prefixLength, char* name,
                                       uint16_t nameLength, int16_t* number) noexcept
{
    LD_FORWARD(GetDatatypeString, datatype, prefix, prefixLength, name, nameLength, number);
}

LD_EXPORT int16_t ld_GetDefaultDatatype(int32_t h, const char* address, uint32_t* datatype) noexcept
{
    LD_FORWARD(GetDefaultDatatype, address, datatype);
}

// For this and the other yes/no questions, 0 can mean "no" or an invalid handle; the latter also
// stores LD_ERR_INVALID_HANDLE.
LD_EXPORT int16_t ld_IsDigital(int32_t h, const char* address) noexcept { LD_FORWARD(IsDigital, address); }
LD_EXPORT int16_t ld_IsAnalog(int32_t h, const char* address) noexcept { LD_FORWARD(IsAnalog, address); }
LD_EXPORT int16_t ld_AddressBase(int32_t h, const char* address) noexcept { LD_FORWARD(AddressBase, address); }
LD_EXPORT int16_t ld_MaxLenAddress(int32_t h) noexcept { LD_FORWARD(MaxLenAddress); }

// Takes an address apart into device text, data type and sub-index, the same three parts
// ld_BuildIO accepts to form an address.
LD_EXPORT int16_t ld_SplitIO(int32_t h, const char* address, char* device, uint16_t length, uint32_t* datatype,
                             int16_t* subIndex) noexcept
{
    LD_FORWARD(SplitIO, address, device, length, datatype, subIndex);
}

LD_EXPORT int16_t ld_BuildIO(int32_t h, const char* device, uint32_t datatype, int16_t subIndex, char* buffer,
                             uint16_t length) noexcept
{
    LD_FORWARD(BuildIO, device, datatype, subIndex, buffer, length);
}

LD_EXPORT int16_t ld_ION_IsIONamingEnabled(int32_t h) noexcept { LD_FORWARD(ION_IsIONamingEnabled); }

LD_EXPORT int16_t ld_ION_NameToIO(int32_t h, const char* key, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(ION_NameToIO, key, buffer, length);
}

LD_EXPORT int16_t ld_ION_IOToName(int32_t h, const char* key, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(ION_IOToName, key, buffer, length);
}

LD_EXPORT int16_t ld_ION_IOToComment(int32_t h, const char* key, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(ION_IOToComment, key, buffer, length);
}

LD_EXPORT int16_t ld_ION_NameGetDatatype(int32_t h, const char* name, uint32_t* datatype) noexcept
{
    LD_FORWARD(ION_NameGetDatatype, name, datatype);
}

// The argument is pasted onto ld_ for the export's name and also used as the name of the driver
// method, so the two cannot drift apart. This form is for searches that start from a given key.
#define LD_ION_FIND_GE(op)                                                                                             \
    LD_EXPORT int16_t ld_##op(int32_t h, const char* key, char* address, uint16_t addressLength, char* name,           \
                              uint16_t nameLength) noexcept                                                            \
    {                                                                                                                  \
        LD_FORWARD(op, key, address, addressLength, name, nameLength);                                                 \
    }
// The form without a key. Next, Prev and Curr receive nothing to start from, so any position they
// rely on has to be kept behind the handle between calls.
#define LD_ION_FIND(op)                                                                                                \
    LD_EXPORT int16_t ld_##op(int32_t h, char* address, uint16_t addressLength, char* name,                            \
                              uint16_t nameLength) noexcept                                                            \
    {                                                                                                                  \
        LD_FORWARD(op, address, addressLength, name, nameLength);                                                      \
    }
// Twelve exports come out of this list, six that search by address and six by name. Their full
// names are not written out, so a text search for ld_ION_IOFindNext finds no definition; look for
// the part after ld_.
LD_ION_FIND_GE(ION_IOFindGE)
LD_ION_FIND(ION_IOFindFirst)
LD_ION_FIND(ION_IOFindNext)
LD_ION_FIND(ION_IOFindPrev)
LD_ION_FIND(ION_IOFindLast)
LD_ION_FIND(ION_IOFindCurr)
LD_ION_FIND_GE(ION_NameFindGE)
LD_ION_FIND(ION_NameFindFirst)
LD_ION_FIND(ION_NameFindNext)
LD_ION_FIND(ION_NameFindPrev)
LD_ION_FIND(ION_NameFindLast)
LD_ION_FIND(ION_NameFindCurr)

LD_EXPORT int16_t ld_NeedsCompoundValidate(int32_t h) noexcept { LD_FORWARD(NeedsCompoundValidate); }
// Compound validation runs over several calls: clear, add each address, validate, then read the
// error count and fetch the errors one by one. The lists live in the driver object, so all steps
// must use the same handle.
LD_EXPORT int16_t ld_CompoundClear(int32_t h) noexcept { LD_FORWARD(CompoundClear); }

LD_EXPORT int16_t ld_CompoundAddIO(int32_t h, const char* address, int32_t valueA, int32_t valueB) noexcept
{
    LD_FORWARD(CompoundAddIO, address, valueA, valueB);
}

LD_EXPORT int16_t ld_CompoundValidate(int32_t h) noexcept { LD_FORWARD(CompoundValidate); }
// Ask for the count after ld_CompoundValidate. A 0 can also come from an invalid handle, in which
// case the stored error says so.
LD_EXPORT int32_t ld_GetNCompoundValidateErrors(int32_t h) noexcept { LD_FORWARD(GetNCompoundValidateErrors); }

LD_EXPORT int16_t ld_GetCompoundValidationError(int32_t h, uint32_t index, int16_t* code, char* address,
                                                uint16_t addressLength, char* text, uint16_t textLength,
                                                int32_t* valueA, int32_t* valueB) noexcept
{
    LD_FORWARD(GetCompoundValidationError, index, code, address, addressLength, text, textLength, valueA, valueB);
}

LD_EXPORT int16_t ld_IOEntry(int32_t h, const char* address, char* buffer, uint16_t length, int32_t digital) noexcept
{
    LD_FORWARD(IOEntry, address, buffer, length, digital);
}

// The two arrays run in parallel and must both have count elements, as the text at a position
// belongs to the id at the same position.
LD_EXPORT int16_t ld_Configure(int32_t h, uint16_t count, const uint16_t* portIds,
                               const char* const* portTexts) noexcept
{
    LD_FORWARD(Configure, count, portIds, portTexts);
}

LD_EXPORT int16_t ld_IsResourceUsed(int32_t h, uint16_t resource) noexcept { LD_FORWARD(IsResourceUsed, resource); }

LD_EXPORT int16_t ld_CanRunWithResources(int32_t h, uint16_t count, const uint16_t* portKinds) noexcept
{
    LD_FORWARD(CanRunWithResources, count, portKinds);
}

LD_EXPORT int16_t ld_SetDefaultConfiguration(int32_t h) noexcept { LD_FORWARD(SetDefaultConfiguration); }
// Reading a configuration goes by count and index: this gives the number of pairs, and
// ld_GetConfigurationString fetches the key and value of one of them.
LD_EXPORT int16_t ld_GetNoOfConfigurationStrings(int32_t h) noexcept { LD_FORWARD(GetNoOfConfigurationStrings); }

LD_EXPORT int16_t ld_GetConfigurationString(int32_t h, uint16_t index, char* key, uint16_t keyLength, char* value,
                                            uint16_t valueLength) noexcept
{
    LD_FORWARD(GetConfigurationString, index, key, keyLength, value, valueLength);
}

// Starts the writing side: one ld_SetConfigurationString per pair follows, and
// ld_EndConfigurationStrings closes the sequence. The pairs wait in the driver object, so the
// sequence must stay on one handle.
LD_EXPORT int16_t ld_StartConfigurationStrings(int32_t h) noexcept { LD_FORWARD(StartConfigurationStrings); }

LD_EXPORT int16_t ld_SetConfigurationString(int32_t h, const char* key, const char* value) noexcept
{
    LD_FORWARD(SetConfigurationString, key, value);
}

LD_EXPORT int16_t ld_EndConfigurationStrings(int32_t h) noexcept { LD_FORWARD(EndConfigurationStrings); }

// Call it first to size the buffer for ld_GetConfigurationTransactionString. The result is an
// int16_t, so it cannot express a length above 32767.
LD_EXPORT int16_t ld_GetConfigurationTransactionStringLen(int32_t h) noexcept
{
    LD_FORWARD(GetConfigurationTransactionStringLen);
}

LD_EXPORT int16_t ld_GetConfigurationTransactionString(int32_t h, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(GetConfigurationTransactionString, buffer, length);
}

LD_EXPORT int16_t ld_SetConfigurationTransactionString(int32_t h, const char* text) noexcept
{
    LD_FORWARD(SetConfigurationTransactionString, text);
}

// Data bits come before stop bits, and both are uint16_t pointers, so exchanging them compiles
// without a warning and delivers the settings crossed over.
LD_EXPORT int16_t ld_GetDefaultSerialCommPar(int32_t h, uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits,
                                             uint16_t* stopBits, char* parity) noexcept
{
    LD_FORWARD(GetDefaultSerialCommPar, portKind, baudRate, dataBits, stopBits, parity);
}

LD_EXPORT int16_t ld_BWC_GetPLCPortParameters(int32_t h, uint32_t a, uint32_t b) noexcept
{
    LD_FORWARD(BWC_GetPLCPortParameters, a, b);
}

LD_EXPORT int16_t ld_BWC_SetPLCPortParameters(int32_t h, uint32_t a, uint32_t b) noexcept
{
    LD_FORWARD(BWC_SetPLCPortParameters, a, b);
}

LD_EXPORT int16_t ld_BWC_GetMelsecIONaming(int32_t h, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(BWC_GetMelsecIONaming, buffer, length);
}

LD_EXPORT int16_t ld_BWC_SetMelsecIONaming(int32_t h, const char* text) noexcept
{
    LD_FORWARD(BWC_SetMelsecIONaming, text);
}

LD_EXPORT int16_t ld_BWC_TerminalSupportsPreset(int32_t h, uint16_t flag) noexcept
{
    LD_FORWARD(BWC_TerminalSupportsPreset, flag);
}

LD_EXPORT int16_t ld_GetDefaultClockIO(int32_t h, char* buffer, uint16_t length) noexcept
{
    LD_FORWARD(GetDefaultClockIO, buffer, length);
}

LD_EXPORT int16_t ld_GetBitmaps(int32_t h, uint32_t a, uint32_t b, uint32_t c) noexcept
{
    LD_FORWARD(GetBitmaps, a, b, c);
}

LD_EXPORT int16_t ld_TerminalSupportsLoadableDrivers(int32_t h, uint32_t a) noexcept
{
    LD_FORWARD(TerminalSupportsLoadableDrivers, a);
}

LD_EXPORT int16_t ld_GetDatatypeInfo(int32_t h, uint32_t datatype, int16_t* kind, int16_t* isSigned, double* minimum,
                                     double* maximum, double* defaultMinimum, double* defaultMaximum, double* gain,
                                     double* offset, int16_t* width, int16_t* decimals) noexcept
{
    // Six double pointers stand side by side here, from minimum to offset, so only their position
    // tells them apart. Any change of order has to be made in LdDriver, in LdDriverImpl and here
    // at the same time.
    LD_FORWARD(GetDatatypeInfo, datatype, kind, isSigned, minimum, maximum, defaultMinimum, defaultMaximum, gain,
               offset, width, decimals);
}
