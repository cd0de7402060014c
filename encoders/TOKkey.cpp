/*
 * Transfers, sizes, checks and resets the settings of an external key panel, and owns the key
 * encoder, LED encoder and painter it creates on demand. Writing sends the settings as one frame
 * and then lets the panel's key list and LED list send themselves, in that order and only while
 * each step succeeds. Reading starts from the defaults and lays the received fields over them, so
 * WriteFields and ReadFields must agree on the field order.
 */
#include "encoders/TOKkey.h"

#include "encoders/TOKey.h"
#include "encoders/TOLED.h"
#include "encoders/TOTxObject.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DLED.h"
#include "render/PanelPainters.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstring>

TOKkey* GetCurrentKkeyEncoder() { return GetCurrentEncoderOf<TOKkey>(TOKkey::kKind); }

// Callers of the getters receive pointers owned here and must not use them after the encoder is
// gone. Members that were never requested are still null, which delete accepts.
TOKkey::~TOKkey()
{
    delete m_keyEncoder;
    delete m_ledEncoder;
    delete m_painter;
}

TerminalPainter* TOKkey::GetPainter()
{
    if (!m_painter)
        m_painter = TerminalPainter_Kkey16::Create(nullptr);
    return m_painter;
}

// The class is fixed, whatever the terminal's own key encoder is. A failed creation leaves the
// member null, so the next call tries again.
TOKey* TOKkey::GetKeyEncoder()
{
    if (!m_keyEncoder)
        m_keyEncoder = CreateEncoderByClassName("TOKey_K900_600", GetTerminal());
    return dynamic_cast<TOKey*>(m_keyEncoder);
}

TOLED* TOKkey::GetLEDEncoder()
{
    if (!m_ledEncoder)
        m_ledEncoder = CreateEncoderByClassName("TOLED", GetTerminal());
    return dynamic_cast<TOLED*>(m_ledEncoder);
}

int TOKkey::GetSize(const DBase* object)
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return 0;
    int size = 1;
    if (auto* panel = dynamic_cast<const DKkey*>(object)) {
        const int keys = panel->m_NumFKeys.GetValue();
        // With 16 keys, 16 LEDs and a reference size of 4 this is 4 * (2 + 16 + 16) + 8 * 16 + 7 =
        // 271, before the overheads are added.
        size = terminal->GetIORefSize() * (2 + keys + panel->m_NumLEDs.GetValue()) + 8 * keys + 7;
    }
    return size + terminal->GetObjectOverheadB() + terminal->GetObjectOverheadA();
}

void TOKkey::SetDefaults(DBase* object)
{
    if (auto* panel = dynamic_cast<DKkey*>(object))
        ResetDefaults(*panel);
}

// ReadFields also starts from these values, so a change here alters what a received record with
// empty fields produces.
void TOKkey::ResetDefaults(DKkey& panel)
{
    panel.m_Station.SetValue(0);
    panel.m_LEDAck.SetValue(0);
    panel.m_IOEnable.SetAddress("");
    panel.m_IODim.SetAddress("");
    panel.m_NumFKeys.SetValue(GetKeyCount());
    panel.m_NumLEDs.SetValue(GetLEDCount());
}

int TOKkey::Verify(DBase* object, DDataField*& offending)
{
    offending = nullptr;
    auto* panel = dynamic_cast<DKkey*>(object);
    if (!panel)
        return 0;
    FirstFinding first(offending);
    if (first(ValidateIOEnable(panel->m_IOEnable), panel->m_IOEnable) ||
        first(ValidateIODim(panel->m_IODim), panel->m_IODim) || first(DefaultFalseQuery(panel), panel->m_NumFKeys) ||
        first(DefaultFalseQuery(panel), panel->m_NumLEDs))
        return first.Code();
    return 0;
}

// An I/O value with any keyword other than "IODim" is checked as the enable signal; a field that
// is no I/O value passes with 0.
int TOKkey::CheckField(const DDataField* candidate)
{
    auto* io = dynamic_cast<const DIOValue*>(candidate);
    if (!io)
        return 0;
    return std::strcmp(candidate->GetKeyword(), "IODim") == 0 ? ValidateIODim(*io) : ValidateIOEnable(*io);
}

int TOKkey::WriteFields(TransferMessage* message, DKkey& panel)
{
    message->SetFrameNumber(0);
    // The chain stops at the first field that fails, so no later field can slip into its place.
    const bool fields = message->WriteInt(panel.m_Station.GetValue()) &&
                        message->WriteString(panel.m_LEDAck.GetValue() ? "Y" : "N") &&
                        message->WriteString(IOAddressToText(panel.m_IOEnable).c_str()) &&
                        message->WriteString(IOAddressToText(panel.m_IODim).c_str()) &&
                        message->WriteUInt(uint32_t(panel.m_NumFKeys.GetValue())) &&
                        message->WriteUInt(uint32_t(panel.m_NumLEDs.GetValue()));
    // Flush stands first in the test so that it runs even when a field failed; the lists below are
    // then not sent.
    if (!message->Flush(0, true) || !fields)
        return 0;
    const int keys = panel.GetKeys()->DownloadPanelKeys(message);
    // The LED list is sent only after the key list succeeded, and leds stays 0 otherwise.
    const int leds = keys && panel.GetLEDs()->DownloadPanelLEDs(message);
    return keys && leds ? 1 : 0;
}

int TOKkey::ReadFields(TransferMessage* message, DKkey& panel)
{
    int32_t station = 0;
    // Read before anything is reset, so a record without a station leaves the panel as it was.
    if (!message->ReadInt(station))
        return 0;
    // Taken now because LastFieldEmpty speaks of the latest field read, and more reads follow.
    const bool stationEmpty = message->LastFieldEmpty();
    // From here on an empty field means the default and not the panel's earlier value: an empty
    // station gives 0 and an empty key count gives 16.
    ResetDefaults(panel);
    if (!stationEmpty)
        panel.m_Station.SetValue(int(station));
    KeepingReader read(message);
    CString text;
    if (read.Text(text))
        panel.m_LEDAck.SetValue(text.c_str()[0] == 'Y' || text.c_str()[0] == 'y');
    if (read.Text(text))
        panel.m_IOEnable.SetAddress(TextToIOAddress(text.c_str()).c_str());
    if (read.Text(text))
        panel.m_IODim.SetAddress(TextToIOAddress(text.c_str()).c_str());
    int value = 0;
    if (read.Number(value))
        panel.m_NumFKeys.SetValue(value);
    // The result stays 1 even if this or an earlier optional field is absent; only the station is
    // required.
    if (read.Number(value))
        panel.m_NumLEDs.SetValue(value);
    return 1;
}

int TOKkey::Write(TransferMessage* message, DBase* object)
{
    return PassRecordObject<DKkey>(message, object, [&](DKkey& panel) { return WriteFields(message, panel); });
}

int TOKkey::Read(TransferMessage* message, DBase* object)
{
    return PassRecordObject<DKkey>(message, object, [&](DKkey& panel) { return ReadFields(message, panel); });
}
