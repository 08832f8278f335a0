/*
 * Starts programs with posix_spawn and collects their output through a pipe. RunProgram reads to
 * the end and then waits, while ChildProcess keeps the pipe and process id so that a test can read
 * lines, send signals and wait in its own time. Both go through Spawn, which consumes the file
 * actions prepared by the caller.
 */
#include "tests/support/Subprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace qv::test {
namespace {

// Starts argv[0] (looked up on PATH) with the given file actions, which it then destroys: the child's
// id, or -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t& actions) {
    // These pointers refer to the strings in argv, which outlive the call; the list must end with
    // a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile. The dup2 copies made
    // for the child do not carry the flag, so its output stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The parent closes its own write end right after this; otherwise the read loop would never
    // see the end of the output.
    const pid_t pid = Spawn(argv, actions);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    char buffer[4096];
    // Output is drained before waitpid, since a child facing a full pipe would block and never
    // exit. A null output still drains it.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (output) output->append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool withOutput) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withOutput) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    const pid_t pid = Spawn(argv, actions);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return;
    }
    _pid = pid;
    _stderr = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (_pid > 0) {
        // Killing first keeps Wait from blocking on a program that would not end by itself; Wait
        // then reaps it, leaving no zombie.
        Signal(SIGKILL);
        Wait();
    }
    if (_stderr >= 0) ::close(_stderr);
}

bool ChildProcess::ReadLine(std::string& line, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        // One read may bring several lines or part of one. From "ab\ncd" this returns "ab" and
        // keeps "cd" until its newline arrives.
        if (const size_t nl = _pending.find('\n'); nl != std::string::npos) {
            line = _pending.substr(0, nl);
            _pending.erase(0, nl + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || _stderr < 0) return false;
        pollfd p{_stderr, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the top, where the remaining time is
        // worked out again and decides whether to give up.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[1024];
        const ssize_t n = ::read(_stderr, buffer, sizeof buffer);
        if (n <= 0) return false;
        _pending.append(buffer, static_cast<size_t>(n));
    }
}

void ChildProcess::Signal(int signal) const {
    // Once reaped, the id may belong to another process, so nothing is sent after Exited has seen
    // the end.
    if (_pid > 0 && !_exited) ::kill(_pid, signal);
}

bool ChildProcess::Exited() {
    // WNOHANG gives 0 while the child runs. A match reaps it, and _status keeps the result for a
    // later Wait.
    if (_pid > 0 && !_exited && ::waitpid(_pid, &_status, WNOHANG) == _pid) _exited = true;
    return _pid <= 0 || _exited;
}

int ChildProcess::Wait() {
    if (_pid <= 0) return -1;
    if (!_exited) {
        while (::waitpid(_pid, &_status, 0) < 0 && errno == EINTR) {
        }
    }
    // Forgetting the id makes Running false and a second Wait return -1, so the exit code can be
    // fetched once.
    _pid = -1;
    _exited = false;
    return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
}

}  // namespace qv::test
