#pragma once
// The alarm groups of the project (view kind 9): each group names three
// summary signals and the eight colours in which the terminal shows its
// alarms. The list shows the groups in their order, numbered from 1; on
// models with alarm groups there is always one, "DEFAULT" standing in
// while the engineer has made none. Alarms belong to a group by its name:
// deleting or renaming a group that alarms name first asks what becomes
// of them.

#include "platform/ui/Controls.h"
#include "project/DAlarmGroup.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/views/CTableFormView.h"

class CViewAlarmGroup : public CTableFormView {
    DECLARE_DYNCREATE(CViewAlarmGroup)
public:
    enum : UINT { IDD = 272 };
    enum : int {
        IDC_NAME_LABEL = 596,
        IDC_NAME = 595,
        IDC_ACTIVE_LABEL = 178,
        IDC_ACTIVE = 179,
        IDC_ACTIVE_IO = 180,
        IDC_ACTIVE_NAME = 181,
        IDC_UNACK_LABEL = 174,
        IDC_UNACK = 175,
        IDC_UNACK_IO = 176,
        IDC_UNACK_NAME = 177,
        IDC_GRPACK_LABEL = 308,
        IDC_GRPACK = 300,
        IDC_GRPACK_IO = 309,
        IDC_GRPACK_NAME = 328,
        IDC_COLORS_LABEL = 589,
        IDC_BG_LABEL = 605,
        IDC_FG_LABEL = 606,
        IDC_ACTIVE_BG = 590,
        IDC_ACTIVE_FG = 598,
        IDC_ACK_BG = 599,
        IDC_ACK_FG = 600,
        IDC_INACTIVE_BG = 601,
        IDC_INACTIVE_FG = 602,
        IDC_NORMAL_BG = 603,
        IDC_NORMAL_FG = 604,
        IDC_GROUPS = 1028,
        IDC_EXIT = 2,
    };
    // What a colour button sends when the user picked a colour.
    enum : UINT { ID_COLOR_PICKED = 20028 };
    // The type code of copied alarm groups on the object clipboard.
    static constexpr int kClipboardKind = 20;
    static constexpr int kColors = 8;

    CViewAlarmGroup();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitialUpdate() override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override;
    using CTableFormView::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    DContainer* GetRowContainer() override;
    DBase* GetWorkingObject() override { return &m_work; }
    void ResetWorkingObject() override;
    void WriteRowTexts(int row, DBase* object) override;
    void EnableForSelection(int selected) override;
    void LoadControls() override;
    void FocusFirstEdit() override;
    CString GetDeleteQuestion() const override;
    int GetClipboardKind() const override { return kClipboardKind; }
    int GetTableViewKind() const override;
    void ReloadIOGroups() override;
    void RefreshUnicodeFonts() override;
    void PrepareFill() override;

    void OnAppend() override;
    void OnInsert() override;
    void OnUpdateRow() override;
    // With confirm each group is asked for; without, the groups go at
    // once. A group that alarms name is deleted only after the alarm
    // group deletion dialog ended with OK, and "DEFAULT" stays.
    void DeleteSelected(bool confirm) override;
    void OnEditPaste() override;

    const DAlarmGroup& GetWorkingGroup() const { return m_work; }
    // The most groups the model takes.
    int GetMaxGroups();

private:
    DAlarmGroupContainer* groups();
    // The labels of the colour grid follow the model's colours.
    void colorSupport();
    // The working name as the project stores it (8-bit).
    CString workingName() const;
    // The group of the working name exists, or the name is the default
    // group's: shown and true.
    bool refuseExistingName(int exceptRow);
    // Alarms name the group.
    bool alarmsUse(const DAlarmGroup& group) const;
    // The alarm group deletion dialog for the group, newName proposed as
    // the alarms' new group; true on OK.
    bool runDeletion(const DAlarmGroup& group, const DMultiLangString* newName);
    // "Groupname already exists."
    void sayNameTaken();
    // A copy of the working group before the row (at the end for -1), a
    // refused one said. When "DEFAULT" holds alarms, the deletion dialog
    // asks where they go with the new group proposed, and Cancel takes the
    // new group away again. Null when no group was placed.
    DAlarmGroup* placeWorkingGroup(int row);
    // "DEFAULT" is announced and removed; its former row or -1.
    int removeDefaultGroup();
    bool referenceViewsOpen() const;
    void tellViews(int hint, CObject* object);

    DAlarmGroup m_work;
    CString m_name;
    CStringW m_nameW;
    DFColor m_colors[kColors];
    bool m_unicode = false;
    BOOL m_activeButtonEnabled = TRUE;

    COEListCtrlUni m_list;
    CUniCodeEdit m_nameEdit;
    CIOEdit m_activeEdit, m_unackEdit, m_grpackEdit;
    CIOButton m_activeButton, m_unackButton, m_grpackButton;
    CColorSelectButton m_colorButtons[kColors];
    CIOControls m_unackIO, m_activeIO, m_grpackIO;
};
