// SPDX-License-Identifier: MIT
// The end an ending signal brings outside the key reader.
#include "platform/pending_signal.h"

#include <atomic>

#include "platform/backend.h"

namespace {
// Lock-free, so that a signal handler may set it.
std::atomic<int> noted_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
}  // namespace

void note_ending_signal(int sig) {
    noted_signal.store(sig);
}

int pending_ending_signal() {
    return noted_signal.load();
}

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
