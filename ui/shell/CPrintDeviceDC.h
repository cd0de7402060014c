#pragma once
// The documentation formatter's device over a device context: a printer, a
// PDF file or the print preview. Fonts are made by face, cell height and
// weight; bitmaps are painted through the DIB utilities. Everything drawn
// can be moved down by a vertical offset (the page's header standing above
// the body instead of below it).

#include "docmodel/CPrintDevice.h"

#include <memory>
#include <vector>

class CDC;
class CFont;

class CPrintDeviceDC : public CPrintDevice {
public:
    explicit CPrintDeviceDC(CDC* dc);
    ~CPrintDeviceDC() override;

    CDC* GetDC() const { return m_dc; }
    void SetOffsetY(int offset) { m_offsetY = offset; }
    int GetOffsetY() const { return m_offsetY; }

    int CanBitBlt() const override;
    int GetPixelsPerInchX() const override;
    int GetPixelsPerInchY() const override;
    int CreateFont(const char* face, int cellHeight, int weight, CPrintFontMetrics& metrics) override;
    void DeleteFont(int font) override;
    int SelectFont(int font) override;
    int GetTextExtent(const char* text, int length) override;
    void TextOut(int x, int y, const char* text) override;
    int GetTextExtentW(const char16_t* text, int length) override;
    void TextOutW(int x, int y, const char16_t* text, int length) override;
    void Line(int x1, int y1, int x2, int y2, int width) override;
    void FillWhite(int x, int y, int width, int height) override;
    void PaintDib(int left, int top, int right, int bottom, const Dib& dib, int srcLeft, int srcTop, int srcRight,
                  int srcBottom) override;
    CDC* GetDrawingDC(int& offsetY) override
    {
        offsetY = m_offsetY;
        return m_dc;
    }

private:
    CDC* m_dc;
    std::vector<std::unique_ptr<CFont>> m_fonts;
    int m_selected = -1;
    CFont* m_deviceFont = nullptr;
    int m_offsetY = 0;
};
