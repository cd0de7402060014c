#pragma once
// "Data logger": the name, sampling interval and sample count of one data
// logger, the limit and signal for a nearly full sample buffer, whether
// every sample or only changed ones are stored, and the signals that enable
// sampling and erase the samples. The dialog edits a copy and writes it
// back into the logger on OK; Cancel leaves the logger as it was.

#include "project/DLogger.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"

class CLogger : public CDiaGeneral {
    DECLARE_DYNAMIC(CLogger)
public:
    enum : UINT { IDD = 665 };
    enum : int {
        IDC_NAME = 328,
        IDC_INTERVAL = 1562,
        IDC_SAMPLE_COUNT = 1563,
        IDC_FULL_LIMIT = 1564,
        IDC_STORE_CHANGED = 1569,
        IDC_STORE_ALL = 1570,
        IDC_STORE_GROUP = 1571,
        IDC_FULL_IO = 372,
        IDC_FULL_IO_BUTTON = 373,
        IDC_FULL_IO_NAME = 374,
        IDC_ENABLE_IO = 361,
        IDC_ENABLE_IO_BUTTON = 878,
        IDC_ENABLE_IO_NAME = 1565,
        IDC_ERASE_IO = 1566,
        IDC_ERASE_IO_BUTTON = 1567,
        IDC_ERASE_IO_NAME = 1568,
    };
    // The highest sample count and sample-full limit the edits take.
    static constexpr unsigned kMaxSamples = 65534;

    // logger: the project's logger to edit (not owned).
    explicit CLogger(DLogger* logger, CWnd* parent = nullptr);

    const DLogger& GetCopy() const { return m_copy; }

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void PreInitDialog() override;

private:
    // The signal groups: sample full, enable, erase, and the sample-now
    // group, which has no controls on this form.
    enum { kFullGroup, kEnableGroup, kEraseGroup, kSampleNowGroup, kGroups };

    void storeAll();
    // The interval as a time of hours, minutes and seconds, shown again.
    void normalizeInterval();
    CWnd* controlOfField(const DDataField* field);

    DLogger* m_logger;
    DLogger m_copy;
    CString m_name;
    CVOXEditOem m_nameEdit;
    CString m_interval;
    unsigned m_sampleCount = 0;
    unsigned m_fullLimit = 0;
    int m_storeMode = 0; // 0 changed samples, 1 all
    CIOEdit m_ioEdits[kGroups - 1];
    CIOButton m_ioButtons[kGroups - 1];
    CIOControls m_groups[kGroups];
};
