#pragma once
// The setup records of the K-series and TALVEN models.
//
// From the K700 on the record has a field order of its own, is sent once,
// and follows two rules: the first field that does not fit ends the record
// (which then is not sent at all: the terminal would take a record cut
// short as the whole setup), and on reading a field that arrives empty
// keeps its setting. Each later "SU" variant appends its own fields to its
// base's record. The "SN" variants (message 12) have one layout of their
// own, with the port configurations, the port selection, the languages
// and the transparent mode appended by their encoders inside it.
//
// The size of the setup in the terminal is an estimate: a fixed part from
// the model's capabilities, plus so many bytes for every setting that
// differs from a new setup's.

#include "encoders/TOSetup.h"

class TOSetup_K700 : public TOSetup_90_110 {
public:
    using TOSetup_90_110::TOSetup_90_110;

    int SendsOnce() override { return 1; }
    int KeepsEmptyFields() override { return 1; }
    // The memory the terminal needs for the whole setup; the setup may be
    // null (the fixed part only).
    int GetSize(const DBase* setup) override;

    // The card type of a slot in the record, and back: the types this
    // variant knows (PROFIBUS-DP 1, the serial card 2 ...); 0 for any
    // other type, "Not used" for any other code.
    virtual int CardTypeCode(int type);
    virtual int CardTypeFromCode(int code);
    // The card's sub-type: always 0, read back as PROFIBUS-DP.
    int CardSubCode(int) { return 0; }
    int CardSubTypeFromCode(int);
    // The alarm backlight: 2 gives 1, 3 gives 2, else 0; and back (1 for
    // an unknown code).
    int AlarmBacklightCode(int backlight);
    int AlarmBacklightFromCode(int code);

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
    // The index registers the record carries.
    virtual int RecordIndexRegisters() { return 8; }
    // The clock source may be "2" where the model has a second controller.
    virtual int HasThreeWayClockSource();
    // Position 58: the printer's graphics size where the model has it.
    virtual void GraphicsSizeField(SetupRecordFields& fields, DSetup* setup);
    // The "SN" layout, the parts the three variants differ in.
    struct SNLayout {
        bool reverseSignal = false;    // IOReverse where applicable
        bool cursorControl = false;    // IOCursorCtrl
        bool colors = false;           // background, foreground, window
        bool zeroSymbolAlone = false;  // symbol 0 without an alarm encoder
        bool graphics = false;         // graphics size and orientation
        bool printerCodes = false;     // printer codes after the graphics
        bool printerCodesLate = false; // ... after the port selection
        bool alarmExtras = false;      // backlight code, cursor colour
        bool trendStorageAlways = false;
        bool trendStorageIfApplicable = false;
        bool orientation = false;
        bool defaultFont = false;
        bool cursorMove = false;
        bool delimiterWithSecondController = false;
        bool extendedLanguages = false;
        bool dimBacklightBeforeDriver = false;
        bool dimBacklightAfterDriver = false;
    };
    void SNFields(SetupRecordFields& fields, DSetup* setup, const SNLayout& layout);
};

// A type of expansion card and its code in the record; a list of them
// ends with code 0.
struct CardCode {
    int type;
    int code;
};
// The entry of a list for a type (byType) or for a code; null for none.
const CardCode* FindCardCode(const CardCode* list, bool byType, int value);
// The codes each model line adds to its base's.
extern const CardCode kCardCodesK700_110[];
extern const CardCode kCardCodesK700_120[];
extern const CardCode kCardCodesK700_200[];
extern const CardCode kCardCodesK900[];

// A model line that knows more card types than its base.
template <class Base, const CardCode* Added>
class WithCardCodes : public Base {
public:
    using Base::Base;
    int CardTypeCode(int type) override
    {
        const CardCode* found = FindCardCode(Added, true, type);
        return found ? found->code : Base::CardTypeCode(type);
    }
    int CardTypeFromCode(int code) override
    {
        const CardCode* found = FindCardCode(Added, false, code);
        return found ? found->type : Base::CardTypeFromCode(code);
    }
};

// The first expansion card settings, the recipe control register and the
// key delay.
class TOSetup_K700_110 : public WithCardCodes<TOSetup_K700, kCardCodesK700_110> {
public:
    using WithCardCodes::WithCardCodes;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The 128-key card's settings, appended by its own encoder.
class TOSetup_K700_120 : public WithCardCodes<TOSetup_K700_110, kCardCodesK700_120> {
public:
    using WithCardCodes::WithCardCodes;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The controller's own node number.
class TOSetup_K300 : public TOSetup_K700_120 {
public:
    using TOSetup_K700_120::TOSetup_K700_120;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The current recipe register.
class TOSetup_K200 : public TOSetup_K300 {
public:
    using TOSetup_K300::TOSetup_K300;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The alarm backlight, the current recipe register and the memory card.
class TOSetup_K700_200 : public WithCardCodes<TOSetup_K300, kCardCodesK700_200> {
public:
    using WithCardCodes::WithCardCodes;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The K700_200 record with the addresses as stored, the two-way clock
// source, the model's index registers, no graphics size, and five printer
// codes at the end.
class TOSetup_K900 : public WithCardCodes<TOSetup_K700_200, kCardCodesK900> {
public:
    using WithCardCodes::WithCardCodes;
    int SendsStoredAddressTexts() override { return 1; }

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
    int RecordIndexRegisters() override;
    int HasThreeWayClockSource() override { return 0; }
    void GraphicsSizeField(SetupRecordFields& fields, DSetup* setup) override;
};

// The short record of the K50: country, three signals, both connectors,
// the port selection and the commands text; read back in the same layout.
class TOSetup_K50_100 : public TOSetup_K200 {
public:
    using TOSetup_K200::TOSetup_K200;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The "SN" record of the K100, K150 and K200 from their _400 firmware on.
class TOSetup_TALVEN20 : public TOSetup_K200 {
public:
    using TOSetup_K200::TOSetup_K200;

protected:
    int GetMessageType() override { return 12; }
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The "SN" record of the K300 and K600 from their _400 firmware on.
class TOSetup_TALVEN30 : public TOSetup_K300 {
public:
    using TOSetup_K300::TOSetup_K300;

protected:
    int GetMessageType() override { return 12; }
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The "SN" record of the K700, K710, K900, K910, K610, K615 and K410 from
// their _400 firmware on.
class TOSetup_K700_400 : public TOSetup_K700_200 {
public:
    using TOSetup_K700_200::TOSetup_K700_200;

protected:
    int GetMessageType() override { return 12; }
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The alarm's default font and e-mail choice in the "SN" record: font
// "5x5" 0, "6x8" 1, "8x16" 3, "16x8" 4, "16x16" 5, "32x32" 6, any other 2
// (back: "8x8"); e-mail 2 gives 1, 3 gives 3, 4 gives 2, else 0 (back: 0
// gives 1, 1 gives 2, 2 gives 4, 3 gives 3, else 1).
int AlarmFontCode(const char* font);
CString AlarmFontFromCode(int code);
int SendEmailCode(int sendEmail);
int SendEmailFromCode(int code);
