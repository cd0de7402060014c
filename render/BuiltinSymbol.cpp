/*
 * Loads a terminal model's built-in pictures on demand, counts their locks and draws them, or a
 * library symbol, on the current screen context. DrawSymbol asks the current render model for a
 * built-in symbol first and turns to the library only when there is none; a built-in one is locked
 * by Load for the drawing and released after it. Stretching goes through ResizeDib8, which copies
 * palette indexes so that the transparent index still matches.
 */
#include "render/BuiltinSymbol.h"

#include "render/BuiltinSymbolPictures.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"

#include <cstdint>

BuiltinSymbol::BuiltinSymbol(const char* name, int resourceId, int maskColor)
    : m_name(name ? name : ""), m_resourceId(resourceId), m_maskColor(maskColor)
{
}

int BuiltinSymbol::Load()
{
    // The bitmap outlives the last lock, so a Load after the final Release only counts up again
    // and converts nothing.
    if (m_lockCount != 0 || !m_bitmap.IsNull()) {
        ++m_lockCount;
        return 1;
    }
    RenderModel* model = GetCurrentRenderModel();
    Dib picture = LoadSymbolPicture(m_resourceId, m_maskColor);
    if (!model || picture.IsNull())
        return 0;
    int width = 0, height = 0;
    Dib converted = model->ConvertSymbolPicture(picture, width, height);
    if (converted.IsNull())
        return 0;
    // Members change only after the conversion succeeded: a failed load leaves size and lock count
    // at 0, and the next call tries again.
    ++m_loads;
    m_bitmap = std::move(converted);
    m_width = width;
    m_height = height;
    m_lockCount = 1;
    return 1;
}

int BuiltinSymbol::Release()
{
    if (m_lockCount <= 0)
        return 0;
    --m_lockCount;
    return 1;
}

int BuiltinSymbol::GetWidth()
{
    // Width 0 means not loaded yet. Load's lock is given back at once, while picture and size
    // stay.
    if (m_width == 0 && Load())
        Release();
    return m_width;
}

int BuiltinSymbol::GetHeight()
{
    if (m_height == 0 && Load())
        Release();
    return m_height;
}

BuiltinSymbol* FindBuiltinSymbol(const char* name)
{
    RenderModel* model = GetCurrentRenderModel();
    return model && name && *name ? model->FindBuiltinSymbol(name) : nullptr;
}

Dib ResizeDib8(const Dib& source, int width, int height)
{
    if (width <= 0 || height <= 0 || !source.IsWellFormed() || source.GetBitCount() != 8 ||
        source.GetCompression() != BI_RGB)
        return Dib();
    Dib result = Dib::Create(width, height, 8);
    if (result.IsNull())
        return result;
    const uint32_t colors = source.GetColorCount();
    for (uint32_t i = 0; i < colors && i < 256; ++i)
        result.SetColor(i, source.GetColor(i));
    const int64_t sw = source.GetWidth(), sh = source.GetHeight();
    const uint8_t* from = source.GetBits();
    uint8_t* to = result.GetBits();
    const uint64_t fromStride = source.GetStride(), toStride = result.GetStride();
    // Rows are stored bottom-up in both; the nearest source row of a stored
    // row counts from the bottom as well.
    for (int64_t y = 0; y < height; ++y) {
        // With 16 source rows and height 32, row 5 takes row 2 and the last, 31, takes 15, so the
        // index stays inside the source.
        const int64_t sy = y * sh / height;
        const uint8_t* fromRow = from + uint64_t(sy) * fromStride;
        uint8_t* toRow = to + uint64_t(y) * toStride;
        for (int64_t x = 0; x < width; ++x)
            toRow[x] = fromRow[x * sw / width];
    }
    return result;
}

void DrawSymbol(const char* name, int x, int y, int right, int bottom)
{
    ScreenContext* context = ScrGetContext();
    RenderModel* model = GetCurrentRenderModel();
    if (!context || !model || !name || !*name)
        return;
    const Dib* bitmap = nullptr;
    int width = 0, height = 0, mask = -1;
    BuiltinSymbol* builtin = model->FindBuiltinSymbol(name);
    if (builtin) {
        if (!builtin->Load())
            return;
        bitmap = &builtin->GetBitmap();
        width = builtin->GetWidth();
        height = builtin->GetHeight();
        mask = builtin->GetMaskColor();
    } else {
        bitmap = model->FindLibrarySymbol(name, width, height, mask);
        if (!bitmap || bitmap->IsNull())
            return;
    }
    // An eight-bit copy knows no "none": a symbol without a mask colour
    // leaves out palette index 255.
    const int transparent = model->GetDisplayColorCount() == 2 ? 0 : (mask < 0 ? 255 : mask);
    if (right != 0 && bottom != 0) {
        // Both corners belong to the rectangle, hence the + 1: x 10 and right 41 give 32 pixels.
        const int w = right - x + 1, h = bottom - y + 1;
        Dib resized = ResizeDib8(*bitmap, w, h);
        if (!resized.IsNull())
            context->DrawDib(x, y, w, h, resized, transparent);
    } else {
        context->DrawDib(x, y, width, height, *bitmap, transparent);
    }
    if (builtin)
        builtin->Release();
}
