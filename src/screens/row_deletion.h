// SPDX-License-Identifier: MIT
// The deletion of a grid row, which Ctrl-K asks for on the grid screens.
#pragma once

// The Ctrl-K row deletion of grid screen `screen` (6 to 9, 11, 12): when the
// requested category belongs to the screen, the row `current_row` is taken out of
// its section and the rows below move up; the request is cleared in any case.
void delete_grid_row(int screen);

// True for the grid screens, on which Ctrl-K deletes a row.
bool is_grid_screen(int screen);
