#pragma once
// The terminal-options encoder: which operator-interface options a model
// has (beep, repeat, luminance, blink rate, reverse display, screen saver,
// key delay, colours, trend storage, delimiter), their checks and defaults,
// and the record forms of the trend storage and the delimiter. It writes
// no record of its own: the terminal setup record carries the options.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupObject.h"

#include "platform/base/CString.h"

class DEnumerated;
class DFColor;
class DSetupUI;
class DUnsigned;

// VOX50: luminance, blink rate, repeat and beep.
class TOSetupUI : public WithoutRecord<TOSetupOf<DSetupUI>> {
public:
    using WithoutRecord::WithoutRecord;

    // By keyword through HasOption.
    int IsFieldApplicable(const DDataField* field) override;
    // By keyword through the checks below; the trend storage and the
    // delimiter take every value.
    int CheckField(const DDataField* candidate) override;
    // "Luminance" (where the model has it), "Speed", "ScreenSaveTime", each
    // colour the model has, then the key delay where the model has it; the
    // first error with its field.
    int VerifyObject(DSetupUI& ui, DDataField*& offending) override;
    void SetObjectDefaults(DSetupUI& ui) override;

    virtual int HasOption(const char* keyword);
    // 25, 50, 75 or 100 (kErrEntryNotValid otherwise).
    virtual int CheckLuminance(const DUnsigned& luminance);
    // Up to 255 (kErrValueOutOfRange otherwise).
    virtual int CheckSpeed(const DUnsigned& speed);
    // Not checked (kErrAccepted).
    virtual int CheckScreenSaveTime(const DUnsigned&) { return kErrAccepted; }
    // Not checked (kErrAccepted) before the K700 family.
    virtual int CheckColor(const DFColor&) { return kErrAccepted; }
    // The setup record carries the key delay in five digits: 100000 and
    // more is refused (kErrValueTooLarge).
    virtual int CheckKeyDelayTime(const DUnsigned& delay);
    static constexpr unsigned kMaxRecordKeyDelay = 100000;

    // The record forms: the delimiter character (a tab for any value but
    // Semicolon and Comma), and back (0 and the field unchanged for a text
    // that is none of the three); the trend storage as a flag (1 for
    // StoreAll), and back.
    void GetDelimiterText(CString& text, const DEnumerated& delimiter);
    int DecodeDelimiterText(const char* text, DEnumerated& delimiter);
    int EncodeTrendStorage(const DEnumerated& storage);
    int DecodeTrendStorage(int flag, DEnumerated& storage);
};

// A branch with more options on top of its base's.
template <class Base, const char* const* Added>
class WithOptions : public Base {
public:
    using Base::Base;
    int HasOption(const char* keyword) override { return IsKeywordIn(keyword, Added) || Base::HasOption(keyword); }
};

inline constexpr const char* kKeyDelayOption[] = {"KeyDelayTime", nullptr};
inline constexpr const char* kTrendStorageOption[] = {"TrendStorage", nullptr};
inline constexpr const char* kDelimiterOption[] = {"Delimiter", nullptr};
inline constexpr const char* kReverseOption[] = {"Reverse", nullptr};

// VOX90: no luminance or blink rate; reverse display and a screen saver
// below 100.
class TOSetupUI_90 : public TOSetupUI {
public:
    using TOSetupUI::TOSetupUI;
    int HasOption(const char* keyword) override;
    int CheckLuminance(const DUnsigned&) override { return kErrAccepted; }
    int CheckSpeed(const DUnsigned&) override { return kErrAccepted; }
    int CheckScreenSaveTime(const DUnsigned& time) override;
};

// VOX10 and VOX12: keyboard repeat only; no beep by default.
class TOSetupUI_40 : public TOSetupUI {
public:
    using TOSetupUI::TOSetupUI;
    int HasOption(const char* keyword) override;
    void SetObjectDefaults(DSetupUI& ui) override;
};

// The colour K models: no reverse display; the three colours where the
// display has colours, checked against the display.
class TOSetupUI_K700 : public TOSetupUI_90 {
public:
    using TOSetupUI_90::TOSetupUI_90;
    int HasOption(const char* keyword) override;
    int CheckColor(const DFColor& color) override;
};

// The key delay, and the defaults of the terminal's own screen colours.
class TOSetupUI_K700_110 : public WithOptions<TOSetupUI_K700, kKeyDelayOption> {
public:
    using WithOptions::WithOptions;
    void SetObjectDefaults(DSetupUI& ui) override;
};

// The trend storage; the screen saver off.
class TOSetupUI_K700_500 : public WithOptions<TOSetupUI_K700_110, kTrendStorageOption> {
public:
    using WithOptions::WithOptions;
    void SetObjectDefaults(DSetupUI& ui) override;
};

// The delimiter of exported data.
class TOSetupUI_K700_600 : public WithOptions<TOSetupUI_K700_500, kDelimiterOption> {
public:
    using WithOptions::WithOptions;
};

// The touch models: their own screen colours.
class TOSetupUI_K610_600 : public TOSetupUI_K700_600 {
public:
    using TOSetupUI_K700_600::TOSetupUI_K700_600;
    void SetObjectDefaults(DSetupUI& ui) override;
};

class TOSetupUI_TALVEN41_420 : public TOSetupUI_K610_600 {
public:
    using TOSetupUI_K610_600::TOSetupUI_K610_600;
    void SetObjectDefaults(DSetupUI& ui) override;
};

// The monochrome K300 line: the VOX90 colours, the key delay, the screen
// saver off.
class TOSetupUI_K300 : public TOSetupUI_K700_110 {
public:
    using TOSetupUI_K700_110::TOSetupUI_K700_110;
    void SetObjectDefaults(DSetupUI& ui) override;
};

// The trend storage exactly when the user profile turns on the historical
// trend ("Yes" under "General"/"K300HistoricalTrend").
class TOSetupUI_K300_510 : public TOSetupUI_K300 {
public:
    using TOSetupUI_K300::TOSetupUI_K300;
    int HasOption(const char* keyword) override;
};

class TOSetupUI_K300_600 : public WithOptions<TOSetupUI_K300_510, kDelimiterOption> {
public:
    using WithOptions::WithOptions;
};

// The K600: reverse display.
class TOSetupUI_K600 : public WithOptions<TOSetupUI_K300, kReverseOption> {
public:
    using WithOptions::WithOptions;
};

class TOSetupUI_K600_500 : public WithOptions<TOSetupUI_K600, kTrendStorageOption> {
public:
    using WithOptions::WithOptions;
    void SetObjectDefaults(DSetupUI& ui) override;
};

class TOSetupUI_K600_600 : public WithOptions<TOSetupUI_K600_500, kDelimiterOption> {
public:
    using WithOptions::WithOptions;
};

// The small K models: no beep.
class TOSetupUI_K200 : public TOSetupUI_K300 {
public:
    using TOSetupUI_K300::TOSetupUI_K300;
    int HasOption(const char* keyword) override;
};

// The delimiter where the model has network services.
class TOSetupUI_K200_600 : public TOSetupUI_K200 {
public:
    using TOSetupUI_K200::TOSetupUI_K200;
    int HasOption(const char* keyword) override;
};
