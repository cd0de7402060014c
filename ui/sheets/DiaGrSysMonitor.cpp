/*
 * Edits the two colours of a system monitor object on a private copy, so the object stays
 * untouched until Apply. The constructor fills the copy, the binding table links its colour fields
 * to the dialog's members, and Validate moves the input into the copy and lets the encoder check
 * it. Apply then writes the copy back.
 */
#include "ui/sheets/DiaGrSysMonitor.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOGrSysMonitor.h"
#include "platform/ui/DataExchange.h"
#include "screenobjects/DGrSysMonitor.h"
#include "ui/framework/BindingTable.h"

IMPLEMENT_DYNAMIC(DiaGrSysMonitor, CDiaGeneral)

DiaGrSysMonitor::DiaGrSysMonitor(DBase* object, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_object(dynamic_cast<DGrSysMonitor*>(object)),
      m_copy(std::make_unique<DGrSysMonitor>())
{
    // If the object is null or of another type, the copy keeps its default state and Apply later
    // writes nothing back.
    if (m_object)
        m_copy->CopyFrom(m_object);
}

DiaGrSysMonitor::~DiaGrSysMonitor() = default;

void DiaGrSysMonitor::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_BG, m_bgButton);
    DDX_Control(dx, IDC_TEXT, m_textButton);
    DDX_ColorSelect(dx, IDC_BG, m_bgColor);
    DDX_ColorSelect(dx, IDC_TEXT, m_textColor);
}

int DiaGrSysMonitor::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaGrSysMonitor, DGrSysMonitor>;
    static constexpr Row rows[] = {
        Row{field<&DGrSysMonitor::m_BgColor>, member<&DiaGrSysMonitor::m_bgColor>}.control(
            heldControl<&DiaGrSysMonitor::m_bgButton>),
        Row{field<&DGrSysMonitor::m_TextColor>, member<&DiaGrSysMonitor::m_textColor>}.control(
            heldControl<&DiaGrSysMonitor::m_textButton>),
    };
    return FillBinding(rows, index, *this, m_copy.get(), binding, this);
}

int DiaGrSysMonitor::Validate()
{
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (failed.GetControl())
            failed.GetControl()->SetFocus();
        return 0;
    }
    // The encoder checks the copy, so the controls' values must be in it first.
    StoreBindings();
    TOGrSysMonitor* encoder = GetCurrentSysMonitorEncoder();
    const DDataField* offending = nullptr;
    // Without a current encoder this check is skipped and the input counts as valid.
    if (encoder && !SetErrorCode(encoder->Verify(m_copy.get(), offending))) {
        DiaCtrlBinding named;
        if (offending && FindBindingByField(offending, named) && named.GetControl())
            named.GetControl()->SetFocus();
        return 0;
    }
    return 1;
}

void DiaGrSysMonitor::Apply()
{
    StoreBindings();
    if (!m_object)
        return;
    m_object->CopyFrom(m_copy.get());
    m_object->SetModified(1);
}
