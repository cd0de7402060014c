/*
 * Checks the password settings and carries them to and from the terminal. GetRecordParts turns the
 * model's form into a list of parts, and VisitRecord walks that list with a PasswordWriter or a
 * PasswordReader, so both directions share one field order. Both visitors keep an ok flag that,
 * once false, stops further fields from being moved. WriteObject and ReadObject add the transfer
 * step and a byte count taken from GetSize, and the family classes at the end bring their own
 * sizes and password checks.
 */
#include "encoders/TOPassword.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AcknowledgedRecord.h"
#include "encoders/EncoderOfClass.h"
#include "project/DPassword.h"
#include "transfer/TransferMessage.h"

#include <vector>

template class TOSetupOf<DPassword>;
template class RecordOf<DPassword, TOSetupOf<DPassword>>;

namespace {

// The transfer step shown while the passwords go out or come in.
constexpr int kPasswordsState = 17;
// The "PW" message.
constexpr int kPasswordCommand = 28;

// The index of a received level number, -1 for a number that names no level
// (empty, not a number, 0, above 8, or so long it would wrap).
int LevelIndex(const CString& number)
{
    const char* text = number.c_str();
    unsigned long value = 0;
    // At most four digits are taken, so value cannot wrap. "3" and "0003" give index 2; "00003"
    // leaves a digit behind and gives -1, as does "3x".
    int digits = 0;
    for (; *text >= '0' && *text <= '9' && digits < 4; ++text, ++digits)
        value = value * 10 + unsigned(*text - '0');
    if (*text || digits == 0 || value < 1 || value > unsigned(DPassword::kLevels))
        return -1;
    return int(value) - 1;
}

int tooLong(const DDataField& field, int maximum)
{
    CString text;
    field.ToString(text);
    return text.GetLength() > maximum ? kErrStringTooLong : 0;
}

} // namespace

int TOPassword::GetSize(const DBase*) { return 72; }

int TOPassword::ValidatePassword(const DDataField& password) { return tooLong(password, GetMaxPasswordLength()); }

int TOPassword::ValidatePasswordRunProg(const DDataField& password)
{
    // A model without this field gets kErrAccepted and the text is not looked at; the checks of
    // the confirm text and the current level answer the same way.
    return HasPasswordRunProg() ? tooLong(password, GetMaxPasswordLength()) : kErrAccepted;
}

int TOPassword::ValidateConfirmText(const DDataField& text)
{
    return HasConfirmText() ? tooLong(text, GetMaxConfirmTextLength()) : kErrAccepted;
}

int TOPassword::ValidateIOCurrentLevel(const DIOValue& io)
{
    return HasIOCurrentLevel() ? ValidateWordIO(io) : kErrAccepted;
}

int TOPassword::ValidateTimeoutLimit(const DDataField& minutes)
{
    CString text;
    minutes.ToString(text);
    // Only a leading minus sign is refused; "0" and an empty text pass, and there is no upper
    // limit here.
    return text.c_str()[0] == '-' ? kErrNotPositive : 0;
}

int TOPassword::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"ConfirmText", [this] { return HasConfirmText(); }},
                                  {"IOCurrentLevel", [this] { return HasIOCurrentLevel(); }},
                                  {"PasswordRunProg", [this] { return HasPasswordRunProg(); }},
                                  {"IOLoginLevel", [this] { return HasIOLoginLevel(); }},
                                  {"AutoLogin", [this] { return HasAutoLogin(); }}});
}

void TOPassword::SetObjectDefaults(DPassword& settings)
{
    settings.m_IOLogin.SetAddress("");
    settings.m_IOLogout.SetAddress("");
    // Runs over kLevels rather than GetLevelCount, as the record does: Levels sends an entry for
    // each of them whatever the model uses.
    for (int i = 0; i < DPassword::kLevels; ++i) {
        settings.m_Password[i].SetText("");
        settings.m_Name[i].SetText("");
        settings.m_ConfirmText[i].SetText("");
    }
    settings.m_IOCurrentLevel.SetAddress("");
    settings.m_PasswordRunProg.SetText("");
    settings.m_TimeoutLimit.SetValue(0);
}

int TOPassword::VerifyObject(DPassword& s, DDataField*& offending)
{
    FirstFinding first(offending);
    if (first(ValidateIOLogin(s.m_IOLogin), s.m_IOLogin) || first(ValidateIOLogout(s.m_IOLogout), s.m_IOLogout) ||
        first(ValidateTimeoutLimit(s.m_TimeoutLimit), s.m_TimeoutLimit))
        return first.Code();
    // The second bound keeps the index within kLevels entries should a model report more levels.
    for (int i = 0; i < GetLevelCount() && i < DPassword::kLevels; ++i)
        if (first(ValidatePassword(s.m_Password[i]), s.m_Password[i]))
            return first.Code();
    if (HasConfirmText())
        for (int i = 0; i < DPassword::kLevels; ++i)
            if (first(ValidateConfirmText(s.m_ConfirmText[i]), s.m_ConfirmText[i]))
                return first.Code();
    // The program password is checked under the same condition as the current level, matching
    // VisitRecord, where both travel in one part.
    if (HasIOCurrentLevel() && (first(ValidateIOCurrentLevel(s.m_IOCurrentLevel), s.m_IOCurrentLevel) ||
                                first(ValidatePasswordRunProg(s.m_PasswordRunProg), s.m_PasswordRunProg)))
        return first.Code();
    return 0;
}

