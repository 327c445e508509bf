// Services start-up and the screen sequence call whose modules are still to come.
// Each is a stub here (seams.cpp) that does nothing; the module that provides the
// service replaces the stub's body (or moves the function into its own file and
// deletes the stub) without changing how it is called.
#pragma once

// Provided by their own modules; included here for the callers of the seams.
#include "feewaiver/fee_waiver.h"
#include "print/student_copy.h"
#include "shell/campus_screen.h"
#include "shell/dialogs.h"
#include "shell/main_menu.h"
#include "shell/save_application.h"

// The check of the first-application question (screen 4 and the further-campus
// screen): asks for the previous application when the answer is N; the answer may
// not be blank.
int check_first_application(char* text);
