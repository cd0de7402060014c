// The configuration sheet of a driver: its settings page (described by the
// driver as controls bound to parameter rows), the telegram page and the
// About page, with the help of the active page.

#include "driverdlls/framework/LdConfigSheet.h"

#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdFramework.h"
#include "driverdlls/framework/LdParameterTable.h"
#include "driverdlls/framework/ui/LdUiModule.h"
#include "platform/base/CodePage.h"
#include "platform/base/VersionRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PropertySheet.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The margins of a page around its controls, in pixels.
constexpr int kPageMargins = 32;

// Help contexts of the pages.
constexpr uint32_t kSettingsHelp = 0x20001;
constexpr uint32_t kAboutHelp = 0x20007;
constexpr uint32_t kTelegramHelp = 0x20008;

// A page of the sheet knows its help context.
class LdPage : public CPropertyPage {
public:
    LdPage(UINT templateId, UINT captionId, uint32_t helpContext)
        : CPropertyPage(templateId, captionId), m_helpContext(helpContext)
    {
    }
    uint32_t HelpContext() const { return m_helpContext; }

protected:
    // Gives an up-down control its range (nothing when there is none).
    void SetSpinRange(int id, int lower, int upper)
    {
        // The cast gives null both for a missing control and for one of another kind, so templates
        // may leave the up-down control out.
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(lower, upper);
    }

private:
    uint32_t m_helpContext;
};

// The check of a whole-number field, with the platform's range message.
void exchangeNumber(CDataExchange* dx, int id, unsigned& value, int32_t minimum, int32_t maximum)
{
    // The exchange comes first because the range check below works on the value it has read.
    DDX_Text(dx, id, value);
    // A minimum above the maximum marks a field without limits, and the check is then skipped.
    if (minimum <= maximum)
        DDV_MinMaxUInt(dx, value, unsigned(minimum), unsigned(maximum));
}

// The driver's settings page: each control edits one parameter row.
class SettingsPage : public LdPage {
public:
    // The layout's controls are copied. The three value vectors have the same length as m_controls
    // and share its index; each control uses only those that fit its kind.
    SettingsPage(const LdSheetLayout& layout)
        : LdPage(IDD_LD_SETTINGS, IDS_LD_SETTINGS, kSettingsHelp),
          m_controls(layout.settings, layout.settings + layout.settingsCount), m_numbers(m_controls.size()),
          m_texts(m_controls.size()), m_limits(m_controls.size())
    {
    }

    // Must run before the sheet is shown, because OnInitDialog puts these members into the
    // controls. The page edits copies, so the driver stays unchanged until Store.
    void Load(const LdTableDriver& driver)
    {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const LdSettingsControl& c = m_controls[i];
            if (c.kind == LdControlKind::Text) {
                m_texts[i] = driver.ConfigText(c.row).c_str();
                // Other kinds keep the limit 0 from the constructor, which OnInitDialog takes as
                // no limit to set.
                m_limits[i] = int(driver.TextLimit(c.row));
            } else
                m_numbers[i] = driver.ConfigNumber(c.row);
        }
    }

    void Store(LdTableDriver& driver) const
    {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const LdSettingsControl& c = m_controls[i];
            // A radio group without a checked button holds -1, seen here as a negative int. It is
            // not stored, so the row keeps its value. Number fields are stored whatever their
            // value.
            if (c.kind == LdControlKind::Text)
                driver.StoreValue(c.row, m_texts[i].c_str());
            else if (c.kind == LdControlKind::Number || int(m_numbers[i]) >= 0)
                driver.StoreValue(c.row, std::to_string(m_numbers[i]));
        }
    }

    void DoDataExchange(CDataExchange* dx) override
    {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const LdSettingsControl& c = m_controls[i];
            switch (c.kind) {
            case LdControlKind::Number:
                exchangeNumber(dx, c.controlId, m_numbers[i], c.minimum, c.maximum);
                break;
            case LdControlKind::Text:
                DDX_Text(dx, c.controlId, m_texts[i]);
                break;
            case LdControlKind::RadioGroup: {
                // The exchange needs a signed index because -1 stands for no checked button. The
                // -1 survives the trip through unsigned as 4294967295, and Store turns it back.
                int index = int(m_numbers[i]);
                DDX_Radio(dx, c.controlId, index);
                m_numbers[i] = unsigned(index);
                break;
            }
            }
        }
    }

    BOOL OnInitDialog() override
    {
        for (size_t i = 0; i < m_controls.size(); ++i) {
            const LdSettingsControl& c = m_controls[i];
            // A field without limits gets the range 0 to 65535 for its arrows, although
            // exchangeNumber does not check what is typed there.
            if (c.spinId)
                SetSpinRange(c.spinId, c.minimum <= c.maximum ? c.minimum : 0,
                             c.minimum <= c.maximum ? c.maximum : 0xFFFF);
            if (m_limits[i] > 0)
                if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(c.controlId)))
                    edit->LimitText(m_limits[i]);
        }
        // The values must be in the controls before UpdateEnabling runs, since it reads the radio
        // buttons from the screen and not from m_numbers.
        UpdateData(FALSE);
        UpdateEnabling();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word of wParam is the notification code. Any click refreshes the enabling,
        // without a test of which button it was; the work is cheap and gives the same result when
        // repeated.
        if (((wParam >> 16) & 0xFFFF) == BN_CLICKED)
            UpdateEnabling();
        return LdPage::OnCommand(wParam, lParam);
    }

