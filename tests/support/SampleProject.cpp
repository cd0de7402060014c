/*
 * Sets up the driver folder first, then copies the sample project into its own folder.
 */
#include "tests/support/SampleProject.h"

#include "drivers/DriverManager.h"
#include "tests/support/SampleDriver.h"

namespace fs = std::filesystem;

SampleProjectCopy::SampleProjectCopy() : file_(folder_.Dir() / "plant.zpa")
{
    InstallSampleDriver(drivers_.Dir());
    fs::copy_file(fs::path(PNF_FIXTURE_DIR) / ".." / ".." / "docs" / "sample" / "plant.zpa", file_);
}

// Runs before the folder members are destroyed, while the driver file still exists.
SampleProjectCopy::~SampleProjectCopy() { InvalidateDriverCache(); }
