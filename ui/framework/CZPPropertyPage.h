#pragma once
// The plain property page of the program's settings sheets: a template
// and the string id of its tab's caption, nothing of its own.

#include "platform/ui/PropertySheet.h"

class CZPPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CZPPropertyPage)
public:
    CZPPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

    BOOL OnInitDialog() override
    {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
};
