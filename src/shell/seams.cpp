// Stubs of the services listed in seams.h. Each does nothing until its module
// lands and replaces the body.
#include "shell/seams.h"

// Stub: the further-campus screen is not shown; the answers stay as they are.
int another_campus_screen() {
    return 0;
}
