#pragma once
// "Edit textstrip or function key?": what a double click on a place of the
// front panel edits when the place may mean the text strip, the block's
// local key or the project's global key. The opener says which are
// possible; the three buttons answer one of them.

#include "platform/ui/Dialog.h"

class CDiaQStripOrKey : public CDialog {
    DECLARE_DYNAMIC(CDiaQStripOrKey)
public:
    enum : UINT { IDD = 376 };
    enum : int { IDC_TEXT_STRIP = 26, IDC_LOCAL_KEY = 4, IDC_GLOBAL_KEY = 5 };
    enum Result { kNone = 0, kLocalKey = 1, kGlobalKey = 2, kTextStrip = 3 };

    explicit CDiaQStripOrKey(CWnd* parent = nullptr);

    // Set before DoModal.
    bool m_keyChoicePossible = false;
    bool m_localKeyPossible = false;
    bool m_textStripPossible = false;

    // After OK: the button chosen.
    Result GetResult() const { return m_result; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void choose(Result result);

    Result m_result = kNone;
};
