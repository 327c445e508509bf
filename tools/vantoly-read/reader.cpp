// SPDX-License-Identifier: MIT
// Checking and decoding of the submission file and the saved application, from the
// same layout tables the program writes them with.
#include "reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/install_paths.h"
#include "platform/options.h"
#include "storage/saved_file.h"
#include "storage/saved_layout.h"
#include "storage/submission_file.h"
#include "storage/submission_layout.h"
#include "tables/campus.h"

#ifndef VANTOLY_VERSION_TEXT
// Decodes the two kinds of application file into lists of named fields, or into one message that
// says why a file was refused. A submission is tested for its size, checksum and control
// characters before any field is filled in, and its codes are then explained from the text tables,
// which are read once and kept. A saved application is walked slot by slot, each slot marking its
// bytes as used, so that whatever lies between the slots can be tested at the end. Both lists are
// in the order of the file's offsets. The functions at the end turn raw bytes and file names into
// text that can be shown, stored or written as JSON.
#define VANTOLY_VERSION_TEXT "2.00"
#endif

namespace vantoly_read {

namespace {

namespace fs = std::filesystem;
using namespace submission_layout;

// Strips blanks only; tabs and other white space stay. The result is a view into the caller's text
// and lasts no longer than that text; a text of blanks only becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string hex_byte(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", c);
    return buf;
}

}  // namespace

