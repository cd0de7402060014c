/*
 * Adds a picture preview to a file-open dialog. A new file name makes LoadPreview read the file
 * and reduce it to the terminal display's colours; the result is kept in m_preview, and
 * invalidating m_infoArea leads to OnPaint and DrawPreview, which scale and paint it. The
 * rectangles come from a marker control in the dialog template and are worked out again on each
 * resize. The constructor also changes a shell registry value, which the destructor puts back.
 */
#include "ui/framework/CPreviewFileDialog.h"

#include "platform/base/Imaging.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/WaitCursor.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "strings/framework.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The shell's default icon of bitmap files: "%1" shows each file's own
// image.
constexpr const char* kPreviewIconKey = "Paint.Picture\\DefaultIcon";

// The colour table of the current terminal's display; empty without one.
std::vector<RGBQUAD> previewDisplayPalette(int& colorCount)
{
    std::vector<RGBQUAD> palette;
    colorCount = 0;
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return palette;
    const std::vector<std::uint8_t>& info = display->GetBitmapInfo();
    const size_t entries = size_t(std::max(0, display->GetColorCount()));
    // The colour table follows the info header directly. A buffer too short for all its entries is
    // refused before the copy, leaving the palette empty and the count 0.
    if (info.size() < Dib::kInfoHeaderSize + entries * sizeof(RGBQUAD))
        return palette;
    palette.resize(entries);
    if (entries > 0)
        std::memcpy(palette.data(), info.data() + Dib::kInfoHeaderSize, entries * sizeof(RGBQUAD));
    colorCount = display->GetColorCount();
    return palette;
}

} // namespace

CPreviewFileDialog::CPreviewFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                                       const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = "FILEOPEN_TEMPLATE";
    // Switching the preview on loads nothing by itself: the size lines show "-" until the next
    // file name change brings a picture.
    CCmdTarget::OnCommand(IDC_PREVIEW_CHECK, [this] {
        m_previewOn = m_previewCheck.GetCheck() == BST_CHECKED ? 1 : 0;
        // A preview switched off holds no picture, so switching it on again
        // never shows the picture of an earlier selection.
        if (!m_previewOn)
            m_preview.Free();
        InvalidateRect(&m_infoArea);
    });
    // Bitmap files show themselves in the file list while the dialog
    // exists. The whole value is kept, and a key without a default value
    // gets none back.
    CRegKey key;
    if (key.Open(HKEY_CLASSES_ROOT, kPreviewIconKey)) {
        m_hadIcon = key.QueryStringValue(nullptr, m_savedIcon);
        m_iconKeyChanged = key.SetStringValue(nullptr, "%1");
    }
}

CPreviewFileDialog::~CPreviewFileDialog()
{
    m_preview.Free();
    CRegKey key;
    // Runs only when the constructor really wrote the value, so a key that could not be opened or
    // set is left untouched.
    if (m_iconKeyChanged && key.Open(HKEY_CLASSES_ROOT, kPreviewIconKey)) {
        if (m_hadIcon)
            key.SetStringValue(nullptr, m_savedIcon);
        else
            key.DeleteValue(nullptr);
    }
}

bool CPreviewFileDialog::layoutPreview(CRect& checkRect)
{
    CWnd* place = GetDlgItem(IDC_PREVIEW_PLACE);
    if (!place)
        return false;
    CRect r;
    // The marker's rectangle arrives in screen coordinates and must be converted before use. With
    // its left at 10 and bottom at 200, the check box starts at (50, 215), the frame covers (25,
    // 245) to (127, 347), and the repainted area reaches down to 382 to take in the two text
    // lines.
    place->GetWindowRect(r);
    ScreenToClient(r);
    checkRect = CRect(r.left + 40, r.bottom + 15, r.right, r.bottom + 35);
    m_previewFrame = CRect(r.left + 15, r.bottom + 45, r.left + 15 + 102, r.bottom + 147);
    m_infoArea = m_previewFrame;
    m_infoArea.bottom += 35;
    return true;
}

void CPreviewFileDialog::OnInitDone()
{
    CRect checkRect;
    if (!layoutPreview(checkRect))
        return;
    m_previewCheck.Create(LoadResString(IDS_PREVIEW), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, checkRect,
                          this, IDC_PREVIEW_CHECK);
    m_previewCheck.SetFont(GetFont());
    m_previewCheck.SetCheck(m_previewOn ? BST_CHECKED : BST_UNCHECKED);
}

void CPreviewFileDialog::OnSize(UINT type, int cx, int cy)
{
    CFileDialog::OnSize(type, cx, cy);
    CRect checkRect;
    // A resize can arrive before OnInitDone has made the check box; the window test then skips the
    // layout altogether.
    if (m_previewCheck.IsWindow() && layoutPreview(checkRect)) {
        m_previewCheck.MoveWindow(checkRect);
        Invalidate();
    }
}

void CPreviewFileDialog::showPicture(Dib picture)
{
    m_preview.Free();
    m_preview = std::move(picture);
    InvalidateRect(&m_infoArea);
}

void CPreviewFileDialog::OnFileNameChange()
{
    // The first name change after a folder change only clears the flag, so the preview stays empty
    // until the next one. With the preview off, no file is read.
    if (!m_folderChanged && m_previewOn) {
        m_preview.Free();
        showPicture(LoadPreview(GetSelectedPath()));
    }
    m_folderChanged = 0;
}

