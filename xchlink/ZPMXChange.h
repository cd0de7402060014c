#pragma once
// The link's component: one object per controller slot of a designer
// project, answering the link interfaces over its own connection object,
// and the library's exports that the component layer and the installer
// call.

#include "drivers/ZPMXChange.h"

#include <atomic>
#include <memory>

class ZPCDEInterface;

class CZPMXChange final : public IZPMXChange, public IZPMXChange_Tag, public IZPMXChange_AlarmImport {
public:
    CZPMXChange();
    CZPMXChange(const CZPMXChange&) = delete;
    CZPMXChange& operator=(const CZPMXChange&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetStatus(int32_t& status) override;
    HRESULT Configure() override;
    HRESULT Tag(int32_t kind, const CStringW& localName, const CStringW& mxName, const CStringW& previousMxName,
                const CStringW& address, const CStringW& comment, int32_t datatype) override;
    HRESULT GetNextNotify(int32_t& kind, CStringW& localName, CStringW& mxName, CStringW& address, CStringW& comment,
                          int32_t& datatype) override;
    HRESULT GetNextError(CStringW& text) override;
    HRESULT Commit() override;
    HRESULT Rollback() override;
    HRESULT GetString(int32_t type, int32_t index, CStringW& text) override;
    HRESULT PutString(int32_t type, const CStringW& text) override;
    HRESULT DisplayAudits() override;
    HRESULT DisplayTagEditor(const CStringW& text) override;
    HRESULT SetProjectInfo(const CStringW& driverPath, const CStringW& protocol, const CStringW& model,
                           const CStringW& terminal) override;

    HRESULT Tag2(int32_t kind, int32_t tagId, const CStringW& localName, const CStringW& mxName,
                 const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                 int32_t datatype) override;
    HRESULT GetNextNotify2(int32_t& kind, int32_t& tagId, CStringW& localName, CStringW& mxName, CStringW& address,
                           CStringW& comment, int32_t& datatype) override;

    HRESULT ClearProjectList() override;
    HRESULT AddProject(const CStringW& name, int16_t autoImport, int16_t stationNo, int16_t tsnpServer) override;
    HRESULT GetFirstProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer) override;
    HRESULT GetNextProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer) override;
    HRESULT ClearBlockList() override;
    HRESULT AddBlock(int16_t blockNo, const CStringW& name) override;
    HRESULT ClearTSNPServerList() override;
    HRESULT AddTSNPServer(int16_t server) override;
    HRESULT ClearAlarmList() override;
    HRESULT AddAlarm(const MXCAlarm& alarm) override;
    HRESULT GetFirstAlarm(MXCAlarm& alarm) override;
    HRESULT GetNextAlarm(MXCAlarm& alarm) override;
    HRESULT SetDefaultAlarmAttributes(const MXCAlarmAttributes& attributes) override;
    HRESULT GetDefaultAlarmAttributes(MXCAlarmAttributes& attributes) override;
    HRESULT SetAlarmImportConfiguration(int16_t useAlarmStack) override;
    HRESULT GetAlarmImportConfiguration(int16_t& useAlarmStack) override;
    HRESULT DoAlarmImport(int16_t interactive) override;

    // The connection object (null when it could not be made).
    ZPCDEInterface* GetConnection() const { return m_link.get(); }

private:
    ~CZPMXChange();

    std::atomic<uint32_t> m_refs{0};
    std::unique_ptr<ZPCDEInterface> m_link;
};

// The library's exports.
extern "C" {
HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object);
// S_OK when no object of the library lives, else S_FALSE.
HRESULT DllCanUnloadNow();
// Writes (and removes) the class registry entries of the link's class,
// naming this library's file.
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
