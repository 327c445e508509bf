// SPDX-License-Identifier: MIT
// printer_printf: the printer's formatted output.
#include "forms/printer_output.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/printer.h"

// Formats into a fixed buffer, where vsnprintf cuts longer text, then widens line feeds and hands
// the result to printer_write.
bool printer_printf(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return false;
    std::string out;
    // Twice the buffer is enough even for a text of nothing but line feeds.
    out.reserve(sizeof text * 2);
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    return printer_write(out);
}
