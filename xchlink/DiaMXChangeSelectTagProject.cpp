/*
 * Provides the common base of the link's dialogs and two dialogs that assign projects to tag
 * requests. The base brings the link's resources into scope for a dialog and paints the link's
 * picture. The first dialog appends the chosen projects to the one tag it was given. The second
 * edits its own copy of the link's request list as selections change, and its OnOK puts the copy
 * back and wakes the link's worker. Project rows carry names alone, so a selection is looked up by
 * name in the link's list under ZPCDELockScope and copied from there.
 */
#include "xchlink/DiaMXChangeSelectTagProject.h"

#include "platform/ui/Gdi.h"
#include "xchlink/ZPCDEInterface.h"

#include <strings.h>
#include <vector>

// Generated from resources/xchlink/*.res.
extern const char* const g_xchlinkUiResourceText;

namespace {

// These sizes serve both the registered picture and the frame control, so the picture fills its
// frame exactly.
constexpr int kDiaMXChangePictureWidth = 48;
constexpr int kDiaMXChangePictureHeight = 32;

// The resource text is parsed on first use, and later calls share the result.
const ResourceSet& DiaMXChangeResources()
{
    static const ResourceSet set = ParseResourceText(g_xchlinkUiResourceText);
    return set;
}

// The link's picture: two tag labels joined to a server.
void DiaMXChangePaintPicture(CDC& dc, int width, int height)
{
    // At 48 by 32 the server runs from x 32 to 46, and the two lines run from x 22 to 32, where
    // they meet it. The labels keep fixed places; the server and the ends of the lines follow the
    // width.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(width - 16, 2, width - 2, height - 2), RGB(0x30, 0x50, 0x90));
    for (int y = 6; y < height - 6; y += 6)
        dc.FillSolidRect(CRect(width - 14, y, width - 4, y + 2), RGB(0xC0, 0xD0, 0xF0));
    dc.FillSolidRect(CRect(2, 6, 22, 14), RGB(0xF0, 0xC0, 0x30));
    dc.FillSolidRect(CRect(2, 18, 22, 26), RGB(0xF0, 0xC0, 0x30));
    dc.FillSolidRect(CRect(22, 9, width - 16, 11), RGB(0x40, 0x40, 0x40));
    dc.FillSolidRect(CRect(22, 21, width - 16, 23), RGB(0x40, 0x40, 0x40));
}

// The width of each column: the list's width less 20, shared.
int DiaMXChangeColumnWidth(CWnd& list, int columns)
{
    // The margin is taken once, before the division: 320 pixels and 6 columns give 50 each. The
    // count of columns must not be zero.
    CRect rect;
    list.GetClientRect(rect);
    return (rect.Width() - 20) / columns;
}

// The selected rows from the first onwards.
std::vector<int> DiaMXChangeSelectedRows(COEListCtrl& list)
{
    // Each search goes on from the row found last, so the rows come in ascending order and a
    // negative result ends the loop.
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

// A kind other than these three gives an empty text, so its row shows a blank action.
const char* DiaMXChangeActionName(int32_t kind)
{
    switch (kind) {
    case MXC_TAG_ADD:
        return "Add";
    case MXC_TAG_DEL:
        return "Del";
    case MXC_TAG_UPD:
        return "Upd";
    default:
        return "";
    }
}

} // namespace

XchlinkResourceScope::XchlinkResourceScope() : m_scope(DiaMXChangeResources()) {}

// ===== the link's dialogs

int CDiaMXChangeBase::DoModal()
{
    // Lives until the modal loop has ended, so the resources are in scope while the dialog runs
    // and not just while it is built.
    XchlinkResourceScope scope;
    return CDialog::DoModal();
}

BOOL CDiaMXChangeBase::Create(UINT templateId, CWnd* parent)
{
    // Ends as Create returns, so it covers the building of the dialog but not its later life.
    XchlinkResourceScope scope;
    return CDialog::Create(templateId, parent);
}

// Gives the picture's frame the picture's size and keeps its place and stacking order. A dialog
// without that control is left as it is.
BOOL CDiaMXChangeBase::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (CWnd* frame = GetDlgItem(IDC_MXC_BITMAP))
        frame->SetWindowPos(nullptr, 0, 0, kDiaMXChangePictureWidth, kDiaMXChangePictureHeight,
                            SWP_NOMOVE | SWP_NOZORDER);
    return result;
}

