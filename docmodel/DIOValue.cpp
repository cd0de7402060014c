/*
 * Keeps a controller address as text, together with a symbol name and a controller slot, and
 * leaves the meaning of the text to the driver of that slot. Operations resolve the slot through
 * GetDriverSlot, then ask the driver to split, build, compare or move the address, and IONaming
 * for the name. SetAddress is the path that looks the name up after a change; ConvertAddress,
 * SetIndexRegister and SetDatatype write m_address directly and leave m_name alone. Driver,
 * terminal and project are the current ones at the time of the call, so the same field can answer
 * differently later.
 */
#include "docmodel/DIOValue.h"

#include "docmodel/DocDriver.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "strings/project.h"

#include <utility>

namespace {

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Takes a controller suffix off the text: the first "@" at position 1 or
// later with at least one character after it. Answers the slot it names
// (2, 8, any other character 1), or 0 when there is no suffix.
int TakeSuffix(CString& text)
{
    // "D10@2" becomes "D10" and answers 2, while "D10@" stays whole because nothing follows the
    // sign. One character after the sign is looked at and the rest is dropped with it.
    int at = text.Find('@', 1);
    if (at < 1 || at + 1 >= text.GetLength())
        return 0;
    char c = text[at + 1];
    text = text.Left(at);
    return c == '2' ? 2 : c == '8' ? 8 : 1;
}

} // namespace

DIOValue::DIOValue(const DIOValue& other)
    : DDataField(other), m_address(other.m_address), m_name(other.m_name), m_slot(other.m_slot)
{
}

DIOValue& DIOValue::operator=(const DIOValue& other)
{
    if (&other == this)
        return *this;
    m_address = other.m_address;
    m_name = other.m_name;
    // Takes the slot after GetDriverSlot has checked it, so a slot that has lost its driver
    // arrives as 1, while an unfixed 0 stays 0. The copy constructor takes the slot as it stands.
    m_slot = other.GetDriverSlot(1);
    return *this;
}

int DIOValue::IsEqual(const DDataField& other) const
{
    auto* o = dynamic_cast<const DIOValue*>(&other);
    // A field of another type is unequal. Otherwise Compare decides, so the name plays no part and
    // the driver may treat two spellings as one address.
    return o && Compare(*o) == 0 ? 1 : 0;
}

void DIOValue::CopyFrom(const DDataField& other)
{
    if (auto* o = dynamic_cast<const DIOValue*>(&other))
        *this = *o;
}

int DIOValue::GetDriverSlot(int raw) const
{
    DocProject* project = GetCurrentDocProject();
    // Slot 0 means that no controller is fixed. With raw set the caller sees that 0; otherwise the
    // project's current controller stands in, or 1 outside a project.
    if (m_slot == 0) {
        if (raw)
            return 0;
        return project ? project->GetCurrentController() : 1;
    }
    // Outside a project there is nothing to judge the slot against.
    if (m_slot != 1 && project && !GetCurrentDriver(m_slot))
        m_slot = 1;
    return m_slot;
}

DocDriver* DIOValue::GetSlotDriver() const { return GetCurrentDriver(GetDriverSlot(0)); }

void DIOValue::TakeControllerSuffix()
{
    // Without a suffix the slot is kept, so plain "D10" given to a field in slot 2 stays in slot
    // 2.
    if (int slot = TakeSuffix(m_address))
        m_slot = slot;
}

void DIOValue::SetAddress(const char* text)
{
    CString value = text ? text : "";
    // The stored address has no suffix, so "D10@2" over "D10" goes on and can change the slot,
    // while "D10" over "D10" returns here with slot and name untouched.
    if (value == m_address)
        return;
    m_address = value;
    TakeControllerSuffix();
    // While the project is receiving, the lookup is skipped and m_name keeps its earlier value.
    DocProject* project = GetCurrentDocProject();
    if (!(project && project->IsReceiving()))
        LookUpName();
}

void DIOValue::LookUpName()
{
    int slot = GetDriverSlot(0);
    IONaming* naming = GetCurrentIONaming(slot);
    DocDriver* driver = GetCurrentDriver(slot);
    // With no naming or no driver there is nothing to ask, and the old name is kept. A failed
    // split or an unknown part clears it instead.
    if (!naming || !driver)
        return;
    CString part;
    uint32_t datatype = 0;
    int16_t indexRegister = 0;
    if (!DriverSucceeded(driver->SplitIO(m_address, part, datatype, indexRegister))) {
        m_name.Empty();
        return;
    }
    CString name;
    m_name = naming->IOToName(part, name) ? name : CString();
}

