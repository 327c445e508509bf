// SPDX-License-Identifier: MIT
// The end a pending signal brings to whatever the program is doing: a hang-up,
// interrupt, termination or quit noted by the terminal's handlers ends the program
// while it waits for a key, and also while it reads or writes a file.
#pragma once

// Notes an ending signal (or the host's like of one) for the program to act on. Safe
// in a signal handler and from another thread; the latest one counts.
void note_ending_signal(int sig);
// The ending signal noted (0: none).
int pending_ending_signal();

// True when an ending signal waits to be acted on.
bool ending_signal_pending();

// When an ending signal is pending: gives the terminal back and ends the program
// with status 128 + the signal. Otherwise returns at once.
void end_if_signal_pending();
