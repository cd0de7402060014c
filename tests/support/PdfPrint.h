#pragma once
// The documentation printed through the real print path into a PDF file,
// and the tools (poppler-utils) that read such a file back.

#include "platform/base/Types.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What a command line writes to its standard output.
std::string RunCommandOutput(const std::string& command);

// Prints the documentation of the current project, every page of the
// range the counting walk gives, into a PDF file; answers the range.
std::pair<UINT, UINT> PrintDocumentationToPdf(const std::filesystem::path& pdf);

// The text of each page of a PDF file ("pdftotext -layout").
std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf);
