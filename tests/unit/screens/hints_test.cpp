// SPDX-License-Identifier: MIT
// Every field of every screen shows its hint on the bottom row when it is entered:
// each screen is run up to its first key, its form's fields are read there, and each
// field whose category has a hint must carry a before-hook that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "diskette_folder.h"
#include "forms/field_engine.h"
#include "forms/help_line.h"
#include "forms/keyboard.h"
#include "forms/windows.h"
#include "screens/dates.h"
#include "screens/prep_courses.h"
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
#include "tables/hs_directory.h"

namespace {

// The categories whose fields are entered without a hint.
bool needs_hint(HelpCategory c) {
    if (c >= 10 && c <= 21) return false;
    if (c == 115 || c == 246) return false;
    if ((c >= 406 && c <= 410) || (c >= 412 && c <= 414) || c == 416) return false;
    if (c >= 418 && c <= 422) return false;
    return true;
}

// What was read of one field of a screen's form.
struct SeenField {
    HelpCategory help = 0;
    bool has_hook = false;
    std::string hint_row;  // row 24 after show_help_line ran with the field current
    // The hint row is the full-screen window's bottom row; a box over the screen has
    // no row 24 of its own, so the hint of a box's field is not seen.
    bool full_screen = false;
};

std::vector<SeenField> seen;

// A key no part of the program binds: reading it records the fields of the form
// being entered. Every hook that shows the hint ends in show_help_line, which is
// run here for each field so that the shipped hint of its category can be compared.
constexpr KeyCode read_fields_key = 0x4500;

void read_fields() {
    seen.clear();
    InputForm* form = window_form();
    while (form != nullptr && form->next != nullptr) form = form->next;
    if (form == nullptr) return;
    FieldDef* const was_current = form->current;
    WindowInfo window{};
    const bool full_screen = active_window(window) && window.top == 0 && window.bottom >= 24;
    for (FieldDef* f = form->first_field; f != nullptr; f = f->next) {
        SeenField s;
        s.help = f->help;
        s.has_hook = f->before_hook != nullptr;
        s.full_screen = full_screen;
        form->current = f;
        show_help_line();
        s.hint_row = screen_text(24);
        seen.push_back(s);
        if (f == form->last_field) break;
    }
    form->current = was_current;
    discard_pending_keys();
}

// A list of categories: first to last, and single ones.
std::vector<HelpCategory> cats(
    std::initializer_list<std::pair<HelpCategory, HelpCategory>> ranges) {
    std::vector<HelpCategory> out;
    for (auto [first, last] : ranges)
        for (HelpCategory c = first; c <= last; ++c) out.push_back(c);
    return out;
}

// The earlier application's term and year are asked in a box of their own when the
// first question is answered N.
void previous_application_box() {
    char answer[] = "N";
    run_check(check_first_application, answer);
}

struct ScreenCase {
    const char* name;
    void (*procedure)();
    // The categories of the form's fields, in the order they are defined.
    std::vector<HelpCategory> categories;
};

class ScreenHints : public DisketteTest {
  protected:
    void SetUp() override {
        DisketteTest::SetUp();
        load_help_lines();  // the shipped helpline.txt of the program diskette
        // The residence evidence notes were read before: screen 3 opens on its form.
        nonres_pending = false;
        seen.clear();
    }
    void TearDown() override { DisketteTest::TearDown(); }

