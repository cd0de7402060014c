#pragma once
// The range of the I/O cross reference: a start and an end address, each
// typed into its own address group. OK sets the bounds of the calling
// view's cross reference (an empty side stays open); Cancel leaves them and
// tells the view to close.

#include "docmodel/DIOValue.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class IORefRange;

class CDiaIOXReference : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaIOXReference)
public:
    enum : UINT { IDD = 391 };
    enum : int {
        IDC_START_LABEL = 677,
        IDC_START = 1001,
        IDC_START_BUTTON = 682,
        IDC_START_NAME = 804,
        IDC_END_LABEL = 678,
        IDC_END = 1002,
        IDC_END_BUTTON = 340,
        IDC_END_NAME = 805,
    };

    CDiaIOXReference(IORefRange* range, CWnd* parent = nullptr);

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    // The range is the view's own, not the project's: taking it leaves
    // the project unchanged.
    int ValidateAndApply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    const DIOValue& GetStart() const { return m_start; }
    const DIOValue& GetEnd() const { return m_end; }

private:
    IORefRange* m_range;
    DIOValue m_start;
    DIOValue m_end;
    CIOEdit m_startEdit;
    CIOEdit m_endEdit;
    CIOButton m_startButton;
    CIOButton m_endButton;
    CIOControls m_startGroup;
    CIOControls m_endGroup;
};
