#pragma once
// The dialog resources a driver library carries: the framework's templates
// and strings (resources/driverdlls/framework.res) and the driver's own
// (resources/driverdlls/<driver>.res), compiled into the library. Their
// numbers are the library's own and may be the program's too, so every
// dialog of the library runs inside an LdUiScope.

#include "platform/ui/Resources.h"

// Ids of the framework's strings, templates and controls.
enum : UINT {
    IDS_LD_VERSION = 5,
    IDS_LD_ABOUT = 2000,
    IDS_LD_SETTINGS = 2001,
    IDS_LD_SHEET_TITLE = 10001,
    IDS_LD_ADVANCED = 27016,
    IDS_LD_RVN_VERSION = 27021,

    IDD_LD_ABOUT_ONLY = 100,
    IDD_LD_SETTINGS = 113,
    IDD_LD_ABOUT = 27017,
    IDD_LD_TELEGRAM = 27022,

    // The About page.
    IDC_LD_PROTOCOLS = 1004,
    IDC_LD_DESCRIPTION = 27018,
    IDC_LD_VERSION = 27019,
    IDC_LD_RVN_VERSION = 27020,
    IDC_LD_PLATFORM = 27024,

    // The telegram page.
    IDC_LD_INTERVAL = 27000,
    IDC_LD_INTERVAL_SPIN = 27001,
    IDC_LD_RETRY_TIME = 27002,
    IDC_LD_RETRY_TIME_SPIN = 27003,
    IDC_LD_TIMEOUT_SPIN = 27004,
    IDC_LD_RETRIES = 27005,
    IDC_LD_RETRIES_SPIN = 27006,
    IDC_LD_INTERVAL_LABEL = 27007,
    IDC_LD_INTERVAL_UNIT = 27008,
    IDC_LD_OFFLINE_STATION = 27014,
    IDC_LD_TIMEOUT = 27023,
};

// The library's resources, read once.
const ResourceSet& LdUiResources();

// While alive, the library's templates and strings come first.
class LdUiScope {
public:
    LdUiScope() : m_scope(LdUiResources()) {}

private:
    ResourceModuleScope m_scope;
};
