// Services start-up and the screen sequence call whose modules are still to come.
// Each is a stub here (seams.cpp) that does nothing; the module that provides the
// service replaces the stub's body (or moves the function into its own file and
// deletes the stub) without changing how it is called.
#pragma once

// Provided by their own modules; included here for the callers of the seams.
#include "feewaiver/fee_waiver.h"
#include "print/student_copy.h"
#include "shell/dialogs.h"
#include "shell/main_menu.h"
#include "shell/save_application.h"

// The screen that asks for the campus, term and majors of a further campus; 1 when
// the student confirmed them, 0 when it was left with Esc.
int another_campus_screen();
