/*
 * Keeps one list of the driver functions and expands it twice, so the pointer types a caller binds
 * with and the prototypes a library defines come from the same text. LD_API_FUNCTIONS applies the
 * macro given as X to each export's result type, name and parenthesised parameter list; the first
 * expansion makes the _fn types, the second the extern "C" declarations. A call returns a status
 * or value and writes further results through pointers; the reason for a failure is fetched
 * separately with ld_GetLastError. The handle comes first except in ld_Init, ld_SetAppFlags and
 * ld_ShowHelp, which take none.
 */
#pragma once
// The controller driver interface: the plain C functions that every driver
// library exports under exactly these names. The program binds them by name
// at run time (drivers/PLCDriver); the driver framework defines them.
//
// Conventions: the first argument is the driver handle from ld_Init. No
// export throws: a failure inside the library becomes an error code. Results
// are 16-bit status values (1 = success, 0 = failure with a negative error
// code in the library's last-error store) except where the type says 32-bit.
// Every text output is a caller buffer with its byte length (terminating zero
// included); a text that does not fit is not copied and gives -3.

#include <cstdint>

// Error codes of the last-error store.
enum : int32_t {
    // Every value is written out because an enumerator without one counts upward from the line
    // before: placed after LD_ERR_OUT_OF_MEMORY (-9) it would become -8 and collide with
    // LD_ERR_ARITHMETIC. The codes cross the library boundary as plain numbers, so both sides must
    // be built with the same values. The enum is 32 bits wide, but ld_GetLastError returns an
    // int16_t, so a new code must not go below -32768.
    LD_ERR_UNDEFINED = -1,
    // ld_Init returns the handle as an int32_t and not as a 16-bit status, so it must be kept at
    // full width: narrowed to the int16_t most other exports return, 65537 would turn into 1. The
    // functions that fetch the last error take a handle as well.
    LD_ERR_INVALID_HANDLE = -2,
    // The length counts the terminating zero: an address of 5 characters needs a length of 6, and
    // a length of 5 gives this code with nothing copied. Lengths are uint16_t, so the size of a
    // 65536 byte buffer would arrive as 0.
    LD_ERR_BUFFER_TOO_SMALL = -3,
    // A status function does not return a code like this one: it returns 0, and the caller then
    // has to ask ld_GetLastError for the reason. Comparing the status itself with these constants
    // finds nothing.
    LD_ERR_NOT_SUPPORTED = -4,
    // Protocol, model and string indexes are unsigned, so a negative one cannot arrive as such: -1
    // passed as a uint16_t becomes 65535, and the upper bound is the only one left to test.
    // ld_GetCompoundValidationError takes a uint32_t index, to go with the 32-bit count from
    // ld_GetNCompoundValidateErrors.
    LD_ERR_INDEX_OUT_OF_RANGE = -5,
    // The compound functions have a second route for their findings: ld_GetNCompoundValidateErrors
    // gives a count, and ld_GetCompoundValidationError writes a code, address, text and two values
    // for one index. One validation can so deliver several errors, where ld_GetLastError returns a
    // single number.
    LD_ERR_VALIDATION = -6,
    // Not every bad argument can be answered with a code. ld_Configure takes one count for both
    // portIds and portTexts, and the library cannot see how long the arrays are, so the caller
    // must supply at least count entries in each.
    LD_ERR_INVALID_PARAMETER = -7,
    // ld_AddIO takes a signed 32-bit offset and ld_SubtractIO writes a signed 32-bit difference
    // through a pointer. A difference of 0 or -8 is therefore an ordinary result; only the
    // returned status tells whether the calculation failed.
    LD_ERR_ARITHMETIC = -8,
    // The exports are declared noexcept, so an exception that leaves one, std::bad_alloc for
    // example, ends the whole process through std::terminate. An implementation has to catch it
    // inside the function and turn it into a code and a 0 result.
    LD_ERR_OUT_OF_MEMORY = -9,
    // The numbers -10 and -11 have no name here. A table of texts indexed by the negated code must
    // leave room for them, as this is the tenth constant but has the number 12, and code that
    // translates a number needs a branch for values without a name.
    LD_ERR_RESOURCE_MISSING = -12,
    // ld_FindProtocol, ld_FindPLCModel and their UI forms write the index through a pointer and
    // return only the status, so a hit at index 0 is not mistaken for a failure. Read the index
    // only after a result of 1.
    LD_ERR_NAME_NOT_FOUND = -13,
};

