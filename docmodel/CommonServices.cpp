#include "docmodel/CommonServices.h"

#include "docmodel/DDataField.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"

namespace {

int g_sizeAccounting = 1;
int g_symbolSizeSwitch = 1;

void ResetSwitches()
{
    g_sizeAccounting = 1;
    g_symbolSizeSwitch = 1;
}

const bool registered = RegisterStateReset("docmodel.CommonServices", ResetSwitches);

} // namespace

int IsStrictSuccess(int32_t result)
{
    return result >= 0 && result != 1;
}

void ShowErrorBox(const char* text, const char* caption)
{
    MessageBoxWithCaption(text, caption, MB_OK | MB_ICONERROR);
}

int ShowWarningBox(const char* text, const char* caption)
{
    return MessageBoxWithCaption(text, caption, MB_OK | MB_ICONWARNING);
}

void SetSizeAccounting(int on)
{
    g_sizeAccounting = on;
}

int IsSizeAccounting()
{
    return g_sizeAccounting;
}

void SetSymbolSizeSwitch(int on)
{
    g_symbolSizeSwitch = on;
}

int GetSymbolSizeSwitch()
{
    return g_symbolSizeSwitch;
}

int FillStringListFromEnum(const DDataField& field, std::vector<CString>& list)
{
    int count = field.GetItemCount();
    for (int i = 0; i < count; ++i) {
        const char* text = field.GetItemText(i);
        if (text && field.IsValidText(text))
            list.emplace_back(text);
    }
    return count;
}
