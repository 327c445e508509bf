// SPDX-License-Identifier: MIT
// The end an ending signal brings outside the key reader.
#include "platform/pending_signal.h"

#include "platform/backend.h"
#include "platform/terminal_signals.h"

bool ending_signal_pending() {
    return pending_ending_signal() != 0;
}

void end_if_signal_pending() {
    const int sig = pending_ending_signal();
    if (sig == 0) return;
    // The terminal is given back before anything else, as after a signal that
    // arrives while the program waits for a key.
    backend().shutdown();
    platform_exit(128 + sig);
}
