#pragma once
// The field type of every reference from a document object to a signal or
// register of a controller. It holds the address as the user writes it in
// the controller's notation, the symbolic I/O name of the address, and the
// controller slot (0 follows the project's current controller; 1, 2, or 8
// for the terminal's internal variables). Every question about the address
// is put to the controller driver of its slot, every name question to the
// slot's I/O naming.

#include "docmodel/DDataField.h"

#include <cstdint>

class DocDriver;

// Datatype codes: one bit each, shared with every driver.
namespace IODatatype {
enum : uint32_t {
    Bit = 0x1,
    Signed16 = 0x2,
    Preset16 = 0x4,
    Unsigned16 = 0x8,
    Signed32 = 0x10,
    Preset32 = 0x20,
    Unsigned32 = 0x40,
    BcdFloat = 0x80,
    FloatExp = 0x100,
    DriverSpecific = 0x200,
    Bcd16 = 0x400,
    Bcd32 = 0x800,
    Hex16 = 0x1000,
    Hex32 = 0x2000,
    FloatNoExp = 0x4000,
    BcdSystem = 0x8000,
    Array16 = 0x10000,
    String = 0x20000,
    InvertedBit = 0x40000,
    Seconds16 = 0x80000,
    Seconds32 = 0x100000,
};
}

class DIOValue : public DDataField {
public:
    DIOValue() = default;
    DIOValue(const DIOValue& other);
    ~DIOValue() override = default;
    DIOValue& operator=(const DIOValue& other);

    // ----- field operations
    const char* GetKeyword() const override { return "IO"; }
    int IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    // The address without controller suffix.
    void ToString(CString& text) const override { text = m_address; }
    void FromString(const char* text) override { SetAddress(text); }
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsValidText(m_address); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;
    // The address's key and its name line's ("IO_Name").
    void ListReadKeys(std::vector<std::string>& keys) const override;
    int IsKind(int kind) const override { return kind == FieldKind::IOValue || DDataField::IsKind(kind); }

    // ----- operations of the I/O fields
    // " (I/O: <display form>, <name>)"; empty for an empty address.
    virtual void GetDescription(CString& text) const;
    // 1 when the candidate's address is empty or the driver of this field's
    // slot accepts it.
    virtual int IsValidAddressText(const DIOValue& candidate) const;
    virtual int IsDatatypeSupported(uint32_t datatype) const;
    // Rewrites the address from the conversion driver's notation into the
    // notation of the slot's driver.
    virtual int ConvertAddress();
    virtual int IsDisplayedValue() const { return 0; }
    virtual int ShowsDatatype() const { return 0; }

    const CString& GetAddress() const { return m_address; }
    // Takes a "@n" controller suffix into the slot and refreshes the name
    // (not while the project is received from a terminal).
    void SetAddress(const char* text);
    const CString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name ? name : ""; }
    using DDataField::GetText;
    void GetText(CString& text) const { ToString(text); }
    CString& AssignText(CString& out, const char* text);
    bool IsEmpty() const { return m_address.IsEmpty(); }

    // raw 0: the effective slot (a stored 0 follows the current controller);
    // raw 1: the stored slot. A slot other than 1 whose driver is gone
    // falls back to 1 for good.
    int GetDriverSlot(int raw = 0) const;
    void SetDriverSlot(int slot) { m_slot = slot; }

    // storage 1: "address@n" (the suffix only for slots above 1); 0: the
    // display form "Controller2: D100", "Internal variables: ...".
    CString& FormatWithController(CString& out, int storage) const;
    CString FormatWithController(int storage) const
    {
        CString t;
        FormatWithController(t, storage);
        return t;
    }

    // -1, 0, 1: slot first, then the driver's order; addresses the driver
    // cannot compare sort valid before invalid, then by text.
    int Compare(const DIOValue& other) const;
    bool operator==(const DIOValue& other) const { return Compare(other) == 0; }
    bool operator!=(const DIOValue& other) const { return Compare(other) != 0; }
    bool operator<(const DIOValue& other) const { return Compare(other) < 0; }
    bool operator<=(const DIOValue& other) const { return Compare(other) <= 0; }
    bool operator>(const DIOValue& other) const { return Compare(other) > 0; }
    bool operator>=(const DIOValue& other) const { return Compare(other) >= 0; }

    DIOValue& Increment(DIOValue& out);
    // Postfix: a set address moves on by one register through its driver
    // (it stays where the driver cannot advance it); answers the address as
    // it was.
    DIOValue operator++(int);
    DIOValue& Offset(DIOValue& out, int count) const;
    // Number of address units between the two, never negative.
    int Distance(const DIOValue& other) const;

    int SplitAddress(CString* part, int16_t* indexRegister, uint32_t* datatype, CString* name) const;
    int SetFromParts(const char* part, int16_t indexRegister, uint32_t datatype);
    // Interprets an entered text (an address or a known name).
    int ParseInput(CString& text, int16_t& indexRegister, uint32_t& datatype, CString& name);

    int GetIndexRegister() const;
    uint32_t GetDatatype() const;
    int SetIndexRegister(int16_t value);
    uint32_t SetDatatype(uint32_t value);
    bool HasWordDatatype() const;
    bool IsDigital() const;
    bool IsAnalog() const;
    int GetAddressBase() const;
    int GetDatatypeString(uint32_t datatype, CString& shortText, CString& name, int16_t& value) const;
    void LookUpName();

protected:
    // The codes refused whatever driver and terminal say.
    virtual bool IsAlwaysRefused(uint32_t datatype) const;
    // The driver of the effective slot; null when there is none.
    DocDriver* GetSlotDriver() const;

private:
    void TakeControllerSuffix();

    CString m_address;
    CString m_name;
    mutable int m_slot = 0;
};

// Only "Signed 16-bit" and "BCD 16-bit".
class DIOValueSystem : public DIOValue {
public:
    int IsDatatypeSupported(uint32_t datatype) const override;
};

class DIOValueAnaProp : public DIOValue {
protected:
    bool IsAlwaysRefused(uint32_t datatype) const override;
};

class DIOValueNumTable : public DIOValue {
protected:
    bool IsAlwaysRefused(uint32_t datatype) const override;
};

class DFIODisplay : public DIOValue {
public:
    const char* GetKeyword() const override { return "IODisplay"; }
    int IsKind(int kind) const override { return kind == FieldKind::IODisplay || DIOValue::IsKind(kind); }
};

class DFIOPrinter : public DIOValue {
public:
    const char* GetKeyword() const override { return "IOPrinter"; }
    int IsKind(int kind) const override { return kind == FieldKind::IOPrinter || DIOValue::IsKind(kind); }
};

class DFIOActive : public DIOValue {
public:
    const char* GetKeyword() const override { return "IOActive"; }
    int IsKind(int kind) const override { return kind == FieldKind::IOActive || DIOValue::IsKind(kind); }
};

class DFIOUnAck : public DIOValue {
public:
    const char* GetKeyword() const override { return "IOUnAck"; }
    int IsKind(int kind) const override { return kind == FieldKind::IOUnAck || DIOValue::IsKind(kind); }
};

// An address whose value the object shows; with Datatype, printed with its
// datatype as well.
template <class Base, bool Datatype = false>
class DisplayedAddress : public Base {
public:
    using Base::Base;
    int IsDisplayedValue() const override { return 1; }
    int ShowsDatatype() const override { return Datatype ? 1 : Base::ShowsDatatype(); }
};
