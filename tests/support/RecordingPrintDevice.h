#pragma once
// A print device of round metrics that keeps what is drawn on it: every
// font is as high as its cell height with characters ten units wide, and
// each drawing call is kept as a line of text.

#include "docmodel/CPrintDevice.h"
#include "platform/base/Dib.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class RecordingPrintDevice : public CPrintDevice {
public:
    // At 72 pixels per inch the fonts of 10, 30 and 15 points are 10, 30
    // and 15 units high.
    explicit RecordingPrintDevice(int bitBlt = 1, int dpi = 72) : m_bitBlt(bitBlt), m_dpi(dpi) {}

    int CanBitBlt() const override { return m_bitBlt; }
    int GetPixelsPerInchX() const override { return m_dpi; }
    int GetPixelsPerInchY() const override { return m_dpi; }
    int CreateFont(const char* face, int cellHeight, int weight, CPrintFontMetrics& metrics) override
    {
        fonts.push_back(std::string(face) + " " + std::to_string(cellHeight) + " " + std::to_string(weight));
        metrics.height = cellHeight;
        metrics.externalLeading = 0;
        metrics.aveCharWidth = 10;
        return int(fonts.size()) - 1;
    }
    void DeleteFont(int font) override { deleted.push_back(font); }
    int SelectFont(int font) override { return std::exchange(selected, font); }
    int GetTextExtent(const char*, int length) override { return 10 * length; }
    void TextOut(int x, int y, const char* text) override
    {
        drawn.push_back("text " + std::to_string(x) + "," + std::to_string(y) + ":" + text);
    }
    void Line(int x1, int y1, int x2, int y2, int width) override
    {
        drawn.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
                        std::to_string(y2) + " w" + std::to_string(width));
    }
    void FillWhite(int x, int y, int width, int height) override
    {
        drawn.push_back("white " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void PaintDib(int left, int top, int right, int bottom, const Dib&, int srcLeft, int srcTop, int srcRight,
                  int srcBottom) override
    {
        drawn.push_back("dib " + std::to_string(left) + "," + std::to_string(top) + "-" + std::to_string(right) + "," +
                        std::to_string(bottom) + " from " + std::to_string(srcLeft) + "," + std::to_string(srcTop) +
                        "-" + std::to_string(srcRight) + "," + std::to_string(srcBottom));
    }
    bool Has(const std::string& line) const { return std::find(drawn.begin(), drawn.end(), line) != drawn.end(); }

    std::vector<std::string> fonts;
    std::vector<int> deleted;
    std::vector<std::string> drawn;
    int selected = -1;

private:
    int m_bitBlt;
    int m_dpi;
};
