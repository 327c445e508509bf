// SPDX-License-Identifier: MIT
// Runs a program in an 80 x 25 pseudo-terminal as an xterm would, types the keys of
// key scripts one at a time, and counts the bytes the program writes to the
// terminal: before its first screen settles, and after each key until the output
// settles again. Then it hangs the terminal up (or waits for a program that ends by
// itself) and reports the program's CPU time and peak resident memory.
//
//   pty_run [--keys FILE]... [--settle MS] [--raw FILE] [--wait] [--measure PART]
//           [--no-idle] [--term TYPE] -- PROGRAM ARGS...
//
// The output of a key has ended once the program, woken by the key, blocks again
// waiting for input with no time limit (/proc/PID/syscall) and nothing is left to
// read; --settle MS (default 150) is the quiet time that ends it otherwise, and the
// only rule with --no-idle.
//
// --term: the terminal type the program is told (TERM; xterm-256color unless said).
//
// --measure: the program runs under callgrind; its counts are zeroed just before
// the first key of key file PART (counted from 0) and dumped just after the output
// of its last key (callgrind_control), so that the first dump holds those keys alone.
//
// Report lines on standard output:
//   start BYTES                       output before the first key
//   first_frame_cpu_us N              CPU time (user + system) to the first screen
//   key INDEX PART CODE BYTES         output after each key (PART: its key file)
//   keys_cpu_us N                     CPU time from the first screen to the output of
//                                     the last key read while the program still ran
//   part_cpu_us PART N                CPU time the keys of one key file took, each key
//                                     from its typing to the end of its output
//   idle_ends N / settle_ends N       how the waits ended (input wait / settle time)
//   user_us N / system_us N / maxrss_kb N / status N     the whole run
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "key_bytes.h"
#include "key_files.h"

namespace {

using Clock = std::chrono::steady_clock;

int master = -1;
std::FILE* raw_out = nullptr;
bool child_gone = false;
pid_t child = -1;
bool detect_idle = true;
// The program's side of the pseudo-terminal (/dev/pts/N).
std::string terminal_name;
// How each drain ended, for the harness's own figures: by the program waiting for
// input, or by the settle time.
long idle_ends = 0;
long settle_ends = 0;

// Whether the program is blocked waiting for input with no time limit: in read() of
// its terminal,
// or in poll/ppoll/select/pselect6 without a timeout. Only then is all its output for
// the last key written: a wait with a time limit (the escape-key delay) ends by
// itself. Read from /proc/PID/syscall, which names the system call a blocked task is
// in ("running" otherwise).
bool waits_for_input(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return false;
    long nr = -1;
    unsigned long long a[6] = {};
    const int got = std::fscanf(f, "%ld %llx %llx %llx %llx %llx %llx", &nr, &a[0], &a[1], &a[2],
                                &a[3], &a[4], &a[5]);
    std::fclose(f);
    if (got != 7) return false;
    switch (nr) {
        case 0: {  // read(fd, ...): from the terminal (a read of a file may block on the disk)
            char link[256];
            const std::string fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(a[0]);
            const ssize_t n = ::readlink(fd.c_str(), link, sizeof link - 1);
            if (n <= 0) return false;
            link[n] = '\0';
            return terminal_name == link;
        }
        case 7:  // poll(fds, n, timeout): -1 waits for ever
            return static_cast<int>(a[2]) < 0;
        case 271:  // ppoll(fds, n, timespec*, ...): no timespec waits for ever
            return a[2] == 0;
        case 23:   // select(n, r, w, e, timeval*)
        case 270:  // pselect6(n, r, w, e, timespec*, ...)
            return a[4] == 0;
        default:
            return false;
    }
}

// How many times the program has blocked by itself so far.
long voluntary_switches(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char line[256];
    long n = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1) break;
    std::fclose(f);
    return n;
}

// Reads what the program writes until it has blocked again since switches_before
// and waits for input with nothing left to read, or (without that, or when the
// program never gets there) until nothing came for settle_ms; when need_output,
// until something came at all, for at most limit_ms.
std::size_t drain(int settle_ms, bool need_output, int limit_ms, long switches_before) {
    std::size_t total = 0;
    const auto start = Clock::now();
    auto last = start;
    // How often the program's state is looked at while nothing comes.
    const int look_ms = 1;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const auto now = Clock::now();
        auto ms = [](Clock::duration d) {
            return static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
        };
        long wait = settle_ms - ms(now - last);
        if (need_output && total == 0) wait = limit_ms - ms(now - start);
        if (wait <= 0) {
            ++settle_ends;
            return total;
        }
        if (detect_idle) wait = std::min<long>(wait, look_ms);
        int r = ::poll(&p, 1, static_cast<int>(wait));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return total;
        if (r > 0) {
            char buf[65536];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) {
                child_gone = true;
                return total;
            }
            total += static_cast<std::size_t>(n);
            last = Clock::now();
            if (raw_out) std::fwrite(buf, 1, static_cast<std::size_t>(n), raw_out);
        }
        // Looked at after each read too: the program has often blocked by then.
        if (detect_idle && waits_for_input(child) && voluntary_switches(child) > switches_before) {
            // Blocked for input: what it wrote before is all in the terminal.
            pollfd q{master, POLLIN, 0};
            if (::poll(&q, 1, 0) > 0) continue;
            ++idle_ends;
            return total;
        }
    }
}

