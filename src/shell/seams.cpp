// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

#include "screens/validators.h"

// Stub: no question about the previous application; the answer may not be blank.
int check_first_application(char* text) {
    return check_required(text);
}
