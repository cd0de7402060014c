/*
 * Gives every exported operation a virtual function with a refusing default, so a driver class
 * overrides just what it can do. A call reaches an object as a virtual call through an LdDriver
 * pointer; the most derived override answers, and whatever nobody overrides ends in Reject.
 * LdDriverImpl sits between the interface and the driver classes and holds the state that outlives
 * a single call: the selection, the collected addresses with their errors, and the pending pairs.
 * That state belongs to one object, so two handles do not share it. Data-type bits, table rows and
 * type codes are the vocabulary these operations exchange.
 */
#pragma once
// The driver object behind every handle. LdDriver's operations correspond one
// to one to the exports and reject everything (-4, result 0); LdDriverImpl
// implements what all drivers share (model selection, driver images, the
// data-type tables, the compound-validation lists, pending configuration
// pairs, language); each driver's class adds its address syntax and its
// configuration.

#include "driverdlls/framework/LdFramework.h"

#include <cstdint>
#include <string>
#include <vector>

// The signatures here must stay in step with the exports, which pass their arguments on in the
// same order. A new operation needs a default body as well, because existing driver classes do not
// override it. GetAppFlags, GetLastError and GetLastErrorText are the operations that do not go
// through Reject.
class LdDriver {
public:
    // Virtual because ld_Exit and the unique_ptr in ld_Init destroy drivers through an LdDriver
    // pointer; without it the members of the derived class would not be destroyed properly.
    virtual ~LdDriver() = default;

