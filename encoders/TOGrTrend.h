#pragma once
// The trend encoder family. Only what other objects already ask of it is
// declared here: the number of curves a trend can draw on the model, which
// decides the curve properties that dynamics offer. The family's records,
// checks and drawing join it with the trend object.

#include "encoders/TOGrObject.h"

class TOGrTrend : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // Curves of one trend: 2 here, 6 from the models that draw six.
    virtual int GetChannelCount() { return 2; }
};
