// The saved application: the slot tables, the image builder and reader, and the
// save and load of the run's application.
#include "storage/saved_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dos.h"
#include "storage/safe_write.h"
#include "storage/storage_services.h"

namespace {

using Buffer = std::span<char>;

template <typename T>
struct MemberOf;
template <typename C, typename F>
struct MemberOf<F C::*> {
    using type = C;
};

// The buffer a slot belongs to, named by its member pointer.
template <auto M>
Buffer buffer(typename MemberOf<decltype(M)>::type& owner) {
    return owner.*M;
}

// A text slot: the buffer's text, a zero byte, zero bytes to the end of the slot.
template <typename Owner>
struct TextSlot {
    std::size_t offset;
    std::size_t size;
    Buffer (*buffer)(Owner&);
};

using A = ApplicationRecord;
constexpr TextSlot<A> scalar_slots[] = {
    {0, 41, buffer<&A::campus>},
    {41, 41, buffer<&A::alt_campus>},
    {82, 5, buffer<&A::term_year>},
    {87, 24, buffer<&A::term>},
    {111, 2, buffer<&A::payment_method>},
    {113, 2, buffer<&A::fee_waiver_denied>},
    {115, 2, buffer<&A::fw_born_before_1972>},
    {117, 2, buffer<&A::fw_veteran>},
    {119, 2, buffer<&A::fw_orphan_or_ward>},
    {121, 2, buffer<&A::fw_has_dependents>},
    {123, 2, buffer<&A::fw_graduate_student>},
    {125, 2, buffer<&A::fw_married>},
    {127, 3, buffer<&A::fw_household_size>},
    {130, 6, buffer<&A::fw_applicant_income>},
    {136, 3, buffer<&A::fw_family_household_size>},
    {139, 6, buffer<&A::fw_parents_agi>},
    {145, 6, buffer<&A::fw_parents_untaxed>},
    {151, 26, buffer<&A::fw_signature>},
    {177, 26, buffer<&A::last_name>},
    {203, 18, buffer<&A::middle_name>},
    {221, 16, buffer<&A::first_name>},
    {237, 12, buffer<&A::ssn>},
    {249, 2, buffer<&A::sex>},
    {251, 39, buffer<&A::ethnicity>},
    {290, 16, buffer<&A::tribe>},
    {306, 9, buffer<&A::birth_date>},
    {315, 33, buffer<&A::other_names>},
    {348, 33, buffer<&A::street>},
    {381, 26, buffer<&A::city>},
    {407, 3, buffer<&A::state>},
    {410, 6, buffer<&A::zip>},
    {416, 5, buffer<&A::zip4>},
    {421, 15, buffer<&A::home_phone>},
    {436, 15, buffer<&A::message_phone>},
    {451, 2, buffer<&A::state_resident>},
    {453, 7, buffer<&A::stay_began>},
    {460, 16, buffer<&A::county>},
    {476, 2, buffer<&A::us_resident>},
    {478, 16, buffer<&A::residence_state>},
    // 494: marker of residence_state_not_listed
    {496, 29, buffer<&A::residence_country>},
    {525, 20, buffer<&A::citizenship>},
    {545, 29, buffer<&A::citizenship_country>},
    {574, 2, buffer<&A::born_in_state>},
    {576, 26, buffer<&A::birth_place>},
    // 602: two reserved zero bytes
    {604, 5, buffer<&A::prior1_from>},
    {609, 5, buffer<&A::prior1_to>},
    {614, 26, buffer<&A::prior1_where>},
    {640, 26, buffer<&A::prior1_with>},
    {666, 5, buffer<&A::prior2_from>},
    {671, 5, buffer<&A::prior2_to>},
    {676, 26, buffer<&A::prior2_where>},
    {702, 26, buffer<&A::prior2_with>},
    {728, 2, buffer<&A::has_license>},
    {730, 3, buffer<&A::license_state>},
    {733, 6, buffer<&A::license_date>},
    {739, 11, buffer<&A::license_number>},
    {750, 2, buffer<&A::registered_to_vote>},
    {752, 3, buffer<&A::vote_state>},
    {755, 6, buffer<&A::vote_registered>},
    {761, 6, buffer<&A::vote_last_voted>},
    {767, 2, buffer<&A::military>},
    {769, 6, buffer<&A::military_joined>},
    {775, 3, buffer<&A::military_state>},
    {778, 6, buffer<&A::military_separated>},
    {784, 3, buffer<&A::vehicle1_state>},
    {787, 6, buffer<&A::vehicle1_date>},
    {793, 3, buffer<&A::vehicle2_state>},
    {796, 6, buffer<&A::vehicle2_date>},
    {802, 3, buffer<&A::tax1_state>},
    {805, 3, buffer<&A::tax1_year>},
    {808, 3, buffer<&A::tax2_state>},
    {811, 3, buffer<&A::tax2_year>},
    {814, 3, buffer<&A::tax3_state>},
    {817, 3, buffer<&A::tax3_year>},
    {820, 2, buffer<&A::dependent_student>},
    {822, 21, buffer<&A::income>},
    {843, 3, buffer<&A::family_size>},
    {846, 18, buffer<&A::mother_education>},
    {864, 18, buffer<&A::father_education>},
    // 882: the four general education rows
    {1138, 2, buffer<&A::in_high_school>},
    {1140, 29, buffer<&A::student_level>},
    {1169, 46, buffer<&A::major>},
    {1215, 46, buffer<&A::alt_major>},
    {1261, 41, buffer<&A::credential_interest>},
    {1302, 38, buffer<&A::credential>},
    {1340, 2, buffer<&A::first_application>},
    {1342, 24, buffer<&A::prev_app_term>},
    {1366, 24, buffer<&A::last_term_attended>},
    {1390, 3, buffer<&A::prev_app_year>},
    {1393, 3, buffer<&A::last_term_year>},
    {1396, 2, buffer<&A::attended_other_college>},
    {1398, 2, buffer<&A::ncaa_interest>},
    {1400, 2, buffer<&A::armed_forces>},
    {1402, 2, buffer<&A::special_services>},
    {1404, 2, buffer<&A::eop_apply>},
    {1406, 6, buffer<&A::eop_family_income>},
    {1412, 3, buffer<&A::eop_family_size>},
    {1415, 2, buffer<&A::single_parent>},
    {1417, 31, buffer<&A::eop_prev_campus>},
    {1448, 31, buffer<&A::eops_prev_college>},
    // 1479: marker of eops_college_not_listed
    {1481, 18, buffer<&A::hs_state>},
    // 1499: marker of hs_state_not_listed
    {1501, 21, buffer<&A::hs_city>},
    // 1522: marker of hs_city_not_listed
    {1524, 31, buffer<&A::hs_name>},
    // 1555: marker of hs_name_not_listed
    {1557, 5, buffer<&A::hs_grad_date>},
    {1562, 4, buffer<&A::hs_gpa>},
    {1566, 5, buffer<&A::act_date>},
    {1571, 3, buffer<&A::act_english>},
    {1574, 3, buffer<&A::act_math>},
    {1577, 3, buffer<&A::act_reading>},
    {1580, 3, buffer<&A::act_science>},
    {1583, 3, buffer<&A::act_composite>},
    {1586, 5, buffer<&A::sat_date>},
    {1591, 4, buffer<&A::sat_verbal>},
    {1595, 4, buffer<&A::sat_math>},
    {1599, 3, buffer<&A::sat_tswe>},
    {1602, 5, buffer<&A::toefl_date>},
    {1607, 4, buffer<&A::toefl_score>},
    {1611, 5, buffer<&A::toefl_essay_date>},
    {1616, 3, buffer<&A::toefl_section1>},
    {1619, 3, buffer<&A::toefl_section2>},
    {1622, 3, buffer<&A::toefl_section3>},
    {1625, 4, buffer<&A::toefl_total>},
    {1629, 2, buffer<&A::toefl_twe>},
    // 1631: the 45 preparatory course rows, then 70 reserved zero bytes
    // 3276: the colleges rows and their not-listed characters
    {3703, 2, buffer<&A::eligible_to_reenroll>},
    {3705, 6, buffer<&A::college_gpa>},
    // 3711: the current course rows, 4186: the planned course rows
    {4661, 2, buffer<&A::housing_interest>},
    {4663, 2, buffer<&A::financial_aid>},
    {4665, 26, buffer<&A::signature>},
};

// The five not-listed markers: "Y" and a zero byte when set, two zero bytes when clear.
struct MarkerSlot {
    std::size_t offset;
    std::uint16_t A::*flag;
};
constexpr MarkerSlot marker_slots[] = {
    {494, &A::residence_state_not_listed}, {1479, &A::eops_college_not_listed},
    {1499, &A::hs_state_not_listed},       {1522, &A::hs_city_not_listed},
    {1555, &A::hs_name_not_listed},
};

constexpr std::size_t ge_offset = 882;
constexpr std::size_t ge_row_size = 64;
constexpr GeCourse A::*ge_rows[] = {&A::ge_oral, &A::ge_written, &A::ge_critical,
                                    &A::ge_quantitative};
constexpr TextSlot<GeCourse> ge_slots[] = {
    {0, 26, buffer<&GeCourse::institution>}, {26, 8, buffer<&GeCourse::term>},
    {34, 3, buffer<&GeCourse::year>},        {37, 21, buffer<&GeCourse::course>},
    {58, 3, buffer<&GeCourse::units>},       {61, 3, buffer<&GeCourse::grade>},
};

constexpr std::size_t prep_offset = 1631;
constexpr std::size_t prep_row_size = 35;
constexpr TextSlot<PrepCourse> prep_slots[] = {
    {0, 3, buffer<&PrepCourse::level>},       {3, 26, buffer<&PrepCourse::title>},
    {29, 2, buffer<&PrepCourse::sem1_grade>}, {31, 2, buffer<&PrepCourse::sem2_grade>},
    {33, 2, buffer<&PrepCourse::honors>},
};

// A grid of college rows: where its rows start, their size, where the row's 16-bit
// institution_confirmed sits, and the not-listed characters after the rows.
struct Grid {
    std::size_t offset;
    std::size_t row_size;
    std::size_t confirmed_offset;
    std::size_t not_listed_offset;
    std::size_t first_grid_row;
};

constexpr Grid colleges_grid{3276, 70, 68, 3696, first_college_grid_row};
constexpr TextSlot<CollegeAttended> college_slots[] = {
    {0, 2, buffer<&CollegeAttended::institution_checked>},
    {2, 6, buffer<&CollegeAttended::reserved>},
    {8, 31, buffer<&CollegeAttended::name>},
    {39, 6, buffer<&CollegeAttended::from_date>},
    {45, 6, buffer<&CollegeAttended::to_date>},
    {51, 4, buffer<&CollegeAttended::units>},
    {55, 2, buffer<&CollegeAttended::term_system>},
    {57, 5, buffer<&CollegeAttended::degree>},
    {62, 6, buffer<&CollegeAttended::degree_date>},
};

constexpr Grid current_grid{3711, 78, 76, 4179, first_current_grid_row};
constexpr Grid planned_grid{4186, 78, 76, 4654, first_planned_grid_row};
constexpr TextSlot<CollegeCourse> course_slots[] = {
    {0, 2, buffer<&CollegeCourse::institution_checked>},
    {2, 7, buffer<&CollegeCourse::reserved>},
    {9, 26, buffer<&CollegeCourse::college>},
    {35, 7, buffer<&CollegeCourse::term>},
    {42, 5, buffer<&CollegeCourse::year>},
    {47, 26, buffer<&CollegeCourse::title>},
    {73, 3, buffer<&CollegeCourse::units>},
};

// The record holds only printable text: a control character becomes a blank.
char printable(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F ? ' ' : c;
}

template <typename Owner, std::size_t N>
void put_slots(const TextSlot<Owner> (&slots)[N], Owner& owner, SavedApplication& image,
               std::size_t base) {
    for (const auto& slot : slots) {
        Buffer text = slot.buffer(owner);
        std::size_t n = strnlen(text.data(), text.size());
        if (n > slot.size) n = slot.size;  // a text that fills its slot has no terminator
        for (std::size_t i = 0; i < n; ++i) image[base + slot.offset + i] = printable(text[i]);
    }
}

template <typename Owner, std::size_t N>
void get_slots(const TextSlot<Owner> (&slots)[N], Owner& owner, std::span<const char> image,
               std::size_t base) {
    for (const auto& slot : slots) {
        Buffer text = slot.buffer(owner);
        const char* from = image.data() + base + slot.offset;
        std::size_t n = strnlen(from, slot.size);
        if (n > text.size() - 1) n = text.size() - 1;
        std::memset(text.data(), 0, text.size());
        for (std::size_t i = 0; i < n; ++i) text[i] = printable(from[i]);
    }
}

void put_u16(SavedApplication& image, std::size_t at, std::uint16_t v) {
    image[at] = static_cast<char>(v & 0xFF);
    image[at + 1] = static_cast<char>(v >> 8);
}

std::uint16_t get_u16(std::span<const char> image, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(image[at]) |
                                      static_cast<unsigned char>(image[at + 1]) << 8);
}

