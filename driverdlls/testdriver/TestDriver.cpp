// The test driver: a small controller driver on the framework, with a simple
// address syntax, two configuration parameters and a short name list. It is
// what the tests of the framework and of the program's driver wrapper load.
//
// Addresses: an optional data-type prefix ("+", "L", "L+", "RF", "SB", "ST" for
// registers, "R" for bits), then a device letter (D register, M bit) and 1 to 4
// digits: decimal in the serial protocol, hexadecimal digits 0-9 in the
// network protocol, so that one register reads "D16" in the one and "D10"
// in the other.

#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

const LdModelRecord kSerialModels[] = {
    {"TS-1", "TS One"},
    {"TS-2", "TS Two"},
    {"TS-3", "TS Three"},
};
const LdModelRecord kNetModels[] = {
    {"TN-1", "TN One"},
};
const LdProtocolRecord kProtocols[] = {
    {"Test Serial", "Test Serial Protocol", kSerialModels, 3, "TESTDRV", "TESTDRV", 0x01000200, {1, 2, 3, 4}},
    {"Test Net", "Test Network", kNetModels, 1, "TESTNET", "TESTNET", 0x01000201, {1, 1, 1, 1}},
};

struct Address {
    std::string prefix; // data-type prefix
    char device = 0;    // 'D' or 'M'
    int number = 0;
};

const char* const kPrefixes[] = {"L+", "RF", "SB", "ST", "+", "L"}; // longest first

bool parse(const char* text, Address& a)
{
    if (!text)
        return false;
    std::string s = text;
    a.prefix.clear();
    for (const char* p : kPrefixes) {
        size_t n = std::strlen(p);
        if (s.compare(0, n, p) == 0 && s.size() > n && s[n] == 'D') {
            a.prefix = p;
            s = s.substr(n);
            break;
        }
    }
    // A bit takes one prefix: "R", the inverted (reset) bit.
    if (a.prefix.empty() && s.size() > 1 && s[0] == 'R' && s[1] == 'M') {
        a.prefix = "R";
        s = s.substr(1);
    }
    if (s.size() < 2 || s.size() > 5 || (s[0] != 'D' && s[0] != 'M'))
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    a.device = s[0];
    a.number = std::atoi(s.c_str() + 1);
    return true;
}

std::string format(const Address& a) { return a.prefix + a.device + std::to_string(a.number); }

uint32_t typeOfPrefix(const std::string& prefix)
{
    if (prefix.empty())
        return 0;
    for (uint32_t bit = 1; bit; bit <<= 1) {
        const LdDatatypeEntry* e = LdFindDatatype(bit);
        if (e && prefix == e->prefix)
            return bit;
    }
    return 0;
}

struct Name {
    const char* name;
    const char* address;
    const char* comment;
    uint32_t datatype;
};
// In address order; the name order is Speed, Start, Stop.
const Name kNames[] = {
    {"Speed", "D100", "Motor speed", LD_DT_SIGNED16},
    {"Start", "M0", "Start button", LD_DT_BIT},
    {"Stop", "M1", "Stop button", LD_DT_BIT},
};
constexpr int kNameCount = 3;
const int kByName[kNameCount] = {0, 1, 2};

