#pragma once
// The terminal options of the setup: keyboard beep and repeat, screen
// luminance, cursor blink rate, reverse display, screen saver time, the
// colours of the terminal's own screens, the key delay, which trend values
// are stored and the delimiter of exported data. The model's
// terminal-options encoder answers which options exist, checks them and
// gives the defaults.

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupUI : public DSetupObject {
    DECLARE_SERIAL(DSetupUI)
    DECLARE_FIELD_LEVEL(DSetupUI, DSetupObject)
public:
    static constexpr int KIND = kKindSetupUI;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

#define PNF_UI_FIELD(name, base, key, hooks)                                                                           \
    struct name : DSetupField<name, base, KIND, hooks> {                                                               \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_UI_FIELD(BeepField, DBoolean, "Beep", SETUP_SUPPORT);
    PNF_UI_FIELD(RepeatField, DBoolean, "Repeat", SETUP_SUPPORT);
    PNF_UI_FIELD(SpeedField, DUnsigned, "Speed", kHooks);
    PNF_UI_FIELD(ReverseField, DBoolean, "Reverse", SETUP_SUPPORT);
    PNF_UI_FIELD(ScreenSaveTimeField, DUnsigned, "ScreenSaveTime", kHooks);
    PNF_UI_FIELD(KeyDelayTimeField, DUnsigned, "KeyDelayTime", kHooks);
#undef PNF_UI_FIELD
    // Percent; the option lists offer 0, 25, 50, 75 and 100.
    struct LuminanceField : DSetupField<LuminanceField, DUnsigned, KIND, kHooks> {
        const char* GetKeyword() const override { return "Luminance"; }
        const char* GetItemText(int index) const override;
        int GetItemCount() const override { return 5; }
    };
    struct BgColorField : DSetupField<BgColorField, DFBgColor, KIND, kHooks> {};
    struct FgColorField : DSetupField<FgColorField, DFFgColor, KIND, kHooks> {};
    struct WindowColorField : DSetupField<WindowColorField, DFColor, KIND, kHooks> {
        const char* GetKeyword() const override { return "WindowColor"; }
    };
    template <class Self, int Count, int Initial>
    struct EnumField : DSetupField<Self, DEnumerated, KIND, kHooks> {
        int* GetValuePtr() const override { return &m_value; }
        int GetCount() const override { return Count; }
        mutable int m_value = Initial;
    };
    struct TrendStorageField : EnumField<TrendStorageField, 2, 1> {
        enum { StoreChanged = 1, StoreAll = 2 };
        const char* GetKeyword() const override { return "TrendStorage"; }
        const EnumArray& GetEnumArray() const override;
    };
    struct DelimiterField : EnumField<DelimiterField, 3, 2> {
        enum { Tab = 1, Semicolon, Comma };
        const char* GetKeyword() const override { return "Delimiter"; }
        const EnumArray& GetEnumArray() const override;
    };

    DSetupUI();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupUI; }
    // When the model being changed to shows two colours and the current
    // one more, the project's default object colours become those of a new
    // VU meter (where the model has one); then the standard adaptation.
    int RemoveUnsupported(int remove) override;
    // "TERMINAL OPTIONS", luminance, blink rate, screen save time, beep,
    // repeat and the display colour, each where the model has it.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    BeepField m_Beep;
    RepeatField m_Repeat;
    LuminanceField m_Luminance;
    SpeedField m_Speed;
    ReverseField m_Reverse;
    ScreenSaveTimeField m_ScreenSaveTime;
    KeyDelayTimeField m_KeyDelayTime;
    BgColorField m_BgColor;
    FgColorField m_FgColor;
    WindowColorField m_WindowColor;
    TrendStorageField m_TrendStorage;
    DelimiterField m_Delimiter;
};