template <typename Row, std::size_t N, std::size_t M>
void put_grid(const Grid& grid, Row (&rows)[N], const TextSlot<Row> (&slots)[M],
              const ApplicationRecord& record, SavedApplication& image) {
    for (std::size_t r = 0; r < N; ++r) {
        std::size_t base = grid.offset + r * grid.row_size;
        put_slots(slots, rows[r], image, base);
        put_u16(image, base + grid.confirmed_offset, rows[r].institution_confirmed != 0 ? 1 : 0);
        image[grid.not_listed_offset + r] =
            record.institution_not_listed[grid.first_grid_row + r] != 0 ? 'Y' : ' ';
    }
    // The characters end in a zero byte, which the cleared record already holds.
}

template <typename Row, std::size_t N, std::size_t M>
void get_grid(const Grid& grid, Row (&rows)[N], const TextSlot<Row> (&slots)[M],
              ApplicationRecord& record, std::span<const char> image) {
    for (std::size_t r = 0; r < N; ++r) {
        std::size_t base = grid.offset + r * grid.row_size;
        get_slots(slots, rows[r], image, base);
        rows[r].institution_confirmed = get_u16(image, base + grid.confirmed_offset) != 0 ? 1 : 0;
        record.institution_not_listed[grid.first_grid_row + r] =
            image[grid.not_listed_offset + r] == 'Y' ? 1 : 0;
    }
}

