/*
 * Draws named terminal bitmaps as three kinds of screen object that share one base for size,
 * rectangle and drawing. A derived kind supplies its own size and the name to show; the base
 * decides between that size and the stored, scaled one, and its rectangle and drawing follow from
 * the decision. Names, sizes, defaults and checks depend on the current terminal and its encoders,
 * so the same object can answer differently after a terminal change. On such a change
 * RemoveUnsupported first adjusts the names, then turns older forms into their present objects
 * where it applies, and resets unsupported fields last.
 */
#include "screenobjects/DGrSymbols.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrKeys.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOSymbol.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DSizeMoveFunc.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(DGrSymbolObject, DGrDynResize)
IMPLEMENT_SERIAL(DGrStaticSymbol, DGrSymbolObject, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrStaticSymbol, DGrSymbolObject)
REGISTER_OBJECT_FACTORY(DGrStaticSymbol, kKindGrStaticSymbol);
IMPLEMENT_SERIAL(DGrDigSymbol, DGrSymbolObject, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrDigSymbol, DGrSymbolObject)
REGISTER_OBJECT_FACTORY(DGrDigSymbol, kKindGrDigSymbol);
IMPLEMENT_SERIAL(DGrMultiSymbol, DGrSymbolObject, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrMultiSymbol, DGrSymbolObject)
REGISTER_OBJECT_FACTORY(DGrMultiSymbol, kKindGrMultiSymbol);

// ===== letter case and sizes of symbol names

void ApplySymbolNameCase(DString& name)
{
    // An empty name (a symbol slot left free) has no case to change.
    if (name.GetString().IsEmpty())
        return;
    // Without a symbol encoder the name keeps the case it was typed in.
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    if (symbols && symbols->UpperCaseNames())
        name.MakeUpperOem();
}

// Works in two steps: the read rule first, then a search of the terminal's built-in symbols. A
// name that matches none of them keeps its case, since it may belong to the project's library,
// where case can matter.
void AdaptSymbolNameCase(DString& name, int builtInUpper)
{
    if (name.GetString().IsEmpty())
        return;
    ApplySymbolNameCase(name);
    TOSymbol* symbols = DSymbol::GetSymbolEncoder();
    Terminal* t = GetTerminal();
    // Without a terminal there is no list to search. Where the encoder upper-cases names, the work
    // is already done, and going on could lower-case the name again.
    if (!t || (symbols && symbols->UpperCaseNames()))
        return;
    TBuiltInSymbol entry;
    // The list has no count: the index rises from 0 until the terminal answers 0, and each call
    // refills the same entry.
    for (int i = 0; t->GetBuiltInSymbol(i, entry); ++i) {
        // The comparison ignores case, the rewrite settles it: "Arrow" against a built-in "arrow"
        // becomes "arrow" when builtInUpper is 0, "ARROW" otherwise. The first match ends the
        // search.
        if (strcasecmp(entry.name, name.GetString()) == 0) {
            if (builtInUpper)
                name.MakeUpperOem();
            else
                name.MakeLowerOem();
            return;
        }
    }
}

