/*
 * Edits the project's time channels through a list and one working copy, m_work. Text, days and
 * times pass between m_work and the string members by the binding table, and between those members
 * and the controls by DDX; the signal travels separately through the control group m_io. Loading
 * fills the members first and writes the controls last. Validating checks the members, stores them
 * into m_work and then has the channel checked as a whole, so a refusal at that last stage leaves
 * m_work already changed.
 */
#include "ui/views/CViewTimeCh.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOTimeChannel.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/blocklist.h"
#include "strings/properties.h"
#include "strings/tableviews.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CViewTimeCh, CTableFormView)

CViewTimeCh::CViewTimeCh() : CTableFormView(IDD) {}

CString CViewTimeCh::GetViewTitle() const { return LoadResString(IDS_TIMECHANNELS_TITLE); }

int CViewTimeCh::GetTableViewKind() const { return VIEW_TIME_CHANNELS; }

CString CViewTimeCh::GetDeleteQuestion() const { return LoadResString(IDS_DELETE_TIMECHANNEL_QUESTION); }

DContainer* CViewTimeCh::GetRowContainer()
{
    // Without a project there is no container, and null is returned.
    DProject* project = GetCurrentProject();
    return project ? project->GetTimeChContainer() : nullptr;
}

void CViewTimeCh::ResetWorkingObject()
{
    // The defaults are copied into m_work instead of replacing the object, because m_io keeps
    // working on the address of m_work.m_IO that InitControls gave it.
    const DTimeChannel fresh;
    m_work.CopyFrom(&fresh);
}

// The text row stands once, while the four interval rows are repeated for kIntervals intervals.
// The id arrays, the member arrays and m_Interval must therefore keep the same interval order. The
// signal has no row here; Apply and LoadControls move it through m_io.
int CViewTimeCh::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CViewTimeCh, DTimeChannel>;
    using Block = BindingBlock<CViewTimeCh, DTimeChannel>;
    using Interval = DTimeChannel::IntervalField;
    static constexpr Row text[] = {
        {field<&DTimeChannel::m_Text>, textMember<&CViewTimeCh::m_text, &CViewTimeCh::m_textW, &CViewTimeCh::m_unicode>,
         IDC_TEXT},
    };
    // Each interval's days and times.
    static constexpr Row intervals[] = {
        Row{field<&DTimeChannel::m_Interval, &Interval::m_StartDay>, member<&CViewTimeCh::m_fromDay>}.controls(
            kFromDayIds),
        Row{field<&DTimeChannel::m_Interval, &Interval::m_EndDay>, member<&CViewTimeCh::m_toDay>}.controls(kToDayIds),
        Row{field<&DTimeChannel::m_Interval, &Interval::m_StartTime>, member<&CViewTimeCh::m_fromTime>}.controls(
            kFromTimeIds),
        Row{field<&DTimeChannel::m_Interval, &Interval::m_EndTime>, member<&CViewTimeCh::m_toTime>}.controls(
            kToTimeIds),
    };
    static constexpr Block blocks[] = {{text}, {intervals, kIntervals}};
    return FillBinding(blocks, index, *this, &m_work, binding, nullptr);
}

void CViewTimeCh::DoDataExchange(CDataExchange* dx)
{
    // The controls are attached before any value is exchanged, since the wide text exchange below
    // works on m_textEdit itself.
    DDX_Control(dx, IDC_TABLE_LIST, m_list);
    DDX_Control(dx, IDC_TEXT, m_textEdit);
    DDX_Control(dx, IDC_SIGNAL, m_ioEdit);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
    for (int k = 0; k < kIntervals; ++k) {
        DDX_Control(dx, kFromDayIds[k], m_fromDayCombo[k]);
        DDX_Control(dx, kToDayIds[k], m_toDayCombo[k]);
    }
    DDX_Text(dx, IDC_TEXT, m_text);
    DDX_UniText(dx, IDC_TEXT, m_textW, m_textEdit);
    for (int k = 0; k < kIntervals; ++k) {
        DDX_Text(dx, kFromTimeIds[k], m_fromTime[k]);
        DDX_Text(dx, kToTimeIds[k], m_toTime[k]);
        DDX_CBString(dx, kFromDayIds[k], m_fromDay[k]);
        DDX_CBString(dx, kToDayIds[k], m_toDay[k]);
    }
}

