// SPDX-License-Identifier: MIT
// Reads the two files a save writes, the submission record ("ovkapp.dat") and the
// saved application ("saved"), from their record layouts alone, and prints every
// field that holds something, one per line, in a form a fixture can keep:
//
//   decode_files submission FILE    decode_files saved FILE
//
// Fields left out are blank (submission) or empty (saved). Anything the layout does
// not allow (a wrong length or checksum, a zero byte left in the submission record,
// bytes after a text's end, a marker other than "Y") is printed as a line starting
// with "fault", so that a comparison with the expected lines shows it. The exit status
// is 0 when the file could be read and had no fault, 1 otherwise.
//
// This reader knows nothing of the program's own writer: its tables are written
// from the record layouts, so a field the writer puts in the wrong place shows here.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks and prints fixed-layout files by walking tables of names, offsets and widths. main reads
// the whole file into one string and hands it to decode_submission or decode_saved, which stop at
// a wrong length before any field is cut out. Single fields have offsets from the start of the
// file, while repeated rows share one small table whose offsets are added to the row's base.
// Problems in the contents go through fault, which prints and counts them without ending the run,
// and main turns the count into the exit status.
struct Field {
    const char* name;
    int offset;
    int width;
};

// Raised by fault and read once at the end of main, so one run can report several problems and
// still exit with 1.
int faults = 0;

