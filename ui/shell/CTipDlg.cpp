/*
 * Shows one tip at a time from a text file and keeps its place between showings in the "Tip"
 * profile section. The constructor picks the file, decides whether the stored position still
 * applies and reads the first tip; the Next button reads on through the same open stream, and the
 * destructor stores the position reached. Reading wraps from the end of the file to its start. The
 * start-up choice is stored separately, and only on OK.
 */
#include "ui/shell/CTipDlg.h"

#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "strings/shell.h"
#include "ui/shell/CZPWinApp.h"

#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

enum : UINT {
    IDD_TIP = 542,
    IDC_TIP_FRAME = 21024,
    IDC_TIP_STARTUP = 21025,
    IDC_TIP_NEXT = 21026,
    IDC_TIP_TEXT = 21027,
    IDB_TIP_LIGHT = 100,
};

constexpr const char* kTipSection = "Tip";
// A line is read in pieces of this size, terminator included.
constexpr int kTipLineSize = 1000;
constexpr COLORREF kTipWhite = RGB(255, 255, 255);

// The path built last in this run: the application's, or one of the
// process without an application.
CString& lastTipsPath()
{
    if (auto* app = dynamic_cast<CZPWinApp*>(AfxGetApp()))
        return app->GetLastTipsPath();
    static CString path;
    return path;
}
REGISTER_STATE_RESET("shell.TipsPath", [] { lastTipsPath().Empty(); });

// The heading's light bulb.
void paintTipLight(CDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), kTipWhite);
    CPen outline(PS_SOLID, 1, RGB(0x80, 0x60, 0x00));
    CBrush glass(RGB(0xFF, 0xE0, 0x40));
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&glass);
    dc.Ellipse(6, 2, width - 6, height - 14);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.FillSolidRect(CRect(width / 2 - 5, height - 15, width / 2 + 5, height - 4), RGB(0x90, 0x90, 0x90));
    for (int y = height - 13; y < height - 4; y += 3)
        dc.FillSolidRect(CRect(width / 2 - 5, y, width / 2 + 5, y + 1), RGB(0x50, 0x50, 0x50));
    dc.FillSolidRect(CRect(width / 2 - 3, height - 4, width / 2 + 3, height - 2), RGB(0x50, 0x50, 0x50));
}

[[maybe_unused]] const bool g_tipLightRegistered = [] {
    RegisterBitmapResource(IDB_TIP_LIGHT, 32, 40, paintTipLight);
    return true;
}();

bool isSkippedTipLine(const char* line)
{
    // A CR LF line end reads as its line feed, as a text stream reads it.
    return line[0] == ' ' || line[0] == '\t' || line[0] == '\n' || line[0] == ';' ||
           (line[0] == '\r' && (line[1] == '\n' || line[1] == 0));
}

// The stamp only serves for comparison with the stored text, so a failure gives an empty string
// instead of an error. asctime_r ends its text with a line feed, which is trimmed off before the
// stamp is compared and stored.
CString tipFileStamp(const char* path)
{
    time_t created = 0;
    if (!GetFileCreationTime(path, created))
        return CString();
    char text[64] = {0};
    struct tm local;
    if (!localtime_r(&created, &local) || !asctime_r(&local, text))
        return CString();
    CString stamp(text);
    stamp.TrimRight();
    return stamp;
}

} // namespace

CTipDlg::CTipDlg(CWnd* parent) : CDialog(IDD_TIP, parent)
{
    CCmdTarget::OnCommand(IDC_TIP_NEXT, [this] {
        // Reads the check box into m_bStartup first; otherwise the UpdateData(FALSE) below would
        // put back the old value and lose an unsaved click.
        UpdateData(TRUE);
        ReadNextTip();
        UpdateData(FALSE);
    });

    // Stored inverted: a missing entry or 0 means the box is ticked, any other value means it is
    // clear.
    m_bStartup = GetProfileInt(kTipSection, "StartUp", 0) == 0;
    long offset = GetProfileInt(kTipSection, "FilePos", 0);

    CString path;
    // A stored position is meaningless in another file, so a path that changed during this run
    // starts at the top.
    if (GetTipsFilePath(path, FALSE))
        offset = 0;
    m_pStream = std::fopen(path.c_str(), "r");
    // The language pack may have no tips file, so tips.txt is tried next. If that cannot be opened
    // either, a message takes the place of the tip and m_pStream stays null, which the other
    // methods test for.
    if (!m_pStream) {
        GetTipsFilePath(path, TRUE);
        m_pStream = std::fopen(path.c_str(), "r");
    }
    if (!m_pStream) {
        m_strTip = LoadResString(IDS_TIPS_FILE_MISSING);
        return;
    }

    // A file of another time stamp is another file: its first tip first.
    CString stamp = tipFileStamp(path.c_str());
    // The new stamp is stored at once, so the next showing of the same file can continue where
    // this one ends.
    if (stamp != GetProfileString(kTipSection, "TimeStamp", "")) {
        offset = 0;
        WriteProfileString(kTipSection, "TimeStamp", stamp);
    }
    if (offset < 0 || std::fseek(m_pStream, offset, SEEK_SET) != 0)
        AfxMessageBox(IDS_TIPS_FILE_TROUBLE);
    else
        ReadNextTip();
}