void CDiaMXChangeBase::OnPaint()
{
    CPaintDC dc(this);
    CWnd* frame = GetDlgItem(IDC_MXC_BITMAP);
    if (!frame)
        return;
    // The frame's rectangle comes in screen coordinates, but the drawing is done in the dialog's
    // client coordinates.
    CRect rect;
    frame->GetWindowRect(rect);
    ScreenToClient(rect);
    // The static's initialiser runs once, on the first paint that gets this far, so the picture is
    // registered before LoadBitmap asks for it and is not registered again.
    static const bool registered = [] {
        RegisterBitmapResource(IDB_MXC_LINK, kDiaMXChangePictureWidth, kDiaMXChangePictureHeight,
                               DiaMXChangePaintPicture);
        return true;
    }();
    (void)registered;
    CBitmap picture;
    BITMAP info{};
    if (picture.LoadBitmap(IDB_MXC_LINK) && picture.GetBitmap(&info))
        dc.DrawImage(rect.left, rect.top, picture, 0, 0, info.bmWidth, info.bmHeight);
}

// ===== one request's projects

CDiaMXChangeSelectTagProject::CDiaMXChangeSelectTagProject(ZPCDEInterface& link, CMXCTag& tag, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_SELECT_TAG_PROJECT, parent), m_link(link), m_tag(tag)
{
}

BOOL CDiaMXChangeSelectTagProject::OnInitDialog()
{
    CDiaMXChangeBase::OnInitDialog();
    m_listProjects.SubclassDlgItem(IDC_MXC_PROJECTS, this);
    m_nColumn = m_listProjects.InsertColumn(0, "Project", LVCFMT_LEFT, DiaMXChangeColumnWidth(m_listProjects, 1));
    FillListBox();
    return TRUE;
}

// Has the link read its projects again, then lists those of the link's current PLC. The link's own
// project is selected, or the first row when it is not among them.
void CDiaMXChangeSelectTagProject::FillListBox()
{
    {
        ZPCDELockScope lock(m_link);
        CMXCNodeMap scratch;
        m_link.GetCDEProjectList(scratch, 4);
    }
    const int32_t plcId = m_link.GetPLCID();
    const CString own = m_link.GetZPProjectName();
    m_listProjects.DeleteAllItems();
    {
        ZPCDELockScope lock(m_link);
        CString first;
        bool firstTaken = false;
        bool atHead = true;
        for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* project = m_link.m_listProjects.At(pos);
            // The name that ends the walk is taken from the head of the list, and just when the
            // head belongs to this PLC. With A, B, A, C all under this PLC the rows are A and B,
            // and C is not reached. With a head under another PLC the walk runs to the end.
            const bool head = atHead;
            atHead = false;
            if (project->GetPLCID() != plcId)
                continue;
            // The list is not walked past a repeat of its first name.
            if (firstTaken && project->GetName() == first)
                break;
            if (head) {
                first = project->GetName();
                firstTaken = true;
            }
            // Rows stand in descending order of their names.
            int row = 0;
            const int rows = m_listProjects.GetItemCount();
            // Case is ignored and an equal name goes below the rows that have it, giving for
            // example press, Line, AXIS.
            while (row < rows && strcasecmp(m_listProjects.GetItemText(row, 0), project->GetName()) >= 0)
                ++row;
            m_listProjects.InsertItem(row, project->GetName());
        }
    }
    int selected = 0;
    for (int row = 0; row < m_listProjects.GetItemCount(); ++row)
        if (m_listProjects.GetItemText(row, 0) == own) {
            selected = row;
            break;
        }
    if (m_listProjects.GetItemCount() > 0)
        m_listProjects.SelectItem(selected, true);
}

