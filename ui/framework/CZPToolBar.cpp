/*
 * Reduces the base class's loading result to 1 or 0.
 */
#include "ui/framework/CZPToolBar.h"

IMPLEMENT_DYNAMIC(CZPToolBar, CToolBar)

int CZPToolBar::LoadBitmap(UINT resourceId) { return CToolBar::LoadBitmap(resourceId) ? 1 : 0; }
