#pragma once
// The terminal-look drawing's view of the current project and its
// terminal model: the display's size, palette and monochrome flag, the
// project's Reverse setting and the model's background mapping.

#include "render/BuiltinSymbol.h"
#include "render/RenderModel.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class ShellRenderModel : public RenderModel {
public:
    bool HasModel() override;
    int GetDisplayWidth() override;
    int GetDisplayHeight() override;
    bool UsesUnicode() override;
    bool GetUnicodeGlyph(unsigned code, unsigned char glyph[32]) override;
    bool GetDateTimeFormats(CString& dateFormat, CString& timeFormat) override;
    // The longest text of the project's message-library table of that
    // number.
    int GetLibraryTextLength(int number) override;
    int GetDisplayColorCount() override;
    std::vector<RGBQUAD> GetDisplayColors() override;
    bool IsMonochromeDisplay() override;
    bool IsReverse() override;
    int MapBackgroundColor(int index) override;
    BuiltinSymbol* FindBuiltinSymbol(const char* name) override;
    const Dib* FindLibrarySymbol(const char* name, int& width, int& height, int& maskColor) override;
    Dib ConvertSymbolPicture(const Dib& picture, int& width, int& height) override;

private:
    // The built-in symbols of every model used so far, by model name and
    // resource id: a loaded picture stays with its model.
    std::map<std::pair<std::string, int>, std::unique_ptr<BuiltinSymbol>> m_symbols;
};
