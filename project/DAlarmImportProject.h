#pragma once
#include "docmodel/ObjectKinds.h"
// The designer projects that the alarm synchronisation with a tag server
// offers: each with its automatic-import flag, station number and TSNP
// server. The list belongs to the I/O naming of a controller slot. Plain
// data: supported on every model and never checked against the terminal.

#include "docmodel/DContainer.h"

#include <cstdint>

class DAlarmImportProject : public DBase {
    DECLARE_SERIAL(DAlarmImportProject)
    DECLARE_FIELD_LEVEL(DAlarmImportProject, DBase)
public:
    static constexpr int KIND = kKindAlarmImportProject;

    struct ProjectNameField : DString {
        const char* GetKeyword() const override { return "ProjectName"; }
    };
    struct AutoImportField : DBoolean {
        const char* GetKeyword() const override { return "AutoImport"; }
    };
    // Signed 32 bits here; the tag-server link exchanges 16 bits.
    struct StationNoField : DInteger {
        const char* GetKeyword() const override { return "StationNo"; }
        int GetMin() const override { return INT32_MIN; }
        int GetMax() const override { return INT32_MAX; }
    };
    struct TSNPServerField : DInteger {
        const char* GetKeyword() const override { return "TSNPServer"; }
        int GetMin() const override { return INT32_MIN; }
        int GetMax() const override { return INT32_MAX; }
    };

    DAlarmImportProject() { SetDefaults(); }
    DAlarmImportProject(const DAlarmImportProject& other) : DAlarmImportProject() { CopyFrom(&other); }

    void Reset() override;
    int IsSupportedByTerminal() const override { return 1; }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DAlarmImportProject; }
    // The type name directly followed by the project name.
    using DBase::GetTypeName;
    void GetTypeName(CString& text) const override;

    // Empty name, no automatic import, station -2, TSNP server 0.
    void SetDefaults();

    ProjectNameField m_ProjectName;
    AutoImportField m_AutoImport;
    StationNoField m_StationNo;
    TSNPServerField m_TSNPServer;
};

class DAlarmImportProjectContainer : public DContainer {
    DECLARE_SERIAL(DAlarmImportProjectContainer)
public:
    static constexpr int KIND = kKindAlarmImportProjectContainer;

    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DAlarmImportProjectContainer; }
    int AcceptsType(int kind) const override { return kind == DAlarmImportProject::KIND ? 1 : 0; }
};
