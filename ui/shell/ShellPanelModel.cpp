/*
 * Connects a key panel's display with the project: it looks up strips, LEDs and keys, describes
 * them, and starts the dialogs and views that edit them. Strips and LEDs come from the given panel
 * or, when that is null, from the project. Keys are found as untyped pointers that the caller
 * hands back to DescribeKey or OpenKeyEditor. Missing objects on the way give null, false or zero.
 */
#include "ui/shell/ShellPanelModel.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/CodePage.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DLED.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaFKey.h"
#include "ui/dialogs/CDiaLed.h"
#include "ui/dialogs/CDiaQStripOrKey.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstring>

// False leaves the label untouched. A given panel that has no strip container does not fall back
// to the project's strips.
bool ShellPanelModel::GetStripLabel(DKkey* panel, int id, StripLabel& label)
{
    DProject* project = GetProject();
    DTextStripContainer* strips = panel ? panel->GetTextStrips() : project ? project->GetTextStripContainer() : nullptr;
    DTextStrip* strip = strips ? strips->FindStrip(id) : nullptr;
    if (!strip)
        return false;
    LOGFONT lf;
    int size = 0;
    strip->m_TextLOGFONT.GetLogFont(lf, &size);
    std::strncpy(label.face, lf.lfFaceName, sizeof label.face - 1);
    // A weight of 0 means "don't care" in a LOGFONT; the label gets 400, the normal weight,
    // instead.
    label.weight = lf.lfWeight ? int(lf.lfWeight) : 400;
    label.italic = lf.lfItalic;
    label.pointSize = size;
    label.textColor = strip->m_ColorText.GetColor();
    label.bgColor = strip->m_ColorBg.GetColor();
    label.adjust = strip->m_Adjust.GetValue();
    label.vertAdjust = *strip->m_VertAdjust.GetValuePtr();
    // The caller may reuse a label, so the lines of the strip before must go first.
    label.lines.clear();
    for (int i = 0, n = strip->m_Text.GetLineCount(); i < n; ++i)
        label.lines.push_back(strip->m_Text.GetLine(i));
    return true;
}

// ioText is written only when the LED exists; otherwise it keeps the caller's text.
void* ShellPanelModel::FindLed(DKkey* panel, int led, CString& ioText)
{
    DProject* project = GetProject();
    DLEDContainer* leds = panel ? panel->GetLEDs() : project ? project->GetLEDContainer() : nullptr;
    DLED* found = leds ? leds->FindLED(led) : nullptr;
    if (found)
        ioText = found->m_IO.GetText();
    return found;
}

void* ShellPanelModel::FindPanelKey(DKkey* panel, int key)
{
    return panel && panel->GetKeys() ? panel->GetKeys()->FindKey(key) : nullptr;
}

void* ShellPanelModel::FindLocalKey(DBlock* block, int key)
{
    return block && block->GetLocalKeys() ? block->GetLocalKeys()->FindKey(key) : nullptr;
}

void* ShellPanelModel::FindGlobalKey(int key)
{
    DProject* project = GetProject();
    return project && project->GetKeyContainer() ? project->GetKeyContainer()->FindKey(key) : nullptr;
}

void ShellPanelModel::DescribeKey(void* object, KeyText& text)
{
    // The cast checks nothing, so only null or a pointer from one of the three key finders belongs
    // here, not one from FindLed.
    auto* key = static_cast<DKey*>(object);
    if (!key)
        return;
    text.type = key->m_Type.GetValue();
    text.typeText = key->m_Type.GetText();
    text.ioText = key->m_IO.GetText();
    text.blockNo = unsigned(key->m_BlockNo.GetValue());
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->FindBlock(text.blockNo) : nullptr;
    // A key may name a block that does not exist. Kind 0 says so; the type, I/O text and number
    // are already filled in, and the block name is left alone.
    if (!block) {
        text.blockKind = 0;
        return;
    }
    const int kind = block->GetTypeId();
    // The system test comes first, so a block that answers IsSystemBlock counts as 1 even when its
    // type is graphic or text. Any other kind gives 4.
    text.blockKind = block->IsSystemBlock() || kind == kKindSystemBlock ? 1
                     : kind == kKindGraphicBlock                        ? 2
                     : kind == kKindTextBlock                           ? 3
                                                                        : 4;
    text.blockName = OemToAnsi(block->m_Name.GetText().c_str());
}

