#pragma once
// The alarm list of the terminal setup: its signals (active, unacknowledged,
// list clear, enable), size, symbol, backlight, cursor colour, default font
// and e-mail sending. The model's alarm setup encoder answers which settings
// exist, checks them, gives the defaults and tells whether the list size
// counts alarms or kilobytes.

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupAlarm : public DSetupObject {
    DECLARE_SERIAL(DSetupAlarm)
    DECLARE_FIELD_LEVEL(DSetupAlarm, DSetupObject)
public:
    static constexpr int KIND = kKindSetupAlarm;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    struct IOActiveField : DSetupField<IOActiveField, DFIOActive, KIND, kHooks> {};
    struct IOUnAckField : DSetupField<IOUnAckField, DFIOUnAck, KIND, kHooks> {};
    template <class Self, int Count, int Initial>
    struct EnumField : DSetupField<Self, DEnumerated, KIND, kHooks> {
        int* GetValuePtr() const override { return &m_value; }
        int GetCount() const override { return Count; }
        mutable int m_value = Initial;
    };
    struct SymbolField : EnumField<SymbolField, 4, 1> {
        enum { None = 1, Unacknowledged, Active, Both };
        const char* GetKeyword() const override { return "Symbol"; }
        const EnumArray& GetEnumArray() const override;
    };
    struct BacklightField : EnumField<BacklightField, 3, 1> {
        enum { On = 1, Off, Timer };
        const char* GetKeyword() const override { return "Backlight"; }
        const EnumArray& GetEnumArray() const override;
    };
    struct SendEmailField : EnumField<SendEmailField, 4, 1> {
        enum { Always = 1, Active, Inactive, Acknowledge };
        const char* GetKeyword() const override { return "SendEmail"; }
        const EnumArray& GetEnumArray() const override;
    };
    struct ListLengthField : DSetupField<ListLengthField, DUnsigned, KIND, kHooks> {
        const char* GetKeyword() const override { return "ListLength"; }
    };
    struct IOListClearField : DSetupField<IOListClearField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOListClear"; }
    };
    struct ListClearResetField : DSetupField<ListClearResetField, DBoolean, KIND> {
        const char* GetKeyword() const override { return "ListClearReset"; }
    };
    struct AlarmCursorColorField : DSetupField<AlarmCursorColorField, DFColor, KIND, kHooks> {
        const char* GetKeyword() const override { return "AlarmCursorColor"; }
        DDataField* Clone() const override;
    };
    struct IOEnableAlarmsField : DSetupField<IOEnableAlarmsField, DIOValue, KIND, kHooks> {
        const char* GetKeyword() const override { return "IOEnableAlarms"; }
    };
    // A font size text ("8x8", "8x16" ...).
    struct DefaultFontField : DSetupField<DefaultFontField, DString, KIND> {
        const char* GetKeyword() const override { return "DefaultFont"; }
    };

    DSetupAlarm();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupAlarm; }
    // The standard adaptation; besides, a list counted in kilobytes on the
    // current model that the model being changed to counts in alarms takes
    // a new object's length there (with the remove flag), and the answer
    // is 1 then.
    int RemoveUnsupported(int remove) override;
    // "ALARM SETTINGS" and its lines; the list clearing and the cursor
    // colour are not printed.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The terminal's code of the default font: "5x5" 0, "6x8" 1, "8x16" 3,
    // "16x8" 4, "16x16" 5, "32x32" 6, any other text 2 ("8x8").
    int GetDefaultFontCode() const;
    // The text of a code; a code without an entry gives "8x8".
    void SetDefaultFontCode(int code);
    // The terminal's code of "SendEmail": Active 1, Acknowledge 2, Inactive
    // 3, any other value 0.
    int GetSendEmailCode() const;
    void SetSendEmailCode(int code);
    // The encoder's check of a default font text; 0 without an encoder.
    int CheckDefaultFont(const char* text) const;

    IOActiveField m_IOActive;
    IOUnAckField m_IOUnAck;
    SymbolField m_Symbol;
    ListLengthField m_ListLength;
    IOListClearField m_IOListClear;
    ListClearResetField m_ListClearReset;
    BacklightField m_Backlight;
    AlarmCursorColorField m_AlarmCursorColor;
    IOEnableAlarmsField m_IOEnableAlarms;
    DefaultFontField m_DefaultFont;
    SendEmailField m_SendEmail;
};
