#include "platform/base/ShellExecute.h"

#include "platform/base/ProcessState.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// Results in the callers' terms: above 32 succeeded, 2 "not found".
constexpr int kStarted = 42;
constexpr int kNotFound = 2;

ProgramStarter& shellExecuteStarter()
{
    static ProgramStarter starter;
    return starter;
}

REGISTER_STATE_RESET("platform.base.ShellExecute", [] { shellExecuteStarter() = nullptr; });

int shellExecuteSpawn(const char* program, const char* argument)
{
    if (!program || !*program)
        return kNotFound;
    std::string name(program);
    std::string arg = argument ? argument : "";
    char* argv[3] = {name.data(), argument ? arg.data() : nullptr, nullptr};
    // posix_spawnp reports a program that is missing or cannot be run.
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return kNotFound;
    // The program runs on by itself; a thread of ours collects its end so
    // that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return kStarted;
}

} // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    return std::exchange(shellExecuteStarter(), std::move(starter));
}

int ShellOpenProgram(const char* program)
{
    if (shellExecuteStarter())
        return shellExecuteStarter()(program, nullptr);
    return shellExecuteSpawn(program, nullptr);
}

int ShellExploreFolder(const char* folder)
{
    const char* target = folder && *folder ? folder : ".";
    if (shellExecuteStarter())
        return shellExecuteStarter()("xdg-open", target);
    return shellExecuteSpawn("xdg-open", target);
}

int ShellOpenDocument(const char* target)
{
    if (!target || !*target)
        return kNotFound;
    if (shellExecuteStarter())
        return shellExecuteStarter()("xdg-open", target);
    return shellExecuteSpawn("xdg-open", target);
}