SavedApplication the_image{};  // the one record buffer every save and load uses

}  // namespace

SavedApplication saved_image(const ApplicationRecord& answers) {
    // The slot tables reach the buffers through one kind of accessor, for writing and
    // reading alike, so the image is built from a copy.
    ApplicationRecord record = answers;
    SavedApplication image{};
    put_slots(scalar_slots, record, image, 0);
    for (const auto& marker : marker_slots) {
        if (record.*marker.flag != 0) image[marker.offset] = 'Y';
    }
    for (std::size_t r = 0; r < std::size(ge_rows); ++r) {
        put_slots(ge_slots, record.*ge_rows[r], image, ge_offset + r * ge_row_size);
    }
    for (std::size_t r = 0; r < prep_course_rows; ++r) {
        put_slots(prep_slots, record.prep_courses[r], image, prep_offset + r * prep_row_size);
    }
    put_grid(colleges_grid, record.colleges, college_slots, record, image);
    put_grid(current_grid, record.current_courses, course_slots, record, image);
    put_grid(planned_grid, record.planned_courses, course_slots, record, image);
    return image;
}

bool load_saved_image(std::span<const char> bytes, ApplicationRecord& record) {
    if (bytes.size() != saved_application_size) return false;
    get_slots(scalar_slots, record, bytes, 0);
    for (const auto& marker : marker_slots) {
        record.*marker.flag = bytes[marker.offset] == 'Y' ? 1 : 0;
    }
    for (std::size_t r = 0; r < std::size(ge_rows); ++r) {
        get_slots(ge_slots, record.*ge_rows[r], bytes, ge_offset + r * ge_row_size);
    }
    for (std::size_t r = 0; r < prep_course_rows; ++r) {
        get_slots(prep_slots, record.prep_courses[r], bytes, prep_offset + r * prep_row_size);
    }
    get_grid(colleges_grid, record.colleges, college_slots, record, bytes);
    get_grid(current_grid, record.current_courses, course_slots, record, bytes);
    get_grid(planned_grid, record.planned_courses, course_slots, record, bytes);

    // The campus-dependent answers belong to the campus just loaded.
    std::string_view campus(record.campus, strnlen(record.campus, sizeof record.campus));
    while (!campus.empty() && campus.back() == ' ') campus.remove_suffix(1);
    std::memset(record.last_campus, 0, sizeof record.last_campus);
    std::memcpy(
        record.last_campus, campus.data(),
        campus.size() < sizeof record.last_campus ? campus.size() : sizeof record.last_campus - 1);
    return true;
}

