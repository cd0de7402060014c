#pragma once
// The message libraries of the project (view kind 10): the numbered
// tables whose texts the library text objects show by number. The
// controls edit a table's number and name; Edit... and a double click
// open the texts of the selected table in a table view.

#include "platform/ui/COEListCtrl.h"
#include "project/DTextLibrary.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/views/CTextLibraryFormView.h"

class DTextLibrary;

class CViewTextLibrary : public CTextLibraryFormView {
    DECLARE_DYNCREATE(CViewTextLibrary)
public:
    enum : UINT { IDD = 392 };
    enum : int { IDC_NUMBER = 528, IDC_NAME = 529 };
    // The type code of copied tables on the object clipboard.
    static constexpr int kClipboardKind = 105;
    // Tables from this number on are languages: not shown here.
    static constexpr long kFirstLanguageTable = 1000;

    CViewTextLibrary();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override { StoreBindings(); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    DContainer* GetRowContainer() override;
    DBase* GetWorkingObject() override { return &m_work; }
    void ResetWorkingObject() override;
    void WriteRowTexts(int row, DBase* object) override;
    void LoadControls() override;
    CString GetDeleteQuestion() const override;
    int GetClipboardKind() const override { return kClipboardKind; }
    int GetTableViewKind() const override;
    void RefreshUnicodeFonts() override;

    bool IsNumberFree(long number) override;
    long NumberAt(int position) override;
    bool ShowsObject(DBase* object) override;
    int RowAfterDelete(int firstSelected, int rowCount) override;
    int GetChangeHint() const override;
    // A pasted table whose number exists replaces that table's contents.
    DBase* AddRowCopy(const DBase* object) override;
    DBase* InsertRowCopy(int position, const DBase* object) override;
    void SetRowFrom(int position, const DBase* object) override;
    int DeleteRowAt(int position) override;

    // Opens the selected table's texts.
    void OnEditTable();

    const DTextLibraryTable& GetWorkingTable() const { return m_work; }
    // The most characters of a name on the model (0: no limit known).
    int GetNameLimit();

protected:
    DBase* AddWorkingCopy() override;

private:
    DTextLibrary* library();

    DTextLibraryTable m_work;
    CString m_numberText;
    CString m_name;
    COEListCtrl m_list;
    CVOXEditOem m_nameEdit;
};
