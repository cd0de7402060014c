/*
 * Answers which printer settings a terminal model offers, refuses values it cannot take, fills in
 * defaults and translates the enumerated settings to and from the codes of the setup record. The
 * base class handles page length, line ending and handshake; derived classes switch on more
 * settings by overriding single virtual queries, checks and code pairs. The field dispatchers and
 * Validate call these virtuals, so an override takes effect there without further changes.
 * SetDefaults in the derived classes runs the inherited version first and then adds to or replaces
 * its values. The encoders hold no settings themselves; the values live in the DSetupPrinter
 * object passed in.
 */
#include "encoders/TOSetupPrinter.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/FieldChecks.h"
#include "encoders/TOSetupCards.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupPrinter.h"
#include "terminals/Terminal.h"

namespace {

using P = DSetupPrinter;

constexpr int kMaxPageLength = 999;
// Paper types run from 1 to 14 in the project and from 0 to 13 in the setup record; the check and
// both code conversions depend on this bound.
constexpr int kPaperTypeCount = 14;

bool printerIsOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

} // namespace

// ===== which settings the model has

int TOSetupPrinter::HasIOPrinterDisable(const DDataField*) { return 0; }
// A derived class that turns on an enumerated setting needs more than its query: the base check
// does not look at the value and, except for the graphic size, the base codes write 0 and ignore
// what is read.
int TOSetupPrinter::HasScreenDump(const DDataField*) { return 0; }
int TOSetupPrinter::HasPaperType(const DDataField*) { return 0; }
int TOSetupPrinter::HasPrinterPort(const DDataField*) { return 0; }
int TOSetupPrinter::HasPrinterType(const DDataField*) { return 0; }
int TOSetupPrinter::HasTextOrientation(const DDataField*) { return 0; }
int TOSetupPrinter::HasGrOrientation(const DDataField*) { return 0; }
int TOSetupPrinter::HasGrSize(const DDataField*) { return 0; }
// Validate checks the page length, the line ending and the handshake without asking these queries,
// so answering 0 in a derived class does not stop their checks.
int TOSetupPrinter::HasPageLength(const DDataField*) { return 1; }
int TOSetupPrinter::HasNewLine(const DDataField*) { return 1; }
int TOSetupPrinter::HasHandshake(const DDataField*) { return 1; }

int TOSetupPrinter::IsFieldApplicable(const DDataField* field)
{
    // Each pair joins a test for one field type to the virtual query for that setting. The lambdas
    // capture by reference and are valid only during this call.
    return AnswerForField(field, {{&IsFieldOf<P::HandshakeField>, [&] { return HasHandshake(field); }},
                                  {&IsFieldOf<P::NewLineField>, [&] { return HasNewLine(field); }},
                                  {&IsFieldOf<P::PageLengthField>, [&] { return HasPageLength(field); }},
                                  {&IsFieldOf<P::GrSizeField>, [&] { return HasGrSize(field); }},
                                  {&IsFieldOf<P::GrOrientationField>, [&] { return HasGrOrientation(field); }},
                                  {&IsFieldOf<P::TextOrientationField>, [&] { return HasTextOrientation(field); }},
                                  {&IsFieldOf<P::PrinterTypeField>, [&] { return HasPrinterType(field); }},
                                  {&IsFieldOf<P::PrinterPortField>, [&] { return HasPrinterPort(field); }},
                                  {&IsFieldOf<P::PaperTypeField>, [&] { return HasPaperType(field); }},
                                  {&IsFieldOf<P::ScreenDumpField>, [&] { return HasScreenDump(field); }},
                                  {&IsFieldOf<P::IOPrinterDisableField>, [&] { return HasIOPrinterDisable(field); }}});
}

// ===== checks

