// SPDX-License-Identifier: MIT
// The submission record, its code lookups and checksum, the verification of the
// codes, and the writing of "ovkapp.dat".
#include "storage/submission_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "forms/text.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "storage/storage_services.h"
#include "storage/submission_layout.h"
#include "tables/campus.h"

#ifndef VANTOLY_VERSION_TEXT
// Used only when the build defines no version text. encode hands it to the field whose source is
// `version`, where it is cut to the field's width.
#define VANTOLY_VERSION_TEXT "2.00"
#endif

// These three describe the first failed check of the last verify_codes call, which clears them
// before it starts. invalid_field points into the record that was checked, so it may be used only
// while that record exists.
int invalid_screen = 0;
std::span<char> invalid_field;
char invalid_value[64] = "";
// build_submission_record fills this and write_submission_file(int) writes it out, so the build
// has to come first.
Submission submission{};

namespace {

using submission_layout::FieldSource;
using submission_layout::not_listed_code;
using submission_layout::RecordField;

constexpr std::size_t line_size = 512;  // a table line is at most 510 characters and its end

// The text up to a terminator, without trailing blanks.
std::string_view trimmed(std::string_view text) {
    return trimmed_view(text.substr(0, text.find('\0')));
}

// strnlen stops at N, so a buffer filled to its last byte without a zero byte is not read past its
// end. The view points into the record and follows later changes to it.
template <std::size_t N>
std::string_view answer(const char (&buf)[N]) {
    return trimmed(std::string_view(buf, strnlen(buf, N)));
}

bool empty(std::string_view text) {
    return trimmed(text).empty();
}

// A blank code means both "nothing answered" and "not found in the table". Where the difference
// matters, the caller tests the answer first, as run_checks does for optional answers.
Code blank_code() {
    return Code(code_width, ' ');
}

// Brings a table code to exactly code_width characters: a longer one loses its tail, a shorter one
// gets blanks on the right.
Code as_code(std::string_view code) {
    Code result(code.substr(0, code_width));
    result.resize(code_width, ' ');
    return result;
}

// One line of a table file as the tables are read everywhere: at most 510
// characters and the line end per read, and the line end dropped (a last line
// without one keeps all its characters, as the pick lists show it).
bool next_line(TextFile& file, char (&buf)[line_size], std::string_view& line) {
    // The line is a view into buf, so the next call overwrites it; the lookups copy the code out
    // with as_code before they return.
    if (!file.read_line(buf, sizeof buf)) return false;
    line = std::string_view(buf);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return true;
}

// After the error box the lookups return a blank code, so a table that cannot be opened also fails
// the check in run_checks that needed it.
bool open_table(TextFile& file, const char* file_name) {
    if (file.open(file_name)) return true;
    storage_table_error(file_name);
    return false;
}

// The campus row of an application: the row named by the campus, else the last one.
const CampusRow& campus_row_of(const ApplicationRecord& record) {
    std::string_view name = answer(record.campus);
    // The last row is left out because it is the result anyway when no other name matches. The
    // name must match in full here, unlike the prefix match of lookup_code.
    for (std::size_t i = 0; i + 1 < campus_row_count; ++i) {
        if (name == campus_rows[i].name) return campus_rows[i];
    }
    return campus_rows[campus_row_count - 1];
}

// Turns "ABC" into "ABC.TXT". The 32 bytes hold a base of up to 27 characters with the ending and
// the zero byte.
std::string table_file(const char* base) {
    char name[32];
    std::snprintf(name, sizeof name, "%s.TXT", base);
    return name;
}

// Only the text is raised to upper case, so the word must be passed in upper case. For "Biology
// (bs)" and "(BS)" the last start tried is 8, since 8 + 4 = 12 is the text's length, and it
// matches there. Adding on the left of the comparison avoids an unsigned wrap when the text is
// shorter than the word.
bool contains_ignoring_case(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() &&
               std::toupper(static_cast<unsigned char>(text[i + k])) == word[k]) {
            ++k;
        }
        if (k == word.size()) return true;
    }
    return false;
}

}  // namespace

