#pragma once
// The root of one project: its own settings as persistent fields, the live
// terminal model and controller drivers of its slots, and (as their classes
// exist) the owned parts of the project. The project file is written and
// read here as well.

#include "docmodel/DBase.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/KeptSections.h"
#include "drivers/DriverSelection.h"

class CLangChange;
class CLangTool;
class DBlockContainer;
class DDriverConfig;
class DSetup;
class DTextLibrary;
class IONamingDrvInt;
class IORefRange;
class PLCDriver;
class Terminal;

// What the project asks of the program it runs in: its version texts and
// the main frame's editor switches. The application installs its own; the
// defaults stand in until then (and in tests).
struct ProgramIdentity {
    CString company = "Ostrel";
    CString productName = "VOX Programmer";
    CString productVersion = "1.0.0";
    CString fileVersion = "1.0.0";
    int showTerminalAround = 1;
    int reuseIndex = 0;
};
const ProgramIdentity& GetProgramIdentity();
void SetProgramIdentity(const ProgramIdentity& identity);

// The outcome of DProject::SaveToFile.
enum ProjectSaveResult : int {
    PROJECT_NOT_SAVED = 0, // the user declined to convert the file
    PROJECT_SAVED = 1,
};

class DProject : public DBase, public DocProject {
    DECLARE_SERIAL(DProject)
public:
#define PNF_PROJECT_FIELD(name, base, key)                                                                             \
    struct name##Field : base {                                                                                        \
        using base::base;                                                                                              \
        const char* GetKeyword() const override { return key; }                                                        \
    }
    PNF_PROJECT_FIELD(SupportsLoadable, DBoolean, "SupportsLoadable");
    PNF_PROJECT_FIELD(PLCDriver, DString, "PLCDriver");
    PNF_PROJECT_FIELD(PLCProtocol, DString, "PLCProtocol");
    PNF_PROJECT_FIELD(PLCModel, DString, "PLCModel");
    PNF_PROJECT_FIELD(Font, DFFont, "Font");
    PNF_PROJECT_FIELD(Pattern, DFPattern, "Pattern");
    PNF_PROJECT_FIELD(LineWidth, DFLineWidth, "LineWidth");
    PNF_PROJECT_FIELD(TextBlockFontSize, DUnsigned, "TextBlockFontSize");
    PNF_PROJECT_FIELD(GraphBlockZoom, DUnsigned, "GraphBlockZoom");
    PNF_PROJECT_FIELD(DefaultObjectBgColor, DFColor, "DefaultObjectBgColor");
    PNF_PROJECT_FIELD(DefaultObjectFgColor, DFColor, "DefaultObjectFgColor");
    PNF_PROJECT_FIELD(IONaming, DString, "IONaming");
    PNF_PROJECT_FIELD(Terminal, DString, "Terminal");
    PNF_PROJECT_FIELD(CtrlUnit, DString, "CtrlUnit");
    PNF_PROJECT_FIELD(CtrlUnitVersion, DString, "CtrlUnitVersion");
    struct ReverseField : DFReverse {
        // Written only where the terminal supports it.
        int IsSupportedByTerminal() const override;
    };
    PNF_PROJECT_FIELD(DistrCompany, DString, "DistrCompany");
    PNF_PROJECT_FIELD(ProductName, DString, "ProductName");
    PNF_PROJECT_FIELD(ProductVersion, DString, "ProductVersion");
    PNF_PROJECT_FIELD(ColorScheme, DString, "ColorScheme");
    PNF_PROJECT_FIELD(ShowTerminalAround, DBoolean, "ShowTerminalAround");
    PNF_PROJECT_FIELD(Uid, DString, "Uid");
    PNF_PROJECT_FIELD(Pwd, DString, "Pwd");
    PNF_PROJECT_FIELD(TCPIPAdress, DString, "TCPIPAdress");
    PNF_PROJECT_FIELD(TCPIPTransferPort, DUnsigned, "TCPIPTransferPort");
    PNF_PROJECT_FIELD(TCPIPMACCtrlPort, DUnsigned, "TCPIPMACCtrlPort");
    PNF_PROJECT_FIELD(DefaultTSNPStation, DUnsigned, "DefaultTSNPStation");
    PNF_PROJECT_FIELD(UseAlarmStack, DBoolean, "UseAlarmStack");
    PNF_PROJECT_FIELD(PLCDriver2, DString, "PLCDriver2");
    PNF_PROJECT_FIELD(PLCProtocol2, DString, "PLCProtocol2");
    PNF_PROJECT_FIELD(PLCModel2, DString, "PLCModel2");
    PNF_PROJECT_FIELD(IONaming2, DString, "IONaming2");
    PNF_PROJECT_FIELD(ReUseIndex, DBoolean, "ReUseIndex");