    // ld_Init takes 0 as failure and destroys the object, so a driver class that does not override
    // Init never gets a handle.
    virtual int16_t Init() { return Reject(); }
    // Answers -1 without storing an error, so the last-error code says nothing about this result.
    // LdDriverImpl does not override it.
    virtual int32_t GetAppFlags() { return -1; }
    // Reads the common store without naming a driver, so unless overridden it gives the same
    // answer as ld_GetLastError with handle 0. The code is narrowed to 16 bits.
    virtual int16_t GetLastError() { return static_cast<int16_t>(LdLastErrorCode()); }
    virtual int16_t GetLastErrorText(char* buffer, uint16_t length)
    {
        return LdCopyToBuffer(buffer, length, LdLastErrorText());
    }
    virtual int16_t SelectPLCModel(const char*, const char*) { return Reject(); }
    virtual int16_t GetSelectedPLCModel(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t IsFunctionSupported(uint16_t) { return Reject(); }
    virtual int16_t IsFunctionValidOnPort(uint16_t, uint16_t) { return Reject(); }
    virtual int16_t GetInterfaceVersions(uint16_t*, uint16_t*, uint16_t*, uint16_t*) { return Reject(); }
    virtual int16_t GetDriverInfo(char*, uint16_t, uint32_t*, uint32_t*) { return Reject(); }
    // Image sizes are returned as 32-bit values, unlike the 16-bit status results; the 0 from
    // Reject widens unchanged, so a rejected call reads as size 0.
    virtual int32_t GetDriverBinarySize() { return Reject(); }
    virtual int16_t GetDriverBinary(unsigned char*, uint32_t, uint32_t) { return Reject(); }
    virtual int16_t GetDriverSupportsTerminal(const char*) { return Reject(); }
    virtual int32_t GetDriverBinarySizeForTerminal(const char*) { return Reject(); }
    virtual int16_t GetDriverBinaryForTerminal(const char*, unsigned char*, uint32_t, uint32_t) { return Reject(); }
    virtual int16_t SetLanguage(uint16_t) { return Reject(); }
    virtual int16_t GetLanguage(uint16_t*) { return Reject(); }
    virtual int16_t ValidateIO(const char*) { return Reject(); }
    virtual int16_t IOToConvNotation(const char*, char*, uint16_t) { return Reject(); }
    virtual int16_t IOFromConvNotation(const char*, char*, uint16_t) { return Reject(); }
    virtual int16_t SubtractIO(const char*, const char*, int32_t*) { return Reject(); }
    virtual int16_t AddIO(const char*, int32_t, char*, uint16_t) { return Reject(); }
    virtual int16_t CmpIO(const char*, const char*, int16_t*) { return Reject(); }
    virtual int16_t IsDatatypeSupported(const char*, uint32_t) { return Reject(); }
    virtual int16_t GetDatatypeString(uint32_t, char*, uint16_t, char*, uint16_t, int16_t*) { return Reject(); }
    virtual int16_t GetDefaultDatatype(const char*, uint32_t*) { return Reject(); }
    virtual int16_t IsDigital(const char*) { return Reject(); }
    virtual int16_t IsAnalog(const char*) { return Reject(); }
    virtual int16_t AddressBase(const char*) { return Reject(); }
    virtual int16_t MaxLenAddress() { return Reject(); }
    virtual int16_t SplitIO(const char*, char*, uint16_t, uint32_t*, int16_t*) { return Reject(); }
    virtual int16_t BuildIO(const char*, uint32_t, int16_t, char*, uint16_t) { return Reject(); }
    // Here a query with a yes/no answer still stores an error when it is refused. LdDriverImpl
    // replaces this one and NeedsCompoundValidate with a plain 0 that leaves the error store
    // alone.
    virtual int16_t ION_IsIONamingEnabled() { return Reject(); }
    virtual int16_t ION_NameToIO(const char*, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOToName(const char*, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOToComment(const char*, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameGetDatatype(const char*, uint32_t*) { return Reject(); }
    virtual int16_t ION_IOFindGE(const char*, char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOFindFirst(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOFindNext(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOFindPrev(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOFindLast(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_IOFindCurr(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindGE(const char*, char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindFirst(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindNext(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindPrev(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindLast(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t ION_NameFindCurr(char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t NeedsCompoundValidate() { return Reject(); }
    virtual int16_t CompoundClear() { return Reject(); }
    virtual int16_t CompoundAddIO(const char*, int32_t, int32_t) { return Reject(); }
    virtual int16_t CompoundValidate() { return Reject(); }
    // A refused count looks like a count of zero errors; only the stored error code distinguishes
    // the two.
    virtual int32_t GetNCompoundValidateErrors() { return Reject(); }
    virtual int16_t GetCompoundValidationError(uint32_t, int16_t*, char*, uint16_t, char*, uint16_t, int32_t*, int32_t*)
    {
        return Reject();
    }
    virtual int16_t IOEntry(const char*, char*, uint16_t, int32_t) { return Reject(); }
    // The driver's configuration dialog, offered count port kinds (their
    // ids and display texts).
    virtual int16_t Configure(uint16_t, const uint16_t*, const char* const*) { return Reject(); }
    virtual int16_t IsResourceUsed(uint16_t) { return Reject(); }
    virtual int16_t CanRunWithResources(uint16_t, const uint16_t*) { return Reject(); }
    virtual int16_t SetDefaultConfiguration() { return Reject(); }
    virtual int16_t GetNoOfConfigurationStrings() { return Reject(); }
    virtual int16_t GetConfigurationString(uint16_t, char*, uint16_t, char*, uint16_t) { return Reject(); }
    virtual int16_t StartConfigurationStrings() { return Reject(); }
    virtual int16_t SetConfigurationString(const char*, const char*) { return Reject(); }
    virtual int16_t EndConfigurationStrings() { return Reject(); }
    virtual int16_t GetConfigurationTransactionStringLen() { return Reject(); }
    virtual int16_t GetConfigurationTransactionString(char*, uint16_t) { return Reject(); }
    virtual int16_t SetConfigurationTransactionString(const char*) { return Reject(); }
    // The outputs are port kind, baud rate, data bits, stop bits, parity. The
    // WriteDefaultSerialCommPar helper takes its input values in another order, with parity and
    // stop bits before data bits, and a 16-bit baud rate that ends at 65535. A rate such as 115200
    // fits only the 32-bit parameter of WriteSerialCommPar.
    virtual int16_t GetDefaultSerialCommPar(uint16_t*, uint32_t*, uint16_t*, uint16_t*, char*) { return Reject(); }
    virtual int16_t BWC_GetPLCPortParameters(uint32_t, uint32_t) { return Reject(); }
    virtual int16_t BWC_SetPLCPortParameters(uint32_t, uint32_t) { return Reject(); }
    virtual int16_t BWC_GetMelsecIONaming(char*, uint16_t) { return Reject(); }
    virtual int16_t BWC_SetMelsecIONaming(const char*) { return Reject(); }
    virtual int16_t BWC_TerminalSupportsPreset(uint16_t) { return Reject(); }
    virtual int16_t GetDefaultClockIO(char*, uint16_t) { return Reject(); }
    virtual int16_t GetBitmaps(uint32_t, uint32_t, uint32_t) { return Reject(); }
    virtual int16_t TerminalSupportsLoadableDrivers(uint32_t) { return Reject(); }
    // Results come back through ten pointers, six of them double*, so the compiler does not notice
    // two swapped limits. An override has to keep exactly this order.
    virtual int16_t GetDatatypeInfo(uint32_t, int16_t*, int16_t*, double*, double*, double*, double*, double*, double*,
                                    int16_t*, int16_t*)
    {
        return Reject();
    }

protected:
    // The return type is int16_t, but the int32_t operations use it too; the result converts
    // without loss. Static, since the error goes to the common store and not into the object.
    static int16_t Reject() { return LdSetError(LD_ERR_NOT_SUPPORTED); }
};

// ---- Data types -----------------------------------------------------------
// A data type is one bit of a 32-bit word; the same bits are used by the
// program's I/O fields.
enum : uint32_t {
    // Each constant is a single bit, so several types combine into one mask: LD_DT_BIT |
    // LD_DT_SIGNED16 is 0x3. The values are not contiguous, as no constant has 0x200, so a loop
    // over the bits must expect one without a type. The fixed uint32_t base keeps masks unsigned.
    LD_DT_BIT = 0x1,
    LD_DT_SIGNED16 = 0x2,
    LD_DT_PRESET16 = 0x4,
    LD_DT_UNSIGNED16 = 0x8,
    LD_DT_SIGNED32 = 0x10,
    LD_DT_PRESET32 = 0x20,
    LD_DT_UNSIGNED32 = 0x40,
    LD_DT_BCD_FLOAT = 0x80,
    LD_DT_FLOAT_EXP = 0x100,
    LD_DT_BCD16 = 0x400,
    LD_DT_BCD32 = 0x800,
    LD_DT_HEX16 = 0x1000,
    LD_DT_HEX32 = 0x2000,
    LD_DT_FLOAT = 0x4000,
    LD_DT_BCD_SYSTEM = 0x8000,
    LD_DT_ARRAY16 = 0x10000,
    LD_DT_STRING = 0x20000,
    LD_DT_INVERTED_BIT = 0x40000,
    LD_DT_SECONDS16 = 0x80000,
    LD_DT_SECONDS32 = 0x100000,
};

// One row of the data-type table, tying a bit to its texts and to its compact code. The row does
// not own its two texts; they have to live at least as long as the row, as string literals do.
struct LdDatatypeEntry {
    uint32_t bit;
    const char* prefix; // address prefix
    const char* name;   // display name
    int16_t number;
    // Eight bits wide, so it cannot hold the data-type bit itself: LD_DT_SIGNED32 (0x10) would
    // fit, but LD_DT_BCD16 (0x400) would not. That is why a mapping between code and bit is
    // needed.
    uint8_t typeCode; // kept inside parsed addresses; 0 = none
};

// One row of the table that ValueInfoTable hands to GetDatatypeInfo. It has no columns for gain
// and offset, so those two outputs cannot come from a row.
struct LdValueInfo {
    uint32_t bit;
    int16_t kind; // 1 bit, 3 16-bit integer, 4 32-bit integer, 5 real
    int16_t isSigned;
    // A double represents every 32-bit integer exactly, including 4294967295, so one column type
    // serves the integer kinds and the reals alike.
    double minimum, maximum, defaultMinimum, defaultMaximum;
    int16_t width;
    int16_t decimals;
};

const LdDatatypeEntry* LdFindDatatype(uint32_t datatype); // null when not in the table
// These two functions are the default mapping between type code and data-type bit. LdDriverImpl
// reaches them through virtual functions, so a driver class can substitute its own codes; it
// should then replace both directions together, or a code written into an address would read back
// as another type.
uint32_t LdDatatypeFromTypeCode(uint32_t typeCode);
uint8_t LdTypeCodeFromDatatype(uint32_t datatype);

// An address waiting for compound validation. The string holds its own copy of the text, so an
// entry does not depend on the caller's buffer after the call.
struct LdCompoundEntry {
    std::string address;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

// One finding of a compound validation, with the fields GetCompoundValidationError has outputs
// for. It carries the same address and pair of values as LdCompoundEntry, which lets a finding be
// matched to the address that was added.
struct LdCompoundError {
    int16_t code = 0;
    std::string address;
    std::string text;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

// Two sequences are only partly implemented at this level. CompoundClear, CompoundAddIO and the
// error queries are overridden but CompoundValidate is not, and StartConfigurationStrings and
// SetConfigurationString are overridden but EndConfigurationStrings is not. The missing steps
// still reject until a driver class supplies them, working on the protected lists below.
class LdDriverImpl : public LdDriver {
public:
    ~LdDriverImpl() override;

    int16_t SelectPLCModel(const char* protocolName, const char* modelName) override;
    int16_t GetSelectedPLCModel(char* protocol, uint16_t protocolLength, char* model, uint16_t modelLength) override;
    int16_t IsFunctionSupported(uint16_t function) override;
    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override;
    int16_t GetInterfaceVersions(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) override;
    int16_t GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId) override;
    int32_t GetDriverBinarySize() override;
    int16_t GetDriverBinary(unsigned char* buffer, uint32_t offset, uint32_t length) override;
    int16_t GetDriverSupportsTerminal(const char* family) override;
    int32_t GetDriverBinarySizeForTerminal(const char* family) override;
    int16_t GetDriverBinaryForTerminal(const char* family, unsigned char* buffer, uint32_t offset,
                                       uint32_t length) override;
    int16_t SetLanguage(uint16_t language) override;
    int16_t GetLanguage(uint16_t* language) override;
    int16_t IsDatatypeSupported(const char* address, uint32_t datatype) override;
    int16_t GetDatatypeString(uint32_t datatype, char* prefix, uint16_t prefixLength, char* name, uint16_t nameLength,
                              int16_t* number) override;
    // A plain "no" that stores no error. A driver class with named addresses has to override this
    // together with the ION_ lookups, which otherwise still reject.
    int16_t ION_IsIONamingEnabled() override { return 0; }
    int16_t NeedsCompoundValidate() override { return 0; }
    int16_t CompoundClear() override;
    int16_t CompoundAddIO(const char* address, int32_t valueA, int32_t valueB) override;
    int32_t GetNCompoundValidateErrors() override;
    int16_t GetCompoundValidationError(uint32_t index, int16_t* code, char* address, uint16_t addressLength, char* text,
                                       uint16_t textLength, int32_t* valueA, int32_t* valueB) override;
    int16_t CanRunWithResources(uint16_t count, const uint16_t* portKinds) override;
    // Opens the sequence Start, then one SetConfigurationString per pair, then
    // EndConfigurationStrings. The last step is left to the driver class.
    int16_t StartConfigurationStrings() override;
    int16_t SetConfigurationString(const char* key, const char* value) override;
    int16_t GetDatatypeInfo(uint32_t datatype, int16_t* kind, int16_t* isSigned, double* minimum, double* maximum,
                            double* defaultMinimum, double* defaultMaximum, double* gain, double* offset,
                            int16_t* width, int16_t* decimals) override;

    // Virtual so that a driver class can use type codes of its own; code that goes through these
    // two members instead of the free functions picks up the replacement.
    virtual uint32_t DatatypeFromTypeCode(uint32_t typeCode) { return LdDatatypeFromTypeCode(typeCode); }
    virtual uint8_t TypeCodeFromDatatype(uint32_t datatype) { return LdTypeCodeFromDatatype(datatype); }

    uint16_t GetProtocolIndex() const { return protocolIndex_; }
    uint16_t GetModelIndex() const { return modelIndex_; }
    // Returns a reference to the member, not a copy: it is valid as long as the driver object and
    // shows the new name after the selection changes. Copy the string to keep the old one.
    const std::string& GetProtocolName() const { return protocolName_; }
    const std::string& GetModelName() const { return modelName_; }

protected:
    // Init of a driver class: select the catalogue's protocol 0 and model 0,
    // then the default configuration.
    int16_t InitDefaultSelection();

    // Makes a protocol and model of the catalogue the selection, names
    // included; 0 and -5 when the catalogue has no such indexes.
    int16_t SelectIndexes(uint16_t protocol, uint16_t model);

    // The port rule of a driver whose controller sits on a serial port:
    // function 2 as every driver, function 5 on port kinds 1 and 2 only.
    int16_t SerialOnlyFunctionValidOnPort(uint16_t function, uint16_t portKind);

    // The image variant of the driver (0 unless the driver's configuration
    // chooses a second set of images).
    virtual uint16_t BinaryVariant() const { return 0; }

    // The value-presentation table that GetDatatypeInfo reads.
    virtual const LdValueInfo* ValueInfoTable(size_t& count) const;

    // Default serial-port settings: the driver's default-port routine fills
    // baud rate, parity, stop and data bits and answers a port selector (0 =
    // port kind 1, 1 = port kind 2; any other shows "No valid defaultport").
    int16_t WriteDefaultSerialCommPar(int selector, uint16_t baud, char parity, uint16_t stopBits, uint16_t dataBits,
                                      uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBitsOut,
                                      uint16_t* stopBitsOut, char* parityOut);
    // Writes the given settings to the outputs that are not null; answers 1.
    static int16_t WriteSerialCommPar(uint16_t kind, uint32_t baud, uint16_t dataBits, uint16_t stopBits, char parity,
                                      uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBitsOut,
                                      uint16_t* stopBitsOut, char* parityOut);

    // Whether one of the count port kinds is the given kind.
    static int16_t RunsOnPortKind(uint16_t kind, uint16_t count, const uint16_t* portKinds);

    // These three lists are protected because the steps that consume them, CompoundValidate and
    // EndConfigurationStrings, are written in the driver classes.
    std::vector<LdCompoundEntry> collected_;
    std::vector<LdCompoundError> compoundErrors_;
    // A vector of pairs and not a map, so it can keep the order of the pairs and hold the same key
    // twice; whoever reads it decides which one counts.
    std::vector<std::pair<std::string, std::string>> pendingConfig_;

private:
    // Private, so driver classes read the selection through the getters and change it through
    // SelectIndexes, which keeps indexes and names in agreement.
    std::string protocolName_;
    // Starts at 0, which is also the index of the first protocol, so the value alone does not show
    // whether a selection has been made. Before one is made the names are empty.
    uint16_t protocolIndex_ = 0;
    std::string modelName_;
    uint16_t modelIndex_ = 0;
    uint16_t language_ = 0;
};
