#pragma once
// The tip of the day: one tip at a time from a text file beside the
// program (or beside the language pack in use), continuing where the last
// showing stopped. Tips file: a line that begins with a blank, a tab, a
// line end or ';' is skipped, every other line is one tip.

#include "platform/ui/Dialog.h"

#include <cstdio>

class CTipDlg : public CDialog {
public:
    explicit CTipDlg(CWnd* parent = nullptr);
    ~CTipDlg() override;
    CTipDlg(const CTipDlg&) = delete;
    CTipDlg& operator=(const CTipDlg&) = delete;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The tips file: "tips.txt" beside the program for the fallback or
    // without a language pack, else the pack's name with ".txt". True when
    // the path differs from the one built last in this run.
    static BOOL GetTipsFilePath(CString& path, BOOL fallback);
    // Moves to the next tip, starting at the top again after the last one;
    // a file without any tip gives no tip.
    void ReadNextTip();

    // Show the tip when the program starts (the check box).
    int m_bStartup = 1;
    CString m_strTip;

private:
    std::FILE* m_pStream = nullptr;
};
