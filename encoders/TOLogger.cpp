/*
 * Checks a data logger, sends and reads its settings, and works out how much terminal memory it
 * takes. The values of SetDefaults serve three methods: a new logger starts with them, ReadFields
 * falls back on them for fields that arrive empty, and GetSize adds no setting bytes for a count
 * or interval still equal to them. Verify runs the single checks in a fixed order. WriteFields and
 * ReadFields must keep the same field order, since fields are told apart by position alone.
 */
#include "encoders/TOLogger.h"

#include "docmodel/CharacterChecks.h"
#include "docmodel/DFTimeHMS.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/SampleStorage.h"
#include "project/DLogger.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

void TOLogger::SetDefaults(DLogger* logger)
{
    if (!logger)
        return;
    logger->m_Name.SetText("");
    // GetSize tests for this 1000, and for the 30 seconds below as "00:00:30"; change them
    // together, or a new logger is charged for settings nobody changed.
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
    FirstFinding failed(offending);
    if (!logger)
        return 0;
    if (failed(CheckName(*logger), logger->m_Name) ||
        failed(CheckSampleCount(logger->m_SampleCount), logger->m_SampleCount) ||
        failed(CheckInterval(logger->m_SampleInt), logger->m_SampleInt) ||
        failed(CheckControlIO(logger->m_SampleNowIO), logger->m_SampleNowIO) ||
        failed(CheckControlIO(logger->m_EraseIO), logger->m_EraseIO) ||
        failed(CheckControlIO(logger->m_EnableIO), logger->m_EnableIO))
        return failed.Code();
    if (failed(CheckSampleFullLimit(logger->m_SampleFullLimit), logger->m_SampleFullLimit) ||
        failed(CheckControlIO(logger->m_SampleFullIO), logger->m_SampleFullIO))
        return failed.Code();
    for (const DIOValue& channel : logger->m_IO)
        if (failed(CheckChannelIO(channel), channel))
            return failed.Code();
    return 0;
}

int TOLogger::CheckName(const DLogger& logger)
{
    const CString& name = logger.m_Name.GetString();
    // "DATABUFF" has eight letters and would pass the length and character tests below, so it has
    // to be caught by name.
    if (name == "DATABUFF")
        return kErrEntryNotValid;
    if (name.GetLength() > GetMaxNameLength())
        return kErrStringTooLong;
    if (!ValidateString(name, [](unsigned char c) { return c < 128 && IsNameChar(c) ? 1 : 0; }))
        return kErrInvalidCharacter;
    if (name.IsEmpty())
        return kErrFieldBlank;
    // When GetStoredAs gives a logger, that one is passed as the stored object next to this one;
    // otherwise this logger serves as both.
    const DBase* stored = logger.GetStoredAs() ? static_cast<const DBase*>(logger.GetStoredAs()) : &logger;
    return DGrTrend::IsTrendNameUsed(stored, &logger) ? kErrNameNotUnique : 0;
}

int TOLogger::CheckSampleCount(const DUnsigned& count)
{
    if (count.GetValue() == 0)
        return kErrNotPositive;
    // The largest count that passes is 65534.
    return count.GetValue() >= 65535 ? kErrValueTooLarge : 0;
}

int TOLogger::CheckInterval(DFTimeHMS& interval)
{
    // Normalize may rewrite the field, which is why the interval is not const; the zero test has
    // to follow it, on the normalized time.
    if (int code = interval.Normalize())
        return code;
    return interval.GetSeconds() == 0 ? kErrInvalidTime : 0;
}

int TOLogger::CheckControlIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOLogger::CheckChannelIO(const DIOValue& io) { return ValidateWordIO(io); }

int TOLogger::CheckSampleFullLimit(const DUnsigned& limit)
{
    return limit.GetValue() >= 100000 ? kErrValueTooLarge : 0;
}

IMPLEMENT_RECORD_IO(TOLogger, DLogger, WriteFields, ReadFields)