void CPreviewFileDialog::OnFolderChange()
{
    // The flag makes OnFileNameChange pass over the next name change, and the empty path yields a
    // null picture that clears the preview.
    m_folderChanged = 1;
    m_preview.Free();
    showPicture(LoadPreview(""));
}

Dib CPreviewFileDialog::LoadPreview(const char* path)
{
    if (!path || !*path)
        return Dib();
    CWaitCursor wait;
    Dib picture;
    if (ImagingLoadFile(path, picture) != IMAGING_SUCCESS || picture.IsNull())
        return Dib();
    int colors = 0;
    const std::vector<RGBQUAD> palette = previewDisplayPalette(colors);
    // Without a terminal there are no display colours to reduce to.
    if (palette.empty())
        return picture;
    // Two colours take 1 bit and sixteen take 4; any other count takes 8, so a display of 4
    // colours gets an 8-bit picture with a palette of 4 entries.
    const int bits = colors == 2 ? 1 : colors == 16 ? 4 : 8;
    Dib reduced;
    if (ImagingColorResolution(picture, bits, palette.data(), int(palette.size()),
                               IMAGING_USE_PALETTE | IMAGING_ERROR_DIFFUSION, reduced) != IMAGING_SUCCESS)
        return Dib();
    return reduced;
}

CRect CPreviewFileDialog::FitRect(int width, int height, int boxWidth, int boxHeight)
{
    // Negative sizes count as 0, and 64-bit products cannot overflow for int sizes. The longer
    // side sets the scale and a picture is never enlarged: 200 x 100 in a box of 98 x 98 becomes
    // 98 wide and 100 * 98 / 200 = 49 high, placed at left 0 and top 24. Neither branch can divide
    // by zero, and a size of 0 x 0 gives an empty rectangle in the middle.
    const int64_t w = std::max(width, 0);
    const int64_t h = std::max(height, 0);
    int64_t fitWidth = 0;
    int64_t fitHeight = 0;
    if (w < h) {
        fitHeight = std::min<int64_t>(h, boxWidth);
        fitWidth = w * fitHeight / h;
    } else if (w > 0) {
        fitWidth = std::min<int64_t>(w, boxWidth);
        fitHeight = h * fitWidth / w;
    }
    const int left = int((boxWidth - fitWidth) / 2);
    const int top = int((boxHeight - fitHeight) / 2);
    return CRect(left, top, left + int(fitWidth), top + int(fitHeight));
}

void CPreviewFileDialog::DrawPreview(CDC* dc, const CRect& box)
{
    dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CFont* font = GetFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const CString width = LoadResString(IDS_WIDTH);
    const CString height = LoadResString(IDS_HEIGHT);
    if (m_preview.IsWellFormed()) {
        const int w = m_preview.GetWidth();
        const int h = m_preview.GetHeight();
        // The fit counts the last pixel's place; a picture one pixel wide or
        // high has no extent to scale and shows at its own size (squeezed
        // into the box when longer), centred.
        CRect fit;
        if (w > 1 && h > 1) {
            fit = FitRect(w - 1, h - 1, box.Width(), box.Height());
        } else {
            const int fitWidth = std::min(w, box.Width());
            const int fitHeight = std::min(h, box.Height());
            fit.left = (box.Width() - fitWidth) / 2;
            fit.top = (box.Height() - fitHeight) / 2;
            fit.right = fit.left + fitWidth;
            fit.bottom = fit.top + fitHeight;
        }
        const CRect target(box.left + fit.left, box.top + fit.top, box.left + fit.right, box.top + fit.bottom);
        // A very thin picture can scale to nothing: 3 x 501 in a box of 98 gives 2 * 98 / 500 = 0
        // pixels of width. Painting is skipped then, but the size lines below still appear.
        if (!target.IsRectEmpty()) {
            std::unique_ptr<DibPalette> palette = CreateDibPalette(m_preview);
            PaintDib(dc, CRect(target.left, target.top, target.right - 1, target.bottom - 1), m_preview,
                     CRect(0, 0, w - 1, h - 1), palette.get(), SRCCOPY);
        }
        dc->TextOut(box.left + 1, box.bottom + 7, FormatString("%s: %u", width.c_str(), unsigned(w)));
        dc->TextOut(box.left + 1, box.bottom + 22, FormatString("%s: %u", height.c_str(), unsigned(h)));
    } else {
        dc->TextOut(box.left + 1, box.bottom + 7, FormatString("%s: -", width.c_str()));
        dc->TextOut(box.left + 1, box.bottom + 22, FormatString("%s: -", height.c_str()));
    }
    // The dialog's font must not stay selected in the device context after the drawing, so the
    // previous one goes back.
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CPreviewFileDialog::OnPaint()
{
    // The paint context is made before the early return because it validates the window; without
    // it Windows would keep sending paint messages.
    CPaintDC dc(this);
    if (m_previewFrame.IsRectEmpty())
        return;
    dc.Draw3dRect(m_previewFrame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The inset of 2 on each side keeps the picture off the frame's border and leaves a box of 98
    // x 98 from the 102 x 102 frame. With the preview off, the size lines are left out too.
    if (m_previewOn)
        DrawPreview(&dc, CRect(m_previewFrame.left + 2, m_previewFrame.top + 2, m_previewFrame.right - 2,
                               m_previewFrame.bottom - 2));
}
