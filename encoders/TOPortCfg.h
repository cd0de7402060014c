#pragma once
// The port-configuration encoder family (kinds 115 and 116): what the two
// connector configurations of the setup (DPortConfig) ask of the current
// model beyond the questions of every setup encoder. A model keeps one
// instance per connector; each answers for the connector of its kind.
//
// The field questions go through the setup-object hooks: IsFieldApplicable
// ("Baudrate", "Parity", "DataBits", "Connection") and CheckField (a
// candidate "Baudrate", or a candidate "Connection" whose owner kind tells
// the connector). The model families implement the operations.

#include "encoders/TOSetupObject.h"

class TOPortCfg : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // The line settings for controller 0 (none), 1 or 2 on this connector:
    // the controller driver's default serial parameters as far as the
    // model takes them, and the connector's own electrical standard.
    virtual void SetDefaults(DBase* config, int controller) = 0;
    // A new configuration takes the settings of controller 1.
    void SetDefaults(DBase* config) final { SetDefaults(config, 1); }
};
