/*
 * Runs programs for the tests: runChild runs one to its end and collects its output, while
 * BackgroundChild keeps an Xvfb server alive beside the test. Both start the program with
 * posix_spawn and reap it through waitUntil, which polls until the child ends or a deadline passes
 * and then kills it. A caller starts Xvfb first and passes the returned display number to later
 * children through their environment.
 */
#include "tests/apps/child_process.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace snug::testing {
namespace {

// Builds the child's variables as NAME=value strings from this process's own plus the changes. The
// map keeps one entry per name, so a change replaces the inherited value instead of adding a
// second entry.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign separates, so A=b=c gives the name A and the value b=c.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            all[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value.empty()) {
            all.erase(name);
        } else {
            all[name] = value;
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : all) {
        out.push_back(name + "=" + value);
    }
    return out;
}

// Makes the null-terminated array that posix_spawn expects. The pointers lead into the given
// strings, so the vector must outlive the result and must not be changed while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Waits for `pid` until `deadline`; kills it (by PID) past the deadline. Returns the wait status and,
// when `usage` is given, what the child used.
int waitUntil(int pid, std::chrono::steady_clock::time_point deadline, bool& timedOut,
              rusage* usage = nullptr) {
    int status = 0;
    for (;;) {
        // WNOHANG makes this return 0 while the child still runs, which falls through to the
        // deadline test and the short sleep.
        const int done = wait4(pid, &status, WNOHANG, usage);
        if (done == pid) {
            return status;
        }
        // An interrupted call is tried again; another error, such as no such child, ends the wait
        // with -1, which callers can tell from a real status.
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            // This wait blocks, because SIGKILL cannot be caught and the child is about to end.
            // Without it the child would stay a zombie and its usage would be lost.
            wait4(pid, &status, 0, usage);
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

ChildResult runChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment, std::chrono::milliseconds limit) {
    ChildResult result;
    // mkstemp replaces the six X characters in place, so this must be a writable array; the
    // finished name is used again below to read and remove the file. A file, unlike a pipe, cannot
    // fill up and block a child that prints a lot while the parent only waits.
    char logTemplate[] = "/tmp/snug_child_XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0) {
        result.output = "cannot create the output file";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both outputs share one open file and so one write position, which keeps their lines in the
    // order written instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // posix_spawn takes pointers to non-const characters, so the arguments are copied. args and
    // env stay in scope until the call is over, as the pointer arrays need.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(environment);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> envPointers = pointers(env);
    pid_t pid = -1;
    // posix_spawn returns the error number itself rather than setting errno, which is why strerror
    // is given this value further down.
    const int spawned =
        posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(logFd);
    if (spawned == 0) {
        result.started = true;
        rusage usage{};
        const int status = waitUntil(pid, std::chrono::steady_clock::now() + limit, result.timedOut, &usage);
        result.peakKilobytes = usage.ru_maxrss;
        // A child ended by a signal, including one killed at the limit, is not WIFEXITED, so its
        // exit code stays -1. The test for a negative status keeps a failed wait from being
        // decoded as an exit.
        if (status >= 0 && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
    }
    std::ifstream log(logTemplate, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    if (spawned != 0) {
        result.output += std::string("cannot start ") + args.front() + ": " + std::strerror(spawned);
    }
    std::remove(logTemplate);
    return result;
}

int BackgroundChild::startXvfb(std::chrono::milliseconds limit) {
    // Ends an Xvfb from an earlier call, since m_pid can hold only one child.
    stop();
    const std::filesystem::path xvfb = findProgram("Xvfb");
    if (xvfb.empty()) {
        m_error = "Xvfb is not installed";
        return -1;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe";
        return -1;
    }
    // Xvfb writes the display number it chose to this descriptor once it accepts clients.
    std::vector<std::string> args = {xvfb.string(), "-displayfd", std::to_string(fds[1]),
                                     "-screen",     "0",          "1280x1024x24",
                                     "-nolisten",   "tcp"};
    std::vector<char*> argPointers = pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child needs only the write end, which it inherits under the same number as given in its
    // arguments. The read end is closed in it.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go: while it stayed open, an Xvfb that died would
    // never show as end of file on the read end.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        m_error = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return -1;
    }
    // Stored before the wait for the display, so that stop() can end the server if it never
    // reports one.
    m_pid = pid;

    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The number may arrive in pieces, so bytes are gathered until the newline: "9" and then "9\n"
    // make 99, where stopping at the first read would give 9.
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fds[0], POLLIN, 0};
        // Each poll waits at most 50 milliseconds, so the deadline is looked at again even when
        // nothing arrives.
        if (poll(&wait, 1, 50) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break; // Xvfb exited without a display
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (text.find('\n') == std::string::npos) {
        m_error = "Xvfb did not report a display";
        stop();
        return -1;
    }
    return std::atoi(text.c_str());
}

// Does nothing without a child, so it can be called repeatedly and from the destructor. SIGTERM
// lets the server shut down by itself; after five seconds waitUntil kills it. Clearing m_pid
// afterwards keeps a later call from signalling a process that has since been given the same id.
void BackgroundChild::stop() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    bool timedOut = false;
    waitUntil(m_pid, std::chrono::steady_clock::now() + std::chrono::seconds(5), timedOut);
    m_pid = -1;
}

// Returns the first executable match in PATH order, as a shell would, with two standard folders
// when PATH is unset.
std::filesystem::path findProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

} // namespace snug::testing
