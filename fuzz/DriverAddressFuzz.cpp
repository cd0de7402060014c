// A controller driver library's address parser as the program calls it:
// the ld_ exports that read an address text (validation, split and build,
// arithmetic, comparison, conventional notation, name list), the model
// selection and the configuration texts, every output a heap buffer of
// exactly the length passed, so that a write past it is seen.

#include "driverdlls/api/LdApi.h"
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace {

struct Library {
#define PNF_FUZZ_POINTER(result, name, params) name##_fn name = nullptr;
    LD_API_FUNCTIONS(PNF_FUZZ_POINTER)
#undef PNF_FUZZ_POINTER
    int32_t handle = 0;
};

Library& library()
{
    static Library lib = [] {
        Library l;
        void* so = dlopen(PNF_FUZZ_DRIVER, RTLD_NOW | RTLD_LOCAL);
        if (!so) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::abort();
        }
#define PNF_FUZZ_BIND(result, name, params) l.name = reinterpret_cast<name##_fn>(dlsym(so, #name));
        LD_API_FUNCTIONS(PNF_FUZZ_BIND)
#undef PNF_FUZZ_BIND
        uint16_t a = 0, b = 0;
        l.handle = l.ld_Init(0, &a, &b);
        if (!l.handle)
            std::abort();
        // The driver object lives for the whole run; hand it back at exit
        // so that the leak check sees only what one input left behind.
        std::atexit([] { library().ld_Exit(library().handle); });
        return l;
    }();
    return lib;
}

// An output buffer of exactly its length.
struct Out {
    explicit Out(uint16_t n) : bytes(n ? n : 1), length(n) {}
    char* data() { return length ? bytes.data() : nullptr; }
    std::vector<char> bytes;
    uint16_t length;
};

// A text input of exactly its length and its terminating zero.
struct In {
    explicit In(const std::string& s) : bytes(s.begin(), s.end()) { bytes.push_back(0); }
    const char* c_str() const { return bytes.data(); }
    std::vector<char> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    Library& l = library();
    const int32_t h = l.handle;
    FuzzInput input(data, size);
    const uint16_t length = input.Byte() % 40;
    const int32_t offset = static_cast<int16_t>(input.Word());
    const uint8_t typeBit = input.Byte();
    const int16_t subIndex = static_cast<int8_t>(input.Byte());
    const uint8_t modelIndex = input.Byte();
    const In address(input.Text());
    const In other(input.Text());
    const In extra(input.Rest());
    const uint32_t datatype = typeBit < 32 ? 1u << typeBit : typeBit;

    // Models check addresses by their own ranges.
    char protocol[256], model[256];
    if (l.ld_GetProtocol(h, 0, protocol, sizeof protocol, protocol, sizeof protocol) == 1 &&
        l.ld_GetPLCModel(h, 0, modelIndex % 16, model, sizeof model, model, sizeof model) == 1)
        l.ld_SelectPLCModel(h, protocol, model);

    l.ld_ValidateIO(h, address.c_str());
    {
        Out a(length);
        l.ld_IOToConvNotation(h, address.c_str(), a.data(), a.length);
        Out b(length);
        l.ld_IOFromConvNotation(h, address.c_str(), b.data(), b.length);
    }
    int32_t difference = 0;
    l.ld_SubtractIO(h, address.c_str(), other.c_str(), &difference);
    {
        Out moved(length);
        l.ld_AddIO(h, address.c_str(), offset, moved.data(), moved.length);
    }
    int16_t order = 0;
    l.ld_CmpIO(h, address.c_str(), other.c_str(), &order);
    l.ld_IsDigital(h, address.c_str());
    l.ld_IsAnalog(h, address.c_str());
    l.ld_AddressBase(h, address.c_str());
    uint32_t type = 0;
    l.ld_GetDefaultDatatype(h, address.c_str(), &type);
    l.ld_IsDatatypeSupported(h, address.c_str(), datatype);
    {
        Out device(length);
        int16_t index = 0;
        if (l.ld_SplitIO(h, address.c_str(), device.data(), device.length, &type, &index) == 1) {
            Out built(length);
            l.ld_BuildIO(h, device.data(), type, index, built.data(), built.length);
            Out again(length);
            l.ld_BuildIO(h, device.data(), datatype, subIndex, again.data(), again.length);
        }
        Out direct(length);
        l.ld_BuildIO(h, address.c_str(), datatype, subIndex, direct.data(), direct.length);
    }
    if (l.ld_IOEntry) {
        Out entry(length);
        l.ld_IOEntry(h, address.c_str(), entry.data(), entry.length, subIndex & 1);
    }
    if (l.ld_ION_NameToIO) {
        Out a(length), n(length);
        l.ld_ION_NameToIO(h, address.c_str(), a.data(), a.length);
        l.ld_ION_IOToName(h, address.c_str(), n.data(), n.length);
        Out found(length), name(length);
        l.ld_ION_IOFindGE(h, address.c_str(), found.data(), found.length, name.data(), name.length);
        l.ld_ION_NameFindGE(h, address.c_str(), found.data(), found.length, name.data(), name.length);
    }

    // The selection and the configuration texts, as a project file gives
    // them; the default configuration comes back for the next input.
    l.ld_SelectPLCModel(h, address.c_str(), other.c_str());
    l.ld_StartConfigurationStrings(h);
    l.ld_SetConfigurationString(h, address.c_str(), other.c_str());
    l.ld_EndConfigurationStrings(h);
    l.ld_SetConfigurationTransactionString(h, extra.c_str());
    {
        Out transaction(length);
        l.ld_GetConfigurationTransactionString(h, transaction.data(), transaction.length);
        Out key(length), value(length);
        l.ld_GetConfigurationString(h, static_cast<uint16_t>(subIndex), key.data(), key.length, value.data(),
                                    value.length);
    }
    l.ld_SetDefaultConfiguration(h);
    if (l.ld_GetProtocol(h, 0, protocol, sizeof protocol, protocol, sizeof protocol) == 1 &&
        l.ld_GetPLCModel(h, 0, 0, model, sizeof model, model, sizeof model) == 1)
        l.ld_SelectPLCModel(h, protocol, model);
    return 0;
}
