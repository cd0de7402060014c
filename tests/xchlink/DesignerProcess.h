#pragma once
// Designers in processes of their own, for the tests of a store that
// several designers share at once, and what they read back.

#include "tests/xchlink/TagServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A designer in a process of its own. It is forked before the test opens
// the store (a forked process must not share the parent's open store), waits
// for Start, runs its work on connections of its own, hands back its
// answers through a pipe and ends.
class CDEOtherProcess {
public:
    explicit CDEOtherProcess(const std::function<void(std::vector<int32_t>&)>& work)
    {
        int go[2];
        int results[2];
        if (pipe(go) != 0 || pipe(results) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            close(go[1]);
            close(results[0]);
            char byte = 0;
            std::vector<int32_t> answers;
            if (read(go[0], &byte, 1) == 1)
                work(answers);
            const auto* p = reinterpret_cast<const char*>(answers.data());
            size_t left = answers.size() * sizeof(int32_t);
            while (left > 0) {
                const ssize_t n = write(results[1], p, left);
                if (n <= 0)
                    break;
                p += n;
                left -= size_t(n);
            }
            _exit(0);
        }
        close(go[0]);
        close(results[1]);
        m_go = go[1];
        m_results = results[0];
    }
    ~CDEOtherProcess()
    {
        if (m_go >= 0)
            close(m_go);
        if (m_results >= 0)
            close(m_results);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CDEOtherProcess(const CDEOtherProcess&) = delete;
    CDEOtherProcess& operator=(const CDEOtherProcess&) = delete;

    void Start()
    {
        ASSERT_EQ(1, write(m_go, "g", 1));
        close(m_go);
        m_go = -1;
    }
    // Whether its answers (or its end) are there.
    bool Done()
    {
        pollfd fd{m_results, POLLIN, 0};
        return poll(&fd, 1, 0) > 0;
    }
    // Its answers, once it has ended (two minutes at most).
    std::vector<int32_t> Answers()
    {
        std::string bytes;
        for (int waited = 0; waited < 120;) {
            pollfd fd{m_results, POLLIN, 0};
            const int ready = poll(&fd, 1, 1000);
            if (ready == 0) {
                ++waited;
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(m_results, buffer, sizeof buffer);
            if (n <= 0) {
                int status = 0;
                waitpid(m_pid, &status, 0);
                m_pid = 0;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other designer failed";
                std::vector<int32_t> answers(bytes.size() / sizeof(int32_t));
                std::memcpy(answers.data(), bytes.data(), answers.size() * sizeof(int32_t));
                return answers;
            }
            bytes.append(buffer, size_t(n));
        }
        ADD_FAILURE() << "the other designer did not end";
        return {};
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    int m_results = -1;
};

inline std::set<std::string> CDENamesOf(const std::vector<CMXCNode>& nodes)
{
    std::set<std::string> names;
    for (const CMXCNode& node : nodes)
        names.insert(std::string(node.GetName()));
    return names;
}

// A designer of the project Line adds each name on its own, as the link's
// commit does; the answers, or the failed login's code alone.
inline void CDEAddNames(const TagServerBackend& backend, const TagServerAccount& account, int names,
                        std::vector<int32_t>& answers)
{
    TagServerClient designer;
    const tCDEErrCode connected = designer.Connect(backend, account, CDE_PACKAGE_PROJECT, "Line");
    if (connected != CDE_OK) {
        char text[CDE_ERROR_TEXT_SIZE] = {};
        designer.GetLastErrorText(text, sizeof text, 1);
        // The answers carry the code; the reason shows in the test's output.
        std::fprintf(stderr, "A designer's login failed (%d): %s\n", int(connected), text);
        answers.push_back(connected);
        return;
    }
    const int32_t projects[] = {int32_t(designer.GetMyProjID()), 0};
    for (int i = 0; i < names; ++i) {
        TagServerRecords record;
        record.Add(FormatString("TAG%03d", i), 201, 30, "D", i, "");
        answers.push_back(designer.AddCDEtags(CDE_SYNCHRONOUS, nullptr, record.Done(), projects, nullptr, nullptr));
    }
}
