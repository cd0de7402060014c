/*
 * Holds the communication settings of a project's ports, with their choice tables, defaults and
 * printouts. DPLCPort, DPTNPort and DNetPort build on the line fields of DCommPort and add their
 * own, while DPortConfig describes one RS232 or RS422 connector. CopyLineSettings carries the line
 * values between these two groups in either direction. Resetting a port first sets general values
 * and then applies those of the terminal, so the order of the calls decides which value stays.
 */
#include "project/DCommPort.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOPortCfg.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "project/Globals.h"
#include "strings/ports.h"
#include "strings/terminals.h"
#include "terminals/Terminal.h"

#include <cstdlib>

// DCommPort gets type information only, as it serves as a base; the classes with IMPLEMENT_SERIAL
// can also be created while an archive is loaded. DPortConfig leaves the copying out of its field
// level because it has its own CopyFrom.
IMPLEMENT_DYNAMIC(DCommPort, DSetupObject)
IMPLEMENT_FIELD_LEVEL(DCommPort, DSetupObject)
IMPLEMENT_SERIAL(DPLCPort, DCommPort, 0)
IMPLEMENT_FIELD_LEVEL(DPLCPort, DCommPort)
IMPLEMENT_SERIAL(DPTNPort, DCommPort, 0)
IMPLEMENT_FIELD_LEVEL(DPTNPort, DCommPort)
IMPLEMENT_SERIAL(DNetPort, DCommPort, 0)
IMPLEMENT_FIELD_LEVEL(DNetPort, DCommPort)
IMPLEMENT_SERIAL(DPortConfig, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DPortConfig, DSetupObject)
REGISTER_OBJECT_FACTORY(DPLCPort, kKindPLCPort);
REGISTER_OBJECT_FACTORY(DPTNPort, kKindPTNPort);
REGISTER_OBJECT_FACTORY(DNetPort, kKindNetPort);
REGISTER_OBJECT_FACTORY(DPortConfig, kKindRS232);
// One class serves two kinds, so the second needs a factory that passes its kind to the
// constructor. The variable is there to make the registration run at program start.
static const bool g_rs422Factory =
    RegisterObjectFactory(kKindRS422, []() -> DBase* { return new DPortConfig(kKindRS422); });

namespace {

EnumEntry g_commPortPorts[] = {
    {DCommPort::PortNone, "None", 11400},
    {DCommPort::PortRS232, "RS232", 11401},
    {DCommPort::PortRS422, "RS422", 11402},
};
const EnumArray g_commPortPortArray(g_commPortPorts, 3);

// Slave n has the value n + 2, so Slave7 is 9; the values start at 1, not 0.
EnumEntry g_stations[] = {
    {1, "None", 11350},   {2, "Master", 11351}, {3, "Slave1", 11352}, {4, "Slave2", 11353}, {5, "Slave3", 11354},
    {6, "Slave4", 11355}, {7, "Slave5", 11356}, {8, "Slave6", 11357}, {9, "Slave7", 11358},
};
const EnumArray g_stationArray(g_stations, 9);

EnumEntry g_commPortConnections[] = {
    {DPortConfig::RS232, "RS232", 11401},
    {DPortConfig::RS422, "RS422", 11402},
    {DPortConfig::RS485, "RS485", 21069},
};
const EnumArray g_commPortConnectionArray(g_commPortConnections, 3);

// Kept as texts because the GetItemText methods return these pointers. A rate's position is its
// item index, so 9600 is item 4.
const char* const kRates[] = {"600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

// A printout stops at the first line that fails.
int printLines(CPrintFormatter* formatter, std::initializer_list<std::pair<unsigned, const DDataField*>> lines)
{
    for (const auto& [label, field] : lines)
        if (!formatter->PrintDataFieldById(label, field))
            return 0;
    return 1;
}

} // namespace

// ----- DCommPort

const EnumArray& DCommPort::PortEnum::GetTable() const { return g_commPortPortArray; }

// The bound 9 is the length of kRates and must change with it.
const char* DCommPort::BaudrateType::GetItemText(int index) const
{
    return index >= 0 && index < 9 ? kRates[index] : nullptr;
}

// Lists the fields of this level only; the derived ports list just what they add and name
// DCommPort as their base level.
int DCommPort::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DCommPort*>(object);
    return PickField(ref, index, {&o->m_Port, &o->m_Baudrate, &o->m_Parity, &o->m_StopBits, &o->m_DataBits});
}

