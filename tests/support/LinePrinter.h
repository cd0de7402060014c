#pragma once
// A print formatter that keeps the drawn lines as text.

#include "docmodel/CPrintFormatter.h"

#include <algorithm>
#include <string>
#include <vector>

struct LinePrinter : CPrintFormatter {
    explicit LinePrinter(int compact = 0) : CPrintFormatter(CPrintGeometry(), compact, 320, 240)
    {
        SetCountingPages(0);
    }
    void DrawTextAt(Font, int, int, const char* text) override { lines.emplace_back(text); }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};
