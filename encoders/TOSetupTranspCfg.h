#pragma once
// The transparent-mode settings: how the terminal passes a connection
// through to a controller ("Transparent" or "Passthrough"), to which of
// its two controllers, and the time-out. The settings exist where the
// model has a second controller; the newer setup record appends their
// three fields.

#include "encoders/TOSetupObject.h"

class TOSetupTranspCfg : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    int Write(TransferMessage* message, DBase* object) override { return EncodeFields(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return DecodeFields(message, object); }
    // Every field exactly when the model has a second controller.
    int IsFieldApplicable(const DDataField* field) override;
    // Every setting is valid.
    int Verify(DBase* object, DDataField*& offending) override;
    // "Transparent" and a time-out of 5; the controller keeps its value.
    void SetDefaults(DBase* object) override;

    int HasMode() { return HasSecondController(); }
    int HasController() { return HasSecondController(); }
    int HasTimeOut() { return HasSecondController(); }

    // The mode code, the controller code and the time-out; 0 when a field
    // does not fit, so that the setup record fails instead of going out
    // cut short.
    int EncodeFields(TransferMessage* message, DBase* object);
    // The same three back; an empty field keeps its setting. 1.
    int DecodeFields(TransferMessage* message, DBase* object);

    // Passthrough and Controller2 travel as 1, anything else as 0; a code
    // of 1 gives them back, any other code Transparent and Controller1.
    static int EncodeMode(int mode);
    static int DecodeMode(int code);
    static int EncodeController(int controller);
    static int DecodeController(int code);

private:
    int HasSecondController();
};
