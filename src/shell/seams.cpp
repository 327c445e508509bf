// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

#include <cstring>

#include "forms/text.h"
#include "screens/validators.h"
#include "storage/application_record.h"

// Stub: no fee tables are loaded.
void load_fee_tables() {}

// Stub: nothing is written; reported as "nothing to save".
int save_application(bool) {
    return 1;
}

// Stub: no menu is shown; the caller shows its screen again. As the menu does each
// time it opens, an application without a payment method is to be paid by check.
int main_menu() {
    if (std::strcmp(app.payment_method, "0") != 0 && std::strcmp(app.payment_method, "2") != 0)
        set_text(app.payment_method, "0");
    return 0;
}

// Stub: no notice is shown; the screen's form runs again.
void mandatory_fields_notice() {}

// Stub: no question about the previous application; the answer may not be blank.
int check_first_application(char* text) {
    return check_required(text);
}
