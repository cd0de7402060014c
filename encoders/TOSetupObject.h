#pragma once
// The base of the setup encoders that serve one setup object each (clock,
// country, alarm, modem, cards, options ...). Beside what every encoder
// does, a setup encoder answers the setup object's questions about the
// current model: its defaults, its check of the whole object and of one
// candidate value, and the longest text a field takes. Each family answers
// them for its own object class; these bases answer for an object whose
// model asks nothing special of it.
//
// Whether the model has a field at all is TObject::IsFieldApplicable.

#include "encoders/TObject.h"

class TOSetupObject : public TObject {
public:
    using TObject::TObject;

    // Writes the model's defaults into the object's fields.
    virtual void SetDefaults(DBase* object);
    // Checks the whole object: an error code (0 or 1001: valid) and, on an
    // error, the offending field.
    virtual int Verify(DBase* object, DDataField*& offending);
    // Checks a candidate value, held by a temporary field of the field's
    // own class: an error code (0 or 1001: accepted).
    virtual int CheckField(const DDataField* candidate);
    // The longest text a text field takes on the model; 0 for no limit.
    virtual int GetMaxLength(const DDataField* field);
};
