// The memory the terminal needs for its setup, from the K700 on: a fixed
// part from the model's capabilities, plus so many bytes for every setting
// that differs from the setting of a new setup on the same model.

#include "docmodel/CachedCast.h"
#include "drivers/PLCDriver.h"
#include "encoders/SetupRecordParts.h"
#include "encoders/TOSetupK700.h"
#include "encoders/TOSetupSignals.h"
#include "encoders/UnicodeTableQuery.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupSerialServices.h"
#include "terminals/Hardware.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

int toSetupSizeHasUnicodeTables(Terminal* t)
{
    // The cast gives null both for a model without this encoder and for an encoder that does not
    // offer the query, and either counts as no Unicode tables. The result is an int because
    // GetSize adds it straight to its multiplier.
    auto* tables = dynamic_cast<UnicodeTableQuery*>(t->GetTextLibraryTableEncoder());
    return tables && tables->SupportsUnicode() ? 1 : 0;
}

// The increments of one setup against the reference: each setting the
// model uses that differs adds its bytes.
class SetupSizeSum {
public:
    // Takes the bare size of an address reference; IO and IOBytes add one byte to it, so a size of
    // 4 makes each differing address cost 5.
    explicit SetupSizeSum(int ioSize) : m_io(ioSize) {}

    int64_t Total() const { return m_total; }
    void Add(int64_t bytes) { m_total += bytes; }

    // A number, an enumeration or a flag.
    template <class Field>
    void Value(const Field& field, const Field& reference, int bytes, bool applicable = true)
    {
        // Support is asked of the measured field alone. A setting the terminal does not support
        // costs nothing even if its value differs, so callers can pass every field of an object
        // without sorting them by model first.
        if (applicable && field.IsSupportedByTerminal() && field.GetValue() != reference.GetValue())
            m_total += bytes;
    }
    template <class Field>
    void Text(const Field& field, const Field& reference, int bytes)
    {
        // The charge is flat: it depends on whether the texts differ, not on how long either one
        // is.
        if (field.IsSupportedByTerminal() && field.GetString() != reference.GetString())
            m_total += bytes;
    }
    void IO(const DIOValue& field, const DIOValue& reference)
    {
        if (field.IsSupportedByTerminal() && IODiffers(field, reference))
            m_total += m_io + 1;
    }
    static bool IODiffers(const DIOValue& a, const DIOValue& b)
    {
        // Addresses are compared by their formatted text. This makes no support test, so callers
        // that use it directly must first establish that the model has the address.
        return a.FormatWithController(1) != b.FormatWithController(1);
    }
    // For callers that decide on their own whether an address counts, so that they charge the same
    // as IO does.
    int IOBytes() const { return m_io + 1; }

private:
    int m_io;
    int64_t m_total = 0;
};

// The six settings of a serial port, any of which differs.
template <class Port>
bool toSetupSizePortDiffers(const Port& a, const Port& b)
{
    // The port is charged as a whole: the callers add 9 bytes once, whether one of the six
    // settings differs or all of them.
    return a.m_Port.GetValue() != b.m_Port.GetValue() || a.m_Baudrate.GetValue() != b.m_Baudrate.GetValue() ||
           a.m_Parity.GetValue() != b.m_Parity.GetValue() || a.m_StopBits.GetValue() != b.m_StopBits.GetValue() ||
           a.m_DataBits.GetValue() != b.m_DataBits.GetValue() || a.m_Station.GetValue() != b.m_Station.GetValue();
}

// The start or the end of the daylight-saving rule: the week day, its
// order, the month, the hour and the whole hours of the adjustment.
template <class WDay, class Order, class Month, class Hour, class Adjust>
bool toSetupSizeRuleDiffers(const DSetupClock& a, const DSetupClock& b, WDay DSetupClock::*wday,
                            Order DSetupClock::*order, Month DSetupClock::*month, Hour DSetupClock::*hour,
                            Adjust DSetupClock::*adjust)
{
    // The adjustment is cut to whole hours before comparing, so 1.0 against 1.5 is no difference
    // while 1.5 against 2.0 is one.
    return (a.*wday).GetValue() != (b.*wday).GetValue() || (a.*order).GetValue() != (b.*order).GetValue() ||
           (a.*month).GetValue() != (b.*month).GetValue() || (a.*hour).GetValue() != (b.*hour).GetValue() ||
           std::trunc((a.*adjust).GetValue()) != std::trunc((b.*adjust).GetValue());
}

