/*
 * Implements a two-symbol button of graphic blocks, leaving what differs between terminal models
 * to the encoder of the current one. Construction fills the fields through that encoder, and the
 * check and the support test ask it again, so the answers follow the current terminal. Measuring,
 * drawing and printing read the same fields. The size comes from the stored x and y sizes when the
 * terminal can resize symbols and both are set, otherwise from the symbols themselves; GetWidth,
 * GetHeight and Redraw must agree on that rule.
 */
#include "screenobjects/DGrOPC.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrSymbols.h"
#include "encoders/TOSymbol.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "project/DSymbol.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrSymbols.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "terminals/Terminal.h"

#include <cctype>

IMPLEMENT_SERIAL(DGrOPC, DGrDynResize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrOPC, DGrDynResize)
REGISTER_OBJECT_FACTORY(DGrOPC, kKindGrOPC);

namespace {

// Answers false without a current terminal, so measuring then falls back to the natural symbol
// size.
bool opcScalesSymbols()
{
    Terminal* t = GetTerminal();
    return t && t->SupportsResizableSymbols();
}

using grOPCAsk = EncoderAsks<&GetCurrentGrOPCEncoder>;

} // namespace

int DGrOPC::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrOPC*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Mask, &o->m_SymbolOff, &o->m_SymbolOn, &o->m_Man, &o->m_SecurityLevel,
                      &o->m_CommandIO, &o->m_CodeOff, &o->m_CodeOn});
}

const FieldAsk DGrOPC::AskIO = grOPCAsk::Listed<&TOGrOPC::ValidateStatusIO>();
const FieldAsk DGrOPC::AskMask = grOPCAsk::Row<nullptr, &TOGrOPC::ValidateMask>().AndOwn();
const FieldAsk DGrOPC::AskSymbolOff = grOPCAsk::Listed<&TOGrOPC::ValidateSymbolOff>().AndOwn();
const FieldAsk DGrOPC::AskSymbolOn = grOPCAsk::Listed<&TOGrOPC::ValidateSymbolOn>().AndOwn();

