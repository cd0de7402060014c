#include "encoders/TOPassword.h"

#include "project/DPassword.h"
#include "transfer/TransferMessage.h"

#include <cstring>

namespace {

// The transfer step shown while the passwords go out or come in.
constexpr int kPasswordsState = 17;
// The "PW" message.
constexpr int kPasswordCommand = 28;

bool isKey(const DDataField* field, const char* key) { return field && std::strcmp(field->GetKeyword(), key) == 0; }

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
    if (isKey(field, "ConfirmText"))
        return HasConfirmText();
    if (isKey(field, "IOCurrentLevel"))
        return HasIOCurrentLevel();
    if (isKey(field, "PasswordRunProg"))
        return HasPasswordRunProg();
    if (isKey(field, "IOLoginLevel"))
        return HasIOLoginLevel();
    if (isKey(field, "AutoLogin"))
        return HasAutoLogin();
    return 1;
}

void TOPassword::SetDefaults(DBase* object)
{
    auto* settings = dynamic_cast<DPassword*>(object);
    if (!settings)
        return;
    settings->m_IOLogin.SetAddress("");
    settings->m_IOLogout.SetAddress("");
    for (int i = 0; i < DPassword::kLevels; ++i) {
        settings->m_Password[i].SetText("");
        settings->m_Name[i].SetText("");
        settings->m_ConfirmText[i].SetText("");
    }
    settings->m_IOCurrentLevel.SetAddress("");
    settings->m_PasswordRunProg.SetText("");
    settings->m_TimeoutLimit.SetValue(0);
}

int TOPassword::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* s = dynamic_cast<DPassword*>(object);
    if (!s)
        return 0;
    FirstFinding first(offending);
    if (first(ValidateIOLogin(s->m_IOLogin), s->m_IOLogin) || first(ValidateIOLogout(s->m_IOLogout), s->m_IOLogout) ||
        first(ValidateTimeoutLimit(s->m_TimeoutLimit), s->m_TimeoutLimit))
        return first.Code();
    for (int i = 0; i < GetLevelCount() && i < DPassword::kLevels; ++i)
        if (first(ValidatePassword(s->m_Password[i]), s->m_Password[i]))
            return first.Code();
    if (HasConfirmText())
        for (int i = 0; i < DPassword::kLevels; ++i)
            if (first(ValidateConfirmText(s->m_ConfirmText[i]), s->m_ConfirmText[i]))
                return first.Code();
    if (HasIOCurrentLevel() && (first(ValidateIOCurrentLevel(s->m_IOCurrentLevel), s->m_IOCurrentLevel) ||
                                first(ValidatePasswordRunProg(s->m_PasswordRunProg), s->m_PasswordRunProg)))
        return first.Code();
    return 0;
}

int TOPassword::CheckField(const DDataField* candidate)
{
    if (!candidate)
        return 0;
    auto* io = dynamic_cast<const DIOValue*>(candidate);
    if (isKey(candidate, "IOLogin") && io)
        return ValidateIOLogin(*io);
    if (isKey(candidate, "IOLogout") && io)
        return ValidateIOLogout(*io);
    if (isKey(candidate, "IOCurrentLevel") && io)
        return ValidateIOCurrentLevel(*io);
    if (isKey(candidate, "IOLoginLevel") && io)
        return ValidateIO(*io);
    if (isKey(candidate, "Password"))
        return ValidatePassword(*candidate);
    if (isKey(candidate, "PasswordRunProg"))
        return ValidatePasswordRunProg(*candidate);
    if (isKey(candidate, "ConfirmText"))
        return ValidateConfirmText(*candidate);
    if (isKey(candidate, "TimeoutLimit"))
        return ValidateTimeoutLimit(*candidate);
    // A user name is any text within its own limit.
    return 0;
}

int TOPassword::GetMaxLength(const DDataField* field)
{
    if (isKey(field, "Password") || isKey(field, "PasswordRunProg"))
        return GetMaxPasswordLength();
    if (isKey(field, "ConfirmText"))
        return GetMaxConfirmTextLength();
    return 0;
}

int TOPassword::WriteFields(TransferMessage* message, DPassword& s)
{
    int result = message->WriteString(IOAddressToText(s.m_IOLogin).c_str()) &&
                 message->WriteString(IOAddressToText(s.m_IOLogout).c_str()) &&
                 message->WriteUInt(uint32_t(s.m_TimeoutLimit.GetValue()));
    for (int i = 0; result && i < DPassword::kLevels; ++i)
        result = message->WriteUInt(uint32_t(i + 1)) && message->WriteString(s.m_Password[i].GetString().c_str());
    return result ? 1 : 0;
}

int TOPassword::ReadFields(TransferMessage* message, DPassword& s)
{
    SetDefaults(&s);
    CString text;
    if (message->ReadString(text) && !message->LastFieldEmpty())
        s.m_IOLogin.SetAddress(TextToIOAddress(text.c_str()).c_str());
    if (message->ReadString(text) && !message->LastFieldEmpty())
        s.m_IOLogout.SetAddress(TextToIOAddress(text.c_str()).c_str());
    uint32_t value = 0;
    if (message->ReadUInt(value) && !message->LastFieldEmpty())
        s.m_TimeoutLimit.SetValue(int(value));
    for (int i = 0; i < DPassword::kLevels; ++i) {
        uint32_t level = 0;
        if (!message->ReadUInt(level) || !message->ReadString(text))
            return 0;
        // A level number outside 1 to 8 names no level of the settings.
        if (level >= 1 && level <= uint32_t(DPassword::kLevels) && !message->LastFieldEmpty())
            s.m_Password[level - 1].SetText(text.c_str());
    }
    return 1;
}

int TOPassword::Write(TransferMessage* message, DBase* object)
{
    auto* settings = dynamic_cast<DPassword*>(object);
    if (!message || !settings)
        return 0;
    message->m_state = kPasswordsState;
    message->BeginMessage(kPasswordCommand);
    // A record cut short would leave the terminal with levels it never got.
    if (!WriteFields(message, *settings)) {
        message->m_state = TS_ERROR;
        return 0;
    }
    message->BuildFrame();
    if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().GetCommand() != TC_ACK) {
        message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
        return 0;
    }
    message->m_bytesSent += uint32_t(GetSize(settings));
    return 1;
}

int TOPassword::Read(TransferMessage* message, DBase* object)
{
    auto* settings = dynamic_cast<DPassword*>(object);
    if (!message || !settings)
        return 0;
    message->m_state = kPasswordsState;
    const int result = ReadFields(message, *settings);
    message->m_bytesSent += uint32_t(GetSize(settings));
    return result;
}
