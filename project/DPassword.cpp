/*
 * Keeps, compares and prints the password settings of a project. EnumFields turns a running index
 * into a field, and writing, reading, serializing, copying and comparing all walk that one list,
 * each joined to the base class's own part. The password encoder, when there is one, tells how
 * many levels exist; without one Verify normally accepts the object. The print-out picks its
 * fields by hand instead of walking the list, so that a mask can stand in for the secrets.
 */
#include "project/DPassword.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOPassword.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "strings/passwords.h"

#include <memory>

IMPLEMENT_SERIAL(DPassword, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DPassword, kKindPassword);

DPassword::DPassword() { ApplyDefaultsOfKind(KIND); }

// With eight levels the indexes run 0 and 1 for the signals, 2 to 9 for the passwords, 10 to 17
// for the names, 18 for the time-out, 19 to 26 for the confirmation texts and 27 to 30 for the
// tail. Index 12 is thus m_Name[2]. A negative index or one from 31 on answers 0, which ends a
// walk. A field put in between shifts every offset after it.
int DPassword::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DPassword*>(object);
    // IOLogin, IOLogout, Password[8], Name[8], TimeoutLimit, ConfirmText[8],
    // IOCurrentLevel, PasswordRunProg, IOLoginLevel, AutoLogin.
    auto element = [&](DDataField* field, int i) {
        // The reference is cleared first so that nothing of the previous field stays in it; -1 as
        // the array index marks a field that is not an array element.
        ref.Reset();
        ref.field = field;
        ref.arrayIndex = i;
        return 1;
    };
    if (index < 0)
        return 0;
    if (index < 2)
        return element(index == 0 ? static_cast<DDataField*>(&o->m_IOLogin) : &o->m_IOLogout, -1);
    if (index < 2 + kLevels)
        return element(&o->m_Password[index - 2], index - 2);
    if (index < 2 + 2 * kLevels)
        return element(&o->m_Name[index - 2 - kLevels], index - 2 - kLevels);
    if (index == 2 + 2 * kLevels)
        return element(&o->m_TimeoutLimit, -1);
    if (index < 3 + 3 * kLevels)
        return element(&o->m_ConfirmText[index - 3 - 2 * kLevels], index - 3 - 2 * kLevels);
    DDataField* tail[] = {&o->m_IOCurrentLevel, &o->m_PasswordRunProg, &o->m_IOLoginLevel, &o->m_AutoLogin};
    const int t = index - (3 + 3 * kLevels);
    return t < 4 ? element(tail[t], -1) : 0;
}

// Null both when there is no setup encoder and when the one found is of another type, so callers
// must test the result.
TOPassword* DPassword::GetPasswordEncoder() const { return dynamic_cast<TOPassword*>(GetSetupEncoder()); }

int DPassword::GetLevelCount() const
{
    TOPassword* passwordEncoder = GetPasswordEncoder();
    return passwordEncoder ? passwordEncoder->GetLevelCount() : 0;
}

int DPassword::WriteFields(TextArchive& ar)
{
    return DSetupObject::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DPassword::EnumFields);
}

int DPassword::ReadField(TextArchive& ar)
{
    // Own fields are tried first; the base class sees the entry only when none of them took it.
    return DBase::ReadFieldWith(ar, this, &DPassword::EnumFields) || DSetupObject::ReadField(ar);
}

void DPassword::Serialize(CArchive& ar)
{
    DSetupObject::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DPassword::EnumFields);
}

void DPassword::CopyFrom(const DBase* source)
{
    DSetupObject::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DPassword::EnumFields);
    ComputeSize();
}

