#pragma once
// The main frame's status bar: its MXChange pane shows the link's state as
// an icon.

#include "platform/ui/Bars.h"
#include "platform/ui/Gdi.h"

#include <cstdint>

enum : UINT {
    ID_INDICATOR_MXCHANGE = 30189,
    IDB_STATUS_ICONS = 27,
};

// Registers the two icons of the MXChange pane (bitmap 27).
void RegisterStatusIcons();

class CIconStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CIconStatusBar)
public:
    CIconStatusBar();

    // Set while the MXChange link is online.
    void SetConnected(uint8_t connected) { m_bConnected = connected; }
    uint8_t IsConnected() const { return m_bConnected; }

    // The MXChange pane: nothing while it is disabled, else the online
    // (0) or offline (1) image at its top-left corner.
    void DrawItem(CDC* dc, int index, const CRect& rect) override;

private:
    CImageList m_images;
    bool m_imagesMade = false;
    uint8_t m_bConnected = 0;
};
