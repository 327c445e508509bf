// SPDX-License-Identifier: MIT
// Reads the platform options, builds the platform and runs the program.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console_backend.h"
#include "platform/disk_bios.h"
#include "platform/dos.h"
#include "platform/folders.h"
#include "platform/headless_backend.h"
#include "platform/host_program.h"
#include "platform/install_paths.h"
#include "platform/key_script.h"
#include "platform/options.h"
#include "platform/printer.h"
#include "shell/startup.h"

namespace {

// Status 2 answers a request that main turns down through refuse or that parse_options rejects. A
// diskette or folder that cannot be made or chosen and an unusable terminal both end with 1, so
// only the message on standard error tells those two apart.
constexpr int status_usage = 2;
constexpr int status_no_diskette = 1;
constexpr int status_no_terminal = 1;

// Only prints and hands back the status; it does not end the program. Callers must write `return
// refuse(...)`, or start-up would carry on after the message.
int refuse(const std::string& message) {
    std::fprintf(stderr, "vantoly: %s\n", message.c_str());
    return status_usage;
}

// Drive folders are made absolute before the program moves into its own.
std::string absolute(const std::string& dir) {
    return absolute_path(dir);
}

}  // namespace

// Works in stages whose order matters: options that only print and leave, checks of the given
// values, the terminal check, paths made absolute, drives chosen and set, the move into the
// current drive's folder, and last the backend and the program. Each failure returns at once, so
// later stages can rely on the earlier ones.
int main(int argc, char** argv) {
    prepare_standard_streams();
    std::vector<std::string> args = program_arguments(argc, argv);
    Options o = parse_options(args);
    if (!o.error.empty()) {
        std::fprintf(stderr, "vantoly: %s\nTry 'vantoly --help' for more information.\n",
                     o.error.c_str());
        return status_usage;
    }
    if (o.show_help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (o.show_version) {
        std::fputs(version_text().c_str(), stdout);
        return 0;
    }

    const std::pair<int, const std::string*> kinds[] = {{drive_a, &o.drive_a_kind},
                                                        {drive_b, &o.drive_b_kind}};
    // An empty text means no kind was given, and that drive's setting is left alone. With only
    // drive_b_kind set to "720k", the first pass skips and the second sets drive_b.
    for (const auto& [drive, text] : kinds) {
        if (text->empty()) continue;
        auto kind = parse_drive_kind(*text);
        if (!kind)
            return refuse("unknown drive kind '" + *text +
                          "' (1.44m, 720k, changed, no-size, not-ready or status=XX)");
        set_drive_kind(drive, *kind);
    }

    // Stays empty without a key script; otherwise it is filled here and moved into the headless
    // backend at the end.
    std::vector<KeyCode> keys;
    if (!o.keys_file.empty()) {
        auto text = read_text_file(o.keys_file);
        if (!text)
            return refuse("cannot read the key script '" + o.keys_file +
                          "': " + unreadable_reason(o.keys_file));
        KeyScript script = parse_key_script(*text);
        if (!script.error.empty()) return refuse(o.keys_file + ": " + script.error);
        keys = std::move(script.keys);
    }

    // The first element spells out std::pair so that the list's type can be deduced; the second
    // can then be plain braces. An empty folder means the option was not given and passes.
    for (const auto& [option, dir] : {std::pair{"--drive-a", o.drive_a}, {"--drive-b", o.drive_b}})
        if (!dir.empty() && !is_folder(dir))
            return refuse(std::string(option) + ": '" + dir + "' is not a folder");

    // Comes before the terminal check, so a diskette can be made where no screen could be shown.
    // The run ends here either way.
    if (!o.new_diskette.empty()) {
        std::string error = make_program_diskette(absolute(o.new_diskette));
        if (!error.empty()) {
            std::fprintf(stderr, "vantoly: %s\n", error.c_str());
            return status_no_diskette;
        }
        std::printf(
            "vantoly: made a program diskette in %s; start it there with\n"
            "  vantoly --drive-a %s\n",
            o.new_diskette.c_str(), o.new_diskette.c_str());
        return 0;
    }

    // Nothing is made or written before the terminal is known to be usable.
    if (o.keys_file.empty()) {
        // A key-script run skips this check, since it gets the headless backend and needs no
        // terminal.
        const std::string why = console_unusable_reason();
        if (!why.empty()) {
            std::fprintf(stderr, "vantoly: %s\n", why.c_str());
            return status_no_terminal;
        }
    }

    // Relative paths must be resolved before change_folder below. Started in /work, a drive folder
    // given as "disk" means /work/disk; resolved after the move, it would point inside the drive's
    // own folder.
    std::string cwd = absolute(".");
    std::string screen_file = absolute(o.screen_file);
    // In a terminal the student copy goes to the system's default printer unless told
    // otherwise: `lp` without a default printer fails, and the off-line notice follows.
    // A key-script run prints only where --printer says, so no test reaches a printer.
    std::string printer_text = o.printer.empty() && o.keys_file.empty() ? "lp" : o.printer;
    // "none" ends up as the same empty text that a key-script run without --printer has.
    if (printer_text == "none") printer_text.clear();
    // A relative printer file is kept relative to where the program was started.
    PrinterDestination printer = parse_printer_destination(printer_text);
    if (printer.kind == PrinterDestination::Kind::file) printer.path = absolute(printer.path);
    // A name the system keeps for a device (LPT1, PRN, NUL... on Windows) is never a file.
    if (printer.kind == PrinterDestination::Kind::file && is_reserved_device_name(printer.path))
        return refuse("--printer: '" + printer_text +
                      "' is a device name the system keeps for itself, not a file; "
                      "choose another file name");
    set_printer_destination(printer);

    DriveRequest request;
    request.drive_a = absolute(o.drive_a);
    request.drive_b = absolute(o.drive_b);
    request.hard_disk = o.hard_disk;
    request.current_folder = cwd;
    request.installed = installed_diskette_folder();
    request.user_folder = user_drive_a_folder();
    request.startup_files = startup_data_files();
    const DriveSetup drives = choose_drives(request);
    if (!drives.error.empty()) {
        std::fprintf(stderr, "vantoly: %s\n", drives.error.c_str());
        return status_no_diskette;
    }
    // The folder is created only when choose_drives settled on the user's own one, and the notice
    // appears only if this run created it, not on later starts.
    if (drives.user_folder) {
        bool made = false;
        const std::string error = make_user_folder(drives.drive_a, made);
        if (!error.empty()) {
            std::fprintf(stderr, "vantoly: %s\n", error.c_str());
            return status_no_diskette;
        }
        if (made)
            std::fprintf(stderr, "vantoly: made the folder %s for drive A:\n",
                         drives.drive_a.c_str());
    }
    // Drives A and C take the folders choose_drives settled on, while B keeps the one requested.
    set_drive_folder(drive_a, drives.drive_a);
    set_drive_folder_picked(drive_a, drives.user_folder);
    set_drive_folder(drive_b, request.drive_b);
    set_drive_folder(drive_c, drives.drive_c);
    set_data_folder(drives.data_folder);
    // Must follow the folder settings and precede the lookup of home, which asks for the current
    // drive's folder: C with the hard disk option, A otherwise.
    set_current_drive(o.hard_disk ? drive_c : drive_a);
    const std::string& home = drive_folder(current_drive());
    if (!change_folder(home)) return refuse("cannot enter the folder " + home);

    // The backend goes in last, so every refusal above is written straight to standard error
    // before any screen is set up.
    if (!o.keys_file.empty())
        install_backend(
            std::make_unique<HeadlessBackend>(std::move(keys), screen_file, o.monochrome));
    else
        install_backend(make_console_backend(o.monochrome));
    // main has no return after this, so coming back from run_program ends the process with status
    // 0.
    run_program();
}
