#pragma once
// "Deleting or replacing an Alarmgroup": an alarm group that alarms still
// name is about to be deleted or renamed. "Move" gives the alarms (and the
// alarm banners of the graphic blocks, inside groups too) the name of the
// group chosen in the combo box in every language, "Delete" deletes the
// alarms of the group; both end with OK, and only then does the caller go
// on. The names are 8-bit (terminal code page) texts, or 16-bit texts in
// projects with Unicode texts.

#include "platform/base/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/CVOXComboBox.h"

#include <vector>

class DMultiLangString;

class CDiaLrmGrpDeletion : public CDialog {
    DECLARE_DYNAMIC(CDiaLrmGrpDeletion)
public:
    enum : UINT { IDD = 333 };
    enum : int {
        IDC_TEXT = 611,
        IDC_GROUPS = 609,
        IDC_NEW_LABEL = 756,
        IDC_NEW_NAME = 528,
        IDC_OLD_LABEL = 757,
        IDC_OLD_NAME = 758,
        IDC_MOVE = 755,
        IDC_DELETE = 223,
    };

    // The group concerned and the proposed target (empty: none), 8-bit;
    // proposed holds the target's name in every language when the target
    // is not (yet) one of the project's groups.
    CDiaLrmGrpDeletion(const CString& oldName, const CString& newName, CWnd* parent = nullptr,
                       const DMultiLangString* proposed = nullptr);
    // The same in 16-bit text.
    CDiaLrmGrpDeletion(const CStringW& oldName, const CStringW& newName, CWnd* parent = nullptr,
                       const DMultiLangString* proposed = nullptr);

    bool IsUnicode() const { return m_unicode; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnMove();
    void OnDelete();

private:
    // The chosen target, as the project stores it; false when none.
    bool chosenTarget(CString& name, CStringW& wide);
    bool namesOld(const DMultiLangString& name) const;
    // The proposed target, or the project's group of that name; null when
    // neither is.
    const DMultiLangString* targetName(const CString& name, const CStringW& wide) const;
    // Adds a group's name to the combo; answers its index.
    int addGroup(const CString& name, const CStringW& wide);

    bool m_unicode;
    CString m_old, m_new;
    CStringW m_oldW, m_newW;
    const DMultiLangString* m_proposed;
    // The names of each combo entry (its item data is the index here), as
    // the project keeps them: the 8-bit one, and in Unicode mode the
    // 16-bit one, which the combo shows.
    std::vector<CString> m_names;
    std::vector<CStringW> m_wideNames;
    CUniComboBox m_groups;
    CUniCodeEdit m_newEdit, m_oldEdit;
};
