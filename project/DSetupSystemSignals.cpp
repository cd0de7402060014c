/*
 * Lists the fields of the system signals setup object, narrows the datatypes of its display
 * register and prints its section. EnumFields hands out one member per index, and that order is
 * separate from the order on paper, which PrintContents keeps in a table of its own. Printing runs
 * through the separator, the heading, the registers and the commands, and gives up with 0 at the
 * first step that fails.
 */
#include "project/DSetupSystemSignals.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/setupsettings.h"

IMPLEMENT_SERIAL(DSetupSystemSignals, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupSystemSignals, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupSystemSignals, kKindSetupSystemSignals);

// The register's own address and slot decide with the driver and the
// terminal; then only the system datatypes pass, as for DIOValueSystem.
int DSetupSystemSignals::DisplayField::IsDatatypeSupported(uint32_t datatype) const
{
    // Both tests must pass: Signed16 is still refused when the base check turns it down, and a
    // datatype the base accepts is refused unless it is Signed16 or Bcd16.
    if (!DFIODisplay::IsDatatypeSupported(datatype))
        return 0;
    return datatype == IODatatype::Signed16 || datatype == IODatatype::Bcd16 ? 1 : 0;
}

int DSetupSystemSignals::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupSystemSignals*>(object);
    const int found =
        PickField(ref, index,
                  {&o->m_IODisplay, &o->m_IONewDisplay, &o->m_IOPrinter, &o->m_IOBeep, &o->m_IOVFLum,
                   &o->m_IONoProtCtrl, &o->m_IOReverse, &o->m_IOBacklight, &o->m_IOCursorCtrl, &o->m_IORecipeCtrl,
                   &o->m_IOCurrentRecipe, &o->m_IOLibraryIndex, &o->m_Commands, &o->m_IOCursorMove,
                   &o->m_IOCurrentRecipeDiretory, &o->m_IOPrinterStatus, &o->m_IODimBackLight});
    // Only a found index has filled ref, so the flag is touched only then. A field added to the
    // list takes part in comparison unless it is exempted here too.
    if (found && ref.field == &o->m_IONoProtCtrl)
        ref.inCompare = 0;
    return found;
}

int DSetupSystemSignals::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_SYSTEM_SIGNALS))
        return 0;
    // The references bind to the members themselves, so nothing is copied. m_IONoProtCtrl and
    // m_IOCurrentRecipeDiretory have no line here and stay off the paper.
    const struct {
        unsigned label;
        const DIOValue& field;
    } lines[] = {
        {IDS_CURRENT_DISPLAY_REG, m_IODisplay},      {IDS_NEW_DISPLAY_REG, m_IONewDisplay},
        {IDS_PRINTER_BUSY_SIGNAL, m_IOPrinter},      {IDS_BUZZER_REG, m_IOBeep},
        {IDS_VF_LUMINANCE_REG, m_IOVFLum},           {IDS_BACKLIGHT_SIGNAL, m_IOBacklight},
        {IDS_REVERSE_SCREEN_SIGNAL, m_IOReverse},    {IDS_CURSOR_CONTROL_REG, m_IOCursorCtrl},
        {IDS_CURSOR_MOVE_REG, m_IOCursorMove},       {IDS_PRINTER_STATUS_REG, m_IOPrinterStatus},
        {IDS_DIM_BACKLIGHT_REG, m_IODimBackLight},   {IDS_RECIPE_CONTROL_REG, m_IORecipeCtrl},
        {IDS_CURRENT_RECIPE_REG, m_IOCurrentRecipe}, {IDS_LIBRARY_INDEX_REG, m_IOLibraryIndex},
    };
    for (const auto& line : lines)
        if (!PrintIOFieldById(formatter, line.label, line.field, ""))
            return 0;
    // The commands are a text, not a register, so they are printed apart from the table. A model
    // without them skips the line and the result is still 1.
    if (m_Commands.IsSupportedByTerminal() && !formatter->PrintDataFieldById(IDS_COMMANDS, &m_Commands))
        return 0;
    return 1;
}
