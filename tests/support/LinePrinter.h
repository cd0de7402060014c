#pragma once
// A print formatter that keeps the drawn lines as text: 8-bit lines as
// drawn (ANSI page), 16-bit lines (texts of a language of Unicode texts)
// in UTF-8.

#include "docmodel/CPrintFormatter.h"
#include "platform/base/CString.h"

#include <algorithm>
#include <string>
#include <vector>

struct LinePrinter : CPrintFormatter {
    explicit LinePrinter(int compact = 0) : CPrintFormatter(CPrintGeometry(), compact, 320, 240)
    {
        SetCountingPages(0);
    }
    void DrawTextAt(Font, int, int, const char* text) override { lines.emplace_back(text); }
    void DrawTextAtW(Font, int, int, const std::u16string& text) override { lines.push_back(Utf16ToUtf8(text)); }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};
