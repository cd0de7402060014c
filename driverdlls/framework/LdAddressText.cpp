/*
 * Builds and reads the parts of device address texts: index registers, type suffixes, numbers in a
 * given base and the SimplIO wrapping. One suffix table, indexed by type code, serves both writing
 * and searching, so the two directions stay in step. The readers take a start position, so a
 * driver can work through an address piece by piece.
 */
#include "driverdlls/framework/LdAddressText.h"

#include "driverdlls/framework/LdFramework.h"

#include <cctype>

namespace {

const char* const kSuffixes[21] = {
    "",   "+",  "L",  "L+", "R",  "PRE", "LP", "RB",    "RF", "SB", "LB",
    "SH", "LH", "RD", "RH", "AR", "ST",  "BI", "ALARM", "SM", "LM",
};

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    // 99 lies above base 36, the largest base these digits can serve, so the loop in LdReadNumber
    // stops at such a character.
    return 99;
}

} // namespace

const char* LdTypeSuffix(uint8_t code) { return code <= 20 ? kSuffixes[code] : ""; }

void LdAppendIndexAndType(std::string& text, uint8_t indexRegister, uint8_t typeCode, const char* separator)
{
    if (indexRegister >= 1 && indexRegister <= 8)
        text += "I" + std::to_string(indexRegister);
    if (typeCode != 0) {
        text += separator;
        text += LdTypeSuffix(typeCode);
    }
}

uint8_t LdFindTypeSuffix(const std::string& text, size_t from)
{
    if (from > text.size())
        return 0;
    // Going down matters because short suffixes sit inside longer ones: "L+" (3) must be tried
    // before "L" (2) and "+" (1). Code 0 is left out since its empty text would match everywhere.
    for (uint8_t code = 20; code >= 1; --code)
        if (text.find(kSuffixes[code], from) != std::string::npos)
            return code;
    return 0;
}

uint8_t LdFindIndexRegister(const std::string& text, size_t from)
{
    for (size_t i = text.find('I', from); i != std::string::npos; i = text.find('I', i + 1))
        if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '8')
            return static_cast<uint8_t>(text[i + 1] - '0');
    return 0;
}

int LdHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string LdUpper(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool LdReadNumber(const std::string& text, size_t& pos, int base, bool allowSign, int64_t& value)
{
    size_t p = pos;
    bool negative = false;
    if (allowSign && p < text.size() && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    size_t first = p;
    int64_t v = 0;
    constexpr int64_t kHeld = int64_t(1) << 33;
    for (; p < text.size() && digitValue(text[p]) < base; ++p) {
        v = v * base + digitValue(text[p]);
        // Capping after each digit keeps v * base far from 64-bit overflow, while the loop still
        // consumes all the digits.
        if (v > kHeld)
            v = kHeld;
    }
    // A lone sign is not a number; pos and value then stay as they were.
    if (p == first)
        return false;
    value = negative ? -v : v;
    pos = p;
    return true;
}

int16_t LdInvalidIO() { return LdSetErrorText(LD_ERR_VALIDATION, "Invalid I/O"); }

std::string LdToSimplIO(const char* address) { return std::string("SimplIO=") + (address ? address : "") + ";"; }

std::string LdFromSimplIO(const char* text)
{
    std::string s = text ? text : "";
    size_t at = s.find("SimplIO=");
    if (at == std::string::npos)
        return "";
    size_t begin = at + 8;
    size_t end = s.find(';', begin);
    return s.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
