// The submission record, its code lookups and checksum, the verification of the
// codes, and the writing of "ovkapp.dat".
#include "storage/submission_file.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/text.h"
#include "platform/dos.h"
#include "shell/campus.h"
#include "storage/safe_write.h"
#include "storage/storage_services.h"

#ifndef VANTOLY_VERSION_TEXT
#define VANTOLY_VERSION_TEXT "2.00"
#endif

int invalid_screen = 0;
std::span<char> invalid_field;
char invalid_value[64] = "";
Submission submission{};

namespace {

constexpr std::size_t line_size = 512;  // a table line is at most 510 characters and its end

// The text up to a terminator, without trailing blanks.
std::string_view trimmed(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

template <std::size_t N>
std::string_view answer(const char (&buf)[N]) {
    return trimmed(std::string_view(buf, strnlen(buf, N)));
}

bool empty(std::string_view text) {
    return trimmed(text).empty();
}

Code blank_code() {
    return Code(code_width, ' ');
}

Code as_code(std::string_view code) {
    Code result(code.substr(0, code_width));
    result.resize(code_width, ' ');
    return result;
}

// One line of a table file as the tables are read everywhere: at most 510
// characters and the line end per read, and the line end dropped (a last line
// without one keeps all its characters, as the pick lists show it).
bool next_line(TextFile& file, char (&buf)[line_size], std::string_view& line) {
    if (!file.read_line(buf, sizeof buf)) return false;
    line = std::string_view(buf);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return true;
}

bool open_table(TextFile& file, const char* file_name) {
    if (file.open(file_name)) return true;
    storage_table_error(file_name);
    return false;
}

// The campus row of an application: the row named by the campus, else the last one.
const CampusRow& campus_row_of(const ApplicationRecord& record) {
    std::string_view name = answer(record.campus);
    for (std::size_t i = 0; i + 1 < campus_row_count; ++i) {
        if (name == campus_rows[i].name) return campus_rows[i];
    }
    return campus_rows[campus_row_count - 1];
}

std::string table_file(const char* base) {
    char name[32];
    std::snprintf(name, sizeof name, "%s.TXT", base);
    return name;
}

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

constexpr std::string_view not_listed_code = "999999";

}  // namespace

Code lookup_code(std::string_view answer_text, const char* file_name) {
    std::string_view wanted = trimmed(answer_text);
    if (wanted.empty() || wanted == "N/A") return blank_code();
    TextFile file;
    if (!open_table(file, file_name)) return blank_code();
    char buf[line_size];
    std::string_view line;
    while (next_line(file, buf, line)) {
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // The first description that begins with the answer is the one.
        if (line.substr(colon + 1).starts_with(wanted)) return as_code(line.substr(0, colon));
    }
    return blank_code();
}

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
        if (first == std::string_view::npos || first == last) continue;
        std::string_view school = line.substr(first + 1, last - first - 1);
        std::string_view school_city = line.substr(last + 1);
        if (trimmed(school) == wanted_name && school_city.starts_with(wanted_city)) {
            return as_code(line.substr(0, first));
        }
    }
    return blank_code();
}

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

