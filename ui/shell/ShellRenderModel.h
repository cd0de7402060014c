#pragma once
// The terminal-look drawing's view of the current project and its
// terminal model: the display's size, palette and monochrome flag, the
// project's Reverse setting and the model's background mapping.

#include "render/RenderModel.h"

class ShellRenderModel : public RenderModel {
public:
    bool HasModel() override;
    int GetDisplayWidth() override;
    int GetDisplayHeight() override;
    int GetDisplayColorCount() override;
    std::vector<RGBQUAD> GetDisplayColors() override;
    bool IsMonochromeDisplay() override;
    bool IsReverse() override;
    int MapBackgroundColor(int index) override;
};
