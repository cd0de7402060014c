#pragma once
// The "General" pages that fill lists from the project or keep two
// controls in step: the alarm banner (the terminal's index registers and
// the project's alarm groups), the jump (the project's blocks by number
// and by name) and the multiple choice (eight texts, each with its flag
// that the operator may select it). The lists are filled once, when the
// page first shows.

#include "platform/ui/Controls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/sheets/DiaGrGeneralPages.h"

class DiaGrAlarmBanner;

class DiaGrAlarmBannerGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrAlarmBannerGeneral)
public:
    enum : UINT { IDD = 348 };
    enum : int {
        IDC_POSITIONS = 222,
        IDC_LIST_LINE = 553,
        IDC_GROUP = 610,
        IDC_GROUP_LABEL = 611,
        IDC_ACTIVE_ONLY = 551,
        IDC_REPEAT_COUNT = 557,
        IDC_DESCENDING = 558,
    };
    explicit DiaGrAlarmBannerGeneral(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;
    // The index registers and the alarm groups listed and selected.
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The selections go into the copy before the bindings are stored.
    void BeforeStore() override;
    // An index register the terminal refuses fails with its combo focused.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    // "Sort descending" only while "Show A&ctive alarms only" is checked;
    // each option only where the terminal has it.
    void UpdateControls();

    CComboBox& GetIndexCombo() { return m_indexCombo; }
    CUniComboBox& GetGroupCombo() { return m_groupCombo; }

private:
    DiaGrAlarmBanner* sheet() const;
    void fillIndexCombo();
    void fillGroupCombo();

    CComboBox m_indexCombo;
    CUniComboBox m_groupCombo;
};

class DiaGrJumpGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrJumpGeneral)
public:
    enum : UINT { IDD = 604 };
    enum : int {
        IDC_CURRENT = 223,
        IDC_BLOCK_NO = 342,
        IDC_BLOCK_NAME = 312,
        IDC_TEXT = 296,
        IDC_POSITIONS = 222,
    };
    explicit DiaGrJumpGeneral(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;
    // The block lists, the name of the block to jump to and the number of
    // the block holding the object.
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The name of the block whose number the text names; none when it
    // names no block or a block without a name.
    void ShowNameOf(const CString& number);
    // The number of the first block with the chosen name into the number
    // box; nothing without a choice.
    void ShowNumberOfChosenName();
    // A text longer than the positions raises the positions to its length.
    void OnTextKillFocus();

    CVOXComboBox& GetNameCombo() { return m_names; }

private:
    CVOXComboBox m_names;
};

class DiaGrMultiChoiceGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrMultiChoiceGeneral)
public:
    enum : UINT { IDD = 154 };
    static constexpr int kChoices = 8;
    // Per choice: the label, the text edit and the check box.
    static constexpr int kLabelIds[kChoices] = {341, 342, 345, 346, 347, 348, 349, 350};
    static constexpr int kTextIds[kChoices] = {343, 344, 398, 400, 402, 404, 406, 408};
    static constexpr int kCheckIds[kChoices] = {395, 397, 399, 401, 403, 405, 407, 409};
    explicit DiaGrMultiChoiceGeneral(UINT captionId);
    // The data-type combo shows where the terminal offers the choice.
    void InitControls() override;
};
