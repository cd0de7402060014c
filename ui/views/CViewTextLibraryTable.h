#pragma once
// The texts of one message library (view kind 11): the table is the one
// whose number the view manager handed over when the view was opened. The
// controls edit a text's number and its text (16-bit in Unicode projects);
// the view finds its table by number again after every change elsewhere
// and closes when the table is gone.

#include "project/DTextLibrary.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/views/CTextLibraryFormView.h"

#include <vector>

class CViewTextLibraryTable : public CTextLibraryFormView {
    DECLARE_DYNCREATE(CViewTextLibraryTable)
public:
    enum : UINT { IDD = 393 };
    enum : int { IDC_NUMBER = 746, IDC_TEXT = 296 };
    // The type code of copied texts on the object clipboard.
    static constexpr int kClipboardKind = 106;

    CViewTextLibraryTable();

    CString GetViewTitle() const override;
    int GetViewTarget() const override { return m_tableNo; }
    COEListCtrl* GetListCtrl() override { return &m_list; }
    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override { StoreBindings(); }
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // The texts are not in a list container: the rows are the table's
    // texts in ascending number order.
    DContainer* GetRowContainer() override { return nullptr; }
    DBase* GetRowObject(int position) const override;
    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    DBase* GetWorkingObject() override { return &m_work; }
    void ResetWorkingObject() override;
    void PrepareFill() override;
    void WriteRowTexts(int row, DBase* object) override;
    void LoadControls() override;
    CString GetDeleteQuestion() const override;
    int GetClipboardKind() const override { return kClipboardKind; }
    int GetTableViewKind() const override;
    void RefreshUnicodeFonts() override;

    bool IsNumberFree(long number) override;
    long NumberAt(int position) override;
    int RowAfterDelete(int firstSelected, int rowCount) override;
    // Texts are added one after the other: after Add the form is empty for
    // the next text, and the added one is in sight.
    bool SelectsAddedRow() const override { return false; }
    // A pasted text whose number exists replaces that text.
    DBase* AddRowCopy(const DBase* object) override;
    DBase* InsertRowCopy(int position, const DBase* object) override;
    void SetRowFrom(int position, const DBase* object) override;
    int DeleteRowAt(int position) override;

    // The shown table, looked up by its number (null when it is gone).
    DTextLibraryTable* table() const;
    int GetTableNumber() const { return m_tableNo; }
    const DTextLibraryText& GetWorkingText() const { return m_work; }

protected:
    DBase* AddWorkingCopy() override;

private:
    // Whether the table holds fewer texts than the terminal allows.
    bool hasRoom() const;
    std::vector<DTextLibraryText*> texts() const;
    void copySelection();

    int m_tableNo;
    DTextLibraryText m_work;
    CString m_numberText;
    CString m_text;
    CStringW m_textW;
    bool m_unicode = false;
    COEListCtrlUni m_list;
    CUniCodeEdit m_textEdit;
};