// The system signals and the signal that switches the protocol off.
void toSetupSizeSignals(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a, const setuprec::RecordParts& b)
{
    if (t->GetSetupSystemSignalsEncoder() && a.signals && b.signals) {
        const DSetupSystemSignals& x = *a.signals;
        const DSetupSystemSignals& y = *b.signals;
        // The pairs hold references into the two setups, so nothing is copied, and both sides of a
        // pair must name the same member. Signals the model lacks may stay in the list because IO
        // skips unsupported fields.
        const std::pair<const DIOValue&, const DIOValue&> signals[] = {
            {x.m_IODisplay, y.m_IODisplay},
            {x.m_IONewDisplay, y.m_IONewDisplay},
            {x.m_IOPrinter, y.m_IOPrinter},
            {x.m_IOBeep, y.m_IOBeep},
            {x.m_IOVFLum, y.m_IOVFLum},
            {x.m_IONoProtCtrl, y.m_IONoProtCtrl},
            {x.m_IOReverse, y.m_IOReverse},
            {x.m_IOBacklight, y.m_IOBacklight},
            {x.m_IOCursorCtrl, y.m_IOCursorCtrl},
            {x.m_IORecipeCtrl, y.m_IORecipeCtrl},
            {x.m_IOLibraryIndex, y.m_IOLibraryIndex},
            {x.m_IOCurrentRecipe, y.m_IOCurrentRecipe},
            {x.m_IOCursorMove, y.m_IOCursorMove},
            {x.m_IOCurrentRecipeDiretory, y.m_IOCurrentRecipeDiretory},
            {x.m_IOPrinterStatus, y.m_IOPrinterStatus},
        };
        for (const auto& [field, other] : signals)
            sum.IO(field, other);
        // A changed commands text costs 82 bytes whatever its length.
        sum.Text(a.signals->m_Commands, b.signals->m_Commands, 82);
    }
    // Kept outside the block above because this address belongs to another settings object and
    // counts even when the model has no system signals encoder.
    if (a.noProtocol && b.noProtocol)
        sum.IO(a.noProtocol->m_NoProtOn, b.noProtocol->m_NoProtOn);
}

// The functions' ports and the two connectors' settings.
void toSetupSizePorts(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a, const setuprec::RecordParts& b)
{
    if (t->GetPortSelEncoder() && a.portSelection && b.portSelection) {
        DPortSel& x = *a.portSelection;
        DPortSel& y = *b.portSelection;
        sum.Value(x.m_PrinterPort, y.m_PrinterPort, 2);
        sum.Value(x.m_NoProtPort, y.m_NoProtPort, 2);
        sum.Value(x.m_HMIToolsPort, y.m_HMIToolsPort, 2);
        sum.Value(x.m_TranspModePort, y.m_TranspModePort, 2);
        sum.Value(x.m_TCPIPConn1Port, y.m_TCPIPConn1Port, 2);
        sum.Value(x.m_TCPIPConn2Port, y.m_TCPIPConn2Port, 2);
        sum.Value(x.m_ModemPort, y.m_ModemPort, 2);
        sum.Value(x.m_KeylanePort, y.m_KeylanePort, 2);
        // The controller's port counts twice.
        sum.Value(x.m_PLCPort, y.m_PLCPort, 4);
    }
    // Puts each connector's encoder next to its two configurations, so one loop can serve both.
    // With all five settings of a connector changed and supported, it adds 3 + 2 + 2 + 2 + 2 = 11
    // bytes.
    const struct {
        TObject* encoder;
        DPortConfig* config;
        DPortConfig* reference;
    } connectors[] = {{t->GetPortCfgRS232Encoder(), a.rs232, b.rs232}, {t->GetPortCfgRS422Encoder(), a.rs422, b.rs422}};
    for (const auto& c : connectors) {
        // Skips only this connector; the other one is still counted.
        if (!c.encoder || !c.config || !c.reference)
            continue;
        sum.Value(c.config->m_Baudrate, c.reference->m_Baudrate, 3);
        sum.Value(c.config->m_Parity, c.reference->m_Parity, 2);
        sum.Value(c.config->m_StopBits, c.reference->m_StopBits, 2);
        sum.Value(c.config->m_DataBits, c.reference->m_DataBits, 2);
        sum.Value(c.config->m_Connection, c.reference->m_Connection, 2);
    }
}