bool run_checks(ApplicationRecord& r) {
    const std::string term_table = table_file(campus_row_of(r).term_table);
    auto blank = [](const Code& c) { return code_is_blank(c); };

    if (blank(lookup_code(answer(r.campus), "CAMPUS.TXT")))
        return fail(1, r.campus, "Campus of Application");
    if (!empty(answer(r.alt_campus)) && blank(lookup_code(answer(r.alt_campus), "CAMPUS.TXT")))
        return fail(1, r.alt_campus, "Alternate Campus of Application");
    if (blank(lookup_code(answer(r.term), term_table.c_str())))
        return fail(1, r.term, "Term of Application");
    if (blank(lookup_code(answer(r.ethnicity), "ETHNIC.TXT")))
        return fail(2, r.ethnicity, "Ethnicity");
    if (answer(r.county) != "N/A" && blank(lookup_code(answer(r.county), "COUNTY.TXT")))
        return fail(3, r.county, "Lorvane County of Residence");
    if (r.residence_state_not_listed == 0 && answer(r.residence_state) != "N/A" &&
        blank(lookup_code(answer(r.residence_state), "STATE.TXT")))
        return fail(3, r.residence_state, "U.S. State of Residence");
    if (answer(r.residence_country) != "N/A" &&
        blank(lookup_code(answer(r.residence_country), "COUNTRY.TXT")))
        return fail(3, r.residence_country, "Country of Residence");
    if (blank(lookup_code(answer(r.citizenship), "CITIZEN.TXT")))
        return fail(3, r.citizenship, "Citizenship Status");
    if (answer(r.citizenship_country) != "N/A" &&
        blank(lookup_code(answer(r.citizenship_country), "COUNTRY.TXT")))
        return fail(3, r.citizenship_country, "Country of Citizenship");
    if (blank(lookup_code(answer(r.student_level), "STULEVEL.TXT")))
        return fail(1, r.student_level, "Student Level");
    if (blank(lookup_major_code(r, answer(r.major), true))) return fail(1, r.major, "Major");
    if (!empty(answer(r.alt_major)) && blank(lookup_major_code(r, answer(r.alt_major), false)))
        return fail(1, r.alt_major, "Alternate Major");
    if (blank(lookup_code(answer(r.credential_interest), "CRED.TXT")))
        return fail(1, r.credential_interest, "Teaching Credential Interest");
    if (blank(lookup_code(answer(r.credential), "CRED_CD.TXT")))
        return fail(1, r.credential, "Teaching Credential Selected");
    if (!empty(answer(r.prev_app_term)) &&
        blank(lookup_code(answer(r.prev_app_term), "TRM_QUA.TXT")))
        return fail(5, r.prev_app_term, "Term of Previous Application");
    if (!empty(answer(r.last_term_attended)) &&
        blank(lookup_code(answer(r.last_term_attended), "TRM_QUA.TXT")))
        return fail(5, r.last_term_attended, "Last Term Attended");
    if (!empty(answer(r.eop_prev_campus)) &&
        blank(lookup_code(answer(r.eop_prev_campus), "EOP_OVK.TXT")))
        return fail(5, r.eop_prev_campus, "OVK of Previous EOP Enrollment");
    if (r.eops_college_not_listed == 0 && !empty(answer(r.eops_prev_college)) &&
        blank(lookup_code(answer(r.eops_prev_college), "EOP_CC.TXT")))
        return fail(5, r.eops_prev_college, "OVK of Previous EOPS Enrollment");
    if (r.hs_state_not_listed == 0 && blank(lookup_code(answer(r.hs_state), "STATE.TXT")))
        return fail(7, r.hs_state, "High School State");
    if (answer(r.hs_state) == "LORVANE" && r.hs_name_not_listed == 0 &&
        blank(lookup_high_school_code(answer(r.hs_name), answer(r.hs_city))))
        return fail(7, r.hs_city, "High School City");

    for (std::size_t i = 0; i < prep_course_rows; ++i) {
        const PrepCourse& row = r.prep_courses[i];
        if (empty(answer(row.level))) continue;
        if (empty(answer(row.title)) ||
            (empty(answer(row.sem1_grade)) && empty(answer(row.sem2_grade)))) {
            return fail(prep_row_screen(i + 1), {}, "College Prep Course Taken");
        }
    }

    for (std::size_t i = 0; i < college_rows; ++i) {
        CollegeAttended& row = r.colleges[i];
        const int n = static_cast<int>(i + 1);
        if (checked(row.institution_checked) &&
            r.institution_not_listed[first_college_grid_row + i] == 0 &&
            blank(lookup_code(answer(row.name), "CC.TXT")))
            return fail(12, row.name, "College Attended", n);
        if (!empty(answer(row.name)) && blank(lookup_code(answer(row.degree), "SDEGREE.TXT")))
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
            if (checked(row.institution_checked) && !code_is_blank(text_of(row.college)) &&
                r.institution_not_listed[grid.first_grid_row + i] == 0 &&
                blank(lookup_code(answer(row.college), "CC.TXT")))
                return fail(13, row.college, grid.college_label, n);
            if (term_given(row.term) && blank(lookup_code(answer(row.term), "TRM_QUA.TXT")))
                return fail(13, row.term, grid.term_label, n);
        }
    }
    return true;
}

}  // namespace

bool verify_codes(ApplicationRecord& record) {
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

unsigned submission_checksum(std::span<const char> record) {
    std::uint32_t sum = 0;
    for (char c : record) {
        // Each byte counts as a signed 8-bit value widened to 16 bits.
        sum += static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(c)));
    }
    std::uint32_t t = (sum >> 16) + (sum & 0xFFFF);
    return ((t & 0xFFFF) + (t >> 16)) & 0xFFFF;
}

