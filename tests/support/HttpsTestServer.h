#pragma once
// An HTTPS server on 127.0.0.1 for the download tests: a small Python
// server (tests/support/https_server.py) serving a folder, with a
// self-signed certificate for 127.0.0.1 that the test makes and that only
// the test trusts. It needs python3 (with its ssl module) and openssl;
// MissingTool names the one that is absent, so that a test can skip.

#include <string>

#include <sys/types.h>

class HttpsTestServer {
public:
    // "" when both tools are there, else a sentence naming the missing one.
    static std::string MissingTool();
    // Makes a self-signed certificate and its key for 127.0.0.1 in the
    // folder (<name>.pem, <name>.key); false when openssl fails.
    static bool MakeCertificate(const std::string& folder, const std::string& name);

    // Serves the root folder with the certificate <name> of the folder.
    HttpsTestServer(const std::string& root, const std::string& certificateFolder, const std::string& name);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>/" followed by the path.
    std::string Url(const std::string& path) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};
