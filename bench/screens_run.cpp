// SPDX-License-Identifier: MIT
// Runs the program in process on key scripts, headless, keeps the screen it shows
// each time it waits for a key, and reports for each key the least bytes a terminal
// needs for the cells that key changed (least_bytes.h).
//
//   screens_run DISKETTE_FOLDER DRIVE_B_FOLDER KEYFILE...
//
// Report lines: "start BYTES" (the first screen on a cleared terminal) and
// "key INDEX PART CODE BYTES", as pty_run reports what the terminal backend wrote.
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

void report() {
    TerminalState st;
    Screen blank;
    std::printf("start %zu\n", 4 + least_bytes(blank, shown.at(0), st));  // ESC [ 2 J first
    for (std::size_t k = 0; k + 1 < shown.size() && k < keys.size(); ++k)
        std::printf("key %zu %d 0x%04X %zu\n", k, keys[k].part, keys[k].code,
                    least_bytes(shown[k], shown[k + 1], st));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: screens_run DISKETTE_FOLDER DRIVE_B_FOLDER KEYFILE...\n", stderr);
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
