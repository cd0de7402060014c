#pragma once
// "System Monitor": the system monitor object has only its background
// and text colours, edited in a small dialog on a copy of the object that
// OK writes back (and marks modified, changed or not).

#include "docmodel/DFColor.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaGeneral.h"

#include <memory>

class DBase;
class DGrSysMonitor;

class DiaGrSysMonitor : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaGrSysMonitor)
public:
    enum : UINT { IDD = 404 };
    enum : int { IDC_BG = 570, IDC_TEXT = 572 };

    explicit DiaGrSysMonitor(DBase* object, CWnd* parent = nullptr);
    ~DiaGrSysMonitor() override;

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override { LoadBindings(); }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    // The bindings, then the terminal's check of the copy, which names
    // the control to focus.
    int Validate() override;
    void Apply() override;

    DFColor m_bgColor;
    DFColor m_textColor;

private:
    CColorSelectButton m_bgButton;
    CColorSelectButton m_textButton;
    DGrSysMonitor* m_object;
    std::unique_ptr<DGrSysMonitor> m_copy;
};
