#include "encoders/TOKkey.h"

#include "encoders/TOKey.h"
#include "encoders/TOLED.h"
#include "encoders/TOTxObject.h"
#include "terminals/EncoderFactory.h"

TOKkey* GetCurrentKkeyEncoder() { return GetCurrentEncoderOf<TOKkey>(TOKkey::kKind); }

TOKkey::~TOKkey()
{
    delete m_keyEncoder;
    delete m_ledEncoder;
}

TOKey* TOKkey::GetKeyEncoder()
{
    if (!m_keyEncoder)
        m_keyEncoder = CreateEncoderByClassName("TOKey_K900_600", GetTerminal());
    return dynamic_cast<TOKey*>(m_keyEncoder);
}

TOLED* TOKkey::GetLEDEncoder()
{
    if (!m_ledEncoder)
        m_ledEncoder = CreateEncoderByClassName("TOLED", GetTerminal());
    return dynamic_cast<TOLED*>(m_ledEncoder);
}
