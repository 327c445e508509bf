// SPDX-License-Identifier: MIT
// The drive and diskette checks and the boxes that storage operations share.
#include "shell/drives.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "forms/dialog.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/message_box.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/disk_bios.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/keycodes.h"
#include "screens/categories.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "screens/validators.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/storage_services.h"
#include "tables/code_table.h"

// Leads a storage operation to a usable diskette: the student names a drive, the drive is tested
// through the BIOS, and the campus of any application already saved there is read. The number from
// prompt_for_drive goes to check_drive and, once that gives 0, to campus_on_diskette. Status
// windows opened by show_status stay up until close_window, so every way out of a check has to
// close its own. drive_letter and other_campus outlive the calls that fill them until reset_drives
// puts them back. The storage layer reaches these functions through the table that
// install_drive_services fills.
char drive_letter[2] = "A";

namespace {

// An attribute is the background colour times 16 plus the foreground: 52 is 3 * 16 + 4, and 62 and
// 63 keep the same background 3.
constexpr TextAttr box_attr = 52;     // red on cyan
constexpr TextAttr insert_attr = 62;  // yellow on cyan
constexpr TextAttr prompt_attr = 63;  // white on cyan
constexpr char bell = 7;

constexpr HelpCategory storage_error_help = 91;
constexpr HelpCategory disk_error_help = 92;
constexpr HelpCategory insert_help = 93;
constexpr HelpCategory drive_field_help = 94;
constexpr HelpCategory size_help = 84;

constexpr const char* diskette_mark_file = "DISKETTE.MRK";

// The result of campus_on_diskette: at most 40 characters and a terminator.
char other_campus[41] = {};

void open_box(int top, int left, int bottom, int right) {
    open_window(top, left, bottom, right, border_single, box_attr, box_attr);
    add_shadow();
}

// A three-line message box that waits for a key, with its help category in force.
void help_message_box(int left, int right, HelpCategory help, const char* heading,
                      const char* message) {
    // In force only while the box waits; the restore must follow, or the caller's screen would
    // keep this box's help.
    set_help_category(help);
    message_box(10, left, 14, right, box_attr, {heading, message, "(Press any key)"});
    restore_help_category();
}

// One heading for both kinds of drive trouble; check_drive passes size_help when the question is
// the diskette size.
void disk_error_with_help(const char* message, HelpCategory help) {
    help_message_box(15, 65, help, "Error reading disk drive:", message);
}

}  // namespace

char letter_of_drive(int drive) {
    // There is no range check: 0 gives 'A', 1 gives 'B', and a negative number such as the -1 of
    // prompt_for_drive must not get here.
    return static_cast<char>('A' + drive);
}

void show_status(const char* text) {
    open_box(10, 20, 14, 62);
    print_centered(1, box_attr, text);
}

void storage_error_box(const char* message) {
    // A longer reason (the diskette that is full, the diskette in use) widens the box.
    const bool wide = std::strlen(message) > 38;
    help_message_box(wide ? 11 : 20, wide ? 69 : 62, storage_error_help,
                     "Error saving/reading application:", message);
}

void disk_error_box(const char* message) {
    disk_error_with_help(message, disk_error_help);
}

int prompt_for_drive(const char* first_line, const char* second_line, const char* diskette_name) {
    open_box(9, 15, 14, 65);
    print_at(0, 2, prompt_attr, first_line);
    print_at(1, 2, prompt_attr, second_line);
    require_done(form_begin(palette::field_inactive, palette::field_active));
    print_at(3, 20, box_attr, "Drive:");
    // The field edits drive_letter itself, which is how the last answer comes up again at the next
    // prompt.
    require_done(form_field(3, 27, drive_letter, "<AB>", 'U', 1, check_required, drive_field_help),
                 "<AB>");
    require_done(form_key_filter(screen_key_filter, &last_key));
    static_cast<void>(form_read());  // last_key says how the box was left
    // Closed before the key is looked at, so that neither way out leaves the box on the screen.
    close_window();
    if (last_key == key::menu) return -1;
    // Only A and B get past the mask; anything else left in the buffer means A:.
    const int drive = drive_letter[0] == 'B' ? drive_b : drive_a;
    ask_to_insert(diskette_name, drive);
    return drive;
}

void ask_to_insert(const char* diskette_name, int drive) {
    Dialog d(10, 15, 14, 65, box_attr, insert_help);
    console_putc(bell);
    print_centered(0, insert_attr, "Please insert the");
    print_centered(1, insert_attr, diskette_name);
    char line[48];
    std::snprintf(line, sizeof line, "into the %c drive and press any key", letter_of_drive(drive));
    print_centered(2, insert_attr, line);
    d.wait();
}

