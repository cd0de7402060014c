/*
 * Answers for two settings classes, the online options and the no-protocol mode, which fields a
 * model has, what their defaults are and whether their values hold. Applicability is looked up by
 * field name and ends in small virtual queries, so a model changes an answer by overriding one
 * query. The whole-object check of the no-protocol mode asks the same queries first and skips a
 * field the model lacks.
 */
#include "encoders/TOSetupOnline.h"

#include "docmodel/DIOValue.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "project/DSetupNoProt.h"
#include "project/DSetupOnline.h"

// Verify and SetDefaults of the template are defined in EncoderOfClass.h and instantiated here, so
// a further settings class needs its own line.
template class TOSetupOf<DSetupOnline>;
template class TOSetupOf<DSetupNoProt>;

// ----- online options

int TOSetupOnline::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"OnlineLEDs", [this] { return IsLEDsApplicable(); }},
                                  {"OnlineObjects", [this] { return IsObjectsApplicable(); }},
                                  {"OnlineFKeys", [this] { return IsFKeysApplicable(); }},
                                  {"OnlineTimeCh", [this] { return IsTimeChApplicable(); }}});
}

void TOSetupOnline::SetObjectDefaults(DSetupOnline& online)
{
    online.m_OnlineTimeCh.SetValue(1);
    online.m_OnlineFKeys.SetValue(0);
    online.m_OnlineObjects.SetValue(0);
    online.m_OnlineLEDs.SetValue(0);
}

void TOSetupOnline_K710::SetObjectDefaults(DSetupOnline& online)
{
    // The inherited defaults must be set first; called afterwards, they could overwrite the 0
    // below.
    TOSetupOnline_K700::SetObjectDefaults(online);
    online.m_OnlineTimeCh.SetValue(0);
}

// ----- no-protocol mode

int TOSetupNoProt::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"NoProtOn", [this] { return IsOnApplicable(); }},
                                  {"NoProtCtrl", [this] { return IsCtrlApplicable(); }}});
}

int TOSetupNoProt::CheckField(const DDataField* candidate)
{
    return FieldChecks(this, candidate)
        .For("NoProtOn", &TOSetupNoProt::CheckOn)
        .For("NoProtCtrl", &TOSetupNoProt::CheckCtrl);
}

int TOSetupNoProt::VerifyObject(DSetupNoProt& noProt, DDataField*& offending)
{
    // The control field is checked first, so when both fields fail, it is the one reported. The
    // field pointer is set only together with an error code.
    if (IsCtrlApplicable()) {
        const int code = CheckCtrl(noProt.m_NoProtCtrl);
        if (IsCheckError(code)) {
            offending = &noProt.m_NoProtCtrl;
            return code;
        }
    }
    if (IsOnApplicable()) {
        const int code = CheckOn(noProt.m_NoProtOn);
        if (IsCheckError(code)) {
            offending = &noProt.m_NoProtOn;
            return code;
        }
    }
    return 0;
}

void TOSetupNoProt::SetObjectDefaults(DSetupNoProt& noProt)
{
    CString ignored;
    noProt.m_NoProtCtrl.AssignText(ignored, "");
    noProt.m_NoProtOn.AssignText(ignored, "");
}
