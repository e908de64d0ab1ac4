#pragma once

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Cold measurements: this benchmark program started again in a process of its own, with a mode
// and its arguments, timed from the start until the process replies. The reply goes through
// a pipe on descriptor 3, so what the process logs on stdout and stderr cannot mix into it.
namespace freshProcess {

constexpr int kReplyDescriptor = 3;

struct Reply {
    double seconds = 0; // from before the start until the reply arrived
    std::string text; // without its line end; empty when the process ended without replying
    bool exitedCleanly = false;
};

// Starts /proc/self/exe with the arguments, waits for its one-line reply and then for its end.
inline Reply run(const std::vector<std::string>& arguments)
{
    Reply reply;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return reply;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kReplyDescriptor);
    std::vector<char*> argv{const_cast<char*>("fresh")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return reply;
    }
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
        reply.text += c;
    reply.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(ends[0]);
    int status = 0;
    reply.exitedCleanly = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return reply;
}

// Runs each side (the arguments of one measurement) in a process of its own, once per round.
// The sides take turns at going first from one round to the next, so that the two sides of a
// ratio meet the same stretches of a shared machine's load, and each starts on a heap no other
// measurement has used. The turn is kept here, so that a benchmark running one round per
// iteration still gives each side its turn.
class Rounds
{
public:
    explicit Rounds(std::vector<std::vector<std::string>> sides) : m_sides(std::move(sides)) {}

    // The next round's replies, by side. Round r starts with side r (modulo the sides' number).
    std::vector<Reply> next()
    {
        std::vector<Reply> replies(m_sides.size());
        for (std::size_t turn = 0; turn < m_sides.size(); ++turn) {
            const std::size_t side = (turn + m_round) % m_sides.size();
            replies[side] = run(m_sides[side]);
        }
        ++m_round;
        return replies;
    }

private:
    std::vector<std::vector<std::string>> m_sides;
    std::size_t m_round = 0;
};

// The numbers of a reply, in order; empty unless the process ended cleanly after replying.
inline std::vector<double> numbers(const Reply& reply)
{
    std::vector<double> values;
    if (!reply.exitedCleanly)
        return values;
    std::istringstream words(reply.text);
    for (double value = 0; words >> value;)
        values.push_back(value);
    return values;
}

// In the started process: sends the one-line reply.
inline void reply(const std::string& text)
{
    const std::string line = text + '\n';
    if (write(kReplyDescriptor, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::abort();
}

} // namespace freshProcess
