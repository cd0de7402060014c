// The "SN" setup record of the newer K-series and TALVEN firmware.

#include "docmodel/CachedCast.h"
#include "drivers/PLCDriver.h"
#include "encoders/SetupRecordParts.h"
#include "encoders/TOSetupK700.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "encoders/TOSetupTranspCfg.h"
#include "encoders/UnicodeTableQuery.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "transfer/TransferMessage.h"

#include <cstring>
#include <iterator>

using setuprec::applicableOf;
using setuprec::fieldOf;
using setuprec::numberOf;
using setuprec::RecordParts;

// ----- codes

namespace {

// The position in the table is the code in the record, so entries must not be moved. The empty
// place at 2 belongs to 8x8, which is also the fallback in both directions.
const char* const kToSetupSNAlarmFonts[] = {"5x5", "6x8", nullptr, "8x16", "16x8", "16x16", "32x32"};

} // namespace

// "16x16" gives 5. "8x8" is not in the table and gives 2 by falling through, as do a null pointer
// and an unknown name.
int AlarmFontCode(const char* font)
{
    for (int code = 0; code < 7; ++code)
        if (kToSetupSNAlarmFonts[code] && font && std::strcmp(font, kToSetupSNAlarmFonts[code]) == 0)
            return code;
    return 2;
}

CString AlarmFontFromCode(int code)
{
    // Code 2 meets the empty entry and gives "8x8"; so do codes outside the table, such as -1 or
    // 7.
    return code >= 0 && code < 7 && kToSetupSNAlarmFonts[code] ? kToSetupSNAlarmFonts[code] : "8x8";
}

// The record orders the choices differently from the project: 2 becomes 1, 3 stays 3 and 4 becomes
// 2. Choice 1 and anything unknown become 0.
int SendEmailCode(int sendEmail)
{
    switch (sendEmail) {
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 2;
    default:
        return 0;
    }
}

// The exact reverse for 1 to 4: code 2 gives 4 and code 0 gives 1. An unknown code also gives 1.
int SendEmailFromCode(int code)
{
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 3;
    default:
        return 1;
    }
}

// ----- the layout

