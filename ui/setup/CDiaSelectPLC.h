#pragma once
// "Select driver for controller 1" (or 2): the engineer picks a controller
// driver by brand, protocol and controller model. Only what can run on the
// given terminal is offered: the terminal must accept the selection, the
// driver must take the model and run on the terminal's ports, a second
// controller's driver must serve the second driver slot, and a terminal
// that takes loadable drivers must meet the driver's interface versions.
//
// CDialogSelectTerminal, "Select terminal": a terminal list and a version
// list over the model names of a combo box ("VOX K700 400" is terminal
// "VOX K700", version " 400").

#include "drivers/DriverSelection.h"
#include "platform/base/CString.h"
#include "ui/framework/CDiaGeneral.h"

#include <cstdint>
#include <memory>
#include <vector>

class CComboBox;
class CListBox;
class PLCDriver;
class Terminal;

class CDiaSelectPLC : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSelectPLC)
public:
    enum : UINT {
        IDD = 405,
        IDC_BRAND = 979,
        IDC_PROTOCOL = 980,
        IDC_MODEL = 981,
        IDC_SHOW_ALL = 1585,
    };

    // The terminal stays the caller's; controller is 1 or 2.
    CDiaSelectPLC(Terminal* terminal, const DriverSelection& selection1, const DriverSelection& selection2,
                  int controller, CWnd* parent = nullptr);
    ~CDiaSelectPLC() override;

    // After OK: the chosen driver, protocol and model (empty for "<None>")
    // and the model's display text.
    const DriverSelection& GetSelection() const { return m_selection; }
    const CString& GetDescription() const { return m_description; }

    // The terminal's ports as the codes of the driver interface: built-in
    // port 1 and 2 are 1 and 2, the serial card's ports 3 to 5, the PI
    // card's 6 to 8, the PROFIBUS DP card 9, the GA card 10, and any
    // Ethernet port 11 (once).
    static std::vector<uint16_t> BuildResourceCodes(Terminal& terminal);

    void InitControls() override;
    void OnOK() override;

private:
    struct Brand {
        CString name;
        std::vector<CString> paths;
    };
    struct Protocol {
        CString path, title, name;
        uint16_t index = 0;
    };
    struct Model {
        Protocol protocol;
        CString name, display;
        uint16_t index = 0;
    };

    // Whether the loaded driver can run the protocol's model here (the
    // driver is left with that model selected).
    bool IsUsable(PLCDriver& driver, const CString& title, const CString& protocol, const CString& model);
    bool HasUsableModel(PLCDriver& driver, const CString& title, uint16_t protocol, const CString& protocolName);
    bool HasUsableProtocol(PLCDriver& driver, const CString& title);

    void FillBrands();
    void FillProtocols();
    void FillModels();
    void OnShowAll();
    CListBox* List(UINT id);

    Terminal* m_terminal;
    int m_controller;
    DriverSelection m_selection;
    CString m_description;
    std::vector<CString> m_paths;
    std::vector<uint16_t> m_resources;
    bool m_firstPass = false;
    int m_showAll = 0;
    // The items' data point into these; they are emptied with the lists.
    std::vector<std::unique_ptr<Brand>> m_brands;
    std::vector<std::unique_ptr<Protocol>> m_protocols;
    std::vector<std::unique_ptr<Model>> m_models;
};

class CDialogSelectTerminal : public CDialog {
    DECLARE_DYNAMIC(CDialogSelectTerminal)
public:
    enum : UINT { IDD = 422, IDC_TERMINAL = 984, IDC_VERSION = 985 };

    explicit CDialogSelectTerminal(CWnd* parent = nullptr);

    // Every entry of the combo box becomes a choice; current is the name
    // shown now.
    void SetChoices(CComboBox* combo, const char* current);
    // The current name, after OK the chosen one.
    const CString& GetText() const { return m_text; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Splits at the last blank: the terminal, and the version with its blank.
    static void Split(const CString& entry, CString& terminal, CString& version);
    void FillVersions();

    std::vector<CString> m_entries;
    CString m_text;
};
