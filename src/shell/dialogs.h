// SPDX-License-Identifier: MIT
// The notices and questions around saving, quitting and completeness, and the
// closing message. Each is a modal box with a drop shadow; a question takes Y or
// N, Enter giving its default, and is true for "Y".
#pragma once

#include <string>

// "The application is not complete." with the screen and label of the answer the
// code verification could not find (invalid_screen, invalid_value).
bool invalid_value_notice();
// "The following screens remain unfinished:" with the list of incomplete screens.
bool unfinished_screens_notice();
// The list the unfinished-screens notice shows: "Screen(s) # " and the number of
// every incomplete screen, separated by commas.
void unfinished_screens_list(char* text, int size);
// Whether to apply to another campus with the same answers.
bool additional_campus_notice();
// How to label the diskette taken out (first_campus) and the one in the drive
// (campus); waits for a key.
void label_disks_notice();
// The diskette in the drive already holds an application for another campus.
bool disk_used_notice(int drive, const char* campus);
// The diskette in the drive keeps the submission file of an earlier complete
// application beside a saved application that is not (or no longer) that one.
void earlier_submission_notice(int drive);
// Whether to overwrite the old application on the diskette.
bool overwrite_notice(int drive);
// Menu choice 1 with a saved application on the diskette: whether to go on and
// delete it.
bool new_application_notice();
// Whether to overwrite a saved file on the diskette that cannot be read as an
// application (damaged, of the wrong length, or not a file at all).
bool unreadable_saved_notice(int drive);
// "Saved in FOLDER" and the files written there (the saved application, and the
// submission file when `complete`), after a save into a folder the program picked by
// itself, so that the student knows where the application is; waits for a key.
void saved_in_notice(const std::string& folder, bool complete);
// Shown when a screen is left forward with required answers missing; waits for a key.
void mandatory_fields_notice();
// "The printer is off-line, out of paper, or disconnected.", with what the printer
// or its print command said below it (platform/printer.h); waits for a key.
void printer_offline_notice();
// The copy was taken by a print queue that is paused: says so; waits for a key.
void printer_queue_paused_notice();
// Menu choice 5 with no answers in memory and a saved application on the diskette:
// whether to print that one ("Print the application saved on this diskette? Y").
bool print_saved_question();
// Menu choice 5 with no answers anywhere: "There is no application to print yet";
// waits for a key.
void nothing_to_print_notice();
// After a copy was printed: where it went (printer_delivered); waits for a key.
void printed_notice();
// The student copy, with "Printing..." shown while it prints: what
// print_student_copy reports.
bool print_saved_application();
// The last message before the program ends (by whether the application is
// complete and whether it was saved in this run); waits for a key.
void closing_message();
