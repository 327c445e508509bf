// SPDX-License-Identifier: MIT
// The injected write fault (none unless a test sets one).
#include "platform/write_fault.h"

namespace {
WriteFault the_fault = WriteFault::none;
}

void set_write_fault(WriteFault fault) {
    the_fault = fault;
}
WriteFault write_fault() {
    return the_fault;
}