void GetLargestSymbolSize(std::initializer_list<const char*> names, int& width, int& height)
{
    // Cleared first, so that an empty list gives 0 x 0 and old values in the caller's variables
    // can't enter the maximum.
    width = height = 0;
    for (const char* name : names) {
        int w = 0, h = 0;
        GetSymbolSize(name, w, h);
        // The two maxima are independent: symbols of 16 x 8 and 8 x 32 give 16 x 32, a size that
        // neither of them has.
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

namespace {

bool symbolsScalesSymbols()
{
    Terminal* t = GetTerminal();
    return t && t->SupportsResizableSymbols();
}

using grStaticSymbolAsk = EncoderAsks<&GetCurrentGrStaticSymbolEncoder>;

using grDigSymbolAsk = EncoderAsks<&GetCurrentGrDigSymbolEncoder>;

using grMultiSymbolAsk = EncoderAsks<&GetCurrentGrMultiSymbolEncoder>;

} // namespace

// ===== shared size

bool DGrSymbolObject::IsScaled() const { return symbolsScalesSymbols() && GetXSize() != 0 && GetYSize() != 0; }

int DGrSymbolObject::GetWidth() const
{
    // Scaling needs both stored sizes. With xSize 40 and ySize 0 the object counts as unscaled,
    // and width and height both come from the symbols.
    if (IsScaled())
        return GetXSize();
    int w = 0, h = 0;
    GetOwnSize(w, h);
    return w;
}

int DGrSymbolObject::GetHeight() const
{
    if (IsScaled())
        return GetYSize();
    int w = 0, h = 0;
    GetOwnSize(w, h);
    return h;
}

void DGrSymbolObject::GetRect(DRect& out) const
{
    // The right and bottom edges are inclusive, hence the -1: x 10 with a width of 16 ends at 25.
    out = DRect(GetX(), GetY(), GetX() + GetWidth() - 1, GetY() + GetHeight() - 1);
}

void DGrSymbolObject::SetRect(const DRect& r)
{
    SetX(r.left);
    SetY(r.top);
    // An object with both sizes at 0 is only moved, so it keeps following its symbols' own size.
    // If either one is set, both are stored, which also completes a half-set pair.
    if (GetXSize() != 0 || GetYSize() != 0) {
        SetXSize(r.Width());
        SetYSize(r.Height());
    }
}

void DGrSymbolObject::DrawNamed(const char* name) const
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const bool scaled = IsScaled();
    // Passing 0 for the right and bottom edges asks for no stretching. When scaled they are
    // inclusive: x 10 with xSize 40 gives 49.
    d->DrawSymbol(name, GetX(), GetY(), scaled ? GetX() + GetXSize() - 1 : 0, scaled ? GetY() + GetYSize() - 1 : 0);
}

// ===== static symbol

int DGrStaticSymbol::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrStaticSymbol*>(object)->m_Symbol});
}

const FieldAsk DGrStaticSymbol::AskSymbol = grStaticSymbolAsk::Listed<&TOGrStaticSymbol::CheckSymbol>().AndOwn();

DGrStaticSymbol::DGrStaticSymbol()
{
    ByEncoder<&GetCurrentGrStaticSymbolEncoder, &TOGrStaticSymbol::SetDefaults>(this);
}

DGrStaticSymbol::DGrStaticSymbol(int x, int y) : DGrSymbolObject(x, y)
{
    ByEncoder<&GetCurrentGrStaticSymbolEncoder, &TOGrStaticSymbol::SetDefaults>(this);
}

int DGrStaticSymbol::IsSupportedByTerminal() const { return GetCurrentGrStaticSymbolEncoder() ? 1 : 0; }

int DGrStaticSymbol::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentGrStaticSymbolEncoder, &TOGrStaticSymbol::Validate>(this)) ? 1
                                                                                                                 : 0;
}

// With apply at 0 the names and the object stay as they are, and the result only tells whether the
// base or the field pass has something to change.
int DGrStaticSymbol::RemoveUnsupported(int apply)
{
    if (apply) {
        // Only the read rule at this point: the comparisons below are exact, so "keyfld" must
        // become "KEYFLD" first where the model ignores case. The full adaptation has to wait, as
        // it could lower-case a built-in name and hide the match.
        ApplySymbolNameCase(m_Symbol);
        Terminal* t = GetTerminal();
        const CString& name = m_Symbol.GetString();
        // "ONEKEY" counts only where the terminal has an encoder for key boxes; "KEYFLD" is
        // converted without that condition.
        const bool oneKey = name == "ONEKEY" && t && t->GetEncoder(kKindGrKeyBox);
        // A symbol without a parent is not replaced and goes on as an ordinary symbol.
        if ((name == "KEYFLD" || oneKey) && GetParent()) {
            // The older form of a key box: a key box at the symbol's place.
            auto box = std::make_unique<DGrKeyBox>();
            box->SetX(GetX());
            box->SetY(GetY());
            if (oneKey)
                box->m_Positions.SetValue(1);
            // The box is handed over here and must not be used afterwards. The early return skips
            // the field pass, which would only work on the object being replaced.
            LeaveReplacementBy(std::move(box));
            return 1;
        }
        AdaptSymbolNameCase(m_Symbol, 0);
    }
    const int changed = DGrObject::RemoveUnsupported(apply);
    // The field pass stands on the left of the || on purpose: with the operands swapped, a change
    // found by the base would keep it from running.
    return ResetUnsupportedFields(apply, this, &DGrStaticSymbol::EnumFields) || changed ? 1 : 0;
}

void DGrStaticSymbol::SetRect(const DRect& r)
{
    // Calls the graphic object's version directly, bypassing the shared symbol version; the stored
    // size then follows the same rule as there.
    DGrObject::SetRect(r);
    if (GetXSize() != 0 || GetYSize() != 0) {
        SetXSize(r.Width());
        SetYSize(r.Height());
    }
}