int TOPassword::CheckField(const DDataField* candidate)
{
    if (!candidate)
        return 0;
    // Null for a field that is no DIOValue; the address rules below then do not match, and a field
    // that no rule matches passes with 0.
    auto* io = dynamic_cast<const DIOValue*>(candidate);
    if (IsFieldKeyword(candidate, "IOLogin") && io)
        return ValidateIOLogin(*io);
    if (IsFieldKeyword(candidate, "IOLogout") && io)
        return ValidateIOLogout(*io);
    if (IsFieldKeyword(candidate, "IOCurrentLevel") && io)
        return ValidateIOCurrentLevel(*io);
    if (IsFieldKeyword(candidate, "IOLoginLevel") && io)
        return ValidateIO(*io);
    if (IsFieldKeyword(candidate, "Password"))
        return ValidatePassword(*candidate);
    if (IsFieldKeyword(candidate, "PasswordRunProg"))
        return ValidatePasswordRunProg(*candidate);
    if (IsFieldKeyword(candidate, "ConfirmText"))
        return ValidateConfirmText(*candidate);
    if (IsFieldKeyword(candidate, "TimeoutLimit"))
        return ValidateTimeoutLimit(*candidate);
    // A user name is any text within its own limit.
    return 0;
}

int TOPassword::GetMaxLength(const DDataField* field)
{
    if (IsFieldKeyword(field, "Password") || IsFieldKeyword(field, "PasswordRunProg"))
        return GetMaxPasswordLength();
    if (IsFieldKeyword(field, "ConfirmText"))
        return GetMaxConfirmTextLength();
    return 0;
}

std::vector<TOPassword::Part> TOPassword::GetRecordParts() const
{
    // The order of the parts is the order of the fields, for sending and reading alike. RecordEnd
    // separates records, so form D yields three: signals with passwords, then the texts, then the
    // current level. Form E keeps one record, with the current level ahead of the passwords.
    std::vector<Part> parts;
    switch (GetForm()) {
    case Form::A:
        parts = {Part::Signals, Part::Passwords};
        break;
    case Form::B:
        parts = {Part::Signals, Part::PasswordsAndTexts};
        break;
    case Form::C:
        parts = {Part::Signals, Part::PasswordsAndTexts, Part::RecordEnd, Part::CurrentLevel};
        break;
    case Form::D:
        parts = {Part::Signals, Part::Passwords, Part::RecordEnd, Part::Texts, Part::RecordEnd, Part::CurrentLevel};
        break;
    case Form::E:
        parts = {Part::Signals, Part::CurrentLevel, Part::PasswordsAndTexts};
        break;
    }
    // Added after the form's own parts, in a record of its own: with form A the list becomes
    // Signals, Passwords, RecordEnd, LogIn.
    if (HasIOLoginLevel()) {
        parts.push_back(Part::RecordEnd);
        parts.push_back(Part::LogIn);
    }
    return parts;
}

namespace {

// Appends the fields; ok turns false at the first that does not fit.
struct PasswordWriter {
    TransferMessage* message;
    bool ok = true;

    void IO(const DIOValue& value) { ok = ok && message->WriteString(IOAddressToText(value).c_str()); }
    void Text(const DString* value) { ok = ok && message->WriteString(value->GetString().c_str()); }
    template <class Number>
    void Minutes(const Number& minutes)
    {
        ok = ok && message->WriteUInt(uint32_t(minutes.GetValue()));
    }
    void Levels(const DString* first, const DString* second)
    {
        // Sends each level's number before its text, 1 for index 0, because the reader places
        // texts by that number and not by position.
        for (int i = 0; i < DPassword::kLevels; ++i) {
            ok = ok && message->WriteUInt(uint32_t(i + 1));
            Text(&first[i]);
            if (second)
                Text(&second[i]);
        }
    }
    void End() { ok = ok && message->WriteRecordEnd(); }
    template <class Boolean>
    void Flag(const Boolean& flag)
    {
        ok = ok && message->WriteInt(flag.GetValue() ? 1 : 0);
    }
};

// Reads the fields; a field that arrived empty keeps its value, and a
// missing one ends the reading (ok turns false).
struct PasswordReader {
    TransferMessage* message;
    bool ok = true;
    CString value;

