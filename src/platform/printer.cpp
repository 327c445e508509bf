// SPDX-License-Identifier: MIT
// LPT1 as a file, a device or a print command fed on its standard input.
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

PrinterDestination destination;

// The job under way: the file or the command's input, and the command itself.
int job_fd = -1;
pid_t job_pid = -1;
bool job_failed = false;
// While a command is fed, a command that goes away must not end the program: the
// broken pipe is a failed write instead.
struct sigaction saved_sigpipe {};
bool sigpipe_saved = false;

void ignore_sigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigpipe_saved = sigaction(SIGPIPE, &ignore, &saved_sigpipe) == 0;
}

void restore_sigpipe() {
    if (sigpipe_saved) sigaction(SIGPIPE, &saved_sigpipe, nullptr);
    sigpipe_saved = false;
}

bool open_file(const std::string& path) {
    // O_NONBLOCK only for the open itself: a pipe nobody reads is "not ready"
    // rather than a program that hangs.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    job_fd = fd;
    return true;
}

bool start_command(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The report is the command's standard input; what it says (a job number, a
    // complaint) must not land on the program's screen.
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        return false;
    }
    job_fd = fds[1];
    job_pid = pid;
    ignore_sigpipe();
    return true;
}

// Waits for the command; true when it ended with status 0.
bool reap_command() {
    if (job_pid < 0) return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(job_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    job_pid = -1;
    restore_sigpipe();
    return r >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void close_fd() {
    if (job_fd >= 0) ::close(job_fd);
    job_fd = -1;
}

}  // namespace

PrinterDestination parse_printer_destination(std::string_view text) {
    PrinterDestination d;
    if (text.empty()) return d;
    if (text == "lp" || text.front() == '|') {
        if (text.front() == '|') text.remove_prefix(1);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            std::size_t j = i;
            while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
            if (j > i) d.argv.emplace_back(text.substr(i, j - i));
            i = j;
        }
        if (!d.argv.empty()) d.kind = PrinterDestination::Kind::command;
        return d;
    }
    d.kind = PrinterDestination::Kind::file;
    d.path = std::string(text);
    return d;
}

void set_printer_destination(const PrinterDestination& d) {
    printer_end_job();
    destination = d;
}

bool printer_ready() {
    if (job_fd >= 0 && !job_failed) return true;
    if (job_fd >= 0 || job_pid >= 0) printer_end_job();
    job_failed = false;
    switch (destination.kind) {
        case PrinterDestination::Kind::none:
            return false;
        case PrinterDestination::Kind::file:
            return open_file(destination.path);
        case PrinterDestination::Kind::command:
            return start_command(destination.argv);
    }
    return false;
}

bool printer_write(std::string_view bytes) {
    if (job_fd < 0 || job_failed) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(job_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            job_failed = true;
            close_fd();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool printer_end_job() {
    bool ok = !job_failed;
    if (job_fd >= 0 && ::close(job_fd) != 0) ok = false;
    job_fd = -1;
    if (!reap_command()) ok = false;
    job_failed = false;
    return ok;
}

void reset_printer() {
    printer_end_job();
    destination = PrinterDestination{};
}
