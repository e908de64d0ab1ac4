#pragma once

// Runs a piece of a test in a forked child, so that it can be given a lower address-space
// limit and its peak memory can be told apart from the test program's: a reader that
// allocates what a hostile file declares fails the test with a number instead of bringing the
// test program down.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define HOMEDESIGN_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOMEDESIGN_TESTS_UNDER_ASAN 1
#endif
#endif

struct ChildOutcome {
    // False when the child died (a signal, an abort, an uncaught bad_alloc) or took too long.
    bool finished = false;
    // What the body returned.
    int result = -1;
    // How far the resident set rose above where it stood when the body began, in KiB.
    long peakGrowthKb = -1;
};

// The address-space limit cannot be used under AddressSanitizer, which reserves terabytes of
// shadow memory up front.
inline bool addressSpaceLimitUsable()
{
#ifdef HOMEDESIGN_TESTS_UNDER_ASAN
    return false;
#else
    return true;
#endif
}

// A "VmRSS"-style line of /proc/self/status, in KiB; -1 when missing.
inline long procStatusKb(const char* key)
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::strtol(line + keyLength + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Runs warmUp and then body in a child process and waits at most timeoutSeconds for it.
// warmUp touches the code and caches the body needs (so that they do not count as its
// memory); the peak is then reset and measured over the body alone. With extraAddressSpace
// above zero the child's address space is limited to what it uses after warmUp plus that
// many bytes.
inline ChildOutcome runInChild(const std::function<void()>& warmUp, const std::function<int()>& body,
                               long extraAddressSpace = 0, int timeoutSeconds = 60)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        close(channel[0]);
        if (warmUp)
            warmUp();
        if (extraAddressSpace > 0) {
            const long usedKb = procStatusKb("VmSize");
            const rlim_t limit = static_cast<rlim_t>(usedKb) * 1024 + static_cast<rlim_t>(extraAddressSpace);
            const rlimit bound{limit, limit};
            if (usedKb < 0 || setrlimit(RLIMIT_AS, &bound) != 0)
                _exit(3);
        }
        // Writing 5 resets the peak to the current resident set (Linux 4.0 and later).
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = procStatusKb("VmRSS");
        long report[2];
        report[0] = body();
        report[1] = procStatusKb("VmHWM") - before;
        if (write(channel[1], report, sizeof report) != static_cast<ssize_t>(sizeof report))
            _exit(4);
        std::fflush(nullptr);
        _exit(0);
    }
    close(channel[1]);
    ChildOutcome outcome;
    pollfd wait{channel[0], POLLIN, 0};
    long report[2];
    if (poll(&wait, 1, timeoutSeconds * 1000) == 1
        && read(channel[0], report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
        outcome.finished = true;
        outcome.result = static_cast<int>(report[0]);
        outcome.peakGrowthKb = report[1];
    } else {
        kill(pid, SIGKILL);
    }
    close(channel[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        outcome.finished = false;
    return outcome;
}
