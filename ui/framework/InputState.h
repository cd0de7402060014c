#pragma once
// The keyboard and mouse state of the input message being handled, and a
// window's font: small services the views and dialogs share.

class CFont;
class CWnd;

// 1 while the key or button is held, else 0.
int IsLeftButtonDown();
int IsShiftDown();
int IsAltDown();
int IsCtrlDown();

// The window's current font (owned by the window, valid until its font
// changes); null without a window.
CFont* GetWindowFont(CWnd* window);
