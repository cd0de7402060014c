/*
 * Two macros generate small field classes that leave storage and text handling to their base and
 * override GetKeyword and IsKind. IsKind is chained: a field answers to its own kind code and then
 * asks its base, so it also matches the kinds of its ancestors. DFNo and DFLineWidth are written
 * out by hand because they add a comparison and assignment operators. Order matters in the list,
 * since DFSymbol must be declared before the two types that derive from it.
 */
#pragma once
// Field types that add only a key and a kind code to their base type.

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"

// IsKind calls its parameter k because the preprocessor would replace the word kind in the body
// with the macro argument. The inherited constructors are the ones a generated type offers besides
// the implicit ones, and no data member is added. The semicolon that ends the class comes from the
// place of use.
#define PNF_KEYWORD_FIELD(cls, base, key, kind)                                                                        \
    class cls : public base {                                                                                          \
    public:                                                                                                            \
        using base::base;                                                                                              \
        const char* GetKeyword() const override { return key; }                                                        \
        int IsKind(int k) const override { return k == (kind) || base::IsKind(k); }                                    \
    }

PNF_KEYWORD_FIELD(DFBaudrate, DUnsignedLong, "Baudrate", FieldKind::Baudrate);
PNF_KEYWORD_FIELD(DFReverse, DBoolean, "Reverse", FieldKind::Reverse);
PNF_KEYWORD_FIELD(DFText, DString, "Text", FieldKind::Text);
PNF_KEYWORD_FIELD(DFTextW, DWString, "TextW", FieldKind::TextW);
PNF_KEYWORD_FIELD(DFPassword, DString, "Password", FieldKind::Password);
PNF_KEYWORD_FIELD(DFName, DString, "Name", FieldKind::Name);
PNF_KEYWORD_FIELD(DFSize, DUnsigned, "Size", FieldKind::Size);
PNF_KEYWORD_FIELD(DFBlockNo, DUnsigned, "BlockNo", FieldKind::BlockNo);
// The key is plural although class and kind are singular, so look for the key text itself when
// tracing a line back to its type. Decimals below is the same case.
PNF_KEYWORD_FIELD(DFPosition, DUnsigned, "Positions", FieldKind::Position);
PNF_KEYWORD_FIELD(DFStation, DUnsigned, "Station", FieldKind::Station);
PNF_KEYWORD_FIELD(DFGain, DDouble, "Gain", FieldKind::Gain);
PNF_KEYWORD_FIELD(DFOffset, DDouble, "Offset", FieldKind::Offset);
PNF_KEYWORD_FIELD(DFMan, DBoolean, "Man", FieldKind::Man);
PNF_KEYWORD_FIELD(DFMinValue, DDouble, "MinValue", FieldKind::MinValue);
PNF_KEYWORD_FIELD(DFMaxValue, DDouble, "MaxValue", FieldKind::MaxValue);
PNF_KEYWORD_FIELD(DFDecimal, DUnsigned, "Decimals", FieldKind::Decimal);
PNF_KEYWORD_FIELD(DFTime, DBoolean, "Time", FieldKind::Time);
PNF_KEYWORD_FIELD(DFWeekday, DBoolean, "Weekday", FieldKind::Weekday);
PNF_KEYWORD_FIELD(DFDate, DBoolean, "Date", FieldKind::Date);
PNF_KEYWORD_FIELD(DFScaleDiv, DDouble, "ScaleDiv", FieldKind::ScaleDiv);
PNF_KEYWORD_FIELD(DFScaleTic, DDouble, "ScaleTic", FieldKind::ScaleTic);
PNF_KEYWORD_FIELD(DFGrid, DBoolean, "Grid", FieldKind::Grid);
PNF_KEYWORD_FIELD(DFSymbol, DString, "Symbol", FieldKind::Symbol);
// Because the base is DFSymbol, IsKind answers 1 for FieldKind::Symbol too. Code that has to tell
// the three symbol fields apart must test SymbolOff and SymbolOn before Symbol.
PNF_KEYWORD_FIELD(DFSymbolOff, DFSymbol, "SymbolOff", FieldKind::SymbolOff);
PNF_KEYWORD_FIELD(DFSymbolOn, DFSymbol, "SymbolOn", FieldKind::SymbolOn);

// Colour fields clone to their own type, so the key goes with the copy.
#define PNF_COLOR_FIELD(cls, key, kind)                                                                                \
    class cls : public DFColor {                                                                                       \
    public:                                                                                                            \
        using DFColor::DFColor;                                                                                        \
        const char* GetKeyword() const override { return key; }                                                        \
        int IsKind(int k) const override { return k == (kind) || DFColor::IsKind(k); }                                 \
        DDataField* Clone() const override { return new cls(*this); }                                                  \
    }

PNF_COLOR_FIELD(DFTextColor, "TextColor", FieldKind::TextColor);
PNF_COLOR_FIELD(DFScaleColor, "ScaleColor", FieldKind::ScaleColor);
PNF_COLOR_FIELD(DFNeedleColor, "NeedleColor", FieldKind::NeedleColor);
PNF_COLOR_FIELD(DFGridColor, "GridColor", FieldKind::GridColor);

#undef PNF_COLOR_FIELD

#undef PNF_KEYWORD_FIELD

// A number field that sorts.
class DFNo : public DUnsigned {
public:
    using DUnsigned::DUnsigned;
    const char* GetKeyword() const override { return "No"; }
    int IsKind(int k) const override { return k == FieldKind::No || DUnsigned::IsKind(k); }
    // This number is below the other's.
    int IsLess(const DFNo& other) const { return GetValue() < other.GetValue() ? 1 : 0; }
};

// Both assignments go through SetValue, so a line width assigned from a field and one assigned
// from a number take the same path.
class DFLineWidth : public DUnsigned {
public:
    using DUnsigned::DUnsigned;
    // Declared explicitly because the class has its own copy assignment; this copy takes the base
    // state directly and does not pass through SetValue.
    DFLineWidth(const DFLineWidth&) = default;
    DFLineWidth& operator=(const DFLineWidth& other)
    {
        SetValue(other.GetValue());
        return *this;
    }
    // An operator= declared in a class hides those of its base, so assigning a plain number needs
    // its own overload here.
    DFLineWidth& operator=(int value)
    {
        SetValue(value);
        return *this;
    }
    const char* GetKeyword() const override { return "LineWidth"; }
    int IsKind(int k) const override { return k == FieldKind::LineWidth || DUnsigned::IsKind(k); }
};
