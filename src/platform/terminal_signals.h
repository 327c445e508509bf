// SPDX-License-Identifier: MIT
// The signals of a run in a terminal. HUP, INT, TERM and QUIT only set a flag that
// the key reader acts on; a crash gives the terminal back from inside its handler
// and then takes its course; a stop from outside (SIGTSTP sent by `kill`, not
// typed as Ctrl-Z) and a continue are flags too, so the screen is drawn again.
#pragma once

#include <csignal>

#include "platform/pending_signal.h"

// While the terminal is up: the handlers are in place, and a crash writes the
// reset sequence and puts back the terminal modes saved by save_terminal_modes.
void install_terminal_signal_handlers();
void restore_terminal_signal_handlers();
void set_terminal_up(bool up);

// Saves the modes of the terminal on standard input, for a crash to restore.
void save_terminal_modes();
// The reset sequence a crash writes: cleared, then built from capabilities.
void clear_crash_reset();
void add_crash_reset_capability(const char* name);

// The ending signal received is pending_ending_signal() (pending_signal.h).
// True while a signal waits to be acted on (an ending one, a stop, a continue).
bool any_signal_pending();
// True once after SIGTSTP came from outside while the handlers were in place.
bool take_pending_stop();
// True once after the program was continued (SIGCONT), stopped by whatever.
bool take_pending_continue();

// The signals that wake a wait for input: the ending ones, the stop and the
// continue. They are blocked from the check of the flags to the wait.
sigset_t wakeup_signals();