// Reads a table file the first time it is asked for and keeps it under its name. A file that is
// missing is kept too, with found still false, so it is not looked for again with every record.
Tables::Table& Tables::table(const std::string& name) {
    auto found = tables_.find(name);
    if (found != tables_.end()) return found->second;
    Table t;
    // Both messages are made once here, so that describe() can hand them out by reference.
    t.missing = "(no " + name + " in " + folder_ + ")";
    t.not_in = "(not in " + name + ")";
    if (auto text = read_text_file((fs::path(folder_) / name).string())) {
        t.found = true;
        std::string_view rest = *text;
        while (!rest.empty()) {
            auto end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // The last line may lack its line end; `rest` then becomes empty and the loop stops
            // after that line.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // The first colon ends the code and later ones stay in the text: "012: Name: City"
            // gives the code "012" and the text "Name: City". A line without a colon is no entry
            // and is skipped.
            auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            t.lines.push_back(
                {std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
        }
    }
    return tables_.emplace(name, std::move(t)).first->second;
}

// Finds the text for a code and says in `how` what came of it. It returns a reference to the
// table's text, to one of the table's two messages, or to an empty string when there is no data
// folder, so the result must not outlive this Tables object.
const std::string& Tables::describe(std::string_view value, const std::string& name, Lookup& how) {
    static const std::string nothing;
    how = Lookup::none;
    if (folder_.empty()) return nothing;
    Table& t = table(name);
    // Set before the test, so that the early return for a missing file reports the right outcome.
    how = Lookup::table_missing;
    if (!t.found) return t.missing;
    // The record holds the code cut to its field.
    auto [index, made] = t.by_width.try_emplace(value.size());
    if (made) {
        for (const TableLine& line : t.lines)
            index->second.try_emplace(
                std::string(trim(std::string_view(line.code).substr(0, value.size()))), line.rest);
    }
    // Both sides are trimmed, so a short code padded with blanks in the record still matches its
    // line.
    auto hit = index->second.find(std::string(trim(value)));
    how = hit == index->second.end() ? Lookup::not_in_table : Lookup::found;
    return hit == index->second.end() ? t.not_in : hit->second;
}

namespace {

// The built-in campus row of a campus code; the last row when no row has it, as the
// program takes the last row for a campus it does not know.
const CampusRow& campus_row_of_code(std::string_view code) {
    // The last row is left out of the search because it is the answer anyway when nothing else
    // matches.
    for (std::size_t i = 0; i + 1 < campus_row_count; ++i)
        if (trim(code) == campus_rows[i].code) return campus_rows[i];
    return campus_rows[campus_row_count - 1];
}

// The same digit means different things in different fields: "0" is a BS in alt_major_degree, but
// no degree in the others. The field's name therefore decides which set of marks applies.
std::string degree_mark(std::string_view name, std::string_view value) {
    const bool alt = name == "alt_major_degree";
    if (value == (alt ? "0" : "3")) return "bachelor of science (BS)";
    if (value == (alt ? "1" : "2")) return "bachelor of arts (BA)";
    if (value == (alt ? " " : "0")) return "no bachelor's degree";
    return "(not a degree mark)";
}

// Every field of the submission record in the order of its offsets.
struct PlacedField {
    // For a field in a repeated group it includes the group and the row, counted from 1.
    std::string name;
    std::size_t offset;
    std::size_t width;
    // Decides in read_submission() which table, if any, explains the value.
    FieldSource source;
    std::string_view table;
    FieldType type;
};

// The list is built on the first call and shared by all later ones. Its order is also the order of
// ReadResult::fields, which the database load picks from by index, so a change in the sorting
// would change what those indexes mean.
const std::vector<PlacedField>& submission_fields() {
    static const std::vector<PlacedField> fields = [] {
        std::vector<PlacedField> all;
        for (const auto& f : record_fields)
            all.push_back({std::string(f.name), f.offset, f.width, f.source, f.table, f.type});
        // Repeated groups are spread out into single fields. With a group at 100 and rows of 20
        // bytes, a field at 5 in the second row lies at 100 + 20 + 5 = 125. A group with a single
        // row gets no number in its names.
        for_each_rows([&](const auto& rows) {
            for (std::size_t r = 0; r < rows.count; ++r) {
                std::string row(rows.name);
                if (rows.count > 1) row += "[" + std::to_string(r + 1) + "]";
                for (const auto& f : rows.fields)
                    all.push_back({row + "." + std::string(f.name),
                                   rows.offset + r * rows.row_size + f.offset, f.width, f.source,
                                   f.table, f.type});
            }
        });
        std::sort(all.begin(), all.end(),
                  [](const PlacedField& a, const PlacedField& b) { return a.offset < b.offset; });
        return all;
    }();
    return fields;
}

// Makes no test of the range: callers must have checked the size of the file first.
std::string_view at(std::span<const char> bytes, std::size_t offset, std::size_t width) {
    return std::string_view(bytes.data() + offset, width);
}

}  // namespace

// For a single file. The tables are read afresh with each call, so to read many files keep one
// Tables object and use the form that takes it.
ReadResult read_submission(std::span<const char> bytes, const std::string& data_folder) {
    Tables tables(data_folder);
    return read_submission(bytes, tables);
}

ReadResult read_submission(std::span<const char> bytes, Tables& tables) {
    ReadResult result;
    read_submission(bytes, tables, result);
    return result;
}

// Fills a result that may be used again for file after file. Everything left from the previous
// file is reset or written over, and each refusal clears the fields, so the values of one file
// cannot show up under another.
void read_submission(std::span<const char> bytes, Tables& tables, ReadResult& result) {
    result.kind = FileKind::submission;
    result.valid = false;
    result.problem.clear();
    result.checksum.clear();
    // Comes first because all offsets below, the checksum's included, count on the full length.
    if (bytes.size() != submission_file_size) {
        result.problem = "the file is " + std::to_string(bytes.size()) +
                         " bytes long; a submission file is " +
                         std::to_string(submission_file_size) + " (a record of " +
                         std::to_string(submission_record_size) + " and a five-digit checksum)";
        result.fields.clear();
        return;
    }
    std::span<const char> record = bytes.first(submission_record_size);
    std::string_view stored = at(bytes, submission_record_size, 5);
    // Kept before it is verified, so a file refused for its checksum still reports the one it
    // carries. A file of the wrong size reports none.
    result.checksum = std::string(stored);
    // Tested apart from the comparison, so that the message can tell a damaged checksum from a
    // record that does not match it.
    if (!std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        result.problem = "the checksum at byte " + std::to_string(submission_record_size) +
                         " is not five digits";
        result.fields.clear();
        return;
    }
    char computed[8];
    // The checksum is compared as text, so it needs its leading zeros: 42 becomes "00042".
    std::snprintf(computed, sizeof computed, "%05u", submission_checksum(record));
    if (stored != computed) {
        result.problem = "the checksum " + result.checksum + " does not match the record (" +
                         computed + "): the record has been changed";
        result.fields.clear();
        return;
    }

    const std::vector<PlacedField>& fields = submission_fields();
    // Stops at the first control character in the order of the offsets. Bytes from 0x80 up are let
    // through, as they are letters and signs in code page 437.
    for (const PlacedField& f : fields) {
        for (std::size_t i = 0; i < f.width; ++i) {
            auto c = static_cast<unsigned char>(record[f.offset + i]);
            if (c < 0x20 || c == 0x7F) {
                result.problem = "byte " + std::to_string(f.offset + i) + " (" + f.name +
                                 ") is the control character " + hex_byte(c) +
                                 ", which the program never writes";
                result.fields.clear();
                return;
            }
        }
    }

    // The fields of the file before are written over: their texts keep their room.
    result.fields.resize(fields.size());
    // The campus and the dependent mark choose the tables for terms, majors and incomes, so they
    // are read before the loop and not when their own fields come up.
    const CampusRow& campus = campus_row_of_code(at(record, record_field("campus").offset, 2));
    const bool dependent = record[record_field("dependent_student").offset] == 'Y';
    for (std::size_t n = 0; n < fields.size(); ++n) {
        const PlacedField& f = fields[n];
        ReadField& out = result.fields[n];
        // Each member is set anew, as the entry may still hold the field of an earlier file.
        out.name.assign(f.name);
        out.offset = f.offset;
        out.width = f.width;
        out.value.assign(at(record, f.offset, f.width));
        out.description.clear();
        out.type = f.type;
        out.lookup = Lookup::none;
        out.table = {};
        const std::string_view value = out.value;
        const bool blank = trim(value).empty();
        // The description of the field's code in a table, and what the lookup found.
        std::string table_name;
        // Looks the value up and notes the table and the outcome in the field along the way. Cases
        // that never call it leave the lookup at none and the table empty.
        auto look = [&](std::string name) -> const std::string& {
            table_name = std::move(name);
            const std::string& d = tables.describe(value, table_name, out.lookup);
            out.table = tables.name_of(table_name);
            return d;
        };
        switch (f.source) {
            case FieldSource::typed:
            case FieldSource::version:
            case FieldSource::year:
                break;
            case FieldSource::degree_mark:
            case FieldSource::alt_degree_mark:
                out.description = degree_mark(f.name, value);
                break;
            case FieldSource::code:
            case FieldSource::listed_code:
            case FieldSource::named_row_code:
            case FieldSource::given_code:
            case FieldSource::institution:
            case FieldSource::school_code:
                // A question left blank has no code to look up, so it gets no description and no
                // "not in table".
                if (blank) break;
                // The program writes nines for an answer typed in as not listed.
                if (value == not_listed_code && f.source != FieldSource::code &&
                    f.source != FieldSource::named_row_code &&
                    f.source != FieldSource::given_code) {
                    out.description = "(not listed)";
                    out.lookup = Lookup::not_listed;
                } else if (f.source == FieldSource::school_code) {
                    std::string school = look(std::string(f.table));
                    // A school line is its name, a colon and its city.
                    auto colon = school.rfind(':');
                    if (colon != std::string::npos)
                        school = std::string(trim(std::string_view(school).substr(0, colon))) +
                                 ", " +
                                 std::string(trim(std::string_view(school).substr(colon + 1)));
                    out.description = school;
                } else {
                    out.description = look(std::string(f.table));
                }
                break;
            case FieldSource::term_code:
                // Each campus names its own table of terms, so the same term code can read
                // differently from one campus to another.
                if (!blank) out.description = look(std::string(campus.term_table) + ".TXT");
                break;
            case FieldSource::major_code:
            case FieldSource::alt_major_code:
                // The majors are in a file named after the campus code, taken from the built-in
                // row and not from the record, so an unknown campus uses the last row's file.
                if (!blank) out.description = look(std::string(campus.code) + ".TXT");
                break;
            case FieldSource::income_code:
                // Dependent and independent students have separate income tables; anything but 'Y'
                // in the mark counts as independent.
                if (!blank) out.description = look(dependent ? "INCOMED.TXT" : "INCOMEI.TXT");
                break;
        }
    }
    // Reached only when all checks have passed; the returns above leave it false. A code missing
    // from its table does not make the file invalid.
    result.valid = true;
}

namespace {

using namespace saved_layout;

// Walks the saved record slot by slot, listing each and noting the first fault.
class SavedWalk {
  public:
    // Keeps references to both the bytes and the result, so they must outlive the walk. No byte is
    // marked as used yet.
    SavedWalk(std::span<const char> bytes, ReadResult& result)
        : bytes_(bytes), result_(result), used_(bytes.size(), false) {}

    // A text ends at its first zero byte, or fills the whole slot when there is none. Everything
    // after the end must be zero: in a slot of five, "AB" and three zeros is right, while a C in
    // the fourth byte is a fault at offset + 3.
    void text(std::string name, std::size_t offset, std::size_t size, FieldType type) {
        std::string_view slot = at(bytes_, offset, size);
        std::string_view value = slot.substr(0, slot.find('\0'));
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto c = static_cast<unsigned char>(value[i]);
            if (c < 0x20 || c == 0x7F)
                fault(offset + i, name + " holds the control character " + hex_byte(c));
        }
        for (std::size_t i = value.size(); i < size; ++i)
            if (slot[i] != 0) fault(offset + i, name + " has characters after its end");
        // The name is moved away here, so the faults that quote it have to be noted before this.
        add(std::move(name), offset, size, std::string(value), type);
    }

    void marker(std::string name, std::size_t offset) {
        std::string_view m = at(bytes_, offset, 2);
        // The length is given because a string_view made from the literal alone would stop at the
        // zero byte.
        if (m != std::string_view("Y\0", 2) && m != std::string_view("\0\0", 2))
            fault(offset, name + " is neither set (\"Y\") nor clear");
        add(std::move(name), offset, 2, m[0] == 'Y' ? "Y" : "");
    }

    // Two bytes holding the number 0 or 1, low byte first, unlike the markers, which hold a
    // letter. The value is listed as a digit.
    void confirmed(std::string name, std::size_t offset) {
        std::string_view v = at(bytes_, offset, 2);
        if ((v[0] != 0 && v[0] != 1) || v[1] != 0) fault(offset, name + " is neither 0 nor 1");
        add(std::move(name), offset, 2, v[0] == 1 ? "1" : "0");
    }

    // A single byte whose clear state is a blank, so a zero here is a fault, although zero is the
    // clear state of a marker.
    void not_listed(std::string name, std::size_t offset) {
        char c = bytes_[offset];
        if (c != 'Y' && c != ' ') fault(offset, name + " is neither \"Y\" nor a blank");
        add(std::move(name), offset, 1, c == 'Y' ? "Y" : " ");
    }

    // Every byte that belongs to no slot is zero.
    void rest() {
        // Must run after every slot has been added; a slot not yet walked would be taken for stray
        // bytes.
        for (std::size_t i = 0; i < bytes_.size(); ++i)
            if (!used_[i] && bytes_[i] != 0)
                fault(i, "a byte that belongs to no answer is not zero");
    }

  private:
    void add(std::string name, std::size_t offset, std::size_t size, std::string value,
             FieldType type = FieldType::plain) {
        for (std::size_t i = offset; i < offset + size; ++i) used_[i] = true;
        // A coded slot of a saved application needs no table; the lookup only records that its
        // text was chosen.
        const Lookup lookup = type == FieldType::coded ? Lookup::chosen_text : Lookup::none;
        result_.fields.push_back(
            {std::move(name), offset, size, std::move(value), {}, type, lookup, {}});
    }
    void fault(std::size_t offset, const std::string& what) {
        // Keeps the fault with the lowest offset, whatever the order of the walk: after faults at
        // 300, 120 and 200 the message names byte 120. At the same offset the earlier message
        // stays.
        if (first_fault_ <= offset) return;
        first_fault_ = offset;
        result_.problem = "byte " + std::to_string(offset) + ": " + what;
    }

    std::span<const char> bytes_;
    ReadResult& result_;
    std::vector<bool> used_;
    // The largest value there is, so that the first fault found is always lower.
    std::size_t first_fault_ = static_cast<std::size_t>(-1);
};

template <typename Slots>
void row_slots(SavedWalk& walk, const Slots& slots, const std::string& row, std::size_t base) {
    // The slots' offsets count from the start of their row; `base` is where that row begins in the
    // file.
    for (const auto& slot : slots)
        walk.text(row + "." + std::string(slot.name), base + slot.offset, slot.size, slot.type);
}

template <typename Slots>
void grid_rows(SavedWalk& walk, const Grid& grid, std::size_t count, const Slots& slots) {
    // The confirmed mark lies inside each row, but the not-listed marks form an array of their
    // own, one byte a row: the third row has its mark at not_listed_offset + 2, while its name
    // says [3].
    for (std::size_t r = 0; r < count; ++r) {
        const std::string row = std::string(grid.name) + "[" + std::to_string(r + 1) + "]";
        const std::size_t base = grid.offset + r * grid.row_size;
        row_slots(walk, slots, row, base);
        walk.confirmed(row + ".institution_confirmed", base + grid.confirmed_offset);
        walk.not_listed(row + ".institution_not_listed", grid.not_listed_offset + r);
    }
}

}  // namespace

// Unlike read_submission() this goes on after a fault, because the walk visits the slots by kind
// and the first fault in the file is only known at the end.
ReadResult read_saved(std::span<const char> bytes) {
    ReadResult result;
    result.kind = FileKind::saved;
    if (bytes.size() != saved_application_size) {
        result.problem = "the file is " + std::to_string(bytes.size()) +
                         " bytes long; a saved application is " +
                         std::to_string(saved_application_size);
        return result;
    }
    SavedWalk walk(bytes, result);
    for (const auto& slot : scalar_slots)
        walk.text(std::string(slot.name), slot.offset, slot.size, slot.type);
    for (const auto& m : marker_slots) walk.marker(std::string(m.name), m.offset);
    for (std::size_t r = 0; r < std::size(ge_rows); ++r)
        row_slots(walk, ge_slots, std::string(ge_rows[r].name), ge_offset + r * ge_row_size);
    for (std::size_t r = 0; r < prep_course_rows; ++r)
        row_slots(walk, prep_slots, "prep_courses[" + std::to_string(r + 1) + "]",
                  prep_offset + r * prep_row_size);
    grid_rows(walk, colleges_grid, college_rows, college_slots);
    grid_rows(walk, current_grid, course_rows, course_slots);
    grid_rows(walk, planned_grid, course_rows, course_slots);
    // Has to stay the last step of the walk, when all slots have marked their bytes.
    walk.rest();
    // The walk lists scalars, markers and grids in turn; sorting puts the fields back in the order
    // of the file.
    std::sort(result.fields.begin(), result.fields.end(),
              [](const ReadField& a, const ReadField& b) { return a.offset < b.offset; });
    // Any fault makes the whole file invalid, and its fields are then dropped instead of being
    // shown in part.
    result.valid = result.problem.empty();
    if (!result.valid) result.fields.clear();
    return result;
}

// Turns text in code page 437 into UTF-8. Printable ASCII stays as it is; control characters and
// 0x7F go through the table as well. Use it once only on a text, as a second pass would take the
// UTF-8 bytes for code page 437.
std::string shown(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            out += c;
        else
            out += cp437_to_utf8(u);
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t utf8_sequence(std::string_view text) {
    // The text must not be empty. The lead byte gives the length: 0xC3 announces two bytes, so
    // 0xC3 0xA9 gives 2, and 0xC3 at the end of the text gives 0.
    auto u = static_cast<unsigned char>(text[0]);
    std::size_t n = u < 0x80             ? 1
                    : (u & 0xE0) == 0xC0 ? 2
                    : (u & 0xF0) == 0xE0 ? 3
                    : (u & 0xF8) == 0xF0 ? 4
                                         : 0;
    // The lead bytes 0xC0 and 0xC1 could only spell ASCII characters in two bytes, which UTF-8
    // forbids.
    if (n == 0 || n > text.size() || (n == 2 && u < 0xC2)) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

// Makes a file name, which may hold any bytes, into valid UTF-8. A byte that starts no sequence
// becomes \x and two hex digits, and reading goes on with the very next byte. With for_json set,
// control characters and backslashes are left for a later step to escape, as json_string() does.
std::string safe_name(std::string_view name, bool for_json) {
    std::string out;
    while (!name.empty()) {
        const std::size_t n = utf8_sequence(name);
        const auto u = static_cast<unsigned char>(name[0]);
        if (n == 0 || (!for_json && (u < 0x20 || u == 0x7F || u == '\\'))) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            // In the plain form a real backslash is doubled, so a name that holds the four
            // characters \x1b is not mistaken for an escaped byte.
            out += u == '\\' ? std::string("\\\\") : std::string(hex);
            name.remove_prefix(1);
        } else {
            out += name.substr(0, n);
            name.remove_prefix(n);
        }
    }
    return out;
}

// Adds the quotes itself. Bytes from 0x80 up are copied as they are, so the text must already be
// UTF-8, as shown() and safe_name() return it.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* kind_name(FileKind kind) {
    // Every kind other than `saved` is called a submission file, so a new kind would need a case
    // of its own.
    return kind == FileKind::saved ? "saved application" : "submission file";
}

}  // namespace vantoly_read
