// SPDX-License-Identifier: MIT
// The student copy: every answer of the application in memory, printed on LPT1
// for the student's own records. The printer's status test, printer_ready(), is
// the port's own (platform/printer.h); the off-line notice and the "Printing..."
// window of the menu's print choice are dialogs (shell/dialogs.h).
#pragma once

#include "platform/printer.h"

// Prints the report and ends it with a form feed. True when the whole report was
// sent; false when the printer was not ready (the off-line notice has then been
// shown and nothing sent) or failed on the way (the report stops there and the
// notice is shown). Reads the answers only: the application is left as it was.
bool print_student_copy();