// X(result type, name, parameter list) for every export, in the order of the
// library's export table.
#define LD_API_FUNCTIONS(X)                                                                                            \
    X(int32_t, ld_Init, (int32_t reserved, uint16_t * versionA, uint16_t * versionB))                                  \
    X(int16_t, ld_Exit, (int32_t h))                                                                                   \
    X(int16_t, ld_SetAppFlags, (uint32_t flags))                                                                       \
    X(int32_t, ld_GetAppFlags, (int32_t h))                                                                            \
    X(int16_t, ld_GetLastError, (int32_t h))                                                                           \
    X(int16_t, ld_GetLastErrorText, (int32_t h, char* buffer, uint16_t length))                                        \
    X(int16_t, ld_GetVendor, (int32_t h, char* buffer, uint16_t length))                                               \
    X(int16_t, ld_GetBrandName, (int32_t h, char* buffer, uint16_t length))                                            \
    X(int16_t, ld_GetNoOfProtocols, (int32_t h))                                                                       \
    X(int16_t, ld_GetProtocol,                                                                                         \
      (int32_t h, uint16_t protocol, char* display, uint16_t displayLength, char* name, uint16_t nameLength))          \
    X(int16_t, ld_FindProtocol, (int32_t h, const char* name, uint16_t* index))                                        \
    X(int16_t, ld_FindProtocolUI, (int32_t h, const char* display, uint16_t* index))                                   \
    X(int16_t, ld_GetNoOfPLCModels, (int32_t h, uint16_t protocol))                                                    \
    X(int16_t, ld_GetPLCModel,                                                                                         \
      (int32_t h, uint16_t protocol, uint16_t model, char* display, uint16_t displayLength, char* name,                \
       uint16_t nameLength))                                                                                           \
    X(int16_t, ld_FindPLCModel, (int32_t h, uint16_t protocol, const char* name, uint16_t* index))                     \
    X(int16_t, ld_FindPLCModelUI, (int32_t h, uint16_t protocol, const char* display, uint16_t* index))                \
    X(int16_t, ld_SelectPLCModel, (int32_t h, const char* protocol, const char* model))                                \
    X(int16_t, ld_GetSelectedPLCModel,                                                                                 \
      (int32_t h, char* protocol, uint16_t protocolLength, char* model, uint16_t modelLength))                         \
    X(int16_t, ld_IsFunctionSupported, (int32_t h, uint16_t function))                                                 \
    X(int16_t, ld_IsFunctionValidOnPort, (int32_t h, uint16_t function, uint16_t portKind))                            \
    X(int16_t, ld_GetInterfaceVersions,                                                                                \
      (int32_t h, uint16_t * first, uint16_t * second, uint16_t * third, uint16_t * fourth))                           \
    X(int16_t, ld_GetDriverInfo, (int32_t h, char* name, uint16_t length, uint32_t* version, uint32_t* driverId))      \
    X(int32_t, ld_GetDriverBinarySize, (int32_t h))                                                                    \
    X(int16_t, ld_GetDriverBinary, (int32_t h, unsigned char* buffer, uint32_t offset, uint32_t length))               \
    X(int16_t, ld_GetDriverSupportsTerminal, (int32_t h, const char* family))                                          \
    X(int32_t, ld_GetDriverBinarySizeForTerminal, (int32_t h, const char* family))                                     \
    X(int16_t, ld_GetDriverBinaryForTerminal,                                                                          \
      (int32_t h, const char* family, unsigned char* buffer, uint32_t offset, uint32_t length))                        \
    X(int16_t, ld_SetLanguage, (int32_t h, uint16_t language))                                                         \
    X(int16_t, ld_GetLanguage, (int32_t h, uint16_t * language))                                                       \
    X(int16_t, ld_ValidateIO, (int32_t h, const char* address))                                                        \
    X(int16_t, ld_IOToConvNotation, (int32_t h, const char* address, char* buffer, uint16_t length))                   \
    X(int16_t, ld_IOFromConvNotation, (int32_t h, const char* text, char* buffer, uint16_t length))                    \
    X(int16_t, ld_SubtractIO, (int32_t h, const char* address1, const char* address2, int32_t* difference))            \
    X(int16_t, ld_AddIO, (int32_t h, const char* address, int32_t offset, char* buffer, uint16_t length))              \
    X(int16_t, ld_CmpIO, (int32_t h, const char* address1, const char* address2, int16_t* result))                     \
    X(int16_t, ld_IsDatatypeSupported, (int32_t h, const char* address, uint32_t datatype))                            \
    X(int16_t, ld_GetDatatypeString,                                                                                   \
      (int32_t h, uint32_t datatype, char* prefix, uint16_t prefixLength, char* name, uint16_t nameLength,             \
       int16_t* number))                                                                                               \
    X(int16_t, ld_GetDefaultDatatype, (int32_t h, const char* address, uint32_t* datatype))                            \
    X(int16_t, ld_IsDigital, (int32_t h, const char* address))                                                         \
    X(int16_t, ld_IsAnalog, (int32_t h, const char* address))                                                          \
    X(int16_t, ld_AddressBase, (int32_t h, const char* address))                                                       \
    X(int16_t, ld_MaxLenAddress, (int32_t h))                                                                          \
    X(int16_t, ld_SplitIO,                                                                                             \
      (int32_t h, const char* address, char* device, uint16_t length, uint32_t* datatype, int16_t* subIndex))          \
    X(int16_t, ld_BuildIO,                                                                                             \
      (int32_t h, const char* device, uint32_t datatype, int16_t subIndex, char* buffer, uint16_t length))             \
    X(int16_t, ld_ION_IsIONamingEnabled, (int32_t h))                                                                  \
    X(int16_t, ld_ION_NameToIO, (int32_t h, const char* key, char* buffer, uint16_t length))                           \
    X(int16_t, ld_ION_IOToName, (int32_t h, const char* key, char* buffer, uint16_t length))                           \
    X(int16_t, ld_ION_IOToComment, (int32_t h, const char* key, char* buffer, uint16_t length))                        \
    X(int16_t, ld_ION_NameGetDatatype, (int32_t h, const char* name, uint32_t* datatype))                              \
    X(int16_t, ld_ION_IOFindGE, LD_ION_FIND_GE_ARGS)                                                                   \
    X(int16_t, ld_ION_IOFindFirst, LD_ION_FIND_ARGS)                                                                   \
    X(int16_t, ld_ION_IOFindNext, LD_ION_FIND_ARGS)                                                                    \
    X(int16_t, ld_ION_IOFindPrev, LD_ION_FIND_ARGS)                                                                    \
    X(int16_t, ld_ION_IOFindLast, LD_ION_FIND_ARGS)                                                                    \
    X(int16_t, ld_ION_IOFindCurr, LD_ION_FIND_ARGS)                                                                    \
    X(int16_t, ld_ION_NameFindGE, LD_ION_FIND_GE_ARGS)                                                                 \
    X(int16_t, ld_ION_NameFindFirst, LD_ION_FIND_ARGS)                                                                 \
    X(int16_t, ld_ION_NameFindNext, LD_ION_FIND_ARGS)                                                                  \
    X(int16_t, ld_ION_NameFindPrev, LD_ION_FIND_ARGS)                                                                  \
    X(int16_t, ld_ION_NameFindLast, LD_ION_FIND_ARGS)                                                                  \
    X(int16_t, ld_ION_NameFindCurr, LD_ION_FIND_ARGS)                                                                  \
    X(int16_t, ld_NeedsCompoundValidate, (int32_t h))                                                                  \
    X(int16_t, ld_CompoundClear, (int32_t h))                                                                          \
    X(int16_t, ld_CompoundAddIO, (int32_t h, const char* address, int32_t valueA, int32_t valueB))                     \
    X(int16_t, ld_CompoundValidate, (int32_t h))                                                                       \
    X(int32_t, ld_GetNCompoundValidateErrors, (int32_t h))                                                             \
    X(int16_t, ld_GetCompoundValidationError,                                                                          \
      (int32_t h, uint32_t index, int16_t * code, char* address, uint16_t addressLength, char* text,                   \
       uint16_t textLength, int32_t* valueA, int32_t* valueB))                                                         \
    X(int16_t, ld_IOEntry, (int32_t h, const char* address, char* buffer, uint16_t length, int32_t digital))           \
    X(int16_t, ld_Configure, (int32_t h, uint16_t count, const uint16_t* portIds, const char* const* portTexts))       \
    X(int16_t, ld_IsResourceUsed, (int32_t h, uint16_t resource))                                                      \
    X(int16_t, ld_CanRunWithResources, (int32_t h, uint16_t count, const uint16_t* portKinds))                         \
    X(int16_t, ld_SetDefaultConfiguration, (int32_t h))                                                                \
    X(int16_t, ld_GetNoOfConfigurationStrings, (int32_t h))                                                            \
    X(int16_t, ld_GetConfigurationString,                                                                              \
      (int32_t h, uint16_t index, char* key, uint16_t keyLength, char* value, uint16_t valueLength))                   \
    X(int16_t, ld_StartConfigurationStrings, (int32_t h))                                                              \
    X(int16_t, ld_SetConfigurationString, (int32_t h, const char* key, const char* value))                             \
    X(int16_t, ld_EndConfigurationStrings, (int32_t h))                                                                \
    X(int16_t, ld_GetConfigurationTransactionStringLen, (int32_t h))                                                   \
    X(int16_t, ld_GetConfigurationTransactionString, (int32_t h, char* buffer, uint16_t length))                       \
    X(int16_t, ld_SetConfigurationTransactionString, (int32_t h, const char* text))                                    \
    X(int16_t, ld_GetDefaultSerialCommPar,                                                                             \
      (int32_t h, uint16_t * portKind, uint32_t * baudRate, uint16_t * dataBits, uint16_t * stopBits, char* parity))   \
    X(int16_t, ld_BWC_GetPLCPortParameters, (int32_t h, uint32_t a, uint32_t b))                                       \
    X(int16_t, ld_BWC_SetPLCPortParameters, (int32_t h, uint32_t a, uint32_t b))                                       \
    X(int16_t, ld_BWC_GetMelsecIONaming, (int32_t h, char* buffer, uint16_t length))                                   \
    X(int16_t, ld_BWC_SetMelsecIONaming, (int32_t h, const char* text))                                                \
    X(int16_t, ld_BWC_TerminalSupportsPreset, (int32_t h, uint16_t flag))                                              \
    X(int16_t, ld_GetDefaultClockIO, (int32_t h, char* buffer, uint16_t length))                                       \
    X(int16_t, ld_GetBitmaps, (int32_t h, uint32_t a, uint32_t b, uint32_t c))                                         \
    X(int16_t, ld_SupportsMelsecIONaming, (int32_t h))                                                                 \
    X(int16_t, ld_SupportsKewIONaming, (int32_t h))                                                                    \
    X(int16_t, ld_SupportsMXChange, (int32_t h))                                                                       \
    X(int16_t, ld_TerminalSupportsLoadableDrivers, (int32_t h, uint32_t a))                                            \
    X(int16_t, ld_GetDatatypeInfo,                                                                                     \
      (int32_t h, uint32_t datatype, int16_t * kind, int16_t * isSigned, double* minimum, double* maximum,             \
       double* defaultMinimum, double* defaultMaximum, double* gain, double* offset, int16_t* width,                   \
       int16_t* decimals))                                                                                             \
    X(int32_t, ld_ShowHelp, (int32_t command, uint32_t context))

