// SPDX-License-Identifier: MIT
// The screen sequence: runs the screens in order, skips those that do not apply to
// the student, follows PgUp back by a fixed table, and saves after the last screen.
#include "shell/sequence.h"

#include <cstdint>
#include <string_view>

#include "forms/text.h"
#include "forms/windows.h"
#include "platform/keycodes.h"
#include "screens/prep_courses.h"
#include "screens/run_state.h"
#include "screens/screen01_personal.h"
#include "screens/screen02_residence.h"
#include "screens/screen03_evidence.h"
#include "screens/screen04_previous.h"
#include "screens/screen05_income.h"
#include "screens/screen06_high_school.h"
#include "screens/screen10_ge_courses.h"
#include "screens/screen11_colleges.h"
#include "screens/screen12_courses.h"
#include "screens/screen13_certification.h"
#include "shell/campus_screen.h"
#include "shell/main_menu.h"
#include "shell/save_application.h"
#include "shell/title.h"
#include "storage/application_record.h"

namespace {

// The program's screens, by number.
constexpr std::array<ScreenProcedure, screen_count> program_screens{
    [] { campus_screen(); },
    [] { personal_screen(); },
    [] { residence_screen(); },
    [] { evidence_screen(); },
    [] { previous_applications_screen(); },
    [] { income_screen(); },
    [] { high_school_screen(); },
    [] { math_history_screen(); },
    [] { science_language_screen(); },
    [] { arts_electives_screen(); },
    [] { ge_courses_screen(); },
    [] { colleges_screen(); },
    [] { courses_screen(); },
    [] { certification_screen(); },
};

constexpr SequenceServices program_services{title_step, save_application, main_menu};

// The level numbers compare with 56, which no level gives: 0, 29 and 31 are below,
// 57 and 91 above.
constexpr std::int16_t upper_division = 56;

struct LevelUnits {
    std::string_view level;
    std::int16_t units;
};
constexpr LevelUnits level_units[] = {
    {"FIRST-TIME FRESHMAN", 0},       {"FEWER THAN 30 SEMESTER UNITS", 29}, {"30 - 55.5 UNITS", 31},
    {"56 - 89.5 SEMESTER UNITS", 57}, {"90 OR MORE SEMESTER UNITS", 91},
};

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool below_upper_division() {
    return transfer_units < upper_division;
}
bool above_upper_division() {
    return transfer_units > upper_division;
}
bool attended_other_college() {
    return app.attended_other_college[0] == 'Y';
}

// A student who was born in the home state and has lived there since birth has no
// residency to show.
bool needs_residency_evidence() {
    return !lived_in_home_state_since_birth(app);
}

// The rules of one screen: whether it is shown on the way forward, and where PgUp
// on it leads.
struct ScreenRules {
    bool (*applies)();
    int (*back)();
};

constexpr bool always() {
    return true;
}

// Row n holds the rules of screen n.
const std::array<ScreenRules, screen_count> screen_rules{{
    // 0: the campus screen handles PgUp itself; should it return with it, it runs again.
    {always, [] { return 0; }},
    // 1: back to the title step and screen 0 (the first-time instructions do not repeat).
    {always, [] { return 0; }},
    {always, [] { return 1; }},
    {needs_residency_evidence, [] { return 2; }},
    {always, [] { return needs_residency_evidence() ? 3 : 2; }},
    {always, [] { return 4; }},
    {always, [] { return 5; }},
    {below_upper_division, [] { return 6; }},
    {below_upper_division, [] { return 7; }},
    {below_upper_division, [] { return 8; }},
    {above_upper_division,
     [] {
         char level = app.student_level[0];
         return level == 'F' || level == '3' ? 9 : 6;
     }},
    {attended_other_college,
     [] {
         if (above_upper_division()) return 10;
         if (attended_other_college() && below_upper_division()) return 9;
         return 6;
     }},
    {attended_other_college, [] { return attended_other_college() ? 11 : 9; }},
    {always,
     [] {
         if (attended_other_college()) return 12;
         return above_upper_division() ? 10 : 9;
     }},
}};

constexpr int last_screen = screen_count - 1;

int valid_screen(int n) {
    return n >= 0 && n < screen_count ? n : 0;
}

// The handle of the active window, 0 when none is open.
std::uint16_t active_handle() {
    WindowInfo info{};
    return active_window(info) ? info.handle : 0;
}

// The last screen, left forward, keeps its window open under the save and the
// menu; it is closed before the screen is shown again.
void close_windows_above(std::uint16_t handle) {
    while (window_open() && active_handle() != handle) close_window();
}

}  // namespace

std::array<ScreenProcedure, screen_count> screen_procedures = program_screens;
SequenceServices sequence_services = program_services;

void reset_screen_procedures() {
    screen_procedures = program_screens;
}
void reset_sequence_services() {
    sequence_services = program_services;
}

void derive_transfer_units() {
    std::string_view level = without_trailing_blanks(text_of(app.student_level));
    for (const auto& row : level_units) {
        if (row.level == level) {
            transfer_units = row.units;
            break;
        }
    }
    set_text(app.attended_other_college, transfer_units > 0 ? "Y" : "N");
}

int next_screen(int n) {
    for (int m = valid_screen(n) + 1; m < last_screen; ++m)
        if (screen_rules[m].applies()) return m;
    return last_screen;
}

int previous_screen(int n) {
    return screen_rules[valid_screen(n)].back();
}

int run_sequence_step(int n) {
    n = valid_screen(n);
    if (n == 0) sequence_services.title_step();
    const std::uint16_t below = active_handle();
    screen_procedures[n]();
    if (last_key == key::pgup) return previous_screen(n);
    if (n == 1) derive_transfer_units();
    if (n == last_screen) {
        sequence_services.save_application(false);
        sequence_services.main_menu();
        close_windows_above(below);
        return last_screen;
    }
    return next_screen(n);
}

void run_sequence() {
    for (int n = 0;;) n = run_sequence_step(n);
}
