// SPDX-License-Identifier: MIT
// The title page drawn at the start of each pass through screen 0.
#pragma once

// Opens the screen's full-screen window with the title page (screen 0 draws over
// it and closes the window); before the very first screen 0 it also shows the
// instructions and the main menu, then clears first_display.
void title_step();