// CPU time the program has used so far (its main thread, in nanoseconds; the
// programs measured have no other), read while it waits.
long long cpu_ns(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    long long ns = -1;
    if (std::fscanf(f, "%lld", &ns) != 1) ns = -1;
    std::fclose(f);
    return ns;
}

int usage() {
    std::fputs(
        "usage: pty_run [--keys FILE]... [--settle MS] [--raw FILE] [--wait] [--measure PART]\n"
        "               [--no-idle] [--term TYPE] -- PROGRAM ARGS...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> key_files;
    int settle_ms = 150;
    bool wait_for_end = false;
    int measure_part = -1;
    std::string term = "xterm-256color";
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--keys" && i + 1 < argc) {
            key_files.push_back(argv[++i]);
        } else if (a == "--settle" && i + 1 < argc) {
            settle_ms = std::atoi(argv[++i]);
        } else if (a == "--raw" && i + 1 < argc) {
            raw_out = std::fopen(argv[++i], "wb");
        } else if (a == "--measure" && i + 1 < argc) {
            measure_part = std::atoi(argv[++i]);
        } else if (a == "--term" && i + 1 < argc) {
            term = argv[++i];
        } else if (a == "--wait") {
            wait_for_end = true;
        } else if (a == "--no-idle") {
            detect_idle = false;
        } else {
            return usage();
        }
    }
    if (i >= argc) return usage();
    std::vector<BenchKey> keys;
    if (!read_key_files(key_files, keys)) return 2;

    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (pid == 0) {
        ::setenv("TERM", term.c_str(), 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("NO_COLOR");
        ::execvp(argv[i], argv + i);
        std::perror("exec");
        std::_Exit(127);
    }

    const int first_limit_ms = 60000;
    child = pid;
    if (const char* name = ::ptsname(master)) terminal_name = name;
    std::printf("start %zu\n", drain(settle_ms, true, first_limit_ms, 0));
    const long long at_first_frame = cpu_ns(pid);
    std::printf("first_frame_cpu_us %lld\n", at_first_frame / 1000);
    long long at_last_key = at_first_frame;
    std::vector<long long> part_ns(key_files.size() + 1, 0);
    auto callgrind = [&](const char* what) {
        const std::string cmd = std::string("callgrind_control ") + what + " " +
                                std::to_string(pid) + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "pty_run: %s failed\n", cmd.c_str());
    };
    for (std::size_t k = 0; k < keys.size() && !child_gone; ++k) {
        if (keys[k].part == measure_part && (k == 0 || keys[k - 1].part != measure_part))
            callgrind("-z");
        const std::string bytes = xterm_bytes(keys[k].code);
        // Taken before the key is typed: the program wakes for it, and has answered
        // once it has blocked again.
        const long switches = bytes.empty() ? -1 : voluntary_switches(pid);
        if (!bytes.empty() && ::write(master, bytes.data(), bytes.size()) < 0) break;
        std::printf("key %zu %d 0x%04X %zu\n", k, keys[k].part, keys[k].code,
                    drain(settle_ms, false, 0, switches));
        if (!child_gone) {
            const long long now = cpu_ns(pid);
            if (now >= 0) {
                const auto part = static_cast<std::size_t>(keys[k].part);
                if (part < part_ns.size()) part_ns[part] += now - at_last_key;
                at_last_key = now;
            }
        }
        if (keys[k].part == measure_part &&
            (k + 1 == keys.size() || keys[k + 1].part != measure_part))
            callgrind("-d");
    }
    std::printf("keys_cpu_us %lld\n", (at_last_key - at_first_frame) / 1000);
    for (std::size_t p = 0; p < key_files.size(); ++p)
        std::printf("part_cpu_us %zu %lld\n", p, part_ns[p] / 1000);
    if (!wait_for_end && !child_gone) ::kill(pid, SIGHUP);
    // What comes after the last key (the program giving the terminal back) is not
    // counted.
    detect_idle = false;
    while (!child_gone) drain(1000, false, 0, 0);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    auto us = [](const timeval& t) {
        return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
    };
    std::printf("idle_ends %ld\nsettle_ends %ld\n", idle_ends, settle_ends);
    std::printf("user_us %lld\nsystem_us %lld\nmaxrss_kb %ld\nstatus %d\n", us(ru.ru_utime),
                us(ru.ru_stime), ru.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    if (raw_out) std::fclose(raw_out);
    return 0;
}
