#pragma once
// Enumeration field types shared by many document classes. Each family
// holds its own value and answers its fixed table of choices; the project
// file holds the keyword of the choice, dialogs show its display text.
// A document class declares its field as a nested class of one of these and
// overrides the key, the terminal support or IsAllowed where it differs.

#include "docmodel/DDataField.h"

// An enumeration family with its own value member and a static table.
class DEnumFamily : public DEnumerated {
public:
    explicit DEnumFamily(int value) : m_value(value) {}
    DEnumFamily(const DEnumFamily& other) : DEnumerated(other), m_value(other.m_value) {}
    DEnumFamily& operator=(const DEnumFamily& other)
    {
        m_value = other.m_value;
        return *this;
    }

    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override { return PrepareEnumArray(GetTable()); }
    int GetCount() const override { return GetTable().GetCount(); }

protected:
    virtual const EnumArray& GetTable() const = 0;

private:
    mutable int m_value;
};

// Line parity of a serial port.
class DFParity : public DEnumFamily {
public:
    enum : int { None = 1, Odd = 2, Even = 3 };
    DFParity() : DEnumFamily(None) {}
    const char* GetKeyword() const override { return "Parity"; }
    int IsKind(int kind) const override { return kind == FieldKind::Parity || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Line or fill pattern.
class DFPattern : public DEnumFamily {
public:
    enum : int { Solid = 1, Dashed = 2 };
    DFPattern() : DEnumFamily(Solid) {}
    const char* GetKeyword() const override { return "Pattern"; }
    int IsKind(int kind) const override { return kind == FieldKind::Pattern || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Text adjustment.
class DFTextAdjust : public DEnumFamily {
public:
    enum : int { Right = 1, Left = 2, Center = 3 };
    DFTextAdjust() : DEnumFamily(Left) {}
    const char* GetKeyword() const override { return "Adjust"; }
    int IsKind(int kind) const override { return kind == FieldKind::TextAdjust || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Frame style. "None" (0) is in the table but is the excluded value; each
// frame field of a document class decides with IsAllowed whether it may be
// chosen on the current terminal.
class DFFrame : public DEnumFamily {
public:
    enum : int { NoFrame = 0, Raised = 1, Inset = 2 };
    DFFrame() : DEnumFamily(NoFrame) {}
    explicit DFFrame(int value) : DEnumFamily(value) {}
    const char* GetKeyword() const override { return "Frame"; }
    int IsKind(int kind) const override { return kind == FieldKind::Frame || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Linear or logarithmic scale.
class DFValueForm : public DEnumFamily {
public:
    enum : int { Linear = 1, Logarithmic = 2 };
    DFValueForm() : DEnumFamily(Linear) {}
    const char* GetKeyword() const override { return "ValueForm"; }
    int IsKind(int kind) const override { return kind == FieldKind::ValueForm || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Placement of a text or symbol inside a box.
class DFPlacement : public DEnumFamily {
public:
    enum : int {
        UpperLeft = 1,
        UpperCenter,
        UpperRight,
        MidLeft,
        MidCenter,
        MidRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
        Fill
    };
    DFPlacement() : DEnumFamily(UpperLeft) {}
    const char* GetKeyword() const override { return "Position"; }
    int IsKind(int kind) const override { return kind == FieldKind::Position || DEnumerated::IsKind(kind); }

protected:
    const EnumArray& GetTable() const override;
};

// Enumerations whose table belongs to the owning class: the nested field
// holds the value and gives the table.
class DFDirection : public DEnumerated {
public:
    const char* GetKeyword() const override { return "Direction"; }
    int IsKind(int kind) const override { return kind == FieldKind::Direction || DEnumerated::IsKind(kind); }
};

class DFType : public DEnumerated {
public:
    const char* GetKeyword() const override { return "Type"; }
    int IsKind(int kind) const override { return kind == FieldKind::Type || DEnumerated::IsKind(kind); }
};
