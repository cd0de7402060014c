/*
 * Holds the by-name class registry and the root of the run-time class chain. Registration objects
 * fill the registry as their files are initialised; FromName searches it, and CreateObject by name
 * builds on that. IsDerivedFrom needs no registry, as it follows the base pointers.
 */
#include "platform/base/Object.h"

#include "platform/base/Archive.h"

#include <map>
#include <string>

const CRuntimeClass CObject::rtc_CObject = {"CObject", int(sizeof(CObject)), CRuntimeClass::kNoSchema, nullptr,
                                            nullptr};

namespace {
std::map<std::string, const CRuntimeClass*, std::less<>>& registry()
{
    // Created on first use, since registrations in other files may run before this file's own
    // statics are set up.
    static std::map<std::string, const CRuntimeClass*, std::less<>> classes;
    return classes;
}
} // namespace

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls)
{
    // A second class of the same name replaces the first.
    registry()[cls->m_lpszClassName] = cls;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself; CObject's
    // null base ends it.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    auto& r = registry();
    auto it = r.find(std::string_view(className));
    return it == r.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    const CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

CObject::~CObject() { CArchive::ObjectDestroyed(this); }

const CRuntimeClass* CObject::GetRuntimeClass() const { return &rtc_CObject; }

void CObject::Serialize(CArchive&) {}
