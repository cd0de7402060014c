#pragma once
// The alarm tag synchronisation: reads the controller projects, their
// alarm tags and the designer project's alarm tags from the server, lets
// the user (or an automatic run) choose per controller project which alarm
// tags the designer uses, writes that choice to the designer project on
// the server and hands the designer its alarms back through the
// connection's lists. The program has a dialog of the same name (alarms
// from an I/O name list); this one lives in the link's namespace.

#include "docmodel/ProgressTextWindow.h"
#include "platform/ui/COEListCtrl.h"
#include "xchlink/DiaMXChangeSelectTagProject.h"
#include "xchlink/MXCAlarms.h"

#include <memory>

class ZPCDEInterface;

enum : UINT {
    IDD_MXC_ALARM_IMPORT = 205,
    IDD_MXC_PROJECT_PROPERTIES = 206,
    // The synchronisation's lists and buttons.
    IDC_MXC_AI_PROJECTS = 1011,
    IDC_MXC_AI_SELECTED = 1012,
    IDC_MXC_AI_AVAILABLE = 1013,
    IDC_MXC_AI_PROPERTIES = 1020,
    IDC_MXC_AI_SELECT = 1021,
    IDC_MXC_AI_DESELECT = 1022,
    IDC_MXC_AI_SELECT_ALL = 1023,
    IDC_MXC_AI_DESELECT_ALL = 1024,
    // "Default values": the alarm definition's controls are these plus 10,
    // and its alarm group.
    IDC_MXC_AI_DEF_ON = 1030,
    IDC_MXC_AI_DEF_OFF = 1031,
    IDC_MXC_AI_DEF_ACK_NOTIFY = 1032,
    IDC_MXC_AI_DEF_RESET = 1033,
    IDC_MXC_AI_DEF_REMOTE_ACK = 1034,
    IDC_MXC_AI_DEF_INFO_BLOCK = 1035,
    IDC_MXC_AI_DEF_ACK_REQUIRED = 1036,
    IDC_MXC_AI_DEF_HISTORY = 1037,
    IDC_MXC_AI_DEF_PRINTER = 1038,
    IDC_MXC_AI_USE_ALARM_STACK = 1039,
    IDC_MXC_AI_ALARM_OFFSET = 10,
    IDC_MXC_AI_ALARM_GROUP = 1049,
    // The project properties.
    IDC_MXC_PP_TYPE = 1060,
    IDC_MXC_PP_NAME = 1061,
    IDC_MXC_PP_STATION = 1062,
    IDC_MXC_PP_TSNP = 1063,
    IDC_MXC_PP_AUTO = 1064,
};

namespace xchlink {

class CDiaAlarmImport : public CDiaMXChangeBase {
public:
    // The progress window is made (and shown) here; automatic: the run
    // is not interactive.
    CDiaAlarmImport(ZPCDEInterface& link, bool automatic);
    ~CDiaAlarmImport() override;

    // ---- the synchronisation
    bool ReadData();
    void UpdateFromProjects();
    // I/O text, alarm text and group from the alarm's node and project.
    void FillAlarmFromNode(CMXCAlarm& alarm);
    // The device and the number in the driver's base.
    CString FormatAddress(const CMXCNode& node);
    // The controller programming tool's alarm text of the node.
    CString GetAlarmTagText(const CMXCNode& node);
    std::unique_ptr<CMXCAlarm> NewAlarmFromDefaults(std::unique_ptr<CMXCNode> node, CMXCAlarmProject* project);
    std::unique_ptr<CMXCAlarm> CopyAlarm(const CMXCAlarm& alarm, std::unique_ptr<CMXCNode> node,
                                         CMXCAlarmProject* project);
    bool WriteData();
    // The client library's result, 0 for success.
    int WriteProject(CMXCAlarmProject& project);
    bool AutoSync();
    // Moves the row of "Available tags" to "Selected tags"; false (and
    // the row stays) when its project has no station.
    bool SelectTag(int row);
    void DeselectTag(int row);

    // ---- the dialog
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;
    void OnShowWindow(BOOL show, UINT status) override;

    void FillTagLists();
    void UpdateButtons();
    void ShowAlarmDefinition();
    void ShowDefaults();
    // The project properties of the project row; true on OK.
    bool EditProject(int row);

    ZPCDEInterface& m_link;
    CMXCAlarmProjectList m_listProjects;
    // The controller programming tool's alarm tags by global tag id.
    CMXCNodeMap m_mapAlarmTags;
    bool m_bUseAlarmStack = false;
    bool m_bAutomatic = false;
    // Above 0 while controls are set, so that no change is read back.
    int m_nUpdating = 0;
    COEListCtrl m_listProjectCtrl;
    COEListCtrl m_listAvailable;
    COEListCtrl m_listSelected;
    std::unique_ptr<ProgressTextWindow> m_pProgress;

private:
    bool m_bColumnsSized = false;
    void Progress(const char* text);
    // Each list's columns share its width.
    void SizeColumns();
    // The connection's last error text: read under the connection's lock,
    // as the worker's next call on the connection clears it.
    CString LastErrorText();
    // The message box of a failed read or write, with the error text.
    void ReportFailure(const char* text, const CString& error);
    void FillInfoBlocks(int id);
    void SetAttributes(int base, const CMXCAlarm* alarm);
    void GetAttributes(int base, CMXCAlarm& alarm);
    void EnableAlarmDefinition(bool enable);
    void AddTagRow(COEListCtrl& list, CMXCAlarmProject* project, CMXCNode* node, CMXCAlarm* alarm);
    void DeleteTagRow(COEListCtrl& list, int row);
    void ShowProjectRow(int row);
    // The I/O edit the user left: the driver's check.
    void CheckIO(int id);
};

} // namespace xchlink

// The settings of one controller project of the synchronisation.
class CDiaMXChangeProjectProperties : public CDiaMXChangeBase {
public:
    CDiaMXChangeProjectProperties(ZPCDEInterface& link, CMXCAlarmProject& project, bool useAlarmStack, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // "Host" -1, "Undefined" -2, else the leading decimal number (-2 for a
    // negative one or none).
    static int16_t StationFromText(const char* text);
    // The leading decimal number; 0 for none or one of 0 or less.
    static int16_t TSNPServerFromText(const char* text);

private:
    ZPCDEInterface& m_link;
    CMXCAlarmProject& m_project;
    bool m_bUseAlarmStack = false;
};
