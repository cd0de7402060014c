#pragma once
// A terminal model for the render tests, installed for its lifetime: a
// display of the given size and colour count whose colours are easy to
// tell apart (entry i is (i, 2i, 3i) modulo 256), with switches for the
// monochrome flag and the Reverse setting. On two colours the background
// mapping is a two-colour model's (1 for index 0, else 0).

#include "render/RenderModel.h"

class FakeRenderModel : public RenderModel {
public:
    explicit FakeRenderModel(int width = 320, int height = 240, int colors = 256)
        : width(width), height(height), colors(colors), m_previous(GetRenderModel())
    {
        SetRenderModel(this);
    }
    ~FakeRenderModel() override { SetRenderModel(m_previous); }
    FakeRenderModel(const FakeRenderModel&) = delete;
    FakeRenderModel& operator=(const FakeRenderModel&) = delete;

    bool HasModel() override { return present; }
    int GetDisplayWidth() override { return width; }
    int GetDisplayHeight() override { return height; }
    int GetDisplayColorCount() override { return colors; }
    std::vector<RGBQUAD> GetDisplayColors() override
    {
        std::vector<RGBQUAD> table(colors);
        for (int i = 0; i < colors; ++i)
            table[i] = RGBQUAD{BYTE(3 * i), BYTE(2 * i), BYTE(i), 0};
        return table;
    }
    bool IsMonochromeDisplay() override { return monochrome; }
    bool IsReverse() override { return reverse; }
    int MapBackgroundColor(int index) override { return colors > 2 ? index : (index == 0 ? 1 : 0); }

    int width, height, colors;
    bool present = true, monochrome = false, reverse = false;

private:
    RenderModel* m_previous;
};