// Runs however the dialog was closed, so the position is kept even after a cancel. It lies just
// behind the last line read, where the next showing starts.
CTipDlg::~CTipDlg()
{
    if (m_pStream) {
        long position = std::ftell(m_pStream);
        if (position >= 0)
            WriteProfileInt(kTipSection, "FilePos", int(position));
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
}

BOOL CTipDlg::GetTipsFilePath(CString& path, BOOL fallback)
{
    std::filesystem::path folder;
    if (CWinApp* app = AfxGetApp())
        folder = std::filesystem::path(app->GetProgramPath().c_str()).parent_path();
    CString language = GetProfileString("General", "Language_DLL", "EXE");
    std::filesystem::path name = "tips.txt";
    // A pack named "German.dll" gives "German.txt", while "EXE", the default, stands for no pack
    // and keeps tips.txt.
    if (!fallback && language != "EXE")
        name = std::filesystem::path(language.c_str()).replace_extension(".txt");
    path = CString((folder / name).string().c_str());
    // The first path of a run has nothing to differ from: the position
    // stored by the last run stands (the time stamp tells another file).
    const bool changed = !lastTipsPath().IsEmpty() && path != lastTipsPath();
    lastTipsPath() = path;
    return changed;
}

// Reads lines until one counts as a tip. Starting in the middle, it reads the rest of the file,
// then the whole file once more from the top before it gives up with an empty tip. A file with a
// single tip therefore shows that tip again.
void CTipDlg::ReadNextTip()
{
    if (!m_pStream)
        return;
    char line[kTipLineSize];
    // One pass over the file at most: a file without a single tip line
    // gives no tip instead of rewinding for ever.
    bool rewound = false;
    for (;;) {
        if (!std::fgets(line, sizeof line, m_pStream)) {
            if (rewound) {
                m_strTip.Empty();
                return;
            }
            rewound = true;
            std::clearerr(m_pStream);
            if (std::fseek(m_pStream, 0, SEEK_SET) != 0) {
                AfxMessageBox(IDS_TIPS_FILE_TROUBLE);
                return;
            }
            continue;
        }
        if (isSkippedTipLine(line))
            continue;
        size_t length = std::strlen(line);
        // A CR LF end becomes a bare line feed, so "Tip\r\n" is shown as "Tip\n".
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[length - 1] = 0;
        }
        m_strTip = line;
        return;
    }
}

void CTipDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_TIP_STARTUP, m_bStartup);
    DDX_Text(dx, IDC_TIP_TEXT, m_strTip);
}

BOOL CTipDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Next has nothing to read without a stream. The button exists only once the dialog window
    // does, so the constructor could not disable it.
    if (!m_pStream)
        if (CWnd* next = GetDlgItem(IDC_TIP_NEXT))
            next->EnableWindow(FALSE);
    SetControlBackground(GetDlgItem(IDC_TIP_TEXT), kTipWhite);
    return TRUE;
}

void CTipDlg::OnOK()
{
    UpdateData(TRUE);
    WriteProfileInt(kTipSection, "StartUp", m_bStartup ? 0 : 1);
    CDialog::OnOK();
}

void CTipDlg::OnPaint()
{
    CPaintDC dc(this);
    CWnd* frame = GetDlgItem(IDC_TIP_FRAME);
    if (!frame)
        return;
    CRect rect;
    frame->GetWindowRect(rect);
    ScreenToClient(rect);
    dc.FillSolidRect(rect, kTipWhite);

    CBitmap light;
    BITMAP info{};
    if (light.LoadBitmap(IDB_TIP_LIGHT) && light.GetBitmap(&info))
        dc.DrawImage(rect.left, rect.top, light, 0, 0, info.bmWidth, info.bmHeight);

    LOGFONT lf{};
    lf.lfHeight = -18;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    CFont heading;
    heading.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&heading);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // The heading stands beside the bulb and is centred on its height: with the 32 by 40 picture
    // and rect.left at 10, it starts at x 50.
    CRect band(rect.left + info.bmWidth + 8, rect.top, rect.right, rect.top + info.bmHeight);
    dc.DrawText(LoadResString(IDS_DID_YOU_KNOW), band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}