int TOLogger::WriteFields(TransferMessage* m, DLogger* logger)
{
    auto io = [&](const DIOValue& value) { return m->WriteString(IOAddressToText(value).c_str()); };
    if (!(m->WriteString(logger->m_Name.GetString().c_str()) &&
          m->WriteUInt(uint32_t(logger->m_SampleCount.GetValue())) && m->WriteLong(logger->m_SampleInt.GetSeconds()) &&
          io(logger->m_SampleNowIO) && io(logger->m_EraseIO) && io(logger->m_EnableIO) &&
          m->WriteString(YesNoText(logger->m_StoreAll)) &&
          m->WriteUInt(uint32_t(logger->m_SampleFullLimit.GetValue())) && io(logger->m_SampleFullIO)))
        return 0;
    for (const DIOValue& channel : logger->m_IO)
        if (!io(channel))
            return 0;
    return 1;
}

int TOLogger::ReadFields(TransferMessage* m, DLogger* logger)
{
    // The name is read before the defaults are set, so a record without even a name leaves the
    // logger untouched.
    CString name;
    if (!m->ReadString(name))
        return 0;
    // Ask now: LastFieldEmpty speaks of the latest field read, and the next read would replace the
    // answer.
    const bool named = !m->LastFieldEmpty();
    SetDefaults(logger);
    if (named)
        logger->m_Name.SetText(name);
    KeepingReader read(m);
    int32_t number = 0;
    // A negative count is dropped and the default stays.
    if (read.Signed(number) && number >= 0)
        logger->m_SampleCount.SetValue(number);
    if (read.Signed(number) && number >= 0)
        logger->m_SampleInt.SetSeconds(number);
    CString ignored;
    auto io = [&](DIOValue& value) {
        CString text;
        if (read.Text(text))
            value.AssignText(ignored, TextToIOAddress(text.c_str()).c_str());
    };
    io(logger->m_SampleNowIO);
    io(logger->m_EraseIO);
    io(logger->m_EnableIO);
    CString text;
    if (read.Text(text))
        logger->m_StoreAll.SetValue(IsYesText(text.c_str()) ? 1 : 0);
    int limit = 0;
    if (read.Number(limit))
        logger->m_SampleFullLimit.SetValue(limit);
    io(logger->m_SampleFullIO);
    for (DIOValue& channel : logger->m_IO)
        io(channel);
    // Missing later fields do not fail the record; once the name has arrived the answer is 1.
    return 1;
}

int TOLogger::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int ioSize = t->GetIORefSize() + 1;
    int size = 1;
    const auto* logger = dynamic_cast<const DLogger*>(object);
    if (logger) {
        // Replaces the 1 instead of adding to it: with a name limit of 8 a named logger starts at
        // 11.
        if (!logger->m_Name.GetString().IsEmpty())
            size = GetMaxNameLength() + 3;
        if (logger->m_SampleInt.GetString() != "00:00:30")
            size += 5;
        if (logger->m_SampleCount.GetValue() != 1000)
            size += 3;
        for (const DIOValue* io :
             {static_cast<const DIOValue*>(&logger->m_SampleNowIO), static_cast<const DIOValue*>(&logger->m_EraseIO),
              static_cast<const DIOValue*>(&logger->m_EnableIO), static_cast<const DIOValue*>(&logger->m_SampleFullIO)})
            if (!io->IsEmpty())
                size += ioSize;
        if (logger->m_SampleFullLimit.GetValue() != 0)
            size += 3;
        for (const DIOValue& channel : logger->m_IO)
            if (!channel.IsEmpty())
                size += ioSize;
    }
    size += t->GetObjectOverheadB() + t->GetObjectOverheadA() + 1;
    if (logger) {
        // Rounds up to blocks of 200 and adds one: 1000 samples give 1199 / 200 = 5, plus 1, so 6
        // blocks; 1001 samples give 1200 / 200 = 6, plus 1, so 7.
        const int blocks = (int(logger->m_SampleCount.GetValue()) + 199) / 200 + 1;
        for (const DIOValue& channel : logger->m_IO)
            if (!channel.IsEmpty())
                size += SampleBlockBytes(t, channel.GetDatatype()) * blocks;
    }
    return size;
}
