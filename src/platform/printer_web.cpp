// SPDX-License-Identifier: MIT
// LPT1 in the browser build. On the page a report goes to the page's print view,
// which tells whether it was printed; without the page (the headless program under
// node) a file destination is appended to, as on other hosts. There is no print
// command here: no process can be started.
#include <cstdio>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/printer.h"

namespace {

PrinterDestination destination;
std::string job_title;
std::string message;
std::string delivered;  // where the last job that went well went
std::vector<std::string> console_notes;
bool job_open = false;
bool job_failed = false;
std::string report;  // the job so far, handed over whole at its end

}  // namespace

void set_printer_destination(const PrinterDestination& d) {
    printer_end_job();
    destination = d;
}

void set_printer_job_title(std::string_view title) {
    job_title = std::string(title);
}

bool printer_ready() {
    if (job_open) return true;
    message.clear();
    if (!backend().prints()) {
        if (destination.kind == PrinterDestination::Kind::command) {
            message = "this build cannot start a print command";
            return false;
        }
        if (destination.kind != PrinterDestination::Kind::file) return false;
        std::FILE* f = std::fopen(destination.path.c_str(), "ab");
        if (f == nullptr) {
            message = "cannot open " + destination.path;
            return false;
        }
        std::fclose(f);
    }
    job_open = true;
    job_failed = false;
    report.clear();
    return true;
}

bool printer_write(std::string_view bytes) {
    if (!job_open || job_failed) return false;
    report.append(bytes);
    return true;
}

bool printer_end_job() {
    if (!job_open) return true;
    job_open = false;
    if (job_failed) return false;
    bool printed = false;
    delivered.clear();
    if (backend().prints()) {
        printed = backend().print(report);
        if (printed)
            delivered = "this computer's printer";
        else
            message = "the copy was not printed";
    } else if (std::FILE* f = std::fopen(destination.path.c_str(), "ab")) {
        printed = std::fwrite(report.data(), 1, report.size(), f) == report.size();
        printed = std::fclose(f) == 0 && printed;
        if (printed)
            delivered = "the file " + destination.path;
        else
            message = "cannot write to " + destination.path;
    }
    report.clear();
    if (!printed) console_notes.push_back("the student copy was not printed: " + message);
    return printed;
}

const std::string& printer_message() {
    return message;
}

const std::string& printer_delivered() {
    return delivered;
}

bool printer_job_held() {
    return false;
}

std::vector<std::string> take_printer_console_notes() {
    return std::exchange(console_notes, {});
}

void reset_printer() {
    job_open = false;
    job_failed = false;
    report.clear();
    destination = {};
    message.clear();
    delivered.clear();
    console_notes.clear();
}