namespace {

// The printer type, paper, text orientation and screen-dump codes, each
// where the model has the setting.
void toSetupSNPrinterCodesOf(SetupRecordFields& f, const RecordParts& p)
{
    // The four codes follow each other in a fixed order, and the text orientation uses the
    // encoder's orientation pair.
    TOSetupPrinter* encoder = p.printerEncoder;
    setuprec::printerCodeOf(f, encoder, applicableOf(p.printer, &DSetupPrinter::m_PrinterType),
                            &TOSetupPrinter::EncodePrinterType, &TOSetupPrinter::DecodePrinterType);
    setuprec::printerCodeOf(f, encoder, applicableOf(p.printer, &DSetupPrinter::m_PaperType),
                            &TOSetupPrinter::EncodePaperType, &TOSetupPrinter::DecodePaperType);
    setuprec::printerCodeOf(f, encoder, applicableOf(p.printer, &DSetupPrinter::m_TextOrientation),
                            &TOSetupPrinter::EncodeOrientation, &TOSetupPrinter::DecodeOrientation);
    setuprec::printerCodeOf(f, encoder, applicableOf(p.printer, &DSetupPrinter::m_ScreenDump),
                            &TOSetupPrinter::EncodeScreenDump, &TOSetupPrinter::DecodeScreenDump);
}

// The display orientation (1 portrait) where the model reports one. A
// received one is kept for the project to compare with its model, field
// empty or not.
void toSetupSNOrientationOf(SetupRecordFields& f, const RecordParts& p)
{
    // The terminal is used without a test, so the caller must make sure there is one.
    f.Record([&](TransferMessage* m) { return m->WriteInt(p.terminal->IsPortrait() ? 1 : 0) ? 1 : 0; },
             [&](TransferMessage* m) {
                 uint32_t orientation = 0;
                 // After a failed read, or without a project, the orientation is dropped and
                 // nothing else changes.
                 if (m->ReadUInt(orientation))
                     if (DProject* project = GetProject())
                         project->SetReceivedOrientation(int(orientation));
             });
}

// The block of the built-in driver: 2, 4, 8, 60 and ten zeros, then the
// values of its first four configuration parameters. Reading drops the
// numbers, puts the driver back to its defaults and sets each parameter
// whose text is not empty.
constexpr int kToSetupSNDriverNumbers[14] = {2, 4, 8, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kToSetupSNDriverTexts = 4;

// Stops with 0 at the first failed write. A full block is 14 numbers followed by four texts,
// whether or not there is a driver.
int toSetupSNWriteDriverBlock(TransferMessage* m)
{
    for (int number : kToSetupSNDriverNumbers)
        if (!m->WriteInt(number))
            return 0;
    DProject* project = GetProject();
    PLCDriver* driver = project ? project->GetDriver(8) : nullptr;
    for (int i = 0; i < kToSetupSNDriverTexts; ++i) {
        CString key;
        CString value;
        // Without a driver the value is still empty and an empty text is sent, which keeps the
        // block at its full length. A negative answer clears whatever the call may have left in
        // the value.
        if (driver && driver->GetConfigurationString(uint16_t(i), key, value) < 0)
            value = "";
        if (!m->WriteString(value.c_str()))
            return 0;
    }
    return 1;
}

void toSetupSNReadDriverBlock(TransferMessage* m)
{
    // The numbers are read only to move past them. If one is missing, the function returns before
    // the driver is touched, so its configuration stays as it was.
    for (size_t i = 0; i < std::size(kToSetupSNDriverNumbers); ++i) {
        uint32_t dropped = 0;
        if (!m->ReadUInt(dropped))
            return;
    }
    DProject* project = GetProject();
    PLCDriver* driver = project ? project->GetDriver(8) : nullptr;
    // The reset comes before the texts are read, so a parameter with an empty text ends up at its
    // default.
    if (driver) {
        driver->SetDefaultConfiguration();
        driver->StartConfigurationStrings();
    }
    for (int i = 0; i < kToSetupSNDriverTexts; ++i) {
        CString text;
        // The text is read even without a driver, so that the message moves past the block. A
        // failed read leaves the loop rather than the function, so that EndConfigurationStrings
        // still closes what StartConfigurationStrings opened.
        if (!m->ReadString(text))
            break;
        CString key;
        CString value;
        // The lookup is needed for the key that belongs to this position; the value it returns is
        // not used.
        if (driver && !text.IsEmpty() && driver->GetConfigurationString(uint16_t(i), key, value) >= 0)
            driver->SetConfigurationString(key.c_str(), text.c_str());
    }
    if (driver)
        driver->EndConfigurationStrings();
}

} // namespace

// Walks the record once from front to back, giving each item both its source for writing and its
// target for reading, so the two directions cannot drift apart. The order of the calls is the
// record format: moving, adding or dropping one shifts what follows. The numbers at the line ends
// name the items, and L selects those that differ between models.
void TOSetup_K700::SNFields(SetupRecordFields& f, DSetup* setup, const SNLayout& L)
{
    const RecordParts p(setup);
    DSetupSystemSignals* s = p.signals;
    Terminal* t = p.terminal;
    const int second = p.secondController;
    setuprec::languageOf(f, p);                       // 1
    setuprec::characterSetOf(f, p);                   // 2
    setuprec::clockSourceOf(f, p);                    // 3
    setuprec::clockDumpAndDisplaySignalsOf(f, p);     // 4 to 11
    // The loop makes the same number of calls without an index object, passing null for each
    // register.
    for (int r = 0; r < DSetupIndex::kRegisters; ++r) // 12 to 19
        f.IOAddress(p.index ? &p.index->m_IO[r] : nullptr);
    // Here the item is left out altogether if the layout or the model lacks it, and later items
    // move up. The calls below that use fieldOf without a test are made in any case.
    if (L.reverseSignal)
        if (auto* reverse = applicableOf(s, &DSetupSystemSignals::m_IOReverse))
            f.IOAddress(reverse);                                    // 20
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IOBacklight));    // 21
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IOLibraryIndex)); // 22
    f.IOAddress(fieldOf(p.noProtocol, &DSetupNoProt::m_NoProtCtrl)); // 23
    f.IOAddress(fieldOf(p.noProtocol, &DSetupNoProt::m_NoProtOn));   // 24
    if (L.cursorControl)
        f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IOCursorCtrl)); // 25
    if (L.colors)                                                      // 26 to 28
        setuprec::colorsOf(f, p);
    setuprec::optionsAndAlarmSignalsOf(f, p); // 29 to 33
    // With this switch set and no alarm encoder, a fixed "0" takes the place of the symbol.
    if (L.zeroSymbolAlone && !p.alarmEncoder) // 34
        f.Constant("0");
    else
        setuprec::symbolOf(f, p);
    numberOf(f, fieldOf(p.alarm, &DSetupAlarm::m_ListLength)); // 35
    // The clear signal and its reset flag are handled as a pair, so two Missing calls stand in for
    // them when there is no alarm object. The lambdas refer to the local pointer and must be run
    // before this block ends.
    if (DSetupAlarm* alarm = p.alarm) {                        // 36
        f.Record(
            [&](TransferMessage* m) {
                return TObject::WriteResetIOPair(m, alarm->m_IOListClear, alarm->m_ListClearReset);
            },
            [&](TransferMessage* m) { TObject::ReadResetIOPair(m, alarm->m_IOListClear, alarm->m_ListClearReset); });
    } else {
        f.Missing();
        f.Missing();
    }
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_ScreenSaveTime), true); // 37
    setuprec::printerLineOf(f, p);                                 // 38 to 40
    // The size is coded by the model's printer encoder, the orientation by two free functions.
    if (L.graphics) {                                              // 41, 42
        setuprec::printerCodeOf(f, p.printerEncoder, fieldOf(p.printer, &DSetupPrinter::m_GrSize),
                                &TOSetupPrinter::EncodeGrSize, &TOSetupPrinter::DecodeGrSize);
        setuprec::codeOf(f, fieldOf(p.printer, &DSetupPrinter::m_GrOrientation), &GrOrientationCode,
                         &GrOrientationFromCode);
    }
    // The same four codes have two possible places, here or after the port selection. A layout
    // should set only one of the two switches, or the codes would be listed twice.
    if (L.printerCodes)
        toSetupSNPrinterCodesOf(f, p);                                   // 43
    f.IOAddress(fieldOf(p.printer, &DSetupPrinter::m_IOPrinterDisable)); // 44
    setuprec::daylightSavingOf(f, p.clock);                              // 45 to 54
    f.Text(fieldOf(s, &DSetupSystemSignals::m_Commands), true);          // 55
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IORecipeCtrl));       // 56
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_KeyDelayTime), true);         // 57
    if (L.alarmExtras) {                                                 // 58
        // Number takes the code to write and a setter for the code read; the first argument is
        // worked out in either direction.
        if (DSetupAlarm* alarm = p.alarm)
            f.Number(AlarmBacklightCode(alarm->m_Backlight.GetValue()),
                     [&](int code) { alarm->m_Backlight.SetValue(AlarmBacklightFromCode(code)); });
        else
            f.Missing();
    }
    f.IOAddress(fieldOf(s, &DSetupSystemSignals::m_IOCurrentRecipe)); // 59
    // The port encoders handle their own part of the record; without a terminal a null encoder is
    // passed on.
    setuprec::recordOf(f, t ? CachedCast<TOPortCfg>(t->GetPortCfgRS232Encoder()) : nullptr, p.rs232,
                       &TOPortCfg::WriteRecord, &TOPortCfg::ReadRecord); // 60
    setuprec::recordOf(f, t ? CachedCast<TOPortCfg>(t->GetPortCfgRS422Encoder()) : nullptr, p.rs422,
                       &TOPortCfg::WriteRecord, &TOPortCfg::ReadRecord); // 61
    setuprec::recordOf(f, p.portSelectionEncoder, p.portSelection, &TOPortSel::WriteRecord,
                       &TOPortSel::ReadRecord); // 62
    if (L.printerCodesLate)
        toSetupSNPrinterCodesOf(f, p); // 63
    if (L.alarmExtras)
        numberOf(f, fieldOf(p.alarm, &DSetupAlarm::m_AlarmCursorColor), true); // 64
    DSetupUI::TrendStorageField* storage = fieldOf(p.ui, &DSetupUI::m_TrendStorage);
    // The field and its encoder must both exist. TALVEN30 then lists the item in every case, and
    // K700_400 only if the field says the terminal supports it.
    if (storage && p.uiEncoder &&
        (L.trendStorageAlways || (L.trendStorageIfApplicable && storage->IsSupportedByTerminal()))) // 65
        f.Number(p.uiEncoder->EncodeTrendStorage(*storage),
                 [&](int flag) { p.uiEncoder->DecodeTrendStorage(flag, *storage); });
    // The terminal is tested here because the called function uses it directly.
    if (L.orientation && t && t->SendsDisplayOrientation())
        toSetupSNOrientationOf(f, p); // 66
    if (auto* enable = applicableOf(p.alarm, &DSetupAlarm::m_IOEnableAlarms))
        f.IOAddress(enable); // 67
    if (L.defaultFont)
        if (auto* font = applicableOf(p.alarm, &DSetupAlarm::m_DefaultFont)) // 68
            f.Number(
                AlarmFontCode(font->GetString().c_str()),
                [&](int code) { font->SetText(AlarmFontFromCode(code).c_str()); }, true);
    // This item depends on the model alone, not on a layout switch.
    if (auto* email = applicableOf(p.alarm, &DSetupAlarm::m_SendEmail)) // 69
        setuprec::codeOf(f, email, &SendEmailCode, &SendEmailFromCode, true);
    if (L.cursorMove)
        if (auto* move = applicableOf(s, &DSetupSystemSignals::m_IOCursorMove))
            f.IOAddress(move); // 70
    // Looked up once for two items: the languages here and their extended part further down.
    auto* languages = t ? CachedCast<TOSetupMultiLanguage>(t->GetSetupMultiLanguageEncoder()) : nullptr;
    setuprec::recordOf(f, languages, p.languages, &TOSetupMultiLanguage::Encode, &TOSetupMultiLanguage::Decode); // 71
    if (auto* directory = applicableOf(s, &DSetupSystemSignals::m_IOCurrentRecipeDiretory))
        f.IOAddress(directory); // 72
    // The second controller adds a whole group: its port, its clock dump flag, address and
    // interval, and then the transparent mode fields. With one controller the group is absent.
    if (second) {               // 73
        setuprec::recordOf(f, p.portSelectionEncoder, p.portSelection, &TOPortSel::WritePLC2Port,
                           &TOPortSel::ReadPLC2Port);
        f.YesNo(fieldOf(p.clock, &DSetupClock::m_DumpToDevice2));
        f.IOAddress(fieldOf(p.clock, &DSetupClock::m_IODump2));
        numberOf(f, fieldOf(p.clock, &DSetupClock::m_Interval2));
        auto* transparent = t ? CachedCast<TOSetupTranspCfg>(t->GetSetupTranspCfgEncoder()) : nullptr;
        setuprec::recordOf(f, transparent, p.transparent, &TOSetupTranspCfg::EncodeFields,
                           &TOSetupTranspCfg::DecodeFields);
    }
    if (auto* status = applicableOf(s, &DSetupSystemSignals::m_IOPrinterStatus))
        f.IOAddress(status); // 74
    DSetupUI::DelimiterField* delimiter = fieldOf(p.ui, &DSetupUI::m_Delimiter);
    // TALVEN20 ties the delimiter to the second controller and does not ask the field; the other
    // layouts go by what the terminal supports.
    if (delimiter && p.uiEncoder &&
        (L.delimiterWithSecondController ? second != 0 : delimiter->IsSupportedByTerminal() != 0)) { // 75
        CString text;
        p.uiEncoder->GetDelimiterText(text, *delimiter);
        // The text goes in with the current delimiter and is stored back into the field only when
        // Value answers true.
        if (f.Value(text))
            p.uiEncoder->DecodeDelimiterText(text.c_str(), *delimiter);
    }
    setuprec::recordOf(f, p.portSelectionEncoder, p.portSelection, &TOPortSel::AppendKeylanePort,
                       &TOPortSel::ReadKeylanePort); // 76
    if (L.extendedLanguages) {                       // 77
        // The cast asks whether the text library encoder can answer Unicode questions at all; the
        // extended part needs that and a yes from SupportsUnicode.
        auto* tables = t ? dynamic_cast<UnicodeTableQuery*>(t->GetTextLibraryTableEncoder()) : nullptr;
        if (tables && tables->SupportsUnicode())
            setuprec::recordOf(f, languages, p.languages, &TOSetupMultiLanguage::EncodeExtended,
                               &TOSetupMultiLanguage::DecodeExtended);
    }
    // The signal has one of two places, before or after the driver block, so it is looked up once
    // and the layout decides. With neither switch set it is not listed, even if the model has it.
    auto* dim = applicableOf(s, &DSetupSystemSignals::m_IODimBackLight);
    if (L.dimBacklightBeforeDriver && dim)
        f.IOAddress(dim); // 78
    if (t && t->HasBuiltInDriverSlot())
        f.Record(&toSetupSNWriteDriverBlock, &toSetupSNReadDriverBlock); // 79
    if (L.dimBacklightAfterDriver && dim)
        f.IOAddress(dim); // 78
}

