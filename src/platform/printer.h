// SPDX-License-Identifier: MIT
// The PC's first parallel printer, LPT1. Here it is a destination chosen on the
// command line: a file or device that each report is appended to, or a print
// command (such as the system's `lp`) that receives the report on its standard
// input. A command is started directly, never through a shell, and the report is
// only ever data on its input.
//
// A report is one job: printer_ready() starts it (the status test of the port),
// printer_write() sends its bytes, printer_end_job() hands it over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where LPT1 leads.
struct PrinterDestination {
    enum class Kind { none, file, command };
    Kind kind = Kind::none;
    std::string path;               // Kind::file: the file or device
    std::vector<std::string> argv;  // Kind::command: the program and its arguments
};

// Reads a --printer value:
//   ""               no printer: the port is never ready
//   "lp"             the system's print command, for its default printer
//   "|PROGRAM ARG.." a command, its words split at blanks (no quoting, no shell)
//   anything else    a file or device path, appended to
PrinterDestination parse_printer_destination(std::string_view text);

void set_printer_destination(const PrinterDestination& destination);

// The port's status: true when a job could be started, that is, a destination is
// set and the file opens for appending or the command starts. A job already under
// way stays ready. False leaves no job open.
bool printer_ready();

// Sends bytes as they are. False when no job is open or the destination has
// failed (a write error, a command that went away); from then on the rest of the
// job is thrown away and every call is false.
bool printer_write(std::string_view bytes);

// Ends the job: closes the file, or closes the command's input and waits for it.
// True when every byte arrived and the command ended with status 0. Nothing to do
// (no job open) is true.
bool printer_end_job();

// Ends any job and forgets the destination (for tests and a fresh run).
void reset_printer();
