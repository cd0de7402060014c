#include "encoders/TOPassword.h"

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
    return text.GetLength() > maximum ? 1015 : 0;
}

} // namespace

int TOPassword::GetSize(const DBase*) { return 72; }

int TOPassword::ValidatePassword(const DDataField& password) { return tooLong(password, GetMaxPasswordLength()); }

int TOPassword::ValidatePasswordRunProg(const DDataField& password)
{
    return HasPasswordRunProg() ? tooLong(password, GetMaxPasswordLength()) : 1001;
}

int TOPassword::ValidateConfirmText(const DDataField& text)
{
    return HasConfirmText() ? tooLong(text, GetMaxConfirmTextLength()) : 1001;
}

int TOPassword::ValidateIOCurrentLevel(const DIOValue& io) { return HasIOCurrentLevel() ? ValidateWordIO(io) : 1001; }

int TOPassword::ValidateTimeoutLimit(const DDataField& minutes)
{
    CString text;
    minutes.ToString(text);
    return text.c_str()[0] == '-' ? 1021 : 0;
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
    for (int i = 0; i < GetLevelCount() && i < DPassword::kLevels; ++i)
        if (first(ValidatePassword(s.m_Password[i]), s.m_Password[i]))
            return first.Code();
    if (HasConfirmText())
        for (int i = 0; i < DPassword::kLevels; ++i)
            if (first(ValidateConfirmText(s.m_ConfirmText[i]), s.m_ConfirmText[i]))
                return first.Code();
    if (HasIOCurrentLevel() && (first(ValidateIOCurrentLevel(s.m_IOCurrentLevel), s.m_IOCurrentLevel) ||
                                first(ValidatePasswordRunProg(s.m_PasswordRunProg), s.m_PasswordRunProg)))
        return first.Code();
    return 0;
}

int TOPassword::CheckField(const DDataField* candidate)
{
    if (!candidate)
        return 0;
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
    if (HasIOLoginLevel()) {
        parts.push_back(Part::RecordEnd);
        parts.push_back(Part::LogIn);
    }
    return parts;
}

int TOPassword::WriteFields(TransferMessage* message, DPassword& s)
{
    bool ok = true;
    auto io = [&](const DIOValue& value) { ok = ok && message->WriteString(IOAddressToText(value).c_str()); };
    auto text = [&](const DString& value) { ok = ok && message->WriteString(value.GetString().c_str()); };
    auto levels = [&](const DString* first, const DString* second) {
        for (int i = 0; i < DPassword::kLevels; ++i) {
            ok = ok && message->WriteUInt(uint32_t(i + 1));
            text(first[i]);
            if (second)
                text(second[i]);
        }
    };
    for (Part part : GetRecordParts()) {
        switch (part) {
        case Part::Signals:
            io(s.m_IOLogin);
            io(s.m_IOLogout);
            ok = ok && message->WriteUInt(uint32_t(s.m_TimeoutLimit.GetValue()));
            break;
        case Part::CurrentLevel:
            io(s.m_IOCurrentLevel);
            text(s.m_PasswordRunProg);
            break;
        case Part::Passwords:
            levels(s.m_Password, nullptr);
            break;
        case Part::PasswordsAndTexts:
            levels(s.m_Password, s.m_ConfirmText);
            break;
        case Part::Texts:
            levels(s.m_ConfirmText, nullptr);
            break;
        case Part::RecordEnd:
            ok = ok && message->WriteRecordEnd();
            break;
        case Part::LogIn:
            io(s.m_IOLoginLevel);
            ok = ok && message->WriteInt(s.m_AutoLogin.GetValue() ? 1 : 0);
            break;
        }
    }
    return ok ? 1 : 0;
}

int TOPassword::ReadFields(TransferMessage* message, DPassword& s)
{
    SetDefaults(&s);
    bool ok = true;
    CString value;
    // True when the next field arrived with a value; a missing field ends
    // the reading.
    auto field = [&] {
        if (!ok)
            return false;
        ok = message->ReadString(value);
        return ok && !message->LastFieldEmpty();
    };
    auto io = [&](DIOValue& target) {
        if (field())
            target.SetAddress(TextToIOAddress(value.c_str()).c_str());
    };
    auto text = [&](DString* target) {
        if (field() && target)
            target->SetText(value.c_str());
    };
    auto levels = [&](DString* first, DString* second) {
        for (int i = 0; ok && i < DPassword::kLevels; ++i) {
            if (!(ok = message->ReadString(value)))
                break;
            const int at = LevelIndex(value);
            if (at < 0)
                ++message->m_skippedRecords;
            text(at >= 0 ? &first[at] : nullptr);
            if (second)
                text(at >= 0 ? &second[at] : nullptr);
        }
    };
    for (Part part : GetRecordParts()) {
        switch (part) {
        case Part::Signals: {
            io(s.m_IOLogin);
            io(s.m_IOLogout);
            uint32_t minutes = 0;
            if (ok && (ok = message->ReadUInt(minutes)) && !message->LastFieldEmpty())
                s.m_TimeoutLimit.SetValue(int(minutes));
            break;
        }
        case Part::CurrentLevel:
            io(s.m_IOCurrentLevel);
            text(&s.m_PasswordRunProg);
            break;
        case Part::Passwords:
            levels(s.m_Password, nullptr);
            break;
        case Part::PasswordsAndTexts:
            levels(s.m_Password, s.m_ConfirmText);
            break;
        case Part::Texts:
            levels(s.m_ConfirmText, nullptr);
            break;
        case Part::RecordEnd:
            ok = ok && message->SkipToRecordEnd();
            break;
        case Part::LogIn: {
            io(s.m_IOLoginLevel);
            int32_t autoLogin = 0;
            if (ok && (ok = message->ReadInt(autoLogin)) && !message->LastFieldEmpty())
                s.m_AutoLogin.SetValue(autoLogin != 0 ? 1 : 0);
            break;
        }
        }
    }
    return ok ? 1 : 0;
}

int TOPassword::WriteObject(TransferMessage* message, DPassword& settings)
{
    if (!SendWholeRecord(message, kPasswordsState, kPasswordCommand, [&] { return WriteFields(message, settings); }))
        return 0;
    message->m_bytesSent += uint32_t(GetSize(&settings));
    return 1;
}

int TOPassword::ReadObject(TransferMessage* message, DPassword& settings)
{
    message->m_state = kPasswordsState;
    const int result = ReadFields(message, settings);
    message->m_bytesSent += uint32_t(GetSize(&settings));
    return result;
}

// ---- the later families ----

int TOPassword_K300::GetSize(const DBase*) { return 320; }

int TOPassword_K100::DigitsOnly(const DDataField& password, int lengthCheck)
{
    if (lengthCheck)
        return lengthCheck;
    CString text;
    password.ToString(text);
    for (const char* c = text.c_str(); *c; ++c)
        if (*c < '0' || *c > '9')
            return 1043;
    return 0;
}

int TOPassword_K100::ValidatePassword(const DDataField& password)
{
    return DigitsOnly(password, TOPassword_K200::ValidatePassword(password));
}

int TOPassword_K100::ValidatePasswordRunProg(const DDataField& password)
{
    return DigitsOnly(password, TOPassword_K200::ValidatePasswordRunProg(password));
}
