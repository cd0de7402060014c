/*
 * Lays out the terminal setup record of the K-series models as an ordered sequence of fields. The
 * same Fields method serves both directions: SetupRecordFields writes a value or reads it back
 * through the field or callback it is given, so the order of calls is the record format. Apart
 * from the K50, whose record is a short list of its own, the later models call an earlier model's
 * Fields first and append their own. Optional parts are left out by tests on the terminal and the
 * settings, and these tests must come out the same for writing and reading.
 */
#include "encoders/TOSetupK700.h"

#include "docmodel/CachedCast.h"
#include "encoders/SetupRecordParts.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupSignals.h"

#include <algorithm>

using setuprec::applicableOf;
using setuprec::fieldOf;
using setuprec::numberOf;
using setuprec::RecordParts;

// ----- codes

int TOSetup_K700::CardTypeCode(int) { return 0; }

// With these base versions a card type is sent as 0 and is read back as "Not used", whatever the
// code.
int TOSetup_K700::CardTypeFromCode(int) { return DFCardType::NotUsed; }

int TOSetup_K700::CardSubTypeFromCode(int) { return DFCardType::PBDP; }

// Value 2 becomes 1 and value 3 becomes 2; other values become 0. The reverse below turns 0 and
// unknown codes into value 1.
int TOSetup_K700::AlarmBacklightCode(int backlight) { return backlight == 2 ? 1 : backlight == 3 ? 2 : 0; }

int TOSetup_K700::AlarmBacklightFromCode(int code) { return code == 1 ? 2 : code == 2 ? 3 : 1; }

// Each list ends with code 0, so a card can't be given that code. A list holds just its own cards:
// Memory is in kCardCodesK700_200 and is not found in this one.
const CardCode kCardCodesK700_110[] = {{DFCardType::PBDP, 1}, {DFCardType::XPC50E, 2}, {0, 0}};
const CardCode kCardCodesK700_120[] = {{DFCardType::XPC128E, 3}, {0, 0}};
const CardCode kCardCodesK700_200[] = {{DFCardType::Memory, 4}, {0, 0}};
const CardCode kCardCodesK900[] = {{DFCardType::GA, 5}, {DFCardType::PI, 6}, {0, 0}};

// One list serves both directions: by code, 5 in kCardCodesK900 finds GA; by type, GA finds the
// same entry with code 5. The end entry is not compared, so an unlisted value gives null, which
// the caller must test.
const CardCode* FindCardCode(const CardCode* list, bool byType, int value)
{
    for (; list->code != 0; ++list)
        if ((byType ? list->type : list->code) == value)
            return list;
    return nullptr;
}

// ----- the K700 record

int TOSetup_K700::HasThreeWayClockSource() { return 1; }

void TOSetup_K700::GraphicsSizeField(SetupRecordFields& f, DSetup* setup)
{
    const RecordParts p(setup);
    // Where the size does not apply, nothing is passed to the record, so position 58 drops out and
    // later fields move up by one.
    if (auto* size = applicableOf(p.printer, &DSetupPrinter::m_GrSize))
        setuprec::printerCodeOf(f, p.printerEncoder, size, &TOSetupPrinter::EncodeGrSize,
                                &TOSetupPrinter::DecodeGrSize);
}

namespace {

// Set is written as 4, but any code other than 0 is read back as set.
int toSetupK700ListClearResetCode(int set) { return set ? 4 : 0; }
int toSetupK700ListClearResetFromCode(int code) { return code != 0 ? 1 : 0; }

// The line settings of a port: the rate text, the parity code, the stop
// and data bits.
void toSetupK700LineOf(SetupRecordFields& f, DCommPort* port)
{
    f.Baud(fieldOf(port, &DCommPort::m_Baudrate));
    setuprec::codeOf(f, fieldOf(port, &DCommPort::m_Parity), &ParityCode, &ParityFromCode);
    numberOf(f, fieldOf(port, &DCommPort::m_StopBits));
    numberOf(f, fieldOf(port, &DCommPort::m_DataBits));
}

// The disk size, extension and separator; a model without a disk encoder
// but with the placeholders writes 0, an empty text and 0 in their place
// and reads them into the disk settings all the same.
void toSetupK700DiskOf(SetupRecordFields& f, const RecordParts& p)
{
    const bool encoder = p.terminal && p.terminal->GetSetupDiskEncoder();
    // With neither an encoder nor placeholders the record has no disk fields, so the fields after
    // them move up by three.
    if (!encoder && !(p.terminal && p.terminal->SendsEmptyDiskFields()))
        return;
    if (!encoder && f.IsWriting()) {
        // The three constants stand for the three fields below; reading takes three fields, so the
        // counts must stay equal.
        f.Constant("0");
        f.Constant("");
        f.Constant("0");
        return;
    }
    numberOf(f, fieldOf(p.disk, &DSetupDisk::m_Size));
    f.Text(fieldOf(p.disk, &DSetupDisk::m_Extension));
    numberOf(f, fieldOf(p.disk, &DSetupDisk::m_Separator), true);
}

} // namespace

