#pragma once
// The common ground of the two message-library views: a number edit and a
// text edit above a list of numbered objects. Add stores the working copy
// under a number that is free, Update writes it back into the selected
// object while the number is unchanged; which of the two is offered, and
// is the default button, follows every change of the number edit.

#include "ui/views/CTableFormView.h"

#include <vector>

class CTextLibraryFormView : public CTableFormView {
    DECLARE_DYNAMIC(CTextLibraryFormView)
public:
    enum : int { IDC_ADD = 744, IDC_EDIT_TABLE = 737, IDC_EXIT = 2 };

    CTextLibraryFormView(UINT templateId, int numberId, int textId);

    // ---- what each view gives
    // Whether an object may be added under the number.
    virtual bool IsNumberFree(long number) = 0;
    // The number of the object at a container position (-1: none).
    virtual long NumberAt(int position) = 0;
    // Whether the list shows the container's object.
    virtual bool ShowsObject(DBase* object) { return object != nullptr; }
    // The row selected after a delete.
    virtual int RowAfterDelete(int firstSelected, int rowCount) = 0;
    // The view's own hint after an update or delete (0: none).
    virtual int GetChangeHint() const { return 0; }
    // Whether Add selects the row it added (and the form shows it), or only
    // brings it into sight and leaves the form empty for the next one.
    virtual bool SelectsAddedRow() const { return true; }

    // Rows of the objects the view shows, in container order; a row keeps
    // the container position of its object (language tables may stand
    // between the libraries in a project file).
    void FillList() override;
    int RowPosition(int row) override;
    int RowOfPosition(int position) override;
    void OnUpdateRow() override;
    void DeleteSelected(bool confirm) override;
    int GetSelectionDefaultButton() const override { return m_defaultButton; }
    void EnableForSelection(int selected) override;
    void FocusFirstEdit() override;
    using CTableFormView::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnAdd();
    // Enables Add, Update, Edit... and the edits for the number typed and
    // the selection, and picks the default button.
    void UpdateEnabling();
    // The number edit's text as one decimal number; false when it is not.
    bool ParseNumber(long& number);

protected:
    // Copies the working object into the container; null when refused.
    virtual DBase* AddWorkingCopy() = 0;
    // Hint 4 to all views when the objects' lengths changed.
    void RefreshLengths();

    int m_numberId;
    int m_textId;

private:
    int m_selected = 0;
    std::vector<int> m_positions;
    int m_defaultButton = IDC_ADD;
};
