#pragma once
// The encoders of the system signals and of the index registers: which
// signals and how many index registers a model has, and how each address
// is checked. Both write no record of their own; the terminal setup record
// carries the addresses.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DSetupIndex;
class DSetupSystemSignals;
class DString;

// The system signals; the base is the VOX50_230 family's.
class TOSetupSystemSignals : public WithoutRecord<TOSetupOf<DSetupSystemSignals>> {
public:
    using WithoutRecord::WithoutRecord;

    // The signals in the order of the setup object's fields.
    enum Signal {
        IODisplay,
        IONewDisplay,
        IOPrinter,
        IOBeep,
        IOVFLum,
        IONoProtCtrl,
        IOReverse,
        IOBacklight,
        IOCursorCtrl,
        IORecipeCtrl,
        IOCurrentRecipe,
        IOLibraryIndex,
        Commands,
        IOCursorMove,
        IOCurrentRecipeDirectory,
        IOPrinterStatus,
        IODimBackLight,
        SIGNAL_COUNT
    };
    // How an address is checked: not at all (kErrAccepted), as a word or as a bit.
    enum CheckKind { NOT_APPLICABLE, WORD, BIT };

    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField* field) override;
    // "IODisplay", "IONewDisplay", "IOPrinter", "IOBeep", "IOVFLum",
    // "IONoProtCtrl", "IOReverse", "IOBacklight", "IOLibraryIndex",
    // "Commands", each where the model has it; the first error with its
    // field.
    int VerifyObject(DSetupSystemSignals& signals, DDataField*& offending) override;
    // Every signal empty but the printer status and the dim backlight.
    void SetObjectDefaults(DSetupSystemSignals& signals) override;

    // The commands text, the display, the printer.
    virtual int HasSignal(Signal signal);
    virtual CheckKind GetCheckKind(Signal signal);
    // The display's character columns.
    virtual int GetCommandsMaxLength();

    // The signal of a field keyword; SIGNAL_COUNT for none.
    static Signal SignalOf(const DDataField* field);
    // The check of an address: by its kind; the library index is not
    // checked where the model lacks it.
    int CheckSignal(Signal signal, const DIOValue& io);
    // kErrStringTooLong when longer than the display is wide.
    int CheckCommands(const DString& commands);
    // Whether the model's keys are on a touch screen.
    int HasTouchScreen();
};

// A family with one more signal on top of its base.
template <class Base, TOSetupSystemSignals::Signal Added>
class WithSignal : public Base {
public:
    using Base::Base;
    int HasSignal(TOSetupSystemSignals::Signal signal) override { return signal == Added || Base::HasSignal(signal); }
};

// The same for a word register.
template <class Base, TOSetupSystemSignals::Signal Added>
class WithWordSignal : public WithSignal<Base, Added> {
public:
    using WithSignal<Base, Added>::WithSignal;
    TOSetupSystemSignals::CheckKind GetCheckKind(TOSetupSystemSignals::Signal signal) override
    {
        return signal == Added ? TOSetupSystemSignals::WORD : Base::GetCheckKind(signal);
    }
};

// VOX10 and VOX12: no printer.
class TOSetupSystemSignals_10 : public TOSetupSystemSignals {
public:
    using TOSetupSystemSignals::TOSetupSystemSignals;
    int HasSignal(Signal signal) override { return signal != IOPrinter && TOSetupSystemSignals::HasSignal(signal); }
};

// VOX50_300: new display, buzzer, VF luminance and no-protocol control.
class TOSetupSystemSignals_300 : public TOSetupSystemSignals {
public:
    using TOSetupSystemSignals::TOSetupSystemSignals;
    int HasSignal(Signal signal) override;
};

// VOX90_100: backlight and reverse screen (bits), no VF luminance.
class TOSetupSystemSignals_90 : public TOSetupSystemSignals_300 {
public:
    using TOSetupSystemSignals_300::TOSetupSystemSignals_300;
    int HasSignal(Signal signal) override;
    CheckKind GetCheckKind(Signal signal) override;
};

// VOX90_110: the cursor control register (a word).
class TOSetupSystemSignals_90_11 : public WithWordSignal<TOSetupSystemSignals_90, TOSetupSystemSignals::IOCursorCtrl> {
public:
    using WithWordSignal::WithWordSignal;
};

// VOXK700_100: the buzzer becomes a word register; no printer and no
// reverse screen.
class TOSetupSystemSignals_K700 : public TOSetupSystemSignals_90_11 {
public:
    using TOSetupSystemSignals_90_11::TOSetupSystemSignals_90_11;
    int HasSignal(Signal signal) override;
    CheckKind GetCheckKind(Signal signal) override;
};

// The recipe control register (a word).
class TOSetupSystemSignals_K700_110
    : public WithWordSignal<TOSetupSystemSignals_K700, TOSetupSystemSignals::IORecipeCtrl> {
public:
    using WithWordSignal::WithWordSignal;
};

// The current recipe register (a word).
class TOSetupSystemSignals_K700_200
    : public WithWordSignal<TOSetupSystemSignals_K700_110, TOSetupSystemSignals::IOCurrentRecipe> {
public:
    using WithWordSignal::WithWordSignal;
};

