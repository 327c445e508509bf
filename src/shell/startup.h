// The program's start-up and its screen sequence.
#pragma once

// Runs the program from start-up on; it ends only through platform_exit.
[[noreturn]] void run_program();
