#pragma once
// Points and rectangles in pixels of the terminal display: x grows to the
// right, y downwards. A rectangle holds two inclusive corners (a rectangle
// whose corners coincide covers one pixel) and is not kept normalised.

#include <utility>

struct DPoint {
    int x = 0;
    int y = 0;

    DPoint() = default;
    DPoint(int px, int py) : x(px), y(py) {}

    bool operator==(const DPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const DPoint& o) const { return !(*this == o); }
    DPoint& operator+=(const DPoint& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    DPoint& operator-=(const DPoint& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

struct DRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    DRect() = default;
    DRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    DRect(const DPoint& a, const DPoint& b) : left(a.x), top(a.y), right(b.x), bottom(b.y) {}
    explicit DRect(const DPoint& p) : left(p.x), top(p.y), right(p.x), bottom(p.y) {}

    DPoint TopLeft() const { return DPoint(left, top); }
    DPoint BottomRight() const { return DPoint(right, bottom); }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    void SetWidth(int w) { right = left + w - 1; }
    void SetHeight(int h) { bottom = top + h - 1; }

    void Normalize()
    {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }
    void Offset(const DPoint& p)
    {
        left += p.x;
        right += p.x;
        top += p.y;
        bottom += p.y;
    }
    void OffsetBack(const DPoint& p)
    {
        left -= p.x;
        right -= p.x;
        top -= p.y;
        bottom -= p.y;
    }

    void IncludePoint(const DPoint& p)
    {
        if (p.x < left)
            left = p.x;
        else if (p.x > right)
            right = p.x;
        if (p.y < top)
            top = p.y;
        else if (p.y > bottom)
            bottom = p.y;
    }
    void IncludeRect(const DRect& r)
    {
        IncludePoint(r.TopLeft());
        IncludePoint(r.BottomRight());
    }

    // Strict overlap on both axes: rectangles that share only a border
    // column or row do not intersect. On overlap this rectangle becomes the
    // common part and the answer is true; otherwise it is left as it was.
    bool Intersect(const DRect& o)
    {
        if (!(o.left < right && left < o.right && o.top < bottom && top < o.bottom))
            return false;
        left = left > o.left ? left : o.left;
        right = right < o.right ? right : o.right;
        top = top > o.top ? top : o.top;
        bottom = bottom < o.bottom ? bottom : o.bottom;
        return true;
    }

    bool operator==(const DRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const DRect& o) const { return !(*this == o); }
};
