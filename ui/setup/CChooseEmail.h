#pragma once
// "Choose email recipients:": the recipients of a block or an alarm, as
// numbers of the project's predefined e-mail addresses. The chosen list
// (left) and the predefined list (right) trade rows with "<< &Add" and
// "&Remove >>" or a double click; at most eight are chosen. Numbers
// without an address show as "<empty>", anything else as one "<illegal>"
// row, and stay until removed. OK writes the numbers, ascending and
// separated by ",", into the caller's text.
//
// CEmailListBox shows the recipients of such a text in a plain list box.

#include "docmodel/CCommaList.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CDiaGeneral.h"

class DSetupNetServiceSMTPClient;

class CChooseEmail : public CDiaGeneral {
    DECLARE_DYNAMIC(CChooseEmail)
public:
    enum : UINT { IDD = 527 };
    enum : int {
        IDC_ADD = 744,
        IDC_REMOVE = 759,
        IDC_PREDEFINED = 1372,
        IDC_CHOSEN = 984,
    };
    static constexpr int kMaxChosen = 8;

    // text: the recipient text, replaced on OK.
    explicit CChooseEmail(CString& text, CWnd* parent = nullptr);

    // Whether rows were moved (also when the dialog was then cancelled).
    bool IsChanged() const { return m_changed; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void InitControls() override;
    void Apply() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnAdd();
    void OnRemove();
    void FillLists();

private:
    // A row (number, address, item data) in the list's text order.
    static void addRow(COEListCtrl& list, int number, const CString& address);

    CString& m_text;
    CCommaList m_list;
    DSetupNetServiceSMTPClient* m_smtp = nullptr;
    bool m_changed = false;
    CButton m_add;
    CButton m_remove;
    COEListCtrl m_predefined;
    COEListCtrl m_chosen;
};

class CEmailListBox : public CListBox {
public:
    // Shows the recipients of the text: the addresses, then "<empty>"
    // for numbers without one, then "<illegal>" once for the rest.
    void Fill(const char* text);

private:
    DSetupNetServiceSMTPClient* m_smtp = nullptr;
};

// The project's e-mail service; null without one.
DSetupNetServiceSMTPClient* FindEmailService();