// Gives every port the same starting point; the Reset methods call it before the terminal's
// defaults are applied.
void DCommPort::ResetLine()
{
    m_Port.SetValue(PortNone);
    m_Baudrate.SetValue(9600ul);
    m_Parity.SetValue(DFParity::None);
    m_StopBits.SetValue(1);
    m_DataBits.SetValue(8);
}

// m_Port is left out on purpose of the copy: only the line values move, and the port keeps its own
// connector.
void DCommPort::CopyLineFrom(const DCommPort& other)
{
    m_Baudrate.SetValue(other.m_Baudrate.GetValue());
    m_Parity.SetValue(other.m_Parity.GetValue());
    m_StopBits.SetValue(other.m_StopBits.GetValue());
    m_DataBits.SetValue(other.m_DataBits.GetValue());
}

// The connector's m_Connection is not touched, since the port has only m_Port, whose values are a
// different set.
void CopyLineSettings(const DCommPort& from, DPortConfig& to)
{
    to.m_Baudrate.SetValue(from.m_Baudrate.GetValue());
    to.m_Parity.SetValue(from.m_Parity.GetValue());
    to.m_StopBits.SetValue(from.m_StopBits.GetValue());
    to.m_DataBits.SetValue(from.m_DataBits.GetValue());
}

// The way back likewise leaves m_Port as it is, so the caller has to choose the port itself.
void CopyLineSettings(const DPortConfig& from, DCommPort& to)
{
    to.m_Baudrate.SetValue(from.m_Baudrate.GetValue());
    to.m_Parity.SetValue(from.m_Parity.GetValue());
    to.m_StopBits.SetValue(from.m_StopBits.GetValue());
    to.m_DataBits.SetValue(from.m_DataBits.GetValue());
}

// ----- DPLCPort

int DPLCPort::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DPLCPort*>(object);
    return PickField(ref, index, {&o->m_UseAJ71, &o->m_Station, &o->m_ThisNode});
}

void DPLCPort::Reset()
{
    // The parent is saved and put back, so the port stays attached whatever DBase::Reset does to
    // that link. ApplyTerminalDefaults comes last so that the terminal's values win over those of
    // ResetLine.
    DBase* parent = GetParent();
    DBase::Reset();
    SetParent(parent);
    ResetLine();
    ApplyTerminalDefaults();
}

void DPLCPort::ApplyDefaultsKeepingUseAJ71()
{
    // Saved beforehand because the terminal's defaults may set this field along with the others.
    const int useAJ71 = m_UseAJ71.GetValue();
    ApplyTerminalDefaults();
    m_UseAJ71.SetValue(useAJ71);
}

int DPLCPort::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_CONTROLLER_PORT_SETUP))
        return 0;
    // A terminal without this setting just skips the line; only a failed print ends the printout.
    if (m_UseAJ71.IsSupportedByTerminal() && !PrintYesNoLineById(formatter, IDS_USE_AJ71, m_UseAJ71.GetValue()))
        return 0;
    return printLines(formatter, {{IDS_PORT, &m_Port},
                                  {IDS_BAUD_RATE, &m_Baudrate},
                                  {IDS_DATA_BITS, &m_DataBits},
                                  {IDS_STOP_BITS, &m_StopBits},
                                  {IDS_PARITY, &m_Parity},
                                  {IDS_CONTROLLER_STATION, &m_Station}});
}

// ----- DPTNPort

int DPTNPort::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DPTNPort*>(object);
    return PickField(ref, index, {&o->m_Station});
}

void DPTNPort::Reset()
{
    // Same order as in DPLCPort::Reset, and for the same reasons.
    DBase* parent = GetParent();
    DBase::Reset();
    SetParent(parent);
    ResetLine();
    ApplyTerminalDefaults();
}

int DPTNPort::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Each step runs only if the one before succeeded, so a failed heading prints no lines and the
    // result is 0.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_PRINTER_PORT_SETUP) &&
           printLines(formatter, {{IDS_PORT, &m_Port},
                                  {IDS_BAUD_RATE, &m_Baudrate},
                                  {IDS_DATA_BITS, &m_DataBits},
                                  {IDS_STOP_BITS, &m_StopBits},
                                  {IDS_PARITY, &m_Parity},
                                  {IDS_PRINTER_PORT_STATION, &m_Station}});
}

// ----- DNetPort

const EnumArray& DNetPort::StationEnum::GetTable() const { return g_stationArray; }

int DNetPort::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DNetPort*>(object);
    return PickField(ref, index, {&o->m_Station});
}

void DNetPort::Reset()
{
    DBase* parent = GetParent();
    DBase::Reset();
    SetParent(parent);
    ResetLine();
    ApplyTerminalDefaults();
}