void TOSetup_K700::Fields(SetupRecordFields& f, DSetup* setup)
{
    const RecordParts p(setup);
    DSetupSystemSignals* s = p.signals;
    // The numbers at the line ends hold when the optional fields are present. On a terminal
    // without the cursor register, for example, the ones after 23 are one lower.
    f.DriverCode(-1);                                                                 // 1
    setuprec::languageOf(f, p);                                                       // 2
    setuprec::characterSetOf(f, p);                                                   // 3
    setuprec::clockSourceOf(f, p, HasThreeWayClockSource() ? p.secondController : 0); // 4
    setuprec::clockDumpAndDisplaySignalsOf(f, p);                                     // 5 to 12
    // The model's register count is capped at the size of m_IO, so the loop cannot run past the
    // array.
    const int registers = std::min(RecordIndexRegisters(), int(DSetupIndex::kRegisters));
    // The number of rounds does not depend on p.index: without an index object, null is passed for
    // each register.
    for (int r = 0; r < registers; ++r) // 13 to 20
        f.IOAddress(p.index ? &p.index->m_IO[r] : nullptr);
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IOBacklight));  // 21
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IONoProtCtrl)); // 22
    if (auto* cursor = applicableOf(s, &DSetupSystemSignals::m_IOCursorCtrl))
        f.IOAddress(cursor);                 // 23
    // The color fields depend on the terminal, not on what the setup holds, so both directions
    // decide alike.
    if (p.terminal && p.terminal->IsColor()) // 24 to 26
        setuprec::colorsOf(f, p);
    setuprec::optionsAndAlarmSignalsOf(f, p);                   // 27 to 31
    setuprec::symbolOf(f, p);                                   // 32
    numberOf(f, fieldOf(p.alarm, &DSetupAlarm::m_ListLength));  // 33
    f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOListClear)); // 34
    setuprec::codeOf(f, fieldOf(p.alarm, &DSetupAlarm::m_ListClearReset), &toSetupK700ListClearResetCode,
                     &toSetupK700ListClearResetFromCode);                                      // 35
    toSetupK700LineOf(f, p.printerPort);                                                       // 36 to 39
    numberOf(f, fieldOf(p.printerPort, &DPTNPort::m_Station));                                 // 40
    setuprec::codeOf(f, fieldOf(p.printerPort, &DCommPort::m_Port), &PortCode, &PortFromCode); // 41
    toSetupK700LineOf(f, p.controllerPort);                                                    // 42 to 45
    numberOf(f, fieldOf(p.controllerPort, &DPLCPort::m_Station));                              // 46
    // This port is coded by its own encoder, whereas the printer port uses the plain PortCode.
    // Without the port or its encoder, Missing is called in place of the number.
    if (p.controllerPort && p.controllerPortEncoder) {                                         // 47
        TOPortObject* encoder = p.controllerPortEncoder;
        DCommPort::PortField& port = p.controllerPort->m_Port;
        f.Number(encoder->PortCode(port.GetValue()), [&](int code) { encoder->PortFromCode(code, port); });
    } else {
        f.Missing();
    }
    // Six fields, present when the terminal has a net port encoder, whether or not the setup has a
    // network port. The station goes through a code here, unlike the plain station numbers of the
    // two ports above.
    if (p.terminal && p.terminal->GetNetPortEncoder()) { // 48 to 53
        toSetupK700LineOf(f, p.networkPort);
        setuprec::codeOf(f, fieldOf(p.networkPort, &DNetPort::m_Station), &StationCode, &StationFromCode);
        setuprec::codeOf(f, fieldOf(p.networkPort, &DCommPort::m_Port), &PortCode, &PortFromCode);
    }
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_ScreenSaveTime), true);                    // 54
    setuprec::printerLineOf(f, p);                                                    // 55 to 57
    GraphicsSizeField(f, setup);                                                      // 58
    if (auto* orientation = applicableOf(p.printer, &DSetupPrinter::m_GrOrientation)) // 59
        setuprec::codeOf(f, orientation, &GrOrientationCode, &GrOrientationFromCode);
    toSetupK700DiskOf(f, p);                                    // 60 to 62
    setuprec::daylightSavingOf(f, p.clock);                     // 63 to 72
    f.Text(fieldOf(s, &DSetupSystemSignals::m_Commands), true); // 73
}

