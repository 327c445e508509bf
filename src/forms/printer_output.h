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

// A report's output, line by line as printer_printf: the lines go out until one
// fails, and after that nothing more is sent, so ok() at the end says whether the
// whole report went. Its lines go to `send` (the printer unless told otherwise).
class ReportWriter {
  public:
    using Send = bool (*)(const char* format, va_list args);
    explicit ReportWriter(Send send = printer_vprintf) : send_(send) {}
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool ok() const { return ok_; }

  private:
    Send send_;
    bool ok_ = true;
};
