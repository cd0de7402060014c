#pragma once
// "Rebind": when an I/O name list entry changes, whether the objects that
// use it keep their I/O names (and take the new address) or keep their
// addresses (and take the new name). m_choice stays -1 when the user
// picks neither.

#include "platform/ui/Dialog.h"

class CRebind : public CDialog {
    DECLARE_DYNAMIC(CRebind)
public:
    enum : UINT { IDD = 626 };
    enum : int { IDC_UPDATE_ADDRESS = 1511, IDC_UPDATE_NAME = 1512 };
    enum Choice : int { CHOICE_NONE = -1, CHOICE_UPDATE_ADDRESS = 0, CHOICE_UPDATE_NAME = 1 };

    explicit CRebind(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    int m_choice = CHOICE_NONE;
};
