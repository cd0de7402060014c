/*
 * Keeps the state that driver calls share in variables private to this unit: a slot table of
 * driver pointers with its count of used slots, the last error and the application flag word.
 * Registration turns a driver pointer into a number, and LdDriverOf turns the number back into the
 * pointer. Failing handle and buffer operations leave through LdSetError, which records the code
 * with its standard text and returns 0. Nothing here takes a lock, so calls that change this state
 * must not overlap.
 */
#include "driverdlls/framework/LdFramework.h"

#include "driverdlls/framework/LdDriver.h"
#include "platform/base/Help.h"
#include "platform/base/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t kGrowStep = 10;
constexpr uint32_t kGrowLimit = 0x3FFF;

std::vector<LdDriver*> g_slots; // its size is the table size
uint32_t g_used = 0;

int32_t g_errorCode = 0;
std::string g_errorText; // lives as long as the library

uint32_t g_appFlags = 0;

} // namespace

int32_t LdRegisterHandle(LdDriver* driver)
{
    if (!driver)
        return LdSetError(LD_ERR_INVALID_PARAMETER);
    // An empty slot is a null pointer, which is why a null driver is refused above: it would be
    // counted in g_used while its slot still looked free.
    auto freeSlot = std::find(g_slots.begin(), g_slots.end(), nullptr);
    if (freeSlot == g_slots.end()) {
        if (g_slots.size() >= kGrowLimit)
            return LdSetError(LD_ERR_OUT_OF_MEMORY);
        try {
            g_slots.resize(g_slots.size() + kGrowStep, nullptr);
        } catch (const std::bad_alloc&) {
            return LdSetError(LD_ERR_OUT_OF_MEMORY);
        }
        // The resize invalidates iterators, so the slot is worked out again as the first of the
        // new ones. A full table of 10 grows to 20 and hands out index 10, which is handle 11.
        freeSlot = g_slots.end() - kGrowStep;
    }
    *freeSlot = driver;
    ++g_used;
    return static_cast<int32_t>(freeSlot - g_slots.begin() + 1);
}

bool LdIsValidHandle(int32_t handle)
{
    // The lower bound must be tested first: handle 0 would pass the size test and then index slot
    // -1.
    return handle >= 1 && static_cast<size_t>(handle) <= g_slots.size() && g_slots[handle - 1];
}

LdDriver* LdDriverOf(int32_t handle) { return LdIsValidHandle(handle) ? g_slots[handle - 1] : nullptr; }

int16_t LdUnregisterHandle(int32_t handle)
{
    if (!LdIsValidHandle(handle))
        return LdSetError(LD_ERR_INVALID_HANDLE);
    g_slots[handle - 1] = nullptr;
    // Swapping with an empty vector releases the memory, which clear() would not do. The next
    // registration starts again at handle 1.
    if (--g_used == 0)
        std::vector<LdDriver*>().swap(g_slots);
    return 1;
}

uint32_t LdHandleTableSize() { return static_cast<uint32_t>(g_slots.size()); }
uint32_t LdHandleTableUsed() { return g_used; }

const char* LdErrorCodeText(int32_t code)
{
    switch (code) {
    case LD_ERR_UNDEFINED:
        return "Undefined error";
    case LD_ERR_INVALID_HANDLE:
        return "Invalid handle";
    case LD_ERR_BUFFER_TOO_SMALL:
        return "Too small output buffer";
    case LD_ERR_NOT_SUPPORTED:
        return "Not supported/implemented";
    case LD_ERR_INDEX_OUT_OF_RANGE:
        return "Index value out of range";
    case LD_ERR_VALIDATION:
        return "Validation error";
    case LD_ERR_INVALID_PARAMETER:
        return "Invalid parameter";
    case LD_ERR_ARITHMETIC:
        return "Arithmetic impossible";
    case LD_ERR_OUT_OF_MEMORY:
        return "Memory allocation error";
    // These two used to share "Unknown error code" with every unknown code,
    // which told the user nothing; each has its own text now.
    case LD_ERR_RESOURCE_MISSING:
        return "Driver binary not found";
    case LD_ERR_NAME_NOT_FOUND:
        return "Name not found";
    default:
        return "Unknown error code";
    }
}

int16_t LdSetErrorText(int32_t code, const char* text)
{
    g_errorCode = code;
    try {
        g_errorText = text ? text : "";
    } catch (const std::bad_alloc&) {
        // The code is already stored at this point, so when memory runs out the error keeps its
        // number and only loses its text.
        g_errorText.clear();
    }
    return 0;
}

int16_t LdSetError(int32_t code) { return LdSetErrorText(code, LdErrorCodeText(code)); }

int32_t LdLastErrorCode() { return g_errorCode; }

// The pointer leads into g_errorText, so it holds only until the next error is set; a caller that
// needs the text longer must copy it.
const char* LdLastErrorText() { return g_errorText.c_str(); }

int16_t LdCopyToBuffer(char* buffer, uint16_t length, const char* text)
{
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    // The terminator counts: "abc" needs a length of 4. On failure the buffer is left untouched.
    if (!buffer || length < n + 1)
        return LdSetError(LD_ERR_BUFFER_TOO_SMALL);
    std::memcpy(buffer, text, n + 1);
    return 1;
}

void LdStoreAppFlags(uint32_t flags) { g_appFlags = flags; }
uint32_t LdStoredAppFlags() { return g_appFlags; }

const LdResource* LdFindResource(uint32_t type, const char* name)
{
    if (!name)
        return nullptr;
    for (size_t i = 0; i < g_ldResourceCount; ++i) {
        const LdResource& r = g_ldResources[i];
        if (r.type == type && strcasecmp(r.name, name) == 0)
            return &r;
    }
    return nullptr;
}

std::string LdModulePath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&LdModulePath), &info) || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}

int32_t LdShowHelp(uint32_t context)
{
    std::string path = LdModulePath();
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // Only a dot after the last slash starts an extension. "/opt/drv.d/liba" keeps its directory
    // name and becomes "/opt/drv.d/liba.chm".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    path += ".chm";
    if (context != 0 && ShowHelpTopic(path.c_str(), context))
        return 1;
    if (!ShowHelpTopic(path.c_str(), 0))
        MessageBoxWithCaption("Could not initialize help system!", "Error", MB_OK | MB_ICONSTOP);
    return 1;
}
