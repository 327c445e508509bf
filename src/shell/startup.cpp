// SPDX-License-Identifier: MIT
// Start-up: the banner, the diskette mark, every code table, help and the hot keys;
// then the screen sequence, which never returns.
#include "shell/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "feewaiver/fee_waiver.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "shell/run_state.h"
#include "shell/seams.h"
#include "shell/sequence.h"
#include "shell/drives.h"
#include "tables/tables.h"

namespace {

constexpr const char* diskette_mark_file = "DISKETTE.MRK";
constexpr TextAttr notice_attr = 47;

bool write_all(int fd, const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, bytes, n);
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

void write_protect_error() {
    console_write("\a");
    console_write("\n\nError:\n");
    console_write("\n   Cannot write to the floppy drive!\n");
    console_write("     (it may be write protected)\n");
}

void load_tables() {
    for (const TableFile& t : startup_table_files()) {
        clear_code_table(*t.table, t.table->capacity);
        load_code_table(*t.table, t.file_name);
    }
}

}  // namespace

bool write_diskette_mark() {
    const unsigned char bytes[2] = {static_cast<unsigned char>(diskette_mark & 0xFF),
                                    static_cast<unsigned char>(diskette_mark >> 8)};
    // The mark is written beside the old one and put in its place only when whole.
    char temp[] = "DISKETTE.MRK.XXXXXX";
    int fd = ::mkstemp(temp);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && write_all(fd, bytes, sizeof bytes);
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp, diskette_mark_file) == 0;
    if (!ok) ::unlink(temp);
    return ok;
}

void pick_list_hot_key() {
    push_key(0x003F);  // '?'
    push_key(key::enter);
}

void delete_row_hot_key() {
    row_delete_request = true;
    const FieldDef* field = current_field();
    row_delete_category = field != nullptr ? field->help : 0;
    push_key(key::esc);
}

bool start_up() {
    console_write("OVK Electronic Application\n");
    console_write("Version: " VANTOLY_VERSION_TEXT "\n");
    video_init();
    install_drive_services();  // the boxes and drive prompts of the storage layer

    if (current_drive() < drive_c) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        diskette_mark = static_cast<std::uint16_t>(std::rand() % 100);
        if (!write_diskette_mark()) {
            write_protect_error();
            return false;
        }
        program_drive = static_cast<std::int16_t>(current_drive());
    }

    clear_screen();
    open_window(9, 21, 13, 60, border_single, notice_attr, notice_attr);
    add_shadow();
    hide_cursor();
    print_centered(1, notice_attr, "Initializing..");
    load_help_lines();
    load_tables();
    load_fee_tables();
    close_window();
    show_cursor();

    static char help_file[] = "OVKHELP.HLP";
    help_init(help_file, key::f1, 0x21, 0x21, 0x12, 0x12, help_window_opened);
    help_window(6, 15, 16, 65, border_double, 1);
    set_hot_key(key::f2, pick_list_hot_key, 0);
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    return true;
}

void run_program() {
    if (!start_up()) platform_exit(0);
    run_sequence();
}
