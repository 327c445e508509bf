// SPDX-License-Identifier: MIT
// LPT1 as a file, a device or a print command fed on its standard input.
#include "platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/pending_signal.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// At most this much of what a command says is kept.
constexpr std::size_t kept_output = 4096;
// How long a look at the print queue (lpstat) may take.
constexpr double queue_look_seconds = 5.0;

PrinterDestination destination;
std::string job_title;
std::string message;    // what the last job's printer said, for the notice
bool held = false;      // the last job waits in a paused queue
std::string delivered;  // where the last job that went well went (printer_delivered)
std::vector<std::string> console_notes;

// While a command is fed, a command that goes away must not end the program: the
// broken pipe is a failed write instead.
struct sigaction saved_sigpipe {};
bool sigpipe_saved = false;

void ignore_sigpipe() {
    if (sigpipe_saved) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigpipe_saved = sigaction(SIGPIPE, &ignore, &saved_sigpipe) == 0;
}

// A broken pipe is a failed write for the whole run (a printer pipe whose reader went
// away ends no program): the ignoring stays once set. A command started is given the
// default back.
void restore_sigpipe() {}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The program takes in the orphans of what it starts (Linux: a child subreaper), so
// that a print command's descendant that left its session (setsid) or whose parent
// ended still has the program as its parent and can be ended with the command.
void adopt_orphans() {
#ifdef __linux__
    static const bool adopted = ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
    static_cast<void>(adopted);
#endif
}

// Ends every process the program has taken in, and what they started, round after
// round as their own children become the program's in turn; reaps them all. The
// program has no other children while a print command is being ended.
void end_adopted_orphans() {
#ifdef __linux__
    const pid_t self = ::getpid();
    for (int round = 0; round < 50; ++round) {
        bool found = false;
        if (DIR* proc = ::opendir("/proc")) {
            while (const dirent* e = ::readdir(proc)) {
                char* end = nullptr;
                const long id = std::strtol(e->d_name, &end, 10);
                if (end == e->d_name || *end != 0 || id <= 0) continue;
                const std::string path = std::string("/proc/") + e->d_name + "/stat";
                std::FILE* f = std::fopen(path.c_str(), "re");
                if (f == nullptr) continue;
                char line[512] = {};
                const bool got = std::fgets(line, sizeof line, f) != nullptr;
                std::fclose(f);
                // "PID (NAME) STATE PPID ...": the name may hold blanks and brackets.
                const char* close = got ? std::strrchr(line, ')') : nullptr;
                if (close == nullptr) continue;
                char state = 0;
                long parent = 0;
                if (std::sscanf(close + 1, " %c %ld", &state, &parent) != 2 || parent != self)
                    continue;
                found = true;
                ::kill(static_cast<pid_t>(id), SIGKILL);
            }
            ::closedir(proc);
        }
        int status = 0;
        while (::waitpid(-1, &status, WNOHANG) > 0) {
        }
        if (!found) break;
        ::usleep(10000);
    }
#endif
}

// A command started in a process group of its own, its standard input, output and
// error pipes of ours. The program keeps the reading end of the input too, so that
// what the command left unread can be counted when it has ended.
struct Command {
    pid_t pid = -1;
    int input = -1;         // the writing end of its standard input
    int input_unread = -1;  // our copy of the reading end
    int out = -1, err = -1;
    std::string said_out, said_err;
    bool ended = false;
    int status = 0;
    bool shown = false;  // the screen was shown before the first wait

    std::string start(const std::vector<std::string>& words, char** env = environ);
    void collect();
    bool reap(bool wait);
    void kill_group();
    void wait_a_little(int write_fd, Clock::time_point deadline);
    void close_all() {
        close_fd(input);
        close_fd(input_unread);
        close_fd(out);
        close_fd(err);
    }
};

// A pipe whose ends a program the run starts does not inherit (pipe2 with O_CLOEXEC
// is not on every POSIX host; the program starts nothing from another thread).
int make_pipe(int (&fds)[2]) {
    if (::pipe(fds) != 0) return -1;
    for (int fd : fds) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return 0;
}