    // Runs the screen until it waits for its first key and reads its fields there.
    void read_screen(void (*procedure)()) {
        install_keys({read_fields_key});
        set_hot_key(read_fields_key, read_fields, 0);
        try {
            procedure();
        } catch (const InputEnded&) {
        }
    }
};

// A grid: each row's own field, then the row's other columns.
std::vector<HelpCategory> grid(HelpCategory first_row, HelpCategory last_row,
                               std::initializer_list<HelpCategory> columns) {
    std::vector<HelpCategory> out;
    for (HelpCategory r = first_row; r <= last_row; ++r) {
        out.push_back(r);
        out.insert(out.end(), columns.begin(), columns.end());
    }
    return out;
}

std::vector<HelpCategory> join(std::vector<HelpCategory> a, const std::vector<HelpCategory>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<ScreenCase>& screen_cases() {
    static const std::vector<ScreenCase> cases = {
        {"screen 0", campus_screen, cats({{1, 2}, {4, 4}, {208, 213}})},
        {"screen 1", personal_screen, cats({{100, 105}, {107, 107}, {106, 106}, {108, 114}})},
        {"screen 2", residence_screen, cats({{245, 245}, {200, 207}, {215, 222}})},
        {"screen 3", evidence_screen, cats({{223, 244}})},
        // A student without college units is asked both questions of category 304.
        {"screen 4", previous_applications_screen,
         cats({{304, 304}, {304, 306}, {318, 318}, {307, 312}})},
        {"screen 4, earlier application", previous_application_box,
         cats({{300, 300}, {302, 302}, {301, 301}, {303, 303}})},
        {"screen 5", income_screen, cats({{313, 317}})},
        {"screen 6", high_school_screen,
         join(cats({{400, 405}, {411, 411}, {415, 415}, {417, 417}}),
              grid(10000, 10005, {501, 502, 503, 504}))},
        {"screen 7", math_history_screen, grid(10006, 10017, {501, 502, 503, 504})},
        {"screen 8", science_language_screen, grid(10018, 10029, {501, 502, 503, 504})},
        {"screen 9", arts_electives_screen, grid(10030, 10044, {501, 502, 503, 504})},
        {"screen 10", ge_courses_screen, cats({{505, 528}})},
        {"screen 11", colleges_screen,
         join(grid(8000, 8005, {802, 803, 804, 805, 806, 807}), cats({{808, 809}}))},
        {"screen 12", courses_screen,
         join(grid(9000, 9005, {903, 902, 904, 905}), grid(9006, 9011, {909, 908, 910, 911}))},
        {"screen 13", certification_screen, cats({{1000, 1002}})},
    };
    return cases;
}

TEST_F(ScreenHints, EveryFieldWhoseCategoryHasAHintShowsItWhenEntered) {
    std::set<HelpCategory> hinted;  // the categories whose hints the screens show
    for (const ScreenCase& sc : screen_cases()) {
        SCOPED_TRACE(sc.name);
        TearDown();
        SetUp();
        read_screen(sc.procedure);
        std::vector<HelpCategory> defined;
        for (const SeenField& f : seen) {
            defined.push_back(f.help);
            const HelpCategory shown = hint_category(f.help);
            if (!needs_hint(shown)) continue;
            hinted.insert(shown);
            EXPECT_TRUE(f.has_hook) << "the field of category " << f.help << " shows no hint";
            const std::string_view hint = help_line_text(shown);
            EXPECT_FALSE(hint.empty()) << "helpline.txt has no hint for category " << f.help;
            std::string want(hint.substr(0, 80));
            want.resize(80, ' ');
            if (f.full_screen) {
                EXPECT_EQ(f.hint_row, want) << "category " << f.help;
            }
        }
        EXPECT_EQ(defined, sc.categories);
    }
    // Every category that has a hint is reached by some field.
    const auto all = cats({{1, 2},
                           {4, 4},
                           {100, 114},
                           {200, 213},
                           {215, 245},
                           {300, 318},
                           {400, 405},
                           {411, 411},
                           {415, 415},
                           {417, 417},
                           {500, 528},
                           {800, 800},
                           {802, 809},
                           {900, 900},
                           {902, 906},
                           {908, 911},
                           {1000, 1002}});
    EXPECT_EQ(all.size(), 142u);
    EXPECT_EQ(hinted, std::set<HelpCategory>(all.begin(), all.end()));
}

}  // namespace
