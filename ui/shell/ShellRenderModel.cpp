#include "ui/shell/ShellRenderModel.h"

#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

namespace {

TDisplay* ShellRenderModelDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

bool ShellRenderModel::HasModel() { return ShellRenderModelDisplay() != nullptr; }

int ShellRenderModel::GetDisplayWidth() { return ::GetDisplayWidth(); }

int ShellRenderModel::GetDisplayHeight() { return ::GetDisplayHeight(); }

int ShellRenderModel::GetDisplayColorCount()
{
    TDisplay* display = ShellRenderModelDisplay();
    return display ? display->GetColorCount() : 0;
}

std::vector<RGBQUAD> ShellRenderModel::GetDisplayColors()
{
    std::vector<RGBQUAD> colors;
    TDisplay* display = ShellRenderModelDisplay();
    if (!display)
        return colors;
    for (int i = 0; i < display->GetColorCount(); ++i) {
        const TColorRGB c = display->GetPaletteColor(i);
        colors.push_back(RGBQUAD{c.blue, c.green, c.red, 0});
    }
    return colors;
}

bool ShellRenderModel::IsMonochromeDisplay() { return GetDisplayGrayFlag() != 0; }

bool ShellRenderModel::IsReverse()
{
    DProject* project = GetProject();
    return project && project->m_Reverse.GetValue() != 0;
}

int ShellRenderModel::MapBackgroundColor(int index)
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->MapBackgroundColor(index) : index;
}