void CViewTimeCh::InitControls()
{
    // The columns must exist before FillList, because WriteRowTexts writes to columns 0 to 2.
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, LoadResString(IDS_IO), LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, LoadResString(IDS_INTERVAL_TEXT), LVCFMT_LEFT, 250);
    FillList();
    // A maximum of 0 or less sets no limit on the edit control.
    if (const int length = m_work.m_Text.GetMaxLength(); length > 0)
        m_textEdit.SendMessage(EM_LIMITTEXT, WPARAM(length));
    for (int k = 0; k < kIntervals; ++k)
        for (int id : {kFromTimeIds[k], kToTimeIds[k]})
            if (CWnd* edit = GetDlgItem(id))
                edit->SendMessage(EM_LIMITTEXT, WPARAM(kTimeLength));
    m_io.Init(GetDlgItem(IDC_SIGNAL_LABEL), &m_ioEdit, &m_ioButton, nullptr, nullptr, GetDlgItem(IDC_IO_NAME),
              &m_work.m_IO);
    m_list.SelectSingle(0);
    for (int k = 0; k < kIntervals; ++k) {
        // LoadControls selects the days by their field text, so the combo lists have to be filled
        // before it can show one.
        FillComboFromEnum(&m_fromDayCombo[k], m_work.m_Interval[k].m_StartDay);
        FillComboFromEnum(&m_toDayCombo[k], m_work.m_Interval[k].m_EndDay);
    }
    // Remembers whether the signal button is usable after its set-up. EnableForSelection combines
    // this with the selection state, so a button disabled here is not enabled again by selecting a
    // row.
    m_ioButtonEnabled = m_ioButton.IsWindowEnabled();
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
    SetDefaultButton(IDC_APPEND);
    ShowPendingObject();
}

void CViewTimeCh::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_UPDATE), int(IDC_INSERT), int(IDC_DELETE), int(IDC_APPEND), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_TABLE_LIST, 0.0, 1.0, 0.0, 1.0);
    for (int id : {IDC_TEXT, IDC_IO_NAME, IDC_INTERVAL_GROUP})
        resize->AddControlById(id, 0.0, 1.0, 0.0, 0.0);
}

BOOL CViewTimeCh::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The signal group sees the command first; its result is not used, so the base class receives
    // the same command as well.
    m_io.OnCommand(wParam, lParam);
    return CTableFormView::OnCommand(wParam, lParam);
}

// ---- the rows

void CViewTimeCh::PrepareFill()
{
    // This choice steers WriteRowTexts, which writes column 2 as wide or as 8-bit text, so it has
    // to be made before the rows are written. The edit control is switched along with it.
    m_unicode = PrepareTextColumn(m_list, 2);
    m_textEdit.SetUnicodeMode(m_unicode ? 1 : 0);
}

void CViewTimeCh::WriteRowTexts(int row, DBase* object)
{
    auto* channel = dynamic_cast<DTimeChannel*>(object);
    if (!channel)
        return;
    // The number comes from the position, not from the channel: row 0 shows 1. Inserting or
    // deleting a channel thus renumbers those behind it.
    m_list.SetItemText(row, 0, FormatString("%i", row + 1));
    // The 8-bit texts are kept in the OEM code page and converted for display only.
    m_list.SetItemText(row, 1, OemToAnsi(channel->m_IO.GetText().view()));
    if (m_unicode)
        m_list.SetItemTextW(row, 2, channel->m_Text.GetWText());
    else
        m_list.SetItemText(row, 2, OemToAnsi(channel->m_Text.GetText().view()));
}

void CViewTimeCh::EnableForSelection(int selected)
{
    // With no row selected, only adding and the input controls are enabled. One row enables
    // everything, subject to the signal button's own state. With three rows only Delete remains,
    // because the controls can show just one channel.
    const BOOL one = selected == 1 ? TRUE : FALSE;
    const BOOL input = selected <= 1 ? TRUE : FALSE;
    for (int id : {IDC_INSERT, IDC_UPDATE})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(one);
    if (CWnd* button = GetDlgItem(IDC_DELETE))
        button->EnableWindow(selected > 0 ? TRUE : FALSE);
    if (CWnd* button = GetDlgItem(IDC_APPEND))
        button->EnableWindow(input);
    for (int k = 0; k < kIntervals; ++k)
        for (int id : {kFromTimeIds[k], kToTimeIds[k], kFromDayIds[k], kToDayIds[k]})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(input);
    for (int id : {IDC_IO_NAME, IDC_SIGNAL})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(input);
    if (m_textEdit.IsWindow())
        m_textEdit.EnableWindow(input);
    if (m_ioButton.IsWindow())
        m_ioButton.EnableWindow(input && m_ioButtonEnabled);
}

void CViewTimeCh::LoadControls()
{
    // The bindings fill the string members from m_work, and the UpdateData(FALSE) at the end
    // writes those members to the controls. Run earlier, it would show the values of the channel
    // loaded before.
    LoadBindings();
    m_io.UpdateData(0);
    for (int k = 0; k < kIntervals; ++k) {
        SelectComboByFieldText(&m_fromDayCombo[k], m_work.m_Interval[k].m_StartDay);
        SelectComboByFieldText(&m_toDayCombo[k], m_work.m_Interval[k].m_EndDay);
    }
    UpdateData(FALSE);
}

