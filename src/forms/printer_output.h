// SPDX-License-Identifier: MIT
// Formatted output to the printer: one text of at most 255 characters per call,
// each line feed sent as a carriage return and a line feed.
#pragma once

#include <cstdarg>

// Formats as printf into at most 255 characters and sends them to LPT1 (see
// platform/printer.h); tabs and form feeds go as they are. The format is always a
// literal of the program; answers are only ever arguments. False when the printer
// took nothing or failed on the way.
bool printer_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments in a va_list (for a writer of its own).
bool printer_vprintf(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