CString& DIOValue::AssignText(CString& out, const char* text)
{
    // The text goes in through FromString and is read back, so out receives what the field made of
    // it and not the raw input.
    FromString(text);
    ToString(out);
    return out;
}

CString& DIOValue::FormatWithController(CString& out, int storage) const
{
    out.Empty();
    if (!m_address.IsEmpty()) {
        // An unfixed slot is resolved first, so the text carries the number of the controller
        // current at this moment.
        int slot = GetDriverSlot(0);
        if (storage)
            out = slot > 1 ? CString(CFormat("%s@%d", m_address.c_str(), slot)) : m_address;
        else if (slot == 8)
            out = CFormat("%s: %s", LoadResString(IDS_INTERNAL_VARIABLES).c_str(), m_address.c_str());
        else if (slot == 1 && !GetCurrentDriver(2))
            out = m_address;
        else
            out = CFormat("%s%d: %s", LoadResString(IDS_CONTROLLER).c_str(), slot, m_address.c_str());
    }
    return out;
}

void DIOValue::GetDescription(CString& text) const
{
    text.Empty();
    CString display;
    FormatWithController(display, 0);
    if (display.IsEmpty())
        return;
    text = " (" + LoadResString(IDS_IO_LABEL) + ": " + display;
    // The name is looked up afresh for the description, so this const method can change m_name.
    const_cast<DIOValue*>(this)->LookUpName();
    if (!m_name.IsEmpty())
        text += ", " + m_name;
    text += ")";
}

// ----- persistence

int DIOValue::WriteText(TextArchive& ar, int arrayIndex) const
{
    CString storage;
    FormatWithController(storage, 1);
    // The address is written before the name because reading it runs SetAddress, which may replace
    // m_name; the "_Name" line that follows then puts the stored name back.
    ar.WriteString(GetKeyword(), storage, arrayIndex);
    CString nameKey = CString(GetKeyword()) + "_Name";
    return ar.WriteString(nameKey, m_name, arrayIndex);
}

int DIOValue::ReadText(TextArchive& ar, int arrayIndex)
{
    if (IsMyLine(ar, arrayIndex)) {
        CString value;
        ar.ReadString(value);
        // An empty value leaves the field as it was, yet the line counts as consumed.
        if (!value.IsEmpty()) {
            // Stored text has a suffix only for slots above 1, so the slot is reset first;
            // otherwise a field that was in slot 2 would keep it when plain "D10" is read.
            m_slot = 1;
            SetAddress(value);
        }
        return 1;
    }
    const char* keyword = GetKeyword();
    if (ar.IsKey(keyword ? keyword : "", "_Name", arrayIndex)) {
        CString value;
        ar.ReadString(value);
        m_name = std::move(value);
        return 1;
    }
    return 0;
}

void DIOValue::ListReadKeys(std::vector<std::string>& keys) const
{
    DDataField::ListReadKeys(keys);
    // Must stay in step with the second key that ReadText accepts, including the empty text used
    // for a null keyword.
    keys.push_back(std::string(GetKeyword() ? GetKeyword() : "") + "_Name");
}

void DIOValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The raw slot is stored, 0 included, without the check in GetDriverSlot. Loading must
        // read address, name and slot in this order, and it looks up no name.
        ar << m_address << m_name << LONG(m_slot);
    } else {
        LONG slot = 0;
        ar >> m_address >> m_name >> slot;
        m_slot = int(slot);
    }
}

// ----- validation

int DIOValue::IsValidText(const char* text) const
{
    // The text is tried on a scratch field, so this field's address and name stay as they are. An
    // empty result is valid, which lets the user clear a field.
    DIOValue candidate;
    candidate.m_slot = GetDriverSlot(1);
    CString out;
    candidate.AssignText(out, text);
    if (candidate.IsEmpty())
        return 1;
    return IsValidAddressText(candidate);
}

int DIOValue::IsValidAddressText(const DIOValue& candidate) const
{
    if (candidate.IsEmpty())
        return 1;
    // A non-empty address cannot be valid without a driver to confirm it.
    DocDriver* driver = GetSlotDriver();
    return driver && DriverSucceeded(driver->ValidateIO(candidate.m_address)) ? 1 : 0;
}