// Reads up to four digits from the left and stops at the first character that is not hexadecimal,
// keeping what it has so far. "00a5" goes 0, 0, 10, 165; "1G00" gives 1; an empty text gives 0.
unsigned DGrOPC::MaskField::GetNumber() const
{
    unsigned value = 0;
    const CString& text = GetString();
    for (int i = 0; i < 4 && i < text.GetLength(); ++i) {
        // The cast matters: isxdigit is undefined for a negative char, which a character above 127
        // may be.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            break;
        value = value * 16 + unsigned(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return value;
}

// Bits above the low 16 are dropped to keep four digits: 0x12345 becomes "2345".
void DGrOPC::MaskField::SetNumber(unsigned value) { SetText(CFormat("%04X", value & 0xFFFF).c_str()); }

DGrOPC::DGrOPC() { ApplyDefaults(); }

DGrOPC::DGrOPC(int x, int y) : DGrDynResize(x, y) { ApplyDefaults(); }

void DGrOPC::ApplyDefaults()
{
    // Set before the encoder runs, so that a mask the encoder chooses is not overwritten.
    m_Mask.SetText("0000");
    ByEncoder<&GetCurrentGrOPCEncoder, &TOGrOPC::InitDefaults>(this);
}

int DGrOPC::IsSupportedByTerminal() const { return GetCurrentGrOPCEncoder() ? 1 : 0; }

int DGrOPC::Verify(void*)
{
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentGrOPCEncoder, &TOGrOPC::Validate>(this), m_IO);
}

// The letter case of the names is adapted before the fields are tested for support. A dry run
// (apply 0) leaves the names alone, and a change of case by itself is not part of the answer.
int DGrOPC::RemoveUnsupported(int apply)
{
    if (apply) {
        TOSymbol* symbols = DSymbol::GetSymbolEncoder();
        const int builtInUpper = symbols && symbols->UpperCaseBuiltInNames();
        AdaptSymbolNameCase(m_SymbolOff, builtInUpper);
        AdaptSymbolNameCase(m_SymbolOn, builtInUpper);
    }
    const int changed = DGrObject::RemoveUnsupported(apply);
    // The field reset stands left of the || so that it runs even when the base has already
    // reported a change.
    return ResetUnsupportedFields(apply, this, &DGrOPC::EnumFields) || changed ? 1 : 0;
}

int DGrOPC::GetWidth() const
{
    // One size of 0 is enough to fall back to the natural size. GetHeight and Redraw repeat this
    // test and must change together with it.
    if (opcScalesSymbols() && GetXSize() != 0 && GetYSize() != 0)
        return GetXSize();
    int w = 0, h = 0;
    GetLargestSymbolSize({m_SymbolOff.GetString(), m_SymbolOn.GetString()}, w, h);
    return w;
}

int DGrOPC::GetHeight() const
{
    if (opcScalesSymbols() && GetXSize() != 0 && GetYSize() != 0)
        return GetYSize();
    int w = 0, h = 0;
    GetLargestSymbolSize({m_SymbolOff.GetString(), m_SymbolOn.GetString()}, w, h);
    return h;
}

void DGrOPC::GetRect(DRect& out) const
{
    // Edges are inclusive: x 10 and width 32 give a right edge of 41.
    out = DRect(GetX(), GetY(), GetX() + GetWidth() - 1, GetY() + GetHeight() - 1);
}

// Replaces the base's rule, so nothing is clamped to the display here. An object whose sizes are
// both 0 takes just the position and keeps following its symbols.
void DGrOPC::SetRect(const DRect& r)
{
    SetX(r.left);
    SetY(r.top);
    if (GetXSize() != 0 || GetYSize() != 0) {
        SetXSize(r.Width());
        SetYSize(r.Height());
    }
}

void DGrOPC::Redraw(int, int)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // The off symbol stands for the button in the drawing; the on symbol steps in when no off
    // symbol is named.
    const CString& name = m_SymbolOff.GetString().IsEmpty() ? m_SymbolOn.GetString() : m_SymbolOff.GetString();
    const bool scaled = opcScalesSymbols() && GetXSize() != 0 && GetYSize() != 0;
    // Without scaling the right and bottom edges are passed as 0 instead of real coordinates.
    d->DrawSymbol(name, GetX(), GetY(), scaled ? GetX() + GetXSize() - 1 : 0, scaled ? GetY() + GetYSize() - 1 : 0);
}

int DGrOPC::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        CString texts = FormatOnOffTexts(m_SymbolOn.GetString(), m_SymbolOff.GetString()) + " ";
        if (m_Man.GetValue())
            texts += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_GR_OPC, FormatIOPrintText(formatter, m_IO, "", 0), texts, "");
    }
    // The chain stops at the first line that fails to print, and the answer is then 0.
    return PrintHeading(formatter, IDS_GR_OPC) && PrintIOFieldById(formatter, IDS_OPC_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_OPC_MASK, &m_Mask) &&
                   formatter->PrintDataFieldById(IDS_OPC_SYMBOL_OFF, &m_SymbolOff) &&
                   formatter->PrintDataFieldById(IDS_OPC_SYMBOL_ON, &m_SymbolOn) &&
                   formatter->PrintDataFieldById(IDS_OPC_SECURITY_LEVEL, &m_SecurityLevel) &&
                   formatter->PrintFieldById(IDS_OPC_MANEUVERABLE, FormatYesNo(m_Man.GetValue())) &&
                   PrintIOFieldById(formatter, IDS_OPC_COMMAND_SIGNAL, m_CommandIO, "") &&
                   formatter->PrintDataFieldById(IDS_OPC_CODE_OFF, &m_CodeOff) &&
                   formatter->PrintDataFieldById(IDS_OPC_CODE_ON, &m_CodeOn)
               ? 1
               : 0;
}
