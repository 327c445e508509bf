// SPDX-License-Identifier: MIT
// The saved application: the slot tables, the image builder and reader, and the
// save and load of the run's application.
#include "storage/saved_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "forms/text.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/folders.h"
#include "platform/host_files.h"
#include "storage/recovery_copy.h"
#include "storage/saved_layout.h"
#include "storage/storage_services.h"
#include "storage/submission_file.h"

namespace {

using namespace saved_layout;

// The record holds only printable text: a control character becomes a blank.
char printable(char c) {
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there, compare
    // as below 0x20 and be turned into a blank.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F ? ' ' : c;
}

// One text slot at `at`, into an image whose slot is still all zero bytes: the
// buffer's text up to its terminator, cut to the slot.
void put_text(SavedApplication& image, std::size_t at, std::size_t slot_size, const char* text,
              std::size_t buffer_size) {
    // The search stops at the end of the buffer, so text without a terminator is read no further
    // than its own bytes.
    std::size_t n = strnlen(text, buffer_size);
    if (n > slot_size) n = slot_size;  // a text that fills its slot has no terminator
    // Only the text itself is written and no zeros follow it, so the caller must hand over a slot
    // that has been cleared.
    for (std::size_t i = 0; i < n; ++i) image[at + i] = printable(text[i]);
}

// Slot offsets count from the start of their owner: `base` is 0 for the record's own slots and the
// start of the row for a table row.
template <typename Owner, std::size_t N>
void put_slots(const TextSlot<Owner> (&slots)[N], Owner& owner, SavedApplication& image,
               std::size_t base) {
    for (const auto& slot : slots) {
        const Buffer text = slot.buffer(owner);
        put_text(image, base + slot.offset, slot.size, text.data(), text.size());
    }
}

template <typename Owner, std::size_t N>
void get_slots(const TextSlot<Owner> (&slots)[N], Owner& owner, std::span<const char> image,
               std::size_t base) {
    for (const auto& slot : slots) {
        Buffer text = slot.buffer(owner);
        const char* from = image.data() + base + slot.offset;
        std::size_t n = strnlen(from, slot.size);
        // One byte stays free for the terminator: a 10-byte buffer takes at most 9 characters,
        // however long the slot's text is. A buffer must have at least one byte, or the
        // subtraction wraps round.
        if (n > text.size() - 1) n = text.size() - 1;
        // Clearing the whole buffer removes the tail of a longer earlier answer and supplies the
        // terminator for the copy below.
        std::memset(text.data(), 0, text.size());
        for (std::size_t i = 0; i < n; ++i) text[i] = printable(from[i]);
    }
}

// Low byte first on every host: 0x0102 is stored as 02 01.
void put_u16(SavedApplication& image, std::size_t at, std::uint16_t v) {
    image[at] = static_cast<char>(v & 0xFF);
    image[at + 1] = static_cast<char>(v >> 8);
}

// Both bytes go through unsigned char, or a byte of 0x80 and up could spread its sign over the
// other half. The bytes 02 01 give 0x02 | 0x01 << 8 = 0x0102.
std::uint16_t get_u16(std::span<const char> image, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(image[at]) |
                                      static_cast<unsigned char>(image[at + 1]) << 8);
}

// Writes one grid: the texts and confirmed flag lie inside each row, while the not-listed
// characters stand side by side, one per row, from not_listed_offset. The record keeps the
// not-listed flags of the grids in one array, where first_grid_row is the index of this grid's
// first row.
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

// The reverse of put_grid, but more tolerant: any nonzero word counts as confirmed and comes back
// as 1, while only 'Y' means not listed, so a blank, a zero or any other byte clears that flag.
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

// Every text slot of the record by where its buffer lies in the record, so that a
// change found in a piece of the record names the slots to write again.
struct SlotPlace {
    std::size_t buffer_offset;  // in the ApplicationRecord
    std::size_t buffer_size;
    // Counted from the start of the image, with the row's base already added.
    std::size_t image_offset;
    std::size_t slot_size;
};

constexpr std::size_t piece_size = 256;  // bytes of the record compared at a time
// Rounded up so that a short last piece counts too: a record of 1000 bytes would give (1000 + 255)
// / 256 = 4 pieces, the last of 232 bytes.
constexpr std::size_t record_pieces = (sizeof(ApplicationRecord) + piece_size - 1) / piece_size;

struct SlotMap {
    std::vector<SlotPlace> places;
    // Indexes into `places`; a buffer that crosses a piece boundary is listed under each piece it
    // touches.
    std::vector<std::size_t> pieces[record_pieces];  // the places each piece touches
};

