/*
 * Answers queries about the driver library from the constant g_ldCatalogue: names, searches by
 * name, interface versions and driver images. Protocol and model indexes are positions in the
 * catalogue's tables, and a protocol index is checked through protocolAt before use. An image
 * request turns the family name into an image type, finds the resource by that type and the
 * protocol's resource name, and then reports its size or copies a piece. The default-image
 * functions take the same path with a null family, and the driver version is read from the start
 * of that image.
 */
#include "driverdlls/framework/LdCatalogue.h"

#include "driverdlls/framework/LdFramework.h"

#include <cstring>

namespace {

const LdProtocolRecord* protocolAt(uint16_t protocol)
{
    return protocol < g_ldCatalogue.protocolCount ? &g_ldCatalogue.protocols[protocol] : nullptr;
}

// Null on either side is a mismatch, so a search for a null name ends as "not found" and never
// reaches strcmp, which needs valid pointers.
bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The image type for a family; 0 when the family has no image (-12 then).
uint32_t imageTypeFor(const char* family, uint16_t variant)
{
    if (!family)
        return LD_IMAGE_DEFAULT;
    if (same(family, kLdFamilySmall))
        return g_ldCatalogue.servesSmallTerminal ? uint32_t(LD_IMAGE_SRECORD) : 0u;
    // The two numbered families interleave: variant 1 gives 1113 + 2 = 1115 here and 1114 + 2 =
    // 1116 below, so one keeps the odd types and the other the even ones.
    if (same(family, kLdFamilyDriver1))
        return LD_IMAGE_DRIVER1 + 2u * variant;
    if (same(family, kLdFamilyDriver2))
        return LD_IMAGE_DRIVER2 + 2u * variant;
    return 0;
}

const LdResource* imageOf(uint32_t type, const LdProtocolRecord& p)
{
    // Type 0 means no image; the lookup is skipped and the null result becomes the
    // missing-resource error in the callers.
    return type ? LdFindResource(type, p.binaryResourceName) : nullptr;
}

int16_t copyPiece(const LdResource* r, unsigned char* buffer, uint32_t offset, uint32_t length)
{
    if (!r)
        return LdSetError(LD_ERR_RESOURCE_MISSING);
    // Compared in 64 bits: offset + length must not wrap around.
    if (uint64_t(offset) + length > r->size)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    // A null buffer is accepted when length is 0. Such a request succeeds without copying, even at
    // an offset equal to the size.
    if (length && !buffer)
        return LdSetError(LD_ERR_INVALID_PARAMETER);
    if (length)
        std::memcpy(buffer, r->data + offset, length);
    return 1;
}

} // namespace

int16_t LdGetVendorName(char* buffer, uint16_t length) { return LdCopyToBuffer(buffer, length, g_ldCatalogue.vendor); }

int16_t LdGetBrandName(char* buffer, uint16_t length) { return LdCopyToBuffer(buffer, length, g_ldCatalogue.brand); }

int16_t LdGetNoOfProtocols() { return static_cast<int16_t>(g_ldCatalogue.protocolCount); }

int16_t LdGetProtocolNames(uint16_t protocol, char* display, uint16_t displayLength, char* name, uint16_t nameLength)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    if (!LdCopyToBuffer(display, displayLength, p->displayName))
        return 0;
    return LdCopyToBuffer(name, nameLength, p->name);
}

// Shared by both protocol searches. The comparison is exact and the first match in table order
// wins. index may be null when only existence matters, and it is not written when nothing matches.
static int16_t findProtocolBy(const char* text, uint16_t* index, bool display)
{
    for (uint32_t i = 0; i < g_ldCatalogue.protocolCount; ++i) {
        const LdProtocolRecord& p = g_ldCatalogue.protocols[i];
        if (same(text, display ? p.displayName : p.name)) {
            if (index)
                *index = static_cast<uint16_t>(i);
            return 1;
        }
    }
    return LdSetError(LD_ERR_NAME_NOT_FOUND);
}

int16_t LdFindProtocol(const char* name, uint16_t* index) { return findProtocolBy(name, index, false); }

int16_t LdFindProtocolUI(const char* display, uint16_t* index) { return findProtocolBy(display, index, true); }

int16_t LdGetNoOfPLCModels(uint16_t protocol)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    return static_cast<int16_t>(p->modelCount);
}

