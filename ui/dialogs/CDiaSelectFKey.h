#pragma once
// How the block manager realises a line drawn from one block to another by
// a function key: which free key of the source block (or of the project's
// global keys) it becomes, whether the target's name goes into the source
// block's key field, and, on models whose keys cannot jump, the display
// signal of the target block that the key sets instead.

#include "docmodel/DIOValue.h"
#include "platform/base/CString.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CUniCodeEdit.h"

class DBlock;
class DKeyContainer;
class DProject;
class TKey;
class Terminal;

// The key radios both key dialogs share: F1 to F22, a key that is not
// free of the set disabled and labelled with what it does now.
class CDiaSelectFKeyBase : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSelectFKeyBase)
public:
    enum : int { IDC_FIRST_KEY = 736, IDC_LAST_KEY = 757, kKeyRadios = 22 };

    CDiaSelectFKeyBase(UINT templateId, DProject* project, DBlock* target, Terminal* terminal, CWnd* parent);

    // The chosen key number (1 to 22).
    int GetKeyNo() const { return m_keyNo; }
    // Whether key n may be chosen: it lies in the set and the list has no
    // key n.
    bool IsFree(int n) const;
    // The one-line description of the list's key n: its name, what it does
    // and its target; the name alone for a key that does nothing.
    CString DescribeKey(int n) const;

    void InitControls() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void PreInitDialog() override {}
    // The key set and the key list the radios show.
    virtual const TKey* keySet() const = 0;
    virtual const DKeyContainer* keyList() const = 0;
    // The key checked at the start: the lowest free one (0 for none).
    virtual int preferredKey() const;
    // A key radio was clicked (and once after the radios are set up).
    virtual void onKeyChosen() {}
    // The number of the checked radio; 0 when none.
    int checkedKey() const;

    DProject* m_project;
    DBlock* m_target;
    Terminal* m_terminal;
    int m_keyNo = 1;
};

// "Select local function key": a free key of the source block, and the
// text the source block's key field is to show for it.
class CDiaSelectFKeyLocal : public CDiaSelectFKeyBase {
    DECLARE_DYNAMIC(CDiaSelectFKeyLocal)
public:
    enum : UINT { IDD = 335 };
    enum : int { IDC_INSERT_KEY_FIELD = 784, IDC_TEXT_LABEL = 791, IDC_TEXT = 528 };

    CDiaSelectFKeyLocal(DProject* project, DBlock* source, DBlock* target, Terminal* terminal, CWnd* parent = nullptr);

    void SetInsertKeyField(int on) { m_insertKeyField = on ? 1 : 0; }
    int GetInsertKeyField() const { return m_insertKeyField; }
    // The key field's text: the 8-bit one in the OEM page, as the edit
    // shows it and gives it back.
    void SetText(const CString& oem, const CStringW& wide);
    CString GetText() const;
    const CStringW& GetWideText() const { return m_wideText; }

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;

protected:
    const TKey* keySet() const override;
    const DKeyContainer* keyList() const override;
    int preferredKey() const override;
    void onKeyChosen() override;

private:
    // Key n has a place in the key field.
    bool hasKeyField(int n) const;

    DBlock* m_source;
    int m_insertKeyField = 1;
    // The text given (OEM) and the edit's text.
    CString m_textOem;
    CString m_text;
    CStringW m_wideText;
    CUniCodeEdit m_edit;
};

// "Select global function key": a free key of the project's global keys.
class CDiaSelectFKeyGlobal : public CDiaSelectFKeyBase {
    DECLARE_DYNAMIC(CDiaSelectFKeyGlobal)
public:
    enum : UINT { IDD = 353 };

    CDiaSelectFKeyGlobal(DProject* project, DBlock* target, Terminal* terminal, CWnd* parent = nullptr);

protected:
    const TKey* keySet() const override;
    const DKeyContainer* keyList() const override;
};

// "Select display I/O for block reference": the display signal of the
// target block, stored into the block on OK. An empty signal is refused.
class CDiaSelectFKeyIO : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSelectFKeyIO)
public:
    enum : UINT { IDD = 336 };
    enum : int { IDC_LABEL = 150, IDC_ADDRESS = 159, IDC_IO = 162, IDC_IO_NAME = 141 };

    explicit CDiaSelectFKeyIO(DBlock* target, CWnd* parent = nullptr);

    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void PreInitDialog() override {}

private:
    DBlock* m_target;
    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CIOControls m_group;
    bool m_attached = false;
    // The signal as the block held it: Cancel puts it back.
    DIOValue m_opened;
};