// `owner` must lie inside `record`, because a buffer's place is taken as its distance from the
// record's first byte. That distance then holds for every ApplicationRecord.
template <typename Owner, std::size_t N>
void map_slots(const TextSlot<Owner> (&slots)[N], Owner& owner, const ApplicationRecord& record,
               std::size_t base, SlotMap& map) {
    for (const auto& slot : slots) {
        const Buffer text = slot.buffer(owner);
        const auto at =
            static_cast<std::size_t>(text.data() - reinterpret_cast<const char*>(&record));
        map.places.push_back({at, text.size(), base + slot.offset, slot.size});
    }
}

// Built on the first call and kept for the rest of the run. It must cover the same tables, with
// the same bases, as saved_image: a slot left out here would keep its old text in
// update_saved_image.
const SlotMap& slot_map() {
    static const SlotMap map = [] {
        SlotMap m;
        static ApplicationRecord r{};
        map_slots(scalar_slots, r, r, 0, m);
        for (std::size_t i = 0; i < std::size(ge_rows); ++i)
            map_slots(ge_slots, r.*ge_rows[i].row, r, ge_offset + i * ge_row_size, m);
        for (std::size_t i = 0; i < prep_course_rows; ++i)
            map_slots(prep_slots, r.prep_courses[i], r, prep_offset + i * prep_row_size, m);
        const auto grid = [&](const Grid& g, auto& rows, const auto& slots) {
            for (std::size_t i = 0; i < std::size(rows); ++i)
                map_slots(slots, rows[i], r, g.offset + i * g.row_size, m);
        };
        grid(colleges_grid, r.colleges, college_slots);
        grid(current_grid, r.current_courses, course_slots);
        grid(planned_grid, r.planned_courses, course_slots);
        for (std::size_t p = 0; p < m.places.size(); ++p) {
            const SlotPlace& place = m.places[p];
            // The last byte is inclusive: a buffer of 20 bytes at 250 ends at 269, so it touches
            // pieces 250 / 256 = 0 to 269 / 256 = 1 and is listed under both.
            const std::size_t last = place.buffer_offset + place.buffer_size - 1;
            for (std::size_t piece = place.buffer_offset / piece_size; piece <= last / piece_size;
                 ++piece)
                m.pieces[piece].push_back(p);
        }
        return m;
    }();
    return map;
}

// The markers, the confirmed flags and the not-listed characters: a few bytes,
// written every time.
void put_flags(const ApplicationRecord& record, SavedApplication& image) {
    // A cleared marker has to be written as zero here, since the image may still hold the 'Y' of
    // an earlier state.
    for (const auto& marker : marker_slots)
        image[marker.offset] = record.*marker.flag != 0 ? 'Y' : 0;
    // Must follow the same rules as put_grid, or an updated image would differ from one built
    // afresh.
    const auto grid = [&](const Grid& g, const auto& rows) {
        for (std::size_t r = 0; r < std::size(rows); ++r) {
            const std::size_t base = g.offset + r * g.row_size;
            put_u16(image, base + g.confirmed_offset, rows[r].institution_confirmed != 0 ? 1 : 0);
            image[g.not_listed_offset + r] =
                record.institution_not_listed[g.first_grid_row + r] != 0 ? 'Y' : ' ';
        }
    };
    grid(colleges_grid, record.colleges);
    grid(current_grid, record.current_courses);
    grid(planned_grid, record.planned_courses);
}

SavedApplication the_image{};  // the one record buffer every save and load uses

bool typed_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7E;
}

}  // namespace

SavedApplication saved_image(const ApplicationRecord& answers) {
    // The slot tables reach the buffers through one kind of accessor, for writing and
    // reading alike, so the image is built from a copy.
    ApplicationRecord record = answers;
    // The zeros are needed: put_text leaves the rest of a slot alone, and the loop below writes
    // only the markers that are set.
    SavedApplication image{};
    put_slots(scalar_slots, record, image, 0);
    for (const auto& marker : marker_slots) {
        if (record.*marker.flag != 0) image[marker.offset] = 'Y';
    }
    for (std::size_t r = 0; r < std::size(ge_rows); ++r) {
        put_slots(ge_slots, record.*ge_rows[r].row, image, ge_offset + r * ge_row_size);
    }
    for (std::size_t r = 0; r < prep_course_rows; ++r) {
        put_slots(prep_slots, record.prep_courses[r], image, prep_offset + r * prep_row_size);
    }
    put_grid(colleges_grid, record.colleges, college_slots, record, image);
    put_grid(current_grid, record.current_courses, course_slots, record, image);
    put_grid(planned_grid, record.planned_courses, course_slots, record, image);
    return image;
}