#undef PNF_PROJECT_FIELD

    // Terminal and registry defaults (the project is invalid when it gets
    // no terminal or no controller 1 driver).
    DProject();
    // A chosen terminal model and controller 1 driver; the registry is not
    // read.
    DProject(int terminalId, const DriverSelection& selection);
    ~DProject() override;

    // ----- document object
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    int GetTypeId() const override { return 15; }
    int IsSupportedByTerminal() const override { return 1; }
    // The size in terminal memory: 0 without a setup, else the sum of the
    // parts' sizes.
    int GetSize() const override;
    // The parts' sizes in terminal memory.
    void ComputeSize() override;
    // Every part adds the references of its I/O fields; stops at the first
    // part that answers false.
    int AddIOReferences(IORefRange* range) override;
    // The project check: does the project fit its terminal and drivers?
    // Inside a verification run every step runs and every failure is a
    // finding; outside one the check stops at the first failure, except for
    // the steps that always run (project size, driver pairing). The context
    // goes unchanged to the parts' checks.
    int Verify(void* context) override;
    int WriteText(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DProject; }

    // ----- whole project
    // The field defaults and a fresh state (current controller 1, not
    // receiving); the live objects stay.
    void SetDefaults();
    // Creates the owned parts; with blockFlag set the block list gets no
    // block 0.
    int CreateContents(int blockFlag);
    DProject& Assign(const DProject& source);
    int Compare(DProject& other);

    // ----- file
    // Writes the project file. A write failure throws the platform's file
    // exception (or, when a part cannot write itself, its archive
    // exception) and leaves the previous file and the project's version
    // stamp as they were.
    int SaveToFile(const char* path);
    // Reads a project file into this (freshly constructed) project; false
    // when the file cannot be opened, has no project section, names an
    // unknown terminal or a part fails to read. Sections it cannot read are
    // kept and saved again in their places; the user is told so once.
    int LoadFromFile(const char* path);
    // The child sections of the file that the project could not read.
    const KeptSections& GetKeptSections() const { return m_kept; }

    // Lays the texts of the blocks out again after the languages' texts
    // changed; at once 0 unless the multi-language setup is enabled and a
    // text change is pending (reading the change clears it).
    int AdjustMultiLanguageTexts();

    // ----- owned parts (null before CreateContents)
    DSetup* GetSetup() const { return m_pSetup; }
    CLangTool* GetLangTool() const { return m_pLangTool; }
    DBlockContainer* GetBlockContainer() const { return m_pBlockContainer; }
    // Whether the texts come in several languages: a current user-language
    // table with the multi-language setup enabled. The project has no
    // user-language tables yet.
    int IsMultiLanguageEnabled() const { return 0; }

    // ----- terminal and driver slots
    Terminal* GetTerminal() const { return m_pTerminal; }
    // Installs the terminal; with deleteOld the previous one is deleted and
    // null answered, else it is handed back.
    Terminal* SetTerminal(Terminal* terminal, int deleteOld);
    PLCDriver* GetDriver(int slot) const;
    PLCDriver* SetDriver(PLCDriver* driver, int deleteOld, int slot);
    int GetDriverSelection(int& terminalId, DriverSelection& selection, int slot) const;
    int GetDriverDescription(CString& terminalName, CString& description, int slot) const;
    int SetTerminalAndDrivers(int terminalId, const DriverSelection& selection1, const DriverSelection& selection2);
    int SetDriverBySelection(const DriverSelection& selection, int slot);
    IONamingDrvInt* GetIONaming(int slot) const;
    DDriverConfig* GetDriverConfig(int slot) const;
    // The driver that the addresses of a slot are in: while the project is
    // received, slot 2 falls back to the driver of slot 1 when the project
    // has no second driver.
    PLCDriver* GetAddressDriver(int slot) const;

    // ----- owned parts (null until CreateContents)
    DTextLibrary* GetTextLibrary() const { return m_pTextLibrary; }
    CLangChange* GetLangChange() const { return m_pLangChange; }

    // ----- state
    // The controller chosen with the Controller 1/2 commands; 1 when that
    // controller has no driver.
    int GetCurrentController() const override;
    void SetCurrentController(int slot) { m_currentController = slot; }
    int IsReceiving() const override { return m_receiving; }
    void SetReceiving(int flag) { m_receiving = flag; }
    // What the document objects ask of the current project.
    DocDriver* GetSlotDriver(int slot) const override;
    IONaming* GetSlotNaming(int slot) const override;
    DocTerminal* GetProjectTerminal() const override;
    int GetProjectSize() const override { return GetSize(); }

    unsigned NextDynamicsNumber() { return m_dynamicsCounter = uint16_t(m_dynamicsCounter + 1); }
    void ResetDynamicsCounter() { m_dynamicsCounter = 0; }
    int GetIONotice() const { return m_ioNotice; }
    void SetIONotice(int flag) { m_ioNotice = flag; }
    const CString& GetInternalNamingConfig() const { return m_internalNaming.GetString(); }

    // Fields in enumeration order.
    SupportsLoadableField m_SupportsLoadable;
    PLCDriverField m_PLCDriver;
    PLCProtocolField m_PLCProtocol;
    PLCModelField m_PLCModel;
    FontField m_Font;
    PatternField m_Pattern;
    LineWidthField m_LineWidth;
    TextBlockFontSizeField m_TextBlockFontSize;
    GraphBlockZoomField m_GraphBlockZoom;
    DefaultObjectBgColorField m_DefaultObjectBgColor;
    DefaultObjectFgColorField m_DefaultObjectFgColor;
    IONamingField m_IONaming;
    TerminalField m_Terminal;
    CtrlUnitField m_CtrlUnit;
    CtrlUnitVersionField m_CtrlUnitVersion;
    ReverseField m_Reverse;
    DistrCompanyField m_DistrCompany;
    ProductNameField m_ProductName;
    ProductVersionField m_ProductVersion;
    ColorSchemeField m_ColorScheme;
    ShowTerminalAroundField m_ShowTerminalAround;
    UidField m_Uid;
    PwdField m_Pwd;
    TCPIPAdressField m_TCPIPAdress;
    TCPIPTransferPortField m_TCPIPTransferPort;
    TCPIPMACCtrlPortField m_TCPIPMACCtrlPort;
    DefaultTSNPStationField m_DefaultTSNPStation;
    UseAlarmStackField m_UseAlarmStack;
    PLCDriver2Field m_PLCDriver2;
    PLCProtocol2Field m_PLCProtocol2;
    PLCModel2Field m_PLCModel2;
    IONaming2Field m_IONaming2;
    ReUseIndexField m_ReUseIndex;

