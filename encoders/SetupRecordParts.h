#pragma once
// What the setup record layouts share: the settings objects of a setup and
// the encoders of the current model they ask for value codes, and the
// fields every layout writes the same way. Only the setup record encoders
// include this header.

#include "encoders/TOPortCfg.h"
#include "encoders/TOPortSel.h"
#include "encoders/TOSetup.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupPrinter.h"
#include "encoders/TOSetupUI.h"
#include "project/DCommPort.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "project/DSetupDisk.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupIndex.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupNoProt.h"
#include "project/DSetupOnline.h"
#include "project/DSetupPrinter.h"
#include "project/DSetupSystemSignals.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

namespace setuprec {

// The settings objects of the record and the encoders it asks for codes;
// null where the program or the model has none.
struct RecordParts {
    explicit RecordParts(DSetup* setup)
        : signals(setup->GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS)),
          index(setup->GetMemberAs<DSetupIndex>(DSetup::INDEX_REGISTERS)),
          country(setup->GetMemberAs<DSetupCountry>(DSetup::COUNTRY)),
          clock(setup->GetMemberAs<DSetupClock>(DSetup::CLOCK)),
          online(setup->GetMemberAs<DSetupOnline>(DSetup::ONLINE)),
          alarm(setup->GetMemberAs<DSetupAlarm>(DSetup::ALARM)),
          ui(setup->GetMemberAs<DSetupUI>(DSetup::TERMINAL_OPTIONS)),
          controllerPort(setup->GetMemberAs<DPLCPort>(DSetup::CONTROLLER_PORT)),
          printerPort(setup->GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT)),
          networkPort(setup->GetMemberAs<DNetPort>(DSetup::NETWORK_PORT)),
          printer(setup->GetMemberAs<DSetupPrinter>(DSetup::PRINTER)),
          disk(setup->GetMemberAs<DSetupDisk>(DSetup::DISK)),
          cards(setup->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS)),
          portSelection(setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION)),
          rs232(setup->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG)),
          rs422(setup->GetMemberAs<DPortConfig>(DSetup::RS422_CONFIG)),
          noProtocol(setup->GetMemberAs<DSetupNoProt>(DSetup::NO_PROTOCOL)),
          languages(setup->GetMemberAs<DSetupMultiLanguage>(DSetup::MULTI_LANGUAGE)),
          transparent(setup->GetMember(DSetup::TRANSPARENT_CONFIG))
    {
        terminal = GetTerminal();
        if (!terminal)
            return;
        countryEncoder = dynamic_cast<TOSetupCountry*>(terminal->GetSetupCountryEncoder());
        alarmEncoder = dynamic_cast<TOSetupAlarm*>(terminal->GetSetupAlarmEncoder());
        printerEncoder = dynamic_cast<TOSetupPrinter*>(terminal->GetSetupPrinterEncoder());
        controllerPortEncoder = dynamic_cast<TOPortObject*>(terminal->GetPLCPortEncoder());
        uiEncoder = dynamic_cast<TOSetupUI*>(terminal->GetSetupUIEncoder());
        portSelectionEncoder = dynamic_cast<TOPortSel*>(terminal->GetPortSelEncoder());
        secondController = terminal->Is600Generation() ? 1 : 0;
    }

    DSetupSystemSignals* signals;
    DSetupIndex* index;
    DSetupCountry* country;
    DSetupClock* clock;
    DSetupOnline* online;
    DSetupAlarm* alarm;
    DSetupUI* ui;
    DPLCPort* controllerPort;
    DPTNPort* printerPort;
    DNetPort* networkPort;
    DSetupPrinter* printer;
    DSetupDisk* disk;
    DSetupExpansionPorts* cards;
    DPortSel* portSelection;
    DPortConfig* rs232;
    DPortConfig* rs422;
    DSetupNoProt* noProtocol;
    DSetupMultiLanguage* languages;
    DBase* transparent;
    Terminal* terminal = nullptr;
    TOSetupCountry* countryEncoder = nullptr;
    TOSetupAlarm* alarmEncoder = nullptr;
    TOSetupPrinter* printerEncoder = nullptr;
    TOPortObject* controllerPortEncoder = nullptr;
    TOSetupUI* uiEncoder = nullptr;
    TOPortSel* portSelectionEncoder = nullptr;
    int secondController = 0;
};

// A number field (unsigned or integer) of a settings object.
template <class Field>
void numberOf(SetupRecordFields& f, Field* field, bool isUnsigned = false)
{
    if (!field)
        return f.Missing();
    f.Name(field);
    f.Number(
        int(field->GetValue()), [field](int value) { field->SetValue(value); }, isUnsigned);
}

template <class Object, class Owner, class Field>
Field* fieldOf(Object* object, Field Owner::*member)
{
    return object ? &(static_cast<Owner*>(object)->*member) : nullptr;
}

// A field the model uses (its own support query); null otherwise.
template <class Object, class Owner, class Field>
Field* applicableOf(Object* owner, Field Owner::*member)
{
    Field* field = fieldOf(owner, member);
    return field && field->IsSupportedByTerminal() ? field : nullptr;
}

inline void languageOf(SetupRecordFields& f, const RecordParts& p)
{
    if (!p.country || !p.countryEncoder)
        return f.Missing();
    f.Number(p.countryEncoder->EncodeLanguage(p.country->m_Language.GetValue()),
             [&](int code) { p.countryEncoder->DecodeLanguage(code, p.country->m_Language); });
}

inline void characterSetOf(SetupRecordFields& f, const RecordParts& p)
{
    if (!p.country || !p.countryEncoder)
        return f.Missing();
    f.Number(p.countryEncoder->EncodeCharacterSet(p.country->m_CharacterSet.GetValue()),
             [&](int code) { p.countryEncoder->DecodeCharacterSet(code, p.country->m_CharacterSet); });
}

