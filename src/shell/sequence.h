// SPDX-License-Identifier: MIT
// The screen sequence: screen 0 and the numbered screens 1 to 13 in their order,
// the screens each student is spared, and where PgUp leads back to.
#pragma once

#include <array>

constexpr int screen_count = 14;  // screen 0 (campus) and screens 1 to 13

// A screen runs its form until the student leaves it, and returns; last_key tells
// how: PgUp (0x4900) goes back, anything else means the screen was completed.
using ScreenProcedure = void (*)();

// The procedure of each screen, by number: what the sequence runs.
extern std::array<ScreenProcedure, screen_count> screen_procedures;
// Puts the program's own screen procedures back into screen_procedures.
void reset_screen_procedures();

// What the sequence calls around the screens (normally the title step, the save
// and the main menu of the shell); tests put their own in.
struct SequenceServices {
    void (*title_step)();
    int (*save_application)(bool another_campus);
    int (*main_menu)();
};
extern SequenceServices sequence_services;
void reset_sequence_services();

// Sets transfer_units from the student level (unchanged for a level it does not
// know) and, from it, whether the student has attended another college.
void derive_transfer_units();
// The screen after screen n on the way forward.
int next_screen(int n);
// The screen PgUp on screen n leads to.
int previous_screen(int n);
// Runs screen n (the title step first for screen 0) and what follows it; returns
// the screen to run next.
int run_sequence_step(int n);
// Runs the sequence from screen 0; the program ends only from the main menu.
[[noreturn]] void run_sequence();
