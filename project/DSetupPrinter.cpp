/*
 * Supplies the value tables of the printer settings and connects them to the field types. A field
 * asks its table function, which returns the one EnumArray built over the matching entry list at
 * its first use. The rest registers the object, finds it in the current project's setup, lists its
 * fields and prints them through the generic field list.
 */
#include "project/DSetupPrinter.h"

#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "project/DMain.h"
#include "project/DSetup.h"

#include <iterator>

IMPLEMENT_SERIAL(DSetupPrinter, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupPrinter, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupPrinter, kKindSetupPrinter);

namespace {

// One array per table (not per table size).
template <auto& entries>
const EnumArray& setupPrinterArrayOf()
{
    // entries refers to the array itself, so std::size gives its true length, 14 for g_paperTypes
    // and 2 for g_handshakes. The static is built once for each table, at the first call.
    static const EnumArray array(entries, int(std::size(entries)));
    return array;
}

EnumEntry g_orientations[] = {{OrientationField::Portrait, "Portrait", 10352},
                              {OrientationField::LandScape, "LandScape", 10353}};
EnumEntry g_handshakes[] = {{DSetupPrinter::XonXoff, "XON/XOFF", 11700}, {DSetupPrinter::RtsCts, "RTS/CTS", 11701}};
// CR/LF is stored as 0, so in this table 0 is a real choice and not a sign of an empty field.
EnumEntry g_newLines[] = {{DSetupPrinter::CRLF, "CR/LF", 11648},
                          {DSetupPrinter::CR, "CR", 11649},
                          {DSetupPrinter::LF, "LF", 11650},
                          {DSetupPrinter::NoNewLine, "None", 11651}};
EnumEntry g_grSizes[] = {{DSetupPrinter::Single, "Single", 515},
                         {DSetupPrinter::Double, "Double", 514},
                         {DSetupPrinter::Triple, "Triple", 513},
                         {DSetupPrinter::Quadruple, "Quadrouple", 512}};
EnumEntry g_printerTypes[] = {{DSetupPrinter::NoPrinter, "None", 10240},
                              {DSetupPrinter::StandardText, "StandardText", 10241},
                              {DSetupPrinter::HPPCL5, "HP PLC 5", 10242}};
EnumEntry g_printerPorts[] = {{DSetupPrinter::NoProtTranspPrinter, "NoProtTranspPrinter", 10256},
                              {DSetupPrinter::Centronics, "Centronics", 10257}};
// The header has no enum for paper types; the values 1 to 14 get their names in this table.
EnumEntry g_paperTypes[] = {
    {1, "A4", 10272},      {2, "A3", 10273},
    {3, "Letter", 10274},  {4, "Legal", 10275},
    {5, "Ledger", 10276},  {6, "Executive", 10277},
    {7, "Com-10", 10278},  {8, "Monarch", 10279},
    {9, "C5", 10280},      {10, "B5", 10281},
    {11, "DL", 10282},     {12, "JIS B5", 10283},
    {13, "Hagaki", 10284}, {14, "Ofuku-hagaki", 10285},
};
EnumEntry g_screenDumps[] = {{DSetupPrinter::Normal, "Normal", 10320}, {DSetupPrinter::Inverted, "Inverted", 10321}};

} // namespace

const EnumArray& OrientationField::GetTable() const { return setupPrinterArrayOf<g_orientations>(); }

const EnumArray& DSetupPrinter::HandshakeTable() { return setupPrinterArrayOf<g_handshakes>(); }
const EnumArray& DSetupPrinter::NewLineTable() { return setupPrinterArrayOf<g_newLines>(); }
const EnumArray& DSetupPrinter::GrSizeTable() { return setupPrinterArrayOf<g_grSizes>(); }
const EnumArray& DSetupPrinter::PrinterTypeTable() { return setupPrinterArrayOf<g_printerTypes>(); }
const EnumArray& DSetupPrinter::PrinterPortTable() { return setupPrinterArrayOf<g_printerPorts>(); }
const EnumArray& DSetupPrinter::PaperTypeTable() { return setupPrinterArrayOf<g_paperTypes>(); }
const EnumArray& DSetupPrinter::ScreenDumpTable() { return setupPrinterArrayOf<g_screenDumps>(); }

DSetupPrinter* GetSetupPrinter()
{
    // The printer settings are a member of the project's setup. Both are looked up afresh at each
    // call, so the result follows the current project.
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupPrinter>(DSetup::PRINTER) : nullptr;
}

int DSetupPrinter::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The cast checks nothing at run time: object must be a DSetupPrinter.
    auto* o = static_cast<DSetupPrinter*>(object);
    // A new member has to join this list, or code that walks the fields by index does not reach
    // it.
    return PickField(ref, index,
                     {&o->m_Handshake, &o->m_NewLine, &o->m_PageLength, &o->m_GrSize, &o->m_GrOrientation,
                      &o->m_TextOrientation, &o->m_PrinterType, &o->m_PrinterPort, &o->m_PaperType, &o->m_ScreenDump,
                      &o->m_IOPrinterDisable});
}

int DSetupPrinter::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return PrintFields(formatter);
}
