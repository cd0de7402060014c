#pragma once
// Symbols drawn onto the terminal screen. A symbol name denotes either one
// of the terminal model's built-in symbols (a picture the terminal carries
// in its firmware and this program holds as a resource) or a symbol of the
// project's library. The symbol is drawn through the current display
// context (ScrGetContext) with its mask colour transparent, at its own size
// or stretched to an object's rectangle.

#include "platform/base/CString.h"
#include "platform/base/Dib.h"

// One built-in symbol of a terminal model. The picture is loaded and
// converted for the model's display on first use and then kept for the
// program's lifetime; a release only lowers the lock count.
class BuiltinSymbol {
public:
    BuiltinSymbol(const char* name, int resourceId, int maskColor);

    // 1 loaded, 0 failed. With the picture present (or the symbol locked)
    // only the lock count rises; otherwise the picture of the resource id
    // is converted for the display and taken with its size.
    int Load();
    // 1 when the lock count was above 0 (it is lowered), else 0.
    int Release();
    // The size; a symbol not loaded yet is loaded and released first.
    int GetWidth();
    int GetHeight();

    const CString& GetName() const { return m_name; }
    int GetResourceId() const { return m_resourceId; }
    const Dib& GetBitmap() const { return m_bitmap; }
    int GetMaskColor() const { return m_maskColor; }
    int GetLockCount() const { return m_lockCount; }
    // How often the picture was converted (once for a symbol in use).
    int GetLoadCount() const { return m_loads; }

private:
    CString m_name;
    int m_width = 0;
    int m_height = 0;
    int m_resourceId = 0;
    Dib m_bitmap;
    int m_lockCount = 0;
    int m_maskColor = -1;
    int m_loads = 0;
};

// The model's built-in symbol of that name through the installed model
// interface; null without one, without a current model or for an unknown
// name.
BuiltinSymbol* FindBuiltinSymbol(const char* name);

// Draws the named symbol with its top-left corner at (x, y) on the current
// display context: at the rectangle up to (right, bottom) when both are not
// 0, else at its own size. Nothing without a context, for a name that
// denotes no symbol, a symbol without a picture, or one that would pass an
// edge of the display. On a two-colour display index 0 is transparent,
// else the symbol's mask colour.
void DrawSymbol(const char* name, int x, int y, int right, int bottom);

// A copy of an 8-bit bitmap stretched to width x height by taking the
// nearest source pixel, so that palette indexes stay; null for another
// depth, a malformed bitmap or a size that is not positive.
Dib ResizeDib8(const Dib& source, int width, int height);
