#pragma once
// A colour index into the current terminal's palette. Key "Color"; every
// colour field answers IsKind(16), which is how colour schemes and the
// terminal-change reset find them.

#include "docmodel/DDataField.h"

class DFColor : public DUnsigned {
public:
    DFColor() = default;
    explicit DFColor(int index) : DUnsigned(index) {}

    const char* GetKeyword() const override { return "Color"; }
    int IsKind(int kind) const override { return kind == FieldKind::Color || DUnsigned::IsKind(kind); }
    // A new DFColor with the same value.
    DDataField* Clone() const override { return new DFColor(m_value); }

    // The current terminal's highest colour index (its colour count - 1);
    // -1 without a terminal or display.
    int GetMaxColor() const;
};

// The background and foreground colours of objects and blocks.
class DFBgColor : public DFColor {
public:
    using DFColor::DFColor;
    const char* GetKeyword() const override { return "BgColor"; }
    int IsKind(int kind) const override { return kind == FieldKind::BgColor || DFColor::IsKind(kind); }
    DDataField* Clone() const override { return new DFBgColor(GetValue()); }
};

class DFFgColor : public DFColor {
public:
    using DFColor::DFColor;
    const char* GetKeyword() const override { return "FgColor"; }
    int IsKind(int kind) const override { return kind == FieldKind::FgColor || DFColor::IsKind(kind); }
    DDataField* Clone() const override { return new DFFgColor(GetValue()); }
};
