// SPDX-License-Identifier: MIT
// Screen 1: the student's names, social security number, sex, date of birth and
// ethnicity, and the mailing address and telephone numbers.
#pragma once

// The screen procedure: runs screen 1 until it is left; last_key tells how.
void personal_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses.
int check_zip(char* text);
int check_zip4(char* text);
int check_ethnicity(char* text);
int check_ssn(char* text);
