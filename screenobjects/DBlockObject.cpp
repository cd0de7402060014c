#include "screenobjects/DBlockObject.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "screenobjects/ObjectSheets.h"

IMPLEMENT_DYNAMIC(DBlockObject, DBase)

CString DBlockObject::GetToolTipText()
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    CString text(OemToAnsi(name.view()));
    CString addresses;
    ForEachFieldOfKind<DIOValue>(FieldKind::IOValue, [&](DIOValue& io) {
        if (io.IsEmpty())
            return;
        if (!addresses.IsEmpty())
            addresses += ", ";
        addresses += io.FormatWithController(0);
    });
    if (!addresses.IsEmpty())
        text += CString(" IO: ") + addresses;
    return text;
}

CString DBlockObject::FormatOffsetGain(double offset, double gain)
{
    CString text;
    if (offset != 0)
        text += CFormat("%G+", offset).c_str();
    if (gain != 0)
        text += CFormat("%G*X", gain).c_str();
    return text;
}

CString DBlockObject::FormatOnOffTexts(const char* textFor1, const char* textFor0)
{
    return CString(CFormat("0[%8s] 1[%8s]", textFor0 ? textFor0 : "", textFor1 ? textFor1 : "").c_str());
}

int DBlockObject::EditInSheet(const char* sheet, int page)
{
    // An Apply in the sheet tells the owner its part already.
    SheetSizeReport report(GetSize());
    const int ok = RunObjectSheet(sheet, this, page);
    if (page == 0)
        if (DBase* parent = GetParent())
            parent->AddSize(GetSize() - report.GetReportedSize());
    return ok;
}
