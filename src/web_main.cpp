// SPDX-License-Identifier: MIT
// The program in a web browser. The page has mounted the site's storage as drive
// A: (/A) and loaded the program diskette's data files into /diskette before this
// starts; drive B: (/B) is the diskette the page turns into downloads, or a folder
// the student chose. There is no command line.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/disk_bios.h"
#include "platform/dos.h"
#include "platform/install_paths.h"
#include "platform/web_backend.h"
#include "shell/startup.h"

int main() {
    ::mkdir("/A", 0755);
    ::mkdir("/B", 0755);
    DriveRequest request;
    request.current_folder = "/";
    request.installed = "/diskette";
    request.user_folder = "/A";
    request.drive_b = "/B";
    request.startup_files = startup_data_files();
    const DriveSetup drives = choose_drives(request);
    if (!drives.error.empty()) {
        std::fprintf(stderr, "vantoly: %s\n", drives.error.c_str());
        return 1;
    }
    set_drive_folder(drive_a, drives.drive_a);
    set_drive_folder(drive_b, request.drive_b);
    set_drive_folder(drive_c, drives.drive_c);
    set_data_folder(drives.data_folder);
    set_current_drive(drive_a);
    if (::chdir(drives.drive_a.c_str()) != 0) {
        std::fprintf(stderr, "vantoly: cannot enter the folder %s\n", drives.drive_a.c_str());
        return 1;
    }
    install_backend(make_web_backend());
    run_program();
}
