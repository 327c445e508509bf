// The one-line hint of the field being entered, on the bottom row of the screen.
#pragma once

// While set, entering a field leaves the hint row as it is.
extern bool help_line_off;

// Before-entry hook: shows the hint of the current field's category on row 24.
void show_help_line();