// The clock, its dump and its summer-time rules.
void toSetupSizeClock(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a, const setuprec::RecordParts& b)
{
    if (t->GetSetupClockEncoder() && a.clock && b.clock) {
        const DSetupClock& x = *a.clock;
        const DSetupClock& y = *b.clock;
        sum.Value(x.m_UseTermClock, y.m_UseTermClock, 2);
        sum.Value(x.m_DumpToDevice, y.m_DumpToDevice, 2);
        sum.IO(x.m_IODump, y.m_IODump);
        sum.Value(x.m_Interval, y.m_Interval, 3);
        sum.Text(x.m_DateFormat, y.m_DateFormat, 22);
        sum.Text(x.m_TimeFormat, y.m_TimeFormat, 22);
        // Support of the week day stands for the whole rule, which is charged once: a changed
        // month and a changed hour together cost 11 bytes, not 22. The end rule below is tested
        // and charged separately.
        if (x.m_StartWDay.IsSupportedByTerminal() &&
            toSetupSizeRuleDiffers(x, y, &DSetupClock::m_StartWDay, &DSetupClock::m_StartOrderWDay,
                                   &DSetupClock::m_StartMonth, &DSetupClock::m_StartHour, &DSetupClock::m_StartAdjust))
            sum.Add(11);
        if (x.m_EndWDay.IsSupportedByTerminal() &&
            toSetupSizeRuleDiffers(x, y, &DSetupClock::m_EndWDay, &DSetupClock::m_EndOrderWDay,
                                   &DSetupClock::m_EndMonth, &DSetupClock::m_EndHour, &DSetupClock::m_EndAdjust))
            sum.Add(11);
    }
}

// The alarm settings, the operator settings and the printer's.
void toSetupSizeOperation(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a,
                          const setuprec::RecordParts& b)
{
    // The encoder is kept, not just tested, because its own GetSize is needed at the end of the
    // block.
    if (TObject* encoder = t->GetSetupAlarmEncoder(); encoder && a.alarm && b.alarm) {
        const DSetupAlarm& x = *a.alarm;
        const DSetupAlarm& y = *b.alarm;
        sum.Value(x.m_Backlight, y.m_Backlight, 2);
        sum.Value(x.m_ListClearReset, y.m_ListClearReset, 2);
        sum.Value(x.m_Symbol, y.m_Symbol, 2);
        sum.Value(x.m_ListLength, y.m_ListLength, 2);
        sum.Text(x.m_DefaultFont, y.m_DefaultFont, 2);
        sum.Value(x.m_SendEmail, y.m_SendEmail, 2);
        sum.IO(x.m_IOActive, y.m_IOActive);
        sum.IO(x.m_IOUnAck, y.m_IOUnAck);
        sum.IO(x.m_IOListClear, y.m_IOListClear);
        sum.IO(x.m_IOEnableAlarms, y.m_IOEnableAlarms);
        // The charge follows the model's colour format: a colour value of 2 bytes makes this 3.
        sum.Value(x.m_AlarmCursorColor, y.m_AlarmCursorColor, t->GetColorValueSize() + 1);
        // Added whether or not any alarm setting differs from the reference; the encoder measures
        // the measured setup's own object.
        sum.Add(encoder->GetSize(a.alarm));
    }
    if (t->GetSetupUIEncoder() && a.ui && b.ui) {
        const DSetupUI& x = *a.ui;
        const DSetupUI& y = *b.ui;
        sum.Value(x.m_Beep, y.m_Beep, 2);
        sum.Value(x.m_Repeat, y.m_Repeat, 2);
        sum.Value(x.m_Luminance, y.m_Luminance, 2);
        sum.Value(x.m_Speed, y.m_Speed, 2);
        sum.Value(x.m_Reverse, y.m_Reverse, 2);
        sum.Value(x.m_BgColor, y.m_BgColor, 2);
        sum.Value(x.m_FgColor, y.m_FgColor, 2);
        sum.Value(x.m_WindowColor, y.m_WindowColor, 2);
        sum.Value(x.m_TrendStorage, y.m_TrendStorage, 2);
        sum.Value(x.m_Delimiter, y.m_Delimiter, 2);
        // The two time settings cost 3 bytes each where the other settings of this object cost 2.
        sum.Value(x.m_ScreenSaveTime, y.m_ScreenSaveTime, 3);
        sum.Value(x.m_KeyDelayTime, y.m_KeyDelayTime, 3);
    }
    if (t->GetSetupPrinterEncoder() && a.printer && b.printer) {
        const DSetupPrinter& x = *a.printer;
        const DSetupPrinter& y = *b.printer;
        sum.Value(x.m_NewLine, y.m_NewLine, 2);
        sum.Value(x.m_Handshake, y.m_Handshake, 2);
        sum.Value(x.m_GrSize, y.m_GrSize, 2);
        sum.Value(x.m_GrOrientation, y.m_GrOrientation, 2);
        sum.Value(x.m_PageLength, y.m_PageLength, 3);
        sum.IO(x.m_IOPrinterDisable, y.m_IOPrinterDisable);
    }
}