int DNetPort::IsSupportedByTerminal() const
{
    Terminal* terminal = GetTerminal();
    // The terminal is tested first, as it is used further on in the same condition. A terminal
    // that can download drivers counts as having no such port.
    return terminal && GetSetupEncoder() && !terminal->SupportsDriverDownload() ? 1 : 0;
}

int DNetPort::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Unlike the other two ports, this one prints no line for m_Port.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_NETWORK_PORT_SETUP) &&
           printLines(formatter, {{IDS_BAUD_RATE, &m_Baudrate},
                                  {IDS_DATA_BITS, &m_DataBits},
                                  {IDS_STOP_BITS, &m_StopBits},
                                  {IDS_PARITY, &m_Parity},
                                  {IDS_NETWORK_PORT_STATION, &m_Station}});
}

// ----- DPortConfig

const EnumArray& DPortConfig::ConnectionEnum::GetTable() const { return g_commPortConnectionArray; }

const char* DPortConfig::BaudrateField::GetItemText(int index) const
{
    // Item 8, 115200, is always blank here, and an index outside 0 to 8 gives null.
    if (index < 0 || index > 7)
        return index == 8 ? "" : nullptr;
    // A temporary field with the same owner tries the rate, so the real value stays unchanged. A
    // rate that fails gives an empty text instead of being left out, which keeps the item indexes
    // in step with kRates.
    BaudrateField candidate;
    candidate.owner = owner;
    candidate.SetValue(std::strtoul(kRates[index], nullptr, 10));
    return candidate.Checked() ? kRates[index] : "";
}

// Any kind other than KIND_RS422 becomes KIND_RS232, so m_kind has just these two values.
DPortConfig::DPortConfig(int kind) : m_kind(kind == KIND_RS422 ? KIND_RS422 : KIND_RS232)
{
    // The owners must be set before the encoder gets to work on the fields.
    BindFields();
    m_Connection.SetValue(m_kind == KIND_RS422 ? RS422 : RS232);
    if (auto* encoder = dynamic_cast<TOPortCfg*>(GetSetupEncoderOfKind(m_kind)))
        encoder->SetDefaults(this, 1);
}

void DPortConfig::BindFields()
{
    // Each owner must be the object that contains the field; BaudrateField passes it on to the
    // candidate it tries. m_StopBits gets none.
    m_Baudrate.owner = this;
    m_Parity.owner = this;
    m_DataBits.owner = this;
    m_Connection.owner = this;
}

int DPortConfig::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DPortConfig*>(object);
    return PickField(ref, index, {&o->m_Baudrate, &o->m_Parity, &o->m_StopBits, &o->m_DataBits, &o->m_Connection});
}

void DPortConfig::CopyFrom(const DBase* source)
{
    // A source of another type, null or the object itself leaves everything unchanged, without any
    // report.
    auto* other = dynamic_cast<const DPortConfig*>(source);
    if (!other || other == this)
        return;
    // The kind is not in EnumFields, so the field copy below would miss it.
    m_kind = other->m_kind;
    DSetupObject::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DPortConfig::EnumFields);
}

void DPortConfig::Reset() { ApplyControllerDefaults(1); }

void DPortConfig::ApplyControllerDefaults(int controller)
{
    DBase* parent = GetParent();
    DBase::Reset();
    SetParent(parent);
    // Set from the kind before the encoder runs, so that the connection fits the connector even
    // when there is no TOPortCfg encoder to supply defaults.
    m_Connection.SetValue(m_kind == KIND_RS422 ? RS422 : RS232);
    if (auto* encoder = dynamic_cast<TOPortCfg*>(GetSetupEncoder()))
        encoder->SetDefaults(this, controller);
}

CString DPortConfig::GetSettingsText() const
{
    // Parity comes before the data bits here, unlike in the printout. The leading blank lets the
    // text follow a port's name directly.
    return CString(" (") + m_Baudrate.GetText() + ", " + m_Parity.GetText() + ", " + m_DataBits.GetText() + ", " +
           m_StopBits.GetText() + ")";
}

int DPortConfig::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter->PrintSeparator() &&
           formatter->PrintHeadingById(m_kind == KIND_RS232 ? IDS_RS232_PORT : IDS_RS422_PORT) &&
           printLines(formatter, {{IDS_BAUD_RATE, &m_Baudrate},
                                  {IDS_DATA_BITS, &m_DataBits},
                                  {IDS_STOP_BITS, &m_StopBits},
                                  {IDS_PARITY, &m_Parity},
                                  {IDS_CONNECTION, &m_Connection}});
}
