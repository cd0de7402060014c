#pragma once
// The "General" pages of the text-block objects' property sheets, one per
// object kind. A page holds the controls and members of its object's main
// fields; the sheet that owns it binds them (its GetBinding). To keep the
// sheets' tables short each page describes its own rows: GetGeneralBinding
// fills row 0, 1, ... of the page for the sheet's object copy, naming the
// page, the control, the member and the label, and answers 0 after the
// last row. A page with a signal attaches the sheet's I/O group to its
// address controls when it initialises and hands every command to that
// group first.

#include "platform/base/CString.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/framework/CUniCodeEdit.h"
#include "ui/framework/CVOXComboBox.h"

class DIOValue;
class DTxAnaBar;
class DTxAnaNumeric;
class DTxDateTime;
class DTxDigText;
class DTxJump;
class DTxLibText;
class DTxMultipleChoice;
class DTxText;

// What the pages with a signal share: the address controls and the group.
class DiaTxGeneralPage : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaTxGeneralPage)
public:
    // The signal's controls, the same on every page that has one.
    enum : int {
        IDC_SIGNAL_LABEL = 330,
        IDC_ADDRESS = 338,
        IDC_IO = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 1034,
    };
    // The signal's data-type box: always, never, or on models that load
    // controller drivers.
    enum class TypeBox { Always, Never, WithDriverDownload };

    DiaTxGeneralPage(UINT templateId, TypeBox typeBox);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The page's bindings, then the signal.
    void InitControls() override;

protected:
    // The field the signal controls show (null: the page has no signal).
    virtual DIOValue* SignalField() { return nullptr; }
    // The page's lists, after the bindings and the signal.
    virtual void FillLists() {}
    // The sheet's object copy.
    DBase* Edited() const;
    // A row's page, control and label.
    void Place(DiaCtrlBinding& binding, int controlId, int labelId = 0);

private:
    TypeBox m_typeBox;
    CIOEdit m_address;
    CIOButton m_ioButton;
    CComboBox m_index;
    CComboBox m_type;
};

// The bar graph.
class DiaTxAnaBarGraphGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxAnaBarGraphGeneral)
public:
    enum : UINT { IDD = 346 };
    enum : int {
        IDC_POSITIONS = 222,
        IDC_MINIMUM = 224,
        IDC_MAXIMUM = 225,
        IDC_OFFSET = 226,
        IDC_GAIN = 227,
        IDC_DIRECTION = 348,
        IDC_LEFT = 349,
        IDC_RIGHT = 350,
        IDC_CALC = 341,
    };
    DiaTxAnaBarGraphGeneral();

    // Rows: gain, maximum, minimum, offset, positions, direction.
    int GetGeneralBinding(int row, DTxAnaBar& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    unsigned m_positions = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_offset = 0;
    double m_gain = 0;
    // 0 "&Left", 1 "&Right"; a direction of another value is kept as it
    // was and shows neither.
    int m_direction = -1;

protected:
    DIOValue* SignalField() override;
};

// The analog numeric.
class DiaTxAnaNumericGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxAnaNumericGeneral)
public:
    enum : UINT { IDD = 589 };
    enum : int {
        IDC_POSITIONS = 222,
        IDC_DECIMALS = 223,
        IDC_OFFSET = 226,
        IDC_GAIN = 227,
        IDC_CALC = 341,
        IDC_ZERO_FILL = 21073,
    };
    DiaTxAnaNumericGeneral();

    // Rows: decimals, gain, offset, positions, zero fill.
    int GetGeneralBinding(int row, DTxAnaNumeric& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    unsigned m_positions = 0;
    unsigned m_decimals = 0;
    int m_zeroFill = 0;
    double m_offset = 0;
    double m_gain = 0;

protected:
    DIOValue* SignalField() override;
};

