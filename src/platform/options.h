// SPDX-License-Identifier: MIT
// The platform layer's command-line options. The program itself takes none; these
// only say how its PC is set up here (drives, display, headless keys, printer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Options {
    std::string keys_file;      // --keys: run headless with this key script
    std::string screen_file;    // --screen: write the final screen here (headless)
    bool monochrome = false;    // --monochrome: a display without colours
    std::string drive_a;        // --drive-a DIR (default: the current directory)
    std::string drive_b;        // --drive-b DIR (default: none)
    std::string drive_a_kind;   // --drive-a-kind KIND: how drive A: answers (disk_bios.h)
    std::string drive_b_kind;   // --drive-b-kind KIND
    bool hard_disk = false;     // --hard-disk: run from drive C: (the current directory)
    std::string printer;        // --printer DEST
    std::string new_diskette;   // --new-diskette DIR: make a program diskette and exit
    bool show_help = false;     // --help, -h
    bool show_version = false;  // --version, -V
    std::string error;          // set when the command line is wrong
};

// GNU-style: "--name VALUE" or "--name=VALUE", a long name may be shortened while
// it stays unambiguous, "-h" and "-V", and "--" ends the options. The program
// takes no other arguments.
Options parse_options(const std::vector<std::string>& args);
std::string usage_text();
// What --version prints for `program`, as GNU programs do: the name and version,
// the copyright line and the license.
std::string version_text(std::string_view program = "vantoly");
