/*
 * Prints the project's documentation page by page into a PDF and reads such a file back as text
 * through a command line tool. The print helper drives the same begin, prepare, print and end
 * calls for one device context and one CPrintInfo, which carries the page range and the current
 * page between them.
 */
#include "tests/support/PdfPrint.h"

#include "platform/base/PrintInfo.h"
#include "platform/ui/Gdi.h"
#include "ui/dialogs/DocumentPrinting.h"

#include <gtest/gtest.h>

#include <cstdio>

std::string RunCommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::pair<UINT, UINT> PrintDocumentationToPdf(const std::filesystem::path& pdf)
{
    CDC dc;
    EXPECT_TRUE(dc.CreatePdfDC(pdf.string().c_str()));
    // The range is read from info only after BeginDocumentPrinting has had it.
    CPrintInfo info;
    BeginDocumentPrinting(&dc, &info);
    EXPECT_EQ(dc.StartDoc("Documentation"), 1);
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        info.m_nCurPage = page;
        PrepareDocumentPrintDC(&dc, &info);
        EXPECT_EQ(dc.StartPage(), 1);
        PrintDocumentPass(&dc, &info);
        EXPECT_EQ(dc.EndPage(), 1);
    }
    EXPECT_EQ(dc.EndDoc(), 1);
    EndDocumentPrinting();
    return {info.GetMinPage(), info.GetMaxPage()};
}

std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf)
{
    const std::string text = RunCommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::vector<std::string> pages;
    size_t start = 0;
    // pdftotext ends each page with a form feed, so "a\fb\f" gives "a" and "b"; without any output
    // the list is empty.
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}
