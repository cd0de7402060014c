#pragma once
// The table views whose list shows the objects of one project container,
// row i the object at position i: the time channels, alarm groups,
// function keys, alarms and the message library. The view edits a working
// copy of one object in its controls and never lets the list share the
// document's objects. This class carries what those views do alike: the
// row buttons (Append, Insert, Update, Delete), the selection protocol,
// the objects on the clipboard, the default button, the hints to the I/O
// cross reference and the project test, the hints it hears and the object
// handed over to show. A view gives its container, its working object,
// its row texts and how its controls follow the selection.

#include "ui/views/CFormViewGeneral.h"

#include <vector>

class COEListCtrlUni;
class CWnd;
class DBase;
class DContainer;
class IORefRange;

class CTableFormView : public CFormViewGeneral {
    DECLARE_DYNAMIC(CTableFormView)
public:
    // The ids such views give their list (unless the view's own list
    // says otherwise) and row buttons.
    enum : int { IDC_TABLE_LIST = 984, IDC_UPDATE = 221, IDC_APPEND = 303, IDC_INSERT = 220, IDC_DELETE = 223 };

    explicit CTableFormView(UINT templateId);

    // ---- what each view gives
    // The project's container the rows show (null without a project).
    virtual DContainer* GetRowContainer() = 0;
    // The working copy the controls edit.
    virtual DBase* GetWorkingObject() = 0;
    // The working copy becomes a new default object.
    virtual void ResetWorkingObject() = 0;
    // Writes the texts of row's columns 1 and on for the object.
    virtual void WriteRowTexts(int row, DBase* object) = 0;
    // Enables the buttons and input controls for so many selected rows.
    virtual void EnableForSelection(int selected) = 0;
    // Shows the working object in the controls.
    virtual void LoadControls() = 0;
    // Focuses the view's first edit with all its text selected.
    virtual void FocusFirstEdit() = 0;
    // The question before the selection is deleted.
    virtual CString GetDeleteQuestion() const = 0;
    // The container's type code on the object clipboard.
    virtual int GetClipboardKind() const = 0;
    // The view kind (the key of an object handed over to show).
    virtual int GetTableViewKind() const = 0;
    // The controller drivers changed: the I/O groups read them again.
    virtual void ReloadIOGroups() {}
    // The Unicode font changed.
    virtual void RefreshUnicodeFonts() {}
    // Called after the list was cleared and before its rows are added.
    virtual void PrepareFill() {}
    // The list's control id.
    virtual int GetTableListId() const { return IDC_TABLE_LIST; }
    // The container position a row shows, and the row of a position: the
    // same number unless the view sorts its rows.
    virtual int RowPosition(int row) { return row; }
    virtual int RowOfPosition(int position) { return position; }
    // The default button after the selection changed.
    virtual int GetSelectionDefaultButton() const { return IDC_UPDATE; }

    // ---- the container by position (copies in, copies out). Null when
    // the container refuses the object.
    virtual DBase* AddRowCopy(const DBase* object);
    // Before the object at the position, or at the end when there is none.
    virtual DBase* InsertRowCopy(int position, const DBase* object);
    virtual void SetRowFrom(int position, const DBase* object);
    // Before an Update: the working copy's texts that hold what the row's
    // entries hold take the row's entries back (an unchanged text keeps
    // its entry).
    void KeepUnchangedTexts(DBase* row, DBase* work);
    virtual int DeleteRowAt(int position);
    virtual DBase* GetRowObject(int position) const;

    // ---- the rows
    // Clears the list and adds one row per object, then ShowSelection.
    virtual void FillList();
    // Deletes the selected objects (after the question with confirm).
    virtual void DeleteSelected(bool confirm);
    // Loads the working object and the controls for the selection.
    void ShowSelection();
    // Selects the row of that object of the container, when it is one.
    void SelectObject(DBase* object);

    // The row buttons.
    virtual void OnAppend();
    virtual void OnInsert();
    virtual void OnUpdateRow();

    // The list's object clipboard (the edit's text commands otherwise).
    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    void OnUpdateEditCut(CCmdUI& ui) override;
    void OnUpdateEditCopy(CCmdUI& ui) override;
    void OnUpdateEditPaste(CCmdUI& ui) override;

    int AddSelectionIOReferences(IORefRange* range) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // The object handed over by the edit-object dispatcher is selected;
    // views call this at the end of InitControls.
    void ShowPendingObject();
    // The I/O cross reference and the project test hear of each object
    // added (20), changed (19) or about to be deleted (18).
    virtual void TellReferenceViews(int hint, DBase* object);
    // Text copy mode of the project's language tool (0, 1 or 2).
    void SetTextCopyMode(int mode);
    void SetDefaultButton(int id);
    // Selects the row, shows the selection and scrolls it into view.
    void SelectRow(int row);
    // Whether the current project shows its texts in 16 bits (the current
    // language is a Unicode table); then the list's text column (a
    // sub-item, from 1) is a Unicode column. Views call it as the list is
    // filled and set their text edit's Unicode mode by the answer, either
    // way, so that they show and take the language the box shows.
    bool PrepareTextColumn(COEListCtrlUni& list, int subItem);
    // The list has the focus: the edit commands act on its rows.
    bool listHasFocus() const;
    // The selected positions, ascending.
    std::vector<int> selectedRows();

private:
    void addRow(int row, DBase* object);
    void copySelection();
    void pasteObjects();
};
