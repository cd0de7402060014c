/*
 * Gives block objects their tooltip, the text forms for offset and gain and for on/off texts, and
 * the run of their property sheet. The tooltip gathers addresses by walking the object's fields,
 * and the sheet run passes a change of size on to the parent.
 */
#include "screenobjects/DBlockObject.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "screenobjects/ObjectSheets.h"

#include <algorithm>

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
    // An offset of 10 with gain 0 gives "10+", and two zeros give the empty text.
    if (offset != 0)
        text += CFormat("%G+", offset).c_str();
    if (gain != 0)
        text += CFormat("%G*X", gain).c_str();
    return text;
}

CString DBlockObject::FormatOnOffTexts(const char* textFor1, const char* textFor0)
{
    // The text for 0 is printed first, although it is the second parameter.
    return CString(CFormat("0[%8s] 1[%8s]", textFor0 ? textFor0 : "", textFor1 ? textFor1 : "").c_str());
}

CStringW DBlockObject::FormatOnOffTexts(const DMultiLangString& textFor1, const DMultiLangString& textFor0)
{
    auto padded = [](const DMultiLangString& text) {
        const CStringW shown = CPrintFormatter::PrintedText(text);
        // "off" gets 5 blanks in front; max keeps the count from going negative for texts over 8
        // characters, which stay whole.
        return CStringW(u' ', std::max(0, 8 - shown.GetLength())) + shown;
    };
    return CStringW(u"0[") + padded(textFor0) + u"] 1[" + padded(textFor1) + u"]";
}

int DBlockObject::EditInSheet(const char* sheet, int page)
{
    // An Apply in the sheet tells the owner its part already.
    SheetSizeReport report(GetSize());
    const int ok = RunObjectSheet(sheet, this, page);
    // Only the part not yet reported is added, whatever the sheet's answer: with 50 reported and a
    // size of 55 now, the parent gets 5.
    if (page == 0)
        if (DBase* parent = GetParent())
            parent->AddSize(GetSize() - report.GetReportedSize());
    return ok;
}