Code lookup_code(std::string_view answer_text, const char* file_name) {
    std::string_view wanted = trimmed(answer_text);
    // An empty answer has to leave before the search, because every description begins with the
    // empty string and the first row would match.
    if (wanted.empty() || wanted == "N/A") return blank_code();
    TextFile file;
    if (!open_table(file, file_name)) return blank_code();
    char buf[line_size];
    std::string_view line;
    while (next_line(file, buf, line)) {
        auto colon = line.find(':');
        // A line without a colon has no code and is passed over. Below, case counts and the order
        // of the rows decides: the answer "ART" takes an earlier "02:ART HISTORY" over a later
        // "03:ART".
        if (colon == std::string_view::npos) continue;
        // The first description that begins with the answer is the one.
        if (line.substr(colon + 1).starts_with(wanted)) return as_code(line.substr(0, colon));
    }
    return blank_code();
}

// Trims the caller's own buffer before searching, which is why verification and encoding take a
// record they may change.
Code lookup_code(std::span<char> answer_buffer, const char* file_name) {
    const std::size_t n = trim_blanks(answer_buffer);
    return lookup_code(std::string_view(answer_buffer.data(), n), file_name);
}

// Searches the major table named after the campus's code, so the same major can have another code
// at another campus. The whole description must match: "ART" does not find "ART HISTORY".
// `required` matters only for an empty answer, which is searched for when it is true and gives a
// blank code at once when it is false.
Code lookup_major_code(const ApplicationRecord& record, std::string_view answer_text,
                       bool required) {
    std::string_view wanted = trimmed(answer_text);
    if (!required && wanted.empty()) return blank_code();
    const std::string file_name = table_file(campus_row_of(record).code);
    TextFile file;
    if (!open_table(file, file_name.c_str())) return blank_code();
    char buf[line_size];
    std::string_view line;
    while (next_line(file, buf, line)) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // Trailing blanks of a description never matter, as everywhere in the tables.
        if (trimmed(line.substr(colon + 1)) != wanted) continue;
        std::string code(line.substr(0, colon));
        char right_aligned[line_size + 8];
        // Aligns the code to the right in six characters, so "1234" becomes two blanks and "1234",
        // before as_code fits it to code_width. The code was copied to a string first because %s
        // needs a zero byte and the view has none.
        std::snprintf(right_aligned, sizeof right_aligned, "%6s", code.c_str());
        return as_code(right_aligned);
    }
    return blank_code();
}

Code lookup_major_code(std::string_view answer_text, bool required) {
    return lookup_major_code(app, answer_text, required);
}

Code lookup_high_school_code(std::string_view name, std::string_view city) {
    std::string_view wanted_name = trimmed(name);
    std::string_view wanted_city = trimmed(city);
    TextFile file;
    if (!open_table(file, "HS.TXT")) return blank_code();
    char buf[line_size];
    std::string_view line;
    while (next_line(file, buf, line)) {
        auto first = line.find(':');
        auto last = line.rfind(':');
        // The code ends at the first colon and the city starts after the last, so colons inside a
        // school's name stay in the name. In "1234:NORTH HIGH:DALE" they stand at 4 and 15, which
        // leaves 15 - 4 - 1 = 10 characters for the name. A line with fewer than two colons is
        // skipped.
        if (first == std::string_view::npos || first == last) continue;
        std::string_view school = line.substr(first + 1, last - first - 1);
        std::string_view school_city = line.substr(last + 1);
        // The name must match in full but the city only from its start, so a shortened city is
        // enough and an empty one accepts the first school of that name.
        if (trimmed(school) == wanted_name && school_city.starts_with(wanted_city)) {
            return as_code(line.substr(0, first));
        }
    }
    return blank_code();
}

// Looks at no more than code_width characters and stops at a zero byte, so an empty text counts as
// blank too.
bool code_is_blank(std::string_view code) {
    for (std::size_t i = 0; i < code.size() && i < code_width && code[i] != 0; ++i) {
        if (code[i] != ' ') return false;
    }
    return true;
}

