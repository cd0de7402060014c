#pragma once
// The "General" pages of the graphic objects' sheets: the object's own
// properties (signal, scaling, look, options). A page keeps no document
// data: it holds one value member per bound control, which the sheet's
// bindings load from and store into the edited copy, the controller
// signal goes through the sheet's I/O address group, and pattern combos
// list the texts of the object's Pattern field.
//
// Each page is described by its controls (id and kind); the sheets reach
// a control's member by its id (CheckValue(396), ColorValue(570) ...).

#include "docmodel/DFColor.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/framework/CVOXComboBox.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class DDataField;

class DiaGrGeneralPage : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrGeneralPage)
public:
    // The signal group and the calculator button.
    enum : int {
        IDC_SIGNAL_LABEL = 337,
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 340,
        IDC_CALC = 341,
        IDC_MIN = 224,
        IDC_MAX = 225,
        IDC_OFFSET = 226,
        IDC_GAIN = 227,
    };
    enum class Kind {
        Check,     // a check box: 0/1
        Radio,     // the first radio of a group: the checked index, -1 none
        RadioItem, // a further radio of the group before it
        Unsigned,  // an edit of an unsigned number
        Double,    // an edit of a real number
        Pattern,   // a drop-down list of the Pattern field's texts
        Color,     // a colour button
        Text,      // a text edit: 8-bit, or 16-bit in Unicode projects
        Plain,     // a control without a value (group box, push button)
        Int,       // an edit of a signed number
        Combo,     // an editable combo box: its text
        String,    // an edit of an 8-bit text
    };
    struct Control {
        int id;
        Kind kind;
    };
    enum : unsigned {
        kSignal = 1,   // the signal group
        kDataType = 2, // the signal group has the data-type combo
        kCalc = 4,     // "Calc..." on the page's own range edits
    };

    DiaGrGeneralPage(UINT templateId, UINT captionId, std::initializer_list<Control> controls, unsigned parts);
    ~DiaGrGeneralPage() override;
    // kDataType where the terminal offers a choice of data types, else 0.
    static unsigned DataTypeChoice();

    // The members of the controls, by control id.
    int& CheckValue(int id) { return m_ints[id]; }
    int& RadioValue(int id) { return m_ints[id]; }
    int& IntValue(int id) { return m_ints[id]; }
    unsigned& UnsignedValue(int id) { return m_unsigneds[id]; }
    double& DoubleValue(int id) { return m_doubles[id]; }
    CString& TextValue(int id) { return m_texts[id]; }
    CStringW& WideTextValue(int id) { return m_wideTexts[id]; }
    DFColor& ColorValue(int id) { return m_colors[id]; }
    // The window object of a described control (null for another id).
    CWnd* GetControl(int id) const;
    unsigned GetParts() const { return m_parts; }

    void DoDataExchange(CDataExchange* dx) override;
    // Bindings, the signal group on the object's address, the pattern
    // combos.
    void InitControls() override;
    // Every command goes to the sheet's I/O group first.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The offset/gain calculator on the page's offset and gain, from the
    // range of the page the sheet named (SetCalcRealRange), else from the
    // page's own range edits.
    virtual void OnCalc();

protected:
    DBase* editedObject() const;
    CIOControls* ioControls() const;

private:
    const Control* find(int id) const;

    std::vector<Control> m_controls;
    unsigned m_parts;
    std::map<int, std::unique_ptr<CWnd>> m_windows;
    std::map<int, int> m_ints;
    std::map<int, unsigned> m_unsigneds;
    std::map<int, double> m_doubles;
    std::map<int, CString> m_texts;
    std::map<int, CStringW> m_wideTexts;
    std::map<int, DFColor> m_colors;
    CWnd m_signalLabel;
    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CWnd m_nameEdit;
};

// Pages whose width and height change places when the object turns
// between vertical and horizontal.
class DiaGrTurningGeneralPage : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrTurningGeneralPage)
public:
    enum : int { IDC_DIRECTION = 413 };
    void InitControls() override;
    // The direction stored; a turn swaps the object's width and height.
    void BeforeStore() override;

protected:
    // anyChange: every direction change turns (the slide has only up and
    // right); otherwise only a change between up/down and right/left.
    DiaGrTurningGeneralPage(UINT templateId, UINT captionId, std::initializer_list<Control> controls, unsigned parts,
                            bool anyChange);

private:
    void remember();

    bool m_anyChange;
    int m_width = 0;
    int m_height = 0;
    int m_direction = 1;
};

class DiaGrAnaBarGeneral : public DiaGrTurningGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaBarGeneral)
public:
    enum : UINT { IDD = 140 };
    explicit DiaGrAnaBarGeneral(UINT captionId);
};

class DiaGrAnaSlideGeneral : public DiaGrTurningGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaSlideGeneral)
public:
    enum : UINT { IDD = 141 };
    explicit DiaGrAnaSlideGeneral(UINT captionId);
};

class DiaGrAnaFillGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaFillGeneral)
public:
    enum : UINT { IDD = 269 };
    explicit DiaGrAnaFillGeneral(UINT captionId);
};

