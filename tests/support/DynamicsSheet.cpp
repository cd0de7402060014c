/*
 * Shows an object's general and dynamics pages on a copy of it, which BeforeApply copies back into
 * the document's object. While a DynamicsSheetRunner lives, the installed object sheet runner
 * builds this sheet for one modal run and answers 1 for OK, else 0.
 */
#include "tests/support/DynamicsSheet.h"

#include "docmodel/DFuncContainer.h"
#include "platform/ui/Resources.h"
#include "screenobjects/ObjectSheets.h"

DynamicsTestSheet::DynamicsTestSheet(DBase* object) : CPropertySheetGeneral("Static text", nullptr), m_object(object)
{
    m_copy.reset(object->CreateSameType());
    m_copy->CopyFrom(object);
    AddPage(general = new CPropertyPageGeneral(IDD_GENERAL));
    AddPage(dynamics = new DiaDynamics(21164));
}

DynamicsTestSheet::~DynamicsTestSheet()
{
    // The window goes first, while m_copy, which GetEditedObject hands out, still exists.
    if (IsWindow())
        DestroyWindow();
}

void DynamicsTestSheet::BeforeApply()
{
    m_object->CopyFrom(m_copy.get());
    DFuncContainer* functions = m_copy->GetDynamics();
    // With no functions left in the copy, the object ends up with no container rather than an
    // empty one.
    if (!functions || functions->GetCount() == 0)
        m_object->SetDynamics(nullptr);
}

void AddDynamicsSheetTemplates()
{
    AddResourceText("DIALOG 9600 \"General\" size=480,360\n"
                    "  LTEXT 0 \"Text:\"\n"
                    "  EDITTEXT 9610 \"\"\n"
                    "END\n");
}

namespace {

int runDynamicsSheet(const char*, DBase* object, int)
{
    DynamicsTestSheet sheet(object);
    return sheet.DoModal() == IDOK ? 1 : 0;
}

} // namespace

DynamicsSheetRunner::DynamicsSheetRunner() : previous(SetObjectSheetRunner(runDynamicsSheet))
{
    AddDynamicsSheetTemplates();
}

DynamicsSheetRunner::~DynamicsSheetRunner() { SetObjectSheetRunner(previous); }
