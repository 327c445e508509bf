// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

// Stub: no hints are loaded, so every field's hint line stays blank.
void load_help_lines() {}

// Stub: no fee tables are loaded.
void load_fee_tables() {}

// Stub: no title page, no instructions and no menu before screen 0.
void title_step() {}

// Stub: the help window opens without its shadow and border hint.
void help_window_opened() {}

// Stub: the further-campus screen is not shown; the answers stay as they are.
int another_campus_screen() {
    return 0;
}

// Stub: no document is shown.
void show_document(const char*) {}

// Stub: no questionnaire; the student does not qualify.
int fee_waiver_questionnaire() {
    return 0;
}

// Stub: no mark is ever found.
bool fee_waiver_marked() {
    return false;
}

// Stub: no notice is shown.
void once_only_notice() {}

// Stub: nothing is printed.
bool print_student_copy() {
    return false;
}
