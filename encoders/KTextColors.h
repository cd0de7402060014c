#pragma once
// The colour answers of the K700 forms of the digital text, multiple
// choice, jump and ASCII objects: the background and the text colour are
// there where the model has a colour display, and take what its palette
// takes. The monochrome forms derive from the K700 ones; their models have
// no colour display.

#include "docmodel/DFColor.h"

template <class Root>
class WithKTextColors : public Root {
public:
    using Root::Root;

    int IsBgColorSupported() override { return this->ModelHasColor(); }
    int IsTextColorSupported() override { return this->ModelHasColor(); }
    int CheckBgColor(const DFColor& color) override { return this->ModelCheckColor(color); }
    int CheckTextColor(const DFColor& color) override { return this->ModelCheckColor(color); }
};
