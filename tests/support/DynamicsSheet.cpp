#include "tests/support/DynamicsSheet.h"

#include "docmodel/DFuncContainer.h"
#include "platform/ui/Resources.h"
#include "screenobjects/ObjectSheets.h"

DynamicsTestPage::DynamicsTestPage(DBase* edited) : CPropertyPageGeneral(IDD), m_edited(edited) {}

DynamicsTestPage::~DynamicsTestPage() { delete m_saved; }

void DynamicsTestPage::installWorkingCopy()
{
    // The saved container waits outside the object (which may go first).
    if (m_saved)
        m_saved->SetParent(nullptr);
    auto* working = new DFuncContainer;
    if (m_saved)
        working->CopyFrom(m_saved);
    m_edited->SetDynamics(working);
}

void DynamicsTestPage::InitControls()
{
    tabs.SubclassDlgItem(1485, this);
    m_saved = m_edited->DetachDynamics();
    installWorkingCopy();
    if (m_edited->CanHaveSizeFunc()) {
        size = std::make_unique<CSizeFuncPage>(21057, m_edited);
        size->Create(CSizeFuncPage::IDD, &tabs);
        sizeTab = tabs.AddTab(size.get(), 21057);
    }
    if (m_edited->CanHaveMoveFunc()) {
        move = std::make_unique<CMoveFuncPage>(21056, m_edited);
        move->Create(CMoveFuncPage::IDD, &tabs);
        moveTab = tabs.AddTab(move.get(), 21056);
    }
    tabs.SelectTab(0);
}

int DynamicsTestPage::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    struct Step {
        CSignalPairFuncPage* page;
        int tab;
    } steps[] = {{size.get(), sizeTab}, {move.get(), moveTab}};
    for (const Step& s : steps)
        if (s.page && !s.page->CheckFunction(result)) {
            result.SetTabControl(&tabs);
            result.SetTabIndex(s.tab);
            return 0;
        }
    return 1;
}

void DynamicsTestPage::FocusResultControl(PageValidationResult& result)
{
    if (result.GetTabControl() && result.GetTabIndex() >= 0) {
        tabs.SelectTab(result.GetTabIndex());
        tabs.SetFocus();
    }
}

void DynamicsTestPage::CommitPages()
{
    if (!tabs.IsWindow())
        return;
    if (size)
        size->OnOK();
    if (move)
        move->OnOK();
    delete m_saved;
    m_saved = nullptr;
}

void DynamicsTestPage::ReloadPages()
{
    if (!tabs.IsWindow())
        return;
    m_saved = m_edited->DetachDynamics();
    installWorkingCopy();
    if (size)
        size->LoadFunction();
    if (move)
        move->LoadFunction();
}

void DynamicsTestPage::OnCancel()
{
    if (tabs.IsWindow()) {
        m_edited->SetDynamics(m_saved);
        m_saved = nullptr;
    }
    CPropertyPageGeneral::OnCancel();
}

void DynamicsTestPage::OnDestroy()
{
    CPropertyPageGeneral::OnDestroy();
    size.reset();
    move.reset();
    tabs.DeleteAllTabs();
}

DynamicsTestSheet::DynamicsTestSheet(DBase* object) : CPropertySheetGeneral("Static text", nullptr), m_object(object)
{
    m_copy.reset(object->CreateSameType());
    m_copy->CopyFrom(object);
    AddPage(general = new CPropertyPageGeneral(IDD_GENERAL));
    AddPage(dynamics = new DynamicsTestPage(m_copy.get()));
}

DynamicsTestSheet::~DynamicsTestSheet()
{
    if (IsWindow())
        DestroyWindow();
}

void DynamicsTestSheet::BeforeApply()
{
    dynamics->CommitPages();
    m_object->CopyFrom(m_copy.get());
    DFuncContainer* functions = m_copy->GetDynamics();
    if (!functions || functions->GetCount() == 0)
        m_object->SetDynamics(nullptr);
    m_applied = true;
}

void DynamicsTestSheet::OnApplyNow()
{
    m_applied = false;
    CPropertySheetGeneral::OnApplyNow();
    if (m_applied)
        dynamics->ReloadPages();
}

void AddDynamicsSheetTemplates()
{
    AddResourceText("DIALOG 9600 \"General\" size=480,360\n"
                    "  LTEXT 0 \"Text:\"\n"
                    "  EDITTEXT 9610 \"\"\n"
                    "END\n"
                    "DIALOG 9601 \"Dynamics\" size=480,360\n"
                    "  TABCONTROL 1485 \"\" pos=0,0,480,360\n"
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