void ShellPanelModel::GetFunctionKeySet(int& first, int& count)
{
    // A count of 0 stands for no terminal or a terminal without function keys.
    first = count = 0;
    Terminal* terminal = GetTerminal();
    if (TFKey* keys = terminal ? terminal->GetFunctionKeys() : nullptr) {
        first = keys->GetFirst();
        count = keys->GetCount();
    }
}

bool ShellPanelModel::OpenKeyEditor(void* key) { return key && OpenObjectEditor(static_cast<DKey*>(key), TRUE); }

bool ShellPanelModel::RunLedDialog(DKkey* panel, int row)
{
    if (!panel)
        return false;
    // The preselection is a static setting of the dialog class, so it is made before the dialog is
    // constructed.
    CDiaLed::SetPreselection(row);
    CDiaLed dialog(panel, AfxGetMainWnd());
    dialog.DoModal();
    // True says that the dialog was shown, not that it ended with OK; RunTextStripDialog below
    // does report OK.
    return true;
}

bool ShellPanelModel::RunFunctionKeyDialog(DBlock* block, DKkey* panel, int row)
{
    if (!block && !panel)
        return false;
    // The painter counts rows from key 1.
    CDiaFKey::RunForKey(block, panel, row + 1, AfxGetMainWnd());
    return true;
}

// A closed question and an answer without a case of its own both come back as kCancel.
int ShellPanelModel::AskStripOrKey(bool local, bool global, bool strip)
{
    CDiaQStripOrKey question(AfxGetMainWnd());
    question.m_localKeyPossible = local;
    question.m_keyChoicePossible = global;
    question.m_textStripPossible = strip;
    if (question.DoModal() != IDOK)
        return kCancel;
    switch (question.GetResult()) {
    case CDiaQStripOrKey::kLocalKey:
        return kLocalKey;
    case CDiaQStripOrKey::kGlobalKey:
        return kGlobalKey;
    case CDiaQStripOrKey::kTextStrip:
        return kTextStrip;
    default:
        return kCancel;
    }
}

bool ShellPanelModel::RunTextStripDialog(int id, DKkey* panel)
{
    CDiaTextStrip dialog(id, panel, AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
}

bool ShellPanelModel::OpenLedView(int row)
{
    // The row is left with the shell before the view opens, since a table view asks for its start
    // row then.
    GetObjectEditorShell().SetViewRow(VIEW_LEDS, row);
    // The :: reaches the free function, which the method of the same name would otherwise hide.
    return ::OpenLedView() != FALSE;
}

bool ShellPanelModel::OpenFunctionKeyView(int row)
{
    GetObjectEditorShell().SetViewRow(VIEW_FUNCTION_KEYS, row);
    return ::OpenFunctionKeyView() != FALSE;
}

void InstallStripPrinter()
{
    DTextStripContainer::SetStripPrinter(
        [](TerminalPainter* painter, DTextStripContainer& strips, CPrintFormatter* formatter, int fill) {
            // A key panel's strips print through its painter with the panel
            // set; the project's through the terminal's painter.
            DKkey* panel = dynamic_cast<DKkey*>(strips.GetParent());
            // The panel is null when the strips' parent is not a key panel, and that selects the
            // terminal's own strips.
            painter->SetKeyPanel(panel);
            const int result = painter->PrintStrips(formatter, fill);
            // Takes the panel away again, so that the painter's next job does not print as this
            // panel.
            painter->SetKeyPanel(nullptr);
            return result;
        });
}
