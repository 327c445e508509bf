// SPDX-License-Identifier: MIT
// The end an ending signal brings outside the key reader.
#include "platform/pending_signal.h"

#include "platform/backend.h"

namespace {
// Set from a signal handler (POSIX) or the console's handler thread (Windows): the
// compiler's atomic operations on an int, which need no lock and so are safe in a
// handler. (<atomic> is not used: libstdc++'s header needs GNU extensions that a
// strict POSIX build leaves out.)
int noted_signal = 0;
static_assert(__atomic_always_lock_free(sizeof(int), nullptr));
}  // namespace

void note_ending_signal(int sig) {
    __atomic_store_n(&noted_signal, sig, __ATOMIC_SEQ_CST);
}

int pending_ending_signal() {
    return __atomic_load_n(&noted_signal, __ATOMIC_SEQ_CST);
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
