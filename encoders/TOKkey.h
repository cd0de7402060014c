#pragma once
// The encoder of an external key panel: a station of the panel network with
// its own function keys and LEDs. It writes the panel's settings record and
// lets the panel's key and LED lists follow, reads the settings back,
// checks them and sizes the panel. It also describes the panel's keys and
// lamps and keeps the key and LED encoders that the panel's lists use on a
// model without encoders of its own.

#include "docmodel/ObjectKinds.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/TOSetupObject.h"

class DKkey;
class TOKey;
class TOLED;
class TerminalPainter;

class TOKkey : public TOSetupObject {
public:
    static constexpr int kKind = kKindKkey;
    using TOSetupObject::TOSetupObject;
    ~TOKkey() override;

    // The panel's settings, then its key list and LED list, each in frames
    // of their own; 0 when a field did not fit or a frame was not sent.
    int Write(TransferMessage* message, DBase* object) override;
    // The settings only (the lists come in frames 1 and 2); 0 when the
    // station number is missing.
    int Read(TransferMessage* message, DBase* object) override;
    // The panel's keys, lamps and addresses; 1 without a panel; plus the
    // model's object overheads.
    int GetSize(const DBase* object) override;

    // Station 0, no acknowledge, no signals, the panel's key and LED counts.
    void SetDefaults(DBase* object) override;
    virtual void ResetDefaults(DKkey& panel);
    // The enable and dim signals are bit addresses (kErrIONotBit); the counts go
    // through DefaultFalseQuery, which takes every count.
    int Verify(DBase* object, DDataField*& offending) override;
    int CheckField(const DDataField* candidate) override;
    virtual int ValidateIOEnable(const DIOValue& io) { return ValidateBitIO(io); }
    virtual int ValidateIODim(const DIOValue& io) { return ValidateBitIO(io); }

    // Made on first use for the encoder's terminal and kept; null when no
    // such encoder class is built.
    TOKey* GetKeyEncoder();
    TOLED* GetLEDEncoder();
    // The 16-key panel's painter, made on first use and kept by the
    // encoder.
    TerminalPainter* GetPainter();

    int GetFirstKey() const { return 1; }
    int GetKeyCount() const { return 16; }
    int GetLastKey() const { return GetFirstKey() + GetKeyCount() - 1; }
    int GetLEDCount() const { return 16; }

protected:
    virtual int WriteFields(TransferMessage* message, DKkey& panel);
    virtual int ReadFields(TransferMessage* message, DKkey& panel);

private:
    TObject* m_keyEncoder = nullptr;
    TObject* m_ledEncoder = nullptr;
    TerminalPainter* m_painter = nullptr;
};

TOKkey* GetCurrentKkeyEncoder();

// The current model's encoder of Encoder's kind, else the one its key
// panel encoder keeps (kept); null without either.
template <class Encoder>
Encoder* CurrentOwnOrPanelEncoder(Encoder* (TOKkey::*kept)())
{
    Terminal* t = ::GetTerminal();
    if (!t)
        return nullptr;
    if (auto* own = CachedCast<Encoder>(t->GetEncoder(Encoder::kKind)))
        return own;
    auto* panel = CachedCast<TOKkey>(t->GetEncoder(TOKkey::kKind));
    return panel ? (panel->*kept)() : nullptr;
}