// `image` must already match `before`, because a slot whose buffer is the same in both records is
// not looked at. Whole pieces are compared first, and only in a piece that differs are its buffers
// compared one by one.
void update_saved_image(SavedApplication& image, const ApplicationRecord& before,
                        const ApplicationRecord& answers) {
    const SlotMap& map = slot_map();
    const char* old_bytes = reinterpret_cast<const char*>(&before);
    const char* bytes = reinterpret_cast<const char*>(&answers);
    for (std::size_t piece = 0; piece < record_pieces; ++piece) {
        const std::size_t from = piece * piece_size;
        const std::size_t n = std::min(piece_size, sizeof(ApplicationRecord) - from);
        if (std::memcmp(old_bytes + from, bytes + from, n) == 0) continue;
        // A changed buffer that spans two changed pieces is written twice, with the same result.
        for (const std::size_t p : map.pieces[piece]) {
            const SlotPlace& place = map.places[p];
            if (std::memcmp(old_bytes + place.buffer_offset, bytes + place.buffer_offset,
                            place.buffer_size) == 0)
                continue;
            // Without clearing, a shorter text would keep the end of the old one: "ROME" over
            // "LONDON" would read "ROMEON".
            std::memset(image.data() + place.image_offset, 0, place.slot_size);
            put_text(image, place.image_offset, place.slot_size, bytes + place.buffer_offset,
                     place.buffer_size);
        }
    }
    // The flags are not in the slot map, so the comparison above cannot find a change in them.
    put_flags(answers, image);
}

bool saved_text_is_typed(const SavedApplication& image) {
    for (const SlotPlace& place : slot_map().places) {
        for (std::size_t i = 0; i < place.slot_size; ++i) {
            const char c = image[place.image_offset + i];
            if (c == 0) break;
            if (!typed_byte(c)) return false;
        }
    }
    return true;
}

void blank_untyped_text(SavedApplication& image) {
    for (const SlotPlace& place : slot_map().places) {
        for (std::size_t i = 0; i < place.slot_size; ++i) {
            char& c = image[place.image_offset + i];
            if (c == 0) break;
            if (!typed_byte(c)) c = ' ';
        }
    }
}

bool load_saved_image(std::span<const char> bytes, ApplicationRecord& record) {
    // Checked before anything is stored, which is what leaves the record untouched on refusal;
    // nothing after this line can fail.
    if (bytes.size() != saved_application_size) return false;
    get_slots(scalar_slots, record, bytes, 0);
    for (const auto& marker : marker_slots) {
        record.*marker.flag = bytes[marker.offset] == 'Y' ? 1 : 0;
    }
    for (std::size_t r = 0; r < std::size(ge_rows); ++r) {
        get_slots(ge_slots, record.*ge_rows[r].row, bytes, ge_offset + r * ge_row_size);
    }
    for (std::size_t r = 0; r < prep_course_rows; ++r) {
        get_slots(prep_slots, record.prep_courses[r], bytes, prep_offset + r * prep_row_size);
    }
    get_grid(colleges_grid, record.colleges, college_slots, record, bytes);
    get_grid(current_grid, record.current_courses, course_slots, record, bytes);
    get_grid(planned_grid, record.planned_courses, course_slots, record, bytes);

    // The campus-dependent answers belong to the campus just loaded.
    const std::string_view campus = trimmed_view(text_of(record.campus));
    // last_campus has no slot of its own and is derived from the campus read above, so this must
    // come after the scalar slots. Zeroing it first ends the copy, which is cut to leave at least
    // one zero byte.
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
    std::string bytes;
    // The record size is passed as the limit, so a longer file comes back as too_large; a shorter
    // one is caught by the size check after the switch.
    switch (read_whole_file(path, saved_application_size, bytes)) {
        case FileRead::missing:
            return SavedFileStatus::missing;
        case FileRead::unreadable:
            return SavedFileStatus::unreadable;
        case FileRead::too_large:
            return SavedFileStatus::wrong_size;  // a longer file is no saved application either
        case FileRead::ok:
            break;
    }
    if (bytes.size() != saved_application_size) return SavedFileStatus::wrong_size;
    std::memcpy(image.data(), bytes.data(), saved_application_size);
    return SavedFileStatus::ok;
}

SavedFileStatus saved_file_campus(const std::string& path, std::string& campus) {
    // A local image and a scratch record, so looking at a file's campus disturbs neither the_image
    // nor the run's answers.
    SavedApplication image{};
    SavedFileStatus status = read_saved_file(path, image);
    if (status != SavedFileStatus::ok) return status;
    ApplicationRecord scratch{};
    load_saved_image(image, scratch);
    std::string_view text(scratch.last_campus, strnlen(scratch.last_campus, 40));
    campus.assign(text);
    return status;
}

