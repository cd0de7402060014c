#pragma once
// The password encoders: which of the password settings a model has, their
// checks and defaults, and the "PW" record. This base serves the models
// with eight levels of passwords, log-in and log-out signals and a time-out;
// later families add the confirmation texts, the current-level register,
// the RUN->PROG password and the log-in part.
//
// The record comes in five forms (the fields are separated, "I/O" is the
// address text, a level i is its number followed by its values):
//   A  IOLogin, IOLogout, TimeoutLimit, levels 1-8 with their password
//   B  as A, each password followed by its confirmation text
//   C  form B, a record end, IOCurrentLevel, PasswordRunProg
//   D  IOLogin, IOLogout, TimeoutLimit, levels with their password, a record
//      end, levels with their confirmation text, a record end,
//      IOCurrentLevel, PasswordRunProg
//   E  IOLogin, IOLogout, TimeoutLimit, IOCurrentLevel, PasswordRunProg,
//      levels with password and confirmation text
// The families with a log-in level add a record end, IOLoginLevel and
// AutoLogin (0 or 1).

#include "docmodel/ObjectKinds.h"
#include "encoders/TOSetupObject.h"

#include <vector>

class DPassword;

class TOPassword : public RecordOf<DPassword, TOSetupOf<DPassword>> {
public:
    static constexpr int kKind = kKindPassword;
    using RecordOf::RecordOf;

    int WriteObject(TransferMessage* message, DPassword& settings) override;
    int ReadObject(TransferMessage* message, DPassword& settings) override;
    // 72 bytes in the terminal's project memory; 320 in the later families.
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
    void SetObjectDefaults(DPassword& settings) override;
    int VerifyObject(DPassword& s, DDataField*& offending) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField* field) override;

protected:
    enum class Form { A, B, C, D, E };
    virtual Form GetForm() const { return Form::A; }
    // The record's parts in their order: the form, then the log-in part
    // where the family has it. Writer and reader both follow it.
    enum class Part { Signals, CurrentLevel, Passwords, PasswordsAndTexts, Texts, RecordEnd, LogIn };
    std::vector<Part> GetRecordParts() const;
    // Hands the record's fields, part by part in order, to a writer or a
    // reader.
    template <class Fields>
    void VisitRecord(DPassword& settings, Fields& fields);

    // The record without its message frame; 0 when a field did not fit.
    virtual int WriteFields(TransferMessage* message, DPassword& settings);
    // 0 when the record ends before its form does. A level number outside
    // 1 to 8 names no level: its values are skipped and counted.
    virtual int ReadFields(TransferMessage* message, DPassword& settings);
};

// Form B: a confirmation text after each password.
class TOPassword_K300 : public TOPassword {
public:
    using TOPassword::TOPassword;
    int GetSize(const DBase* object) override;
    int HasConfirmText() const override { return 1; }

protected:
    Form GetForm() const override { return Form::B; }
};

// Form C: the current-level register and the RUN->PROG password behind the
// levels.
class TOPassword_K300_110 : public TOPassword_K300 {
public:
    using TOPassword_K300::TOPassword_K300;
    int HasPasswordRunProg() const override { return 1; }
    int HasIOCurrentLevel() const override { return 1; }

protected:
    Form GetForm() const override { return Form::C; }
};

// Form C with the log-in part.
class TOPassword_K300_600 : public TOPassword_K300_110 {
public:
    using TOPassword_K300_110::TOPassword_K300_110;
    int HasAutoLogin() const override { return 1; }
    int HasIOLoginLevel() const override { return 1; }
};

// Form D: passwords and confirmation texts in parts of their own.
class TOPassword_K700_200 : public TOPassword_K300 {
public:
    using TOPassword_K300::TOPassword_K300;
    int HasPasswordRunProg() const override { return 1; }
    int HasIOCurrentLevel() const override { return 1; }

protected:
    Form GetForm() const override { return Form::D; }
};

// Form D with the log-in part.
class TOPassword_K700_600 : public TOPassword_K700_200 {
public:
    using TOPassword_K700_200::TOPassword_K700_200;
    int HasAutoLogin() const override { return 1; }
    int HasIOLoginLevel() const override { return 1; }
};

// Form E: the current-level register and the RUN->PROG password before the
// levels.
class TOPassword_K200 : public TOPassword_K300 {
public:
    using TOPassword_K300::TOPassword_K300;
    int HasPasswordRunProg() const override { return 1; }
    int HasIOCurrentLevel() const override { return 1; }

protected:
    Form GetForm() const override { return Form::E; }
};

// Form E with the log-in part.
class TOPassword_K200_600 : public TOPassword_K200 {
public:
    using TOPassword_K200::TOPassword_K200;
    int HasAutoLogin() const override { return 1; }
    int HasIOLoginLevel() const override { return 1; }
};

// Form E on the keypad models: passwords of digits only.
class TOPassword_K100 : public TOPassword_K200 {
public:
    using TOPassword_K200::TOPassword_K200;
    int ValidatePassword(const DDataField& password) override;
    int ValidatePasswordRunProg(const DDataField& password) override;

private:
    // The length check's answer, else 1043 for a character that is not a
    // digit.
    static int DigitsOnly(const DDataField& password, int lengthCheck);
};

// Form E with the log-in part, digits only.
class TOPassword_K100_600 : public TOPassword_K100 {
public:
    using TOPassword_K100::TOPassword_K100;
    int HasAutoLogin() const override { return 1; }
    int HasIOLoginLevel() const override { return 1; }
};
