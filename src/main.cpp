// Reads the platform options, builds the platform and runs the program.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/disk_bios.h"
#include "platform/dos.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/terminal_backend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o = parse_options(args);
    if (!o.error.empty()) {
        std::fprintf(stderr, "vantoly: %s\nTry 'vantoly --help' for more information.\n",
                     o.error.c_str());
        return 2;
    }
    if (o.show_help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (o.show_version) {
        std::printf("vantoly %s\n", VANTOLY_VERSION_TEXT);
        return 0;
    }

    const std::pair<int, const std::string*> kinds[] = {{drive_a, &o.drive_a_kind},
                                                        {drive_b, &o.drive_b_kind}};
    for (const auto& [drive, text] : kinds) {
        if (text->empty()) continue;
        auto kind = parse_drive_kind(*text);
        if (!kind) {
            std::fprintf(stderr,
                         "vantoly: unknown drive kind '%s' (1.44m, 720k, changed, no-size, "
                         "not-ready or status=XX)\n",
                         text->c_str());
            return 2;
        }
        set_drive_kind(drive, *kind);
    }

    std::vector<KeyCode> keys;
    if (!o.keys_file.empty()) {
        auto text = read_text_file(o.keys_file);
        if (!text) {
            std::fprintf(stderr, "vantoly: cannot read the key script %s\n", o.keys_file.c_str());
            return 2;
        }
        KeyScript script = parse_key_script(*text);
        if (!script.error.empty()) {
            std::fprintf(stderr, "vantoly: %s: %s\n", o.keys_file.c_str(), script.error.c_str());
            return 2;
        }
        keys = std::move(script.keys);
    }

    // Drive folders are made absolute before the program moves into its own.
    auto absolute = [](const std::string& dir) -> std::string {
        if (dir.empty() || dir[0] == '/') return dir;
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return dir;
        return std::string(cwd) + "/" + dir;
    };
    std::string cwd = absolute(".");
    std::string screen_file = absolute(o.screen_file);
    set_drive_folder(drive_a,
                     o.drive_a.empty() ? (o.hard_disk ? std::string() : cwd) : absolute(o.drive_a));
    set_drive_folder(drive_b, absolute(o.drive_b));
    set_drive_folder(drive_c, o.hard_disk ? cwd : std::string());
    set_current_drive(o.hard_disk ? drive_c : drive_a);
    const std::string& home = drive_folder(current_drive());
    if (::chdir(home.c_str()) != 0) {
        std::fprintf(stderr, "vantoly: cannot enter the folder %s\n", home.c_str());
        return 2;
    }

    if (!o.keys_file.empty())
        install_backend(
            std::make_unique<HeadlessBackend>(std::move(keys), screen_file, o.monochrome));
    else
        install_backend(make_terminal_backend());
    run_program();
}
