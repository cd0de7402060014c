#pragma once
// The splash window shown while the program starts: the splash picture
// with the company name and the file version painted into it. It closes
// itself when its display time has passed; the application closes it
// sooner at an idle pass or at the first click or key press.

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"

class CSplashWnd : public CDialog {
public:
    explicit CSplashWnd(UINT displayTimeMs = 3000);

    // Creates the modeless window; true on success.
    BOOL Create(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    UINT GetDisplayTime() const { return m_displayTime; }
    // The painted picture (the splash bitmap with its texts).
    const CBitmap& GetImage() const { return m_bitmap; }
    // Writes the painted picture as "SETUP.BMP" in the current folder, a
    // bitmap of 4 bits per pixel.
    BOOL SaveImage();

private:
    // Draws the texts into the splash bitmap.
    void PaintImage();

    CBitmap m_bitmap;
    BITMAP m_bitmapInfo;
    CFont m_subtitleFont;
    CString m_subtitle;
    UINT m_displayTime;
    uint32_t m_creationTick = 0;
};
