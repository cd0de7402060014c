#pragma once
// Moving the I/O addresses that the project's objects use:
// - the I/O change replaces one address by another, or moves a range of
//   addresses to a new start, in the whole project or in the selected
//   objects;
// - the TSNP station change moves fields from one station prefix to
//   another, or adds or removes the prefix;
// - the confirm walk computes the new address of every affected field and,
//   when asked to, shows old and new value and asks before each change.
// All address arithmetic is the driver's of the field.

#include "docmodel/DIOValue.h"
#include "docmodel/IORefRange.h"
#include "platform/ui/Dialog.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

#include <vector>

class CDiaConfirmIOChange : public CDialog {
    DECLARE_DYNAMIC(CDiaConfirmIOChange)
public:
    enum : UINT { IDD = 342 };
    enum : int {
        IDC_YES = 26,
        IDC_NO = 5,
        IDC_YES_ALL = 4,
        IDC_FROM_ADDRESS = 528,
        IDC_TO_ADDRESS = 820,
        IDC_FROM_INDEX = 822,
        IDC_TO_INDEX = 823,
        IDC_FROM_DATATYPE = 824,
        IDC_TO_DATATYPE = 825,
        IDC_FROM_NAME = 826,
        IDC_TO_NAME = 827,
        IDC_OBJECT = 832,
    };

    // Address mode: every field moves by its distance from From to To.
    CDiaConfirmIOChange(IORefRange& range, const DIOValue& from, const DIOValue& end, const DIOValue& to, bool confirm,
                        CWnd* parent);
    // Station mode: fields of the From station (-1: without a prefix) take
    // the To station (-1: the prefix goes).
    CDiaConfirmIOChange(IORefRange& range, int fromStation, int toStation, bool confirm, CWnd* parent);

    // Walks the fields: without confirmation straight through, else one
    // question per field; ends with "Done.". Answers how many fields
    // changed.
    int Run();

    // The new value of a field; false when the driver cannot compute it
    // (the field is then left as it is).
    bool ComputeNewValue(const DIOValue& field, DIOValue& result) const;
    // Whether the walk visits the field (station mode: only fields of the
    // From station).
    bool Visits(const DIOValue& field) const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Moves to the next field the walk visits, first from the current
    // object's fields, then through the following objects; false at the
    // end.
    bool first();
    bool next();
    // Fields whose new value cannot be computed are left and listed.
    bool skipUncomputable();
    void apply();
    void show();
    void finish();
    CString describeObject() const;
    void showValue(const DIOValue& value, int addressId, int indexId, int datatypeId, int nameId);

    IORefRange& m_range;
    bool m_stationMode;
    DIOValue m_from, m_end, m_to;
    int m_fromStation = -1;
    int m_toStation = -1;
    bool m_confirm;

    IORefObject* m_object = nullptr;
    DIOValue* m_field = nullptr;
    DIOValue m_newValue;
    int m_changed = 0;
    std::vector<CString> m_skipped;
};

class CDiaIOChange : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaIOChange)
public:
    enum : UINT { IDD = 359 };
    enum : int {
        IDC_WHOLE_PROJECT = 702,
        IDC_SELECTED = 703,
        IDC_SINGLE = 704,
        IDC_RANGE = 705,
        IDC_CONFIRM = 706,
        IDC_FROM_LABEL = 816,
        IDC_FROM = 808,
        IDC_FROM_BUTTON = 812,
        IDC_FROM_NAME = 814,
        IDC_END_LABEL = 152,
        IDC_END = 1002,
        IDC_END_BUTTON = 340,
        IDC_END_NAME = 143,
        IDC_TO_LABEL = 817,
        IDC_TO = 809,
        IDC_TO_BUTTON = 813,
        IDC_TO_NAME = 815,
    };

    explicit CDiaIOChange(CWnd* parent = nullptr);

    // "&Start" validates and runs one change; the dialog stays open.
    void OnStart();
    // How many "&Start" runs changed fields.
    int GetChangedRuns() const { return m_changedRuns; }

    void InitControls() override;
    int Validate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void setKind(int kind);
    bool fail(UINT messageId, CIOControls& group);
    void run();

    DIOValue m_from, m_end, m_to;
    CIOEdit m_fromEdit, m_endEdit, m_toEdit;
    CIOButton m_fromButton, m_endButton, m_toButton;
    CIOControls m_fromGroup, m_endGroup, m_toGroup;
    IORefRange m_range;
    int m_kind = 0;
    int m_changedRuns = 0;
};

class CDiaTSNPStationChange : public CDialog {
    DECLARE_DYNAMIC(CDiaTSNPStationChange)
public:
    enum : UINT { IDD = 534 };
    enum : int {
        IDC_FROM_STATION = 1059,
        IDC_TO_STATION = 1060,
        IDC_WHOLE_PROJECT = 702,
        IDC_SELECTED = 703,
        IDC_CONFIRM = 706,
    };

    explicit CDiaTSNPStationChange(CWnd* parent = nullptr);

    void OnStart();
    int GetChangedRuns() const { return m_changedRuns; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // -1 for "None"; false (with the message shown) for a text that is
    // not a number.
    bool station(int comboId, int& number);

    IORefRange m_range;
    int m_changedRuns = 0;
};

// The two tool dialogs as the commands open them: true when a run changed
// fields (the views are then told).
bool RunIOChangeDialog(CWnd* parent);
bool RunTSNPStationChangeDialog(CWnd* parent);
