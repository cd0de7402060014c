/*
 * Supplies driver library paths from macros and opens the complete driver. A failed load is
 * reported through EXPECT_TRUE, which does not end the test, so the caller still receives the
 * wrapper.
 */
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

const char* TestDriverPath() { return PNF_TESTDRIVER; }
const char* OldTestDriverPath() { return PNF_TESTDRIVER_OLD; }
const char* TestDriverWithoutMandatoryExportPath() { return PNF_TESTDRIVER_NOMANDATORY; }
const char* TestDriverWithoutOptionalExportsPath() { return PNF_TESTDRIVER_NOOPTIONAL; }
const char* DownloadTestDriverPath() { return PNF_TESTDRIVER_DOWNLOAD; }

std::unique_ptr<PLCDriver> OpenTestDriver()
{
    auto driver = std::make_unique<PLCDriver>(TestDriverPath());
    EXPECT_TRUE(driver->IsValid()) << "the test driver did not load: " << TestDriverPath();
    return driver;
}
