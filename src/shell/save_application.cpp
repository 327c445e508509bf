// SPDX-License-Identifier: MIT
// The save procedure, from the notices to the program diskette put back.
#include "shell/save_application.h"

#include <cstring>

#include "forms/text.h"
#include "platform/dos.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/completeness.h"
#include "shell/dialogs.h"
#include "shell/drives.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage/storage_services.h"
#include "storage/submission_file.h"

bool application_saved = false;
bool first_campus_pending = true;
char first_campus[41] = {};
std::string picked_folder_saved;
bool picked_folder_complete = false;

void reset_save_application() {
    application_saved = false;
    picked_folder_saved.clear();
    picked_folder_complete = false;
    first_campus_pending = true;
    std::memset(first_campus, 0, sizeof first_campus);
}

namespace {

constexpr const char* program_diskette = "original application disk";

// Where a save goes.
struct SaveTarget {
    int drive = drive_a;
    // The program diskette was out of its drive when a drive was chosen: it is asked
    // back once the files are written. Once set it stays set for the save.
    bool swap_back = false;
};

// Asks for a drive until one passes the drive test; -1 when the student left the
// prompt with Esc. For a further campus every answer is followed by the notice to
// label the disks.
int ask_for_save_drive(bool another) {
    int drive = -1;
    do {
        drive = prompt_for_drive("Enter the disk drive the application",
                                 "is to be saved to and hit <ENTER>",
                                 "The disk the application is to be saved on");
        if (another) label_disks_notice();
        if (drive < 0) return -1;
    } while (check_drive(drive) != 0);
    return drive;
}

// What the student lets the save do with the files a diskette holds.
enum class DisketteVerdict { use, ask_again, start_over };

DisketteVerdict verdict_on_diskette(int drive) {
    bool unreadable = false;
    if (const char* other = campus_on_diskette(drive, &unreadable)) {
        // A student who will not use this diskette is asked for another drive; were
        // the drive taken as before, the same question would come back for ever on
        // the program diskette.
        if (!disk_used_notice(drive, other)) return DisketteVerdict::start_over;
        if (!overwrite_notice(drive)) return DisketteVerdict::ask_again;
    } else if (unreadable && !unreadable_saved_notice(drive)) {
        // What cannot be read may still be someone's work: not replaced unasked.
        return DisketteVerdict::ask_again;
    }
    return DisketteVerdict::use;
}

// How one round of the drive choice ended.
enum class Round { chosen, left, refused };

// One round: the drive asked for (with `ask`, for a further campus and from the hard
// disk) or else the program diskette's own drive, until the student lets the save use
// the diskette in it (chosen), leaves the drive prompt with Esc (left), or will not
// use a diskette that holds another campus's application (refused).
Round choose_in_one_round(bool another, bool ask, SaveTarget& target) {
    for (;;) {
        if (ask) {
            const int drive = ask_for_save_drive(another);
            if (drive < 0) return Round::left;
            target.drive = drive;
            if (!running_from_hard_disk() && !program_diskette_present()) target.swap_back = true;
        } else {
            // The first application from a diskette goes onto the program diskette
            // itself.
            target.drive = current_drive();
        }
        switch (verdict_on_diskette(target.drive)) {
            case DisketteVerdict::use:
                return Round::chosen;
            case DisketteVerdict::start_over:
                return Round::refused;
            case DisketteVerdict::ask_again:
                ask = true;
                break;
        }
    }
}

// The drive the save goes to. The student cannot leave here without one: after Esc
// the program diskette is asked back if it is out and the choice starts over; after
// a refused diskette the drive is asked for. Before each round the submission record
// of a complete application is built again.
SaveTarget choose_save_drive(bool another, bool complete) {
    const bool ask_first = another || running_from_hard_disk();
    SaveTarget target;
    bool ask = ask_first;
    for (;;) {
        if (complete) build_submission_record();
        switch (choose_in_one_round(another, ask, target)) {
            case Round::chosen:
                return target;
            case Round::left:
                if (!running_from_hard_disk() && !program_diskette_present())
                    ask_until_program_diskette_is_back(program_diskette, program_drive);
                ask = ask_first;
                break;
            case Round::refused:
                ask = true;
                break;
        }
    }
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

    const SaveTarget target = choose_save_drive(another, complete);

    // Both files of a complete application take the place of the old ones together,
    // or neither does.
    const bool saved = complete ? save_to_diskette(target.drive, app, submission)
                                : save_to_diskette(target.drive, app);
    if (saved) application_saved = true;

    if (target.swap_back) ask_until_program_diskette_is_back(program_diskette, target.drive);
    // A save that failed leaves the answers counted as changed, so that leaving the
    // program asks to save them again instead of losing them.
    if (!saved) return 0;
    application_changed = false;
    // An unfinished application leaves the submission file of an earlier complete
    // one in place (the campus may rely on it): the student is told.
    if (!complete && file_exists(path_on_drive(target.drive, submission_file_name)))
        earlier_submission_notice(target.drive);
    if (drive_folder_picked(target.drive)) {
        // The student never chose this folder: it is said where the files are (once
        // the answers count as saved, so that the recovery copy is gone meanwhile).
        picked_folder_saved = drive_folder(target.drive);
        picked_folder_complete = complete;
        saved_in_notice(picked_folder_saved, complete);
    }
    return 1;
}

std::string saved_in_console_line() {
    if (picked_folder_saved.empty()) return {};
    return "The application is saved in " + picked_folder_saved +
           (picked_folder_complete ? ": saved and ovkapp.dat\n"
                                   : ": saved (ovkapp.dat once the application is complete)\n");
}
