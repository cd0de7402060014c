#pragma once
// The terminal's password protection: eight security levels, each with a
// password, a user name and a confirmation text; the log-in and log-out
// signals, the current-level and log-in-level registers, a time-out in
// minutes, the RUN->PROG password and the automatic log-in. One per
// project. Which settings the model has, their defaults and checks are
// its password encoder's answers, as for the setup objects.
//
// The passwords are stored in the project file and sent to the terminal as
// they are (the terminal compares them in the clear); the print-out shows
// a fixed mask in their place.

#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class TOPassword;

class DPassword : public DSetupObject {
    DECLARE_SERIAL(DPassword)
    DECLARE_FIELD_LEVEL(DPassword, DSetupObject)
public:
    static constexpr int KIND = kKindPassword;
    static constexpr int kLevels = 8;
    static constexpr int kMaxNameLength = 40;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;
    // What the print-out shows for a password, whatever its length.
    static constexpr const char* kPrintedMask = "********";

    struct IOLoginField : DSetupField<IOLoginField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOLogin"; }
    };
    struct IOLogoutField : DSetupField<IOLogoutField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOLogout"; }
    };
    struct PasswordField : DSetupTextField<PasswordField, DFPassword, KIND, kHooks | SETUP_LENGTH> {};
    struct NameField : DSetupField<NameField, DFName, KIND, kHooks> {
        int GetMaxLength() const override { return kMaxNameLength; }
    };
    // 0 to 99 minutes.
    struct TimeoutLimitField : DSetupField<TimeoutLimitField, DUnsigned, KIND, kHooks> {
        const char* GetKeyword() const override { return "TimeoutLimit"; }
        int GetMax() const override { return 99; }
    };
    struct ConfirmTextField : DSetupField<ConfirmTextField, DString, KIND, kHooks> {
        const char* GetKeyword() const override { return "ConfirmText"; }
    };
    struct IOCurrentLevelField : DSetupField<IOCurrentLevelField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOCurrentLevel"; }
    };
    struct PasswordRunProgField : DSetupTextField<PasswordRunProgField, DString, KIND, kHooks | SETUP_LENGTH> {
        const char* GetKeyword() const override { return "PasswordRunProg"; }
        int IsSecret() const override { return 1; }
    };
    struct IOLoginLevelField : DSetupField<IOLoginLevelField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOLoginLevel"; }
    };
    struct AutoLoginField : DSetupField<AutoLoginField, DBoolean, KIND> {
        const char* GetKeyword() const override { return "AutoLogin"; }
    };

    DPassword();

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DPassword; }
    // CopyFrom: the fields, then the size is computed again. IsEqual: the
    // user names never count as a difference.
    // Valid without a password encoder; otherwise the encoder's check.
    int Verify(void* context) override;
    // The password levels of the model; 0 without an encoder.
    int GetLevelCount() const;
    TOPassword* GetPasswordEncoder() const;

    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // A page of its own unless the compact print-out is chosen.
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    // "PrintPasswords".
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    IOLoginField m_IOLogin;
    IOLogoutField m_IOLogout;
    PasswordField m_Password[kLevels];
    NameField m_Name[kLevels];
    TimeoutLimitField m_TimeoutLimit;
    ConfirmTextField m_ConfirmText[kLevels];
    IOCurrentLevelField m_IOCurrentLevel;
    PasswordRunProgField m_PasswordRunProg;
    IOLoginLevelField m_IOLoginLevel;
    AutoLoginField m_AutoLogin;
};
