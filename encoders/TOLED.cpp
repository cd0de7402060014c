/*
 * Keeps an LED's number within the lamps of the current terminal and carries number and address
 * text to and from it. The upper bound is asked of the terminal on each check, so the same LED can
 * pass for one model and fail for another.
 */
#include "encoders/TOLED.h"

#include "docmodel/CachedCast.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOKkey.h"
#include "project/DLED.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOLED* GetCurrentLEDEncoder() { return CurrentOwnOrPanelEncoder(&TOKkey::GetLEDEncoder); }

int TOLED::GetLEDCount()
{
    // Without a terminal or an LED list the count is 0, and ValidateNo then rejects each number
    // from 1 up as too large.
    Terminal* t = GetTerminal();
    TLed* leds = t ? t->GetLeds() : nullptr;
    return leds ? leds->GetCount() : 0;
}

int TOLED::ValidateNo(int number)
{
    if (number < 1)
        return kErrValueTooSmall;
    return number > GetLEDCount() ? kErrValueTooLarge : 0;
}

void TOLED::InitDefaults(DLED* led)
{
    // 0 lies below ValidateNo's lower bound, so a fresh LED does not pass Validate until it gets a
    // number.
    led->m_No.SetValue(0);
    CString ignored;
    led->m_IO.AssignText(ignored, "");
}

int TOLED::Validate(DLED* led, DDataField*& out)
{
    FirstFinding failed(out);
    if (failed(ValidateAddress(led->m_IO), led->m_IO) || failed(ValidateNo(led->GetNo()), led->m_No))
        return failed.Code();
    return 0;
}

IMPLEMENT_RECORD_IO(TOLED, DLED, WriteRecord, ReadRecord)

int TOLED::GetSize(const DBase*)
{
    Terminal* t = GetTerminal();
    return t ? t->GetIORefSize() : 0;
}

int TOLED::WriteRecord(TransferMessage* message, DLED* led)
{
    return message->WriteUInt(uint32_t(led->GetNo())) && message->WriteString(IOAddressToText(led->m_IO).c_str()) ? 1
                                                                                                                  : 0;
}

int TOLED::ReadRecord(TransferMessage* message, DLED* led)
{
    uint32_t number = 0;
    if (!message->ReadUInt(number))
        return 0;
    led->m_No.SetValue(int(number));
    CString text;
    // The result is not tested: a record that holds just the number still counts as read.
    message->ReadString(text);
    CString ignored;
    led->m_IO.AssignText(ignored, TextToIOAddress(text.c_str()));
    return 1;
}