private:
    void ConstructCommon();
    void MarkValidity();
    void RefreshDriverFields();
    int ReadChildren(TextArchive& ar);
    // Does the project take a child section of the kind into a part of its
    // own? Adopt copies a child read from the file into that part.
    int AdoptsKind(int kind) const;
    void Adopt(int kind, DBase* child);
    int BindDriversFromFields();
    // The multi-language setup's "Enable" switch; null without one.
    DDataField* MultiLanguageEnable() const;
    // The steps of the project check (Verify).
    int VerifyJumpTargets(int result, bool verifying);
    int VerifyCompoundIO(int result, bool verifying);
    int VerifyDualDrivers(int result, bool verifying);
    // Opens the driver of a selection for a slot, or a replacement with the
    // message; abandons with a user exception when there is none.
    PLCDriver* OpenDriverOrReplacement(const DriverSelection& selection, int slot, int& replaced);
    static int SlotIndex(int slot);

    // Configuration text of the internal driver's naming; never written.
    IONaming2Field m_internalNaming;

    IONamingDrvInt* m_pIONaming[3] = {};
    Terminal* m_pTerminal = nullptr;
    PLCDriver* m_pDriver[3] = {};
    IORefRange* m_pRefRange = nullptr;
    // Owned parts (created by CreateContents).
    CLangTool* m_pLangTool = nullptr;
    DSetup* m_pSetup = nullptr;
    DBlockContainer* m_pBlockContainer = nullptr;
    DDriverConfig* m_pDriverConfig[3] = {};
    DTextLibrary* m_pTextLibrary = nullptr;
    CLangChange* m_pLangChange = nullptr;

    KeptSections m_kept;

    uint16_t m_dynamicsCounter = 0;
    int m_currentController = 1;
    int m_receiving = 0;
    int m_ioNotice = 0;
};
