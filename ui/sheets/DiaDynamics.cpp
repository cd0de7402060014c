/*
 * Lets the tabs edit an object's function container in place while keeping a way back.
 * InitControls takes the container out of the object, puts a copy in and then builds the tabs;
 * OnOK deletes the old container, and OnCancel puts it back. m_started tells whether that exchange
 * took place, so a page without an edited object leaves the functions alone. Apply is a commit
 * followed by a new exchange, after which the tabs must reload.
 */
#include "ui/sheets/DiaDynamics.h"

#include "docmodel/DBase.h"
#include "docmodel/DFuncContainer.h"
#include "platform/ui/DataExchange.h"
#include "ui/sheets/CEventPage.h"
#include "ui/sheets/CMoveFuncPage.h"
#include "ui/sheets/CPropPage.h"
#include "ui/sheets/CSizeFuncPage.h"

#include "strings/sheets.h"

IMPLEMENT_DYNAMIC(DiaDynamics, CPropertyPageGeneral)

DiaDynamics::DiaDynamics(UINT captionId) : CPropertyPageGeneral(IDD, captionId) {}

// A container is still held here only if neither OK nor Cancel followed the last exchange.
DiaDynamics::~DiaDynamics() { delete m_saved; }

void DiaDynamics::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_TABS, m_tabs);
}

void DiaDynamics::installWorkingCopy()
{
    // An object that had no container gets a new one all the same, so the tabs have something to
    // edit.
    auto* working = new DFuncContainer;
    if (m_saved)
        working->CopyFrom(m_saved);
    m_edited->SetDynamics(working);
}

template <class Page>
void DiaDynamics::addPage(std::unique_ptr<Page>& page, UINT templateId, UINT textId)
{
    page = std::make_unique<Page>(textId, m_edited);
    page->Create(templateId, &m_tabs);
    m_tabs.AddTab(page.get(), textId);
}

void DiaDynamics::InitControls()
{
    InitBindings(this);
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    m_edited = sheet ? sheet->GetEditedObject() : nullptr;
    if (!m_edited)
        return;
    // The old container must be detached before the copy goes in, as it is what Cancel gives back.
    m_saved = m_edited->DetachDynamics();
    installWorkingCopy();
    m_started = true;
    // The order of these calls is the order of the tabs, and indexes shift when a kind is missing:
    // with only size and event, event is tab 1. GetTabOf therefore searches for the page instead
    // of assuming a fixed index.
    if (m_edited->CanHaveDigitalProperty() || m_edited->CanHaveAnalogProperty())
        addPage(m_prop, CPropPage::IDD, IDS_PROPERTY_TAB);
    if (m_edited->CanHaveSizeFunc())
        addPage(m_size, CSizeFuncPage::IDD, IDS_SIZE_TAB);
    if (m_edited->CanHaveMoveFunc())
        addPage(m_move, CMoveFuncPage::IDD, IDS_MOVE_TAB);
    if (m_edited->CanHaveEvent())
        addPage(m_event, CEventPage::IDD, IDS_EVENT_TAB);
    m_tabs.SelectTab(0);
}

int DiaDynamics::GetTabOf(const CWnd* page) const
{
    for (int i = 0; page && i < m_tabs.GetItemCount(); ++i)
        if (m_tabs.GetTabPage(i) == page)
            return i;
    return -1;
}

void DiaDynamics::OnOK()
{
    if (!m_started)
        return;
    if (m_size)
        m_size->OnOK();
    if (m_move)
        m_move->OnOK();
    if (m_prop)
        m_prop->OnOK();
    if (m_event)
        m_event->OnOK();
    // The tabs have committed by now, so the way back can go; the null keeps the destructor from
    // deleting it again.
    delete m_saved;
    m_saved = nullptr;
}

void DiaDynamics::OnCancel()
{
    if (m_started) {
        // The working copy goes with the object's old container back.
        m_edited->SetDynamics(m_saved);
        // The object owns the container again, so the pointer is dropped here, or the destructor
        // would delete it too.
        m_saved = nullptr;
        m_started = false;
    }
    CPropertyPageGeneral::OnCancel();
}

BOOL DiaDynamics::OnApply()
{
    if (!m_started)
        return CPropertyPageGeneral::OnApply();
    // The entry being edited goes into the container that is applied.
    if (m_prop)
        m_prop->SelectEntry();
    OnOK();
    // OnOK left m_saved null, so the container just committed can take its place as the one Cancel
    // returns to.
    m_saved = m_edited->DetachDynamics();
    installWorkingCopy();
    // The tabs were loaded from the container that is now detached, so each one has to read the
    // fresh copy.
    if (m_size)
        m_size->LoadFunction();
    if (m_move)
        m_move->LoadFunction();
    if (m_prop)
        m_prop->Load();
    if (m_event)
        m_event->Load();
    return TRUE;
}

int DiaDynamics::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    if (!m_started)
        return 1;
    auto failed = [&](CWnd* page) {
        result.SetTabControl(&m_tabs);
        result.SetTabIndex(GetTabOf(page));
        return 0;
    };
    CSignalPairFuncPage* pages[] = {m_size.get(), m_move.get()};
    // The first failure ends the check, so the result names a single tab.
    for (CSignalPairFuncPage* page : pages)
        if (page && !page->CheckFunction(result))
            return failed(page);
    if (m_prop && !m_prop->SelectEntry(&result))
        return failed(m_prop.get());
    return 1;
}

void DiaDynamics::FocusResultControl(PageValidationResult& result)
{
    if (result.GetTabControl() != &m_tabs || result.GetTabIndex() < 0)
        return;
    m_tabs.SelectTab(result.GetTabIndex());
    m_tabs.SetFocus();
}

void DiaDynamics::OnDestroy()
{
    CPropertyPageGeneral::OnDestroy();
    m_size.reset();
    m_move.reset();
    m_prop.reset();
    m_event.reset();
    // The items' data still point at the pages just freed; removing the tabs drops those pointers.
    m_tabs.DeleteAllTabs();
}
