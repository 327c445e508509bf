// SPDX-License-Identifier: MIT
// LPT1 on Windows: a file appended to, or the default Windows printer through the
// print spooler ("lp", the default when no --printer is given). The report goes to
// the spooler as plain text, its code page 437 characters in the system's own code
// page.
#include "platform/printer.h"

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/folders.h"
#include "platform/wide_text.h"

namespace {

// Takes a report in pieces and delivers it either by appending to a file or as one job for the
// default Windows printer. printer_ready opens the target, printer_write feeds it, and
// printer_end_job closes it and settles the outcome. A file gets its bytes as they come, while
// spooler text gathers in job_bytes and is converted and sent at the end. The functions share the
// state below, so there is one job at a time.
PrinterDestination destination;
std::string job_title;
std::string message;    // what the last job's printer said, for the notice
std::string delivered;  // where the last job that went well went (printer_delivered)
std::wstring job_printer_name;
std::vector<std::string> console_notes;

// An open job has exactly one of these two handles set; printer_write and printer_end_job tell the
// kind of job by it, not by the destination.
HANDLE job_file = INVALID_HANDLE_VALUE;  // Kind::file
HANDLE job_printer = nullptr;            // the spooler's printer of the job
bool job_open = false;
bool job_failed = false;
std::string job_problem;
std::string job_bytes;  // the report, handed to the spooler when it ends

// Words of the system that say what went wrong, for the off-line notice.
std::string because(DWORD error) {
    return system_error_text(error);
}

// Keeps the first problem of a job and blocks further writes. The job stays open, so
// printer_end_job still has to close the handle and report it.
void fail_job(std::string problem) {
    if (!job_failed) job_problem = std::move(problem);
    job_failed = true;
}

bool is_default_printer(const PrinterDestination& d) {
    return d.kind == PrinterDestination::Kind::command && d.argv.size() == 1 && d.argv[0] == "lp";
}

bool open_file(const std::string& path) {
    if (is_reserved_device_name(path)) {
        message =
            path + ": a device name Windows keeps for itself, not a file; choose another name";
        return false;
    }
    // Append access puts each write at the file's end and OPEN_ALWAYS creates a missing file, so
    // earlier reports are kept. Others may read the file during the job but not write to it.
    HANDLE h = CreateFileW(to_wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        message = path + ": " + because(GetLastError());
        return false;
    }
    // A path can open and still be a pipe or a console. The handle is closed here because job_file
    // does not hold it yet.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        message = path + ": not a file";
        return false;
    }
    job_file = h;
    job_open = true;
    return true;
}

std::wstring default_printer_name() {
    DWORD size = 0;
    // The first call only asks for the length, terminating null included, and leaves 0 when there
    // is no default printer. A printer called Lab gives 4, and the resize below cuts the name back
    // to 3.
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return {};
    name.resize(wcslen(name.c_str()));
    return name;
}

bool open_spooler() {
    std::wstring name = default_printer_name();
    if (name.empty()) {
        message = "No default printer is set in Windows.";
        return false;
    }
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) {
        message = "The printer " + to_utf8(name) + " cannot be opened: " + because(GetLastError());
        return false;
    }
    job_printer = printer;
    job_printer_name = name;
    job_open = true;
    job_bytes.clear();
    return true;
}

// The report in the system's code page: what a text print job is read in.
std::string system_text(std::string_view report) {
    std::wstring wide;
    wide.reserve(report.size());
    for (char c : report) {
        const auto b = static_cast<unsigned char>(c);
        // Line ends, form feeds and tabs stay controls; everything else is a glyph.
        wide += b < 0x20 || b == 0x7F ? static_cast<wchar_t>(b)
                                      : static_cast<wchar_t>(cp437_to_unicode(b));
    }
    if (wide.empty()) return {};
    // Asks for the size, then converts into a buffer of that size. The explicit length means no
    // terminating null is counted, and a character the code page lacks becomes a question mark.
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                            "?", nullptr);
    return out;
}