int16_t LdGetPLCModelNames(uint16_t protocol, uint16_t model, char* display, uint16_t displayLength, char* name,
                           uint16_t nameLength)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    // The null test must come first, as modelCount cannot be read for a bad protocol index.
    if (!p || model >= p->modelCount)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    if (!LdCopyToBuffer(display, displayLength, p->models[model].displayName))
        return 0;
    return LdCopyToBuffer(name, nameLength, p->models[model].name);
}

static int16_t findModelBy(uint16_t protocol, const char* text, uint16_t* index, bool display)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    for (uint32_t i = 0; i < p->modelCount; ++i) {
        if (same(text, display ? p->models[i].displayName : p->models[i].name)) {
            if (index)
                *index = static_cast<uint16_t>(i);
            return 1;
        }
    }
    return LdSetError(LD_ERR_NAME_NOT_FOUND);
}

int16_t LdFindPLCModel(uint16_t protocol, const char* name, uint16_t* index)
{
    return findModelBy(protocol, name, index, false);
}

int16_t LdFindPLCModelUI(uint16_t protocol, const char* display, uint16_t* index)
{
    return findModelBy(protocol, display, index, true);
}

int16_t LdGetProtocolVersions(uint16_t protocol, uint16_t model, uint16_t* first, uint16_t* second, uint16_t* third,
                              uint16_t* fourth)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p || model >= p->modelCount)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    // The versions belong to the protocol record, so model is only range-checked. Outputs the
    // caller does not need may be null.
    uint16_t* out[4] = {first, second, third, fourth};
    for (int i = 0; i < 4; ++i)
        if (out[i])
            *out[i] = p->interfaceVersions[i];
    return 1;
}

int16_t LdGetDefaultBinaryVersion(uint16_t protocol, uint32_t* version)
{
    unsigned char bytes[3] = {};
    // This replaces the error set by the read: a missing image or one shorter than three bytes
    // also ends as an index error.
    if (!LdGetDefaultBinary(protocol, bytes, 0, 3))
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    if (version)
        *version = bytes[0] * 65536u + bytes[1] * 256u + bytes[2];
    // The first byte weighs most: bytes 2, 1, 5 give 2 * 65536 + 1 * 256 + 5 = 131333.
    return 1;
}

int16_t LdGetBinaryInfo(uint16_t protocol, char* name, uint16_t length, uint32_t* version, uint32_t* driverId)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    // The version goes into a local first, so a failed read or name copy leaves the caller's
    // version and driverId untouched.
    uint32_t v = 0;
    if (!LdGetDefaultBinaryVersion(protocol, &v))
        return 0;
    if (!LdCopyToBuffer(name, length, p->driverName))
        return 0;
    if (version)
        *version = v;
    if (driverId)
        *driverId = p->driverId;
    return 1;
}

int16_t LdSupportsTerminal(const char* family)
{
    if (same(family, kLdFamilyDefault) || same(family, kLdFamilyDriver1) || same(family, kLdFamilyDriver2))
        return 1;
    // The small family depends on the same catalogue flag that imageTypeFor tests before giving it
    // an image type.
    return same(family, kLdFamilySmall) && g_ldCatalogue.servesSmallTerminal ? 1 : 0;
}

int32_t LdGetDefaultBinarySize(uint16_t protocol) { return LdGetTerminalBinarySize(nullptr, protocol, 0, 0); }

int16_t LdGetDefaultBinary(uint16_t protocol, unsigned char* buffer, uint32_t offset, uint32_t length)
{
    return LdGetTerminalBinary(nullptr, protocol, 0, buffer, offset, length, 0);
}

int32_t LdGetTerminalBinarySize(const char* family, uint16_t protocol, uint16_t /*model*/, uint16_t variant)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    const LdResource* r = imageOf(imageTypeFor(family, variant), *p);
    if (!r)
        return LdSetError(LD_ERR_RESOURCE_MISSING);
    return static_cast<int32_t>(r->size);
}

int16_t LdGetTerminalBinary(const char* family, uint16_t protocol, uint16_t /*model*/, unsigned char* buffer,
                            uint32_t offset, uint32_t length, uint16_t variant)
{
    const LdProtocolRecord* p = protocolAt(protocol);
    if (!p)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    return copyPiece(imageOf(imageTypeFor(family, variant), *p), buffer, offset, length);
}