private:
    // The index of the checked button of a radio group (-1: none).
    int CheckedIndex(int firstId) const
    {
        for (int k = 0;; ++k) {
            CWnd* b = GetDlgItem(firstId + k);
            // The group has no stored length. It ends at the first id that has no control or is
            // not an automatic radio button, so the buttons of a group need consecutive ids, and
            // the id after the last must not be another such button.
            if (!b || (b->GetStyle() & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
                return -1;
            if (IsDlgButtonChecked(firstId + k))
                return k;
        }
    }

    void UpdateEnabling()
    {
        for (const LdSettingsControl& c : m_controls) {
            // A disabledByRadio of 0 means that the control depends on no radio group and is left
            // alone.
            if (!c.disabledByRadio)
                continue;
            // For example, with disabledAtIndex 2 the control is greyed while the third button is
            // checked and usable otherwise. With no button checked the index is -1, which also
            // leaves it usable.
            bool enable = CheckedIndex(c.disabledByRadio) != c.disabledAtIndex;
            if (CWnd* w = GetDlgItem(c.controlId))
                w->EnableWindow(enable);
        }
    }

    // Indexed together with the three vectors below; adding or removing an entry in one alone
    // would pair values with the wrong controls.
    std::vector<LdSettingsControl> m_controls;
    std::vector<unsigned> m_numbers;
    std::vector<CString> m_texts;
    std::vector<int> m_limits;
};

// The telegram page: poll interval, retry time, time-out and retries.
class TelegramPage : public LdPage {
public:
    explicit TelegramPage(const LdTelegramRows& rows)
        : LdPage(IDD_LD_TELEGRAM, IDS_LD_ADVANCED, kTelegramHelp), m_rows(rows)
    {
    }

    void Load(const LdTableDriver& driver)
    {
        // A negative interval row means that the driver has no poll interval. The other three rows
        // are used without such a test, so a layout must always give valid row numbers for them.
        if (m_rows.interval >= 0)
            m_interval = driver.ConfigNumber(size_t(m_rows.interval));
        m_retryTime = driver.ConfigNumber(size_t(m_rows.retryTime));
        m_timeout = driver.ConfigNumber(size_t(m_rows.timeout));
        m_retries = driver.ConfigNumber(size_t(m_rows.retries));
    }

    void Store(LdTableDriver& driver) const
    {
        // Without an interval row there is nowhere to store the value, and the cast of a negative
        // row would give a huge index.
        if (m_rows.interval >= 0)
            driver.StoreValue(size_t(m_rows.interval), std::to_string(m_interval));
        driver.StoreValue(size_t(m_rows.retryTime), std::to_string(m_retryTime));
        driver.StoreValue(size_t(m_rows.timeout), std::to_string(m_timeout));
        driver.StoreValue(size_t(m_rows.retries), std::to_string(m_retries));
    }

    void DoDataExchange(CDataExchange* dx) override
    {
        // The interval field is left out of the exchange when the driver has none, so its content
        // is neither filled in nor checked.
        if (m_rows.interval >= 0)
            exchangeNumber(dx, IDC_LD_INTERVAL, m_interval, 0, 1000);
        // These limits are repeated in OnInitDialog for the up-down controls. Change both
        // together, or the arrows will offer values that the check refuses.
        exchangeNumber(dx, IDC_LD_RETRY_TIME, m_retryTime, 0, 600);
        exchangeNumber(dx, IDC_LD_TIMEOUT, m_timeout, 0, 10000);
        exchangeNumber(dx, IDC_LD_RETRIES, m_retries, 1, 10);
    }

    BOOL OnInitDialog() override
    {
        SetSpinRange(IDC_LD_INTERVAL_SPIN, 0, 1000);
        SetSpinRange(IDC_LD_RETRY_TIME_SPIN, 0, 600);
        SetSpinRange(IDC_LD_TIMEOUT_SPIN, 0, 10000);
        SetSpinRange(IDC_LD_RETRIES_SPIN, 1, 10);
        // The interval's controls stay visible but greyed, with their label and unit, so the page
        // looks the same for each driver.
        if (m_rows.interval < 0)
            for (int id : {IDC_LD_INTERVAL_LABEL, IDC_LD_INTERVAL, IDC_LD_INTERVAL_SPIN, IDC_LD_INTERVAL_UNIT})
                if (CWnd* w = GetDlgItem(id))
                    w->EnableWindow(FALSE);
        UpdateData(FALSE);
        return TRUE;
    }

private:
    LdTelegramRows m_rows;
    unsigned m_interval = 0;
    unsigned m_retryTime = 0;
    unsigned m_timeout = 0;
    unsigned m_retries = 0;
};

// "%u.%02u" of major and minor, ".%u" of the build when it is not 0.
CString versionText(unsigned major, unsigned minor, unsigned build)
{
    // The minor number is padded to two digits: 1, 5, 0 gives "1.05", and 1, 5, 12 gives
    // "1.05.12".
    CString text = FormatString("%u.%02u", major, minor);
    if (build)
        text += FormatString(".%u", build);
    return text;
}

// The About page: the library's description and version, and the driver
// of each protocol with its version.
class AboutPage : public LdPage {
public:
    AboutPage(UINT templateId, const char* rvnVersion, bool showsPlatform)
        : LdPage(templateId, IDS_LD_ABOUT, kAboutHelp), m_rvnVersion(rvnVersion), m_showsPlatform(showsPlatform)
    {
    }

    BOOL OnInitDialog() override
    {
        // Description and version come from the library's own file, found through LdModulePath, so
        // they follow the binary that is loaded and need no text here.
        std::string path = LdModulePath();
        std::string description;
        ReadFileDescription(path.c_str(), description);
        SetDlgItemText(IDC_LD_DESCRIPTION, description.c_str());
        FileVersion v;
        ReadFileVersion(path.c_str(), v);
        CString version = LoadUiString(IDS_LD_VERSION) + " " + versionText(v.major, v.minor, v.build);
        if (v.revision)
            version += FormatString(".%u", unsigned(v.revision));
        SetDlgItemText(IDC_LD_VERSION, version.c_str());
        // Null leaves the field as the template has it; LdRunAboutSheet passes null here.
        if (m_rvnVersion)
            SetDlgItemText(IDC_LD_RVN_VERSION, (LoadUiString(IDS_LD_RVN_VERSION) + " " + m_rvnVersion).c_str());
        if (m_showsPlatform)
            SetDlgItemText(IDC_LD_PLATFORM, "Driver platform 2");
        FillProtocols();
        return TRUE;
    }

private:
    void FillProtocols()
    {
        auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_LD_PROTOCOLS));
        if (!list)
            return;
        // Before the page is first laid out the list may not have its width
        // yet: the page's template tells it.
        CRect rect;
        list->GetClientRect(rect);
        int listWidth = rect.Width();
        // The larger of the two widths wins, so a list that is already laid out wider than the
        // template keeps its real width.
        if (const DialogTemplate* t = FindDialogTemplate(GetTemplateId()))
            listWidth = std::max(listWidth, t->width - kPageMargins);
        // Three equal columns with 20 pixels left over: a list 332 wide gives (332 - 20) / 3 = 104
        // for each.
        int width = (listWidth - 20) / 3;
        list->InsertColumn(0, "Protocol", LVCFMT_LEFT, width);
        list->InsertColumn(1, "Driver", LVCFMT_LEFT, width);
        list->InsertColumn(2, "Version", LVCFMT_LEFT, width);
        for (int16_t i = 0; i < LdGetNoOfProtocols(); ++i) {
            char display[256] = {}, name[256] = {};
            // A protocol whose names cannot be read gets no row at all.
            if (!LdGetProtocolNames(uint16_t(i), display, sizeof display, name, sizeof name))
                continue;
            // The row number is taken from the insertion and not from i, because skipped protocols
            // make the two differ.
            int row = list->InsertItem(list->GetItemCount(), display);
            char driver[256] = {};
            uint32_t version = 0, id = 0;
            // The row is already in the list here, so a protocol without driver information still
            // shows its name, with the other two columns empty.
            if (!LdGetBinaryInfo(uint16_t(i), driver, sizeof driver, &version, &id))
                continue;
            list->SetItemText(row, 1, driver);
            // The version packs major above bit 16, minor in bits 8 to 15 and build in bits 0 to
            // 7: 0x00020103 shows as "2.01.3".
            list->SetItemText(row, 2, versionText(version >> 16, (version >> 8) & 0xFF, version & 0xFF).c_str());
        }
    }

    // Only the pointer is kept, so the text must outlive the page.
    const char* m_rvnVersion;
    bool m_showsPlatform;
};

