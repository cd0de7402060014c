#pragma once
// What the front-panel painters ask of the current project, its key panels
// and the program's editors: the text strips, keys and LEDs, the block a
// key jumps to, and the editors a double click on the panel opens. The
// program has no function-key table view: asked for, it answers that it
// cannot open.

#include "render/TerminalPainter.h"

class ShellPanelModel : public PanelModel {
public:
    bool GetStripLabel(DKkey* panel, int id, StripLabel& label) override;
    void* FindLed(DKkey* panel, int led, CString& ioText) override;
    void* FindPanelKey(DKkey* panel, int key) override;
    void* FindLocalKey(DBlock* block, int key) override;
    void* FindGlobalKey(int key) override;
    void DescribeKey(void* key, KeyText& text) override;
    void GetFunctionKeySet(int& first, int& count) override;
    bool OpenKeyEditor(void* key) override;
    bool RunLedDialog(DKkey* panel, int row) override;
    bool RunFunctionKeyDialog(DBlock* block, DKkey* panel, int row) override;
    int AskStripOrKey(bool local, bool global, bool strip) override;
    bool RunTextStripDialog(int id, DKkey* panel) override;
    // The LED table view, opened on that row.
    bool OpenLedView(int row) override;
    bool OpenFunctionKeyView(int row) override;
};

// Lets the project's and the key panels' strip lists print through their
// painters.
void InstallStripPrinter();
