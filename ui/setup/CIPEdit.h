#pragma once
// An edit for an IP address text: typed digits and dots reach it, control
// keys pass, every other typed character is dropped without a sound. A
// pasted text is not filtered; the dialog tests the address on OK.

#include "platform/ui/Controls.h"

class CIPEdit : public CEdit {
    DECLARE_DYNAMIC(CIPEdit)
public:
    CIPEdit() = default;

    void PreSubclassWindow() override;
};
