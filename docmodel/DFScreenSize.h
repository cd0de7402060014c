#pragma once
// The character grid of a text block: Report (no fixed grid) or rows x
// columns. Key "ScreenSize"; written by keyword ("8x40"). Default 8x40.

#include "docmodel/DDataField.h"

class DFScreenSize : public DEnumerated {
public:
    enum : int { Report = 1, Size8x40 = 2, Size8x20 = 3, Size4x20 = 4, Size2x20 = 5, Size2x16 = 6, Size16x40 = 7 };

    DFScreenSize() = default;
    explicit DFScreenSize(int value) : m_value(value) {}
    DFScreenSize(const DFScreenSize& other) : DEnumerated(other), m_value(other.m_value) {}
    DFScreenSize& operator=(const DFScreenSize& other)
    {
        m_value = other.m_value;
        return *this;
    }

    const char* GetKeyword() const override { return "ScreenSize"; }
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override;
    int GetExcludedValue() const override { return 0; }
    int IsKind(int kind) const override { return kind == FieldKind::ScreenSize || DEnumerated::IsKind(kind); }

    // 0 for Report.
    int GetRows() const;
    int GetColumns() const;
    // Selects the size of that grid, Report for any other pair; answers 1.
    int SetFromRowsColumns(int rows, int columns);

private:
    mutable int m_value = Size8x40;
};
