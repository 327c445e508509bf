// Stand-in for the field hints until they are read from their file: entering a
// field shows no hint.
#include "forms/help_line.h"

bool help_line_off = false;

void show_help_line() {}