// The analog numeric object: its range is on the sheet's Access page
// (SetCalcRealRange), and an address the driver refuses is reported as
// the page is left, which it always may be.
class DiaGrAnaNumericGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaNumericGeneral)
public:
    enum : UINT { IDD = 587 };
    explicit DiaGrAnaNumericGeneral(UINT captionId);
    BOOL OnKillActive() override;
    void OnOK() override;
};

class DiaGrAnaSMeterGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaSMeterGeneral)
public:
    enum : UINT { IDD = 142 };
    enum : int { IDC_SHOW_BAR = 1500 };
    explicit DiaGrAnaSMeterGeneral(UINT captionId);
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The bar's controls enabled exactly while "Sho&w bar" is checked
    // (and their fields are on the terminal).
    void OnShowBar();
};

class DiaGrAnaVUGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrAnaVUGeneral)
public:
    enum : UINT { IDD = 137 };
    explicit DiaGrAnaVUGeneral(UINT captionId);
};

class DiaGrArcGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrArcGeneral)
public:
    enum : UINT { IDD = 158 };
    explicit DiaGrArcGeneral(UINT captionId);
};

class DiaGrASCIIGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrASCIIGeneral)
public:
    enum : UINT { IDD = 156 };
    explicit DiaGrASCIIGeneral(UINT captionId);
};

class DiaGrClockAnalogGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrClockAnalogGeneral)
public:
    enum : UINT { IDD = 147 };
    explicit DiaGrClockAnalogGeneral(UINT captionId);
};

class DiaGrClockDigitalGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrClockDigitalGeneral)
public:
    enum : UINT { IDD = 148 };
    enum : int { IDC_DATE = 347, IDC_TIME = 346, IDC_AMPM = 555 };
    explicit DiaGrClockDigitalGeneral(UINT captionId);
    // "&AM/PM" only where the terminal has the AMPM field.
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class DiaGrDigFillGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrDigFillGeneral)
public:
    enum : UINT { IDD = 146 };
    explicit DiaGrDigFillGeneral(UINT captionId);
};

class DiaGrDigTextGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrDigTextGeneral)
public:
    enum : UINT { IDD = 598 };
    explicit DiaGrDigTextGeneral(UINT captionId);
};

class DiaGrEllipseGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrEllipseGeneral)
public:
    enum : UINT { IDD = 278 };
    explicit DiaGrEllipseGeneral(UINT captionId);
};

class DiaGrKeyBoxGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrKeyBoxGeneral)
public:
    enum : UINT { IDD = 315 };
    explicit DiaGrKeyBoxGeneral(UINT captionId);
};

class DiaGrLineGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrLineGeneral)
public:
    enum : UINT { IDD = 159 };
    explicit DiaGrLineGeneral(UINT captionId);
};

class DiaGrRectGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrRectGeneral)
public:
    enum : UINT { IDD = 277 };
    explicit DiaGrRectGeneral(UINT captionId);
};

class DiaGrTextGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrTextGeneral)
public:
    enum : UINT { IDD = 151 };
    explicit DiaGrTextGeneral(UINT captionId);
};

// The command prompt: on touch terminals the accelerator keys are
// labelled by number; the key texts are enabled only while the keys are.
class DiaGrTCPIPCmdPromptGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrTCPIPCmdPromptGeneral)
public:
    enum : UINT { IDD = 463 };
    enum : int { IDC_ENABLE_KEYS = 1077, IDC_KEYS_GROUP = 1078 };
    // The key edits and their labels, F1 to F4.
    static constexpr int kKeyEdits[4] = {1080, 1082, 1084, 1086};
    static constexpr int kKeyLabels[4] = {1079, 1081, 1083, 1085};
    explicit DiaGrTCPIPCmdPromptGeneral(UINT captionId);
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnEnableKeys();
};

// The analog numeric table: the range of its calculator is on the
// sheet's Access page (SetCalcRealRange).
class DiaGrNumericTableGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrNumericTableGeneral)
public:
    enum : UINT { IDD = 387 };
    enum : int { IDC_DECIMALS = 223, IDC_POSITIONS = 222 };
    explicit DiaGrNumericTableGeneral(UINT captionId);
    // A refused start address is told before the controls are read.
    void OnOK() override;
};

// The message: the table of the message library is chosen by its
// number (721, typed or listed) or by its name (720); either shows the
// other.
class DiaGrLibTextGeneral : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrLibTextGeneral)
public:
    enum : UINT { IDD = 352 };
    enum : int { IDC_NAME = 720, IDC_NUMBER = 721, IDC_POSITIONS = 222 };
    // Tables from this number on are not listed.
    static constexpr unsigned kFirstUnlisted = 1000;
    explicit DiaGrLibTextGeneral(UINT captionId);
    void DoDataExchange(CDataExchange* dx) override;
    // The signal (with the data-type combo where the terminal offers the
    // choice), then the two lists.
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Selects the name of the table whose number starts the text; none
    // when the text has no number or no such table exists.
    void ShowNameOf(const CString& number);
    // The number of the first table with the chosen name into 721.
    void OnNameChosen();

    CComboBox& GetNameCombo() { return m_names; }

private:
    CVOXComboBox m_names;
};