// A failed read refuses the drive outright; a doubt about its size only leads to a question that
// the student can answer with yes.
int check_drive(int drive) {
    const char letter = letter_of_drive(drive);
    char message[64];
    show_status("Checking Disk..");
    bios_disk_reset(drive);
    std::array<std::uint8_t, 1024> sector{};
    const std::uint8_t status = bios_disk_read(drive, 1, 0, 1, sector);
    // A changed diskette is no failure: the drive did answer, and this test often runs just after
    // the student was asked to swap diskettes.
    if (status != bios_status::ok && status != bios_status::diskette_changed) {
        std::snprintf(message, sizeof message, "Drive '%c' is not ready or does not exist (0x%02x)",
                      letter, status);
        disk_error_with_help(message, disk_error_help);
        bios_disk_reset(drive);
        close_window();
        return 1;
    }

    // The low byte of cx carries the highest sector number: 0x4F12 gives 0x12, which is 18, and
    // passes at once, while 0x4F09 gives 9 and leads to the size message.
    const DriveParameters p = bios_disk_parameters(drive);
    if (p.status != bios_status::ok && p.status != bios_status::diskette_changed) {
        std::snprintf(message, sizeof message, "Cannot detect size of drive '%c'", letter);
        disk_error_with_help(message, size_help);
        bios_disk_reset(drive);
    } else if ((p.cx & 0xFF) == 18) {
        close_window();
        return 0;
    } else {
        std::snprintf(message, sizeof message, "Drive '%c' is not 3.5\"", letter);
        disk_error_with_help(message, size_help);
    }
    // Both size messages end here. The status box goes first, then the student's answer decides
    // the result.
    close_window();
    return confirm_35_inch(drive) ? 0 : 1;
}

bool confirm_35_inch(int drive) {
    Dialog d(7, 15, 14, 65, box_attr, category::use_diskette);
    char line[48];
    std::snprintf(line, sizeof line, "Are you sure the disk in drive %c is 3.5\"?",
                  letter_of_drive(drive));
    print_centered(0, box_attr, line);
    print_centered(2, box_attr, "(If the disk is not a 3.5\" disk, the OVK");
    print_centered(3, box_attr, "will reject it).");
    print_at(5, 2, box_attr, "Would you still like to use this diskette? N");
    return d.ask(5, 45);
}

bool running_from_hard_disk() {
    // Drives count from 0, so A: and B: (0 and 1) give false and C: (2) gives true.
    return current_drive() > drive_b;
}

bool program_diskette_present() {
    std::string path = path_on_drive(current_drive(), diskette_mark_file);
    // Without a path for the drive, the bare name is looked up in the current directory.
    if (path.empty()) path = diskette_mark_file;
    // Only the first two bytes count: a longer file is read no further.
    std::string bytes;
    const FileRead read = read_whole_file(path, 2, bytes);
    // A missing mark is an ordinary answer and shows no box; save_application simply asks for the
    // diskette again.
    if (read == FileRead::missing) return false;
    if (read == FileRead::unreadable) {
        // A folder, FIFO or device in its place, or a diskette that cannot be read.
        disk_error_box("Cannot read from diskette");
        return false;
    }
    // A mark file cut short holds no mark; 0 as read.
    const std::uint16_t mark =
        bytes.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                                       static_cast<unsigned char>(bytes[1]) << 8)
                          : 0;
    // The mark is stored low byte first: 0x2A 0x00 reads as 42. The unsigned casts keep a byte
    // above 0x7F from turning negative and spoiling the upper half.
    return mark == diskette_mark;
}

const char* campus_on_diskette(int drive, bool* unreadable) {
    show_status("Reading Mark..");
    settle_diskette(drive);  // a save cut short is finished before its campus is read
    std::string campus;
    const SavedFileStatus status = saved_file_campus(path_on_drive(drive, saved_file_name), campus);
    // A file of the wrong length gets no box here; it reaches the caller only through the
    // unreadable flag.
    if (status == SavedFileStatus::unreadable) storage_error_box("Cannot read disk mark");
    close_window();
    // Written on every call that passes a pointer, false included, so a value from an earlier try
    // cannot linger.
    if (unreadable != nullptr)
        *unreadable =
            status == SavedFileStatus::unreadable || status == SavedFileStatus::wrong_size;
    // A missing file, or one that is not a whole saved application, holds no campus.
    if (status != SavedFileStatus::ok) return nullptr;
    // The same campus counts as nothing to report, and save_application then replaces the file
    // without its overwrite questions.
    if (trimmed_view(campus) == trimmed_view(text_of(app.campus))) return nullptr;
    // Copied because campus ends with this call, while the caller still shows the text in its
    // notices.
    set_text(other_campus, trimmed_view(campus));
    return other_campus;
}

void install_drive_services() {
    StorageServices s;
    s.show_status = show_status;
    // The partner of show_status: what that opens, this closes.
    s.close_status = close_window;
    s.storage_error_box = storage_error_box;
    s.table_error_box = table_error_box;
    s.prompt_for_drive = prompt_for_drive;
    s.check_drive = check_drive;
    s.running_from_hard_disk = running_from_hard_disk;
    s.program_diskette_present = program_diskette_present;
    s.ask_to_insert = ask_to_insert;
    install_storage_services(s);
}

void reset_drives() {
    set_text(drive_letter, "A");
    // A pointer handed out earlier by campus_on_diskette now reads as an empty text.
    other_campus[0] = 0;
}
