/*
 * Forks a child for each test step, and the child reports back through a pipe. runInChild collects
 * the string the work returns and adds how the child ended when it did not exit with 0.
 * killChildWhenReady waits for one byte from the child and then kills it with SIGKILL.
 * limitAddressSpaceGrowth sets RLIMIT_AS from /proc/self/statm.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

std::string runInChild(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    // The child ends with _exit, so it never returns into the test runner and runs no atexit
    // handlers.
    if (child == 0) {
        ::close(channel[0]);
        const std::string report = work();
        std::size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t written = ::write(channel[1], report.data() + sent, report.size() - sent);
            if (written <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char piece[4096];
    ssize_t got = 0;
    // End of file comes only after every write end is closed, which is why the parent closed its
    // own write end first.
    while ((got = ::read(channel[0], piece, sizeof piece)) > 0) {
        report.append(piece, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return report + "killed by signal " + std::to_string(WTERMSIG(status));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return report + "exited with " + std::to_string(WEXITSTATUS(status));
    }
    return report;
}

std::string
killChildWhenReady(const std::function<void(const std::function<void()>& ready)>& work) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        ::close(channel[0]);
        // ready sends one byte and then pauses until the SIGKILL arrives. If the write fails, the
        // child exits with 2, and the parent sees an early end instead of waiting forever.
        work([&channel] {
            const char ready = 'r';
            if (::write(channel[1], &ready, 1) == 1) {
                for (;;) {
                    ::pause();
                }
            }
            ::_exit(2);
        });
        ::_exit(0);
    }
    ::close(channel[1]);
    char ready = 0;
    const bool wasReady = ::read(channel[0], &ready, 1) == 1;
    ::close(channel[0]);
    if (wasReady) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!wasReady) {
        return WIFEXITED(status) ? "the child ended before it was ready: exited with " +
                                       std::to_string(WEXITSTATUS(status))
                                 : std::string("the child ended before it was ready");
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        return "the child did not die of the kill";
    }
    return {};
}

bool limitAddressSpaceGrowth(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
    return false;
#else
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) {
        return false;
    }
    // The first statm field is the mapped size in pages. For example, 1000 pages of 4096 bytes
    // plus 96 MiB gives 104759296, used as both the soft and the hard limit.
    const auto limit =
        static_cast<rlim_t>(pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + bytes);
    const rlimit bound{limit, limit};
    return ::setrlimit(RLIMIT_AS, &bound) == 0;
#endif
}
