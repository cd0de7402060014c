#pragma once
// A tool bar whose button images follow the system colours.

#include "platform/ui/Bars.h"

class CZPToolBar : public CToolBar {
    DECLARE_DYNAMIC(CZPToolBar)
public:
    // The bitmap of the program's resources with the standard button
    // colours mapped to the system's (mapped again when they change);
    // 0 when the resource is missing, else 1.
    int LoadBitmap(UINT resourceId);
};
