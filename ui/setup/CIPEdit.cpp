/*
 * Hooks a per-edit character filter in once the base class has subclassed the window; the filter
 * judges single characters and returns whole texts unchanged.
 */
#include "ui/setup/CIPEdit.h"

#include <memory>

IMPLEMENT_DYNAMIC(CIPEdit, CEdit)

namespace {

class IPEditFilter : public CharFilter {
public:
    int OnChar(unsigned char c) override { return (c >= '0' && c <= '9') || c == '.' ? int(c) : kDropSilently; }
    CString Clean(const CString& text) override { return text; }
};

} // namespace

void CIPEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    SetCharFilter(this, std::make_shared<IPEditFilter>());
}
