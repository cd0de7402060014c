/*
 * Backs the event function of a screen object with its keyword tables, its check against the
 * chosen action and its printed documentation, plus the print helpers that DFunc offers. The
 * fields hold keywords such as "DIGIO", and the tables translate between these and the display
 * texts loaded from resources. The action keyword steers the rest: for an I/O action the address
 * in m_IO counts, for other actions m_Parameter does. Field listing, reference collection, the
 * check and printing each follow that choice, so a new kind of action has to be considered in all
 * of them.
 */
#include "project/DFunc.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "terminals/Terminal.h"

#include <cstring>

IMPLEMENT_DYNAMIC(DFunc, DBase)
IMPLEMENT_SERIAL(DEvent, DFunc, 0)
REGISTER_OBJECT_FACTORY(DEvent, kKindEvent);

namespace {

struct TableEntry {
    // The text held in the event's fields; it does not depend on the language, unlike the loaded
    // display text.
    const char* keyword;
    unsigned textId;
};

const TableEntry kEventNames[] = {{"INPVAL", 533}};
// Keywords here must stay one character long, because SplitCondition looks up only the first
// character of a condition.
const TableEntry kConditions[] = {{"=", 21105}, {"!", 21106}, {">", 21107}, {"<", 21108}};
// The order is the index order of GetActionTitle. IsIOAction, IsMacroAction and VerifyEvent
// compare with the same literals, so a changed keyword must change there too.
const TableEntry kActions[] = {{"DIGIO", 21110}, {"ANAIO", 21109}, {"RUNMACRO", 21162}};

template <size_t N>
bool titleAt(const TableEntry (&table)[N], CString& text, int index)
{
    // Past the end the text is left untouched; a caller can count up from 0 until false. For
    // kConditions index 3 gives "<" and index 4 ends the walk.
    if (index < 0 || size_t(index) >= N)
        return false;
    text = LoadResString(table[index].textId);
    return true;
}

template <size_t N>
bool titleOf(const TableEntry (&table)[N], CString& title, const char* keyword)
{
    for (const TableEntry& e : table) {
        if (keyword && std::strcmp(e.keyword, keyword) == 0) {
            title = LoadResString(e.textId);
            return true;
        }
    }
    // An unknown keyword is passed through as its own title, and null becomes an empty title, so
    // the output is assigned in every case.
    title = keyword ? keyword : "";
    return false;
}

template <size_t N>
bool keywordOf(const TableEntry (&table)[N], const char* title, CString& keyword)
{
    for (const TableEntry& e : table) {
        // The match is exact and against the text as loaded now, so a title taken from another
        // language's resources is not found.
        if (title && LoadResString(e.textId) == title) {
            keyword = e.keyword;
            return true;
        }
    }
    return false;
}

} // namespace

int TerminalSupportsFunctionKind(int kind)
{
    Terminal* t = GetTerminal();
    return t && t->GetEncoder(kind) ? 1 : 0;
}

// ----- DFunc

void DFunc::GetTypeName(CString& text) const
{
    CString kind;
    DBase::GetTypeName(kind);
    text = LoadResString(IDS_FUNC_DYNAMICS) + "; " + kind;
    // The direct parent is the dynamics container and the object is one level higher; if either is
    // absent the text ends after the kind.
    DBase* container = GetParent();
    if (DBase* owner = container ? container->GetParent() : nullptr)
        text += CString("; ") + owner->GetTypeName();
}

int DFunc::PrintHeadingById(CPrintFormatter* formatter, unsigned titleId)
{
    return PrintHeading(formatter, LoadResString(titleId));
}

int DFunc::PrintHeading(CPrintFormatter* formatter, const char* title)
{
    // The title is held in a buffer of 104 characters.
    CString text(CFormat("%.103s", title ? title : "").c_str());
    text.MakeUpper();
    // Both parts are printed before the results are combined, so a failed separator does not
    // suppress the heading.
    const int separator = formatter->PrintSeparator();
    const int bold = formatter->PrintBoldField(text, "");
    return separator && bold ? 1 : 0;
}

int DFunc::PrintRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const char* b, const char* c)
{
    return PrintRow(formatter, LoadResString(labelId), a, b, c);
}

int DFunc::PrintRow(CPrintFormatter* formatter, const char* label, const char* a, const char* b, const char* c)
{
    CString head(label ? label : "");
    head.MakeUpper();
    // Null values still get their tab, which keeps the later values in their columns. Only this
    // part is converted from OEM characters; the label is not.
    const CString rest = CString("\t") + (a ? a : "") + "\t" + (b ? b : "") + "\t" + (c ? c : "");
    return formatter->PrintLine(head + OemToAnsi(rest.view()), 2);
}

// ----- DEvent fields