void DGrStaticSymbol::GetOwnSize(int& width, int& height) const
{
    GetLargestSymbolSize({m_Symbol.GetString()}, width, height);
}

void DGrStaticSymbol::Redraw(int, int)
{
    const CString& name = m_Symbol.GetString();
    const int length = name.GetLength();
    // Taken as a file only where the model scales symbols. The length test keeps the pointer
    // inside the name and rules out a bare ".BMP"; for "logo.bmp" the comparison starts at offset
    // 4 and ignores case.
    const bool file = symbolsScalesSymbols() && length > 4 && strcasecmp(name.c_str() + length - 4, ".BMP") == 0;
    TerminalDrawing* d = GetTerminalDrawing();
    // Also taken without a drawing surface, where DrawNamed returns without doing anything.
    if (!file || !d) {
        DrawNamed(name);
        return;
    }
    // The editor does not load bitmap files: it shows where the picture goes.
    d->DrawRectOutline(GetX(), GetY(), GetX() + GetXSize() - 1, GetY() + GetYSize() - 1, 7);
    // The offset of 2 keeps the text clear of the frame's top left corner.
    d->DrawScreenText(GetX() + 2, GetY() + 2, name, 7);
}

int DGrStaticSymbol::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_GR_STATIC_SYMBOL, "", "", m_Symbol.GetString());
    // The && chain stops at the first failed print and turns it into 0.
    return PrintHeading(formatter, IDS_GR_STATIC_SYMBOL) &&
                   formatter->PrintFieldById(IDS_STATSYM_SYMBOL, m_Symbol.GetString())
               ? 1
               : 0;
}

// ===== digital symbol

int DGrDigSymbol::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDigSymbol*>(object);
    return PickField(ref, index, {&o->m_IO, &o->m_SymbolOff, &o->m_SymbolOn, &o->m_Man, &o->m_SecurityLevel});
}

const FieldAsk DGrDigSymbol::AskIO = grDigSymbolAsk::Listed<&TOGrDigSymbol::CheckIO>();
// Man is listed with no check function of its own, unlike the other rows here.
const FieldAsk DGrDigSymbol::AskMan = grDigSymbolAsk::Listed<>();
const FieldAsk DGrDigSymbol::AskSymbolOff = grDigSymbolAsk::Listed<&TOGrDigSymbol::CheckSymbolOff>().AndOwn();
const FieldAsk DGrDigSymbol::AskSymbolOn = grDigSymbolAsk::Listed<&TOGrDigSymbol::CheckSymbolOn>().AndOwn();

DGrDigSymbol::DGrDigSymbol() { ByEncoder<&GetCurrentGrDigSymbolEncoder, &TOGrDigSymbol::SetDefaults>(this); }

DGrDigSymbol::DGrDigSymbol(int x, int y) : DGrSymbolObject(x, y)
{
    // The defaults of some models place a new object at 0, 0: an object
    // made at a position stays there.
    if (TOGrDigSymbol* e = GetCurrentGrDigSymbolEncoder()) {
        e->SetDefaults(this);
        SetX(x);
        SetY(y);
    }
}

int DGrDigSymbol::IsSupportedByTerminal() const { return GetCurrentGrDigSymbolEncoder() ? 1 : 0; }

int DGrDigSymbol::Verify(void*)
{
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentGrDigSymbolEncoder, &TOGrDigSymbol::Validate>(this), m_IO);
}

int DGrDigSymbol::RemoveUnsupported(int apply)
{
    if (apply) {
        // Both states are adapted before the base and the field pass look at them. The 0 selects
        // lower case for built-in names on models that match names exactly.
        AdaptSymbolNameCase(m_SymbolOff, 0);
        AdaptSymbolNameCase(m_SymbolOn, 0);
    }
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrDigSymbol::EnumFields) || changed ? 1 : 0;
}

void DGrDigSymbol::GetOwnSize(int& width, int& height) const
{
    // Taking both states together keeps the rectangle the same whichever symbol the bit selects.
    GetLargestSymbolSize({m_SymbolOff.GetString(), m_SymbolOn.GetString()}, width, height);
}

CString DGrDigSymbol::GetShownSymbol() const
{
    // With both names empty the result is empty too, and Redraw passes it on as it is.
    return m_SymbolOff.GetString().IsEmpty() ? m_SymbolOn.GetString() : m_SymbolOff.GetString();
}

