// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

// Stub: no fee tables are loaded.
void load_fee_tables() {}

// Stub: nothing is written; reported as "nothing to save".
int save_application(bool) {
    return 1;
}

// Stub: no menu is shown; the caller shows its screen again.
int main_menu() {
    return 0;
}

// Stub: no notice is shown; the screen's form runs again.
void mandatory_fields_notice() {}