void CViewTimeCh::FocusFirstEdit()
{
    if (!m_textEdit.IsWindow())
        return;
    m_textEdit.SetFocus();
    // The whole text is selected, so typing replaces it.
    m_textEdit.SetSel(0, -1);
}

// ---- validation

void CViewTimeCh::TakeColonTimes()
{
    // Accepts one or two digits, a colon and two more characters: "7:30" has its colon at 1 and
    // length 4, which is 1 + 3, and becomes "0730". Text that does not fit stays as typed. The
    // range is not checked here: "9:75" becomes "0975" and is left to the validation that follows.
    auto take = [this](CString& text, int id) {
        const std::string typed(text.c_str());
        const size_t colon = typed.find(':');
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold for characters beyond ASCII.
        const bool digits = std::all_of(typed.begin(), typed.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ':'; });
        if (!digits || colon == std::string::npos || colon == 0 || colon > 2 || typed.size() != colon + 3)
            return;
        text = FormatString("%02d%s", std::atoi(typed.substr(0, colon).c_str()), typed.substr(colon + 1).c_str());
        // The control is updated too, so that it shows the same text as the member.
        if (CWnd* edit = GetDlgItem(id))
            edit->SetWindowText(text);
    };
    for (int k = 0; k < kIntervals; ++k) {
        take(m_fromTime[k], kFromTimeIds[k]);
        take(m_toTime[k], kToTimeIds[k]);
    }
}

void CViewTimeCh::SetTimeError(int interval, bool end, const CString& text)
{
    // The column heading serves as the field's name in the message. Intervals count from 0 in the
    // code and from 1 in the message.
    CWnd* head = GetDlgItem(end ? IDC_TO_TIME_HEAD : IDC_FROM_TIME_HEAD);
    CString field = head ? head->GetWindowText() : CString();
    SetErrorText(FormatString(LoadResString(IDS_TIME_FORM).c_str(), field.c_str(), interval + 1, text.c_str()));
}

int CViewTimeCh::Validate()
{
    // This rewrites the string members, so it has to run before the bindings check them.
    TakeColonTimes();
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        // The refused field is recognised by its address in m_work. Only start and end times get
        // this message; for other fields the error stays as the bindings left it.
        for (int k = 0; k < kIntervals; ++k)
            for (bool end : {false, true})
                if (failed.GetField() == (end ? static_cast<const DDataField*>(&m_work.m_Interval[k].m_EndTime)
                                              : &m_work.m_Interval[k].m_StartTime))
                    SetTimeError(k, end, end ? m_toTime[k] : m_fromTime[k]);
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    if (!m_io.Validate(1))
        return 0;
    for (int k = 0; k < kIntervals; ++k) {
        // The four parts are checked together, in the order start day, end day, start time, end
        // time. Nothing has been stored by this method yet, so it tests the members and not
        // m_work.
        const CString text = m_fromDay[k] + "," + m_toDay[k] + "," + m_fromTime[k] + "," + m_toTime[k];
        if (!m_work.m_Interval[k].IsValidText(text)) {
            m_fromDayCombo[k].SetFocus();
            return 0;
        }
    }
    // Verify looks at m_work, so the members must be stored first.
    Apply();
    if (m_work.Verify(nullptr))
        return 1;
    // The encoder names the field it refused: its control takes the focus.
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TOTimeChannel*>(terminal->GetTimeChannelEncoder()) : nullptr;
    const DDataField* offending = nullptr;
    if (encoder) {
        // The check is repeated on the encoder to learn which field it refuses. Without an encoder
        // the channel is still refused, but the focus stays where it is.
        encoder->Verify(&m_work, offending);
        DiaCtrlBinding binding;
        if (offending == &m_work.m_IO) {
            m_ioEdit.SetFocus();
        } else if (offending && FindBindingByField(offending, binding) && binding.GetControl()) {
            binding.GetControl()->SetFocus();
        } else {
            // An interval refused as a whole has no single control, so its first day combo takes
            // the focus.
            for (int k = 0; k < kIntervals; ++k)
                if (offending == &m_work.m_Interval[k])
                    m_fromDayCombo[k].SetFocus();
        }
    }
    return 0;
}

void CViewTimeCh::Apply()
{
    // The signal is not part of the bindings and needs its own transfer. UpdateData(1) stores it,
    // while the 0 used in LoadControls loads it.
    StoreBindings();
    m_io.UpdateData(1);
}

// ---- hints

void CViewTimeCh::ReloadIOGroups() { m_io.UpdateData(0); }

void CViewTimeCh::RefreshUnicodeFonts()
{
    if (m_textEdit.IsWindow())
        m_textEdit.RefreshFonts();
    m_list.MakeUnicodeFont();
    m_list.Invalidate();
}
