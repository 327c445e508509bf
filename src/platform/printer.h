// SPDX-License-Identifier: MIT
// The PC's first parallel printer, LPT1. Here it is a destination chosen on the
// command line: a file or device that each report is appended to, or a print
// command (such as the system's `lp`) that receives the report on its standard
// input. A command is started directly, never through a shell, and the report is
// only ever data on its input.
//
// A report is one job: printer_ready() starts it (the status test of the port),
// printer_write() sends its bytes, printer_end_job() hands it over.
//
// A print command runs in a process group of its own and must take the whole report
// and end with status 0 within the time limit (printer_default_time_limit seconds,
// or VANTOLY_PRINT_TIMEOUT seconds when that is set, for tests); otherwise it is
// ended, with everything it started, and the job has failed. What it says on its
// standard error is kept: printer_message() for the off-line notice, and a line
// for the console when the program ends. While it runs, a hang-up or termination
// still ends the program (and the command) at once.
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

// How long a print command may take, in seconds, after it was handed the report.
constexpr double printer_default_time_limit = 30.0;

// The title of the jobs that follow: `lp` is given it with -t (as one argument,
// never through a shell) unless its words already set one.
void set_printer_job_title(std::string_view title);

// Why the last job failed or could not start, or what its queue said of it, in one
// line (the print command's own words where it gave some); empty when all went well.
const std::string& printer_message();

// Where the last job went when it went well, for the student: "the print queue
// QUEUE, job QUEUE-12" (as `lp` said), "the print command PROGRAM" or "the file
// PATH"; empty after a job that failed.
const std::string& printer_delivered();

// True when `lp` took the last job into a queue that is paused (disabled), as
// `lpstat` tells: the copy waits there until the queue is resumed.
bool printer_job_held();

// The lines kept for the console when the program ends (each job that failed, each
// copy left waiting in a paused queue); taking them clears them.
std::vector<std::string> take_printer_console_notes();

// Ends any job and forgets the destination (for tests and a fresh run).
void reset_printer();
