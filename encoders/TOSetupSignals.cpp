/*
 * Decides which system signals and index registers a terminal model has, and checks what is
 * entered for them. A field is mapped to a Signal by its keyword; the virtual HasSignal and
 * GetCheckKind, refined family by family, then tell whether the model has it and how its address
 * is validated. CheckField tests one value, while VerifyObject runs the same checks over a setup
 * object and stops at the first error. The index registers work alike, with a register count in
 * place of the signal list.
 */
#include "encoders/TOSetupSignals.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "project/DSetupIndex.h"
#include "project/DSetupSystemSignals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstdint>
#include <cstring>

template class TOSetupOf<DSetupSystemSignals>;
template class TOSetupOf<DSetupIndex>;

namespace {

// Indexed by Signal, so the order must match the enum: SignalOf returns the position found here
// and VerifyObject looks a field up by it. A missing entry would be a null pointer, which strcmp
// cannot take.
const char* const kSignalKeywords[TOSetupSystemSignals::SIGNAL_COUNT] = {
    "IODisplay",       "IONewDisplay",   "IOPrinter",   "IOBeep",       "IOVFLum",
    "IONoProtCtrl",    "IOReverse",      "IOBacklight", "IOCursorCtrl", "IORecipeCtrl",
    "IOCurrentRecipe", "IOLibraryIndex", "Commands",    "IOCursorMove", "IOCurrentRecipeDiretory",
    "IOPrinterStatus", "IODimBackLight",
};

// The signals Verify walks, in its order.
const TOSetupSystemSignals::Signal kVerified[] = {
    TOSetupSystemSignals::IODisplay, TOSetupSystemSignals::IONewDisplay, TOSetupSystemSignals::IOPrinter,
    TOSetupSystemSignals::IOBeep,    TOSetupSystemSignals::IOVFLum,      TOSetupSystemSignals::IONoProtCtrl,
    TOSetupSystemSignals::IOReverse, TOSetupSystemSignals::IOBacklight,  TOSetupSystemSignals::IOLibraryIndex,
    TOSetupSystemSignals::Commands,
};

} // namespace

// ----- system signals

TOSetupSystemSignals::Signal TOSetupSystemSignals::SignalOf(const DDataField* field)
{
    if (field)
        for (int s = 0; s < SIGNAL_COUNT; ++s)
            if (std::strcmp(field->GetKeyword(), kSignalKeywords[s]) == 0)
                return Signal(s);
    return SIGNAL_COUNT;
}

int TOSetupSystemSignals::HasSignal(Signal signal)
{
    return signal == Commands || signal == IOPrinter || signal == IODisplay ? 1 : 0;
}

TOSetupSystemSignals::CheckKind TOSetupSystemSignals::GetCheckKind(Signal signal)
{
    // The kind is given even for signals the family lacks, so a derived class that only adds
    // IOVFLum in HasSignal gets its word check from here. Commands ends in the default because it
    // is text and goes through CheckCommands.
    switch (signal) {
    case IODimBackLight:
    case IOPrinterStatus:
    case IOCurrentRecipeDirectory:
    case IONoProtCtrl:
    case IOVFLum:
    case IONewDisplay:
    case IODisplay:
    case IOLibraryIndex:
        return WORD;
    case IOBeep:
    case IOPrinter:
        return BIT;
    default:
        return NOT_APPLICABLE;
    }
}

int TOSetupSystemSignals::GetCommandsMaxLength()
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a terminal or a display the limit is 0, so CheckCommands then refuses any text but
    // an empty one. With 40 columns, 40 characters pass and 41 do not.
    return display ? display->GetColumns() : 0;
}

int TOSetupSystemSignals::CheckSignal(Signal signal, const DIOValue& io)
{
    // GetCheckKind answers WORD for the library index even where HasSignal denies it, so without
    // this test a model lacking it would still have the address validated.
    if (signal == IOLibraryIndex && !HasSignal(IOLibraryIndex))
        return kErrAccepted;
    switch (GetCheckKind(signal)) {
    case WORD:
        return ValidateWordIO(io);
    case BIT:
        return ValidateBitIO(io);
    default:
        return kErrAccepted;
    }
}

int TOSetupSystemSignals::CheckCommands(const DString& commands)
{
    return commands.GetString().GetLength() > GetCommandsMaxLength() ? kErrStringTooLong : 0;
}

int TOSetupSystemSignals::IsFieldApplicable(const DDataField* field)
{
    const Signal signal = SignalOf(field);
    return signal == SIGNAL_COUNT ? 1 : HasSignal(signal);
}

int TOSetupSystemSignals::CheckField(const DDataField* candidate)
{
    const Signal signal = SignalOf(candidate);
    if (signal == Commands)
        if (auto* text = dynamic_cast<const DString*>(candidate))
            return CheckCommands(*text);
    // A null candidate also gets here: SignalOf gives SIGNAL_COUNT, the cast yields null and the
    // result is 0.
    if (auto* io = dynamic_cast<const DIOValue*>(candidate); io && signal != SIGNAL_COUNT)
        return CheckSignal(signal, *io);
    return 0;
}

