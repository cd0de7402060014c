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

// The record form of a model's passwords (A to E above) and whether the
// log-in part follows it: the row each model's class hands to the root,
// which answers the setting questions from it.
struct PasswordModel {
    enum class Form { A, B, C, D, E };
    Form form = Form::A;
    bool logIn = false;
};

class TOPassword : public RecordOf<DPassword, TOSetupOf<DPassword>> {
public:
    static constexpr int kKind = kKindPassword;
    using Form = PasswordModel::Form;
    explicit TOPassword(Terminal* t, const PasswordModel& m = {}) : RecordOf(t), m_model(m) {}

    int WriteObject(TransferMessage* message, DPassword& settings) override;
    int ReadObject(TransferMessage* message, DPassword& settings) override;
    // 72 bytes in the terminal's project memory; 320 in the later families.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "PW"; }

    // What the family has besides the levels, the signals and the time-out:
    // the log-in part, the RUN->PROG password and the current-level register
    // (forms C to E), the confirmation texts (all but form A).
    virtual int HasAutoLogin() const { return m_model.logIn ? 1 : 0; }
    virtual int HasIOLoginLevel() const { return m_model.logIn ? 1 : 0; }
    virtual int HasPasswordRunProg() const { return GetForm() >= Form::C ? 1 : 0; }
    virtual int HasIOCurrentLevel() const { return GetForm() >= Form::C ? 1 : 0; }
    virtual int HasConfirmText() const { return GetForm() != Form::A ? 1 : 0; }

    virtual int GetMaxPasswordLength() const { return 8; }
    virtual int GetMaxConfirmTextLength() const { return 20; }
    virtual int GetLevelCount() const { return 8; }

    // Each answers 0 or an error code; kErrAccepted where the family lacks the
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
    Form GetForm() const { return m_model.form; }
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

private:
    PasswordModel m_model;
};

// Form B: a confirmation text after each password.
class TOPassword_K300 : public TOPassword {
public:
    explicit TOPassword_K300(Terminal* t, const PasswordModel& m = {Form::B}) : TOPassword(t, m) {}
    int GetSize(const DBase* object) override;
};

// Form C: the current-level register and the RUN->PROG password behind the
// levels.
class TOPassword_K300_110 : public TOPassword_K300 {
public:
    explicit TOPassword_K300_110(Terminal* t, const PasswordModel& m = {Form::C}) : TOPassword_K300(t, m) {}
};

// Form C with the log-in part.
class TOPassword_K300_600 : public TOPassword_K300_110 {
public:
    explicit TOPassword_K300_600(Terminal* t, const PasswordModel& m = {Form::C, true}) : TOPassword_K300_110(t, m) {}
};

// Form D: passwords and confirmation texts in parts of their own.
class TOPassword_K700_200 : public TOPassword_K300 {
public:
    explicit TOPassword_K700_200(Terminal* t, const PasswordModel& m = {Form::D}) : TOPassword_K300(t, m) {}
};

// Form D with the log-in part.
class TOPassword_K700_600 : public TOPassword_K700_200 {
public:
    explicit TOPassword_K700_600(Terminal* t, const PasswordModel& m = {Form::D, true}) : TOPassword_K700_200(t, m) {}
};

// Form E: the current-level register and the RUN->PROG password before the
// levels.
class TOPassword_K200 : public TOPassword_K300 {
public:
    explicit TOPassword_K200(Terminal* t, const PasswordModel& m = {Form::E}) : TOPassword_K300(t, m) {}
};

// Form E with the log-in part.
class TOPassword_K200_600 : public TOPassword_K200 {
public:
    explicit TOPassword_K200_600(Terminal* t, const PasswordModel& m = {Form::E, true}) : TOPassword_K200(t, m) {}
};

// Form E on the keypad models: passwords of digits only.
class TOPassword_K100 : public TOPassword_K200 {
public:
    using TOPassword_K200::TOPassword_K200;
    int ValidatePassword(const DDataField& password) override;
    int ValidatePasswordRunProg(const DDataField& password) override;

private:
    // The length check's answer, else kErrInvalidCharacter for a character that is not a
    // digit.
    static int DigitsOnly(const DDataField& password, int lengthCheck);
};

// Form E with the log-in part, digits only.
class TOPassword_K100_600 : public TOPassword_K100 {
public:
    explicit TOPassword_K100_600(Terminal* t, const PasswordModel& m = {Form::E, true}) : TOPassword_K100(t, m) {}
};
