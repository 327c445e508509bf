// SPDX-License-Identifier: MIT
// The ending signal noted by the terminal's handlers, and the end it brings.
#include "platform/pending_signal.h"

#include "platform/backend.h"

volatile std::sig_atomic_t pending_signal = 0;

void end_if_signal_pending() {
    const int sig = pending_signal;
    if (sig == 0) return;
    // The terminal is given back before anything else, as after a signal that
    // arrives while the program waits for a key.
    backend().shutdown();
    platform_exit(128 + sig);
}
