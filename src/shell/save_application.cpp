// SPDX-License-Identifier: MIT
// The save procedure, from the notices to the program diskette put back.
#include "shell/save_application.h"

#include <cstring>

#include "forms/text.h"
#include "platform/dos.h"
#include "screens/frame.h"
#include "shell/completeness.h"
#include "shell/dialogs.h"
#include "shell/drives.h"
#include "shell/run_state.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/submission_file.h"

bool application_saved = false;
bool first_campus_pending = true;
char first_campus[41] = {};

void reset_save_application() {
    application_saved = false;
    first_campus_pending = true;
    std::memset(first_campus, 0, sizeof first_campus);
}

namespace {

constexpr const char* program_diskette = "original application disk";

// Until the diskette with the program's mark is back in the drive, ask for it.
void insert_program_diskette(int drive) {
    do {
        ask_to_insert(program_diskette, drive);
    } while (check_drive(drive) != 0 || !program_diskette_present());
}

}  // namespace

int save_application(bool another) {
    if (!application_changed) return 1;

    if (application_complete() && !verify_codes()) {
        if (!invalid_value_notice()) return 0;
        if (!invalid_field.empty()) std::memset(invalid_field.data(), 0, invalid_field.size());
    }
    // Tested again: emptying the invalid answer may have left a required one blank.
    const bool complete = application_complete();
    if (!complete && !unfinished_screens_notice()) return 0;

    bool force_prompt = false;
    bool swap_back = false;
    bool reinsert = false;
    int drive = current_drive();

    for (;;) {  // entered again after Esc at the drive prompt
        if (reinsert && !running_from_hard_disk() && !program_diskette_present())
            insert_program_diskette(program_drive);
        reinsert = false;
        if (complete) build_submission_record();

        bool restart = false;
        for (;;) {  // entered again to choose another diskette
            if (another || force_prompt || running_from_hard_disk()) {
                force_prompt = false;
                do {
                    drive = prompt_for_drive("Enter the disk drive the application",
                                             "is to be saved to and hit <ENTER>",
                                             "The disk the application is to be saved on");
                    if (another) label_disks_notice();
                    if (drive < 0) {
                        reinsert = true;
                        break;
                    }
                } while (check_drive(drive) != 0);
                if (reinsert) {
                    restart = true;
                    break;
                }
                if (!running_from_hard_disk() && !program_diskette_present()) swap_back = true;
            } else {
                // The first application from a diskette goes onto the program
                // diskette itself.
                drive = current_drive();
            }

            bool unreadable = false;
            if (const char* other = campus_on_diskette(drive, &unreadable)) {
                // A student who will not use this diskette is asked for another drive;
                // were the drive taken as before, the same question would come back
                // for ever on the program diskette.
                if (!disk_used_notice(drive, other)) {
                    force_prompt = true;
                    restart = true;
                    break;
                }
                if (!overwrite_notice(drive)) {
                    force_prompt = true;
                    continue;
                }
            } else if (unreadable && !unreadable_saved_notice(drive)) {
                // What cannot be read may still be someone's work: not replaced
                // unasked.
                force_prompt = true;
                continue;
            }
            break;
        }
        if (!restart) break;
    }

    // A save that failed leaves the answers counted as changed, so that leaving the
    // program asks to save them again instead of losing them.
    // Both files of a complete application take the place of the old ones together,
    // or neither does.
    const bool saved = save_to_diskette(drive, complete);
    if (saved) application_saved = true;

    if (swap_back) insert_program_diskette(drive);
    if (!saved) return 0;
    application_changed = false;
    return 1;
}