// A family with the message-library index register on top of its base.
template <class Base>
using WithLibraryIndex = WithSignal<Base, TOSetupSystemSignals::IOLibraryIndex>;

class TOSetupSystemSignals_TALVEN30 : public WithLibraryIndex<TOSetupSystemSignals_K700_200> {
public:
    using WithSignal::WithSignal;
};

class TOSetupSystemSignals_TALVEN70 : public WithLibraryIndex<TOSetupSystemSignals_K700_200> {
public:
    using WithSignal::WithSignal;
};

// VOXK200_100: no cursor control and no buzzer.
class TOSetupSystemSignals_K200 : public TOSetupSystemSignals_K700_200 {
public:
    using TOSetupSystemSignals_K700_200::TOSetupSystemSignals_K700_200;
    int HasSignal(Signal signal) override
    {
        return signal != IOCursorCtrl && signal != IOBeep && TOSetupSystemSignals_K700_200::HasSignal(signal);
    }
};

class TOSetupSystemSignals_TALVEN20 : public WithLibraryIndex<TOSetupSystemSignals_K200> {
public:
    using WithSignal::WithSignal;
};

// VOXK50_100: no recipe registers (their checks stay word checks).
class TOSetupSystemSignals_K50 : public TOSetupSystemSignals_K200 {
public:
    using TOSetupSystemSignals_K200::TOSetupSystemSignals_K200;
    int HasSignal(Signal signal) override
    {
        return signal != IOCurrentRecipe && signal != IORecipeCtrl && TOSetupSystemSignals_K200::HasSignal(signal);
    }
};

// The K600 family: the reverse screen signal again.
class TOSetupSystemSignals_K600 : public WithSignal<TOSetupSystemSignals_TALVEN30, TOSetupSystemSignals::IOReverse> {
public:
    using WithSignal::WithSignal;
};

// The 600 generation on top of its base: printer status and recipe
// directory registers, and the cursor move register (a word) on the models
// without a touch screen.
template <class Base>
class WithGeneration600Signals : public Base {
public:
    using Base::Base;
    int HasSignal(TOSetupSystemSignals::Signal signal) override
    {
        if (signal == TOSetupSystemSignals::IOCursorMove)
            return this->HasTouchScreen() ? 0 : 1;
        return signal == TOSetupSystemSignals::IOPrinterStatus ||
               signal == TOSetupSystemSignals::IOCurrentRecipeDirectory || Base::HasSignal(signal);
    }
    TOSetupSystemSignals::CheckKind GetCheckKind(TOSetupSystemSignals::Signal signal) override
    {
        return signal == TOSetupSystemSignals::IOCursorMove ? TOSetupSystemSignals::WORD : Base::GetCheckKind(signal);
    }
};

class TOSetupSystemSignals_K300_600 : public WithGeneration600Signals<TOSetupSystemSignals_TALVEN30> {
public:
    using WithGeneration600Signals::WithGeneration600Signals;
};

class TOSetupSystemSignals_K600_600 : public WithGeneration600Signals<TOSetupSystemSignals_K600> {
public:
    using WithGeneration600Signals::WithGeneration600Signals;
};

class TOSetupSystemSignals_K700_600 : public WithGeneration600Signals<TOSetupSystemSignals_TALVEN70> {
public:
    using WithGeneration600Signals::WithGeneration600Signals;
};

// The K410 family: the dim backlight register.
class TOSetupSystemSignals_TALVEN41
    : public WithSignal<TOSetupSystemSignals_K700_600, TOSetupSystemSignals::IODimBackLight> {
public:
    using WithSignal::WithSignal;
};

// The K100 to K200 600 generation: printer status and recipe directory
// registers, no cursor move register.
class TOSetupSystemSignals_K200_600 : public TOSetupSystemSignals_TALVEN20 {
public:
    using TOSetupSystemSignals_TALVEN20::TOSetupSystemSignals_TALVEN20;
    int HasSignal(Signal signal) override
    {
        return signal == IOPrinterStatus || signal == IOCurrentRecipeDirectory ||
               TOSetupSystemSignals_TALVEN20::HasSignal(signal);
    }
};

// The index registers: a model offers its first n.
class TOSetupIndex : public WithoutRecord<TOSetupOf<DSetupIndex>> {
public:
    using WithoutRecord::WithoutRecord;

    // An index register by its number; 1 for any other field.
    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    // The registers the model has, in order; the first error with its
    // register.
    int VerifyObject(DSetupIndex& index, DDataField*& offending) override;
    // The registers the model has become empty; the others keep theirs.
    void SetObjectDefaults(DSetupIndex& index) override;

    int HasIndexRegister(int number);
    // A word address, or empty.
    virtual int CheckIndexRegister(const DIOValue& io) { return ValidateWordIO(io); }
    // 3 in the VOX families.
    virtual unsigned GetIndexRegisterCount() { return 3; }
};

// The K-series and later: eight registers.
class TOSetupIndex_K700 : public TOSetupIndex {
public:
    using TOSetupIndex::TOSetupIndex;
    unsigned GetIndexRegisterCount() override { return 8; }
};
