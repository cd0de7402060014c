#include "encoders/TOSetupOnline.h"

#include "docmodel/DIOValue.h"
#include "project/DSetupNoProt.h"
#include "project/DSetupOnline.h"

#include <cstring>

namespace {

bool setupOnlineIs(const DDataField* field, const char* key)
{
    return field && std::strcmp(field->GetKeyword(), key) == 0;
}

} // namespace

// ----- online options

int TOSetupOnline::IsFieldApplicable(const DDataField* field)
{
    if (setupOnlineIs(field, "OnlineLEDs"))
        return IsLEDsApplicable();
    if (setupOnlineIs(field, "OnlineObjects"))
        return IsObjectsApplicable();
    if (setupOnlineIs(field, "OnlineFKeys"))
        return IsFKeysApplicable();
    if (setupOnlineIs(field, "OnlineTimeCh"))
        return IsTimeChApplicable();
    return 1;
}

void TOSetupOnline::SetDefaults(DBase* object)
{
    if (auto* online = dynamic_cast<DSetupOnline*>(object)) {
        online->m_OnlineTimeCh.SetValue(1);
        online->m_OnlineFKeys.SetValue(0);
        online->m_OnlineObjects.SetValue(0);
        online->m_OnlineLEDs.SetValue(0);
    }
}

void TOSetupOnline_K710::SetDefaults(DBase* object)
{
    TOSetupOnline_K700::SetDefaults(object);
    if (auto* online = dynamic_cast<DSetupOnline*>(object))
        online->m_OnlineTimeCh.SetValue(0);
}

// ----- no-protocol mode

int TOSetupNoProt::IsFieldApplicable(const DDataField* field)
{
    if (setupOnlineIs(field, "NoProtOn"))
        return IsOnApplicable();
    if (setupOnlineIs(field, "NoProtCtrl"))
        return IsCtrlApplicable();
    return 1;
}

int TOSetupNoProt::CheckField(const DDataField* candidate)
{
    const auto* io = dynamic_cast<const DIOValue*>(candidate);
    if (!io)
        return 0;
    if (setupOnlineIs(candidate, "NoProtOn"))
        return CheckOn(*io);
    if (setupOnlineIs(candidate, "NoProtCtrl"))
        return CheckCtrl(*io);
    return 0;
}

int TOSetupNoProt::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* noProt = dynamic_cast<DSetupNoProt*>(object);
    if (!noProt)
        return 0;
    if (IsCtrlApplicable()) {
        const int code = CheckCtrl(noProt->m_NoProtCtrl);
        if (IsCheckError(code)) {
            offending = &noProt->m_NoProtCtrl;
            return code;
        }
    }
    if (IsOnApplicable()) {
        const int code = CheckOn(noProt->m_NoProtOn);
        if (IsCheckError(code)) {
            offending = &noProt->m_NoProtOn;
            return code;
        }
    }
    return 0;
}

void TOSetupNoProt::SetDefaults(DBase* object)
{
    if (auto* noProt = dynamic_cast<DSetupNoProt*>(object)) {
        CString ignored;
        noProt->m_NoProtCtrl.AssignText(ignored, "");
        noProt->m_NoProtOn.AssignText(ignored, "");
    }
}
