#pragma once
// Run-time classes: every class derived from CObject that declares itself
// with the macros below answers its run-time class (name, schema, base),
// can be tested with IsKindOf, and when it has a factory can be created by
// class name; the binary archive names classes this way.
//
//   class DThing : public CObject {
//       DECLARE_SERIAL(DThing)       // or DECLARE_DYNAMIC / DECLARE_DYNCREATE
//   public:
//       DThing();                    // creatable classes need a default constructor
//       void Serialize(CArchive& ar) override;
//   };
//   IMPLEMENT_SERIAL(DThing, CObject, 0)   // in one .cpp
//
// A creatable class is registered by name when the program loads the file
// that holds its IMPLEMENT_ line.

#include "platform/base/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    static constexpr unsigned kNoSchema = 0xFFFF; // not serialisable

    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new default-constructed object; null when the class has no factory.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    bool IsSerializable() const { return m_wSchema != kNoSchema && m_pfnCreateObject != nullptr; }

    // The registered class of that name, null when none.
    static const CRuntimeClass* FromName(const char* className);
    // A new object of the registered class of that name; null when unknown
    // or not creatable.
    static CObject* CreateObject(const char* className);
};

// Enters a class in the by-name registry; used by the IMPLEMENT_ macros.
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(const CRuntimeClass* cls);
};

#define RUNTIME_CLASS(cls) (&cls::rtc_##cls)

class CObject {
public:
    static const CRuntimeClass rtc_CObject;

    virtual ~CObject();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    // Classes that keep track of their owner answer whether another object
    // owns this one and frees it with itself. What a failed binary load
    // created and left without an owner is freed by the archive; of the
    // objects of other classes only the one whose read failed.
    virtual bool KeepsOwner() const { return false; }
    virtual bool HasOwner() const { return false; }

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != CRuntimeClass::kNoSchema; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(cls)                                                                                           \
public:                                                                                                                \
    static const CRuntimeClass rtc_##cls;                                                                              \
    const CRuntimeClass* GetRuntimeClass() const override { return &rtc_##cls; }                                       \
                                                                                                                       \
public:

#define DECLARE_DYNCREATE(cls)                                                                                         \
    DECLARE_DYNAMIC(cls)                                                                                               \
public:                                                                                                                \
    static CObject* CreateObject();                                                                                    \
                                                                                                                       \
public:

#define DECLARE_SERIAL(cls)                                                                                            \
    DECLARE_DYNCREATE(cls)                                                                                             \
public:                                                                                                                \
    friend CArchive& operator>>(CArchive& ar, cls*& object);                                                           \
                                                                                                                       \
public:

#define PNF_IMPLEMENT_RUNTIMECLASS(cls, base, schema, factory)                                                         \
    const CRuntimeClass cls::rtc_##cls = {#cls, int(sizeof(cls)), schema, factory, RUNTIME_CLASS(base)};               \
    static const CRuntimeClassRegistration pnfRegister_##cls(&cls::rtc_##cls);

#define IMPLEMENT_DYNAMIC(cls, base) PNF_IMPLEMENT_RUNTIMECLASS(cls, base, CRuntimeClass::kNoSchema, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                                                                 \
    CObject* cls::CreateObject() { return new cls; }                                                                   \
    PNF_IMPLEMENT_RUNTIMECLASS(cls, base, CRuntimeClass::kNoSchema, &cls::CreateObject)

#define IMPLEMENT_SERIAL(cls, base, schema)                                                                            \
    CObject* cls::CreateObject() { return new cls; }                                                                   \
    PNF_IMPLEMENT_RUNTIMECLASS(cls, base, schema, &cls::CreateObject)                                                  \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, cls*& object)                                                  \
    {                                                                                                                  \
        object = static_cast<cls*>(ar.ReadObject(RUNTIME_CLASS(cls)));                                                 \
        return ar;                                                                                                     \
    }