bool write_saved_file(const std::string& path, const ApplicationRecord& record) {
    the_image = saved_image(record);
    if (!safe_write_file(path, the_image)) return false;
    set_hidden(path);  // the diskette's file is hidden; folders here have no such attribute
    return true;
}

SavedFileStatus read_saved_file(const std::string& path, SavedApplication& image) {
    if (path.empty()) return SavedFileStatus::missing;
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return errno == ENOENT ? SavedFileStatus::missing : SavedFileStatus::unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SavedFileStatus::unreadable;
    }
    // One byte more than a record: a longer file is not a saved application either.
    char bytes[saved_application_size + 1];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return SavedFileStatus::unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != saved_application_size) return SavedFileStatus::wrong_size;
    std::memcpy(image.data(), bytes, saved_application_size);
    return SavedFileStatus::ok;
}

SavedFileStatus saved_file_campus(const std::string& path, std::string& campus) {
    SavedApplication image{};
    SavedFileStatus status = read_saved_file(path, image);
    if (status != SavedFileStatus::ok) return status;
    ApplicationRecord scratch{};
    load_saved_image(image, scratch);
    std::string_view text(scratch.last_campus, strnlen(scratch.last_campus, 40));
    campus.assign(text);
    return status;
}

bool save_to_diskette(int drive) {
    storage_show_status("Saving..");
    if (!write_saved_file(path_on_drive(drive, saved_file_name), app)) {
        storage_error("Cannot create save file");
        storage_close_status();
        return false;
    }
    storage_close_status();
    return true;
}

