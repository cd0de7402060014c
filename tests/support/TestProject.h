#pragma once
// Projects for tests: a terminal model registered under a real model id
// (id 27, "VOXK700_100") whose driver family ("K50 v1.0") the test driver
// library serves, and a driver folder that holds the test driver as "testdrv".
// Creating the environment installs both; its destructor takes them away.

#include "drivers/DriverSelection.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/TestTerminal.h"

#include <cstdint>
#include <filesystem>
#include <memory>

class DProject;

// The terminal model of the project tests. The switches are read by every
// model object created while they are set.
class ProjectTestTerminal : public TestTerminal {
public:
    static inline int secondController = 1;            // takes a second loadable driver
    static inline int graphicDisplay = 0;              // a graphic display (else text)
    static inline int displayColors = 16;              // ... of so many colours
    static inline int colorTerminal = 0;               // a colour terminal
    static inline const char* symbolEncoder = nullptr; // the symbol encoder class, if any
    static inline int builtInDriver = 0;               // has the internal driver's slot
    static inline int driverDownload = 1;              // takes downloadable drivers
    static inline uint32_t refusedDatatypes = 0;
    static inline int acceptsStoredDriver = 1;
    static inline int ownIOForm = 0; // takes full address texts ("D100@2")

    explicit ProjectTestTerminal(int id = 27);
    CString GetDriverFamily() const override { return "K50 v1.0"; }
    int Is600Generation() const override { return secondController; }
    int HasBuiltInDriverSlot() const override { return builtInDriver; }
    int SupportsDriverDownload() const override { return driverDownload; }
    int IsDatatypeSupported(unsigned long mask) const override { return (mask & refusedDatatypes) ? 0 : 1; }
    // The model's own default driver: the test driver with model "TS-3".
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override;
    int AcceptsStoredDriver(const DriverSelection&) const override { return acceptsStoredDriver; }
    int UsesOwnIOForm() const override { return ownIOForm; }
    int IsColor() const override { return colorTerminal; }
    int GetDefaultColor1() const override { return 9; }
    int GetDefaultColor2() const override { return 4; }
};

class TestProjectEnvironment {
public:
    TestProjectEnvironment();
    ~TestProjectEnvironment();
    TestProjectEnvironment(const TestProjectEnvironment&) = delete;
    TestProjectEnvironment& operator=(const TestProjectEnvironment&) = delete;

    // The test terminal stands for model 27 and for the catalogue's first
    // model (9).
    static constexpr int kTerminalId = 27;
    // "testdrv", "Test Serial" and a model of it ("TS-1" unless named).
    static DriverSelection Selection(const char* model = "TS-1");

    // A new valid project on the test terminal with the test driver in
    // slot 1 (and in slot 2 when asked), made the current project.
    std::unique_ptr<DProject> NewProject(bool secondDriver = false);

    // Takes the test driver out of the driver folder.
    void RemoveDriver();

private:
    std::filesystem::path dir_;
};

// The test project's model and the catalogue's first model (9, the one
// File > New takes) are both made as terminals of class T.
template <class T>
void RegisterTestTerminalClass()
{
    TerminalRegistry::RegisterModelClass(
        TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
        []() -> std::unique_ptr<Terminal> { return std::make_unique<T>(TestProjectEnvironment::kTerminalId); });
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(9),
                                         []() -> std::unique_ptr<Terminal> { return std::make_unique<T>(9); });
}