namespace {

// Fills the fields of one record; every field not filled stays zero until the end.
class RecordWriter {
  public:
    explicit RecordWriter(SubmissionRecord& record) : record_(record) {}

    // Copies a text into a field of `width` characters at `offset`, cut to the field;
    // a shorter text leaves the rest of the field as it is (zero, later blank).
    void put(std::size_t offset, std::size_t width, std::string_view text) {
        text = text.substr(0, text.find('\0'));
        if (text.size() > width) text = text.substr(0, width);
        std::memcpy(record_.data() + offset, text.data(), text.size());
    }
    template <std::size_t N>
    void put(std::size_t offset, std::size_t width, const char (&buf)[N]) {
        put(offset, width, text_of(buf));
    }

  private:
    SubmissionRecord& record_;
};

// The code of a college or course row's institution.
Code institution_code(const char (&institution_checked)[2], std::uint16_t not_listed,
                      std::string_view name) {
    if (!checked(institution_checked)) return blank_code();
    if (not_listed != 0) return as_code(not_listed_code);
    return lookup_code(name, "CC.TXT");
}

void put_prep(RecordWriter& w, std::size_t at, const PrepCourse& row) {
    w.put(at + 0, 2, row.level);
    w.put(at + 2, 25, row.title);
    w.put(at + 27, 1, row.sem1_grade);
    w.put(at + 28, 1, row.sem2_grade);
    w.put(at + 29, 1, row.honors);
}

void put_ge(RecordWriter& w, std::size_t at, const GeCourse& row) {
    w.put(at + 0, 6, lookup_code(text_of(row.institution), "CC.TXT"));
    w.put(at + 6, 1, lookup_code(text_of(row.term), "TRM_QUA.TXT"));
    w.put(at + 7, 2, row.year);
    w.put(at + 9, 20, row.course);
    w.put(at + 29, 1, row.units);
    w.put(at + 30, 2, row.grade);
}

void put_college(RecordWriter& w, std::size_t at, const CollegeAttended& row,
                 std::uint16_t not_listed) {
    w.put(at + 0, 6, institution_code(row.institution_checked, not_listed, answer(row.name)));
    w.put(at + 6, 30, row.name);
    w.put(at + 36, 4, row.from_date);
    w.put(at + 40, 4, row.to_date);
    w.put(at + 44, 3, row.units);
    w.put(at + 47, 1, row.term_system);
    if (!empty(answer(row.name))) w.put(at + 48, 1, lookup_code(answer(row.degree), "SDEGREE.TXT"));
    w.put(at + 49, 4, row.degree_date);
}

void put_course(RecordWriter& w, std::size_t at, const CollegeCourse& row,
                std::uint16_t not_listed) {
    w.put(at + 0, 6, institution_code(row.institution_checked, not_listed, answer(row.college)));
    w.put(at + 6, 25, row.college);
    if (term_given(row.term)) w.put(at + 31, 1, lookup_code(answer(row.term), "TRM_QUA.TXT"));
    w.put(at + 32, 2, row.year);
    w.put(at + 34, 25, row.title);
    w.put(at + 59, 2, row.units);
}

}  // namespace