// The expansion cards.
void toSetupSizeCards(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a, const setuprec::RecordParts& b)
{
    if (t->GetSetupExpansionPortsEncoder() && a.cards && b.cards) {
        const DSetupExpansionPorts& x = *a.cards;
        const DSetupExpansionPorts& y = *b.cards;
        for (int slot = 0; slot < 2; ++slot) {
            // The two card types are separate members, so the slot number picks one by a
            // conditional. The cast gives both arms the common base type, which lets the reference
            // bind to the member itself.
            const DFCardType& type = slot == 0 ? static_cast<const DFCardType&>(x.m_Card1Type) : x.m_Card2Type;
            const DFCardType& typeRef = slot == 0 ? static_cast<const DFCardType&>(y.m_Card1Type) : y.m_Card2Type;
            const DSetupCardPBDP& card = x.m_PBDP[slot];
            const DSetupCardPBDP& cardRef = y.m_PBDP[slot];
            const auto differs = [](const auto& field, const auto& other) {
                return field.IsSupportedByTerminal() && field.GetValue() != other.GetValue();
            };
            // One charge covers the slot's type and both of its card settings. Changing the type
            // and the area size of one card adds 7 bytes; changing something in both slots adds
            // 14.
            if (differs(type, typeRef) || differs(card.m_IOAreaSize, cardRef.m_IOAreaSize) ||
                differs(card.m_EightBitDevsPerByte, cardRef.m_EightBitDevsPerByte))
                sum.Add(7);
        }
        sum.IO(x.m_XP128E.m_StartIO, y.m_XP128E.m_StartIO);
        sum.Value(x.m_XP128E.m_NumberOfKeys, y.m_XP128E.m_NumberOfKeys, 3);
    }
}

// The languages' character sets and system languages, and the Unicode
// tables where the model has them.
void toSetupSizeLanguages(SetupSizeSum& sum, Terminal* t, const setuprec::RecordParts& a,
                          const setuprec::RecordParts& b)
{
    // Guards both blocks below, which are otherwise independent: the first depends on the language
    // encoder, the second on the Unicode tables.
    if (!a.languages || !b.languages)
        return;
    const DSetupMultiLanguage& x = *a.languages;
    const DSetupMultiLanguage& y = *b.languages;
    if (t->GetSetupMultiLanguageEncoder()) {
        for (int slot = 0; slot < DSetupMultiLanguage::kSlots; ++slot) {
            // Compared directly rather than through Value, so no field is asked for support; the
            // encoder test above decides for all slots. A slot with both settings changed adds 4
            // bytes.
            sum.Add(x.m_CharSet[slot].GetValue() != y.m_CharSet[slot].GetValue() ? 2 : 0);
            sum.Add(x.m_SysLang[slot].GetValue() != y.m_SysLang[slot].GetValue() ? 2 : 0);
        }
    }
    if (toSetupSizeHasUnicodeTables(t)) {
        sum.Add(x.m_Enable.GetValue() != y.m_Enable.GetValue() ? 2 : 0);
        // Unlike the other addresses, this one is charged whenever it is filled in, without
        // looking at the reference.
        sum.Add(x.m_IO.IsEmpty() ? 0 : sum.IOBytes());
        for (int slot = 0; slot < DSetupMultiLanguage::kSlots; ++slot) {
            sum.Add(x.m_UnicodeLang[slot].GetValue() != y.m_UnicodeLang[slot].GetValue() ? 2 : 0);
            sum.Add(x.m_SystenLangFont[slot].GetString() != y.m_SystenLangFont[slot].GetString() ? 2 : 0);
        }
    }
}

