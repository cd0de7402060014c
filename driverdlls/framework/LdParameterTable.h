#pragma once
// The table-driven configuration of a driver: a constant parameter table per
// driver class, a configuration record with one value per row, and the
// configuration operations built on it (single key/value pairs, the pending
// pair list and the transaction string of key=value lines).

#include "driverdlls/framework/LdDriver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Value types of a parameter row.
enum : uint8_t {
    LD_PARAM_WORD = 3,     // 16-bit integer, written as unsigned decimal
    LD_PARAM_BYTE = 5,     // 8-bit integer, written as unsigned decimal
    LD_PARAM_TEXT = 6,     // text of at most maxLength characters
    LD_PARAM_REAL = 7,     // 32-bit real, written as "%g"
    LD_PARAM_PROTOCOL = 8, // the selected protocol index
    LD_PARAM_MODEL = 9,    // the selected model index
};

struct LdParameter {
    uint8_t type;
    const char* key;         // with its trailing '=', for example "Timeout="
    uint32_t defaultNumber;  // default of a word or byte
    const char* defaultText; // default of a text (null: empty)
    double defaultReal;      // default of a real
    uint16_t maxLength;      // longest text a text row takes
};

// Reads a decimal number the way the configuration texts are read: leading
// blanks, an optional sign, digits; no digits read as 0; values beyond the
// 64-bit range are held at its ends.
int64_t LdReadDecimal(const char* text);

class LdTableDriver : public LdDriverImpl {
public:
    int16_t SetDefaultConfiguration() override;
    int16_t GetNoOfConfigurationStrings() override;
    int16_t GetConfigurationString(uint16_t index, char* key, uint16_t keyLength, char* value,
                                   uint16_t valueLength) override;
    int16_t EndConfigurationStrings() override;
    int16_t GetConfigurationTransactionStringLen() override;
    int16_t GetConfigurationTransactionString(char* buffer, uint16_t length) override;
    int16_t SetConfigurationTransactionString(const char* text) override;

    // The transaction string: one key=value line (ended by a line feed) per
    // row, in table order.
    std::string TransactionString() const;

    // The value of a row as the record holds it.
    uint32_t ConfigNumber(size_t row) const;
    const std::string& ConfigText(size_t row) const;
    double ConfigReal(size_t row) const;
    // The longest text a text row takes.
    size_t TextLimit(size_t row) const { return table_[row].maxLength; }
    // Stores a value text into a row by the row's type, as the configuration
    // strings do (the configuration sheet stores its pages this way).
    void StoreValue(size_t row, const std::string& text) { Store(row, text); }

protected:
    LdTableDriver(const LdParameter* table, size_t count);

private:
    struct Value {
        uint32_t number = 0;
        double real = 0;
        std::string text;
    };

    std::string WrittenValue(size_t row) const;
    // Stores a value text into a row by the row's type.
    void Store(size_t row, const std::string& text);

    const LdParameter* table_;
    size_t count_;
    std::vector<Value> record_;
};