std::string Command::start(const std::vector<std::string>& words, char** env) {
    if (words.empty()) return "no print command";
    int in_fds[2], out_fds[2], err_fds[2];
    if (make_pipe(in_fds) != 0) return std::strerror(errno);
    if (make_pipe(out_fds) != 0) {
        const int e = errno;
        ::close(in_fds[0]);
        ::close(in_fds[1]);
        return std::strerror(e);
    }
    if (make_pipe(err_fds) != 0) {
        const int e = errno;
        for (int fd : {in_fds[0], in_fds[1], out_fds[0], out_fds[1]}) ::close(fd);
        return std::strerror(e);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The report is the command's standard input; what it says (a job number, a
    // complaint) is kept, never shown on the program's screen.
    posix_spawn_file_actions_adddup2(&actions, in_fds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_fds[1], 2);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    // A session (and so a process group) of its own, so that a command that takes
    // too long is ended with everything it started; what leaves the group is found
    // as an orphan the program has taken in (see adopt_orphans).
    adopt_orphans();
#ifdef POSIX_SPAWN_SETSID
    constexpr int own_group = POSIX_SPAWN_SETSID;
#else
    // Where a session cannot be asked of posix_spawn: a process group of its own
    // (group 0 is the command's own), which ends with it all the same.
    constexpr int own_group = POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(
        &attr, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | own_group));

    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out_fds[1]);
    ::close(err_fds[1]);
    if (rc != 0) {
        pid = -1;
        for (int fd : {in_fds[0], in_fds[1], out_fds[0], err_fds[0]}) ::close(fd);
        return "cannot start " + words[0] + ": " + std::strerror(rc);
    }
    input = in_fds[1];
    input_unread = in_fds[0];
    out = out_fds[0];
    err = err_fds[0];
    ended = false;
    shown = false;
    said_out.clear();
    said_err.clear();
    for (int fd : {input, out, err}) set_nonblocking(fd);
    return {};
}

// Takes what the command has said so far, without waiting.
void Command::collect() {
    for (auto [fd, said] : {std::pair{&out, &said_out}, std::pair{&err, &said_err}}) {
        char buffer[1024];
        while (*fd >= 0) {
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0) {
                const std::size_t room = kept_output - std::min(kept_output, said->size());
                said->append(buffer, std::min(room, static_cast<std::size_t>(n)));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (n == 0 || errno != EAGAIN) close_fd(*fd);
                break;
            }
        }
    }
}

// Whether the command has ended (waiting for it when `wait`).
bool Command::reap(bool wait) {
    if (pid < 0 || ended) return true;
    int s = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &s, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    ended = true;
    status = r == pid ? s : -1;
    return true;
}

void Command::kill_group() {
    if (pid < 0 || ended) return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    reap(true);
    end_adopted_orphans();
}

// Waits until the input can take more, the command says something or ends, a
// tenth of a second, or the deadline, whichever comes first. A pending ending
// signal ends the command and then the program.
void Command::wait_a_little(int write_fd, Clock::time_point deadline) {
    // What the screen says meanwhile ("Printing...") is seen while the command runs.
    if (!shown) platform_present();
    shown = true;
    pollfd fds[3] = {};
    nfds_t n = 0;
    const auto watch = [&](int fd, short events) {
        fds[n].fd = fd;
        fds[n].events = events;
        ++n;
    };
    if (write_fd >= 0) watch(write_fd, POLLOUT);
    if (out >= 0) watch(out, POLLIN);
    if (err >= 0) watch(err, POLLIN);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int timeout = static_cast<int>(std::clamp<long long>(left, 0, 100));
    ::poll(fds, n, timeout);
    collect();
    if (ending_signal_pending()) {
        kill_group();
        close_all();
        restore_sigpipe();
        end_if_signal_pending();
    }
}

// The job under way: the file, or the command fed on its input.
int job_fd = -1;
Command job;
bool job_failed = false;
std::string job_problem;
Clock::time_point job_deadline;

std::chrono::duration<double> time_limit() {
    // VANTOLY_PRINT_TIMEOUT=SECONDS shortens (or lengthens) the limit, for tests.
    double seconds = printer_default_time_limit;
    if (const char* text = std::getenv("VANTOLY_PRINT_TIMEOUT"); text != nullptr && *text != 0) {
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end != nullptr && *end == 0 && v > 0 && v <= 3600) seconds = v;
    }
    return std::chrono::duration<double>(seconds);
}

Clock::time_point deadline_after(std::chrono::duration<double> limit) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
}

std::string seconds_text(std::chrono::duration<double> d) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", d.count());
    return text;
}