bool DIOValue::IsAlwaysRefused(uint32_t datatype) const
{
    using namespace IODatatype;
    // IsDatatypeSupported consults this list last, after driver and terminal have both agreed.
    return datatype == Array16 || datatype == String || datatype == InvertedBit || datatype == Seconds16 ||
           datatype == Seconds32;
}

int DIOValue::IsDatatypeSupported(uint32_t datatype) const
{
    DocDriver* driver = GetSlotDriver();
    DocTerminal* terminal = GetCurrentDocTerminal();
    if (!driver || !terminal)
        return 0;
    int byDriver = DriverSucceeded(driver->IsDatatypeSupported(m_address, datatype)) ? 1 : 0;
    int byTerminal = terminal->IsDatatypeSupported(datatype) ? 1 : 0;
    if (!(byDriver & byTerminal))
        return 0;
    // Without driver download, datatype codes above 256 are refused as well; 256 itself still
    // passes.
    if (!terminal->SupportsDriverDownload() && datatype > 256)
        return 0;
    return IsAlwaysRefused(datatype) ? 0 : 1;
}

int DIOValueSystem::IsDatatypeSupported(uint32_t datatype) const
{
    if (!DIOValue::IsDatatypeSupported(datatype))
        return 0;
    // Narrows the base answer, so driver and terminal must have accepted the type before these two
    // are considered.
    return datatype == IODatatype::Signed16 || datatype == IODatatype::Bcd16 ? 1 : 0;
}

bool DIOValueAnaProp::IsAlwaysRefused(uint32_t datatype) const
{
    using namespace IODatatype;
    // Shorter than the base list: Array16 and String are left to the driver and the terminal.
    return datatype == InvertedBit || datatype == Seconds16 || datatype == Seconds32;
}

bool DIOValueNumTable::IsAlwaysRefused(uint32_t datatype) const
{
    using namespace IODatatype;
    // Covers the five types of the base list and nine more.
    switch (datatype) {
    case Signed32:
    case Preset32:
    case Unsigned32:
    case BcdFloat:
    case FloatExp:
    case DriverSpecific:
    case Bcd32:
    case Hex32:
    case FloatNoExp:
    case Array16:
    case String:
    case InvertedBit:
    case Seconds16:
    case Seconds32:
        return true;
    default:
        return false;
    }
}

int DIOValue::ConvertAddress()
{
    if (m_address.IsEmpty())
        return 1;
    DocDriver* conversion = GetConversionDocDriver();
    if (!conversion)
        return 0;
    // From here on an unfixed slot is fixed to the current controller, even if the conversion
    // fails below.
    m_slot = GetDriverSlot(0);
    CString conventional;
    // The conventional notation is the bridge: the conversion driver translates into it and the
    // slot's own driver translates out of it. The address is replaced after both have succeeded,
    // so a failure leaves it intact.
    if (!DriverSucceeded(conversion->IOToConvNotation(m_address, conventional)))
        return 0;
    DocDriver* driver = GetCurrentDriver(m_slot);
    CString address;
    if (!driver || !DriverSucceeded(driver->IOFromConvNotation(conventional, address)))
        return 0;
    m_address = address;
    return 1;
}

// ----- order and arithmetic

int DIOValue::Compare(const DIOValue& other) const
{
    // Resolved slots are compared before addresses, so an unfixed field and one fixed to the
    // current controller count as the same controller.
    int mine = GetDriverSlot(0);
    int theirs = other.GetDriverSlot(0);
    if (mine != theirs)
        return mine < theirs ? -1 : 1;
    // Two empty addresses are the same address.
    if (m_address.IsEmpty() && other.m_address.IsEmpty())
        return 0;
    DocDriver* driver = GetCurrentDriver(mine);
    if (driver) {
        int16_t order = 0;
        if (DriverSucceeded(driver->CmpIO(m_address, other.m_address, order)))
            return Sign(order);
    }
    // Reached when there is no driver or it cannot compare the two. An empty address counts as
    // accepted even without a driver.
    auto accepted = [](DocDriver* d, const CString& address) {
        return address.IsEmpty() || (d && DriverSucceeded(d->ValidateIO(address)));
    };
    if (accepted(driver, m_address))
        return -1;
    if (accepted(GetCurrentDriver(theirs), other.m_address))
        return 1;
    // With both addresses refused, text order without regard to case is what remains.
    return Sign(int16_t(m_address.CompareNoCase(other.m_address)));
}

