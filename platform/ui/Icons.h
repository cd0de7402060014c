#pragma once
// Window icons: drawn by the program and registered by resource id, like
// its bitmaps and cursors. Pixels of RGB(255, 0, 255) are transparent.

#include "platform/ui/Gdi.h"

struct HICON__;
using HICON = HICON__*;

// Registers an icon of size x size pixels (a null painter takes it away).
void RegisterIconResource(UINT id, int size, BitmapPainter paint);
// The icon of a resource id; null (and the last error
// ERROR_RESOURCE_NAME_NOT_FOUND) when the program has none. An icon is made
// once and lives as long as the program: it is never destroyed.
HICON LoadIconResource(UINT id);
// The resource id an icon was loaded from; 0 for null.
UINT GetIconResourceId(HICON icon);

// The system's own icons, by the ids of LoadStandardIcon.
enum : UINT { IDI_QUESTION = 32514 };
// A system icon: the question mark of IDI_QUESTION; null (and the last
// error ERROR_RESOURCE_NAME_NOT_FOUND) for an id the system has no icon
// of. Made once, never destroyed; GetIconResourceId answers its id.
HICON LoadStandardIcon(UINT id);

// The icon a window shows in its title bar; answers the previous one.
HICON SetWindowIcon(CWnd* wnd, HICON icon);
HICON GetWindowIcon(const CWnd* wnd);