// The clock source; "2" only with secondController.
inline void clockSourceOf(SetupRecordFields& f, const RecordParts& p, int secondController)
{
    if (!p.clock)
        return f.Missing();
    DSetupClock::UseTermClockField& use = p.clock->m_UseTermClock;
    CString text = ClockSourceText(use.GetValue(), secondController);
    if (f.Value(text))
        use.SetValue(ClockSourceFromText(text.c_str(), secondController));
}

inline void clockSourceOf(SetupRecordFields& f, const RecordParts& p) { clockSourceOf(f, p, p.secondController); }

// The clock's dump to a device (the flag, its address and interval), the
// date and time formats, then the display, new-display and beep signals.
inline void clockDumpAndDisplaySignalsOf(SetupRecordFields& f, const RecordParts& p)
{
    f.YesNo(fieldOf(p.clock, &DSetupClock::m_DumpToDevice));
    f.IOAddress(fieldOf(p.clock, &DSetupClock::m_IODump));
    numberOf(f, fieldOf(p.clock, &DSetupClock::m_Interval));
    f.Text(fieldOf(p.clock, &DSetupClock::m_DateFormat));
    f.Text(fieldOf(p.clock, &DSetupClock::m_TimeFormat));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IODisplay));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IONewDisplay));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOBeep));
}

inline void symbolOf(SetupRecordFields& f, const RecordParts& p)
{
    if (!p.alarm || !p.alarmEncoder)
        return f.Missing();
    f.Number(p.alarmEncoder->EncodeSymbol(p.alarm->m_Symbol.GetValue()),
             [&](int code) { p.alarmEncoder->DecodeSymbol(code, p.alarm->m_Symbol); });
}

// A number that travels as a code: encode gives the code of the value,
// decode stores the value of a received code.
template <class Field>
void codeOf(SetupRecordFields& f, Field* field, int (*encode)(int), int (*decode)(int), bool isUnsigned = false)
{
    if (!field)
        return f.Missing();
    f.Name(field);
    f.Number(
        encode(int(field->GetValue())), [&](int code) { field->SetValue(decode(code)); }, isUnsigned);
}

// A printer setting coded by the model's printer encoder.
inline void printerCodeOf(SetupRecordFields& f, TOSetupPrinter* encoder, DEnumerated* field,
                          int (TOSetupPrinter::*encode)(int), void (TOSetupPrinter::*decode)(int, DEnumerated&))
{
    if (!encoder || !field)
        return f.Missing();
    f.Name(field);
    f.Number((encoder->*encode)(field->GetValue()), [&](int code) { (encoder->*decode)(code, *field); });
}

// The background, foreground and window colours.
inline void colorsOf(SetupRecordFields& f, const RecordParts& p)
{
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_BgColor), true);
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_FgColor), true);
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_WindowColor), true);
}

// The online time channels, the beep and the key repeat, then the alarm
// list's active and unacknowledged signals.
inline void optionsAndAlarmSignalsOf(SetupRecordFields& f, const RecordParts& p)
{
    f.YesNo(fieldOf(p.online, &DSetupOnline::m_OnlineTimeCh));
    f.YesNo(fieldOf(p.ui, &DSetupUI::m_Beep));
    f.YesNo(fieldOf(p.ui, &DSetupUI::m_Repeat));
    f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOActive));
    f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOUnAck));
}

// The printer's line-ending code, page length and handshake code.
inline void printerLineOf(SetupRecordFields& f, const RecordParts& p)
{
    printerCodeOf(f, p.printerEncoder, fieldOf(p.printer, &DSetupPrinter::m_NewLine), &TOSetupPrinter::EncodeNewLine,
                  &TOSetupPrinter::DecodeNewLine);
    numberOf(f, fieldOf(p.printer, &DSetupPrinter::m_PageLength));
    printerCodeOf(f, p.printerEncoder, fieldOf(p.printer, &DSetupPrinter::m_Handshake),
                  &TOSetupPrinter::EncodeHandshake, &TOSetupPrinter::DecodeHandshake);
}

// The daylight-saving rule: the start's week day, order, month, adjustment
// and hour, then the same five of the end.
inline void daylightSavingOf(SetupRecordFields& f, DSetupClock* clock)
{
    numberOf(f, fieldOf(clock, &DSetupClock::m_StartWDay));
    numberOf(f, fieldOf(clock, &DSetupClock::m_StartOrderWDay));
    numberOf(f, fieldOf(clock, &DSetupClock::m_StartMonth));
    f.Real(fieldOf(clock, &DSetupClock::m_StartAdjust));
    numberOf(f, fieldOf(clock, &DSetupClock::m_StartHour), true);
    numberOf(f, fieldOf(clock, &DSetupClock::m_EndWDay));
    numberOf(f, fieldOf(clock, &DSetupClock::m_EndOrderWDay));
    numberOf(f, fieldOf(clock, &DSetupClock::m_EndMonth));
    f.Real(fieldOf(clock, &DSetupClock::m_EndAdjust));
    numberOf(f, fieldOf(clock, &DSetupClock::m_EndHour), true);
}

// Fields another setup object's encoder appends: write and read take the
// encoder and the object, and nothing travels without both.
template <class Encoder>
void recordOf(SetupRecordFields& f, Encoder* encoder, DBase* object, int (Encoder::*write)(TransferMessage*, DBase*),
              int (Encoder::*read)(TransferMessage*, DBase*))
{
    if (!encoder || !object)
        return;
    f.Record([&](TransferMessage* m) { return (encoder->*write)(m, object); },
             [&](TransferMessage* m) { (encoder->*read)(m, object); });
}

} // namespace setuprec
