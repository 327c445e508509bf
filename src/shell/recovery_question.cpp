// SPDX-License-Identifier: MIT
// The restore question, the notices of a damaged copy and of a diskette in use, and
// the hook that keeps the copy up to date.
#include "shell/recovery_question.h"

#include <string>

#include "forms/dialog.h"
#include "forms/keyboard.h"
#include "forms/palette.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "screens/frame.h"
#include "storage/application_record.h"
#include "storage/recovery_copy.h"

namespace {

constexpr TextAttr hint_attr = 46;

void keep_copy_up_to_date() {
    recovery_sync(application_changed);
}

// "Restore them? Y": Y or N, Enter giving Y; Esc does not decide.
bool restore_question() {
    Dialog d(9, 12, 14, 68, palette::dialog, 0);
    print_centered(1, palette::dialog, "Answers typed in an earlier session were not saved.");
    print_at(3, 19, palette::dialog, "Restore them? Y");
    goto_rc(3, 33);
    show_cursor();
    discard_pending_keys();
    for (;;) {
        const std::uint8_t choice = get_choice("YN", 'Y');
        if (choice == 'Y' || choice == 'N') return choice == 'Y';
    }
}

void notice(std::string_view line1, std::string_view line2) {
    Dialog d(9, 2, 14, 77, palette::dialog, 0);
    show_cursor();
    print_centered(1, palette::dialog, line1);
    if (!line2.empty()) print_centered(2, palette::dialog, line2);
    print_centered(3, hint_attr, "(press any key)");
    d.wait();
}

}  // namespace

void offer_recovery() {
    recovery_begin(drive_folder(drive_a), drive_folder(current_drive()));
    set_key_wait_hook(keep_copy_up_to_date);
    if (recovery_busy()) {
        notice("Another VANTOLY is running on this diskette.",
               "Answers typed here are not kept for recovery.");
        return;
    }
    SavedApplication image{};
    switch (recovery_find(image)) {
        case RecoveryFound::none:
            return;
        case RecoveryFound::damaged: {
            const std::string name = recovery_set_aside();
            if (name.empty())
                notice("A damaged recovery copy was found; it could not be set aside.", "");
            else
                notice("A damaged recovery copy was set aside as " + name + ".", "");
            return;
        }
        case RecoveryFound::readable:
            break;
    }
    if (!restore_question()) {
        recovery_discard_found();
        return;
    }
    // As a saved application is loaded from the menu; leaving asks to save them.
    load_saved_image(image, app);
    application_changed = true;
    recovery_restored();
}

void end_recovery() {
    recovery_end();
}