int TOSetupPrinter::CheckIOPrinterDisable(const DIOValue& io) { return ValidateBitIO(io); }
int TOSetupPrinter::CheckScreenDump(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckPaperType(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckPrinterPort(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckPrinterType(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckTextOrientation(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckGrOrientation(const DEnumerated&) { return kErrAccepted; }
int TOSetupPrinter::CheckGrSize(const DEnumerated&) { return kErrAccepted; }

// There is no lower bound, so 0 passes; 999 passes as well and 1000 is refused.
int TOSetupPrinter::CheckPageLength(const DUnsigned& value)
{
    // Compared as a signed number, as the terminal does.
    return int(value.GetValue()) > kMaxPageLength ? kErrValueTooLarge : 0;
}

int TOSetupPrinter::CheckNewLine(const DEnumerated& value)
{
    // The range test relies on the four line endings being consecutive enumerators, with CRLF the
    // lowest and NoNewLine the highest.
    return value.GetValue() >= P::CRLF && value.GetValue() <= P::NoNewLine ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter::CheckHandshake(const DEnumerated& value)
{
    return printerIsOneOf(value.GetValue(), {P::XonXoff, P::RtsCts}) ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter::CheckField(const DDataField* candidate)
{
    // A call through a pointer to a virtual member still reaches the override, so naming the base
    // class here runs the model's own check. A new setting needs an entry here as well as in
    // IsFieldApplicable.
    return FieldChecks(this, candidate)
        .For<P::HandshakeField>(&TOSetupPrinter::CheckHandshake)
        .For<P::NewLineField>(&TOSetupPrinter::CheckNewLine)
        .For<P::PageLengthField>(&TOSetupPrinter::CheckPageLength)
        .For<P::GrSizeField>(&TOSetupPrinter::CheckGrSize)
        .For<P::GrOrientationField>(&TOSetupPrinter::CheckGrOrientation)
        .For<P::TextOrientationField>(&TOSetupPrinter::CheckTextOrientation)
        .For<P::PrinterTypeField>(&TOSetupPrinter::CheckPrinterType)
        .For<P::PrinterPortField>(&TOSetupPrinter::CheckPrinterPort)
        .For<P::PaperTypeField>(&TOSetupPrinter::CheckPaperType)
        .For<P::ScreenDumpField>(&TOSetupPrinter::CheckScreenDump)
        .For<P::IOPrinterDisableField>(&TOSetupPrinter::CheckIOPrinterDisable);
}

int TOSetupPrinter::Validate(DBase* object, DDataField*& offending)
{
    FirstFinding found(offending);
    // An object of another type is not refused: it passes with 0 and nothing is checked.
    auto* p = dynamic_cast<P*>(object);
    if (!p)
        return 0;
    // The chain stops at the first refusal, so the order decides which field is reported: with a
    // bad line ending and a page length of 1200, only the line ending is named. The last three
    // settings are checked only if the model has them, so a leftover value in a setting it lacks
    // cannot block the setup.
    if (found(CheckNewLine(p->m_NewLine), p->m_NewLine) || found(CheckHandshake(p->m_Handshake), p->m_Handshake) ||
        found(CheckPageLength(p->m_PageLength), p->m_PageLength) ||
        (HasGrSize(&p->m_GrSize) && found(CheckGrSize(p->m_GrSize), p->m_GrSize)) ||
        (HasGrOrientation(&p->m_GrOrientation) && found(CheckGrOrientation(p->m_GrOrientation), p->m_GrOrientation)) ||
        (HasIOPrinterDisable(&p->m_IOPrinterDisable) &&
         found(CheckIOPrinterDisable(p->m_IOPrinterDisable), p->m_IOPrinterDisable)))
        return found.Code();
    return 0;
}

void TOSetupPrinter::SetDefaults(DBase* object)
{
    // Only the three settings of the base family are touched; the others keep their values until a
    // derived class sets them.
    if (auto* p = dynamic_cast<P*>(object)) {
        p->m_NewLine.SetValue(P::CRLF);
        p->m_PageLength.SetValue(60);
        p->m_Handshake.SetValue(P::XonXoff);
    }
}

// ===== codes

int TOSetupPrinter::EncodeScreenDump(int) { return 0; }
int TOSetupPrinter::EncodePaperType(int) { return 0; }
int TOSetupPrinter::EncodePrinterPort(int) { return 0; }
int TOSetupPrinter::EncodePrinterType(int) { return 0; }
int TOSetupPrinter::EncodeOrientation(int) { return 0; }

// Double shares code 1 with every unlisted value, so only the three known sizes survive a round
// trip.
int TOSetupPrinter::EncodeGrSize(int value) { return value == P::Single ? 0 : value == P::Quadruple ? 2 : 1; }

int TOSetupPrinter::EncodeHandshake(int value) { return value == P::XonXoff ? 0 : 1; }

// The enumerator itself is the code for CR, LF and NoNewLine, so renumbering them would change the
// record. CRLF is not in the list and goes out as 0.
int TOSetupPrinter::EncodeNewLine(int value) { return printerIsOneOf(value, {P::CR, P::LF, P::NoNewLine}) ? value : 0; }

// The received code is dropped and the field keeps its value.
void TOSetupPrinter::DecodeScreenDump(int, DEnumerated&) {}
void TOSetupPrinter::DecodePaperType(int, DEnumerated&) {}
void TOSetupPrinter::DecodePrinterPort(int, DEnumerated&) {}
void TOSetupPrinter::DecodePrinterType(int, DEnumerated&) {}
void TOSetupPrinter::DecodeOrientation(int, DEnumerated&) {}

void TOSetupPrinter::DecodeGrSize(int code, DEnumerated& field)
{
    field.SetValue(code == 0 ? P::Single : code == 2 ? P::Quadruple : P::Double);
}

void TOSetupPrinter::DecodeHandshake(int code, DEnumerated& field)
{
    field.SetValue(code == 0 ? P::XonXoff : P::RtsCts);
}

// The reverse of EncodeNewLine: code 2 gives LF, while 0 or an unlisted code such as 9 gives CRLF.
void TOSetupPrinter::DecodeNewLine(int code, DEnumerated& field)
{
    field.SetValue(printerIsOneOf(code, {P::CR, P::LF, P::NoNewLine}) ? code : P::CRLF);
}

// ===== graphic prints

int TOSetupPrinter_90_11::CheckGrSize(const DEnumerated& value)
{
    // The terminal has no threefold size.
    return printerIsOneOf(value.GetValue(), {P::Single, P::Double, P::Quadruple}) ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter_90_11::CheckGrOrientation(const DEnumerated& value)
{
    return printerIsOneOf(value.GetValue(), {OrientationField::Portrait, OrientationField::LandScape})
               ? 0
               : kErrEntryNotValid;
}

void TOSetupPrinter_90_11::SetDefaults(DBase* object)
{
    TOSetupPrinter::SetDefaults(object);
    if (auto* p = dynamic_cast<P*>(object)) {
        p->m_GrSize.SetValue(P::Double);
        p->m_GrOrientation.SetValue(OrientationField::Portrait);
    }
}

// The SN record uses this pair for the text orientation; its graphic orientation goes through
// GrOrientationCode instead.
int TOSetupPrinter_90_11::EncodeOrientation(int value) { return value == OrientationField::LandScape ? 1 : 0; }

void TOSetupPrinter_90_11::DecodeOrientation(int code, DEnumerated& field)
{
    field.SetValue(code == 1 ? OrientationField::LandScape : OrientationField::Portrait);
}

// ===== the printer type, its connection, the paper and the screen dump

int TOSetupPrinter_K900::Validate(DBase* object, DDataField*& offending)
{
    // Only a code that IsCheckError counts as an error ends the check here; with other codes the
    // checks below still run.
    if (const int code = TOSetupPrinter_90_11::Validate(object, offending); IsCheckError(code))
        return code;
    FirstFinding found(offending);
    auto* p = dynamic_cast<P*>(object);
    if (!p)
        return 0;
    // No queries are asked, because this class answers 1 for all five settings. A derived class
    // that switches one off would still have it checked here.
    if (found(CheckPrinterType(p->m_PrinterType), p->m_PrinterType) ||
        found(CheckPrinterPort(p->m_PrinterPort), p->m_PrinterPort) ||
        found(CheckPaperType(p->m_PaperType), p->m_PaperType) ||
        found(CheckTextOrientation(p->m_TextOrientation), p->m_TextOrientation) ||
        found(CheckScreenDump(p->m_ScreenDump), p->m_ScreenDump))
        return found.Code();
    return 0;
}

int TOSetupPrinter_K900::CheckScreenDump(const DEnumerated& value)
{
    return printerIsOneOf(value.GetValue(), {P::Normal, P::Inverted}) ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter_K900::CheckPaperType(const DEnumerated& value)
{
    return value.GetValue() >= 1 && value.GetValue() <= kPaperTypeCount ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter_K900::CheckPrinterPort(const DEnumerated& value)
{
    return printerIsOneOf(value.GetValue(), {P::NoProtTranspPrinter, P::Centronics}) ? 0 : kErrEntryNotValid;
}

int TOSetupPrinter_K900::CheckPrinterType(const DEnumerated& value)
{
    switch (value.GetValue()) {
    case P::NoPrinter:
    case P::StandardText:
        return 0;
    // This choice depends on the hardware: it is accepted only if the terminal's expansion slots
    // take a PI card.
    case P::HPPCL5: {
        Terminal* terminal = GetTerminal();
        // A missing terminal, a missing encoder or one of another type all leave slots null, and
        // the printer type is then refused.
        auto* slots =
            dynamic_cast<TOSetupExpansionPorts*>(terminal ? terminal->GetSetupExpansionPortsEncoder() : nullptr);
        // A temporary card serves only to put the question; no card is entered in the project.
        DFCardType card;
        card.SetValue(DFCardType::PI);
        return slots && slots->CheckCardType(card) == 0 ? 0 : kErrEntryNotValid;
    }
    default:
        return kErrEntryNotValid;
    }
}

void TOSetupPrinter_K900::SetDefaults(DBase* object)
{
    // The inherited defaults set double graphics in portrait. The orientation is replaced below,
    // while the graphic size stays in the object although this class reports no such setting.
    TOSetupPrinter_90_11::SetDefaults(object);
    if (auto* p = dynamic_cast<P*>(object)) {
        p->m_PrinterType.SetValue(P::StandardText);
        p->m_PrinterPort.SetValue(P::NoProtTranspPrinter);
        p->m_PaperType.SetValue(1); // A4
        p->m_GrOrientation.SetValue(OrientationField::LandScape);
        p->m_TextOrientation.SetValue(OrientationField::Portrait);
        p->m_ScreenDump.SetValue(P::Normal);
    }
}

int TOSetupPrinter_K900::EncodeScreenDump(int value) { return value == P::Inverted ? 1 : 0; }

// The record counts paper types from 0: type 2 becomes 1 and type 14 becomes 13. Type 1 and values
// out of range become 0.
int TOSetupPrinter_K900::EncodePaperType(int value) { return value >= 2 && value <= kPaperTypeCount ? value - 1 : 0; }

int TOSetupPrinter_K900::EncodePrinterPort(int value) { return value == P::Centronics ? 4 : 0; }

int TOSetupPrinter_K900::EncodePrinterType(int value)
{
    return value == P::StandardText ? 1 : value == P::HPPCL5 ? 2 : 0;
}

void TOSetupPrinter_K900::DecodeScreenDump(int code, DEnumerated& field)
{
    field.SetValue(code == 1 ? P::Inverted : P::Normal);
}

// Codes 1 to 13 give types 2 to 14. Code 0 and codes out of range, such as 14, fall back to type
// 1.
void TOSetupPrinter_K900::DecodePaperType(int code, DEnumerated& field)
{
    field.SetValue(code >= 1 && code < kPaperTypeCount ? code + 1 : 1);
}

void TOSetupPrinter_K900::DecodePrinterPort(int code, DEnumerated& field)
{
    field.SetValue(code == 4 ? P::Centronics : P::NoProtTranspPrinter);
}

void TOSetupPrinter_K900::DecodePrinterType(int code, DEnumerated& field)
{
    // Code 0 and unknown codes both mean no printer, matching the 0 that EncodePrinterType writes
    // for values it does not list.
    field.SetValue(code == 1 ? P::StandardText : code == 2 ? P::HPPCL5 : P::NoPrinter);
}

// ===== every setting

void TOSetupPrinter_K700_400::SetDefaults(DBase* object)
{
    // TALVEN70 has no defaults of its own, so this runs those of K900. Its printer type, port,
    // paper, text orientation and screen dump stand; only the two graphic settings are replaced.
    TOSetupPrinter_TALVEN70::SetDefaults(object);
    if (auto* p = dynamic_cast<P*>(object)) {
        p->m_GrSize.SetValue(P::Single);
        p->m_GrOrientation.SetValue(OrientationField::Portrait);
    }
}