int TOSetupSystemSignals::GetMaxLength(const DDataField* field)
{
    return SignalOf(field) == Commands ? GetCommandsMaxLength() : 0;
}

int TOSetupSystemSignals::VerifyObject(DSetupSystemSignals& signals, DDataField*& offending)
{
    for (Signal signal : kVerified) {
        if (!HasSignal(signal))
            continue;
        DDataField* field = signals.FindField(kSignalKeywords[signal]);
        const int code = CheckField(field);
        if (code != 0) {
            // Written only on failure; after a return of 0 it still holds what the caller put
            // there.
            offending = field;
            return code;
        }
    }
    return 0;
}

void TOSetupSystemSignals::SetObjectDefaults(DSetupSystemSignals& signals)
{
    CString ignored;
    for (DIOValue* io : std::initializer_list<DIOValue*>{
             &signals.m_IODisplay, &signals.m_IONewDisplay, &signals.m_IOPrinter, &signals.m_IOBeep, &signals.m_IOVFLum,
             &signals.m_IONoProtCtrl, &signals.m_IOReverse, &signals.m_IOBacklight, &signals.m_IOCursorCtrl,
             &signals.m_IORecipeCtrl, &signals.m_IOCurrentRecipe, &signals.m_IOLibraryIndex})
        io->AssignText(ignored, "");
    signals.m_Commands.Set("");
    signals.m_IOCursorMove.AssignText(ignored, "");
    signals.m_IOCurrentRecipeDiretory.AssignText(ignored, "");
}

int TOSetupSystemSignals::HasTouchScreen()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->HasTouchScreen() ? 1 : 0;
}

int TOSetupSystemSignals_300::HasSignal(Signal signal)
{
    return signal == IONoProtCtrl || signal == IOVFLum || signal == IOBeep || signal == IONewDisplay ||
           TOSetupSystemSignals::HasSignal(signal);
}

int TOSetupSystemSignals_90::HasSignal(Signal signal)
{
    if (signal == IOVFLum)
        return 0;
    return signal == IOBacklight || signal == IOReverse || TOSetupSystemSignals_300::HasSignal(signal);
}

TOSetupSystemSignals::CheckKind TOSetupSystemSignals_90::GetCheckKind(Signal signal)
{
    if (signal == IOBacklight || signal == IOReverse)
        return BIT;
    if (signal == IOVFLum)
        return NOT_APPLICABLE;
    return TOSetupSystemSignals_300::GetCheckKind(signal);
}

int TOSetupSystemSignals_K700::HasSignal(Signal signal)
{
    // An ancestor grants both signals, so they must be refused before delegating. GetCheckKind
    // still yields a bit for IOReverse, which the K600 family relies on when it adds that signal
    // back.
    if (signal == IOReverse || signal == IOPrinter)
        return 0;
    return TOSetupSystemSignals_90_11::HasSignal(signal);
}

TOSetupSystemSignals::CheckKind TOSetupSystemSignals_K700::GetCheckKind(Signal signal)
{
    if (signal == IOBeep)
        return WORD;
    if (signal == IOPrinter)
        return NOT_APPLICABLE;
    return TOSetupSystemSignals_90_11::GetCheckKind(signal);
}

// ----- index registers

int TOSetupIndex::HasIndexRegister(int number) { return uint16_t(number) < uint16_t(GetIndexRegisterCount()) ? 1 : 0; }

int TOSetupIndex::IsFieldApplicable(const DDataField* field)
{
    auto* reg = dynamic_cast<const DSetupIndex::IOField*>(field);
    // HasIndexRegister compares unsigned 16-bit numbers, so a register of -1 becomes 65535 and is
    // refused, as is 3 on a model with 3 registers.
    return reg ? HasIndexRegister(reg->m_register) : 1;
}

int TOSetupIndex::CheckField(const DDataField* candidate)
{
    auto* io = dynamic_cast<const DIOValue*>(candidate);
    return io ? CheckIndexRegister(*io) : 0;
}

int TOSetupIndex::VerifyObject(DSetupIndex& index, DDataField*& offending)
{
    // Stops at the model's count or at kRegisters, whichever comes first; with a count of 3 only
    // registers 0 to 2 are checked.
    for (int r = 0; r < DSetupIndex::kRegisters && HasIndexRegister(r); ++r)
        if (const int code = CheckIndexRegister(index.m_IO[r])) {
            offending = &index.m_IO[r];
            return code;
        }
    return 0;
}

void TOSetupIndex::SetObjectDefaults(DSetupIndex& index)
{
    CString ignored;
    for (int r = 0; r < DSetupIndex::kRegisters && HasIndexRegister(r); ++r)
        index.m_IO[r].AssignText(ignored, "");
}
