#pragma once
// The password encoders: which of the password settings a model has, their
// checks and defaults, and the "PW" record. This base serves the models
// with eight levels of passwords, log-in and log-out signals and a time-out;
// later families add the confirmation texts, the current-level register,
// the RUN->PROG password and the log-in part.

#include "docmodel/ObjectKinds.h"
#include "encoders/TOSetupObject.h"

class DPassword;

class TOPassword : public TOSetupObject {
public:
    static constexpr int kKind = kKindPassword;
    using TOSetupObject::TOSetupObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 72 bytes in the terminal's project memory.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "PW"; }

    // What the family has besides the levels, the signals and the time-out.
    virtual int HasAutoLogin() const { return 0; }
    virtual int HasIOLoginLevel() const { return 0; }
    virtual int HasPasswordRunProg() const { return 0; }
    virtual int HasIOCurrentLevel() const { return 0; }
    virtual int HasConfirmText() const { return 0; }

    virtual int GetMaxPasswordLength() const { return 8; }
    virtual int GetMaxConfirmTextLength() const { return 20; }
    virtual int GetLevelCount() const { return 8; }

    // Each answers 0 or an error code; 1001 where the family lacks the
    // setting.
    virtual int ValidatePassword(const DDataField& password);
    virtual int ValidatePasswordRunProg(const DDataField& password);
    virtual int ValidateConfirmText(const DDataField& text);
    virtual int ValidateIOCurrentLevel(const DIOValue& io);
    virtual int ValidateTimeoutLimit(const DDataField& minutes);
    virtual int ValidateIOLogin(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIOLogout(const DIOValue& io) { return ValidateBitIO(io); }

    // The setup-object hooks, by the field's keyword.
    int IsFieldApplicable(const DDataField* field) override;
    void SetDefaults(DBase* object) override;
    int Verify(DBase* object, DDataField*& offending) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField* field) override;

protected:
    // The record without its message frame; 0 when a field did not fit.
    virtual int WriteFields(TransferMessage* message, DPassword& settings);
    virtual int ReadFields(TransferMessage* message, DPassword& settings);
};
