#pragma once
// The symbol encoders: one symbol of the project's symbol library as the
// data of a symbol message, per display generation. What is here so far is
// the part the terminal models read: whether symbol names are compared
// without regard to case.

#include "encoders/TObject.h"

class TOSymbol : public TObject {
public:
    using TObject::TObject;

    // 1 where symbol names are upper-cased when read and found without
    // regard to case (the K700 families); 0 in this class.
    virtual int UpperCaseNames() { return 0; }
};
