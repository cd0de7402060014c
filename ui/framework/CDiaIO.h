#pragma once
// "I/O": one controller I/O address on its own (a logger channel): the
// address, its data type and its I/O name. The dialog edits a copy and
// writes it back into the field on OK.

#include "docmodel/DIOValue.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class CDiaIO : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaIO)
public:
    enum : UINT { IDD = 672 };
    enum : int {
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 1034,
    };

    // field: the I/O field to edit (not owned); its own address check
    // judges the entry.
    explicit CDiaIO(DIOValue* field, CWnd* parent = nullptr);

    const DIOValue& GetCopy() const { return m_copy; }

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    DIOValue* m_field;
    DIOValue m_copy;
    CIOEdit m_edit;
    CIOButton m_button;
    CIOControls m_group;
};