namespace {

// How long a save waits for another program saving onto the same diskette.
constexpr int diskette_busy_wait_ms = 10000;

void say_waiting_for_diskette() {
    storage_show_status("Waiting: another program is saving on this diskette..");
    platform_present();
}

// What the files of a save take on the diskette beyond what their old versions free
// once replaced: the new files and the marker are all there at once.
std::uint64_t room_needed(const std::string& folder, std::span<const FileToWrite> files) {
    std::uint64_t needed = bytes_taken(256, folder);  // the commit marker
    for (const FileToWrite& f : files) needed += bytes_taken(f.bytes.size(), folder);
    return needed;
}

std::string no_room_message(int drive) {
    char text[64];
    std::snprintf(text, sizeof text, "There is not enough room on the diskette in drive %c:",
                  static_cast<char>('A' + drive));
    return text;
}

// The saved file of the record and, `with` a submission, "ovkapp.dat" beside it.
bool save_files(int drive, const ApplicationRecord& record, const Submission* with) {
    storage_show_status("Saving..");
    const std::string& folder = drive_folder(drive);
    if (folder.empty()) {
        storage_error("Cannot create save file");
        storage_close_status();
        return false;
    }
    // One save at a time on a diskette: another program's save is waited for, its
    // files never mixed with these.
    const FolderWriteLock lock(folder, diskette_busy_wait_ms, say_waiting_for_diskette);
    if (lock.busy()) {
        storage_error("The diskette is in use by another program");
        storage_close_status();
        return false;
    }
    if (const std::string said = settle_diskette(drive); !said.empty())
        console_write("vantoly: drive " + std::string(1, static_cast<char>('A' + drive)) + ": " +
                      said + "\n");
    the_image = saved_image(record);
    const std::array<char, submission_file_size> bytes =
        with != nullptr ? submission_file_bytes(*with) : std::array<char, submission_file_size>{};
    const FileToWrite all[] = {{saved_file_name, the_image}, {submission_file_name, bytes}};
    const std::span<const FileToWrite> files(all, with != nullptr ? 2 : 1);
    // A nearly full diskette: the recovery copy's own room is given to the save (the
    // copy is written again after it).
    const std::uint64_t needed = room_needed(folder, files);
    std::uint64_t free_now = folder_free_bytes(folder);
    if (free_now < needed) free_now += recovery_make_room(folder);
    if (!replace_files_together(folder, files)) {
        storage_error(free_now < needed ? no_room_message(drive).c_str()
                                        : "Cannot create save file");
        storage_close_status();
        return false;
    }
    // The diskette's files are hidden; folders here have no such attribute.
    set_hidden(path_on_drive(drive, saved_file_name));
    const std::string_view names[] = {saved_file_name, submission_file_name};
    backend().files_saved(folder, std::span(names, with != nullptr ? 2 : 1));
    storage_close_status();
    return true;
}

}  // namespace

bool save_to_diskette(int drive, const ApplicationRecord& record) {
    return save_files(drive, record, nullptr);
}

bool save_to_diskette(int drive, const ApplicationRecord& record, const Submission& with) {
    return save_files(drive, record, &with);
}

std::string settle_diskette(int drive) {
    return settle_folder(drive_folder(drive), diskette_files);
}

namespace {

constexpr const char* application_diskette = "original application diskette";

}  // namespace

namespace {

// Reads "saved" from the drive into the_image under the status box ("Loading..",
// left up); false, with the error shown, when it cannot be read.
bool read_for_loading(int drive) {
    storage_show_status("Loading..");
    settle_diskette(drive);
    SavedFileStatus status = read_saved_file(path_on_drive(drive, saved_file_name), the_image);
    if (status == SavedFileStatus::ok) return true;
    storage_error(status == SavedFileStatus::missing ? "No save file found"
                                                     : "Cannot read save file");
    return false;
}

}  // namespace

bool answers_blank(const ApplicationRecord& record) {
    static const ApplicationRecord blank{};
    ApplicationRecord copy = record;
    std::memcpy(copy.payment_method, blank.payment_method, sizeof copy.payment_method);
    return saved_image(copy) == saved_image(blank);
}

bool load_from_drive(int drive) {
    const bool read = read_for_loading(drive);
    if (read) load_saved_image(the_image, app);
    storage_close_status();
    return read;
}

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
        if (swap_needed) ask_until_program_diskette_is_back(application_diskette, drive);
        return false;
    }

    if (!read_for_loading(drive)) {
        if (swap_needed) ask_until_program_diskette_is_back(application_diskette, drive);
        storage_close_status();
        return false;
    }
    if (swap_needed) ask_until_program_diskette_is_back(application_diskette, drive);
    load_saved_image(the_image, app);
    storage_close_status();
    return true;
}
