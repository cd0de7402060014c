#pragma once
// What document objects ask of a controller driver (the notation of its I/O
// addresses, its settings), of the I/O naming of a controller slot and of
// the slot's own name list. The driver wrapper (PLCDriver), the slot's
// naming (IONamingDrvInt) and the name list (DIONamingContainer), all in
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
    // The longest address text the driver takes.
    virtual int MaxLenAddress() = 0;
    // The driver's settings as key and value texts; Set calls between Start
    // and End take effect together at End.
    virtual int GetConfigurationString(uint16_t index, CString& key, CString& value) = 0;
    virtual int StartConfigurationStrings() = 0;
    virtual int SetConfigurationString(const char* key, const char* value) = 0;
    virtual int EndConfigurationStrings() = 0;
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

// A controller slot's own list of I/O names, as the name files read and
// write it: entries of address, name and comment in list order.
class DocNameList {
public:
    virtual ~DocNameList() = default;
    virtual int GetNameCount() const = 0;
    // Entry n (from 0); 0 past the end.
    virtual int GetNameEntry(int index, CString& address, CString& name, CString& comment) const = 0;
    // Appends an entry; 0 when the list refuses it.
    virtual int AddNameEntry(const char* address, const char* name, const char* comment) = 0;
    // Deletes every entry whose name holds the text (nothing for an empty
    // text); answers how many went.
    virtual int RemoveNamesContaining(const char* text) = 0;
    // The driver of the list's slot; null when the slot has none.
    virtual DocDriver* GetNameListDriver() const = 0;
};
