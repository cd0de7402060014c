/*
 * Gives setup encoders their neutral answers and the shared arithmetic of serial line settings. An
 * encoder that overrides nothing accepts any object and value and sets no defaults. The free
 * functions translate between the values the fields hold and the codes of the setup record, and
 * the port class wraps them in virtual methods so that a family can replace a single translation.
 * A candidate value is routed by field name to its check, while the defaults are written straight
 * into the fields found by name. No state is kept between calls.
 */
#include "encoders/TOSetupObject.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/FieldChecks.h"
#include "platform/base/CLocale.h"

#include <cstring>

// ----- TOSetupObject

void TOSetupObject::SetDefaults(DBase* /*object*/) {}

int TOSetupObject::Verify(DBase* /*object*/, DDataField*& offending)
{
    offending = nullptr;
    return 0;
}

int TOSetupObject::CheckField(const DDataField* /*candidate*/) { return 0; }

int TOSetupObject::GetMaxLength(const DDataField* /*field*/) { return 0; }

int CheckTextAmong(const DDataField& field, std::initializer_list<const char*> values)
{
    const CString text = field.GetText();
    for (const char* value : values)
        if (text == value)
            return 0;
    return kErrEntryNotValid;
}

bool IsKeywordIn(const char* keyword, const char* const* list)
{
    // A null keyword ends the loop before strcmp could see it, and the answer is false.
    for (; keyword && *list; ++list)
        if (std::strcmp(keyword, *list) == 0)
            return true;
    return false;
}

// ----- TOPortObject

namespace {

// Parity and port values share numbers: 2 is odd or RS232, 3 is even or RS422, and kNone serves
// both.
enum { kNone = 1, kOdd = 2, kEven = 3, kRS232 = 2, kRS422 = 3 };

template <class Field>
Field* setupObjectFieldOf(DBase* object, const char* key)
{
    // A missing field and a field of another class both give null, so callers test the result
    // before writing.
    return object ? dynamic_cast<Field*>(object->FindField(key)) : nullptr;
}

} // namespace

// Odd and even swap places between field and record: field value 2 (odd) travels as 2, but 3
// (even) travels as 1.
int ParityCode(int parity) { return parity == kOdd ? 2 : parity == kEven ? 1 : 0; }

int ParityFromCode(int code) { return code == 1 ? kEven : code == 2 ? kOdd : kNone; }

int PortCode(int port) { return port == kRS232 ? 1 : port == kRS422 ? 0 : 255; }

int PortFromCode(int code) { return code == 0 ? kRS422 : code == 1 ? kRS232 : kNone; }

// Station values: 1 none, 2 master, 3 to 9 slaves 1 to 7.
int StationCode(int station) { return station >= 2 && station <= 9 ? station - 1 : 0; }

// Undoes StationCode: station 4 travels as 3 and comes back as 4, while code 9 gives 1.
int StationFromCode(int code) { return code >= 1 && code <= 8 ? code + 1 : 1; }

int CheckBaudrateIn(BaudList list, unsigned long rate)
{
    // Only the upper three rates depend on the list. A new BaudList value would pass 38400 and
    // 57600 and fail 115200 until these cases name it.
    switch (rate) {
    case 600ul:
    case 1200ul:
    case 2400ul:
    case 4800ul:
    case 9600ul:
    case 19200ul:
        return 0;
    case 38400ul:
        return list == BaudList::B ? kErrEntryNotValid : 0;
    case 57600ul:
        return list == BaudList::A ? kErrEntryNotValid : 0;
    case 115200ul:
        return list == BaudList::D ? 0 : kErrEntryNotValid;
    default:
        return kErrEntryNotValid;
    }
}

int CheckBaudrateIn(BaudList list, const DUnsignedLong& rate) { return CheckBaudrateIn(list, rate.GetValue()); }

CString BaudRateText(unsigned long rate) { return rate > 115199ul ? CString("115") : CString(CFormat("%lu", rate)); }

// Only 115 is translated; 9600, for example, comes back unchanged.
unsigned long BaudRateFromNumber(unsigned long number) { return number == 115 ? 115200ul : number; }

int TOPortObject::CheckDataBits(const DUnsigned& dataBits)
{
    return dataBits.GetValue() == 7 || dataBits.GetValue() == 8 ? 0 : kErrEntryNotValid;
}

int TOPortObject::CheckStopBits(const DUnsigned& stopBits)
{
    return stopBits.GetValue() == 1 || stopBits.GetValue() == 2 ? 0 : kErrEntryNotValid;
}

int TOPortObject::CheckParity(const DEnumerated& parity)
{
    return parity.GetValue() >= kNone && parity.GetValue() <= kEven ? 0 : kErrEntryNotValid;
}

int TOPortObject::CheckBaudrate(const DUnsignedLong& /*baudrate*/) { return 0; }

int TOPortObject::CheckPort(const DEnumerated& port)
{
    return port.GetValue() >= kNone && port.GetValue() <= kRS422 ? 0 : kErrEntryNotValid;
}

void TOPortObject::SetCommDefaults(DBase* port)
{
    // Each field is optional, so a port object without "Port" still gets its other line defaults.
    if (auto* p = setupObjectFieldOf<DEnumerated>(port, "Port"))
        p->SetValue(kNone);
    if (auto* baudrate = setupObjectFieldOf<DUnsignedLong>(port, "Baudrate"))
        baudrate->SetValue(9600ul);
    if (auto* parity = setupObjectFieldOf<DEnumerated>(port, "Parity"))
        parity->SetValue(kNone);
    if (auto* stopBits = setupObjectFieldOf<DUnsigned>(port, "StopBits"))
        stopBits->SetValue(1);
    if (auto* dataBits = setupObjectFieldOf<DUnsigned>(port, "DataBits"))
        dataBits->SetValue(8);
}

int TOPortObject::StopBitsCode(const DUnsigned& stopBits) { return stopBits.GetValue() == 2 ? 1 : 0; }

// The leading :: is needed because the member hides the free function of the same name; without it
// the method would call itself.
int TOPortObject::ParityCode(int parity) { return ::ParityCode(parity); }

int TOPortObject::PortCode(int port) { return ::PortCode(port); }

int TOPortObject::StopBitsFromCode(int code, DUnsigned& stopBits)
{
    stopBits.SetValue(code == 1 ? 2 : 1);
    return stopBits.GetValue();
}

int TOPortObject::ParityFromCode(int code, DEnumerated& parity)
{
    parity.SetValue(::ParityFromCode(code));
    return parity.GetValue();
}

int TOPortObject::PortFromCode(int code, DEnumerated& port)
{
    port.SetValue(::PortFromCode(code));
    return 1;
}

int TOPortObject::CheckField(const DDataField* candidate)
{
    // These pointers name virtual methods, so a call through them reaches a model's override, such
    // as the rate check of WithBaudList.
    return FieldChecks(this, candidate)
        .For("DataBits", &TOPortObject::CheckDataBits)
        .For("StopBits", &TOPortObject::CheckStopBits)
        .For("Parity", &TOPortObject::CheckParity)
        .For("Baudrate", &TOPortObject::CheckBaudrate)
        .For("Port", &TOPortObject::CheckPort);
}