namespace {

// Records the first failing check for the save procedure's notice.
bool fail(int screen, std::span<char> field, const char* label, int row = 0) {
    invalid_screen = screen;
    invalid_field = field;
    if (row > 0) {
        std::snprintf(invalid_value, sizeof invalid_value, "%s #%d", label, row);
    } else {
        std::snprintf(invalid_value, sizeof invalid_value, "%s", label);
    }
    return false;
}

bool checked(const char (&institution_checked)[2]) {
    return answer(institution_checked) == "Y";
}

// A term cell is filled when its first character is neither a blank nor the end.
template <std::size_t N>
bool term_given(const char (&term)[N]) {
    return term[0] != ' ' && term[0] != 0;
}

// The screen that shows a preparatory course row, plus one.
int prep_row_screen(std::size_t row) {
    if (row <= 6) return 7;
    if (row <= 18) return 8;
    if (row <= 30) return 9;
    return 10;
}

// Stops at the first failure, so the order of the checks decides which field is reported. A
// required answer fails whenever its code is blank, which includes "N/A"; an optional one is
// looked up only when something was entered. The screen numbers do not rise steadily, because the
// checks do not follow the order of the screens.
bool run_checks(ApplicationRecord& r) {
    // Can be worked out before the campus is checked, because an unknown campus still yields the
    // last campus row.
    const std::string term_table = table_file(campus_row_of(r).term_table);
    auto blank = [](const Code& c) { return code_is_blank(c); };

    if (blank(lookup_code(r.campus, "CAMPUS.TXT")))
        return fail(1, r.campus, "Campus of Application");
    if (!empty(answer(r.alt_campus)) && blank(lookup_code(r.alt_campus, "CAMPUS.TXT")))
        return fail(1, r.alt_campus, "Alternate Campus of Application");
    if (blank(lookup_code(r.term, term_table.c_str())))
        return fail(1, r.term, "Term of Application");
    if (blank(lookup_code(r.ethnicity, "ETHNIC.TXT"))) return fail(2, r.ethnicity, "Ethnicity");
    // "N/A" is let through by name because lookup_code gives it a blank code, which would fail
    // here. An empty county still fails.
    if (answer(r.county) != "N/A" && blank(lookup_code(r.county, "COUNTY.TXT")))
        return fail(3, r.county, "Lorvane County of Residence");
    // A state marked as not listed was typed in freely and cannot be found in the table, so the
    // flag skips the lookup; encode writes the nines for it.
    if (r.residence_state_not_listed == 0 && answer(r.residence_state) != "N/A" &&
        blank(lookup_code(r.residence_state, "STATE.TXT")))
        return fail(3, r.residence_state, "U.S. State of Residence");
    if (answer(r.residence_country) != "N/A" &&
        blank(lookup_code(r.residence_country, "COUNTRY.TXT")))
        return fail(3, r.residence_country, "Country of Residence");
    if (blank(lookup_code(r.citizenship, "CITIZEN.TXT")))
        return fail(3, r.citizenship, "Citizenship Status");
    if (answer(r.citizenship_country) != "N/A" &&
        blank(lookup_code(r.citizenship_country, "COUNTRY.TXT")))
        return fail(3, r.citizenship_country, "Country of Citizenship");
    if (blank(lookup_code(r.student_level, "STULEVEL.TXT")))
        return fail(1, r.student_level, "Student Level");
    if (blank(lookup_major_code(r, answer(r.major), true))) return fail(1, r.major, "Major");
    if (!empty(answer(r.alt_major)) && blank(lookup_major_code(r, answer(r.alt_major), false)))
        return fail(1, r.alt_major, "Alternate Major");
    if (blank(lookup_code(r.credential_interest, "CRED.TXT")))
        return fail(1, r.credential_interest, "Teaching Credential Interest");
    if (blank(lookup_code(r.credential, "CRED_CD.TXT")))
        return fail(1, r.credential, "Teaching Credential Selected");
    if (!empty(answer(r.prev_app_term)) && blank(lookup_code(r.prev_app_term, "TRM_QUA.TXT")))
        return fail(5, r.prev_app_term, "Term of Previous Application");
    if (!empty(answer(r.last_term_attended)) &&
        blank(lookup_code(r.last_term_attended, "TRM_QUA.TXT")))
        return fail(5, r.last_term_attended, "Last Term Attended");
    if (!empty(answer(r.eop_prev_campus)) && blank(lookup_code(r.eop_prev_campus, "EOP_OVK.TXT")))
        return fail(5, r.eop_prev_campus, "OVK of Previous EOP Enrollment");
    if (r.eops_college_not_listed == 0 && !empty(answer(r.eops_prev_college)) &&
        blank(lookup_code(r.eops_prev_college, "EOP_CC.TXT")))
        return fail(5, r.eops_prev_college, "OVK of Previous EOPS Enrollment");
    if (r.hs_state_not_listed == 0 && blank(lookup_code(r.hs_state, "STATE.TXT")))
        return fail(7, r.hs_state, "High School State");
    // Name and city are searched as a pair, so a failure points to the city field whichever of the
    // two did not match.
    if (answer(r.hs_state) == "LORVANE" && r.hs_name_not_listed == 0 &&
        blank(lookup_high_school_code(answer(r.hs_name), answer(r.hs_city))))
        return fail(7, r.hs_city, "High School City");

    for (std::size_t i = 0; i < prep_course_rows; ++i) {
        const PrepCourse& row = r.prep_courses[i];
        // The level decides whether a row is in use. A used row needs a title and a grade for at
        // least one semester; its failure carries an empty field, so only the screen and the label
        // lead to it.
        if (empty(answer(row.level))) continue;
        if (empty(answer(row.title)) ||
            (empty(answer(row.sem1_grade)) && empty(answer(row.sem2_grade)))) {
            return fail(prep_row_screen(i + 1), {}, "College Prep Course Taken");
        }
    }

    for (std::size_t i = 0; i < college_rows; ++i) {
        CollegeAttended& row = r.colleges[i];
        const int n = static_cast<int>(i + 1);
        // All three grids share the institution_not_listed array, each from its own first row, so
        // the grid's start must be added to the index. A checked row without a name fails here
        // unless it is flagged.
        if (checked(row.institution_checked) &&
            r.institution_not_listed[first_college_grid_row + i] == 0 &&
            blank(lookup_code(row.name, "CC.TXT")))
            return fail(12, row.name, "College Attended", n);
        // Depends on the name and not on the box: a named college needs a known degree even when
        // its box is not checked.
        if (!empty(answer(row.name)) && blank(lookup_code(row.degree, "SDEGREE.TXT")))
            return fail(12, row.degree, "Degree Received", n);
    }

    struct CourseGrid {
        CollegeCourse* rows;
        std::size_t first_grid_row;
        const char* college_label;
        const char* term_label;
    };
    const CourseGrid grids[] = {
        {r.current_courses, first_current_grid_row, "College Attending", "Term Attending"},
        {r.planned_courses, first_planned_grid_row, "College Planning to Attend",
         "Term Planning to Attend"},
    };
    for (const CourseGrid& grid : grids) {
        for (std::size_t i = 0; i < course_rows; ++i) {
            CollegeCourse& row = grid.rows[i];
            const int n = static_cast<int>(i + 1);
            // A checked row with no college entered passes, unlike in the colleges grid above.
            // code_is_blank looks only at the first code_width characters of the college.
            if (checked(row.institution_checked) && !code_is_blank(text_of(row.college)) &&
                r.institution_not_listed[grid.first_grid_row + i] == 0 &&
                blank(lookup_code(row.college, "CC.TXT")))
                return fail(13, row.college, grid.college_label, n);
            if (term_given(row.term) && blank(lookup_code(row.term, "TRM_QUA.TXT")))
                return fail(13, row.term, grid.term_label, n);
        }
    }
    return true;
}

}  // namespace