void TOSetup_TALVEN20::Fields(SetupRecordFields& f, DSetup* setup)
{
    // Switches not named here keep the defaults of SNLayout; the same holds for the two layouts
    // below.
    SNLayout layout;
    layout.zeroSymbolAlone = true;
    layout.delimiterWithSecondController = true;
    layout.dimBacklightBeforeDriver = true;
    SNFields(f, setup, layout);
}

void TOSetup_TALVEN30::Fields(SetupRecordFields& f, DSetup* setup)
{
    // The only one of the three layouts to set the reverse signal, the late printer codes and the
    // unconditional trend storage.
    SNLayout layout;
    layout.reverseSignal = true;
    layout.cursorControl = true;
    layout.graphics = true;
    layout.printerCodesLate = true;
    layout.trendStorageAlways = true;
    layout.defaultFont = true;
    layout.cursorMove = true;
    layout.extendedLanguages = true;
    SNFields(f, setup, layout);
}

void TOSetup_K700_400::Fields(SetupRecordFields& f, DSetup* setup)
{
    // The only one of the three to set the colours, the alarm extras and the display orientation.
    // Its printer codes take the early place, and the dimming signal comes after the driver block.
    SNLayout layout;
    layout.cursorControl = true;
    layout.colors = true;
    layout.graphics = true;
    layout.printerCodes = true;
    layout.alarmExtras = true;
    layout.trendStorageIfApplicable = true;
    layout.orientation = true;
    layout.defaultFont = true;
    layout.cursorMove = true;
    layout.extendedLanguages = true;
    layout.dimBacklightAfterDriver = true;
    SNFields(f, setup, layout);
}
