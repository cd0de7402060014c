#pragma once
// The modeless Find window: the text and options with which the engineer
// searches the active table view. The view searches itself through its
// Find hooks (CanFind, BeginFind, FindNext), matching its texts with the
// window's matchers. Cancel only hides the window; the next Find shows it
// again with its last text.

#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"
#include "ui/framework/CUniCodeEdit.h"

class CFormViewGeneral;
class CSearchView;

// The request a search runs with; the views keep their own copy of it.
struct SearchRequest {
    int currentLanguageOnly = 0;
    int wholeWord = 0;
    int matchCase = 0;
    // Not used by the window; the views may keep their place here.
    int extra1 = 0;
    int extra2 = 0;
    // The text is to be taken from its 16-bit form.
    int unicode = 0;
    // -1 up, +1 down.
    int direction = 1;
    // The text in the terminal's code page, and as 16-bit text.
    CString text;
    CStringW wideText;
    // The window whose matchers apply the options.
    CSearchView* dialog = nullptr;
    // Which options the view offers.
    int enableWholeWord = 0;
    int enableCurrentLanguage = 0;
    int enableMatchCase = 0;
    int enableUp = 0;
    int enableDown = 0;
};

class CSearchView : public CDialog {
    DECLARE_DYNAMIC(CSearchView)
public:
    enum : UINT { IDD = 661 };
    enum : int {
        IDC_TEXT = 1542,
        IDC_WHOLE_WORD = 1539,
        IDC_MATCH_CASE = 1538,
        IDC_CURRENT_LANGUAGE = 1543,
        IDC_UP = 1540,
        IDC_DOWN = 1541,
    };
    // The view kind that stands for none.
    static constexpr int kNoKind = 19;

    CSearchView();

    // Whether the request's text occurs in the text under the request's
    // options: an 8-bit text in the terminal's code page, or a 16-bit one.
    bool MatchText(const char* text) const;
    bool MatchText(const CStringW& text) const;
    // The same rule for any request.
    static bool Matches(const SearchRequest& request, const std::u16string& text);

    // The active project window's view becomes the target of the search.
    void BeginFind();
    // Next: the target's next match, or the information beep.
    void OnNext();

    CFormViewGeneral* GetTarget() const { return m_target; }
    const SearchRequest& GetRequest() const { return m_request; }
    // The search text's edit (its 16-bit editor takes the typing of 16-bit
    // texts).
    CUniCodeEdit& GetTextEdit() { return m_edit; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The open view of the kind, when it can be searched.
    CFormViewGeneral* findTarget(int kind) const;
    void takeControls();
    void showMembers();
    void enableControls(bool on);

    CFormViewGeneral* m_target = nullptr;
    int m_kind = kNoKind;
    CString m_text;
    SearchRequest m_request;
    CUniCodeEdit m_edit;
};
