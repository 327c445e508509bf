// Where an installed program finds its program diskette: the data files are installed
// beside the program, so an installation moved to another prefix still finds them.
#pragma once

#include <string>

// The installed program-diskette folder (PREFIX/share/vantoly/diskette) of the running
// program, or an empty text when it does not exist.
std::string installed_diskette_folder();