// One line of what a command said: its lines joined, blanks and controls folded.
std::string one_line(std::string_view said) {
    std::string line;
    for (char c : said) {
        const bool blank = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (blank) {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// The print command's program, without its folder, as messages name it.
std::string command_name() {
    if (destination.argv.empty()) return "the print command";
    const std::string& program = destination.argv[0];
    return program.substr(program.rfind('/') + 1);
}

bool is_lp(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string& p = argv[0];
    return p == "lp" || (p.size() > 3 && p.compare(p.size() - 3, 3, "/lp") == 0);
}

// The words of the print command: `lp` is given the job's title unless told one.
std::vector<std::string> command_words() {
    std::vector<std::string> words = destination.argv;
    if (!is_lp(words) || job_title.empty()) return words;
    for (const auto& w : words)
        if (w == "-t" || w.starts_with("-t")) return words;
    words.insert(words.begin() + 1, {"-t", job_title});
    return words;
}

void fail_job(std::string problem) {
    if (!job_failed) job_problem = std::move(problem);
    job_failed = true;
}

// What a short command (lpstat) prints, in the C locale so that its words can be
// read; empty when it cannot run or takes too long.
std::string output_of(const std::vector<std::string>& words) {
    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) settings.emplace_back(*e);
    settings.emplace_back("LC_ALL=C");
    std::vector<char*> env;
    for (auto& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    Command look;
    if (!look.start(words, env.data()).empty()) return {};
    close_fd(look.input);
    const auto deadline = deadline_after(std::chrono::duration<double>(queue_look_seconds));
    while (!look.reap(false) && Clock::now() < deadline) look.wait_a_little(-1, deadline);
    const bool done = look.ended;
    look.kill_group();
    look.collect();
    look.close_all();
    return done && WIFEXITED(look.status) && WEXITSTATUS(look.status) == 0 ? look.said_out
                                                                           : std::string();
}

// The queue a job of `lp` goes to: its -d, else the default destination.
std::string lp_queue(const std::vector<std::string>& argv) {
    for (std::size_t i = 1; i < argv.size(); ++i) {
        if (argv[i] == "-d" && i + 1 < argv.size()) return argv[i + 1];
        if (argv[i].starts_with("-d") && argv[i].size() > 2) return argv[i].substr(2);
    }
    // "system default destination: QUEUE"
    const std::string said = output_of({"lpstat", "-d"});
    const std::string lead = "system default destination: ";
    const std::size_t at = said.find(lead);
    if (at == std::string::npos) return {};
    std::string queue = said.substr(at + lead.size());
    return queue.substr(0, queue.find_first_of(" \n"));
}

// After `lp` took a job: whether its queue holds it, as lpstat tells.
void look_at_the_queue() {
    const std::string queue = lp_queue(destination.argv);
    if (queue.empty() || queue.find('/') != std::string::npos) return;
    // "printer QUEUE disabled since ..." for a paused queue.
    if (output_of({"lpstat", "-p", queue}).find("printer " + queue + " disabled") !=
        std::string::npos) {
        held = true;
        message = "The print queue " + queue + " is paused.";
        console_notes.push_back("the printed copy waits in the paused print queue " + queue +
                                " until the queue is resumed");
    }
}

bool open_file(const std::string& path) {
    // Opened and written without waiting: a pipe nobody reads is "not ready", and a
    // device or pipe that stops taking the report is waited for only within the time
    // limit, as a print command is, with an ending signal still ending the program.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        message = path + ": " + std::strerror(errno);
        return false;
    }
    job_fd = fd;
    job_deadline = deadline_after(time_limit());
    return true;
}

// Waits until the printer file or device can take more, a tenth of a second, or the
// deadline; a pending ending signal ends the program.
void wait_for_printer_file() {
    pollfd fd{job_fd, POLLOUT, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(job_deadline - Clock::now()).count();
    ::poll(&fd, 1, static_cast<int>(std::clamp<long long>(left, 0, 100)));
    if (ending_signal_pending()) {
        close_fd(job_fd);
        end_if_signal_pending();
    }
}

bool start_command() {
    ignore_sigpipe();
    const std::string problem = job.start(command_words());
    if (!problem.empty()) {
        restore_sigpipe();
        message = problem;
        console_notes.push_back("printing failed: " + problem);
        return false;
    }
    job_fd = job.input;
    job_deadline = deadline_after(time_limit());
    return true;
}

// Ends the command's job: its input closed, the command waited for within the time
// limit. An empty text when it took the whole report and ended with status 0.
std::string finish_command() {
    close_fd(job.input);
    job_fd = -1;
    const auto limit = time_limit();
    const auto deadline = deadline_after(limit);
    while (!job.reap(false)) {
        if (Clock::now() >= deadline) {
            job.kill_group();
            job.collect();
            job.close_all();
            return command_name() + " did not finish within " + seconds_text(limit) +
                   " seconds and was ended";
        }
        job.wait_a_little(-1, deadline);
    }
    job.collect();
    int unread = 0;
    const bool left_some =
        job.input_unread >= 0 && ::ioctl(job.input_unread, FIONREAD, &unread) == 0 && unread > 0;
    job.close_all();
    const std::string name = command_name();
    if (WIFSIGNALED(job.status))
        return name + " was ended by signal " + std::to_string(WTERMSIG(job.status));
    if (!WIFEXITED(job.status)) return name + " ended abnormally";
    if (WEXITSTATUS(job.status) != 0)
        return name + " ended with status " + std::to_string(WEXITSTATUS(job.status));
    if (left_some) return name + " ended without reading the whole report";
    return {};
}

}  // namespace

void set_printer_destination(const PrinterDestination& d) {
    printer_end_job();
    if (d.kind != PrinterDestination::Kind::none) ignore_sigpipe();
    destination = d;
}

void set_printer_job_title(std::string_view title) {
    job_title = one_line(title);
}

bool printer_ready() {
    if (job_fd >= 0 && !job_failed) return true;
    if (job_fd >= 0 || job.pid >= 0) printer_end_job();
    job_failed = false;
    job_problem.clear();
    message.clear();
    held = false;
    switch (destination.kind) {
        case PrinterDestination::Kind::none:
            return false;
        case PrinterDestination::Kind::file:
            return open_file(destination.path);
        case PrinterDestination::Kind::command:
            return start_command();
    }
    return false;
}

bool printer_write(std::string_view bytes) {
    if (job_fd < 0 || job_failed) return false;
    const bool command = job.pid >= 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(job_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            // A signal that ends the program ends it here too, not after the write.
            if (ending_signal_pending()) {
                if (command) job.kill_group();
                close_fd(job_fd);
                end_if_signal_pending();
            }
            continue;
        }
        if (!command && n < 0 && errno == EAGAIN) {
            if (Clock::now() < job_deadline) {
                wait_for_printer_file();
                continue;
            }
            fail_job(destination.path + " did not take the report within " +
                     seconds_text(time_limit()) + " seconds");
        } else if (command && n < 0 && errno == EAGAIN) {
            // The command has not taken what it was given: wait for it, within the
            // limit, unless it has ended without reading on.
            if (job.reap(false)) {
                fail_job(command_name() + " ended without reading the whole report");
            } else if (Clock::now() >= job_deadline) {
                job.kill_group();
                fail_job(command_name() + " did not take the report within " +
                         seconds_text(time_limit()) + " seconds and was ended");
            } else {
                job.wait_a_little(job_fd, job_deadline);
                continue;
            }
        } else {
            const bool broken = n < 0 && errno == EPIPE;
            fail_job(command && broken
                         ? command_name() + " stopped reading before the end of the report"
                     : broken ? destination.path + " stopped reading before the end of the report"
                              : std::string("the printer failed: ") +
                                    std::strerror(n < 0 ? errno : EIO));
        }
        if (!command) close_fd(job_fd);
        return false;
    }
    return true;
}

bool printer_end_job() {
    bool ok = !job_failed;
    delivered.clear();
    std::string problem = job_problem;
    if (job.pid >= 0) {
        const std::string finished = finish_command();
        if (problem.empty()) problem = finished;
        ok = ok && finished.empty();
        const std::string said = one_line(job.said_err);
        if (!ok) {
            // The command's own words say best what went wrong ("lp: Error - no
            // default destination available."); ours follow on the console.
            message = said.empty() ? problem : said;
            console_notes.push_back("printing failed: " + problem +
                                    (said.empty() ? std::string() : ": " + said));
        } else if (is_lp(destination.argv)) {
            look_at_the_queue();
            // "request id is QUEUE-12 (1 file(s))"
            const std::string lead = "request id is ";
            const std::size_t at = job.said_out.find(lead);
            std::string id;
            if (at != std::string::npos) {
                id = job.said_out.substr(at + lead.size());
                id = id.substr(0, id.find_first_of(" \n"));
            }
            const std::string queue = lp_queue(destination.argv);
            delivered = queue.empty() ? std::string("the print queue") : "the print queue " + queue;
            if (!id.empty()) delivered += ", job " + id;
        } else {
            delivered = "the print command " + destination.argv.front();
        }
        job.pid = -1;
        restore_sigpipe();
        problem.clear();  // said above
    } else if (job_fd >= 0) {
        if (::close(job_fd) != 0 && ok) {
            ok = false;
            problem = std::string("the printer failed: ") + std::strerror(errno);
        }
        job_fd = -1;
        if (ok) delivered = "the file " + destination.path;
    }
    if (!ok && job.pid < 0 && !problem.empty()) {
        message = problem;
        console_notes.push_back("printing failed: " + problem);
    }
    job_fd = -1;
    job_failed = false;
    job_problem.clear();
    return ok;
}

const std::string& printer_message() {
    return message;
}

const std::string& printer_delivered() {
    return delivered;
}

bool printer_job_held() {
    return held;
}

std::vector<std::string> take_printer_console_notes() {
    std::vector<std::string> notes;
    notes.swap(console_notes);
    return notes;
}

void reset_printer() {
    printer_end_job();
    destination = PrinterDestination{};
    job_title.clear();
    message.clear();
    held = false;
    delivered.clear();
    console_notes.clear();
}