namespace {

// Until the application diskette is back in its drive, ask for it.
void return_of_diskette(int drive) {
    do {
        storage_ask_to_insert("original application diskette", drive);
    } while (storage_check_drive(drive) != 0 || !storage_program_diskette_present());
}

}  // namespace

bool load_from_diskette() {
    int drive;
    for (;;) {
        drive = storage_prompt_for_drive("Enter the disk drive the application is",
                                         "saved on and hit <ENTER>",
                                         "diskette with the saved application");
        if (drive < 0) return false;
        if (storage_check_drive(drive) == 0) break;
    }
    // Running from a diskette, the application diskette may have been taken out to
    // make room for the one with the saved application.
    const bool swap_needed =
        !storage_running_from_hard_disk() && !storage_program_diskette_present();

    if (storage_check_drive(drive) != 0) {
        storage_error("Cannot open the save file");
        if (swap_needed) return_of_diskette(drive);
        return false;
    }

    storage_show_status("Loading..");
    SavedFileStatus status = read_saved_file(path_on_drive(drive, saved_file_name), the_image);
    if (status != SavedFileStatus::ok) {
        storage_error(status == SavedFileStatus::missing ? "No save file found"
                                                         : "Cannot read save file");
        if (swap_needed) return_of_diskette(drive);
        storage_close_status();
        return false;
    }
    if (swap_needed) return_of_diskette(drive);
    load_saved_image(the_image, app);
    storage_close_status();
    return true;
}
