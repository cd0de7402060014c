#pragma once
// Services the terminal runs on its serial lines: the data buffer, the
// modem and the transparent mode (the no-protocol mode has its own file).
// Each asks the current model's encoder of its kind which settings exist,
// their defaults and the values they take.

#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

// The data buffer (kind 76).
class DSetupDataBuffert : public DSetupObject {
    DECLARE_SERIAL(DSetupDataBuffert)
    DECLARE_FIELD_LEVEL(DSetupDataBuffert, DSetupObject)
public:
    static constexpr int KIND = kKindSetupDataBuffert;

    // The buffer's control block register (a word address; empty passes).
    struct IOControlField : DSetupField<IOControlField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "IOControl"; }
    };
    // At most half the terminal's memory (counted as at most 65535).
    struct SizeField : DSetupField<SizeField, DFSize, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    // No model has the read register: read from a file, never written.
    struct IOReadField : DSetupField<IOReadField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "IORead"; }
    };

    DSetupDataBuffert() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupDataBuffert; }
    // "DATABUFFER SETTING", the two registers and the size.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    IOControlField m_IOControl;
    SizeField m_Size;
    IOReadField m_IORead;
};

// The modem (kind 81).
class DSetupModem : public DSetupObject {
    DECLARE_DYNAMIC(DSetupModem)
    DECLARE_FIELD_LEVEL(DSetupModem, DSetupObject)
public:
    static constexpr int KIND = kKindSetupModem;
    static constexpr int PHONE_NUMBERS = 10;
    enum DialMode : int { Pulse = 1, Tone = 2 };

    // A text of at most 40 characters.
    struct Text40 : DString {
        int GetMaxLength() const override { return 40; }
    };
    class DialModeEnum : public DEnumFamily {
    public:
        DialModeEnum() : DEnumFamily(0) {}
        const char* GetKeyword() const override { return "DialMode"; }
        // 0 is a value the encoder judges.
        int GetExcludedValue() const override { return -1; }

    protected:
        const EnumArray& GetTable() const override;
    };

    // The control block register: a word address whose next register
    // exists too.
    struct ControlBlockRegField : DSetupField<ControlBlockRegField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "ControlBlockReg"; }
    };
    struct InitField : DSetupField<InitField, Text40, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "Init"; }
    };
    struct DialModeField : DSetupField<DialModeField, DialModeEnum, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct TimeOutField : DSetupField<TimeOutField, DUnsigned, KIND> {
        const char* GetKeyword() const override { return "TimeOut"; }
    };
    struct PhoneNoField : DSetupField<PhoneNoField, Text40, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "PhoneNo"; }
    };

    DSetupModem() { DSetupModem::Reset(); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupModem; }
    // Only the encoder's defaults: the base part stays.
    void Reset() override { ApplyTerminalDefaults(); }
    // CopyFrom computes the size again.
    // The generic field list under the display name.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    ControlBlockRegField m_ControlBlockReg;
    InitField m_Init;
    DialModeField m_DialMode;
    TimeOutField m_TimeOut;
    PhoneNoField m_PhoneNo[PHONE_NUMBERS];
};

// The transparent mode (kind 87): a programming tool's traffic passed on
// to a controller.
class DSetupTranspCfg : public DSetupObject {
    DECLARE_SERIAL(DSetupTranspCfg)
    DECLARE_FIELD_LEVEL(DSetupTranspCfg, DSetupObject)
public:
    static constexpr int KIND = kKindSetupTransparentCfg;
    enum Mode : int { Transparent = 1, Passthrough = 2 };
    enum Controller : int { Controller1 = 1, Controller2 = 2 };

    class ModeEnum : public DEnumFamily {
    public:
        ModeEnum() : DEnumFamily(Transparent) {}
        const char* GetKeyword() const override { return "Mode"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    class ControllerEnum : public DEnumFamily {
    public:
        ControllerEnum() : DEnumFamily(Controller1) {}
        const char* GetKeyword() const override { return "Controller"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    struct TimeOutType : DUnsigned {
        TimeOutType() : DUnsigned(5) {}
        const char* GetKeyword() const override { return "TimeOut"; }
        int GetMin() const override { return 1; }
    };

    struct ModeField : DSetupField<ModeField, ModeEnum, KIND> {};
    struct ControllerField : DSetupField<ControllerField, ControllerEnum, KIND> {};
    struct TimeOutField : DSetupField<TimeOutField, TimeOutType, KIND> {};

    DSetupTranspCfg() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupTranspCfg; }
    // The base part, a time-out of 5 s, then the model's defaults.
    void Reset() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    ModeField m_Mode;
    ControllerField m_Controller;
    TimeOutField m_TimeOut;
};

// The current project's data buffer settings; null without them.
DSetupDataBuffert* GetSetupDataBuffert();
