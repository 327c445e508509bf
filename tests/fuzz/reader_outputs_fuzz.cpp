// SPDX-License-Identifier: MIT
// Fuzz target of vantoly-read's outputs: any bytes as a file (a submission-sized one
// gets its checksum made right, so that it is decoded to the end); its JSON line, CSV
// row, summary line and listing must never carry a control character of the file, and
// the JSON line and the CSV row must stay one line each.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "output.h"
#include "reader.h"
#include "sha256.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

namespace {

// Only the line ends the output itself writes.
void only_line_ends(const std::string& text, bool crlf_allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;
        if (c == '\r' && crlf_allowed) continue;
        if (c < 0x20 || c == 0x7F) std::abort();
    }
}

// A CSV row: every line end inside quotes, and one CRLF at the end.
void one_csv_row(const std::string& row) {
    bool quoted = false;
    for (std::size_t i = 0; i + 2 < row.size(); ++i) {
        if (row[i] == '"') quoted = !quoted;
        if (!quoted && (row[i] == '\r' || row[i] == '\n')) std::abort();
    }
    if (!row.ends_with("\r\n")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    static vantoly_read::Tables tables(VANTOLY_DISKETTE);
    vantoly_read::ReadResult r;
    if (size == submission_file_size) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05u",
                      submission_checksum(std::span(bytes.data(), submission_record_size)));
        bytes.replace(submission_record_size, 5, digits, 5);
        r = vantoly_read::read_submission(bytes, tables);
    } else {
        r = vantoly_read::read_saved(bytes);
    }
    std::ostringstream jsonl, summary, text;
    vantoly_read::write_jsonl(jsonl, "f\n.dat", &r, {},
                              vantoly_read::WriteOptions{.no_blank = size % 2 == 0});
    const std::string line = jsonl.str();
    if (line.find('\n') != line.size() - 1) std::abort();
    only_line_ends(line, false);
    vantoly_read::write_summary(summary, "f\x1b.dat", &r, {}, false);
    only_line_ends(summary.str(), false);
    vantoly_read::print_text(text, "f\r.dat", r, size % 3 == 0);
    only_line_ends(text.str(), false);
    if (r.valid && r.kind == vantoly_read::FileKind::submission) {
        std::ostringstream csv;
        vantoly_read::write_csv_row(csv, "a\"b,\r\n.dat", r, vantoly_read::sha256_hex(bytes));
        one_csv_row(csv.str());
        only_line_ends(csv.str(), true);
    }
    return 0;
}