void TOSetup_K700_110::Fields(SetupRecordFields& f, DSetup* setup)
{
    // The earlier record comes first: new fields follow its last field, the commands, and its
    // positions stay as they were.
    TOSetup_K700::Fields(f, setup);
    const RecordParts p(setup);
    if (p.cards && p.terminal && p.terminal->GetSetupExpansionPortsEncoder()) {
        // Both slots are passed, four fields each, without asking how many slots the model has; a
        // one-slot model that has a card encoder gets the second group as well.
        for (int slot = 0; slot < 2; ++slot) {
            // The cast gives both branches one common type, so the reference binds to the field in
            // the setup itself and SetValue below changes it.
            DFCardType& type = slot == 0 ? static_cast<DFCardType&>(p.cards->m_Card1Type) : p.cards->m_Card2Type;
            int code = CardTypeCode(type.GetValue());
            const bool typeRead = f.Value(code);
            if (typeRead)
                type.SetValue(CardTypeFromCode(code));
            // Worked out after the type may have been replaced, so on reading it starts from the
            // type just received.
            int sub = CardSubCode(type.GetValue());
            // Value(sub) must stay first in the condition: behind the other tests it would be
            // skipped for other cards, and the sub code would be taken for the next field. The sub
            // code refines the type for code 1 alone; after type code 3 it is read and dropped.
            if (f.Value(sub) && typeRead && code == 1)
                type.SetValue(CardSubTypeFromCode(sub));
            // The two PROFIBUS-DP settings are passed for the slot whatever card it holds, which
            // keeps the group at four fields.
            numberOf(f, &p.cards->m_PBDP[slot].m_IOAreaSize, true);
            numberOf(f, &p.cards->m_PBDP[slot].m_EightBitDevsPerByte);
        }
    }
    // Outside the card test, so these two follow on models without card slots too.
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IORecipeCtrl));
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_KeyDelayTime), true);
}

void TOSetup_K700_120::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_K700_110::Fields(f, setup);
    const RecordParts p(setup);
    if (p.cards && p.terminal && p.terminal->GetSetupExpansionPortsEncoder()) {
        // There is one set of 128-key settings for the whole setup, not one per slot, so it
        // follows once after both slot groups.
        DSetupCardXP128E& card = p.cards->m_XP128E;
        // The card writes and reads its own part of the record; the result of Download is passed
        // on, while Upload gives none back.
        f.Record([&](TransferMessage* m) { return card.Download(m); }, [&](TransferMessage* m) { card.Upload(m); });
    }
}

void TOSetup_K300::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_K700_120::Fields(f, setup);
    const RecordParts p(setup);
    numberOf(f, fieldOf(p.controllerPort, &DPLCPort::m_ThisNode));
}

void TOSetup_K200::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_K300::Fields(f, setup);
    const RecordParts p(setup);
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOCurrentRecipe));
}

