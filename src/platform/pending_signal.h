// SPDX-License-Identifier: MIT
// The signal that asks the program to end (hang-up, interrupt, termination, quit),
// as the terminal's handlers note it; whatever the program is doing when one is
// noted (waiting for a key, reading or writing a file) ends the program.
#pragma once

#include <csignal>

// The ending signal noted and not yet acted on (0: none).
extern volatile std::sig_atomic_t pending_signal;

// When an ending signal is pending: gives the terminal back and ends the program
// with status 128 + the signal. Otherwise returns at once.
void end_if_signal_pending();
