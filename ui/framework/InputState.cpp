/*
 * Reads held keys through GetKeyState, whose result is negative while the key is down; the low
 * toggle bit plays no part.
 */
#include "ui/framework/InputState.h"

#include "platform/ui/Window.h"

int IsLeftButtonDown() { return GetKeyState(VK_LBUTTON) < 0 ? 1 : 0; }

int IsShiftDown() { return GetKeyState(VK_SHIFT) < 0 ? 1 : 0; }

int IsAltDown() { return GetKeyState(VK_MENU) < 0 ? 1 : 0; }

int IsCtrlDown() { return GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }

CFont* GetWindowFont(CWnd* window) { return window ? window->GetFont() : nullptr; }