void DGrDigSymbol::Redraw(int, int) { DrawNamed(GetShownSymbol()); }

int DGrDigSymbol::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // The "on" name goes first, the reverse of the field order. The trailing space separates
        // the texts from the maneuverable mark that may follow.
        CString texts = FormatOnOffTexts(m_SymbolOn.GetString(), m_SymbolOff.GetString()) + " ";
        if (m_Man.GetValue())
            texts += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_GR_DIGITAL_SYMBOL, m_IO.FormatWithController(0), texts, "");
    }
    return PrintHeading(formatter, IDS_GR_DIGITAL_SYMBOL) &&
                   PrintIOFieldById(formatter, IDS_DIGSYM_DIGITAL_SIGNAL, m_IO, "") &&
                   formatter->PrintFieldById(IDS_DIGSYM_SYMBOL_OFF, m_SymbolOff.GetString()) &&
                   formatter->PrintFieldById(IDS_DIGSYM_SYMBOL_ON, m_SymbolOn.GetString()) &&
                   PrintYesNoLineById(formatter, IDS_DIGSYM_MANEUVERABLE, m_Man.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_DIGSYM_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}

// ===== multiple symbol

int DGrMultiSymbol::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrMultiSymbol*>(object);
    // The three registers take indexes 0 to 2 and the symbol entries follow: index 3 is entry 0,
    // index 18 is entry 15, and index 19 ends the enumeration with 0.
    if (index < 3)
        return PickField(ref, index, {&o->m_IO, &o->m_IOMove, &o->m_IOMoveY});
    // Cleared before the range test, so that the caller gets no leftover field at the end either.
    ref.Reset();
    const int i = index - 3;
    if (i >= kSymbols)
        return 0;
    ref.field = &o->m_Symbol[i];
    ref.arrayIndex = i;
    return 1;
}

const FieldAsk DGrMultiSymbol::AskIO = grMultiSymbolAsk::Listed<&TOGrMultiSymbol::CheckIO>();
const FieldAsk DGrMultiSymbol::AskIOMove = grMultiSymbolAsk::Listed<&TOGrMultiSymbol::CheckIOMove>();
// This row also carries a support question, HasIOMoveY, because a model may lack the vertical
// register.
const FieldAsk DGrMultiSymbol::AskIOMoveY =
    grMultiSymbolAsk::Row<&TOGrMultiSymbol::HasIOMoveY, &TOGrMultiSymbol::CheckIOMoveY>();
const FieldAsk DGrMultiSymbol::AskSymbol = grMultiSymbolAsk::Listed<&TOGrMultiSymbol::CheckSymbol>().AndOwn();

DGrMultiSymbol::DGrMultiSymbol() { ByEncoder<&GetCurrentGrMultiSymbolEncoder, &TOGrMultiSymbol::SetDefaults>(this); }

DGrMultiSymbol::DGrMultiSymbol(int x, int y) : DGrSymbolObject(x, y)
{
    ByEncoder<&GetCurrentGrMultiSymbolEncoder, &TOGrMultiSymbol::SetDefaults>(this);
}

int DGrMultiSymbol::IsSupportedByTerminal() const { return GetCurrentGrMultiSymbolEncoder() ? 1 : 0; }

int DGrMultiSymbol::Verify(void*)
{
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentGrMultiSymbolEncoder, &TOGrMultiSymbol::Validate>(this), m_IO);
}

