/*
 * Runs a modal dialog that turns a device choice and a number into a reference text such as "T5".
 * The address passed in sets the starting choice, and data exchange carries it into the controls.
 * From then on the text is rebuilt from the controls whenever a device button is clicked or the
 * number changes. OK keeps the displayed text for the caller, while Cancel hands back the address
 * as it came.
 */
#include "driverdlls/cpulink/FxDeviceEntry.h"

#include "driverdlls/framework/ui/LdUiModule.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

// The four device buttons must have consecutive ids, 1001 to 1004, in the order of kDevices,
// because the code adds the table index to the first id.
enum : UINT {
    IDD_FX_DEVICE = 103,
    IDC_FX_DATA_REGISTER = 1001, // the first of the four device buttons
    IDC_FX_NUMBER = 1013,
    IDC_FX_NUMBER_SPIN = 1015,
    IDC_FX_REFERENCE = 1016,
};

// The devices of the buttons, in their order.
const char kDevices[] = {'D', 'T', 'C', 'R'};
constexpr int kHighestNumber = 32767;

// A number text as the reference shows it: the leading digits, 0 without.
int numberOf(const char* text)
{
    while (*text == ' ')
        ++text;
    // "12.3" gives 12, while "" and "-5" give 0. The upper limit matters where long is wider than
    // int.
    long n = std::strtol(text, nullptr, 10);
    return n < 0 ? 0 : n > INT_MAX ? INT_MAX : int(n);
}

class FxDeviceDialog : public CDialog {
public:
    // Sets the members before the window exists. "t5" selects button 1 and number 5; a letter
    // outside kDevices leaves the defaults, D and 0.
    explicit FxDeviceDialog(const char* address) : CDialog(IDD_FX_DEVICE)
    {
        const char* p = address;
        while (*p == ' ')
            ++p;
        char letter = char(std::toupper(static_cast<unsigned char>(*p)));
        for (int i = 0; i < int(sizeof kDevices); ++i)
            if (letter == kDevices[i]) {
                m_device = i;
                m_number = unsigned(numberOf(p + 1));
            }
    }

    const CString& Reference() const { return m_reference; }

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Radio(dx, IDC_FX_DATA_REGISTER, m_device);
        DDX_Text(dx, IDC_FX_NUMBER, m_number);
    }

    BOOL OnInitDialog() override
    {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_FX_NUMBER_SPIN)))
            spin->SetRange32(0, kHighestNumber);
        // The base call fills the controls from the members, so UpdateReference, which reads the
        // controls, has to come after it.
        CDialog::OnInitDialog();
        UpdateReference();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam holds the control id, the high word the notification code.
        UINT id = UINT(wParam & 0xFFFF);
        UINT code = UINT((wParam >> 16) & 0xFFFF);
        bool deviceButton = id >= IDC_FX_DATA_REGISTER && id < IDC_FX_DATA_REGISTER + sizeof kDevices;
        if ((code == BN_CLICKED && deviceButton) || (code == EN_CHANGE && id == IDC_FX_NUMBER))
            UpdateReference();
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override
    {
        // Kept in a member because the caller asks for it after DoModal has returned and the
        // window is gone.
        m_reference = GetDlgItemText(IDC_FX_REFERENCE);
        CDialog::OnOK();
    }

private:
    // The reference: the chosen device's letter and the number ("%c%d").
    void UpdateReference()
    {
        // Falls back to D when no button is checked.
        int device = 0;
        for (int i = 0; i < int(sizeof kDevices); ++i)
            if (IsDlgButtonChecked(IDC_FX_DATA_REGISTER + i))
                device = i;
        int number = numberOf(GetDlgItemText(IDC_FX_NUMBER).c_str());
        SetDlgItemText(IDC_FX_REFERENCE, FormatString("%c%d", kDevices[device], number).c_str());
    }

    int m_device = 0;
    unsigned m_number = 0;
    CString m_reference;
};

} // namespace

std::string FxRunDeviceEntry(const char* address)
{
    // Declared before the dialog, so it is destroyed after it.
    LdUiScope scope;
    FxDeviceDialog dialog(address ? address : "");
    if (dialog.DoModal() != IDOK)
        return address ? address : "";
    // Makes a copy, since the dialog and its string end with this function.
    return std::string(dialog.Reference().view());
}
