#pragma once
// A password level. Key "SecurityLevel". Whether the terminal has security
// levels and which it accepts is the terminal's answer.

#include "docmodel/DDataField.h"

class DFSecurityLevel : public DUnsigned {
public:
    DFSecurityLevel() = default;
    explicit DFSecurityLevel(int level) : DUnsigned(level) {}

    const char* GetKeyword() const override { return "SecurityLevel"; }
    int IsKind(int kind) const override { return kind == FieldKind::SecurityLevel || DUnsigned::IsKind(kind); }

    // The current terminal has security levels.
    int IsSupportedByTerminal() const override;
    // The terminal's check of a level holding value; its answer goes to the
    // error record, and the value is in range when that reports no error.
    // Without a terminal the field's own limits apply.
    int IsInRange(int value) const override;
};
