// SPDX-License-Identifier: MIT
// The installed drive and diskette services, and the calls that go through them.
#include "storage/storage_services.h"

#include "tables/code_table.h"

namespace {
// Holds one table of function pointers and forwards each storage call through it, testing the
// pointer first so that a missing service gives a fixed fallback instead of a null call. The table
// is shared by the whole program and has no lock, so install the services before the calls that
// rely on them.
StorageServices installed{};
}

void install_storage_services(const StorageServices& services) {
    // Copies the pointers, so the caller's struct need not outlive the call; references from
    // storage_services() see the new set.
    installed = services;
}
const StorageServices& storage_services() {
    return installed;
}
void reset_storage_services() {
    installed = StorageServices{};
}

void storage_show_status(const char* text) {
    if (installed.show_status) installed.show_status(text);
}

void storage_close_status() {
    if (installed.close_status) installed.close_status();
}

void storage_error(const char* message) {
    if (installed.storage_error_box) installed.storage_error_box(message);
}

void storage_table_error(const char* file_name) {
    if (installed.table_error_box) {
        installed.table_error_box(file_name);
    } else {
        // Inside this function the plain name means the tables' global function, not the member
        // tested above.
        table_error_box(file_name);
    }
}

int storage_prompt_for_drive(const char* first_line, const char* second_line,
                             const char* diskette_name) {
    if (!installed.prompt_for_drive) return -1;
    return installed.prompt_for_drive(first_line, second_line, diskette_name);
}

int storage_check_drive(int drive) {
    return installed.check_drive ? installed.check_drive(drive) : 0;
}

bool storage_running_from_hard_disk() {
    return installed.running_from_hard_disk ? installed.running_from_hard_disk() : true;
}

bool storage_program_diskette_present() {
    return installed.program_diskette_present ? installed.program_diskette_present() : true;
}

void storage_ask_to_insert(const char* diskette_name, int drive) {
    if (installed.ask_to_insert) installed.ask_to_insert(diskette_name, drive);
}

void ask_until_program_diskette_is_back(const char* diskette_name, int drive) {
    do {
        // A failed drive check skips the diskette test and asks again. With nothing installed the
        // fallbacks are 0 and true, so the loop ends after one pass.
        storage_ask_to_insert(diskette_name, drive);
    } while (storage_check_drive(drive) != 0 || !storage_program_diskette_present());
}
