#pragma once
// A dotted IPv4 address text ("192.168.0.1"). The field stores any text;
// the dialogs and encoders that use it check it with IsValidAddress.

#include "docmodel/DDataField.h"

class DFTCPIPAddress : public DString {
public:
    using DString::DString;

    // Exactly four parts separated by three dots, each part 1 to 3 decimal
    // digits with a value below 256, and nothing else; an empty text is not
    // valid.
    static int IsValidAddress(const char* text);
    // The field text; answers whether it is a valid address.
    int GetCheckedText(CString& text) const;
};
