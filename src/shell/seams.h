// Services start-up and the screen sequence call whose modules are still to come.
// Each is a stub here (seams.cpp) that does nothing; the module that provides the
// service replaces the stub's body (or moves the function into its own file and
// deletes the stub) without changing how it is called.
#pragma once

// Provided by their own modules; included here for the callers of the seams.
#include "shell/dialogs.h"
#include "shell/main_menu.h"
#include "shell/save_application.h"

// Reads the two fee tables "FEE1.TBL" and "FEE2.TBL" of the fee waiver.
void load_fee_tables();
// The check of the first-application question (screen 4 and the further-campus
// screen): asks for the previous application when the answer is N; the answer may
// not be blank.
int check_first_application(char* text);
// The fee waiver questionnaire: 1 when the student qualified and signed.
int fee_waiver_questionnaire();
// True when the fee-waiver mark is on the program diskette.
bool fee_waiver_marked();
// The notice that a fee waiver can be asked for only once.
void once_only_notice();
// Prints the student copy; true when it was sent to the printer.
bool print_student_copy();
