#pragma once
// The print dialog of the project documentation: the printer part of the
// platform's print dialog and, on the same page, what of the project is
// printed and how. Its choices live in the document root's documentation
// print options; it changes them on OK, "Save Settings" and "Preview" only
// (the last two also write them to the registry).

#include "platform/ui/Print.h"

#include <map>

class DocPrintOptions;

// Commands and controls of the dialog.
enum : int {
    IDD_PRINT_PROJECT = 261,
    IDC_PRINT_SAVE_SETTINGS = 1015,
    IDC_PRINT_PREVIEW = 891,
    IDC_PRINT_MARK_ALL = 1025,
    IDC_PRINT_MARK_NONE = 759,
    IDC_PRINT_HELP = 533,
    IDC_PRINT_COVER = 1026,
    IDC_PRINT_CONTENTS = 1027,
    IDC_PRINT_BLOCK_LIST = 1023,
    IDC_PRINT_BLOCKS = 1031,
    IDC_PRINT_ALL = 1004,
    IDC_PRINT_INTERVAL = 1005,
    IDC_PRINT_FROM = 1006,
    IDC_PRINT_TO = 1007,
    IDC_PRINT_FROM_LABEL = 619,
    IDC_PRINT_TO_LABEL = 617,
    IDC_PRINT_INCLUDE = 1016,
    IDC_PRINT_DRAW_TERMINAL = 1032,
    IDC_PRINT_ALARMS = 1008,
    IDC_PRINT_FUNCTION_KEYS = 1010,
    IDC_PRINT_LEDS = 1011,
    IDC_PRINT_TIME_CHANNELS = 1009,
    IDC_PRINT_SETUP = 1012,
    IDC_PRINT_SYMBOLS = 530,
    IDC_PRINT_MESSAGE_LIBRARY = 1017,
    IDC_PRINT_PASSWORDS = 1029,
    IDC_PRINT_MACROS = 631,
    IDC_PRINT_DATA_EXCHANGE = 632,
    IDC_PRINT_LOGGERS = 1558,
    IDC_PRINT_TEXT_STRIPS = 1019,
    IDC_PRINT_FILL_TEXT_STRIPS = 1028,
    IDC_PRINT_TEST_RESULT = 1030,
    IDC_PRINT_NAMES_1 = 1300,
    IDC_PRINT_NAMES_2 = 1301,
    IDC_PRINT_NAMES_INTERNAL = 1302,
    IDC_PRINT_XREF = 1020,
    IDC_PRINT_XREF_VIEW = 1021,
    IDC_PRINT_BLOCK_DIAGRAM = 1018,
    IDC_PRINT_DIAGRAM_VIEW = 1022,
    IDC_PRINT_FIT = 702,
    IDC_PRINT_SCALE = 703,
    IDC_PRINT_SCALE_TEXT = 865,
    IDC_PRINT_COMPACT = 1013,
};
// The command that opens the print preview.
enum : UINT { ID_FILE_PRINT_PREVIEW_COMMAND = 57609 };

class CDiaPrint : public CPrintDialog {
    DECLARE_DYNAMIC(CDiaPrint)
public:
    explicit CDiaPrint(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The dialog was closed with "Preview": the print command prints
    // nothing.
    BOOL IsPreviewRequested() const { return m_previewRequested; }
    DocPrintOptions* GetOptions() const { return m_options; }

    // The check box states and choices of the controls.
    std::map<int, int> m_checks;
    int m_interval = 0;    // 0 all blocks, 1 an interval
    unsigned m_from = 0;   // 0..999
    unsigned m_to = 0;     // 0..999
    int m_scaleChoice = 0; // 0 fit to page, 1 scale
    CString m_scaleText;

private:
    // Whether a check box can be ticked on this terminal and project.
    bool IsSupported(int id) const;
    bool IsViewOpen(int kind) const;
    void LoadFromOptions();
    // Reads the controls and stores them into the options; false when a
    // control's value is refused.
    bool StoreToOptions();
    void UpdateEnabled();
    void MarkAll(bool check);
    void Enable(int id, bool enable);

    DocPrintOptions* m_options = nullptr;
    BOOL m_previewRequested = FALSE;
};
