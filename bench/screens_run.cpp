// SPDX-License-Identifier: MIT
// Runs the program in process on key scripts, headless, keeps the screen it shows
// each time it waits for a key, and reports for each key the least bytes a terminal
// needs for the cells that key changed (least_bytes.h).
//
//   screens_run [--term TYPE] [--replay DIR] DISKETTE_FOLDER DRIVE_B_FOLDER KEYFILE...
//
// --term: the terminal type whose description the least bytes keep to
// (xterm-256color unless said; least_bytes.h names the others).
// Report lines: "start BYTES" (the first screen on a cleared terminal) and
// "key INDEX PART CODE BYTES", as pty_run reports what the terminal backend wrote.
// With --replay, DIR gets for each screen N (0: the first) the least bytes from
// the start to it (bytes.N) and the screen itself (model.N, the headless screen
// format), so that the bytes can be replayed into a terminal and compared.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "key_files.h"
#include "least_bytes.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless_backend.h"
#include "shell/startup.h"

namespace {

std::vector<BenchKey> keys;
std::vector<Screen> shown;  // the screen at each wait for a key

class RecordingBackend final : public Backend {
  public:
    void present(const Screen& s) override { last_ = s; }
    std::optional<KeyCode> read_key() override {
        shown.push_back(last_);
        if (next_ >= keys.size()) return std::nullopt;
        return keys[next_++].code;
    }
    void bell() override {}

  private:
    std::size_t next_ = 0;
    Screen last_;
};

std::string replay_dir;
const LeastTerminal* term = least_terminal("xterm-256color");

void write_file(const std::string& path, const std::string& text) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

void keep(std::size_t n, const std::string& bytes) {
    if (replay_dir.empty()) return;
    write_file(replay_dir + "/bytes." + std::to_string(n), bytes);
    write_file(replay_dir + "/model." + std::to_string(n), dump_screen(shown[n]));
}

void report() {
    TerminalState st;
    // The terminal's contents are not known: it is cleared first.
    std::string all = least_first_frame(shown.at(0), st, *term);
    std::printf("start %zu\n", all.size());
    keep(0, all);
    for (std::size_t k = 0; k + 1 < shown.size() && k < keys.size(); ++k) {
        const std::string bytes = least_sequence(shown[k], shown[k + 1], st, *term);
        all += bytes;
        std::printf("key %zu %d 0x%04X %zu\n", k, keys[k].part, keys[k].code, bytes.size());
        keep(k + 1, all);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    for (;;) {
        if (argc > 2 && std::string(argv[1]) == "--replay") {
            replay_dir = argv[2];
        } else if (argc > 2 && std::string(argv[1]) == "--term") {
            term = least_terminal(argv[2]);
            if (term == nullptr) {
                std::fprintf(stderr, "screens_run: no least-bytes model for %s\n", argv[2]);
                return 2;
            }
        } else {
            break;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 4) {
        std::fputs(
            "usage: screens_run [--term TYPE] [--replay DIR] DISKETTE_FOLDER DRIVE_B_FOLDER "
            "KEYFILE...\n",
            stderr);
        return 2;
    }
    if (!read_key_files(std::vector<std::string>(argv + 3, argv + argc), keys)) return 2;
    set_drive_folder(drive_a, argv[1]);
    set_drive_folder(drive_b, argv[2]);
    set_current_drive(drive_a);
    if (::chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    install_backend(std::make_unique<RecordingBackend>());
    // The report is written however the run ends: keys used up, or the program
    // leaving through its menu.
    std::atexit(report);
    set_input_end_handler([] { std::exit(0); });
    run_program();
}
