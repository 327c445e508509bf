// SPDX-License-Identifier: MIT
// printer_printf: the printer's formatted output, and a report written through it.
#include "forms/printer_output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/printer.h"

// Hands its arguments to printer_vprintf, which does the formatting and sending.
bool printer_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool sent = printer_vprintf(format, args);
    va_end(args);
    return sent;
}

// Longer output is cut by vsnprintf, so the loop runs to the terminator and not to n, which counts
// the uncut length.
bool printer_vprintf(const char* format, va_list args) {
    char text[256];
    const int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) return false;
    std::string out;
    // Room for the worst case, a text of nothing but line feeds.
    out.reserve(sizeof text * 2);
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    return printer_write(out);
}

void ReportWriter::print(const char* format, ...) {
    // Once a send has failed, ok_ stays false and later lines are dropped.
    if (!ok_) return;
    va_list args;
    va_start(args, format);
    ok_ = send_(format, args);
    va_end(args);
}