bool verify_codes(ApplicationRecord& record) {
    // The status box stays open across the whole run. The checks sit in run_checks so that their
    // many early returns all come back here, where the box is closed.
    storage_show_status("Verifying..");
    invalid_screen = 0;
    invalid_field = {};
    invalid_value[0] = 0;
    bool ok = run_checks(record);
    storage_close_status();
    return ok;
}

bool verify_codes() {
    return verify_codes(app);
}

// Adds all bytes, then folds the upper half of the sum into the lower one. A byte of 0xFF counts
// as 65535, so 'A' and 0xFF give 65 + 65535 = 0x10040, which folds to 1 + 0x40 = 65.
unsigned submission_checksum(std::span<const char> record) {
    std::uint32_t sum = 0;
    for (char c : record) {
        // Each byte counts as a signed 8-bit value widened to 16 bits.
        sum += static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(c)));
    }
    std::uint32_t t = (sum >> 16) + (sum & 0xFFFF);
    // The first fold can itself carry: a sum of 0x1FFFF gives 0x10000, and this second fold brings
    // it to 1. The result is at most 65535 and so fits the five checksum digits.
    return ((t & 0xFFFF) + (t >> 16)) & 0xFFFF;
}

namespace {

// What the encoders see besides the field's own answer: the whole application and,
// for a row's field, the row's institution box and not-listed flag.
struct Context {
    const ApplicationRecord& app;
    std::string term_table;
    bool institution_checked = false;
    bool institution_not_listed = false;
};

std::string degree_mark(std::string_view major, const char* bs, const char* ba,
                        const char* neither) {
    // (BS) is tested first, so it wins when a major names both.
    if (contains_ignoring_case(major, "(BS)")) return bs;
    if (contains_ignoring_case(major, "(BA)")) return ba;
    return neither;
}

// The nines of an answer typed in as not listed, else the code found by `lookup`.
template <typename Lookup>
Code unless_not_listed(bool not_listed, Lookup lookup) {
    // The lookup comes in as a callable so that it does not run for an answer that is not listed;
    // its table is then neither opened nor able to raise an error box.
    return not_listed ? as_code(not_listed_code) : lookup();
}

// The characters of one field, before they are cut to its width; the special fields
// are the named cases.
template <typename Owner>
std::string encode(const RecordField<Owner>& f, Owner& owner, const Context& c) {
    const std::string_view text = f.answer != nullptr ? f.answer(owner) : std::string_view();
    // Every code lookup cuts the answer's trailing blanks in place first.
    auto look_up = [&](const char* file) { return lookup_code(f.answer.buffer(owner), file); };
    const std::string table(f.table);
    const bool not_listed = f.not_listed != nullptr && owner.*f.not_listed != 0;
    switch (f.source) {
        case FieldSource::typed:
            return std::string(text);
        case FieldSource::version:
            return VANTOLY_VERSION_TEXT;
        case FieldSource::year:
            // Keeps the last two characters, "1998" becoming "98"; an answer of two or fewer stays
            // as it is.
            return std::string(text.size() > 2 ? text.substr(text.size() - 2) : text);
        case FieldSource::code:
            return look_up(table.c_str());
        case FieldSource::listed_code:
            return unless_not_listed(not_listed, [&] { return look_up(table.c_str()); });
        case FieldSource::term_code:
            return look_up(c.term_table.c_str());
        case FieldSource::major_code:
            return lookup_major_code(c.app, text, true);
        case FieldSource::alt_major_code:
            return lookup_major_code(c.app, text, false);
        case FieldSource::income_code:
            // Any answer other than 'Y', an empty one included, selects INCOMEI.TXT.
            return look_up(c.app.dependent_student[0] == 'Y' ? "INCOMED.TXT" : "INCOMEI.TXT");
        case FieldSource::school_code:
            // Only a school of the home state has a code.
            if (answer(c.app.hs_state) != "LORVANE") return {};
            return unless_not_listed(
                not_listed, [&] { return lookup_high_school_code(text, answer(c.app.hs_city)); });
        case FieldSource::institution:
            // Tested before the not-listed flag, so a row whose box is not checked leaves the
            // field blank even when it is flagged.
            if (!c.institution_checked) return {};
            return unless_not_listed(c.institution_not_listed,
                                     [&] { return look_up(table.c_str()); });
        case FieldSource::named_row_code:
            // Compiled only for the colleges rows, so other row types using this source need no
            // `name` member. A row without a name leaves the field blank and no table is opened.
            if constexpr (std::is_same_v<Owner, CollegeAttended>) {
                if (empty(answer(owner.name))) return {};
            }
            return look_up(table.c_str());
        case FieldSource::given_code:
            // Uses the same first-character test as term_given, so an answer starting with a blank
            // counts as not given here and in the checks.
            if (text.empty() || text[0] == ' ') return {};
            return look_up(table.c_str());
        case FieldSource::degree_mark:
            // The two marks use different scales: "0" stands for neither degree here, but for (BS)
            // in the alternate mark below, where neither leaves the field blank.
            return degree_mark(text, "3", "2", "0");
        case FieldSource::alt_degree_mark:
            return degree_mark(text, "0", "1", "");
    }
    return {};
}

// Writes every field of a layout at `base`: its characters cut to its width; a
// shorter text leaves the rest of the field zero, later blank.
template <typename Owner>
void put_fields(SubmissionRecord& record, std::size_t base,
                std::span<const RecordField<Owner>> fields, Owner& owner, const Context& c) {
    for (const RecordField<Owner>& f : fields) {
        std::string text = encode(f, owner, c);
        // Takes whichever comes first, a zero byte or the field's width; without a zero byte find
        // returns npos and the width decides. "ABCDE" in a field of width 3 is written as "ABC",
        // so the next field is not touched.
        text = text.substr(0, std::min(text.find('\0'), f.width));
        std::memcpy(record.data() + base + f.offset, text.data(), text.size());
    }
}

}  // namespace