int compareAddresses(const Address& a, const Address& b)
{
    if (a.device != b.device)
        return a.device < b.device ? -1 : 1;
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

class TestDriver : public LdAddressDriver<TestDriver, Address> {
public:
    static bool Parse(const char* text, Address& a) { return parse(text, a); }
    static bool Format(const Address& a, std::string& text)
    {
        text = format(a);
        return true;
    }
    static bool IsDigitalAddress(const Address& a) { return a.device == 'M'; }
    static bool IsAnalogAddress(const Address& a) { return a.device == 'D'; }
    static int Compare(const Address& a, const Address& b) { return compareAddresses(a, b); }

    // Only addresses of one device have a distance.
    static int16_t Distance(const Address& a, const Address& b, int32_t& difference)
    {
        if (a.device != b.device)
            return LdSetError(LD_ERR_ARITHMETIC);
        difference = a.number - b.number;
        return 1;
    }

    static bool Move(Address& a, int32_t offset)
    {
        int64_t n = int64_t(a.number) + offset;
        if (n < 0 || n > 9999)
            return false;
        a.number = static_cast<int>(n);
        return true;
    }

    // The prefix names the data type; without one a bit or a 16-bit word.
    static uint32_t DatatypeOf(const Address& a)
    {
        uint32_t type = typeOfPrefix(a.prefix);
        return type ? type : a.device == 'M' ? LD_DT_BIT : LD_DT_SIGNED16;
    }

    static int16_t StripDatatype(Address& a)
    {
        a.prefix.clear();
        return 0;
    }

    // A device address takes the prefix of its data type: a bit "R" or none,
    // a register any prefix that reads back as that type. There are no index
    // registers.
    static bool ApplyDatatype(Address& a, uint32_t datatype, int16_t /*subIndex*/)
    {
        if (!a.prefix.empty())
            return false;
        if (a.device == 'M') {
            if (datatype == LD_DT_INVERTED_BIT)
                a.prefix = "R";
            else if (datatype != LD_DT_BIT)
                return false;
        } else if (datatype != LD_DT_SIGNED16) {
            const LdDatatypeEntry* e = LdFindDatatype(datatype);
            if (!e || typeOfPrefix(e->prefix) != datatype)
                return false;
            a.prefix = e->prefix;
            Address check;
            if (!parse(format(a).c_str(), check))
                return false;
        }
        return true;
    }

    int16_t Init() override { return InitDefaultSelection(); }

    // The test driver claims the editions it was told by ld_SetAppFlags, so
    // that tests of the edition filter choose its answer.
    int32_t GetAppFlags() override { return static_cast<int32_t>(LdStoredAppFlags()); }

    // The conventional notation numbers in decimal; the network protocol
    // reads its digits in base 16.
    int16_t IOToConvNotation(const char* address, char* buffer, uint16_t length) override
    {
        Address a;
        if (!parse(address, a))
            return LdInvalidIO();
        const int number =
            GetProtocolIndex() == 1 ? int(std::strtol(std::to_string(a.number).c_str(), nullptr, 16)) : a.number;
        char text[64];
        std::snprintf(text, sizeof text, "DEV=%c;NUM=%d;TYPE=%s", a.device, number, a.prefix.c_str());
        return LdCopyToBuffer(buffer, length, text);
    }

    // A number whose base-16 form needs a letter has no network address.
    int16_t IOFromConvNotation(const char* text, char* buffer, uint16_t length) override
    {
        char device = 0;
        int number = -1;
        char type[8] = {};
        if (!text || std::sscanf(text, "DEV=%c;NUM=%d;TYPE=%7s", &device, &number, type) < 2 || number < 0)
            return LdInvalidIO();
        char digits[16];
        std::snprintf(digits, sizeof digits, GetProtocolIndex() == 1 ? "%x" : "%d", unsigned(number));
        std::string built = std::string(type) + device + digits;
        Address a;
        if (!parse(built.c_str(), a))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, format(a));
    }

    int16_t GetDefaultDatatype(const char* address, uint32_t* datatype) override
    {
        Address a;
        if (!parse(address, a))
            return LdInvalidIO();
        if (datatype)
            *datatype = a.device == 'M' ? LD_DT_BIT : LD_DT_SIGNED16;
        return 1;
    }

    // The network protocol numbers its addresses in base 16 (any digits
    // after the device letter) and has no reset prefix, so that the octal
    // translation and the "R" form of a reset can be tested.
    int16_t AddressBase(const char* address) override
    {
        if (GetProtocolIndex() == 1)
            return address && (address[0] == 'D' || address[0] == 'M') ? 16 : LdInvalidIO();
        Address a;
        return parse(address, a) ? 10 : LdInvalidIO();
    }

    int16_t GetDatatypeString(uint32_t datatype, char* prefix, uint16_t prefixLength, char* name, uint16_t nameLength,
                              int16_t* number) override
    {
        int16_t result = LdDriverImpl::GetDatatypeString(datatype, prefix, prefixLength, name, nameLength, number);
        if (result && GetProtocolIndex() == 1 && datatype == LD_DT_INVERTED_BIT)
            return LdCopyToBuffer(prefix, prefixLength, "");
        return result;
    }

    int16_t MaxLenAddress() override { return 7; }

    // ---- Name list ----------------------------------------------------------
    // The network protocol keeps no names of its own: its slot takes them
    // from the project's list.
    int16_t ION_IsIONamingEnabled() override { return GetProtocolIndex() == 1 ? 0 : 1; }

    int16_t ION_NameToIO(const char* key, char* buffer, uint16_t length) override
    {
        const Name* n = byName(key);
        return n ? LdCopyToBuffer(buffer, length, n->address) : LdSetError(LD_ERR_NAME_NOT_FOUND);
    }

    int16_t ION_IOToName(const char* key, char* buffer, uint16_t length) override
    {
        const Name* n = byAddress(key);
        return n ? LdCopyToBuffer(buffer, length, n->name) : LdSetError(LD_ERR_NAME_NOT_FOUND);
    }

    int16_t ION_IOToComment(const char* key, char* buffer, uint16_t length) override
    {
        const Name* n = byAddress(key);
        return n ? LdCopyToBuffer(buffer, length, n->comment) : LdSetError(LD_ERR_NAME_NOT_FOUND);
    }

    int16_t ION_NameGetDatatype(const char* name, uint32_t* datatype) override
    {
        const Name* n = byName(name);
        if (!n)
            return LdSetError(LD_ERR_NAME_NOT_FOUND);
        if (datatype)
            *datatype = n->datatype;
        return 1;
    }

    int16_t ION_IOFindGE(const char* key, char* address, uint16_t addressLength, char* name,
                         uint16_t nameLength) override
    {
        Address k;
        if (!parse(key, k))
            return LdInvalidIO();
        for (int i = 0; i < kNameCount; ++i) {
            Address a;
            parse(kNames[i].address, a);
            if (compareAddresses(a, k) >= 0)
                return give(ioCursor_ = i, address, addressLength, name, nameLength);
        }
        return LdSetError(LD_ERR_NAME_NOT_FOUND);
    }

    int16_t ION_NameFindGE(const char* key, char* address, uint16_t addressLength, char* name,
                           uint16_t nameLength) override
    {
        for (int i = 0; i < kNameCount; ++i)
            if (key && std::strcmp(kNames[kByName[i]].name, key) >= 0)
                return give(kByName[nameCursor_ = i], address, addressLength, name, nameLength);
        return LdSetError(LD_ERR_NAME_NOT_FOUND);
    }

    int16_t ION_IOFindFirst(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(ioCursor_, 0, false, a, al, n, nl);
    }
    int16_t ION_IOFindNext(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(ioCursor_, ioCursor_ + 1, false, a, al, n, nl);
    }
    int16_t ION_IOFindPrev(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(ioCursor_, ioCursor_ - 1, false, a, al, n, nl);
    }
    int16_t ION_IOFindLast(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(ioCursor_, kNameCount - 1, false, a, al, n, nl);
    }
    int16_t ION_IOFindCurr(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(ioCursor_, ioCursor_, false, a, al, n, nl);
    }
    int16_t ION_NameFindFirst(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(nameCursor_, 0, true, a, al, n, nl);
    }
    int16_t ION_NameFindNext(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(nameCursor_, nameCursor_ + 1, true, a, al, n, nl);
    }
    int16_t ION_NameFindPrev(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(nameCursor_, nameCursor_ - 1, true, a, al, n, nl);
    }
    int16_t ION_NameFindLast(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(nameCursor_, kNameCount - 1, true, a, al, n, nl);
    }
    int16_t ION_NameFindCurr(char* a, uint16_t al, char* n, uint16_t nl) override
    {
        return step(nameCursor_, nameCursor_, true, a, al, n, nl);
    }

    // ---- Compound validation, entry help, resources -------------------------
    // The last bit, "M9999", is the driver's own: every collected use of it
    // is an error whose first text is the address as received and whose
    // values are those it came with.
    int16_t NeedsCompoundValidate() override { return 1; }
    int16_t CompoundValidate() override
    {
        compoundErrors_.clear();
        for (const LdCompoundEntry& e : collected_)
            if (e.address == "M9999")
                compoundErrors_.push_back({1, e.address, "Reserved bit", e.valueA, e.valueB});
        return compoundErrors_.empty() ? 1 : 0;
    }

    int16_t IOEntry(const char* address, char* buffer, uint16_t length, int32_t digital) override
    {
        Address a;
        if (!parse(address, a))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, format(a) + (digital ? " bit" : " word"));
    }

    // The test driver's configuration "dialog": offered exactly the three
    // port kinds 0 "None" (any text), 1 "RS232" and 2 "RS422", it confirms
    // with "Variant" 1 (so a second run changes nothing); any other offer is
    // refused. It throws for the counts 1 and 2 instead, so that tests see
    // the library turn an exception into an error code: 1 throws
    // std::bad_alloc, 2 another exception.
    int16_t Configure(uint16_t count, const uint16_t* ids, const char* const* texts) override
    {
        if (count == 1)
            throw std::bad_alloc();
        if (count == 2)
            throw std::runtime_error("configuration refused");
        if (count != 3 || !ids || !texts || ids[0] != 0 || ids[1] != 1 || ids[2] != 2 || !texts[0] || !texts[1] ||
            !texts[2] || std::string(texts[1]) != "RS232" || std::string(texts[2]) != "RS422")
            return Reject();
        variant_ = 1;
        return 1;
    }

    int16_t IsResourceUsed(uint16_t resource) override { return resource == 1 ? 1 : 0; }

    // ---- Configuration --------------------------------------------------------
    int16_t SetDefaultConfiguration() override
    {
        station_ = 1;
        variant_ = 0;
        return 1;
    }

    int16_t GetNoOfConfigurationStrings() override { return 2; }

    int16_t GetConfigurationString(uint16_t index, char* key, uint16_t keyLength, char* value,
                                   uint16_t valueLength) override
    {
        if (index >= 2)
            return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
        if (!LdCopyToBuffer(key, keyLength, index == 0 ? "Station" : "Variant"))
            return 0;
        return LdCopyToBuffer(value, valueLength, std::to_string(index == 0 ? station_ : variant_));
    }

    int16_t EndConfigurationStrings() override
    {
        int16_t result = 1;
        for (const auto& [key, value] : pendingConfig_)
            if (!apply(key, value))
                result = 0;
        pendingConfig_.clear();
        return result;
    }

    int16_t GetConfigurationTransactionStringLen() override { return static_cast<int16_t>(transaction().size()); }

    int16_t GetConfigurationTransactionString(char* buffer, uint16_t length) override
    {
        return LdCopyToBuffer(buffer, length, transaction());
    }

    int16_t SetConfigurationTransactionString(const char* text) override
    {
        if (!text)
            return LdSetError(LD_ERR_INVALID_PARAMETER);
        int16_t result = 1;
        std::string s = text;
        size_t start = 0;
        while (start < s.size()) {
            size_t end = s.find('\n', start);
            std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            size_t eq = line.find('=');
            if (eq != std::string::npos && !apply(line.substr(0, eq), line.substr(eq + 1)))
                result = 0;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return result;
    }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        return WriteDefaultSerialCommPar(0, 9600, 'E', 1, 7, portKind, baudRate, dataBits, stopBits, parity);
    }

    int16_t GetDefaultClockIO(char* buffer, uint16_t length) override
    {
        return LdCopyToBuffer(buffer, length, "D9000");
    }

