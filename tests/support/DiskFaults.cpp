/*
 * Makes file operations fail on purpose, in two ways. FileFaultInjector installs a hook that
 * answers an error code, or 0 to let a step through, and puts the earlier hook back at its end.
 * RunOnSmallDisk forks a child that runs a function on its own tmpfs, which FillDisk can use up.
 */
#include "tests/support/DiskFaults.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

FileFaultInjector::FileFaultInjector(FileStep step, int count, int err, std::string pathPart, bool sticky)
    : count_(count)
{
    old_ = SetFileFaultHook([this, step, err, pathPart, sticky](FileStep now, const std::string& path) {
        if (now != step || path.find(pathPart) == std::string::npos)
            return 0;
        ++seen_;
        // With count 3, matching steps 1 and 2 pass and step 3 fails; sticky makes step 4 and
        // later fail too.
        return seen_ == count_ || (sticky && seen_ > count_) ? err : 0;
    });
}

FileFaultInjector::~FileFaultInjector() { SetFileFaultHook(std::move(old_)); }

int RunOnSmallDisk(size_t bytes, const std::function<int(const std::string& folder)>& body)
{
    // Flushed before the fork, or text still buffered would be written by both processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return kNoSmallDisk;
    if (pid == 0) {
        // A mount name space of the child's own: the mount vanishes with it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoSmallDisk);
        char folder[] = "/tmp/pnf-small-disk-XXXXXX";
        if (!::mkdtemp(folder))
            _exit(kNoSmallDisk);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", folder, "tmpfs", 0, options.c_str()) != 0) {
            ::rmdir(folder);
            _exit(kNoSmallDisk);
        }
        const int answer = body(folder);
        ::umount(folder);
        ::rmdir(folder);
        // _exit does not flush stdio, so the child's output is written out here.
        std::fflush(nullptr);
        _exit(answer);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 gives 137, as in a shell.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void FillDisk(const std::string& folder)
{
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::vector<char> block(4096, 'f');
    // Each ENOSPC halves the piece, from 4096 to 2048 and on down to 1; the next halving gives 0
    // and ends the loop.
    for (size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) < 0) {
            if (errno != ENOSPC)
                break;
            size /= 2; // the last pieces of the last page
        }
    }
    ::close(fd);
}
