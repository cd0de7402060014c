#pragma once
// "Keyfield": the rows of texts a block shows beside the terminal's keys
// and the text of each key. The dialog edits a copy of the key field and
// writes it back on OK; Cancel leaves the key field as it was. Opened for
// one key, that key's text gets the focus.

#include "screenobjects/DKeyField.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CUniCodeEdit.h"

class TFKey;

class DiaKeyField : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaKeyField)
public:
    enum : UINT { IDD = 390 };
    enum : int {
        IDC_SIZE_GROUP = 722,
        IDC_DISABLED = 713,
        IDC_ONE_LINE = 714,
        IDC_TWO_LINES = 715,
        IDC_UPPER_ONLY = 716,
        IDC_SHOW_EMPTY = 747,
        IDC_TEXTS_GROUP = 723,
        IDC_UPPER_LABEL = 724,
        IDC_LOWER_LABEL = 725,
        IDC_KEY_LABEL_FIRST = 726,
    };
    // The key positions the dialog shows.
    static constexpr int kPositions = 6;
    static const int kUpperEdits[kPositions];
    static const int kLowerEdits[kPositions];

    // focusKey: the number of the key whose text takes the focus; -1 none.
    DiaKeyField(DKeyField* keyField, int focusKey = -1, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

    // Enables and shows the texts as the chosen size allows.
    void UpdateControls();

protected:
    void PreInitDialog() override;

private:
    // The terminal's key-field key set; null without one.
    static TFKey* keySet();
    // The keys shown: the set's, at most six.
    int keyCount() const;
    bool unicodeTexts() const;

    DKeyField* m_field;
    DKeyField m_copy;
    int m_focusKey;
    int m_sizeIndex = 0;
    int m_showEmpty = 0;
    CString m_upper[kPositions];
    CString m_lower[kPositions];
    CStringW m_upperW[kPositions];
    CStringW m_lowerW[kPositions];
    CString m_labels[kPositions];
    CUniCodeEdit m_upperEdits[kPositions];
    CUniCodeEdit m_lowerEdits[kPositions];
};
