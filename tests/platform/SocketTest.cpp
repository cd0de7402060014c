// Addresses and the socket library's start of the platform's stream sockets.

#include "platform/base/Socket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lookup hook answers host names from a fixed list, so the table alone settles what each host
// and port pair must give, without a name service being set up for the test.
TEST(Sockets, ResolveHost)
{
    // A hook that returns true has only supplied a text: for "broken.test" ResolveHost still has
    // to parse it, and fails because it is no address.
    SetHostLookupHook([](const char* name, CString& address) {
        if (std::strcmp(name, "panel.test") == 0)
            address = "127.0.0.2";
        else if (std::strcmp(name, "panel6.test") == 0)
            address = "::1";
        else if (std::strcmp(name, "broken.test") == 0)
            address = "not an address";
        else
            return false;
        return true;
    });
    struct Case {
        const char* host;
        int port;
        const char* address; // null: not resolved
    } cases[] = {
        {"127.0.0.1", 3000, "127.0.0.1:3000"},
        {"10.1.2.3", 65535, "10.1.2.3:65535"},
        {"::1", 1, "[::1]:1"},
        {"panel.test", 2001, "127.0.0.2:2001"},
        {"panel6.test", 2001, "[::1]:2001"},
        {"broken.test", 2001, nullptr},
        {"unknown.test", 2001, nullptr},
        {"", 2001, nullptr},
        {"127.0.0.1", 0, nullptr},
        {"127.0.0.1", 65536, nullptr},
        {"127.0.0.1", -5, nullptr},
    };
    for (const Case& c : cases) {
        SocketAddress a;
        const bool ok = ResolveHost(c.host, c.port, a);
        EXPECT_EQ(ok, c.address != nullptr) << c.host << " " << c.port;
        // The text is compared only when success was both expected and reported, so a wrong result
        // is reported once, by the check above.
        if (ok && c.address) {
            EXPECT_STREQ(a.ToString().c_str(), c.address) << c.host;
        }
    }
    // A null host must be turned away before the hook sees it, as the hook hands the name to
    // strcmp, which needs a real string.
    SocketAddress a;
    EXPECT_FALSE(ResolveHost(nullptr, 1, a));
}

TEST(Sockets, StartupGrantsAtMostVersion22)
{
    struct Case {
        int major, minor;
        int result;
        uint16_t granted;
    } cases[] = {
        {1, 1, 0, MakeSocketVersion(1, 1)},
        {2, 2, 0, MakeSocketVersion(2, 2)},
        {2, 5, 0, MakeSocketVersion(2, 2)},
        {3, 0, 0, MakeSocketVersion(2, 2)},
        {0, 9, -1, 0},
    };
    // The user count is compared with its value at the start, not with zero. Four of the five
    // requests succeed, so the count must rise by exactly four and the refused 0.9 must add
    // nothing.
    const int users = SocketUsers();
    int started = 0;
    for (const Case& c : cases) {
        uint16_t granted = 0;
        EXPECT_EQ(SocketStartup(MakeSocketVersion(c.major, c.minor), &granted), c.result) << c.major << "." << c.minor;
        if (c.result == 0) {
            EXPECT_EQ(granted, c.granted) << c.major << "." << c.minor;
            ++started;
        }
    }
    EXPECT_EQ(SocketUsers(), users + started);
    for (int i = 0; i < started; ++i)
        SocketCleanup();
    EXPECT_EQ(SocketUsers(), users);
    SocketCleanup(); // one too many changes nothing
    // The count stops at zero. If something held the library before the test, the extra cleanup
    // takes one of those uses, so 3 becomes 2.
    EXPECT_EQ(SocketUsers(), users > 0 ? users - 1 : 0);
}

} // namespace
