#pragma once
// A view whose window holds the controls of a dialog template, placed as
// the template lays them out and then left where they are, so that the
// view's owner can move and size them as its window changes. A control's
// command and notifications reach the view as they would a dialog. A
// window smaller than the form scrolls it: the controls move with the
// scroll position.

#include "platform/ui/ScrollView.h"

// The default push button of a dialog or form (wParam: the button's id).
// DM_GETDEFID answers the id in the low word and kHasDefaultId in the high
// word, or 0 without a default button.
enum : UINT { DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1 };
inline constexpr LRESULT kHasDefaultId = 0x534B;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId);

    // The view with the template's controls at their designed places; its
    // size is the template's until the frame sizes it.
    BOOL CreateView(CFrameWnd* frame, UINT id, CCreateContext* context) override;
    // The members go into the controls.
    void OnInitialUpdate() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT GetTemplateId() const { return m_templateId; }
    // The client size of the form as designed.
    CSize GetDesignedSize() const { return m_designed; }
    // Presses a button of the form as the user would.
    void PressButton(int id) { SendMessage(WM_COMMAND, WPARAM(UINT(id)), 0); }
    // Enter that no control kept: the focused push button, else the default
    // one (the template's, or the one DM_SETDEFID chose), when it is shown
    // and enabled.
    void PressDefaultButton();

protected:
    // The controls move by the scroll.
    void OnScrolledBy(CSize moved) override;

private:
    UINT m_templateId;
    CSize m_designed;
    int m_defaultId = 0;
};