    // True when the next field arrived with a value.
    bool Field()
    {
        if (!ok)
            return false;
        ok = message->ReadString(value);
        return ok && !message->LastFieldEmpty();
    }
    void IO(DIOValue& target)
    {
        if (Field())
            target.SetAddress(TextToIOAddress(value.c_str()).c_str());
    }
    void Text(DString* target)
    {
        // Field() has to come first: with a null target the field must still be consumed, or what
        // follows would be read out of step.
        if (Field() && target)
            target->SetText(value.c_str());
    }
    template <class Number>
    void Minutes(Number& minutes)
    {
        uint32_t number = 0;
        // The inner assignment records a failed read in ok; an empty field leaves ok true and the
        // target as it was.
        if (ok && (ok = message->ReadUInt(number)) && !message->LastFieldEmpty())
            minutes.SetValue(int(number));
    }
    void Levels(DString* first, DString* second)
    {
        for (int i = 0; ok && i < DPassword::kLevels; ++i) {
            if (!(ok = message->ReadString(value)))
                break;
            // The received number picks the slot, so levels may come in any order, and a repeated
            // level overwrites with its later non-empty text. A number that names no level is
            // counted in m_skippedRecords, and its texts are read and thrown away.
            const int at = LevelIndex(value);
            if (at < 0)
                ++message->m_skippedRecords;
            Text(at >= 0 ? &first[at] : nullptr);
            if (second)
                Text(at >= 0 ? &second[at] : nullptr);
        }
    }
    void End() { ok = ok && message->SkipToRecordEnd(); }
    template <class Boolean>
    void Flag(Boolean& flag)
    {
        int32_t number = 0;
        if (ok && (ok = message->ReadInt(number)) && !message->LastFieldEmpty())
            flag.SetValue(number != 0 ? 1 : 0);
    }
};

} // namespace

// Fields is PasswordWriter or PasswordReader; a new part needs a case here, and a new kind of
// field needs a method of the same name in both.
template <class Fields>
void TOPassword::VisitRecord(DPassword& s, Fields& f)
{
    for (Part part : GetRecordParts()) {
        switch (part) {
        case Part::Signals:
            f.IO(s.m_IOLogin);
            f.IO(s.m_IOLogout);
            f.Minutes(s.m_TimeoutLimit);
            break;
        case Part::CurrentLevel:
            f.IO(s.m_IOCurrentLevel);
            f.Text(&s.m_PasswordRunProg);
            break;
        case Part::Passwords:
            f.Levels(s.m_Password, nullptr);
            break;
        case Part::PasswordsAndTexts:
            f.Levels(s.m_Password, s.m_ConfirmText);
            break;
        case Part::Texts:
            f.Levels(s.m_ConfirmText, nullptr);
            break;
        case Part::RecordEnd:
            f.End();
            break;
        case Part::LogIn:
            f.IO(s.m_IOLoginLevel);
            f.Flag(s.m_AutoLogin);
            break;
        }
    }
}

int TOPassword::WriteFields(TransferMessage* message, DPassword& s)
{
    PasswordWriter writer{message, true};
    VisitRecord(s, writer);
    return writer.ok ? 1 : 0;
}

int TOPassword::ReadFields(TransferMessage* message, DPassword& s)
{
    // Defaults go in first, since the reader leaves the target alone when a field arrives empty. A
    // record that breaks off returns 0 with the fields read so far already stored.
    SetDefaults(&s);
    PasswordReader reader{message, true, {}};
    VisitRecord(s, reader);
    return reader.ok ? 1 : 0;
}

int TOPassword::WriteObject(TransferMessage* message, DPassword& settings)
{
    const auto fields = [&] { return WriteFields(message, settings); };
    return SendCountedRecord(message, kPasswordsState, kPasswordCommand, fields, GetSize(&settings));
}

int TOPassword::ReadObject(TransferMessage* message, DPassword& settings)
{
    message->m_state = kPasswordsState;
    const int result = ReadFields(message, settings);
    // Advances by the size GetSize gives, not by the bytes received, and does so even when
    // ReadFields returned 0.
    message->m_bytesSent += uint32_t(GetSize(&settings));
    return result;
}

// ---- the later families ----

int TOPassword_K300::GetSize(const DBase*) { return 320; }

int TOPassword_K100::DigitsOnly(const DDataField& password, int lengthCheck)
{
    // A nonzero code from the check before is returned as it is, so the digit test runs just on
    // text that passed; an empty password has no character to fail and passes.
    if (lengthCheck)
        return lengthCheck;
    CString text;
    password.ToString(text);
    for (const char* c = text.c_str(); *c; ++c)
        if (*c < '0' || *c > '9')
            return kErrInvalidCharacter;
    return 0;
}

int TOPassword_K100::ValidatePassword(const DDataField& password)
{
    // The qualified call runs the K200 check without virtual dispatch; an unqualified one would
    // come back here and recurse.
    return DigitsOnly(password, TOPassword_K200::ValidatePassword(password));
}

int TOPassword_K100::ValidatePasswordRunProg(const DDataField& password)
{
    return DigitsOnly(password, TOPassword_K200::ValidatePasswordRunProg(password));
}
