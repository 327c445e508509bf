// SPDX-License-Identifier: MIT
// The signal handlers of a run in a terminal.
#include "platform/terminal_signals.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

namespace {

// Handles the signals that end, stop, continue or crash the program while it holds the terminal.
// The ending and job handlers only leave a note, which ordinary code looks at later, while the
// crash handler gives the terminal back itself. For that it relies on terminal modes and reset
// bytes stored beforehand, so the modes must be saved before the program changes them. Installing
// keeps the previous actions and restoring puts them back.
volatile std::sig_atomic_t pending_stop = 0;
volatile std::sig_atomic_t pending_continue = 0;
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The stop from outside, and the continue after any stop.
constexpr int job_signals[] = {SIGTSTP, SIGCONT};

// Each array runs parallel to its signal list: the same index names the signal and its saved
// action.
struct sigaction previous_crash_actions[std::size(crash_signals)];
struct sigaction previous_ending_actions[std::size(ending_signals)];
struct sigaction previous_job_actions[std::size(job_signals)];
termios saved_modes{};
bool have_saved_modes = false;
// Built ahead of time, because looking capabilities up is not allowed inside a signal handler.
char reset_sequence[256] = {};
std::size_t reset_length = 0;
volatile std::sig_atomic_t terminal_up = 0;

void on_ending_signal(int sig) {
    note_ending_signal(sig);
}

void on_job_signal(int sig) {
    if (sig == SIGTSTP)
        pending_stop = 1;
    else
        pending_continue = 1;
}

// Uses only calls that are permitted in a signal handler: write, tcsetattr, sigaction and raise.
void on_crash_signal(int sig) {
    if (terminal_up) {
        ssize_t ignored = ::write(STDOUT_FILENO, reset_sequence, reset_length);
        (void)ignored;
        if (have_saved_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
        terminal_up = 0;
    }
    // Without this the raise below would come straight back to this handler.
    for (std::size_t i = 0; i < std::size(crash_signals); ++i)
        if (crash_signals[i] == sig) ::sigaction(sig, &previous_crash_actions[i], nullptr);
    // Delivered again as soon as this handler returns, now to the previous action.
    ::raise(sig);
}

}  // namespace

// Pair each call with a restore: a second install in a row would save these handlers as the
// previous ones.
void install_terminal_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns at once
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &sa, &previous_ending_actions[i]);
    struct sigaction job {};
    job.sa_handler = on_job_signal;
    sigemptyset(&job.sa_mask);
    job.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(job_signals); ++i)
        ::sigaction(job_signals[i], &job, &previous_job_actions[i]);
    struct sigaction crash {};
    crash.sa_handler = on_crash_signal;
    sigemptyset(&crash.sa_mask);
    for (std::size_t i = 0; i < std::size(crash_signals); ++i)
        ::sigaction(crash_signals[i], &crash, &previous_crash_actions[i]);
    pending_stop = 0;
    pending_continue = 0;
}

void restore_terminal_signal_handlers() {
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &previous_ending_actions[i], nullptr);
    for (std::size_t i = 0; i < std::size(job_signals); ++i)
        ::sigaction(job_signals[i], &previous_job_actions[i], nullptr);
    for (std::size_t i = 0; i < std::size(crash_signals); ++i)
        ::sigaction(crash_signals[i], &previous_crash_actions[i], nullptr);
}

void set_terminal_up(bool up) {
    terminal_up = up ? 1 : 0;
}

void save_terminal_modes() {
    // On failure the crash handler leaves the modes alone.
    have_saved_modes = ::tcgetattr(STDIN_FILENO, &saved_modes) == 0;
}

void clear_crash_reset() {
    reset_length = 0;
}

// Appends a capability string to the crash reset sequence, without its padding
// marks ($<5>), which only the library's output routine understands.
void add_crash_reset_capability(const char* name) {
    const char* s = tigetstr(name);
    // The library answers null for an absent capability and -1 for a name that is not a string
    // capability.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    for (const char* p = s; *p != 0; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                // The loop's own step then passes the '>', so ab$<5>c is stored as abc. An
                // unclosed mark is copied as it stands.
                p = close;
                continue;
            }
        }
        if (reset_length + 1 < sizeof reset_sequence) reset_sequence[reset_length++] = *p;
    }
}

// Looks without clearing, so the notes are still there to be taken.
bool any_signal_pending() {
    return pending_ending_signal() != 0 || pending_stop != 0 || pending_continue != 0;
}

// Several stops before one call count as one.
bool take_pending_stop() {
    if (pending_stop == 0) return false;
    pending_stop = 0;
    return true;
}

bool take_pending_continue() {
    if (pending_continue == 0) return false;
    pending_continue = 0;
    return true;
}

// Crash signals stay out of the set: blocking one while the program itself faults is undefined.
sigset_t wakeup_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : ending_signals) sigaddset(&set, s);
    for (int s : job_signals) sigaddset(&set, s);
    return set;
}