int DIOValue::Distance(const DIOValue& other) const
{
    if (m_address.IsEmpty())
        return 0;
    DocDriver* driver = GetSlotDriver();
    if (!driver)
        return 0;
    // Starts at 1 so that a driver that succeeds without setting it is not taken to report
    // equality.
    int16_t order = 1;
    if (DriverSucceeded(driver->CmpIO(m_address, other.m_address, order)) && order == 0)
        return 0;
    int32_t count = -1;
    // The result has no sign: if this subtraction fails or gives a negative count such as -3, the
    // reverse one is tried. A 0 can mean equal, empty or not computable.
    if (!DriverSucceeded(driver->SubtractIO(m_address, other.m_address, count)) || count < 0) {
        count = -1;
        if (!DriverSucceeded(driver->SubtractIO(other.m_address, m_address, count)) || count < 0)
            return 0;
    }
    return int(count);
}

DIOValue& DIOValue::Increment(DIOValue& out)
{
    DocDriver* driver = GetSlotDriver();
    CString next;
    // Going through SetAddress lets the name follow the new address. When the step is not possible
    // the field stays put, and out still receives a copy.
    if (!m_address.IsEmpty() && driver && DriverSucceeded(driver->AddIO(m_address, 1, next)))
        SetAddress(next);
    out = *this;
    return out;
}

DIOValue DIOValue::operator++(int)
{
    // Copied before the step, so the caller gets the old address while this field moves on.
    DIOValue previous(*this);
    DIOValue ignored;
    Increment(ignored);
    return previous;
}

DIOValue& DIOValue::Offset(DIOValue& out, int count) const
{
    // Starts as a copy, so out holds the unmoved address when the driver cannot add count.
    out = *this;
    DocDriver* driver = GetSlotDriver();
    CString moved;
    if (!m_address.IsEmpty() && driver && DriverSucceeded(driver->AddIO(m_address, count, moved))) {
        CString text;
        out.AssignText(text, moved);
    }
    return out;
}

// ----- parts of an address

int DIOValue::SplitAddress(CString* part, int16_t* indexRegister, uint32_t* datatype, CString* name) const
{
    CString partTemp, nameTemp;
    int16_t indexTemp = 0;
    uint32_t typeTemp = 0;
    // A null argument is replaced by a local, so callers can ask for just the parts they need.
    CString& p = part ? *part : partTemp;
    CString& n = name ? *name : nameTemp;
    int16_t& i = indexRegister ? *indexRegister : indexTemp;
    uint32_t& t = datatype ? *datatype : typeTemp;
    n = m_name;
    DocDriver* driver = GetSlotDriver();
    // The driver fills locals first, so a failed split passes no half-filled results to the
    // caller.
    CString split;
    uint32_t splitType = 0;
    int16_t splitIndex = 0;
    if (driver && DriverSucceeded(driver->SplitIO(m_address, split, splitType, splitIndex))) {
        p = split;
        t = splitType;
        i = splitIndex;
        return 1;
    }
    // On failure the whole address serves as the part and the other results are cleared; the
    // answer 0 tells this from a real split.
    p = m_address;
    i = 0;
    t = 0;
    n.Empty();
    return 0;
}

int DIOValue::SetFromParts(const char* part, int16_t indexRegister, uint32_t datatype)
{
    DocDriver* driver = GetSlotDriver();
    CString built;
    // A failed build clears the address instead of keeping the old one.
    if (!driver || !DriverSucceeded(driver->BuildIO(part, datatype, indexRegister, built)))
        built.Empty();
    SetAddress(built);
    // SetAddress skips the lookup when the text is unchanged or the project is receiving, so the
    // name is settled again here.
    int slot = GetDriverSlot(0);
    IONaming* naming = GetCurrentIONaming(slot);
    driver = GetCurrentDriver(slot);
    CString newPart;
    uint32_t t = 0;
    int16_t i = 0;
    if (driver && naming && DriverSucceeded(driver->SplitIO(m_address, newPart, t, i))) {
        CString name;
        m_name = naming->IOToName(newPart, name) ? name : CString();
    }
    return 1;
}