// A text as a fixture line shows it: bytes outside printable ASCII as \xHH.
std::string escaped(const std::string& text) {
    std::string out;
    // Taking each byte as unsigned keeps values from 128 up positive, so %02x gives two digits:
    // byte 233 becomes \xe9.
    for (unsigned char c : text) {
        // The backslash is escaped too, as \x5c, so a backslash in the output can only start an
        // escape.
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Goes to standard output among the field lines, so it takes part in the comparison with the
// expected lines.
void fault(const std::string& what) {
    std::printf("fault %s\n", what.c_str());
    ++faults;
}

// ---- The submission record: 3226 characters, then five checksum digits.

constexpr int record_size = 3226;

// Offsets count from the start of the record, and each field begins where the one before it ends.
// The last one ends at 667, the first byte of the prep rows, so a changed width shifts every later
// offset and the row bases in decode_submission.
const Field submission_fields[] = {
    {"version", 0, 4},
    {"payment_method", 4, 1},
    {"fw_born_before_1972", 5, 1},
    {"fw_veteran", 6, 1},
    {"fw_orphan_or_ward", 7, 1},
    {"fw_has_dependents", 8, 1},
    {"fw_graduate_student", 9, 1},
    {"fw_married", 10, 1},
    {"fw_household_size", 11, 2},
    {"fw_applicant_income", 13, 5},
    {"fw_family_household_size", 18, 2},
    {"fw_parents_agi", 20, 5},
    {"fw_parents_untaxed", 25, 5},
    {"fw_signature", 30, 25},
    {"campus_code", 55, 2},
    {"alt_campus_code", 57, 2},
    {"term_year", 59, 2},
    {"term_code", 61, 1},
    {"last_name", 62, 25},
    {"middle_name", 87, 15},
    {"first_name", 102, 15},
    {"ssn", 117, 9},
    {"sex", 126, 1},
    {"ethnicity_code", 127, 1},
    {"tribe", 128, 15},
    {"birth_date", 143, 6},
    {"other_names", 149, 32},
    {"street", 181, 25},
    {"city", 206, 25},
    {"state", 231, 2},
    {"zip", 233, 5},
    {"zip4", 238, 4},
    {"home_phone", 242, 10},
    {"message_phone", 252, 10},
    {"born_in_state", 262, 1},
    {"birth_place", 263, 25},
    {"state_resident", 288, 1},
    {"stay_began", 289, 6},
    {"county_code", 295, 2},
    {"us_resident", 297, 1},
    {"residence_state_code", 298, 4},
    {"residence_country_code", 302, 4},
    {"citizenship_code", 306, 1},
    {"citizenship_country_code", 307, 4},
    {"prior1_from", 311, 4},
    {"prior1_to", 315, 4},
    {"prior1_where", 319, 25},
    {"prior1_with", 344, 25},
    {"prior2_from", 369, 4},
    {"prior2_to", 373, 4},
    {"prior2_where", 377, 25},
    {"prior2_with", 402, 25},
    {"has_license", 427, 1},
    {"license_state", 428, 2},
    {"license_date", 430, 4},
    {"license_number", 434, 10},
    {"registered_to_vote", 444, 1},
    {"vote_state", 445, 2},
    {"vote_registered", 447, 4},
    {"vote_last_voted", 451, 4},
    {"military", 455, 1},
    {"military_joined", 456, 4},
    {"military_state", 460, 2},
    {"military_separated", 462, 4},
    {"vehicle1_state", 466, 2},
    {"vehicle1_date", 468, 4},
    {"vehicle2_state", 472, 2},
    {"vehicle2_date", 474, 4},
    {"tax1_state", 478, 2},
    {"tax1_year", 480, 2},
    {"tax2_state", 482, 2},
    {"tax2_year", 484, 2},
    {"tax3_state", 486, 2},
    {"tax3_year", 488, 2},
    {"student_level_code", 490, 1},
    {"major_code", 491, 6},
    {"major_degree", 497, 1},
    {"alt_major_code", 498, 6},
    {"alt_major_degree", 504, 1},
    {"credential_interest_code", 505, 1},
    {"credential_code", 506, 3},
    {"prev_app_year", 509, 2},
    {"prev_app_term_code", 511, 1},
    {"last_term_year", 512, 2},
    {"last_term_attended_code", 514, 1},
    {"ncaa_interest", 515, 1},
    {"armed_forces", 516, 1},
    {"special_services", 517, 1},
    {"eop_apply", 518, 1},
    {"eop_family_income", 519, 5},
    {"eop_family_size", 524, 2},
    {"single_parent", 526, 1},
    {"eop_prev_campus_code", 527, 6},
    {"eops_prev_college_code", 533, 6},
    {"dependent_student", 539, 1},
    {"income_code", 540, 2},
    {"family_size", 542, 2},
    {"mother_education_code", 544, 1},
    {"father_education_code", 545, 1},
    {"hs_state_code", 546, 4},
    {"hs_code", 550, 6},
    {"hs_name", 556, 32},
    {"hs_city", 588, 25},
    {"hs_grad_date", 613, 4},
    {"hs_gpa", 617, 3},
    {"act_date", 620, 4},
    {"act_english", 624, 2},
    {"act_math", 626, 2},
    {"act_reading", 628, 2},
    {"act_science", 630, 2},
    {"act_composite", 632, 2},
    {"sat_date", 634, 4},
    {"sat_verbal", 638, 3},
    {"sat_math", 641, 3},
    {"sat_tswe", 644, 2},
    {"toefl_date", 646, 4},
    {"toefl_score", 650, 3},
    {"toefl_essay_date", 653, 4},
    {"toefl_section1", 657, 2},
    {"toefl_section2", 659, 2},
    {"toefl_section3", 661, 2},
    {"toefl_total", 663, 3},
    {"toefl_twe", 666, 1},
};

// The single fields that lie between and after the row blocks. The first stands at 2463, where the
// colleges end (2145 + 6 * 53), and the third at 3199, where the planned courses end (2833 + 6 *
// 61). The signature closes the record at 3201 + 25 = 3226.
const Field submission_tail[] = {
    {"eligible_to_reenroll", 2463, 1}, {"college_gpa", 2464, 3}, {"housing_interest", 3199, 1},
    {"financial_aid", 3200, 1},        {"signature", 3201, 25},
};

// Offsets in the row tables count from the start of a row. The last field's offset plus its width
// is the row size that decode_submission passes or multiplies by: 30 here, then 32, 53 and 61 for
// the tables below.
const Field prep_row[] = {
    {"level", 0, 2},       {"title", 2, 25},  {"sem1_grade", 27, 1},
    {"sem2_grade", 28, 1}, {"honors", 29, 1},
};
const Field ge_row[] = {
    {"institution_code", 0, 6}, {"term_code", 6, 1}, {"year", 7, 2},
    {"course", 9, 20},          {"units", 29, 1},    {"grade", 30, 2},
};
const Field college_row[] = {
    {"institution_code", 0, 6}, {"name", 6, 30},        {"from_date", 36, 4},
    {"to_date", 40, 4},         {"units", 44, 3},       {"term_system", 47, 1},
    {"degree_code", 48, 1},     {"degree_date", 49, 4},
};
const Field course_row[] = {
    {"institution_code", 0, 6}, {"college", 6, 25}, {"term_code", 31, 1}, {"year", 32, 2},
    {"title", 34, 25},          {"units", 59, 2},
};

// Cuts each field out at base + offset and prints it under the prefix. The caller must have
// checked the length first, since substr throws when the start lies past the end of the data. N is
// deduced from the array, so a field added to a table needs no count changed.
template <std::size_t N>
void print_fields(const std::string& data, int base, const std::string& prefix,
                  const Field (&fields)[N]) {
    for (const Field& f : fields) {
        std::string value = data.substr(base + f.offset, f.width);
        // Fields are padded with blanks on the right, so a field of blanks alone is skipped and
        // trailing blanks are dropped. Leading blanks stay, which lets a value placed too far
        // right show up in the comparison.
        const auto last = value.find_last_not_of(' ');
        if (last == std::string::npos) continue;
        value.resize(last + 1);
        std::printf("%s%s \"%s\"\n", prefix.c_str(), f.name, escaped(value).c_str());
    }
}

// Rows are labelled from 1 though they are counted from 0: prep[1] is at 667 and prep[45] at 667 +
// 44 * 30 = 1987. A blank row prints nothing, but the rows after it keep their own numbers.
template <std::size_t N>
void print_rows(const std::string& data, const char* grid, int base, int count, int size,
                const Field (&fields)[N]) {
    for (int r = 0; r < count; ++r)
        print_fields(data, base + r * size, std::string(grid) + "[" + std::to_string(r + 1) + "].",
                     fields);
}

// Adds up the bytes, then folds the part above 16 bits back into the low 16, twice, because the
// first fold can carry again. For a record of 3226 blanks the sum is 103232, which is 1 * 65536 +
// 37696, so the result is 37697. The result stays below 65536 and so fits five digits.
unsigned checksum_of(const std::string& record) {
    unsigned long sum = 0;
    // A byte from 128 up counts as its sign-extended 16-bit value: 233 (0xE9) adds 65280 + 233 =
    // 65513 (0xFFE9). Reading it as unsigned first gives the same sum whether or not plain char is
    // signed.
    for (unsigned char c : record) sum += c < 128 ? c : 65280u + c;
    const unsigned long t = (sum >> 16) + (sum & 0xFFFFu);
    return static_cast<unsigned>(((t & 0xFFFFu) + (t >> 16)) % 65536u);
}

void decode_submission(const std::string& data) {
    std::printf("length %zu\n", data.size());
    // With another length the fixed offsets would point at the wrong bytes or past the end, so
    // nothing more is decoded.
    if (data.size() != record_size + 5) {
        fault("length is not 3231");
        return;
    }
    // The checksum covers the 3226 characters alone, without the five digits that follow them.
    const std::string record = data.substr(0, record_size);
    // Blank fields hold spaces, so a zero byte is a fault wherever it stands. Each one is reported
    // with its offset, which can be looked up in the field tables.
    for (int i = 0; i < record_size; ++i)
        if (record[i] == '\0') fault("zero byte at offset " + std::to_string(i));
    char digits[8];
    // Padded with zeros to the five stored digits: a sum of 812 is compared as "00812".
    std::snprintf(digits, sizeof digits, "%05u", checksum_of(record));
    // A mismatch does not end the decoding; the fields are still printed, which helps to find the
    // one that differs.
    if (data.compare(record_size, 5, digits) != 0)
        fault("checksum \"" + data.substr(record_size) + "\", the record sums to " + digits);
    else
        std::printf("checksum matches\n");
    print_fields(data, 0, "", submission_fields);
    // The row blocks fill the gaps between the single fields exactly: prep runs from 667 to 2017
    // (45 * 30), the four ge rows to 2145 (4 * 32) and the colleges to 2463 (6 * 53).
    print_rows(data, "prep", 667, 45, 30, prep_row);
    const char* ge_names[] = {"ge_oral", "ge_written", "ge_critical", "ge_quantitative"};
    for (int g = 0; g < 4; ++g)
        print_fields(data, 2017 + g * 32, std::string(ge_names[g]) + ".", ge_row);
    print_rows(data, "colleges", 2145, 6, 53, college_row);
    // Prints the whole tail here, so the housing, financial aid and signature lines come before
    // the course rows although their bytes come after them. Expected lines have to follow this
    // order.
    print_fields(data, 0, "", submission_tail);
    // The current courses start at 2467, after the three characters of college_gpa, and end at
    // 2467 + 6 * 61 = 2833, where the planned ones begin.
    print_rows(data, "current", 2467, 6, 61, course_row);
    print_rows(data, "planned", 2833, 6, 61, course_row);
}

// ---- The saved application: 4691 bytes of text slots, markers and zero bytes.

constexpr int saved_size = 4691;

// How decode_slot checks a slot: text up to a zero byte, a two-byte "Y" marker, bytes that must
// all be zero, a 16-bit 0 or 1, or six row characters with a zero byte after them.
enum class Slot { text, marker, zero, flag16, row_chars };

struct SavedField {
    const char* name;
    int offset;
    int size;
    // Text is the default, so the tables name a kind just for the slots that are something else.
    Slot kind = Slot::text;
};

// Offsets count from the start of the file. The slots leave gaps where the rows lie: 882 to 1138
// for ge, 1631 to 3206 for prep, 3276 to 3696 for the colleges, 3711 to 4179 for the current
// courses and 4186 to 4654 for the planned ones. Elsewhere each slot begins where the one before
// it ends, so together with the rows all 4691 bytes are checked, the reserved ones included.
const SavedField saved_fields[] = {
    {"campus", 0, 41},
    {"alt_campus", 41, 41},
    {"term_year", 82, 5},
    {"term", 87, 24},
    {"payment_method", 111, 2},
    {"fee_waiver_denied", 113, 2},
    {"fw_born_before_1972", 115, 2},
    {"fw_veteran", 117, 2},
    {"fw_orphan_or_ward", 119, 2},
    {"fw_has_dependents", 121, 2},
    {"fw_graduate_student", 123, 2},
    {"fw_married", 125, 2},
    {"fw_household_size", 127, 3},
    {"fw_applicant_income", 130, 6},
    {"fw_family_household_size", 136, 3},
    {"fw_parents_agi", 139, 6},
    {"fw_parents_untaxed", 145, 6},
    {"fw_signature", 151, 26},
    {"last_name", 177, 26},
    {"middle_name", 203, 18},
    {"first_name", 221, 16},
    {"ssn", 237, 12},
    {"sex", 249, 2},
    {"ethnicity", 251, 39},
    {"tribe", 290, 16},
    {"birth_date", 306, 9},
    {"other_names", 315, 33},
    {"street", 348, 33},
    {"city", 381, 26},
    {"state", 407, 3},
    {"zip", 410, 6},
    {"zip4", 416, 5},
    {"home_phone", 421, 15},
    {"message_phone", 436, 15},
    {"state_resident", 451, 2},
    {"stay_began", 453, 7},
    {"county", 460, 16},
    {"us_resident", 476, 2},
    {"residence_state", 478, 16},
    {"residence_state_not_listed", 494, 2, Slot::marker},
    {"residence_country", 496, 29},
    {"citizenship", 525, 20},
    {"citizenship_country", 545, 29},
    {"born_in_state", 574, 2},
    {"birth_place", 576, 26},
    {"reserved", 602, 2, Slot::zero},
    {"prior1_from", 604, 5},
    {"prior1_to", 609, 5},
    {"prior1_where", 614, 26},
    {"prior1_with", 640, 26},
    {"prior2_from", 666, 5},
    {"prior2_to", 671, 5},
    {"prior2_where", 676, 26},
    {"prior2_with", 702, 26},
    {"has_license", 728, 2},
    {"license_state", 730, 3},
    {"license_date", 733, 6},
    {"license_number", 739, 11},
    {"registered_to_vote", 750, 2},
    {"vote_state", 752, 3},
    {"vote_registered", 755, 6},
    {"vote_last_voted", 761, 6},
    {"military", 767, 2},
    {"military_joined", 769, 6},
    {"military_state", 775, 3},
    {"military_separated", 778, 6},
    {"vehicle1_state", 784, 3},
    {"vehicle1_date", 787, 6},
    {"vehicle2_state", 793, 3},
    {"vehicle2_date", 796, 6},
    {"tax1_state", 802, 3},
    {"tax1_year", 805, 3},
    {"tax2_state", 808, 3},
    {"tax2_year", 811, 3},
    {"tax3_state", 814, 3},
    {"tax3_year", 817, 3},
    {"dependent_student", 820, 2},
    {"income", 822, 21},
    {"family_size", 843, 3},
    {"mother_education", 846, 18},
    {"father_education", 864, 18},
    {"in_high_school", 1138, 2},
    {"student_level", 1140, 29},
    {"major", 1169, 46},
    {"alt_major", 1215, 46},
    {"credential_interest", 1261, 41},
    {"credential", 1302, 38},
    {"first_application", 1340, 2},
    {"prev_app_term", 1342, 24},
    {"last_term_attended", 1366, 24},
    {"prev_app_year", 1390, 3},
    {"last_term_year", 1393, 3},
    {"attended_other_college", 1396, 2},
    {"ncaa_interest", 1398, 2},
    {"armed_forces", 1400, 2},
    {"special_services", 1402, 2},
    {"eop_apply", 1404, 2},
    {"eop_family_income", 1406, 6},
    {"eop_family_size", 1412, 3},
    {"single_parent", 1415, 2},
    {"eop_prev_campus", 1417, 31},
    {"eops_prev_college", 1448, 31},
    {"eops_college_not_listed", 1479, 2, Slot::marker},
    {"hs_state", 1481, 18},
    {"hs_state_not_listed", 1499, 2, Slot::marker},
    {"hs_city", 1501, 21},
    {"hs_city_not_listed", 1522, 2, Slot::marker},
    {"hs_name", 1524, 31},
    {"hs_name_not_listed", 1555, 2, Slot::marker},
    {"hs_grad_date", 1557, 5},
    {"hs_gpa", 1562, 4},
    {"act_date", 1566, 5},
    {"act_english", 1571, 3},
    {"act_math", 1574, 3},
    {"act_reading", 1577, 3},
    {"act_science", 1580, 3},
    {"act_composite", 1583, 3},
    {"sat_date", 1586, 5},
    {"sat_verbal", 1591, 4},
    {"sat_math", 1595, 4},
    {"sat_tswe", 1599, 3},
    {"toefl_date", 1602, 5},
    {"toefl_score", 1607, 4},
    {"toefl_essay_date", 1611, 5},
    {"toefl_section1", 1616, 3},
    {"toefl_section2", 1619, 3},
    {"toefl_section3", 1622, 3},
    {"toefl_total", 1625, 4},
    {"toefl_twe", 1629, 2},
    {"reserved", 3206, 70, Slot::zero},
    {"colleges.not_listed", 3696, 7, Slot::row_chars},
    {"eligible_to_reenroll", 3703, 2},
    {"college_gpa", 3705, 6},
    {"current.not_listed", 4179, 7, Slot::row_chars},
    {"planned.not_listed", 4654, 7, Slot::row_chars},
    {"housing_interest", 4661, 2},
    {"financial_aid", 4663, 2},
    {"signature", 4665, 26},
};

// As in the submission tables, offsets count from the start of the row, and the last slot's end is
// the row size used in decode_saved: 64 here, then 35, 70 and 78 for the tables below.
const SavedField saved_ge_row[] = {
    {"institution", 0, 26}, {"term", 26, 8},  {"year", 34, 3},
    {"course", 37, 21},     {"units", 58, 3}, {"grade", 61, 3},
};
const SavedField saved_prep_row[] = {
    {"level", 0, 3},       {"title", 3, 26},  {"sem1_grade", 29, 2},
    {"sem2_grade", 31, 2}, {"honors", 33, 2},
};
const SavedField saved_college_row[] = {
    {"institution_checked", 0, 2},
    {"reserved", 2, 6, Slot::zero},
    {"name", 8, 31},
    {"from_date", 39, 6},
    {"to_date", 45, 6},
    {"units", 51, 4},
    {"term_system", 55, 2},
    {"degree", 57, 5},
    {"degree_date", 62, 6},
    {"institution_confirmed", 68, 2, Slot::flag16},
};
const SavedField saved_course_row[] = {
    {"institution_checked", 0, 2},
    {"reserved", 2, 7, Slot::zero},
    {"college", 9, 26},
    {"term", 35, 7},
    {"year", 42, 5},
    {"title", 47, 26},
    {"units", 73, 3},
    {"institution_confirmed", 76, 2, Slot::flag16},
};

// Cuts the slot out at base + offset and checks it by its kind. Empty slots of the text, marker
// and flag kinds print nothing, and a fault carries the full name with its row, such as
// "colleges[2].units".
void decode_slot(const std::string& data, int base, const std::string& name, const SavedField& f) {
    const std::string slot = data.substr(base + f.offset, f.size);
    switch (f.kind) {
        case Slot::text: {
            // The text ends at the first zero byte; where there is none, the whole slot is the
            // text.
            const auto end = slot.find('\0');
            const std::string text = slot.substr(0, end);
            // Whatever follows the text must be zero to the slot's end. In a slot of five bytes,
            // "95" and three zeros pass, while "95", a zero, "X" and a zero are a fault, as when a
            // longer old value was not cleared.
            if (end != std::string::npos && slot.find_first_not_of('\0', end) != std::string::npos)
                fault(name + ": bytes after its text are not zero");
            for (unsigned char c : text)
                if (c < 32 || c == 127) fault(name + ": a control byte in its text");
            // Unlike the submission fields, blanks are not trimmed here, so a text of blanks alone
            // is printed too.
            if (!text.empty()) std::printf("%s \"%s\"\n", name.c_str(), escaped(text).c_str());
            break;
        }
        case Slot::marker:
            // The length of 2 is needed: built from the literal alone, the string would end before
            // the zero byte and could not equal a two-byte slot.
            if (slot == std::string("Y\0", 2))
                std::printf("%s set\n", name.c_str());
            else if (slot != std::string(2, '\0'))
                fault(name + ": marker is neither \"Y\" nor empty");
            break;
        case Slot::zero:
            if (slot.find_first_not_of('\0') != std::string::npos)
                fault(name + ": reserved bytes are not zero");
            break;
        case Slot::flag16: {
            // The low byte comes first: bytes 1, 0 give 1, while 0, 1 give 256 and are a fault.
            // The casts keep a byte from 128 up from turning negative before the shift and the or.
            const int value =
                static_cast<unsigned char>(slot[0]) | static_cast<unsigned char>(slot[1]) << 8;
            if (value == 1)
                std::printf("%s 1\n", name.c_str());
            else if (value != 0)
                fault(name + ": neither 0 nor 1");
            break;
        }
        case Slot::row_chars: {
            // The first byte that is neither blank nor "Y" has to be the seventh, and it has to be
            // zero. Six blanks and a zero byte pass, but seven zero bytes do not, because the
            // search then stops at 0 instead of 6.
            if (slot.find_first_not_of(" Y", 0) != 6 || slot[6] != '\0')
                fault(name + ": not six of \"Y\" or blank and a zero byte");
            // Six blanks mean that no row is marked, so nothing is printed. Otherwise all six
            // characters are shown, and the position of a "Y" tells the row.
            if (slot.find('Y') != std::string::npos)
                std::printf("%s \"%s\"\n", name.c_str(), slot.substr(0, 6).c_str());
            break;
        }
    }
}

// The prefix carries the grid name and row number, and base is that row's first byte; the single
// fields are passed with an empty prefix and base 0.
template <std::size_t N>
void decode_slots(const std::string& data, int base, const std::string& prefix,
                  const SavedField (&fields)[N]) {
    for (const SavedField& f : fields) decode_slot(data, base, prefix + f.name, f);
}

void decode_saved(const std::string& data) {
    std::printf("length %zu\n", data.size());
    // Has to come before any slot is read: the offsets hold for this length alone, and decode_slot
    // indexes into its slice without checking its size.
    if (data.size() != saved_size) {
        fault("length is not 4691");
        return;
    }
    // Covers the single slots after the rows as well, so these lines, up to the signature, are
    // printed before those of any row.
    decode_slots(data, 0, "", saved_fields);
    const char* ge_names[] = {"ge_oral", "ge_written", "ge_critical", "ge_quantitative"};
    // Four rows of 64 bytes from 882, where father_education ends, to 1138, where in_high_school
    // begins.
    for (int g = 0; g < 4; ++g)
        decode_slots(data, 882 + g * 64, std::string(ge_names[g]) + ".", saved_ge_row);
    // 45 rows of 35 bytes end at 1631 + 1575 = 3206, the start of the 70 reserved bytes in
    // saved_fields.
    for (int r = 0; r < 45; ++r)
        decode_slots(data, 1631 + r * 35, "prep[" + std::to_string(r + 1) + "].", saved_prep_row);
    // Six rows of 70 bytes end at 3276 + 420 = 3696, where the colleges' own not_listed characters
    // stand, one for each row.
    for (int r = 0; r < 6; ++r)
        decode_slots(data, 3276 + r * 70, "colleges[" + std::to_string(r + 1) + "].",
                     saved_college_row);
    // Six rows of 78 bytes end at 3711 + 468 = 4179. The seven bytes of current.not_listed follow,
    // which is why the planned rows start at 4186 and not directly behind these.
    for (int r = 0; r < 6; ++r)
        decode_slots(data, 3711 + r * 78, "current[" + std::to_string(r + 1) + "].",
                     saved_course_row);
    for (int r = 0; r < 6; ++r)
        decode_slots(data, 4186 + r * 78, "planned[" + std::to_string(r + 1) + "].",
                     saved_course_row);
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong arguments give status 2 and a message on standard error, which sets a bad call apart
    // from a file with faults.
    if (argc != 3 || (std::string(argv[1]) != "submission" && std::string(argv[1]) != "saved")) {
        std::fprintf(stderr, "usage: decode_files submission|saved FILE\n");
        return 2;
    }
    // Binary mode keeps the bytes as they are; a translation of line ends would change the length
    // and the checksum.
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        // Printed in the form of a fault line, on standard output, so that a missing file also
        // shows in the comparison. It returns 1 directly, without going through the counter.
        std::printf("fault cannot read %s\n", argv[2]);
        return 1;
    }
    // istreambuf_iterator takes every byte, blanks and line ends included, where istream_iterator
    // would skip them. The extra parentheses around the first argument keep the line from being
    // read as a function declaration.
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string(argv[1]) == "submission")
        decode_submission(data);
    else
        decode_saved(data);
    return faults == 0 ? 0 : 1;
}