// The name-list walks give an address and a name; the GE forms start at a key.
#define LD_ION_FIND_ARGS (int32_t h, char* address, uint16_t addressLength, char* name, uint16_t nameLength)
// Adds a constant start key to the walk parameters; the forms without a key get nothing but the
// handle and the output buffers, so their place in the list has to be held behind the handle. The
// outer parentheses make the six parameters one macro argument despite their commas. The list
// above may name this macro before it is defined, because a macro body is expanded only where it
// is used, but the definition must stand before the first expansion below.
#define LD_ION_FIND_GE_ARGS                                                                                            \
    (int32_t h, const char* key, char* address, uint16_t addressLength, char* name, uint16_t nameLength)

// Pointer types: ld_Init_fn, ld_Exit_fn ...
#define LD_DECLARE_POINTER_TYPE(result, name, params) using name##_fn = result(*) params;
// The entry for ld_Exit becomes "using ld_Exit_fn = int16_t(*)(int32_t h);". A lookup by name at
// run time yields an address without a type, and an extern "C" name says nothing about its
// parameters, so a changed parameter list still binds and goes wrong only in the call. A caller
// should cast to the _fn type of the same name, and a signature must not change while libraries
// built with the old one are in use. The list and the two parameter macros stay defined after this
// header, so other code can expand them with an X of its own.
LD_API_FUNCTIONS(LD_DECLARE_POINTER_TYPE)
#undef LD_DECLARE_POINTER_TYPE

#define LD_DECLARE_EXPORT(result, name, params) result name params noexcept;
extern "C" {
// The entry for ld_Exit becomes "int16_t ld_Exit(int32_t h) noexcept;". C linkage keeps the name
// free of C++ mangling, which a lookup by the plain name depends on, and it rules out overloads:
// each name can stand in the list once. A definition that follows this declaration with the same
// parameters takes over the C linkage but must repeat noexcept. A program that only binds at run
// time may include these declarations without linking a driver, since a function that is merely
// declared needs no definition until it is used.
LD_API_FUNCTIONS(LD_DECLARE_EXPORT)
}
#undef LD_DECLARE_EXPORT
