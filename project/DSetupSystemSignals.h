#pragma once
// The system signals of the terminal setup: the controller registers and
// signals through which controller and terminal exchange the current
// display, the printer, buzzer, backlight, cursor, recipe and library state,
// and the commands text. The model's system-signals encoder answers which
// of them it has and how each address is checked.

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupSystemSignals : public DSetupObject {
    DECLARE_SERIAL(DSetupSystemSignals)
    DECLARE_FIELD_LEVEL(DSetupSystemSignals, DSetupObject)
public:
    static constexpr int KIND = kKindSetupSystemSignals;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    // The current display register takes only the system datatypes, like
    // every DIOValueSystem.
    struct DisplayField : DSetupField<DisplayField, DFIODisplay, KIND, kHooks> {
        int IsDatatypeSupported(uint32_t datatype) const override;
    };
    struct PrinterField : DSetupField<PrinterField, DFIOPrinter, KIND, kHooks> {};
#define PNF_SIGNAL_FIELD(name, base, key)                                                                              \
    struct name : DSetupField<name, base, KIND, kHooks> {                                                              \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_SIGNAL_FIELD(NewDisplayField, DIOValueSystem, "IONewDisplay");
    PNF_SIGNAL_FIELD(BeepField, DIOValueSystem, "IOBeep");
    PNF_SIGNAL_FIELD(VFLumField, DIOValue, "IOVFLum");
    PNF_SIGNAL_FIELD(NoProtCtrlField, DIOValueSystem, "IONoProtCtrl");
    PNF_SIGNAL_FIELD(ReverseField, DIOValue, "IOReverse");
    PNF_SIGNAL_FIELD(BacklightField, DIOValue, "IOBacklight");
    PNF_SIGNAL_FIELD(CursorCtrlField, DIOValueSystem, "IOCursorCtrl");
    PNF_SIGNAL_FIELD(RecipeCtrlField, DIOValueSystem, "IORecipeCtrl");
    PNF_SIGNAL_FIELD(CurrentRecipeField, DIOValueSystem, "IOCurrentRecipe");
    PNF_SIGNAL_FIELD(LibraryIndexField, DIOValueSystem, "IOLibraryIndex");
    PNF_SIGNAL_FIELD(CursorMoveField, DIOValueSystem, "IOCursorMove");
    // The keyword is spelled so in every project file.
    PNF_SIGNAL_FIELD(CurrentRecipeDirectoryField, DIOValue, "IOCurrentRecipeDiretory");
    PNF_SIGNAL_FIELD(PrinterStatusField, DIOValueSystem, "IOPrinterStatus");
    PNF_SIGNAL_FIELD(DimBackLightField, DIOValueSystem, "IODimBackLight");
#undef PNF_SIGNAL_FIELD
    // The commands text: at most as many characters as the display has
    // columns.
    struct CommandField : DSetupTextField<CommandField, DString, KIND, SETUP_SUPPORT | SETUP_VALUE | SETUP_LENGTH> {
        const char* GetKeyword() const override { return "Commands"; }
        // Stores the text; answers the text now held.
        CString Set(const char* text)
        {
            SetText(text);
            return GetString();
        }
    };

    DSetupSystemSignals() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupSystemSignals; }
    // "SYSTEM SIGNALS", the registers the model has, then the commands.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    DisplayField m_IODisplay;
    NewDisplayField m_IONewDisplay;
    PrinterField m_IOPrinter;
    BeepField m_IOBeep;
    VFLumField m_IOVFLum;
    // Not compared: two setups that differ only here are equal.
    NoProtCtrlField m_IONoProtCtrl;
    ReverseField m_IOReverse;
    BacklightField m_IOBacklight;
    CursorCtrlField m_IOCursorCtrl;
    RecipeCtrlField m_IORecipeCtrl;
    CurrentRecipeField m_IOCurrentRecipe;
    LibraryIndexField m_IOLibraryIndex;
    CommandField m_Commands;
    CursorMoveField m_IOCursorMove;
    CurrentRecipeDirectoryField m_IOCurrentRecipeDiretory;
    PrinterStatusField m_IOPrinterStatus;
    DimBackLightField m_IODimBackLight;
};
