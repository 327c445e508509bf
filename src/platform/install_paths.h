// SPDX-License-Identifier: MIT
// Where the program's data files come from, and which folder is drive A:.
//
// An installed program keeps its data files (tables, help, hints, documents) in
// PREFIX/share/vantoly/diskette, found from the program's own path, and reads them
// there in place: that folder is never written. A folder counts as a program diskette
// (its own data files read from it, as from the diskette the program came on) only
// when it holds every data file the program reads at start-up; anywhere else drive A:
// holds only the student's files: the user's own folder $XDG_DATA_HOME/vantoly/A
// (~/.local/share/vantoly/A), or the folder --drive-a names. That user folder is never
// taken for a program diskette, so the copies of the tables an earlier version put
// there are no longer read (and never touched).
//
// A program run from its build folder behaves as before: drive A: is the current
// folder (or --drive-a) and the data files are read there.
#pragma once

#include <string>
#include <vector>

// The installed data folder (PREFIX/share/vantoly/diskette) of the running program,
// or an empty text when there is none (a program run from its build folder).
std::string installed_diskette_folder();

// The data folder of the build the running program belongs to, when it runs from
// inside its build folder; else an empty text.
std::string build_diskette_folder();

// Where --new-diskette copies from: the installed data folder, else the build's.
std::string program_data_source();

// Makes a program diskette in `folder` (created when missing) by copying the data
// files of `source`: never a student's file (see is_student_file), a hidden file or
// anything but a regular file. A folder that already holds files is refused, so no
// saved application is ever overwritten. An empty text on success, else what went
// wrong.
std::string make_program_diskette(const std::string& folder,
                                  const std::string& source = program_data_source());

// Whether `folder` holds every one of the files `names` as a regular file.
bool holds_data_files(const std::string& folder, const std::vector<std::string>& names);

// The user's own drive A: folder, $XDG_DATA_HOME/vantoly/A (an absolute
// XDG_DATA_HOME only) or $HOME/.local/share/vantoly/A; empty when neither is set.
std::string user_drive_a_folder();

// What the command line and the surroundings make of the drives.
struct DriveRequest {
    std::string drive_a;                     // --drive-a (absolute), or empty
    std::string drive_b;                     // --drive-b (absolute), or empty
    bool hard_disk = false;                  // --hard-disk
    std::string current_folder;              // where the program was started (absolute)
    std::string installed;                   // installed_diskette_folder()
    std::string user_folder;                 // user_drive_a_folder()
    std::vector<std::string> startup_files;  // the data files start-up reads
};

struct DriveSetup {
    std::string drive_a;       // the folder of drive A: (empty with --hard-disk)
    std::string drive_c;       // the folder of drive C: (--hard-disk: the current folder)
    std::string data_folder;   // where data files are read; empty: the current drive
    bool user_folder = false;  // drive A: is the user's own folder (made when missing)
    std::string error;         // why the program cannot start (exit status 1)
};

// Decides the drives without touching anything; see the rules at the top.
DriveSetup choose_drives(const DriveRequest& request);

// Makes the user's drive A: folder when it is missing (its last part readable by
// the user alone: it holds the student's answers). An empty text on success, else
// what went wrong. `made` tells whether it was made now.
std::string make_user_folder(const std::string& folder, bool& made);