protected:
    uint16_t BinaryVariant() const override { return static_cast<uint16_t>(variant_); }

private:
    static const Name* byName(const char* name)
    {
        for (const Name& n : kNames)
            if (name && std::strcmp(n.name, name) == 0)
                return &n;
        return nullptr;
    }

    static const Name* byAddress(const char* address)
    {
        Address k;
        if (!parse(address, k))
            return nullptr;
        for (const Name& n : kNames) {
            Address a;
            parse(n.address, a);
            if (compareAddresses(a, k) == 0)
                return &n;
        }
        return nullptr;
    }

    static int16_t give(int index, char* address, uint16_t addressLength, char* name, uint16_t nameLength)
    {
        if (!LdCopyToBuffer(address, addressLength, kNames[index].address))
            return 0;
        return LdCopyToBuffer(name, nameLength, kNames[index].name);
    }

    int16_t step(int& cursor, int to, bool nameOrder, char* address, uint16_t addressLength, char* name,
                 uint16_t nameLength)
    {
        if (to < 0 || to >= kNameCount)
            return LdSetError(LD_ERR_NAME_NOT_FOUND);
        cursor = to;
        return give(nameOrder ? kByName[to] : to, address, addressLength, name, nameLength);
    }

    bool apply(const std::string& key, const std::string& value)
    {
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        bool number = !value.empty() && end && *end == 0;
        if (key == "Station" && number && n >= 0 && n <= 31) {
            station_ = static_cast<int>(n);
            return true;
        }
        if (key == "Variant" && number && (n == 0 || n == 1)) {
            variant_ = static_cast<int>(n);
            return true;
        }
        LdSetError(LD_ERR_INVALID_PARAMETER);
        return false;
    }

    std::string transaction() const
    {
        return "Station=" + std::to_string(station_) + "\nVariant=" + std::to_string(variant_) + "\n";
    }

    int station_ = 1;
    int variant_ = 0;
    int ioCursor_ = 0;
    int nameCursor_ = 0;
};

} // namespace

const LdCatalogue g_ldCatalogue = {"PNF Test", "TESTLINK", kProtocols, 2, true, "_TestFlag_0"};

std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<TestDriver>(); }
