#pragma once
// The address operations every driver answers the same way once it can read
// and write its own address texts: validation, the conventional notation,
// address arithmetic and comparison, the digital/analog question, and the
// split of an address into its device part, data type and index register
// (and the build back).
//
// A driver derives from LdAddressDriver<ItsClass, ItsAddress, ItsBase> and
// declares, public, what only it knows:
//   static bool Parse(const char* text, Address& a);     false: no address
//   static bool Format(const Address& a, std::string& text);
//   static bool IsDigitalAddress(const Address& a);
//   static bool IsAnalogAddress(const Address& a);
//   static int Compare(const Address& a, const Address& b);   -1, 0, 1
// It may declare its own version of any hook below (same name and
// signature) where its syntax differs; the defaults read the address fields
// `number`, `typeCode` and `indexRegister`.

#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdDriver.h"
#include "driverdlls/framework/LdFramework.h"

#include <cstdint>
#include <limits>
#include <string>

template <typename Driver, typename Address, typename Base = LdDriverImpl>
class LdAddressDriver : public Base {
public:
    using Base::Base;

    int16_t ValidateIO(const char* address) override
    {
        Address a;
        return Driver::Parse(address, a) ? self().CheckAddress(a) : LdInvalidIO();
    }

    int16_t IOToConvNotation(const char* address, char* buffer, uint16_t length) override
    {
        Address a;
        if (!Driver::Parse(address, a))
            return LdInvalidIO();
        if (!self().CheckAddress(a))
            return 0;
        return LdCopyToBuffer(buffer, length, LdToSimplIO(address));
    }

    int16_t IOFromConvNotation(const char* text, char* buffer, uint16_t length) override
    {
        return LdCopyToBuffer(buffer, length, LdFromSimplIO(text));
    }

    int16_t SubtractIO(const char* address1, const char* address2, int32_t* difference) override
    {
        Address a, b;
        if (!Driver::Parse(address1, a) || !Driver::Parse(address2, b))
            return LdInvalidIO();
        int32_t d = 0;
        if (!self().Distance(a, b, d))
            return 0;
        if (difference)
            *difference = d;
        return 1;
    }

    int16_t AddIO(const char* address, int32_t offset, char* buffer, uint16_t length) override
    {
        Address a;
        if (!Driver::Parse(address, a))
            return LdInvalidIO();
        if (!self().Move(a, offset))
            return LdSetError(LD_ERR_ARITHMETIC);
        std::string text;
        if (!Driver::Format(a, text))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, text);
    }

    int16_t CmpIO(const char* address1, const char* address2, int16_t* result) override
    {
        Address a, b;
        if (!Driver::Parse(address1, a) || !Driver::Parse(address2, b))
            return LdInvalidIO();
        if (result)
            *result = static_cast<int16_t>(Driver::Compare(a, b));
        return 1;
    }

    int16_t IsDigital(const char* address) override
    {
        Address a;
        return Driver::Parse(address, a) ? (Driver::IsDigitalAddress(a) ? 1 : 0) : LdInvalidIO();
    }

    int16_t IsAnalog(const char* address) override
    {
        Address a;
        return Driver::Parse(address, a) ? (Driver::IsAnalogAddress(a) ? 1 : 0) : LdInvalidIO();
    }

    int16_t SplitIO(const char* address, char* device, uint16_t length, uint32_t* datatype, int16_t* subIndex) override
    {
        Address a;
        if (!Driver::Parse(address, a))
            return LdInvalidIO();
        const uint32_t type = self().DatatypeOf(a);
        Address plain = a;
        const int16_t index = self().StripDatatype(plain);
        std::string text;
        if (!Driver::Format(plain, text))
            return LdInvalidIO();
        if (datatype)
            *datatype = type;
        if (subIndex)
            *subIndex = index;
        return LdCopyToBuffer(device, length, text);
    }

    int16_t BuildIO(const char* device, uint32_t datatype, int16_t subIndex, char* buffer, uint16_t length) override
    {
        Address a;
        if (!Driver::Parse(device, a) || !self().ApplyDatatype(a, datatype, subIndex))
            return LdInvalidIO();
        std::string text;
        if (!Driver::Format(a, text))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, text);
    }

    // No compound rules, no resources, no clock address.
    int16_t CompoundValidate() override { return 1; }
    int16_t IsResourceUsed(uint16_t) override { return 0; }
    int16_t GetDefaultClockIO(char* buffer, uint16_t length) override { return LdCopyToBuffer(buffer, length, ""); }

    // ---- Hooks ----------------------------------------------------------------

    // What a valid text must also satisfy (a model's ranges): 1, or the error
    // set and 0.
    int16_t CheckAddress(const Address&) { return 1; }

    // a - b in address steps: 1, or the error set and 0.
    int16_t Distance(const Address& a, const Address& b, int32_t& difference)
    {
        difference = int32_t(a.number) - int32_t(b.number);
        return 1;
    }

    // Moves the address by offset steps; false when it leaves the device.
    bool Move(Address& a, int32_t offset)
    {
        using Number = decltype(a.number);
        const int64_t moved = int64_t(a.number) + offset;
        if (moved < int64_t(std::numeric_limits<Number>::min()) || moved > int64_t(std::numeric_limits<Number>::max()))
            return false;
        a.number = static_cast<Number>(moved);
        return true;
    }

    // The data type an address names: a word's by its type code, a bit
    // plain or inverted; 0 for neither.
    uint32_t DatatypeOf(const Address& a)
    {
        if (Driver::IsAnalogAddress(a))
            return self().AnalogDatatype(a);
        if (Driver::IsDigitalAddress(a))
            return a.typeCode == 4 ? LD_DT_INVERTED_BIT : LD_DT_BIT;
        return 0;
    }
    uint32_t AnalogDatatype(const Address& a) { return this->DatatypeFromTypeCode(a.typeCode); }

    // Removes the data type and the index register; answers the register.
    int16_t StripDatatype(Address& a)
    {
        const int16_t index = a.indexRegister;
        a.typeCode = 0;
        a.indexRegister = 0;
        return index;
    }

    // Gives a device address a data type and an index register; false when
    // the address cannot take them.
    bool ApplyDatatype(Address& a, uint32_t datatype, int16_t subIndex)
    {
        a.typeCode = this->TypeCodeFromDatatype(datatype);
        a.indexRegister = static_cast<uint8_t>(subIndex);
        return true;
    }

private:
    Driver& self() { return static_cast<Driver&>(*this); }
};
