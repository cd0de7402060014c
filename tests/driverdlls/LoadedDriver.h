#pragma once
// A controller driver library loaded for a test: dlopen of the built file,
// one driver handle from ld_Init, and short forms of the calls the driver
// tests make again and again.

#include "driverdlls/api/LdApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <dlfcn.h>

class LoadedDriver {
public:
    explicit LoadedDriver(const char* path)
    {
        lib_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(lib_, nullptr) << dlerror();
        if (!lib_)
            return;
        uint16_t a = 0, b = 0;
        h = Fn<ld_Init_fn>("ld_Init")(4096, &a, &b);
        EXPECT_NE(h, 0);
    }
    ~LoadedDriver()
    {
        if (lib_ && h)
            Fn<ld_Exit_fn>("ld_Exit")(h);
        if (lib_)
            dlclose(lib_);
    }
    LoadedDriver(const LoadedDriver&) = delete;
    LoadedDriver& operator=(const LoadedDriver&) = delete;

    bool Has(const char* name) const { return lib_ && dlsym(lib_, name) != nullptr; }

    template <typename F>
    F Fn(const char* name) const
    {
        void* p = lib_ ? dlsym(lib_, name) : nullptr;
        if (!p)
            ADD_FAILURE() << "no export " << name;
        return reinterpret_cast<F>(p);
    }

    int16_t Error() const { return Fn<ld_GetLastError_fn>("ld_GetLastError")(0); }
    std::string ErrorText() const
    {
        char text[256] = {};
        Fn<ld_GetLastErrorText_fn>("ld_GetLastErrorText")(0, text, sizeof text);
        return text;
    }
    // Puts a known error into the store, so that a test can see whether a
    // call changed it.
    void MarkError() const { Fn<ld_GetVendor_fn>("ld_GetVendor")(0, nullptr, 0); }

    bool Valid(const char* address) const { return Fn<ld_ValidateIO_fn>("ld_ValidateIO")(h, address) == 1; }
    // The address as the driver writes it back (moved by nothing); "<fail>"
    // when it cannot.
    std::string Written(const char* address) const { return Add(address, 0); }
    std::string Add(const char* address, int32_t offset) const
    {
        char text[256] = {};
        if (Fn<ld_AddIO_fn>("ld_AddIO")(h, address, offset, text, sizeof text) != 1)
            return "<fail>";
        return text;
    }
    int32_t Sub(const char* a, const char* b) const
    {
        int32_t d = -99999;
        EXPECT_EQ(Fn<ld_SubtractIO_fn>("ld_SubtractIO")(h, a, b, &d), 1) << a << " - " << b;
        return d;
    }
    int16_t Cmp(const char* a, const char* b) const
    {
        int16_t r = -99;
        EXPECT_EQ(Fn<ld_CmpIO_fn>("ld_CmpIO")(h, a, b, &r), 1) << a << " <> " << b;
        return r;
    }
    int16_t Digital(const char* address) const { return Fn<ld_IsDigital_fn>("ld_IsDigital")(h, address); }
    int16_t Analog(const char* address) const { return Fn<ld_IsAnalog_fn>("ld_IsAnalog")(h, address); }

    std::string Transaction() const
    {
        char text[1024] = {};
        Fn<ld_GetConfigurationTransactionString_fn>("ld_GetConfigurationTransactionString")(h, text, sizeof text);
        return text;
    }
    int16_t SetTransaction(const char* text) const
    {
        return Fn<ld_SetConfigurationTransactionString_fn>("ld_SetConfigurationTransactionString")(h, text);
    }
    // Applies key/value pairs through the pending list.
    void SetStrings(std::initializer_list<std::pair<const char*, const char*>> pairs) const
    {
        Fn<ld_StartConfigurationStrings_fn>("ld_StartConfigurationStrings")(h);
        for (const auto& [key, value] : pairs)
            Fn<ld_SetConfigurationString_fn>("ld_SetConfigurationString")(h, key, value);
        EXPECT_EQ(Fn<ld_EndConfigurationStrings_fn>("ld_EndConfigurationStrings")(h), 1);
    }

    std::string DriverName(uint32_t* version = nullptr, uint32_t* id = nullptr) const
    {
        char name[256] = {};
        uint32_t v = 0, i = 0;
        EXPECT_EQ(Fn<ld_GetDriverInfo_fn>("ld_GetDriverInfo")(h, name, sizeof name, &v, &i), 1);
        if (version)
            *version = v;
        if (id)
            *id = i;
        return name;
    }
    int32_t SizeFor(const char* family) const
    {
        return Fn<ld_GetDriverBinarySizeForTerminal_fn>("ld_GetDriverBinarySizeForTerminal")(h, family);
    }

    int32_t h = 0;

private:
    void* lib_ = nullptr;
};

// The sizes and version bytes of a driver's images, for the image checks.
struct ImageExpectation {
    const char* family; // null: the default image
    int32_t size;       // 0: none (-12)
};
