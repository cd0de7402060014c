/*
 * Converts a driver's settings between typed values and text, with one constant table row
 * describing each value. Store is the single way in for text, used by the pending pairs, the
 * transaction string and the configuration sheet; WrittenValue is the single way out. The record
 * and the table share their row index, so record_[i] belongs to table_[i]. Protocol and model rows
 * are the exception: their value is the driver's current selection, read and changed through the
 * index functions, and not the number in the record.
 */
#include "driverdlls/framework/LdParameterTable.h"

#include "driverdlls/framework/LdCatalogue.h"
#include "platform/base/CLocale.h"

#include <cctype>
#include <cstring>
#include <limits>

int64_t LdReadDecimal(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Held at the ends of the range: 19 digits always fit.
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Tested before the multiplication, so that value * 10 + 9 cannot overflow. The sign is
        // applied only at the end, so a negative number is built up as a positive one.
        if (value > (std::numeric_limits<int64_t>::max() - 9) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

LdTableDriver::LdTableDriver(const LdParameter* table, size_t count) : table_(table), count_(count), record_(count)
{
    // In a constructor this call reaches this class's version even when a derived class overrides
    // it.
    SetDefaultConfiguration();
}

// Fills the record only. The selected protocol and model are not touched, since ConfigNumber does
// not read the record for those rows.
int16_t LdTableDriver::SetDefaultConfiguration()
{
    for (size_t i = 0; i < count_; ++i) {
        Value& v = record_[i];
        v.number = table_[i].defaultNumber;
        v.real = table_[i].defaultReal;
        v.text = table_[i].defaultText ? table_[i].defaultText : "";
    }
    return 1;
}

int16_t LdTableDriver::GetNoOfConfigurationStrings() { return static_cast<int16_t>(count_); }

uint32_t LdTableDriver::ConfigNumber(size_t row) const
{
    switch (table_[row].type) {
    case LD_PARAM_PROTOCOL:
        return GetProtocolIndex();
    case LD_PARAM_MODEL:
        return GetModelIndex();
    default:
        return record_[row].number;
    }
}

const std::string& LdTableDriver::ConfigText(size_t row) const { return record_[row].text; }

double LdTableDriver::ConfigReal(size_t row) const { return record_[row].real; }

std::string LdTableDriver::WrittenValue(size_t row) const
{
    switch (table_[row].type) {
    case LD_PARAM_TEXT:
        return record_[row].text;
    case LD_PARAM_REAL:
        // "%g" writes six significant digits, which hides the rounding of the 32-bit store: 0.1 is
        // held as about 0.100000001 and still written as "0.1".
        return CFormat("%g", record_[row].real);
    default:
        return std::to_string(ConfigNumber(row));
    }
}

void LdTableDriver::Store(size_t row, const std::string& text)
{
    Value& v = record_[row];
    switch (table_[row].type) {
    case LD_PARAM_WORD:
        // The cast keeps the low 16 bits: "65537" is stored as 1 and "-1" as 65535. The byte case
        // below keeps 8 bits in the same way, so "300" becomes 44.
        v.number = static_cast<uint16_t>(LdReadDecimal(text.c_str()));
        break;
    case LD_PARAM_BYTE:
        v.number = static_cast<uint8_t>(LdReadDecimal(text.c_str()));
        break;
    case LD_PARAM_TEXT:
        // A text longer than its field is refused: the setting keeps its value.
        if (text.size() <= table_[row].maxLength)
            v.text = text;
        break;
    case LD_PARAM_REAL:
        v.real = static_cast<float>(CStrToD(text.c_str(), nullptr));
        break;
    case LD_PARAM_PROTOCOL: {
        // An index the catalogue does not have leaves the selection as it is.
        int64_t n = LdReadDecimal(text.c_str());
        // The range of n is checked before it indexes the catalogue. The current model index is
        // kept, so it must exist in the new protocol too: with model 4 selected, a protocol of 3
        // models is refused.
        if (n >= 0 && n < int64_t(g_ldCatalogue.protocolCount) &&
            GetModelIndex() < g_ldCatalogue.protocols[n].modelCount)
            SelectIndexes(static_cast<uint16_t>(n), GetModelIndex());
        break;
    }
    case LD_PARAM_MODEL: {
        int64_t n = LdReadDecimal(text.c_str());
        uint16_t protocol = GetProtocolIndex();
        // The model is checked against the protocol selected at this moment, so a protocol stored
        // earlier decides which models are accepted.
        if (protocol < g_ldCatalogue.protocolCount && n >= 0 &&
            n < int64_t(g_ldCatalogue.protocols[protocol].modelCount))
            SelectIndexes(protocol, static_cast<uint16_t>(n));
        break;
    }
    default:
        break;
    }
}

int16_t LdTableDriver::GetConfigurationString(uint16_t index, char* key, uint16_t keyLength, char* value,
                                              uint16_t valueLength)
{
    if (index >= count_)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    std::string k = table_[index].key;
    // Table keys carry their '='; callers get the bare key, "Timeout" for "Timeout=".
    if (!k.empty() && k.back() == '=')
        k.pop_back();
    if (!LdCopyToBuffer(key, keyLength, k))
        return 0;
    return LdCopyToBuffer(value, valueLength, WrittenValue(index));
}

int16_t LdTableDriver::EndConfigurationStrings()
{
    for (const auto& [key, value] : pendingConfig_) {
        std::string k = key + "=";
        // Pending keys come without the '=', which was added above to match the table. The
        // comparison is exact, including case, and a key found in no row is dropped.
        for (size_t i = 0; i < count_; ++i) {
            if (k == table_[i].key) {
                Store(i, value);
                break;
            }
        }
    }
    pendingConfig_.clear();
    return 1;
}

std::string LdTableDriver::TransactionString() const
{
    std::string s;
    for (size_t i = 0; i < count_; ++i) {
        s += table_[i].key; // the key with its '='
        s += WrittenValue(i);
        s += '\n';
    }
    return s;
}

int16_t LdTableDriver::GetConfigurationTransactionStringLen()
{
    // The terminator is not counted, so the buffer for the string itself needs one character more.
    return static_cast<int16_t>(TransactionString().size());
}

int16_t LdTableDriver::GetConfigurationTransactionString(char* buffer, uint16_t length)
{
    return LdCopyToBuffer(buffer, length, TransactionString());
}

int16_t LdTableDriver::SetConfigurationTransactionString(const char* text)
{
    // Resetting first gives each ordinary row missing from the text its default instead of its
    // previous value.
    SetDefaultConfiguration();
    std::string s = text ? text : "";
    for (size_t i = 0; i < count_; ++i) {
        size_t at = s.find(table_[i].key);
        if (at == std::string::npos)
            continue;
        size_t begin = at + std::strlen(table_[i].key);
        size_t end = s.find('\n', begin);
        // The value runs up to the line feed, or to the end of the text when the last line has
        // none. Store may still refuse it, and the default then remains.
        Store(i, s.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    }
    return 1;
}
