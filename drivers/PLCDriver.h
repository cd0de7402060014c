#pragma once
// One loaded controller driver library. The wrapper loads the library by
// path, binds the driver interface by its plain export names, creates one
// driver instance with ld_Init and offers one thin member per export. It
// hides the driver handle, turns text outputs into strings (255-character
// buffers), and strips and restores the TSNP station prefix of I/O address
// texts, which the drivers never see.

#include "docmodel/DocDriver.h"
#include "driverdlls/api/LdApi.h"
#include "platform/base/CString.h"

#include <cstdint>

// The program-wide edition flag word (initially all ones). Start-up stores
// the application's edition flags here before any driver is loaded; every
// wrapper created afterwards hands the word to its driver.
void SetDriverAppFlags(uint32_t flags);
uint32_t GetDriverAppFlags();

// What the driver list filter needs of the application object; start-up
// fills it, the defaults are those of the main edition.
struct DriverEditionSettings {
    uint32_t editionFlags = 0x01;    // the 7-bit edition flag word
    bool internalEdition = false;    // the maker's internal build
    bool restrictDriverList = false; // the edition switch that restricts the driver list
    bool showAllDrivers = false;     // "General"/"ShowAllDrivers"
};
void SetDriverEditionSettings(const DriverEditionSettings& settings);
const DriverEditionSettings& GetDriverEditionSettings();

class PLCDriver : public DocDriver {
public:
    // Loads and binds; never throws. The outcome is read with IsValid.
    explicit PLCDriver(const char* path);
    ~PLCDriver() override;
    PLCDriver(const PLCDriver&) = delete;
    PLCDriver& operator=(const PLCDriver&) = delete;

    // True while the library is loaded, every mandatory export is bound
    // and ld_Init gave a handle.
    bool IsValid() const { return valid_; }
    CString GetPath() const { return path_; }
    // The file name without folder and extension: the name under which
    // projects and the settings store name the driver.
    CString GetFileTitle() const;

    // ---- Station prefixes ----------------------------------------------------
    static CString SkipStationPrefix(const char* text);
    static int GetStationNumber(const char* text);
    static CString GetStationPrefix(const char* text);

    // ---- Edition filter --------------------------------------------------------
    bool MatchesEdition();
    bool IsListed() const;
    bool FitsEdition();

    // ---- Driver members ---------------------------------------------------------
    // Results are the exports' status values, sign-extended: callers test
    // only the low 16 bits.
    int SetAppFlags(uint32_t flags);
    int32_t GetAppFlags();
    CString GetLastErrorText();
    int GetVendor(CString& vendor);
    int GetBrandName(CString& brand);
    int GetNoOfProtocols();
    int GetProtocol(uint16_t protocol, CString& display, CString& name);
    int FindProtocol(const char* name, uint16_t& index);
    int FindProtocolUI(const char* display, uint16_t& index);
    int GetNoOfPLCModels(uint16_t protocol);
    int GetPLCModel(uint16_t protocol, uint16_t model, CString& display, CString& name);
    int FindPLCModel(uint16_t protocol, const char* name, uint16_t& index);
    int FindPLCModelUI(uint16_t protocol, const char* display, uint16_t& index);
    int SelectPLCModel(const char* protocol, const char* model);
    int GetSelectedPLCModel(CString& protocol, CString& model);
    int IsFunctionSupported(uint16_t function);
    int IsFunctionValidOnPort(uint16_t function, uint16_t portKind);
    int GetInterfaceVersions(uint16_t& first, uint16_t& second, uint16_t& third, uint16_t& fourth);
    int GetDriverInfo(CString& name, uint32_t& version, uint32_t& driverId);
    int32_t GetDriverBinarySize();
    int GetDriverBinary(unsigned char* buffer, uint32_t offset, uint32_t length);
    int SupportsTerminal(const char* family);
    int32_t GetDriverBinarySizeForTerminal(const char* family);
    int GetDriverBinaryForTerminal(const char* family, unsigned char* buffer, uint32_t offset, uint32_t length);
    int SetLanguage(uint16_t language);
    int GetLanguage(uint16_t& language);

