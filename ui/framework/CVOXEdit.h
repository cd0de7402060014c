#pragma once
// Edits whose text goes to the terminal and is handed out in the OEM code
// page. CVOXEditOem holds terminal text itself while the "UseOemFont"
// option is on (see OemText.h); its window text is then already OEM text.

#include "platform/ui/Controls.h"
#include "ui/framework/OemText.h"

class CVOXEdit : public CEdit {
    DECLARE_DYNAMIC(CVOXEdit)
public:
    // The edit's text in the OEM code page.
    virtual void GetText(CString& text) const = 0;
};

class CVOXEditOem : public CVOXEdit, public COemTextControl {
    DECLARE_DYNAMIC(CVOXEditOem)
public:
    // The window text, converted to the OEM code page unless the edit
    // already holds OEM text.
    void GetText(CString& text) const override;
};
