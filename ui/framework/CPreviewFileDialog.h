#pragma once
// The file-open dialog for pictures that become symbols: beside the file
// list a "Preview" check box and a square preview of the selected picture
// as the current terminal's display would show it (its colour depth and
// palette), with the picture's width and height below it. While the dialog
// exists, bitmap files show their own image as their icon in the file list
// (the shell's "Paint.Picture" default icon is set to the file itself and
// put back afterwards).

#include "platform/base/Dib.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"

class CDC;

class CPreviewFileDialog : public CFileDialog {
public:
    // The template's marker of the preview's place, and the check box.
    enum : int { IDC_PREVIEW_PLACE = 6000, IDC_PREVIEW_CHECK = 6001 };

    CPreviewFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       CWnd* parent = nullptr);
    ~CPreviewFileDialog() override;

    // The picture of a file reduced to the current display's colours; null
    // for an empty path or a file that cannot be read as a picture.
    virtual Dib LoadPreview(const char* path);
    // The picture (or "-" without one) and its size lines in the box.
    virtual void DrawPreview(CDC* dc, const CRect& box);
    // A width x height picture fitted into a box of boxWidth x boxHeight,
    // keeping its proportions, centred; in the box's coordinates.
    virtual CRect FitRect(int width, int height, int boxWidth, int boxHeight);

    int IsPreviewOn() const { return m_previewOn; }
    const Dib& GetPreviewPicture() const { return m_preview; }
    // The square frame of the preview, and that frame with the two size
    // lines below it (the part repainted on changes).
    const CRect& GetPreviewFrame() const { return m_previewFrame; }
    const CRect& GetInformationArea() const { return m_infoArea; }

    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    // The places of the check box and the preview from the template's
    // marker; false when the template has no marker.
    bool layoutPreview(CRect& checkRect);
    void showPicture(Dib picture);

    CButton m_previewCheck;
    // The shell's default icon of bitmap files before the dialog changed
    // it, and whether there was one.
    bool m_iconKeyChanged = false;
    bool m_hadIcon = false;
    CString m_savedIcon;
    int m_folderChanged = 0;
    int m_previewOn = 1;
    Dib m_preview;
    CRect m_previewFrame;
    CRect m_infoArea;
};