// The date and time: no signal; what it shows decides whether the sheet
// allows operator input.
class DiaTxDateTimeGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxDateTimeGeneral)
public:
    enum : UINT { IDD = 594 };
    enum : int { IDC_WEEKDAY = 345, IDC_TIME = 346, IDC_DATE = 347 };
    DiaTxDateTimeGeneral();

    // Rows: date, time, weekday.
    int GetGeneralBinding(int row, DTxDateTime& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The sheet's pages follow what the page shows now.
    void InitControls() override;

    // The date or the time is checked.
    bool ShowsDateOrTime() const { return m_date || m_time; }

    int m_weekday = 0;
    int m_date = 0;
    int m_time = 0;

private:
    void updateSheet();
};

// The digital text: two texts in the project's text mode.
class DiaTxDigTextGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxDigTextGeneral)
public:
    enum : UINT { IDD = 596 };
    enum : int { IDC_TEXT_OFF = 343, IDC_TEXT_ON = 344 };
    DiaTxDigTextGeneral();

    // Rows: text off, text on.
    int GetGeneralBinding(int row, DTxDigText& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;

    CString m_textOff;
    CString m_textOn;
    CStringW m_textOffW;
    CStringW m_textOnW;

protected:
    DIOValue* SignalField() override;

private:
    bool unicode() const;
    CUniCodeEdit m_offEdit;
    CUniCodeEdit m_onEdit;
};

// The jump to another block.
class DiaTxJumpGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxJumpGeneral)
public:
    enum : UINT { IDD = 593 };
    enum : int { IDC_CURRENT = 332, IDC_BLOCK_NO = 342, IDC_BLOCK_NAME = 1005 };
    DiaTxJumpGeneral();

    // Row: the block number.
    int GetGeneralBinding(int row, DTxJump& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The number of the block that holds the object (before the page shows).
    void SetCurrentBlock(int number) { m_current = number; }

    CString m_blockNo;

protected:
    void FillLists() override;

private:
    int m_current = 0;
    CComboBox m_numbers;
    CVOXComboBox m_names;
};

// The multiple choice: eight texts, each with its operator-selectable flag.
class DiaTxMultipleChoiceAnaIOGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxMultipleChoiceAnaIOGeneral)
public:
    enum : UINT { IDD = 358 };
    static constexpr int kChoices = 8;
    static const int kTextIds[kChoices];
    static const int kLabelIds[kChoices];
    static const int kCheckIds[kChoices];
    DiaTxMultipleChoiceAnaIOGeneral();

    // Rows 2s and 2s + 1: the text and the flag of choice s.
    int GetGeneralBinding(int row, DTxMultipleChoice& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;

    CString m_texts[kChoices];
    int m_selectable[kChoices] = {};

protected:
    DIOValue* SignalField() override;
};

// The text picked by a signal.
class DiaTxTextGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxTextGeneral)
public:
    enum : UINT { IDD = 595 };
    enum : int { IDC_POSITIONS = 222 };
    DiaTxTextGeneral();

    // Row: the positions.
    int GetGeneralBinding(int row, DTxText& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;

    CString m_positions;

protected:
    DIOValue* SignalField() override;
};

// The message: a table of the message library picked by number or by its
// description.
class DiaTxLibTextGeneral : public DiaTxGeneralPage {
    DECLARE_DYNAMIC(DiaTxLibTextGeneral)
public:
    enum : UINT { IDD = 597 };
    enum : int { IDC_POSITIONS = 222, IDC_LIBRARY_LABEL = 719, IDC_DESCRIPTION = 720, IDC_LIBRARY = 721 };
    // Tables from this number on belong to the system.
    static constexpr unsigned kFirstSystemTable = 1000;
    DiaTxLibTextGeneral();

    // Rows: the library number, the positions.
    int GetGeneralBinding(int row, DTxLibText& object, DiaCtrlBinding& binding);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CString m_library;
    int m_positions = 0;

protected:
    DIOValue* SignalField() override;
    void FillLists() override;

private:
    void selectDescriptionOf(const CString& number);
    void setNumberOfDescription();
    CComboBox m_numbers;
    CVOXComboBox m_descriptions;
};