// Names are neutralised by comparing a temporary copy of this object, with the other's names put
// in, so neither original is changed. An object of another type is left to the base class alone.
int DPassword::IsEqual(const DBase* other)
{
    auto* o = dynamic_cast<const DPassword*>(other);
    if (!o)
        return DSetupObject::IsEqual(other);
    // A copy that carries the other's user names.
    DPassword mine;
    mine.CopyFrom(this);
    for (int i = 0; i < kLevels; ++i)
        mine.m_Name[i].CopyFrom(o->m_Name[i]);
    int result = DSetupObject::IsEqual(other);
    // After a base difference the fields are still compared when differences are being reported,
    // so that theirs can be reported too. The trailing "&& result" keeps the earlier failure from
    // being lost.
    if (result || IsVerifyDiffReportOn())
        result = DBase::CompareFieldsWith(&mine, other, &DPassword::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DPassword::Verify(void* context)
{
    // The pending offender is cleared because this early success bypasses the base check. A kind
    // that counts as unjudged does not take this way out and goes to the base check even without
    // an encoder.
    if (!GetPasswordEncoder() && !IsSetupKindUnjudged(KIND)) {
        m_offending = nullptr;
        return 1;
    }
    return DSetupObject::Verify(context);
}

int DPassword::NeedsNewPage(CPrintFormatter*, const DocPrintOptions* options)
{
    // Missing options count as not compact, so the answer is then 1; IsSelectedForPrint treats
    // missing options the other way and answers 0.
    return options && options->PrintCompact ? 0 : 1;
}

int DPassword::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options)
{
    return NeedsNewPage(formatter, options);
}

int DPassword::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintPasswords ? 1 : 0;
}

int DPassword::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    static const int kTabs[] = {9, 40, 20, 20};
    CColumnSpec columns(kTabs, int(sizeof kTabs / sizeof kTabs[0]));
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    // From here on every exit goes through this helper, since the formatter holds a pointer to the
    // local column set, which must be replaced by the previous one before the function returns.
    auto finish = [&](int result) {
        formatter->SetColumns(previous);
        return result;
    };
    if (!formatter->PrintDoubleSeparator() || !formatter->PrintHeadingById(IDS_PASSWORDS_HEADING) ||
        !formatter->PrintSeparator())
        return finish(0);
    // A password is never printed: every set one shows the same mask.
    const CString levelLabel = LoadResString(IDS_PASSWORD_SEC_LEVEL);
    const int levels = GetLevelCount();
    // The encoder's count is bounded by kLevels as well, because it indexes the fixed array.
    // Levels are stored from 0 but printed from 1, so m_Password[0] appears as level 1.
    for (int i = 0; i < levels && i < kLevels; ++i) {
        const PasswordField& password = m_Password[i];
        if (!password.IsSupportedByTerminal() || password.GetString().IsEmpty())
            continue;
        if (!formatter->PrintField(CFormat("%s%4d", levelLabel.c_str(), i + 1).c_str(), kPrintedMask))
            return finish(0);
    }
    if (!PrintIOFieldById(formatter, IDS_LOGIN_SIGNAL, m_IOLogin, "") ||
        !PrintIOFieldById(formatter, IDS_LOGOUT_SIGNAL, m_IOLogout, "") ||
        !PrintIOFieldById(formatter, IDS_CURRENT_LEVEL_REG, m_IOCurrentLevel, ""))
        return finish(0);
    // The value is turned into text here only to append the unit; a time-out of 5 prints as "5 "
    // followed by the minutes text.
    if (m_TimeoutLimit.IsSupportedByTerminal()) {
        CString minutes;
        m_TimeoutLimit.ToString(minutes);
        minutes += " " + LoadResString(IDS_MINUTES);
        if (!formatter->PrintFieldById(IDS_TIMEOUT_LIMIT, minutes.c_str()))
            return finish(0);
    }
    if (m_PasswordRunProg.IsSupportedByTerminal() && !m_PasswordRunProg.GetString().IsEmpty() &&
        !formatter->PrintFieldById(IDS_PASSWORD_RUN_PROG, kPrintedMask))
        return finish(0);
    return finish(1);
}
