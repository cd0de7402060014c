#pragma once
// Buttons that choose a terminal colour. The button keeps its own copy of
// the colour; its click action opens the colour chooser, and afterwards it
// sends its command to the main window.

#include "docmodel/DFColor.h"
#include "platform/ui/Controls.h"

#include <functional>

class CColorSelectButton : public CButton {
    DECLARE_DYNAMIC(CColorSelectButton)
public:
    CColorSelectButton();

    // The button's copy of the colour.
    void SetColor(const DFColor& color);
    const DFColor& GetColor() const { return m_color; }
    // The command sent to the main window after a change (0: none).
    void SetCommandId(UINT id) { m_commandId = id; }
    UINT GetCommandId() const { return m_commandId; }
    void SetMarkDirty(int markDirty) { m_markDirty = markDirty; }

    // The click action: the colour chooser on the button's colour; on a
    // choice the colour is taken and the command is sent.
    virtual void ChooseColor();

    // The colour chooser (the colour dialog unless another is set; null
    // sets the dialog back): answers whether a colour was chosen, into the
    // colour it is given, and whether the dialog changed anything.
    using Chooser = std::function<bool(DFColor& color, CWnd* owner, bool& dirty)>;
    static void SetChooser(Chooser chooser);

    BOOL OnChildNotify(UINT code) override;

protected:
    // Runs the chooser; true when a colour was taken.
    bool RunChooser(bool& dirty);
    void SendCommand();

    DFColor m_color;
    UINT m_commandId = 0;
    int m_markDirty = 1;
};

// Moves a colour between a colour button of the dialog and a field: into
// the button when loading, the button's colour index into the field when
// saving.
class CDataExchange;
void DDX_ColorSelect(CDataExchange* dx, int id, DFColor& color);

// The palette's colour button: its click only sends its command; the main
// frame opens the chooser itself.
class CColorSelectButtonModeLess : public CColorSelectButton {
    DECLARE_DYNAMIC(CColorSelectButtonModeLess)
public:
    void ChooseColor() override;
    // The chooser on the button's colour; true when a colour was taken.
    bool OpenChooser()
    {
        bool dirty = false;
        return RunChooser(dirty);
    }
};

// A dialog that shows a preview of a colour scheme.
class IColorSchemePreview {
public:
    virtual ~IColorSchemePreview() = default;
    virtual void RefreshPreview() = 0;
};

// The colour button of the colour scheme dialog: after a choice the
// dialog's preview is refreshed.
class CColorSchemeSelectButton : public CColorSelectButton {
    DECLARE_DYNAMIC(CColorSchemeSelectButton)
public:
    void SetSchemeDialog(CWnd* dialog) { m_dialog = dialog; }
    CWnd* GetSchemeDialog() const { return m_dialog; }
    void Pick() { ChooseColor(); }
    void ChooseColor() override;

private:
    CWnd* m_dialog = nullptr;
};