// May trim answers in the record it is given, because its code lookups do. The steps depend on
// their order: zeros first, then the single fields and the rows, then blanks for what is still
// zero, and the checksum last.
Submission make_submission(ApplicationRecord& r) {
    Submission s{};
    s.record.fill(0);
    const Context top{r, table_file(campus_row_of(r).term_table)};
    put_fields<ApplicationRecord>(s.record, 0, submission_layout::record_fields, r, top);
    submission_layout::for_each_rows([&](const auto& rows) {
        for (std::size_t i = 0; i < rows.count; ++i) {
            auto& row = rows.rows(r)[i];
            // A fresh copy for each row keeps one row's box and flag from carrying over to the
            // next.
            Context c = top;
            // Rows without an institution box fail this compile-time test and keep the false set
            // in Context.
            if constexpr (requires { row.institution_checked; })
                c.institution_checked = checked(row.institution_checked);
            if (rows.first_grid_row != submission_layout::no_grid_row)
                c.institution_not_listed = r.institution_not_listed[rows.first_grid_row + i] != 0;
            // Row i starts i row sizes after the group's offset, so the third row lies two row
            // sizes in.
            put_fields(s.record, rows.offset + rows.row_size * i, rows.fields, row, c);
        }
    });

    // Has to come after the last field and before the checksum, which counts each of these blanks
    // as 32.
    for (char& c : s.record) {
        if (c == 0) c = ' ';
    }
    // Pads with zeros to five digits, so 65 becomes "00065".
    std::snprintf(s.checksum, sizeof s.checksum, "%05u", submission_checksum(s.record));
    return s;
}

