// SPDX-License-Identifier: MIT
// Parsing of the platform options, and the texts of --help and --version.
#include "platform/options.h"

#include <string_view>

namespace {

// Turns the command line into an Options value and holds the help and version texts. parse_options
// walks the arguments in order and passes each long name to find_option, which returns a row of a
// static table. The row's member pointer says which field of Options to set, so an option that
// only stores a value or a flag needs just a field and a row here. The first error stops the walk
// with its message in Options::error, while fields set before it keep their values.
struct OptionDef {
    std::string_view name;
    // Each row sets exactly one of the two pointers. parse_options tests flag and otherwise uses
    // value unchecked, so a row with neither would dereference a null member pointer.
    std::string Options::*value = nullptr;  // options that take a value
    bool Options::*flag = nullptr;          // options that do not
};

const OptionDef option_defs[] = {
    {"--keys", &Options::keys_file},
    {"--screen", &Options::screen_file},
    {"--drive-a", &Options::drive_a},
    {"--drive-b", &Options::drive_b},
    {"--drive-a-kind", &Options::drive_a_kind},
    {"--drive-b-kind", &Options::drive_b_kind},
    {"--printer", &Options::printer},
    {"--new-diskette", &Options::new_diskette},
    {"--monochrome", nullptr, &Options::monochrome},
    {"--hard-disk", nullptr, &Options::hard_disk},
    {"--help", nullptr, &Options::show_help},
    {"--version", nullptr, &Options::show_version},
};

const OptionDef* find_option(std::string_view name, std::string& error) {
    // Exact names go first because --drive-a is also the start of --drive-a-kind and would
    // otherwise count as ambiguous.
    for (const auto& d : option_defs)
        if (d.name == name) return &d;
    const OptionDef* found = nullptr;
    std::string candidates;
    for (const auto& d : option_defs) {
        // The length test keeps a bare "--", as left by "--=x", from matching every row.
        if (name.size() > 2 && d.name.substr(0, name.size()) == name) {
            // A second match starts the message, while the names gather separately until the loop
            // ends: --h yields '--hard-disk' '--help'.
            if (found != nullptr)
                error = "option '" + std::string(name) + "' is ambiguous; possibilities:";
            candidates += " '" + std::string(d.name) + "'";
            found = found == nullptr ? &d : found;
        }
    }
    // A non-empty error is the sign of ambiguity here, so the caller must pass it in empty.
    // parse_options does, since it returns as soon as an error is set.
    if (!error.empty()) {
        error += candidates;
        return nullptr;
    }
    if (found == nullptr) error = "unknown option '" + std::string(name) + "'";
    return found;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" any further argument is an error, and so is a lone "-" or an empty string.
        // The length test also guarantees that a[1] exists below.
        if (options_ended || a.size() < 2 || a[0] != '-') {
            o.error = "unexpected argument '" + a + "'";
            return o;
        }
        if (a == "--") {
            options_ended = true;
            continue;
        }
        if (a == "-h" || a == "-V") {
            (a == "-h" ? o.show_help : o.show_version) = true;
            // Parsing goes on after -h or -V, so a wrong argument later on still sets the error.
            continue;
        }
        // Short options cannot be joined: -hV ends up here as invalid.
        if (a[1] != '-') {
            o.error = "invalid option '" + a + "'";
            return o;
        }
        // Only the first '=' splits, so --printer=a=b has the value a=b. Without one, eq is npos
        // and substr takes the whole argument as the name.
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const OptionDef* d = find_option(name, o.error);
        if (d == nullptr) return o;
        if (d->flag != nullptr) {
            // Even an empty value is refused: --help= is an error.
            if (eq != std::string::npos) {
                o.error = "option '" + std::string(d->name) + "' doesn't allow an argument";
                return o;
            }
            o.*(d->flag) = true;
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--keys --help" reads a file
            // named --help. Advancing i keeps it from being parsed again as an option.
            value = args[++i];
        }
        // Catches an option at the end of the line, "--keys=" and an empty next argument alike.
        // The message gives the full name even if a shortened one was typed.
        if (value.empty()) {
            o.error = "option '" + std::string(d->name) + "' needs a value";
            return o;
        }
        // When an option is repeated, the last value wins.
        o.*(d->value) = value;
    }
    // Checked after the loop so that --screen and --keys may come in either order.
    if (!o.screen_file.empty() && o.keys_file.empty()) o.error = "--screen needs --keys";
    return o;
}

std::string usage_text() {
    return "Usage: vantoly [OPTION]...\n"
           "Fill in the undergraduate admission application of an OVK campus on a\n"
           "full-screen 80 x 25 text screen, and save it on a diskette.\n"
           "\n"
           "The application itself takes no options; these say how its PC is set up here.\n"
           "Long options may be shortened while they stay unambiguous.\n"
           "\n"
           "Drives:\n"
           "      --drive-a=DIR     the folder that is drive A: (default: see below)\n"
           "      --drive-b=DIR     the folder that is drive B: (default: no drive B:)\n"
           "      --drive-a-kind=KIND, --drive-b-kind=KIND\n"
           "                        how the drive answers: 1.44m (default), 720k, changed,\n"
           "                        no-size, not-ready or status=XX (see the README)\n"
           "      --hard-disk       run from drive C:, the current folder, instead of A:\n"
           "      --new-diskette=DIR  make a program diskette in the new or empty folder DIR\n"
           "                        from the program's data files (only those), and exit\n"
           "A folder that holds every data file the program starts with is a program\n"
           "diskette, and its own data files are read. Without --drive-a, drive A: is the\n"
           "current folder when it is one, else $XDG_DATA_HOME/vantoly/A\n"
           "(~/.local/share/vantoly/A), which holds only the student's files; the data\n"
           "files are then read from the installed folder, which is never written.\n"
           "Printer:\n"
           "      --printer=DEST    where the student copy is sent: a file or device that is\n"
           "                        appended to, 'lp' for the system's default printer, or\n"
           "                        '|COMMAND ARGS...' run without a shell, or 'none'\n"
           "                        (default: 'lp' in a terminal, 'none' with --keys)\n"
           "Display:\n"
           "      --monochrome      show the screen without colours (as NO_COLOR=1 does)\n"
           "Running without a terminal:\n"
           "      --keys=FILE       read the keys from a key script instead of a terminal\n"
           "      --screen=FILE     with --keys: write the final screen to FILE\n"
           "\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version, copyright and license, and exit\n"
           "\n"
           "Exit status: 0 when the program ends normally; 1 when the terminal cannot be\n"
           "used, or no folder for drive A: can be found or made, or a program diskette\n"
           "cannot be made; 2 for a wrong command line or key script; 3 when a key script\n"
           "runs out while the program waits for a key; 128 + N when signal N ends it.\n";
}

#ifndef VANTOLY_VERSION_TEXT
// The build may define its own text, but it must be a string literal, because version_text joins
// it to the literals beside it.
#define VANTOLY_VERSION_TEXT "2.00"
#endif

// The given name changes only the start of the first line; the rest is fixed text.
std::string version_text(std::string_view program) {
    return std::string(program) +
           " (VANTOLY) " VANTOLY_VERSION_TEXT
           "\n"
           "Copyright (C) 2026 The VANTOLY authors.\n"
           "License MIT: the MIT License <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
