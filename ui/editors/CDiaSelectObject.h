#pragma once
// The choice of one of several objects under a double click: one line per
// object with its description; OK only while a line is selected, a double
// click in the list is OK.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <vector>

class DGrObject;

class CDiaSelectObject : public CDialog {
    DECLARE_DYNAMIC(CDiaSelectObject)
public:
    enum : UINT { IDD = 332 };
    enum : int { IDC_OBJECTS = 712 };

    explicit CDiaSelectObject(std::vector<DGrObject*> objects, CWnd* parent = nullptr);

    // The chosen object after OK; null otherwise.
    DGrObject* GetChosen() const { return m_chosen; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void enableOk();

    std::vector<DGrObject*> m_objects;
    DGrObject* m_chosen = nullptr;
    CListBox m_list;
};
