#pragma once
// Small document classes for the tests of the object base and the
// containers: a leaf object with a field level of its own (under the kind of
// alarms), the same under the key-box kind, an object function (event kind)
// and a list container (alarm container kind). A fixture installs their
// factories for those kinds and puts the previous ones back afterwards.

#include "docmodel/DBase.h"
#include "docmodel/DContainer.h"
#include "docmodel/DMapContainer.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TObject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

#include <gtest/gtest.h>

#include <map>

// A field that the current terminal may lack: asks the encoder of kind 6.
template <class Base>
struct TerminalField : Base {
    int IsSupportedByTerminal() const override
    {
        Terminal* t = GetTerminal();
        TObject* e = t ? t->GetEncoder(6) : nullptr;
        return e && e->IsFieldApplicable(this);
    }
};

class DThing : public DBase {
    DECLARE_SERIAL(DThing)
    DECLARE_FIELD_LEVEL(DThing, DBase)
public:
    struct NameField : DString {
        const char* GetKeyword() const override { return "Name"; }
    };
    struct CountField : DUnsigned {
        const char* GetKeyword() const override { return "Count"; }
        const char* GetOldKeyword() const override { return "Cnt"; }
    };
    struct ColorField : TerminalField<DUnsigned> {
        const char* GetKeyword() const override { return "Color"; }
        int IsKind(int kind) const override { return kind == FieldKind::Color || DUnsigned::IsKind(kind); }
    };
    struct OptField : TerminalField<DBoolean> {
        const char* GetKeyword() const override { return "Opt"; }
    };
    struct ArrField : DInteger {
        const char* GetKeyword() const override { return "Arr"; }
    };

    DThing()
    {
        m_Count.SetValue(7);
        m_Color.SetValue(3);
    }
    int GetTypeId() const override { return 6; }
    int RemoveUnsupported(int remove) override { return ResetUnsupportedFields(remove, this, &DThing::EnumFields); }

    NameField m_Name;
    CountField m_Count;
    ColorField m_Color;
    OptField m_Opt;
    ArrField m_Arr[2];
};

// The same fields under the key-box kind, which keeps fields that only the
// new terminal lacks.
class DKeyBoxThing : public DThing {
    DECLARE_SERIAL(DKeyBoxThing)
public:
    int GetTypeId() const override { return 49; }
};

// An object function for the dynamics.
class DEventThing : public DBase {
    DECLARE_SERIAL(DEventThing)
    DECLARE_FIELD_LEVEL(DEventThing, DBase)
public:
    struct ActionField : DString {
        const char* GetKeyword() const override { return "Action"; }
    };
    int GetTypeId() const override { return 136; }
    ActionField m_Action;
};

// A list of things.
class DThingList : public DContainer {
    DECLARE_SERIAL(DThingList)
public:
    int GetTypeId() const override { return 19; }
    int AcceptsType(int kind) const override { return kind == 6; }
    DBase* CreateSameType() const override { return new DThingList; }
};

// Things under their Count as key.
class DThingMap : public DMapContainer {
    DECLARE_SERIAL(DThingMap)
public:
    int GetTypeId() const override { return 106; }
    int AcceptsType(int kind) const override { return kind == 6; }
    int GetKey(const DBase* child) const override { return static_cast<const DThing*>(child)->m_Count.GetValue(); }
    DBase* CreateSameType() const override { return new DThingMap; }
};

class DocObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install(6, []() -> DBase* { return new DThing; });
        install(49, []() -> DBase* { return new DKeyBoxThing; });
        install(136, []() -> DBase* { return new DEventThing; });
        install(19, []() -> DBase* { return new DThingList; });
        install(106, []() -> DBase* { return new DThingMap; });
    }
    void TearDown() override
    {
        for (auto& [kind, factory] : saved)
            ReplaceObjectFactory(kind, factory);
    }
    void install(int kind, ObjectFactory f) { saved.emplace(kind, ReplaceObjectFactory(kind, f)); }

    std::map<int, ObjectFactory> saved;
};
