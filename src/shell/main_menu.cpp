// SPDX-License-Identifier: MIT
// The main menu and what each of its choices does.
#include "shell/main_menu.h"

#include <cstdio>
#include <string>

#include "feewaiver/fee_waiver.h"
#include "forms/help.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "screens/run_state.h"
#include "shell/campus_screen.h"
#include "shell/completeness.h"
#include "shell/dialogs.h"
#include "shell/document_viewer.h"
#include "shell/drives.h"
#include "shell/recovery_question.h"
#include "shell/save_application.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

namespace {

constexpr TextAttr menu_attr = palette::dialog;
constexpr TextAttr title_attr = 46;
constexpr HelpCategory menu_help = 95;
constexpr char bell = 7;

KeyCode show_menu() {
    set_help_category(menu_help);
    open_window(4, 10, 19, 70, border_single, menu_attr, menu_attr);
    add_shadow();
    print_text("\n");
    set_window_attr(title_attr);
    print_format("%19s%s", "", "VANTOLY MAIN MENU");
    set_window_attr(menu_attr);
    print_text("\n\n");
    print_text("   1. Start a new application\n");
    print_text("   2. Apply for a fee waiver\n");
    print_text("   3. Review/Edit a saved application\n");
    print_text("   4. Apply to another OVK with existing application data\n");
    print_text("   5. Print a saved application for personal records\n");
    print_text("   6. Review the instructions on using VANTOLY\n");
    print_text("   7. Exit and Save the application\n");
    print_text("\n    Choice (1-7): ");
    if (!first_display) {
        print_text("\n\n        ");
        set_window_attr(title_attr);
        print_text("(or press ESC to return to the application)");
        set_window_attr(menu_attr);
    }
    goto_rc(11, 18);
    show_cursor();
    discard_pending_keys();
    const KeyCode k = get_key();
    close_window();
    restore_help_category();
    return k;
}

// A new application starts on a program diskette without the old saved one; the
// answers in memory stay as they are. A saved application is deleted only when the
// student confirms it: false when the student said no and nothing was changed.
bool start_new_application() {
    if (running_from_hard_disk()) return true;
    const std::string path = path_on_drive(current_drive(), saved_file_name);
    if (!file_exists(path)) return true;
    if (!new_application_notice()) return false;
    std::remove(path.c_str());
    // The submission file stays (the campus may already rely on it): the student is
    // told that it holds the discarded answers until a complete save replaces it.
    if (file_exists(path_on_drive(current_drive(), submission_file_name)))
        earlier_submission_notice(current_drive());
    return true;
}

void fee_waiver() {
    if (text_of(app.fee_waiver_denied) == "1" || fee_waiver_marked()) {
        set_text(app.payment_method, "0");
        console_putc(bell);
        once_only_notice();
        return;
    }
    if (fee_waiver_questionnaire() == 1) set_text(app.payment_method, "2");
}

void another_campus() {
    if (!application_complete() || !additional_campus_notice()) return;
    if (first_campus_pending) {
        first_campus_pending = false;
        set_text(first_campus, text_of(app.campus));
    }
    // A further campus given up with Esc has nothing new to save.
    if (another_campus_screen() == 1) save_application(true);
}

// Choice 5. With nothing on the screens, the copy printed is the one saved on the
// diskette, loaded first as choice 3 would; with nothing there either, there is
// nothing to print, and an empty copy is never printed.
void print_application() {
    if (answers_blank(app)) {
        const int drive = current_drive();
        if (!file_exists(path_on_drive(drive, saved_file_name))) {
            nothing_to_print_notice();
            return;
        }
        if (!print_saved_question() || !load_from_drive(drive)) return;
    }
    if (print_saved_application() && !printer_delivered().empty()) printed_notice();
}

[[noreturn]] void leave_program() {
    end_recovery();  // everything is saved, or there was nothing to save
    close_window();  // the screen's own window
    clear_screen();
    closing_message();
    if (const std::string line = saved_in_console_line(); !line.empty()) console_write(line);
    platform_exit(0);
}

}  // namespace

int main_menu() {
    const std::string_view method = text_of(app.payment_method);
    if (method != "0" && method != "2") set_text(app.payment_method, "0");

    for (;;) {
        const KeyCode k = show_menu();
        if (k == key::esc) return 0;
        if (k == menu_choice_key(1)) {
            if (start_new_application()) return 0;
        }
        if (k == menu_choice_key(2)) {
            fee_waiver();
        } else if (k == menu_choice_key(3)) {
            if (load_from_diskette()) return 0;
        } else if (k == menu_choice_key(4)) {
            another_campus();
        } else if (k == menu_choice_key(5)) {
            print_application();
        } else if (k == menu_choice_key(6)) {
            show_document("instruct.txt");
        } else if (k == menu_choice_key(7)) {
            if (save_application(false) == 1) leave_program();
        }
    }
}
