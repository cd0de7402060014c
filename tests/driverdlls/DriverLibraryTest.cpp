// The driver framework as the program meets it: the built test driver
// library, loaded with dlopen and called through its exported names.

#include "driverdlls/api/LdApi.h"
#include "platform/base/VersionRecord.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

// Checks a built driver library from outside, through its exported names alone. The fixture loads
// the test driver for a test, looks functions up by name and keeps the list of live handles, which
// the teardown closes before it unloads the library. A typical test takes a handle from init(),
// calls exports on it and then reads the stored error through lastError() and lastErrorText().
// That reading has to come before the next failing call, because a later failure replaces the
// stored code. The last two tests work without the fixture, on libraries they name by path.
class DriverLibrary : public ::testing::Test {
protected:
    // RTLD_NOW resolves the library's function references at load time, so an unresolved one fails
    // here and not in the middle of a test. When the assertion fails, googletest skips the test
    // body but still runs TearDown, with lib_ null and open_ empty.
    void SetUp() override
    {
        lib_ = dlopen(PNF_TESTDRIVER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
    }
    void TearDown() override
    {
        // Handles are closed while the library is still loaded, since ld_Exit is code inside it.
        // The loop calls the export directly, because exit() erases from open_ and would
        // invalidate the iteration.
        for (int32_t h : open_)
            call<ld_Exit_fn>("ld_Exit")(h);
        if (lib_)
            dlclose(lib_);
    }

    // F has to be the function pointer type that belongs to the name; the cast cannot check it.
    // The lookup uses EXPECT because ASSERT works only in functions that return void.
    template <typename F>
    F call(const char* name)
    {
        void* p = dlsym(lib_, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }

    // Opens a handle and records it for TearDown. A result of 0 means failure and is not recorded,
    // so a test may call this where it expects to be refused.
    int32_t init()
    {
        // Both outputs start at 0, so the 256 checked below must have been written by the call.
        uint16_t a = 0, b = 0;
        int32_t h = call<ld_Init_fn>("ld_Init")(4096, &a, &b);
        EXPECT_EQ(a, 256);
        EXPECT_EQ(b, 256);
        if (h)
            open_.push_back(h);
        return h;
    }
    // Forgets the handle before closing it, so TearDown does not close it a second time. A handle
    // that is not in the list is passed on all the same, which lets tests exit an invalid one.
    int16_t exit(int32_t h)
    {
        std::erase(open_, h);
        return call<ld_Exit_fn>("ld_Exit")(h);
    }
    // Passes 0 as the handle, so the stored error can still be read after the handles are closed.
    int16_t lastError() { return call<ld_GetLastError_fn>("ld_GetLastError")(0); }
    std::string lastErrorText()
    {
        // The zeroed buffer yields an empty string if the export writes nothing; its return value
        // is not looked at here.
        char text[256] = {};
        call<ld_GetLastErrorText_fn>("ld_GetLastErrorText")(0, text, sizeof text);
        return text;
    }

    void* lib_ = nullptr;
    // Handles that TearDown still has to close.
    std::vector<int32_t> open_;
};

TEST_F(DriverLibrary, HandlesAreNumberedFromOneAndFreedNumbersAreReused)
{
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(init(), 2);
    // Handle 2 stays open, so the next init() shows that the lowest free number is given out and
    // not the one after the highest.
    EXPECT_EQ(exit(1), 1);
    EXPECT_EQ(init(), 1);

    // A second exit of the same handle fails with -2 and its text.
    EXPECT_EQ(exit(2), 1);
    EXPECT_EQ(exit(2), 0);
    EXPECT_EQ(lastError(), LD_ERR_INVALID_HANDLE);
    EXPECT_EQ(lastErrorText(), "Invalid handle");

    // A bad handle on a forwarded export returns 0; handle 0 is never valid
    // where a handle is required.
    EXPECT_EQ(call<ld_ValidateIO_fn>("ld_ValidateIO")(0, "D1"), 0);
    EXPECT_EQ(lastError(), LD_ERR_INVALID_HANDLE);
    EXPECT_EQ(call<ld_GetNoOfProtocols_fn>("ld_GetNoOfProtocols")(99), 0);
    EXPECT_EQ(lastError(), LD_ERR_INVALID_HANDLE);
    EXPECT_EQ(call<ld_GetAppFlags_fn>("ld_GetAppFlags")(7), 0);
    // Closes the last live handle; the numbering from 1 in the next block depends on it.
    EXPECT_EQ(exit(1), 1);

    // With every handle closed the numbering starts again at 1; the
    // eleventh live handle grows the table and is numbered 11.
    std::vector<int32_t> handles;
    for (int i = 0; i < 11; ++i)
        handles.push_back(init());
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 11);
    // Opens a hole in the middle of eleven live handles. The next registration must fill it and
    // get 4, not 12.
    EXPECT_EQ(exit(4), 1);
    EXPECT_EQ(init(), 4);
}

TEST_F(DriverLibrary, HandleTableStopsAtItsLargestSize)
{
    // The table grows by 10 slots while it is smaller than 16383: 16390
    // handles fit, the next registration fails with -9.
    auto ldInit = call<ld_Init_fn>("ld_Init");
    uint16_t a = 0, b = 0;
    int32_t last = 0;
    // At 16380 slots the table is still below 16383 and grows once more, to 16390; at 16390 it may
    // not grow again. This is why the limit is not 16383 itself.
    for (int i = 0; i < 16390; ++i) {
        last = ldInit(4096, &a, &b);
        // ASSERT ends the test at the first wrong number, where EXPECT could report thousands of
        // follow-up failures.
        ASSERT_EQ(last, i + 1);
        // These handles bypass init(), so they have to be recorded here for TearDown.
        open_.push_back(last);
    }
    EXPECT_EQ(ldInit(4096, &a, &b), 0);
    EXPECT_EQ(lastError(), LD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(lastErrorText(), "Memory allocation error");
    // A freed slot is taken again.
    EXPECT_EQ(exit(500), 1);
    // The table is full apart from slot 500, so no other number can come back.
    EXPECT_EQ(init(), 500);
}

TEST_F(DriverLibrary, TextsMustFitWithTheirTerminatingZero)
{
    int32_t h = init();
    auto vendor = call<ld_GetVendor_fn>("ld_GetVendor");
    const std::string expected = "PNF Test";
    char buffer[32];
    // The fill pattern lets the check on buffer[0] tell an untouched buffer from one that was
    // partly written or cleared.
    std::memset(buffer, 'x', sizeof buffer);
    // The text has 8 characters. A size of 8 leaves no room for the terminating zero and is
    // refused; 9 is the smallest size that works.
    EXPECT_EQ(vendor(h, buffer, static_cast<uint16_t>(expected.size())), 0);
    EXPECT_EQ(lastError(), LD_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(buffer[0], 'x'); // nothing copied
    EXPECT_EQ(vendor(h, buffer, static_cast<uint16_t>(expected.size() + 1)), 1);
    EXPECT_EQ(std::string(buffer), expected);

    // The error text itself: a buffer exactly as long as the text fails, and
    // -3 replaces the stored error.
    exit(h);
    exit(h); // -2 "Invalid handle"
    char text[32];
    auto errorText = call<ld_GetLastErrorText_fn>("ld_GetLastErrorText");
    // The size passed is 14, the length of the text without its zero, so 15 would be needed.
    EXPECT_EQ(errorText(0, text, static_cast<uint16_t>(std::strlen("Invalid handle"))), 0);
    EXPECT_EQ(lastError(), LD_ERR_BUFFER_TOO_SMALL);
    // Reading the code one line earlier did not clear it, so the text of the same error is still
    // available. The 256 bytes used by lastErrorText() are large enough for it.
    EXPECT_EQ(lastErrorText(), "Too small output buffer");
}

TEST_F(DriverLibrary, CatalogueIndexesAndNames)
{
    int32_t h = init();
    char display[64], name[64];
    auto getModel = call<ld_GetPLCModel_fn>("ld_GetPLCModel");
    // The second argument is a protocol index. Three models in protocol 0 make 0 to 2 the valid
    // model indexes below.
    EXPECT_EQ(call<ld_GetNoOfPLCModels_fn>("ld_GetNoOfPLCModels")(h, 0), 3);
    EXPECT_EQ(getModel(h, 0, 2, display, 64, name, 64), 1);
    EXPECT_STREQ(name, "TS-3");
    EXPECT_STREQ(display, "TS Three");
    EXPECT_EQ(getModel(h, 0, 3, display, 64, name, 64), 0); // index equal to the count
    EXPECT_EQ(lastError(), LD_ERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(lastErrorText(), "Index value out of range");
    // Index 2 is already outside the range, while the search further down finds a protocol at
    // index 1, so this driver has two protocols.
    EXPECT_EQ(call<ld_GetProtocol_fn>("ld_GetProtocol")(h, 2, display, 64, name, 64), 0);
    EXPECT_EQ(lastError(), LD_ERR_INDEX_OUT_OF_RANGE);
    // For a protocol index out of range the count is simply 0.
    EXPECT_EQ(call<ld_GetNoOfPLCModels_fn>("ld_GetNoOfPLCModels")(h, 2), 0);

    // Starts at a value no search here returns, so the 1 checked after the first search must come
    // from the call.
    uint16_t index = 99;
    auto findModel = call<ld_FindPLCModel_fn>("ld_FindPLCModel");
    EXPECT_EQ(findModel(h, 0, "TS-2", &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(findModel(h, 0, "ts-2", &index), 0); // names compare exactly
    EXPECT_EQ(lastError(), LD_ERR_NAME_NOT_FOUND);
    EXPECT_EQ(lastErrorText(), "Name not found");
    EXPECT_EQ(call<ld_FindProtocolUI_fn>("ld_FindProtocolUI")(h, "Test Network", &index), 1);
    EXPECT_EQ(index, 1);

    // A failed selection keeps the earlier one.
    auto select = call<ld_SelectPLCModel_fn>("ld_SelectPLCModel");
    auto selected = call<ld_GetSelectedPLCModel_fn>("ld_GetSelectedPLCModel");
    EXPECT_EQ(selected(h, display, 64, name, 64), 1);
    EXPECT_STREQ(display, "Test Serial"); // the default selection after ld_Init
    EXPECT_STREQ(name, "TS-1");
    EXPECT_EQ(select(h, "Test Serial", "TS-2"), 1);
    // TN-1 is a model of another protocol, "Test Net". The model is therefore looked up within the
    // named protocol and not in the whole catalogue.
    EXPECT_EQ(select(h, "Test Serial", "TN-1"), 0);
    EXPECT_EQ(lastError(), LD_ERR_NAME_NOT_FOUND);
    EXPECT_EQ(select(h, "No such protocol", "TS-1"), 0);
    // The selection is still TS-2, set before the two failures, and not the default TS-1. A failed
    // call thus neither changes nor resets it.
    EXPECT_EQ(selected(h, display, 64, name, 64), 1);
    EXPECT_STREQ(name, "TS-2");
}

TEST_F(DriverLibrary, ErrorCodesOfMissingImagesAndNamesHaveTheirOwnTexts)
{
    // -12 and -13 must not read like an unknown code, and must differ.
    int32_t h = init();
    EXPECT_EQ(call<ld_GetDriverBinarySizeForTerminal_fn>("ld_GetDriverBinarySizeForTerminal")(h, "DRIVER 2"), 0);
    EXPECT_EQ(lastError(), LD_ERR_RESOURCE_MISSING);
    // The text is copied now because the failing search below replaces the stored error.
    std::string missingImage = lastErrorText();
    uint16_t index = 0;
    EXPECT_EQ(call<ld_FindProtocol_fn>("ld_FindProtocol")(h, "nothing", &index), 0);
    EXPECT_EQ(lastError(), LD_ERR_NAME_NOT_FOUND);
    std::string missingName = lastErrorText();
    EXPECT_NE(missingImage, "Unknown error code");
    EXPECT_NE(missingName, "Unknown error code");
    EXPECT_NE(missingImage, missingName);
}

// One expected answer of ld_GetDatatypeString: the type mask passed in, then the two texts and the
// number it must write.
struct DatatypeStringCase {
    uint32_t bit;
    const char* prefix;
    const char* name;
    int16_t number;
};

TEST_F(DriverLibrary, DatatypeStrings)
{
    int32_t h = init();
    auto get = call<ld_GetDatatypeString_fn>("ld_GetDatatypeString");
    // In 0x3 the flag 0x1 is dropped and 0x2 remains, the signed 16-bit type. 0x18 is 0x8 together
    // with 0x10, and neither of them wins.
    const DatatypeStringCase cases[] = {
        {0x1, "", "Bit", 1},
        {0x3, "", "Signed 16-bit", 2}, // the bit flag with others is dropped
        {0x8, "+", "Unsigned 16-bit", 3},
        {0x40, "L+", "Unsigned 32-bit", 6},
        {0x4000, "RD", "Float without exp.", 9},
        {0x8000, "SB", "BCD System", 15},
        {0x100000, "LM", "Seconds 32-bit", 20},
        {0x200, "", "", 0}, // no entry: empty texts, number 0, still TRUE
        {0x18, "", "", 0},  // two types at once are no type
    };
    for (const auto& c : cases) {
        // The outputs start with values that appear in no row, so the empty texts and the number 0
        // of an unknown type have to be written by the call.
        char prefix[32] = "?", name[32] = "?";
        int16_t number = -1;
        EXPECT_EQ(get(h, c.bit, prefix, 32, name, 32, &number), 1) << std::hex << c.bit;
        EXPECT_STREQ(prefix, c.prefix) << std::hex << c.bit;
        EXPECT_STREQ(name, c.name) << std::hex << c.bit;
        EXPECT_EQ(number, c.number) << std::hex << c.bit;
    }
}

// One expected answer of ld_GetDatatypeInfo. The first limits are the range of the type; the
// default limits can be narrower, as with 999999 for the unsigned 32-bit type.
struct ValueInfoCase {
    uint32_t bit;
    int16_t result, kind, isSigned;
    double minimum, maximum, defaultMinimum, defaultMaximum;
    int16_t width, decimals;
};

TEST_F(DriverLibrary, DatatypeValueRanges)
{
    int32_t h = init();
    auto info = call<ld_GetDatatypeInfo_fn>("ld_GetDatatypeInfo");
    // In the 0x2, 0x11, 0x40, 0x80 and 0x4000 rows the width is the length of the longest default
    // limit, counting sign and decimal point: -999999 needs 7 characters, -99999.99 needs 9. The
    // 0x11 row also shows the flag 0x1 being ignored beside 0x10.
    const ValueInfoCase cases[] = {
        {0x1, 1, 1, 0, 0, 0, 0, 0, 5, 0},
        {0x2, 1, 3, 1, -32768, 32767, -32768, 32767, 6, 0},
        {0x11, 1, 4, 1, -2147483648.0, 2147483647.0, -999999, 999999, 7, 0},
        {0x40, 1, 4, 0, 0, 4294967295.0, 0, 999999, 6, 0},
        {0x80, 1, 5, 1, 0, 9999.9999, 0, 9999.9999, 9, 4},
        {0x4000, 1, 5, 1, -3e38, 3e38, -99999.99, 99999.99, 9, 2},
        {0x100000, 1, 4, 1, -32768, 32767, -32768, 32767, 10, 0},
        {0x8000, 0, 0, 0, 0, 0, 0, 0, 5, 0}, // no entry: reset outputs
        {0x200, 0, 0, 0, 0, 0, 0, 0, 5, 0},
    };
    for (const auto& c : cases) {
        // With -1 as the starting value, a failing call that leaves its outputs alone is told
        // apart from one that resets them. The reset values are not all zero: the width becomes 5
        // and the gain 1.
        int16_t kind = -1, isSigned = -1, width = -1, decimals = -1;
        double mn = -1, mx = -1, dmn = -1, dmx = -1, gain = -1, offset = -1;
        EXPECT_EQ(info(h, c.bit, &kind, &isSigned, &mn, &mx, &dmn, &dmx, &gain, &offset, &width, &decimals), c.result)
            << std::hex << c.bit;
        EXPECT_EQ(kind, c.kind) << std::hex << c.bit;
        EXPECT_EQ(isSigned, c.isSigned) << std::hex << c.bit;
        EXPECT_DOUBLE_EQ(mn, c.minimum) << std::hex << c.bit;
        EXPECT_DOUBLE_EQ(mx, c.maximum) << std::hex << c.bit;
        EXPECT_DOUBLE_EQ(dmn, c.defaultMinimum) << std::hex << c.bit;
        EXPECT_DOUBLE_EQ(dmx, c.defaultMaximum) << std::hex << c.bit;
        EXPECT_DOUBLE_EQ(gain, 1.0);
        EXPECT_DOUBLE_EQ(offset, 0.0);
        EXPECT_EQ(width, c.width) << std::hex << c.bit;
        EXPECT_EQ(decimals, c.decimals) << std::hex << c.bit;
    }
}

TEST_F(DriverLibrary, DriverImagesArePiecesOfTheirSize)
{
    int32_t h = init();
    auto size = call<ld_GetDriverBinarySize_fn>("ld_GetDriverBinarySize");
    auto read = call<ld_GetDriverBinary_fn>("ld_GetDriverBinary");
    // The offsets 4098 and 4099 below are the last byte and the first one past the end, so a wrong
    // size ends the test here.
    ASSERT_EQ(size(h), 4099);
    unsigned char byte = 0;
    EXPECT_EQ(read(h, &byte, 4098, 1), 1); // the last byte
    EXPECT_EQ(read(h, &byte, 4099, 1), 0); // at the size
    EXPECT_EQ(lastError(), LD_ERR_INDEX_OUT_OF_RANGE);
    // Added in 32 bits, 0xFFFFFFFF + 2 gives 1, which would look like an end well inside the
    // image.
    EXPECT_EQ(read(h, &byte, 0xFFFFFFFFu, 2), 0); // an end beyond 32 bits does not wrap
    EXPECT_EQ(lastError(), LD_ERR_INDEX_OUT_OF_RANGE);

    // The version comes from the first three bytes.
    unsigned char head[3] = {};
    ASSERT_EQ(read(h, head, 0, 3), 1);
    EXPECT_EQ(head[0], 2);
    EXPECT_EQ(head[1], 5);
    EXPECT_EQ(head[2], 7);
    char name[32];
    uint32_t version = 0, id = 0;
    EXPECT_EQ(call<ld_GetDriverInfo_fn>("ld_GetDriverInfo")(h, name, 32, &version, &id), 1);
    // The bytes 2, 5 and 7 are packed with the first one highest: 131072 + 1280 + 7 = 132359.
    EXPECT_EQ(version, 2u * 65536 + 5 * 256 + 7);
    EXPECT_EQ(id, 0x01000200u);
    EXPECT_STREQ(name, "TESTDRV");

    // Family choice: "K-series" is served but has no image of its own; a
    // missing image gives size 0 and -12; null means the default image.
    auto supports = call<ld_GetDriverSupportsTerminal_fn>("ld_GetDriverSupportsTerminal");
    auto sizeFor = call<ld_GetDriverBinarySizeForTerminal_fn>("ld_GetDriverBinarySizeForTerminal");
    EXPECT_EQ(supports(h, "K-series"), 1);
    EXPECT_EQ(supports(h, "k-series"), 0);
    EXPECT_EQ(sizeFor(h, "K-series"), 0);
    EXPECT_EQ(lastError(), LD_ERR_RESOURCE_MISSING);
    EXPECT_EQ(sizeFor(h, nullptr), 4099);
    EXPECT_EQ(sizeFor(h, "DRIVER 1"), 2048);
    EXPECT_EQ(sizeFor(h, "DRIVER 2"), 0);
    EXPECT_EQ(lastError(), LD_ERR_RESOURCE_MISSING);

    // The second image set (variant 1) is chosen by the configuration.
    auto setConfig = call<ld_SetConfigurationTransactionString_fn>("ld_SetConfigurationTransactionString");
    ASSERT_EQ(setConfig(h, "Variant=1\n"), 1);
    // The same terminal name gave 2048 before the configuration changed, so the image is chosen
    // anew on the call and not fixed at ld_Init.
    EXPECT_EQ(sizeFor(h, "DRIVER 1"), 1024);

    // Another protocol names other images.
    ASSERT_EQ(call<ld_SelectPLCModel_fn>("ld_SelectPLCModel")(h, "Test Net", "TN-1"), 1);
    // The same handle reported 4099 before the selection changed; size and driver info both follow
    // the selected protocol.
    EXPECT_EQ(size(h), 300);
    EXPECT_EQ(call<ld_GetDriverInfo_fn>("ld_GetDriverInfo")(h, name, 32, &version, &id), 1);
    EXPECT_EQ(version, 0x010002u);
    EXPECT_EQ(id, 0x01000201u);
}

// Parses one S-record line; false when it is malformed or its checksum is off.
bool validSRecord(const std::string& line, char& type)
{
    // A record is the letter S, a type character and then pairs of hex digits, so its length is
    // even.
    if (line.size() < 4 || line[0] != 'S' || line.size() % 2 != 0)
        return false;
    type = line[1];
    std::vector<unsigned> bytes;
    for (size_t i = 2; i < line.size(); i += 2)
        bytes.push_back(static_cast<unsigned>(std::stoul(line.substr(i, 2), nullptr, 16)));
    // The first byte counts the bytes after itself: address, data and checksum.
    if (bytes.empty() || bytes[0] != bytes.size() - 1)
        return false;
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        sum += bytes[i];
    // The checksum is the complement of the low byte of the sum over count, address and data. For
    // S9030000FC the sum is 3 and its complement is FC, the last byte.
    return ((~sum) & 0xFF) == bytes.back();
}

TEST_F(DriverLibrary, SmallTerminalImageIsSRecordText)
{
    int32_t h = init();
    auto sizeFor = call<ld_GetDriverBinarySizeForTerminal_fn>("ld_GetDriverBinarySizeForTerminal");
    auto readFor = call<ld_GetDriverBinaryForTerminal_fn>("ld_GetDriverBinaryForTerminal");
    int32_t n = sizeFor(h, "K50 v1.0");
    ASSERT_EQ(n, 1001);
    std::string text(static_cast<size_t>(n), '\0');
    ASSERT_EQ(readFor(h, "K50 v1.0", reinterpret_cast<unsigned char*>(text.data()), 0, 1001), 1);
    // The loop below relies on this: with a newline at the very end, find() succeeds for each line
    // and start finally equals the size.
    ASSERT_EQ(text.back(), '\n');
    std::vector<char> types;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        char type = 0;
        EXPECT_TRUE(validSRecord(text.substr(start, end - start), type)) << text.substr(start, end - start);
        types.push_back(type);
        start = end + 1;
    }
    // Needs a header, at least one data record and an end record; it also protects front() and
    // back() below.
    ASSERT_GE(types.size(), 3u);
    // In the S-record format S0 is the header, S2 carries data at a 24-bit address and S8 ends a
    // file of S2 records.
    EXPECT_EQ(types.front(), '0');
    EXPECT_EQ(types.back(), '8');
    for (size_t i = 1; i + 1 < types.size(); ++i)
        EXPECT_EQ(types[i], '2');
}

TEST_F(DriverLibrary, FrameworkDefaults)
{
    int32_t h = init();
    auto validOnPort = call<ld_IsFunctionValidOnPort_fn>("ld_IsFunctionValidOnPort");
    EXPECT_EQ(validOnPort(h, 5, 5), 0);
    EXPECT_EQ(validOnPort(h, 5, 7), 1);
    EXPECT_EQ(validOnPort(h, 3, 1), 0);
    auto supported = call<ld_IsFunctionSupported_fn>("ld_IsFunctionSupported");
    EXPECT_EQ(supported(h, 3), 1);
    EXPECT_EQ(supported(h, 4), 0);

    auto canRun = call<ld_CanRunWithResources_fn>("ld_CanRunWithResources");
    // The middle argument of the calls is how many entries count. Neither an empty list nor the 3
    // alone is enough; the driver can run once the 2 is included.
    const uint16_t ports[] = {3, 2};
    EXPECT_EQ(canRun(h, 0, ports), 0);
    EXPECT_EQ(canRun(h, 1, ports), 0);
    EXPECT_EQ(canRun(h, 2, ports), 1);

    // Compound validation: no errors are ever recorded.
    call<ld_CompoundAddIO_fn>("ld_CompoundAddIO")(h, "D1", 1, 2);
    call<ld_CompoundValidate_fn>("ld_CompoundValidate")(h);
    EXPECT_EQ(call<ld_GetNCompoundValidateErrors_fn>("ld_GetNCompoundValidateErrors")(h), 0);
    int16_t code = 0;
    char address[32], text[32];
    int32_t a = 0, b = 0;
    EXPECT_EQ(call<ld_GetCompoundValidationError_fn>("ld_GetCompoundValidationError")(h, 0, &code, address, 32, text,
                                                                                      32, &a, &b),
              0);
    EXPECT_EQ(lastError(), LD_ERR_INDEX_OUT_OF_RANGE);

    // Operations no driver implements are rejected with -4.
    EXPECT_EQ(call<ld_GetBitmaps_fn>("ld_GetBitmaps")(h, 0, 0, 0), 0);
    EXPECT_EQ(lastError(), LD_ERR_NOT_SUPPORTED);
    EXPECT_EQ(lastErrorText(), "Not supported/implemented");

    uint16_t language = 0;
    EXPECT_EQ(call<ld_SetLanguage_fn>("ld_SetLanguage")(h, 7), 1);
    EXPECT_EQ(call<ld_GetLanguage_fn>("ld_GetLanguage")(h, &language), 1);
    EXPECT_EQ(language, 7);

    // Answered without a handle.
    EXPECT_EQ(call<ld_SupportsMXChange_fn>("ld_SupportsMXChange")(0), 1);
    EXPECT_EQ(call<ld_SupportsKewIONaming_fn>("ld_SupportsKewIONaming")(0), 1);
    EXPECT_EQ(call<ld_SupportsMelsecIONaming_fn>("ld_SupportsMelsecIONaming")(0), 1);
    EXPECT_EQ(call<ld_SetAppFlags_fn>("ld_SetAppFlags")(0xFFFF0000u), 1);
    // The flags were set without a handle and are read back through one. The export returns a
    // signed value, hence the cast: 0xFFFF0000 reads as -65536.
    EXPECT_EQ(call<ld_GetAppFlags_fn>("ld_GetAppFlags")(h), int32_t(0xFFFF0000u)); // the test driver's echo

    // Validation failures carry the address text of the driver.
    EXPECT_EQ(call<ld_ValidateIO_fn>("ld_ValidateIO")(h, "X1"), 0);
    EXPECT_EQ(lastError(), LD_ERR_VALIDATION);
    EXPECT_EQ(lastErrorText(), "Invalid I/O");
    // The same type mask is accepted for D5 and refused for M5, so the answer depends on the
    // device as well as on the type.
    EXPECT_EQ(call<ld_IsDatatypeSupported_fn>("ld_IsDatatypeSupported")(h, "D5", 0x10), 1);
    EXPECT_EQ(call<ld_IsDatatypeSupported_fn>("ld_IsDatatypeSupported")(h, "M5", 0x10), 0);
}

TEST_F(DriverLibrary, AnExceptionInsideADriverCallBecomesAnErrorCode)
{
    // The test driver's Configure throws for a = 1 (out of memory) and a = 2
    // (anything else); the export answers 0 with the code, and the driver
    // stays usable.
    int32_t h = init();
    auto configure = call<ld_Configure_fn>("ld_Configure");
    EXPECT_EQ(configure(h, 1, nullptr, nullptr), 0);
    EXPECT_EQ(lastError(), LD_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(lastErrorText(), "Memory allocation error");
    EXPECT_EQ(configure(h, 2, nullptr, nullptr), 0);
    EXPECT_EQ(lastError(), LD_ERR_UNDEFINED);
    EXPECT_EQ(lastErrorText(), "Undefined error");
    // An ordinary refusal after two exceptions must report its own code, not the one left by the
    // last exception.
    EXPECT_EQ(configure(h, 3, nullptr, nullptr), 0);
    EXPECT_EQ(lastError(), LD_ERR_NOT_SUPPORTED);
    // Uses the same handle that went through both exceptions.
    EXPECT_EQ(call<ld_ValidateIO_fn>("ld_ValidateIO")(h, "D1"), 1);
}

TEST_F(DriverLibrary, HelpWithoutAHelpSystemSaysSo)
{
    ScriptedUser user;
    // Set before ld_ShowHelp is called, because the message appears during that call.
    user.TolerateMessages();
    EXPECT_EQ(call<ld_ShowHelp_fn>("ld_ShowHelp")(3, 0), 1);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text), "Could not initialize help system!");
    EXPECT_EQ(std::string(user.Shown()[0].caption), "Error");
}

// Compares three builds of the test driver. The names in the inner list must be present in all
// three, while the names in missing must be absent from the build of that row.
TEST(DriverLibraryExports, ExactlyTheInterfaceNamesAreExported)
{
    struct Case {
        const char* path;
        std::vector<const char*> missing;
    };
    const Case cases[] = {
        {PNF_TESTDRIVER, {}},
        {PNF_TESTDRIVER_NOMANDATORY, {"ld_GetDefaultClockIO"}},
        {PNF_TESTDRIVER_NOOPTIONAL, {"ld_ShowHelp", "ld_GetDriverSupportsTerminal", "ld_SetAppFlags"}},
    };
    for (const auto& c : cases) {
        void* lib = dlopen(c.path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        for (const char* name : {"ld_Init", "ld_Exit", "ld_CmpIO", "ld_ION_NameFindCurr", "ld_GetDefaultSerialCommPar"})
            EXPECT_NE(dlsym(lib, name), nullptr) << c.path << " " << name;
        for (const char* name : c.missing)
            EXPECT_EQ(dlsym(lib, name), nullptr) << c.path << " " << name;
        // The framework's own functions stay inside the library.
        EXPECT_EQ(dlsym(lib, "LdCreateDriver"), nullptr);
        // This is the mangled C++ name of LdRegisterHandle(LdDriver*). If the function's name or
        // parameter changes, this string has to change too, or the check looks for a name that no
        // longer exists.
        EXPECT_EQ(dlsym(lib, "_Z16LdRegisterHandleP8LdDriver"), nullptr);
        dlclose(lib);
    }
}

TEST(DriverLibraryVersion, EachLibraryCarriesItsVersionRecord)
{
    FileVersion current, old;
    ASSERT_TRUE(ReadFileVersion(PNF_TESTDRIVER, current));
    ASSERT_TRUE(ReadFileVersion(PNF_TESTDRIVER_OLD, old));
    EXPECT_EQ(current, (FileVersion{2, 0, 0, 0}));
    EXPECT_EQ(old, (FileVersion{1, 5, 0, 0}));
    // The first field decides: 2.0 is newer than 1.5 although its second field is smaller.
    EXPECT_GT(current, old);
    FileVersion none;
    EXPECT_FALSE(ReadFileVersion("/nonexistent/driver.so", none));
    // On Linux this path is the running test program itself, so the file exists and can be opened,
    // unlike the path in the check above.
    EXPECT_FALSE(ReadFileVersion("/proc/self/exe", none)); // a file without a record
}

} // namespace
