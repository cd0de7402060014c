#pragma once
// What document objects ask of a controller driver (the notation of its I/O
// addresses) and of the I/O naming of a controller slot. The driver
// wrapper (PLCDriver) and the slot's naming (IONamingDrvInt), both in
// drivers/, implement these.
//
// Results are the drivers' status values: callers test the low 16 bits,
// positive for yes or success, negative for an error.

#include "platform/base/CString.h"

#include <cstdint>

// Whether a driver's status value says yes or success.
inline bool DriverSucceeded(int result) { return int16_t(result) > 0; }

class DocDriver {
public:
    virtual ~DocDriver() = default;
    virtual int ValidateIO(const char* address) = 0;
    virtual int IOToConvNotation(const char* address, CString& text) = 0;
    virtual int IOFromConvNotation(const char* text, CString& address) = 0;
    virtual int SubtractIO(const char* address1, const char* address2, int32_t& difference) = 0;
    virtual int AddIO(const char* address, int32_t offset, CString& result) = 0;
    virtual int CmpIO(const char* address1, const char* address2, int16_t& result) = 0;
    virtual int IsDatatypeSupported(const char* address, uint32_t datatype) = 0;
    virtual int GetDatatypeString(uint32_t datatype, CString& prefix, CString& name, int16_t& number) = 0;
    virtual int IsDigital(const char* address) = 0;
    virtual int IsAnalog(const char* address) = 0;
    virtual int AddressBase(const char* address) = 0;
    virtual int SplitIO(const char* address, CString& device, uint32_t& datatype, int16_t& subIndex) = 0;
    virtual int BuildIO(const char* device, uint32_t datatype, int16_t subIndex, CString& address) = 0;
};

class IONaming {
public:
    virtual ~IONaming() = default;
    virtual CString GetDescription() const = 0;
    virtual int HasProject() const = 0;
    virtual int IOToName(const char* address, CString& name) = 0;
    virtual int NameToIO(const char* name, CString& address) = 0;
    virtual int IOToComment(const char* address, CString& comment) = 0;
    virtual int HasComment(const char* address) = 0;
};
