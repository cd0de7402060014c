#pragma once
// The terminal-options encoder: which operator-interface options a model
// has (beep, repeat, luminance, blink rate, reverse display, screen saver,
// key delay, colours, trend storage, delimiter), their checks and defaults,
// and the record forms of the trend storage and the delimiter. It writes
// no record of its own: the terminal setup record carries the options.

#include "encoders/TOSetupObject.h"

#include "platform/base/CString.h"

class DEnumerated;
class DFColor;
class DUnsigned;

// VOX50: luminance, blink rate, repeat and beep.
class TOSetupUI : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // By keyword through HasOption.
    int IsFieldApplicable(const DDataField* field) override;
    // By keyword through the checks below; the key delay, the trend
    // storage and the delimiter take every value.
    int CheckField(const DDataField* candidate) override;
    // "Luminance" (where the model has it), "Speed", "ScreenSaveTime", then
    // each colour the model has; the first error with its field.
    int Verify(DBase* object, DDataField*& offending) override;
    void SetDefaults(DBase* object) override;

    virtual int HasOption(const char* keyword);
    // 25, 50, 75 or 100 (1005 otherwise).
    virtual int CheckLuminance(const DUnsigned& luminance);
    // Up to 255 (1002 otherwise).
    virtual int CheckSpeed(const DUnsigned& speed);
    // Not checked (1001).
    virtual int CheckScreenSaveTime(const DUnsigned&) { return 1001; }
    // Not checked (1001) before the K700 family.
    virtual int CheckColor(const DFColor&) { return 1001; }

    // The record forms: the delimiter character (a tab for any value but
    // Semicolon and Comma), and back (0 and the field unchanged for a text
    // that is none of the three); the trend storage as a flag (1 for
    // StoreAll), and back.
    void GetDelimiterText(CString& text, const DEnumerated& delimiter);
    int DecodeDelimiterText(const char* text, DEnumerated& delimiter);
    int EncodeTrendStorage(const DEnumerated& storage);
    int DecodeTrendStorage(int flag, DEnumerated& storage);
};

// VOX90: no luminance or blink rate; reverse display and a screen saver
// below 100.
class TOSetupUI_90 : public TOSetupUI {
public:
    using TOSetupUI::TOSetupUI;
    int HasOption(const char* keyword) override;
    int CheckLuminance(const DUnsigned&) override { return 1001; }
    int CheckSpeed(const DUnsigned&) override { return 1001; }
    int CheckScreenSaveTime(const DUnsigned& time) override;
};

// VOX10 and VOX12: keyboard repeat only; no beep by default.
class TOSetupUI_40 : public TOSetupUI {
public:
    using TOSetupUI::TOSetupUI;
    int HasOption(const char* keyword) override;
    void SetDefaults(DBase* object) override;
};
