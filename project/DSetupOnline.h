#pragma once
// The online settings of the terminal setup: which parts of the terminal
// stay operable while it runs online (time channels, function keys,
// objects, LEDs). Which flags a model has, and their defaults, come from
// the model's online setup encoder.

#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupOnline : public DSetupObject {
    DECLARE_SERIAL(DSetupOnline)
    DECLARE_FIELD_LEVEL(DSetupOnline, DSetupObject)
public:
    static constexpr int KIND = kKindSetupOnline;

#define PNF_ONLINE_FIELD(name, key)                                                                                    \
    struct name : DSetupField<name, DBoolean, KIND> {                                                                  \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_ONLINE_FIELD(TimeChField, "OnlineTimeCh");
    PNF_ONLINE_FIELD(FKeysField, "OnlineFKeys");
    PNF_ONLINE_FIELD(ObjectsField, "OnlineObjects");
    PNF_ONLINE_FIELD(LEDsField, "OnlineLEDs");
#undef PNF_ONLINE_FIELD

    DSetupOnline() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupOnline; }
    // "ONLINE SETTINGS" and a YES/NO line per flag the model has.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    TimeChField m_OnlineTimeCh;
    FKeysField m_OnlineFKeys;
    ObjectsField m_OnlineObjects;
    LEDsField m_OnlineLEDs;
};
