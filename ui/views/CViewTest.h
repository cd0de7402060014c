#pragma once
// The findings of the project test (view kind 8): one row per finding with
// its text, each remembering the object it concerns and that object's
// type. Edit... and a double click open the object's editor with the
// object selected; a finding whose object is gone says so and leaves the
// list. The rows follow the project as objects are deleted or changed.

#include "docmodel/CVerifyPoint.h"
#include "platform/ui/COEListCtrl.h"
#include "ui/views/CFormViewGeneral.h"

#include <memory>
#include <vector>

class DBase;

class CViewTest : public CFormViewGeneral, public TestResultsView {
    DECLARE_DYNCREATE(CViewTest)
public:
    enum : UINT { IDD = 217 };
    enum : int { IDC_LIST = 712, IDC_EDIT = 737, IDC_EXIT = 2 };

    CViewTest();
    ~CViewTest() override;

    // ---- what the project test writes
    void Clear() override;
    void AddRow(const char* text, DBase* object) override;
    void CloseFrame() override;

    CString GetViewTitle() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void RegisterResizeControls() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnEditCopy() override;
    void OnUpdateEditCopy(CCmdUI& ui) override;

    void OnEdit();
    void UpdateButtons();
    COEListCtrl& GetList() { return m_list; }

    // The object of a finding and its type when the finding was made.
    struct Record {
        DBase* object = nullptr;
        int typeId = 0;
    };
    // A record without object is valid; one with an object only while that
    // object lives and is still of the recorded type. Nothing is read
    // through the pointer before that is known.
    static bool IsRecordValid(const Record& record);

private:
    Record* recordOf(int row) const;
    void removeRow(int row);

    COEListCtrl m_list;
    std::vector<std::unique_ptr<Record>> m_records;
};
