// SPDX-License-Identifier: MIT
// Start-up: the banner, the diskette mark, every code table, help and the hot keys;
// then the screen sequence, which never returns.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "feewaiver/fee_waiver.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/pick_list.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "screens/choose_from_table.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/drives.h"
#include "shell/recovery_question.h"
#include "shell/sequence.h"
#include "storage/recovery_copy.h"
#include "storage/saved_file.h"
#include "tables/tables.h"

namespace {

constexpr const char* diskette_mark_file = "DISKETTE.MRK";
constexpr TextAttr notice_attr = palette::dialog;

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

std::vector<std::string> startup_data_files() {
    std::vector<std::string> names;
    for (const TableFile& t : startup_table_files()) names.emplace_back(t.file_name);
    for (const char* name : {"FEE1.TBL", "FEE2.TBL", "helpline.txt", "OVKHELP.HLP", "instruct.txt"})
        names.emplace_back(name);
    return names;
}

bool write_diskette_mark() {
    const char bytes[2] = {static_cast<char>(diskette_mark & 0xFF),
                           static_cast<char>(diskette_mark >> 8)};
    // A random mark written again at every start: a power cut that loses it
    // loses nothing, so the start does not wait for the disk.
    return quick_write_file(diskette_mark_file, bytes);
}

void pick_list_hot_key() {
    // In a list, F2 takes the row under the bar, as Enter does.
    if (pick_list_showing()) {
        push_key(key::enter);
        return;
    }
    FieldDef* field = current_field();
    // A field whose answer is typed, not chosen (a street, a name), has no list to
    // open: F2 only rings the bell there and types nothing into the answer.
    if (field == nullptr || !field_has_pick_list(field) || field->edit_buffer == nullptr ||
        field->width == 0) {
        console_putc('\a');
        return;
    }
    // The list of this field opens, wherever the cursor stands: the '?' that asks for
    // it is put in the field's text rather than typed, so a full field never moves on
    // to the next one, and nothing is chosen without the student.
    remember_text_before_list(field);
    field->edit_buffer[0] = '?';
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
    // A save cut short by a kill or a power cut is finished, and the temporary files
    // of earlier runs go, before anything on the diskettes is read.
    for (const int drive : {drive_a, drive_b})
        if (const std::string said = settle_diskette(drive); !said.empty())
            console_write("vantoly: drive " + std::string(1, static_cast<char>('A' + drive)) +
                          ": " + said + "\n");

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
    // The chosen link is the link's blue bar with bright white letters, so that Left
    // and Right visibly move it (in monochrome too, where it shows bold).
    constexpr TextAttr help_link_attr = 0x12;
    constexpr TextAttr help_selected_link_attr = 0x1F;
    help_init(help_file, key::f1, 0x21, 0x21, help_link_attr, help_selected_link_attr,
              help_window_opened);
    help_window(6, 15, 16, 65, border_double, 1);
    set_hot_key(key::f2, pick_list_hot_key, 0);
    set_hot_key(key::ctrl_k, delete_row_hot_key, 0);
    // Leaving from the terminal's size notice loses the answers given since the last
    // save only when no recovery copy keeps them (it is brought up to date before
    // every key, the notice's too) for the next start to offer back.
    // What is typed into the field under the cursor reaches the copy only once the
    // field is left: with such text, leaving always asks.
    set_leaving_loses_answers([] {
        return (application_changed && recovery_path().empty()) || field_being_edited_changed();
    });
    set_answers_unsaved([] { return application_changed; });
    return true;
}

void run_program() {
    if (!start_up()) platform_exit(0);
    offer_recovery();
    run_sequence();
}
