#pragma once
// "Block No": another number for a pasted block whose number is taken. It
// proposes the first free number and writes nothing into the project; the
// caller reads the new number after OK.

#include "ui/framework/CDiaGeneral.h"

class CDiaBlockChange : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaBlockChange)
public:
    enum : UINT { IDD = 265 };
    enum : int { IDC_CURRENT_NO = 332, IDC_NEW_NO = 333 };

    explicit CDiaBlockChange(unsigned currentNo, CWnd* parent = nullptr);

    unsigned GetCurrentNo() const { return m_currentNo; }
    unsigned GetNewNo() const { return m_newNo; }

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override {}
    void OnOK() override;

protected:
    void PreInitDialog() override {}

private:
    unsigned m_currentNo;
    unsigned m_newNo = 0;
};

// The first number from 0 up that no block of the current project has.
unsigned FirstFreeBlockNo();
