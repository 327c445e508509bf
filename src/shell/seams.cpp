// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

#include "screens/validators.h"

// Stub: no fee tables are loaded.
void load_fee_tables() {}

// Stub: no question about the previous application; the answer may not be blank.
int check_first_application(char* text) {
    return check_required(text);
}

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
