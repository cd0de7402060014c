/*
 * Implements the behaviour drivers share on top of the catalogue functions: model selection,
 * datatype tables, compound address lists, configuration strings and communication parameters. A
 * selection is stored as names and indexes together, and later version, driver and image queries
 * use the stored indexes, so they follow the last successful selection. Datatype queries look up
 * rows in constant tables keyed by the datatype bit. Plain value outputs are written through put,
 * so callers may pass null for those they do not need.
 */
#include "driverdlls/framework/LdDriver.h"

#include "driverdlls/framework/LdCatalogue.h"
#include "platform/base/MessageBox.h"

namespace {

// The last column is the type code and agrees with the codes of LdTypeSuffix ("L+" is 3 in both);
// 0 there means that no type code leads to the row. The prefix cannot serve as a key, since "SB"
// stands in both the BCD 16-bit and the BCD System row.
const LdDatatypeEntry kDatatypes[] = {
    {LD_DT_BIT, "", "Bit", 1, 0},
    {LD_DT_SIGNED16, "", "Signed 16-bit", 2, 0},
    {LD_DT_PRESET16, "PRE", "Preset 16-bit", 4, 0},
    {LD_DT_UNSIGNED16, "+", "Unsigned 16-bit", 3, 1},
    {LD_DT_SIGNED32, "L", "Signed 32-bit", 5, 2},
    {LD_DT_PRESET32, "LP", "Preset 32-bit", 7, 0},
    {LD_DT_UNSIGNED32, "L+", "Unsigned 32-bit", 6, 3},
    {LD_DT_BCD_FLOAT, "RB", "BCD Float", 10, 7},
    {LD_DT_FLOAT_EXP, "RF", "Float with exponent", 8, 8},
    {LD_DT_BCD16, "SB", "BCD 16-bit", 11, 9},
    {LD_DT_BCD32, "LB", "BCD 32-bit", 12, 10},
    {LD_DT_HEX16, "SH", "HEX 16-bit", 13, 11},
    {LD_DT_HEX32, "LH", "HEX 32-bit", 14, 12},
    {LD_DT_FLOAT, "RD", "Float without exp.", 9, 13},
    {LD_DT_BCD_SYSTEM, "SB", "BCD System", 15, 0},
    {LD_DT_ARRAY16, "AR", "Array 16-bit", 16, 15},
    {LD_DT_STRING, "ST", "String", 17, 16},
    {LD_DT_INVERTED_BIT, "R", "Inverted bit", 18, 4},
    {LD_DT_SECONDS16, "SM", "Seconds 16-bit", 19, 19},
    {LD_DT_SECONDS32, "LM", "Seconds 32-bit", 20, 20},
};

// Each row gives the full range, then the default range, then width and decimals. The width can
// follow the default range instead of the full one: for signed 32-bit, -999999 takes 7 characters.
const LdValueInfo kValueInfo[] = {
    {LD_DT_BIT, 1, 0, 0, 0, 0, 0, 5, 0},
    {LD_DT_SIGNED16, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {LD_DT_PRESET16, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {LD_DT_UNSIGNED16, 3, 0, 0, 65535, 0, 65535, 6, 0},
    {LD_DT_SIGNED32, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
    {LD_DT_PRESET32, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
    {LD_DT_UNSIGNED32, 4, 0, 0, 4294967295.0, 0, 999999, 6, 0},
    {LD_DT_BCD_FLOAT, 5, 1, 0, 9999.9999, 0, 9999.9999, 9, 4},
    {LD_DT_FLOAT_EXP, 5, 1, -3e38, 3e38, -3e38, 3e38, 6, 0},
    {LD_DT_BCD16, 3, 0, 0, 9999, 0, 9999, 4, 0},
    {LD_DT_BCD32, 4, 0, 0, 99999999, 0, 99999999, 8, 0},
    {LD_DT_HEX16, 3, 0, 0, 65535, 0, 65535, 4, 0},
    {LD_DT_HEX32, 4, 0, 0, 4294967295.0, 0, 4294967295.0, 8, 0},
    {LD_DT_FLOAT, 5, 1, -3e38, 3e38, -99999.99, 99999.99, 9, 2},
    {LD_DT_ARRAY16, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {LD_DT_STRING, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
    {LD_DT_INVERTED_BIT, 1, 0, 0, 0, 0, 0, 5, 0},
    {LD_DT_SECONDS16, 3, 1, -32768, 32767, -32768, 32767, 8, 0},
    {LD_DT_SECONDS32, 4, 1, -32768, 32767, -32768, 32767, 10, 0},
};

// Bit 0x1 together with other bits counts as those other bits.
uint32_t dropBitFlag(uint32_t datatype)
{
    // 0x1 alone stays 0x1, while 0x5 becomes 0x4. Without this a combined value would match no
    // row, as the lookups compare for equality.
    return (datatype & LD_DT_BIT) && datatype != LD_DT_BIT ? datatype & ~LD_DT_BIT : datatype;
}

template <typename T>
void put(T* out, T value)
{
    if (out)
        *out = value;
}

constexpr uint16_t kWorkLength = 256; // 255 characters and the zero

} // namespace

const LdDatatypeEntry* LdFindDatatype(uint32_t datatype)
{
    for (const LdDatatypeEntry& e : kDatatypes)
        if (e.bit == datatype)
            return &e;
    return nullptr;
}

uint32_t LdDatatypeFromTypeCode(uint32_t typeCode)
{
    // Only the low byte carries the code: 0x0102 is read as 2, the signed 32-bit type.
    uint8_t code = static_cast<uint8_t>(typeCode & 0xFF);
    // Code 0 must stay out of the search: the first row holding 0 is the bit type, while an
    // address without a type code means signed 16-bit. Codes without a row get the same fallback.
    if (code != 0)
        for (const LdDatatypeEntry& e : kDatatypes)
            if (e.typeCode == code)
                return e.bit;
    return LD_DT_SIGNED16;
}

// Answers 0 both for an unknown datatype and for a row that holds 0, so a round trip can change
// the type: preset 16-bit gives 0, which converts back to signed 16-bit.
uint8_t LdTypeCodeFromDatatype(uint32_t datatype)
{
    const LdDatatypeEntry* e = LdFindDatatype(datatype);
    return e ? e->typeCode : 0;
}

LdDriverImpl::~LdDriverImpl()
{
    collected_.clear();
    compoundErrors_.clear();
}

int16_t LdDriverImpl::InitDefaultSelection()
{
    if (g_ldCatalogue.protocolCount == 0 || g_ldCatalogue.protocols[0].modelCount == 0)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    const LdProtocolRecord& p = g_ldCatalogue.protocols[0];
    if (!SelectPLCModel(p.name, p.models[0].name))
        return 0;
    // Runs only after the selection is stored, so the defaults can depend on the selected protocol
    // and model.
    SetDefaultConfiguration();
    return 1;
}

// Resolves both names to indexes, then reads the stored names back from the catalogue. The members
// change only after every lookup and copy has succeeded, so a failed call keeps the previous
// selection and names never disagree with indexes.
int16_t LdDriverImpl::SelectPLCModel(const char* protocolName, const char* modelName)
{
    uint16_t protocol = 0, model = 0;
    if (!LdFindProtocol(protocolName, &protocol))
        return 0;
    if (!LdFindPLCModel(protocol, modelName, &model))
        return 0;
    char display[kWorkLength], name[kWorkLength];
    if (!LdGetProtocolNames(protocol, display, kWorkLength, name, kWorkLength))
        return 0;
    char modelDisplay[kWorkLength], modelInternal[kWorkLength];
    int16_t result = LdGetPLCModelNames(protocol, model, modelDisplay, kWorkLength, modelInternal, kWorkLength);
    if (result) {
        protocolName_ = name;
        protocolIndex_ = protocol;
        modelName_ = modelInternal;
        modelIndex_ = model;
    }
    return result;
}

// Selects by index instead of by name. The two name getters do the range checks, and a failure
// leaves the old selection in place.
int16_t LdDriverImpl::SelectIndexes(uint16_t protocol, uint16_t model)
{
    char display[kWorkLength], name[kWorkLength];
    char modelDisplay[kWorkLength], modelInternal[kWorkLength];
    if (!LdGetProtocolNames(protocol, display, kWorkLength, name, kWorkLength) ||
        !LdGetPLCModelNames(protocol, model, modelDisplay, kWorkLength, modelInternal, kWorkLength))
        return 0;
    protocolName_ = name;
    protocolIndex_ = protocol;
    modelName_ = modelInternal;
    modelIndex_ = model;
    return 1;
}

int16_t LdDriverImpl::GetSelectedPLCModel(char* protocol, uint16_t protocolLength, char* model, uint16_t modelLength)
{
    if (!LdCopyToBuffer(protocol, protocolLength, protocolName_))
        return 0;
    return LdCopyToBuffer(model, modelLength, modelName_);
}

int16_t LdDriverImpl::IsFunctionSupported(uint16_t function) { return function >= 1 && function <= 3 ? 1 : 0; }

int16_t LdDriverImpl::IsFunctionValidOnPort(uint16_t function, uint16_t portKind)
{
    if (function != 2 && function != 5)
        return 0;
    switch (portKind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
        return 1;
    default:
        return 0;
    }
}

// A narrower rule: function 5 is limited to port kinds 1 and 2, while function 2 keeps the general
// list. The qualified call stays on this class's version, so an override of IsFunctionValidOnPort
// that delegates here cannot loop back to itself.
int16_t LdDriverImpl::SerialOnlyFunctionValidOnPort(uint16_t function, uint16_t portKind)
{
    if (function == 2)
        return LdDriverImpl::IsFunctionValidOnPort(function, portKind);
    if (function == 5)
        return portKind == 1 || portKind == 2 ? 1 : 0;
    return 0;
}

int16_t LdDriverImpl::GetInterfaceVersions(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth)
{
    return LdGetProtocolVersions(protocolIndex_, modelIndex_, first, second, third, fourth);
}

int16_t LdDriverImpl::GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId)
{
    return LdGetBinaryInfo(protocolIndex_, name, length, version, driverId);
}

int32_t LdDriverImpl::GetDriverBinarySize() { return LdGetDefaultBinarySize(protocolIndex_); }

int16_t LdDriverImpl::GetDriverBinary(unsigned char* buffer, uint32_t offset, uint32_t length)
{
    return LdGetDefaultBinary(protocolIndex_, buffer, offset, length);
}

int16_t LdDriverImpl::GetDriverSupportsTerminal(const char* family) { return LdSupportsTerminal(family); }

int32_t LdDriverImpl::GetDriverBinarySizeForTerminal(const char* family)
{
    // Family, model and variant must be the same as in GetDriverBinaryForTerminal, or the size
    // would describe another image than the one copied.
    return LdGetTerminalBinarySize(family, protocolIndex_, modelIndex_, BinaryVariant());
}

int16_t LdDriverImpl::GetDriverBinaryForTerminal(const char* family, unsigned char* buffer, uint32_t offset,
                                                 uint32_t length)
{
    return LdGetTerminalBinary(family, protocolIndex_, modelIndex_, buffer, offset, length, BinaryVariant());
}

int16_t LdDriverImpl::SetLanguage(uint16_t language)
{
    language_ = language;
    return 1;
}

int16_t LdDriverImpl::GetLanguage(uint16_t* language)
{
    put(language, language_);
    return 1;
}

// Finds out by trial: the address is split, its device is rebuilt with the requested datatype, and
// the new address must pass ValidateIO. The type and sub-index parsed from the original address
// are not used.
int16_t LdDriverImpl::IsDatatypeSupported(const char* address, uint32_t datatype)
{
    char device[kWorkLength];
    uint32_t parsedType = 0;
    int16_t subIndex = 0;
    if (!SplitIO(address, device, kWorkLength, &parsedType, &subIndex))
        return 0;
    char built[kWorkLength];
    if (!BuildIO(device, datatype, 0, built, kWorkLength))
        return 0;
    return ValidateIO(built) ? 1 : 0;
}

int16_t LdDriverImpl::GetDatatypeString(uint32_t datatype, char* prefix, uint16_t prefixLength, char* name,
                                        uint16_t nameLength, int16_t* number)
{
    // An unknown datatype is not an error here: number becomes 0 and both texts are empty, and the
    // result tells only whether the copies succeeded.
    const LdDatatypeEntry* e = LdFindDatatype(dropBitFlag(datatype));
    put(number, e ? e->number : int16_t(0));
    if (!LdCopyToBuffer(prefix, prefixLength, e ? e->prefix : ""))
        return 0;
    return LdCopyToBuffer(name, nameLength, e ? e->name : "");
}

int16_t LdDriverImpl::CompoundClear()
{
    collected_.clear();
    compoundErrors_.clear();
    return 1;
}

int16_t LdDriverImpl::CompoundAddIO(const char* address, int32_t valueA, int32_t valueB)
{
    // Entries keep the order of the calls, duplicates included, and a null address is stored as
    // empty text. Nothing is validated at this point.
    collected_.push_back({address ? address : "", valueA, valueB});
    return 1;
}

int32_t LdDriverImpl::GetNCompoundValidateErrors() { return static_cast<int32_t>(compoundErrors_.size()); }

int16_t LdDriverImpl::GetCompoundValidationError(uint32_t index, int16_t* code, char* address, uint16_t addressLength,
                                                 char* text, uint16_t textLength, int32_t* valueA, int32_t* valueB)
{
    if (index >= compoundErrors_.size())
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    const LdCompoundError& e = compoundErrors_[index];
    put(code, e.code);
    int16_t ok = LdCopyToBuffer(address, addressLength, e.address);
    // When the address cannot be copied the text is skipped, yet both values are still written and
    // the call answers 0.
    if (ok)
        ok = LdCopyToBuffer(text, textLength, e.text);
    put(valueA, e.valueA);
    put(valueB, e.valueB);
    return ok;
}

// One port of kind 1 or 2 is enough, whatever the others are; a null or empty list answers 0.
int16_t LdDriverImpl::CanRunWithResources(uint16_t count, const uint16_t* portKinds)
{
    if (!portKinds)
        return 0;
    for (uint16_t i = 0; i < count; ++i)
        if (portKinds[i] == 1 || portKinds[i] == 2)
            return 1;
    return 0;
}

int16_t LdDriverImpl::StartConfigurationStrings()
{
    pendingConfig_.clear();
    return 1;
}

int16_t LdDriverImpl::SetConfigurationString(const char* key, const char* value)
{
    // Pairs are only queued here, in call order, and a repeated key is kept as a further pair.
    // Null keys and values become empty texts.
    pendingConfig_.emplace_back(key ? key : "", value ? value : "");
    return 1;
}

const LdValueInfo* LdDriverImpl::ValueInfoTable(size_t& count) const
{
    count = sizeof(kValueInfo) / sizeof(kValueInfo[0]);
    return kValueInfo;
}

int16_t LdDriverImpl::GetDatatypeInfo(uint32_t datatype, int16_t* kind, int16_t* isSigned, double* minimum,
                                      double* maximum, double* defaultMinimum, double* defaultMaximum, double* gain,
                                      double* offset, int16_t* width, int16_t* decimals)
{
    // Defaults go out first, so a datatype without a row, such as LD_DT_BCD_SYSTEM in the shared
    // table, still yields defined values while the call answers 0. Gain and offset have no column
    // and stay 1 and 0 for every datatype.
    put(kind, int16_t(0));
    put(isSigned, int16_t(0));
    put(minimum, 0.0);
    put(maximum, 0.0);
    put(defaultMinimum, 0.0);
    put(defaultMaximum, 0.0);
    put(gain, 1.0);
    put(offset, 0.0);
    put(width, int16_t(5));
    put(decimals, int16_t(0));
    uint32_t bit = dropBitFlag(datatype);
    size_t count = 0;
    const LdValueInfo* table = ValueInfoTable(count);
    for (size_t i = 0; i < count; ++i) {
        const LdValueInfo& v = table[i];
        if (v.bit != bit)
            continue;
        put(kind, v.kind);
        put(isSigned, v.isSigned);
        put(minimum, v.minimum);
        put(maximum, v.maximum);
        put(defaultMinimum, v.defaultMinimum);
        put(defaultMaximum, v.defaultMaximum);
        put(width, v.width);
        put(decimals, v.decimals);
        return 1;
    }
    return 0;
}

int16_t LdDriverImpl::WriteDefaultSerialCommPar(int selector, uint16_t baud, char parity, uint16_t stopBits,
                                                uint16_t dataBits, uint16_t* portKind, uint32_t* baudRate,
                                                uint16_t* dataBitsOut, uint16_t* stopBitsOut, char* parityOut)
{
    if (selector == 0)
        put(portKind, uint16_t(1));
    else if (selector == 1)
        put(portKind, uint16_t(2));
    else
        AfxMessageBox("No valid defaultport", MB_OK | MB_ICONSTOP);
    // portKind is passed as null because it is handled above; handing it on would overwrite it
    // with the 0 of the first argument. Data bits come before stop bits in this call, the reverse
    // of this method's own parameters.
    return WriteSerialCommPar(0, baud, dataBits, stopBits, parity, nullptr, baudRate, dataBitsOut, stopBitsOut,
                              parityOut);
}

int16_t LdDriverImpl::WriteSerialCommPar(uint16_t kind, uint32_t baud, uint16_t dataBits, uint16_t stopBits,
                                         char parity, uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBitsOut,
                                         uint16_t* stopBitsOut, char* parityOut)
{
    put(portKind, kind);
    put(baudRate, baud);
    put(dataBitsOut, dataBits);
    put(stopBitsOut, stopBits);
    put(parityOut, parity);
    return 1;
}

int16_t LdDriverImpl::RunsOnPortKind(uint16_t kind, uint16_t count, const uint16_t* portKinds)
{
    // Testing portKinds in the loop condition makes a null list count as an empty one.
    for (uint16_t i = 0; portKinds && i < count; ++i)
        if (portKinds[i] == kind)
            return 1;
    return 0;
}
