#pragma once
// Small graphic kinds for the geometry tests: a free-size box (under the
// rectangle's kind) whose drawing may reach beyond its position rectangle,
// and a box whose width is fixed (under the digital fill's kind).

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "screenobjects/DGrObject.h"

class TestBox : public DGrObject {
public:
    TestBox(int x = 0, int y = 0, int w = 10, int h = 10) : DGrObject(x, y), m_w(w), m_h(h) {}
    int GetTypeId() const override { return 55; }
    DBase* CreateSameType() const override { return new TestBox; }
    void CopyFrom(const DBase* source) override
    {
        DGrObject::CopyFrom(source);
        if (auto* b = dynamic_cast<const TestBox*>(source)) {
            m_w = b->m_w;
            m_h = b->m_h;
            m_fg = b->m_fg;
        }
    }
    void SetWidth(int w) override { m_w = w; }
    int GetWidth() const override { return m_w; }
    void SetHeight(int h) override { m_h = h; }
    int GetHeight() const override { return m_h; }
    void GetDrawRect(DRect& out) const override
    {
        GetRect(out);
        out.left -= margin;
        out.right += margin;
    }
    int GetFgColor(DFColor& out) const override
    {
        out.SetValue(m_fg);
        return 1;
    }
    int SetFgColor(const DFColor& c) override
    {
        m_fg = c.GetValue();
        return 1;
    }

    int margin = 0;
    int m_w, m_h;
    int m_fg = 0;
};

// The fixed width of 20 pixels.
class FixedWidthBox : public TestBox {
public:
    using TestBox::TestBox;
    int GetTypeId() const override { return 41; }
    DBase* CreateSameType() const override { return new FixedWidthBox; }
    void SetWidth(int) override {}
    int GetWidth() const override { return 20; }
};