int DGrMultiSymbol::RemoveUnsupported(int apply)
{
    if (apply)
        for (SymbolField& symbol : m_Symbol)
            AdaptSymbolNameCase(symbol, 0);
    int changed = DGrObject::RemoveUnsupported(apply);
    // Tested whatever apply is, so a trial run reports the pending conversion without making it.
    // Where the object can't have a move function, the registers are left to the field pass.
    if (CanHaveMoveFunc() && (!m_IOMove.IsEmpty() || !m_IOMoveY.IsEmpty())) {
        changed = 1;
        if (apply) {
            // The older move registers become one move function over the
            // whole display.
            auto move = std::make_unique<DMoveFunc>();
            CString ignored;
            if (!m_IOMove.IsEmpty()) {
                // Position and register value get the same limits, so on a display 320 wide both
                // run from 0 to 320. The register is copied before it is cleared below.
                move->m_IO_X.CopyFrom(m_IOMove);
                move->m_X1.SetValue(0);
                move->m_X2.SetValue(GetDisplayWidth());
                move->m_ValLow_X.SetValue(0);
                move->m_ValHigh_X.SetValue(GetDisplayWidth());
                // Emptied once copied, so that a later run doesn't add a second move function for
                // the same register.
                m_IOMove.AssignText(ignored, "");
            }
            // Both axes share one function; an axis without a register keeps what the DMoveFunc
            // constructor gave it.
            if (!m_IOMoveY.IsEmpty()) {
                move->m_IO_Y.CopyFrom(m_IOMoveY);
                move->m_Y1.SetValue(0);
                move->m_Y2.SetValue(GetDisplayHeight());
                move->m_ValLow_Y.SetValue(0);
                move->m_ValHigh_Y.SetValue(GetDisplayHeight());
                m_IOMoveY.AssignText(ignored, "");
            }
            // A container is made only when there is none, so functions the object already has
            // stay in front of the new one.
            if (!GetDynamics())
                SetDynamics(new DFuncContainer);
            // Ownership passes to the container with release().
            GetDynamics()->AddTail(move.release());
        }
    }
    // Must follow the conversion: resetting first could wipe a register the new terminal lacks
    // before its address reached the move function.
    return ResetUnsupportedFields(apply, this, &DGrMultiSymbol::EnumFields) || changed ? 1 : 0;
}

void DGrMultiSymbol::GetOwnSize(int& width, int& height) const
{
    // Empty entries take part in the maximum: a single 8 x 8 symbol among empty ones gives 10 x
    // 10, while one of 32 x 16 gives 32 x 16.
    width = height = 0;
    for (const SymbolField& symbol : m_Symbol) {
        int w = 0, h = 0;
        GetSymbolSize(symbol.GetString(), w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

CString DGrMultiSymbol::GetShownSymbol() const
{
    for (const SymbolField& symbol : m_Symbol)
        if (!symbol.GetString().IsEmpty())
            return symbol.GetString();
    // Reached only when all entries are empty.
    return CString();
}

void DGrMultiSymbol::Redraw(int, int) { DrawNamed(GetShownSymbol()); }

int DGrMultiSymbol::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Loaded ahead of the branch because both layouts use the label.
    const CString move = LoadResString(IDS_MULTISYM_MOVE_SIGNAL);
    if (formatter->IsCompact()) {
        if (!PrintRow(formatter, IDS_GR_MULTI_SYMBOL, m_IO.FormatWithController(0), "", ""))
            return 0;
        // An empty register prints nothing and is no failure; only a print that was tried and
        // failed ends the method with 0.
        if (!m_IOMove.IsEmpty() &&
            !PrintColumns(formatter, move + "\t", FormatIOPrintText(formatter, m_IOMove, "", 0), "", ""))
            return 0;
        for (int i = 0; i < kSymbols; ++i) {
            if (m_Symbol[i].GetString().IsEmpty())
                continue;
            // Skipped entries leave gaps in the numbers, so entries 0 and 5 print as 0 and 5. The
            // leading tabs move the number past the first columns.
            const CString line = CFormat("\t\t\t\t%1d\t%s\t%s", i, m_Symbol[i].GetString().c_str(), "").c_str();
            if (!PrintColumns(formatter, line, "", "", ""))
                return 0;
        }
        return 1;
    }
    if (!PrintHeading(formatter, IDS_GR_MULTI_SYMBOL))
        return 0;
    formatter->PrintSeparator(0);
    if (!PrintIOFieldById(formatter, IDS_MULTISYM_ANALOG_SIGNAL, m_IO, "") ||
        (!m_IOMove.IsEmpty() && !PrintIOField(formatter, "X " + move, m_IOMove, "")) ||
        (!m_IOMoveY.IsEmpty() && !PrintIOField(formatter, "Y " + move, m_IOMoveY, "")))
        return 0;
    const CString symbol = LoadResString(IDS_MULTISYM_SYMBOL);
    for (int i = 0; i < kSymbols; ++i) {
        if (m_Symbol[i].GetString().IsEmpty())
            continue;
        // Numbers count from 0 as in the compact layout, so entry 5 is labelled with the symbol
        // text and " 5".
        if (!formatter->PrintField(symbol + CFormat(" %d", i).c_str(), m_Symbol[i].GetString()))
            return 0;
    }
    return 1;
}
