// Services start-up and the screen sequence call whose modules are still to come.
// Each is a stub here (seams.cpp) that does nothing; the module that provides the
// service replaces the stub's body (or moves the function into its own file and
// deletes the stub) without changing how it is called.
#pragma once

// Reads the two fee tables "FEE1.TBL" and "FEE2.TBL" of the fee waiver.
void load_fee_tables();
// Saves the application; 1 when it was saved or there was nothing to save, 0 when
// the student chose not to go on. another_campus: saving for a further campus.
int save_application(bool another_campus);
// The main menu; always 0 (the caller shows its screen again). Leaves the program
// itself when the student exits.
int main_menu();
// The notice a screen shows when it is left forward with required answers missing.
void mandatory_fields_notice();
// The check of the first-application question (screen 4 and the further-campus
// screen): asks for the previous application when the answer is N; the answer may
// not be blank.
int check_first_application(char* text);