// The increments of every settings object, each when the model has its
// encoder.
void toSetupSizeIncrements(SetupSizeSum& sum, Terminal* t, DSetup& setup, DSetup& reference)
{
    using setuprec::RecordParts;
    // Both setups are taken apart in the same way, so equally named parts can be compared. A part
    // may be null, which is why each block tests both sides as well as the model's encoder.
    const RecordParts a(&setup);
    const RecordParts b(&reference);
    const int io = sum.IOBytes();
    // A property of the model, not a setting, so it is charged without a comparison.
    if (t->IsPortrait())
        sum.Add(2);

    toSetupSizeSignals(sum, t, a, b);

    toSetupSizePorts(sum, t, a, b);
    if (auto* index = CachedCast<TOSetupIndex>(t->GetSetupIndexEncoder()); index && a.index && b.index) {
        // Limits the loop to registers that both the model and the setup object have. With a model
        // count of 8 and all 8 changed at an address size of 4, the loop adds 8 * 5 = 40 bytes.
        const int count = std::min(int(index->GetIndexRegisterCount()), int(DSetupIndex::kRegisters));
        for (int r = 0; r < count; ++r)
            if (SetupSizeSum::IODiffers(a.index->m_IO[r], b.index->m_IO[r]))
                sum.Add(io);
    }
    if (t->GetSetupCountryEncoder() && a.country && b.country) {
        sum.Value(a.country->m_Language, b.country->m_Language, 2);
        sum.Value(a.country->m_CharacterSet, b.country->m_CharacterSet, 2);
    }
    toSetupSizeClock(sum, t, a, b);
    if (t->GetSetupOnlineEncoder() && a.online && b.online) {
        sum.Value(a.online->m_OnlineTimeCh, b.online->m_OnlineTimeCh, 2);
        sum.Value(a.online->m_OnlineFKeys, b.online->m_OnlineFKeys, 2);
        sum.Value(a.online->m_OnlineObjects, b.online->m_OnlineObjects, 2);
        sum.Value(a.online->m_OnlineLEDs, b.online->m_OnlineLEDs, 2);
    }
    if (t->GetPLCPortEncoder() && a.controllerPort && b.controllerPort) {
        // The node number is not among the six port settings and is charged on its own, so a
        // controller port with both changed costs 9 + 2 = 11 bytes.
        if (toSetupSizePortDiffers(*a.controllerPort, *b.controllerPort))
            sum.Add(9);
        sum.Value(a.controllerPort->m_ThisNode, b.controllerPort->m_ThisNode, 2);
    }
    if (t->GetPTNPortEncoder() && a.printerPort && b.printerPort &&
        toSetupSizePortDiffers(*a.printerPort, *b.printerPort))
        sum.Add(9);
    if (t->GetNetPortEncoder() && a.networkPort && b.networkPort &&
        toSetupSizePortDiffers(*a.networkPort, *b.networkPort))
        sum.Add(9);

    toSetupSizeOperation(sum, t, a, b);
    // The data buffer is fetched from the setups directly instead of through the record parts.
    // Besides the differing settings, the encoder's size for the measured buffer is added
    // unconditionally below.
    auto* buffer = setup.GetMemberAs<DSetupDataBuffert>(DSetup::DATA_BUFFER);
    auto* bufferReference = reference.GetMemberAs<DSetupDataBuffert>(DSetup::DATA_BUFFER);
    if (TObject* encoder = t->GetSetupDataBuffertEncoder(); encoder && buffer && bufferReference) {
        sum.IO(buffer->m_IOControl, bufferReference->m_IOControl);
        sum.IO(buffer->m_IORead, bufferReference->m_IORead);
        sum.Value(buffer->m_Size, bufferReference->m_Size, 3);
        sum.Add(encoder->GetSize(buffer));
    }
    if (t->GetSetupDiskEncoder() && a.disk && b.disk) {
        sum.Value(a.disk->m_Size, b.disk->m_Size, 3);
        sum.Text(a.disk->m_Extension, b.disk->m_Extension, 5);
        sum.Value(a.disk->m_Separator, b.disk->m_Separator, 2);
    }
    toSetupSizeCards(sum, t, a, b);
    // The modem has no comparison with the reference: its encoder's size is added in full whenever
    // the setup has a modem object.
    if (TObject* encoder = t->GetSetupModemEncoder())
        if (DBase* modem = setup.GetMember(DSetup::MODEM))
            sum.Add(encoder->GetSize(modem));
    // These second port and second dump settings are compared without asking for support; the
    // generation test takes that role, so they must stay inside this block.
    if (t->Is600Generation()) {
        if (a.portSelection && b.portSelection &&
            a.portSelection->m_PLC2Port.GetPortCode() != b.portSelection->m_PLC2Port.GetPortCode())
            sum.Add(2);
        if (a.clock && b.clock) {
            if (a.clock->m_DumpToDevice2.GetValue() != b.clock->m_DumpToDevice2.GetValue())
                sum.Add(2);
            if (SetupSizeSum::IODiffers(a.clock->m_IODump2, b.clock->m_IODump2))
                sum.Add(io);
            if (a.clock->m_Interval2.GetValue() != b.clock->m_Interval2.GetValue())
                sum.Add(3);
        }
    }
    // The transparent settings may be of another type; the cast then gives null and they add
    // nothing. The timeout costs 3 bytes, the other two settings 2 each.
    auto* transparent = dynamic_cast<DSetupTranspCfg*>(a.transparent);
    auto* transparentRef = dynamic_cast<DSetupTranspCfg*>(b.transparent);
    if (t->GetSetupTranspCfgEncoder() && transparent && transparentRef) {
        sum.Add(transparent->m_Mode.GetValue() != transparentRef->m_Mode.GetValue() ? 2 : 0);
        sum.Add(transparent->m_Controller.GetValue() != transparentRef->m_Controller.GetValue() ? 2 : 0);
        sum.Add(transparent->m_TimeOut.GetValue() != transparentRef->m_TimeOut.GetValue() ? 3 : 0);
    }
    toSetupSizeLanguages(sum, t, a, b);
}

} // namespace

