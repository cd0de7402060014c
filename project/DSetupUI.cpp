/*
 * Sets the starting values of the terminal options, supplies the texts of their choice lists,
 * prints them and adapts them when the terminal model changes. The constructor fills in fixed
 * values first and then lets the model's defaults follow. RemoveUnsupported also reaches outside
 * this object: it may rewrite the project's default object colours before the base class does its
 * own adaptation.
 */
#include "project/DSetupUI.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/setupsettings.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <memory>

IMPLEMENT_SERIAL(DSetupUI, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupUI, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupUI, kKindSetupUI);

namespace {

// N is deduced from the table, so the count handed to EnumArray follows when an entry is added;
// the field's GetCount does not and must be changed by hand.
template <size_t N>
EnumArray setupUIMakeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

// In the order the lists show them.
EnumEntry g_trendStorage[] = {
    {DSetupUI::TrendStorageField::StoreAll, "StoreAll", IDS_TREND_ALL_VALUES},
    {DSetupUI::TrendStorageField::StoreChanged, "StoreChanged", IDS_TREND_CHANGED_VALUES},
};

EnumEntry g_delimiters[] = {
    {DSetupUI::DelimiterField::Tab, "Tab", IDS_DELIMITER_TAB},
    {DSetupUI::DelimiterField::Semicolon, "Semicolon", IDS_DELIMITER_SEMICOLON},
    {DSetupUI::DelimiterField::Comma, "Comma", IDS_DELIMITER_COMMA},
};

// Answers 0 without a terminal or display, a count that meets neither the "== 2" nor the "> 2"
// test in RemoveUnsupported.
int colorCountOf(Terminal* terminal)
{
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetColorCount() : 0;
}

} // namespace

const char* DSetupUI::LuminanceField::GetItemText(int index) const
{
    static const char* const items[] = {"0", "25", "50", "75", "100"};
    return index >= 0 && index < 5 ? items[index] : "??";
}

const EnumArray& DSetupUI::TrendStorageField::GetEnumArray() const
{
    // Built once, on the first call, while PrepareEnumArray runs on every call.
    static const EnumArray a = setupUIMakeArray(g_trendStorage);
    return PrepareEnumArray(a);
}

const EnumArray& DSetupUI::DelimiterField::GetEnumArray() const
{
    static const EnumArray a = setupUIMakeArray(g_delimiters);
    return PrepareEnumArray(a);
}

DSetupUI::DSetupUI()
{
    // These values come before ApplyDefaultsOfKind so that a default the model supplies wins over
    // them. In the other order they would overwrite it.
    m_Beep.SetValue(1);
    m_Repeat.SetValue(1);
    m_Luminance.SetValue(75);
    m_Speed.SetValue(20);
    m_ScreenSaveTime.SetValue(10);
    m_BgColor.SetValue(15);
    m_WindowColor.SetValue(3);
    ApplyDefaultsOfKind(KIND);
}

int DSetupUI::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupUI*>(object);
    return PickField(ref, index,
                     {&o->m_Beep, &o->m_Repeat, &o->m_Luminance, &o->m_Speed, &o->m_Reverse, &o->m_ScreenSaveTime,
                      &o->m_BgColor, &o->m_FgColor, &o->m_WindowColor, &o->m_KeyDelayTime, &o->m_TrendStorage,
                      &o->m_Delimiter});
}

int DSetupUI::RemoveUnsupported(int remove)
{
    Terminal* target = GetConversionTerminal();
    DProject* project = GetProject();
    // Going from 16 colours to 2 passes; going from 2 to 2 does not, so default colours already
    // chosen for a two-colour model are left alone.
    if (target && project && colorCountOf(target) == 2 && colorCountOf(GetTerminal()) > 2) {
        // The meter is a throwaway object, created only to read its initial colours and freed at
        // the end of the block. A colour field it lacks leaves the project's matching default
        // unchanged.
        std::unique_ptr<DBase> meter = CreateObjectByTypeId(kKindGrAnaVU);
        if (meter && meter->IsSupportedByTerminal()) {
            if (const DDataField* bg = meter->FindField("BgColor"))
                project->m_DefaultObjectBgColor.CopyFrom(*bg);
            if (const DDataField* fg = meter->FindField("FgColor"))
                project->m_DefaultObjectFgColor.CopyFrom(*fg);
        }
    }
    return DSetupObject::RemoveUnsupported(remove);
}

int DSetupUI::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintBoldFieldById(IDS_TERMINAL_OPTIONS, "") ||
        !formatter->PrintDataFieldById(IDS_SCREEN_LUMINANCE, &m_Luminance) ||
        !formatter->PrintDataFieldById(IDS_CURSOR_BLINK_RATE, &m_Speed) ||
        !formatter->PrintDataFieldById(IDS_SCREEN_SAVE_TIME, &m_ScreenSaveTime))
        return 0;
    // The yes/no and choice lines receive only the bare value, not the field, so whether the model
    // has the option must be asked here. An option it lacks is skipped without failing the print.
    if (m_Beep.IsSupportedByTerminal() && !PrintYesNoLineById(formatter, IDS_KEYBOARD_BEEP, m_Beep.GetValue()))
        return 0;
    if (m_Repeat.IsSupportedByTerminal() && !PrintYesNoLineById(formatter, IDS_KEYBOARD_REPEAT, m_Repeat.GetValue()))
        return 0;
    if (m_Reverse.IsSupportedByTerminal() && !PrintChoiceLineById(formatter, IDS_DISPLAY_COLOR, IDS_DISPLAY_REVERSE,
                                                                  IDS_DISPLAY_NORMAL, m_Reverse.GetValue()))
        return 0;
    return 1;
}