Submission make_submission(const ApplicationRecord& r) {
    Submission s{};
    s.record.fill(0);
    RecordWriter w(s.record);
    const CampusRow& campus = campus_row_of(r);
    const std::string term_table = table_file(campus.term_table);

    w.put(0, 4, std::string_view(VANTOLY_VERSION_TEXT));
    w.put(4, 1, r.payment_method);
    w.put(5, 1, r.fw_born_before_1972);
    w.put(6, 1, r.fw_veteran);
    w.put(7, 1, r.fw_orphan_or_ward);
    w.put(8, 1, r.fw_has_dependents);
    w.put(9, 1, r.fw_graduate_student);
    w.put(10, 1, r.fw_married);
    w.put(11, 2, r.fw_household_size);
    w.put(13, 5, r.fw_applicant_income);
    w.put(18, 2, r.fw_family_household_size);
    w.put(20, 5, r.fw_parents_agi);
    w.put(25, 5, r.fw_parents_untaxed);
    w.put(30, 25, r.fw_signature);
    w.put(55, 2, lookup_code(answer(r.campus), "CAMPUS.TXT"));
    w.put(57, 2, lookup_code(answer(r.alt_campus), "CAMPUS.TXT"));
    std::string_view year = text_of(r.term_year);
    w.put(59, 2, year.size() > 2 ? year.substr(year.size() - 2) : year);
    w.put(61, 1, lookup_code(answer(r.term), term_table.c_str()));
    w.put(62, 25, r.last_name);
    w.put(87, 15, r.middle_name);
    w.put(102, 15, r.first_name);
    w.put(117, 9, r.ssn);
    w.put(126, 1, r.sex);
    w.put(127, 1, lookup_code(answer(r.ethnicity), "ETHNIC.TXT"));
    w.put(128, 15, r.tribe);
    w.put(143, 6, r.birth_date);
    w.put(149, 32, r.other_names);
    w.put(181, 25, r.street);
    w.put(206, 25, r.city);
    w.put(231, 2, r.state);
    w.put(233, 5, r.zip);
    w.put(238, 4, r.zip4);
    w.put(242, 10, r.home_phone);
    w.put(252, 10, r.message_phone);
    w.put(262, 1, r.born_in_state);
    w.put(263, 25, r.birth_place);
    w.put(288, 1, r.state_resident);
    w.put(289, 6, r.stay_began);
    w.put(295, 2, lookup_code(answer(r.county), "COUNTY.TXT"));
    w.put(297, 1, r.us_resident);
    w.put(298, 4, lookup_code(answer(r.residence_state), "STATE.TXT"));
    w.put(302, 4, lookup_code(answer(r.residence_country), "COUNTRY.TXT"));
    w.put(306, 1, lookup_code(answer(r.citizenship), "CITIZEN.TXT"));
    w.put(307, 4, lookup_code(answer(r.citizenship_country), "COUNTRY.TXT"));
    w.put(311, 4, r.prior1_from);
    w.put(315, 4, r.prior1_to);
    w.put(319, 25, r.prior1_where);
    w.put(344, 25, r.prior1_with);
    w.put(369, 4, r.prior2_from);
    w.put(373, 4, r.prior2_to);
    w.put(377, 25, r.prior2_where);
    w.put(402, 25, r.prior2_with);
    w.put(427, 1, r.has_license);
    w.put(428, 2, r.license_state);
    w.put(430, 4, r.license_date);
    w.put(434, 10, r.license_number);
    w.put(444, 1, r.registered_to_vote);
    w.put(445, 2, r.vote_state);
    w.put(447, 4, r.vote_registered);
    w.put(451, 4, r.vote_last_voted);
    w.put(455, 1, r.military);
    w.put(456, 4, r.military_joined);
    w.put(460, 2, r.military_state);
    w.put(462, 4, r.military_separated);
    w.put(466, 2, r.vehicle1_state);
    w.put(468, 4, r.vehicle1_date);
    w.put(472, 2, r.vehicle2_state);
    w.put(474, 4, r.vehicle2_date);
    w.put(478, 2, r.tax1_state);
    w.put(480, 2, r.tax1_year);
    w.put(482, 2, r.tax2_state);
    w.put(484, 2, r.tax2_year);
    w.put(486, 2, r.tax3_state);
    w.put(488, 2, r.tax3_year);
    w.put(490, 1, lookup_code(answer(r.student_level), "STULEVEL.TXT"));
    w.put(491, 6, lookup_major_code(r, answer(r.major), true));
    std::string_view major = text_of(r.major);
    w.put(497, 1,
          contains_ignoring_case(major, "(BS)")   ? "3"
          : contains_ignoring_case(major, "(BA)") ? "2"
                                                  : "0");
    w.put(498, 6, lookup_major_code(r, answer(r.alt_major), false));
    std::string_view alt_major = text_of(r.alt_major);
    if (contains_ignoring_case(alt_major, "(BS)")) {
        w.put(504, 1, "0");
    } else if (contains_ignoring_case(alt_major, "(BA)")) {
        w.put(504, 1, "1");
    }
    w.put(505, 1, lookup_code(answer(r.credential_interest), "CRED.TXT"));
    w.put(506, 3, lookup_code(answer(r.credential), "CRED_CD.TXT"));
    w.put(509, 2, r.prev_app_year);
    w.put(511, 1, lookup_code(answer(r.prev_app_term), "TRM_QUA.TXT"));
    w.put(512, 2, r.last_term_year);
    w.put(514, 1, lookup_code(answer(r.last_term_attended), "TRM_QUA.TXT"));
    w.put(515, 1, r.ncaa_interest);
    w.put(516, 1, r.armed_forces);
    w.put(517, 1, r.special_services);
    w.put(518, 1, r.eop_apply);
    w.put(519, 5, r.eop_family_income);
    w.put(524, 2, r.eop_family_size);
    w.put(526, 1, r.single_parent);
    w.put(527, 6, lookup_code(answer(r.eop_prev_campus), "EOP_OVK.TXT"));
    w.put(533, 6,
          r.eops_college_not_listed != 0 ? as_code(not_listed_code)
                                         : lookup_code(answer(r.eops_prev_college), "EOP_CC.TXT"));
    w.put(539, 1, r.dependent_student);
    w.put(540, 2,
          lookup_code(answer(r.income),
                      r.dependent_student[0] == 'Y' ? "INCOMED.TXT" : "INCOMEI.TXT"));
    w.put(542, 2, r.family_size);
    w.put(544, 1, lookup_code(answer(r.mother_education), "PARENTS.TXT"));
    w.put(545, 1, lookup_code(answer(r.father_education), "PARENTS.TXT"));
    w.put(546, 4, lookup_code(answer(r.hs_state), "STATE.TXT"));
    if (answer(r.hs_state) == "LORVANE") {
        w.put(550, 6,
              r.hs_name_not_listed != 0
                  ? as_code(not_listed_code)
                  : lookup_high_school_code(answer(r.hs_name), answer(r.hs_city)));
    }
    w.put(556, 32, r.hs_name);
    w.put(588, 25, r.hs_city);
    w.put(613, 4, r.hs_grad_date);
    w.put(617, 3, r.hs_gpa);
    w.put(620, 4, r.act_date);
    w.put(624, 2, r.act_english);
    w.put(626, 2, r.act_math);
    w.put(628, 2, r.act_reading);
    w.put(630, 2, r.act_science);
    w.put(632, 2, r.act_composite);
    w.put(634, 4, r.sat_date);
    w.put(638, 3, r.sat_verbal);
    w.put(641, 3, r.sat_math);
    w.put(644, 2, r.sat_tswe);
    w.put(646, 4, r.toefl_date);
    w.put(650, 3, r.toefl_score);
    w.put(653, 4, r.toefl_essay_date);
    w.put(657, 2, r.toefl_section1);
    w.put(659, 2, r.toefl_section2);
    w.put(661, 2, r.toefl_section3);
    w.put(663, 3, r.toefl_total);
    w.put(666, 1, r.toefl_twe);
    for (std::size_t i = 0; i < prep_course_rows; ++i) put_prep(w, 667 + 30 * i, r.prep_courses[i]);
    const GeCourse* ge[] = {&r.ge_oral, &r.ge_written, &r.ge_critical, &r.ge_quantitative};
    for (std::size_t i = 0; i < 4; ++i) put_ge(w, 2017 + 32 * i, *ge[i]);
    for (std::size_t i = 0; i < college_rows; ++i) {
        put_college(w, 2145 + 53 * i, r.colleges[i],
                    r.institution_not_listed[first_college_grid_row + i]);
    }
    w.put(2463, 1, r.eligible_to_reenroll);
    w.put(2464, 3, r.college_gpa);
    for (std::size_t i = 0; i < course_rows; ++i) {
        put_course(w, 2467 + 61 * i, r.current_courses[i],
                   r.institution_not_listed[first_current_grid_row + i]);
        put_course(w, 2833 + 61 * i, r.planned_courses[i],
                   r.institution_not_listed[first_planned_grid_row + i]);
    }
    w.put(3199, 1, r.housing_interest);
    w.put(3200, 1, r.financial_aid);
    w.put(3201, 25, r.signature);

    for (char& c : s.record) {
        if (c == 0) c = ' ';
    }
    std::snprintf(s.checksum, sizeof s.checksum, "%05u", submission_checksum(s.record));
    return s;
}

bool build_submission_record() {
    storage_show_status("Reading...");
    submission = make_submission(app);
    storage_close_status();
    return true;
}

bool write_submission_file(const std::string& path, const Submission& s) {
    std::array<char, submission_file_size> bytes{};
    std::memcpy(bytes.data(), s.record.data(), submission_record_size);
    std::memcpy(bytes.data() + submission_record_size, s.checksum, 5);
    return safe_write_file(path, bytes);
}

bool write_submission_file(int drive) {
    storage_show_status("Writing..");
    if (!write_submission_file(path_on_drive(drive, submission_file_name), submission)) {
        storage_close_status();
        storage_error("Cannot create save file");
        return false;
    }
    storage_close_status();
    return true;
}