int DIOValue::ParseInput(CString& text, int16_t& indexRegister, uint32_t& datatype, CString& name)
{
    if (int slot = TakeSuffix(text))
        m_slot = slot;
    int slot = GetDriverSlot(0);
    IONaming* naming = GetCurrentIONaming(slot);
    DocDriver* driver = GetCurrentDriver(slot);

    bool byName = false;
    CString address;
    // The input is tried as a symbol name before it is read as an address; on a match the address
    // takes its place in text.
    if (naming && !text.IsEmpty() && naming->NameToIO(text, address)) {
        name = text;
        text = address;
        byName = true;
    }
    CString part;
    uint32_t splitType = 0;
    int16_t splitIndex = 0;
    if (!driver || !DriverSucceeded(driver->SplitIO(text, part, splitType, splitIndex)))
        return 0;
    text = part;
    // A nonzero datatype or index register from the caller wins over the one in the text; 0 asks
    // for the split value.
    if (datatype == 0)
        datatype = splitType;
    if (indexRegister == 0)
        indexRegister = splitIndex;
    CString built;
    if (DriverSucceeded(driver->BuildIO(part, datatype, indexRegister, built)))
        m_address = built;
    if (!byName && naming) {
        CString known;
        // The caller's name is kept if it leads back to this same part; otherwise the name is
        // looked up from the part.
        if (name.IsEmpty() || !naming->NameToIO(name, known) || known.CompareNoCase(part) != 0) {
            CString found;
            m_name = naming->IOToName(part, found) ? found : CString();
            name = m_name;
        }
    }
    return 1;
}

int DIOValue::GetIndexRegister() const
{
    int16_t index = 0;
    return SplitAddress(nullptr, &index, nullptr, nullptr) ? index : 0;
}

uint32_t DIOValue::GetDatatype() const
{
    uint32_t type = 0;
    return SplitAddress(nullptr, nullptr, &type, nullptr) ? type : 0;
}

int DIOValue::SetIndexRegister(int16_t value)
{
    CString part;
    uint32_t type = 0;
    int16_t index = 0;
    DocDriver* driver = GetSlotDriver();
    if (!SplitAddress(&part, &index, &type, nullptr) || !driver)
        return 0;
    CString built;
    // The address is rebuilt from its parts with one of them exchanged. Failure answers 0, which
    // is also the answer for setting register 0.
    if (!DriverSucceeded(driver->BuildIO(part, type, value, built)))
        return 0;
    m_address = built;
    return value;
}

uint32_t DIOValue::SetDatatype(uint32_t value)
{
    CString part;
    uint32_t type = 0;
    int16_t index = 0;
    DocDriver* driver = GetSlotDriver();
    if (!SplitAddress(&part, &index, &type, nullptr) || !driver)
        return 0;
    CString built;
    // Same procedure as SetIndexRegister, this time keeping the register and exchanging the
    // datatype.
    if (!DriverSucceeded(driver->BuildIO(part, value, index, built)))
        return 0;
    m_address = built;
    return value;
}

bool DIOValue::HasWordDatatype() const
{
    uint32_t type = 0;
    if (!SplitAddress(nullptr, nullptr, &type, nullptr))
        return false;
    return type == IODatatype::Signed16 || type == IODatatype::Preset16 || type == IODatatype::Unsigned16;
}

bool DIOValue::IsDigital() const
{
    DocDriver* driver = GetSlotDriver();
    // Without a driver both this and IsAnalog answer false, so a false here does not imply analog.
    return driver && DriverSucceeded(driver->IsDigital(m_address));
}

bool DIOValue::IsAnalog() const
{
    DocDriver* driver = GetSlotDriver();
    return driver && DriverSucceeded(driver->IsAnalog(m_address));
}

int DIOValue::GetAddressBase() const
{
    DocDriver* driver = GetSlotDriver();
    // The driver of slot 1 stands in when the field's own slot has none; without either the base
    // is 0.
    if (!driver)
        driver = GetCurrentDriver(1);
    return driver ? driver->AddressBase(m_address) : 0;
}

int DIOValue::GetDatatypeString(uint32_t datatype, CString& shortText, CString& name, int16_t& value) const
{
    DocDriver* driver = GetSlotDriver();
    // Without a driver the answer is 0 and the output arguments are left untouched.
    return driver ? driver->GetDatatypeString(datatype, shortText, name, value) : 0;
}
