#pragma once
// The encoder of an external key panel: a station of the panel network with
// its own function keys and LEDs. Besides the panel's settings record (the
// family's business) it describes the panel's keys and lamps and keeps the
// key and LED encoders that the panel's lists use on a model without
// encoders of its own.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class TOKey;
class TOLED;

class TOKkey : public TObject {
public:
    static constexpr int kKind = kKindKkey;
    using TObject::TObject;
    ~TOKkey() override;

    // Made on first use for the encoder's terminal and kept; null when no
    // such encoder class is built.
    TOKey* GetKeyEncoder();
    TOLED* GetLEDEncoder();

    int GetFirstKey() const { return 1; }
    int GetKeyCount() const { return 16; }
    int GetLastKey() const { return GetFirstKey() + GetKeyCount() - 1; }
    int GetLEDCount() const { return 16; }

private:
    TObject* m_keyEncoder = nullptr;
    TObject* m_ledEncoder = nullptr;
};

TOKkey* GetCurrentKkeyEncoder();