int DEvent::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* e = static_cast<DEvent*>(object);
    // Index 3 is m_IO for DIGIO and ANAIO and m_Parameter otherwise, so the list depends on
    // m_Action at the moment of the call.
    DDataField* fourth = e->IsIOAction() ? static_cast<DDataField*>(&e->m_IO) : &e->m_Parameter;
    return VaryingField(
        ref, PickField(ref, index, {&e->m_EventName, &e->m_ConditionValue, &e->m_Action, fourth, &e->m_Parameter2}));
}

bool DEvent::IsIOAction() const
{
    const CString& a = m_Action.GetString();
    return a == "DIGIO" || a == "ANAIO";
}

bool DEvent::IsMacroAction() const { return m_Action.GetString() == "RUNMACRO"; }

// A field added to DEvent takes part in the operations defined here only once EnumFields lists it.
IMPLEMENT_FUNCTION_FIELDS(DEvent)

int DEvent::AddIOReferences(IORefRange* range)
{
    // Only the address of an I/O action is a reference; the generic walk
    // would also pick up an address kept from an earlier action.
    if (!IsIOAction())
        return 1;
    return DBase::AddIOReferences(range);
}

// ----- check

int DEvent::VerifyEvent(DDataField*& offending)
{
    offending = nullptr;
    int code = 0;
    const bool empty = m_IO.FormatWithController(1).IsEmpty();
    if (m_Action.GetString() == "DIGIO" && (empty || !m_IO.IsDigital()))
        code = kErrIONotBit;
    else if (m_Action.GetString() == "ANAIO" && (empty || !m_IO.IsAnalog()))
        code = kErrIONotWord;
    if (code)
        offending = &m_Parameter;
    // Also set when the code is 0, so that a passed check does not leave the code of an earlier
    // failure. A DIGIO action with a word address gives kErrIONotBit; RUNMACRO passes whatever
    // m_IO holds.
    SetErrorCode(code);
    return code;
}

int DEvent::Verify(void*)
{
    DDataField* offending = nullptr;
    // VerifyEvent returns 0 for success, Verify returns 1.
    return VerifyEvent(offending) == 0 ? 1 : 0;
}

// ----- tables

bool DEvent::GetEventNameTitle(CString& text, int index) { return titleAt(kEventNames, text, index); }
bool DEvent::GetActionTitle(CString& text, int index) { return titleAt(kActions, text, index); }
bool DEvent::GetConditionTitle(CString& text, int index) { return titleAt(kConditions, text, index); }
bool DEvent::EventNameTitleOf(CString& title, const char* keyword) { return titleOf(kEventNames, title, keyword); }
bool DEvent::ActionTitleOf(CString& title, const char* keyword) { return titleOf(kActions, title, keyword); }
bool DEvent::EventNameOfTitle(const char* title, CString& keyword) { return keywordOf(kEventNames, title, keyword); }
bool DEvent::ActionOfTitle(const char* title, CString& keyword) { return keywordOf(kActions, title, keyword); }
bool DEvent::ConditionOfTitle(const char* title, CString& keyword) { return keywordOf(kConditions, title, keyword); }

bool DEvent::SplitCondition(CString& conditionTitle, CString& value, const char* condition)
{
    const CString text(condition ? condition : "");
    if (!text.IsEmpty()) {
        const char first[2] = {text[0], 0};
        CString title;
        if (titleOf(kConditions, title, first)) {
            conditionTitle = title;
            // The rest is not examined: ">20" gives the value "20", "=" alone gives an empty value
            // and still true, and ">=5" gives "=5".
            value = text.Mid(1);
            return true;
        }
    }
    conditionTitle = "";
    value = text;
    return false;
}

// ----- documentation

int DEvent::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const CString address = m_IO.FormatWithController(1);
    if (formatter->IsCompact()) {
        // The compact form joins the whole event into the first value column of a single row.
        const CString text = m_EventName.GetString() + " " + m_ConditionValue.GetString() + " " + m_ObjectId.GetText() +
                             " - " + m_Action.GetString() + " " + (IsIOAction() ? address : m_Parameter.GetString()) +
                             " " + m_Parameter2.GetString();
        return PrintRowById(formatter, IDS_EVENT, text, "", "");
    }
    if (!PrintHeadingById(formatter, IDS_EVENT) || !formatter->PrintDataFieldById(IDS_EVENT_NAME, &m_EventName) ||
        !formatter->PrintDataFieldById(IDS_CONDITION, &m_ConditionValue) ||
        !formatter->PrintDataFieldById(IDS_OBJECT_ID, &m_ObjectId) ||
        !formatter->PrintDataFieldById(IDS_ACTION, &m_Action))
        return 0;
    // The address takes the place of m_Parameter, which an I/O action does not use.
    if (IsIOAction())
        return formatter->PrintFieldById(IDS_PARAMETER, address);
    return formatter->PrintDataFieldById(IDS_PARAMETER, &m_Parameter) &&
           formatter->PrintDataFieldById(IDS_PARAMETER, &m_Parameter2);
}
