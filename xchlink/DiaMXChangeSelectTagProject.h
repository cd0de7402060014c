#pragma once
// The choice of the designer projects that the designer's tag requests go
// to: one request's projects before it is queued, and every queued request's
// and audit record's projects before they are committed. Both dialogs read
// the connection's project list only under its lock and keep copies of what
// they edit.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Resources.h"
#include "xchlink/MXCRecords.h"

class ZPCDEInterface;

// The link's dialog templates and controls.
enum : UINT {
    IDD_MXC_SELECT_TAG_PROJECT = 104,
    IDD_MXC_SELECT_MULT_TAG_PROJECT = 105,
    IDB_MXC_LINK = 106,
    IDC_MXC_BITMAP = 1000,
    IDC_MXC_PROJECTS = 1004,
    IDC_MXC_MULT_TAGS = 1010,
    IDC_MXC_MULT_PROJECTS = 1011,
};

// The link's own resources: while a scope lives its templates come first.
class XchlinkResourceScope {
public:
    XchlinkResourceScope();

private:
    ResourceModuleScope m_scope;
};

// The link's dialogs: its resources and its picture.
class CDiaMXChangeBase : public CDialog {
public:
    CDiaMXChangeBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    int DoModal() override;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    // Gives the picture's frame the picture's size.
    BOOL OnInitDialog() override;
    void OnPaint() override;
};

class CDiaMXChangeSelectTagProject : public CDiaMXChangeBase {
public:
    CDiaMXChangeSelectTagProject(ZPCDEInterface& link, CMXCTag& tag, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void FillListBox();

    COEListCtrl m_listProjects;

private:
    ZPCDEInterface& m_link;
    CMXCTag& m_tag;
    int m_nColumn = 0;
};

class CDiaMXChangeSelectMultTagProject : public CDiaMXChangeBase {
public:
    CDiaMXChangeSelectMultTagProject(ZPCDEInterface& link, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void CopyTagRequestList();
    void CopyLocalTagList();
    void FillTagList();
    void FillListBox();
    void OnSelChangedListTag();
    void OnSelChangedListProjects();

    COEListCtrl m_listTag;
    COEListCtrl m_listProjects;
    // Copies of the queued requests, edited here.
    CMXCTagList m_listLocalTags;

private:
    ZPCDEInterface& m_link;
};
