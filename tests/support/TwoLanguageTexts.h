#pragma once
// A text of a project in two languages, as the user sees it in each.

#include "docmodel/DMultiLangString.h"
#include "project/DProject.h"

#include <string>
#include <utility>

// The text in the project's first and second language ("-" where the
// language has no entry for it).
using TwoLanguageText = std::pair<std::string, std::string>;

inline TwoLanguageText TwoLanguagesOf(DProject* project, const DMultiLangString& field)
{
    TwoLanguageText both;
    for (int slot : {0, 1}) {
        CString text;
        CStringW wide;
        int unicode = 0;
        std::string shown = "-";
        if (project->GetUserText(field.GetLibIndex(), text, wide, unicode, slot))
            shown = text.c_str();
        (slot == 0 ? both.first : both.second) = shown;
    }
    return both;
}
