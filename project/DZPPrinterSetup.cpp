/*
 * Supplies the choice tables, the field order and the default values of the page setup. An enum
 * field finds its choices through GetTable, and field walks call EnumFields with rising indexes.
 */
#include "project/DZPPrinterSetup.h"

#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DZPPrinterSetup, DBase, 0)
IMPLEMENT_FIELD_LEVEL(DZPPrinterSetup, DBase)
REGISTER_OBJECT_FACTORY(DZPPrinterSetup, kKindZPPrinterSetup);

namespace {

EnumEntry g_zpPrinterSetupSizes[] = {
    {DZPPrinterSetup::SizeSmall, "Small", 11450},
    {DZPPrinterSetup::SizeLarge, "Large", 11451},
};
const EnumArray g_sizeArray(g_zpPrinterSetupSizes, 2);

EnumEntry g_locations[] = {
    {DZPPrinterSetup::LocationTop, "Top", 11452},
    {DZPPrinterSetup::LocationBottom, "Bottom", 11453},
    {DZPPrinterSetup::LocationNone, "None", 11454},
};
const EnumArray g_locationArray(g_locations, 3);

} // namespace

const EnumArray& DZPPrinterSetup::HeaderSizeField::GetTable() const { return g_sizeArray; }

const EnumArray& DZPPrinterSetup::HeaderLocationField::GetTable() const { return g_locationArray; }

int DZPPrinterSetup::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* s = static_cast<DZPPrinterSetup*>(object);
    // The two prompt switches share one keyword, so their order here is what tells them apart.
    return PickField(ref, index, {&s->m_HeaderSize, &s->m_HeaderLocation, &s->m_BoldPrompt, &s->m_BoldPromptGraphics});
}

void DZPPrinterSetup::Reset()
{
    DBase::Reset();
    // The same values the field constructors start from. Change both together, or a reset object
    // differs from a new one.
    m_HeaderSize.SetValue(SizeLarge);
    m_HeaderLocation.SetValue(LocationBottom);
    m_BoldPrompt.SetValue(1);
    m_BoldPromptGraphics.SetValue(1);
}
