#pragma once
// "Separator": the separator of a name file and, unless only the separator
// is asked for (the language texts' exchange), the places of the name,
// address and comment columns and whether the file is in the ANSI page.
// Putting a column at a place another column holds moves that one on.

#include "drivers/NameFileCommands.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDiaNamefileSeparator : public CDialog {
    DECLARE_DYNAMIC(CDiaNamefileSeparator)
public:
    enum : UINT { IDD = 411 };
    enum : int {
        IDC_SEPARATOR = 987,
        IDC_COLUMNS = 1067,
        IDC_NAME_LABEL = 1060,
        IDC_IO_LABEL = 1061,
        IDC_COMMENT_LABEL = 1062,
        IDC_NAME_COLUMN = 1063,
        IDC_IO_COLUMN = 1064,
        IDC_COMMENT_COLUMN = 1065,
        IDC_ANSI = 1325,
    };
    // The mode that asks for the separator only; the dialog is then 150
    // pixels less tall.
    static constexpr int kSeparatorOnly = 1;
    static constexpr int kShrink = 150;

    explicit CDiaNamefileSeparator(int mode = 0, CWnd* parent = nullptr);

    char GetSeparator() const { return m_choice.GetSeparator(); }
    // Taken only for TAB, blank, comma and semicolon.
    int SetSeparator(int separator) { return m_choice.SetSeparator(separator); }
    int GetNameColumn() const { return m_choice.GetNameColumn(); }
    int GetIOColumn() const { return m_choice.GetIOColumn(); }
    // 0 for "-".
    int GetCommentColumn() const { return m_choice.GetCommentColumn(); }
    // Each place is taken when it lies in 1..10.
    void SetColumns(int name, int io, int comment) { m_choice.SetColumns(name, io, comment); }
    int IsAnsi() const { return m_choice.IsAnsi(); }
    void SetAnsi(int ansi) { m_choice.SetAnsi(ansi); }
    const NameFileSeparatorChoice& GetChoice() const { return m_choice; }
    void SetChoice(const NameFileSeparatorChoice& choice) { m_choice = choice; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The user put a column at the place its combo now shows.
    void onColumnChosen(int column);
    void showColumns();

    int m_mode;
    NameFileSeparatorChoice m_choice;
    CComboBox m_separator;
    CComboBox m_columns[3];
};