// The chosen projects are added to those the tag already has. With no row selected the tag is left
// unchanged.
void CDiaMXChangeSelectTagProject::OnOK()
{
    std::vector<CMXCProject> chosen;
    for (int row : DiaMXChangeSelectedRows(m_listProjects)) {
        const CString name = m_listProjects.GetItemText(row, 0);
        ZPCDELockScope lock(m_link);
        for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* project = m_link.m_listProjects.At(pos);
            if (project->GetName() == name) {
                // A copy is taken because the pointer leads into the link's list, which may change
                // once the lock is released.
                chosen.push_back(*project);
                break;
            }
        }
    }
    if (!chosen.empty()) {
        ZPCDELockScope lock(m_link);
        for (const CMXCProject& project : chosen)
            m_tag.m_listProjects.AddTail(new CMXCProject(project));
    }
    CDialog::OnOK();
}

// ===== every request's projects

CDiaMXChangeSelectMultTagProject::CDiaMXChangeSelectMultTagProject(ZPCDEInterface& link, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_SELECT_MULT_TAG_PROJECT, parent), m_link(link)
{
}

BOOL CDiaMXChangeSelectMultTagProject::OnInitDialog()
{
    CDiaMXChangeBase::OnInitDialog();
    m_listTag.SubclassDlgItem(IDC_MXC_MULT_TAGS, this);
    m_listProjects.SubclassDlgItem(IDC_MXC_MULT_PROJECTS, this);
    m_listProjects.InsertColumn(0, "Project", LVCFMT_LEFT, DiaMXChangeColumnWidth(m_listProjects, 1));
    const int width = DiaMXChangeColumnWidth(m_listTag, 6);
    int column = 0;
    for (const char* heading : {"Action", "Local name", "MXChange name", "I/O", "Comment", "Data type"})
        m_listTag.InsertColumn(column++, heading, LVCFMT_LEFT, width);
    m_link.PutDisplayAudits(0);
    // The copy must be made before FillTagList, which shows the copy and not the link's list.
    CopyTagRequestList();
    FillTagList();
    FillListBox();
    return TRUE;
}

// Copies the requests one by one, so changes made in the dialog stay there until OnOK and a cancel
// leaves the link's requests alone.
void CDiaMXChangeSelectMultTagProject::CopyTagRequestList()
{
    ZPCDELockScope lock(m_link);
    m_listLocalTags.DeleteAll();
    for (POSITION pos = m_link.m_listTagRequest.GetHeadPosition(); pos;)
        m_listLocalTags.AddTail(new CMXCTag(*m_link.m_listTagRequest.At(pos)));
}

// Row n shows the tag at position n of the local list. OnSelChangedListTag uses the row as an
// index into that list, so the rows must not be put in another order.
void CDiaMXChangeSelectMultTagProject::FillTagList()
{
    m_listTag.DeleteAllItems();
    int row = 0;
    for (POSITION pos = m_listLocalTags.GetHeadPosition(); pos; ++row) {
        const CMXCTag* tag = m_listLocalTags.At(pos);
        m_listTag.InsertItem(row, DiaMXChangeActionName(tag->m_lChangeType));
        m_listTag.SetItemText(row, 1, tag->m_strLocalName);
        m_listTag.SetItemText(row, 2, tag->m_strMXCName);
        m_listTag.SetItemText(row, 3, tag->m_strIO);
        m_listTag.SetItemText(row, 4, tag->m_strDescription);
        m_listTag.SetItemText(row, 5, ZPCDEInterface::GetDatatypeName(tag->m_lDatatype));
    }
}

// Shows the link's projects in the link's order, whatever their PLC, and selects none; the
// selection follows from the tag picked in the other list.
void CDiaMXChangeSelectMultTagProject::FillListBox()
{
    {
        ZPCDELockScope lock(m_link);
        CMXCNodeMap scratch;
        m_link.GetCDEProjectList(scratch, 4);
    }
    m_listProjects.DeleteAllItems();
    ZPCDELockScope lock(m_link);
    int row = 0;
    for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos; ++row)
        m_listProjects.InsertItem(row, m_link.m_listProjects.At(pos)->GetName());
}

