#pragma once
// The "Access" page of the message objects (graphic and text block): the
// range of text numbers the operator may choose from and the security
// level, whose combo and user-name combo always show the same index. The
// sheet binds the range edits and the level combo.

#include "ui/sheets/DiaInputPages.h"

class DiaLibTextInput : public DiaInputMini {
    DECLARE_DYNAMIC(DiaLibTextInput)
public:
    enum : UINT { IDD = 605 };
    enum : int {
        IDC_START_LABEL = 1083,
        IDC_END_LABEL = 1084,
        IDC_START = 223,
        IDC_END = 224,
    };

    explicit DiaLibTextInput(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;
    // Bindings, then the level combos on the object's level.
    void InitControls() override;

    // The members the sheet binds (with the level text of DiaInputMini).
    unsigned m_start = 0;
    unsigned m_end = 0;

    CEdit& GetStartEdit() { return m_startEdit; }
    CEdit& GetEndEdit() { return m_endEdit; }
    CWnd& GetStartLabel() { return m_startLabel; }
    CWnd& GetEndLabel() { return m_endLabel; }

private:
    CEdit m_startEdit;
    CEdit m_endEdit;
    CWnd m_startLabel;
    CWnd m_endLabel;
};
