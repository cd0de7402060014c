#pragma once
// A property sheet's binding as one line of text for table-driven tests:
// "Keyword page control label member" with the page's index in the sheet
// (-1 for none), the control's id, the first dependent window's or item's
// id and the member kind (1 8-bit text, 3 check or radio, 4 and 6
// unsigned, 5 int, 7 float, 8 double, 9 colour). Ids are 0 for windows
// not yet made.

#include "docmodel/DDataField.h"
#include "platform/ui/PropertySheet.h"
#include "ui/framework/CPropertySheetGeneral.h"

#include <string>

inline std::string BindingRow(CPropertySheetGeneral& sheet, const DiaCtrlBinding& b)
{
    const auto id = [](CWnd* w) { return w && w->IsWindow() ? w->GetDlgCtrlID() : 0; };
    const int label = b.GetDependentWindow(0) ? id(b.GetDependentWindow(0)) : b.GetDependentId(0);
    const auto* page = dynamic_cast<CPropertyPage*>(b.GetPage());
    std::string row = b.GetField() ? b.GetField()->GetKeyword() : "?";
    row += " " + std::to_string(page ? sheet.GetPageIndex(page) : -1);
    row += " " + std::to_string(id(b.GetControl()));
    row += " " + std::to_string(label);
    row += " " + std::to_string(b.GetMemberKind());
    return row;
}
