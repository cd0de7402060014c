#pragma once
// The font choice: a face of the screen's fonts and a size in points, on a
// template of its own (so that tests answer it like any dialog).

#include "platform/base/GdiTypes.h"
#include "platform/ui/Dialog.h"

enum : UINT { IDD_FONT_PLATFORM = 0x7804 };
enum : int { IDC_FONT_FACE = 1136, IDC_FONT_SIZE = 1138 };

// What the dialog offers.
enum : DWORD {
    CF_SCREENFONTS = 0x00000001,
    CF_INITTOLOGFONTSTRUCT = 0x00000040,
    CF_TTONLY = 0x00040000,
    CF_SCRIPTSONLY = 0x00000400,
    CF_LIMITSIZE = 0x00002000,
};

class CFontDialog : public CDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    // Starts on the face (and the size of the height) of logFont when given.
    // With CF_TTONLY only scalable faces are offered; with CF_LIMITSIZE only
    // the sizes m_nSizeMin to m_nSizeMax.
    explicit CFontDialog(const LOGFONT* logFont = nullptr, DWORD flags = CF_SCREENFONTS, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString GetFaceName() const { return m_face; }
    // The chosen size in points.
    int GetSize() const { return m_size; }

    DWORD m_flags;
    int m_nSizeMin = 8;
    int m_nSizeMax = 72;

private:
    CString m_face;
    int m_size = 0;
};
