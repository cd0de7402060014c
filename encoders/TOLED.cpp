#include "encoders/TOLED.h"

#include "encoders/TOKkey.h"
#include "project/DLED.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

TOLED* GetCurrentLEDEncoder()
{
    Terminal* t = ::GetTerminal();
    if (!t)
        return nullptr;
    if (auto* own = dynamic_cast<TOLED*>(t->GetEncoder(TOLED::kKind)))
        return own;
    auto* panel = dynamic_cast<TOKkey*>(t->GetEncoder(TOKkey::kKind));
    return panel ? panel->GetLEDEncoder() : nullptr;
}

int TOLED::GetLEDCount()
{
    Terminal* t = GetTerminal();
    TLed* leds = t ? t->GetLeds() : nullptr;
    return leds ? leds->GetCount() : 0;
}

int TOLED::ValidateNo(int number)
{
    if (number < 1)
        return 1003;
    return number > GetLEDCount() ? 1004 : 0;
}

void TOLED::InitDefaults(DLED* led)
{
    led->m_No.SetValue(0);
    CString ignored;
    led->m_IO.AssignText(ignored, "");
}

int TOLED::Validate(DLED* led, DDataField*& out)
{
    out = nullptr;
    if (int code = ValidateAddress(led->m_IO); IsCheckError(code)) {
        out = &led->m_IO;
        return code;
    }
    if (int code = ValidateNo(led->GetNo()); IsCheckError(code)) {
        out = &led->m_No;
        return code;
    }
    return 0;
}
