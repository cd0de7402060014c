#include "encoders/TODDX.h"

#include "project/DDriverDataExchange.h"

void TODDX::SetDefaults(DDriverDataExchange* exchange)
{
    if (!exchange)
        return;
    exchange->m_ChannelNumber.SetValue(0);
    exchange->m_DigitalChannel.SetValue(0);
    for (DIOValue* io : {static_cast<DIOValue*>(&exchange->m_Trigg1_2), static_cast<DIOValue*>(&exchange->m_Trigg2_1),
                         static_cast<DIOValue*>(&exchange->m_Area1), static_cast<DIOValue*>(&exchange->m_Area2)}) {
        io->SetAddress("");
        io->SetName("");
    }
    exchange->m_Interval1_2.SetValue(0);
    exchange->m_Interval2_1.SetValue(0);
    exchange->m_Size.SetValue(1);
}

int TODDX::Verify(DDriverDataExchange* exchange, const DDataField*& offending)
{
    offending = nullptr;
    if (!exchange)
        return 0;
    const bool digital = exchange->m_DigitalChannel.GetValue() != 0;
    auto areaType = [&](const DIOValue& io) {
        return digital ? (IsDigitalIO(io) ? 0 : 1010) : (IsAnalogIO(io) ? 0 : 1012);
    };
    // Each step is asked only when the ones before it passed.
    int (TODDX::*const checks[])(const DIOValue&) = {&TODDX::CheckTrigger, &TODDX::CheckTrigger, &TODDX::CheckArea,
                                                     &TODDX::CheckArea};
    const DIOValue* fields[] = {&exchange->m_Trigg1_2, &exchange->m_Trigg2_1, &exchange->m_Area1, &exchange->m_Area2};
    for (int i = 0; i < 4; ++i)
        if (int code = (this->*checks[i])(*fields[i]); IsCheckError(code)) {
            offending = fields[i];
            return code;
        }
    for (const DIOValue* area : {fields[2], fields[3]})
        if (int code = areaType(*area)) {
            offending = area;
            return code;
        }
    return 0;
}

int TODDX::CheckTrigger(const DIOValue& io) { return ValidateBitIO(io); }

int TODDX::CheckArea(const DIOValue& io)
{
    if (int code = ValidateIO(io))
        return code;
    return io.IsEmpty() ? 1013 : 0;
}
