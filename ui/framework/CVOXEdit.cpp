#include "ui/framework/CVOXEdit.h"

#include "platform/base/CodePage.h"

IMPLEMENT_DYNAMIC(CVOXEdit, CEdit)
IMPLEMENT_DYNAMIC(CVOXEditOem, CVOXEdit)

void CVOXEditOem::GetText(CString& text) const
{
    text = GetWindowText();
    if (NeedsOemConversion(this))
        text = AnsiToOem(text.c_str());
}
