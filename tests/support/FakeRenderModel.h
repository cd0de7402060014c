#pragma once
// A terminal model for the render tests, installed for its lifetime: a
// display of the given size and colour count whose colours are easy to
// tell apart (entry i is (i, 2i, 3i) modulo 256), with switches for the
// monochrome flag and the Reverse setting. On two colours the background
// mapping is a two-colour model's (1 for index 0, else 0).
//
// Built-in symbols are the records added with AddBuiltin (the pictures are
// the program's own, by resource id); library symbols the bitmaps added
// with AddLibrary. A picture is converted by cutting it to the display and
// keeping its indexes; `conversions` counts the calls.

#include "render/BuiltinSymbol.h"
#include "render/DibUtilities.h"
#include "render/RenderModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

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

    BuiltinSymbol* FindBuiltinSymbol(const char* name) override
    {
        auto it = builtins.find(name);
        return it == builtins.end() ? nullptr : it->second.get();
    }
    const Dib* FindLibrarySymbol(const char* name, int& w, int& h, int& maskColor) override
    {
        auto it = library.find(name);
        if (it == library.end() || it->second.bitmap.IsNull())
            return nullptr;
        w = it->second.bitmap.GetWidth();
        h = it->second.bitmap.GetHeight();
        maskColor = it->second.mask;
        return &it->second.bitmap;
    }
    Dib ConvertSymbolPicture(const Dib& picture, int& w, int& h) override
    {
        ++conversions;
        Dib cut =
            CropDib(picture, 0, 0, std::min(picture.GetWidth(), width) - 1, std::min(picture.GetHeight(), height) - 1);
        w = cut.GetWidth();
        h = cut.GetHeight();
        return cut;
    }

    BuiltinSymbol& AddBuiltin(const char* name, int resourceId, int maskColor)
    {
        auto& record = builtins[name];
        record = std::make_unique<BuiltinSymbol>(name, resourceId, maskColor);
        return *record;
    }
    void AddLibrary(const char* name, Dib bitmap, int maskColor) { library[name] = {std::move(bitmap), maskColor}; }

    int width, height, colors;
    bool present = true, monochrome = false, reverse = false;
    int conversions = 0;
    struct LibrarySymbol {
        Dib bitmap;
        int mask = -1;
    };
    std::map<std::string, std::unique_ptr<BuiltinSymbol>> builtins;
    std::map<std::string, LibrarySymbol> library;

private:
    RenderModel* m_previous;
};
