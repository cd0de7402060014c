#pragma once
// A project's texts in each of its languages, and what the lists and boxes
// of its views show of them, as UTF-8 for the tests to compare.

#include "docmodel/DMultiLangString.h"
#include "platform/base/CString.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "tests/support/MenuPick.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The text of the field in each of the project's languages, 16-bit texts
// of Unicode languages as UTF-8 ("-" where a language has no entry).
inline std::vector<std::string> LanguageTextsOf(DProject* project, const DMultiLangString& field)
{
    std::vector<std::string> texts;
    for (int slot = 0; slot < project->GetLanguageCount(); ++slot) {
        CString text;
        CStringW wide;
        int unicode = 0;
        std::string shown = "-";
        if (project->GetUserText(field.GetLibIndex(), text, wide, unicode, slot))
            shown = unicode ? Utf16ToUtf8(wide.c_str()) : std::string(text.c_str());
        texts.push_back(shown);
    }
    return texts;
}

// The text a list cell shows: a Unicode column's 16-bit text (which the
// control draws), else the list's own text; trailing blanks are not seen.
inline std::string ShownCellText(COEListCtrlUni& list, int row, int subItem)
{
    std::string shown = list.IsColumnUnicode(subItem - 1) ? Utf16ToUtf8(list.GetUnicodeText(row, subItem).c_str())
                                                          : std::string(list.GetItemText(row, subItem).c_str());
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

// The text an item of a combo box shows: an owner-drawn box in Unicode
// mode draws the item's 16-bit text; any other box shows its own text.
inline std::string ShownItemText(CUniComboBox& box, int index)
{
    if ((box.GetStyle() & CBS_OWNERDRAWFIXED) && box.GetUnicodeMode())
        return Utf16ToUtf8(box.GetItemTextW(index).c_str());
    return box.GetItemText(index).c_str();
}

// A text of any script (UTF-8) typed where the focus is, each character a
// key as a display delivers it: the letter's key code with its text.
inline void TypeUtf8AtFocus(const char* utf8)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus: \"" << utf8 << "\" goes nowhere";
    for (const QChar c : QString::fromUtf8(utf8))
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    PumpWindowMessages();
}
