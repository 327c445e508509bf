// SPDX-License-Identifier: MIT
// The end a pending signal brings to whatever the program is doing: a hang-up,
// interrupt, termination or quit noted by the terminal's handlers ends the program
// while it waits for a key, and also while it reads or writes a file.
#pragma once

// True when an ending signal waits to be acted on.
bool ending_signal_pending();

// When an ending signal is pending: gives the terminal back and ends the program
// with status 128 + the signal. Otherwise returns at once.
void end_if_signal_pending();