void TOSetup_K700_200::Fields(SetupRecordFields& f, DSetup* setup)
{
    // This goes on from the K300 record, not the K200 one, so the current recipe register is added
    // again below, here after the optional backlight code.
    TOSetup_K300::Fields(f, setup);
    const RecordParts p(setup);
    // A backlight value of 3 is sent as 2 and comes back as 3. Where the setting does not apply,
    // the field is left out.
    if (auto* backlight = applicableOf(p.alarm, &DSetupAlarm::m_Backlight))
        f.Number(AlarmBacklightCode(backlight->GetValue()),
                 [&](int code) { backlight->SetValue(AlarmBacklightFromCode(code)); });
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOCurrentRecipe));
    // The cast gives null when the terminal has no such encoder or one of another class, and
    // recordOf is then called with null.
    auto* memory = p.terminal ? dynamic_cast<TOSetupCardMemory*>(p.terminal->GetSetupCardMemoryEncoder()) : nullptr;
    setuprec::recordOf(f, memory, p.cards ? &p.cards->m_Memory : nullptr, &TOSetupCardMemory::WriteRecord,
                       &TOSetupCardMemory::ReadRecord);
}

// ----- K900

int TOSetup_K900::RecordIndexRegisters()
{
    Terminal* terminal = GetTerminal();
    // Without a terminal or an index encoder the count is 0 and the record carries no index
    // registers; a larger count is capped in TOSetup_K700::Fields.
    auto* index = terminal ? CachedCast<TOSetupIndex>(terminal->GetSetupIndexEncoder()) : nullptr;
    return index ? int(index->GetIndexRegisterCount()) : 0;
}

// The graphics size is not the K900's: always 0, read and dropped.
void TOSetup_K900::GraphicsSizeField(SetupRecordFields& f, DSetup*) { f.Constant("0"); }

void TOSetup_K900::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_K700_200::Fields(f, setup);
    const RecordParts p(setup);
    // The five printer codes are passed without a test of whether they apply, unlike the graphics
    // orientation, so their number is the same for all K900 setups.
    TOSetupPrinter* encoder = p.printerEncoder;
    DSetupPrinter* printer = p.printer;
    setuprec::printerCodeOf(f, encoder, fieldOf(printer, &DSetupPrinter::m_PrinterType),
                            &TOSetupPrinter::EncodePrinterType, &TOSetupPrinter::DecodePrinterType);
    setuprec::printerCodeOf(f, encoder, fieldOf(printer, &DSetupPrinter::m_PrinterPort),
                            &TOSetupPrinter::EncodePrinterPort, &TOSetupPrinter::DecodePrinterPort);
    setuprec::printerCodeOf(f, encoder, fieldOf(printer, &DSetupPrinter::m_PaperType), &TOSetupPrinter::EncodePaperType,
                            &TOSetupPrinter::DecodePaperType);
    setuprec::printerCodeOf(f, encoder, fieldOf(printer, &DSetupPrinter::m_TextOrientation),
                            &TOSetupPrinter::EncodeOrientation, &TOSetupPrinter::DecodeOrientation);
    setuprec::printerCodeOf(f, encoder, fieldOf(printer, &DSetupPrinter::m_ScreenDump),
                            &TOSetupPrinter::EncodeScreenDump, &TOSetupPrinter::DecodeScreenDump);
}

// ----- K50

void TOSetup_K50_100::Fields(SetupRecordFields& f, DSetup* setup)
{
    // No earlier Fields is called here: the record starts with the language and has no driver
    // code, clock or alarm fields.
    const RecordParts p(setup);
    setuprec::languageOf(f, p);
    setuprec::characterSetOf(f, p);
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IODisplay));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IONewDisplay));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOBacklight));
    Terminal* t = p.terminal;
    // RS232 comes before RS422, and the port selection after both. Without a terminal the encoder
    // is null, but the call is still made, so the order of the parts does not change.
    setuprec::recordOf(f, t ? CachedCast<TOPortCfg>(t->GetPortCfgRS232Encoder()) : nullptr, p.rs232,
                       &TOPortCfg::WriteRecord, &TOPortCfg::ReadRecord);
    setuprec::recordOf(f, t ? CachedCast<TOPortCfg>(t->GetPortCfgRS422Encoder()) : nullptr, p.rs422,
                       &TOPortCfg::WriteRecord, &TOPortCfg::ReadRecord);
    setuprec::recordOf(f, p.portSelectionEncoder, p.portSelection, &TOPortSel::WriteRecord, &TOPortSel::ReadRecord);
    f.Text(fieldOf(p.signals, &DSetupSystemSignals::m_Commands), true);
}
