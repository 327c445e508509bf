// SPDX-License-Identifier: MIT
// reset_program_state: each module's own reset, from the top layer down, so that no
// module is put back while one above it still holds what it gave out.
#include "shell/program_state.h"

#include "feewaiver/fee_waiver.h"
#include "forms/field_engine.h"
#include "forms/help.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "platform/disk_bios.h"
#include "platform/printer.h"
#include "platform/write_fault.h"
#include "screens/answer_flags.h"
#include "screens/choose_from_table.h"
#include "screens/dates.h"
#include "screens/frame.h"
#include "screens/major_block.h"
#include "screens/prep_courses.h"
#include "screens/run_state.h"
#include "screens/screen03_evidence.h"
#include "screens/screen11_colleges.h"
#include "screens/screen12_courses.h"
#include "shell/campus_screen.h"
#include "shell/drives.h"
#include "shell/save_application.h"
#include "shell/sequence.h"
#include "storage/application_record.h"
#include "storage/recovery_copy.h"
#include "storage/storage_services.h"
#include "tables/hs_directory.h"
#include "tables/tables.h"

void reset_program_state() {
    // The application: shell, fee waiver, screens.
    reset_run_state();
    reset_sequence_services();
    reset_screen_procedures();
    reset_save_application();
    reset_drives();
    reset_campus_screen();
    reset_fee_waiver();
    reset_frame();
    reset_answer_flags();
    reset_choose_from_table();
    reset_dates();
    reset_major_block();
    reset_prep_courses();
    reset_evidence_screen();
    reset_colleges_screen();
    reset_courses_screen();
    // Storage.
    reset_recovery();
    reset_storage_services();
    reset_application_record();
    // Tables.
    reset_hs_directory();
    reset_tables();
    // Forms: the windows go before the forms drawn in them.
    reset_windows();
    reset_field_engine();
    reset_keyboard();
    reset_help();
    reset_help_lines();
    // Platform.
    reset_printer();
    reset_drive_kinds();
    set_write_fault(WriteFault::none);
}
