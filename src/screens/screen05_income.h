// SPDX-License-Identifier: MIT
// Screen 5: the optional dependency question, the income and family size, and the
// education of the parents.
#pragma once

// The screen procedure: runs screen 5 until it is left; last_key tells how.
void income_screen();

// Validation functions of the screen: 0 accepts, n > 0 refuses.
// The dependency question: check_yes_no (a blank stands here); without an answer
// the income and family size it passes over are emptied.
int check_dependency(char* text);
int check_income(char* text);
int check_parent_education(char* text);
