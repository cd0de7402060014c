#pragma once
// The encoders of the system signals and of the index registers: which
// signals and how many index registers a model has, and how each address
// is checked. Both write no record of their own; the terminal setup record
// carries the addresses.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DString;

// The system signals; the base is the VOX50_230 family's.
class TOSetupSystemSignals : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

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
    // How an address is checked: not at all (1001), as a word or as a bit.
    enum CheckKind { NOT_APPLICABLE, WORD, BIT };

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField* field) override;
    // "IODisplay", "IONewDisplay", "IOPrinter", "IOBeep", "IOVFLum",
    // "IONoProtCtrl", "IOReverse", "IOBacklight", "IOLibraryIndex",
    // "Commands", each where the model has it; the first error with its
    // field.
    int Verify(DBase* object, DDataField*& offending) override;
    // Every signal empty but the printer status and the dim backlight.
    void SetDefaults(DBase* object) override;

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
    // 1015 when longer than the display is wide.
    int CheckCommands(const DString& commands);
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
class TOSetupSystemSignals_90_11 : public TOSetupSystemSignals_90 {
public:
    using TOSetupSystemSignals_90::TOSetupSystemSignals_90;
    int HasSignal(Signal signal) override
    {
        return signal == IOCursorCtrl || TOSetupSystemSignals_90::HasSignal(signal);
    }
    CheckKind GetCheckKind(Signal signal) override
    {
        return signal == IOCursorCtrl ? WORD : TOSetupSystemSignals_90::GetCheckKind(signal);
    }
};

// The index registers: a model offers its first n.
class TOSetupIndex : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // An index register by its number; 1 for any other field.
    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    // The registers the model has, in order; the first error with its
    // register.
    int Verify(DBase* object, DDataField*& offending) override;
    // The registers the model has become empty; the others keep theirs.
    void SetDefaults(DBase* object) override;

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
