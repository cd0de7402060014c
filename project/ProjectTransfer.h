#pragma once
// What the project's send, driver download and receive walks share.

#include "platform/base/CString.h"

#include <cstdint>

class DProject;
class PLCDriver;
class TransferMessage;

// A transfer runs (states 4 to 35).
bool IsTransferRunning(const TransferMessage* message);

// A failed step: state 38, unless the user's stop already gave 37.
void MarkTransferFailed(TransferMessage* message);

// The end of a walk: state 33 becomes 36 (true); otherwise the user's stop
// sends the end frame and gives 37, a missing reply 39 and anything else 38
// (false).
int FinishWalk(DProject* project, TransferMessage* message);

// A driver version number: major in bits 16-23, minor 8-15, build 0-7.
// "1.02.3", or "1.02" for build 0; without the build when asked.
CString DriverVersionText(uint32_t version, bool withBuild = true);

// One driver record of the terminal's "DR" answer.
struct TerminalDriverRecord {
    uint32_t id = 0;
    CString name;
    uint32_t major = 0, minor = 0, build = 0;
    uint32_t Version() const { return major * 65536 + minor * 256 + build; }
};

// Which drivers the terminal holds: "DD" with 65535, answered by "DR".
// False when the send failed or the answer is no "DR" frame. Otherwise the
// record count and the records (the second stays empty unless the count is
// above 1 and the terminal's second record could be reached: secondRead).
bool QueryTerminalDrivers(TransferMessage* message, int& count, TerminalDriverRecord& first,
                          TerminalDriverRecord& second, bool& secondRead);

// The old-controller selection of a model without driver download: while
// the scope lives, slot 1 holds a temporary driver made from the legacy
// combined driver of the controller-1 selection, with the previous driver
// as the conversion driver of the I/O fields. At the end the previous
// driver goes back into slot 1, and whatever slot 1 held until then (the
// temporary driver, or one a copy installed over it) converts the fields
// back and is deleted.
class LegacyDriverScope {
public:
    explicit LegacyDriverScope(DProject* project);
    ~LegacyDriverScope();
    LegacyDriverScope(const LegacyDriverScope&) = delete;
    LegacyDriverScope& operator=(const LegacyDriverScope&) = delete;

private:
    DProject* m_project;
    PLCDriver* m_previous = nullptr;
    bool m_active = false;
};
