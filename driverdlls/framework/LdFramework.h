#pragma once
// The driver library's process-wide state and helpers: the handle table that
// maps driver handles to driver objects, the last-error store shared by all
// handles, the application flag word, the buffer rule for text outputs, and
// the data the library carries (driver images, version record).

#include "driverdlls/api/LdApi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class LdDriver;

// ---- Handle table ---------------------------------------------------------
// Handles are 1-based slot numbers. The table starts empty, takes 10 slots
// on the first registration and grows by 10 while its size is below 16383
// (so 16390 slots is the largest table). Freed numbers are reused lowest
// first; when the last handle goes the table is freed. The table does not
// own the drivers: ld_Exit deletes a driver before unregistering it.
int32_t LdRegisterHandle(LdDriver* driver); // 0 on failure (-7 null, -9 no room)
int16_t LdUnregisterHandle(int32_t handle); // 0 and -2 for a bad handle
bool LdIsValidHandle(int32_t handle);
LdDriver* LdDriverOf(int32_t handle); // null for a bad handle (no error set)
uint32_t LdHandleTableSize();
uint32_t LdHandleTableUsed();

// ---- Last-error store -----------------------------------------------------
// Setting an error stores its code and text and answers 0, so that a failing
// operation can return through it.
int16_t LdSetError(int32_t code);
int16_t LdSetErrorText(int32_t code, const char* text);
int32_t LdLastErrorCode();
const char* LdLastErrorText(); // "" before the first error
// The standard text of an error code.
const char* LdErrorCodeText(int32_t code);

// Copies text into buffer when length >= strlen(text) + 1; else -3 and 0.
int16_t LdCopyToBuffer(char* buffer, uint16_t length, const char* text);
inline int16_t LdCopyToBuffer(char* buffer, uint16_t length, const std::string& text)
{
    return LdCopyToBuffer(buffer, length, text.c_str());
}

// ---- Application flag word ------------------------------------------------
void LdStoreAppFlags(uint32_t flags);
uint32_t LdStoredAppFlags();

// ---- Data the library carries ---------------------------------------------
// One driver image: a numeric type and a name (compared without regard to
// case), as the library's image table lists them.
struct LdResource {
    uint32_t type;
    const char* name;
    const unsigned char* data;
    uint32_t size;
};
// The image table of the library (generated at build time).
extern const LdResource g_ldResources[];
extern const size_t g_ldResourceCount;

const LdResource* LdFindResource(uint32_t type, const char* name);

// ---- The library's file and its help ---------------------------------------
// The path of the driver library's own file (empty when it cannot be told).
std::string LdModulePath();
// The driver's help, from the help file beside the library (named like it,
// extension ".chm"): the topic of the context, or the contents when the
// context is 0 or its topic cannot be shown; when neither can, the user is
// told that the help system is not available. Answers 1.
int32_t LdShowHelp(uint32_t context);

// ---- The driver library's part ----------------------------------------------
// Each driver library defines the factory of its driver object.
std::unique_ptr<LdDriver> LdCreateDriver();
