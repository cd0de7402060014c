#pragma once
// "Color conversion": how a picture is reduced to the terminal's colours.

#include "platform/ui/Dialog.h"

class CDiaColorRes : public CDialog {
    DECLARE_DYNAMIC(CDiaColorRes)
public:
    enum : UINT { IDD = 396 };
    enum : int { IDC_ERROR_DIFFUSION = 702, IDC_NEAREST_COLOR = 703 };
    enum Method : int { METHOD_ERROR_DIFFUSION = 0, METHOD_NEAREST_COLOR = 1 };

    explicit CDiaColorRes(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    int m_method = METHOD_ERROR_DIFFUSION;
};
