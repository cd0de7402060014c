#pragma once
// The I/O name provider: a component outside the program that reads the
// name files of controller programming tools and answers name look-ups and
// ordered walks over them. After SetProtocol (the controller protocol
// whose address syntax the file uses) and SetSource (the file), the find
// operations answer from the source's names and keep one current position
// per order. "found" is set to nonzero when the operation found an entry.

#include "platform/base/Component.h"
#include "platform/base/CString.h"

#include <cstdint>

inline const CLSID CLSID_ZPIONProvider = GuidFromString("{23A62353-B43F-11D2-BB06-006097650FEB}");
inline const IID IID_IZPIONProvider = GuidFromString("{23A62352-B43F-11D2-BB06-006097650FEB}");

class IZPIONProvider : public IUnknown {
public:
    virtual HRESULT GetSource(CStringW& source) = 0;
    virtual HRESULT SetSource(const CStringW& source) = 0;
    virtual HRESULT NameToIO(const CStringW& name, CStringW& address, int32_t& found) = 0;
    virtual HRESULT IOToName(const CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOToComment(const CStringW& address, CStringW& comment, int32_t& found) = 0;
    virtual HRESULT IOFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOFindFirst(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOFindNext(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOFindPrev(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOFindLast(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT IOFindCurr(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindFirst(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindNext(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindPrev(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindLast(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT NameFindCurr(CStringW& address, CStringW& name, int32_t& found) = 0;
    virtual HRESULT SetProtocol(const CStringW& protocol) = 0;

protected:
    ~IZPIONProvider() = default;
};
