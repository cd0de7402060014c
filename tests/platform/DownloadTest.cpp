// HTTPS downloads against a server of the test's own on 127.0.0.1, with a
// certificate that only the test trusts.
#include "platform/base/Download.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Serves a scratch folder over HTTPS for each test, with a new certificate. Fetch runs one
// download to its end and gathers all that the tests compare.
class DownloadTest : public ::testing::Test {
protected:
    DownloadTest() : scratch("pnf-download") {}

    void SetUp() override
    {
        // Where the server cannot be run, the tests are skipped and not failed. TearDown runs even
        // so, and needs no server.
        const std::string missing = HttpsTestServer::MissingTool();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        std::filesystem::create_directories(scratch.Path("site"));
        // The text begins with drv and a tab, which a later test looks for in refused downloads.
        // The 3000 bytes of the other file exceed that test's limit of 1000.
        ScratchFolder::Spit(scratch.Path("site/list.txt"), "drv\tA driver\t1.2.3\tdrv.cab\r\n");
        ScratchFolder::Spit(scratch.Path("site/big.bin"), std::string(3000, 'b'));
        ASSERT_TRUE(HttpsTestServer::MakeCertificate(scratch.Path(""), "trusted"));
        server = std::make_unique<HttpsTestServer>(scratch.Path("site"), scratch.Path(""), "trusted");
        ASSERT_TRUE(server->Started());
        // This setting lives outside the fixture, so TearDown takes it back; otherwise the next
        // test would begin with the certificate of a folder that is no longer its own.
        SetDownloadCertificateFile(scratch.Path("trusted.pem").c_str());
    }
    void TearDown() override { SetDownloadCertificateFile(nullptr); }

    struct Result {
        bool started = false;
        bool succeeded = false;
        std::string error;
        std::string body;
        std::vector<DownloadPhase> phases;
    };

    // Runs the download in steps until Run returns false, then reads the file back whatever the
    // outcome, so that a failed transfer shows what it wrote. The settings are a copy, so the
    // caller's stay unchanged.
    Result Fetch(const std::string& url, DownloadSettings settings = DownloadSettings())
    {
        settings.direct = true;
        Result r;
        const std::string path = scratch.Path("body");
        // All fetches of a test share this path; O_TRUNC keeps the body of an earlier one from
        // being taken for the result of a refused one.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        HttpsDownload download;
        r.started = download.Start(url.c_str(), fd, settings);
        while (r.started && download.Run(100)) {
            for (DownloadPhase p : download.TakePhases())
                r.phases.push_back(p);
        }
        // The Run that returns false skips the loop's body, so the phases told during that last
        // step are collected here.
        for (DownloadPhase p : download.TakePhases())
            r.phases.push_back(p);
        ::close(fd);
        r.succeeded = download.Succeeded();
        r.error = download.GetError().c_str();
        r.body = ScratchFolder::Slurp(path);
        return r;
    }

    ScratchFolder scratch;
    std::unique_ptr<HttpsTestServer> server;
};

TEST_F(DownloadTest, FetchesAFileAndTellsEveryPhaseInOrder)
{
    Result r = Fetch(server->Url("list.txt"));
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.body, "drv\tA driver\t1.2.3\tdrv.cab\r\n");
    // The whole list is compared, so a phase that is missing, repeated or out of place fails the
    // test.
    EXPECT_EQ(r.phases, (std::vector<DownloadPhase>{
                            DownloadPhase::Resolving, DownloadPhase::Resolved, DownloadPhase::Connecting,
                            DownloadPhase::Connected, DownloadPhase::Sending, DownloadPhase::Sent,
                            DownloadPhase::Receiving, DownloadPhase::Received, DownloadPhase::Completed}));
    // A redirect to another secure address is followed.
    r = Fetch(server->Url("redirect/" + server->Url("big.bin")));
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.body, std::string(3000, 'b'));
}

TEST_F(DownloadTest, RefusesWhatIsNotSecureOrTooLarge)
{
    // The same server and file, only without the secure scheme. Start itself refuses it, while the
    // cases below start and fail on the way.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server->Port()) + "/list.txt";
    Result r = Fetch(plain);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());

    DownloadSettings small;
    small.maxBytes = 1000;
    struct Case {
        const char* what;
        std::string url;
        DownloadSettings settings;
    };
    const Case cases[] = {
        {"redirect to http", server->Url("redirect/" + plain), {}},
        {"missing file", server->Url("nothing.txt"), {}},
        {"over the size limit", server->Url("big.bin"), small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r = Fetch(c.url, c.settings);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.succeeded);
        EXPECT_FALSE(r.error.empty());
        // Bytes may have arrived before the refusal, but no more than the limit. Finding the
        // list's first field would mean that the redirect to the plain address had been followed.
        EXPECT_LE(r.body.size(), 1000u);
        EXPECT_EQ(r.body.find("drv\t"), std::string::npos);
    }
}

TEST_F(DownloadTest, AServerWithACertificateNotTrustedIsRefused)
{
    ASSERT_TRUE(HttpsTestServer::MakeCertificate(scratch.Path(""), "stranger"));
    // This server is made like the other, but its certificate is not the one set in SetUp.
    HttpsTestServer stranger(scratch.Path("site"), scratch.Path(""), "stranger");
    ASSERT_TRUE(stranger.Started());
    Result r = Fetch(stranger.Url("list.txt"));
    EXPECT_FALSE(r.succeeded);
    // The error must speak of the certificate, so that a connection failing for another reason
    // does not pass.
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    EXPECT_TRUE(r.body.empty());
}

TEST_F(DownloadTest, ATransferWithoutABytePastTheIdleTimeEnds)
{
    DownloadSettings settings;
    // Fetch has no time limit of its own: its loop ends only when the download gives up, here
    // after one second without a byte.
    settings.idleSeconds = 1;
    Result r = Fetch(server->Url("stall/x"), settings);
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
}

} // namespace