// The sheet answers help with the context of its active page.
class ConfigSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_COMMANDHELP)
            return CPropertySheet::WindowProc(message, wParam, lParam);
        // Without an active page of type LdPage the context is 0, for which LdShowHelp opens the
        // contents.
        auto* page = dynamic_cast<LdPage*>(GetActivePage());
        return LdShowHelp(page ? page->HelpContext() : 0);
    }
};

CString sheetTitle() { return AnsiToOem(LoadUiString(IDS_LD_SHEET_TITLE).view()); }

} // namespace

// Runs the sheet on copies of the driver's values and writes them back only on OK. The result is 1
// after a cancel as well, so a caller cannot tell from it whether anything changed.
int16_t LdRunConfigSheet(LdTableDriver& driver, const LdSheetLayout& layout)
{
    LdUiScope scope;
    SettingsPage settings(layout);
    TelegramPage telegram(layout.telegram);
    AboutPage about(IDD_LD_ABOUT, layout.rvnVersion, layout.showsPlatform);
    settings.Load(driver);
    telegram.Load(driver);
    // Declared after the pages, so it is destroyed before them; it is given their addresses and
    // must not outlive them.
    ConfigSheet sheet(sheetTitle().c_str());
    sheet.AddPage(&settings);
    sheet.AddPage(&telegram);
    sheet.AddPage(&about);
    if (sheet.DoModal() == IDOK) {
        // The settings page is stored first, so a row that both pages edit ends with the telegram
        // page's value.
        settings.Store(driver);
        telegram.Store(driver);
    }
    return 1;
}

// Needs no driver object, since the page reads the library's file and the protocol functions. The
// result of the dialog is ignored because there is nothing to store.
int16_t LdRunAboutSheet()
{
    LdUiScope scope;
    AboutPage about(IDD_LD_ABOUT_ONLY, nullptr, false);
    ConfigSheet sheet(sheetTitle().c_str());
    sheet.AddPage(&about);
    sheet.DoModal();
    return 1;
}
