// The binary forms of the basic field types.
#include "docmodel/DDataField.h"

#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"

#include <algorithm>
#include <vector>

void DUnsigned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(m_value);
    } else {
        WORD w;
        ar >> w;
        m_value = w;
    }
}

void DUnsignedLong::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_value);
    } else {
        DWORD d;
        ar >> d;
        m_value = d;
    }
}

void DInteger::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(m_value);
    } else {
        LONG v;
        ar >> v;
        // A value outside the field's range that no coordinate or extent
        // of any display reaches is damage (the edges of graphic objects
        // are sums of such fields): the archive is refused.
        if ((v < -32768 || v > 32767) && !IsInRange(int(v)))
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_value = v;
    }
}

void DDouble::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void DBoolean::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(m_value ? 1 : 0);
    } else {
        WORD w;
        ar >> w;
        m_value = w != 0 ? 1 : 0;
    }
}

void DString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void DWString::Serialize(CArchive& ar)
{
    // A 32-bit count, then the code units last first.
    if (ar.IsStoring()) {
        ar << DWORD(m_value.GetLength());
        for (int i = m_value.GetLength() - 1; i >= 0; --i)
            ar << WORD(m_value.GetAt(i));
    } else {
        DWORD count;
        ar >> count;
        // Read unit by unit: a damaged count ends at the end of the data
        // (an archive exception) instead of allocating what it claims.
        std::u16string units;
        for (DWORD i = 0; i < count; ++i) {
            WORD w;
            ar >> w;
            units.push_back(char16_t(w));
        }
        std::reverse(units.begin(), units.end());
        m_value = CStringW(std::move(units));
    }
}

void DEnumerated::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(GetValue());
    } else {
        WORD w;
        ar >> w;
        // Sign-extended, so that values from -32768 to 32767 come back.
        SetValue(short(w));
    }
}