    int ValidateIO(const char* address) override;
    int IOToConvNotation(const char* address, CString& text) override;
    int IOFromConvNotation(const char* text, CString& address) override;
    int SubtractIO(const char* address1, const char* address2, int32_t& difference) override;
    int AddIO(const char* address, int32_t offset, CString& result) override;
    int CmpIO(const char* address1, const char* address2, int16_t& result) override;
    int IsDatatypeSupported(const char* address, uint32_t datatype) override;
    int GetDatatypeString(uint32_t datatype, CString& prefix, CString& name, int16_t& number) override;
    int GetDefaultDatatype(const char* address, uint32_t& datatype);
    int IsDigital(const char* address) override;
    int IsAnalog(const char* address) override;
    int AddressBase(const char* address) override;
    int MaxLenAddress() override;
    int SplitIO(const char* address, CString& device, uint32_t& datatype, int16_t& subIndex) override;
    int BuildIO(const char* device, uint32_t datatype, int16_t subIndex, CString& address) override;

    int ION_IsIONamingEnabled();
    int ION_NameToIO(const char* name, CString& address);
    int ION_IOToName(const char* address, CString& name);
    int ION_IOToComment(const char* address, CString& comment);
    int ION_NameGetDatatype(const char* name, uint32_t& datatype);
    int ION_IOFindGE(const char* key, CString& address, CString& name);
    int ION_IOFindFirst(CString& address, CString& name);
    int ION_IOFindNext(CString& address, CString& name);
    int ION_IOFindPrev(CString& address, CString& name);
    int ION_IOFindLast(CString& address, CString& name);
    int ION_IOFindCurr(CString& address, CString& name);
    int ION_NameFindGE(const char* key, CString& address, CString& name);
    int ION_NameFindFirst(CString& address, CString& name);
    int ION_NameFindNext(CString& address, CString& name);
    int ION_NameFindPrev(CString& address, CString& name);
    int ION_NameFindLast(CString& address, CString& name);
    int ION_NameFindCurr(CString& address, CString& name);

    int NeedsCompoundValidate();
    int CompoundClear();
    int CompoundAddIO(const char* address, int32_t valueA, int32_t valueB);
    int CompoundValidate();
    int32_t GetNCompoundValidateErrors();
    int GetCompoundValidationError(uint32_t index, int16_t& code, CString& address, CString& text, int32_t& valueA,
                                   int32_t& valueB);
    int IOEntry(const char* address, CString& text);
    // The driver's configuration dialog, offered count port kinds (ids and
    // texts); the driver's answer (low word nonzero: confirmed).
    int Configure(uint16_t count, const uint16_t* portIds, const char* const* portTexts);
    int IsResourceUsed(uint16_t resource);
    int CanRunWithResources(uint16_t count, const uint16_t* portKinds);

    int SetDefaultConfiguration();
    int GetNoOfConfigurationStrings();
    int GetConfigurationString(uint16_t index, CString& key, CString& value) override;
    int StartConfigurationStrings() override;
    int SetConfigurationString(const char* key, const char* value) override;
    int EndConfigurationStrings() override;
    int GetConfigurationTransactionStringLen();
    int GetConfigurationTransactionString(CString& text);
    int SetConfigurationTransactionString(const char* text);
    int GetDefaultSerialCommPar(uint16_t& portKind, uint32_t& baudRate, uint16_t& dataBits, uint16_t& stopBits,
                                char& parity);

    int BWC_GetPLCPortParameters(uint32_t a, uint32_t b);
    int BWC_SetPLCPortParameters(uint32_t a, uint32_t b);
    int BWC_GetMelsecIONaming(CString& text);
    int BWC_SetMelsecIONaming(const char* text);
    int BWC_TerminalSupportsPreset(uint16_t flag);
    int GetDefaultClockIO(CString& address);

    int GetBitmaps(uint32_t a, uint32_t b, uint32_t c);
    int SupportsMelsecIONaming();
    int SupportsKewIONaming();
    int SupportsMXChange();
    int TerminalSupportsLoadableDrivers(uint32_t a);
    int GetDatatypeInfo(uint32_t datatype, int16_t& kind, int16_t& isSigned, double& minimum, double& maximum,
                        double& defaultMinimum, double& defaultMaximum, double& gain, double& offset, int16_t& width,
                        int16_t& decimals);
    int32_t ShowHelp(int32_t command, uint32_t context);

private:
    struct Entries {
#define PLC_ENTRY(result, name, params) name##_fn name = nullptr;
        LD_API_FUNCTIONS(PLC_ENTRY)
#undef PLC_ENTRY
    };

    void bind();

    void* module_ = nullptr;
    bool valid_ = false;
    bool editionMatch_ = false;
    int32_t handle_ = 0;
    CString path_;
    Entries f_;
};