// Builds the size in 64 bits from a part fixed by the model, the increments of the given setup and
// the object overheads, and narrows it to int only at the end. Without a terminal the result is 0.
// An object that is null or no DSetup still gets the fixed part and the overheads, but no
// increments.
int TOSetup_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int ioSize = t->GetIORefSize();
    int64_t fixed = 0;
    if (t->HasObjectMemorySizes()) {
        // Counts how many times the three fixed sizes are taken, growing with each capability. A
        // model without the extra field but with the net service and alarm encoders reaches 23 + 6
        // + 1 + 2 = 32; if the three sizes add up to 10, the fixed part becomes 10 * 32 + 26 =
        // 346.
        int n = t->HasExtraSetupField() ? 24 : 23;
        n += t->GetSetupNetServiceEncoder() ? 6 : 0;
        n += t->GetSetupExpansionPortsEncoder() ? 1 : 0;
        n += t->GetAlarmGroupEncoder() ? 1 : 0;
        n += t->GetKkeyEncoder() ? 1 : 0;
        n += 1;
        n += t->Is600Generation() ? 1 : 0;
        n += toSetupSizeHasUnicodeTables(t);
        n += t->GetSetupAlarmEncoder() ? 2 : 0;
        // The cast comes before the multiplication, so the product is formed in 64 bits.
        fixed = int64_t(t->GetFixedSizeC() + t->GetFixedSizeB() + t->GetFixedSizeA()) * n + 26;
        // Each key takes an address and 8 more bytes, each LED only an address. With an address
        // size of 4, 20 keys add 240 bytes and 10 LEDs add 40. Either list may be null.
        if (TKey* keys = t->GetKeys())
            fixed += int64_t(ioSize + 8) * keys->GetCount();
        if (TLed* leds = t->GetLeds())
            fixed += int64_t(ioSize) * leds->GetCount();
    }
    // From here on the parts count for models without object memory sizes too.
    fixed += t->GetReservedMemory();
    // Each configuration string of the drivers in slots 1 and 2 takes 4 bytes. An empty slot is
    // skipped, and a negative count is raised to 0 so that it cannot lower the total.
    if (DProject* project = GetProject())
        for (int slot : {1, 2})
            if (PLCDriver* driver = project->GetDriver(slot))
                fixed += 4 * int64_t(std::max(0, driver->GetNoOfConfigurationStrings()));
    SetupSizeSum sum(ioSize);
    sum.Add(fixed + 1);
    // The measured setup is only read; the reference is a new setup on the
    // same model.
    if (auto* setup = const_cast<DSetup*>(dynamic_cast<const DSetup*>(object))) {
        // Lives only for the comparison, so the references and pointers taken from it must not
        // outlast this block.
        DSetup reference;
        toSetupSizeIncrements(sum, t, *setup, reference);
    }
    const int64_t total = t->GetObjectOverheadA() + sum.Total() + t->GetObjectOverheadB() + 1;
    // Clamped before the cast: a negative total becomes 0 and one above INT_MAX becomes INT_MAX,
    // where a plain narrowing could give an unrelated number.
    return int(std::clamp<int64_t>(total, 0, INT_MAX));
}
