#pragma once
// "Disk settings": the size of the terminal's disk, the extension of the
// files the terminal writes to it and their field separator. Edits the
// project's own disk settings; the model's disk encoder checks them.

#include "platform/base/CString.h"
#include "ui/framework/CDiaGeneral.h"

class DSetupDisk;

class CDiaSetupDisk : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupDisk)
public:
    enum : UINT { IDD = 349 };
    enum : int { IDC_SIZE = 561, IDC_EXTENSION = 563, IDC_SEPARATOR = 565 };

    explicit CDiaSetupDisk(DSetupDisk* disk, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;

private:
    DSetupDisk* m_disk;
    // The numbers as typed: the encoder judges the text.
    CString m_size;
    CString m_extension;
    CString m_separator;
};

// The document's "Disk settings..." command: the dialog on the current
// project's disk settings; true when it ended with OK.
bool RunDiskSettingsDialog();
// Whether the command is offered: the current model has disk settings.
bool DiskSettingsAvailable();