// Hands the whole report to the spooler as one job; "" when it was taken.
std::string spool_job() {
    std::wstring title = to_wide(job_title.empty() ? std::string("VANTOLY") : job_title);
    wchar_t datatype[] = L"TEXT";
    DOC_INFO_1W doc{};
    doc.pDocName = title.data();
    doc.pOutputFile = nullptr;
    doc.pDatatype = datatype;
    if (StartDocPrinterW(job_printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0)
        return "the print job cannot be started: " + because(GetLastError());
    std::string problem;
    const std::string text = system_text(job_bytes);
    if (!StartPagePrinter(job_printer)) {
        problem = "the print job cannot be started: " + because(GetLastError());
    } else {
        std::size_t done = 0;
        // Each pass moves on by what the spooler accepted: 150000 bytes go as 65536, 65536 and
        // 18928 when each write is taken whole. Accepting nothing counts as failure, or the loop
        // would never end.
        while (done < text.size() && problem.empty()) {
            DWORD n = 0;
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 65536));
            if (!WritePrinter(job_printer, const_cast<char*>(text.data() + done), chunk, &n) ||
                n == 0)
                problem = "the printer failed: " + because(GetLastError());
            done += n;
        }
        EndPagePrinter(job_printer);
    }
    // The document is ended after a failed page or write too, and the earlier problem is the one
    // kept.
    if (!EndDocPrinter(job_printer) && problem.empty())
        problem = "the print job cannot be finished: " + because(GetLastError());
    return problem;
}

}  // namespace

void set_printer_destination(const PrinterDestination& d) {
    // The open job must end before the change, since its outcome is worded with destination.path.
    printer_end_job();
    destination = d;
}

void set_printer_job_title(std::string_view title) {
    job_title.clear();
    for (char c : title) {
        // A run of control characters becomes one space, and none at the start: "A\r\nB" gives "A
        // B". The cast spares bytes from 0x80 up, which are negative where char is signed.
        const bool blank = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (!blank)
            job_title += c;
        else if (!job_title.empty() && job_title.back() != ' ')
            job_title += ' ';
    }
    while (!job_title.empty() && job_title.back() == ' ') job_title.pop_back();
}

bool printer_ready() {
    if (job_open && !job_failed) return true;
    // A failed job is closed first; its message is cleared below, but its console note stays.
    if (job_open) printer_end_job();
    job_failed = false;
    job_problem.clear();
    message.clear();
    delivered.clear();
    switch (destination.kind) {
        case PrinterDestination::Kind::none:
            return false;
        case PrinterDestination::Kind::file:
            return open_file(destination.path);
        case PrinterDestination::Kind::command:
            if (is_default_printer(destination)) return open_spooler();
            message =
                "Print commands cannot be run on Windows; the default printer (no "
                "--printer) or --printer FILE can be used.";
            return false;
    }
    return false;
}

bool printer_write(std::string_view bytes) {
    if (!job_open || job_failed) return false;
    if (job_printer != nullptr) {
        job_bytes.append(bytes);
        return true;
    }
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 65536));
        if (!WriteFile(job_file, bytes.data(), chunk, &n, nullptr) || n == 0) {
            fail_job("the printer failed: " + because(GetLastError()));
            return false;
        }
        bytes.remove_prefix(n);
    }
    return true;
}

bool printer_end_job() {
    if (!job_open) return true;
    bool ok = !job_failed;
    std::string problem = job_problem;
    if (job_printer != nullptr) {
        if (ok) {
            // Nothing has reached the printer before this: for a spooler job, true from
            // printer_write meant only that the text was kept.
            problem = spool_job();
            ok = problem.empty();
        }
        if (ok) delivered = "the printer " + to_utf8(job_printer_name);
        ClosePrinter(job_printer);
        job_printer = nullptr;
        job_bytes.clear();
    } else if (job_file != INVALID_HANDLE_VALUE) {
        // CloseHandle stands first so that the file is closed after a failed write as well; its
        // own error counts only when nothing failed before.
        if (!CloseHandle(job_file) && ok) {
            ok = false;
            problem = "the printer failed: " + because(GetLastError());
        }
        job_file = INVALID_HANDLE_VALUE;
        if (ok) delivered = "the file " + destination.path;
    }
    if (!ok && !problem.empty()) {
        message = problem;
        console_notes.push_back("printing failed: " + problem);
    }
    job_open = false;
    job_failed = false;
    job_problem.clear();
    return ok;
}

const std::string& printer_delivered() {
    return delivered;
}

const std::string& printer_message() {
    return message;
}

bool printer_job_held() {
    return false;
}

std::vector<std::string> take_printer_console_notes() {
    std::vector<std::string> notes;
    // The swap empties the list, so each note is handed out once.
    notes.swap(console_notes);
    return notes;
}

void reset_printer() {
    // Comes first because ending a job can still print and leave a message and a note, which the
    // lines below clear.
    printer_end_job();
    destination = PrinterDestination{};
    job_title.clear();
    message.clear();
    delivered.clear();
    console_notes.clear();
}