// Works on a copy because the lookups trim answers in place; the caller's record stays as it was.
Submission make_submission(const ApplicationRecord& record) {
    ApplicationRecord copy = record;
    return make_submission(copy);
}

// Checks nothing and always returns true: an answer without a code only leaves its field blank.
// verify_codes is what reports such answers.
bool build_submission_record() {
    storage_show_status("Reading...");
    submission = make_submission(app);
    storage_close_status();
    return true;
}

// The checksum digits follow the record directly, without their zero byte. submission_file_size
// must leave room for those five characters.
std::array<char, submission_file_size> submission_file_bytes(const Submission& s) {
    std::array<char, submission_file_size> bytes{};
    std::memcpy(bytes.data(), s.record.data(), submission_record_size);
    std::memcpy(bytes.data() + submission_record_size, s.checksum, 5);
    return bytes;
}

bool write_submission_file(const std::string& path, const Submission& s) {
    return safe_write_file(path, submission_file_bytes(s));
}

// Writes the global submission as it stands and does not rebuild it, so changes to the application
// since the last build are not in the file.
bool write_submission_file(int drive) {
    storage_show_status("Writing..");
    if (!write_submission_file(path_on_drive(drive, submission_file_name), submission)) {
        // The status box is closed before the error box opens; the successful path closes it
        // further down.
        storage_close_status();
        storage_error("Cannot create save file");
        return false;
    }
    storage_close_status();
    return true;
}
