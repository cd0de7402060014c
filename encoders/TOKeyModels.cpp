/*
 * Decides which key actions and I/O event types the keys of each terminal generation accept, and
 * sets the defaults of some keys. Many ValidateType methods settle the few actions that differ for
 * their models and pass the rest to an ancestor they name, so a change in one class can reach
 * several others. The range tests rely on the numeric order of the KeyAction and KeyType values,
 * so inserting or moving a value there changes what is accepted.
 */
#include "encoders/TOKeyModels.h"

#include "docmodel/ErrorCodes.h"
#include "platform/base/Profile.h"
#include "project/DKey.h"
#include "project/DSetupRecipeSignals.h"
#include "terminals/Terminal.h"

namespace {

int answer(bool allowed) { return allowed ? kErrNone : kErrEntryNotValid; }
// Both ends belong to the range.
bool in(int type, int first, int last) { return type >= first && type <= last; }

} // namespace

// Without a terminal Main counts as restricted, since only a terminal that reports no restriction
// lifts the ban.
int IsRestrictedMain(const TObject& e, int type)
{
    Terminal* t = e.GetTerminal();
    return type == KeyAction::Main && !(t && t->HasNoRestriction()) ? 1 : 0;
}

// TOKeyNewestGeneration asks here before its base class, so RecAppend is accepted without the
// profile setting that TOKey_K900_500 looks up. The -1 has to stay negative, as the caller takes
// any answer from 0 up as final.
int NewestGenerationAnswer(int type)
{
    if (type == KeyAction::RecAppend || type == KeyAction::Macro)
        return kErrNone;
    if (in(type, KeyAction::RecCD, KeyAction::RecDD))
        return answer(RecipeDirectoriesEnabled());
    return -1;
}

int RecipeDirectoriesEnabled()
{
    // A project without recipe settings has no directories.
    DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    return recipes && recipes->AreDirectoriesEnabled() ? 1 : 0;
}

int TOKey_50_3::ValidateType(int type) { return answer(in(type, KeyAction::IO, KeyAction::PageDown)); }

int TOKey_90::ValidateType(int type) { return answer(in(type, KeyAction::IO, KeyAction::Decrement)); }

int TOKey_90_11::ValidateType(int type) { return answer(in(type, KeyAction::IO, KeyAction::BlockJump)); }

void TOKey_90_11::SetDefaultsFor(int number, DKey* key)
{
    // The general defaults come first because they would otherwise overwrite the number and type
    // set below.
    SetDefaults(key);
    key->m_No.SetValue(number);
    static const int kTerminalKeys[] = {KeyAction::AlarmAck, KeyAction::AlarmList, KeyAction::Info, KeyAction::Main,
                                        KeyAction::Return};
    // Key 16 takes index 2, which is Info; keys 13 and 19 lie outside and keep the default type.
    if (in(number, 14, 18))
        key->m_Type.SetValue(kTerminalKeys[number - 14]);
}

int TOKey_K700::ValidateType(int type)
{
    // Settled before the range test, so a touch model refuses both wherever their values lie.
    if (type == KeyAction::Increment || type == KeyAction::Decrement)
        return answer(!IsTouchModel());
    return answer(in(type, KeyAction::IO, KeyAction::Main) || type == KeyAction::BlockJump ||
                  in(type, KeyAction::Login, KeyAction::Diag));
}

void TOKey_K700::SetDefaults(DKey* key)
{
    TOKey_90_11::SetDefaults(key);
    key->m_Value.SetValue(0);
    key->m_EventValue.SetText("0");
    key->m_IOEventType.SetValue(KeyType::Momentary);
}

int TOKey_K710::ValidateType(int type)
{
    return type == KeyAction::LogSet ? kErrEntryNotValid : TOKey_K700::ValidateType(type);
}

int TOKey_K300::ValidateType(int type)
{
    if (type == KeyAction::Momentary)
        return answer(!IsTouchModel());
    if (type == KeyAction::List)
        return kErrNone;
    // Goes directly to TOKey_K700, so the refusal of LogSet in TOKey_K710 does not apply to this
    // class or to those that defer to it.
    return TOKey_K700::ValidateType(type);
}

int TOKey_K700_200::ValidateType(int type)
{
    if (type == KeyAction::LogSet && IsTouchModel())
        return kErrEntryNotValid;
    if (type == KeyAction::Set)
        return answer(!IsTouchModel());
    if (in(type, KeyAction::AlarmInfo, KeyAction::ProjDeleteCard))
        return kErrNone;
    return TOKey_K300::ValidateType(type);
}

int TOKey_K700_200::ValidateIOEventType(int type) { return answer(in(type, KeyType::Momentary, KeyType::Reset)); }

int TOKey_K700_400::ValidateType(int type)
{
    // LogSet is accepted before the base class can refuse it on touch models; other actions still
    // meet the Main restriction of TOKey_TALVEN70.
    return type == KeyAction::LogSet ? kErrNone : TOKey_TALVEN70::ValidateType(type);
}

int TOKey_K900_410::ValidateIOEventType(int type) { return answer(in(type, KeyType::Momentary, KeyType::DecAnalog)); }

int TOKey_K900_500::ValidateType(int type)
{
    if (type == KeyAction::Connect || type == KeyAction::Disconnect)
        return kErrNone;
    if (type == KeyAction::RecAppend)
        return answer(GetProfileYes("General", "AppendRecipe"));
    return TOKey_K900_410::ValidateType(type);
}

int TOKey_K200::ValidateType(int type)
{
    if (type == KeyAction::ZoomUp || type == KeyAction::ZoomDown)
        return kErrEntryNotValid;
    if (type == KeyAction::Set)
        return kErrNone;
    // Passes over TOKey_K700_200, so its touch test for LogSet and its range from AlarmInfo to
    // ProjDeleteCard have no effect here.
    return TOKey_K300::ValidateType(type);
}

int TOKey_K100::ValidateType(int type)
{
    // The alarm actions make sense only on a terminal that has an alarm encoder; without a
    // terminal they are refused.
    if (type == KeyAction::AlarmAck || type == KeyAction::AlarmList) {
        Terminal* t = GetTerminal();
        return answer(t && t->GetEncoder(kKindAlarm));
    }
    // Has to come before the call below, because TOKey_K300 at the end of that chain accepts List.
    if (type == KeyAction::List || type == KeyAction::AlarmInfo)
        return kErrEntryNotValid;
    return TOKey_K200::ValidateType(type);
}

// Asks no ancestor, so nothing that the other classes accept gets through beyond these two
// actions.
int TOKey_K50::ValidateType(int type) { return answer(type == KeyAction::IO || type == KeyAction::BlockJump); }
