// SPDX-License-Identifier: MIT
// Where an installed program finds its program diskette, and how a user's own copy of
// it is made. The data files are installed beside the program, so an installation
// moved to another prefix still finds them.
#pragma once

#include <string>

// The installed program-diskette folder (PREFIX/share/vantoly/diskette) of the running
// program, or an empty text when there is none (a program run from its build folder).
std::string installed_diskette_folder();

// Makes a program diskette in `folder` (created when missing) by copying every file of
// the installed one. A folder that already holds files is refused, so no saved
// application is ever overwritten. An empty text on success, else what went wrong.
std::string make_program_diskette(const std::string& folder);

// The folder that is drive A: when none is given and the current folder holds none of
// the program diskette's files: $XDG_DATA_HOME/vantoly/A (~/.local/share/vantoly/A),
// made from the installed diskette on the first run. Empty when the current folder is
// to be used. `made` tells whether this run made it; `error` why it could not be made.
std::string default_drive_a_folder(const std::string& current_folder, bool& made,
                                   std::string& error);
