/*
 * Saves a frame's show state and normal rectangle as one profile string. The window title is the
 * key, so frames with equal titles share one entry.
 */
#include "ui/framework/FramePlacement.h"

#include "platform/base/Profile.h"
#include "platform/ui/Frame.h"

#include <cstdio>

void WriteFramePlacement(CFrameWnd* frame)
{
    if (!frame || !frame->IsWindow())
        return;
    WINDOWPLACEMENT placement;
    if (!frame->GetWindowPlacement(&placement))
        return;
    // The restored rectangle, even while the frame is maximised or minimised.
    const CRect& r = placement.rcNormalPosition;
    // The minimised and maximised positions are the system's own here.
    char value[128];
    std::snprintf(value, sizeof value, "%d,%d,%d,%d,%d,%d,%d,%d,%d", int(placement.showCmd), -1, -1, -1, -1, r.left,
                  r.top, r.right, r.bottom);
    WriteProfileString("Position", frame->GetWindowText().c_str(), value);
}
