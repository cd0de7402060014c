#include "encoders/TOLogger.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DFTimeHMS.h"
#include "project/DLogger.h"
#include "screenobjects/DGrTrend.h"

void TOLogger::SetDefaults(DLogger* logger)
{
    if (!logger)
        return;
    logger->m_Name.SetText("");
    logger->m_SampleCount.SetValue(1000);
    logger->m_SampleInt.SetSeconds(30);
    for (DIOValue* io :
         {static_cast<DIOValue*>(&logger->m_SampleNowIO), static_cast<DIOValue*>(&logger->m_EraseIO),
          static_cast<DIOValue*>(&logger->m_EnableIO), static_cast<DIOValue*>(&logger->m_SampleFullIO)}) {
        io->SetAddress("");
        io->SetName("");
    }
    logger->m_StoreAll.SetValue(0);
    logger->m_SampleFullLimit.SetValue(0);
}

int TOLogger::Verify(DLogger* logger, const DDataField*& offending)
{
    offending = nullptr;
    if (!logger)
        return 0;
    int code = 0;
    auto failed = [&](int answer, const DDataField& field) {
        if (!IsCheckError(answer))
            return false;
        code = answer;
        offending = &field;
        return true;
    };
    if (failed(CheckName(*logger), logger->m_Name) ||
        failed(CheckSampleCount(logger->m_SampleCount), logger->m_SampleCount) ||
        failed(CheckInterval(logger->m_SampleInt), logger->m_SampleInt) ||
        failed(CheckControlIO(logger->m_SampleNowIO), logger->m_SampleNowIO) ||
        failed(CheckControlIO(logger->m_EraseIO), logger->m_EraseIO) ||
        failed(CheckControlIO(logger->m_EnableIO), logger->m_EnableIO) ||
        failed(CheckControlIO(logger->m_SampleFullIO), logger->m_SampleFullIO))
        return code;
    for (const DIOValue& channel : logger->m_IO)
        if (failed(CheckChannelIO(channel), channel))
            return code;
    return 0;
}

int TOLogger::CheckName(const DLogger& logger)
{
    const CString& name = logger.m_Name.GetString();
    if (name == "DATABUFF")
        return 1005;
    if (name.GetLength() > GetMaxNameLength())
        return 1015;
    if (!ValidateString(name, [](unsigned char c) { return c < 128 && IsNameChar(c) ? 1 : 0; }))
        return 1043;
    if (name.IsEmpty())
        return 1040;
    return DGrTrend::IsTrendNameUsed(&logger, &logger) ? 1058 : 0;
}

int TOLogger::CheckSampleCount(const DUnsigned& count)
{
    if (count.GetValue() == 0)
        return 1021;
    return count.GetValue() >= 65535 ? 1004 : 0;
}

int TOLogger::CheckInterval(DFTimeHMS& interval)
{
    if (int code = interval.Normalize())
        return code;
    return interval.GetSeconds() == 0 ? 1046 : 0;
}

int TOLogger::CheckControlIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOLogger::CheckChannelIO(const DIOValue& io) { return ValidateWordIO(io); }