// Both lists report a changed selection with the same code, so the sender's id decides which
// handler runs. Other notifications go on to CDialog.
BOOL CDiaMXChangeSelectMultTagProject::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->code == OELN_SELCHANGED) {
        if (header->idFrom == IDC_MXC_MULT_TAGS)
            OnSelChangedListTag();
        else if (header->idFrom == IDC_MXC_MULT_PROJECTS)
            OnSelChangedListProjects();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDiaMXChangeSelectMultTagProject::OnSelChangedListTag()
{
    // The former tag's projects are unselected first, or they would stay selected together with
    // this tag's.
    m_listProjects.SelectItem(-1, false);
    const int row = m_listTag.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    POSITION pos = m_listLocalTags.FindIndex(row);
    if (!pos)
        return;
    const CMXCTag* tag = static_cast<const CMXCTag*>(m_listLocalTags.GetAt(pos));
    // A tag to be updated has its projects left unmarked, so the project list stays without a
    // selection.
    if (tag->m_lChangeType == MXC_TAG_UPD)
        return;
    for (POSITION p = tag->m_listProjects.GetHeadPosition(); p;) {
        const CString& name = tag->m_listProjects.At(p)->GetName();
        // Names are compared without regard to case, and the first matching row is selected.
        for (int r = 0; r < m_listProjects.GetItemCount(); ++r)
            if (strcasecmp(m_listProjects.GetItemText(r, 0), name) == 0) {
                m_listProjects.SelectItem(r, true);
                break;
            }
    }
}

// Gives the selected projects to the selected tag in the local copy. Without a tag or without a
// project it returns before changing anything, so a tag keeps its projects when the last row is
// unselected.
void CDiaMXChangeSelectMultTagProject::OnSelChangedListProjects()
{
    std::vector<CMXCProject> chosen;
    for (int row : DiaMXChangeSelectedRows(m_listProjects)) {
        const CString name = m_listProjects.GetItemText(row, 0);
        ZPCDELockScope lock(m_link);
        for (POSITION pos = m_link.m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* project = m_link.m_listProjects.At(pos);
            if (project->GetName() == name) {
                chosen.push_back(*project);
                break;
            }
        }
    }
    const int tagRow = m_listTag.GetNextItem(-1, LVNI_SELECTED);
    if (tagRow < 0 || chosen.empty())
        return;
    // The tag is found by the name in column 2, and the walk stops at the first tag that has it.
    const CString mxcName = m_listTag.GetItemText(tagRow, 2);
    for (POSITION pos = m_listLocalTags.GetHeadPosition(); pos;) {
        CMXCTag* tag = m_listLocalTags.At(pos);
        if (tag->m_strMXCName != mxcName)
            continue;
        // The selection replaces the tag's projects and is not added to them. The tag gets its own
        // copies, so two tags do not share an object.
        tag->m_listProjects.DeleteAll();
        for (const CMXCProject& project : chosen)
            tag->m_listProjects.AddTail(new CMXCProject(project));
        break;
    }
}

// Replaces the link's requests with copies of the local ones. Emptying and refilling happen under
// one lock, so code that takes the lock does not meet a half-filled list.
void CDiaMXChangeSelectMultTagProject::CopyLocalTagList()
{
    ZPCDELockScope lock(m_link);
    m_link.m_listTagRequest.DeleteAll();
    for (POSITION pos = m_listLocalTags.GetHeadPosition(); pos;)
        m_link.m_listTagRequest.AddTail(new CMXCTag(*m_listLocalTags.At(pos)));
}

// The requests are handed over and the commit is asked for before the worker is woken, so that it
// finds both in place. With no requests neither the commit nor the waking takes place.
void CDiaMXChangeSelectMultTagProject::OnOK()
{
    CopyLocalTagList();
    bool any = false;
    {
        ZPCDELockScope lock(m_link);
        any = !m_link.m_listTagRequest.IsEmpty();
    }
    if (any) {
        m_link.PutCommitAuditsRequested(1);
        m_link.WakeWorker();
    }
    CDialog::OnOK();
}
