#include "platform/base/Memory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The huge-page setting joins the user's own allocator settings and never
// overrides one the user made (the restart relies on an empty answer once
// the setting is there, or it would start again and again).
TEST(Memory, HugePageHeapTunablesJoinTheUsersSettings)
{
    struct Case {
        const char* current;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", ""},
        {"glibc.malloc.hugetlb=0", ""}, // the user turned them off
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2:glibc.cpu.x86_rep_movsb_threshold=2048", ""},
        {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
        {"xglibc.malloc.hugetlb=1", "xglibc.malloc.hugetlb=1:glibc.malloc.hugetlb=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "(unset)");
        EXPECT_EQ(HugePageHeapTunables(c.current), c.expected);
    }
}

} // namespace
